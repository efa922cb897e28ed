/*
 * Walks the pixel bytes of a view row by row to test, fill, mask or copy them. Passes where the
 * position of a pixel does not matter go through MemoryRow in memory order, while those that take
 * picture coordinates go through PictureRow, which counts from the top. The alpha passes do
 * nothing on a view that is empty or not Bgra32; clearing, filling and copying also accept the
 * other format. SaveAlpha and RestoreAlpha form a pair around drawing that disturbs alpha, and
 * share one walk so that their buffer offsets agree.
 */
#include "imaging/alpha_passes.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsBgra32(const PixelView& view) { return !view.empty() && view.format == SnapshotFormat::Bgra32; }

// Shared walk of SaveAlpha and RestoreAlpha: calls visit(alpha byte, buffer offset) for each
// pixel of rect inside the picture.
template <typename Visit>
void ForEachAlphaInRect(const PixelView& view, const PictureRect& rect, Visit visit) {
    if (!IsBgra32(view)) return;
    const PictureRect inside = ClipToPicture(rect, view.width, view.height);
    if (inside.right <= inside.left || inside.bottom <= inside.top) return;
    // The buffer stride comes from the unclipped rectangle, so clipping shifts no offsets. For a
    // rectangle from (-2, -1) with right edge 3 the stride is 5, and picture pixel (0, 0) lands at
    // (0 + 1) * 5 + (0 + 2) = 7.
    const int64_t bufferStride = static_cast<int64_t>(rect.right) - rect.left;
    for (int32_t y = inside.top; y < inside.bottom; ++y) {
        uint8_t* alpha = view.PictureRow(y) + static_cast<ptrdiff_t>(inside.left) * 4 + 3;
        int64_t offset = (static_cast<int64_t>(y) - rect.top) * bufferStride + (inside.left - static_cast<int64_t>(rect.left));
        // The alpha byte is handed over as an lvalue, so the same walk serves a visitor that reads
        // it and one that writes it.
        for (int32_t x = inside.left; x < inside.right; ++x, alpha += 4, ++offset) visit(*alpha, offset);
    }
}

}  // namespace

bool AnyPixelNotEmpty(const PixelView& view) {
    if (!IsBgra32(view)) return false;
    for (int32_t row = 0; row < view.height; ++row) {
        const uint8_t* pixel = view.MemoryRow(row);
        for (int32_t x = 0; x < view.width; ++x, pixel += 4) {
            if (IsPixelNotEmpty(ReadPixel32(pixel))) return true;
        }
    }
    return false;
}

bool AnyPixelTransparent(const PixelView& view) {
    if (!IsBgra32(view)) return false;
    for (int32_t row = 0; row < view.height; ++row) {
        const uint8_t* pixel = view.MemoryRow(row);
        for (int32_t x = 0; x < view.width; ++x, pixel += 4) {
            if (pixel[3] != 0xFF) return true;
        }
    }
    return false;
}

void ClearPixels(const PixelView& view) {
    if (view.empty()) return;
    std::memset(view.bits, 0, static_cast<size_t>(view.stride) * static_cast<size_t>(view.height));
}

void FillPixels(const PixelView& view, uint32_t value) {
    if (view.empty()) return;
    const int bytesPerPixel = BytesPerPixel(view.format);
    uint8_t pattern[4];
    // The bytes lie in the order blue, green, red, alpha, so copying only the first three for
    // Bgr24 drops just the alpha.
    WritePixel32(pattern, value);
    uint8_t* first = view.MemoryRow(0);
    for (int32_t x = 0; x < view.width; ++x) std::memcpy(first + x * bytesPerPixel, pattern, bytesPerPixel);
    const size_t rowBytes = static_cast<size_t>(view.width) * bytesPerPixel;
    // The finished first row is the template for the rest; rowBytes leaves out the fill bytes at
    // the row end.
    for (int32_t row = 1; row < view.height; ++row) std::memcpy(view.MemoryRow(row), first, rowBytes);
}

// A rectangle wholly outside comes back inverted rather than zeroed: 120 to 150 in a picture 100
// wide gives left 120 and right 100. Test right <= left and bottom <= top before computing a size
// from it.
PictureRect ClipToPicture(const PictureRect& rect, int32_t width, int32_t height) {
    PictureRect inside;
    inside.left = std::max(rect.left, 0);
    inside.top = std::max(rect.top, 0);
    inside.right = std::min(rect.right, width);
    inside.bottom = std::min(rect.bottom, height);
    return inside;
}

