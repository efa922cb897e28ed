// The automatic output's timer on the main window: armed only when the rules say so, and by
// the Auto Save and Auto Copy commands only when they switch the output on. The capture
// sequence: hiding, the countdown and its display, the second request, the capture at once.
#include "app/capture_sequence_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "app/main_window_timers.h"
#include "app/shell.h"
#include "app/tray_icon_win.h"
#include "capture/countdown_win.h"
#include "imaging/gdiplus_session_win.h"
#include "support/process_state_win.h"

namespace {

class AutoOutputTimer : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = CreateWindowExW(0, L"STATIC", L"main window", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  g_process.module, nullptr);
        ASSERT_NE(nullptr, window_);
        g_shell.mainWindow = window_;
        ClearCurrentFile();
    }
    void TearDown() override {
        g_shell.mainWindow = nullptr;
        DestroyWindow(window_);
    }
    test_support::ScopedProcessState state_;
    HWND window_ = nullptr;
};

TEST_F(AutoOutputTimer, ArmingStartsTheTimerOnlyWhenTheRulesSaySo) {
    g_settings.Flags = FlagsBit::AutoCopy;
    ArmAutoOutput(AutoOutputEvent::EffectsChanged);
    MSG message;
    const DWORD start = GetTickCount();
    bool fired = false;
    while (GetTickCount() - start < 2000 && !fired) {
        if (PeekMessageW(&message, window_, WM_TIMER, WM_TIMER, PM_REMOVE) && message.wParam == kAutoOutputTimer) fired = true;
        Sleep(5);
    }
    EXPECT_TRUE(fired);
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 150u);
    KillTimer(window_, kAutoOutputTimer);
    g_settings.Flags = 0;
    ArmAutoOutput(AutoOutputEvent::EffectsChanged);
    Sleep(300);
    EXPECT_FALSE(PeekMessageW(&message, window_, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(AutoOutputTimer, TogglesArmOnlyWhenSwitchedOn) {
    g_settings.Flags = 0;
    OnAutoSaveCommand();
    EXPECT_TRUE(g_settings.Flags & FlagsBit::AutoSave);
    Sleep(100);
    MSG message;
    EXPECT_TRUE(PeekMessageW(&message, window_, WM_TIMER, WM_TIMER, PM_REMOVE));
    KillTimer(window_, kAutoOutputTimer);  // as the main window does when it fires
    OnAutoSaveCommand();
    EXPECT_FALSE(g_settings.Flags & FlagsBit::AutoSave);
    Sleep(100);
    EXPECT_FALSE(PeekMessageW(&message, window_, WM_TIMER, WM_TIMER, PM_REMOVE));
    OnAutoCopyCommand();
    EXPECT_TRUE(g_settings.Flags & FlagsBit::AutoCopy);
    Sleep(100);
    EXPECT_TRUE(PeekMessageW(&message, window_, WM_TIMER, WM_TIMER, PM_REMOVE));
    KillTimer(window_, kAutoOutputTimer);
}

}  // namespace

// The capture sequence on a stand-in main window: hiding, the countdown with its display, the
// second request that skips the rest of the count, and the capture at once when nothing of
// the program is on the screen.
namespace {

// Waits for the window's timer id while dispatching nothing else; the time it took or -1.
int WaitForTimer(HWND window, UINT_PTR id, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    MSG message;
    while (GetTickCount() - start < timeoutMs) {
        while (PeekMessageW(&message, window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            if (message.wParam == id) return static_cast<int>(GetTickCount() - start);
        }
        Sleep(5);
    }
    return -1;
}

class CaptureSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gdiplus_.ok());
        window_ = CreateWindowExW(0, L"STATIC", L"main window", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                  nullptr, g_process.module, nullptr);
        ASSERT_NE(nullptr, window_);
        g_shell.mainWindow = window_;
        ASSERT_TRUE(CreateCountdownDisplay());
        g_settings.Flags = FlagsBit::DelayedCapture;  // countdown shown, no icon kept, no output
        g_settings.Delay1 = 300;
        g_settings.Delay2 = 2500;
        SetLastCaptureMode(CaptureMode::FullScreen);
    }
    void TearDown() override {
        KillTimer(window_, kCaptureTimer);
        KillTimer(window_, kCountdownTimer);
        DestroyCountdownDisplay();
        g_shell.mainWindow = nullptr;
        DestroyWindow(window_);
    }
    test_support::ScopedProcessState state_;
    GdiplusSession gdiplus_;
    HWND window_ = nullptr;
};

