#include "imaging/contour.h"

#include "imaging/shadow_pixels.h"

bool ComputeContourMargins(int32_t outline, CanvasMargins& margins) {
    margins = CanvasMargins();
    const int64_t both = 2 * static_cast<int64_t>(outline);
    if (both > INT32_MAX || both < INT32_MIN) return false;
    margins.padLeft = margins.padTop = static_cast<float>(outline);
    margins.extraW = margins.extraH = static_cast<int32_t>(both);
    return true;
}

void DrawContour(const PixelView& canvas, const PictureRect* shapeRects, size_t count, uint32_t outColor,
                 int32_t outline) {
    // The four diagonal copies together add a band of o pixels around the shape, with square
    // corners on a rectangle and following the outline elsewhere.
    const uint32_t pixel = PixelFromColorRef(outColor, 255);
    const int64_t o = outline;
    const int64_t offsets[4][2] = {{-o, -o}, {o, -o}, {o, o}, {-o, o}};
    for (const auto& offset : offsets)
        FillShapeRects(canvas, shapeRects, count, offset[0], offset[1], pixel, PictureRect{}, FillMode::Replace);
}
