/*
 * Fills the dyn pointers at run time through LookUp, which leaves a pointer null when its module
 * or export is missing. The user32 entries are set by one explicit call, the dwmapi ones on the
 * first LoadDwmFunctions call. AllowMessageFromLowerIntegrity does nothing until
 * LoadUser32Functions(true) has found its entry.
 */
#include "base/dynamic_functions_win.h"

#include <string>

namespace dyn {
IsHungAppWindowFn IsHungAppWindow = nullptr;
ChangeWindowMessageFilterFn ChangeWindowMessageFilter = nullptr;
SetProcessDPIAwareFn SetProcessDPIAware = nullptr;
DwmIsCompositionEnabledFn DwmIsCompositionEnabled = nullptr;
DwmGetWindowAttributeFn DwmGetWindowAttribute = nullptr;

namespace {
// Not freed here, so the looked-up dwmapi pointers stay valid.
HMODULE g_dwmapi = nullptr;
bool g_dwmTried = false;
}  // namespace

HMODULE LoadSystemLibrary(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // A buffer that is too small yields the required size instead of the copied length, so a
    // result of MAX_PATH or more means folder holds no usable path.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::wstring path(folder, length);
    path += L'\\';
    path += name;
    return LoadLibraryW(path.c_str());
}

void LoadUser32Functions(bool vistaLevel) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    IsHungAppWindow = LookUp<IsHungAppWindowFn>(user32, "IsHungAppWindow");
    if (vistaLevel) {
        ChangeWindowMessageFilter = LookUp<ChangeWindowMessageFilterFn>(user32, "ChangeWindowMessageFilter");
        SetProcessDPIAware = LookUp<SetProcessDPIAwareFn>(user32, "SetProcessDPIAware");
    }
}

bool LoadDwmFunctions() {
    if (!g_dwmTried) {
        // Set before the attempt, so a failed load is not repeated on later calls.
        g_dwmTried = true;
        g_dwmapi = LoadSystemLibrary(L"dwmapi.dll");
        DwmIsCompositionEnabled = LookUp<DwmIsCompositionEnabledFn>(g_dwmapi, "DwmIsCompositionEnabled");
        DwmGetWindowAttribute = LookUp<DwmGetWindowAttributeFn>(g_dwmapi, "DwmGetWindowAttribute");
    }
    // Vouches for this one entry only; DwmGetWindowAttribute needs its own null test.
    return DwmIsCompositionEnabled != nullptr;
}
}  // namespace dyn

void AllowMessageFromLowerIntegrity(UINT message) {
    constexpr DWORD kMessageFilterAdd = 1;
    if (dyn::ChangeWindowMessageFilter) dyn::ChangeWindowMessageFilter(message, kMessageFilterAdd);
}
