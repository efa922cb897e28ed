// The one operation that shows or hides the main window and adds or removes the notification
// icon, the icon's mouse events and its recovery after the shell restarts.
#pragma once

#include <windows.h>

constexpr UINT kTrayIconId = 200;

// Shows or hides the main window (with the caption animation towards or from the
// notification area where the system animates and the area's tool bar is found), then adds
// the icon (and trims the working set) or removes it. Returns whether the main window was
// hidden before the call.
bool ShowOrHideMainWindow(bool show, bool icon, bool animate);
// Whether the icon is loaded, i.e. shown in the notification area as far as the program knows.
bool IsTrayIconShown();

// TrayNotify from the icon: event is the mouse message.
void OnTrayNotify(HWND mainWindow, LPARAM event);
// The shell's "TaskbarCreated": an icon the new shell does not know is added again.
void OnTaskbarCreated();
// Removes the icon of window (the main window on its way out, which may no longer be the
// shell's main window then).
void RemoveTrayIcon(HWND window);
// The minimise system command: the window goes to the notification area.
void OnMinimizeToTray();
// The last window rectangle (the target of the restore animation), for tests.
RECT LastMainWindowRect();
