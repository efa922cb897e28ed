/*
 * Compares StackBlur and StackBlurParts byte for byte with a slow reference written straight from
 * the blur's formula. Paint fills a Picture with seeded random content, a copy goes through
 * StackBlurDirect while the original goes through StackBlur, and SamePixels reports the first
 * difference, row padding included. The remaining tests use properties that need no reference:
 * constant pictures, grey pictures, parts cut from a whole blur, and refused arguments. Each test
 * seeds its own Random where it needs one, so a failure repeats with the same pictures as long as
 * the order of random calls stays the same.
 */
#include "imaging/stack_blur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Owns the pixel bytes together with a view that points into them. The two must stay paired:
// anything that reallocates bytes leaves view.bits dangling.
struct Picture {
    std::vector<uint8_t> bytes;
    PixelView view;

    Picture(int32_t width, int32_t height, SnapshotFormat format) {
        view.width = width;
        view.height = height;
        view.format = format;
        view.stride = static_cast<int32_t>(RowStride(width, format));
        // The buffer gets its final size before its address is taken for view.bits below. Row
        // padding starts at zero.
        bytes.assign(static_cast<size_t>(view.stride) * height, 0);
        view.bits = bytes.data();
    }
    // A copied view would still point into the other picture's bytes, so bits is redirected to the
    // new buffer. Without this, blurring one copy would change the other and the comparisons would
    // prove nothing.
    Picture(const Picture& other) : bytes(other.bytes), view(other.view) { view.bits = bytes.data(); }
    Picture& operator=(const Picture&) = delete;

    uint8_t* At(int32_t x, int32_t y) const { return view.PictureRow(y) + x * BytesPerPixel(view.format); }
};

// A 64-bit linear congruential generator whose arithmetic wraps modulo 2^64. Next returns the top
// 31 bits, because the low bits of such a generator repeat with short periods.
struct Random {
    uint64_t state;
    uint32_t Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33);
    }
    // limit must be at least 1, since 0 would divide by zero. The result lies in 0 to limit - 1.
    int32_t Below(int32_t limit) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(limit)); }
};

// Noise, flat blocks (whose sums are exact multiples of the divisor) and zero alpha.
void Paint(Picture& picture, Random& random) {
    const int32_t bpp = BytesPerPixel(picture.view.format);
    for (int32_t y = 0; y < picture.view.height; ++y)
        for (int32_t x = 0; x < picture.view.width; ++x)
            for (int32_t c = 0; c < bpp; ++c) picture.At(x, y)[c] = static_cast<uint8_t>(random.Next());
    const int32_t blocks = 1 + random.Below(4);
    for (int32_t b = 0; b < blocks; ++b) {
        // Both corners are drawn inside the picture, and the far edges from what is left, so a
        // block is never empty and never sticks out. With width 5 and l = 4, Below(1) is 0 and r
        // is 5.
        const int32_t l = random.Below(picture.view.width), t = random.Below(picture.view.height);
        const int32_t r = l + 1 + random.Below(picture.view.width - l), bt = t + 1 + random.Below(picture.view.height - t);
        uint8_t value[4];
        // A third of the channel values are forced to an extreme, 0 or 255, where rounding and
        // zero-alpha handling are put to the test.
        for (auto& v : value) v = random.Below(3) == 0 ? (random.Below(2) ? 255 : 0) : static_cast<uint8_t>(random.Next());
        for (int32_t y = t; y < bt; ++y)
            for (int32_t x = l; x < r; ++x) std::memcpy(picture.At(x, y), value, bpp);
    }
}

