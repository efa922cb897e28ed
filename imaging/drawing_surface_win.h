// A drawing surface on a Snapshot: a memory DC with the section selected (for GDI calls such
// as drawing icons) and a GDI+ graphics object writing straight into the section's bytes, so
// that alpha is written with source-over compositing on Bgra32 and nothing is copied back.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <cstdint>

#include "base/win32_handles.h"
#include "imaging/drawing_library_win.h"
#include "imaging/snapshot_image_win.h"

// A library picture over the Snapshot's own bytes (bottom-up rows as a negative stride from
// the top row), straight alpha and all: the library sees the same pixels an imported or ARGB
// copy would give, without copying the picture first. Valid while the Snapshot lives.
unique_gpbitmap PictureOverSection(const Snapshot& target);

class DrawingSurface {
public:
    explicit DrawingSurface(Snapshot& target);
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;
    ~DrawingSurface() = default;

    bool ok() const { return graphics_ && select_.ok(); }
    HDC dc() const { return dc_.get(); }
    Gdiplus::GpGraphics* graphics() const { return graphics_.get(); }

    // Opaque canvases take the background colour with alpha 255, the others all zero. Done on
    // the bytes: the library's clear of a large picture costs far more and gives the same.
    void Clear(bool opaque, uint32_t backgroundColorRef);
    // Finishes pending library drawing so that GDI calls and byte passes see it; after GDI
    // drawing, GdiFlush does the same in the other direction.
    void Flush();

private:
    Snapshot& target_;
    unique_hdc dc_;
    SelectGuard select_;
    unique_gpbitmap bitmap_;
    unique_gpgraphics graphics_;
};
