#include "imaging/rotation_win.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "imaging/effect_geometry.h"
#include "imaging/effects.h"
#include "imaging/imaging_test_support_win.h"
#include "imaging/reflection.h"
#include "settings/settings.h"

namespace {

using test_support::Hex;
using test_support::PixelAt;
using test_support::RgbOf;

constexpr COLORREF kBackground = 0x00336699;  // not grey, so a red/blue mix-up shows
constexpr COLORREF kRed = RGB(230, 20, 10);
constexpr COLORREF kBlue = RGB(10, 30, 220);

class Rotation : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test_support::EnsureGdiplus()); }

    static EffectParams Params(HBITMAP source, bool opaque, int32_t rotate) {
        EffectParams params;
        params.source = source;
        params.BgColor = kBackground;
        params.opaque = opaque;
        params.Effects = EffectsBit::RotateOn;
        params.Rotate = rotate;
        return params;
    }
};

// The turned size of a 200 x 100 capture through the chain, and the prediction agreeing.
TEST_F(Rotation, SizesOfTheTurnedPicture) {
    unique_hbitmap source = test_support::MakeUniformBitmap(200, 100, kRed);
    const struct {
        int32_t rotate;
        int32_t width, height;
    } cases[] = {
        {0, 200, 100},   {90, 100, 200},  {8, 211, 126},  {-30, 223, 186},
        {330, 223, 186}, {180, 200, 100}, {270, 100, 200},
    };
    for (const auto& c : cases) {
        for (bool opaque : {true, false}) {
            const EffectParams params = Params(source.get(), opaque, c.rotate);
            std::unique_ptr<Snapshot> picture = RenderEffects(params);
            ASSERT_TRUE(picture) << "Rotate " << c.rotate;
            EXPECT_EQ(c.width, picture->width) << "Rotate " << c.rotate << " opaque " << opaque;
            EXPECT_EQ(c.height, picture->height) << "Rotate " << c.rotate << " opaque " << opaque;
            EXPECT_EQ(opaque ? SnapshotFormat::Bgr24 : SnapshotFormat::Bgra32, picture->format);
            int width = 0;
            int height = 0;
            ASSERT_TRUE(PredictOutputSize(params, width, height));
            EXPECT_EQ(c.width, width) << "Rotate " << c.rotate;
            EXPECT_EQ(c.height, height) << "Rotate " << c.rotate;
        }
    }
}

// Rotate 0 with RotateOn redraws the picture unchanged.
TEST_F(Rotation, ZeroDegreesKeepsEveryPixel) {
    unique_hbitmap source = test_support::MakeSourceBitmap(37, 23, [](int32_t x, int32_t y) {
        return RGB(x * 7, y * 11, (x * y) & 0xFF);
    });
    unique_hrgn shape(CreateEllipticRgn(0, 0, 37, 23));
    for (bool opaque : {true, false}) {
        EffectParams plain = Params(source.get(), opaque, 0);
        plain.shape = shape.get();
        plain.Effects = 0;
        EffectParams turned = plain;
        turned.Effects = EffectsBit::RotateOn;
        std::unique_ptr<Snapshot> expected = RenderEffects(plain);
        std::unique_ptr<Snapshot> actual = RenderEffects(turned);
        ASSERT_TRUE(expected);
        ASSERT_TRUE(actual);
        ASSERT_EQ(expected->width, actual->width);
        ASSERT_EQ(expected->height, actual->height);
        int wrong = 0;
        for (int32_t y = 0; y < 23; ++y) {
            for (int32_t x = 0; x < 37; ++x) {
                if (PixelAt(*expected, x, y) != PixelAt(*actual, x, y) && wrong++ < 5) {
                    ADD_FAILURE() << "opaque " << opaque << " pixel " << x << "," << y << " expected "
                                  << Hex(PixelAt(*expected, x, y)) << " actual " << Hex(PixelAt(*actual, x, y));
                }
            }
        }
        EXPECT_EQ(0, wrong) << "opaque " << opaque;
    }
}

// A positive angle turns counter-clockwise: at 90 degrees the top half of the capture becomes
// the left half of the picture; at 180 left and right swap; at 270 the top becomes the right.
TEST_F(Rotation, DirectionOfTheTurn) {
    unique_hbitmap topRed =
        test_support::MakeSourceBitmap(60, 40, [](int32_t, int32_t y) { return y < 20 ? kRed : kBlue; });
    unique_hbitmap leftRed =
        test_support::MakeSourceBitmap(60, 40, [](int32_t x, int32_t) { return x < 30 ? kRed : kBlue; });
    const struct {
        HBITMAP source;
        int32_t rotate;
        int32_t redX, redY, blueX, blueY;  // points well inside each half of the picture
    } cases[] = {
        {topRed.get(), 90, 10, 30, 30, 30},
        {leftRed.get(), 180, 45, 20, 15, 20},
        {topRed.get(), 270, 30, 30, 10, 30},
        {leftRed.get(), 0, 15, 20, 45, 20},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Snapshot> picture = RenderEffects(Params(c.source, true, c.rotate));
        ASSERT_TRUE(picture) << "Rotate " << c.rotate;
        EXPECT_EQ(Hex(RgbOf(kRed)), Hex(PixelAt(*picture, c.redX, c.redY))) << "Rotate " << c.rotate;
        EXPECT_EQ(Hex(RgbOf(kBlue)), Hex(PixelAt(*picture, c.blueX, c.blueY))) << "Rotate " << c.rotate;
    }
}

