// Geometry shared by the two selection modes on the frozen screen: points in selection
// coordinates (the virtual screen's top-left is (0, 0), so a point is also a pixel of the
// frozen copy), keyboard steps of the pointer, where the helper window (object information,
// region hint) goes so that it stays out of the pointer's way, and which part of the frozen
// copy the magnifier enlarges.
#pragma once

#include <cstdint>

#include "capture/window_geometry.h"

struct SelectionPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const SelectionPoint&, const SelectionPoint&) = default;
};

// left <= x < right and top <= y < bottom, as PtInRect has it.
bool ContainsPoint(const ScreenRect& rect, SelectionPoint point);

enum class ArrowKey { Left, Right, Up, Down };

// The pointer moved by step pixels in the key's direction. It stays on the frozen copy: 0 up
// to the last column and row (width - 1, height - 1), where the system's pointer can still go.
SelectionPoint StepPointer(SelectionPoint pointer, ArrowKey key, int32_t step, int32_t width, int32_t height);

// The helper window keeps this far from the monitor's edges, and jumps to the other side
// when the pointer comes this close.
constexpr int32_t kHelperMargin = 20;

// Where the helper window goes on a monitor it has just been moved to.
SelectionPoint HelperHomeOn(const ScreenRect& monitor);
// The helper window's rectangle after the pointer moved to pointer: near the left (top) edge
// of monitor it jumps to the right (bottom) edge when the pointer comes within the margin of
// it, and back when the pointer comes near it on the other side. Unchanged otherwise.
ScreenRect PlaceHelperWindow(const ScreenRect& window, const ScreenRect& monitor, SelectionPoint pointer);

// The magnifier: a 164 x 164 picture showing the 27 x 27 pixels around the pointer 6 times
// enlarged, the pointer's pixel as the 6 x 6 block at (79, 79).
constexpr int32_t kMagnifierSize = 164;
constexpr int32_t kMagnifierReach = 13;  // pixels on each side of the pointer's
constexpr int32_t kMagnifierZoom = 6;
constexpr int32_t kMagnifierInset = 1;   // the frame around the enlarged pixels

// The part of the neighbourhood that lies on the frozen copy and where it goes in the
// picture; empty (the background alone) when nothing of it does.
struct MagnifierCopy {
    ScreenRect source;       // frozen-copy pixels
    ScreenRect destination;  // magnifier pixels, source enlarged by the zoom
    friend bool operator==(const MagnifierCopy&, const MagnifierCopy&) = default;
};
MagnifierCopy MagnifierCopyFor(SelectionPoint pointer, int32_t width, int32_t height);
