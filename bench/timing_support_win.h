// What the Windows timing programs share: a millisecond clock and the 3840 x 2160
// screenshot-like capture as the capture engine leaves it (a device-dependent bitmap).
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/win32_handles.h"
#include "bench/screenshot_picture.h"

namespace timing {

constexpr int32_t kWidth = 3840;
constexpr int32_t kHeight = 2160;

inline double Now() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

inline unique_hbitmap MakeCapture() {
    ScreenshotPicture picture = MakeScreenshotPicture(kWidth, kHeight);
    WindowDc screen(nullptr);
    unique_hbitmap bitmap(CreateCompatibleBitmap(screen.get(), kWidth, kHeight));
    if (!bitmap) return bitmap;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = kHeight;  // the picture's rows are bottom-up too
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBits(screen.get(), bitmap.get(), 0, kHeight, picture.view.bits, &info, DIB_RGB_COLORS);
    return bitmap;
}

}  // namespace timing
