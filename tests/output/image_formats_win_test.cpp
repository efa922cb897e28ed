// Saving through the system encoders. Each case writes a file from the current image and reads
// it back with the system decoder (format, size, pixel format, a pixel outside the shape).
// When VISTREL_WRITTEN_FILES_DIR names a folder the files are kept there, so that
// tests/formats/check_written_files.sh can read them with an independent decoder.
#include "output/image_formats_win.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "capture/snapshot_controller.h"
#include "imaging/effects.h"
#include "imaging/imaging_test_support_win.h"
#include "settings/settings.h"

namespace {

using namespace Gdiplus::DllExports;
using test_support::Hex;

// A COLORREF keeps red in the low byte, so this is red 0x99, green 0x66 and blue 0x33, or
// 0xFF996633 as an ARGB value. Three different channels make a swap of red and blue visible.
constexpr COLORREF kBackground = 0x00336699;
constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

// The folder the written files go to: the one the checker script names, else a temporary one.
class OutputFolder {
public:
    OutputFolder() {
        const char* kept = std::getenv("VISTREL_WRITTEN_FILES_DIR");
        if (kept && *kept) {
            std::string unixPath = kept;
            // Wine shows the Unix root as drive Z:.
            path_ = L"Z:";
            // Turns "/tmp/out" into "Z:\tmp\out". Each byte is widened on its own, so the path has
            // to be ASCII.
            for (char c : unixPath) path_ += c == '/' ? L'\\' : static_cast<wchar_t>(c);
        } else {
            temporary_ = std::make_unique<test_support::TempFolder>();
            path_ = temporary_->path();
        }
    }
    std::wstring File(const wchar_t* name) const { return path_ + L"\\" + name; }

private:
    std::unique_ptr<test_support::TempFolder> temporary_;
    std::wstring path_;
};

// Gives each test a known picture and known settings. SaveImage takes neither as an argument: they
// come from the globals CurrentImage and g_settings, so the fixture fills them before a test and
// puts the settings back afterwards.
class SaveImageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test_support::EnsureGdiplus());
        savedSettings_ = g_settings;
        // Without effects or a cursor the saved file keeps the 64 x 48 size, and only the
        // background can appear outside the shape.
        g_settings.Effects = 0;
        g_settings.BgColor = kBackground;
        g_settings.Flags &= ~FlagsBit::IncludeCursor;
        CurrentImage = CurrentImageRecord();
        // A screenshot-like picture: bands of colour, with an elliptic window shape.
        CurrentImage.imageBitmap = test_support::MakeSourceBitmap(kWidth, kHeight, [](int32_t x, int32_t y) {
            // There are eight bands each way: x / 8 and y / 6 run from 0 to 7, so red and green
            // reach 210 and blue stays between 137 and 200, all within a byte.
            return RGB((x / 8) * 30, (y / 6) * 30, 200 - x);
        });
        // The ellipse leaves out pixel (0, 0) and covers the centre (32, 24), the two points that
        // ReadBack samples.
        CurrentImage.shape.reset(CreateEllipticRgn(0, 0, kWidth, kHeight));
    }
    void TearDown() override {
        CurrentImage = CurrentImageRecord();
        g_settings = savedSettings_;
    }
    Settings savedSettings_;
};

