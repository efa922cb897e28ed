// The snapshot controller and the full-screen capture on the test's real (Xvfb) screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "base/process.h"
#include "capture/snapshot_controller.h"
#include "capture/current_image.h"
#include "capture/frozen_screen_win.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

namespace {

// Checks full-screen capture, cancelled selections and re-entry on a real screen where a topmost
// window of one known colour sits at a known place. SetUp creates that window and parks the
// pointer on it; the cases call TakeSnapshot and then read its results from the globals
// CurrentImage and CurrentFile. Those globals outlive a case, so TearDown discards the image.
// Callbacks that run during a capture leave what they saw in g_ variables, which the case reads
// once TakeSnapshot has returned.
constexpr COLORREF kFixtureColor = RGB(10, 200, 30);
constexpr RECT kFixtureRect = {200, 150, 500, 350};

// Fills the client area in the erase step and returns 1 so that Windows treats the background as
// done. Other messages, WM_PAINT included, get default handling, which draws nothing over the
// colour.
LRESULT CALLBACK FixtureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(kFixtureColor);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void PumpMessages(DWORD milliseconds) {
    const DWORD until = GetTickCount() + milliseconds;
    // The body runs at least once, even for 0 milliseconds. The unsigned tick difference is read
    // as signed, so the end test survives a wrap of GetTickCount: until 5 and now 0xFFFFFFFB give
    // 10, still waiting.
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(10);
    } while (static_cast<LONG>(until - GetTickCount()) > 0);
}

// Copies the whole bitmap into a 32-bit buffer for a single lookup. The index is not checked, so x
// and y must lie inside the picture.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    BITMAP info = {};
    GetObjectW(bitmap, sizeof(info), &info);
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = -info.bmHeight;  // top-down, so row y is picture row y
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, info.bmHeight, pixels.data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    const uint32_t pixel = pixels[static_cast<size_t>(y) * info.bmWidth + x];
    // A 32-bit DIB pixel is 0x00RRGGBB, while COLORREF keeps red in the low byte, so the channels
    // are taken apart and repacked: 0x000AC81E gives 10, 200, 30, the fixture colour.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

class SnapshotControllerTest : public testing::Test {
protected:
    void SetUp() override {
        g_process.module = GetModuleHandleW(nullptr);
        g_settings = Settings();
        g_settings.Flags &= ~(FlagsBit::AutoSave | FlagsBit::AutoCopy | FlagsBit::PlaySound);
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = FixtureProc;
        windowClass.hInstance = g_process.module;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = L"SnapshotFixture";
        // The class outlives the case, so a later case in the same process finds it already
        // registered and this call fails; the window is then created from the existing class. That
        // is why only the window is asserted.
        RegisterClassW(&windowClass);
        fixture_ = CreateWindowExW(WS_EX_TOPMOST, L"SnapshotFixture", L"Known colours", WS_POPUP | WS_VISIBLE,
                                   kFixtureRect.left, kFixtureRect.top, kFixtureRect.right - kFixtureRect.left,
                                   kFixtureRect.bottom - kFixtureRect.top, nullptr, nullptr, g_process.module, nullptr);
        ASSERT_TRUE(fixture_);
        UpdateWindow(fixture_);
        // A point inside the fixture; the full-screen case expects these same coordinates back as
        // the captured cursor position.
        SetCursorPos(250, 260);
        PumpMessages(300);
    }
    void TearDown() override {
        DiscardCurrentImage();
        if (fixture_) DestroyWindow(fixture_);
    }
    HWND fixture_ = nullptr;
};

TEST_F(SnapshotControllerTest, FullScreenCapturesTheMonitorWithItsPixelsAndCursor) {
    ASSERT_EQ(SnapshotOutcome::Captured, TakeSnapshot(CaptureMode::FullScreen, true));
    ASSERT_FALSE(CurrentImage.empty());
    BITMAP info = {};
    ASSERT_TRUE(GetObjectW(CurrentImage.imageBitmap.get(), sizeof(info), &info));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), info.bmWidth);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), info.bmHeight);
    EXPECT_EQ(kFixtureColor, PixelOf(CurrentImage.imageBitmap.get(), 210, 160));
    // The right and bottom of a RECT are exclusive, so 499, 349 is the fixture's last pixel (500 -
    // 1, 350 - 1). Together with a point near the top left it shows up a shifted or scaled
    // picture.
    EXPECT_EQ(kFixtureColor, PixelOf(CurrentImage.imageBitmap.get(), 499, 349));
    EXPECT_EQ(nullptr, CurrentImage.shape.get());
    EXPECT_EQ(L"Full Screen", CurrentImage.title);
    // The system's window class name for the desktop.
    EXPECT_EQ(L"#32769", CurrentImage.className);
    EXPECT_NE(0, CurrentImage.captureTime.wYear);

    CURSORINFO cursor = {};
    cursor.cbSize = sizeof(cursor);
    // The test screen may show no pointer; the image must then hold no cursor.
    if (GetCursorInfo(&cursor) && (cursor.flags & CURSOR_SHOWING) && cursor.hCursor) {
        EXPECT_NE(nullptr, CurrentImage.cursor.get());
        EXPECT_EQ(cursor.ptScreenPos.x, CurrentImage.cursorX);
        EXPECT_EQ(cursor.ptScreenPos.y, CurrentImage.cursorY);
        EXPECT_EQ(250, CurrentImage.cursorX);
        EXPECT_EQ(260, CurrentImage.cursorY);
    } else {
        EXPECT_EQ(nullptr, CurrentImage.cursor.get());
    }
    EXPECT_EQ(CaptureMode::FullScreen, LastCaptureMode());
}

