// The effect steps. Shadow and contour are pixel passes on the open canvas; rotation and
// watermark draw through the drawing library on the finished picture, the reflection is a
// pixel pass into a taller picture. Their sizes come from EffectGeometry.
#include "imaging/effect_steps_win.h"

#include <vector>

#include "imaging/contour.h"
#include "imaging/reflection.h"
#include "imaging/rotation_win.h"
#include "imaging/shadow_pixels.h"
#include "imaging/watermark_win.h"

void ApplyShadowStep(const EffectParams& params, const EffectGeometry& geometry, CanvasStep& step) {
    ShadowParams shadow = ShadowParamsOf(GeometryInputOf(params, geometry.w0, geometry.h0));
    shadow.opacity = params.ShOpacity;
    shadow.color = params.ShColor;
    const std::vector<PictureRect> rects = RegionRects(step.shape);
    // The pass works on the bytes: the cleared canvas must be there first.
    step.surface.Flush();
    DrawShadow(step.canvas.View(), rects.data(), rects.size(), MarginsOf(geometry), shadow, params.BgColor);
}

void ApplyContourStep(const EffectParams& params, const EffectGeometry&, CanvasStep& step) {
    const std::vector<PictureRect> rects = RegionRects(step.shape);
    step.surface.Flush();
    DrawContour(step.canvas.View(), rects.data(), rects.size(), params.OutColor, params.Outline);
}

namespace {

ReflectionParams ReflectionParamsOf(const EffectParams& params, const EffectGeometry& geometry) {
    ReflectionParams reflection;
    reflection.refl = geometry.refl;
    reflection.ReflOffset = params.ReflOffset;
    reflection.ReflOpacity = params.ReflOpacity;
    reflection.BgColor = params.BgColor;
    return reflection;
}

// The size of the turned canvas, and the rows the reflection will add below it (0 when no
// reflection follows).
int32_t RowsForReflectionOfTurn(const EffectParams& params, const EffectGeometry& geometry, int32_t& turnedWidth,
                                int32_t& turnedHeight) {
    turnedWidth = turnedHeight = 0;
    if (!RotatedSize(geometry.canvasWidth, geometry.canvasHeight, geometry.cosR, geometry.sinR, turnedWidth,
                     turnedHeight)) {
        return 0;
    }
    int32_t reflected = 0;
    if (!(params.Effects & EffectsBit::ReflectionOn) || geometry.refl < 1 ||
        !ReflectedHeight(turnedHeight, ReflectionParamsOf(params, geometry), reflected)) {
        return 0;
    }
    return reflected - turnedHeight;
}

}  // namespace

// The turned picture gets the reflection's rows below it at once: the reflection then needs
// neither a second picture of that size nor a copy of this one.
bool ApplyRotationStep(const EffectParams& params, const EffectGeometry& geometry, std::unique_ptr<Snapshot>& picture) {
    const bool resized = geometry.w != geometry.w0 || geometry.h != geometry.h0;
    int32_t turnedWidth = 0;
    int32_t turnedHeight = 0;
    const int32_t rowsBelow = RowsForReflectionOfTurn(params, geometry, turnedWidth, turnedHeight);
    picture = RotateSnapshot(std::move(picture), geometry.cosR, geometry.sinR, params.BgColor, resized,
                             params.interpolation, rowsBelow);
    return picture != nullptr;
}

void ApplyReflectionStep(const EffectParams& params, const EffectGeometry& geometry,
                         std::unique_ptr<Snapshot>& picture) {
    if (!picture || picture->empty()) return;
    const ReflectionParams reflection = ReflectionParamsOf(params, geometry);
    GdiFlush();
    if (params.Effects & EffectsBit::RotateOn) {
        // The rows are there when the turn found room for them: the picture is the top part.
        int32_t turnedWidth = 0;
        int32_t turnedHeight = 0;
        const int32_t rowsBelow = RowsForReflectionOfTurn(params, geometry, turnedWidth, turnedHeight);
        if (rowsBelow > 0 && picture->width == turnedWidth && picture->height == turnedHeight + rowsBelow) {
            const PixelView whole = picture->View();
            PixelView top = whole;
            top.height = turnedHeight;
            top.bits = whole.MemoryRow(rowsBelow);
            ReflectPixels(top, whole, reflection);
            return;
        }
    }
    int32_t height = 0;
    if (!ReflectedHeight(picture->height, reflection, height)) return;
    auto reflected = std::make_unique<Snapshot>();
    if (!reflected->Create(picture->width, height, picture->format)) return;
    if (!ReflectPixels(picture->View(), reflected->View(), reflection)) return;
    picture = std::move(reflected);
}

void ApplyWatermarkStep(const EffectParams& params, const EffectGeometry& geometry, Snapshot& picture) {
    DrawWatermark(picture, params, geometry);
}
