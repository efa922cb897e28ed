// The General page of the settings dialog (placeholder until the page is built).
#include <windows.h>

#include "settings_ui/settings_pages_win.h"

INT_PTR CALLBACK GeneralPageProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
