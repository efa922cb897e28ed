// Window and Application captures of the geometry fixture's windows in a Wine virtual desktop
// of the test's own, which draws real frames: the image size, the shape and the pixels.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/os_level.h"
#include "base/process.h"
#include "capture/capture_templates.h"
#include "capture/capture_templates_win.h"
#include "capture/desktop_fixture_win.h"
#include "capture/snapshot_controller.h"
#include "capture/window_geometry_win.h"
#include "settings/settings.h"

namespace {

using capture_test::BitmapPixels;
using capture_test::ChildProcess;
using capture_test::ClientRectOnScreen;
using capture_test::Describe;
using capture_test::PumpMessages;
using capture_test::WaitForWindow;
using capture_test::WindowRectOf;

// Captures windows of a separate fixture process and compares size, shape and pixels with the
// geometry the window system reports. A case starts the fixture with a command line, waits for its
// windows by title or class, takes a snapshot of whatever is in front, and reads CurrentImage. The
// background is set to a colour the fixture does not use, so a pixel tells whether the capture
// counted it as part of the window. Image and shape share an origin at the top left of the
// captured rectangle, so screen positions are shifted by that corner before they are compared.
constexpr uint32_t kWin7Level = OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7;
constexpr COLORREF kFill = RGB(255, 0, 255);  // a colour no fixture window shows
constexpr DWORD kWaitMs = 10000;
constexpr wchar_t kFixtureClass[] = L"GeometryFixture";

// The fixture's client colours.
constexpr COLORREF kFramedColor = RGB(0x3C, 0x8C, 0xDC);
constexpr COLORREF kEllipseColor = RGB(0xDC, 0x3C, 0x3C);
constexpr COLORREF kMainColor = RGB(0xC8, 0x28, 0x28);
constexpr COLORREF kOwnedColor = RGB(0x28, 0x28, 0xC8);

// Rectangles that do not overlap give an all-zero result, since IntersectRect empties its output.
RECT Intersection(const RECT& a, const RECT& b) {
    RECT result = {};
    IntersectRect(&result, &a, &b);
    return result;
}

// The smallest rectangle around both, gaps included: 0..10 and 20..30 give 0..30. That matches the
// size of an Application image, whose gaps are left to the shape.
RECT Union(const RECT& a, const RECT& b) {
    RECT result = {};
    UnionRect(&result, &a, &b);
    return result;
}

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

// Pixels outside the shape must hold the fill colour; inside it, no fixture pixel has it.
void ExpectFillExactlyOutsideShape(const BitmapPixels& pixels, HRGN shape) {
    // Mismatches are counted and reported once, because an expectation per pixel would flood the
    // log when a shape is off by a row.
    int wrongOutside = 0;
    int fillInside = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            // A null shape means the picture is a full rectangle, so no pixel may then have the
            // fill colour. The region is tested with image coordinates and must therefore start at
            // 0, 0, not at the window's screen position.
            const bool inside = shape == nullptr || PtInRegion(shape, x, y);
            const bool fill = pixels.at(x, y) == kFill;
            if (!inside && !fill) ++wrongOutside;
            if (inside && fill) ++fillInside;
        }
    }
    EXPECT_EQ(0, wrongOutside) << "pixels outside the shape that are not the fill colour";
    EXPECT_EQ(0, fillInside) << "pixels inside the shape that are the fill colour";
}

// Puts the process globals into a known state around each case: a fixed system level, default
// settings without the automatic actions, and kFill as background. The cases rely on that
// background for their pixel checks.
class WindowCaptureOnDesktop : public capture_test::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // A skip or failure in the base SetUp only returns from that function, so it has to be
        // checked here before going on.
        if (IsSkipped() || HasFailure()) return;
        g_process.module = GetModuleHandleW(nullptr);
        g_process.osLevel = kWin7Level;
        g_settings = Settings();
        g_settings.Flags &= ~(FlagsBit::AutoSave | FlagsBit::AutoCopy | FlagsBit::PlaySound);
        g_settings.BgColor = kFill;
        // Comes after the level and the settings have been assigned, so the selection is made with
        // the values of this case.
        SelectCaptureTemplate();
    }
    void TearDown() override {
        DesktopTest::TearDown();
        g_settings = Settings();
        // A case may have put in its own template with UseCaptureTemplate; selecting again after
        // the settings are back to their defaults keeps it from reaching the next case.
        SelectCaptureTemplate();
    }

    // Waits for the window, brings it to the front and lets it paint.
    static HWND Ready(const wchar_t* title) {
        // Gives null when the window has not appeared within kWaitMs, so callers assert the handle
        // before using it.
        HWND window = WaitForWindow(kFixtureClass, title, kWaitMs);
        if (!window) return nullptr;
        SetForegroundWindow(window);
        PumpMessages(400);
        return window;
    }
};

