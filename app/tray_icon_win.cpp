/*
 * Hides the main window into the notification area and brings it back, with the caption animation
 * between the two places. ShowOrHideMainWindow does the work for both directions and also adds or
 * removes the icon; the tray's mouse events and the minimise command lead to it. g_tray keeps the
 * icon handle, which doubles as the sign that an icon is wanted, and the window's last rectangle,
 * the far end of the animation.
 */
#include "app/tray_icon_win.h"

#include <shellapi.h>

#include <cwchar>

#include "app/shell.h"
#include "app/menus_win.h"
#include "base/os_level.h"
#include "base/process.h"
#include "base/system_helpers_win.h"
#include "base/win32_handles.h"
#include "resources/icon_ids.h"
#include "settings/settings.h"

namespace {

// Hidden, the program gives its memory back: the working set is cut to 2 MiB.
constexpr SIZE_T kHiddenWorkingSet = 0x200000;

struct TrayState {
    unique_hicon icon;
    RECT lastWindowRect = {};
};

TrayState g_tray;

// The window and the id together name the icon to the shell, so adding, probing and deleting must
// all start from this record.
NOTIFYICONDATAW IconData(HWND window) {
    NOTIFYICONDATAW data = {};
    // Systems before Vista take the shorter record.
    data.cbSize = IsVistaLevel() ? sizeof(data) : NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = window;
    data.uID = kTrayIconId;
    return data;
}

bool AddIcon(HWND window) {
    // Loaded once and kept until RemoveIcon, so adding the icon again after the shell has lost it
    // reuses the handle.
    if (!g_tray.icon) {
        const int icon = (g_process.osLevel & OsLevelBit::Xp) ? IDI_VISTREL : IDI_VISTREL_16COLORS;
        g_tray.icon.reset(static_cast<HICON>(LoadImageW(ProgramModule(), MAKEINTRESOURCEW(icon), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0)));
    }
    NOTIFYICONDATAW data = IconData(window);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayNotify;
    data.hIcon = g_tray.icon.get();
    wcsncpy_s(data.szTip, L"Vistrel", _TRUNCATE);
    return Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

void RemoveIcon(HWND window) {
    NOTIFYICONDATAW data = IconData(window);
    Shell_NotifyIconW(NIM_DELETE, &data);
    // Released after the shell has dropped the icon; from here IsTrayIconShown gives false.
    g_tray.icon.reset();
}

// Succeeds only while the shell knows the icon.
bool ProbeIcon(HWND window) {
    // Clears the hidden state, which changes nothing for a visible icon; the call serves for its
    // result.
    NOTIFYICONDATAW data = IconData(window);
    data.uFlags = NIF_STATE;
    data.dwStateMask = NIS_HIDDEN;
    data.dwState = 0;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

bool SystemAnimatesMinimize() {
    ANIMATIONINFO info = {};
    info.cbSize = sizeof(info);
    return SystemParametersInfoW(SPI_GETANIMATION, sizeof(info), &info, 0) && info.iMinAnimate != 0;
}

// The notification area's tool bar: where the caption flies to and from.
HWND NotificationToolbar() {
    HWND window = FindWindowW(L"Shell_TrayWnd", nullptr);
    for (const wchar_t* child : {L"TrayNotifyWnd", L"SysPager", L"ToolbarWindow32"}) {
        if (!window) return nullptr;
        window = FindWindowExW(window, nullptr, child, nullptr);
    }
    return window;
}

bool NotificationPoint(RECT& point) {
    const HWND toolbar = NotificationToolbar();
    RECT rect = {};
    if (!toolbar || !GetWindowRect(toolbar, &rect)) return false;
    // An empty rectangle at the tool bar's corner, so the caption shrinks to a point: a corner at
    // (1700, 1040) gives {1700, 1040, 1700, 1040}.
    point = {rect.left, rect.top, rect.left, rect.top};
    return true;
}

}  // namespace

// Returns whether the window was hidden before the call. When it is already in the wanted state,
// just the icon is brought up to date.
bool ShowOrHideMainWindow(bool show, bool icon, bool animate) {
    const HWND window = g_shell.mainWindow;
    if (!window) return false;
    const bool wasHidden = !IsWindowVisible(window);
    if (animate && !SystemAnimatesMinimize()) animate = false;
    RECT trayPoint = {};
    if (show && wasHidden) {
        if (animate && NotificationPoint(trayPoint)) {
            DrawAnimatedRects(window, IDANI_CAPTION, &trayPoint, &g_tray.lastWindowRect);
        }
        ShowWindow(window, SW_RESTORE);
        ForceForeground(window, false);
    } else if (!show && !wasHidden) {
        // Taken before hiding, as the start of this animation and the end of the one that shows
        // the window again.
        GetWindowRect(window, &g_tray.lastWindowRect);
        // A minimised window reports a place off the screen, which must not become the saved
        // position.
        if (!IsIconic(window)) {
            g_settings.MainPosX = g_tray.lastWindowRect.left;
            g_settings.MainPosY = g_tray.lastWindowRect.top;
        }
        ShowWindow(window, SW_HIDE);
        if (animate && NotificationPoint(trayPoint)) {
            DrawAnimatedRects(window, IDANI_CAPTION, &g_tray.lastWindowRect, &trayPoint);
        }
        // Minimised while hidden, so that the restore brings it back as a window coming
        // from the task bar would.
        ShowWindow(window, SW_SHOWMINNOACTIVE);
        // The minimising call makes the window visible again, so it has to be hidden once more.
        ShowWindow(window, SW_HIDE);
    }
    if (icon) {
        AddIcon(window);
        SetProcessWorkingSetSize(GetCurrentProcess(), kHiddenWorkingSet, kHiddenWorkingSet);
    } else {
        RemoveIcon(window);
    }
    return wasHidden;
}

bool IsTrayIconShown() { return static_cast<bool>(g_tray.icon); }

void OnTrayNotify(HWND mainWindow, LPARAM event) {
    switch (static_cast<UINT>(event)) {
        case WM_LBUTTONUP:
        // A double click first delivers a button-up, which shows the window; the events after it
        // then find it visible and merely bring it forward.
        case WM_LBUTTONDBLCLK:
            if (IsWindowVisible(mainWindow)) {
                ForceForeground(mainWindow, false);
            } else {
                ShowOrHideMainWindow(true, (g_settings.Flags & FlagsBit::TrayIcon) != 0, true);
            }
            break;
        case WM_RBUTTONUP: ShowTrayMenu(mainWindow); break;
        default: break;
    }
}

void OnTaskbarCreated() {
    const HWND window = g_shell.mainWindow;
    // Adds the icon again when the shell has forgotten it, as after a restart of the task bar. The
    // probe prevents a second add while the icon is still known.
    if (window && g_tray.icon && !ProbeIcon(window)) AddIcon(window);
}

void RemoveTrayIcon(HWND window) { RemoveIcon(window); }

// Asks for the icon whatever the TrayIcon flag says, since a click on it brings the window back.
void OnMinimizeToTray() { ShowOrHideMainWindow(false, true, true); }

RECT LastMainWindowRect() { return g_tray.lastWindowRect; }
