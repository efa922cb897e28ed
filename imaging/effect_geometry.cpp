/*
 * Turns the source size and the effect settings into the sizes, scale factors and offsets needed
 * to lay out the canvas and the final picture. ComputeEffectGeometry runs the steps in a fixed
 * order: rotation values, margins, content size, canvas, turned size, then reflection. Each step
 * reads fields of EffectGeometry that earlier ones filled, and the first failure ends the
 * calculation with false. The other functions supply what drawing needs besides sizes: the
 * rotation transform, the colour matrix and the cursor's place on the canvas.
 */
#include "imaging/effect_geometry.h"

#include <cmath>

#include "imaging/resize_geometry.h"
#include "settings/settings.h"

namespace {

constexpr float kPi = 3.1415927f;

// Margins around the content and the shadow offset (shadow and contour).
bool ComputeMarginsStep(const EffectGeometryInput& input, EffectGeometry& geometry) {
    CanvasMargins margins;
    if (!ComputeCanvasMargins((input.Effects & EffectsBit::ShadowOn) != 0, ShadowParamsOf(input),
                              (input.Effects & EffectsBit::ContourOn) != 0, input.Outline, margins)) {
        return false;
    }
    geometry.Tx = margins.Tx;
    geometry.Ty = margins.Ty;
    geometry.padLeft = margins.padLeft;
    geometry.padTop = margins.padTop;
    geometry.extraW = margins.extraW;
    geometry.extraH = margins.extraH;
    return true;
}

// Content size, scale factors and reflection height (resize and fit).
bool ComputeContentSizeStep(const EffectGeometryInput& input, EffectGeometry& geometry) {
    ResizeParams resize;
    resize.resizeOn = (input.Effects & EffectsBit::ResizeOn) != 0;
    resize.resizeFit = (input.Effects & EffectsBit::ResizeFit) != 0;
    resize.scale = input.Scale;
    resize.rotateOn = (input.Effects & EffectsBit::RotateOn) != 0;
    resize.reflectionOn = (input.Effects & EffectsBit::ReflectionOn) != 0;
    resize.reflectionRelative = (input.Effects & EffectsBit::ReflectionRelative) != 0;
    resize.reflPercent = input.ReflPercent;
    resize.reflPixels = input.ReflPixels;
    resize.reflOffset = input.ReflOffset;
    ContentSize size;
    // Reads the source size, the margins and the rotation values out of geometry, so all three
    // must be set before this step.
    if (!ComputeContentSize(geometry.w0, geometry.h0, MarginsOf(geometry), geometry.cosR, geometry.sinR,
                            input.boxWidth, input.boxHeight, resize, size)) {
        return false;
    }
    geometry.w = size.w;
    geometry.h = size.h;
    geometry.sx = size.sx;
    geometry.sy = size.sy;
    geometry.refl = size.refl;
    return true;
}

// Halves go up, as the drawing library rounds transformed points; far-off values are held
// inside the int range.
int32_t RoundToInt(float value) {
    // Rounding goes towards the greater number at a half: 2.5 gives 3 and -2.5 gives -2. The sum
    // is made in double, because a large float has no room for the added 0.5.
    const double rounded = std::floor(static_cast<double>(value) + 0.5);
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here
    // instead of reaching the cast.
    if (!(rounded > -2147483648.0)) return INT32_MIN;
    if (!(rounded < 2147483647.0)) return INT32_MAX;
    return static_cast<int32_t>(rounded);
}

}  // namespace

ShadowParams ShadowParamsOf(const EffectGeometryInput& input) {
    ShadowParams shadow;
    shadow.angle = input.ShAngle;
    shadow.distance = input.ShDistance;
    shadow.size = input.ShSize;
    shadow.turned180 = (input.Effects & EffectsBit::ShadowTurned180) != 0;
    shadow.allSides = (input.Effects & EffectsBit::ShadowAllSides) != 0;
    return shadow;
}

// The reverse of the copying in ComputeMarginsStep; a margin field added to one has to be added to
// the other, or the content size is computed without it.
CanvasMargins MarginsOf(const EffectGeometry& geometry) {
    CanvasMargins margins;
    margins.Tx = geometry.Tx;
    margins.Ty = geometry.Ty;
    margins.padLeft = geometry.padLeft;
    margins.padTop = geometry.padTop;
    margins.extraW = geometry.extraW;
    margins.extraH = geometry.extraH;
    return margins;
}

