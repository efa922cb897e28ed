// Fixtures shared by the Windows imaging and output tests: GDI+ started once per process,
// source bitmaps with known pixels, and pixel reads from a Snapshot in picture coordinates.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/win32_handles.h"
#include "imaging/gdiplus_session_win.h"
#include "imaging/snapshot_image_win.h"

namespace test_support {

// Started on first use and kept for the whole run, as the program keeps it.
inline bool EnsureGdiplus() {
    static GdiplusSession* session = new GdiplusSession();
    return session->ok();
}

// A device-dependent bitmap, like a capture gives, with pixel (x, y) = colour(x, y) as
// 0x00BBGGRR.
inline unique_hbitmap MakeSourceBitmap(int32_t width, int32_t height,
                                       const std::function<COLORREF(int32_t, int32_t)>& colour) {
    WindowDc screen(nullptr);
    unique_hbitmap bitmap(CreateCompatibleBitmap(screen.get(), width, height));
    if (!bitmap) return bitmap;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            pixels[static_cast<size_t>(y) * width + x] = GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
        }
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows in `pixels`
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBits(screen.get(), bitmap.get(), 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    return bitmap;
}

inline unique_hbitmap MakeUniformBitmap(int32_t width, int32_t height, COLORREF colour) {
    return MakeSourceBitmap(width, height, [colour](int32_t, int32_t) { return colour; });
}

// Pixel (x, y) of a Snapshot as alpha<<24 | red<<16 | green<<8 | blue; Bgr24 reads alpha 0.
inline uint32_t PixelAt(const Snapshot& picture, int32_t x, int32_t y) {
    const PixelView view = picture.View();
    const uint8_t* p = view.PictureRow(y) + x * BytesPerPixel(view.format);
    const uint32_t alpha = view.format == SnapshotFormat::Bgra32 ? p[3] : 0;
    return alpha << 24 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

// The colour part of a settings colour as a pixel value (red and blue swap).
constexpr uint32_t RgbOf(COLORREF colour) {
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

inline bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int difference = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (difference > tolerance || difference < -tolerance) return false;
    }
    return true;
}

inline std::string Hex(uint32_t value) {
    char text[16];
    wsprintfA(text, "%08X", value);
    return text;
}

// A folder of its own under the temporary folder, removed with its files at the end.
class TempFolder {
public:
    TempFolder() {
        wchar_t base[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, base);
        path_ = std::wstring(base) + L"vistrel-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(counter()++);
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~TempFolder() {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((path_ + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((path_ + L"\\" + found.cFileName).c_str());
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(path_.c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
    const std::wstring& path() const { return path_; }

private:
    static int& counter() {
        static int value = 0;
        return value;
    }
    std::wstring path_;
};

}  // namespace test_support
