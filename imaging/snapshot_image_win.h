// Snapshot: the program's own raster. A device-independent section that GDI and GDI+ can
// draw into and the pixel passes can read and write byte by byte: rows bottom-up, Bgra32
// (straight alpha) or Bgr24. Every picture the effect chain hands out is one; whoever
// receives it owns it (std::unique_ptr), and the destructor releases the section.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <cstdint>

#include "imaging/drawing_library_win.h"
#include "imaging/pixel_view.h"

struct Snapshot {
    HBITMAP section = nullptr;
    uint8_t* pixels = nullptr;  // owned by the section
    SnapshotFormat format = SnapshotFormat::Bgra32;
    int32_t width = 0;
    int32_t height = 0;

    Snapshot() = default;
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot() { Release(); }

    bool empty() const { return section == nullptr; }
    int32_t Stride() const { return static_cast<int32_t>(RowStride(width, format)); }
    PixelView View() const;

    // Releases any current section, then allocates a bottom-up section of the size and
    // format. The contents are undefined. False, leaving the record empty, when the size is
    // not positive or the section cannot be made.
    bool Create(int32_t width, int32_t height, SnapshotFormat format);
    void Release();

    // Draws icon into an already created Bgra32 record of the wanted size. An icon without
    // alpha gets it from its mask when that mask is 16 x 16; other masks leave alpha 0.
    // False (and the record released) when the icon cannot be drawn.
    bool LoadIcon(HICON icon);

    // rect in picture coordinates, clipped to the picture; Bgra32 only (see alpha_passes.h).
    void SaveAlpha(const RECT& rect, uint8_t* buffer) const;
    void RestoreAlpha(const RECT& rect, const uint8_t* buffer);

    // A top-down 32-bit ARGB picture with the same bytes, straight alpha unchanged; null for
    // Bgr24 records or when the picture cannot be allocated.
    unique_gpbitmap ToArgbPicture() const;

    // An 8-bit bottom-up section with a learned 256-colour palette (Bgr24 records only);
    // null when the reduction or the section fails. The caller owns the bitmap.
    unique_hbitmap ReduceTo8Bit() const;
};
