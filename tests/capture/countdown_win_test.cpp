// The countdown display as a real window: its class and styles (layered, click-through,
// topmost, never activated), its place on the work area's bottom edge, and its life: shown
// with each number, hidden at once on request or by itself after two seconds.
#include "capture/countdown_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "capture/countdown.h"
#include "imaging/gdiplus_session_win.h"
#include "support/process_state_win.h"

namespace {

void PumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    MSG message;
    while (GetTickCount() - start < milliseconds) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(10);
    }
}

class CountdownDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gdiplus_.ok());
        ASSERT_TRUE(CreateCountdownDisplay());
    }
    void TearDown() override { DestroyCountdownDisplay(); }
    test_support::ScopedProcessState state_;
    GdiplusSession gdiplus_;
};

TEST_F(CountdownDisplayTest, WindowIsLayeredClickThroughTopmostAndNeverActivated) {
    const HWND window = CountdownWindow();
    ASSERT_NE(nullptr, window);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    EXPECT_STREQ(kCountdownWindowClass, className);
    wchar_t title[16] = {};
    GetWindowTextW(window, title, 16);
    EXPECT_STREQ(L"OSD", title);
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    for (const LONG_PTR bit : {static_cast<LONG_PTR>(WS_EX_LAYERED), static_cast<LONG_PTR>(WS_EX_TRANSPARENT),
                               static_cast<LONG_PTR>(WS_EX_TOPMOST), static_cast<LONG_PTR>(WS_EX_TOOLWINDOW)}) {
        EXPECT_EQ(bit, exStyle & bit) << std::hex << "extended style 0x" << exStyle << " lacks 0x" << bit;
    }
    EXPECT_EQ(static_cast<LONG_PTR>(WS_POPUP), GetWindowLongPtrW(window, GWL_STYLE) & (WS_POPUP | WS_CHILD));

    // Something else has the focus; showing the digits must not take it.
    const HWND other = CreateWindowExW(0, L"STATIC", L"in front", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, other);
    SetForegroundWindow(other);
    SetActiveWindow(other);
    PumpFor(100);
    const HWND activeBefore = GetActiveWindow();
    ShowCountdown(5);
    PumpFor(200);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(IsCountdownShown());
    EXPECT_EQ(activeBefore, GetActiveWindow());
    EXPECT_NE(window, GetForegroundWindow());
    EXPECT_NE(window, GetFocus());

    // Clicks go to what lies below.
    RECT rect = {};
    ASSERT_TRUE(GetWindowRect(window, &rect));
    const POINT middle = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    EXPECT_NE(window, WindowFromPoint(middle));
    DestroyWindow(other);
}

TEST_F(CountdownDisplayTest, DigitsSitOnTheWorkAreaBottom40PixelsFromItsRightEdge) {
    ShowCountdown(5);
    RECT area = {};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    RECT rect = {};
    ASSERT_TRUE(GetWindowRect(CountdownWindow(), &rect));
    EXPECT_EQ(area.right - 40, rect.right);
    EXPECT_EQ(area.bottom, rect.bottom);
    // 128-point bold digits: far larger than any text of the program.
    EXPECT_GT(rect.bottom - rect.top, 100);
    EXPECT_GT(rect.right - rect.left, 40);
    ShowCountdown(10);  // two digits are wider and keep the right edge
    RECT wider = {};
    ASSERT_TRUE(GetWindowRect(CountdownWindow(), &wider));
    EXPECT_GT(wider.right - wider.left, rect.right - rect.left);
    EXPECT_EQ(rect.right, wider.right);
}

TEST_F(CountdownDisplayTest, HidesAtOnceOnRequestAndByItselfAfterTwoSeconds) {
    ShowCountdown(3);
    ASSERT_TRUE(IsCountdownShown());
    HideCountdown();
    EXPECT_FALSE(IsCountdownShown());
    EXPECT_FALSE(IsWindowVisible(CountdownWindow()));
    HideCountdown();  // hidden already: nothing happens

    ShowCountdown(2);
    PumpFor(1500);
    EXPECT_TRUE(IsCountdownShown()) << "hidden before its display time";
    ShowCountdown(1);  // a new number restarts the display time
    PumpFor(1500);
    EXPECT_TRUE(IsCountdownShown()) << "the display time was not restarted";
    PumpFor(1000);
    EXPECT_FALSE(IsCountdownShown()) << "still shown 2.5 s after the last number";
    EXPECT_FALSE(IsWindowVisible(CountdownWindow()));
}

TEST_F(CountdownDisplayTest, DestroyRemovesTheWindowAndTheClass) {
    const HWND window = CountdownWindow();
    DestroyCountdownDisplay();
    EXPECT_FALSE(IsWindow(window));
    WNDCLASSEXW info = {};
    info.cbSize = sizeof(info);
    EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), kCountdownWindowClass, &info));
    ShowCountdown(4);  // no display: nothing happens, nothing breaks
    EXPECT_FALSE(IsCountdownShown());
    EXPECT_TRUE(CreateCountdownDisplay());  // and it can be made again
}

}  // namespace
