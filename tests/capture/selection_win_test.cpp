// The selection windows on the test's (Xvfb) screen: what the region window draws by
// inversion always equals a repaint from its state, the magnifier shows the pointer's pixel,
// and the region and object captures run through the snapshot controller with scripted
// input, giving the pictures and outlines the selections describe.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "capture/desktop_fixture_win.h"
#include "capture/frozen_screen_win.h"
#include "capture/region_selection_win.h"
#include "capture/snapshot_controller.h"
#include "resources/selection_ids.h"
#include "settings/settings.h"
#include "support/process_state_win.h"

namespace {

using capture_test::BitmapPixels;
using capture_test::PumpMessages;
using capture_test::SameArea;

constexpr COLORREF kBackground = RGB(40, 90, 140);
constexpr COLORREF kBlockA = RGB(230, 200, 40);
constexpr COLORREF kBlockB = RGB(10, 160, 60);
constexpr COLORREF kMarked = RGB(250, 20, 20);

// A frozen copy with a few known areas and marked pixels at (600, 450) and (0, 0).
class FrozenPattern {
public:
    FrozenPattern() {
        virtualScreen_ = ReadVirtualScreen();
        HDC screen = GetDC(nullptr);
        dc_.reset(CreateCompatibleDC(screen));
        bitmap_.reset(CreateCompatibleBitmap(screen, width(), height()));
        ReleaseDC(nullptr, screen);
        previous_ = SelectObject(dc_.get(), bitmap_.get());
        Fill({0, 0, width(), height()}, kBackground);
        Fill({200, 150, 600, 450}, kBlockA);
        Fill({800, 600, 1200, 900}, kBlockB);
        SetPixel(dc_.get(), 600, 450, kMarked);
        SetPixel(dc_.get(), 0, 0, kMarked);
    }
    ~FrozenPattern() { SelectObject(dc_.get(), previous_); }
    HDC dc() const { return dc_.get(); }
    const RECT& virtualScreen() const { return virtualScreen_; }
    int width() const { return virtualScreen_.right - virtualScreen_.left; }
    int height() const { return virtualScreen_.bottom - virtualScreen_.top; }

private:
    void Fill(RECT rect, COLORREF color) {
        unique_hbrush brush(CreateSolidBrush(color));
        FillRect(dc_.get(), &rect, brush.get());
    }
    RECT virtualScreen_;
    unique_hdc dc_;
    unique_hbitmap bitmap_;
    HGDIOBJ previous_;
};

// The window's pixels as they are on the screen, or as its paint function draws them.
std::vector<uint32_t> Pixels(HWND window, bool repaint, int width, int height) {
    HDC screen = GetDC(nullptr);
    unique_hdc memory(CreateCompatibleDC(screen));
    unique_hbitmap bitmap(CreateCompatibleBitmap(screen, width, height));
    ReleaseDC(nullptr, screen);
    {
        SelectGuard select(memory.get(), bitmap.get());
        if (repaint) {
            SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT);
        } else {
            WindowDc dc(window);
            BitBlt(memory.get(), 0, 0, width, height, dc.get(), 0, 0, SRCCOPY);
        }
    }
    BitmapPixels pixels(bitmap.get());
    std::vector<uint32_t> all;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) all.push_back(pixels.at(x, y));
    }
    return all;
}

