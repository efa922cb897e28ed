#include "base/system_helpers_win.h"

#include <objbase.h>
#include <shlobj.h>

#include "base/dynamic_functions_win.h"
#include "base/process.h"
#include "base/win32_handles.h"

namespace {

// The centring hook of the message box being opened on this thread; it removes itself at
// the first activation, so a box that stays open leaves no hook behind for later windows.
thread_local HHOOK t_centeringHook = nullptr;

LRESULT CALLBACK CenteringHookProc(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK hook = t_centeringHook;
    const LRESULT result = CallNextHookEx(hook, code, wParam, lParam);
    if (code == HCBT_ACTIVATE && hook) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        HWND reference = GetParent(box);
        if (!reference) reference = GetWindow(box, GW_OWNER);
        if (reference) CenterWindow(box, reference);
        UnhookWindowsHookEx(hook);
        t_centeringHook = nullptr;
    }
    return result;
}

// False when the window did not answer in time. A stale error code must not make a hung
// window look like one that merely refused the message, hence the reset.
bool SendNullMessageWithin(HWND window, UINT milliseconds) {
    DWORD_PTR result = 0;
    SetLastError(0);
    if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, milliseconds, &result)) return true;
    const DWORD error = GetLastError();
    return !(error == 0 || error == ERROR_TIMEOUT);
}

bool TryBringToFront(HWND window) {
    BringWindowToTop(window);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return SetForegroundWindow(window) != FALSE;
}

void InjectAltTaps() {
    INPUT inputs[4] = {};
    for (int i = 0; i < 4; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = VK_MENU;
        inputs[i].ki.dwFlags = KEYEVENTF_EXTENDEDKEY | ((i % 2) ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(4, inputs, sizeof(INPUT));
}

// Ordinary application windows: those whose owner chain ends in a window without the
// tool-window style, those that ask for a task-bar button, and dialog-like (control-parent)
// windows that some toolkits hang below a hidden tool window.
bool IsApplicationWindow(HWND window, HWND excluded) {
    if (window == excluded || !IsWindowVisible(window)) return false;
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    const LONG_PTR rootStyle = GetWindowLongPtrW(RootOwnerOf(window), GWL_EXSTYLE);
    return !(rootStyle & WS_EX_TOOLWINDOW) || (style & WS_EX_APPWINDOW) ||
           (!(style & WS_EX_TOOLWINDOW) && (style & WS_EX_CONTROLPARENT));
}

// EnumWindows takes its list at the start, so windows that move or close meanwhile cannot
// send the walk round in circles as a GetWindow loop can.
struct ApplicationWindowSearch {
    HWND excluded;
    HWND found;
};

BOOL CALLBACK FindApplicationWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<ApplicationWindowSearch*>(data);
    if (!IsApplicationWindow(window, search->excluded)) return TRUE;
    search->found = window;
    return FALSE;
}

struct FolderBrowse {
    HWND owner;
    const std::wstring* initialPath;
};

int CALLBACK FolderBrowseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
    const auto* browse = reinterpret_cast<const FolderBrowse*>(data);
    if (message == BFFM_INITIALIZED) {
        if (!browse->initialPath->empty()) {
            SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(browse->initialPath->c_str()));
        }
        CenterWindow(dialog, browse->owner);
    } else if (message == BFFM_SELCHANGED) {
        wchar_t path[MAX_PATH] = {};
        if (!SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path)) path[0] = L'\0';
        SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

}  // namespace

HWND RootOwnerOf(HWND window) {
    while (HWND owner = GetWindow(window, GW_OWNER)) window = owner;
    return window;
}

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
    const bool ownsHook = !t_centeringHook;
    if (ownsHook) t_centeringHook = SetWindowsHookExW(WH_CBT, CenteringHookProc, nullptr, GetCurrentThreadId());
    int pressed = 0;
    {
        ModalScope modal;
        pressed = MessageBoxW(owner, text.c_str(), caption.c_str(), type);
    }
    if (ownsHook && t_centeringHook) {
        UnhookWindowsHookEx(t_centeringHook);
        t_centeringHook = nullptr;
    }
    return pressed;
}

void CenterWindow(HWND window, HWND reference) {
    RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (reference && IsWindow(reference) && IsWindowVisible(reference) && !IsIconic(reference)) {
        GetWindowRect(reference, &area);
    }
    RECT own;
    if (!GetWindowRect(window, &own)) return;
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    const int left = (area.left + area.right) / 2 - width / 2;
    const int top = (area.top + area.bottom) / 2 - height / 2;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ForceForeground(HWND window, bool restore) {
    if (!IsWindow(window)) return false;
    if (dyn::IsHungAppWindow && dyn::IsHungAppWindow(window)) return false;
    if (!SendNullMessageWithin(window, 250)) return false;

    bool inFront = GetForegroundWindow() == window;
    if (!inFront) {
        inFront = TryBringToFront(window);
        if (!inFront) {
            HWND current = GetForegroundWindow();
            if (!current) current = FindWindowW(L"Shell_TrayWnd", nullptr);
            const DWORD from = current ? GetWindowThreadProcessId(current, nullptr) : 0;
            const DWORD to = GetWindowThreadProcessId(window, nullptr);
            const bool attached = from && from != to && AttachThreadInput(from, to, TRUE);
            inFront = TryBringToFront(window);
            if (!inFront) {
                InjectAltTaps();
                inFront = TryBringToFront(window);
            }
            if (attached) AttachThreadInput(from, to, FALSE);
        }
    }
    if (restore && IsIconic(window)) PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    return inFront;
}

HWND FocusTopmostApplicationWindow(HWND excluded) {
    ApplicationWindowSearch search = {excluded, nullptr};
    EnumWindows(FindApplicationWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found) ForceForeground(search.found, false);
    return search.found;
}

bool BrowseForFolder(HWND owner, const std::wstring& title, std::wstring& path) {
    // The new dialog style needs a single-threaded apartment on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    ScopeExit uninitialize([com] {
        if (SUCCEEDED(com)) CoUninitialize();
    });
    const std::wstring initialPath = path;
    FolderBrowse browse = {owner, &initialPath};
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.pszDisplayName = displayName;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_NEWDIALOGSTYLE;
    info.lpfn = FolderBrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(&browse);

    PIDLIST_ABSOLUTE chosen = nullptr;
    {
        ModalScope modal;
        chosen = SHBrowseForFolderW(&info);
    }
    if (!chosen) return false;
    wchar_t folder[MAX_PATH] = {};
    const bool ok = SHGetPathFromIDListW(chosen, folder) != FALSE;
    // The browser's item lists come from the shell's allocator, which is the COM task allocator.
    CoTaskMemFree(chosen);
    if (ok) path = folder;
    return ok;
}

UINT_PTR CALLBACK OpenDialogHookProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        // With the explorer style the hook runs in a child of the real dialog window.
        const HWND frame = GetParent(dialog);
        SetForegroundWindow(frame);
        CenterWindow(frame, GetWindow(frame, GW_OWNER));
    }
    return 0;
}

bool IsCompositionEnabled() {
    if (!IsVistaLevel() || !dyn::LoadDwmFunctions()) return false;
    BOOL enabled = FALSE;
    return SUCCEEDED(dyn::DwmIsCompositionEnabled(&enabled)) && enabled;
}
