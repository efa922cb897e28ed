// The effect steps of the chain, each in its place: shadow and contour draw on the open
// canvas before the image; rotation, reflection and watermark work on the finished picture.
// The sizes every step needs come from EffectGeometry, computed once before the canvas.
#pragma once

#include <windows.h>

#include <memory>

#include "imaging/drawing_surface_win.h"
#include "imaging/effect_geometry.h"
#include "imaging/effects.h"
#include "imaging/snapshot_image_win.h"

// The open canvas as the drawing steps see it.
struct CanvasStep {
    Snapshot& canvas;
    DrawingSurface& surface;
    HRGN shape;  // the window shape in canvas pixels
};

// When ShadowOn is set: the blurred, tinted shape under the content.
void ApplyShadowStep(const EffectParams& params, const EffectGeometry& geometry, CanvasStep& step);
// When ContourOn is set: the band of OutColor around the shape.
void ApplyContourStep(const EffectParams& params, const EffectGeometry& geometry, CanvasStep& step);
// When RotateOn is set: picture becomes the turned canvas, with the rows of the reflection
// that follows already below it when memory allows (the reflection fills them in place).
// False when the turned picture cannot be made; the chain then yields nothing.
bool ApplyRotationStep(const EffectParams& params, const EffectGeometry& geometry, std::unique_ptr<Snapshot>& picture);
// When ReflectionOn is set and geometry.refl > 0; a failure keeps the picture.
void ApplyReflectionStep(const EffectParams& params, const EffectGeometry& geometry, std::unique_ptr<Snapshot>& picture);
// When WatermarkOn is set; a failure keeps the picture.
void ApplyWatermarkStep(const EffectParams& params, const EffectGeometry& geometry, Snapshot& picture);
