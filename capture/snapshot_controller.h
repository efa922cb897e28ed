// The one way a capture is taken, the record a capture path fills, and the current image
// that the preview, the effect chain and every output read.
#pragma once

#include <windows.h>

#include <string>

#include "base/win32_handles.h"
#include "capture/capture_mode.h"
#include "capture/current_image.h"

// Titles and class names are read into 64-character buffers.
constexpr int kCaptureNameCapacity = 64;

struct CaptureResult {
    unique_hbitmap imageBitmap;  // device-dependent, no meaningful alpha
    unique_hrgn shape;           // bitmap coordinates; null = the whole rectangle
    COLORREF fillColor = 0xFFFFFF;
    unique_hcursor cursor;       // private copy of the cursor shown at capture time
    int cursorX = 0;             // hot spot relative to the capture rectangle
    int cursorY = 0;
    std::wstring title;
    std::wstring className;
};

enum class SnapshotOutcome {
    Busy,      // another capture is running: nothing was touched
    Failed,    // the current image and file were emptied and no picture came
    Captured,  // CurrentImage holds the new capture, CurrentFile is empty
};

// Captures in mode (0..4; anything else: the last mode). quiet is set only for the capture
// taken while the program starts: no sound. The caller shows the outcome (preview, status
// line, main window, automatic output).
SnapshotOutcome TakeSnapshot(int mode, bool quiet);
inline SnapshotOutcome TakeSnapshot(CaptureMode mode, bool quiet) { return TakeSnapshot(ModeNumber(mode), quiet); }
CaptureMode LastCaptureMode();
void SetLastCaptureMode(CaptureMode mode);
bool IsSnapshotBusy();
// Called while a snapshot is busy, right before its capture path runs: the point where the
// selection modes' message loops let other requests in. Tests set it to try a nested capture;
// null (the default) calls nothing.
void SetSnapshotBusyObserver(void (*observer)());

// FullScreen, Application or Window. A target that is not a window makes this capture a
// full-screen one.
bool CaptureScreenOrWindow(HWND target, CaptureMode mode, CaptureResult& result);
