// The geometry operations on real windows: moved regions, the shapes a template asks for, a
// window region's rectangle and outline, the edge fixes, and the backdrop's placement.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/os_level.h"
#include "base/process.h"
#include "base/system_helpers_win.h"
#include "capture/backdrop_win.h"
#include "capture/capture_templates.h"
#include "capture/capture_templates_win.h"
#include "capture/desktop_fixture_win.h"
#include "capture/snapshot_controller.h"
#include "capture/window_geometry_win.h"
#include "settings/settings.h"

namespace {

using capture_test::Describe;
using capture_test::PumpMessages;

// Runs the geometry and backdrop operations against live windows and inspects the resulting
// regions point by point. WindowGeometryOnDesktop opens its windows in a separate desktop and
// resets the global process data, settings, composition flag and template before each test; a test
// then installs its template before it asks for a rectangle or shape. BackdropTest works on one
// backdrop window that is started on demand and shared by its tests, so each of them leaves it
// hidden. Both fixtures destroy the windows they opened in TearDown, even when an assertion ended
// the test early.
constexpr uint32_t kWin7Level = OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7;

// A point and whether it must lie in the region. Regions exclude their right and bottom edges, so
// the last column of a 300 wide shape is 299.
struct PointCase {
    int x;
    int y;
    bool inside;
};

// Uses EXPECT, so one wrong point does not hide the others, and what names the shape in the
// message.
void ExpectPoints(HRGN region, std::initializer_list<PointCase> points, const char* what) {
    for (const PointCase& p : points) {
        EXPECT_EQ(p.inside, PtInRegion(region, p.x, p.y) != FALSE) << what << " at (" << p.x << ", " << p.y << ")";
    }
}

RECT BoxOf(HRGN region) {
    RECT box = {};
    GetRgnBox(region, &box);
    return box;
}

// Leaves every message to the default handling, so frames, maximising and regions behave as the
// system defines them. Both fixtures register their class with it.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// Geometry of windows this test opens in its virtual desktop, where frames are real.
class WindowGeometryOnDesktop : public capture_test::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before anything is built on the desktop.
        if (IsSkipped() || HasFailure()) return;
        g_process.module = GetModuleHandleW(nullptr);
        // A fixed level keeps the expected values independent of the system the tests run on.
        g_process.osLevel = kWin7Level;
        g_settings = Settings();
        // With composition off, the rectangles below derive from the window rectangle or the
        // region and not from composed frame bounds.
        g_dwmComposition = false;
        SelectCaptureTemplate();
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = PlainProc;
        windowClass.hInstance = g_process.module;
        // Win32 accepts a system colour index plus one in place of a brush; the detour through
        // INT_PTR widens it to pointer size first.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        windowClass.lpszClassName = L"GeometryTestWindow";
        // Runs before every test of the fixture. Once the class exists, later calls fail and the
        // first registration keeps serving, so the result is not checked.
        RegisterClassW(&windowClass);
    }
    void TearDown() override {
        // The windows go before the base fixture takes down the desktop they live on. A handle a
        // test has already destroyed only makes DestroyWindow fail.
        for (HWND window : windows_) DestroyWindow(window);
        DesktopTest::TearDown();
        // The settings and the template are global, so they are put back for tests outside this
        // fixture.
        g_settings = Settings();
        SelectCaptureTemplate();
    }
    // Opens a top-level window and remembers it for TearDown. Width and height are the outer size
    // including the frame, so (100, 100, 300, 200) covers {100, 100, 400, 300}.
    HWND Open(DWORD exStyle, DWORD style, int x, int y, int width, int height) {
        HWND window = CreateWindowExW(exStyle, L"GeometryTestWindow", L"Geometry test", style, x, y, width, height, nullptr,
                                      nullptr, g_process.module, nullptr);
        EXPECT_NE(nullptr, window);
        if (window) windows_.push_back(window);
        return window;
    }
    std::vector<HWND> windows_;
};

