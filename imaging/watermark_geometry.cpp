/*
 * Turns watermark settings and picture sizes into a position, scale, font, opacity and text box
 * size. PlaceWatermark converts canvas lengths to source pixels through ToSource, then picks
 * column and row independently from the flag bits. The scale functions give the inverse ratio, so
 * drawing through them brings the point back to canvas size. No state is shared, so call order is
 * free.
 */
#include "imaging/watermark_geometry.h"

#include <algorithm>
#include <cmath>

#include "settings/settings.h"

namespace {

int32_t HoldInInt(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// A canvas length in source pixels: length * sourceSide / contentSide, truncating.
int64_t ToSource(int64_t length, int32_t sourceSide, int32_t contentSide) {
    // Multiplying before dividing keeps the fraction until the end: 15 with sides 200 and 100
    // gives 30. The floor of 1 prevents division by zero.
    return length * sourceSide / std::max(contentSide, 1);
}

}  // namespace

WatermarkPoint PlaceWatermark(const WatermarkLayout& layout, int32_t markWidth, int32_t markHeight) {
    const int64_t offsetX = layout.StPosition2 & 0xFFFF;
    const int64_t offsetY = layout.StPosition2 >> 16;
    // The fractional part of the padding is dropped here, before scaling, so 10.9 counts as 10.
    const int64_t pl = static_cast<int64_t>(layout.padLeft);
    const int64_t pt = static_cast<int64_t>(layout.padTop);
    const int64_t contentLeft = ToSource(pl, layout.w0, layout.w);
    const int64_t contentTop = ToSource(pt, layout.h0, layout.h);
    const int64_t pictureWidth = ToSource(layout.pictureWidth, layout.w0, layout.w);
    const int64_t pictureHeight = ToSource(layout.pictureHeight, layout.h0, layout.h);

    int64_t x;
    // Left wins if both column bits are set. Right, unrotated, with contentLeft 20, w0 200, offset
    // 5 and mark 50 gives 165.
    if (layout.StFlags & StFlagsBit::ColumnLeft)
        x = contentLeft + offsetX;
    else if (layout.StFlags & StFlagsBit::ColumnRight)
        x = (layout.rotateOn ? pictureWidth : contentLeft + layout.w0) - offsetX - markWidth;
    else
        x = (pictureWidth - markWidth) / 2;

    int64_t y;
    if (layout.StFlags & StFlagsBit::RowTop)
        y = contentTop + offsetY;
    else if (layout.StFlags & StFlagsBit::RowBottom)
        y = (layout.rotateOn ? pictureHeight : contentTop + layout.h0) - markHeight - offsetY;
    else
        y = (pictureHeight - markHeight) / 2;

    WatermarkPoint point;
    point.x = HoldInInt(x);
    point.y = HoldInInt(y);
    return point;
}

float WatermarkScaleX(const WatermarkLayout& layout) {
    return static_cast<float>(layout.w) / static_cast<float>(std::max(layout.w0, 1));
}

float WatermarkScaleY(const WatermarkLayout& layout) {
    return static_cast<float>(layout.h) / static_cast<float>(std::max(layout.h0, 1));
}

float WatermarkFontPoints(uint32_t stTextStyle) { return static_cast<float>(stTextStyle & 0xFFFF); }

int32_t WatermarkFontStyle(uint32_t stTextStyle) { return static_cast<int32_t>(stTextStyle >> 16 & 0xF); }

uint8_t WatermarkTextAlpha(int32_t stOpacity) {
    if (stOpacity >= 100) return 255;
    if (stOpacity <= 0) return 0;
    return static_cast<uint8_t>(stOpacity * 255 / 100);
}

float WatermarkImageAlphaScale(int32_t stOpacity) {
    if (stOpacity >= 100) return 1.0f;
    if (stOpacity <= 0) return 0.0f;
    return static_cast<float>(stOpacity) / 100.0f;
}

int32_t WatermarkMeasuredSide(float side) {
    const float rounded = side + 0.5f;
    // The negated test also catches NaN, which fails every ordered comparison.
    if (!(rounded >= 0.0f)) return 0;
    // Converting a float beyond the int range is undefined, so large values stop here.
    if (!(rounded < 2147483520.0f)) return INT32_MAX;
    return static_cast<int32_t>(rounded);
}
