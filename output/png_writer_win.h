// PNG files from the program's pictures through our own writer: a Snapshot (or its 8-bit
// reduction) handed over in place, and a file that appears at its path only when it is
// complete.
#pragma once

#include <windows.h>

#include <string>

#include "imaging/snapshot_image_win.h"
#include "output/png_writer.h"

// The Snapshot's pixels as the writer reads them, in place: Bgr24 or Bgra32, bottom-up.
PngImage PngImageOf(const Snapshot& picture);

// Where a file write may be made to fail, so that tests can show that nothing is left.
enum class PngFileFault { None, FailWrite, BeforeRename };

// Writes image as a PNG at path (a wide path, any folder). The bytes go into a new file beside
// path that replaces it in one step once complete; on any failure that file is deleted and
// whatever was at path stays as it was.
bool WritePngFile(const PngImage& image, const std::wstring& path, PngFileFault fault = PngFileFault::None);

// SaveImage's PNG: the picture itself (24-bit RGB, or RGBA when it is Bgra32), or with
// eightBit its 256-colour reduction with the palette; a reduction that fails falls back to
// the full-colour picture.
bool WritePngPicture(const Snapshot& picture, bool eightBit, const std::wstring& path);
