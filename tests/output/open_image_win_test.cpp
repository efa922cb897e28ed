/*
 * Tests opening a picture file: decoding it, making it the current image, reporting damaged files
 * and choosing one in the dialog. WriteSample makes the samples by filling CurrentImage, having
 * SaveImage write it to a temporary folder and emptying CurrentImage again. The loader works on
 * the globals CurrentImage and CurrentFile, so the fixture resets them around each test and
 * restores g_settings. Message boxes and the dialog are modal, so a WindowWatcher is set up before
 * the call that opens one and joined after it.
 */
#include "output/open_image_win.h"

#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "base/process.h"
#include "capture/snapshot_controller.h"
#include "imaging/imaging_test_support_win.h"
#include "capture/current_image.h"
#include "output/image_formats_win.h"
#include "output/window_watcher_win.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/settings.h"

namespace {

using test_support::Hex;

constexpr int32_t kWidth = 40;
constexpr int32_t kHeight = 30;
constexpr COLORREF kSourceColour = RGB(10, 200, 90);

// Pixel (x, y) of a bitmap handle as 0x00RRGGBB.
uint32_t BitmapPixel(HBITMAP bitmap, int32_t x, int32_t y) {
    BITMAP info = {};
    GetObjectW(bitmap, sizeof(info), &info);
    std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * std::abs(info.bmHeight));
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    // The negative height asks GetDIBits for rows from the top down, so y needs no flipping. At 32
    // bits per pixel the rows have no padding, so y * width + x finds the pixel.
    header.bmiHeader.biHeight = -std::abs(info.bmHeight);
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    unique_hdc dc(CreateCompatibleDC(nullptr));
    GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(std::abs(info.bmHeight)), pixels.data(), &header, DIB_RGB_COLORS);
    return pixels[static_cast<size_t>(y) * info.bmWidth + x] & 0x00FFFFFF;
}

// Creates the file or truncates an old one. With no bytes the file still exists and is empty,
// which the empty.png case needs.
void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    unique_handle file = FileHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    if (file && !bytes.empty()) WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::vector<uint8_t> ReadBytes(const std::wstring& path) {
    unique_handle file = FileHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::vector<uint8_t> bytes(GetFileSize(file.get(), nullptr));
    DWORD read = 0;
    if (!bytes.empty()) ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    return bytes;
}

class OpenImage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test_support::EnsureGdiplus());
        // The copy is taken before the lines below change Effects and the cursor flag, so TearDown
        // can put the global settings back.
        savedSettings_ = g_settings;
        g_settings.Effects = 0;
        g_settings.Flags &= ~FlagsBit::IncludeCursor;
        CurrentImage = CurrentImageRecord();
        ClearCurrentFile();
    }
    void TearDown() override {
        CurrentImage = CurrentImageRecord();
        ClearCurrentFile();
        g_settings = savedSettings_;
    }
    // Writes a picture of kSourceColour inside an ellipse in the format with the options.
    std::wstring WriteSample(const std::wstring& name, int32_t format, uint32_t options) {
        // SaveImage is given no picture and works from CurrentImage, so that is filled first. It
        // is emptied afterwards, so a picture found there later comes from the code under test.
        CurrentImage.imageBitmap = test_support::MakeUniformBitmap(kWidth, kHeight, kSourceColour);
        // The corner (0, 0) lies outside this ellipse and the centre inside it, which is what the
        // alpha test looks at.
        CurrentImage.shape.reset(CreateEllipticRgn(0, 0, kWidth, kHeight));
        const std::wstring path = folder_.File(name);
        EXPECT_TRUE(SaveImage(path, format, options, nullptr));
        CurrentImage = CurrentImageRecord();
        return path;
    }

    test_support::TempFolder folder_;
    Settings savedSettings_;
};