constexpr GUID FormatGuid(unsigned long first) {
    return GUID{first, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
}

// Indexed by format number, from 1 for BMP to 5 for TIFF; entry 0 only fills the unused slot.
const GUID kRawFormats[] = {FormatGuid(0), FormatGuid(0xb96b3cab), FormatGuid(0xb96b3cae), FormatGuid(0xb96b3caf),
                            FormatGuid(0xb96b3cb0), FormatGuid(0xb96b3cb1)};

struct ReadBack {
    bool ok = false;
    GUID raw = {};
    Gdiplus::PixelFormat pixelFormat = 0;
    UINT width = 0;
    UINT height = 0;
    Gdiplus::ARGB corner = 0;  // pixel (0, 0), outside the elliptic shape
    Gdiplus::ARGB centre = 0;
};

ReadBack ReadWithSystemDecoder(const std::wstring& path) {
    ReadBack result;
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromFile(path.c_str(), &bitmap) != Gdiplus::Ok) return result;
    // Frees the bitmap on return. GDI+ keeps the file open while the bitmap exists, which would
    // stop a later delete or save to the same path.
    unique_gpbitmap owner(bitmap);
    GdipGetImageRawFormat(bitmap, &result.raw);
    GdipGetImagePixelFormat(bitmap, &result.pixelFormat);
    GdipGetImageWidth(bitmap, &result.width);
    GdipGetImageHeight(bitmap, &result.height);
    GdipBitmapGetPixel(bitmap, 0, 0, &result.corner);
    GdipBitmapGetPixel(bitmap, kWidth / 2, kHeight / 2, &result.centre);
    result.ok = true;
    return result;
}

// Runs the whole path: SaveImage renders and encodes, then the system decoder reports what the
// file holds. With the transparency bit alone, BMP must still come back as 24 bpp, while PNG and
// TIFF give 32 bpp with a clear corner. When PNG has both bits set, the palette wins.
TEST_F(SaveImageFiles, EachFormatAndOptionWritesTheExpectedFile) {
    const OutputFolder folder;
    const struct {
        const wchar_t* name;
        int32_t format;
        uint32_t options;
        Gdiplus::PixelFormat pixelFormat;  // what the system decoder reports
        bool transparentCorner;
    } cases[] = {
        {L"bmp_24.bmp", ImageFormat::Bmp, 0x00000055, PixelFormat24bppRGB, false},
        {L"bmp_transparency.bmp", ImageFormat::Bmp, 0x01000055, PixelFormat24bppRGB, false},
        {L"bmp_8bit.bmp", ImageFormat::Bmp, 0x02000055, PixelFormat8bppIndexed, false},
        {L"jpeg.jpg", ImageFormat::Jpeg, 0x03000055, PixelFormat24bppRGB, false},
        {L"png_24.png", ImageFormat::Png, 0x00000055, PixelFormat24bppRGB, false},
        {L"png_alpha.png", ImageFormat::Png, 0x01000055, PixelFormat32bppARGB, true},
        {L"png_8bit.png", ImageFormat::Png, 0x02000055, PixelFormat8bppIndexed, false},
        {L"png_alpha_8bit.png", ImageFormat::Png, 0x03000055, PixelFormat8bppIndexed, false},
        {L"gif.gif", ImageFormat::Gif, 0x00000055, PixelFormat8bppIndexed, false},
        {L"gif_alpha.gif", ImageFormat::Gif, 0x01000055, PixelFormat8bppIndexed, false},
        {L"tiff_24.tif", ImageFormat::Tiff, 0x00000055, PixelFormat24bppRGB, false},
        {L"tiff_alpha.tif", ImageFormat::Tiff, 0x01000055, PixelFormat32bppARGB, true},
    };
    for (const auto& c : cases) {
        const std::wstring path = folder.File(c.name);
        // The kept folder may hold files from an earlier run. Removing the old one makes sure that
        // the file read back comes from this save.
        DeleteFileW(path.c_str());
        const std::string label(path.begin(), path.end());
        ASSERT_TRUE(SaveImage(path, c.format, c.options, nullptr)) << label;
        const ReadBack file = ReadWithSystemDecoder(path);
        ASSERT_TRUE(file.ok) << label;
        EXPECT_TRUE(IsEqualGUID(kRawFormats[c.format], file.raw)) << label;
        EXPECT_EQ(static_cast<UINT>(kWidth), file.width) << label;
        EXPECT_EQ(static_cast<UINT>(kHeight), file.height) << label;
        EXPECT_EQ(Hex(c.pixelFormat), Hex(file.pixelFormat)) << label;
        // The top byte is alpha: 0 outside the shape, 0xFF inside. JPEG skips the colour check
        // below because its lossy coding can shift the corner.
        if (c.transparentCorner) {
            EXPECT_EQ(0u, file.corner >> 24) << label;
            EXPECT_EQ(0xFFu, file.centre >> 24) << label;
        } else if (c.format != ImageFormat::Jpeg) {
            // Opaque saving puts the background outside the shape; the palette keeps it close.
            EXPECT_TRUE(test_support::Near(0xFF000000u | test_support::RgbOf(kBackground), file.corner,
                                           c.pixelFormat == PixelFormat8bppIndexed ? 8 : 0))
                << label << " corner " << Hex(file.corner);
        }
    }
}

