// What every layer may read about the running process: where it lives, what system it runs
// on, and whether a modal dialog or message box is open. Filled once at start-up by the
// application; the windows themselves are the application's business and are not here.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

struct ProcessRecord {
    HINSTANCE module = nullptr;
    // Full path of the executable's folder with its trailing backslash; empty when unknown.
    std::wstring programDirectory;
    uint32_t osLevel = 0;
    bool systemSupported = false;
    // Open modal dialogs and message boxes; hotkeys and accelerators wait while above 0.
    int modalDepth = 0;
};

extern ProcessRecord g_process;

bool IsVistaLevel();
bool IsWin7Level();

// The module whose resources the program's windows and texts come from.
inline HINSTANCE ProgramModule() { return g_process.module ? g_process.module : GetModuleHandleW(nullptr); }

// Counts a modal dialog or message box for as long as it is open, on every way out.
class ModalScope {
public:
    ModalScope() { ++g_process.modalDepth; }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    ~ModalScope() { --g_process.modalDepth; }
};
