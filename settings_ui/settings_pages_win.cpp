/*
 * Holds the shared window handles and enables Apply in the recorded dialog, or else in the page's
 * parent.
 */
#include "settings_ui/settings_pages_win.h"

#include <windows.h>

#include "resources/settings_dialog_ids.h"

SettingsWindows g_settingsWindows;

void EnableSettingsApply(HWND page) {
    HWND dialog = g_settingsWindows.dialog ? g_settingsWindows.dialog : GetParent(page);
    if (dialog) EnableWindow(GetDlgItem(dialog, IDC_SETTINGS_APPLY), TRUE);
}
