// The show-or-hide operation and the notification icon on a stand-in main window: the icon
// follows the request, the window's rectangle and position are remembered when it hides, a
// click on the icon brings the hidden window back, and the icon survives a shell restart.
#include "app/tray_icon_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "app/shell.h"
#include "support/process_state_win.h"

namespace {

class TrayIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = CreateWindowExW(0, L"STATIC", L"main window", WS_POPUP | WS_VISIBLE, 120, 80, 300, 200, nullptr,
                                  nullptr, g_process.module, nullptr);
        ASSERT_NE(nullptr, window_);
        g_shell.mainWindow = window_;
    }
    void TearDown() override {
        RemoveTrayIcon(window_);
        g_shell.mainWindow = nullptr;
        DestroyWindow(window_);
    }
    test_support::ScopedProcessState state_;
    HWND window_ = nullptr;
};

TEST_F(TrayIconTest, HidingRemembersTheWindowAndTheIconFollowsTheRequest) {
    RECT before = {};
    GetWindowRect(window_, &before);
    EXPECT_FALSE(ShowOrHideMainWindow(false, true, true)) << "reported hidden before";
    EXPECT_FALSE(IsWindowVisible(window_));
    EXPECT_TRUE(IsTrayIconShown());
    const RECT last = LastMainWindowRect();
    EXPECT_TRUE(EqualRect(&before, &last)) << "last rectangle " << last.left << "," << last.top;
    EXPECT_EQ(before.left, g_settings.MainPosX);
    EXPECT_EQ(before.top, g_settings.MainPosY);

    // Hidden already: the window stays hidden, the icon can go.
    EXPECT_TRUE(ShowOrHideMainWindow(false, false, false));
    EXPECT_FALSE(IsTrayIconShown());

    EXPECT_TRUE(ShowOrHideMainWindow(true, true, true)) << "reported visible before";
    EXPECT_TRUE(IsWindowVisible(window_));
    EXPECT_FALSE(IsIconic(window_));
    EXPECT_TRUE(IsTrayIconShown());
    RECT after = {};
    GetWindowRect(window_, &after);
    EXPECT_TRUE(EqualRect(&before, &after)) << "the window came back elsewhere";
    EXPECT_FALSE(ShowOrHideMainWindow(true, false, false));
    EXPECT_FALSE(IsTrayIconShown());
}

TEST_F(TrayIconTest, ClickOnTheIconShowsTheHiddenWindow) {
    g_settings.Flags |= FlagsBit::TrayIcon;
    ShowOrHideMainWindow(false, true, false);
    ASSERT_FALSE(IsWindowVisible(window_));
    OnTrayNotify(window_, WM_LBUTTONUP);
    EXPECT_TRUE(IsWindowVisible(window_));
    EXPECT_TRUE(IsTrayIconShown()) << "\"Always show\" keeps the icon";

    g_settings.Flags &= ~FlagsBit::TrayIcon;
    ShowOrHideMainWindow(false, true, false);
    OnTrayNotify(window_, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(IsWindowVisible(window_));
    EXPECT_FALSE(IsTrayIconShown()) << "without \"Always show\" the icon goes with the window shown";
    OnTrayNotify(window_, WM_MOUSEMOVE);  // other events change nothing
    EXPECT_TRUE(IsWindowVisible(window_));
}

TEST_F(TrayIconTest, MinimiseGoesToTheNotificationAreaAndAShellRestartKeepsTheIcon) {
    OnMinimizeToTray();
    EXPECT_FALSE(IsWindowVisible(window_));
    EXPECT_TRUE(IsTrayIconShown());
    OnTaskbarCreated();
    EXPECT_TRUE(IsTrayIconShown());
    RemoveTrayIcon(window_);
    OnTaskbarCreated();  // no icon before: none is added
    EXPECT_FALSE(IsTrayIconShown());
}

}  // namespace
