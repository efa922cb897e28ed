#include "app/capture_sequence_win.h"

#include "app/main_window_timers.h"
#include "app/shell.h"
#include "base/system_helpers_win.h"
#include "capture/current_image.h"
#include "output/save_win.h"
#include "settings/settings.h"

namespace {

int g_pendingCaptureMode = -1;

bool KeepTrayIcon() { return (g_settings.Flags & FlagsBit::TrayIcon) != 0; }

}  // namespace

void StartCapture(HWND mainWindow, int mode) {
    if (IsSnapshotBusy()) return;
    g_pendingCaptureMode = mode;
    ShowMainWindow(false, KeepTrayIcon());
    UINT delay = g_settings.Delay1 > 0 ? static_cast<UINT>(g_settings.Delay1) : 0;
    // Composition animates the hiding window; half the wait is enough there.
    if (IsCompositionEnabled()) delay /= 2;
    SetTimer(mainWindow, kCaptureTimer, delay, nullptr);
}

void OnCaptureTimer(HWND mainWindow) {
    KillTimer(mainWindow, kCaptureTimer);
    CaptureAndShow(g_pendingCaptureMode, false);
}

SnapshotOutcome CaptureAndShow(int mode, bool quiet) {
    const SnapshotOutcome outcome = TakeSnapshot(mode, quiet);
    ShowSnapshotOutcome(outcome, quiet);
    return outcome;
}

void ShowSnapshotOutcome(SnapshotOutcome outcome, bool quiet) {
    if (outcome == SnapshotOutcome::Busy) return;
    RefreshPreviewNow();
    UpdateStatusLine(false);
    const uint32_t flags = g_settings.Flags;
    const bool autoOutput = (flags & (FlagsBit::AutoCopy | FlagsBit::AutoSave)) != 0;
    const bool show = !quiet && !(autoOutput && (flags & FlagsBit::StayMinimized));
    ShowMainWindow(show, KeepTrayIcon());
    if (outcome == SnapshotOutcome::Captured) ArmAutoOutput(AutoOutputEvent::Captured);
}

void ArmAutoOutput(AutoOutputEvent event) {
    const uint32_t delay = AutoOutputDelayAfter(event);
    if (delay != 0 && g_shell.mainWindow) SetTimer(g_shell.mainWindow, kAutoOutputTimer, delay, nullptr);
}

void OnAutoSaveCommand() {
    if (ToggleAutoSave()) ArmAutoOutput(AutoOutputEvent::AutoSaveSwitchedOn);
}

void OnAutoCopyCommand() {
    if (ToggleAutoCopy()) ArmAutoOutput(AutoOutputEvent::AutoCopySwitchedOn);
}

void OnAutoOutputTimer(HWND mainWindow) {
    KillTimer(mainWindow, kAutoOutputTimer);
    AutoOutput(mainWindow);
    UpdateStatusLine(CurrentFile.saved);
}
