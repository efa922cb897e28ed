// The effect steps. Shadow and contour are pixel passes on the open canvas; rotation,
// reflection and watermark are not built yet and leave the picture as it is. Their sizes are
// already part of EffectGeometry, so an effect fills in its step here without any change to
// the chain around it.
#include "imaging/effect_steps_win.h"

#include <vector>

#include "imaging/contour.h"
#include "imaging/shadow_pixels.h"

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

bool ApplyRotationStep(const EffectParams&, const EffectGeometry&, std::unique_ptr<Snapshot>& picture) {
    return picture != nullptr;
}

void ApplyReflectionStep(const EffectParams&, const EffectGeometry&, std::unique_ptr<Snapshot>&) {}

void ApplyWatermarkStep(const EffectParams&, const EffectGeometry&, Snapshot&) {}
