// The preview pane's arithmetic: where the preview goes, the mixed text colour, and what a
// paint shows in each state.
#include "app/preview_pane.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%06X", value);
    return text;
}

TEST(PreviewPane, InnerRectLeavesTheFrame) {
    const PaneRect inner = PreviewInnerRect(PaneRect{10, 20, 210, 140});
    EXPECT_EQ(11, inner.left);
    EXPECT_EQ(21, inner.top);
    EXPECT_EQ(209, inner.right);
    EXPECT_EQ(139, inner.bottom);
}

// The inner rectangle of a 200 x 120 item is 198 x 118; 8 pixels on each side leave 182 x 102.
TEST(PreviewPane, PlacementTable) {
    const struct {
        PaneRect item;
        int32_t width, height;
        bool fits;
        int32_t left, top;
    } cases[] = {
        {{0, 0, 200, 120}, 100, 50, true, 50, 35},     // 1 + 8 + (182 - 100) / 2, 1 + 8 + (102 - 50) / 2
        {{0, 0, 200, 120}, 101, 51, true, 49, 34},     // odd spare rounds down
        {{0, 0, 200, 120}, 182, 102, true, 9, 9},      // exactly the room there is
        {{0, 0, 200, 120}, 183, 50, false, 0, 0},      // one pixel too wide
        {{0, 0, 200, 120}, 100, 103, false, 0, 0},     // one pixel too high
        {{10, 20, 210, 140}, 100, 50, true, 60, 55},   // the item's own position counts
        {{0, 0, 10, 10}, 1, 1, false, 0, 0},           // a pane smaller than its margins
        {{0, 0, 200, 120}, 0, 10, false, 0, 0},        // no picture
        {{0, 0, 200, 120}, 10, -3, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item.left << "," << c.item.top << "-" << c.item.right << ","
                                        << c.item.bottom << " preview " << c.width << " x " << c.height);
        int32_t left = 0;
        int32_t top = 0;
        ASSERT_EQ(c.fits, PlacePreview(PreviewInnerRect(c.item), c.width, c.height, left, top));
        if (!c.fits) continue;
        EXPECT_EQ(c.left, left);
        EXPECT_EQ(c.top, top);
    }
}

TEST(PreviewPane, TextColourTable) {
    const struct {
        uint32_t background, shadow;
        int32_t opacity;
        uint32_t expected;
    } cases[] = {
        {0xFFFFFF, 0x000000, 60, 0x666666},   // the defaults: 255 * 40 / 100 = 102
        {0xFFFFFF, 0x000000, 0, 0xFFFFFF},    // invisible: the background itself
        {0xFFFFFF, 0x000000, 100, 0x000000},
        {0xFFFFFF, 0x000000, 150, 0x000000},  // above 100 counts as 100
        {0xFFFFFF, 0x000000, -5, 0xFFFFFF},   // below 0 counts as 0
        // Each channel on its own: red (153 * 75 + 48 * 25) / 100 = 126, green 84, blue 42.
        {0x336699, 0x102030, 25, 0x2A547E},
        {0x000000, 0xFFFFFF, 33, 0x545454},   // 255 * 33 / 100 = 84.15
        {0xFF336699, 0xEE102030, 25, 0x2A547E},  // a stray high byte stays out
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(c.expected), Hex(PreviewTextColor(c.background, c.shadow, c.opacity)))
            << "background " << Hex(c.background) << " shadow " << Hex(c.shadow) << " opacity " << c.opacity;
    }
}

TEST(PreviewPane, PaintChoiceTable) {
    using P = PreviewPaint;
    const struct {
        bool lockTaken, resizePending, hasPreview, fits;
        PreviewPaint expected;
    } cases[] = {
        {false, false, true, true, P::BackgroundOnly},  // the worker renders: never wait
        {false, true, false, false, P::BackgroundOnly},
        {false, false, false, false, P::BackgroundOnly},
        {true, false, true, true, P::Picture},
        {true, false, true, false, P::BackgroundOnly},  // a preview that does not fit is not drawn
        {true, true, true, true, P::GeneratingText},    // resizing: the old preview is stale
        {true, true, false, false, P::GeneratingText},
        {true, false, false, false, P::EmptyText},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.expected),
                  static_cast<int>(ChoosePreviewPaint(c.lockTaken, c.resizePending, c.hasPreview, c.fits)))
            << "lock " << c.lockTaken << " pending " << c.resizePending << " preview " << c.hasPreview << " fits "
            << c.fits;
    }
}

}  // namespace
