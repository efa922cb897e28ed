// The effect chain: turns the current image (a bitmap with an optional shape and cursor) and
// the effect settings into a new Snapshot. Every picture the user sees or takes away passes
// through RenderEffects; PredictOutputSize runs the same size arithmetic without drawing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "imaging/effect_geometry.h"
#include "imaging/snapshot_image_win.h"
#include "settings/settings.h"

// GDI+ InterpolationModeHighQualityBicubic, the mode of every scaled drawing.
constexpr int32_t kHighQualityBicubic = 7;

struct EffectParams {
    HBITMAP source = nullptr;  // only read
    HRGN shape = nullptr;      // source pixels; null = the whole source rectangle
    int32_t boxWidth = -1;     // below 1: no limit
    int32_t boxHeight = -1;
    ColorRef BgColor = 0xFFFFFF;
    uint32_t Effects = 0;
    ColorRef ShColor = 0;
    int32_t ShDistance = 0;
    int32_t ShSize = 0;
    int32_t ShAngle = 0;
    int32_t ShOpacity = 0;
    ColorRef OutColor = 0;
    int32_t Outline = 0;
    int32_t Rotate = 0;
    int32_t Scale = 100;
    int32_t ReflPixels = 0;
    int32_t ReflPercent = 0;
    int32_t ReflOffset = 0;
    int32_t ReflOpacity = 0;
    std::wstring Stamp;
    uint32_t StFlags = 0;
    int32_t StOpacity = 100;
    uint32_t StPosition1 = 0;  // carried along, not read by the chain
    uint32_t StPosition2 = 0;
    std::wstring StText;
    std::wstring StTextFont;
    uint32_t StTextStyle = 0;
    ColorRef StTextColor = 0;
    int32_t interpolation = kHighQualityBicubic;
    bool opaque = true;        // true: Bgr24 on BgColor; false: Bgra32, transparent background
    HICON cursor = nullptr;    // drawn when not null
    int32_t cursorX = 0;       // hot spot in source pixels
    int32_t cursorY = 0;
    // Set by a caller whose source is a bottom-up 24- or 32-bit DIB section of its own that
    // stays unchanged during the render: the image is then drawn from the section's bytes
    // instead of an imported copy of them. GetObject does not tell a section's row order, so
    // the chain never guesses it.
    bool sourceIsBottomUpSection = false;
};

// The chain proper; nothing when the source is unreadable, the sizes come out below 1 pixel
// or the canvas cannot be allocated.
std::unique_ptr<Snapshot> RenderEffects(const EffectParams& params);

// Copies every effect value of the settings record (colours, sizes, the Effects word, the
// watermark) into params; source, shape, cursor, box and opacity stay as they are.
void EffectValuesFromSettings(const Settings& settings, EffectParams& params);

// The box a thumbnail is fitted into, proportions kept: the preview pane's client size less
// its margin, measured by whoever owns the pane and handed in with the render.
struct ThumbnailBox {
    int32_t width = -1;
    int32_t height = -1;
};

// Fills params from CurrentImage and the settings, as a render of the current image with
// these options does. False when there is no current image. thumbnail null: full size.
bool FillCurrentImageParams(const ThumbnailBox* thumbnail, bool transparent, EffectParams& params);

// The current image through the chain; nothing without a current image.
std::unique_ptr<Snapshot> RenderCurrentImage(const ThumbnailBox* thumbnail, bool transparent);

// The size RenderEffects gives for params, without drawing; false where it would give
// nothing for size reasons.
bool PredictOutputSize(const EffectParams& params, int& width, int& height);

// The geometry input of params for a source of the given size.
EffectGeometryInput GeometryInputOf(const EffectParams& params, int32_t sourceWidth, int32_t sourceHeight);
