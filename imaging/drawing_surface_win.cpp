/*
 * Lets GDI and GDI+ draw on the same section bytes. The constructor builds a chain of DC,
 * selection, picture and graphics, and a failed link leaves graphics_ empty, which ok() reports
 * and Clear and Flush turn into no action.
 */
#include "imaging/drawing_surface_win.h"

#include "imaging/alpha_passes.h"

using namespace Gdiplus::DllExports;

unique_gpbitmap PictureOverSection(const Snapshot& target) {
    if (target.empty()) return unique_gpbitmap();
    const int32_t stride = target.Stride();
    uint8_t* topRow = target.pixels + static_cast<ptrdiff_t>(target.height - 1) * stride;
    const Gdiplus::PixelFormat format =
        target.format == SnapshotFormat::Bgr24 ? PixelFormat24bppRGB : PixelFormat32bppARGB;
    Gdiplus::GpBitmap* picture = nullptr;
    if (GdipCreateBitmapFromScan0(target.width, target.height, -stride, format, topRow, &picture) != Gdiplus::Ok) {
        return unique_gpbitmap();
    }
    return unique_gpbitmap(picture);
}

// The initialisers rely on the declaration order in the class: select_ uses dc_. Destruction runs
// backwards, so the graphics go before their picture and the selection before its DC.
DrawingSurface::DrawingSurface(Snapshot& target)
    : target_(target),
      dc_(target.empty() ? nullptr : CreateCompatibleDC(nullptr)),
      select_(dc_.get(), dc_ ? target.section : nullptr) {
    if (!select_.ok()) return;
    bitmap_ = PictureOverSection(target);
    graphics_ = GraphicsOnPicture(bitmap_.get());
}

void DrawingSurface::Clear(bool opaque, uint32_t backgroundColorRef) {
    if (!graphics_) return;
    // Pending library drawing must reach the bytes first, or it could land on top of the cleared
    // canvas.
    Flush();
    FillPixels(target_.View(), opaque ? PixelFromColorRef(backgroundColorRef, 0xFF) : 0);
}

void DrawingSurface::Flush() {
    if (graphics_) GdipFlush(graphics_.get(), Gdiplus::FlushIntentionSync);
}
