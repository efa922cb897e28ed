// A plain stand-in for the notification icon's menu until the command table with its menus
// and icons takes it over: the same items, texts and choices, without the item icons.
#include "app/tray_menu_win.h"

#include "app/shell.h"
#include "app/tray_icon_win.h"
#include "base/win32_handles.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/settings.h"

void ShowNotificationIconMenu(HWND mainWindow) {
    unique_hmenu menu(CreatePopupMenu());
    if (!menu) return;
    const bool visible = IsWindowVisible(mainWindow) != FALSE;
    const UINT first = visible ? StringId::TrayHideVistrel : StringId::TrayShowVistrel;
    AppendMenuW(menu.get(), MF_STRING, first, GetText(first).c_str());
    SetMenuDefaultItem(menu.get(), first, FALSE);
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    for (UINT id = StringId::TrayCaptureFullScreen; id <= StringId::TrayCaptureRegion; ++id) {
        AppendMenuW(menu.get(), MF_STRING, id, GetText(id).c_str());
    }
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu.get(), MF_STRING, StringId::TraySettings, GetText(StringId::TraySettings).c_str());
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu.get(), MF_STRING, StringId::TrayExit, GetText(StringId::TrayExit).c_str());

    POINT cursor = {};
    GetCursorPos(&cursor);
    // A pop-up menu of a background window closes properly only when that window is in
    // front and gets a message after the menu ends.
    SetForegroundWindow(mainWindow);
    const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu.get(), TPM_RETURNCMD | TPM_RIGHTALIGN | TPM_RIGHTBUTTON,
                                                           cursor.x, cursor.y, mainWindow, nullptr));
    PostMessageW(mainWindow, WM_NULL, 0, 0);
    const bool alwaysShow = (g_settings.Flags & FlagsBit::TrayIcon) != 0;
    if (chosen == StringId::TrayHideVistrel) {
        ShowOrHideMainWindow(false, true, true);
    } else if (chosen == StringId::TrayShowVistrel) {
        ShowOrHideMainWindow(true, alwaysShow, true);
    } else if (chosen >= StringId::TrayCaptureFullScreen && chosen <= StringId::TrayCaptureRegion) {
        // The capture gives the foreground back to the application the user was in.
        g_shell.launch.flags |= LaunchBit::TaskbarSwitch;
        const UINT command = CommandId::CaptureFirst + (chosen - StringId::TrayCaptureFullScreen);
        SendMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    } else if (chosen == StringId::TraySettings) {
        SendMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(CommandId::Settings, 0), 0);
    } else if (chosen == StringId::TrayExit) {
        // The Exit command of the command table; closing the window is the way out until then.
        PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    }
}
