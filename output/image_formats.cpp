/*
 * Keeps the facts about the five picture formats in one table and derives from it, or from the
 * options word, what a save, a file name or the open dialog needs. FindImageFormat turns a format
 * number into its row, and both FixExtension forms use that row together with FindExtension.
 * ImageOptionsWord composes the options word from dialog values, and PlanSave reads it back for a
 * save. Nothing here keeps state between calls.
 */
#include "output/image_formats.h"

#include <cwchar>
#include <initializer_list>

#include "resources/string_ids.h"
#include "settings/settings.h"

namespace {

// Rows stand in the order of the ImageFormat numbers because FindImageFormat indexes by format
// minus First: Png, 3, is row 2. The first extension of a row must not be null, since FixExtension
// uses it unchecked.
const ImageFormatInfo kFormats[] = {
    {ImageFormat::Bmp, StringId::FormatBmp, L"BMP (*.bmp, *.dib)", L"*.bmp;*.dib", L"image/bmp", {L".bmp", nullptr, nullptr}},
    {ImageFormat::Jpeg, StringId::FormatJpeg, L"JPEG (*.jpg, *.jpeg, *.jpe)", L"*.jpg;*.jpeg;*.jpe", L"image/jpeg",
     {L".jpg", L".jpe", L".jpeg"}},
    {ImageFormat::Png, StringId::FormatPng, L"PNG (*.png)", L"*.png", L"image/png", {L".png", nullptr, nullptr}},
    {ImageFormat::Gif, StringId::FormatGif, L"GIF (*.gif)", L"*.gif", L"image/gif", {L".gif", nullptr, nullptr}},
    {ImageFormat::Tiff, StringId::FormatTiff, L"TIFF (*.tif, *.tiff)", L"*.tif;*.tiff", L"image/tiff",
     {L".tif", L".tiff", nullptr}},
};

constexpr wchar_t kAllSupportedName[] = L"All Supported Formats";
constexpr wchar_t kAllSupportedPattern[] = L"*.bmp;*.dib;*.jpg;*.jpeg;*.jpe;*.png;*.gif;*.tif;*.tiff";
constexpr wchar_t kAllFilesName[] = L"All Files (*.*)";
constexpr wchar_t kAllFilesPattern[] = L"*.*";

// Extensions are ASCII, so ASCII case folding is the whole comparison.
wchar_t FoldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// Only a is measured by length; b must be zero-terminated. The test for b[i] == 0 stops before
// reading past a shorter b, and the last line rejects a longer one, so ".jp" does not match
// ".jpg".
bool EqualsIgnoringAsciiCase(const wchar_t* a, size_t length, const wchar_t* b) {
    for (size_t i = 0; i < length; ++i) {
        if (b[i] == 0 || FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return b[length] == 0;
}

bool IsAcceptedExtension(const ImageFormatInfo& info, const wchar_t* extension, size_t length) {
    for (const wchar_t* accepted : info.extensions) {
        if (accepted && EqualsIgnoringAsciiCase(extension, length, accepted)) return true;
    }
    return false;
}

}  // namespace

const ImageFormatInfo* FindImageFormat(int32_t format) {
    return IsImageFormat(format) ? &kFormats[format - ImageFormat::First] : nullptr;
}

uint32_t LoadedImageOptions(bool palettised8Bit, bool alpha32Bit) {
    if (palettised8Bit) return kLoadedOptionsEightBit;
    if (alpha32Bit) return kLoadedOptionsAlpha;
    return kLoadedOptionsPlain;
}

SavePlan PlanSave(int32_t format, uint32_t options) {
    SavePlan plan;
    plan.eightBit = format == ImageFormat::Gif ||
                    (format != ImageFormat::Jpeg && (options & ImageOptionsBit::Reduce8Bit) != 0);
    // Reads plan.eightBit, so it has to come after it: a PNG with both option bits set is planned
    // as 8-bit and not transparent.
    plan.transparent = (format == ImageFormat::Png || format == ImageFormat::Tiff) &&
                       (options & ImageOptionsBit::SaveTransparency) != 0 && !plan.eightBit;
    plan.jpegQualityParameter = format == ImageFormat::Jpeg;
    plan.jpegQuality = plan.jpegQualityParameter ? JpegQualityFromOptions(options) : 0;
    return plan;
}

size_t FindExtension(const wchar_t* name, size_t length) {
    for (size_t i = length; i-- > 0;) {
        if (name[i] == L'.') return i;
        // A separator or a blank after the last dot means the dot belongs to a folder or to
        // ordinary text, not to an extension.
        if (name[i] == L'\\' || name[i] == L' ') return std::wstring::npos;
    }
    return std::wstring::npos;
}

bool FixExtension(wchar_t* name, size_t capacity, int32_t format) {
    const ImageFormatInfo* info = FindImageFormat(format);
    if (info == nullptr || name == nullptr || capacity == 0) return false;
    const size_t length = wcsnlen(name, capacity);
    if (length == capacity) return false;  // not terminated inside the buffer
    const size_t dot = FindExtension(name, length);
    // Length of the part that stays. For "photo.png" saved as JPEG the dot is at 5, so 5 + 4 + 1 =
    // 10 characters must fit.
    const size_t stem = dot == std::wstring::npos ? length : dot;
    if (dot != std::wstring::npos && IsAcceptedExtension(*info, name + dot, length - dot)) return false;
    const wchar_t* extension = info->extensions[0];
    const size_t extensionLength = wcslen(extension);
    if (stem + extensionLength + 1 > capacity) return false;
    // The extra character is the terminator, which also cuts off the rest of a longer old
    // extension, as when ".jpeg" becomes ".png".
    wmemcpy(name + stem, extension, extensionLength + 1);
    return true;
}

bool FixExtension(std::wstring& name, int32_t format) {
    const ImageFormatInfo* info = FindImageFormat(format);
    if (info == nullptr) return false;
    const size_t dot = FindExtension(name.c_str(), name.size());
    if (dot != std::wstring::npos && IsAcceptedExtension(*info, name.c_str() + dot, name.size() - dot)) return false;
    if (dot != std::wstring::npos) name.resize(dot);
    name += info->extensions[0];
    return true;
}

std::wstring OpenDialogFilter() {
    std::wstring filter;
    const auto add = [&filter](const wchar_t* name, const wchar_t* pattern) {
        filter += name;
        // Zeros are appended as single characters, since appending a string stops at its
        // terminator. The result has zeros inside, so its length is filter.size(), not what wcslen
        // would report.
        filter += L'\0';
        filter += pattern;
        filter += L'\0';
    };
    for (const ImageFormatInfo& info : kFormats) add(info.filterName, info.filterPattern);
    // Comes right after the five formats, which makes its one-based index 6, the value of
    // kOpenFilterAllSupported.
    add(kAllSupportedName, kAllSupportedPattern);
    add(kAllFilesName, kAllFilesPattern);
    filter += L'\0';
    return filter;
}

int32_t QualityFromText(const wchar_t* text) {
    if (text == nullptr) return 0;
    while (*text == L' ' || *text == L'\t') ++text;
    bool negative = false;
    if (*text == L'+' || *text == L'-') negative = *text++ == L'-';
    int32_t value = 0;
    // Saturates early: anything above 100 is 100, however many digits follow.
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        // "12345" goes 1, 12, 123 and then stays, so value never passes 1009 and cannot overflow.
        if (value <= 100) value = value * 10 + (*text - L'0');
    }
    if (negative) return 0;
    return value > 100 ? 100 : value;
}

uint32_t ImageOptionsWord(uint32_t quality, bool saveTransparency, bool reduceTo8Bit) {
    // Clamped before masking, because keeping only the low eight bits would turn 256 into 0.
    // Values from 101 to 255 are cut to 100 later by JpegQualityFromOptions.
    uint32_t word = (quality > 255 ? 255 : quality) & ImageOptionsBit::JpegQualityMask;
    if (saveTransparency) word |= ImageOptionsBit::SaveTransparency;
    if (reduceTo8Bit) word |= ImageOptionsBit::Reduce8Bit;
    return word;
}

int32_t FormatFromSignature(const uint8_t* bytes, size_t size) {
    if (!bytes) return ImageFormat::None;
    auto startsWith = [&](std::initializer_list<uint8_t> signature) {
        // Checked before any byte is read, so a file shorter than a signature cannot match it.
        if (size < signature.size()) return false;
        size_t i = 0;
        for (uint8_t b : signature) {
            if (bytes[i++] != b) return false;
        }
        return true;
    };
    if (startsWith({'B', 'M'})) return ImageFormat::Bmp;
    if (startsWith({0xFF, 0xD8, 0xFF})) return ImageFormat::Jpeg;
    if (startsWith({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return ImageFormat::Png;
    if (startsWith({'G', 'I', 'F', '8', '7', 'a'}) || startsWith({'G', 'I', 'F', '8', '9', 'a'})) return ImageFormat::Gif;
    if (startsWith({'I', 'I', 0x2A, 0x00}) || startsWith({'M', 'M', 0x00, 0x2A})) return ImageFormat::Tiff;
    return ImageFormat::None;
}
