/*
 * Tests the drop shadow from its settings to its pixels: the margins it needs, its fill colour,
 * the plan that limits the blur to strips, and the drawing itself. Margins come first in the
 * drawing tests, since both the plan and DrawShadow take them and the shape has to be placed by
 * them. Strip mode leaves the middle of the shadow undrawn, so its result is compared with a whole
 * canvas blur or with the slow DirectShadow only after PaintImage has covered the shape. Canvas
 * holds the pixels for these comparisons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/shadow_geometry.h"
#include "imaging/shadow_pixels.h"
#include "imaging/stack_blur.h"

namespace {

::testing::AssertionResult RectIs(const PictureRect& expected, const PictureRect& actual) {
    // Compares the edges themselves, so two empty rectangles at different places are not equal.
    if (expected.left == actual.left && expected.top == actual.top && expected.right == actual.right &&
        expected.bottom == actual.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.left << ", " << expected.top << ", "
                                         << expected.right << ", " << expected.bottom << "), actual (" << actual.left
                                         << ", " << actual.top << ", " << actual.right << ", " << actual.bottom << ")";
}

// ---------------------------------------------------------------------------------------
// Margins

struct MarginCase {
    // One row of settings and the expected margins. Rows with an effect switched off still carry
    // its settings, to show that they are then ignored.
    const char* what;
    bool shadowOn;
    ShadowParams shadow;
    bool contourOn;
    int32_t outline;
    // The offset of the shadow from the content, then the position of the content on the canvas. A
    // negative offset means left or up.
    float tx, ty, padLeft, padTop;
    // The room added on both sides together, so the far margin is this total less the pad.
    int32_t extraW, extraH;
};

// Sets the geometry only. Colour and opacity keep their defaults unless a test changes them
// afterwards.
ShadowParams Shadow(int32_t angle, int32_t distance, int32_t size, bool allSides = false, bool turned180 = false) {
    ShadowParams p;
    p.angle = angle;
    p.distance = distance;
    p.size = size;
    p.allSides = allSides;
    p.turned180 = turned180;
    return p;
}

TEST(CanvasMargins, Table) {
    // At 135 degrees a distance of 5 is 3.5 each way, rounded to 4. The near margin is 14 - 4 = 10
    // and the far one 14 + 4 = 18, together 28. At 45 degrees the shadow goes left: 14 + 4 = 18 on
    // the left, 14 on the right, together 32. A contour raises each margin that is narrower than
    // itself: an outline of 12 gives 12 + 18 = 30, one of 20 gives 20 + 20 = 40.
    const MarginCase cases[] = {
        {"default 135", true, Shadow(135, 5, 14), false, 0, 4, 4, 10, 10, 28, 28},
        {"45: shadow down-left", true, Shadow(45, 5, 14), false, 0, -4, 4, 18, 10, 32, 28},
        {"all sides 135", true, Shadow(135, 5, 14, true), false, 0, -4, -4, 18, 18, 36, 36},
        {"90: straight down", true, Shadow(90, 5, 14), false, 0, 0, 5, 14, 9, 28, 28},
        {"0: to the left, far margin s", true, Shadow(0, 5, 14), false, 0, -5, 0, 19, 14, 33, 28},
        {"180: to the right", true, Shadow(180, 5, 14), false, 0, 5, 0, 9, 14, 28, 28},
        {"270: straight up", true, Shadow(270, 5, 14), false, 0, 0, -5, 14, 19, 28, 33},
        {"size 0: hard shadow", true, Shadow(135, 5, 0), false, 0, 4, 4, 0, 0, 4, 4},
        {"size 0 at 45", true, Shadow(45, 5, 0), false, 0, -4, 4, 4, 0, 4, 4},
        {"distance 0: halo", true, Shadow(135, 0, 14), false, 0, 0, 0, 14, 14, 28, 28},
        {"turned 180 from 135", true, Shadow(135, 5, 14, false, true), false, 0, -4, -4, 18, 18, 32, 32},
        {"turned 180 from 200", true, Shadow(200, 5, 14, false, true), false, 0, -5, 2, 19, 12, 33, 28},
        {"turned 180 from 180", true, Shadow(180, 5, 14, false, true), false, 0, -5, 0, 19, 14, 33, 28},
        {"contour narrower than the margins", true, Shadow(135, 5, 14), true, 2, 4, 4, 10, 10, 28, 28},
        {"contour wider than the near margin", true, Shadow(135, 5, 14), true, 12, 4, 4, 12, 12, 30, 30},
        {"contour wider than both margins", true, Shadow(135, 5, 14), true, 20, 4, 4, 20, 20, 40, 40},
        {"contour at 45", true, Shadow(45, 5, 14), true, 16, -4, 4, 18, 16, 34, 34},
        {"contour with all sides", true, Shadow(135, 5, 14, true), true, 20, -4, -4, 20, 20, 40, 40},
        {"contour alone", false, Shadow(135, 5, 14), true, 2, 0, 0, 2, 2, 4, 4},
        {"contour alone, outline 0", false, Shadow(135, 5, 14), true, 0, 0, 0, 0, 0, 0, 0},
        {"neither effect", false, Shadow(135, 5, 14), false, 7, 0, 0, 0, 0, 0, 0},
    };
    for (const MarginCase& c : cases) {
        CanvasMargins m;
        ASSERT_TRUE(ComputeCanvasMargins(c.shadowOn, c.shadow, c.contourOn, c.outline, m)) << c.what;
        // Exact comparison of floats works because the expected offsets and pads are whole
        // numbers.
        EXPECT_TRUE(m.Tx == c.tx && m.Ty == c.ty && m.padLeft == c.padLeft && m.padTop == c.padTop &&
                    m.extraW == c.extraW && m.extraH == c.extraH)
            << c.what << ": expected T (" << c.tx << ", " << c.ty << ") pad (" << c.padLeft << ", " << c.padTop
            << ") extra (" << c.extraW << ", " << c.extraH << "), actual T (" << m.Tx << ", " << m.Ty << ") pad ("
            << m.padLeft << ", " << m.padTop << ") extra (" << m.extraW << ", " << m.extraH << ")";
    }
}

TEST(CanvasMargins, EveryAngleKeepsTheShadowOnTheCanvas) {
    // The moved content plus the blur must stay inside the canvas on every side, and the far
    // side keeps exactly the blur size.
    for (int32_t angle = -360; angle <= 720; angle += 7)
        for (int32_t distance : {0, 1, 5, 30})
            for (int32_t size : {0, 3, 14}) {
                CanvasMargins m;
                ASSERT_TRUE(ComputeCanvasMargins(true, Shadow(angle, distance, size), false, 0, m));
                // Far margins, from the edge of the content to the edge of the canvas.
                const float right = static_cast<float>(m.extraW) - m.padLeft;
                const float bottom = static_cast<float>(m.extraH) - m.padTop;
                // The moved shadow starts at pad plus offset. This can be more than the blur size,
                // because a pad does not go below 0: with size 3 and an offset of 30 the shadow
                // starts at 30. Hence at least, not equal.
                EXPECT_GE(m.padLeft + m.Tx, static_cast<float>(size)) << "angle " << angle << " distance " << distance;
                EXPECT_GE(m.padTop + m.Ty, static_cast<float>(size)) << "angle " << angle << " distance " << distance;
                // The far side has no such limit. It is the blur size plus the offset when the
                // shadow moves that way, and the blur size alone otherwise.
                EXPECT_EQ(std::max(0.0f, m.Tx) + static_cast<float>(size), right) << "angle " << angle;
                EXPECT_EQ(std::max(0.0f, m.Ty) + static_cast<float>(size), bottom) << "angle " << angle;
            }
}

TEST(CanvasMargins, AbsurdSettingsFailInsteadOfOverflowing) {
    CanvasMargins m;
    // An offset of 4 plus a blur of INT32_MAX no longer fits in 32 bits, so the call has to return
    // false rather than a wrapped margin.
    EXPECT_FALSE(ComputeCanvasMargins(true, Shadow(135, 5, INT32_MAX), false, 0, m));
    EXPECT_FALSE(ComputeCanvasMargins(true, Shadow(135, INT32_MAX, INT32_MAX, true), false, 0, m));
    EXPECT_FALSE(ComputeCanvasMargins(false, Shadow(135, 5, 14), true, INT32_MAX, m));
    // An extreme angle is still valid, since it gives only a direction and the distances stay
    // small.
    EXPECT_TRUE(ComputeCanvasMargins(true, Shadow(INT32_MIN, 100, 100), false, 0, m));
}

// ---------------------------------------------------------------------------------------
// Fill colour

TEST(ShadowFill, Table) {
    // The colours passed in have red in the low byte, while the resulting pixel has alpha at the
    // top, then red, green and blue. So 0x336699 becomes 0xFF996633.
    struct Case {
        const char* what;
        SnapshotFormat format;
        uint32_t shColor;
        int32_t opacity;
        uint32_t bgColor;
        uint32_t pixel;
        BlurChannels channels;
    } cases[] = {
        {"default on white", SnapshotFormat::Bgr24, 0x000000, 65, 0xFFFFFF, 0xFF595959, BlurChannels::Grey},
        {"opacity 100 is the shadow colour", SnapshotFormat::Bgr24, 0x336699, 100, 0xFFFFFF, 0xFF996633,
         BlurChannels::BlueGreenRed},
        {"opacity 0 is the background", SnapshotFormat::Bgr24, 0x000000, 0, 0x808080, 0xFF808080, BlurChannels::Grey},
        {"red shadow is not grey", SnapshotFormat::Bgr24, 0x0000FF, 65, 0xFFFFFF, 0xFFFF5959, BlurChannels::BlueGreenRed},
        {"grey on a coloured background", SnapshotFormat::Bgr24, 0x000000, 50, 0x00FF00, 0xFF007F00,
         BlurChannels::BlueGreenRed},
        {"above 100 counts as 100", SnapshotFormat::Bgr24, 0x000000, 150, 0xFFFFFF, 0xFF000000, BlurChannels::Grey},
        {"alpha from opacity", SnapshotFormat::Bgra32, 0x0000FF, 65, 0xFFFFFF, 0xA5FF0000, BlurChannels::ShadowAlpha},
        {"alpha 255 at 100", SnapshotFormat::Bgra32, 0x123456, 100, 0, 0xFF563412, BlurChannels::ShadowAlpha},
        {"alpha at most 255", SnapshotFormat::Bgra32, 0x000000, 400, 0, 0xFF000000, BlurChannels::ShadowAlpha},
        {"negative opacity is 0", SnapshotFormat::Bgra32, 0x000000, -20, 0, 0x00000000, BlurChannels::ShadowAlpha},
    };
    // On Bgr24 the shadow is mixed with the background: black at 65 percent on white leaves 255 *
    // 35 / 100 = 89, which is 0x59. On Bgra32 the colour stays as it is and the opacity becomes
    // the alpha, 255 * 65 / 100 = 165 or 0xA5. Grey is expected only when the mixed result has
    // three equal channels, so a black shadow on green needs all of them blurred.
    for (const Case& c : cases) {
        ShadowParams p;
        p.color = c.shColor;
        p.opacity = c.opacity;
        const ShadowFill fill = ComputeShadowFill(c.format, p, c.bgColor);
        EXPECT_EQ(c.pixel, fill.pixel) << c.what;
        // Cast to int so that a failure prints readable numbers for the scoped enum.
        EXPECT_EQ(static_cast<int>(c.channels), static_cast<int>(fill.channels)) << c.what;
    }
}

// ---------------------------------------------------------------------------------------
// Largest rectangle and the blur plan

TEST(LargestRect, FirstOfTheLargestAndNothingWithoutArea) {
    // Three of these have an area of 100, among them the flat 50 x 2 one, and the first of them
    // must win. The other two have no width or no height.
    const PictureRect rects[] = {{0, 0, 10, 10}, {5, 5, 5, 50}, {20, 0, 30, 10}, {0, 20, 50, 22}, {0, 30, 12, 30}};
    PictureRect largest;
    ASSERT_TRUE(FindLargestRect(rects, std::size(rects), largest));
    EXPECT_TRUE(RectIs(PictureRect{0, 0, 10, 10}, largest));
    // The second one has its right edge left of its left edge. It must count as empty and not give
    // a negative area.
    const PictureRect empty[] = {{5, 5, 5, 50}, {3, 3, 2, 9}};
    EXPECT_FALSE(FindLargestRect(empty, std::size(empty), largest));
    EXPECT_FALSE(FindLargestRect(nullptr, 0, largest));
}

TEST(ShadowBlurPlan, StripsAroundTheMovedRectangle) {
    // A 100 x 100 window with the default shadow: canvas 128 x 128, window at (10, 10).
    const PictureRect window{10, 10, 110, 110};
    CanvasMargins m;
    ASSERT_TRUE(ComputeCanvasMargins(true, Shadow(135, 5, 14), false, 0, m));
    // The plan gets the window where the image will be drawn, and moves it by the shadow offset
    // itself.
    const ShadowBlurPlan plan = PlanShadowBlur(&window, 1, m, Shadow(135, 5, 14), 128, 128);
    ASSERT_TRUE(plan.stripMode);
    // The moved window spans 14 to 114. The blur changes pixels up to 14 inside its edge, so the
    // strips reach in to 14 + 14 = 28 and 114 - 14 = 100. Top and bottom take the full width, left
    // and right only the rows between them.
    EXPECT_TRUE(RectIs(PictureRect{0, 0, 128, 28}, plan.strips.top));
    EXPECT_TRUE(RectIs(PictureRect{0, 28, 28, 100}, plan.strips.left));
    EXPECT_TRUE(RectIs(PictureRect{100, 28, 128, 100}, plan.strips.right));
    EXPECT_TRUE(RectIs(PictureRect{0, 100, 128, 128}, plan.strips.bottom));
    // The strips end at 28 and 100, but blurring their last pixels reads 14 further. The fill
    // therefore has to reach 42 and 86, and only the part inside may be left out.
    EXPECT_TRUE(RectIs(PictureRect{42, 42, 86, 86}, plan.unfilled));

    // With all sides the rectangle grows by the offset instead of moving.
    ShadowParams all = Shadow(135, 5, 14, true);
    ASSERT_TRUE(ComputeCanvasMargins(true, all, false, 0, m));
    const PictureRect centred{18, 18, 118, 118};
    // The window at 18 to 118 grows by 4 on every side to 14 to 122. Its inner limits are then 28
    // and 122 - 14 = 108.
    const ShadowBlurPlan grown = PlanShadowBlur(&centred, 1, m, all, 136, 136);
    ASSERT_TRUE(grown.stripMode);
    EXPECT_TRUE(RectIs(PictureRect{0, 0, 136, 28}, grown.strips.top));
    EXPECT_TRUE(RectIs(PictureRect{0, 28, 28, 108}, grown.strips.left));
    EXPECT_TRUE(RectIs(PictureRect{108, 28, 136, 108}, grown.strips.right));
    EXPECT_TRUE(RectIs(PictureRect{0, 108, 136, 136}, grown.strips.bottom));
}

TEST(ShadowBlurPlan, WhenStripModeApplies) {
    struct Case {
        const char* what;
        PictureRect window;
        ShadowParams shadow;
        int32_t canvas;
        bool stripMode;
    } cases[] = {
        {"100 x 100 with size 14", {10, 10, 110, 110}, Shadow(135, 5, 14), 128, true},
        {"100 x 100 with size 50: 100 is not above 100", {46, 46, 146, 146}, Shadow(135, 5, 50), 200, false},
        {"101 x 101 with size 50", {46, 46, 147, 147}, Shadow(135, 5, 50), 200, true},
        {"too low", {10, 10, 300, 38}, Shadow(135, 5, 14), 330, false},
        {"size 0 needs no blur", {10, 10, 110, 110}, Shadow(135, 5, 0), 128, false},
        {"all sides, offset within the size", {18, 18, 118, 118}, Shadow(135, 5, 14, true), 136, true},
        {"all sides, offset beyond the size", {40, 40, 140, 140}, Shadow(135, 40, 14, true), 200, false},
        {"one side, offset beyond the size", {10, 10, 110, 110}, Shadow(135, 40, 14), 200, true},
        {"window mostly off the canvas", {-90, 10, 20, 110}, Shadow(135, 5, 14), 128, false},
    };
    for (const Case& c : cases) {
        CanvasMargins m;
        ASSERT_TRUE(ComputeCanvasMargins(true, c.shadow, false, 0, m));
        // The canvas is square here, so one number serves as width and height.
        EXPECT_EQ(c.stripMode, PlanShadowBlur(&c.window, 1, m, c.shadow, c.canvas, c.canvas).stripMode) << c.what;
    }
    CanvasMargins m;
    ASSERT_TRUE(ComputeCanvasMargins(true, Shadow(135, 5, 14), false, 0, m));
    EXPECT_FALSE(PlanShadowBlur(nullptr, 0, m, Shadow(135, 5, 14), 128, 128).stripMode) << "no shape rectangles";
}

// ---------------------------------------------------------------------------------------
// Drawing

struct Canvas {
    // The pixels that `view` points into. The vector is not resized after construction, because
    // that could move them.
    std::vector<uint8_t> bytes;
    PixelView view;

    // Bgra32 starts fully transparent and ignores bgColor. Bgr24 is filled with it.
    Canvas(int32_t width, int32_t height, SnapshotFormat format, uint32_t bgColor) {
        view.width = width;
        view.height = height;
        view.format = format;
        view.stride = static_cast<int32_t>(RowStride(width, format));
        // Covers whole strides, so the padding at the end of a row is zero as well.
        bytes.assign(static_cast<size_t>(view.stride) * height, 0);
        view.bits = bytes.data();
        if (format == SnapshotFormat::Bgr24)
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x) {
                    uint8_t* p = At(x, y);
                    // bgColor has blue in its third byte and red in its lowest, while the pixel in
                    // memory starts with blue.
                    p[0] = static_cast<uint8_t>(bgColor >> 16);
                    p[1] = static_cast<uint8_t>(bgColor >> 8);
                    p[2] = static_cast<uint8_t>(bgColor);
                }
    }
    // A memberwise copy would leave the view on the pixels of the other canvas, and drawing on the
    // copy would change the original. The view is therefore pointed at the copied vector.
    Canvas(const Canvas& other) : bytes(other.bytes), view(other.view) { view.bits = bytes.data(); }
    Canvas& operator=(const Canvas&) = delete;
    // Goes through PictureRow, so y counts from the top of the picture whatever the order of the
    // rows in memory.
    uint8_t* At(int32_t x, int32_t y) const { return view.PictureRow(y) + x * BytesPerPixel(view.format); }
    // Copies only the bytes of one pixel. On Bgr24 the top byte stays 0, so white reads as
    // 0xFFFFFF, and the last pixel does not read past its end.
    uint32_t Pixel(int32_t x, int32_t y) const {
        uint32_t v = 0;
        std::memcpy(&v, At(x, y), BytesPerPixel(view.format));
        return v;
    }
};

::testing::AssertionResult SameCanvas(const Canvas& expected, const Canvas& actual) {
    // Stops at the first difference and leaves out the row padding. Both canvases must have the
    // same size, since the loops use that of the expected one.
    for (int32_t y = 0; y < expected.view.height; ++y)
        for (int32_t x = 0; x < expected.view.width; ++x)
            if (expected.Pixel(x, y) != actual.Pixel(x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << "): expected " << std::hex
                                                     << expected.Pixel(x, y) << ", actual " << actual.Pixel(x, y);
    return ::testing::AssertionSuccess();
}

// What the chain draws next over the shape: the opaque image.
void PaintImage(const Canvas& canvas, const std::vector<PictureRect>& shape) {
    // The colour is opaque, so it replaces whatever is beneath. That removes the one permitted
    // difference between the two blur paths, the middle that strip mode leaves alone.
    FillShapeRects(canvas.view, shape.data(), shape.size(), 0, 0, 0xFF3C8CDC);
}

// A window with rounded top corners, as region data lists it: bands of rectangles.
std::vector<PictureRect> RoundedWindow(int32_t left, int32_t top, int32_t width, int32_t height) {
    std::vector<PictureRect> bands;
    // How far each of the first four rows is cut in on both sides. A window 120 wide at 20 starts
    // with a row from 24 to 136. The rest is one band from the fifth row down, so the height must
    // be above 4.
    const int32_t inset[] = {4, 2, 1, 1};
    for (int32_t i = 0; i < 4; ++i) bands.push_back({left + inset[i], top + i, left + width - inset[i], top + i + 1});
    bands.push_back({left, top + 4, left + width, top + height});
    return bands;
}

struct ShapeCase {
    const char* what;
    // In content coordinates, before the margins are added.
    std::vector<PictureRect> shape;
};

TEST(DrawShadow, StripModeDrawsWhatTheWholeCanvasDrawsOnceTheImageIsOver) {
    const std::vector<ShapeCase> shapes = {
        {"rectangle", {{20, 20, 140, 110}}},
        {"rounded window", RoundedWindow(20, 20, 120, 90)},
        // An application: a main window and a dialog sticking out of it, as two bands.
        {"two windows", {{20, 20, 130, 40}, {20, 40, 160, 100}, {60, 100, 160, 125}}},
        // Side by side with a gap: the shifted copies of all sides put edges beside the
        // largest rectangle.
        {"side by side", {{0, 0, 100, 15}, {0, 15, 100, 70}, {110, 15, 150, 70}, {0, 70, 100, 90}}},
        // A wider band under the largest rectangle: with all sides its copies reach up beside it.
        {"wider foot", {{0, 0, 100, 60}, {0, 60, 150, 90}}},
    };
    // Covers both directions, all sides, an offset larger than the blur (14 against 4) and the
    // smallest blur, where errors at the edges of the strips would show.
    const ShadowParams settings[] = {Shadow(135, 5, 14), Shadow(45, 5, 14), Shadow(135, 5, 14, true),
                                     Shadow(300, 12, 9), Shadow(135, 20, 4), Shadow(135, 3, 1)};
    for (SnapshotFormat format : {SnapshotFormat::Bgr24, SnapshotFormat::Bgra32})
        for (const ShapeCase& shape : shapes)
            for (ShadowParams shadow : settings) {
                shadow.opacity = 70;
                shadow.color = 0x202020;
                CanvasMargins m;
                ASSERT_TRUE(ComputeCanvasMargins(true, shadow, false, 0, m));
                // The shape sits at the margins, as the chain's matrix puts it.
                std::vector<PictureRect> placed = shape.shape;
                // The pads are whole numbers, so the casts lose nothing. All bands move by the
                // same amount and stay adjacent.
                for (PictureRect& r : placed) {
                    r.left += static_cast<int32_t>(m.padLeft);
                    r.right += static_cast<int32_t>(m.padLeft);
                    r.top += static_cast<int32_t>(m.padTop);
                    r.bottom += static_cast<int32_t>(m.padTop);
                }
                // The largest shape reaches 160 to the right and 125 down, which is what 140 + 20
                // and 105 + 20 allow for beside the margins.
                const int32_t width = 140 + m.extraW + 20, height = 105 + m.extraH + 20;
                Canvas whole(width, height, format, 0xFFFFFF);
                // Copied before anything is drawn, so both paths start from the same pixels.
                Canvas strips(whole);
                ASSERT_TRUE(DrawShadow(whole.view, placed.data(), placed.size(), m, shadow, 0xFFFFFF,
                                       ShadowBlurPath::WholeCanvas));
                // Without a path argument DrawShadow may use strips where the plan allows it.
                ASSERT_TRUE(DrawShadow(strips.view, placed.data(), placed.size(), m, shadow, 0xFFFFFF));
                PaintImage(whole, placed);
                PaintImage(strips, placed);
                EXPECT_TRUE(SameCanvas(whole, strips)) << shape.what << ", angle " << shadow.angle << " distance "
                                                       << shadow.distance << " size " << shadow.size
                                                       << (shadow.allSides ? " all sides" : "")
                                                       << (format == SnapshotFormat::Bgr24 ? " Bgr24" : " Bgra32");
            }
}

// The shadow straight from its definition: the shape filled at the offset on a cleared
// canvas, then every channel blurred with the formula over the whole canvas.
void BlurDirect(std::vector<int>& plane, int32_t w, int32_t h, int32_t s) {
    // Blurs `lines` lines of n values each. `at` maps position and line to an element, so the same
    // code serves rows and columns.
    auto pass = [&](int32_t n, int32_t lines, auto at) {
        // Holds the results until the line is finished. Written back at once, they would be read
        // again as input for the next pixels.
        std::vector<int> line(n);
        for (int32_t j = 0; j < lines; ++j) {
            for (int32_t i = 0; i < n; ++i) {
                long sum = 0;
                // The weights fall from s + 1 in the middle to 1 at a distance of s, and beyond
                // the ends the edge value is repeated. For s = 1 they are 1, 2, 1.
                for (int32_t k = -s; k <= s; ++k) sum += (s + 1 - std::abs(k)) * at(std::clamp(i + k, 0, n - 1), j);
                // The weights add up to (s + 1) squared, 225 for a size of 14, so a flat area
                // keeps its value. The fraction is dropped here, once in each direction.
                line[i] = static_cast<int>(sum / ((s + 1) * (s + 1)));
            }
            for (int32_t i = 0; i < n; ++i) at(i, j) = line[i];
        }
    };
    // Rows first, then columns. Because each pass truncates, the other order could give different
    // values.
    pass(w, h, [&](int32_t x, int32_t y) -> int& { return plane[y * w + x]; });
    pass(h, w, [&](int32_t y, int32_t x) -> int& { return plane[y * w + x]; });
}

Canvas DirectShadow(SnapshotFormat format, int32_t width, int32_t height, const std::vector<PictureRect>& shape,
                    int32_t tx, int32_t ty, int32_t s, uint32_t fillPixel, uint32_t bgColor) {
    Canvas canvas(width, height, format, bgColor);
    // Each rectangle is moved and cut to the canvas. Pixels are replaced, not blended, so
    // overlapping rectangles do not get darker.
    for (const PictureRect& r : shape)
        for (int32_t y = std::max(0, r.top + ty); y < std::min(height, r.bottom + ty); ++y)
            for (int32_t x = std::max(0, r.left + tx); x < std::min(width, r.right + tx); ++x)
                std::memcpy(canvas.At(x, y), &fillPixel, BytesPerPixel(format));
    // Bgra32 needs only its alpha blurred, since the colour is the same all over the shadow. Bgr24
    // already has the background mixed in and needs all three channels.
    const int32_t channels = format == SnapshotFormat::Bgr24 ? 3 : 1;
    for (int32_t c = 0; c < channels; ++c) {
        std::vector<int> plane(static_cast<size_t>(width) * height);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                plane[y * width + x] = format == SnapshotFormat::Bgr24 ? canvas.At(x, y)[c] : (canvas.At(x, y)[3] ? int(fillPixel >> 24) : 0);
        BlurDirect(plane, width, height, s);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const int v = plane[y * width + x];
                if (format == SnapshotFormat::Bgr24) {
                    canvas.At(x, y)[c] = static_cast<uint8_t>(v);
                } else {
                    // Where the alpha comes out as 0 the whole pixel is 0, without the shadow
                    // colour in it. DrawShadow leaves such pixels the same way, and the comparison
                    // covers all four bytes.
                    const uint32_t pixel = v ? (uint32_t(v) << 24 | (fillPixel & 0xFFFFFF)) : 0;
                    std::memcpy(canvas.At(x, y), &pixel, 4);
                }
            }
    }
    return canvas;
}

// The 64-bit FNV-1a hash over the pixels from the top row down. Row padding is left out, so the
// result depends only on the picture.
uint64_t Fnv1a(const Canvas& canvas) {
    uint64_t hash = 14695981039346656037ull;
    for (int32_t y = 0; y < canvas.view.height; ++y)
        for (int32_t x = 0; x < canvas.view.width * BytesPerPixel(canvas.view.format); ++x) {
            hash ^= canvas.view.PictureRow(y)[x];
            hash *= 1099511628211ull;
        }
    return hash;
}

TEST(DrawShadow, DefaultShadowOfAWindowMatchesTheDefinition) {
    // A 120 x 80 window with the default settings (135 degrees, distance 5, size 14, opacity
    // 65, black) on white: canvas 148 x 108, window at (10, 10), shadow moved by (4, 4).
    // The expected hashes were computed from DirectShadow, the definition above.
    const ShadowParams shadow;
    CanvasMargins m;
    ASSERT_TRUE(ComputeCanvasMargins(true, shadow, false, 0, m));
    const std::vector<PictureRect> window = {{10, 10, 130, 90}};
    const int32_t width = 120 + m.extraW, height = 80 + m.extraH;
    ASSERT_EQ(148, width);
    ASSERT_EQ(108, height);
    struct Case {
        SnapshotFormat format;
        uint64_t hash;
    } cases[] = {{SnapshotFormat::Bgr24, 0x1b4032bc1083e371ull}, {SnapshotFormat::Bgra32, 0xacad08dad02606edull}};
    for (const Case& c : cases) {
        const ShadowFill fill = ComputeShadowFill(c.format, shadow, 0xFFFFFF);
        Canvas drawn(width, height, c.format, 0xFFFFFF);
        ASSERT_TRUE(DrawShadow(drawn.view, window.data(), window.size(), m, shadow, 0xFFFFFF));
        // Offset and size are written out instead of taken from the margins, so the reference does
        // not depend on ComputeCanvasMargins for them.
        Canvas expected = DirectShadow(c.format, width, height, window, 4, 4, 14, fill.pixel, 0xFFFFFF);
        PaintImage(drawn, window);
        PaintImage(expected, window);
        EXPECT_TRUE(SameCanvas(expected, drawn)) << (c.format == SnapshotFormat::Bgr24 ? "Bgr24" : "Bgra32");
        // Taken after the image is painted. It also catches a change that alters DrawShadow and
        // DirectShadow in the same way, which the comparison above would miss.
        EXPECT_EQ(c.hash, Fnv1a(drawn)) << std::hex << "hash " << Fnv1a(drawn);
    }
}

TEST(DrawShadow, DefaultShadowPixelsByHand) {
    // Pixel (0, 0) of the canvas above: the shadow starts 14 pixels away in both directions,
    // so one weight in 225 reaches it each way. Row 14 gives floor((224 * 255 + 89) / 225) =
    // 254 along x, and the column then floor((224 * 255 + 254) / 225) = 254; the shadow
    // colour on white is 255 * 35 / 100 = 89. On Bgra32 the alpha 165 / 225 is 0 there.
    const ShadowParams shadow;
    CanvasMargins m;
    ASSERT_TRUE(ComputeCanvasMargins(true, shadow, false, 0, m));
    const PictureRect window{10, 10, 130, 90};
    Canvas bgr(148, 108, SnapshotFormat::Bgr24, 0xFFFFFF);
    ASSERT_TRUE(DrawShadow(bgr.view, &window, 1, m, shadow, 0xFFFFFF));
    EXPECT_EQ(0xFEFEFEu, bgr.Pixel(0, 0));
    // The moved window covers columns 14 to 133 and rows 14 to 93, so the far corner is 147 - 133
    // = 14 and 107 - 93 = 14 away.
    EXPECT_EQ(0xFEFEFEu, bgr.Pixel(147, 0)) << "the other corners are 14 from the shadow too";
    EXPECT_EQ(0xFEFEFEu, bgr.Pixel(147, 107));
    Canvas bgra(148, 108, SnapshotFormat::Bgra32, 0);
    ASSERT_TRUE(DrawShadow(bgra.view, &window, 1, m, shadow, 0xFFFFFF));
    EXPECT_EQ(0u, bgra.Pixel(0, 0));
    // Deep inside the moved window the whole-canvas path leaves the flat fill; strip mode
    // leaves it alone, for the image to cover.
    Canvas whole(148, 108, SnapshotFormat::Bgr24, 0xFFFFFF);
    ASSERT_TRUE(DrawShadow(whole.view, &window, 1, m, shadow, 0xFFFFFF, ShadowBlurPath::WholeCanvas));
    // This pixel is more than 14 from every edge of the moved window, so the blur sees only the
    // fill and returns it unchanged.
    EXPECT_EQ(0x595959u, whole.Pixel(70, 50));
    EXPECT_EQ(0xFFFFFFu, bgr.Pixel(70, 50));
    // The same point with alpha: 165 * 225 / 225 stays 165, which is 0xA5 over black.
    EXPECT_EQ(0xA5000000u, [&] {
        Canvas c(148, 108, SnapshotFormat::Bgra32, 0);
        DrawShadow(c.view, &window, 1, m, shadow, 0xFFFFFF, ShadowBlurPath::WholeCanvas);
        return c.Pixel(70, 50);
    }());
}

TEST(DrawShadow, HardShadowIsTheFilledShape) {
    ShadowParams shadow = Shadow(135, 5, 0);
    shadow.opacity = 100;
    shadow.color = 0x0000FF;
    CanvasMargins m;
    ASSERT_TRUE(ComputeCanvasMargins(true, shadow, false, 0, m));
    const PictureRect window{0, 0, 10, 6};
    // With size 0 the pads are 0, so the window stays at the origin and the canvas is 14 x 10,
    // just enough for the offset of 4.
    Canvas canvas(10 + m.extraW, 6 + m.extraH, SnapshotFormat::Bgra32, 0);
    ASSERT_TRUE(DrawShadow(canvas.view, &window, 1, m, shadow, 0xFFFFFF));
    for (int32_t y = 0; y < canvas.view.height; ++y)
        for (int32_t x = 0; x < canvas.view.width; ++x) {
            // No upper limits are needed, because the moved shape ends exactly at the right and
            // bottom edges of the canvas.
            const bool inside = x >= 4 && y >= 4;
            EXPECT_EQ(inside ? 0xFFFF0000u : 0u, canvas.Pixel(x, y)) << "(" << x << ", " << y << ")";
        }
    // Opacity 0 draws nothing at all: transparent stays four zero bytes.
    shadow.opacity = 0;
    Canvas clear(10 + m.extraW, 6 + m.extraH, SnapshotFormat::Bgra32, 0);
    ASSERT_TRUE(DrawShadow(clear.view, &window, 1, m, shadow, 0xFFFFFF));
    EXPECT_TRUE(std::all_of(clear.bytes.begin(), clear.bytes.end(), [](uint8_t b) { return b == 0; }));
}

TEST(FillShapeRects, SourceOverWithStraightAlpha) {
    struct Case {
        const char* what;
        uint32_t dst, src, out;
    } cases[] = {
        {"on transparent", 0x00000000, 0x80FF0000, 0x80FF0000},
        {"opaque replaces", 0x40123456, 0xFF00FF00, 0xFF00FF00},
        {"transparent source keeps", 0x40123456, 0x000000FF, 0x40123456},
        {"half over half, same colour", 0x80FF0000, 0x80FF0000, 0xC0FF0000},
        {"half white over opaque black", 0xFF000000, 0x80FFFFFF, 0xFF808080},
    };
    for (const Case& c : cases) {
        Canvas canvas(3, 2, SnapshotFormat::Bgra32, 0);
        std::memcpy(canvas.At(1, 1), &c.dst, 4);
        // A single pixel, so that the check of (0, 0) below can show that nothing outside the
        // rectangle is touched.
        const PictureRect r{1, 1, 2, 2};
        FillShapeRects(canvas.view, &r, 1, 0, 0, c.src);
        EXPECT_EQ(c.out, canvas.Pixel(1, 1)) << std::hex << c.what << ": actual " << canvas.Pixel(1, 1);
        EXPECT_EQ(0u, canvas.Pixel(0, 0)) << c.what;
    }
    // Moved, cut to the canvas and with a hole.
    Canvas canvas(6, 5, SnapshotFormat::Bgr24, 0x000000);
    const PictureRect r{-3, -1, 5, 4};
    // Moved by (2, 1) the rectangle spans -1 to 7 and 0 to 5, which covers the whole 6 x 5 canvas
    // once it is cut. The hole is given in canvas coordinates and does not move with it.
    FillShapeRects(canvas.view, &r, 1, 2, 1, 0xFF0A0B0C, PictureRect{2, 1, 4, 3});
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            const bool inHole = x >= 2 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(inHole ? 0u : 0x0A0B0Cu, canvas.Pixel(x, y)) << "(" << x << ", " << y << ")";
        }
}

}  // namespace