TEST_F(WindowCaptureOnDesktop, FramedWindowIsItsTrueRectangle) {
    ASSERT_TRUE(StartFixture(L"framed 200 150 300 200"));
    HWND window = Ready(L"Geometry Framed");
    ASSERT_NE(nullptr, window);
    // TakeSnapshot is given no window; it works on the foreground one. Without this check a focus
    // problem would look like wrong geometry.
    ASSERT_EQ(window, GetForegroundWindow());
    ASSERT_EQ(SnapshotOutcome::Captured, TakeSnapshot(CaptureMode::Window, true));
    const BitmapPixels pixels(CurrentImage.imageBitmap.get());
    EXPECT_EQ(300, pixels.width());
    EXPECT_EQ(200, pixels.height());
    ASSERT_TRUE(CurrentImage.shape);
    RECT box;
    GetRgnBox(CurrentImage.shape.get(), &box);
    EXPECT_EQ(Describe(RECT{0, 0, 300, 200}), Describe(box));
    ExpectFillExactlyOutsideShape(pixels, CurrentImage.shape.get());
    const RECT client = ClientRectOnScreen(window);
    // The window's corner is at 200, 150 on the screen, so subtracting it turns the client
    // position into an image position. The extra 5 pixels keep the sample off the client edge.
    EXPECT_EQ(kFramedColor, pixels.at(client.left - 200 + 5, client.top - 150 + 5));
    EXPECT_NE(kFramedColor, pixels.at(150, 5)) << "the caption is part of the image";
    EXPECT_EQ(L"Geometry Framed", CurrentImage.title);
    EXPECT_EQ(L"GeometryFixture", CurrentImage.className);
    EXPECT_EQ(CaptureMode::Window, LastCaptureMode());
    DiscardCurrentImage();
}

TEST_F(WindowCaptureOnDesktop, WindowRegionGivesItsBoundingBoxAndEllipse) {
    ASSERT_TRUE(StartFixture(L"ellipse 200 150 300 200"));
    HWND window = Ready(L"Geometry Ellipse");
    ASSERT_NE(nullptr, window);
    unique_hrgn own(CreateRectRgn(0, 0, 0, 0));
    // GetWindowRgn copies into a region that must already exist, hence the empty one created
    // above. The copy is in window coordinates, not screen coordinates.
    ASSERT_NE(ERROR, GetWindowRgn(window, own.get()));
    RECT box;
    GetRgnBox(own.get(), &box);
    ASSERT_EQ(SnapshotOutcome::Captured, TakeSnapshot(CaptureMode::Window, true));
    const BitmapPixels pixels(CurrentImage.imageBitmap.get());
    // The size comes from the region's bounding box, not from the window rectangle, which may be
    // larger.
    EXPECT_EQ(Width(box), pixels.width());
    EXPECT_EQ(Height(box), pixels.height());
    ASSERT_TRUE(CurrentImage.shape);
    int mismatches = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            // Image pixel 0, 0 is the corner of the bounding box, so the window's own region is
            // asked at a point shifted by box.left and box.top. Both results are compared with
            // FALSE first because PtInRegion promises only a nonzero value.
            if ((PtInRegion(own.get(), x + box.left, y + box.top) != FALSE) !=
                (PtInRegion(CurrentImage.shape.get(), x, y) != FALSE)) {
                ++mismatches;
            }
        }
    }
    EXPECT_EQ(0, mismatches) << "the shape is the window's ellipse";
    ExpectFillExactlyOutsideShape(pixels, CurrentImage.shape.get());
    // The corners of the bounding box lie outside an ellipse, so they must have been filled
    // instead of showing what was behind the window.
    EXPECT_EQ(kFill, pixels.at(0, 0));
    EXPECT_EQ(kFill, pixels.at(pixels.width() - 1, pixels.height() - 1));
    EXPECT_EQ(kEllipseColor, pixels.at(pixels.width() / 2, pixels.height() / 2 + 20));
    DiscardCurrentImage();
}