// out(x) = floor( sum of (s + 1 - |k|) * p(clamp(x + k)) / (s + 1)^2 ), straight from the definition.
std::vector<uint8_t> BlurLineDirect(const std::vector<uint8_t>& p, int64_t s) {
    const int64_t n = static_cast<int64_t>(p.size());
    std::vector<uint8_t> out(p.size());
    for (int64_t x = 0; x < n; ++x) {
        uint64_t sum = 0;
        // The weights rise to s + 1 in the middle and add up to (s + 1)^2; for s = 2 they are 1,
        // 2, 3, 2, 1, or 9. Positions past an end reuse the end pixel. With s = 1, {0, 9, 0} gives
        // sums 9, 18, 9 and, divided by 4 and rounded down, {2, 4, 2}. p must not be empty, or the
        // clamp would have no valid range.
        for (int64_t k = -s; k <= s; ++k) sum += static_cast<uint64_t>(s + 1 - std::abs(k)) * p[std::clamp(x + k, int64_t{0}, n - 1)];
        out[x] = static_cast<uint8_t>(sum / static_cast<uint64_t>((s + 1) * (s + 1)));
    }
    return out;
}

// Rows first, then columns, on a width x height plane.
std::vector<uint8_t> BlurPlaneDirect(std::vector<uint8_t> plane, int32_t width, int32_t height, int32_t s) {
    // Each pass rounds down to bytes before the next one reads them, so the order of passes
    // affects the result. Swapping them could differ from StackBlur by a rounding step.
    for (int32_t y = 0; y < height; ++y) {
        std::vector<uint8_t> line(plane.begin() + y * width, plane.begin() + (y + 1) * width);
        line = BlurLineDirect(line, s);
        std::copy(line.begin(), line.end(), plane.begin() + y * width);
    }
    for (int32_t x = 0; x < width; ++x) {
        std::vector<uint8_t> line(height);
        for (int32_t y = 0; y < height; ++y) line[y] = plane[y * width + x];
        line = BlurLineDirect(line, s);
        for (int32_t y = 0; y < height; ++y) plane[y * width + x] = line[y];
    }
    return plane;
}

// The blur of a rectangle as a picture of its own, as the definition states it.
void StackBlurDirect(Picture& picture, PictureRect rect, int32_t s, BlurChannels channels, uint32_t shadowPixel) {
    // Clipping comes first and only pixels of the clipped rectangle are copied into a plane. The
    // blur therefore repeats the rectangle's own edge pixels, and neighbours outside it do not
    // bleed in.
    rect = ClipToPicture(rect, picture.view.width, picture.view.height);
    if (s <= 0 || rect.right <= rect.left || rect.bottom <= rect.top) return;
    const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
    // Grey and ShadowAlpha need one plane: Grey reads byte 0 for all three colours, ShadowAlpha
    // reads only byte 3.
    const int32_t planes = channels == BlurChannels::BlueGreenRed ? 3 : 1;
    for (int32_t c = 0; c < planes; ++c) {
        std::vector<uint8_t> plane(static_cast<size_t>(w) * h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint8_t* p = picture.At(rect.left + x, rect.top + y);
                // For a shadow, alpha serves only as a yes or no: any nonzero value becomes the
                // alpha of shadowPixel. With shadowPixel 0x80000000, alphas 1 and 255 both enter
                // the blur as 0x80.
                plane[y * w + x] = channels == BlurChannels::ShadowAlpha ? (p[3] ? static_cast<uint8_t>(shadowPixel >> 24) : 0) : p[c];
            }
        plane = BlurPlaneDirect(plane, w, h, s);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                uint8_t* p = picture.At(rect.left + x, rect.top + y);
                const uint8_t v = plane[y * w + x];
                if (channels == BlurChannels::ShadowAlpha) {
                    // Where the blurred alpha is 0 the whole pixel becomes 0, colour included.
                    // Elsewhere the colour bits are put in as they are, not scaled by alpha: v =
                    // 0x40 with colour 0x102030 gives 0x40102030.
                    const uint32_t value = v ? (uint32_t{v} << 24 | (shadowPixel & 0xFFFFFF)) : 0;
                    std::memcpy(p, &value, 4);
                } else if (channels == BlurChannels::Grey) {
                    p[0] = p[1] = p[2] = v;
                } else {
                    p[c] = v;
                }
            }
    }
}

