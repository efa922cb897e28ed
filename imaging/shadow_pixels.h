// The drop shadow's pixel work on the canvas: filling the moved shape and blurring it, over
// the whole canvas or only in the four strips around the shape's largest rectangle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/alpha_passes.h"  // PictureRect
#include "imaging/pixel_view.h"
#include "imaging/shadow_geometry.h"

enum class FillMode : int32_t {
    SourceOver,  // Bgra32: composed over the pixels (straight alpha)
    Replace,     // Bgra32: written as it is; the same as SourceOver where the canvas is clear
};

// Fills the shape's rectangles (canvas pixels) moved by (dx, dy), cut to the canvas, leaving
// `excluded` out, with `pixel` (alpha << 24 | red << 16 | green << 8 | blue). On Bgr24 its
// colour replaces the pixels whatever the mode.
void FillShapeRects(const PixelView& canvas, const PictureRect* rects, size_t count, int64_t dx, int64_t dy,
                    uint32_t pixel, const PictureRect& excluded = PictureRect{},
                    FillMode mode = FillMode::SourceOver);

enum class ShadowBlurPath : int32_t {
    Auto,         // strip mode whenever PlanShadowBlur allows it
    WholeCanvas,  // always the whole canvas (for comparisons)
};

// The drop shadow (ShadowOn), on the freshly cleared canvas: fills the shape moved by the shadow
// offset (four copies with all sides) in the shadow colour and blurs it with radius ShSize.
// The shape is a region's rectangles as its region data lists them (in y bands). In strip
// mode ShadowBlurPlan::unfilled is left alone, which is right only because the chain then
// draws the opaque image over the shape. False when the canvas is unusable or the blur cannot
// get its memory (the shadow then stays unblurred).
bool DrawShadow(const PixelView& canvas, const PictureRect* shapeRects, size_t count, const CanvasMargins& margins,
                const ShadowParams& shadow, uint32_t bgColor, ShadowBlurPath path = ShadowBlurPath::Auto);
