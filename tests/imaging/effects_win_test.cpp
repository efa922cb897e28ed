/*
 * Drives the effect renderer with small bitmaps of known colour and compares the pixels it returns
 * with values worked out here or with a second render. A test builds an EffectParams, passes it to
 * RenderEffects and reads the Snapshot through PixelAt, which gives alpha 0 for the 24-bit format.
 * Expected alpha therefore depends on the opaque flag. PredictOutputSize gets the same parameters
 * and must agree with the size of the real picture. The last tests go through the global
 * CurrentImage and g_settings instead, so their fixture resets the one and restores the other
 * around each test.
 */
#include "imaging/effects.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/process.h"
#include "capture/snapshot_controller.h"
#include "imaging/imaging_test_support_win.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

namespace {

using test_support::Hex;
using test_support::PixelAt;
using test_support::RgbOf;

// As a COLORREF this is red 0x99, green 0x66, blue 0x33, and RgbOf turns it into the pixel value
// 0x996633.
constexpr COLORREF kBackground = 0x00336699;  // not grey, so a red/blue mix-up shows

// The RGB macro keeps the low byte of each part, so x = 52 gives 260, stored as 4. As 5 and 7 are
// odd, no colour repeats within 256 columns or rows, and a picture shifted by one pixel fails the
// comparison.
COLORREF Pattern(int32_t x, int32_t y) { return RGB(x * 5, y * 7, 100); }

// Base fixture for the rendering tests. It holds no state, so a test owns the bitmaps, regions and
// cursors it creates.
class EffectChain : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test draws without a running
    // GDI+ session.
    void SetUp() override { ASSERT_TRUE(test_support::EnsureGdiplus()); }

    // Takes raw handles, so the caller's unique_ owners must outlive the render. Fields not set
    // here keep the defaults of EffectParams, which the tests rely on to mean no effect and no
    // box.
    EffectParams Params(HBITMAP source, HRGN shape, bool opaque) const {
        EffectParams params;
        params.source = source;
        params.shape = shape;
        params.BgColor = kBackground;
        params.opaque = opaque;
        return params;
    }
};

// Pixels inside the shape show the source, the others the background (opaque) or nothing.
TEST_F(EffectChain, NoEffectCopiesTheSourceInsideTheShape) {
    unique_hbitmap source = test_support::MakeSourceBitmap(40, 30, Pattern);
    unique_hrgn shape(CreateRectRgn(5, 4, 30, 26));
    unique_hrgn hole(CreateRectRgn(12, 10, 18, 14));
    // CombineRgn accepts its target as a source too. The right and bottom edges of a rectangle
    // region are exclusive, so the shape covers columns 5 to 29 and rows 4 to 25, less columns 12
    // to 17 of rows 10 to 13.
    CombineRgn(shape.get(), shape.get(), hole.get(), RGN_DIFF);
    for (bool opaque : {true, false}) {
        std::unique_ptr<Snapshot> picture = RenderEffects(Params(source.get(), shape.get(), opaque));
        ASSERT_TRUE(picture) << "opaque " << opaque;
        // The opaque flag also selects the format: 24 bits without alpha, or 32 bits with it.
        EXPECT_EQ(opaque ? SnapshotFormat::Bgr24 : SnapshotFormat::Bgra32, picture->format);
        ASSERT_EQ(40, picture->width);
        ASSERT_EQ(30, picture->height);
        int wrong = 0;
        for (int32_t y = 0; y < 30; ++y) {
            for (int32_t x = 0; x < 40; ++x) {
                // GDI itself decides which pixels are inside, so the test needs no region
                // arithmetic of its own and covers the hole as well.
                const bool inside = PtInRegion(shape.get(), x, y) != FALSE;
                uint32_t expected = 0;
                if (inside) {
                    expected = RgbOf(Pattern(x, y)) | (opaque ? 0 : 0xFF000000u);
                } else {
                    expected = opaque ? RgbOf(kBackground) : 0u;
                }
                const uint32_t actual = PixelAt(*picture, x, y);
                // The increment sits behind the comparison, so every wrong pixel is counted but
                // only the first five are reported.
                if (actual != expected && wrong++ < 5) {
                    ADD_FAILURE() << "opaque " << opaque << " pixel " << x << "," << y << " expected " << Hex(expected)
                                  << " actual " << Hex(actual);
                }
            }
        }
        EXPECT_EQ(0, wrong) << "opaque " << opaque;
    }
}