TEST_F(CaptureSequenceTest, CountdownShowsEachSecondThenTheCaptureFollowsOneHideDelayLater) {
    StartCapture(window_, -1);
    EXPECT_FALSE(IsWindowVisible(window_)) << "the program is hidden first";
    EXPECT_FALSE(IsTrayIconShown()) << "and its icon removed";
    EXPECT_TRUE(IsCountdownRunning());
    EXPECT_TRUE(IsCountdownShown());
    const int firstTick = WaitForTimer(window_, kCountdownTimer, 3000);
    EXPECT_GE(firstTick, 900) << "the countdown ticks once a second";
    OnCountdownTimer(window_);  // "1"
    EXPECT_TRUE(IsCountdownRunning());
    EXPECT_TRUE(IsCountdownShown());
    OnCountdownTimer(window_);  // fewer than 2 left: the count is over
    EXPECT_FALSE(IsCountdownRunning());
    EXPECT_FALSE(IsCountdownShown());
    const int captureAfter = WaitForTimer(window_, kCaptureTimer, 2000);
    EXPECT_GE(captureAfter, 250) << "the capture waits one hide delay";
    EXPECT_EQ(-1, WaitForTimer(window_, kCountdownTimer, 1200)) << "the countdown timer was not stopped";
    OnCaptureTimer(window_);
    EXPECT_FALSE(CurrentImage.empty()) << "no capture";
    EXPECT_TRUE(IsWindowVisible(window_)) << "the window comes back after the capture";
}

TEST_F(CaptureSequenceTest, SecondRequestDuringTheCountdownSkipsTheRest) {
    g_settings.Delay2 = 5000;
    StartCapture(window_, -1);
    ASSERT_TRUE(IsCountdownRunning());
    StartCapture(window_, -1);
    EXPECT_FALSE(IsCountdownRunning());
    EXPECT_FALSE(IsCountdownShown());
    const int captureAfter = WaitForTimer(window_, kCaptureTimer, 2000);
    EXPECT_GE(captureAfter, 250);
    EXPECT_LT(captureAfter, 1000) << "the capture did not follow the second request";
}

TEST_F(CaptureSequenceTest, ShortDelayRunsWithoutDisplayAndHalvesNothingWithoutComposition) {
    g_settings.Delay2 = 800;
    StartCapture(window_, -1);
    EXPECT_TRUE(IsCountdownRunning()) << "the delay runs as a countdown of 0";
    EXPECT_FALSE(IsCountdownShown()) << "below one second nothing is displayed";
    const int delayed = WaitForTimer(window_, kCountdownTimer, 2000);
    EXPECT_GE(delayed, 700);
    OnCountdownTimer(window_);
    EXPECT_FALSE(IsCountdownRunning());
    EXPECT_GE(WaitForTimer(window_, kCaptureTimer, 2000), 250);
}

TEST_F(CaptureSequenceTest, NothingOnTheScreenCapturesAtOnce) {
    ShowOrHideMainWindow(false, false, false);
    ASSERT_FALSE(IsWindowVisible(window_));
    ASSERT_FALSE(IsTrayIconShown());
    StartCapture(window_, -1);
    EXPECT_FALSE(IsCountdownRunning()) << "no delay at all";
    EXPECT_FALSE(CurrentImage.empty()) << "captured at once";
}

}  // namespace
