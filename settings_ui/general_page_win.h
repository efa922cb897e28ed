// The General page of the settings dialog (GeneralPageProc in settings_pages_win.h): what it
// offers beyond the page procedure.
#pragma once

#include <windows.h>

// How the page opens the vendor's forum address for "Find more translations": the shell's
// "open" verb. Replaceable, so that a test can see the request without starting a browser.
using OpenAddressFunction = void (*)(HWND owner, const wchar_t* address);
extern OpenAddressFunction g_openTranslationsAddress;
void OpenAddressWithShell(HWND owner, const wchar_t* address);