TEST_F(EffectChain, WithoutAShapeTheWholeSourceIsDrawn) {
    unique_hbitmap source = test_support::MakeSourceBitmap(7, 5, Pattern);
    // A null shape means no clipping at all, not an empty shape: every pixel must come out with
    // alpha 255.
    std::unique_ptr<Snapshot> picture = RenderEffects(Params(source.get(), nullptr, false));
    ASSERT_TRUE(picture);
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 7; ++x) {
            // Comparing the Hex strings makes a failure print both values in hexadecimal.
            EXPECT_EQ(Hex(0xFF000000u | RgbOf(Pattern(x, y))), Hex(PixelAt(*picture, x, y))) << x << "," << y;
        }
    }
}

TEST_F(EffectChain, UnreadableSourceGivesNothing) {
    // A null bitmap stands for a source that can't be read. The prediction must refuse it just as
    // the render does, or a caller would be given a size for a picture that never comes.
    EffectParams params = Params(nullptr, nullptr, true);
    EXPECT_FALSE(RenderEffects(params));
    int width = -1;
    int height = -1;
    EXPECT_FALSE(PredictOutputSize(params, width, height));
}

// Computes the expected filter result on its own, as 0x00RRGGBB. The order of the tests is the
// precedence: greyscale first, then negative, and sepia for whatever is left, so the caller must
// pass at least one filter bit. For (200, 100, 50), greyscale gives 124.2, hence 0x7C7C7C;
// negative gives 55, 155, 205; sepia gives 165, 147, 114.
uint32_t Filtered(uint32_t effects, int r, int g, int b) {
    // Adding 0.5 before the cast rounds to the nearest value. The limits are tested first because
    // bright colours take the sepia sums above 255.
    auto clamp = [](double v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v + 0.5); };
    if (effects & EffectsBit::Greyscale) {
        const uint32_t grey = clamp(0.299 * r + 0.587 * g + 0.114 * b);
        return grey << 16 | grey << 8 | grey;
    }
    if (effects & EffectsBit::Negative) return static_cast<uint32_t>(255 - r) << 16 | (255 - g) << 8 | (255 - b);
    return clamp(0.393 * r + 0.769 * g + 0.189 * b) << 16 | clamp(0.349 * r + 0.686 * g + 0.168 * b) << 8 |
           clamp(0.272 * r + 0.534 * g + 0.131 * b);
}

TEST_F(EffectChain, ColourFilterGreyscaleWinsOverNegativeSepiaAlone) {
    constexpr int r = 200, g = 100, b = 50;
    unique_hbitmap source = test_support::MakeUniformBitmap(20, 10, RGB(r, g, b));
    // The shape covers only the left half, so a single picture shows a filtered pixel at x = 5 and
    // bare background at x = 15.
    unique_hrgn shape(CreateRectRgn(0, 0, 10, 10));
    // The combined cases check the precedence: greyscale must hide both others, and negative must
    // hide sepia.
    const uint32_t cases[] = {EffectsBit::Greyscale, EffectsBit::Negative, EffectsBit::Sepia,
                              EffectsBit::Greyscale | EffectsBit::Negative, EffectsBit::Negative | EffectsBit::Sepia,
                              EffectsBit::Greyscale | EffectsBit::Negative | EffectsBit::Sepia};
    for (uint32_t effects : cases) {
        EffectParams params = Params(source.get(), shape.get(), true);
        params.Effects = effects;
        std::unique_ptr<Snapshot> picture = RenderEffects(params);
        ASSERT_TRUE(picture) << effects;
        const uint32_t expected = Filtered(effects, r, g, b);
        // A tolerance of 2 per channel allows for the library rounding its colour matrix
        // differently from Filtered.
        EXPECT_TRUE(test_support::Near(expected, PixelAt(*picture, 5, 5), 2))
            << "Effects " << effects << " expected " << Hex(expected) << " actual " << Hex(PixelAt(*picture, 5, 5));
        // The background outside the shape is not filtered.
        EXPECT_EQ(Hex(RgbOf(kBackground)), Hex(PixelAt(*picture, 15, 5))) << "Effects " << effects;
    }
}

