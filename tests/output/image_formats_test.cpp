/*
 * Checks the choices made around reading and writing an image: which picture a format gets, how a
 * name's extension is repaired, what the open filter lists and how leading bytes identify a
 * format. The options word links several tests: its low byte is the JPEG quality, 0x01000000 asks
 * for transparency and 0x02000000 for 8 bits per pixel. The tests call plain functions, mostly
 * from tables of cases, and share no state, so their order does not matter.
 */
#include "output/image_formats.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// In each row at most one of the three flags is true, because the format limits what the option
// bits can ask for. With 0x03000055 both bits are set: PNG takes the 8-bit picture, while JPEG
// ignores them and uses the low byte, 0x55, as quality 85.
TEST(PlanSave, WhichPictureEachFormatEncodes) {
    const struct {
        int32_t format;
        uint32_t options;
        bool eightBit, transparent, quality;
        uint32_t jpegQuality;
    } cases[] = {
        {ImageFormat::Gif, 0x00000055, true, false, false, 0},          // GIF is always reduced
        {ImageFormat::Gif, 0x01000055, true, false, false, 0},
        {ImageFormat::Jpeg, 0x03000055, false, false, true, 85},        // JPEG ignores both bits
        {ImageFormat::Jpeg, 0x00000000, false, false, true, 0},         // quality 0 stays 0
        {ImageFormat::Jpeg, 0x000000FF, false, false, true, 100},       // 255 becomes 100
        {ImageFormat::Jpeg, 0x00000065, false, false, true, 100},       // 101 becomes 100
        {ImageFormat::Png, 0x03000055, true, false, false, 0},          // 8-bit wins over alpha
        {ImageFormat::Png, 0x01000055, false, true, false, 0},
        {ImageFormat::Tiff, 0x01000055, false, true, false, 0},
        {ImageFormat::Tiff, 0x02000055, true, false, false, 0},
        {ImageFormat::Bmp, 0x01000055, false, false, false, 0},         // BMP keeps no alpha
        {ImageFormat::Bmp, 0x02000055, true, false, false, 0},
        {ImageFormat::Png, 0x00000055, false, false, false, 0},
    };
    for (const auto& c : cases) {
        const SavePlan plan = PlanSave(c.format, c.options);
        const std::string label = "format " + std::to_string(c.format) + " options " + std::to_string(c.options);
        EXPECT_EQ(c.eightBit, plan.eightBit) << label;
        EXPECT_EQ(c.transparent, plan.transparent) << label;
        EXPECT_EQ(c.quality, plan.jpegQualityParameter) << label;
        EXPECT_EQ(c.jpegQuality, plan.jpegQuality) << label;
    }
}

// An extension that the format accepts is kept with its letter case. A dot in a folder name does
// not count, and a final dot is reused: "trailing." becomes "trailing.png". None and 6 have no
// extension to apply, so the name stays.
TEST(FixExtension, AcceptedExtensionsStayOthersAreReplacedOrAdded) {
    const struct {
        const wchar_t* name;
        int32_t format;
        const wchar_t* expected;
    } cases[] = {
        {L"shot.jpeg", ImageFormat::Jpeg, L"shot.jpeg"},
        {L"shot.JPE", ImageFormat::Jpeg, L"shot.JPE"},
        {L"shot.jpeg", ImageFormat::Png, L"shot.png"},
        {L"shot", ImageFormat::Tiff, L"shot.tif"},
        {L"shot.TIFF", ImageFormat::Tiff, L"shot.TIFF"},
        {L"shot.dib", ImageFormat::Bmp, L"shot.bmp"},  // .dib is only an open filter
        {L"C__Docs_a.txt - Editor (1)", ImageFormat::Png, L"C__Docs_a.txt - Editor (1).png"},
        {L"C:\\my.folder\\shot", ImageFormat::Gif, L"C:\\my.folder\\shot.gif"},
        {L"C:\\my.folder\\shot.gif", ImageFormat::Gif, L"C:\\my.folder\\shot.gif"},
        {L"100%", ImageFormat::Png, L"100%.png"},
        {L"trailing.", ImageFormat::Png, L"trailing.png"},
        {L"shot.bmp", ImageFormat::None, L"shot.bmp"},
        {L"shot.bmp", 6, L"shot.bmp"},
    };
    for (const auto& c : cases) {
        wchar_t buffer[64] = {};
        // Copies at most 63 characters, so the last element keeps the zero from the initialiser
        // and the name is terminated.
        std::wcsncpy(buffer, c.name, 63);
        const bool changed = FixExtension(buffer, 64, c.format);
        EXPECT_EQ(Narrow(c.expected), Narrow(buffer)) << Narrow(c.name) << " format " << c.format;
        EXPECT_EQ(std::wstring(c.expected) != c.name, changed) << Narrow(c.name);

        std::wstring name = c.name;
        EXPECT_EQ(changed, FixExtension(name, c.format)) << Narrow(c.name);
        EXPECT_EQ(Narrow(c.expected), Narrow(name)) << Narrow(c.name);
    }
}

// The size passed in counts the terminator: "shot.png" is 8 characters plus the zero, so 9 is
// enough. When the new name is too long, the call returns false and leaves no half-written name.
TEST(FixExtension, NameThatWouldNotFitStaysAsItWas) {
    wchar_t exact[9] = L"shot.jpg";  // "shot.png" fits exactly
    EXPECT_TRUE(FixExtension(exact, 9, ImageFormat::Png));
    EXPECT_EQ("shot.png", Narrow(exact));
    wchar_t small[7] = L"abcdef";  // "abcdef.png" needs 11 characters
    EXPECT_FALSE(FixExtension(small, 7, ImageFormat::Png));
    EXPECT_EQ("abcdef", Narrow(small));
    wchar_t unterminated[3] = {L'a', L'b', L'c'};
    EXPECT_FALSE(FixExtension(unterminated, 3, ImageFormat::Png));
}

