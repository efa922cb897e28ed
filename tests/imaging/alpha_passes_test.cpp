/*
 * Checks the pixel passes on pictures of a few pixels, where each expected byte can be worked out
 * by hand. A picture owns its memory and hands the passes a view of it; a test fills it, runs one
 * pass and reads pixels back through the same view. Several tests also prefill buffers or row
 * padding with a marker byte, so that a write outside the permitted area shows up. Coordinates
 * have y 0 at the top, whatever the order of rows in memory.
 */
#include "imaging/alpha_passes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A small Bgra32 or Bgr24 picture with its own memory; pixel (x, y) in picture coordinates.
struct TestPicture {
    std::vector<uint8_t> memory;
    // Its bits point into memory, so memory must not be resized after construction. Returning a
    // picture by value keeps the pointer good, because a moved vector hands over its buffer; a
    // copied picture's view would still point at the original's bytes.
    PixelView view;

    TestPicture(int32_t width, int32_t height, SnapshotFormat format) {
        view.width = width;
        view.height = height;
        view.format = format;
        view.stride = static_cast<int32_t>(RowStride(width, format));
        memory.assign(static_cast<size_t>(view.stride) * height, 0);
        view.bits = memory.data();
    }
    uint8_t* At(int32_t x, int32_t y) { return view.PictureRow(y) + x * BytesPerPixel(view.format); }
    // Works on four bytes whatever the format, so it suits Bgra32. In a Bgr24 picture it would
    // take in a byte of the next pixel or of the padding.
    uint32_t Pixel(int32_t x, int32_t y) { return ReadPixel32(At(x, y)); }
    void Set(int32_t x, int32_t y, uint32_t value) { WritePixel32(At(x, y), value); }
};

// Five Bgr24 pixels take 15 bytes and round up to 16, and one pixel takes 3 and rounds up to 4.
// Four pixels take exactly 12, which must not grow.
TEST(RowStride, Bgr24RoundsUpToFourBytes) {
    const struct {
        int32_t width;
        SnapshotFormat format;
        int64_t stride;
    } cases[] = {
        {5, SnapshotFormat::Bgr24, 16}, {4, SnapshotFormat::Bgr24, 12}, {1, SnapshotFormat::Bgr24, 4},
        {3, SnapshotFormat::Bgra32, 12}, {5, SnapshotFormat::Bgra32, 20},
    };
    for (const auto& c : cases) EXPECT_EQ(c.stride, RowStride(c.width, c.format)) << "width " << c.width;
}

TEST(EmptyTest, OnlyTheAlphaByteCounts) {
    const struct {
        uint32_t value;
        bool notEmpty;
    } cases[] = {{0x00000000, false}, {0x00FFFFFF, false}, {0x01000000, true}, {0xFF000000, true}, {0x80123456, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.notEmpty, IsPixelNotEmpty(c.value)) << std::hex << c.value;
        TestPicture picture(3, 2, SnapshotFormat::Bgra32);
        for (int32_t y = 0; y < 2; ++y) {
            for (int32_t x = 0; x < 3; ++x) picture.Set(x, y, 0x00FFFFFF);
        }
        // The tested value goes into the last pixel of the bottom row, among pixels with full
        // colour but zero alpha. A scan that stops early, or that looks at colour, gives the wrong
        // answer.
        picture.Set(2, 1, c.value);
        EXPECT_EQ(c.notEmpty, AnyPixelNotEmpty(picture.view)) << std::hex << c.value;
    }
}

TEST(EmptyTest, Bgr24HasNoAlpha) {
    TestPicture picture(2, 2, SnapshotFormat::Bgr24);
    // Even with every byte at 0xFF the answer is false: a format without alpha has nothing to
    // count.
    for (uint8_t& byte : picture.memory) byte = 0xFF;
    EXPECT_FALSE(AnyPixelNotEmpty(picture.view));
}

TEST(TransparencyTest, AnyAlphaBelowOpaqueCounts) {
    const struct {
        uint32_t value;
        bool transparent;
    } cases[] = {{0xFF000000, false}, {0xFFFFFFFF, false}, {0xFE000000, true}, {0x00000000, true}, {0x01FFFFFF, true}};
    for (const auto& c : cases) {
        TestPicture picture(3, 2, SnapshotFormat::Bgra32);
        for (int32_t y = 0; y < 2; ++y) {
            for (int32_t x = 0; x < 3; ++x) picture.Set(x, y, 0xFF336699);
        }
        // The picture must count as opaque before the one pixel changes; otherwise a true result
        // below would prove nothing.
        EXPECT_FALSE(AnyPixelTransparent(picture.view));
        picture.Set(2, 1, c.value);
        EXPECT_EQ(c.transparent, AnyPixelTransparent(picture.view)) << std::hex << c.value;
    }
    TestPicture opaque(2, 2, SnapshotFormat::Bgr24);
    for (uint8_t& byte : opaque.memory) byte = 0;
    EXPECT_FALSE(AnyPixelTransparent(opaque.view));
}