// Both sides of the one-third rule draw the filtered colour (through the 2w x 2h intermediate
// below a third).
TEST_F(EffectChain, ColourFilterAfterAStrongReduction) {
    unique_hbitmap source = test_support::MakeUniformBitmap(300, 300, RGB(200, 100, 50));
    // A third of 300 is 100, so 99 falls just below the limit, 100 sits exactly on it and 150 is
    // well above.
    for (int32_t box : {99, 100, 150}) {
        EffectParams params = Params(source.get(), nullptr, true);
        params.Effects = EffectsBit::Sepia | EffectsBit::ResizeOn | EffectsBit::ResizeFit;
        // Source and box are both square, so the fitted picture is exactly as wide as the box.
        params.boxWidth = params.boxHeight = box;
        std::unique_ptr<Snapshot> picture = RenderEffects(params);
        ASSERT_TRUE(picture) << box;
        EXPECT_EQ(box, picture->width);
        const uint32_t expected = Filtered(EffectsBit::Sepia, 200, 100, 50);
        EXPECT_TRUE(test_support::Near(expected, PixelAt(*picture, box / 2, box / 2), 2))
            << "box " << box << " expected " << Hex(expected) << " actual " << Hex(PixelAt(*picture, box / 2, box / 2));
    }
}

// Scaled drawing goes through the library with the shape scaled alike: "Adjust to scale" at
// 50 percent of a 100 x 80 source with its left half as the shape.
TEST_F(EffectChain, ScaledImageStaysInsideTheScaledShape) {
    unique_hbitmap source = test_support::MakeUniformBitmap(100, 80, RGB(20, 40, 220));
    unique_hrgn shape(CreateRectRgn(0, 0, 50, 80));
    for (bool opaque : {true, false}) {
        EffectParams params = Params(source.get(), shape.get(), opaque);
        // ResizeOn without ResizeFit takes the size from the Scale percentage and needs no box.
        params.Effects = EffectsBit::ResizeOn;
        params.Scale = 50;
        std::unique_ptr<Snapshot> picture = RenderEffects(params);
        ASSERT_TRUE(picture);
        EXPECT_EQ(50, picture->width);  // (100 + 1) * 50 / 100
        // The same formula gives 81 * 50 / 100 = 40 in integer division.
        EXPECT_EQ(40, picture->height);
        const uint32_t inside = RgbOf(RGB(20, 40, 220)) | (opaque ? 0 : 0xFF000000u);
        const uint32_t outside = opaque ? RgbOf(kBackground) : 0u;
        // The shape's edge lands at x = 25 after scaling. Columns 12 and 40 are both far from it,
        // so smoothing along the edge can't disturb either check.
        EXPECT_TRUE(test_support::Near(inside, PixelAt(*picture, 12, 20), 1)) << Hex(PixelAt(*picture, 12, 20));
        EXPECT_EQ(Hex(outside), Hex(PixelAt(*picture, 40, 20))) << "opaque " << opaque;
    }
}

// The contour band around a rectangle: canvas 104 x 54 for 100 x 50 and Outline 2, the image
// at (2, 2).
TEST_F(EffectChain, ContourFramesTheImage) {
    unique_hbitmap source = test_support::MakeSourceBitmap(100, 50, Pattern);
    for (bool opaque : {true, false}) {
        EffectParams params = Params(source.get(), nullptr, opaque);
        params.Effects = EffectsBit::ContourOn;
        params.Outline = 2;
        params.OutColor = 0x000000FF;  // red
        std::unique_ptr<Snapshot> picture = RenderEffects(params);
        ASSERT_TRUE(picture);
        ASSERT_EQ(104, picture->width);
        ASSERT_EQ(54, picture->height);
        const uint32_t alpha = opaque ? 0 : 0xFF000000u;
        // OutColor holds red in its low byte, while a pixel value holds it in bits 16 to 23, hence
        // 0xFF0000. The two opposite corners and a point in the inner row of the top band show
        // that the band is filled throughout.
        EXPECT_EQ(Hex(alpha | 0xFF0000u), Hex(PixelAt(*picture, 0, 0))) << "opaque " << opaque;
        EXPECT_EQ(Hex(alpha | 0xFF0000u), Hex(PixelAt(*picture, 103, 53))) << "opaque " << opaque;
        EXPECT_EQ(Hex(alpha | 0xFF0000u), Hex(PixelAt(*picture, 50, 1))) << "opaque " << opaque;
        EXPECT_EQ(Hex(alpha | RgbOf(Pattern(0, 0))), Hex(PixelAt(*picture, 2, 2))) << "opaque " << opaque;
        // The last source pixel (99, 49) moves by the outline width to (101, 51), which shows that
        // the image is neither scaled nor cut by the band.
        EXPECT_EQ(Hex(alpha | RgbOf(Pattern(99, 49))), Hex(PixelAt(*picture, 101, 51))) << "opaque " << opaque;
    }
}

