// The one current image that the preview, the effect chain and every output read, and the
// file it was last saved to or opened from. Both live for the whole run on the main thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/win32_handles.h"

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

struct CurrentFileRecord {
    std::wstring path;        // empty: none
    int32_t format = 0;       // 0 none, 1 BMP, 2 JPEG, 3 PNG, 4 GIF, 5 TIFF
    uint32_t formatFlags = 0; // the AutoFlags layout
    bool saved = false;
};

extern CurrentImageRecord CurrentImage;
extern CurrentFileRecord CurrentFile;

inline void ClearCurrentFile() { CurrentFile = CurrentFileRecord(); }
// Empties CurrentImage and CurrentFile; whoever shows them refreshes afterwards.
void DiscardCurrentImage();