TEST(TransformRegion, MakesAMovedCopyAndLeavesTheSourceAlone) {
    unique_hrgn ellipse(CreateEllipticRgn(0, 0, 60, 40));
    const RECT before = BoxOf(ellipse.get());
    unique_hrgn moved = MoveRegion(ellipse.get(), 25, -7);
    ASSERT_TRUE(moved);
    // The reference is built independently by shifting a second ellipse in place, so the whole
    // area is compared and not just the bounding box.
    unique_hrgn expected(CreateEllipticRgn(0, 0, 60, 40));
    OffsetRgn(expected.get(), 25, -7);
    EXPECT_TRUE(capture_test::SameArea(expected.get(), moved.get()));
    // The source must keep its box: the move may not work on the caller's region.
    EXPECT_EQ(Describe(before), Describe(BoxOf(ellipse.get())));
    // A null source gives a null result.
    EXPECT_FALSE(MoveRegion(nullptr, 1, 1));

    unique_hrgn empty(CreateRectRgn(0, 0, 0, 0));
    unique_hrgn movedEmpty = MoveRegion(empty.get(), 5, 5);
    // Either answer is accepted for an empty source: no region at all, or one that is still empty
    // after the move.
    if (movedEmpty) {
        RECT box;
        EXPECT_EQ(NULLREGION, GetRgnBox(movedEmpty.get(), &box));
    }
}

