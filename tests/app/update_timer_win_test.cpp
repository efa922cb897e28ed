// Applying the settings starts the periodic update check's timer exactly when the user asked
// for periodic checks, and stops it otherwise.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/apply_settings_win.h"
#include "app/main_window_timers.h"
#include "app/shell.h"
#include "settings/settings.h"

namespace {

TEST(UpdateTimer, RunsOnlyWhileCheckForUpdatesIsOn) {
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    const HWND savedMain = g_shell.mainWindow;
    const uint32_t savedFlags = g_settings.Flags;
    g_shell.mainWindow = nullptr;
    const struct {
        bool on;
        bool timerAfterwards;
    } steps[] = {{true, true}, {true, true}, {false, false}, {true, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.on ? "on" : "off");
        g_settings.Flags = step.on ? (savedFlags | FlagsBit::CheckForUpdates) : (savedFlags & ~FlagsBit::CheckForUpdates);
        // A timer left from the step before must not survive a switch-off.
        ApplySettings(window);
        // KillTimer says whether the timer was there; setting it again keeps the step's state.
        const bool running = KillTimer(window, kUpdateCheckTimer) != FALSE;
        EXPECT_EQ(step.timerAfterwards, running);
        if (running) SetTimer(window, kUpdateCheckTimer, 60000, nullptr);
    }
    g_settings.Flags = savedFlags;
    g_shell.mainWindow = savedMain;
    DestroyWindow(window);
}

}  // namespace