// Each sample is saved with savedWith and must decode with options. The two differ only for the
// GIF, which is saved with 0x55 and comes back as 0x02000055.
TEST_F(OpenImage, EachFormatOpensWithItsIndexAndOptions) {
    g_settings.BgColor = 0x00FFFFFF;
    const struct {
        const wchar_t* name;
        int32_t format;
        uint32_t savedWith;
        uint32_t options;
    } cases[] = {
        {L"a.bmp", ImageFormat::Bmp, 0x55, 0x00000055},        {L"a8.bmp", ImageFormat::Bmp, 0x02000055, 0x02000055},
        {L"a.jpg", ImageFormat::Jpeg, 0x55, 0x00000055},       {L"a.png", ImageFormat::Png, 0x55, 0x00000055},
        {L"a8.png", ImageFormat::Png, 0x02000055, 0x02000055}, {L"aa.png", ImageFormat::Png, 0x01000055, 0x01000055},
        {L"a.gif", ImageFormat::Gif, 0x55, 0x02000055},        {L"a.tif", ImageFormat::Tiff, 0x55, 0x00000055},
        {L"aa.tif", ImageFormat::Tiff, 0x01000055, 0x01000055},
    };
    for (const auto& c : cases) {
        const std::wstring path = WriteSample(c.name, c.format, c.savedWith);
        const std::string label(path.begin(), path.end());
        DecodedImage decoded;
        ASSERT_TRUE(DecodeImageFile(path, g_settings.BgColor, decoded)) << label;
        EXPECT_EQ(c.format, decoded.format) << label;
        EXPECT_EQ(Hex(c.options), Hex(decoded.options)) << label;
        BITMAP info = {};
        ASSERT_TRUE(GetObjectW(decoded.bitmap.get(), sizeof(info), &info)) << label;
        EXPECT_EQ(kWidth, info.bmWidth) << label;
        EXPECT_EQ(kHeight, std::abs(info.bmHeight)) << label;
    }
}

TEST_F(OpenImage, AlphaIsComposedOntoTheBackgroundColour) {
    const std::wstring path = WriteSample(L"alpha.png", ImageFormat::Png, 0x01000055);
    // A COLORREF keeps red in its lowest byte, while BitmapPixel returns blue there, so this
    // background is expected back as 0x00996633.
    const COLORREF background = 0x00336699;  // red 0x99, blue 0x33
    DecodedImage decoded;
    ASSERT_TRUE(DecodeImageFile(path, background, decoded));
    EXPECT_EQ(Hex(0x00996633u), Hex(BitmapPixel(decoded.bitmap.get(), 0, 0))) << "transparent corner";
    EXPECT_EQ(Hex(test_support::RgbOf(kSourceColour)), Hex(BitmapPixel(decoded.bitmap.get(), kWidth / 2, kHeight / 2)));
}

TEST_F(OpenImage, LoadMakesTheCurrentImageAndFile) {
    const std::wstring path = WriteSample(L"b.gif", ImageFormat::Gif, 0x55);
    // Set beforehand, so that the check for false at the end shows that the load resets it.
    CurrentFile.saved = true;
    ASSERT_TRUE(LoadImageFile(nullptr, path));
    ASSERT_FALSE(CurrentImage.empty());
    EXPECT_FALSE(CurrentImage.shape);
    EXPECT_FALSE(CurrentImage.cursor);
    EXPECT_TRUE(CurrentImage.title.empty());
    // A year of 0 means that no capture time was set, since the picture comes from a file.
    EXPECT_EQ(0, CurrentImage.captureTime.wYear);
    EXPECT_TRUE(CurrentFile.path == path);
    EXPECT_EQ(ImageFormat::Gif, CurrentFile.format);
    EXPECT_EQ(0x02000055u, CurrentFile.formatFlags);
    EXPECT_FALSE(CurrentFile.saved);
}

