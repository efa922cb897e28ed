/*
 * Opens message boxes centred over their owner and brings windows to the front. The error boxes go
 * through ShowErrorBox to ShowMessageBox, whose thread hook calls CenterWindow when the box is
 * activated. FocusTopmostApplicationWindow picks a window by its styles and hands it to
 * ForceForeground, which tries stronger means step by step. The hook handle is a single global, so
 * it serves one box at a time.
 */
#include "app/system_helpers_win.h"

#include "app/dynamic_functions_win.h"
#include "app/shell.h"
#include "app/win32_handles.h"
#include "resources/string_ids.h"
#include "settings/language.h"

namespace {

// The centring hook of the one message box being opened on this thread.
HHOOK g_centeringHook = nullptr;

LRESULT CALLBACK CenteringHookProc(int code, WPARAM wParam, LPARAM lParam) {
    // Copied first, because the global is cleared below before the call is passed on.
    const HHOOK hook = g_centeringHook;
    if (code == HCBT_ACTIVATE) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        HWND reference = GetParent(box);
        if (!reference) reference = GetWindow(box, GW_OWNER);
        // Only the first activation matters; the hook removes itself after it.
        CenterWindow(box, reference);
        UnhookWindowsHookEx(hook);
        g_centeringHook = nullptr;
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

// True also when the send fails for a reason other than a time-out, such as refused access: that
// does not show a hung window.
bool SendNullMessageWithin(HWND window, UINT milliseconds) {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, milliseconds, &result)) return true;
    const DWORD error = GetLastError();
    return !(error == 0 || error == ERROR_TIMEOUT);
}

bool TryBringToFront(HWND window) {
    BringWindowToTop(window);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return SetForegroundWindow(window) != FALSE;
}

// Even entries press Alt and odd ones release it, so two taps leave the key up. Such input can
// lift the system's foreground lock, hence the further attempt after it.
void InjectAltTaps() {
    INPUT inputs[4] = {};
    for (int i = 0; i < 4; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = VK_MENU;
        inputs[i].ki.dwFlags = KEYEVENTF_EXTENDEDKEY | ((i % 2) ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(4, inputs, sizeof(INPUT));
}

HWND RootOwner(HWND window) {
    HWND current = window;
    while (HWND owner = GetWindow(current, GW_OWNER)) current = owner;
    return current;
}

}  // namespace

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
    g_centeringHook = SetWindowsHookExW(WH_CBT, CenteringHookProc, nullptr, GetCurrentThreadId());
    ++g_shell.modalDepth;
    const int pressed = MessageBoxW(owner, text.c_str(), caption.c_str(), type);
    --g_shell.modalDepth;
    // Still set if no activation came, for example because the box could not be opened; the hook
    // must not move a later window.
    if (g_centeringHook) {
        UnhookWindowsHookEx(g_centeringHook);
        g_centeringHook = nullptr;
    }
    return pressed;
}

void ShowErrorBox(HWND owner, const std::wstring& text) {
    ShowMessageBox(owner, text, GetText(StringId::ErrorCaption), MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

void ShowErrorBoxById(HWND owner, unsigned stringId) { ShowErrorBox(owner, GetText(stringId)); }

void ShowInvalidFolderBox(const std::wstring& folder) {
    ShowErrorBox(g_shell.mainWindow, GetText(StringId::ErrorInvalidDirectory) + L"\r\n\r\n" + folder);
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
    // Over a reference from 100 to 500, a window 200 wide starts at 300 - 100 = 200, and one 800
    // wide at -100.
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
            // Joining the input state of the foreground thread to the target's can let the next
            // attempt succeed. Equal threads need no joining, and one made here is undone below.
            const bool attached = from && from != to && AttachThreadInput(from, to, TRUE);
            inFront = TryBringToFront(window);
            if (!inFront) {
                InjectAltTaps();
                inFront = TryBringToFront(window);
            }
            if (attached) AttachThreadInput(from, to, FALSE);
        }
    }
    // Posted, so this does not wait for the restore, and the result says nothing about it.
    if (restore && IsIconic(window)) PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    return inFront;
}

HWND FocusTopmostApplicationWindow() {
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        if (window == g_shell.mainWindow || !IsWindowVisible(window)) continue;
        const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
        const LONG_PTR rootStyle = GetWindowLongPtrW(RootOwner(window), GWL_EXSTYLE);
        // The root owner decides first: a tool window owned by a normal window passes, while an
        // unowned one needs WS_EX_APPWINDOW. The last alternative admits a control-parent window
        // whose root owner is a tool window.
        const bool ordinary = !(rootStyle & WS_EX_TOOLWINDOW) || (style & WS_EX_APPWINDOW) ||
                              (!(style & WS_EX_TOOLWINDOW) && (style & WS_EX_CONTROLPARENT));
        if (!ordinary) continue;
        ForceForeground(window, false);
        return window;
    }
    return nullptr;
}

bool IsCompositionEnabled() {
    // The level test comes first, so that the DWM functions are not loaded below Vista.
    if (!IsVistaLevel() || !dyn::LoadDwmFunctions()) return false;
    BOOL enabled = FALSE;
    return SUCCEEDED(dyn::DwmIsCompositionEnabled(&enabled)) && enabled;
}