// The shadow falls down and to the right at 135 degrees: the canvas grows by its margins, the
// image moves to (padLeft, padTop), the far corner is tinted and the near one is not.
TEST_F(EffectChain, ShadowUnderTheImage) {
    unique_hbitmap source = test_support::MakeUniformBitmap(60, 40, RGB(255, 255, 255));
    // Rendered with alpha, because the 24-bit format could not tell a faint shadow from the
    // background.
    EffectParams params = Params(source.get(), nullptr, false);
    params.Effects = EffectsBit::ShadowOn;
    params.ShAngle = 135;
    params.ShDistance = 5;
    params.ShSize = 14;
    params.ShOpacity = 100;
    params.ShColor = 0;
    std::unique_ptr<Snapshot> picture = RenderEffects(params);
    ASSERT_TRUE(picture);
    // The 28 extra columns are split unevenly: 14 - 4 = 10 on the left and 14 + 4 = 18 on the
    // right, as the shadow is pushed 4 pixels to the right.
    EXPECT_EQ(60 + 28, picture->width);  // Tx = Ty = 4, padLeft = padTop = 10, extra 28
    EXPECT_EQ(40 + 28, picture->height);
    EXPECT_EQ(Hex(0xFFFFFFFFu), Hex(PixelAt(*picture, 10, 10))) << "the image at (padLeft, padTop)";
    EXPECT_EQ(0u, PixelAt(*picture, 0, 0) >> 24) << "no shadow up and left";
    // The image ends at column 69 and row 49, so (72, 52) lies three pixels beyond its corner,
    // where only the shadow can have drawn.
    EXPECT_GT(PixelAt(*picture, 72, 52) >> 24, 0u) << "shadow down and right";
    EXPECT_EQ(0u, PixelAt(*picture, 72, 52) & 0xFFFFFF) << "in the shadow colour";
}

// A 32 x 32 cursor, hot spot (4, 2), that paints red over whatever is under it.
unique_hcursor MakeRedCursor() {
    unique_hbitmap colour = test_support::MakeUniformBitmap(32, 32, RGB(255, 0, 0));
    // One bit per pixel makes 4 bytes for a row of 32, times 32 rows.
    std::vector<uint8_t> maskBits(4 * 32, 0);  // opaque everywhere
    unique_hbitmap mask(CreateBitmap(32, 32, 1, 1, maskBits.data()));
    ICONINFO info = {};
    // With fIcon FALSE the system makes a cursor and uses the hot spot below; for an icon it would
    // ignore it and take the centre.
    info.fIcon = FALSE;
    info.xHotspot = 4;
    info.yHotspot = 2;
    info.hbmColor = colour.get();
    info.hbmMask = mask.get();
    // CreateIconIndirect copies both bitmaps, so the local owners may free theirs on return. The
    // result is null on failure, which the caller has to check.
    return unique_hcursor(reinterpret_cast<HCURSOR>(CreateIconIndirect(&info)));
}