void RotationTrig(uint32_t effects, int32_t rotate, float& cosR, float& sinR) {
    // Without rotation the angle is ignored and the values are exactly 1 and 0, so later formulas
    // leave sizes unchanged.
    if (!(effects & EffectsBit::RotateOn)) {
        cosR = 1.0f;
        sinR = 0.0f;
        return;
    }
    const float theta = static_cast<float>(rotate) * kPi / 180.0f;
    cosR = std::cos(theta);
    sinR = std::sin(theta);
}

bool RotatedSize(int32_t width, int32_t height, float cosR, float sinR, int32_t& rotatedWidth, int32_t& rotatedHeight) {
    const float sAbs = std::fabs(sinR);
    const float cAbs = std::fabs(cosR);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The upright box around the turned rectangle. For 200 x 100 at 30 degrees the width is 0.5 *
    // 100 + 0.866 * 200 = 223.2 and the height 0.866 * 100 + 0.5 * 200 = 186.6; the casts below
    // cut these to 223 x 186.
    const float newWidth = sAbs * h + cAbs * w;
    const float newHeight = cAbs * h + sAbs * w;
    // Beyond the int range there is no picture to make.
    if (!(newWidth < 2147483520.0f) || !(newHeight < 2147483520.0f)) return false;
    rotatedWidth = static_cast<int32_t>(newWidth);
    rotatedHeight = static_cast<int32_t>(newHeight);
    // A side that was cut down to 0 makes no picture, so it counts as a failure like an oversized
    // one.
    return rotatedWidth >= 1 && rotatedHeight >= 1;
}

RotationTransform RotationTransformOf(float cosR, float sinR, int32_t width, int32_t height) {
    // A point maps to x' = cosR * x + sinR * y + dx and y' = -sinR * x + cosR * y + dy, so with y
    // down a positive angle turns anticlockwise. At 90 degrees the top right corner of a 200 x 100
    // picture goes to about (0, -200), and dy = 200 brings it back to the top edge.
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    RotationTransform transform;
    transform.m11 = cosR;
    transform.m12 = -sinR;
    transform.m21 = sinR;
    transform.m22 = cosR;
    // The translation that brings the turned corner of least x and of least y to 0, one case
    // per quadrant of the angle.
    if (cosR < 0 && sinR < 0) {
        // Both factors of x' are negative, so its least value is at corner (w, h); y' is least at
        // (0, h).
        transform.dx = -cosR * w - sinR * h;
        transform.dy = -cosR * h;
    } else if (cosR < 0) {
        // Here x' is least at (w, 0) and y' at (w, h).
        transform.dx = -cosR * w;
        transform.dy = sinR * w - cosR * h;
    } else if (sinR < 0) {
        // Here x' is least at (0, h), while y' is already 0 at the origin and positive elsewhere.
        transform.dx = -sinR * h;
        transform.dy = 0.0f;
    } else {
        transform.dx = 0.0f;
        transform.dy = sinR * w;
    }
    return transform;
}

bool ComputeEffectGeometry(const EffectGeometryInput& input, EffectGeometry& geometry) {
    // Everything is reset first, but a later failure leaves the fields of the finished steps
    // filled in, so the geometry is meaningful only after a true result.
    geometry = EffectGeometry();
    if (input.sourceWidth < 1 || input.sourceHeight < 1) return false;
    geometry.w0 = input.sourceWidth;
    geometry.h0 = input.sourceHeight;
    RotationTrig(input.Effects, input.Rotate, geometry.cosR, geometry.sinR);
    if (!ComputeMarginsStep(input, geometry)) return false;
    if (!ComputeContentSizeStep(input, geometry)) return false;
    if (geometry.w < 1 || geometry.h < 1) return false;

    // The margins are added in 64 bits, so that a sum beyond the int range is seen and refused
    // instead of wrapping.
    const int64_t canvasWidth = static_cast<int64_t>(geometry.w) + geometry.extraW;
    const int64_t canvasHeight = static_cast<int64_t>(geometry.h) + geometry.extraH;
    if (canvasWidth < 1 || canvasHeight < 1 || canvasWidth > INT32_MAX || canvasHeight > INT32_MAX) return false;
    geometry.canvasWidth = static_cast<int32_t>(canvasWidth);
    geometry.canvasHeight = static_cast<int32_t>(canvasHeight);

    int64_t outputWidth = geometry.canvasWidth;
    int64_t outputHeight = geometry.canvasHeight;
    // It is the whole canvas that is turned, margins included, so shadow and contour take part in
    // the rotated size.
    if (input.Effects & EffectsBit::RotateOn) {
        int32_t rotatedWidth = 0;
        int32_t rotatedHeight = 0;
        if (!RotatedSize(geometry.canvasWidth, geometry.canvasHeight, geometry.cosR, geometry.sinR, rotatedWidth,
                         rotatedHeight)) {
            return false;
        }
        outputWidth = rotatedWidth;
        outputHeight = rotatedHeight;
    }
    // The reflection goes below the already turned picture and adds height only. A height of 186
    // with a reflection of 50 and a gap of 5 gives 241; a reflection of height 0 adds no gap
    // either.
    if ((input.Effects & EffectsBit::ReflectionOn) && geometry.refl > 0) {
        outputHeight += static_cast<int64_t>(geometry.refl) + ReflectionGap(input.ReflOffset);
    }
    // Only the height needs this test: the width still comes from a 32-bit value, while the height
    // may have grown.
    if (outputHeight > INT32_MAX) return false;
    geometry.outputWidth = static_cast<int32_t>(outputWidth);
    geometry.outputHeight = static_cast<int32_t>(outputHeight);
    return true;
}