std::string Difference(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& painted, int width) {
    size_t count = 0;
    std::string first;
    for (size_t i = 0; i < shown.size() && i < painted.size(); ++i) {
        if (shown[i] == painted[i]) continue;
        if (count++ == 0) {
            first = " first at (" + std::to_string(i % width) + ", " + std::to_string(i / width) + "): shown " +
                    std::to_string(shown[i]) + ", painted " + std::to_string(painted[i]);
        }
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ;" + first;
}

void Send(HWND window, UINT message, WPARAM flags, int x, int y) {
    SendMessageW(window, message, flags, MAKELPARAM(x, y));
}

class RegionWindowTest : public testing::Test {
protected:
    void TearDown() override { CloseRegionSelectionWindow(); }
    test_support::ScopedProcessState state_;
};

// Whatever sequence of moves, presses and combinations ran, the pixels the inversions left on
// the window are the frozen copy with exactly what the selection says is shown, and a
// repaint of the whole window draws the same.
TEST_F(RegionWindowTest, InversionsAgreeWithARepaint) {
    FrozenPattern frozen;
    for (uint32_t shape : {0u, 1u, 2u}) {
        SCOPED_TRACE("shape " + std::to_string(shape));
        RegionOptions options;
        options.RcFlags = shape | RcFlagsBit::HintHidden;
        HWND window = OpenRegionSelectionWindow(frozen.dc(), frozen.virtualScreen(), options);
        ASSERT_NE(nullptr, window);
        PumpMessages(200);
        const auto check = [&](const char* when) {
            UpdateWindow(window);
            const std::vector<uint32_t> shown = Pixels(window, false, frozen.width(), frozen.height());
            const std::vector<uint32_t> painted = Pixels(window, true, frozen.width(), frozen.height());
            EXPECT_EQ("", Difference(shown, painted, frozen.width())) << when;
        };
        Send(window, WM_MOUSEMOVE, 0, 100, 100);
        Send(window, WM_MOUSEMOVE, 0, 130, 100);
        Send(window, WM_MOUSEMOVE, 0, 130, 170);
        check("crosshair moved");
        Send(window, WM_LBUTTONDOWN, 0, 130, 170);
        Send(window, WM_MOUSEMOVE, 0, 300, 250);
        Send(window, WM_MOUSEMOVE, 0, 280, 240);
        check("rubber band");
        Send(window, WM_LBUTTONDOWN, MK_CONTROL, 280, 240);
        check("shape added, band still shown");
        Send(window, WM_MOUSEMOVE, 0, 500, 500);
        Send(window, WM_LBUTTONDOWN, MK_SHIFT, 500, 500);
        Send(window, WM_MOUSEMOVE, 0, 250, 200);
        check("second band across the filled shape");
        SendMessageW(window, WM_COMMAND, IDK_BACKSPACE, 0);
        check("combination removed");
        SendMessageW(window, WM_COMMAND, IDK_CTRL_RIGHT, 0);
        SendMessageW(window, WM_COMMAND, IDK_ALT_DOWN, 0);
        check("keyboard moves");
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        check("after a full repaint");
        EXPECT_EQ(-1, OpenRegionSelectionResult()) << "nothing finished yet";
        CloseRegionSelectionWindow();
    }
}

// Per mouse move only the changed lines are touched, never the whole screen.
TEST_F(RegionWindowTest, AMoveInvertsOnlyWhatChanged) {
    FrozenPattern frozen;
    RegionOptions options;
    options.RcFlags = RcFlagsBit::HintHidden;
    HWND window = OpenRegionSelectionWindow(frozen.dc(), frozen.virtualScreen(), options);
    ASSERT_NE(nullptr, window);
    PumpMessages(200);
    Send(window, WM_MOUSEMOVE, 0, 100, 100);
    SelectionDrawStats* stats = OpenRegionDrawStats();
    ASSERT_NE(nullptr, stats);
    *stats = SelectionDrawStats();
    Send(window, WM_MOUSEMOVE, 0, 101, 100);
    EXPECT_EQ(static_cast<uint64_t>(2 * frozen.height()), stats->invertedPixels) << "one column out, one in";
    EXPECT_EQ(0u, stats->repaintedPixels);
}

// The pointer's pixel is the centre block of the magnifier, also in the screen's corner,
// where the part beyond the screen is background.
TEST_F(RegionWindowTest, MagnifierShowsThePointersPixel) {
    FrozenPattern frozen;
    HWND window = OpenRegionSelectionWindow(frozen.dc(), frozen.virtualScreen(), RegionOptions());
    ASSERT_NE(nullptr, window);
    PumpMessages(200);
    struct MagnifierCase {
        int x, y;
        int probeX, probeY;  // a magnifier pixel
        COLORREF expected;
    };
    // The two marker lines cross on the centre block: inverted twice with the line colour,
    // which leaves the pixel's own colour less the line's bits.
    const COLORREF centre = RGB(250 & ~30, 20 & ~30, 20 & ~30);
    const MagnifierCase cases[] = {
        {600, 450, 81, 81, centre},
        {600, 450, 81 - 30, 81 - 30, kBlockA},           // five up and left: block A's corner
        {600, 450, 81 + 30, 81 + 30, kBackground},       // five down and right
        {600, 450, 81 + 30, 81 - 30, kBackground},       // five right of block A
        {0, 0, 81, 81, centre},
        {0, 0, 40, 40, GetSysColor(COLOR_APPWORKSPACE)},  // beyond the screen's corner
    };
    for (const MagnifierCase& c : cases) {
        SCOPED_TRACE("pointer " + std::to_string(c.x) + ", " + std::to_string(c.y) + " probe " + std::to_string(c.probeX) +
                     ", " + std::to_string(c.probeY));
        Send(window, WM_MOUSEMOVE, 0, c.x, c.y);
        HWND hint = OpenRegionHintWindow();
        ASSERT_NE(nullptr, hint);
        HWND magnifier = GetDlgItem(hint, IDC_HINT_MAGNIFIER);
        ASSERT_NE(nullptr, magnifier);
        RedrawWindow(hint, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT client;
        GetClientRect(magnifier, &client);
        EXPECT_EQ(kMagnifierSize, client.right);
        EXPECT_EQ(kMagnifierSize, client.bottom);
        WindowDc dc(magnifier);
        EXPECT_EQ(c.expected, GetPixel(dc.get(), c.probeX, c.probeY));
        EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc.get(), 0, 0)) << "the frame";
    }
}

