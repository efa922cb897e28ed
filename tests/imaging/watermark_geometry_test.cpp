#include "imaging/watermark_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

#include "settings/settings.h"

namespace {

using namespace StFlagsBit;

constexpr uint32_t kOffsets12 = 12u << 16 | 12u;

// The nine placements with their row and column bits, in the settings page's order.
constexpr uint32_t kTopLeft = RowTop | ColumnLeft, kTopCenter = RowTop, kTopRight = RowTop | ColumnRight,
                   kCenterLeft = ColumnLeft, kCentered = 0, kCenterRight = ColumnRight,
                   kBottomLeft = RowBottom | ColumnLeft, kBottomCenter = RowBottom,
                   kBottomRight = RowBottom | ColumnRight;

struct PlacementCase {
    uint32_t flags;
    bool rotateOn;
    int32_t x, y;
};

void CheckPlacements(const char* name, WatermarkLayout layout, int32_t markWidth, int32_t markHeight,
                     const PlacementCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        layout.StFlags = cases[i].flags | TextStamp;  // the kind of mark does not move it
        layout.rotateOn = cases[i].rotateOn;
        const WatermarkPoint point = PlaceWatermark(layout, markWidth, markHeight);
        EXPECT_EQ(cases[i].x, point.x) << name << " StFlags " << std::hex << cases[i].flags << " rotate "
                                       << cases[i].rotateOn;
        EXPECT_EQ(cases[i].y, point.y) << name << " StFlags " << std::hex << cases[i].flags << " rotate "
                                       << cases[i].rotateOn;
    }
}

// A 200 x 100 capture with shadow margins 10 left and top (canvas 228 x 128), a reflection
// that makes the picture 228 x 168, a 30 x 20 mark and the default offsets 12, 12. Without
// rotation the edges are the content's (10..210 x 10..110): the default bottom right mark
// ends at (198, 98), 12 pixels inside the content's corner.
TEST(PlaceWatermark, NinePlacementsUnscaled) {
    WatermarkLayout layout;
    layout.StPosition2 = kOffsets12;
    layout.w0 = layout.w = 200;
    layout.h0 = layout.h = 100;
    layout.padLeft = layout.padTop = 10;
    layout.pictureWidth = 228;
    layout.pictureHeight = 168;
    const PlacementCase cases[] = {
        {kTopLeft, false, 22, 22},        {kTopCenter, false, 99, 22},     {kTopRight, false, 168, 22},
        {kCenterLeft, false, 22, 74},     {kCentered, false, 99, 74},      {kCenterRight, false, 168, 74},
        {kBottomLeft, false, 22, 78},     {kBottomCenter, false, 99, 78},  {kBottomRight, false, 168, 78},
        // Turned: right and bottom refer to the whole picture, left and top stay.
        {kTopLeft, true, 22, 22},         {kTopRight, true, 186, 22},      {kCentered, true, 99, 74},
        {kBottomLeft, true, 22, 136},     {kBottomRight, true, 186, 136},  {kBottomCenter, true, 99, 136},
    };
    CheckPlacements("unscaled", layout, 30, 20, cases, std::size(cases));
}

// "Adjust to scale" 50 percent: 200 x 100 drawn as 100 x 50 at (10, 10) on a 128 x 78 canvas.
// Positions are in source pixels; drawn through the factor the offsets shrink to half.
TEST(PlaceWatermark, NinePlacementsAtHalfScale) {
    WatermarkLayout layout;
    layout.StPosition2 = kOffsets12;
    layout.w0 = 200;
    layout.h0 = 100;
    layout.w = 100;
    layout.h = 50;
    layout.padLeft = layout.padTop = 10;
    layout.pictureWidth = 128;
    layout.pictureHeight = 78;
    EXPECT_FLOAT_EQ(0.5f, WatermarkScaleX(layout));
    EXPECT_FLOAT_EQ(0.5f, WatermarkScaleY(layout));
    const PlacementCase cases[] = {
        {kTopLeft, false, 32, 32},      {kCentered, false, 78, 58},  {kBottomRight, false, 108, 68},
        {kBottomRight, true, 144, 104},  // 128 * 2 - 12 - 100, 78 * 2 - 40 - 12
    };
    CheckPlacements("half scale", layout, 100, 40, cases, std::size(cases));
    // On the canvas the bottom-right mark ends at (108 + 100) / 2 = 104, 6 pixels (half of
    // 12) inside the content's right edge at 10 + 100.
}

