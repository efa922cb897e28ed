// The clipboard: the rendered picture out as a packed device-independent bitmap (CF_DIB), the
// current file's path out as Unicode text, and a packed bitmap in as the new current image,
// after the block has been checked.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "base/win32_handles.h"
#include "imaging/effects.h"

// "&Copy" and "Copy &Thumbnail" (thumbnail not null), also the automatic copy: renders the
// current image opaque, then empties the clipboard and puts the picture there under owner; with
// ClipboardPng, a picture that has transparency also goes there as "PNG" (clipboard_png_win.h).
// Nothing is touched when there is no picture. True when the clipboard holds it.
bool CopyPicture(HWND owner, const ThumbnailBox* thumbnail);

// "Copy Full Path": the current file's path as Unicode text; nothing without a path.
bool CopyPath(HWND owner);

// "&Paste": a CF_DIB picture that passes the checks becomes the current image (24-bit, no
// shape, no cursor, no current file). Anything else leaves the current image as it was. True
// when the current image changed; the caller refreshes what shows it.
bool PastePicture(HWND owner);

// bitmap as a packed DIB in movable memory: 40-byte header, colour table at 8 bits or fewer,
// rows; pictures above 8 bits become 24-bit. Null on any failure.
unique_hglobal PackDib(HBITMAP bitmap);

// A checked packed DIB turned into a new 24-bit bottom-up section of the same size; null
// when the block fails the checks or cannot be drawn.
unique_hbitmap BitmapFromPackedDib(const uint8_t* data, size_t size);