TEST_F(EffectChain, CursorChangesColoursButNeverAlpha) {
    unique_hbitmap source = test_support::MakeUniformBitmap(80, 60, RGB(255, 255, 255));
    unique_hrgn shape(CreateRectRgn(0, 0, 40, 60));
    unique_hcursor cursor = MakeRedCursor();
    ASSERT_TRUE(cursor);
    // The drawn size is taken from the system metrics, not assumed to be the 32 pixels of the
    // bitmaps.
    const int cursorWidth = GetSystemMetrics(SM_CXCURSOR);
    const int cursorHeight = GetSystemMetrics(SM_CYCURSOR);
    ASSERT_GT(cursorWidth, 8);

    EffectParams plain = Params(source.get(), shape.get(), false);
    std::unique_ptr<Snapshot> without = RenderEffects(plain);
    // Copied from the plain parameters, so the cursor is the only difference between the two
    // renders.
    EffectParams withCursor = plain;
    withCursor.cursor = reinterpret_cast<HICON>(cursor.get());
    // The position is that of the hot spot, so the cursor's rectangle starts at (34 - 4, 20 - 2) =
    // (30, 18). Its first ten columns, 30 to 39, lie inside the shape and the rest outside.
    withCursor.cursorX = 34;  // the cursor straddles the shape's right edge
    withCursor.cursorY = 20;
    std::unique_ptr<Snapshot> with = RenderEffects(withCursor);
    ASSERT_TRUE(without);
    ASSERT_TRUE(with);
    int alphaChanged = 0;
    for (int32_t y = 0; y < 60; ++y) {
        for (int32_t x = 0; x < 80; ++x) {
            // Only the top byte is compared: the colours are meant to differ, but a cursor over a
            // transparent area must not make it visible.
            if ((PixelAt(*with, x, y) >> 24) != (PixelAt(*without, x, y) >> 24)) ++alphaChanged;
        }
    }
    EXPECT_EQ(0, alphaChanged);
    // Inside the shape, under the cursor: red now.
    EXPECT_EQ(Hex(0xFFFF0000u), Hex(PixelAt(*with, 31, 19)));
    // One pixel outside the rectangle in both directions, so a cursor drawn without the hot spot
    // correction or off by one shows up here.
    EXPECT_EQ(Hex(0xFFFFFFFFu), Hex(PixelAt(*with, 29, 17))) << "left of and above the rectangle";

    EffectParams opaque = withCursor;
    opaque.opaque = true;
    std::unique_ptr<Snapshot> drawn = RenderEffects(opaque);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(Hex(0x00FF0000u), Hex(PixelAt(*drawn, 31, 19)));
    // Column 45 is outside the shape, which ends at 40. Without alpha there is no transparency to
    // preserve, so the cursor is drawn there too.
    EXPECT_EQ(Hex(0x00FF0000u), Hex(PixelAt(*drawn, 45, 19))) << "the opaque canvas takes the cursor anywhere";
    EXPECT_EQ(Hex(0x00FF0000u), Hex(PixelAt(*drawn, 30 + cursorWidth - 1, 18 + cursorHeight - 1)));
}

// A caller's own bottom-up DIB section of the source's pixels is drawn from its bytes; the
// picture must be the one the device-dependent original gives, byte for byte, for both depths
// and through scaling, shadow, shape, filter and rotation.
TEST_F(EffectChain, BottomUpSectionSourceDrawsLikeTheOriginal) {
    // An odd width makes the 24-bit rows uneven: 123 * 3 = 369 bytes, padded to 372. Code that
    // forgets the padding would skew the picture.
    constexpr int32_t kWidth = 123;
    constexpr int32_t kHeight = 77;
    unique_hbitmap original = test_support::MakeSourceBitmap(kWidth, kHeight, Pattern);
    unique_hrgn shape(CreateRoundRectRgn(3, 2, 118, 70, 20, 20));
    EXPECT_FALSE(PictureOverBottomUpSection(original.get())) << "a device-dependent bitmap has no bytes to share";
    const struct {
        WORD bits;
    } sections[] = {{32}, {24}};
    // Each row takes another path through the renderer: fitted or full size, shaped or not, with
    // or without alpha. Box 30 is less than a third of the width 123, so the sepia row also covers
    // the strong reduction. A box of -1 means none.
    const struct {
        uint32_t effects;
        int32_t box;
        bool shaped;
        bool opaque;
    } renders[] = {
        {EffectsBit::ShadowOn | EffectsBit::ResizeFit, 50, false, true},
        {EffectsBit::ShadowOn | EffectsBit::ResizeFit, 60, true, false},
        {0, -1, true, true},
        {EffectsBit::Sepia | EffectsBit::ResizeFit, 30, false, true},
        {EffectsBit::RotateOn | EffectsBit::ContourOn, -1, true, true},
    };
    for (const auto& kind : sections) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWidth;
        // A positive height makes the section bottom-up, with the last picture row first in
        // memory.
        info.bmiHeader.biHeight = kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = kind.bits;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        // The section owns the memory that bits points to, so the pointer is valid only as long as
        // this handle lives.
        unique_hbitmap section(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        ASSERT_TRUE(section);
        unique_hdc dc(CreateCompatibleDC(nullptr));
        // Copies the original into the section, converted to the depth in info. The return value
        // is the number of rows copied, so anything but the full height is a failure.
        ASSERT_EQ(kHeight, GetDIBits(dc.get(), original.get(), 0, kHeight, bits, &info, DIB_RGB_COLORS));
        // Otherwise both would go through the import and the comparison would prove nothing.
        ASSERT_TRUE(PictureOverBottomUpSection(section.get())) << kind.bits << " bits";
        for (const auto& render : renders) {
            SCOPED_TRACE(testing::Message() << kind.bits << " bits, effects 0x"
                                            << std::hex << render.effects << std::dec << ", box " << render.box);
            EffectParams params = Params(original.get(), render.shaped ? shape.get() : nullptr, render.opaque);
            params.Effects = render.effects;
            // These values are set for every render but count only where the matching effect bit
            // is on.
            params.ShSize = 6;
            params.ShDistance = 3;
            params.ShOpacity = 60;
            params.Outline = 2;
            params.Rotate = 10;
            params.boxWidth = params.boxHeight = render.box;
            std::unique_ptr<Snapshot> expected = RenderEffects(params);
            // Only the source and its flag change between the two renders, so any difference comes
            // from how the pixels are read.
            params.source = section.get();
            params.sourceIsBottomUpSection = true;
            std::unique_ptr<Snapshot> actual = RenderEffects(params);
            ASSERT_TRUE(expected && actual);
            ASSERT_EQ(expected->width, actual->width);
            ASSERT_EQ(expected->height, actual->height);
            int wrong = 0;
            for (int32_t y = 0; y < expected->height; ++y) {
                for (int32_t x = 0; x < expected->width; ++x) {
                    const uint32_t want = PixelAt(*expected, x, y);
                    const uint32_t got = PixelAt(*actual, x, y);
                    // No tolerance here: both sources hold the same pixels and must give identical
                    // results even after scaling and rotation.
                    if (want != got && wrong++ < 3) {
                        ADD_FAILURE() << "pixel " << x << "," << y << " expected " << Hex(want) << " actual " << Hex(got);
                    }
                }
            }
            EXPECT_EQ(0, wrong);
        }
    }
}

