// "&Open Image...": the open dialog and the loader that makes an image file the current
// image, composed onto the background colour, with its format and options as the current
// file so that "&Save" writes it back the same way.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/win32_handles.h"

struct DecodedImage {
    unique_hbitmap bitmap;  // opaque: transparent parts composed onto the background
    int32_t format = 0;     // 1 to 5, or 0 for any other format the system decodes
    uint32_t options = 0;   // 0x02000055 palettised 8-bit, 0x01000055 32-bit alpha, else 0x55
};

// Decodes the file without touching the current image. False for a file that cannot be read
// or decoded, or a picture too large to hold.
bool DecodeImageFile(const std::wstring& path, uint32_t backgroundColorRef, DecodedImage& decoded);

// Makes the file the current image and the current file (not saved); on failure shows
// "Failed to load image file. ..." over owner and keeps the current image. True when the
// current image changed; the caller refreshes what shows it.
bool LoadImageFile(HWND owner, const std::wstring& path);

// The open dialog (explorer style, the file must exist, owned by owner, starting in the last
// save folder when it exists); the chosen path, or empty when cancelled.
std::wstring AskForImageFile(HWND owner);
// The same dialog starting in folder (the system's choice when that folder does not exist).
std::wstring AskForImageFileIn(HWND owner, const std::wstring& folder);

// The "&Open Image..." command: AskForImageFile, then LoadImageFile. True when the current
// image changed.
bool OpenImageCommand(HWND owner);
