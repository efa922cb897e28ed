// The notification icon's pop-up menu, opened by a right click on the icon.
#pragma once

#include <windows.h>

void ShowNotificationIconMenu(HWND mainWindow);