TEST_F(SaveImageFiles, ThumbnailAndFailures) {
    const test_support::TempFolder folder;
    // The picture and the folder are good here, so the format alone has to make the save fail.
    EXPECT_FALSE(SaveImage(folder.File(L"none.png"), ImageFormat::None, 0x55, nullptr));
    EXPECT_FALSE(SaveImage(folder.File(L"six.png"), 6, 0x55, nullptr));
    EXPECT_FALSE(SaveImage(folder.File(L"missing\\folder\\x.png"), ImageFormat::Png, 0x55, nullptr));
    // Drops the bitmap that SetUp supplied: a valid format and path are not enough without a
    // picture, and the failed save must not leave a file behind.
    CurrentImage = CurrentImageRecord();
    EXPECT_FALSE(SaveImage(folder.File(L"empty.png"), ImageFormat::Png, 0x55, nullptr));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.File(L"empty.png").c_str()));
}

// A GIF is only ever written from the 8-bit picture: when there is none, the save fails and no
// file appears. Other formats keep their full-colour picture.
TEST_F(SaveImageFiles, FailedReductionFailsAGifSave) {
    const test_support::TempFolder folder;
    EffectParams params;
    ASSERT_TRUE(FillCurrentImageParams(nullptr, true, params));  // a Bgra32 picture cannot be reduced
    std::unique_ptr<Snapshot> picture = RenderEffects(params);
    ASSERT_TRUE(picture);
    // Confirms the precondition: if this picture could be reduced, the GIF save below would have
    // no reason to fail.
    ASSERT_FALSE(picture->ReduceTo8Bit());
    EXPECT_FALSE(WriteRenderedPicture(std::move(picture), folder.File(L"x.gif"), ImageFormat::Gif, 0x55));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.File(L"x.gif").c_str()));

    // The first picture was moved into the failed save, so a new one is rendered from the same
    // params. The 8-bit option is set, yet PNG falls back to the full-colour picture.
    picture = RenderEffects(params);
    EXPECT_TRUE(WriteRenderedPicture(std::move(picture), folder.File(L"x.png"), ImageFormat::Png, 0x02000055));
    EXPECT_TRUE(ReadWithSystemDecoder(folder.File(L"x.png")).ok);
}

