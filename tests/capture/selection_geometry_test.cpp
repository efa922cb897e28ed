// Geometry both selection modes share: pointer steps by keyboard, the helper window keeping
// out of the pointer's way, and the part of the frozen copy the magnifier shows.
#include "capture/selection_geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One string per rectangle, so a failed comparison prints both sides in full; two strings match
// only when all four edges do.
std::string Text(const ScreenRect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

TEST(SelectionGeometry, KeyboardStepsStayOnTheFrozenCopy) {
    struct StepCase {
        SelectionPoint from;
        ArrowKey key;
        int32_t step;
        SelectionPoint to;
    };
    // On a 1600 x 1200 copy x ends at 1599 and y at 1199, and a longer step is cut there: 1595 +
    // 10 gives 1599. The last case starts outside on both axes: INT32_MAX + 10 does not fit in 32
    // bits, so the sum must not wrap, and y must return to 0 although the key moves only x.
    const StepCase cases[] = {
        {{5, 5}, ArrowKey::Left, 1, {4, 5}},        {{0, 5}, ArrowKey::Left, 1, {0, 5}},
        {{5, 5}, ArrowKey::Left, 10, {0, 5}},       {{5, 5}, ArrowKey::Up, 10, {5, 0}},
        {{1595, 5}, ArrowKey::Right, 10, {1599, 5}}, {{1599, 5}, ArrowKey::Right, 1, {1599, 5}},
        {{5, 1199}, ArrowKey::Down, 1, {5, 1199}},  {{5, 1190}, ArrowKey::Down, 10, {5, 1199}},
        {{INT32_MAX, INT32_MIN}, ArrowKey::Right, 10, {1599, 0}},
    };
    for (const StepCase& c : cases) {
        const SelectionPoint to = StepPointer(c.from, c.key, c.step, 1600, 1200);
        EXPECT_EQ(c.to, to) << "from (" << c.from.x << ", " << c.from.y << ") by " << c.step << ": got (" << to.x
                            << ", " << to.y << ")";
    }
}

TEST(SelectionGeometry, HelperWindowJumpsAwayFromThePointer) {
    struct PlaceCase {
        const char* name;
        ScreenRect window;
        ScreenRect monitor;
        SelectionPoint pointer;
        ScreenRect placed;
    };
    const ScreenRect monitor{0, 0, 1600, 1200};
    const ScreenRect atLeft{20, 20, 220, 120};
    const ScreenRect atRight{1380, 20, 1580, 120};
    // The 200 x 100 window keeps 20 pixels from the monitor's edges, so its right-hand place
    // starts at 1600 - 20 - 200 = 1380 and its lower one at 1200 - 20 - 100 = 1080. Each axis is
    // judged alone: a pointer at (100, 600) is far below the window but within its columns, so the
    // window moves sideways only.
    const PlaceCase cases[] = {
        {"far away: stays", atLeft, monitor, {800, 600}, atLeft},
        {"pointer in the left band: to the right edge", atLeft, monitor, {100, 600}, atRight},
        {"20 pixels right of the window: still jumps", atLeft, monitor, {239, 600}, atRight},
        {"21 pixels right of it: stays", atLeft, monitor, {240, 600}, atLeft},
        {"at the right edge, pointer at the left: stays", atRight, monitor, {100, 600}, atRight},
        {"at the right edge, pointer in the right band: back to the left", atRight, monitor, {1361, 600}, atLeft},
        {"at the right edge, pointer just outside the band: stays", atRight, monitor, {1360, 600}, atRight},
        {"pointer in the top band: to the bottom edge", atLeft, monitor, {800, 100}, ScreenRect{20, 1080, 220, 1180}},
        {"pointer in the top-left corner: both", atLeft, monitor, {100, 100}, ScreenRect{1380, 1080, 1580, 1180}},
        {"a monitor right of the primary", ScreenRect{1620, 20, 1820, 120}, ScreenRect{1600, 0, 3200, 1200}, {1700, 600},
         ScreenRect{2980, 20, 3180, 120}},
    };
    for (const PlaceCase& c : cases) {
        EXPECT_EQ(Text(c.placed), Text(PlaceHelperWindow(c.window, c.monitor, c.pointer))) << c.name;
    }
    // Home is 20 pixels in from the given monitor's own corner, so its left edge of 1600 counts.
    EXPECT_EQ((SelectionPoint{1620, 20}), HelperHomeOn(ScreenRect{1600, 0, 3200, 1200}));
}

// The pointer's pixel is always the 6 x 6 block at (79, 79), also at the copy's corners;
// what lies beyond the copy stays background.
TEST(SelectionGeometry, MagnifierShowsThePointersPixelAtTheCentre) {
    struct MagnifierCase {
        SelectionPoint pointer;
        ScreenRect source;
        ScreenRect destination;
    };
    // Away from the edges, 13 pixels on either side of the pointer are copied, 27 in all, giving
    // 162 after zooming. With the pointer at x = 5 the source would start at -8; those 8 pixels
    // are cut and the destination starts at 1 + 8 * 6 = 49.
    const MagnifierCase cases[] = {
        {{100, 100}, {87, 87, 114, 114}, {1, 1, 163, 163}},
        {{0, 0}, {0, 0, 14, 14}, {79, 79, 163, 163}},
        {{1599, 1199}, {1586, 1186, 1600, 1200}, {1, 1, 85, 85}},
        {{5, 1195}, {0, 1182, 19, 1200}, {49, 1, 163, 109}},
        {{1600, 1200}, {1587, 1187, 1600, 1200}, {1, 1, 79, 79}},
    };
    for (const MagnifierCase& c : cases) {
        const MagnifierCopy copy = MagnifierCopyFor(c.pointer, 1600, 1200);
        EXPECT_EQ(Text(c.source), Text(copy.source)) << "pointer " << c.pointer.x << ", " << c.pointer.y;
        EXPECT_EQ(Text(c.destination), Text(copy.destination)) << "pointer " << c.pointer.x << ", " << c.pointer.y;
        EXPECT_EQ(copy.source.width() * kMagnifierZoom, copy.destination.width());
        // The pointer at (1600, 1200) is one past the last pixel, so there is no pixel to find on
        // the centre block.
        if (c.pointer.x < 1600 && c.pointer.y < 1200) {
            // The pointer's pixel lands on the centre block.
            EXPECT_EQ(79, copy.destination.left + (c.pointer.x - copy.source.left) * kMagnifierZoom);
            EXPECT_EQ(79, copy.destination.top + (c.pointer.y - copy.source.top) * kMagnifierZoom);
        }
    }
    // A copy without any size must give an empty source.
    EXPECT_TRUE(MagnifierCopyFor({5, 5}, 0, 0).source.empty());
}

}  // namespace