// First differing pixel, for a readable failure message.
::testing::AssertionResult SamePixels(const Picture& expected, const Picture& actual) {
    const int32_t bpp = BytesPerPixel(expected.view.format);
    // Once all pixels match, any difference left between the byte vectors can only lie in the
    // padding, which the last check relies on.
    for (int32_t y = 0; y < expected.view.height; ++y)
        for (int32_t x = 0; x < expected.view.width; ++x)
            for (int32_t c = 0; c < bpp; ++c)
                if (expected.At(x, y)[c] != actual.At(x, y)[c])
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") byte " << c << ": expected "
                                                         << int{expected.At(x, y)[c]} << ", actual " << int{actual.At(x, y)[c]};
    // Row padding must stay as it was.
    if (expected.bytes != actual.bytes) return ::testing::AssertionFailure() << "row padding changed";
    return ::testing::AssertionSuccess();
}

struct ModeCase {
    SnapshotFormat format;
    BlurChannels channels;
    const char* name;
};
// The pairings of format and channels that StackBlur accepts; the refusal test covers the other
// three.
const ModeCase kModes[] = {
    {SnapshotFormat::Bgra32, BlurChannels::ShadowAlpha, "ShadowAlpha"},
    {SnapshotFormat::Bgr24, BlurChannels::Grey, "Grey"},
    {SnapshotFormat::Bgr24, BlurChannels::BlueGreenRed, "BlueGreenRed"},
};

// Runs one random picture through both implementations. A failed ASSERT leaves only this helper,
// so the calling test goes on with its next case.
void CheckAgainstDefinition(const ModeCase& mode, int32_t width, int32_t height, PictureRect rect, int32_t radius,
                            Random& random) {
    Picture picture(width, height, mode.format);
    Paint(picture, random);
    // A black shadow (the default colour) a third of the time, any colour otherwise.
    const uint32_t alpha = random.Below(2) ? 0xFF000000u : (random.Next() & 0xFF000000u);
    // Next yields 31 bits, so an alpha that is not forced to 0xFF lies between 0 and 127. With
    // alpha 0 the shadow vanishes and the rectangle must come out as zeros.
    const uint32_t shadowPixel = alpha | (random.Below(3) == 0 ? 0 : random.Next() & 0xFFFFFF);
    // The copy has to be taken before StackBlur, which works in place on picture.
    Picture expected(picture);
    StackBlurDirect(expected, rect, radius, mode.channels, shadowPixel);
    ASSERT_TRUE(StackBlur(picture.view, rect, radius, mode.channels, shadowPixel));
    EXPECT_TRUE(SamePixels(expected, picture)) << mode.name << " " << width << " x " << height << " rect (" << rect.left
                                               << ", " << rect.top << ", " << rect.right << ", " << rect.bottom
                                               << ") radius " << radius;
}

TEST(StackBlur, EqualsTheDefinitionForEveryRadiusUpTo60) {
    Random random{1};
    for (const ModeCase& mode : kModes)
        for (int32_t radius = 0; radius <= 60; ++radius)
            for (int32_t round = 0; round < 3; ++round) {
                // Round 0 keeps the width within 1 to 4 and round 1 the height, so that most radii
                // reach far past both ends of a line; round 2 allows up to 40 both ways.
                const int32_t width = 1 + random.Below(round == 0 ? 4 : 40);
                const int32_t height = 1 + random.Below(round == 1 ? 4 : 40);
                const int32_t l = random.Below(width), t = random.Below(height);
                // The braces fix the evaluation order from left to right, so the random calls, and
                // with them the test cases, are the same with every compiler.
                const PictureRect rect{l, t, l + 1 + random.Below(width - l), t + 1 + random.Below(height - t)};
                CheckAgainstDefinition(mode, width, height, rect, radius, random);
            }
}

TEST(StackBlur, EqualsTheDefinitionOnWholePicturesOfAwkwardSizes) {
    // Widths and heights around the 16-pixel bands and chunks, and single rows and columns.
    const int32_t sizes[][2] = {{1, 1}, {1, 37}, {37, 1}, {15, 17}, {16, 16}, {17, 15}, {33, 31}, {70, 45}, {2, 90}};
    Random random{2};
    for (const ModeCase& mode : kModes)
        for (const auto& size : sizes)
            for (int32_t radius : {1, 2, 7, 14, 31, 50}) {
                CheckAgainstDefinition(mode, size[0], size[1], PictureRect{0, 0, size[0], size[1]}, radius, random);
            }
}