// In every quadrant of the angle the turned square touches all four sides of its bounding
// box: a 100 x 100 square at 45 + 90k degrees is a diamond whose tips lie on the middles of
// the sides of the 141 x 141 picture, and whose corners stay background.
TEST_F(Rotation, TurnedCanvasFillsItsBoundingBox) {
    unique_hbitmap source = test_support::MakeUniformBitmap(100, 100, kRed);
    for (int32_t rotate : {45, 135, 225, 315}) {
        std::unique_ptr<Snapshot> picture = RenderEffects(Params(source.get(), true, rotate));
        ASSERT_TRUE(picture) << "Rotate " << rotate;
        ASSERT_EQ(141, picture->width) << "Rotate " << rotate;
        ASSERT_EQ(141, picture->height) << "Rotate " << rotate;
        const struct {
            int32_t x, y;
            COLORREF colour;
        } points[] = {
            {70, 4, kRed},          {4, 70, kRed},          {136, 70, kRed},         {70, 136, kRed},
            {70, 70, kRed},         {3, 3, kBackground},    {137, 3, kBackground},   {3, 137, kBackground},
            {137, 137, kBackground},
        };
        for (const auto& p : points) {
            EXPECT_EQ(Hex(RgbOf(p.colour)), Hex(PixelAt(*picture, p.x, p.y)))
                << "Rotate " << rotate << " pixel " << p.x << "," << p.y;
        }
    }
}

// Where a picture pixel's centre comes from on the unturned canvas.
struct CanvasPoint {
    float x, y;
};

CanvasPoint FromTurned(const RotationTransform& t, int32_t x, int32_t y) {
    const float u = static_cast<float>(x) + 0.5f - t.dx;
    const float v = static_cast<float>(y) + 0.5f - t.dy;
    // The inverse of the rotation is its transpose.
    return CanvasPoint{t.m11 * u + t.m12 * v, t.m21 * u + t.m22 * v};
}

constexpr float kEdge = 2.0f;

// Distance of a point inside the rectangle from its nearest edge; negative outside.
float Inside(const CanvasPoint& p, float left, float top, float right, float bottom) {
    return std::fmin(std::fmin(p.x - left, right - p.x), std::fmin(p.y - top, bottom - p.y));
}

// A transparent canvas: a 60 x 40 white image with a hard shadow at half opacity moved by
// (14, 14) (ShAngle 135, ShDistance 20, ShSize 0), so the 74 x 54 canvas has an opaque area,
// a uniform semi-transparent area and fully transparent corners. Turned by 8 and by 100
// degrees: what was transparent is all zero, the shadow keeps its alpha of 127 exactly, the
// image stays opaque, and the opened-up corners are all zero. Pixels within two pixels of an
// edge mix their neighbours (interpolation, and the library's half-pixel offset) and are not
// checked.
TEST_F(Rotation, TransparentCornersAndShadowAlphaSurviveTheTurn) {
    unique_hbitmap source = test_support::MakeUniformBitmap(60, 40, RGB(255, 255, 255));
    for (int32_t rotate : {8, 100, -45}) {
        EffectParams params = Params(source.get(), false, rotate);
        params.Effects |= EffectsBit::ShadowOn;
        params.ShAngle = 135;
        params.ShDistance = 20;
        params.ShSize = 0;
        params.ShOpacity = 50;
        params.ShColor = 0x00102030;
        std::unique_ptr<Snapshot> picture = RenderEffects(params);
        ASSERT_TRUE(picture) << "Rotate " << rotate;
        EffectGeometry geometry;
        ASSERT_TRUE(ComputeEffectGeometry(GeometryInputOf(params, 60, 40), geometry));
        ASSERT_EQ(74, geometry.canvasWidth);
        ASSERT_EQ(54, geometry.canvasHeight);
        const RotationTransform t = RotationTransformOf(geometry.cosR, geometry.sinR, 74, 54);
        int checked[4] = {};
        int wrong = 0;
        for (int32_t y = 0; y < picture->height; ++y) {
            for (int32_t x = 0; x < picture->width; ++x) {
                const CanvasPoint p = FromTurned(t, x, y);
                const uint32_t actual = PixelAt(*picture, x, y);
                const float inImage = Inside(p, 0, 0, 60, 40);
                const float inShadow = Inside(p, 14, 14, 74, 54);
                const float onCanvas = Inside(p, 0, 0, 74, 54);
                const char* what = nullptr;
                bool right = true;
                if (onCanvas < -kEdge) {
                    what = "opened-up corner";
                    right = actual == 0;
                    ++checked[0];
                } else if (onCanvas > kEdge && inImage < -kEdge && inShadow < -kEdge) {
                    what = "transparent corner of the canvas";
                    right = actual == 0;
                    ++checked[1];
                } else if (inShadow > kEdge && inImage < -kEdge) {
                    // The library blends in premultiplied form, so a faint colour may move by
                    // a step or two; the alpha may not.
                    what = "shadow";
                    right = (actual >> 24) == 0x7F && test_support::Near(actual & 0xFFFFFF, RgbOf(0x00102030), 3);
                    ++checked[2];
                } else if (inImage > kEdge) {
                    what = "image";
                    right = actual == 0xFFFFFFFFu;
                    ++checked[3];
                }
                if (!right && wrong++ < 5) {
                    ADD_FAILURE() << "Rotate " << rotate << " " << what << " pixel " << x << "," << y << " actual "
                                  << Hex(actual);
                }
            }
        }
        EXPECT_EQ(0, wrong) << "Rotate " << rotate;
        for (int count : checked) EXPECT_GT(count, 20) << "Rotate " << rotate;
    }
}