TEST_F(WindowGeometryOnDesktop, RoundedCornersOnTopRoundOnlyTheTopCorners) {
    // Only the shape bits are set, not the fix-size bit, so the rectangle further down stays equal
    // to the plain window rectangle.
    capture_test::UseCaptureTemplate(CaptureTemplate{0x12, 0, 0, 0, 0, 0, 0, 0, 0, 8, 9});
    HWND window = Open(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    // The arguments are width, height and the offset of the shape; with offset 0 the points below
    // are counted from the window's corner.
    unique_hrgn shape = GetWindowShape(window, 300, 200, 0, 0);
    ASSERT_TRUE(shape);
    ExpectPoints(shape.get(),
                 {{0, 0, false}, {1, 0, false}, {0, 1, false}, {299, 0, false}, {298, 0, false}, {299, 1, false},
                  {150, 0, true}, {0, 100, true}, {299, 100, true},
                  // the band from 191 down squares the bottom corners
                  {0, 191, true}, {0, 199, true}, {299, 199, true}, {299, 191, true}, {150, 199, true}},
                 "rounded on top");

    RECT rect;
    ASSERT_TRUE(GetTrueWindowRect(window, rect));
    EXPECT_EQ(Describe(capture_test::WindowRectOf(window)), Describe(rect));
    // This variant works in bitmap coordinates, with rect's top-left corner as the origin. Rect
    // equals the window here, so the same corner points apply.
    unique_hrgn inCapture = GetWindowShapeInCapture(window, rect);
    ASSERT_TRUE(inCapture);
    EXPECT_EQ(Describe(RECT{0, 0, 300, 200}), Describe(BoxOf(inCapture.get()))) << "cut to the bitmap";
    ExpectPoints(inCapture.get(), {{0, 0, false}, {299, 0, false}, {0, 199, true}, {299, 199, true}}, "in capture");
}

TEST_F(WindowGeometryOnDesktop, RoundedCornersRoundAllFourExceptForToolAndMaximisedWindows) {
    capture_test::UseCaptureTemplate(CaptureTemplate{0x6, 0, 0, 0, 0, 0, 0, 0, 0, 8, 9});
    HWND framed = Open(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    unique_hrgn shape = GetWindowShape(framed, 300, 200, 10, 20);
    ASSERT_TRUE(shape);
    // The offset shifts every point: the bottom right pixel (299, 199) is now (309, 219). Unlike
    // rounding on top, the lower corners are missing too.
    ExpectPoints(shape.get(), {{10, 20, false}, {309, 219, false}, {10, 219, false}, {160, 120, true}, {160, 20, true}},
                 "rounded, moved by (10, 20)");

    HWND tool = Open(WS_EX_TOOLWINDOW, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    unique_hrgn toolShape = GetWindowShape(tool, 300, 200, 0, 0);
    ASSERT_TRUE(toolShape);
    // A tool window ignores the rounding: both opposite corners are inside, and x = 300 is just
    // past the right edge.
    ExpectPoints(toolShape.get(), {{0, 0, true}, {299, 199, true}, {300, 100, false}}, "tool window");

    // Opened hidden and shown maximised in the next step, so it is never visible in its normal
    // size.
    HWND maximised = Open(0, WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
    ShowWindow(maximised, SW_SHOWMAXIMIZED);
    ASSERT_TRUE(IsZoomed(maximised));
    unique_hrgn maximisedShape = GetWindowShape(maximised, 300, 200, 0, 0);
    ASSERT_TRUE(maximisedShape);
    // Rounding would take the corner pixels away, so their presence shows that the maximised state
    // won over the template.
    ExpectPoints(maximisedShape.get(), {{0, 0, true}, {299, 0, true}, {0, 199, true}}, "maximised window");
}

TEST_F(WindowGeometryOnDesktop, WindowRegionGivesRectangleAndOutline) {
    HWND window = Open(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 300, 200);
    // SetWindowRgn takes ownership of the region on success, which is why the new handle is not
    // wrapped in a unique_hrgn.
    SetWindowRgn(window, CreateEllipticRgn(20, 10, 280, 190), TRUE);
    // GetWindowRgn copies into an existing region, so a valid handle has to be supplied first.
    unique_hrgn own(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(ERROR, GetWindowRgn(window, own.get()));
    // The expected values start from the box the system reports, so they do not depend on how an
    // ellipse is turned into pixels.
    const RECT box = BoxOf(own.get());

    RECT rect;
    ASSERT_TRUE(GetTrueWindowRect(window, rect));
    // The region counts from the window's corner at (200, 150), so that position is added to each
    // edge of its box.
    EXPECT_EQ(Describe(RECT{200 + box.left, 150 + box.top, 200 + box.right, 150 + box.bottom}), Describe(rect));

    unique_hrgn shape = GetWindowShapeInCapture(window, rect);
    ASSERT_TRUE(shape);
    // Pixel for pixel the window's own region, moved into the bitmap and cut to it.
    int mismatches = 0;
    // Goes 2 pixels beyond the bitmap on every side, to notice a shape that was not cut to it.
    for (int y = -2; y < rect.bottom - rect.top + 2; ++y) {
        for (int x = -2; x < rect.right - rect.left + 2; ++x) {
            const bool inBitmap = x >= 0 && y >= 0 && x < rect.right - rect.left && y < rect.bottom - rect.top;
            // Bitmap pixel (0, 0) is the corner of the region's box, so the box's offset leads
            // back to window coordinates.
            const bool expected = inBitmap && PtInRegion(own.get(), x + box.left, y + box.top);
            if (expected != (PtInRegion(shape.get(), x, y) != FALSE)) ++mismatches;
        }
    }
    // One check on the count instead of one per pixel keeps a failure readable.
    EXPECT_EQ(0, mismatches);

    // A template that decides shapes leaves the region of a framed window alone.
    capture_test::UseCaptureTemplate(CaptureTemplate{0x2, 0, 0, 0, 0, 0, 0, 0, 0, 8, 9});
    ASSERT_TRUE(GetTrueWindowRect(window, rect));
    // The full window rectangle again, although the elliptic region is still set on the window.
    EXPECT_EQ(Describe(RECT{200, 150, 500, 350}), Describe(rect));
    unique_hrgn rectangular = GetWindowShapeInCapture(window, rect);
    ASSERT_TRUE(rectangular);
    ExpectPoints(rectangular.get(), {{0, 0, true}, {299, 199, true}}, "rectangular template");
}

TEST_F(WindowGeometryOnDesktop, FixValuesMoveTheEdgesOfFramedWindowsOnly) {
    // Resizable windows take the first four values, fixed-size dialogs the second four.
    capture_test::UseCaptureTemplate(CaptureTemplate{0x1, 3, 0, 3, 3, 4, 1, 4, 4, 8, 9});
    struct Case {
        const char* name;
        DWORD exStyle;
        DWORD style;
        RECT expected;
    };
    // Positive values push an edge outwards: the window row gets 100 - 3 = 97 on the left and 300
    // + 3 = 303 at the bottom, while the dialog row's second set moves the top to 99. Tool windows
    // and unframed popups keep their size.
    const Case cases[] = {
        {"window", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {97, 100, 403, 303}},
        {"dialog", WS_EX_DLGMODALFRAME, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, {96, 99, 404, 304}},
        {"tool window", WS_EX_TOOLWINDOW, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300}},
        {"unframed popup", 0, WS_POPUP | WS_VISIBLE, {100, 100, 400, 300}},
    };
    for (const Case& c : cases) {
        HWND window = Open(c.exStyle, c.style, 100, 100, 300, 200);
        RECT rect;
        ASSERT_TRUE(GetTrueWindowRect(window, rect)) << c.name;
        EXPECT_EQ(Describe(c.expected), Describe(rect)) << c.name;
    }
}

TEST_F(WindowGeometryOnDesktop, MaximisedWindowIsExactlyTheWorkArea) {
    // The fixes are switched on and nonzero, so enlarging the maximised window after the fit to
    // the work area would show up at once.
    capture_test::UseCaptureTemplate(CaptureTemplate{0x7, 3, 3, 3, 3, 4, 4, 4, 4, 8, 9});
    HWND window = Open(0, WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ShowWindow(window, SW_SHOWMAXIMIZED);
    ASSERT_TRUE(IsZoomed(window));
    MONITORINFO monitor = {};
    // GetMonitorInfoW fails unless the size field is filled in beforehand.
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
    RECT rect;
    ASSERT_TRUE(GetTrueWindowRect(window, rect));
    // Compared with the work area the system reports, as its size depends on the desktop the test
    // runs in.
    EXPECT_EQ(Describe(monitor.rcWork), Describe(rect)) << "window rectangle " << Describe(capture_test::WindowRectOf(window));
}

TEST_F(WindowGeometryOnDesktop, GoneWindowHasNoRectangleAndNoShape) {
    HWND window = Open(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    // The handle value lives on but no longer names a window, as when a window closes between
    // being picked and being captured.
    DestroyWindow(window);
    // Nonzero values prove that a failed call clears the output instead of leaving it as it was.
    RECT rect = {1, 2, 3, 4};
    EXPECT_FALSE(GetTrueWindowRect(window, rect));
    EXPECT_EQ(Describe(RECT{}), Describe(rect));
    EXPECT_FALSE(GetWindowShapeInCapture(window, RECT{0, 0, 100, 100}));
}

TEST_F(WindowGeometryOnDesktop, WindowOutsideTheCaptureHasNoShapeInIt) {
    HWND window = Open(0, WS_POPUP | WS_VISIBLE, 600, 600, 50, 50);
    // The capture ends at 599 and the window begins at 600, so they do not touch and the result is
    // null.
    EXPECT_FALSE(GetWindowShapeInCapture(window, RECT{0, 0, 599, 599}));
    // Meeting edges count as touching: a piece of nothing.
    unique_hrgn edge = GetWindowShapeInCapture(window, RECT{0, 0, 600, 600});
    ASSERT_TRUE(edge);
    RECT box;
    // Callers have to expect both outcomes: no region at all, or a valid region with nothing in
    // it.
    EXPECT_EQ(NULLREGION, GetRgnBox(edge.get(), &box));
}

// The backdrop belongs to the program's first desktop, like its thread: these cases run there.
class BackdropTest : public testing::Test {
protected:
    void SetUp() override {
        g_process.module = GetModuleHandleW(nullptr);
        g_process.osLevel = kWin7Level;
        g_settings = Settings();
        // The last test takes real snapshots; without these flags they run with automatic saving,
        // copying and sound switched off.
        g_settings.Flags &= ~(FlagsBit::AutoSave | FlagsBit::AutoCopy | FlagsBit::PlaySound);
        SelectCaptureTemplate();
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = PlainProc;
        windowClass.hInstance = g_process.module;
        windowClass.lpszClassName = L"BackdropTestWindow";
        RegisterClassW(&windowClass);
    }
    void TearDown() override {
        for (HWND window : windows_) DestroyWindow(window);
        g_settings = Settings();
    }
    HWND Open(DWORD exStyle, DWORD style, int x, int y, int width, int height) {
        HWND window = CreateWindowExW(exStyle, L"BackdropTestWindow", L"Backdrop test", style, x, y, width, height, nullptr,
                                      nullptr, g_process.module, nullptr);
        EXPECT_NE(nullptr, window);
        if (window) windows_.push_back(window);
        return window;
    }
    // Started once for the whole test program, as the main window does.
    static HWND StartedBackdrop() {
        // A static local, so registration runs once however many tests call this, and before the
        // thread is first started.
        static const bool registered = RegisterBackdropWindowClass();
        (void)registered;
        if (!StartBackdropThread()) return nullptr;
        // Another thread creates the window, so its handle shows up with a delay. Polling gives up
        // after 200 waits of 10 ms, about two seconds.
        for (int attempt = 0; attempt < 200 && !BackdropWindow(); ++attempt) Sleep(10);
        return BackdropWindow();
    }
    std::vector<HWND> windows_;
};

TEST_F(BackdropTest, IsALayeredToolWindowOfItsOwnThread) {
    HWND backdrop = StartedBackdrop();
    ASSERT_NE(nullptr, backdrop);
    // A window belongs to the thread that created it, so the differing id shows that the test
    // thread did not create it.
    EXPECT_NE(GetCurrentThreadId(), GetWindowThreadProcessId(backdrop, nullptr));
    const LONG_PTR exStyle = GetWindowLongPtrW(backdrop, GWL_EXSTYLE);
    EXPECT_EQ(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT,
              exStyle & (WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT));
    EXPECT_TRUE(GetWindowLongPtrW(backdrop, GWL_STYLE) & WS_POPUP);
    // Holds whichever test ran before, because those that show the backdrop hide it again.
    EXPECT_FALSE(IsWindowVisible(backdrop));
    BYTE alpha = 0;
    DWORD flags = 0;
    // The call fails while no layered attributes have been set, so opacity is checked only if it
    // can be read.
    if (GetLayeredWindowAttributes(backdrop, nullptr, &alpha, &flags)) {
        EXPECT_EQ(255, alpha);
        EXPECT_TRUE(flags & LWA_ALPHA);
    }
}

TEST_F(BackdropTest, GoesDirectlyBelowTheCapturedWindowsAndHidesAgain) {
    HWND backdrop = StartedBackdrop();
    ASSERT_NE(nullptr, backdrop);
    // Opened first and therefore below the one opened next; the test relies on this stacking.
    HWND lower = Open(0, WS_POPUP | WS_VISIBLE, 150, 150, 100, 100);
    HWND upper = Open(0, WS_POPUP | WS_VISIBLE, 400, 150, 100, 100);
    const RECT capture = {150, 150, 500, 250};
    AppWindowList application;
    // Appended from top to bottom, matching the stacking order.
    AppendAppWindow(application, reinterpret_cast<WindowId>(upper));
    AppendAppWindow(application, reinterpret_cast<WindowId>(lower));
    unique_hrgn region = BuildBackdropRegion(application, capture);
    ASSERT_TRUE(region);
    // Backdrop coordinates start 5 pixels before the capture: each window plus 5 around it,
    // not the gap between them.
    ExpectPoints(region.get(), {{0, 0, true}, {109, 109, true}, {110, 50, false}, {200, 50, false}, {249, 0, false},
                                {250, 0, true}, {359, 109, true}, {360, 50, false}},
                 "backdrop region");

    // The region is handed over with the call, so the local handle must not be used after it; the
    // checks below read the region back from the window.
    ASSERT_TRUE(ShowBackdrop(lower, capture, std::move(region)));
    EXPECT_TRUE(IsWindowVisible(backdrop));
    EXPECT_EQ(Describe(RECT{145, 145, 505, 255}), Describe(capture_test::WindowRectOf(backdrop)));
    // GW_HWNDNEXT gives the next window down in the stacking order.
    EXPECT_EQ(backdrop, GetWindow(lower, GW_HWNDNEXT)) << "directly below the lowest captured window";
    unique_hrgn owned(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(ERROR, GetWindowRgn(backdrop, owned.get()));
    // The region arrived with both its parts and its gap: (5, 5) is the first window's own corner,
    // and x = 200 lies between the two pieces at 0 to 110 and 250 to 360.
    EXPECT_TRUE(PtInRegion(owned.get(), 5, 5));
    EXPECT_FALSE(PtInRegion(owned.get(), 200, 50));

    HideBackdrop();
    EXPECT_FALSE(IsWindowVisible(backdrop));
    unique_hrgn none(CreateRectRgn(0, 0, 0, 0));
    // ERROR is GetWindowRgn's answer for a window without a region. A leftover one would clip the
    // next, differently placed backdrop.
    EXPECT_EQ(ERROR, GetWindowRgn(backdrop, none.get())) << "the region is dropped";

    // Window mode: no region, a plain rectangle 5 pixels larger on every side.
    ASSERT_TRUE(ShowBackdrop(upper, RECT{400, 150, 500, 250}, unique_hrgn()));
    // No region was passed and none may remain, so the whole rectangle from 400 - 5 = 395 to 500 +
    // 5 = 505 is covered.
    EXPECT_EQ(Describe(RECT{395, 145, 505, 255}), Describe(capture_test::WindowRectOf(backdrop)));
    EXPECT_EQ(ERROR, GetWindowRgn(backdrop, none.get()));
    HideBackdrop();
}

TEST_F(BackdropTest, StaysUnusedWithoutComposition) {
    HWND backdrop = StartedBackdrop();
    ASSERT_NE(nullptr, backdrop);
    // With composition on, the backdrop could rightly be used and the checks below would say
    // nothing, so the test stops here.
    ASSERT_FALSE(IsCompositionEnabled()) << "this case is about systems without composition";
    // A mark the backdrop would lose if a capture placed it.
    SetWindowPos(backdrop, HWND_BOTTOM, 7, 7, 3, 3, SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // The setting asks for the backdrop, so the missing composition is the one reason left for not
    // using it.
    g_settings.Flags |= FlagsBit::ClearBackground;
    HWND window = Open(WS_EX_TOPMOST, WS_POPUP | WS_CAPTION | WS_VISIBLE, 300, 300, 200, 150);
    SetForegroundWindow(window);
    // Gives the window time to handle the messages of its activation before the foreground is
    // checked.
    PumpMessages(200);
    ASSERT_EQ(window, GetForegroundWindow());
    EXPECT_EQ(SnapshotOutcome::Captured, TakeSnapshot(CaptureMode::Window, true));
    EXPECT_EQ(SnapshotOutcome::Captured, TakeSnapshot(CaptureMode::Application, true));
    // The mark was 3 by 3 at (7, 7). Finding it unchanged proves that neither capture moved the
    // backdrop, which visibility alone could not show, since it might have been shown and hidden
    // again.
    EXPECT_EQ(Describe(RECT{7, 7, 10, 10}), Describe(capture_test::WindowRectOf(backdrop)));
    EXPECT_FALSE(IsWindowVisible(backdrop));
    // The captured image is kept in global state and would otherwise outlive the test.
    DiscardCurrentImage();
}

}  // namespace