TEST(StackBlur, EqualsTheDefinitionForLargeRadii) {
    // Around the largest radius of the vector path, on pictures larger than the kernel in one
    // direction, and far beyond the picture size up to the largest radius accepted.
    Random random{3};
    // A kernel spans 2 * radius + 1 pixels: 253 for radius 126, so in 260 rows a few pixels see
    // all of it without clamping. The largest radii use tiny pictures because the reference does
    // work proportional to the radius for every pixel.
    const struct {
        int32_t radius, width, height;
    } cases[] = {{100, 230, 9}, {126, 9, 260}, {127, 300, 11}, {128, 300, 11}, {129, 10, 280}, {135, 290, 13},
                 {200, 20, 17}, {1000, 13, 24}, {kMaxStackBlurRadius, 3, 2}, {kMaxStackBlurRadius, 1, 4}};
    for (const ModeCase& mode : kModes)
        for (const auto& c : cases) {
            const PictureRect rect{0, 0, c.width, c.height};
            CheckAgainstDefinition(mode, c.width, c.height, rect, c.radius, random);
        }
}

// A constant v sums to v * (s + 1)^2, and dividing must return exactly v. For radius 14 and 255
// that is 57375 / 225; a quotient even slightly too small would round down to 254.
TEST(StackBlur, ConstantPicturesStayConstant) {
    // Every sum is then an exact multiple of (s + 1)^2, the case a rounding slip gets wrong.
    for (int32_t radius : {1, 14, 50, 100, 127, 128}) {
        for (uint8_t value : {uint8_t{1}, uint8_t{128}, uint8_t{254}, uint8_t{255}}) {
            Picture picture(40, 20, SnapshotFormat::Bgr24);
            std::fill(picture.bytes.begin(), picture.bytes.end(), value);
            Picture expected(picture);
            ASSERT_TRUE(StackBlur(picture.view, PictureRect{0, 0, 40, 20}, radius, BlurChannels::BlueGreenRed));
            EXPECT_TRUE(SamePixels(expected, picture)) << "radius " << radius << " value " << int{value};
        }
    }
}

TEST(StackBlur, GreyShortcutEqualsThreeChannelsOnGreyPictures) {
    Random random{4};
    for (int32_t radius : {1, 5, 14, 50, 130}) {
        Picture picture(45, 29, SnapshotFormat::Bgr24);
        for (int32_t y = 0; y < 29; ++y)
            for (int32_t x = 0; x < 45; ++x) {
                const uint8_t v = random.Below(3) == 0 ? 255 : static_cast<uint8_t>(random.Next());
                // Equal channels stay equal when blurred separately, so blurring one and copying
                // it to the others must give the same bytes.
                picture.At(x, y)[0] = picture.At(x, y)[1] = picture.At(x, y)[2] = v;
            }
        Picture grey(picture);
        // The rectangle stops short of every picture edge, so the comparison also covers a border
        // that neither call may touch.
        const PictureRect rect{3, 2, 44, 27};
        ASSERT_TRUE(StackBlur(picture.view, rect, radius, BlurChannels::BlueGreenRed));
        ASSERT_TRUE(StackBlur(grey.view, rect, radius, BlurChannels::Grey));
        EXPECT_TRUE(SamePixels(picture, grey)) << "radius " << radius;
    }
}

