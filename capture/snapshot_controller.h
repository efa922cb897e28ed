// The one way a capture is taken, the record a capture path fills, and the current image
// that the preview, the effect chain and every output read.
#pragma once

#include <windows.h>

#include <string>

#include "app/win32_handles.h"
#include "capture/capture_mode.h"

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

struct CurrentImageRecord {
    unique_hbitmap imageBitmap;
    unique_hrgn shape;
    unique_hcursor cursor;
    int cursorX = 0;
    int cursorY = 0;
    std::wstring title;
    std::wstring className;
    SYSTEMTIME captureTime = {};

    bool empty() const { return !imageBitmap; }
};

extern CurrentImageRecord CurrentImage;

// Captures in mode (0..4; anything else: the last mode). quiet is set only for the capture
// taken while the program starts: no sound, main window kept hidden. True when CurrentImage
// holds a new capture.
bool TakeSnapshot(int mode, bool quiet);
// Empties CurrentImage and CurrentFile and refreshes the status line.
void DiscardCurrentImage();
int LastCaptureMode();
void SetLastCaptureMode(int mode);
bool IsSnapshotBusy();

// Modes 0-2. A target that is not a window makes this capture a full-screen one.
bool CaptureScreenOrWindow(HWND target, int mode, CaptureResult& result);