// The chain builds the reflection of a turned picture in rows left free below it; that gives
// exactly the bytes of reflecting the turned picture into a picture of its own.
TEST_F(Rotation, ReflectionOfATurnedPictureIsTheReflectedTurn) {
    unique_hbitmap source = test_support::MakeSourceBitmap(90, 50, [](int32_t x, int32_t y) {
        return RGB(x * 2, 255 - y * 3, (x + y) & 0xFF);
    });
    unique_hrgn shape(CreateRoundRectRgn(0, 0, 91, 51, 12, 12));
    for (bool opaque : {true, false}) {
        for (int32_t offset : {0, 5}) {
            EffectParams turned = Params(source.get(), opaque, 8);
            turned.shape = shape.get();
            turned.Effects |= EffectsBit::ShadowOn;
            turned.ShSize = 5;
            turned.ShDistance = 3;
            turned.ShAngle = 135;
            turned.ShOpacity = 60;
            EffectParams reflected = turned;
            reflected.Effects |= EffectsBit::ReflectionOn | EffectsBit::ReflectionRelative;
            reflected.ReflPercent = 30;
            reflected.ReflOffset = offset;
            reflected.ReflOpacity = 40;
            std::unique_ptr<Snapshot> picture = RenderEffects(turned);
            std::unique_ptr<Snapshot> actual = RenderEffects(reflected);
            ASSERT_TRUE(picture);
            ASSERT_TRUE(actual);
            EffectGeometry geometry;
            ASSERT_TRUE(ComputeEffectGeometry(GeometryInputOf(reflected, 90, 50), geometry));
            ReflectionParams params;
            params.refl = geometry.refl;
            params.ReflOffset = offset;
            params.ReflOpacity = 40;
            params.BgColor = kBackground;
            int32_t height = 0;
            ASSERT_TRUE(ReflectedHeight(picture->height, params, height));
            Snapshot expected;
            ASSERT_TRUE(expected.Create(picture->width, height, picture->format));
            ASSERT_TRUE(ReflectPixels(picture->View(), expected.View(), params));
            ASSERT_EQ(expected.width, actual->width);
            ASSERT_EQ(expected.height, actual->height);
            EXPECT_EQ(0, std::memcmp(expected.pixels, actual->pixels, static_cast<size_t>(expected.Stride()) * height))
                << "opaque " << opaque << " offset " << offset;
        }
    }
}

// On an opaque canvas the opened-up corners are the background colour.
TEST_F(Rotation, OpaqueCornersAreBackground) {
    unique_hbitmap source = test_support::MakeUniformBitmap(200, 100, kRed);
    std::unique_ptr<Snapshot> picture = RenderEffects(Params(source.get(), true, 8));
    ASSERT_TRUE(picture);
    EXPECT_EQ(Hex(RgbOf(kBackground)), Hex(PixelAt(*picture, 0, 0)));
    EXPECT_EQ(Hex(RgbOf(kBackground)), Hex(PixelAt(*picture, 210, 125)));
    EXPECT_EQ(Hex(RgbOf(kRed)), Hex(PixelAt(*picture, 105, 63)));
}

// The step on its own refuses nothing it can draw and gives nothing for no canvas.
TEST_F(Rotation, NoCanvasNoPicture) {
    EXPECT_FALSE(RotateSnapshot(nullptr, 1.0f, 0.0f, 0, false, kHighQualityBicubic));
    EXPECT_FALSE(RotateSnapshot(std::make_unique<Snapshot>(), 1.0f, 0.0f, 0, false, kHighQualityBicubic));
    auto canvas = std::make_unique<Snapshot>();
    ASSERT_TRUE(canvas->Create(3, 2, SnapshotFormat::Bgra32));
    std::unique_ptr<Snapshot> turned = RotateSnapshot(std::move(canvas), 0.0f, 1.0f, 0, false, kHighQualityBicubic);
    ASSERT_TRUE(turned);
    EXPECT_EQ(2, turned->width);
    EXPECT_EQ(3, turned->height);
}

}  // namespace
