// The main window (dialog 100): start-up action, showing and hiding, status line and the
// capture button. The full window (preview, effect switches, menus) grows around this.
#include <windows.h>

#include <cwchar>

#include "app/shell.h"
#include "app/system_helpers_win.h"
#include "app/visual_styles_win.h"
#include "capture/backdrop_win.h"
#include "capture/capture_templates_win.h"
#include "capture/snapshot_controller.h"
#include "imaging/effects.h"
#include "output/clipboard_win.h"
#include "output/current_file.h"
#include "output/save_win.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/settings.h"

namespace {

constexpr UINT_PTR kPostInitTimer = 0xBADABAB;
constexpr UINT_PTR kCaptureTimer = 432;
constexpr UINT_PTR kAutoOutputTimer = 654;
constexpr UINT kCaptureCommandFirst = 20521;
constexpr UINT kCaptureCommandLast = 20525;

int g_pendingCaptureMode = -1;

void OnReloadTexts(HWND window) {
    SetDlgItemTextW(window, IDC_NEW_SNAPSHOT, GetText(StringId::NewSnapshot).c_str());
    SetDlgItemTextW(window, IDC_SAVE, GetText(StringId::SaveButton).c_str());
    SetDlgItemTextW(window, IDC_CLOSE, GetText(StringId::CloseButton).c_str());
}

void CenterOnPrimaryScreen(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    g_settings.MainPosX = left;
    g_settings.MainPosY = top;
}

void ApplyTopmost(HWND window) {
    const HWND order = (g_settings.Flags & FlagsBit::AlwaysOnTop) ? HWND_TOPMOST : HWND_NOTOPMOST;
    SetWindowPos(window, order, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void RunStartUpAction() {
    const uint32_t flags = g_shell.launch.flags;
    const uint32_t modeNumber = flags & LaunchBit::ModeNumberMask;
    if (flags & LaunchBit::StartMinimized) {
        RefreshPreviewNow();
    } else if (modeNumber != 0) {
        if (flags & LaunchBit::TaskbarSwitch) {
            g_shell.launch.flags &= ~LaunchBit::TaskbarSwitch;
            FocusTopmostApplicationWindow();
        }
        // Mode numbers above 5 (several options OR-ed) capture in the last mode.
        TakeSnapshot(static_cast<int>(modeNumber) - 1, true);
    } else if (g_settings.Flags & FlagsBit::CaptureAtStart) {
        TakeSnapshot(-1, true);
    } else {
        RefreshPreviewNow();
    }
}

INT_PTR OnInitDialog(HWND window) {
    g_shell.mainWindow = window;
    LoadVisualStyles(window);
    SetWindowIcons(window);
    EnableTabPageTexture(window);
    SetWindowTextW(window, L"Vistrel Screenshot Studio v3.5");
    OnReloadTexts(window);
    CenterOnPrimaryScreen(window);
    if (IsVistaLevel()) StartBackdropThread();
    SelectCaptureTemplate();
    RunStartUpAction();
    ApplyTopmost(window);
    SetTimer(window, kPostInitTimer, 10, nullptr);
    return FALSE;
}

// Hides the program, waits for the screen to settle, then captures.
void StartCapture(HWND window, int mode) {
    if (IsSnapshotBusy()) return;
    g_pendingCaptureMode = mode;
    ShowMainWindow(false, (g_settings.Flags & FlagsBit::TrayIcon) != 0);
    UINT delay = g_settings.Delay1 > 0 ? static_cast<UINT>(g_settings.Delay1) : 0;
    if (IsCompositionEnabled()) delay /= 2;
    SetTimer(window, kCaptureTimer, delay, nullptr);
}

void OnTimer(HWND window, UINT_PTR id) {
    KillTimer(window, id);
    if (id == kPostInitTimer) {
        SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
        if (!(g_shell.launch.flags & LaunchBit::StartMinimized)) ShowWindow(window, SW_SHOW);
    } else if (id == kCaptureTimer) {
        TakeSnapshot(g_pendingCaptureMode, false);
    } else if (id == kAutoOutputTimer) {
        OnAutoOutputTimer();
    }
}

// Commands of the menus and accelerators that already have their handlers.
enum Command : UINT {
    CommandSave = 20303,
    CommandSaveAs = 20304,
    CommandSaveThumbnailAs = 20305,
    CommandCopy = 20351,
    CommandCopyThumbnail = 20352,
    CommandPaste = 20353,
    CommandCopyFullPath = 20370,
    CommandAutoSave = 20401,
    CommandAutoCopy = 20402,
    CommandIncludeCursor = 20441,
};

void OnCommand(HWND window, UINT id) {
    if (id >= kCaptureCommandFirst && id <= kCaptureCommandLast) {
        StartCapture(window, static_cast<int>(id - kCaptureCommandFirst));
        return;
    }
    switch (id) {
        case IDC_NEW_SNAPSHOT: StartCapture(window, -1); break;
        case IDC_SAVE:
        case CommandSaveAs: SaveAsCommand(false); break;
        case CommandSave: SaveCommand(); break;
        case CommandSaveThumbnailAs: SaveAsCommand(true); break;
        case CommandCopy: CopyPicture(false); break;
        case CommandCopyThumbnail: CopyPicture(true); break;
        case CommandPaste: PastePicture(); break;
        case CommandCopyFullPath: CopyPath(); break;
        case CommandAutoSave: ToggleAutoSave(); break;
        case CommandAutoCopy: ToggleAutoCopy(); break;
        case CommandIncludeCursor:
            g_settings.Flags ^= FlagsBit::IncludeCursor;
            UpdateStatusLine(false);
            break;
        case IDC_CLOSE:
        case IDCANCEL: DestroyWindow(window); break;
        default: break;
    }
}

void OnDestroy() {
    g_shell.mainWindow = nullptr;
    // Closing the main window ends the program: the owner posts the quit message. The owner
    // destroys its owned windows first, which brings us back here; the flag stops that loop.
    if (g_shell.ownerWindow && !g_shell.ending) {
        g_shell.ending = true;
        DestroyWindow(g_shell.ownerWindow);
    }
}

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog(window);
        case WM_TIMER: OnTimer(window, wParam); return TRUE;
        case WM_COMMAND: OnCommand(window, LOWORD(wParam)); return TRUE;
        case WM_CLOSE: DestroyWindow(window); return TRUE;
        case WM_DESTROY: OnDestroy(); return TRUE;
        case kReloadTexts: OnReloadTexts(window); return TRUE;
        case WM_THEMECHANGED:
            EnableTabPageTexture(window);
            ThemeChanged(window);
            SelectCaptureTemplate();
            return TRUE;
        default: return FALSE;
    }
}

}  // namespace

