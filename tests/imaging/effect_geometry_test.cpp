/*
 * Checks the arithmetic that decides how large a picture becomes and where its parts go, without
 * drawing anything. The rotation tests turn an angle into a cosine and sine first and feed that
 * pair to the size and transform functions, which have to agree with each other. The geometry
 * tests fill an input with source size, effect flags and values, and compare the canvas size,
 * which is taken before rotation, with the final output size. The rest cover the choice of colour
 * filter and its matrix, the scaling shortcut, the cursor's rectangle and the reflection gap.
 */
#include "imaging/effect_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "settings/settings.h"

namespace {

// Sizes are cut down to whole pixels, not rounded. At 8 degrees the width is 200 * 0.9903 + 100 *
// 0.1392 = 211.97, giving 211, and the height 126.86 gives 126. A single pixel at 45 degrees spans
// 1.41 and stays 1.
TEST(RotatedSize, BoundingBoxOfTheTurnedCanvas) {
    const struct {
        int32_t rotate;
        int32_t width, height;
        int32_t expectedWidth, expectedHeight;
    } cases[] = {
        {0, 200, 100, 200, 100},   {8, 200, 100, 211, 126},  {-30, 200, 100, 223, 186},
        {330, 200, 100, 223, 186}, {90, 200, 100, 100, 200}, {180, 200, 100, 200, 100},
        {270, 200, 100, 100, 200}, {-90, 200, 100, 100, 200}, {45, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        float cosR = 0;
        float sinR = 0;
        RotationTrig(EffectsBit::RotateOn, c.rotate, cosR, sinR);
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_TRUE(RotatedSize(c.width, c.height, cosR, sinR, width, height)) << "Rotate " << c.rotate;
        EXPECT_EQ(c.expectedWidth, width) << "Rotate " << c.rotate;
        EXPECT_EQ(c.expectedHeight, height) << "Rotate " << c.rotate;
    }
}

// For an angle in each quadrant (and the right angles, where one of cos and sin is a tiny
// single-precision value of either sign), the turned corners of a 200 x 100 canvas have
// their least x and least y at 0 and fill the rotated size.
TEST(RotationTransform, TurnedCanvasStartsAtTheOrigin) {
    // Negative angles and those beyond a full turn count too: -100 lies in the same quadrant as
    // 260, and 725 is two full turns plus 5.
    const int32_t angles[] = {0, 8, 30, 90, 120, 180, 210, 270, 300, 330, -30, -100, 725};
    for (int32_t angle : angles) {
        float cosR = 0;
        float sinR = 0;
        RotationTrig(EffectsBit::RotateOn, angle, cosR, sinR);
        const RotationTransform t = RotationTransformOf(cosR, sinR, 200, 100);
        EXPECT_EQ(cosR, t.m11) << angle;
        EXPECT_EQ(-sinR, t.m12) << angle;
        EXPECT_EQ(sinR, t.m21) << angle;
        EXPECT_EQ(cosR, t.m22) << angle;
        const float corners[4][2] = {{0, 0}, {200, 0}, {0, 100}, {200, 100}};
        // The start values lie far outside any corner of this canvas, so the first corner replaces
        // all four.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const auto& c : corners) {
            // Points are row vectors: x takes the first column of the matrix and y the second.
            // Swapping m12 and m21 here would turn the canvas the other way.
            const float x = t.m11 * c[0] + t.m21 * c[1] + t.dx;
            const float y = t.m12 * c[0] + t.m22 * c[1] + t.dy;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
        EXPECT_NEAR(0.0f, minX, 1e-3f) << angle;
        EXPECT_NEAR(0.0f, minY, 1e-3f) << angle;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_TRUE(RotatedSize(200, 100, cosR, sinR, width, height)) << angle;
        // The size has lost its fraction while the corners keep theirs, so the two may differ by
        // almost one pixel. At 8 degrees the far corner is at 211.97 and the width is 211.
        EXPECT_NEAR(static_cast<float>(width), maxX, 1.0f) << angle;
        EXPECT_NEAR(static_cast<float>(height), maxY, 1.0f) << angle;
    }
}

// A positive angle turns counter-clockwise with y down: at 90 degrees the top-right corner
// goes to the top-left, the top-left corner to the bottom-left.
TEST(RotationTransform, PositiveAnglesTurnCounterClockwise) {
    float cosR = 0;
    float sinR = 0;
    RotationTrig(EffectsBit::RotateOn, 90, cosR, sinR);
    const RotationTransform t = RotationTransformOf(cosR, sinR, 200, 100);
    // The top-right corner (200, 0) must arrive at the origin. The top-left corner (0, 0) maps to
    // the offsets alone, so dx and dy are its new place: (0, 200).
    EXPECT_NEAR(0.0f, t.m11 * 200 + t.dx, 1e-3f);
    EXPECT_NEAR(0.0f, t.m12 * 200 + t.dy, 1e-3f);
    EXPECT_NEAR(0.0f, t.dx, 1e-3f);
    EXPECT_NEAR(200.0f, t.dy, 1e-3f);
}

TEST(RotationTrig, WithoutRotateOnTheAngleIsIgnored) {
    float cosR = 0;
    float sinR = 0;
    RotationTrig(0, 45, cosR, sinR);
    EXPECT_EQ(1.0f, cosR);
    EXPECT_EQ(0.0f, sinR);
    RotationTrig(EffectsBit::RotateOn, 90, cosR, sinR);
    // The float nearest to a quarter turn in radians is slightly above the true value, so the
    // cosine comes out near -4e-8 instead of 0. Code that picks a quadrant by sign has to cope
    // with this.
    EXPECT_LT(cosR, 0.0f);  // a tiny negative value in single precision
    EXPECT_EQ(1.0f, sinR);
}

TEST(EffectGeometry, NoEffectKeepsTheSourceSize) {
    EffectGeometryInput input;
    input.sourceWidth = 640;
    input.sourceHeight = 480;
    EffectGeometry geometry;
    ASSERT_TRUE(ComputeEffectGeometry(input, geometry));
    EXPECT_EQ(640, geometry.canvasWidth);
    EXPECT_EQ(480, geometry.canvasHeight);
    EXPECT_EQ(640, geometry.outputWidth);
    EXPECT_EQ(480, geometry.outputHeight);
    EXPECT_EQ(1.0f, geometry.sx);
    EXPECT_EQ(0.0f, geometry.padLeft);
}

TEST(EffectGeometry, NoSourceGivesNothing) {
    const struct {
        int32_t width, height;
    } cases[] = {{0, 10}, {10, 0}, {-5, 10}};
    // Zero in either direction is refused as well as a negative size, so callers must check the
    // result before using the geometry.
    for (const auto& c : cases) {
        EffectGeometryInput input;
        input.sourceWidth = c.width;
        input.sourceHeight = c.height;
        EffectGeometry geometry;
        EXPECT_FALSE(ComputeEffectGeometry(input, geometry)) << c.width << " x " << c.height;
    }
}

TEST(EffectGeometry, RotationTurnsTheOutputSize) {
    EffectGeometryInput input;
    input.sourceWidth = 200;
    input.sourceHeight = 100;
    input.Effects = EffectsBit::RotateOn;
    input.Rotate = 8;
    EffectGeometry geometry;
    ASSERT_TRUE(ComputeEffectGeometry(input, geometry));
    // The canvas keeps its unturned width; rotation shows only in the output size.
    EXPECT_EQ(200, geometry.canvasWidth);
    EXPECT_EQ(211, geometry.outputWidth);
    EXPECT_EQ(126, geometry.outputHeight);
}

// The final size: margins around the content, then the reflection and its gap below; a
// negative offset gives no gap (and takes nothing away).
TEST(EffectGeometry, MarginsAndReflectionMakeTheOutputSize) {
    const struct {
        uint32_t effects;
        int32_t reflOffset;
        int32_t width, height;
    } cases[] = {
        {EffectsBit::ShadowOn, 0, 128, 128},
        {EffectsBit::ContourOn, 0, 104, 104},
        {EffectsBit::ReflectionOn | EffectsBit::ReflectionRelative, 0, 100, 130},
        {EffectsBit::ReflectionOn | EffectsBit::ReflectionRelative, 5, 100, 135},
        {EffectsBit::ReflectionOn | EffectsBit::ReflectionRelative, -7, 100, 130},
        {EffectsBit::ReflectionRelative, 5, 100, 100},
    };
    for (const auto& c : cases) {
        EffectGeometryInput input;
        input.sourceWidth = 100;
        input.sourceHeight = 100;
        input.Effects = c.effects;
        // Every case gets the same effect values, so a difference in size comes from the flags and
        // the reflection offset alone.
        input.ShAngle = 135;
        input.ShDistance = 5;
        input.ShSize = 14;
        input.Outline = 2;
        input.ReflPercent = 30;
        input.ReflOffset = c.reflOffset;
        EffectGeometry geometry;
        ASSERT_TRUE(ComputeEffectGeometry(input, geometry)) << std::hex << c.effects;
        EXPECT_EQ(c.width, geometry.outputWidth) << std::hex << c.effects << std::dec << " offset " << c.reflOffset;
        EXPECT_EQ(c.height, geometry.outputHeight) << std::hex << c.effects << std::dec << " offset " << c.reflOffset;
    }
}

// Flags can be combined but one filter is applied, so the order of precedence has to be fixed.
// Flags of other effects must not select a filter.
TEST(ColorFilter, GreyscaleWinsThenNegativeThenSepia) {
    const struct {
        uint32_t effects;
        ColorFilter filter;
    } cases[] = {
        {0, ColorFilter::None},
        {EffectsBit::Greyscale, ColorFilter::Greyscale},
        {EffectsBit::Negative, ColorFilter::Negative},
        {EffectsBit::Sepia, ColorFilter::Sepia},
        {EffectsBit::Greyscale | EffectsBit::Negative, ColorFilter::Greyscale},
        {EffectsBit::Negative | EffectsBit::Sepia, ColorFilter::Negative},
        {EffectsBit::Greyscale | EffectsBit::Negative | EffectsBit::Sepia, ColorFilter::Greyscale},
        {EffectsBit::ShadowOn | EffectsBit::ResizeOn, ColorFilter::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.filter), static_cast<int>(SelectColorFilter(c.effects))) << std::hex << c.effects;
    }
}

TEST(ColorFilter, MatricesInRowVectorConvention) {
    // Row 0 holds what red contributes to each output channel; the negative's offsets sit in
    // the last row.
    EXPECT_FLOAT_EQ(0.299f, ColorFilterMatrix(ColorFilter::Greyscale)[0][2]);
    // Blue's share of red is 0.114 and red's share of blue is 0.299. The pair differs, so a
    // transposed matrix would fail here.
    EXPECT_FLOAT_EQ(0.114f, ColorFilterMatrix(ColorFilter::Greyscale)[2][0]);
    EXPECT_FLOAT_EQ(0.349f, ColorFilterMatrix(ColorFilter::Sepia)[0][1]);
    EXPECT_FLOAT_EQ(0.534f, ColorFilterMatrix(ColorFilter::Sepia)[1][2]);
    // Each channel c becomes 1 - c: the factor -1 is on the diagonal and the 1 is added from row
    // 4. The 1 at [3][3] passes alpha through instead of inverting it.
    EXPECT_FLOAT_EQ(-1.0f, ColorFilterMatrix(ColorFilter::Negative)[1][1]);
    EXPECT_FLOAT_EQ(1.0f, ColorFilterMatrix(ColorFilter::Negative)[4][2]);
    EXPECT_FLOAT_EQ(1.0f, ColorFilterMatrix(ColorFilter::Negative)[3][3]);
}

TEST(FilterIntermediate, OnlyBelowAThirdInBothDirections) {
    const struct {
        int32_t w, h, w0, h0;
        bool intermediate;
    } cases[] = {
        {99, 99, 300, 300, true},    {100, 100, 300, 300, false}, {99, 100, 300, 300, false},
        {100, 99, 300, 300, false},  {33, 25, 100, 76, true},     {300, 300, 300, 300, false},
        {1, 1, 4, 4, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.intermediate, NeedsFilterIntermediate(c.w, c.h, c.w0, c.h0))
            << c.w << " x " << c.h << " from " << c.w0 << " x " << c.h0;
    }
}

TEST(CursorRect, HotSpotAndSizeThroughTheMatrix) {
    EffectGeometry plain;
    // With the default scale of 1 and no padding, the hot spot is simply subtracted: 100 - 10 = 90
    // and 50 - 5 = 45, and the 32-pixel size is added to those.
    const PictureRect rect = CursorRectOnCanvas(100, 50, 10, 5, 32, 32, plain);
    EXPECT_EQ(90, rect.left);
    EXPECT_EQ(45, rect.top);
    EXPECT_EQ(122, rect.right);
    EXPECT_EQ(77, rect.bottom);

    EffectGeometry scaled;
    scaled.sx = scaled.sy = 0.5f;
    scaled.padLeft = 10;
    scaled.padTop = 4;
    // The edges are scaled and padded before rounding, and each of the four falls on a half: 15.5,
    // 9.5, 31.5 and 25.5. The bottom is (11 + 32) * 0.5 + 4 = 25.5, giving 26.
    const PictureRect half = CursorRectOnCanvas(11, 11, 0, 0, 32, 32, scaled);
    EXPECT_EQ(16, half.left);   // 5.5 + 10 rounds up
    EXPECT_EQ(10, half.top);    // 5.5 + 4
    EXPECT_EQ(32, half.right);  // 21.5 + 10
    EXPECT_EQ(26, half.bottom);

    EffectGeometry tiny;
    tiny.sx = tiny.sy = 0.01f;
    // At this scale 32 pixels shrink to 0.32, which rounds to 0, so left meets right and top meets
    // bottom. Callers must expect an empty rectangle for a very small picture.
    const PictureRect empty = CursorRectOnCanvas(0, 0, 0, 0, 32, 32, tiny);
    EXPECT_FALSE(empty.right > empty.left && empty.bottom > empty.top);
}

TEST(ReflectionGap, NegativeOffsetMeansNoGap) {
    // A negative offset is clamped to zero and does not pull the reflection up over the picture.
    EXPECT_EQ(0, ReflectionGap(-7));
    EXPECT_EQ(0, ReflectionGap(0));
    EXPECT_EQ(12, ReflectionGap(12));
}

}  // namespace
