#include "imaging/reflection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Picture {
    std::vector<uint8_t> bytes;
    PixelView view;

    Picture(int32_t width, int32_t height, SnapshotFormat format, uint8_t fill = 0xEE) {
        view.width = width;
        view.height = height;
        view.format = format;
        view.stride = static_cast<int32_t>(RowStride(width, format));
        bytes.assign(static_cast<size_t>(view.stride) * height, fill);
        view.bits = bytes.data();
    }
    uint8_t* At(int32_t x, int32_t y) const { return view.PictureRow(y) + x * BytesPerPixel(view.format); }
};

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%08X", value);
    return text;
}

uint32_t Read(const Picture& picture, int32_t x, int32_t y) {
    uint32_t value = 0;
    std::memcpy(&value, picture.At(x, y), BytesPerPixel(picture.view.format));
    return value;
}

// A source with a different value in every byte, and some fully transparent and some
// half-transparent pixels on Bgra32.
Picture MakeSource(int32_t width, int32_t height, SnapshotFormat format) {
    Picture picture(width, height, format);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = picture.At(x, y);
            p[0] = static_cast<uint8_t>(17 + 40 * x + 3 * y);
            p[1] = static_cast<uint8_t>(200 - 13 * x + 29 * y);
            p[2] = static_cast<uint8_t>(91 + 7 * x * y);
            if (format == SnapshotFormat::Bgra32) {
                p[3] = static_cast<uint8_t>((x + y) % 3 == 0 ? 255 : 128 + 11 * y);
                if ((x + 2 * y) % 5 == 0) std::memset(p, 0, 4);
            }
        }
    }
    return picture;
}

// The expected picture, written from the rules in picture coordinates.
uint32_t Expected(const Picture& source, const ReflectionParams& params, int32_t x, int32_t y) {
    const int32_t h = source.view.height;
    const int32_t gap = params.ReflOffset > 0 ? params.ReflOffset : 0;
    const int32_t n = params.refl < h ? params.refl : h;
    const bool bgr24 = source.view.format == SnapshotFormat::Bgr24;
    const uint32_t background = bgr24 ? ((params.BgColor & 0xFF) << 16 | (params.BgColor & 0xFF00) |
                                         (params.BgColor >> 16 & 0xFF))
                                      : 0;
    if (y < h) return Read(source, x, y);
    if (y < h + gap || y >= h + gap + n) return background;
    const uint32_t k = static_cast<uint32_t>(y - h - gap);
    const int32_t opacity = params.ReflOpacity;
    const uint32_t t0 = opacity >= 100 ? 0 : opacity <= 0 ? 10000 : static_cast<uint32_t>((100 - opacity) * 100);
    uint32_t l = ((k + 1) * (10000 - t0) + static_cast<uint32_t>(n) * t0) / static_cast<uint32_t>(n);
    if (l > 10000) l = 10000;
    const uint32_t m = 10000 - l;
    const uint32_t p = Read(source, x, h - 1 - static_cast<int32_t>(k));
    if (!bgr24) return (p & 0xFFFFFF) | (m * (p >> 24) / 10000) << 24;
    uint32_t mixed = 0;
    for (int shift = 0; shift < 24; shift += 8)
        mixed |= (((p >> shift) & 0xFF) * m + ((background >> shift) & 0xFF) * l) / 10000 << shift;
    return mixed;
}

// The weights of the edge cases: the row next to the gap and the farthest row.
TEST(ReflectionWeights, EdgeCases) {
    const struct {
        int32_t opacity;
        uint32_t n;
        uint32_t k;
        uint32_t background;  // L
    } cases[] = {
        {100, 100, 0, 100},      // the strongest row shows the picture at 99 percent
        {100, 100, 99, 10000},   // the farthest row is pure background
        {100, 100, 50, 5100},
        {0, 100, 0, 10000},      // opacity 0: every row is background
        {0, 100, 99, 10000},
        {150, 100, 0, 100},      // above 100 acts as 100
        {40, 1, 0, 10000},       // a single row is pure background
        {40, 7, 0, 6571},        // (1 * 4000 + 7 * 6000) / 7 = 46000 / 7
        {40, 7, 3, 8285},        // (4 * 4000 + 42000) / 7 = 58000 / 7
        {40, 7, 6, 10000},
        {-50, 10, 0, 10000},     // a negative opacity is still background, never beyond
    };
    for (const auto& c : cases) {
        const uint32_t t0 = ReflectionBaseWeight(c.opacity);
        EXPECT_EQ(c.background, ReflectionBackgroundWeight(c.k, c.n, t0))
            << "ReflOpacity " << c.opacity << " n " << c.n << " k " << c.k;
    }
    EXPECT_EQ(6000u, ReflectionBaseWeight(40));
    EXPECT_EQ(0u, ReflectionBaseWeight(100));
    EXPECT_EQ(0u, ReflectionBaseWeight(1000));
    EXPECT_EQ(10000u, ReflectionBaseWeight(0));
    EXPECT_EQ(10000u, ReflectionBaseWeight(INT32_MIN));
}