TEST_F(WindowCaptureOnDesktop, MaximisedWindowIsTheWorkAreaAndNeverRounded) {
    ASSERT_TRUE(StartFixture(L"maximized"));
    HWND window = Ready(L"Geometry Maximized");
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(IsZoomed(window));
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
    // The first round uses the template chosen in SetUp, the second one with other values. The
    // order matters: the replacement stays in force until TearDown.
    for (bool rounded : {false, true}) {
        if (rounded) capture_test::UseCaptureTemplate(CaptureTemplate{0x7, 3, 3, 3, 3, 3, 3, 3, 3, 20, 20});
        ASSERT_EQ(SnapshotOutcome::Captured, TakeSnapshot(CaptureMode::Window, true));
        const BitmapPixels pixels(CurrentImage.imageBitmap.get());
        // A maximised window's rectangle usually reaches past the work area by its frame, so the
        // expected size is taken from the monitor and not from the window.
        EXPECT_EQ(Width(monitor.rcWork), pixels.width()) << "rounded template " << rounded;
        EXPECT_EQ(Height(monitor.rcWork), pixels.height()) << "rounded template " << rounded;
        ASSERT_TRUE(CurrentImage.shape);
        // The first and last pixel are the ones a rounded corner would cut off first, so finding
        // both in the shape shows that the corners are square.
        EXPECT_TRUE(PtInRegion(CurrentImage.shape.get(), 0, 0)) << "rounded template " << rounded;
        EXPECT_TRUE(PtInRegion(CurrentImage.shape.get(), pixels.width() - 1, pixels.height() - 1));
        ExpectFillExactlyOutsideShape(pixels, CurrentImage.shape.get());
        DiscardCurrentImage();
    }
}

TEST_F(WindowCaptureOnDesktop, ToolWindowIsNeitherRoundedNorEnlarged) {
    ASSERT_TRUE(StartFixture(L"tool 200 150 300 200"));
    HWND window = Ready(L"Geometry Tool");
    ASSERT_NE(nullptr, window);
    // Installed after the window is ready and before the capture. The image must still measure 300
    // by 200, as asked for on the command line, and keep its corner pixels.
    capture_test::UseCaptureTemplate(CaptureTemplate{0x7, 3, 3, 3, 3, 4, 4, 4, 4, 20, 20});
    ASSERT_EQ(SnapshotOutcome::Captured, TakeSnapshot(CaptureMode::Window, true));
    const BitmapPixels pixels(CurrentImage.imageBitmap.get());
    EXPECT_EQ(300, pixels.width());
    EXPECT_EQ(200, pixels.height());
    ASSERT_TRUE(CurrentImage.shape);
    EXPECT_TRUE(PtInRegion(CurrentImage.shape.get(), 0, 0));
    EXPECT_TRUE(PtInRegion(CurrentImage.shape.get(), 299, 199));
    ExpectFillExactlyOutsideShape(pixels, CurrentImage.shape.get());
    DiscardCurrentImage();
}

TEST_F(WindowCaptureOnDesktop, RoundedCornersOnTopLeaveTheBottomSquare) {
    ASSERT_TRUE(StartFixture(L"framed 200 150 300 200"));
    HWND window = Ready(L"Geometry Framed");
    ASSERT_NE(nullptr, window);
    capture_test::UseCaptureTemplate(CaptureTemplate{0x12, 0, 0, 0, 0, 0, 0, 0, 0, 8, 9});
    ASSERT_EQ(SnapshotOutcome::Captured, TakeSnapshot(CaptureMode::Window, true));
    const BitmapPixels pixels(CurrentImage.imageBitmap.get());
    EXPECT_EQ(300, pixels.width());
    EXPECT_EQ(200, pixels.height());
    ASSERT_TRUE(CurrentImage.shape);
    struct Corner {
        int x;
        int y;
        bool inside;
    };
    // Each point is checked twice, in the shape and in the picture. Both top corners must be cut
    // and both bottom corners kept; 150, 0 shows that the top edge between the corners remains,
    // and 0, 191 that the left edge is still straight eight rows above the last one.
    for (const Corner& c : {Corner{0, 0, false}, Corner{299, 0, false}, Corner{0, 199, true}, Corner{299, 199, true},
                            Corner{150, 0, true}, Corner{0, 191, true}}) {
        EXPECT_EQ(c.inside, PtInRegion(CurrentImage.shape.get(), c.x, c.y) != FALSE) << c.x << ", " << c.y;
        EXPECT_EQ(!c.inside, pixels.at(c.x, c.y) == kFill) << c.x << ", " << c.y;
    }
    ExpectFillExactlyOutsideShape(pixels, CurrentImage.shape.get());
    DiscardCurrentImage();
}

