// The drawing library (GDI+, flat interface) as the program uses it: one owner per object
// kind, and the few operations that several units share (import of a bitmap handle, a
// picture over caller memory, an ARGB colour from a settings colour).
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <cstdint>
#include <vector>

#include "base/win32_handles.h"
#include "imaging/alpha_passes.h"

namespace gdiplus_close {
inline void Image(Gdiplus::GpImage* image) { Gdiplus::DllExports::GdipDisposeImage(image); }
inline void Bitmap(Gdiplus::GpBitmap* bitmap) { Gdiplus::DllExports::GdipDisposeImage(bitmap); }
inline void Graphics(Gdiplus::GpGraphics* graphics) { Gdiplus::DllExports::GdipDeleteGraphics(graphics); }
inline void Attributes(Gdiplus::GpImageAttributes* attributes) {
    Gdiplus::DllExports::GdipDisposeImageAttributes(attributes);
}
inline void Matrix(Gdiplus::GpMatrix* matrix) { Gdiplus::DllExports::GdipDeleteMatrix(matrix); }
inline void Region(Gdiplus::GpRegion* region) { Gdiplus::DllExports::GdipDeleteRegion(region); }
inline void Brush(Gdiplus::GpSolidFill* brush) { Gdiplus::DllExports::GdipDeleteBrush(brush); }
inline void Pen(Gdiplus::GpPen* pen) { Gdiplus::DllExports::GdipDeletePen(pen); }
inline void FontFamily(Gdiplus::GpFontFamily* family) { Gdiplus::DllExports::GdipDeleteFontFamily(family); }
inline void Font(Gdiplus::GpFont* font) { Gdiplus::DllExports::GdipDeleteFont(font); }
inline void StringFormat(Gdiplus::GpStringFormat* format) { Gdiplus::DllExports::GdipDeleteStringFormat(format); }
}  // namespace gdiplus_close

using unique_gpimage = Unique<Gdiplus::GpImage*, gdiplus_close::Image>;
using unique_gpbitmap = Unique<Gdiplus::GpBitmap*, gdiplus_close::Bitmap>;
using unique_gpgraphics = Unique<Gdiplus::GpGraphics*, gdiplus_close::Graphics>;
using unique_gpattributes = Unique<Gdiplus::GpImageAttributes*, gdiplus_close::Attributes>;
using unique_gpmatrix = Unique<Gdiplus::GpMatrix*, gdiplus_close::Matrix>;
using unique_gpregion = Unique<Gdiplus::GpRegion*, gdiplus_close::Region>;
using unique_gpbrush = Unique<Gdiplus::GpSolidFill*, gdiplus_close::Brush>;
using unique_gppen = Unique<Gdiplus::GpPen*, gdiplus_close::Pen>;
using unique_gpfontfamily = Unique<Gdiplus::GpFontFamily*, gdiplus_close::FontFamily>;
using unique_gpfont = Unique<Gdiplus::GpFont*, gdiplus_close::Font>;
using unique_gpstringformat = Unique<Gdiplus::GpStringFormat*, gdiplus_close::StringFormat>;

// The pixels of a device-dependent or device-independent bitmap, alpha ignored.
unique_gpbitmap ImportBitmapHandle(HBITMAP bitmap);

// The same picture as ImportBitmapHandle gives for a bottom-up 24- or 32-bit DIB section,
// but over the section's own bytes instead of a copy of them (a large capture saves a full
// pass); null for bitmaps that are no such section. The caller vouches for the row order:
// GetObject reports a top-down section like a bottom-up one. Valid while the section lives
// and is not changed.
unique_gpbitmap PictureOverBottomUpSection(HBITMAP bitmap);

// A new picture of the library's own memory; null when it cannot be allocated.
unique_gpbitmap CreatePicture(int32_t width, int32_t height, Gdiplus::PixelFormat format);

// Graphics drawing into a picture.
unique_gpgraphics GraphicsOnPicture(Gdiplus::GpBitmap* picture);

// Opaque ARGB of a 0x00BBGGRR settings colour.
constexpr Gdiplus::ARGB OpaqueArgb(uint32_t colorRef) {
    return 0xFF000000u | (colorRef & 0xFF) << 16 | (colorRef & 0xFF00) | (colorRef >> 16 & 0xFF);
}

// The rectangles that make up a region, in its own coordinates; none for a null or empty
// region.
std::vector<PictureRect> RegionRects(HRGN region);
