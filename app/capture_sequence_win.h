// The way from a capture request to the picture on screen: hide the program, wait for the
// screen to settle, take the snapshot, then show what came of it.
#pragma once

#include <windows.h>

#include "capture/snapshot_controller.h"
#include "output/save_rules.h"

// New Snapshot: hides the program and arms the capture timer after the hide delay, or first
// the countdown of a delayed capture; during a countdown it skips the rest of it. Captures at
// once when nothing of the program is on the screen. mode -1 is the last mode. Nothing while a
// capture is running.
void StartCapture(HWND mainWindow, int mode);
// The countdown timer's handler: the next number, or the capture timer when the count ran out.
void OnCountdownTimer(HWND mainWindow);
bool IsCountdownRunning();
// The capture timer's handler.
void OnCaptureTimer(HWND mainWindow);
// Takes a snapshot now (the start-up capture, quiet) and shows its outcome.
SnapshotOutcome CaptureAndShow(int mode, bool quiet);
// After a snapshot attempt: the preview and status line show the new image (or none), the
// main window comes back unless the settings keep it away, and a capture arms the automatic
// output.
void ShowSnapshotOutcome(SnapshotOutcome outcome, bool quiet);

// Arms the automatic-output timer for what happened, replacing a pending firing; nothing
// when the event does not call for it.
void ArmAutoOutput(AutoOutputEvent event);
// "Auto &Save" and "Auto &Copy": flip the setting and arm the automatic output when it went on.
void OnAutoSaveCommand();
void OnAutoCopyCommand();
// The automatic-output timer's handler: stops the timer, saves and copies as the settings
// say, and shows the outcome in the status line.
void OnAutoOutputTimer(HWND mainWindow);
