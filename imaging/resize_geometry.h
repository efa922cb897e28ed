// The size step of the effect chain: how large the captured content is drawn (w x h), how
// tall the reflection will be, and the scale of the matrix (sx, 0, 0, sy, padLeft, padTop)
// that places the source on the canvas. With a size box, room for the reflection and for the
// rotation is reserved in advance so that the final picture fits the box. The chain and the
// output-size prediction both run exactly this, so they agree. No window system here.
#pragma once

#include <cstdint>

#include "imaging/shadow_geometry.h"  // CanvasMargins

// The settings the size step reads, named after their Settings fields and Effects bits.
struct ResizeParams {
    bool resizeOn = false;            // Effects ResizeOn (0x100000): without a box, "Adjust to scale"
    bool resizeFit = false;           // Effects ResizeFit (0x200000): with a box, keep proportions
    int32_t scale = 100;              // Scale, percent
    bool rotateOn = false;            // Effects RotateOn (0x1000000)
    bool reflectionOn = false;        // Effects ReflectionOn (0x10000000)
    bool reflectionRelative = false;  // Effects ReflectionRelative (0x20000000)
    int32_t reflPercent = 30;         // ReflPercent
    int32_t reflPixels = 80;          // ReflPixels
    int32_t reflOffset = 0;           // ReflOffset
};

struct ContentSize {
    int32_t w = 0;  // content size on the canvas
    int32_t h = 0;
    float sx = 1.0f;  // w / w0 and h / h0 (s / 100 for "Adjust to scale")
    float sy = 1.0f;
    int32_t refl = 0;  // reflection height; 0 without a reflection
};

// The content size of the chain, after the margins. w0 x h0 is the source, `margins` the
// shadow and contour margins, cosR and sinR
// the rotation (1 and 0 without RotateOn). A box exists when boxWidth and boxHeight are both
// at least 1. False where the chain yields nothing: a box too small for the margins, the
// reflection and its gap, or content below 1 pixel (or beyond the int range).
bool ComputeContentSize(int32_t w0, int32_t h0, const CanvasMargins& margins, float cosR, float sinR,
                        int32_t boxWidth, int32_t boxHeight, const ResizeParams& params, ContentSize& size);