TEST_F(WindowCaptureOnDesktop, ChildControlIsCutToItsPanelAndDialog) {
    ASSERT_TRUE(StartFixture(L"panel 200 150 400 300"));
    HWND dialog = Ready(L"Geometry Panel");
    ASSERT_NE(nullptr, dialog);
    // The search goes level by level because FindWindowExW looks only at direct children: the
    // panel within the dialog, then the button within the panel.
    HWND panel = FindWindowExW(dialog, nullptr, L"GeometryPanel", nullptr);
    ASSERT_NE(nullptr, panel);
    HWND button = FindWindowExW(panel, nullptr, L"Button", L"Cut Button");
    ASSERT_NE(nullptr, button);
    const RECT buttonRect = WindowRectOf(button);
    const RECT panelClient = ClientRectOnScreen(panel);
    const RECT dialogClient = ClientRectOnScreen(dialog);
    // The fixture puts the button's left part before the panel's client area and its
    // lower part beyond the dialog's.
    ASSERT_LT(buttonRect.left, panelClient.left);
    // With the left-edge check above, this makes sure there is something to cut on two sides. A
    // button that fitted entirely would pass the comparisons below even if no clipping took place.
    ASSERT_GT(buttonRect.bottom, dialogClient.bottom);

    RECT rect;
    ASSERT_TRUE(GetTrueWindowRect(button, rect));
    // The button is limited by both ancestors, not just its parent: the panel's client area
    // decides the left edge and the dialog's client area the bottom one, as the next two checks
    // confirm separately.
    EXPECT_EQ(Describe(Intersection(Intersection(buttonRect, panelClient), dialogClient)), Describe(rect));
    EXPECT_EQ(panelClient.left, rect.left);
    EXPECT_EQ(dialogClient.bottom, rect.bottom);
    ASSERT_TRUE(GetTrueWindowRect(panel, rect));
    EXPECT_EQ(Describe(Intersection(WindowRectOf(panel), dialogClient)), Describe(rect));

    // The rectangle was overwritten with the panel's, so the button's is fetched again; the shape
    // is computed relative to the rectangle passed in.
    ASSERT_TRUE(GetTrueWindowRect(button, rect));
    unique_hrgn shape = GetWindowShapeInCapture(button, rect);
    ASSERT_TRUE(shape);
    RECT box;
    GetRgnBox(shape.get(), &box);
    // The box starts at 0, 0 and fills the cut rectangle, so the shape is in capture coordinates
    // and extends no further than the visible part.
    EXPECT_EQ(Describe(RECT{0, 0, Width(rect), Height(rect)}), Describe(box));
}