// Scripted input for a selection that runs in its own modal loop: a thread timer feeds the
// next step to the selection window each time it fires.
struct ScriptStep {
    UINT message;  // a mouse message, or WM_COMMAND with the command in flags
    WPARAM flags;
    int x, y;
};
std::vector<ScriptStep> g_script;
size_t g_nextStep = 0;

void CALLBACK PlayScript(HWND, UINT, UINT_PTR, DWORD) {
    HWND selection = ActiveSelectionWindow();
    if (!selection || !IsWindowVisible(selection) || g_nextStep >= g_script.size()) return;
    const ScriptStep step = g_script[g_nextStep++];
    if (step.message == WM_COMMAND) {
        SendMessageW(selection, WM_COMMAND, step.flags, 0);
        return;
    }
    // The system pointer goes along, so that a move the system reports on its own (a window
    // appearing under the pointer) lands on the same spot.
    const RECT v = ReadVirtualScreen();
    SetCursorPos(step.x + v.left, step.y + v.top);
    SendMessageW(selection, step.message, step.flags, MAKELPARAM(step.x, step.y));
}

SnapshotOutcome CaptureScripted(CaptureMode mode, const std::vector<ScriptStep>& script) {
    g_script = script;
    g_nextStep = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, PlayScript);
    const SnapshotOutcome outcome = TakeSnapshot(mode, true);
    KillTimer(nullptr, timer);
    return outcome;
}