TEST(OpenDialogFilter, FiveFormatsThenAllSupportedThenAllFiles) {
    const std::wstring filter = OpenDialogFilter();
    std::vector<std::string> parts;
    size_t start = 0;
    // A filter is a run of label and pattern strings, each ended by a zero, with one more zero
    // after the last. That extra zero makes end equal start, which stops the loop.
    for (size_t end; (end = filter.find(L'\0', start)) != std::wstring::npos && end != start; start = end + 1) {
        parts.push_back(Narrow(filter.substr(start, end - start)));
    }
    const std::vector<std::string> expected = {
        "BMP (*.bmp, *.dib)", "*.bmp;*.dib", "JPEG (*.jpg, *.jpeg, *.jpe)", "*.jpg;*.jpeg;*.jpe", "PNG (*.png)",
        "*.png", "GIF (*.gif)", "*.gif", "TIFF (*.tif, *.tiff)", "*.tif;*.tiff", "All Supported Formats",
        "*.bmp;*.dib;*.jpg;*.jpeg;*.jpe;*.png;*.gif;*.tif;*.tiff", "All Files (*.*)", "*.*"};
    EXPECT_EQ(expected, parts);
    ASSERT_GE(filter.size(), 2u);
    EXPECT_EQ(L'\0', filter[filter.size() - 1]);
    EXPECT_EQ(L'\0', filter[filter.size() - 2]);
    // The open dialog counts filter entries from 1: five formats come first, so the entry for all
    // of them is number 6.
    EXPECT_EQ(6u, kOpenFilterAllSupported);
}

TEST(LoadedImageOptions, EightBitThenAlphaThenPlain) {
    EXPECT_EQ(0x02000055u, LoadedImageOptions(true, false));
    EXPECT_EQ(0x01000055u, LoadedImageOptions(false, true));
    EXPECT_EQ(0x00000055u, LoadedImageOptions(false, false));
}

// Digits are read up to the first other character: "42x" gives 42 and "-5" gives 0. The value is
// limited, not the length of the text, so a long run of zeros before 50 still gives 50.
TEST(ImageOptionsDialog, TypedQualityIsClampedNonNumbersAreZero) {
    const struct {
        const wchar_t* text;
        int32_t quality;
    } cases[] = {{L"85", 85}, {L"0", 0}, {L"100", 100}, {L"101", 100}, {L"99999", 100}, {L"", 0}, {L"abc", 0},
                 {L"-5", 0},  {L"42x", 42}, {L" 7", 7}, {L"0000000000000000000050", 50}};
    for (const auto& c : cases) EXPECT_EQ(c.quality, QualityFromText(c.text)) << Narrow(c.text);
}

// The quality is limited here only by the low byte: 300 becomes 0xFF, not 0x2C as plain masking
// would give. The cut to 100 comes later, in PlanSave.
TEST(ImageOptionsDialog, OkReplacesTheWordAndClearsOtherBits) {
    EXPECT_EQ(0x03000050u, ImageOptionsWord(80, true, true));
    EXPECT_EQ(0x00000000u, ImageOptionsWord(0, false, false));
    EXPECT_EQ(0x010000FFu, ImageOptionsWord(300, true, false));
}

TEST(ImageFormats, TableRows) {
    const struct {
        int32_t format;
        const char* mime;
        const char* written;
    } cases[] = {{1, "image/bmp", ".bmp"}, {2, "image/jpeg", ".jpg"}, {3, "image/png", ".png"},
                 {4, "image/gif", ".gif"}, {5, "image/tiff", ".tif"}};
    for (const auto& c : cases) {
        const ImageFormatInfo* info = FindImageFormat(c.format);
        ASSERT_NE(nullptr, info) << c.format;
        EXPECT_EQ(c.mime, Narrow(info->mimeType));
        EXPECT_EQ(c.written, Narrow(info->extensions[0]));
    }
    EXPECT_EQ(nullptr, FindImageFormat(0));
    EXPECT_EQ(nullptr, FindImageFormat(6));
}

// A format is named only when its signature is complete: four correct PNG bytes out of eight give
// None. TIFF is accepted in both byte orders.
TEST(FormatFromSignature, TheFirstBytesNameTheFormat) {
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t format;
    } cases[] = {
        {"BMP", {'B', 'M', 0x36, 0x03}, ImageFormat::Bmp},
        {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0}, ImageFormat::Jpeg},
        {"PNG", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, ImageFormat::Png},
        {"PNG cut short", {0x89, 'P', 'N', 'G'}, ImageFormat::None},
        {"GIF89a", {'G', 'I', 'F', '8', '9', 'a'}, ImageFormat::Gif},
        {"GIF87a", {'G', 'I', 'F', '8', '7', 'a'}, ImageFormat::Gif},
        {"TIFF, Intel order", {'I', 'I', 0x2A, 0x00}, ImageFormat::Tiff},
        {"TIFF, Motorola order", {'M', 'M', 0x00, 0x2A}, ImageFormat::Tiff},
        {"an icon", {0x00, 0x00, 0x01, 0x00, 0x01, 0x00}, ImageFormat::None},
        {"one byte", {'B'}, ImageFormat::None},
        {"nothing", {}, ImageFormat::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.format, FormatFromSignature(c.bytes.data(), c.bytes.size())) << c.what;
    }
    EXPECT_EQ(ImageFormat::None, FormatFromSignature(nullptr, 4));
}

}  // namespace