TEST_F(WindowCaptureOnDesktop, ApplicationTakesOwnedDialogAndMenuButNotShadowOrSecondFrame) {
    ASSERT_TRUE(StartFixture(L"app 200 150 300 200 menu shadow appwindow"));
    // These windows are only waited for, not brought forward with Ready, since a change of
    // foreground window can close an open menu.
    HWND main = WaitForWindow(kFixtureClass, L"Geometry Main", kWaitMs);
    HWND owned = WaitForWindow(kFixtureClass, L"Geometry Owned", kWaitMs);
    HWND second = WaitForWindow(kFixtureClass, L"Geometry Second", kWaitMs);
    HWND shadow = WaitForWindow(L"SysShadow", nullptr, kWaitMs);
    // The system's window class name for popup menus, which have no title to search for.
    HWND menu = WaitForWindow(L"#32768", nullptr, kWaitMs);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, owned);
    ASSERT_NE(nullptr, second);
    ASSERT_NE(nullptr, shadow);
    ASSERT_NE(nullptr, menu);
    PumpMessages(500);
    // Either frame may be in front. The handle is kept because the title check at the end depends
    // on which one it was.
    HWND target = GetForegroundWindow();
    ASSERT_TRUE(target == main || target == owned) << "the fixture's menu owner should be in front";

    // The bounding box of the three windows that belong in the image. The second frame and the
    // shadow are left out on purpose, and the two assertions below make sure each of them would
    // enlarge it.
    const RECT expected = Union(Union(WindowRectOf(main), WindowRectOf(owned)), WindowRectOf(menu));
    // The case only proves something if taking either left-out window would show.
    ASSERT_NE(Describe(expected), Describe(Union(expected, WindowRectOf(second))));
    ASSERT_NE(Describe(expected), Describe(Union(expected, WindowRectOf(shadow))));

    ASSERT_EQ(SnapshotOutcome::Captured, TakeSnapshot(CaptureMode::Application, true));
    const BitmapPixels pixels(CurrentImage.imageBitmap.get());
    EXPECT_EQ(Width(expected), pixels.width()) << "expected " << Describe(expected);
    EXPECT_EQ(Height(expected), pixels.height()) << "expected " << Describe(expected);
    ASSERT_TRUE(CurrentImage.shape);
    HRGN shape = CurrentImage.shape.get();
    ExpectFillExactlyOutsideShape(pixels, shape);

    // Turns a screen point into an image point. The image begins at the corner of the expected
    // rectangle, which need not be the main window's corner, because the dialog or the menu may
    // reach further left or up.
    auto at = [&](POINT screen) { return POINT{screen.x - expected.left, screen.y - expected.top}; };
    const RECT mainClient = ClientRectOnScreen(main);
    const RECT ownedClient = ClientRectOnScreen(owned);
    const POINT inMain = at({mainClient.left + 5, mainClient.top + 5});
    const POINT inOwned = at({ownedClient.right - 5, ownedClient.bottom - 5});
    EXPECT_EQ(kMainColor, pixels.at(inMain.x, inMain.y));
    EXPECT_EQ(kOwnedColor, pixels.at(inOwned.x, inOwned.y));
    // Between the two, above the second frame: nobody's outline.
    const RECT mainRect = WindowRectOf(main);
    const RECT ownedRect = WindowRectOf(owned);
    // Halfway between the main window's right edge and the dialog's left edge, so it relies on the
    // fixture placing them side by side with space between.
    const POINT gap = at({(mainRect.right + ownedRect.left) / 2, ownedRect.top + 5});
    EXPECT_FALSE(PtInRegion(shape, gap.x, gap.y));
    EXPECT_EQ(kFill, pixels.at(gap.x, gap.y));
    // The second frame shows in the gap on the screen, but not in the image.
    const RECT secondRect = WindowRectOf(second);
    const POINT inSecond = at({(mainRect.right + ownedRect.left) / 2, secondRect.top + 20});
    // The second frame is not part of the expected rectangle, so its point could fall below the
    // image; this is checked before the pixel is read.
    ASSERT_LT(inSecond.y, pixels.height());
    EXPECT_FALSE(PtInRegion(shape, inSecond.x, inSecond.y));
    EXPECT_EQ(kFill, pixels.at(inSecond.x, inSecond.y));
    // The menu is part of it.
    const RECT menuRect = WindowRectOf(menu);
    const POINT inMenu = at({(menuRect.left + menuRect.right) / 2, (menuRect.top + menuRect.bottom) / 2});
    // Only the shape is checked here, because the menu's colours come from the system and not from
    // the fixture.
    EXPECT_TRUE(PtInRegion(shape, inMenu.x, inMenu.y));

    wchar_t title[64] = {};
    // Reads the stored title without sending a message to the window, so the fixture process does
    // not have to answer.
    InternalGetWindowText(target, title, 64);
    EXPECT_EQ(std::wstring(title), CurrentImage.title) << "named after the target, not its root owner";
    EXPECT_EQ(L"GeometryFixture", CurrentImage.className);
    DiscardCurrentImage();
}

TEST_F(WindowCaptureOnDesktop, OwnedDialogGapIsOutsideTheShape) {
    ASSERT_TRUE(StartFixture(L"app 200 150 300 200"));
    // Bringing the main window to the front makes it the target, which is why the title can be
    // compared with a fixed text at the end.
    HWND main = Ready(L"Geometry Main");
    HWND owned = WaitForWindow(kFixtureClass, L"Geometry Owned", kWaitMs);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, owned);
    const RECT expected = Union(WindowRectOf(main), WindowRectOf(owned));
    ASSERT_EQ(SnapshotOutcome::Captured, TakeSnapshot(CaptureMode::Application, true));
    const BitmapPixels pixels(CurrentImage.imageBitmap.get());
    EXPECT_EQ(Width(expected), pixels.width());
    EXPECT_EQ(Height(expected), pixels.height());
    ASSERT_TRUE(CurrentImage.shape);
    ExpectFillExactlyOutsideShape(pixels, CurrentImage.shape.get());
    // Exactly the two outlines.
    unique_hrgn both(CreateRectRgn(0, 0, 0, 0));
    // Builds the expected shape from an empty region by adding each window's rectangle, moved so
    // that the corner of the union becomes 0, 0. Comparing areas then catches a filled gap, which
    // a comparison of bounding boxes would miss.
    for (HWND window : {main, owned}) {
        RECT rect = WindowRectOf(window);
        OffsetRect(&rect, -expected.left, -expected.top);
        unique_hrgn piece(CreateRectRgnIndirect(&rect));
        CombineRgn(both.get(), both.get(), piece.get(), RGN_OR);
    }
    EXPECT_TRUE(capture_test::SameArea(both.get(), CurrentImage.shape.get()));
    EXPECT_EQ(L"Geometry Main", CurrentImage.title);
    DiscardCurrentImage();
}

