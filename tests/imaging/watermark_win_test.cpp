/*
 * Renders small bitmaps through RenderEffects with a watermark and checks the pixels that come
 * out: where the mark lands, how strongly it covers, which font draws it, and that a mark which
 * cannot be drawn changes nothing. A test starts from the parameters ImageMark or TextMark
 * returns, alters the few fields it is about, and reads the resulting Snapshot. Image marks are
 * solid rectangles, so their corners can be checked to the pixel. Glyph shapes depend on the font,
 * so text is mostly judged against a second rendering. The fixture's SetUp has to bring up GDI+
 * before a bitmap is made or drawn.
 */
#include "imaging/watermark_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "imaging/drawing_library_win.h"
#include "imaging/effects.h"
#include "imaging/imaging_test_support_win.h"
#include "output/image_formats_win.h"
#include "settings/settings.h"

namespace {

using namespace Gdiplus::DllExports;
using test_support::Hex;
using test_support::PixelAt;
using test_support::RgbOf;

constexpr uint32_t kBottomRight = StFlagsBit::RowBottom | StFlagsBit::ColumnRight;
// The two 16-bit halves hold the same distance, so these tests do not depend on which half is
// horizontal.
constexpr uint32_t kOffsets12 = 12u << 16 | 12u;

// A PNG of one ARGB colour.
bool WritePng(const std::wstring& path, int32_t width, int32_t height, Gdiplus::ARGB colour) {
    unique_gpbitmap picture = CreatePicture(width, height, PixelFormat32bppARGB);
    if (!picture) return false;
    Gdiplus::GpRect whole(0, 0, width, height);
    Gdiplus::BitmapData data = {};
    // Write mode suffices because the loop below sets every pixel; nothing is read from the old
    // contents.
    if (GdipBitmapLockBits(picture.get(), &whole, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) !=
        Gdiplus::Ok) {
        return false;
    }
    for (int32_t y = 0; y < height; ++y) {
        // Stride counts bytes, so the row address is formed on a byte pointer before the cast to
        // 32-bit pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data.Scan0) + y * data.Stride);
        for (int32_t x = 0; x < width; ++x) row[x] = colour;
    }
    // The pixels are sure to be in the bitmap only after the unlock, so it comes before the save.
    GdipBitmapUnlockBits(picture.get(), &data);
    CLSID png = {};
    // The save runs only when an encoder was found; otherwise png would still be the zero CLSID.
    return FindEncoder(L"image/png", png) &&
           GdipSaveImageToFile(picture.get(), path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

// Both channels are tested because white also has a high red value. A half-covered red pixel on
// white, FF8080, does not count: its green is 128 and must be below that. Alpha is ignored.
bool IsRed(uint32_t pixel) { return (pixel >> 16 & 0xFF) > 128 && (pixel >> 8 & 0xFF) < 128; }
bool IsBlue(uint32_t pixel) { return (pixel & 0xFF) > 128 && (pixel >> 16 & 0xFF) < 128; }

// The comparison is exact, down to the alpha or unused byte of each pixel. Size and format are
// checked first so that the byte count taken from a also suits b.
bool SamePixels(const Snapshot& a, const Snapshot& b) {
    if (a.width != b.width || a.height != b.height || a.format != b.format) return false;
    return std::memcmp(a.pixels, b.pixels, static_cast<size_t>(a.Stride()) * a.height) == 0;
}

// The mark's ink: the bounding box of the pixels that differ from the picture without it.
struct Ink {
    // The start values are inverted so that the first differing pixel sets all four edges. With no
    // difference they stay as they are and mean nothing, so look at count before using an edge.
    int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;  // right, bottom inclusive
    int count = 0;
};

// Walks the size of marked and reads plain at the same coordinates, so both must come from
// renderings of equal size.
Ink InkOf(const Snapshot& marked, const Snapshot& plain) {
    Ink ink;
    for (int32_t y = 0; y < marked.height; ++y) {
        for (int32_t x = 0; x < marked.width; ++x) {
            if (PixelAt(marked, x, y) == PixelAt(plain, x, y)) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

class Watermark : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so no test runs without
    // the library.
    void SetUp() override { ASSERT_TRUE(test_support::EnsureGdiplus()); }

    // Writes a new file on each call and returns its path. The check is an EXPECT because a fatal
    // assertion cannot be used in a function that returns a value; after a failed write the test
    // goes on and reports its own mismatches too.
    std::wstring MarkFile(int32_t width, int32_t height, Gdiplus::ARGB colour) {
        const std::wstring path = folder_.File(L"mark" + std::to_wstring(files_++) + L".png");
        EXPECT_TRUE(WritePng(path, width, height, colour));
        return path;
    }

    // The bitmap is only borrowed: the caller's unique_hbitmap must outlive the rendering. Effects
    // is assigned here with the watermark bit alone, so tests add further effects with |=
    // afterwards.
    static EffectParams ImageMark(HBITMAP source, bool opaque, const std::wstring& file) {
        EffectParams params;
        params.source = source;
        params.BgColor = 0x00FFFFFF;
        params.opaque = opaque;
        params.Effects = EffectsBit::WatermarkOn;
        params.Stamp = file;
        params.StFlags = kBottomRight;
        params.StPosition2 = kOffsets12;
        params.StOpacity = 100;
        return params;
    }

    // Builds on ImageMark with no file; the TextStamp bit makes it a text mark. The three bytes of
    // the text colour differ widely, so swapped red and blue would show in a colour check.
    static EffectParams TextMark(HBITMAP source, bool opaque, const std::wstring& text) {
        EffectParams params = ImageMark(source, opaque, L"");
        params.StFlags = kBottomRight | StFlagsBit::TextStamp;
        params.StText = text;
        params.StTextFont = L"Arial";
        params.StTextStyle = 0x0001001C;  // 28 points, bold
        params.StTextColor = 0x00204080;
        return params;
    }

    test_support::TempFolder folder_;
    // Numbers the mark files. Each test gets its own fixture object, so the count starts at 0 with
    // a folder of its own.
    int files_ = 0;
};

// Bottom right with offsets 12, 12 and shadow margins of 10 on a 128 x 108 canvas: the mark's
// bottom-right corner sits 12 pixels inside the captured content (which ends at 110, 90),
// not inside the canvas.
TEST_F(Watermark, DefaultPlacementIsInsideTheContent) {
    unique_hbitmap source = test_support::MakeUniformBitmap(100, 80, RGB(255, 255, 255));
    const std::wstring file = MarkFile(30, 20, 0xFF0000FF);
    // Both picture kinds are run, since the opaque one and the one with alpha must place the mark
    // alike.
    for (bool opaque : {true, false}) {
        EffectParams params = ImageMark(source.get(), opaque, file);
        params.Effects |= EffectsBit::ShadowOn;
        params.ShAngle = 135;
        params.ShDistance = 5;
        params.ShSize = 14;
        params.ShOpacity = 60;
        std::unique_ptr<Snapshot> picture = RenderEffects(params);
        ASSERT_TRUE(picture);
        // 10 + 100 + 18 across and 10 + 80 + 18 down. The wider right and bottom margins are what
        // separates the content's corner from the canvas's.
        ASSERT_EQ(128, picture->width);
        ASSERT_EQ(108, picture->height);
        // The mark starts at 110 - 12 - 30 = 68 and 90 - 12 - 20 = 58 and its last pixel is (97,
        // 77). Both corners are tested with their outer neighbours, which fixes position and size.
        // Measured from the canvas it would start at (86, 76).
        const struct {
            int32_t x, y;
            bool blue;
        } points[] = {
            {68, 58, true}, {97, 77, true}, {98, 77, false}, {97, 78, false}, {67, 58, false}, {68, 57, false},
        };
        for (const auto& p : points) {
            EXPECT_EQ(p.blue, IsBlue(PixelAt(*picture, p.x, p.y)))
                << "opaque " << opaque << " pixel " << p.x << "," << p.y << " " << Hex(PixelAt(*picture, p.x, p.y));
        }
        // A point well inside the mark: the picture with alpha must hold FF in the top byte, the
        // opaque one 00.
        EXPECT_EQ(Hex(0x0000FFu | (opaque ? 0 : 0xFF000000u)), Hex(PixelAt(*picture, 80, 70)));
    }
}

// "Centered" with a reflection: a 100 x 60 capture with 60 reflected rows makes a 100 x 120
// picture, and the 20 x 10 mark is centred on all of it at (40, 55), across the seam.
TEST_F(Watermark, CenteredIsCentredOnThePictureWithItsReflection) {
    unique_hbitmap source = test_support::MakeUniformBitmap(100, 60, RGB(255, 255, 255));
    EffectParams params = ImageMark(source.get(), true, MarkFile(20, 10, 0xFFFF0000));
    // No row or column bit means centred both ways. The offsets of 12 stay set and must not move
    // the mark.
    params.StFlags = 0;
    params.Effects |= EffectsBit::ReflectionOn;
    params.ReflPixels = 60;
    params.ReflOpacity = 100;
    std::unique_ptr<Snapshot> picture = RenderEffects(params);
    ASSERT_TRUE(picture);
    ASSERT_EQ(100, picture->width);
    ASSERT_EQ(120, picture->height);
    // (100 - 20) / 2 = 40 and (120 - 10) / 2 = 55, so the mark covers rows 55 to 64 and the seam
    // lies at row 60. Centred on the capture alone it would start at row 25.
    const struct {
        int32_t x, y;
        bool red;
    } points[] = {
        {40, 55, true}, {59, 64, true}, {39, 55, false}, {40, 54, false}, {60, 64, false}, {59, 65, false},
    };
    for (const auto& p : points) {
        EXPECT_EQ(p.red, IsRed(PixelAt(*picture, p.x, p.y)))
            << "pixel " << p.x << "," << p.y << " " << Hex(PixelAt(*picture, p.x, p.y));
    }
}

// With rotation, bottom right refers to the whole turned picture (211 x 126 for 200 x 100 at
// 8 degrees): the 30 x 20 mark ends 12 pixels inside its corner.
TEST_F(Watermark, TurnedPictureBottomRightIsThePicturesCorner) {
    unique_hbitmap source = test_support::MakeUniformBitmap(200, 100, RGB(255, 255, 255));
    EffectParams params = ImageMark(source.get(), true, MarkFile(30, 20, 0xFF0000FF));
    params.Effects |= EffectsBit::RotateOn;
    params.Rotate = 8;
    std::unique_ptr<Snapshot> picture = RenderEffects(params);
    ASSERT_TRUE(picture);
    // 200 cos 8° + 100 sin 8° is about 211.97 and 200 sin 8° + 100 cos 8° about 126.86; the
    // expected size drops the fractions.
    ASSERT_EQ(211, picture->width);
    ASSERT_EQ(126, picture->height);
    // 211 - 12 - 30 = 169 and 126 - 12 - 20 = 94. That both extreme corner pixels are blue also
    // shows that the mark itself stays upright.
    EXPECT_TRUE(IsBlue(PixelAt(*picture, 169, 94))) << Hex(PixelAt(*picture, 169, 94));
    EXPECT_TRUE(IsBlue(PixelAt(*picture, 198, 113))) << Hex(PixelAt(*picture, 198, 113));
    EXPECT_FALSE(IsBlue(PixelAt(*picture, 199, 113))) << Hex(PixelAt(*picture, 199, 113));
    EXPECT_FALSE(IsBlue(PixelAt(*picture, 198, 114))) << Hex(PixelAt(*picture, 198, 114));
}

// "Adjust to scale" 50 percent: a 200 x 100 capture becomes 100 x 50, and a 100-pixel-wide
// mark 50 pixels wide, its offsets halved: it ends 6 pixels inside the content.
TEST_F(Watermark, MarkShrinksWithTheCapture) {
    unique_hbitmap source = test_support::MakeUniformBitmap(200, 100, RGB(255, 255, 255));
    EffectParams params = ImageMark(source.get(), true, MarkFile(100, 40, 0xFFFF0000));
    params.Effects |= EffectsBit::ResizeOn;
    params.Scale = 50;
    std::unique_ptr<Snapshot> picture = RenderEffects(params);
    ASSERT_TRUE(picture);
    ASSERT_EQ(100, picture->width);
    ASSERT_EQ(50, picture->height);
    // Row 34 and, further down, column 70 both run through the inside of the mark. If no red is
    // met the values stay -1 and the expectations fail.
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t x = 0; x < picture->width; ++x) {
        if (!IsRed(PixelAt(*picture, x, 34))) continue;
        if (first < 0) first = x;
        last = x;
    }
    // In source pixels the mark spans 88 to 188 across and 48 to 88 down; halved, that is 44 to 94
    // and 24 to 44, with the end excluded.
    EXPECT_EQ(44, first);
    EXPECT_EQ(93, last);
    int32_t top = -1;
    int32_t bottom = -1;
    for (int32_t y = 0; y < picture->height; ++y) {
        if (!IsRed(PixelAt(*picture, 70, y))) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    EXPECT_EQ(24, top);
    EXPECT_EQ(43, bottom);
}

// Text at StOpacity 50 over transparent pixels has alpha 127 where the glyphs cover whole
// pixels, and the text colour; at 100 it is opaque.
TEST_F(Watermark, TextOpacityIsTheBrushAlpha) {
    unique_hbitmap source = test_support::MakeUniformBitmap(300, 100, RGB(255, 255, 255));
    unique_hrgn shape(CreateRectRgn(0, 0, 10, 10));  // everything else stays transparent
    // 50 percent of 255 is 127.5, cut to 127; 150 percent is held at 255.
    const struct {
        int32_t opacity;
        uint32_t alpha;
    } cases[] = {{50, 127}, {100, 255}, {150, 255}};
    for (const auto& c : cases) {
        EffectParams params = TextMark(source.get(), false, L"Vistrel");
        params.shape = shape.get();
        params.StOpacity = c.opacity;
        std::unique_ptr<Snapshot> picture = RenderEffects(params);
        ASSERT_TRUE(picture);
        uint32_t highest = 0;
        int full = 0;
        int wrongColour = 0;
        // Starts below the 10 x 10 shape, whose own opaque pixels would otherwise be taken for
        // text.
        for (int32_t y = 10; y < picture->height; ++y) {
            for (int32_t x = 0; x < picture->width; ++x) {
                const uint32_t pixel = PixelAt(*picture, x, y);
                // Smoothed glyph edges have lower alpha, so the maximum is the alpha of fully
                // covered pixels, and the colour is judged on those alone.
                highest = std::max(highest, pixel >> 24);
                if (pixel >> 24 != c.alpha) continue;
                ++full;
                if (!test_support::Near(pixel & 0xFFFFFF, RgbOf(0x00204080), 2)) ++wrongColour;
            }
        }
        EXPECT_EQ(c.alpha, highest) << "StOpacity " << c.opacity;
        // Without enough fully covered pixels, the count of wrong colours would be 0 for lack of
        // anything to check.
        EXPECT_GT(full, 50) << "StOpacity " << c.opacity;
        EXPECT_EQ(0, wrongColour) << "StOpacity " << c.opacity;
    }
}

// The image's opacity goes through the colour matrix: a red mark at 50 percent on white.
TEST_F(Watermark, ImageOpacityBlendsTheMark) {
    unique_hbitmap source = test_support::MakeUniformBitmap(100, 80, RGB(255, 255, 255));
    EffectParams params = ImageMark(source.get(), true, MarkFile(30, 20, 0xFFFF0000));
    params.StOpacity = 50;
    std::unique_ptr<Snapshot> picture = RenderEffects(params);
    ASSERT_TRUE(picture);
    // The mark covers x 58 to 87 and y 48 to 67, so this point is inside. Half red over white
    // keeps red at 255 and brings green and blue to 127.5, hence the small tolerance.
    EXPECT_TRUE(test_support::Near(0x00FF8080u, PixelAt(*picture, 70, 60), 2)) << Hex(PixelAt(*picture, 70, 60));
}

// The measured box counts trailing spaces, so a text ending in blanks stands further left.
// (Wine's library counts them even without the format flag; Windows' does not.)
TEST_F(Watermark, TrailingSpacesMoveARightAlignedText) {
    unique_hbitmap source = test_support::MakeUniformBitmap(400, 100, RGB(255, 255, 255));
    EffectParams plain = TextMark(source.get(), true, L"Vistrel");
    // The watermark is the only effect set, so clearing them all gives the bare capture to compare
    // with.
    plain.Effects = 0;
    std::unique_ptr<Snapshot> unmarked = RenderEffects(plain);
    std::unique_ptr<Snapshot> bare = RenderEffects(TextMark(source.get(), true, L"Vistrel"));
    std::unique_ptr<Snapshot> spaced = RenderEffects(TextMark(source.get(), true, L"Vistrel   "));
    ASSERT_TRUE(unmarked);
    ASSERT_TRUE(bare);
    ASSERT_TRUE(spaced);
    const Ink bareInk = InkOf(*bare, *unmarked);
    const Ink spacedInk = InkOf(*spaced, *unmarked);
    ASSERT_GT(bareInk.count, 0);
    ASSERT_GT(spacedInk.count, 0);
    // The measured box ends at 388; the ink may stop short of it, because glyphs need not fill
    // their box.
    EXPECT_LE(bareInk.right, 400 - 12);
    EXPECT_GT(bareInk.right - spacedInk.right, 10) << "bare " << bareInk.right << " spaced " << spacedInk.right;
    // Equal ink widths show that the text was moved, not clipped or drawn at another size.
    EXPECT_EQ(bareInk.right - bareInk.left, spacedInk.right - spacedInk.left);
}

// A family that exists nowhere draws in the generic sans-serif family.
TEST_F(Watermark, UnknownFontFallsBackToGenericSansSerif) {
    Gdiplus::GpFontFamily* generic = nullptr;
    ASSERT_EQ(Gdiplus::Ok, GdipGetGenericFontFamilySansSerif(&generic));
    WCHAR name[LF_FACESIZE] = {};
    // The name is copied into the local buffer, so it stays usable after the family is deleted.
    GdipGetFamilyName(generic, name, LANG_NEUTRAL);
    GdipDeleteFontFamily(generic);
    // With an empty name the reference rendering would itself need the fallback, and the
    // comparison would prove nothing.
    ASSERT_NE(L'\0', name[0]);

    unique_hbitmap source = test_support::MakeUniformBitmap(300, 100, RGB(255, 255, 255));
    EffectParams unknown = TextMark(source.get(), true, L"Vistrel");
    unknown.StTextFont = L"Qzxv Nowhere Sans 7";
    EffectParams named = unknown;
    named.StTextFont = name;
    EffectParams plain = unknown;
    plain.Effects = 0;
    std::unique_ptr<Snapshot> fallback = RenderEffects(unknown);
    std::unique_ptr<Snapshot> expected = RenderEffects(named);
    std::unique_ptr<Snapshot> unmarked = RenderEffects(plain);
    ASSERT_TRUE(fallback);
    ASSERT_TRUE(expected);
    ASSERT_TRUE(unmarked);
    // Two pictures without any text would also be equal, so ink is required first.
    EXPECT_GT(InkOf(*fallback, *unmarked).count, 50);
    EXPECT_TRUE(SamePixels(*fallback, *expected));
}

// Every way the step can fail leaves the picture exactly as it was without the watermark.
TEST_F(Watermark, FailuresLeaveThePictureUnchanged) {
    // Colours vary along both axes so that a stray or shifted pixel shows. The largest values, 238
    // and 178, still fit a byte.
    unique_hbitmap source = test_support::MakeSourceBitmap(120, 90, [](int32_t x, int32_t y) {
        return RGB(x * 2, y * 2, 77);
    });
    const std::wstring notAnImage = folder_.File(L"not-an-image.png");
    {
        // Share mode 0 blocks other opens while the handle lives. The enclosing braces close it
        // before rendering, so the case fails on the file's contents and not on a sharing
        // conflict.
        unique_handle file = FileHandle(
            CreateFileW(notAnImage.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        DWORD written = 0;
        WriteFile(file.get(), "not an image", 12, &written, nullptr);
    }
    // The low 16 bits of style are the point size, so 0x00010000 is bold at size 0. The image
    // cases leave style at 0 because they draw no text.
    const struct {
        const char* name;
        bool text;
        std::wstring value;  // the text or the file
        uint32_t style;
    } cases[] = {
        {"empty text", true, L"", 0x0001001C},
        {"font of size 0", true, L"Vistrel", 0x00010000},
        {"missing image file", false, folder_.File(L"no-such-file.png"), 0},
        {"no image file named", false, L"", 0},
        {"unreadable image file", false, notAnImage, 0},
    };
    for (bool opaque : {true, false}) {
        for (const auto& c : cases) {
            EffectParams params =
                c.text ? TextMark(source.get(), opaque, c.value) : ImageMark(source.get(), opaque, c.value);
            params.StTextStyle = c.style;
            // Shadow and rotation are on so that the failing step has margins and a turned picture
            // around it, which must survive too.
            params.Effects |= EffectsBit::ShadowOn | EffectsBit::RotateOn;
            params.ShSize = 6;
            params.ShDistance = 4;
            params.ShOpacity = 50;
            params.Rotate = 8;
            EffectParams plain = params;
            plain.Effects &= ~EffectsBit::WatermarkOn;
            std::unique_ptr<Snapshot> marked = RenderEffects(params);
            std::unique_ptr<Snapshot> unmarked = RenderEffects(plain);
            ASSERT_TRUE(marked) << c.name;
            ASSERT_TRUE(unmarked) << c.name;
            EXPECT_TRUE(SamePixels(*marked, *unmarked)) << c.name << " opaque " << opaque;
            // The step on its own says it was abandoned.
            std::unique_ptr<Snapshot> target = RenderEffects(plain);
            ASSERT_TRUE(target) << c.name;
            // RenderEffects still returns a picture when the mark fails, so the step is called
            // directly to see its result. It draws on a separate rendering, keeping unmarked as
            // the reference, and the geometry must be computed for the source's own 120 x 90.
            EffectGeometry geometry;
            ASSERT_TRUE(ComputeEffectGeometry(GeometryInputOf(params, 120, 90), geometry));
            EXPECT_FALSE(DrawWatermark(*target, params, geometry)) << c.name;
            EXPECT_TRUE(SamePixels(*target, *unmarked)) << c.name << " opaque " << opaque;
        }
    }
}

}  // namespace