void SaveAlpha(const PixelView& view, const PictureRect& rect, uint8_t* buffer) {
    if (buffer == nullptr) return;
    ForEachAlphaInRect(view, rect, [buffer](uint8_t& alpha, int64_t offset) { buffer[offset] = alpha; });
}

// Needs the rectangle given to SaveAlpha and a picture of the same size. Buffer entries for pixels
// outside the picture are not written by the save, and under that condition are not read here
// either.
void RestoreAlpha(const PixelView& view, const PictureRect& rect, const uint8_t* buffer) {
    if (buffer == nullptr) return;
    ForEachAlphaInRect(view, rect, [buffer](uint8_t& alpha, int64_t offset) { alpha = buffer[offset]; });
}

bool ApplyIconMask(const PixelView& picture, const PixelView& mask) {
    if (!IsBgra32(picture) || !IsBgra32(mask)) return false;
    // Both checks come before the first write, so a false result leaves the picture as it was.
    if (picture.width != mask.width || picture.height != mask.height) return false;
    for (int32_t row = 0; row < picture.height; ++row) {
        uint8_t* pixel = picture.MemoryRow(row);
        const uint8_t* maskPixel = mask.MemoryRow(row);
        for (int32_t x = 0; x < picture.width; ++x, pixel += 4, maskPixel += 4) {
            // All four mask bytes count, alpha included: a black mask pixel with alpha 255 is
            // non-zero and clears the picture pixel.
            if (ReadPixel32(maskPixel) != 0) {
                WritePixel32(pixel, 0);
            } else {
                pixel[3] = 255;
            }
        }
    }
    return true;
}

bool CopyRowsTopDown(const PixelView& view, uint8_t* destination, int64_t destinationStride) {
    if (view.empty() || destination == nullptr) return false;
    const int64_t rowBytes = static_cast<int64_t>(view.width) * BytesPerPixel(view.format);
    // The view's own stride is tested too, because rowBytes bytes are read from each of its rows.
    if (destinationStride < rowBytes || view.stride < rowBytes) return false;
    for (int32_t y = 0; y < view.height; ++y) {
        std::memcpy(destination + y * destinationStride, view.PictureRow(y), static_cast<size_t>(rowBytes));
    }
    return true;
}

void MakeOpaque(const PixelView& view) {
    if (!IsBgra32(view)) return;
    for (int32_t row = 0; row < view.height; ++row) {
        uint8_t* alpha = view.MemoryRow(row) + 3;
        for (int32_t x = 0; x < view.width; ++x, alpha += 4) *alpha = 255;
    }
}

bool CopySourceIntoRects(const PixelView& canvas, const PixelView& source, const PictureRect* rects, size_t count,
                         int32_t offsetX, int32_t offsetY) {
    if (canvas.empty() || source.empty() || canvas.format != source.format || (count > 0 && rects == nullptr)) {
        return false;
    }
    const int bytesPerPixel = BytesPerPixel(canvas.format);
    // Summed in 64 bits, since an offset near the int limit plus the source width would overflow
    // 32.
    const int64_t placedRight = static_cast<int64_t>(offsetX) + source.width;
    const int64_t placedBottom = static_cast<int64_t>(offsetY) + source.height;
    for (size_t i = 0; i < count; ++i) {
        // The overlap starts at the greatest of the three left edges and ends at the least of the
        // three right edges. A rectangle from 10 to 60 with a source 50 wide at offset 30 on a
        // canvas 100 wide gives 30 to 60, filled from source columns 0 to 29.
        const int64_t left = std::max<int64_t>({rects[i].left, 0, offsetX});
        const int64_t top = std::max<int64_t>({rects[i].top, 0, offsetY});
        const int64_t right = std::min<int64_t>({rects[i].right, canvas.width, placedRight});
        const int64_t bottom = std::min<int64_t>({rects[i].bottom, canvas.height, placedBottom});
        // A rectangle without overlap is skipped and the others still go through; the result stays
        // true, as it does for a count of 0.
        if (right <= left || bottom <= top) continue;
        const size_t rowBytes = static_cast<size_t>(right - left) * bytesPerPixel;
        for (int64_t y = top; y < bottom; ++y) {
            uint8_t* target = canvas.PictureRow(static_cast<int32_t>(y)) + left * bytesPerPixel;
            const uint8_t* from =
                source.PictureRow(static_cast<int32_t>(y - offsetY)) + (left - offsetX) * bytesPerPixel;
            std::memcpy(target, from, rowBytes);
            if (canvas.format == SnapshotFormat::Bgra32) {
                // The row copy brought the source's fourth byte along, so alpha has to be set
                // after it.
                for (int64_t x = 0; x < right - left; ++x) target[x * 4 + 3] = 255;
            }
        }
    }
    return true;
}