// A mark larger than the picture lands at a negative position, halved toward zero.
TEST(PlaceWatermark, MarkLargerThanThePicture) {
    WatermarkLayout layout;
    layout.w0 = layout.w = 100;
    layout.h0 = layout.h = 50;
    layout.pictureWidth = 100;
    layout.pictureHeight = 50;
    const PlacementCase cases[] = {
        {kCentered, false, -50, -37},  // (100 - 201) / 2, (50 - 125) / 2
        {kBottomRight, false, -101, -75},
    };
    CheckPlacements("large mark", layout, 201, 125, cases, std::size(cases));
}

// Offsets are unsigned 16-bit values; the products are formed in 64 bits.
TEST(PlaceWatermark, LargeValuesDoNotWrap) {
    WatermarkLayout layout;
    layout.StPosition2 = 0xFFFFu << 16 | 0xFFFFu;
    layout.StFlags = RowTop | ColumnLeft;
    layout.w0 = 60000;
    layout.h0 = 40000;
    layout.w = 30000;
    layout.h = 20000;
    layout.padLeft = layout.padTop = 50000;
    layout.pictureWidth = 200000;
    layout.pictureHeight = 100000;
    WatermarkPoint point = PlaceWatermark(layout, 10, 10);
    EXPECT_EQ(100000 + 65535, point.x);
    EXPECT_EQ(100000 + 65535, point.y);
    layout.StFlags = 0;
    point = PlaceWatermark(layout, 10, 10);
    EXPECT_EQ((400000 - 10) / 2, point.x);
    EXPECT_EQ((200000 - 10) / 2, point.y);
}

TEST(WatermarkOpacity, TextAlphaAndImageScale) {
    const struct {
        int32_t opacity;
        uint8_t alpha;
        float scale;
    } cases[] = {
        {100, 255, 1.0f}, {150, 255, 1.0f}, {50, 127, 0.5f}, {99, 252, 0.99f},
        {1, 2, 0.01f},    {0, 0, 0.0f},     {-20, 0, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.alpha, WatermarkTextAlpha(c.opacity)) << "StOpacity " << c.opacity;
        EXPECT_FLOAT_EQ(c.scale, WatermarkImageAlphaScale(c.opacity)) << "StOpacity " << c.opacity;
    }
}

TEST(WatermarkFont, SizeAndStyleBits) {
    const struct {
        uint32_t style;
        float points;
        int32_t fontStyle;
    } cases[] = {
        {0x0001001C, 28.0f, 1},  // the default: 28 points, bold
        {0x00020009, 9.0f, 2},   // italic
        {0x000C0010, 16.0f, 12},  // underline and strike-out
        {0x00F0000A, 10.0f, 0},  // bits above 19 are not style
        {0x0000FFFF, 65535.0f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.points, WatermarkFontPoints(c.style)) << std::hex << c.style;
        EXPECT_EQ(c.fontStyle, WatermarkFontStyle(c.style)) << std::hex << c.style;
    }
}

TEST(WatermarkMeasuredSide, RoundsHalvesUp) {
    const struct {
        float side;
        int32_t pixels;
    } cases[] = {
        {10.4f, 10}, {10.5f, 11}, {0.0f, 0}, {0.49f, 0}, {-3.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0}, {1e20f, INT32_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(c.pixels, WatermarkMeasuredSide(c.side)) << c.side;
}

}  // namespace
