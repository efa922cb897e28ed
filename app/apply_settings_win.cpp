#include "app/apply_settings_win.h"

#include <windows.h>

#include <cwchar>

#include "app/hotkeys_win.h"
#include "app/main_window_timers.h"
#include "app/shell.h"
#include "app/taskbar_tasks_win.h"
#include "app/tray_icon_win.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/message_boxes_win.h"
#include "settings/settings.h"
#include "settings_ui/settings_dialog_win.h"
#include "update/update_check_win.h"

namespace {

// The periodic update check runs every 20 minutes.

// Every open window of the program that shows texts: the main window, and the settings
// dialog with its pages while it is open (the language changes from its Apply).
void BroadcastReloadTexts() {
    if (g_shell.mainWindow) SendMessageW(g_shell.mainWindow, kReloadTexts, 0, 0);
    SendReloadTextsToSettingsWindows();
}

}  // namespace

bool ApplyLanguage(const std::wstring& name) {
    if (_wcsicmp(name.c_str(), g_settings.LangFile.c_str()) == 0) return false;
    if (!LoadLanguage(name, g_shell.mainWindow)) ShowErrorBoxById(g_shell.mainWindow, StringId::ErrorLoadLanguageFile);
    BroadcastReloadTexts();
    ReloadOptionsToolbarTips();
    return true;
}

void ApplySettings(HWND mainWindow, const std::wstring* chosenLanguage) {
    UnregisterAllHotkeys(mainWindow);
    if (g_settings.Flags & FlagsBit::HotkeysEnabled) RegisterHotkeys(mainWindow);

    const bool topmost = (g_settings.Flags & FlagsBit::AlwaysOnTop) != 0;
    const bool isTopmost = (GetWindowLongPtrW(mainWindow, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (topmost != isTopmost) {
        SetWindowPos(mainWindow, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    // A hidden program always keeps its icon, or nothing would bring it back.
    const bool visible = IsWindowVisible(mainWindow) != FALSE;
    ShowOrHideMainWindow(visible, !visible || (g_settings.Flags & FlagsBit::TrayIcon) != 0, false);

    if (chosenLanguage && ApplyLanguage(*chosenLanguage) && IsWin7Level()) RebuildTaskbarTasks();

    UpdateStatusLine(false);
    SyncOptionsToolbar();
    KillTimer(mainWindow, kUpdateCheckTimer);
    if (g_settings.Flags & FlagsBit::CheckForUpdates) SetTimer(mainWindow, kUpdateCheckTimer, kPeriodicUpdateCheckMs, nullptr);
}