SIZE ImageSize() {
    BITMAP info = {};
    GetObjectW(CurrentImage.imageBitmap.get(), sizeof(info), &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

class ScriptedCaptureTest : public testing::Test {
protected:
    void SetUp() override {
        g_settings.Flags &= ~(FlagsBit::AutoSave | FlagsBit::AutoCopy | FlagsBit::PlaySound | FlagsBit::IncludeCursor);
        g_settings.RcFlags = RcFlagsBit::HintHidden;
        SetCursorPos(700, 700);
    }
    test_support::ScopedProcessState state_;
};

TEST_F(ScriptedCaptureTest, RegionPicturesAndShapes) {
    struct RegionCase {
        const char* name;
        uint32_t rcFlags;
        std::vector<ScriptStep> script;
        SIZE size;
        // The expected shape in picture coordinates; null: none.
        HRGN (*shape)();
    };
    const RegionCase cases[] = {
        {"plain drag", 0,
         {{WM_MOUSEMOVE, 0, 10, 10}, {WM_LBUTTONDOWN, 0, 10, 10}, {WM_MOUSEMOVE, 0, 109, 59}, {WM_LBUTTONDOWN, 0, 109, 59}},
         {100, 50}, nullptr},
        {"ellipse", 2,
         {{WM_MOUSEMOVE, 0, 10, 10}, {WM_LBUTTONDOWN, 0, 10, 10}, {WM_MOUSEMOVE, 0, 109, 59}, {WM_LBUTTONDOWN, 0, 109, 59}},
         {0, 0}, [] { return CreateEllipticRgn(0, 0, 101, 51); }},
        {"a rectangle added with Ctrl, then another finished with Enter", 0,
         {{WM_MOUSEMOVE, 0, 10, 10}, {WM_LBUTTONDOWN, 0, 10, 10}, {WM_MOUSEMOVE, 0, 109, 59},
          {WM_LBUTTONDOWN, MK_CONTROL, 109, 59}, {WM_MOUSEMOVE, 0, 300, 200}, {WM_LBUTTONDOWN, MK_CONTROL, 300, 200},
          {WM_MOUSEMOVE, 0, 399, 299}, {WM_COMMAND, IDOK, 0, 0}},
         {390, 290}, [] {
             HRGN shape = CreateRectRgn(0, 0, 100, 50);
             HRGN rect = CreateRectRgn(290, 190, 390, 290);
             CombineRgn(shape, shape, rect, RGN_OR);
             DeleteObject(rect);
             return shape;
         }},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_settings.RcFlags = c.rcFlags | RcFlagsBit::HintHidden;
        ASSERT_EQ(SnapshotOutcome::Captured, CaptureScripted(CaptureMode::Region, c.script));
        unique_hrgn expected(c.shape ? c.shape() : nullptr);
        SIZE size = c.size;
        if (expected) {
            RECT box;
            GetRgnBox(expected.get(), &box);
            size = SIZE{box.right, box.bottom};
        }
        const SIZE got = ImageSize();
        EXPECT_EQ(size.cx, got.cx);
        EXPECT_EQ(size.cy, got.cy);
        if (!expected) {
            EXPECT_EQ(nullptr, CurrentImage.shape.get());
        } else {
            ASSERT_NE(nullptr, CurrentImage.shape.get());
            EXPECT_TRUE(SameArea(expected.get(), CurrentImage.shape.get()));
        }
        EXPECT_EQ(L"Region", CurrentImage.title);
        EXPECT_EQ(L"#32769", CurrentImage.className);
    }
}

TEST_F(ScriptedCaptureTest, FixedSizeAndStoredPositionFollowTheSelection) {
    g_settings.RcFlags = RcFlagsBit::FixedSize | RcFlagsBit::StorePosition | RcFlagsBit::HintHidden;
    g_settings.RcSizeX = 0;
    g_settings.RcSizeY = 0;
    g_settings.RcPosX = 500;
    g_settings.RcPosY = 400;
    ASSERT_EQ(SnapshotOutcome::Captured,
              CaptureScripted(CaptureMode::Region, {{WM_MOUSEMOVE, 0, 520, 430}, {WM_COMMAND, IDOK, 0, 0}}));
    const SIZE got = ImageSize();
    EXPECT_EQ(100, got.cx);
    EXPECT_EQ(100, got.cy);
    EXPECT_EQ(100, g_settings.RcSizeX);
    EXPECT_EQ(100, g_settings.RcSizeY);
    EXPECT_EQ(520, g_settings.RcPosX);
    EXPECT_EQ(430, g_settings.RcPosY);

    // Cancelled: no picture, but the position is stored all the same.
    ASSERT_EQ(SnapshotOutcome::Failed,
              CaptureScripted(CaptureMode::Region, {{WM_MOUSEMOVE, 0, 600, 450}, {WM_COMMAND, IDCANCEL, 0, 0}}));
    EXPECT_TRUE(CurrentImage.empty());
    EXPECT_EQ(600, g_settings.RcPosX);
    EXPECT_EQ(450, g_settings.RcPosY);
}

// Windows of this test to point at: two popups and a third with a button.
class ObjectFixture {
public:
    ObjectFixture() {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        windowClass.lpszClassName = L"ObjectSelectionFixture";
        RegisterClassW(&windowClass);
        for (const RECT& r : kRects) {
            windows_.push_back(CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"Object fixture",
                                               WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                               nullptr, nullptr, windowClass.hInstance, nullptr));
        }
        button_ = CreateWindowExW(0, L"Button", L"Fixture button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 30, 120, 40,
                                  windows_[2], nullptr, windowClass.hInstance, nullptr);
        PumpMessages(300);
    }
    ~ObjectFixture() {
        for (HWND window : windows_) DestroyWindow(window);
    }
    static constexpr RECT kRects[3] = {{100, 100, 300, 250}, {400, 100, 600, 250}, {250, 400, 450, 550}};

private:
    std::vector<HWND> windows_;
    HWND button_ = nullptr;
};

// The fixture windows stay for all object cases: on a screen without a window manager,
// every window that goes takes a while.
class ObjectCaptureTest : public ScriptedCaptureTest {
protected:
    static void SetUpTestSuite() { fixture_ = new ObjectFixture(); }
    static void TearDownTestSuite() {
        delete fixture_;
        fixture_ = nullptr;
    }
    static ObjectFixture* fixture_;
};
ObjectFixture* ObjectCaptureTest::fixture_ = nullptr;

TEST_F(ObjectCaptureTest, ObjectsCollectedWithCtrlAreOnePictureWithGaps) {
    g_settings.ObjFlags = ObjFlagsBit::InfoHidden;  // application windows only
    ASSERT_EQ(SnapshotOutcome::Captured,
              CaptureScripted(CaptureMode::Object, {{WM_MOUSEMOVE, 0, 150, 150},
                                                    {WM_LBUTTONDOWN, MK_CONTROL, 150, 150},
                                                    {WM_MOUSEMOVE, 0, 500, 200},
                                                    {WM_LBUTTONDOWN, MK_CONTROL, 500, 200},
                                                    {WM_MOUSEMOVE, 0, 300, 500},
                                                    {WM_LBUTTONDOWN, 0, 300, 500}}));
    const SIZE got = ImageSize();
    EXPECT_EQ(500, got.cx);
    EXPECT_EQ(450, got.cy);
    ASSERT_NE(nullptr, CurrentImage.shape.get());
    EXPECT_TRUE(PtInRegion(CurrentImage.shape.get(), 10, 10));     // first window
    EXPECT_TRUE(PtInRegion(CurrentImage.shape.get(), 499, 10));    // second
    EXPECT_TRUE(PtInRegion(CurrentImage.shape.get(), 200, 440));   // third
    EXPECT_FALSE(PtInRegion(CurrentImage.shape.get(), 250, 50));   // between the first two
    EXPECT_FALSE(PtInRegion(CurrentImage.shape.get(), 10, 440));   // left of the third
    EXPECT_EQ(L"Object fixture", CurrentImage.title);
}

TEST_F(ObjectCaptureTest, ButtonsAndControlsOutlinesTheButtonOnly) {
    g_settings.ObjFlags = ObjFlagsBit::SelectControls | ObjFlagsBit::InfoHidden;
    ASSERT_EQ(SnapshotOutcome::Captured,
              CaptureScripted(CaptureMode::Object, {{WM_MOUSEMOVE, 0, 300, 450}, {WM_LBUTTONDOWN, 0, 300, 450}}));
    const SIZE got = ImageSize();
    EXPECT_EQ(120, got.cx);
    EXPECT_EQ(40, got.cy);
    EXPECT_EQ(L"Fixture button", CurrentImage.title);
    EXPECT_EQ(L"Button", CurrentImage.className);
}

// Tab with nothing collected selects everything but the outlined window; a click on another
// object finishes: the whole screen with that window's area as background.
TEST_F(ObjectCaptureTest, TabInvertsTheSelection) {
    g_settings.ObjFlags = ObjFlagsBit::InfoHidden;
    ASSERT_EQ(SnapshotOutcome::Captured,
              CaptureScripted(CaptureMode::Object, {{WM_MOUSEMOVE, 0, 150, 150},
                                                    {WM_COMMAND, IDK_TAB, 0, 0},
                                                    {WM_MOUSEMOVE, 0, 500, 200},
                                                    {WM_LBUTTONDOWN, 0, 500, 200}}));
    const RECT v = ReadVirtualScreen();
    const SIZE got = ImageSize();
    EXPECT_EQ(v.right - v.left, got.cx);
    EXPECT_EQ(v.bottom - v.top, got.cy);
    ASSERT_NE(nullptr, CurrentImage.shape.get());
    EXPECT_FALSE(PtInRegion(CurrentImage.shape.get(), 150 - v.left, 150 - v.top));
    EXPECT_TRUE(PtInRegion(CurrentImage.shape.get(), 500 - v.left, 200 - v.top));
    EXPECT_TRUE(PtInRegion(CurrentImage.shape.get(), 50 - v.left, 50 - v.top));
}

}  // namespace