// While a selection runs, a timer of this thread cancels it (as Esc would) and notes the
// process priority it finds.
DWORD g_priorityDuringSelection = 0;

// Fires repeatedly and does nothing until the selection window is visible. The cancel is posted,
// not sent, so the selection handles it from its own message loop after this callback has
// returned.
void CALLBACK CancelSelection(HWND, UINT, UINT_PTR, DWORD) {
    HWND selection = ActiveSelectionWindow();
    if (!selection || !IsWindowVisible(selection)) return;
    g_priorityDuringSelection = GetPriorityClass(GetCurrentProcess());
    PostMessageW(selection, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(SnapshotControllerTest, EachAttemptDiscardsThePreviousImage) {
    ASSERT_EQ(SnapshotOutcome::Captured, TakeSnapshot(CaptureMode::FullScreen, true));
    CurrentFile.path = L"C:\\shot.png";
    CurrentFile.format = 3;
    // A cancelled Region selection: the attempt fails, the old image is gone, the selection
    // ran at high priority and the priority is back where it was.
    const DWORD priority = GetPriorityClass(GetCurrentProcess());
    // Zero is not a priority class, so the check below fails if the callback never met a visible
    // selection.
    g_priorityDuringSelection = 0;
    // Without a window the id passed in is ignored and the returned one must go to KillTimer. The
    // callback runs only when this thread dispatches messages, which here happens inside
    // TakeSnapshot.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, CancelSelection);
    EXPECT_EQ(SnapshotOutcome::Failed, TakeSnapshot(CaptureMode::Region, true));
    KillTimer(nullptr, timer);
    EXPECT_EQ(static_cast<DWORD>(HIGH_PRIORITY_CLASS), g_priorityDuringSelection);
    EXPECT_TRUE(CurrentImage.empty());
    EXPECT_EQ(L"", CurrentFile.path);
    EXPECT_EQ(0, CurrentFile.format);
    EXPECT_EQ(priority, GetPriorityClass(GetCurrentProcess()));
    EXPECT_EQ(CaptureMode::Region, LastCaptureMode());
    // Any other number takes the last mode.
    const UINT_PTR again = SetTimer(nullptr, 0, 50, CancelSelection);
    // Region was the last mode, so -1 opens another selection, and the second timer is needed to
    // end it.
    EXPECT_EQ(SnapshotOutcome::Failed, TakeSnapshot(-1, true));
    KillTimer(nullptr, again);
    EXPECT_EQ(CaptureMode::Region, LastCaptureMode());
}

// A request that arrives while the first capture is still running (as a hotkey does during
// a selection) tries to start a second one.
int g_nestedCalls = 0;
// Starts as a value the nested call must not return, so Busy can only come from that call.
SnapshotOutcome g_nestedResult = SnapshotOutcome::Captured;

void TryNestedCapture() {
    ++g_nestedCalls;
    g_nestedResult = TakeSnapshot(CaptureMode::FullScreen, true);
}

TEST_F(SnapshotControllerTest, ASecondCallWhileBusyReturnsBusyAndChangesNothing) {
    SetSnapshotBusyObserver(TryNestedCapture);
    EXPECT_EQ(SnapshotOutcome::Captured, TakeSnapshot(CaptureMode::FullScreen, true));
    SetSnapshotBusyObserver(nullptr);
    // One call also proves that the refused attempt did not invoke the observer again, which would
    // have recursed.
    EXPECT_EQ(1, g_nestedCalls);
    EXPECT_EQ(SnapshotOutcome::Busy, g_nestedResult);
    EXPECT_FALSE(CurrentImage.empty()) << "the nested call must not have emptied the image";
    EXPECT_FALSE(IsSnapshotBusy());
}

}  // namespace
