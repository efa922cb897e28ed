/*
 * Checks Snapshot, a pixel record backed by a GDI bitmap section, against what GDI and GDI+
 * themselves report. The tests create a record, fill it from an icon or by writing through its
 * View, and read it back with PixelAt, GetObjectW or a locked GDI+ bitmap. PictureRow counts rows
 * from the top although the section stores them bottom-up, and the GDI+ test depends on that flip.
 * MakeIcon supplies the icons for the loading tests, with transparency either in the colour
 * bitmap's alpha or in the mask alone.
 */
#include "imaging/snapshot_image_win.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imaging/alpha_passes.h"
#include "imaging/imaging_test_support_win.h"

namespace {

using test_support::Hex;

TEST(Snapshot, CreateMakesABottomUpSectionWithTheRowStride) {
    // Strides round up to a multiple of 4 bytes: 5 Bgr24 pixels take 15 bytes and are padded to
    // 16, while 4 of them take exactly 12 and 5 Bgra32 pixels exactly 20.
    const struct {
        int32_t width, height;
        SnapshotFormat format;
        int bitsPerPixel;
        int stride;
    } cases[] = {
        {5, 3, SnapshotFormat::Bgr24, 24, 16},
        {4, 2, SnapshotFormat::Bgr24, 24, 12},
        {5, 1, SnapshotFormat::Bgra32, 32, 20},
    };
    for (const auto& c : cases) {
        Snapshot picture;
        ASSERT_TRUE(picture.Create(c.width, c.height, c.format)) << c.width;
        DIBSECTION section = {};
        ASSERT_EQ(static_cast<int>(sizeof(section)), GetObjectW(picture.section, sizeof(section), &section));
        EXPECT_EQ(c.width, section.dsBmih.biWidth);
        EXPECT_EQ(c.height, section.dsBmih.biHeight) << "positive height: rows bottom-up";
        EXPECT_EQ(c.bitsPerPixel, section.dsBmih.biBitCount);
        EXPECT_EQ(c.stride, section.dsBm.bmWidthBytes) << "width " << c.width;
        EXPECT_EQ(c.stride, picture.Stride());
        EXPECT_EQ(section.dsBm.bmBits, picture.pixels);
    }
}

TEST(Snapshot, FailedCreateLeavesTheRecordEmpty) {
    // Zero and negative sides must fail, and so must 100000 x 100000, whose 4 * 10^10 bytes do not
    // fit a 32-bit size.
    const struct {
        int32_t width, height;
    } cases[] = {{0, 10}, {10, 0}, {-1, 5}, {100000, 100000}};
    for (const auto& c : cases) {
        Snapshot picture;
        // The record holds a valid picture first, so a failed Create has to drop the old section
        // too, not just skip making a new one.
        ASSERT_TRUE(picture.Create(8, 8, SnapshotFormat::Bgra32));
        EXPECT_FALSE(picture.Create(c.width, c.height, SnapshotFormat::Bgra32)) << c.width << " x " << c.height;
        EXPECT_TRUE(picture.empty());
        EXPECT_EQ(nullptr, picture.pixels);
        EXPECT_EQ(0, picture.width);
        EXPECT_EQ(0, picture.height);
    }
}

// Release runs once before any Create and twice after one, so the first call after Create must
// leave nothing for the second to free.
TEST(Snapshot, ReleaseIsSafeOnAnEmptyRecord) {
    Snapshot picture;
    picture.Release();
    ASSERT_TRUE(picture.Create(2, 2, SnapshotFormat::Bgr24));
    picture.Release();
    picture.Release();
    EXPECT_TRUE(picture.empty());
}

// A 16 x 16 icon whose colour bitmap has alpha = the pixel's index, or none at all.
unique_hicon MakeIcon(int32_t size, bool withAlpha, bool leftHalfMasked) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    // A negative height makes this DIB top-down, so pixels[y * size + x] is row y from the top,
    // unlike the bottom-up section of a Snapshot.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    unique_hbitmap colour(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            const bool masked = leftHalfMasked && x < size / 2;
            // At size 16 the index runs from 0 to 255, so each alpha value occurs exactly once; a
            // larger size would wrap at 256.
            const uint32_t alpha = withAlpha ? static_cast<uint32_t>(y * size + x) & 0xFF : 0;
            pixels[y * size + x] = masked ? 0 : (alpha << 24 | (withAlpha ? 0 : 0x00336699));
        }
    }
    // Mask rows are words; a set bit is transparent.
    const int rowBytes = (size + 15) / 16 * 2;
    // Width 16 gives 31 / 16 * 2 = 2 bytes per row, width 32 gives 47 / 16 * 2 = 4. Bits left at
    // zero mean opaque.
    std::vector<uint8_t> maskBits(static_cast<size_t>(rowBytes) * size, 0);
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x80 >> 2 = 0x20 in
            // the second byte of the row.
            if (leftHalfMasked && x < size / 2) maskBits[y * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    unique_hbitmap mask(CreateBitmap(size, size, 1, 1, maskBits.data()));
    ICONINFO iconInfo = {};
    iconInfo.fIcon = TRUE;
    iconInfo.hbmColor = colour.get();
    iconInfo.hbmMask = mask.get();
    // CreateIconIndirect copies both bitmaps, so colour and mask can be freed on return.
    return unique_hicon(CreateIconIndirect(&iconInfo));
}