// A part must receive the pixels that a blur of the whole picture would put there, not those of a
// blur that treats the part as its own picture. Each part therefore has to read original pixels
// beyond its edges.
TEST(StackBlurParts, EqualsTheWholeBlurInsideThePartsAndLeavesTheRestAlone) {
    Random random{5};
    for (const ModeCase& mode : kModes)
        for (int32_t radius : {1, 3, 14, 40, 128}) {
            Picture picture(61, 43, mode.format);
            Paint(picture, random);
            const uint32_t shadowPixel = 0xA5102030;
            Picture whole(picture);
            ASSERT_TRUE(StackBlur(whole.view, PictureRect{0, 0, 61, 43}, radius, mode.channels, shadowPixel));
            // Four bands around an untouched middle, one of them sticking out of the picture,
            // plus an overlapping one.
            const PictureRect parts[] = {{0, 0, 61, 9}, {0, 9, 12, 35}, {50, 9, 70, 35}, {-5, 35, 61, 43}, {5, 5, 20, 20}};
            // Both this copy and expected start from the unblurred picture, which stays intact as
            // their common source.
            Picture blurred(picture);
            ASSERT_TRUE(StackBlurParts(blurred.view, parts, std::size(parts), radius, mode.channels, shadowPixel));
            Picture expected(picture);
            const int32_t bpp = BytesPerPixel(mode.format);
            // Expected is the original with the clipped parts pasted in from the whole blur; {50,
            // 9, 70, 35}, for example, ends at column 61. Pasting an overlap twice changes
            // nothing, so StackBlurParts must not blur the shared pixels a second time.
            for (const PictureRect& part : parts) {
                const PictureRect r = ClipToPicture(part, 61, 43);
                for (int32_t y = r.top; y < r.bottom; ++y)
                    for (int32_t x = r.left; x < r.right; ++x) std::memcpy(expected.At(x, y), whole.At(x, y), bpp);
            }
            EXPECT_TRUE(SamePixels(expected, blurred)) << mode.name << " radius " << radius;
        }
}

TEST(StackBlur, RefusesWhatItCannotDoAndChangesNothing) {
    Picture bgra(8, 8, SnapshotFormat::Bgra32);
    Picture bgr(8, 8, SnapshotFormat::Bgr24);
    Random random{6};
    Paint(bgra, random);
    Paint(bgr, random);
    // These copies are compared only after all cases have run, so they catch a change made by any
    // of them.
    const Picture bgraBefore(bgra), bgrBefore(bgr);
    const PictureRect all{0, 0, 8, 8};
    struct Case {
        const Picture* picture;
        int32_t radius;
        BlurChannels channels;
        bool result;
        const char* what;
    } cases[] = {
        {&bgra, 3, BlurChannels::Grey, false, "grey shortcut on Bgra32"},
        {&bgra, 3, BlurChannels::BlueGreenRed, false, "colour blur on Bgra32"},
        {&bgr, 3, BlurChannels::ShadowAlpha, false, "alpha blur on Bgr24"},
        {&bgr, kMaxStackBlurRadius + 1, BlurChannels::BlueGreenRed, false, "radius too large"},
        {&bgr, 0, BlurChannels::BlueGreenRed, true, "radius 0: hard shadow"},
        {&bgr, -4, BlurChannels::BlueGreenRed, true, "negative radius"},
    };
    // Both entry points must agree on each case. A radius of 0 or less counts as success with
    // nothing to do, whereas a wrong pairing or too large a radius returns false.
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, StackBlur(c.picture->view, all, c.radius, c.channels)) << c.what;
        EXPECT_EQ(c.result, StackBlurParts(c.picture->view, &all, 1, c.radius, c.channels)) << c.what;
    }
    EXPECT_TRUE(SamePixels(bgraBefore, bgra));
    EXPECT_TRUE(SamePixels(bgrBefore, bgr));

    PixelView narrow = bgr.view;
    // Rows this short would overlap in memory, so the view is refused although its bits are valid.
    narrow.stride = 20;  // less than 8 * 3 bytes
    EXPECT_FALSE(StackBlur(narrow, all, 3, BlurChannels::BlueGreenRed));
    // Left edge 9 lies past width 8, so clipping leaves an empty rectangle. That is a success
    // without work, not an error.
    EXPECT_TRUE(StackBlur(bgr.view, PictureRect{9, 0, 20, 8}, 3, BlurChannels::BlueGreenRed)) << "rectangle outside";
    EXPECT_TRUE(SamePixels(bgrBefore, bgr));
}

}  // namespace
