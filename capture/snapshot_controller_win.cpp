#include "capture/snapshot_controller.h"

#include <mmsystem.h>

#include "app/shell.h"
#include "capture/capture_templates_win.h"
#include "output/current_file.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

CurrentImageRecord CurrentImage;

namespace {

constexpr UINT_PTR kAutoOutputTimer = 654;

bool g_busy = false;
int g_lastMode = -1;  // read from Flags on first use

bool CaptureObject(CaptureResult&) { return false; }  // selection modes are not built yet
bool CaptureRegion(CaptureResult&) { return false; }

bool RunCapturePath(int mode, CaptureResult& result) {
    // The main window selects the template when it starts; a capture before that needs one too.
    EnsureCaptureTemplateSelected();
    if (mode == Object || mode == Region) {
        // The selection dialogs must follow the pointer without lag.
        const DWORD previousClass = GetPriorityClass(GetCurrentProcess());
        const bool raise = previousClass != HIGH_PRIORITY_CLASS;
        if (raise) SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
        ScopeExit restore([&] {
            if (raise) SetPriorityClass(GetCurrentProcess(), previousClass);
        });
        return mode == Object ? CaptureObject(result) : CaptureRegion(result);
    }
    return CaptureScreenOrWindow(GetForegroundWindow(), mode, result);
}

void PlayShutterSound() {
    PlaySoundW(MAKEINTRESOURCEW(IDW_SHUTTER), g_shell.module, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT);
}

}  // namespace

int LastCaptureMode() {
    if (g_lastMode < 0) g_lastMode = static_cast<int>(StartModeOf(g_settings.Flags));
    return g_lastMode;
}

void SetLastCaptureMode(int mode) {
    if (IsCaptureMode(mode)) g_lastMode = mode;
}

bool IsSnapshotBusy() { return g_busy; }

void DiscardCurrentImage() {
    CurrentImage = CurrentImageRecord();
    ClearCurrentFile();
    UpdateStatusLine(false);
}

bool TakeSnapshot(int mode, bool quiet) {
    if (g_busy) return false;
    g_busy = true;
    ScopeExit clearBusy([] { g_busy = false; });

    if (IsCaptureMode(mode)) {
        g_lastMode = mode;
    } else {
        mode = LastCaptureMode();
    }
    DiscardCurrentImage();

    CaptureResult result;
    result.fillColor = g_settings.BgColor;
    const bool captured = RunCapturePath(mode, result);

    if (captured) {
        if (!quiet && (g_settings.Flags & FlagsBit::PlaySound)) PlayShutterSound();
        CurrentImage.imageBitmap = std::move(result.imageBitmap);
        CurrentImage.shape = std::move(result.shape);
        CurrentImage.cursor = std::move(result.cursor);
        CurrentImage.cursorX = result.cursorX;
        CurrentImage.cursorY = result.cursorY;
        CurrentImage.title = result.title;
        CurrentImage.className = result.className;
        GetLocalTime(&CurrentImage.captureTime);
    }

    RefreshPreviewNow();
    ClearCurrentFile();
    UpdateStatusLine(false);

    const uint32_t flags = g_settings.Flags;
    const bool autoOutput = (flags & (FlagsBit::AutoCopy | FlagsBit::AutoSave)) != 0;
    const bool show = !quiet && !(autoOutput && (flags & FlagsBit::StayMinimized));
    ShowMainWindow(show, (flags & FlagsBit::TrayIcon) != 0);

    if (captured && autoOutput && g_shell.mainWindow) SetTimer(g_shell.mainWindow, kAutoOutputTimer, 100, nullptr);
    return captured;
}