TEST(PixelFromColorRef, SwapsRedAndBlue) {
    // A COLORREF keeps red in its low byte, while the pixel value keeps it in bits 16 to 23. So
    // red 0x11 moves up, blue 0x33 moves down, green stays, and the second argument becomes the
    // alpha.
    EXPECT_EQ(0xFF112233u, PixelFromColorRef(0x00332211, 0xFF));
    EXPECT_EQ(0x00FF0000u, PixelFromColorRef(0x000000FF, 0));
}

// Alpha of pixel (x, y) is 10 * y + x + 1, so every byte is distinct.
TestPicture NumberedAlphaPicture(int32_t width, int32_t height) {
    TestPicture picture(width, height, SnapshotFormat::Bgra32);
    for (int32_t y = 0; y < height; ++y) {
        // The cast to unsigned comes before the shift, so an alpha of 128 or more would not shift
        // into a sign bit. Pixel (1, 2) gets alpha 22.
        for (int32_t x = 0; x < width; ++x) picture.Set(x, y, static_cast<uint32_t>(10 * y + x + 1) << 24 | 0x00ABCDEF);
    }
    return picture;
}

TEST(SaveAlpha, RectanglePartlyOutsideTouchesOnlyTheInside) {
    TestPicture picture = NumberedAlphaPicture(4, 3);
    const PictureRect rect = {-1, 1, 2, 5};  // 3 wide, 4 high; inside: x 0..1, y 1..2
    std::vector<uint8_t> buffer(12, 0xEE);
    SaveAlpha(picture.view, rect, buffer.data());
    // The buffer is laid out for the whole rectangle, not for its visible part: the index is (y -
    // top) * 3 + (x - left). Pixel (0, 1) with alpha 11 therefore lands at index 1, and index 0,
    // which belongs to column -1, keeps its marker, as do the two rows below the picture.
    const std::vector<uint8_t> expected = {0xEE, 11, 12, 0xEE, 21, 22, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(expected, buffer);
}

TEST(SaveAlpha, RestoreGivesBackExactlyTheSavedBytes) {
    TestPicture picture = NumberedAlphaPicture(4, 3);
    const std::vector<uint8_t> before = picture.memory;
    // Four by four, hence 16 buffer bytes. The part inside the picture is x 2 to 3 and y 0 to 1;
    // save and restore must be given the same rectangle, since it determines each pixel's place in
    // the buffer.
    const PictureRect rect = {2, -2, 6, 2};
    std::vector<uint8_t> buffer(16, 0);
    SaveAlpha(picture.view, rect, buffer.data());
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 4; ++x) picture.At(x, y)[3] = 0x77;
    }
    RestoreAlpha(picture.view, rect, buffer.data());
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            const bool inside = x >= 2 && y < 2;
            // The pixel's byte offset in the current memory finds the same pixel in the earlier
            // copy, so the check does not depend on how rows are ordered in memory.
            const uint32_t expected = inside ? ReadPixel32(&before[picture.At(x, y) - picture.memory.data()])
                                             : (0x77000000u | 0x00ABCDEF);
            EXPECT_EQ(expected, picture.Pixel(x, y)) << "pixel " << x << "," << y;
        }
    }
}

TEST(SaveAlpha, RectangleWhollyOutsideOrBgr24DoesNothing) {
    TestPicture picture = NumberedAlphaPicture(4, 3);
    std::vector<uint8_t> buffer(4, 0xEE);
    // Left is 4 in a picture 4 wide, so the rectangle begins just past the right edge. The next
    // one has left equal to right and is empty although it lies inside.
    SaveAlpha(picture.view, PictureRect{4, 0, 6, 2}, buffer.data());
    SaveAlpha(picture.view, PictureRect{1, 1, 1, 3}, buffer.data());
    EXPECT_EQ(std::vector<uint8_t>(4, 0xEE), buffer);

    TestPicture opaque(2, 2, SnapshotFormat::Bgr24);
    for (uint8_t& byte : opaque.memory) byte = 0x42;
    const std::vector<uint8_t> before = opaque.memory;
    RestoreAlpha(opaque.view, PictureRect{0, 0, 2, 2}, buffer.data());
    EXPECT_EQ(before, opaque.memory);
}

