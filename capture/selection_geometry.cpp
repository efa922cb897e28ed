/*
 * Pure arithmetic on points and rectangles for the selection: where the pointer lands after a key
 * step, where the helper window jumps and which pixels the magnifier enlarges. Nothing is
 * remembered between calls, so the caller passes the current pointer, window and sizes each time
 * and applies the returned value itself. Pointer steps and the magnifier work from the size of the
 * frozen copy, while the helper window is placed relative to one monitor.
 */
#include "capture/selection_geometry.h"

#include <algorithm>

// The half-open test gives an edge shared by two adjoining rectangles to the right or lower one
// only, and an empty or inverted rectangle holds no point.
bool ContainsPoint(const ScreenRect& rect, SelectionPoint point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

SelectionPoint StepPointer(SelectionPoint pointer, ArrowKey key, int32_t step, int32_t width, int32_t height) {
    // 64 bits: a pointer given from outside may lie anywhere, the step is small.
    int64_t x = pointer.x;
    int64_t y = pointer.y;
    switch (key) {
        case ArrowKey::Left: x -= step; break;
        case ArrowKey::Right: x += step; break;
        case ArrowKey::Up: y -= step; break;
        case ArrowKey::Down: y += step; break;
    }
    // A width of 0 would make the upper bound -1, and std::clamp needs its low bound not above its
    // high one; the floor of 0 keeps the call valid.
    const int64_t lastX = std::max<int64_t>(0, int64_t{width} - 1);
    const int64_t lastY = std::max<int64_t>(0, int64_t{height} - 1);
    return SelectionPoint{static_cast<int32_t>(std::clamp<int64_t>(x, 0, lastX)),
                          static_cast<int32_t>(std::clamp<int64_t>(y, 0, lastY))};
}

// The same corner PlaceHelperWindow returns to, so a window placed here already sits where its
// jumps expect it.
SelectionPoint HelperHomeOn(const ScreenRect& monitor) {
    return SelectionPoint{monitor.left + kHelperMargin, monitor.top + kHelperMargin};
}

ScreenRect PlaceHelperWindow(const ScreenRect& window, const ScreenRect& monitor, SelectionPoint pointer) {
    const int64_t w = window.width();
    const int64_t h = window.height();
    const int64_t x = pointer.x;
    const int64_t y = pointer.y;
    int64_t left = window.left;
    int64_t top = window.top;
    // The pointer near the left band chases the window to the right edge, near the right
    // band back to the left edge; the same for the top and bottom.
    if (x < monitor.left + w + 2 * kHelperMargin) {
        // On a monitor 0 to 1000 wide, a 200 wide window at 20 jumps once x is below 240, to 1000
        // - 20 - 200 = 780. It returns to 20 when x exceeds 760. With the window already at the
        // right, the same left comes out again, so repeated calls do not make it flicker.
        if (x < int64_t{window.right} + kHelperMargin) left = int64_t{monitor.right} - kHelperMargin - w;
    } else if (x > monitor.right - w - 2 * kHelperMargin && x > int64_t{window.left} - kHelperMargin) {
        left = int64_t{monitor.left} + kHelperMargin;
    }
    // Decided without regard to the horizontal result, so a pointer near a corner can move the
    // window on both axes at once.
    if (y < monitor.top + h + 2 * kHelperMargin) {
        if (y < int64_t{window.bottom} + kHelperMargin) top = int64_t{monitor.bottom} - kHelperMargin - h;
    } else if (y > monitor.bottom - h - 2 * kHelperMargin && y > int64_t{window.top} - kHelperMargin) {
        top = int64_t{monitor.top} + kHelperMargin;
    }
    const auto hold = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return ScreenRect{hold(left), hold(top), hold(left + w), hold(top + h)};
}

MagnifierCopy MagnifierCopyFor(SelectionPoint pointer, int32_t width, int32_t height) {
    const int32_t px = std::clamp(pointer.x, 0, std::max(0, width));
    const int32_t py = std::clamp(pointer.y, 0, std::max(0, height));
    // The uncut neighbourhood's first pixel, negative near the left edge; the destination is
    // measured from it.
    const int32_t firstX = px - kMagnifierReach;
    const int32_t firstY = py - kMagnifierReach;
    MagnifierCopy copy;
    copy.source = ScreenRect{std::max(0, firstX), std::max(0, firstY), std::min(width, px + kMagnifierReach + 1),
                             std::min(height, py + kMagnifierReach + 1)};
    if (copy.source.empty()) return MagnifierCopy();
    // The offset keeps the pointer's pixel in place when the source is cut. For x = 5, firstX is
    // -8 and the source starts at 0, so the destination starts at 1 + 8 * 6 = 49 and pixel 5 still
    // lands at 1 + 13 * 6 = 79.
    copy.destination = ScreenRect{kMagnifierInset + (copy.source.left - firstX) * kMagnifierZoom,
                                  kMagnifierInset + (copy.source.top - firstY) * kMagnifierZoom,
                                  kMagnifierInset + (copy.source.right - firstX) * kMagnifierZoom,
                                  kMagnifierInset + (copy.source.bottom - firstY) * kMagnifierZoom};
    return copy;
}