// Every combination of the effects that change the size, with and without a box: the
// prediction is the size of the rendered picture. The watermark never changes it.
TEST_F(EffectChain, PredictOutputSizeEqualsTheRenderedSize) {
    // Odd sizes make halving inexact, so the prediction and the render must round the same way.
    unique_hbitmap source = test_support::MakeSourceBitmap(101, 51, Pattern);
    unique_hrgn shape(CreateEllipticRgn(0, 0, 101, 51));
    constexpr uint32_t kRotate = EffectsBit::RotateOn;
    constexpr uint32_t kReflect = EffectsBit::ReflectionOn;
    constexpr uint32_t kRelative = EffectsBit::ReflectionRelative;
    // Holds neither ResizeFit nor ReflectionRelative; the rows at the end of the table add them.
    constexpr uint32_t kAll = EffectsBit::ShadowOn | EffectsBit::ContourOn | EffectsBit::ResizeOn | kRotate |
                              kReflect | EffectsBit::WatermarkOn;
    // The angles reach into every quadrant and include negative ones and an exact right angle,
    // where the turned bounds are easily off by one. The reflection offsets are positive, zero and
    // negative.
    const struct {
        uint32_t effects;
        int32_t boxWidth, boxHeight;
        int32_t rotate;
        int32_t reflOffset;
    } cases[] = {
        {0, -1, -1, 0, 0},
        {EffectsBit::ShadowOn, -1, -1, 0, 0},
        {EffectsBit::ShadowOn | EffectsBit::ShadowAllSides, -1, -1, 0, 0},
        {EffectsBit::ShadowOn | EffectsBit::ShadowTurned180, -1, -1, 0, 0},
        {EffectsBit::ContourOn, -1, -1, 0, 0},
        {EffectsBit::ShadowOn | EffectsBit::ContourOn, -1, -1, 0, 0},
        {EffectsBit::ResizeOn, -1, -1, 0, 0},
        {EffectsBit::ResizeOn | EffectsBit::ShadowOn | EffectsBit::ContourOn, -1, -1, 0, 0},
        {EffectsBit::ResizeOn | EffectsBit::ResizeFit, 60, 40, 0, 0},
        {EffectsBit::ResizeOn | EffectsBit::ResizeFit | EffectsBit::ShadowOn, 60, 40, 0, 0},
        {EffectsBit::ResizeFit, 300, 300, 0, 0},
        {EffectsBit::ResizeFit | EffectsBit::ContourOn | EffectsBit::Greyscale, 30, 25, 0, 0},
        {kRotate, -1, -1, 8, 0},
        {kRotate, -1, -1, 90, 0},
        {kRotate, -1, -1, -30, 0},
        {kRotate, -1, -1, 200, 0},
        {kRotate, -1, -1, 271, 0},
        {kRotate | EffectsBit::ShadowOn | EffectsBit::ContourOn, -1, -1, 8, 0},
        {kRotate | EffectsBit::ResizeOn | EffectsBit::ShadowOn, -1, -1, 135, 0},
        {kRotate | EffectsBit::ResizeOn | EffectsBit::ResizeFit, 90, 70, 8, 0},
        {kRotate | EffectsBit::ResizeFit | EffectsBit::ShadowOn, 120, 120, 45, 0},
        {kReflect, -1, -1, 0, 0},
        {kReflect | kRelative, -1, -1, 0, 4},
        {kReflect | kRelative, -1, -1, 0, -6},
        {kReflect | EffectsBit::ShadowOn, -1, -1, 0, 3},
        {kReflect | EffectsBit::ResizeOn | EffectsBit::ResizeFit, 80, 60, 0, 2},
        {kReflect | kRelative | EffectsBit::ResizeFit | EffectsBit::ContourOn, 100, 100, 0, 0},
        {kReflect | kRotate, -1, -1, 8, 0},
        {kReflect | kRelative | kRotate | EffectsBit::ShadowOn, -1, -1, -20, 5},
        {kReflect | kRotate | EffectsBit::ResizeOn | EffectsBit::ResizeFit, 150, 150, 30, 3},
        {EffectsBit::WatermarkOn, -1, -1, 0, 0},
        {kAll, -1, -1, 8, 4},
        {kAll | kRelative, -1, -1, 8, 0},
        {kAll | EffectsBit::ResizeFit, 140, 120, 8, 4},
        {kAll | EffectsBit::ResizeFit | kRelative | EffectsBit::ShadowAllSides, 200, 90, 330, 2},
    };
    for (const auto& c : cases) {
        for (bool opaque : {true, false}) {
            EffectParams params = Params(source.get(), shape.get(), opaque);
            params.Effects = c.effects;
            params.boxWidth = c.boxWidth;
            params.boxHeight = c.boxHeight;
            params.ShDistance = 5;
            params.ShSize = 7;
            params.ShAngle = 45;
            params.ShOpacity = 60;
            params.Outline = 3;
            params.Scale = 50;
            params.Rotate = c.rotate;
            // The same number stands for different heights: 30 percent of 51 rows is about 15
            // rows, not 30, so confusing the two fields changes the size.
            params.ReflPixels = 30;
            params.ReflPercent = 30;
            params.ReflOffset = c.reflOffset;
            params.ReflOpacity = 40;
            params.StFlags = StFlagsBit::TextStamp | StFlagsBit::RowBottom | StFlagsBit::ColumnRight;
            params.StText = L"Vistrel";
            params.StTextFont = L"Arial";
            params.StTextStyle = 0x0001000C;
            params.StPosition2 = 12u << 16 | 12u;
            int width = 0;
            int height = 0;
            const bool predicted = PredictOutputSize(params, width, height);
            std::unique_ptr<Snapshot> picture = RenderEffects(params);
            // Both functions must also agree on refusal. A case that both refuse passes, and the
            // next line skips its size checks.
            ASSERT_EQ(predicted, picture != nullptr) << "Effects " << Hex(c.effects) << " Rotate " << c.rotate;
            if (!picture) continue;
            EXPECT_EQ(width, picture->width) << "Effects " << Hex(c.effects) << " Rotate " << c.rotate << " opaque "
                                             << opaque;
            EXPECT_EQ(height, picture->height) << "Effects " << Hex(c.effects) << " Rotate " << c.rotate
                                               << " opaque " << opaque;
            // The box limits the finished picture, with its shadow, contour, turn and reflection,
            // not just the scaled image. Less-or-equal is enough, since the picture keeps its
            // proportions and may leave part of the box free.
            if (c.boxWidth >= 1) {
                EXPECT_LE(picture->width, c.boxWidth) << "Effects " << Hex(c.effects) << " Rotate " << c.rotate;
                EXPECT_LE(picture->height, c.boxHeight) << "Effects " << Hex(c.effects) << " Rotate " << c.rotate;
            }
        }
    }
}

