// The watermark's arithmetic: where the mark goes for each of the nine placements, the font
// size and style from StTextStyle, the opacity as a text alpha or an image alpha scale, and
// the rounding of a measured text box. The mark is placed in source pixels and drawn through
// the resize factor, so it shrinks and grows with the captured image. No window system here.
#pragma once

#include <cstdint>

// What the placement reads: the settings, and the sizes of the chain at the watermark step.
struct WatermarkLayout {
    uint32_t StFlags = 0;      // TextStamp and the row and column bits
    uint32_t StPosition2 = 0;  // low 16 bits X-offset, high 16 bits Y-offset, unsigned pixels
    bool rotateOn = false;     // Effects RotateOn
    int32_t w0 = 0;            // source size
    int32_t h0 = 0;
    int32_t w = 0;  // content size after resizing
    int32_t h = 0;
    float padLeft = 0.0f;  // the content's top-left corner on the canvas
    float padTop = 0.0f;
    int32_t pictureWidth = 0;  // Wout x Hout: the picture after rotation and reflection
    int32_t pictureHeight = 0;
};

struct WatermarkPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// The mark's top-left corner in source pixels for a mark of markWidth x markHeight source
// pixels, integer arithmetic with truncating division. Left, right, top and bottom refer to
// the captured content (not the shadow margins or the reflection) unless the picture was
// turned, when right and bottom refer to the whole picture; the centre column and the middle
// row always refer to the whole picture. Computed in 64 bits and held inside the int range.
// w and h must be at least 1.
WatermarkPoint PlaceWatermark(const WatermarkLayout& layout, int32_t markWidth, int32_t markHeight);

// The world transform of the mark: the resize factor, w / w0 and h / h0.
float WatermarkScaleX(const WatermarkLayout& layout);
float WatermarkScaleY(const WatermarkLayout& layout);

// Text watermark font: StTextStyle bits 0-15 are the size in points, bits 16-19 bold, italic,
// underline and strike-out, in the order of the drawing library's font style bits.
float WatermarkFontPoints(uint32_t stTextStyle);
int32_t WatermarkFontStyle(uint32_t stTextStyle);

// The text brush's alpha: 255 at StOpacity 100 and above, else StOpacity * 255 / 100 with
// integer division (127 at 50); a negative opacity draws nothing visible rather than wrap.
uint8_t WatermarkTextAlpha(int32_t stOpacity);

// The image's alpha scale in the colour matrix: 1 at StOpacity 100 and above, else
// StOpacity / 100 (0 for negative values).
float WatermarkImageAlphaScale(int32_t stOpacity);

// A measured side of the text box as whole pixels: trunc(side + 0.5); 0 for a box that is
// negative or not a number, the int limit for one beyond it.
int32_t WatermarkMeasuredSide(float side);
