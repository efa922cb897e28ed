// The size arithmetic of the effect chain, shared by the chain itself and by the output-size
// prediction so that both always agree: source size, rotation trigonometry, margins and
// shadow offset, content size and placement, canvas size and the final picture size. Also
// the small decisions of the image step (colour filter, filter intermediate) and the cursor
// rectangle. No window system here.
#pragma once

#include <cstdint>

#include "imaging/alpha_passes.h"
#include "imaging/shadow_geometry.h"

// The settings values and sizes the arithmetic reads (a subset of EffectParams).
struct EffectGeometryInput {
    int32_t sourceWidth = 0;   // w0
    int32_t sourceHeight = 0;  // h0
    int32_t boxWidth = -1;     // below 1: no limit
    int32_t boxHeight = -1;
    uint32_t Effects = 0;
    int32_t ShDistance = 0;
    int32_t ShSize = 0;
    int32_t ShAngle = 0;
    int32_t Outline = 0;
    int32_t Rotate = 0;
    int32_t Scale = 100;
    int32_t ReflPixels = 0;
    int32_t ReflPercent = 0;
    int32_t ReflOffset = 0;
};

struct EffectGeometry {
    int32_t w0 = 0;
    int32_t h0 = 0;
    float cosR = 1.0f;  // rotation, from Rotate when RotateOn is set
    float sinR = 0.0f;
    // Margins around the content and the shadow offset; whole numbers.
    float Tx = 0.0f;
    float Ty = 0.0f;
    float padLeft = 0.0f;
    float padTop = 0.0f;
    int32_t extraW = 0;
    int32_t extraH = 0;
    // Content size after resizing; the source is drawn with the matrix (sx, 0, 0, sy,
    // padLeft, padTop).
    int32_t w = 0;
    int32_t h = 0;
    float sx = 1.0f;
    float sy = 1.0f;
    int32_t refl = 0;  // reflection height, 0 without a reflection
    int32_t canvasWidth = 0;   // w + extraW
    int32_t canvasHeight = 0;  // h + extraH
    // The picture the chain returns: the canvas after rotation and reflection.
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
};

// The shadow settings of the margin arithmetic (opacity and colour are left at their
// defaults), and the margins of a computed geometry, for the shadow and contour steps.
ShadowParams ShadowParamsOf(const EffectGeometryInput& input);
CanvasMargins MarginsOf(const EffectGeometry& geometry);

// cos and sin of Rotate degrees in single precision when RotateOn is set, else 1 and 0.
void RotationTrig(uint32_t effects, int32_t rotate, float& cosR, float& sinR);

// The bounding box of a width x height canvas turned by the angle; false when a side comes
// out below 1 pixel.
bool RotatedSize(int32_t width, int32_t height, float cosR, float sinR, int32_t& rotatedWidth, int32_t& rotatedHeight);

// The world transform that turns a width x height canvas by the rotation and moves the
// bounding box of the turned canvas to (0, 0): x' = m11 x + m21 y + dx and
// y' = m12 x + m22 y + dy, the drawing library's row-vector convention. With y pointing down
// a positive angle turns the picture counter-clockwise.
struct RotationTransform {
    float m11 = 1.0f;
    float m12 = 0.0f;
    float m21 = 0.0f;
    float m22 = 1.0f;
    float dx = 0.0f;
    float dy = 0.0f;
};

RotationTransform RotationTransformOf(float cosR, float sinR, int32_t width, int32_t height);

// The chain's sizes (margins, content, rotation, reflection) and the final size. False where the chain yields nothing for
// size reasons (no source, content or rotated side below 1 pixel, box too small).
bool ComputeEffectGeometry(const EffectGeometryInput& input, EffectGeometry& geometry);

// The gap between the picture and its reflection; a negative offset means no gap.
constexpr int32_t ReflectionGap(int32_t reflOffset) { return reflOffset > 0 ? reflOffset : 0; }

enum class ColorFilter : int32_t { None, Greyscale, Negative, Sepia };

// Greyscale wins over negative, negative over sepia.
ColorFilter SelectColorFilter(uint32_t effects);

// The filter's 5 x 5 matrix in the drawing library's row-vector convention ([R G B A 1]
// times the matrix); the identity for None.
using ColorMatrixRows = float[5][5];
const ColorMatrixRows& ColorFilterMatrix(ColorFilter filter);

// A strong reduction (below a third of the source in both directions) is first drawn into a
// 2w x 2h picture without the filter, so that the filtered picture keeps its quality.
constexpr bool NeedsFilterIntermediate(int32_t w, int32_t h, int32_t w0, int32_t h0) {
    return 3LL * w < w0 && 3LL * h < h0;
}

// The cursor's rectangle on the canvas: its hot spot at (cursorX, cursorY) in source pixels,
// the system cursor size, both corners through the chain's matrix and rounded.
PictureRect CursorRectOnCanvas(int32_t cursorX, int32_t cursorY, int32_t hotX, int32_t hotY, int32_t cursorWidth,
                               int32_t cursorHeight, const EffectGeometry& geometry);
