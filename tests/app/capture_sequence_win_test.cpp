// The automatic output's timer on the main window: armed only when the rules say so, and by
// the Auto Save and Auto Copy commands only when they switch the output on.
#include "app/capture_sequence_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "app/main_window_timers.h"
#include "app/shell.h"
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
