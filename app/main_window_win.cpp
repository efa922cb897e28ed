// The main window (dialog 100): start-up action, showing and hiding, status line and the
// capture button. The full window (preview, effect switches, menus) grows around this.
#include <windows.h>

#include <cwchar>

#include "app/about_box_win.h"
#include "app/capture_sequence_win.h"
#include "app/main_window_timers.h"
#include "app/shell.h"
#include "base/system_helpers_win.h"
#include "base/visual_styles_win.h"
#include "capture/backdrop_win.h"
#include "capture/capture_templates_win.h"
#include "capture/current_image.h"
#include "imaging/effects.h"
#include "output/clipboard_win.h"
#include "output/open_image_win.h"
#include "output/print_win.h"
#include "output/save_win.h"
#include "resources/command_ids.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/settings.h"

namespace {

// The preview pane keeps this much room around the thumbnail.
constexpr int kThumbnailMargin = 18;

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
            FocusTopmostApplicationWindow(g_shell.mainWindow);
        }
        // Mode numbers above 5 (several options OR-ed) capture in the last mode.
        CaptureAndShow(static_cast<int>(modeNumber) - 1, true);
    } else if (g_settings.Flags & FlagsBit::CaptureAtStart) {
        CaptureAndShow(-1, true);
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

void OnTimer(HWND window, UINT_PTR id) {
    if (id == kPostInitTimer) {
        KillTimer(window, id);
        SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
        if (!(g_shell.launch.flags & LaunchBit::StartMinimized)) ShowWindow(window, SW_SHOW);
    } else if (id == kCaptureTimer) {
        OnCaptureTimer(window);
    } else if (id == kAutoOutputTimer) {
        OnAutoOutputTimer(window);
    } else {
        KillTimer(window, id);
    }
}

// The current image changed under the window: the preview and the status line follow.
void ShowNewImage(bool changed) {
    if (!changed) return;
    RefreshPreviewNow();
    UpdateStatusLine(false);
}

// A save that wrote the file shows it as the current, saved file.
void ShowSaveOutcome(bool saved) {
    if (saved) UpdateStatusLine(true);
}

void OnCommand(HWND window, UINT id) {
    if (id >= CommandId::CaptureFirst && id <= CommandId::CaptureLast) {
        StartCapture(window, static_cast<int>(id - CommandId::CaptureFirst));
        return;
    }
    const ThumbnailBox thumbnail = PreviewThumbnailBox();
    switch (id) {
        case IDC_NEW_SNAPSHOT: StartCapture(window, -1); break;
        case IDC_SAVE:
        case CommandId::SaveAs: ShowSaveOutcome(SaveAsCommand(window, nullptr)); break;
        case CommandId::Save: ShowSaveOutcome(SaveCommand(window)); break;
        case CommandId::SaveThumbnailAs: ShowSaveOutcome(SaveAsCommand(window, &thumbnail)); break;
        case CommandId::Copy: CopyPicture(window, nullptr); break;
        case CommandId::CopyThumbnail: CopyPicture(window, &thumbnail); break;
        case CommandId::Paste: ShowNewImage(PastePicture(window)); break;
        case CommandId::CopyFullPath: CopyPath(window); break;
        case CommandId::Print: PrintCommand(window, true); break;
        case CommandId::PrintNow: PrintCommand(window, false); break;
        case CommandId::PageSetup: PageSetupCommand(window); break;
        case CommandId::About: ShowAboutBox(window); break;
        case CommandId::AutoSave: OnAutoSaveCommand(); break;
        case CommandId::AutoCopy: OnAutoCopyCommand(); break;
        case CommandId::IncludeCursor:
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
    return CreateDialogParamW(g_process.module, MAKEINTRESOURCEW(IDD_MAIN), owner, MainDialogProc, 0);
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
    if (FillCurrentImageParams(nullptr, false, params) && PredictOutputSize(params, width, height)) {
        wchar_t size[64];
        std::swprintf(size, 64, L"%d x %d", width, height);
        text = text.empty() ? std::wstring(size) : text + L" (" + size + L")";
    }
    SetDlgItemTextW(g_shell.mainWindow, IDC_STATUS, text.c_str());
}

void RefreshPreviewNow() {
    if (g_shell.mainWindow) InvalidateRect(GetDlgItem(g_shell.mainWindow, IDC_PREVIEW), nullptr, TRUE);
}

ThumbnailBox PreviewThumbnailBox() {
    ThumbnailBox box;
    const HWND pane = g_shell.mainWindow ? GetDlgItem(g_shell.mainWindow, IDC_PREVIEW) : nullptr;
    RECT client = {};
    if (!pane || !GetClientRect(pane, &client)) return box;
    box.width = client.right - client.left - kThumbnailMargin;
    box.height = client.bottom - client.top - kThumbnailMargin;
    return box;
}