// At most one filter applies. When several bits are set, greyscale wins over negative, and
// negative over sepia.
ColorFilter SelectColorFilter(uint32_t effects) {
    if (effects & EffectsBit::Greyscale) return ColorFilter::Greyscale;
    if (effects & EffectsBit::Negative) return ColorFilter::Negative;
    if (effects & EffectsBit::Sepia) return ColorFilter::Sepia;
    return ColorFilter::None;
}

const ColorMatrixRows& ColorFilterMatrix(ColorFilter filter) {
    // Rows stand for the incoming red, green, blue, alpha and a constant 1, columns for the
    // outgoing channels. The tables are static, so the returned reference stays valid after the
    // call.
    static const ColorMatrixRows kIdentity = {
        {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};
    // The three colour columns are equal, which makes the result grey, and their weights add up to
    // 1, so white stays white.
    static const ColorMatrixRows kGreyscale = {{0.299f, 0.299f, 0.299f, 0, 0},
                                               {0.587f, 0.587f, 0.587f, 0, 0},
                                               {0.114f, 0.114f, 0.114f, 0, 0},
                                               {0, 0, 0, 1, 0},
                                               {0, 0, 0, 0, 1}};
    // The last row adds 1 to each negated colour: a red of 0.2 becomes -0.2 + 1 = 0.8. Alpha
    // passes through.
    static const ColorMatrixRows kNegative = {
        {-1, 0, 0, 0, 0}, {0, -1, 0, 0, 0}, {0, 0, -1, 0, 0}, {0, 0, 0, 1, 0}, {1, 1, 1, 0, 1}};
    static const ColorMatrixRows kSepia = {{0.393f, 0.349f, 0.272f, 0, 0},
                                           {0.769f, 0.686f, 0.534f, 0, 0},
                                           {0.189f, 0.168f, 0.131f, 0, 0},
                                           {0, 0, 0, 1, 0},
                                           {0, 0, 0, 0, 1}};
    switch (filter) {
    case ColorFilter::Greyscale: return kGreyscale;
    case ColorFilter::Negative: return kNegative;
    case ColorFilter::Sepia: return kSepia;
    case ColorFilter::None: break;
    }
    return kIdentity;
}

PictureRect CursorRectOnCanvas(int32_t cursorX, int32_t cursorY, int32_t hotX, int32_t hotY, int32_t cursorWidth,
                               int32_t cursorHeight, const EffectGeometry& geometry) {
    // Subtracting the hot spot turns the pointed-at position into the image's top left corner; 64
    // bits keep the difference from overflowing.
    const float left = static_cast<float>(static_cast<int64_t>(cursorX) - hotX);
    const float top = static_cast<float>(static_cast<int64_t>(cursorY) - hotY);
    const float right = left + static_cast<float>(cursorWidth);
    const float bottom = top + static_cast<float>(cursorHeight);
    PictureRect rect;
    // The edges are scaled and rounded one by one, and the size follows from them. With cursorX
    // 110, hotX 10, a width of 32, sx 0.5 and padLeft 8, left is 100 * 0.5 + 8 = 58 and right 132
    // * 0.5 + 8 = 74. Rotation is not applied, so the rectangle belongs to the canvas before it is
    // turned.
    rect.left = RoundToInt(left * geometry.sx + geometry.padLeft);
    rect.top = RoundToInt(top * geometry.sy + geometry.padTop);
    rect.right = RoundToInt(right * geometry.sx + geometry.padLeft);
    rect.bottom = RoundToInt(bottom * geometry.sy + geometry.padTop);
    return rect;
}
