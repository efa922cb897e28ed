#include "output/open_image_win.h"

#include <commdlg.h>
#include <gdiplus.h>

#include "app/shell.h"
#include "app/system_helpers_win.h"
#include "capture/snapshot_controller.h"
#include "imaging/drawing_library_win.h"
#include "output/current_file.h"
#include "output/image_formats.h"
#include "resources/string_ids.h"
#include "settings/settings.h"

using namespace Gdiplus::DllExports;

namespace {

// The system's file-format GUIDs differ only in their first field.
constexpr unsigned long kImageFormatBmp = 0xb96b3cab;
constexpr unsigned long kImageFormatJpeg = 0xb96b3cae;
constexpr unsigned long kImageFormatPng = 0xb96b3caf;
constexpr unsigned long kImageFormatGif = 0xb96b3cb0;
constexpr unsigned long kImageFormatTiff = 0xb96b3cb1;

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

// Capacity of the open dialog's path buffer, as for the save dialog.
constexpr DWORD kPathCapacity = 1028;

bool IsDirectory(const std::wstring& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool DecodeImageFile(const std::wstring& path, uint32_t backgroundColorRef, DecodedImage& decoded) {
    decoded = DecodedImage();
    Gdiplus::GpBitmap* loaded = nullptr;
    if (path.empty() || GdipCreateBitmapFromFile(path.c_str(), &loaded) != Gdiplus::Ok || !loaded) return false;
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
        if (bitmap) DeleteObject(bitmap);
        return false;
    }
    decoded.bitmap.reset(bitmap);
    decoded.format = FormatFromRawFormat(raw);
    decoded.options = LoadedImageOptions(pixelFormat == PixelFormat8bppIndexed,
                                         pixelFormat == PixelFormat32bppARGB || pixelFormat == PixelFormat32bppPARGB);
    return true;
}

bool LoadImageFile(const std::wstring& path) {
    DecodedImage decoded;
    if (!DecodeImageFile(path, g_settings.BgColor, decoded)) {
        ShowErrorBoxById(g_shell.mainWindow, StringId::ErrorLoadImageFile);
        return false;
    }
    DiscardCurrentImage();
    CurrentImage.imageBitmap = std::move(decoded.bitmap);
    CurrentFile.path = path;
    CurrentFile.format = decoded.format;
    CurrentFile.formatFlags = decoded.options;
    CurrentFile.saved = false;
    RefreshPreviewNow();
    UpdateStatusLine(false);
    return true;
}

std::wstring AskForImageFile() {
    wchar_t path[kPathCapacity] = {};
    const std::wstring filter = OpenDialogFilter();
    const std::wstring& folder = g_settings.SaveFolder;
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = g_shell.mainWindow;
    dialog.hInstance = g_shell.module;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = kOpenFilterAllSupported;
    dialog.lpstrFile = path;
    dialog.nMaxFile = kPathCapacity;
    dialog.lpstrInitialDir = IsDirectory(folder) ? folder.c_str() : nullptr;
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLEHOOK;
    dialog.lpfnHook = OpenDialogHookProc;
    ++g_shell.modalDepth;
    ScopeExit leaveModal([] { --g_shell.modalDepth; });
    if (!GetOpenFileNameW(&dialog)) return std::wstring();
    return path;
}

void OpenImageCommand() {
    const std::wstring path = AskForImageFile();
    if (!path.empty()) LoadImageFile(path);
}
