// The five image formats the program writes and reads, the image-options word that goes with
// a save, and the rules built on them: which picture a save encodes, the extension a file
// name gets, the options an opened file carries, the open dialog's filter list and the
// Image Options dialog's arithmetic. No window system here; the encoders live in
// image_formats_win.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ImageFormat {
constexpr int32_t None = 0;
constexpr int32_t Bmp = 1;
constexpr int32_t Jpeg = 2;
constexpr int32_t Png = 3;
constexpr int32_t Gif = 4;
constexpr int32_t Tiff = 5;
constexpr int32_t First = Bmp;
constexpr int32_t Last = Tiff;
}  // namespace ImageFormat

constexpr bool IsImageFormat(int32_t format) { return format >= ImageFormat::First && format <= ImageFormat::Last; }

struct ImageFormatInfo {
    int32_t format;
    unsigned nameStringId;          // "BMP" … "TIFF"
    const wchar_t* filterName;      // "BMP (*.bmp, *.dib)"
    const wchar_t* filterPattern;   // "*.bmp;*.dib"
    const wchar_t* mimeType;        // "image/bmp"
    const wchar_t* extensions[3];   // accepted, the first is written; unused slots null
};

// The row of format 1 to 5, or null.
const ImageFormatInfo* FindImageFormat(int32_t format);

// Options that an opened file carries: quality 85, and the bit that saving it back needs.
constexpr uint32_t kLoadedOptionsPlain = 0x00000055;
constexpr uint32_t kLoadedOptionsAlpha = 0x01000055;
constexpr uint32_t kLoadedOptionsEightBit = 0x02000055;
uint32_t LoadedImageOptions(bool palettised8Bit, bool alpha32Bit);

// Which picture a save encodes. GIF is always reduced; JPEG never is and never keeps alpha;
// reducing wins over transparency.
struct SavePlan {
    bool eightBit = false;
    bool transparent = false;
    bool jpegQualityParameter = false;  // JPEG only: one quality value is passed
    uint32_t jpegQuality = 0;           // options bits 0-7, at most 100
};
SavePlan PlanSave(int32_t format, uint32_t options);
constexpr uint32_t JpegQualityFromOptions(uint32_t options) {
    return (options & 0xFF) > 100 ? 100 : (options & 0xFF);
}

// The extension of name: from the last '.' after which no '\' and no space follows, to the
// end; npos when there is none.
size_t FindExtension(const wchar_t* name, size_t length);
// Gives name (a file name or path, zero-terminated, in a buffer of capacity characters) an
// extension the format accepts: kept when it already has one (any case), else replaced by the
// format's first extension or, without one, given it. Formats outside 1 to 5 leave the name
// alone. When the fixed name would not fit the buffer the name is left as it was. Returns
// whether the name changed.
bool FixExtension(wchar_t* name, size_t capacity, int32_t format);
bool FixExtension(std::wstring& name, int32_t format);

// The open dialog's filter list: the five formats, "All Supported Formats" and "All Files
// (*.*)", as name, pattern pairs each ended by a zero, the list by a second zero.
std::wstring OpenDialogFilter();
// Filter index of "All Supported Formats", the one selected when the dialog opens.
constexpr uint32_t kOpenFilterAllSupported = 6;

// Image Options dialog: the quality a typed text stands for (non-numbers count as 0), kept
// within 0 to 100; and the word that OK stores.
int32_t QualityFromText(const wchar_t* text);
uint32_t ImageOptionsWord(uint32_t quality, bool saveTransparency, bool reduceTo8Bit);

// The format whose file signature the first bytes of a file carry (BMP "BM", JPEG FF D8 FF,
// PNG, GIF87a/GIF89a, TIFF in either byte order), or None. A decoder's own idea of the format
// is taken only when the bytes agree: Wine's reports an icon as a BMP, and writing that file
// back as a BMP would replace the icon under its own name.
int32_t FormatFromSignature(const uint8_t* bytes, size_t size);