HWND CreateMainWindow(HWND owner) {
    return CreateDialogParamW(g_shell.module, MAKEINTRESOURCEW(IDD_MAIN), owner, MainDialogProc, 0);
}

void ShowMainWindow(bool show, bool keepTrayIcon) {
    (void)keepTrayIcon;  // the notification icon joins with the capture sequence
    const HWND window = g_shell.mainWindow;
    if (!window) return;
    if (!show) {
        if (IsWindowVisible(window)) {
            RECT rect;
            GetWindowRect(window, &rect);
            g_settings.MainPosX = rect.left;
            g_settings.MainPosY = rect.top;
        }
        ShowWindow(window, SW_HIDE);
        return;
    }
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
}

void UpdateStatusLine(bool saved) {
    CurrentFile.saved = saved;
    if (!g_shell.mainWindow) return;
    std::wstring text;
    if (!CurrentImage.empty() && !CurrentFile.path.empty()) {
        const size_t slash = CurrentFile.path.find_last_of(L'\\');
        text = CurrentFile.path.substr(slash == std::wstring::npos ? 0 : slash + 1);
        if (!saved && !text.empty()) text += L'*';
    }
    // The size a full-size opaque render with the current effects would have.
    EffectParams params;
    int width = 0;
    int height = 0;
    if (FillCurrentImageParams(false, false, params) && PredictOutputSize(params, width, height)) {
        wchar_t size[64];
        std::swprintf(size, 64, L"%d x %d", width, height);
        text = text.empty() ? std::wstring(size) : text + L" (" + size + L")";
    }
    SetDlgItemTextW(g_shell.mainWindow, IDC_STATUS, text.c_str());
}

void RefreshPreviewNow() {
    if (g_shell.mainWindow) InvalidateRect(GetDlgItem(g_shell.mainWindow, IDC_PREVIEW), nullptr, TRUE);
}
