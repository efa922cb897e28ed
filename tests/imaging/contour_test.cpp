/*
 * Checks the coloured band drawn around a shape, and the canvas margins that make room for it. The
 * drawing tests fill a small canvas with a known background, draw the contour from the shape's
 * rectangles and compare pixels on both sides of the band's edges. Where the image matters, it is
 * painted after the contour, in the same order throughout, so image pixels win inside the shape.
 */
#include "imaging/contour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/shadow_geometry.h"
#include "imaging/shadow_pixels.h"

namespace {

struct Canvas {
    std::vector<uint8_t> bytes;
    // Points into bytes, which therefore must keep its size for as long as the canvas is used.
    PixelView view;

    Canvas(int32_t width, int32_t height, SnapshotFormat format, uint8_t fill) {
        view.width = width;
        view.height = height;
        view.format = format;
        view.stride = static_cast<int32_t>(RowStride(width, format));
        bytes.assign(static_cast<size_t>(view.stride) * height, fill);
        view.bits = bytes.data();
    }
    uint32_t Pixel(int32_t x, int32_t y) const {
        // Starting from zero matters for Bgr24: three bytes are copied and the top byte stays 0,
        // so the result compares with 0xRRGGBB values.
        uint32_t v = 0;
        std::memcpy(&v, view.PictureRow(y) + x * BytesPerPixel(view.format), BytesPerPixel(view.format));
        return v;
    }
};

constexpr uint32_t kRed = 0x0000FF;      // OutColor default, 0x00BBGGRR
constexpr uint32_t kRedPixel = 0xFF0000;  // as Bgr24 bytes read little-endian
constexpr uint32_t kImage = 0xFF3C8CDC;

// A 100 x 50 window with a 2-pixel contour and no shadow: canvas 104 x 54, image at (2, 2).
TEST(Contour, FrameAroundARectangle) {
    CanvasMargins m;
    ASSERT_TRUE(ComputeCanvasMargins(false, ShadowParams(), true, 2, m));
    EXPECT_EQ(2.0f, m.padLeft);
    EXPECT_EQ(2.0f, m.padTop);
    // Two pixels on the left and two on the right make 4 in total, and likewise for the height.
    ASSERT_EQ(4, m.extraW);
    ASSERT_EQ(4, m.extraH);
    Canvas canvas(100 + m.extraW, 50 + m.extraH, SnapshotFormat::Bgr24, 0xFF);
    const PictureRect window{2, 2, 102, 52};
    DrawContour(canvas.view, &window, 1, kRed, 2);
    FillShapeRects(canvas.view, &window, 1, 0, 0, kImage);
    for (int32_t y = 0; y < 54; ++y)
        for (int32_t x = 0; x < 104; ++x) {
            const bool band = x < 2 || x >= 102 || y < 2 || y >= 52;  // square corners included
            ASSERT_EQ(band ? kRedPixel : (kImage & 0xFFFFFF), canvas.Pixel(x, y)) << "(" << x << ", " << y << ")";
        }
}

TEST(Contour, BandFollowsTheOutline) {
    // An L-shaped region: the inner corner gets a band of 2 pixels that follows it, and the
    // pixel diagonally beyond stays background.
    const std::vector<PictureRect> shape = {{10, 10, 50, 30}, {10, 30, 30, 50}};
    Canvas canvas(60, 60, SnapshotFormat::Bgr24, 0xFF);
    DrawContour(canvas.view, shape.data(), shape.size(), kRed, 2);
    FillShapeRects(canvas.view, shape.data(), shape.size(), 0, 0, kImage);
    struct Case {
        int32_t x, y;
        uint32_t pixel;
        const char* what;
    } cases[] = {
        {31, 31, kRedPixel, "inside the inner corner's band"},
        {32, 31, kRedPixel, "right of the foot, above the band's end"},
        {32, 32, 0xFFFFFF, "diagonally beyond the inner corner"},
        {51, 29, kRedPixel, "right of the arm"},
        {52, 29, 0xFFFFFF, "beyond the band"},
        {8, 8, kRedPixel, "outer corner, square"},
        {7, 8, 0xFFFFFF, "outside the outer corner"},
        {40, 40, 0xFFFFFF, "in the open corner"},
        {20, 20, kImage & 0xFFFFFF, "the image"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.pixel, canvas.Pixel(c.x, c.y)) << c.what;
}

TEST(Contour, OutlineZeroAddsNothing) {
    CanvasMargins m;
    ASSERT_TRUE(ComputeCanvasMargins(false, ShadowParams(), true, 0, m));
    EXPECT_EQ(0, m.extraW);
    EXPECT_EQ(0.0f, m.padLeft);
    Canvas canvas(12, 8, SnapshotFormat::Bgr24, 0xFF);
    const PictureRect window{2, 2, 10, 6};
    // A width of zero must leave the background untouched right up to the window's edge.
    DrawContour(canvas.view, &window, 1, kRed, 0);
    FillShapeRects(canvas.view, &window, 1, 0, 0, kImage);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            const bool inside = x >= 2 && x < 10 && y >= 2 && y < 6;
            EXPECT_EQ(inside ? (kImage & 0xFFFFFF) : 0xFFFFFFu, canvas.Pixel(x, y)) << "(" << x << ", " << y << ")";
        }
}

TEST(Contour, OpaqueOverTheShadowOnBgra32) {
    Canvas canvas(20, 20, SnapshotFormat::Bgra32, 0);
    const uint32_t halfShadow = 0x50000000;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) std::memcpy(canvas.view.PictureRow(y) + 4 * x, &halfShadow, 4);
    const PictureRect window{5, 5, 15, 15};
    // The band of 3 covers 2 to 4 and 15 to 17 on each axis. Inside it the half-transparent shadow
    // is replaced, not blended, so alpha becomes 0xFF; pixels at 1 and 18 keep the shadow.
    DrawContour(canvas.view, &window, 1, 0x00FF00, 3);
    EXPECT_EQ(0xFF00FF00u, canvas.Pixel(2, 2)) << "corner of the band";
    EXPECT_EQ(0xFF00FF00u, canvas.Pixel(17, 10)) << "right band";
    EXPECT_EQ(halfShadow, canvas.Pixel(1, 1)) << "outside the band";
    EXPECT_EQ(halfShadow, canvas.Pixel(18, 10));
}

TEST(Contour, MarginsBeyondTheIntRangeFail) {
    CanvasMargins m;
    // Both sides together need twice the width: 0x40000000 doubles to 0x80000000, one more than
    // int32_t holds, while 0x3FFFFFFF doubles to 0x7FFFFFFE and fits.
    EXPECT_FALSE(ComputeContourMargins(0x40000000, m));
    EXPECT_TRUE(ComputeContourMargins(0x3FFFFFFF, m));
    EXPECT_EQ(0x7FFFFFFE, m.extraW);
}

}  // namespace
