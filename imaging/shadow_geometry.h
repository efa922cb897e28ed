// The drop shadow's arithmetic: the shadow offset and the margins around the content (the
// contour takes part), the fill colour on both canvas formats, and whether the blur can be
// limited to four strips around the largest rectangle of the shape. No pixels here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/alpha_passes.h"  // PictureRect
#include "imaging/pixel_view.h"
#include "imaging/stack_blur.h"    // BlurChannels

// The shadow settings, named after their Settings fields.
struct ShadowParams {
    int32_t angle = 135;     // ShAngle: where the light comes from, degrees counter-clockwise from +x
    int32_t distance = 5;    // ShDistance: length of the offset, pixels
    int32_t size = 14;       // ShSize: blur radius, pixels
    int32_t opacity = 65;    // ShOpacity: percent
    uint32_t color = 0;      // ShColor: 0x00BBGGRR
    bool turned180 = false;  // Effects bit ShadowTurned180 (0x200)
    bool allSides = false;   // Effects bit ShadowAllSides (0x400)
};

// Where the content sits on the canvas and how far the shadow is moved against it. All are
// whole numbers; the floats feed the drawing library's matrix as they are.
struct CanvasMargins {
    float Tx = 0.0f;  // ShadowOffset, pixels, y down
    float Ty = 0.0f;
    float padLeft = 0.0f;  // the content's top-left corner on the canvas
    float padTop = 0.0f;
    int32_t extraW = 0;    // canvas width minus content width
    int32_t extraH = 0;    // canvas height minus content height
};

// The margins of the chain, always computed: shadowOn is Effects bit ShadowOn, contourOn ContourOn,
// outline the Outline field. All zero when neither effect is on. False only when a margin
// does not fit a 32-bit int (absurd settings); the chain then yields nothing.
bool ComputeCanvasMargins(bool shadowOn, const ShadowParams& shadow, bool contourOn, int32_t outline,
                          CanvasMargins& margins);

// The shadow's colour on a canvas of `format` with background BgColor (0x00BBGGRR), and the
// channels the blur must work on.
struct ShadowFill {
    // Bgra32: ShColor with alpha ShOpacity * 255 / 100. Bgr24: BgColor and ShColor mixed by
    // ShOpacity, alpha 255. Either as alpha << 24 | red << 16 | green << 8 | blue.
    uint32_t pixel = 0;
    // ShadowAlpha on Bgra32; on Bgr24 Grey when background and fill are both grey, else
    // BlueGreenRed.
    BlurChannels channels = BlurChannels::ShadowAlpha;
};

ShadowFill ComputeShadowFill(SnapshotFormat format, const ShadowParams& shadow, uint32_t bgColor);

// The rectangle of largest area among the shape's rectangles; the first one on equal areas.
// False when there is none with an area.
bool FindLargestRect(const PictureRect* rects, size_t count, PictureRect& largest);

// The four bands that are blurred in strip mode, in this order, in canvas pixels.
struct ShadowStrips {
    PictureRect top;
    PictureRect left;
    PictureRect right;
    PictureRect bottom;
};

// How the shadow of one canvas is blurred.
struct ShadowBlurPlan {
    bool stripMode = false;
    ShadowStrips strips;
    // Strip mode only: the part of the shadow that needs neither fill nor blur, because no
    // strip reads it and the opaque image drawn afterwards over the shape covers it. May be
    // empty.
    PictureRect unfilled;
};

// Strip mode needs a largest rectangle R of the shape wider and higher than 2 * ShSize. R
// moves with the shadow (with all sides it grows by the offset instead) and is cut to the
// canvas; the strips are the canvas above, left of, right of and below R's interior that is
// more than ShSize inside it. With all sides, the offset must not exceed ShSize either: the
// four copies then cover R's grown interior evenly, as the whole-canvas path would make it.
ShadowBlurPlan PlanShadowBlur(const PictureRect* shapeRects, size_t count, const CanvasMargins& margins,
                              const ShadowParams& shadow, int32_t canvasWidth, int32_t canvasHeight);