// Fixture for code that reads the globals. Each test starts without a current image and may change
// the settings freely.
class CurrentImageRender : public EffectChain {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns only from that call, so the settings are still
        // saved below before TearDown writes them back.
        EffectChain::SetUp();
        savedSettings_ = g_settings;
        CurrentImage = CurrentImageRecord();
    }
    void TearDown() override {
        // Drops the bitmap and cursor a test stored, so they can't reach the next test.
        CurrentImage = CurrentImageRecord();
        g_settings = savedSettings_;
    }
    Settings savedSettings_;
};

TEST_F(CurrentImageRender, NoCurrentImageNoPicture) {
    EffectParams params;
    EXPECT_FALSE(FillCurrentImageParams(nullptr, false, params));
    EXPECT_FALSE(RenderCurrentImage(nullptr, true));
}

TEST_F(CurrentImageRender, BoxesForThumbnailAndFit) {
    CurrentImage.imageBitmap = test_support::MakeUniformBitmap(50, 40, RGB(1, 2, 3));
    // A preview pane of 218 x 118 pixels less its 18-pixel margin.
    const ThumbnailBox pane = {200, 100};
    g_settings.ScaleFit = 300u << 16 | 150u;  // 150 wide, 300 high
    // A thumbnail without ResizeFit uses the pane as its box and gains the bit. With ResizeFit,
    // each side takes the smaller limit: min(150, 200) = 150 and min(300, 100) = 100. Without
    // either there is no box, given as -1.
    const struct {
        uint32_t effects;
        bool thumbnail;
        int32_t boxWidth, boxHeight;
        bool fitAdded;
    } cases[] = {
        {0, false, -1, -1, false},
        {EffectsBit::ResizeOn, false, -1, -1, false},
        {EffectsBit::ResizeOn | EffectsBit::ResizeFit, false, 150, 300, false},
        {0, true, 200, 100, true},
        {EffectsBit::ResizeOn, true, 200, 100, true},
        {EffectsBit::ResizeOn | EffectsBit::ResizeFit, true, 150, 100, false},
    };
    for (const auto& c : cases) {
        g_settings.Effects = c.effects;
        // A fresh object for each row, so nothing left from the row before can satisfy a check.
        EffectParams params;
        ASSERT_TRUE(FillCurrentImageParams(c.thumbnail ? &pane : nullptr, false, params));
        EXPECT_EQ(c.boxWidth, params.boxWidth) << "Effects " << Hex(c.effects) << " thumbnail " << c.thumbnail;
        EXPECT_EQ(c.boxHeight, params.boxHeight) << "Effects " << Hex(c.effects) << " thumbnail " << c.thumbnail;
        EXPECT_EQ(c.effects | (c.fitAdded ? EffectsBit::ResizeFit : 0), params.Effects);
        EXPECT_EQ(kHighQualityBicubic, params.interpolation);
        // The second argument asks for alpha; passing false must give an opaque picture.
        EXPECT_TRUE(params.opaque);
    }
}