TEST(ReduceTo8Bit, PaletteSectionOfTheSameSize) {
    ASSERT_TRUE(test_support::EnsureGdiplus());
    Snapshot picture;
    // Five index bytes are padded to 8 in a DIB row, so code that takes the width for the row
    // length fails here.
    ASSERT_TRUE(picture.Create(5, 3, SnapshotFormat::Bgr24));
    for (int32_t y = 0; y < 3; ++y) {
        uint8_t* row = picture.View().PictureRow(y);
        for (int32_t x = 0; x < 5; ++x) {
            row[x * 3] = static_cast<uint8_t>(x * 60);
            row[x * 3 + 1] = static_cast<uint8_t>(y * 120);
            row[x * 3 + 2] = 255;
        }
    }
    unique_hbitmap reduced = picture.ReduceTo8Bit();
    ASSERT_TRUE(reduced);
    DIBSECTION section = {};
    // GetObjectW returns the full DIBSECTION size only for a DIB section; an ordinary bitmap gives
    // the smaller BITMAP size.
    ASSERT_EQ(static_cast<int>(sizeof(section)), GetObjectW(reduced.get(), sizeof(section), &section));
    EXPECT_EQ(5, section.dsBmih.biWidth);
    EXPECT_EQ(3, section.dsBmih.biHeight);
    EXPECT_EQ(8, section.dsBmih.biBitCount);
    EXPECT_EQ(256u, section.dsBmih.biClrUsed);
    // Each index names the palette colour nearest to the pixel's own.
    unique_hdc dc(CreateCompatibleDC(nullptr));
    // GetDIBColorTable reads the palette of the bitmap selected into the DC. The guard is declared
    // last, so it is destroyed first, before the DC and the bitmap are freed.
    SelectGuard select(dc.get(), reduced.get());
    RGBQUAD colours[256] = {};
    ASSERT_EQ(256u, GetDIBColorTable(dc.get(), 0, 256, colours));
    const auto distance = [&colours](int index, const uint8_t* bgr) {
        const int db = colours[index].rgbBlue - bgr[0];
        const int dg = colours[index].rgbGreen - bgr[1];
        const int dr = colours[index].rgbRed - bgr[2];
        return db * db + dg * dg + dr * dr;
    };
    const auto* indexes = static_cast<const uint8_t*>(section.dsBm.bmBits);
    for (int32_t y = 0; y < 3; ++y) {
        const uint8_t* row = picture.View().PictureRow(y);
        // The rows of the section are stored bottom up: picture row 0 is index row 2, which starts
        // at byte 16 with 8 bytes per row.
        const uint8_t* indexRow = indexes + (2 - y) * section.dsBm.bmWidthBytes;
        for (int32_t x = 0; x < 5; ++x) {
            int nearest = 0;
            for (int i = 1; i < 256; ++i) {
                if (distance(i, row + x * 3) < distance(nearest, row + x * 3)) nearest = i;
            }
            // Distances are compared, not indexes, since two palette entries may be equally near
            // and either one is right.
            EXPECT_EQ(distance(nearest, row + x * 3), distance(indexRow[x], row + x * 3)) << "pixel " << x << "," << y;
        }
    }
}

TEST(Encoders, FoundByExactMimeType) {
    ASSERT_TRUE(test_support::EnsureGdiplus());
    CLSID encoder = {};
    for (int32_t format = ImageFormat::First; format <= ImageFormat::Last; ++format) {
        EXPECT_TRUE(FindEncoder(FindImageFormat(format)->mimeType, encoder)) << format;
    }
    EXPECT_FALSE(FindEncoder(L"IMAGE/PNG", encoder));
    EXPECT_FALSE(FindEncoder(L"image/webp-none", encoder));
}

// The system may ignore the quality (Wine does); what the program passes is checked here.
TEST(Encoders, JpegGetsExactlyTheClampedQuality) {
    const struct {
        int32_t format;
        uint32_t options;
        // When this is false, get() returns null instead of an empty list. Quality 0 is still
        // passed for JPEG: it is a real value, not a sign that none was given.
        bool parameter;
        ULONG quality;
    } cases[] = {{ImageFormat::Jpeg, 0x55, true, 85},  {ImageFormat::Jpeg, 0, true, 0},
                 {ImageFormat::Jpeg, 0xFF, true, 100}, {ImageFormat::Jpeg, 0x03000064, true, 100},
                 {ImageFormat::Png, 0x55, false, 0},   {ImageFormat::Gif, 0x55, false, 0}};
    for (const auto& c : cases) {
        const EncoderSettings settings(PlanSave(c.format, c.options));
        const Gdiplus::EncoderParameters* parameters = settings.get();
        ASSERT_EQ(c.parameter, parameters != nullptr) << c.format;
        if (!parameters) continue;
        ASSERT_EQ(1u, parameters->Count);
        EXPECT_TRUE(IsEqualGUID(kEncoderQuality, parameters->Parameter[0].Guid));
        EXPECT_EQ(static_cast<ULONG>(Gdiplus::EncoderParameterValueTypeLong), parameters->Parameter[0].Type);
        EXPECT_EQ(1u, parameters->Parameter[0].NumberOfValues);
        // Value is an untyped pointer. The Long type checked above stands for a 32-bit unsigned
        // number, so it can be read as a ULONG.
        EXPECT_EQ(c.quality, *static_cast<const ULONG*>(parameters->Parameter[0].Value)) << Hex(c.options);
    }
}

}  // namespace