// Huge row counts do not overflow: the weights still run from t0 + (10000 - t0) / n to 10000.
TEST(ReflectionWeights, LargeRowCounts) {
    const uint32_t n = 2000000000u;
    EXPECT_EQ(6000u, ReflectionBackgroundWeight(0, n, 6000));
    EXPECT_EQ(8000u, ReflectionBackgroundWeight(n / 2 - 1, n, 6000));
    EXPECT_EQ(10000u, ReflectionBackgroundWeight(n - 1, n, 6000));
}

TEST(ReflectedHeight, PictureGapAndReflection) {
    const struct {
        int32_t height, refl, offset;
        bool ok;
        int32_t expected;
    } cases[] = {
        {100, 30, 0, true, 130},   {100, 30, 5, true, 135},  {100, 30, -7, true, 130},
        {100, 150, 0, true, 250},  {100, 0, 5, false, 0},    {0, 30, 0, false, 0},
        {INT32_MAX - 10, 20, 0, false, 0},
    };
    for (const auto& c : cases) {
        ReflectionParams params;
        params.refl = c.refl;
        params.ReflOffset = c.offset;
        int32_t height = -1;
        EXPECT_EQ(c.ok, ReflectedHeight(c.height, params, height)) << c.height << " " << c.refl << " " << c.offset;
        if (c.ok) {
            EXPECT_EQ(c.expected, height) << c.height << " " << c.refl << " " << c.offset;
        }
    }
}

// Every byte of the result against the rules, on both formats, for the cases of the effect:
// gap or none, fewer reflection rows than the picture has and more, opacities 0, 40, 100 and
// above. Widths 5 and 6 give Bgr24 rows with fill bytes.
TEST(ReflectPixels, EveryPixelFollowsTheWeights) {
    const struct {
        int32_t width, height, refl, offset, opacity;
    } cases[] = {
        {5, 6, 3, 0, 40},    {5, 6, 3, 2, 40},  {6, 4, 4, 0, 100}, {5, 4, 9, 1, 40},  // refl > h
        {6, 5, 2, -3, 40},   {5, 3, 3, 0, 0},   {5, 3, 1, 0, 70},  {6, 7, 7, 4, 130},
    };
    for (SnapshotFormat format : {SnapshotFormat::Bgr24, SnapshotFormat::Bgra32}) {
        for (const auto& c : cases) {
            const Picture source = MakeSource(c.width, c.height, format);
            ReflectionParams params;
            params.refl = c.refl;
            params.ReflOffset = c.offset;
            params.ReflOpacity = c.opacity;
            params.BgColor = 0x00336699;  // not grey, so a red/blue mix-up shows
            int32_t height = 0;
            ASSERT_TRUE(ReflectedHeight(c.height, params, height));
            Picture target(c.width, height, format);
            ASSERT_TRUE(ReflectPixels(source.view, target.view, params));
            const std::string name = std::string(format == SnapshotFormat::Bgr24 ? "Bgr24" : "Bgra32") + " " +
                                     std::to_string(c.width) + "x" + std::to_string(c.height) + " refl " +
                                     std::to_string(c.refl) + " offset " + std::to_string(c.offset) + " opacity " +
                                     std::to_string(c.opacity);
            int wrong = 0;
            for (int32_t y = 0; y < height; ++y) {
                for (int32_t x = 0; x < c.width; ++x) {
                    const uint32_t expected = Expected(source, params, x, y);
                    const uint32_t actual = Read(target, x, y);
                    if (expected != actual && wrong++ < 4)
                        ADD_FAILURE() << name << " pixel " << x << "," << y << " expected " << Hex(expected)
                                      << " actual " << Hex(actual);
                }
                // Fill bytes at the end of a Bgr24 row are zero.
                const size_t rowBytes = static_cast<size_t>(c.width) * BytesPerPixel(format);
                for (size_t i = rowBytes; i < static_cast<size_t>(target.view.stride); ++i)
                    if (target.view.PictureRow(y)[i] != 0 && y >= c.height && wrong++ < 4)
                        ADD_FAILURE() << name << " fill byte of row " << y;
            }
            EXPECT_EQ(0, wrong) << name;
        }
    }
}