// Damaged, truncated, empty and oversized files: the error box, and the image stays.
TEST_F(OpenImage, DamagedFilesKeepTheCurrentImage) {
    const std::vector<uint8_t> png = ReadBytes(WriteSample(L"good.png", ImageFormat::Png, 0x55));
    // The cases below take the first 60 bytes, so the file has to be longer than that.
    ASSERT_GT(png.size(), 100u);
    std::vector<uint8_t> hugeBmp(54, 0);  // header only, declaring 60000 x 60000 pixels of 32 bits
    const uint8_t header[] = {'B', 'M', 54, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                              0x60, 0xEA, 0, 0, 0x60, 0xEA, 0, 0, 1, 0, 32, 0};
    // Width and height are 0x60, 0xEA in little-endian order, 0xEA60 = 60000. The declared pixels
    // would take 60000 * 60000 * 4 = 14.4 billion bytes, more than a 32-bit size can hold, though
    // the file has 54. The bytes after the copied 30 stay 0.
    std::copy(std::begin(header), std::end(header), hugeBmp.begin());
    std::vector<uint8_t> damaged = png;
    // The first 40 bytes stay, which include the 8-byte PNG signature and the 25-byte IHDR chunk.
    // The file therefore still begins like a PNG and is broken only further in.
    for (size_t i = 40; i < damaged.size(); ++i) damaged[i] = static_cast<uint8_t>(i * 7);
    const struct {
        const wchar_t* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {L"empty.png", {}},
        {L"truncated.png", std::vector<uint8_t>(png.begin(), png.begin() + 60)},
        {L"damaged.png", damaged},
        {L"text.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
        {L"huge.bmp", hugeBmp},
    };
    for (const auto& c : cases) {
        const std::wstring path = folder_.File(c.name);
        WriteBytes(path, c.bytes);
        DecodedImage decoded;
        EXPECT_FALSE(DecodeImageFile(path, 0xFFFFFF, decoded)) << std::string(path.begin(), path.end());
    }
    // Through the command's loader (each failure shows a box, which takes a while to close
    // under Wine, so two of the cases).
    const std::wstring expectedText = GetText(StringId::ErrorLoadImageFile);
    // These files were written by the loop above, so that loop has to run first.
    for (const wchar_t* name : {L"empty.png", L"huge.bmp"}) {
        const std::wstring path = folder_.File(name);
        const std::string label(path.begin(), path.end());
        CurrentImage.imageBitmap = test_support::MakeUniformBitmap(8, 8, RGB(1, 2, 3));
        // The raw handle is kept for comparison: a load that replaced the bitmap, even with an
        // equal one, would leave another handle in CurrentImage.
        const HBITMAP kept = CurrentImage.imageBitmap.get();
        CurrentFile.path = L"C:\\kept.png";
        CurrentFile.format = ImageFormat::Png;
        std::wstring shownText;
        // The watcher must exist before LoadImageFile, which does not return until its box is
        // closed; the callback closes it by posting OK. Join comes before the checks because the
        // callback writes shownText.
        WindowWatcher watcher(GetText(StringId::ErrorCaption), [&shownText](HWND box) {
            shownText = MessageBoxText(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        EXPECT_FALSE(LoadImageFile(nullptr, path)) << label;
        watcher.Join();
        EXPECT_TRUE(watcher.found()) << label;
        EXPECT_TRUE(shownText == expectedText) << label;
        EXPECT_EQ(kept, CurrentImage.imageBitmap.get()) << label;
        EXPECT_TRUE(CurrentFile.path == L"C:\\kept.png") << label;
    }
    DecodedImage decoded;
    EXPECT_FALSE(DecodeImageFile(folder_.File(L"does-not-exist.png"), 0xFFFFFF, decoded));
}

}  // namespace

namespace {

// The open dialog: "All Supported Formats" selected, the last save folder as start, and the
// chosen file's path as the result.
TEST_F(OpenImage, DialogStartsInTheSaveFolderWithAllSupportedFormats) {
    const std::wstring path = WriteSample(L"pick.png", ImageFormat::Png, 0x55);
    // WriteSample has put pick.png in this folder, so the bare file name typed below resolves only
    // if the dialog starts here.
    g_settings.SaveFolder = folder_.path();
    std::wstring filter, startFolder;
    WindowWatcher watcher(L"Open", [&](HWND dialog) {
        Sleep(200);  // let the dialog fill its controls
        wchar_t text[512] = {};
        HWND types = GetDlgItem(dialog, cmb1);
        const LRESULT selected = SendMessageW(types, CB_GETCURSEL, 0, 0);
        // The length check leaves room for the terminator in the 512 characters. With nothing
        // selected the index is negative, the text stays empty and the filter check fails.
        if (selected >= 0 && SendMessageW(types, CB_GETLBTEXTLEN, selected, 0) < 511) {
            SendMessageW(types, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text));
        }
        filter = text;
        // Cleared so that an unanswered folder request leaves an empty string instead of the
        // filter text.
        text[0] = 0;
        SendMessageW(dialog, CDM_GETFOLDERPATH, 512, reinterpret_cast<LPARAM>(text));
        startFolder = text;
        // Depending on the dialog's style, the file name field is the combo box cmb13 or the edit
        // control edt1, so the name is set in both.
        SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(L"pick.png"));
        SetDlgItemTextW(dialog, edt1, L"pick.png");
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    const std::wstring chosen = AskForImageFile(nullptr);
    watcher.Join();
    ASSERT_TRUE(watcher.found());
    EXPECT_TRUE(filter == L"All Supported Formats") << std::string(filter.begin(), filter.end());
    // Windows paths ignore case, so the folder and the chosen file are compared without it.
    EXPECT_EQ(0, lstrcmpiW(startFolder.c_str(), folder_.path().c_str()))
        << std::string(startFolder.begin(), startFolder.end());
    EXPECT_EQ(0, lstrcmpiW(chosen.c_str(), path.c_str())) << std::string(chosen.begin(), chosen.end());
    // The modal count must be back at 0 once the dialog has closed.
    EXPECT_EQ(0, g_process.modalDepth);
}

}  // namespace
