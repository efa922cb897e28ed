#include "app/apply_settings_win.h"

#include <windows.h>

#include <cwchar>

#include "app/main_window_timers.h"
#include "app/shell.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/message_boxes_win.h"
#include "settings/settings.h"
#include "update/update_check_win.h"

namespace {

void BroadcastReloadTexts() {
    if (g_shell.mainWindow) SendMessageW(g_shell.mainWindow, kReloadTexts, 0, 0);
}

}  // namespace

void ApplyLanguage(const std::wstring& name) {
    if (_wcsicmp(name.c_str(), g_settings.LangFile.c_str()) == 0) return;
    if (!LoadLanguage(name, g_shell.mainWindow)) ShowErrorBoxById(g_shell.mainWindow, StringId::ErrorLoadLanguageFile);
    BroadcastReloadTexts();
    ReloadOptionsToolbarTips();
}

void ApplySettings(HWND mainWindow) {
    const bool topmost = (g_settings.Flags & FlagsBit::AlwaysOnTop) != 0;
    const bool isTopmost = (GetWindowLongPtrW(mainWindow, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (topmost != isTopmost) {
        SetWindowPos(mainWindow, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    UpdateStatusLine(false);
    SyncOptionsToolbar();
    KillTimer(mainWindow, kUpdateCheckTimer);
    if (g_settings.Flags & FlagsBit::CheckForUpdates) SetTimer(mainWindow, kUpdateCheckTimer, kPeriodicUpdateCheckMs, nullptr);
}
