#include "imaging/drawing_library_win.h"

using namespace Gdiplus::DllExports;

unique_gpbitmap ImportBitmapHandle(HBITMAP bitmap) {
    Gdiplus::GpBitmap* picture = nullptr;
    if (!bitmap || GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &picture) != Gdiplus::Ok) return unique_gpbitmap();
    return unique_gpbitmap(picture);
}

unique_gpbitmap CreatePicture(int32_t width, int32_t height, Gdiplus::PixelFormat format) {
    Gdiplus::GpBitmap* picture = nullptr;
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
    const DWORD size = GetRegionData(region, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER)) return rects;
    std::vector<uint8_t> data(size);
    auto* header = reinterpret_cast<RGNDATA*>(data.data());
    if (GetRegionData(region, size, header) != size) return rects;
    const auto* list = reinterpret_cast<const RECT*>(header->Buffer);
    rects.reserve(header->rdh.nCount);
    for (DWORD i = 0; i < header->rdh.nCount; ++i) {
        rects.push_back(PictureRect{list[i].left, list[i].top, list[i].right, list[i].bottom});
    }
    return rects;
}
