/*
 * Turns a canvas by drawing it once, through a world transform, onto a new picture. The size of
 * the turned bounding box is settled first, then the target is created and cleared, and the
 * transform is set before the draw. Any early failure returns null, and the canvas is gone either
 * way.
 */
#include "imaging/rotation_win.h"

#include "imaging/drawing_library_win.h"
#include "imaging/drawing_surface_win.h"
#include "imaging/effect_geometry.h"

using namespace Gdiplus::DllExports;

std::unique_ptr<Snapshot> RotateSnapshot(std::unique_ptr<Snapshot> canvas, float cosR, float sinR, uint32_t bgColor,
                                         bool resized, int32_t interpolation, int32_t rowsBelow) {
    if (!canvas || canvas->empty()) return nullptr;
    const int32_t width = canvas->width;
    const int32_t height = canvas->height;
    const SnapshotFormat format = canvas->format;
    int32_t turnedWidth = 0;
    int32_t turnedHeight = 0;
    if (!RotatedSize(width, height, cosR, sinR, turnedWidth, turnedHeight)) return nullptr;

    // The canvas must outlive the picture over its bytes; both go when the turn is drawn.
    unique_gpbitmap source = PictureOverSection(*canvas);
    if (!source) return nullptr;

    auto turned = std::make_unique<Snapshot>();
    // Subtracting from INT32_MAX keeps the height sum from overflowing. If the taller picture
    // cannot be had, the same object is created again at the turned height alone.
    const bool roomBelow = rowsBelow > 0 && rowsBelow <= INT32_MAX - turnedHeight &&
                           turned->Create(turnedWidth, turnedHeight + rowsBelow, format);
    if (!roomBelow && !turned->Create(turnedWidth, turnedHeight, format)) return nullptr;
    {
        // The block ends the surface's life, after its Flush, before turned goes to the caller.
        DrawingSurface surface(*turned);
        if (!surface.ok()) return nullptr;
        surface.Clear(format == SnapshotFormat::Bgr24, bgColor);
        Gdiplus::GpGraphics* graphics = surface.graphics();
        const RotationTransform t = RotationTransformOf(cosR, sinR, width, height);
        Gdiplus::GpMatrix* matrix = nullptr;
        if (GdipCreateMatrix2(t.m11, t.m12, t.m21, t.m22, t.dx, t.dy, &matrix) == Gdiplus::Ok) {
            // GDI+ copies the matrix into the graphics, so owner may go out of scope before the
            // draw.
            unique_gpmatrix owner(matrix);
            GdipSetWorldTransform(graphics, matrix);
        }
        if (resized) GdipSetInterpolationMode(graphics, static_cast<Gdiplus::InterpolationMode>(interpolation));
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        // Both rectangles are the whole canvas at its own size, so the world transform alone turns
        // and places the picture.
        GdipDrawImageRectRect(graphics, source.get(), 0, 0, w, h, 0, 0, w, h, Gdiplus::UnitPixel, nullptr, nullptr,
                              nullptr);
        surface.Flush();
    }
    return turned;
}
