#include "output/print_geometry.h"

#include <algorithm>

namespace {

// Products of page sizes, margins and picture sizes overflow 32 bits for settings files with
// large values; the results themselves always fit again.
int32_t ScaleDown(int64_t value, int64_t numerator, int64_t denominator) {
    return static_cast<int32_t>(value * numerator / denominator);
}

int64_t NonNegative(int32_t margin) { return margin < 0 ? 0 : margin; }

}  // namespace

bool PrintableAreaOf(const PrinterPage& page, const PrintMargins& margins, PrintableArea& area) {
    area = PrintableArea();
    if (page.widthPixels <= 0 || page.heightPixels <= 0 || page.widthMm <= 0 || page.heightMm <= 0) return false;
    // Hundredths of a millimetre: pixels per hundredth = pixels / (millimetres * 100).
    const int64_t horizontal = int64_t{page.widthMm} * 100;
    const int64_t vertical = int64_t{page.heightMm} * 100;
    const int64_t left = page.widthPixels * NonNegative(margins.left) / horizontal;
    const int64_t top = page.heightPixels * NonNegative(margins.top) / vertical;
    const int64_t right = page.widthPixels * NonNegative(margins.right) / horizontal;
    const int64_t bottom = page.heightPixels * NonNegative(margins.bottom) / vertical;
    const int64_t width = page.widthPixels - left - right;
    const int64_t height = page.heightPixels - top - bottom;
    if (width <= 0 || height <= 0) return false;
    area.left = static_cast<int32_t>(left);
    area.top = static_cast<int32_t>(top);
    area.width = static_cast<int32_t>(width);
    area.height = static_cast<int32_t>(height);
    return true;
}

bool SizeOnPaper(int32_t pictureWidth, int32_t pictureHeight, int32_t screenDpiX, int32_t screenDpiY,
                 const PrinterPage& page, PictureSize& size) {
    size = PictureSize();
    if (screenDpiX <= 0 || screenDpiY <= 0 || page.dpiX <= 0 || page.dpiY <= 0) return false;
    const int64_t width = int64_t{page.dpiX} * pictureWidth / screenDpiX;
    const int64_t height = int64_t{page.dpiY} * pictureHeight / screenDpiY;
    // Larger than any page could be: both divided alike, which fitting then shrinks anyway.
    constexpr int64_t kLimit = INT32_MAX;
    const int64_t divisor = (std::max(width, height) - 1) / kLimit + 1;
    size.width = static_cast<int32_t>(width / divisor);
    size.height = static_cast<int32_t>(height / divisor);
    return true;
}

PictureSize FitIntoArea(PictureSize size, const PrintableArea& area) {
    if (size.width > area.width) {
        size.height = ScaleDown(size.height, area.width, size.width);
        size.width = area.width;
    }
    if (size.height > area.height) {
        size.width = ScaleDown(size.width, area.height, size.height);
        size.height = area.height;
    }
    return size;
}

bool PlacePictureOnPage(int32_t pictureWidth, int32_t pictureHeight, int32_t screenDpiX, int32_t screenDpiY,
                        const PrinterPage& page, const PrintMargins& margins, PicturePlacement& placement) {
    placement = PicturePlacement();
    if (pictureWidth <= 0 || pictureHeight <= 0) return false;
    PrintableArea area;
    PictureSize size;
    if (!PrintableAreaOf(page, margins, area) ||
        !SizeOnPaper(pictureWidth, pictureHeight, screenDpiX, screenDpiY, page, size)) {
        return false;
    }
    size = FitIntoArea(size, area);
    // Half the free width from the paper's edge, not from the margin: a narrow picture sits
    // nearer the middle of the paper than of the area, but never inside the left margin.
    placement.x = std::max((area.width - size.width) / 2, area.left);
    placement.y = area.top;
    placement.width = size.width;
    placement.height = size.height;
    return true;
}
