// Apply settings on a stand-in main window: the hotkeys follow "Disable global hotkeys", the
// top-most state follows its setting, a hidden window keeps its icon, and the update-check
// timer runs only when the periodic check is on.
#include "app/apply_settings_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "app/hotkeys_win.h"
#include "app/main_window_timers.h"
#include "app/shell.h"
#include "app/tray_icon_win.h"
#include "support/process_state_win.h"

namespace {

class ApplySettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A dialog-class window, as the main window is: its dialog data starts empty.
        window_ = CreateWindowExW(0, L"#32770", L"main window", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                  nullptr, g_process.module, nullptr);
        other_ = CreateWindowExW(0, L"STATIC", L"other program", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 g_process.module, nullptr);
        ASSERT_TRUE(window_ && other_);
        g_shell.mainWindow = window_;
        // Keys nobody else on the test machine holds.
        g_settings.CurModeHK = 0x0F7B;
        g_settings.FullScreenHK = 0x0F7A;
        g_settings.ApplicationHK = 0x0F79;
        g_settings.WindowHK = 0x0F78;
        g_settings.ObjectHK = 0x0F77;
        g_settings.RegionHK = 0x0F76;
    }
    void TearDown() override {
        UnregisterAllHotkeys(window_);
        RemoveTrayIcon(window_);
        g_shell.mainWindow = nullptr;
        DestroyWindow(window_);
        DestroyWindow(other_);
    }
    // Whether another window can take every one of the six now (and gives them back).
    bool AllFreeForOthers() {
        bool free = true;
        for (int i = 0; i < kHotkeyCount; ++i) {
            const uint32_t entry = HotkeyEntry(i) & 0xFFFF;
            if (RegisterHotKey(other_, 1, (entry >> 8) & 0xFF, entry & 0xFF)) {
                UnregisterHotKey(other_, 1);
            } else {
                free = false;
            }
        }
        return free;
    }
    test_support::ScopedProcessState state_;
    HWND window_ = nullptr;
    HWND other_ = nullptr;
};

TEST_F(ApplySettingsTest, DisablingTheGlobalHotkeysReleasesThemAll) {
    g_settings.Flags = FlagsBit::HotkeysEnabled;
    ApplySettings(window_);
    for (int i = 0; i < kHotkeyCount; ++i) EXPECT_EQ(kHotkeyRegistered, HotkeyEntry(i) & 0xC0000000u) << i;
    EXPECT_FALSE(AllFreeForOthers());
    g_settings.Flags = 0;
    ApplySettings(window_);
    for (int i = 0; i < kHotkeyCount; ++i) EXPECT_EQ(0u, HotkeyEntry(i) & 0xC0000000u) << i;
    EXPECT_TRUE(AllFreeForOthers());
}

TEST_F(ApplySettingsTest, TopMostIconAndUpdateTimerFollowTheSettings) {
    g_settings.Flags = FlagsBit::AlwaysOnTop | FlagsBit::CheckForUpdates;
    ApplySettings(window_);
    EXPECT_TRUE(GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(IsTrayIconShown()) << "a visible window without \"Always show\" has no icon";
    // The update timer is armed: killing it succeeds only then.
    EXPECT_TRUE(KillTimer(window_, kUpdateCheckTimer));

    g_settings.Flags = 0;
    ShowWindow(window_, SW_HIDE);
    ApplySettings(window_);
    EXPECT_FALSE(GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(IsWindowVisible(window_)) << "the visibility is kept";
    EXPECT_TRUE(IsTrayIconShown()) << "a hidden program always keeps its icon";
    EXPECT_FALSE(KillTimer(window_, kUpdateCheckTimer)) << "update timer running without the periodic check";
}

}  // namespace