TEST(IconMask, SetMaskClearsThePixelClearMaskMakesItOpaque) {
    TestPicture picture(2, 1, SnapshotFormat::Bgra32);
    picture.Set(0, 0, 0x00112233);
    picture.Set(1, 0, 0x00445566);
    TestPicture mask(2, 1, SnapshotFormat::Bgra32);
    // A white mask pixel clears the whole picture pixel, colour included. A black one keeps the
    // colour and raises alpha from 0 to 255.
    mask.Set(0, 0, 0x00FFFFFF);
    mask.Set(1, 0, 0);
    ASSERT_TRUE(ApplyIconMask(picture.view, mask.view));
    EXPECT_EQ(0u, picture.Pixel(0, 0));
    EXPECT_EQ(0xFF445566u, picture.Pixel(1, 0));

    TestPicture otherSize(1, 1, SnapshotFormat::Bgra32);
    EXPECT_FALSE(ApplyIconMask(picture.view, otherSize.view));
}

TEST(CopyRowsTopDown, OneByTwoPictureSwapsItsRows) {
    TestPicture picture(1, 2, SnapshotFormat::Bgra32);
    picture.Set(0, 0, 0x80102030);  // top
    picture.Set(0, 1, 0x01A0B0C0);  // bottom, first in memory
    uint8_t destination[8] = {};
    ASSERT_TRUE(CopyRowsTopDown(picture.view, destination, 4));
    EXPECT_EQ(0x80102030u, ReadPixel32(destination));
    EXPECT_EQ(0x01A0B0C0u, ReadPixel32(destination + 4));
    // One Bgra32 pixel needs four bytes per row, so a destination stride of 3 is refused.
    EXPECT_FALSE(CopyRowsTopDown(picture.view, destination, 3));
}

}  // namespace

namespace {

TEST(FillPixels, EveryPixelTakesTheValueFillBytesStay) {
    TestPicture opaque(5, 2, SnapshotFormat::Bgr24);  // stride 16: one fill byte per row
    for (uint8_t& byte : opaque.memory) byte = 0xEE;
    // In 0x00336699 red is the low byte, 0x99, so the bytes in memory must read blue 0x33, green
    // 0x66, red 0x99.
    FillPixels(opaque.view, PixelFromColorRef(0x00336699, 0xFF));
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            const uint8_t* p = opaque.At(x, y);
            EXPECT_EQ(0x33, p[0]);
            EXPECT_EQ(0x66, p[1]);
            EXPECT_EQ(0x99, p[2]);
        }
        // Five pixels of three bytes end at index 14, so index 15 is padding and must keep its
        // marker.
        EXPECT_EQ(0xEE, opaque.view.PictureRow(y)[15]) << "fill byte of row " << y;
    }
    TestPicture transparent(3, 3, SnapshotFormat::Bgra32);
    FillPixels(transparent.view, 0x80FF0000);
    EXPECT_EQ(0x80FF0000u, transparent.Pixel(2, 2));
    MakeOpaque(transparent.view);
    EXPECT_EQ(0xFFFF0000u, transparent.Pixel(0, 1));
}

TEST(CopySourceIntoRects, OnlyUnderTheRectsAndOpaque) {
    TestPicture source(2, 2, SnapshotFormat::Bgra32);
    // The source alphas are all 0, so the 0xFF in the expected values can come only from the copy
    // itself.
    source.Set(0, 0, 0x00000001);
    source.Set(1, 0, 0x00000002);
    source.Set(0, 1, 0x00000003);
    source.Set(1, 1, 0x00000004);
    TestPicture canvas(4, 4, SnapshotFormat::Bgra32);
    // The source placed at (1, 1); the rects cover its top row, part of its bottom row, and
    // canvas outside it (which must stay).
    const PictureRect rects[] = {{0, 0, 4, 2}, {2, 2, 3, 4}};
    ASSERT_TRUE(CopySourceIntoRects(canvas.view, source.view, rects, 2, 1, 1));
    // The second rectangle covers column 2 from row 2 down, where source pixel (1, 1) lands,
    // giving value 4. Source pixel (0, 1) would land at (1, 2), which neither rectangle covers, so
    // value 3 does not appear.
    const uint32_t expected[4][4] = {
        {0, 0, 0, 0},
        {0, 0xFF000001, 0xFF000002, 0},
        {0, 0, 0xFF000004, 0},
        {0, 0, 0, 0},
    };
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(expected[y][x], canvas.Pixel(x, y)) << "pixel " << x << "," << y;
    }
    TestPicture other(2, 2, SnapshotFormat::Bgr24);
    // Source and canvas must share a format; a Bgr24 source for a Bgra32 canvas is refused.
    EXPECT_FALSE(CopySourceIntoRects(canvas.view, other.view, rects, 2, 0, 0));
}

}  // namespace