// On Bgra32 a fully transparent pixel stays all zero in the reflection, and the colours of
// the others are kept while only the alpha fades.
TEST(ReflectPixels, TransparentStaysTransparentOnlyAlphaFades) {
    Picture source(2, 2, SnapshotFormat::Bgra32, 0);
    const uint32_t opaque = 0xFF102030;
    std::memcpy(source.At(1, 1), &opaque, 4);  // bottom right; bottom left stays transparent
    ReflectionParams params;
    params.refl = 2;
    params.ReflOpacity = 100;
    Picture target(2, 4, SnapshotFormat::Bgra32);
    ASSERT_TRUE(ReflectPixels(source.view, target.view, params));
    EXPECT_EQ(Hex(0), Hex(Read(target, 0, 2)));
    // Row 0 of two: L = (1 * 10000 + 0) / 2 = 5000, alpha 255 * 5000 / 10000 = 127.
    EXPECT_EQ(Hex(0x7F102030u), Hex(Read(target, 1, 2)));
    EXPECT_EQ(Hex(0x00000000u), Hex(Read(target, 0, 3)));
}

// The picture may already stand in the target's top rows (as it does after the turn): the
// result is the same as reflecting from a separate source.
TEST(ReflectPixels, InPlaceBelowThePictureGivesTheSameBytes) {
    const struct {
        int32_t width, height, refl, offset;
    } cases[] = {{5, 6, 3, 2}, {6, 4, 9, 0}, {7, 5, 5, -1}};
    for (SnapshotFormat format : {SnapshotFormat::Bgr24, SnapshotFormat::Bgra32}) {
        for (const auto& c : cases) {
            const Picture source = MakeSource(c.width, c.height, format);
            ReflectionParams params;
            params.refl = c.refl;
            params.ReflOffset = c.offset;
            params.ReflOpacity = 60;
            params.BgColor = 0x00336699;
            int32_t height = 0;
            ASSERT_TRUE(ReflectedHeight(c.height, params, height));
            Picture separate(c.width, height, format);
            ASSERT_TRUE(ReflectPixels(source.view, separate.view, params));

            Picture whole(c.width, height, format, 0x5A);
            PixelView top = whole.view;
            top.height = c.height;
            top.bits = whole.view.MemoryRow(height - c.height);
            std::memcpy(top.bits, source.bytes.data(), source.bytes.size());
            ASSERT_TRUE(ReflectPixels(top, whole.view, params));
            EXPECT_TRUE(whole.bytes == separate.bytes)
                << (format == SnapshotFormat::Bgr24 ? "Bgr24 " : "Bgra32 ") << c.width << "x" << c.height << " refl "
                << c.refl << " offset " << c.offset;
        }
    }
}

TEST(ReflectPixels, MismatchedTargetIsRefusedUntouched) {
    const Picture source = MakeSource(4, 4, SnapshotFormat::Bgr24);
    ReflectionParams params;
    params.refl = 2;
    params.ReflOffset = 1;
    const struct {
        int32_t width, height;
        SnapshotFormat format;
    } cases[] = {
        {4, 6, SnapshotFormat::Bgr24},   // no room for the gap
        {4, 8, SnapshotFormat::Bgr24},   // one row too many
        {5, 7, SnapshotFormat::Bgr24},
        {4, 7, SnapshotFormat::Bgra32},
    };
    for (const auto& c : cases) {
        Picture target(c.width, c.height, c.format, 0xA5);
        EXPECT_FALSE(ReflectPixels(source.view, target.view, params)) << c.width << " x " << c.height;
        for (uint8_t byte : target.bytes) ASSERT_EQ(0xA5, byte) << c.width << " x " << c.height;
    }
    Picture target(4, 7, SnapshotFormat::Bgr24);
    ReflectionParams none = params;
    none.refl = 0;
    EXPECT_FALSE(ReflectPixels(source.view, target.view, none));
}

}  // namespace
