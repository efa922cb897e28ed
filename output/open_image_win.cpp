/*
 * Turns an image file picked in the open dialog into the program's current image. The command asks
 * for a path and stops quietly if none comes back; otherwise the file is decoded through GDI+ into
 * a local result that owns its bitmap. Only once decoding has succeeded is the old image discarded
 * and the shared CurrentImage and CurrentFile filled, so a failure leaves both as they were. GDI+
 * must already be started when decoding runs.
 */
#include "output/open_image_win.h"

#include <commdlg.h>
#include <gdiplus.h>

#include "base/file_system_win.h"
#include "base/process.h"
#include "base/system_helpers_win.h"
#include "capture/current_image.h"
#include "imaging/drawing_library_win.h"
#include "output/image_formats.h"
#include "resources/string_ids.h"
#include "settings/message_boxes_win.h"
#include "settings/settings.h"

using namespace Gdiplus::DllExports;

namespace {

// The system's file-format GUIDs differ only in their first field.
constexpr unsigned long kImageFormatBmp = 0xb96b3cab;
constexpr unsigned long kImageFormatJpeg = 0xb96b3cae;
constexpr unsigned long kImageFormatPng = 0xb96b3caf;
constexpr unsigned long kImageFormatGif = 0xb96b3cb0;
constexpr unsigned long kImageFormatTiff = 0xb96b3cb1;

// Zeroes the first field of a copy so that the rest can be compared in one go, then chooses by
// that field: 0xb96b3caf with the common tail gives Png, while an icon's GUID shares the tail but
// ends in default as None.
int32_t FormatFromRawFormat(const GUID& raw) {
    static const GUID kTail = {0, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    GUID tail = raw;
    tail.Data1 = 0;
    if (!IsEqualGUID(tail, kTail)) return ImageFormat::None;
    switch (raw.Data1) {
    case kImageFormatBmp: return ImageFormat::Bmp;
    case kImageFormatJpeg: return ImageFormat::Jpeg;
    case kImageFormatPng: return ImageFormat::Png;
    case kImageFormatGif: return ImageFormat::Gif;
    case kImageFormatTiff: return ImageFormat::Tiff;
    default: return ImageFormat::None;
    }
}

// The first bytes of the file, for its signature; fewer (or none) when it is shorter or
// cannot be read.
size_t ReadFileStart(const std::wstring& path, uint8_t* buffer, size_t capacity) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    DWORD read = 0;
    // A file shorter than the buffer is no failure: 5 bytes give a count of 5. Only a failed read
    // resets the count to 0.
    if (!ReadFile(file, buffer, static_cast<DWORD>(capacity), &read, nullptr)) read = 0;
    CloseHandle(file);
    return read;
}

}  // namespace

bool DecodeImageFile(const std::wstring& path, uint32_t backgroundColorRef, DecodedImage& decoded) {
    decoded = DecodedImage();
    Gdiplus::GpBitmap* loaded = nullptr;
    if (path.empty() || GdipCreateBitmapFromFile(path.c_str(), &loaded) != Gdiplus::Ok || !loaded) return false;
    // Takes ownership here so that each return below releases the GDI+ bitmap.
    unique_gpbitmap picture(loaded);
    UINT width = 0;
    UINT height = 0;
    if (GdipGetImageWidth(picture.get(), &width) != Gdiplus::Ok || GdipGetImageHeight(picture.get(), &height) != Gdiplus::Ok ||
        width == 0 || height == 0) {
        return false;
    }
    GUID raw = {};
    GdipGetImageRawFormat(picture.get(), &raw);
    Gdiplus::PixelFormat pixelFormat = 0;
    GdipGetImagePixelFormat(picture.get(), &pixelFormat);
    // Decoding happens here: a damaged file or one too large to hold fails now, before
    // anything of the current image has changed.
    HBITMAP bitmap = nullptr;
    if (GdipCreateHBITMAPFromBitmap(picture.get(), &bitmap, OpaqueArgb(backgroundColorRef)) != Gdiplus::Ok || !bitmap) {
        // decoded does not own the handle yet, so one delivered along with an error status has to
        // be deleted by hand.
        if (bitmap) DeleteObject(bitmap);
        return false;
    }
    decoded.bitmap.reset(bitmap);
    // The decoder's format counts only when the file's own bytes say the same.
    uint8_t start[8] = {};
    const size_t startSize = ReadFileStart(path, start, sizeof(start));
    const int32_t format = FormatFromRawFormat(raw);
    decoded.format = format == FormatFromSignature(start, startSize) ? format : ImageFormat::None;
    // Derived from the file's own pixel format, because the HBITMAP has already been flattened
    // onto the background and no longer tells whether the source had a palette or alpha.
    decoded.options = LoadedImageOptions(pixelFormat == PixelFormat8bppIndexed,
                                         pixelFormat == PixelFormat32bppARGB || pixelFormat == PixelFormat32bppPARGB);
    return true;
}

bool LoadImageFile(HWND owner, const std::wstring& path) {
    DecodedImage decoded;
    if (!DecodeImageFile(path, g_settings.BgColor, decoded)) {
        ShowErrorBoxById(owner, StringId::ErrorLoadImageFile);
        return false;
    }
    DiscardCurrentImage();
    CurrentImage.imageBitmap = std::move(decoded.bitmap);
    CurrentFile.path = path;
    CurrentFile.format = decoded.format;
    CurrentFile.formatFlags = decoded.options;
    CurrentFile.saved = false;
    return true;
}

std::wstring AskForImageFile(HWND owner) { return AskForImageFileIn(owner, g_settings.SaveFolder); }

std::wstring AskForImageFileIn(HWND owner, const std::wstring& folder) {
    wchar_t path[kFileDialogPathCapacity] = {};
    const std::wstring filter = OpenDialogFilter();
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    // The structure keeps bare pointers, so filter, path and folder must all stay alive until
    // GetOpenFileNameW returns.
    dialog.hInstance = ProgramModule();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = kOpenFilterAllSupported;
    dialog.lpstrFile = path;
    dialog.nMaxFile = static_cast<DWORD>(kFileDialogPathCapacity);
    dialog.lpstrInitialDir = FolderExists(folder) ? folder.c_str() : nullptr;
    // Without OFN_ENABLEHOOK the lpfnHook below would be ignored, and without OFN_EXPLORER a
    // hooked dialog would take the old style.
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLEHOOK;
    dialog.lpfnHook = OpenDialogHookProc;
    ModalScope modal;
    // Zero means cancelled or failed, for instance a path too long for the buffer; callers see an
    // empty path for both.
    if (!GetOpenFileNameW(&dialog)) return std::wstring();
    return path;
}

bool OpenImageCommand(HWND owner) {
    const std::wstring path = AskForImageFile(owner);
    return !path.empty() && LoadImageFile(owner, path);
}
