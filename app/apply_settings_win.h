// Changed settings reaching the running program.
#pragma once

#include <windows.h>

#include <string>

// Loads the chosen language (nothing when it is the one in use) and tells every open window
// to reload its texts; a file that cannot be loaded shows the error box and leaves English.
// Returns whether the language was switched.
bool ApplyLanguage(const std::wstring& name);

// Brings the running program in line with the settings, in this order: the hotkeys (released,
// then registered unless disabled), the top-most state, the notification icon (shown while the
// window is hidden or when always wanted), the language chosen in the settings dialog (when
// given; at Windows 7 level the task-bar tasks follow), the status line, the options tool bar
// and the update-check timer.
void ApplySettings(HWND mainWindow, const std::wstring* chosenLanguage = nullptr);
