/*
 * Drives a capture by timers, so the message loop keeps running while the program waits.
 * StartCapture hides the program and arms the capture timer, or first the countdown timer, whose
 * handler arms the capture timer when the count runs out. OnCaptureTimer then goes through
 * CaptureAndShow to ShowSnapshotOutcome, which brings the window back and may arm the automatic
 * output. g_sequence carries the count and the hide delay from one timer message to the next.
 */
#include "app/capture_sequence_win.h"

#include <cwchar>

#include "app/main_window_timers.h"
#include "app/shell.h"
#include "app/tray_icon_win.h"
#include "base/system_helpers_win.h"
#include "capture/countdown.h"
#include "capture/countdown_win.h"
#include "capture/current_image.h"
#include "output/save_win.h"
#include "settings/settings.h"

namespace {

// The countdown of a delayed capture (kNoCountdown when none runs) and the hide delay of the
// sequence that started it.
struct CaptureSequence {
    int32_t countdown = kNoCountdown;
    // In milliseconds. Set when the program is hidden and used later, possibly after a whole
    // countdown.
    uint32_t hideDelay = 0;
};
CaptureSequence g_sequence;

bool KeepTrayIcon() { return (g_settings.Flags & FlagsBit::TrayIcon) != 0; }

// The task bar, the desktop or nothing in front: an application or window capture would
// take those, so the topmost application window is brought forward first.
bool ForegroundIsNoApplication() {
    const HWND foreground = GetForegroundWindow();
    if (!foreground || foreground == GetShellWindow()) return true;
    wchar_t className[32] = {};
    // A longer class name is cut to 31 characters and so cannot match by accident; a failed call
    // leaves the name empty, which counts as an application.
    GetClassNameW(foreground, className, 32);
    return wcscmp(className, L"Shell_TrayWnd") == 0 && GetWindowTextLengthW(foreground) == 0;
}

// Setting a timer id that is already running replaces it, so repeated requests do not pile up.
void StartCaptureTimer(HWND mainWindow) { SetTimer(mainWindow, kCaptureTimer, g_sequence.hideDelay, nullptr); }

}  // namespace

void StartCapture(HWND mainWindow, int mode) {
    if (IsSnapshotBusy()) return;
    if (IsCaptureMode(mode)) SetLastCaptureMode(CaptureModeOf(mode));
    KillTimer(mainWindow, kCaptureTimer);
    KillTimer(mainWindow, kCountdownTimer);
    // A second request during the countdown skips the rest of it.
    if (g_sequence.countdown != kNoCountdown) {
        HideCountdown();
        g_sequence.countdown = kNoCountdown;
        // The window is already hidden, and the hide delay worked out by the first request is used
        // again.
        StartCaptureTimer(mainWindow);
        return;
    }
    if (g_shell.launch.flags & LaunchBit::TaskbarSwitch) {
        // The bit is used up here, so one request switches the foreground once.
        g_shell.launch.flags &= ~LaunchBit::TaskbarSwitch;
        FocusTopmostApplicationWindow(mainWindow);
    }
    // Nothing of the program is on the screen: no reason to wait.
    if (!IsWindowVisible(mainWindow) && !IsTrayIconShown()) {
        // A mode given by the caller was stored above, so -1 stands for it here.
        CaptureAndShow(-1, false);
        return;
    }
    // Must come before the foreground test below, since hiding the active window hands the
    // foreground to another one.
    ShowOrHideMainWindow(false, false, false);
    // Composition animates the hiding window; half the wait is enough there.
    g_sequence.hideDelay = HideDelay(g_settings.Delay1, IsCompositionEnabled());
    const CaptureMode current = LastCaptureMode();
    if ((current == CaptureMode::Application || current == CaptureMode::Window) && ForegroundIsNoApplication()) {
        FocusTopmostApplicationWindow(mainWindow);
    }
    if (!(g_settings.Flags & FlagsBit::DelayedCapture)) {
        StartCaptureTimer(mainWindow);
        return;
    }
    const CountdownStart start =
        StartCountdown(g_settings.Delay2, (g_settings.Flags & FlagsBit::NoCountdown) == 0);
    // OnCountdownTimer counts on from this value, and a second StartCapture reads it to see that a
    // countdown is running.
    g_sequence.countdown = start.counter;
    SetTimer(mainWindow, kCountdownTimer, start.intervalMs, nullptr);
    if (start.display) ShowCountdown(start.counter);
}

void OnCountdownTimer(HWND mainWindow) {
    const int32_t next = CountdownAfterTick(g_sequence.countdown);
    g_sequence.countdown = next;
    if (next == kNoCountdown) {
        HideCountdown();
        KillTimer(mainWindow, kCountdownTimer);
        // The hide delay still follows the count, which leaves the countdown display time to go
        // from the screen.
        StartCaptureTimer(mainWindow);
        return;
    }
    ShowCountdown(next);
}

bool IsCountdownRunning() { return g_sequence.countdown != kNoCountdown; }

void OnCaptureTimer(HWND mainWindow) {
    // A window timer repeats until it is killed; this one is meant to fire once.
    KillTimer(mainWindow, kCaptureTimer);
    CaptureAndShow(-1, false);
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
    // StayMinimized counts only together with AutoCopy or AutoSave: with AutoSave and
    // StayMinimized the window stays away, with StayMinimized alone it comes back.
    const bool show = !quiet && !(autoOutput && (flags & FlagsBit::StayMinimized));
    ShowMainWindow(show, KeepTrayIcon());
    if (outcome == SnapshotOutcome::Captured) ArmAutoOutput(AutoOutputEvent::Captured);
}

// A new event restarts the wait, so several quick changes lead to one output after the last. A
// delay of 0 leaves a pending firing as it is.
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
    // Stopped before the output starts, so that it cannot fire again while saving or copying is
    // under way.
    KillTimer(mainWindow, kAutoOutputTimer);
    AutoOutput(mainWindow);
    UpdateStatusLine(CurrentFile.saved);
}
