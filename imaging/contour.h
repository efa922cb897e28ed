// The contour effect: a solid band of OutColor, Outline pixels wide, around the window shape.
// It is drawn on the canvas after the shadow (which it covers where they meet) and before the
// image, which covers the shape itself and leaves the band visible.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/alpha_passes.h"  // PictureRect
#include "imaging/pixel_view.h"
#include "imaging/shadow_geometry.h"  // CanvasMargins

// The margins of the contour without a shadow: Outline pixels on every side. (With a shadow,
// ComputeCanvasMargins makes every margin at least Outline.) False when twice the outline
// does not fit a 32-bit int.
bool ComputeContourMargins(int32_t outline, CanvasMargins& margins);

// The contour (ContourOn): the shape (canvas pixels, the region's rectangles) filled four times
// with OutColor (0x00BBGGRR) at full opacity, moved by (-o, -o), (+o, -o), (+o, +o) and
// (-o, +o) for o = Outline; on both canvas formats.
void DrawContour(const PixelView& canvas, const PictureRect* shapeRects, size_t count, uint32_t outColor,
                 int32_t outline);