// The mask marks every pixel opaque while pixel 0 has alpha 0, so a loader that let the mask
// override the icon's own alpha would fail here.
TEST(SnapshotLoadIcon, OwnAlphaIsKeptExactly) {
    unique_hicon icon = MakeIcon(16, true, false);
    ASSERT_TRUE(icon);
    Snapshot picture;
    ASSERT_TRUE(picture.Create(16, 16, SnapshotFormat::Bgra32));
    ASSERT_TRUE(picture.LoadIcon(icon.get()));
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            EXPECT_EQ(static_cast<uint32_t>(y * 16 + x), test_support::PixelAt(picture, x, y) >> 24)
                << "pixel " << x << "," << y;
        }
    }
}

// The colour bitmap's alpha is zero throughout, so transparency has to come from the mask: the
// left half ends up as 0, and 0x00336699 in the right half gains alpha 0xFF.
TEST(SnapshotLoadIcon, WithoutAlphaThe16By16MaskDecides) {
    unique_hicon icon = MakeIcon(16, false, true);
    ASSERT_TRUE(icon);
    Snapshot picture;
    ASSERT_TRUE(picture.Create(16, 16, SnapshotFormat::Bgra32));
    ASSERT_TRUE(picture.LoadIcon(icon.get()));
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            const uint32_t expected = x < 8 ? 0u : 0xFF336699u;
            EXPECT_EQ(Hex(expected), Hex(test_support::PixelAt(picture, x, y))) << "pixel " << x << "," << y;
        }
    }
}

// The load still succeeds, but unlike the 16 x 16 case the mask is not turned into alpha.
TEST(SnapshotLoadIcon, WithoutAlphaA32By32MaskLeavesAlphaZero) {
    unique_hicon icon = MakeIcon(32, false, true);
    ASSERT_TRUE(icon);
    Snapshot picture;
    ASSERT_TRUE(picture.Create(16, 16, SnapshotFormat::Bgra32));
    ASSERT_TRUE(picture.LoadIcon(icon.get()));
    EXPECT_FALSE(AnyPixelNotEmpty(picture.View()));
}

TEST(SnapshotLoadIcon, OnlyBgra32RecordsTakeIcons) {
    unique_hicon icon = MakeIcon(16, true, false);
    Snapshot picture;
    ASSERT_TRUE(picture.Create(16, 16, SnapshotFormat::Bgr24));
    EXPECT_FALSE(picture.LoadIcon(icon.get()));
    // A record that was never created has no pixels to receive the icon and is refused as well.
    Snapshot empty;
    EXPECT_FALSE(empty.LoadIcon(icon.get()));
}

TEST(SnapshotToArgbPicture, RowsBecomeTopDownBytesUnchanged) {
    // GDI+ has to be started before any of its bitmap functions is called.
    ASSERT_TRUE(test_support::EnsureGdiplus());
    Snapshot picture;
    ASSERT_TRUE(picture.Create(1, 2, SnapshotFormat::Bgra32));
    WritePixel32(picture.View().PictureRow(0), 0x80102030);  // top, second in memory
    // Colour bytes above the alpha expose any premultiplying on the way: 0xA0 scaled by 1 / 255
    // would drop to 0 or 1.
    WritePixel32(picture.View().PictureRow(1), 0x01A0B0C0);
    unique_gpbitmap argb = picture.ToArgbPicture();
    ASSERT_TRUE(argb);
    Gdiplus::GpRect whole(0, 0, 1, 2);
    Gdiplus::BitmapData data = {};
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::DllExports::GdipBitmapLockBits(argb.get(), &whole, Gdiplus::ImageLockModeRead,
                                                                   PixelFormat32bppARGB, &data));
    const auto* rows = static_cast<const uint8_t*>(data.Scan0);
    EXPECT_EQ(Hex(0x80102030), Hex(ReadPixel32(rows)));
    EXPECT_EQ(Hex(0x01A0B0C0), Hex(ReadPixel32(rows + data.Stride)));
    // The pointer in data is valid only while the bitmap is locked, so the comparisons come before
    // this call.
    Gdiplus::DllExports::GdipBitmapUnlockBits(argb.get(), &data);

    Snapshot opaque;
    ASSERT_TRUE(opaque.Create(1, 2, SnapshotFormat::Bgr24));
    EXPECT_FALSE(opaque.ToArgbPicture());
}

TEST(SnapshotAlpha, SaveAndRestoreThroughTheRecord) {
    Snapshot picture;
    ASSERT_TRUE(picture.Create(3, 3, SnapshotFormat::Bgra32));
    for (int32_t y = 0; y < 3; ++y) {
        // Alpha counts from 1 to 9 in reading order, so the middle row holds 4, 5, 6.
        for (int32_t x = 0; x < 3; ++x) WritePixel32(picture.View().PictureRow(y) + x * 4, (y * 3u + x + 1) << 24);
    }
    const RECT rect = {1, 1, 5, 2};  // 4 wide, 1 high, two pixels inside
    uint8_t buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // Columns 1 and 2 are inside the picture, 3 and 4 are not. The outside entries are skipped, so
    // buffer[2] keeps its 0xEE filler.
    picture.SaveAlpha(rect, buffer);
    EXPECT_EQ(5, buffer[0]);
    EXPECT_EQ(6, buffer[1]);
    EXPECT_EQ(0xEE, buffer[2]);
    buffer[0] = 0x55;
    // Only buffer[0] was edited, so (1, 1) becomes 0x55, (2, 1) gets its 6 back, and (0, 1), left
    // of the rectangle, stays 4.
    picture.RestoreAlpha(rect, buffer);
    EXPECT_EQ(0x55u, test_support::PixelAt(picture, 1, 1) >> 24);
    EXPECT_EQ(6u, test_support::PixelAt(picture, 2, 1) >> 24);
    EXPECT_EQ(4u, test_support::PixelAt(picture, 0, 1) >> 24);
}

}  // namespace
