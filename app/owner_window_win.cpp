// The hidden owner window: it owns the main window, receives the requests of a second start
// and ends the message loop when it is destroyed.
#include <windows.h>

#include "base/dynamic_functions_win.h"
#include "base/os_level.h"
#include "app/shell.h"
#include "base/system_helpers_win.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "settings/settings_store_win.h"

namespace {

// Added to a mode number to form the capture command sent to the main window: mode 3 gives 20523.
constexpr UINT kCaptureCommandBase = 20520;

// Runs inside CreateWindowExW, so the handle is stored here, before CreateOwnerWindow returns it,
// and is already in g_shell when the main window is created.
LRESULT OnCreate(HWND window) {
    g_shell.ownerWindow = window;
    SetWindowIcons(window);
    // From Vista on, Windows drops such messages when the sender runs at a lower integrity level,
    // unless the window lets them through one by one.
    if (IsVistaLevel()) {
        AllowMessageFromLowerIntegrity(kForwardRequest);
        AllowMessageFromLowerIntegrity(kForwardFixedPos);
        AllowMessageFromLowerIntegrity(kForwardFixedSize);
    }
    CreateMainWindow(window);
    return 0;
}

void OnDestroy() {
    g_shell.ending = true;
    if (g_shell.mainWindow) {
        // The global is cleared before the call, because DestroyWindow sends its messages
        // synchronously and code reached from them must not find a handle that is going away.
        const HWND main = g_shell.mainWindow;
        g_shell.mainWindow = nullptr;
        DestroyWindow(main);
    }
    PostQuitMessage(0);
    g_shell.ownerWindow = nullptr;
}

LRESULT CALLBACK OwnerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: return OnCreate(window);
        case WM_DESTROY: OnDestroy(); return 0;
        case kForwardRequest: HandleForwardRequest(static_cast<uint32_t>(wParam)); return 0;
        // Width comes in wParam and height in lParam; both are cut to signed 32 bits, then clamped
        // before they reach the settings.
        case kForwardFixedSize:
            g_settings.RcSizeX = ClampRegionSize(static_cast<int32_t>(wParam));
            g_settings.RcSizeY = ClampRegionSize(static_cast<int32_t>(lParam));
            return 0;
        case kForwardFixedPos:
            g_settings.RcPosX = ClampRegionPosition(static_cast<int32_t>(wParam));
            g_settings.RcPosY = ClampRegionPosition(static_cast<int32_t>(lParam));
            return 0;
        // Nobody may close the owner window from outside.
        case WM_CLOSE:
        case WM_THEMECHANGED: return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

void SetWindowIcons(HWND window) {
    const auto load = [](int metricX, int metricY) {
        // LR_SHARED leaves the icons to the system, so nothing here destroys them.
        return static_cast<HICON>(LoadImageW(g_process.module, MAKEINTRESOURCEW(IDI_VISTREL), IMAGE_ICON,
                                             GetSystemMetrics(metricX), GetSystemMetrics(metricY), LR_SHARED));
    };
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(load(SM_CXICON, SM_CYICON)));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(load(SM_CXSMICON, SM_CYSMICON)));
}

bool RegisterOwnerWindowClass() {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = OwnerWindowProc;
    windowClass.hInstance = g_process.module;
    windowClass.lpszClassName = kOwnerWindowClass;
    return RegisterClassExW(&windowClass) != 0;
}

// Needs the class registered first. Without WS_VISIBLE the window stays hidden, and WM_CREATE
// builds the main window before this returns.
HWND CreateOwnerWindow() {
    return CreateWindowExW(WS_EX_TOOLWINDOW, kOwnerWindowClass, kOwnerWindowTitle, 0, 0, 0, 0, 0, nullptr, nullptr,
                           g_process.module, nullptr);
}

// Exit outranks everything else. Otherwise the position and size switches are applied first, so
// that a capture or the shown window already finds them set.
void HandleForwardRequest(uint32_t request) {
    if (request & LaunchBit::ExitRequest) {
        SaveSettings();
        g_shell.ending = true;
        // DestroyWindow runs OnDestroy before it returns, which takes down the main window and
        // posts the quit message; the settings are therefore saved beforehand.
        if (g_shell.ownerWindow) DestroyWindow(g_shell.ownerWindow);
        return;
    }
    // With both bits set the fixed position wins; with neither, the stored setting stays as it
    // was. The size pair below works alike.
    if (request & LaunchBit::FixedPos) {
        g_settings.RcFlags |= RcFlagsBit::StorePosition;
    } else if (request & LaunchBit::NoFixedPos) {
        g_settings.RcFlags &= ~RcFlagsBit::StorePosition;
    }
    if (request & LaunchBit::FixedSize) {
        g_settings.RcFlags |= RcFlagsBit::FixedSize;
    } else if (request & LaunchBit::NoFixedSize) {
        g_settings.RcFlags &= ~RcFlagsBit::FixedSize;
    }
    const uint32_t mode = request & LaunchBit::ModeNumberMask;
    if (mode != 0) {
        // The next snapshot consumes the switch.
        if (request & LaunchBit::TaskbarSwitch) g_shell.launch.flags |= LaunchBit::TaskbarSwitch;
        // Modes above 5 fall back to the first: 5 gives 20525, 6 gives 20521.
        const UINT command = kCaptureCommandBase + (mode <= 5 ? mode : 1);
        // Posted, not sent, so this handler returns before the command is carried out.
        if (g_shell.mainWindow) PostMessageW(g_shell.mainWindow, WM_COMMAND, MAKEWPARAM(command, 0), 0);
        return;
    }
    ShowMainWindow(true, (g_settings.Flags & FlagsBit::TrayIcon) != 0);
    if (g_shell.mainWindow) ForceForeground(g_shell.mainWindow, true);
}
