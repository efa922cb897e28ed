/*
 * Wraps GDI+ flat calls and GDI queries so that callers get an owning handle or a plain list
 * instead of status codes. Failure shows as an empty handle or an empty list, and an empty picture
 * handed on to GraphicsOnPicture yields empty graphics, so a chain of calls can be checked once at
 * its end.
 */
#include "imaging/drawing_library_win.h"

#include <cstdlib>

using namespace Gdiplus::DllExports;

unique_gpbitmap ImportBitmapHandle(HBITMAP bitmap) {
    Gdiplus::GpBitmap* picture = nullptr;
    if (!bitmap || GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &picture) != Gdiplus::Ok) return unique_gpbitmap();
    return unique_gpbitmap(picture);
}

unique_gpbitmap PictureOverBottomUpSection(HBITMAP bitmap) {
    DIBSECTION section = {};
    // GetObject fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
    // returns the smaller BITMAP size, which ends here.
    if (!bitmap || GetObjectW(bitmap, sizeof(section), &section) != sizeof(section) || !section.dsBm.bmBits) {
        return unique_gpbitmap();
    }
    const BITMAPINFOHEADER& header = section.dsBmih;
    const int bits = header.biBitCount;
    if (header.biCompression != BI_RGB || (bits != 24 && bits != 32)) return unique_gpbitmap();
    const int32_t width = header.biWidth;
    const int32_t height = std::abs(header.biHeight);
    if (width <= 0 || height <= 0) return unique_gpbitmap();
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 units, so 16 bytes. The product is taken in 64 bits because width * bits can overflow
    // 32.
    const int32_t stride = static_cast<int32_t>((static_cast<int64_t>(width) * bits + 31) / 32 * 4);
    // The library wants the top row first: the last one in memory, with a negative stride.
    BYTE* topRow = static_cast<BYTE*>(section.dsBm.bmBits) + static_cast<ptrdiff_t>(height - 1) * stride;
    // 32bppRGB, as the import makes of 32-bit bitmaps: the fourth byte is not alpha.
    const Gdiplus::PixelFormat format = bits == 24 ? PixelFormat24bppRGB : PixelFormat32bppRGB;
    Gdiplus::GpBitmap* picture = nullptr;
    if (GdipCreateBitmapFromScan0(width, height, -stride, format, topRow, &picture) != Gdiplus::Ok) {
        return unique_gpbitmap();
    }
    return unique_gpbitmap(picture);
}

unique_gpbitmap CreatePicture(int32_t width, int32_t height, Gdiplus::PixelFormat format) {
    Gdiplus::GpBitmap* picture = nullptr;
    // With stride 0 and no pixel pointer the library allocates the pixel memory itself, so the
    // picture depends on no caller buffer.
    if (width <= 0 || height <= 0 ||
        GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &picture) != Gdiplus::Ok) {
        return unique_gpbitmap();
    }
    return unique_gpbitmap(picture);
}

unique_gpgraphics GraphicsOnPicture(Gdiplus::GpBitmap* picture) {
    Gdiplus::GpGraphics* graphics = nullptr;
    if (!picture || GdipGetImageGraphicsContext(picture, &graphics) != Gdiplus::Ok) return unique_gpgraphics();
    return unique_gpgraphics(graphics);
}

std::vector<PictureRect> RegionRects(HRGN region) {
    std::vector<PictureRect> rects;
    if (!region) return rects;
    // The first call, without a buffer, only asks for the size in bytes; the second fills the
    // buffer and must report the same size.
    const DWORD size = GetRegionData(region, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER)) return rects;
    std::vector<uint8_t> data(size);
    auto* header = reinterpret_cast<RGNDATA*>(data.data());
    if (GetRegionData(region, size, header) != size) return rects;
    // The rectangles follow the header inside data, so this pointer is valid only as long as the
    // vector is.
    const auto* list = reinterpret_cast<const RECT*>(header->Buffer);
    rects.reserve(header->rdh.nCount);
    for (DWORD i = 0; i < header->rdh.nCount; ++i) {
        rects.push_back(PictureRect{list[i].left, list[i].top, list[i].right, list[i].bottom});
    }
    return rects;
}
