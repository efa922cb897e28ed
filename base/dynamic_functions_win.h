// Optional system functions, looked up at run time so that the program starts on systems
// that lack them. Each pointer is null when the function is missing; test before use. The
// visual-style functions come and go with their library and live in its record
// (app/visual_styles_win.h).
#pragma once

#include <windows.h>

namespace dyn {
using IsHungAppWindowFn = BOOL(WINAPI*)(HWND);
using ChangeWindowMessageFilterFn = BOOL(WINAPI*)(UINT, DWORD);
using SetProcessDPIAwareFn = BOOL(WINAPI*)();
using DwmIsCompositionEnabledFn = HRESULT(WINAPI*)(BOOL*);
using DwmGetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);

extern IsHungAppWindowFn IsHungAppWindow;
extern ChangeWindowMessageFilterFn ChangeWindowMessageFilter;
extern SetProcessDPIAwareFn SetProcessDPIAware;
extern DwmIsCompositionEnabledFn DwmIsCompositionEnabled;
extern DwmGetWindowAttributeFn DwmGetWindowAttribute;

// user32 entries; ChangeWindowMessageFilter and SetProcessDPIAware only at Vista level.
void LoadUser32Functions(bool vistaLevel);
// dwmapi from the system folder, loaded on first use and kept; false when unavailable.
bool LoadDwmFunctions();

// Loads a DLL from the system folder only, never from the program folder or the path.
HMODULE LoadSystemLibrary(const wchar_t* name);

// One export of module as a typed pointer; null when the module or the export is missing.
template <typename Fn>
Fn LookUp(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
}  // namespace dyn

// Allows a private message from lower-integrity senders where the system filters them.
void AllowMessageFromLowerIntegrity(UINT message);
