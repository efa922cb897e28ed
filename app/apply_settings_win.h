// Changed settings reaching the running program.
#pragma once

#include <windows.h>

#include <string>

// Loads the chosen language (nothing when it is the one in use, in any case) and tells every
// open window to reload its texts; a file that cannot be loaded shows the error box and
// leaves English.
void ApplyLanguage(const std::wstring& name);

// Brings the main window in line with the settings: top-most state, the status line and the
// options tool bar, and the periodic update check's timer.
void ApplySettings(HWND mainWindow);
