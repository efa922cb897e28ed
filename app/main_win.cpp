// Vistrel's entry point: system check, command line, hand-over to a running instance, or
// start-up of this instance and its message loop.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "base/dynamic_functions_win.h"
#include "base/os_level.h"
#include "app/shell.h"
#include "app/sole_instance_win.h"
#include "base/system_helpers_win.h"
#include "app/taskbar_tasks_win.h"
#include "base/win32_handles.h"
#include "capture/backdrop_win.h"
#include "imaging/gdiplus_session_win.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/message_boxes_win.h"
#include "settings/settings_store_win.h"

namespace {

// If the system does not answer, the caller gets a default OsLevelResult.
OsLevelResult QueryOsLevel() {
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    // The manifest's compatibility entries decide what later systems report here, which is
    // what the level rules expect.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&info)) return OsLevelResult{};
#pragma GCC diagnostic pop
    return ComputeOsLevel({info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion});
}

// The result keeps its trailing backslash, so file names can be appended directly:
// "c:\tools\app.exe" gives "C:\tools\". An empty string means failure, and wWinMain refuses to
// start with it.
std::wstring QueryProgramDirectory() {
    constexpr DWORD kCapacity = 1024;
    wchar_t path[kCapacity];
    const DWORD length = GetModuleFileNameW(nullptr, path, kCapacity);
    // A length equal to the capacity means the path was cut off, so it counts as a failure too.
    if (length == 0 || length >= kCapacity) return std::wstring();
    std::wstring directory(path, length);
    const size_t slash = directory.find_last_of(L'\\');
    if (slash == std::wstring::npos) return std::wstring();
    directory.resize(slash + 1);
    CharUpperBuffW(&directory[0], 1);
    return directory;
}

std::vector<std::wstring> CommandLineArguments() {
    std::vector<std::wstring> arguments;
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    // An empty list is fine for ParseLaunchArguments, which starts at index 1 and then finds no
    // options.
    if (!argv) return arguments;
    for (int i = 0; i < count; ++i) arguments.emplace_back(argv[i]);
    LocalFree(argv);
    return arguments;
}

void InitCommonControlClasses() {
    INITCOMMONCONTROLSEX classes = {};
    classes.dwSize = sizeof(classes);
    classes.dwICC = ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_USEREX_CLASSES |
                    ICC_COOL_CLASSES | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&classes);
}

int RunMessageLoop() {
    MSG message;
    // Zero is WM_QUIT and -1 an error; comparing with > 0 ends the loop for both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // IsDialogMessageW gives the main window dialog keyboard handling such as Tab. When it
        // returns true it has already processed the message, which must not be dispatched again.
        if (g_shell.mainWindow && IsDialogMessageW(g_shell.mainWindow, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

// Everything after the imaging library has started; it is shut down on every way out.
int RunInstance() {
    // Declared first so that it is destroyed last, after the message loop and SaveSettings.
    GdiplusSession gdiplus;
    if (!RegisterOwnerWindowClass()) return 1;
    if (IsVistaLevel()) RegisterBackdropWindowClass();
    if (!CreateOwnerWindow()) return 1;
    const int exitCode = RunMessageLoop();
    // Reached only after the loop has run; a failed start returns earlier and leaves the stored
    // settings alone.
    SaveSettings();
    return exitCode;
}

}  // namespace

// The order of the checks decides what a start does: unsupported system, running instance, exit
// request, then the program directory. Settings and language are loaded only once this process is
// going to stay.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    g_process.module = instance;
    const OsLevelResult level = QueryOsLevel();
    g_process.osLevel = level.level;
    g_process.systemSupported = level.supported;
    g_process.programDirectory = QueryProgramDirectory();

    InitCommonControlClasses();
    dyn::LoadUser32Functions(IsVistaLevel());
    // DPI awareness has to be set before the process creates any window. The function is looked up
    // at run time, hence the null test.
    if (IsVistaLevel() && dyn::SetProcessDPIAware) dyn::SetProcessDPIAware();

    g_shell.launch = ParseLaunchArguments(CommandLineArguments());
    const uint32_t flags = g_shell.launch.flags;

    if (!g_process.systemSupported && !(flags & LaunchBit::SkipVersionCheck)) {
        MessageBoxW(nullptr, L"This program requires features present in Windows 2000/XP.", L"Vistrel",
                    MB_OK | MB_ICONERROR | MB_TOPMOST | MB_SETFOREGROUND);
        return 1;
    }

    if (!(flags & LaunchBit::SkipInstanceCheck)) {
        if (HWND running = FindRunningInstance()) {
            // The flags go over whole, so an exit request reaches the running instance through
            // this path.
            ForwardToRunningInstance(running, g_shell.launch);
            return 0;
        }
    }
    // With nobody to forward to, or with the instance check skipped, an exit request simply ends
    // this process.
    if (flags & LaunchBit::ExitRequest) return 0;

    if (g_process.programDirectory.empty()) {
        ShowErrorBoxById(nullptr, StringId::ErrorInitializeFailed);
        return 1;
    }
    if (flags & LaunchBit::StartDelay) Sleep(800);

    // Temporary files of a save that was killed are removed only when no other instance is
    // alive: a running one may be writing its own right now.
    const InstanceMark instanceMark = MarkRunningInstance();
    if (instanceMark.sole) RemoveStaleSettingsTemporaries(g_process.programDirectory);

    LoadSettings(RegionOverridesOf(g_shell.launch));
    // A missing language is reported, but start-up goes on.
    if (!LoadLanguage(ReadLanguageSetting(), nullptr)) ShowErrorBoxById(nullptr, StringId::ErrorLoadLanguageFile);

    bool comStarted = false;
    if (IsWin7Level()) {
        // Success includes S_FALSE, which also needs a matching CoUninitialize; a failed call must
        // not have one, hence comStarted.
        comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
        if (comStarted) RebuildTaskbarTasks();
    }
    const int exitCode = RunInstance();
    // RunInstance has returned by now, so the imaging session is closed before COM is.
    if (comStarted) CoUninitialize();
    return exitCode;
}
