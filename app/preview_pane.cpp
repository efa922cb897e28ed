/*
 * Pure arithmetic and decisions for painting the preview: the frame is taken off the item
 * rectangle, the picture is centred in the rest, and a final choice turns the painter's findings
 * into what gets drawn. Nothing is stored between calls.
 */
#include "app/preview_pane.h"

#include <algorithm>

namespace {

// Room kept free between the preview and the inner rectangle, on each side.
constexpr int32_t kPreviewMargin = 8;

}  // namespace

PaneRect PreviewInnerRect(const PaneRect& item) {
    return PaneRect{item.left + 1, item.top + 1, item.right - 1, item.bottom - 1};
}

bool PlacePreview(const PaneRect& inner, int32_t width, int32_t height, int32_t& left, int32_t& top) {
    // Widened to 64 bits before subtracting. For an inner width of 200 and a picture of 101, 83 is
    // spare and left becomes inner.left + 8 + 41.
    const int64_t spareWidth = static_cast<int64_t>(inner.width()) - 2 * kPreviewMargin - width;
    const int64_t spareHeight = static_cast<int64_t>(inner.height()) - 2 * kPreviewMargin - height;
    if (width < 1 || height < 1 || spareWidth < 0 || spareHeight < 0) return false;
    left = inner.left + kPreviewMargin + static_cast<int32_t>(spareWidth / 2);
    top = inner.top + kPreviewMargin + static_cast<int32_t>(spareHeight / 2);
    return true;
}

uint32_t PreviewTextColor(uint32_t bgColor, uint32_t shColor, int32_t shOpacity) {
    const uint32_t p = static_cast<uint32_t>(std::clamp(shOpacity, 0, 100));
    uint32_t mixed = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t background = bgColor >> shift & 0xFF;
        const uint32_t shadow = shColor >> shift & 0xFF;
        // Background 255 and shadow 0 at 30 per cent give 178, the fraction dropped.
        mixed |= (background * (100 - p) + shadow * p) / 100 << shift;
    }
    return mixed;
}

PreviewPaint ChoosePreviewPaint(bool lockTaken, bool resizePending, bool hasPreview, bool fits) {
    // Tested first, since without the lock the caller cannot look at the preview.
    if (!lockTaken) return PreviewPaint::BackgroundOnly;
    if (resizePending) return PreviewPaint::GeneratingText;
    if (!hasPreview) return PreviewPaint::EmptyText;
    return fits ? PreviewPaint::Picture : PreviewPaint::BackgroundOnly;
}