TEST_F(CurrentImageRender, CursorOnlyWhenIncludeCursorIsSet) {
    CurrentImage.imageBitmap = test_support::MakeUniformBitmap(50, 40, RGB(1, 2, 3));
    CurrentImage.cursor = MakeRedCursor();
    CurrentImage.cursorX = 7;
    CurrentImage.cursorY = 9;
    EffectParams params;
    // Cleared explicitly, because the test starts with whatever settings the process holds.
    g_settings.Flags &= ~FlagsBit::IncludeCursor;
    ASSERT_TRUE(FillCurrentImageParams(nullptr, true, params));
    // The record still has its cursor; the setting alone keeps it out of the picture.
    EXPECT_EQ(nullptr, params.cursor);
    EXPECT_FALSE(params.opaque);
    g_settings.Flags |= FlagsBit::IncludeCursor;
    ASSERT_TRUE(FillCurrentImageParams(nullptr, true, params));
    // The very same handle, not a copy: CurrentImage remains the owner and must keep the cursor
    // until rendering is done.
    EXPECT_EQ(reinterpret_cast<HICON>(CurrentImage.cursor.get()), params.cursor);
    // The position is passed on unchanged. The hot spot (4, 2) is not subtracted at this stage.
    EXPECT_EQ(7, params.cursorX);
    EXPECT_EQ(9, params.cursorY);
    std::unique_ptr<Snapshot> picture = RenderCurrentImage(nullptr, true);
    ASSERT_TRUE(picture);
    EXPECT_EQ(SnapshotFormat::Bgra32, picture->format);
}

}  // namespace