TEST_F(WindowCaptureOnDesktop, WindowBeyondTheScreenEdgeStopsAtTheVirtualScreen) {
    ASSERT_TRUE(StartFixture(L"framed -100 100 300 200"));
    HWND window = Ready(L"Geometry Framed");
    ASSERT_NE(nullptr, window);
    for (CaptureMode mode : {CaptureMode::Window, CaptureMode::Application}) {
        ASSERT_EQ(SnapshotOutcome::Captured, TakeSnapshot(mode, true)) << "mode " << ModeNumber(mode);
        const BitmapPixels pixels(CurrentImage.imageBitmap.get());
        // The window spans -100 to 200 across, and the part left of 0 is off the screen, so 200 of
        // its 300 columns remain. It spans 100 to 300 downwards, so the height stays 200.
        EXPECT_EQ(200, pixels.width()) << "mode " << ModeNumber(mode);
        EXPECT_EQ(200, pixels.height()) << "mode " << ModeNumber(mode);
        ASSERT_TRUE(CurrentImage.shape);
        RECT box;
        GetRgnBox(CurrentImage.shape.get(), &box);
        EXPECT_EQ(Describe(RECT{0, 0, 200, 200}), Describe(box)) << "mode " << ModeNumber(mode);
        // Image column 0 is screen column 0, which is 100 pixels into the window. The left frame
        // has been cut away, so client colour must already show there.
        EXPECT_EQ(kFramedColor, pixels.at(0, 100)) << "mode " << ModeNumber(mode);
        DiscardCurrentImage();
    }
}

TEST_F(WindowCaptureOnDesktop, NoForegroundWindowMeansFullScreen) {
    ASSERT_TRUE(StartFixture(L"framed 200 150 300 200"));
    HWND window = Ready(L"Geometry Framed");
    ASSERT_NE(nullptr, window);
    for (CaptureMode mode : {CaptureMode::Application, CaptureMode::Window}) {
        // A new result for each mode, so nothing carries over from the round before. This path
        // bypasses the controller: the fill colour has to be set by hand, and the image is
        // released with the local object instead of through DiscardCurrentImage.
        CaptureResult result;
        result.fillColor = kFill;
        ASSERT_TRUE(CaptureScreenOrWindow(nullptr, mode, result)) << "mode " << ModeNumber(mode);
        const BitmapPixels pixels(result.imageBitmap.get());
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), pixels.width());
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), pixels.height());
        EXPECT_FALSE(result.shape);
        EXPECT_EQ(L"Full Screen", result.title);
        EXPECT_EQ(L"#32769", result.className);
        // The image starts at screen position 0, 0, so the client position is used unshifted.
        // Finding the fixture's colour there shows that the whole screen was taken although a
        // window mode was asked for.
        EXPECT_EQ(kFramedColor, pixels.at(ClientRectOnScreen(window).left + 5, ClientRectOnScreen(window).top + 5));
    }
    // Through the controller: the mode asked for stays the last mode.
    EndFixture();
    PumpMessages(300);
    // Whether the desktop is left without a foreground window once the fixture has ended is up to
    // the window system, so the controller's part runs only when that is the case.
    if (GetForegroundWindow() == nullptr) {
        ASSERT_EQ(SnapshotOutcome::Captured, TakeSnapshot(CaptureMode::Window, true));
        EXPECT_EQ(L"Full Screen", CurrentImage.title);
        EXPECT_EQ(CaptureMode::Window, LastCaptureMode());
        DiscardCurrentImage();
    }
}

}  // namespace
