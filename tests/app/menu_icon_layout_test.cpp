#include "app/menu_icon_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuIconLayout, MeasuringAddsTheIconRoomAndAMinimumHeight) {
    const struct {
        uint32_t width, height, expectedWidth, expectedHeight;
    } cases[] = {
        {0, 0, 7, 18},     // a menu that passes nothing in gets the room alone
        {40, 17, 47, 18},  // lower than an icon with its margin
        {40, 18, 47, 18},
        {40, 24, 47, 24},  // a taller item keeps its height
    };
    for (const auto& c : cases) {
        uint32_t width = c.width;
        uint32_t height = c.height;
        MeasureMenuIconRoom(width, height);
        EXPECT_EQ(c.expectedWidth, width) << c.width << " x " << c.height;
        EXPECT_EQ(c.expectedHeight, height) << c.width << " x " << c.height;
    }
}

TEST(MenuIconLayout, TheIconSitsLeftOfTheRoomAndNeverBeforeTheOrigin) {
    const struct {
        int32_t left, top, bottom;
        MenuIconSpot expected;
    } cases[] = {
        // The rectangle in the menu window's coordinates, right of the check-mark column.
        {20, 40, 58, {5, 41}},
        {16, 0, 18, {1, 1}},
        // Relative to the item: the room starts right after the check-mark column (4 pixels of
        // margin and an 11-pixel check mark); the icon starts at the item's edge, not in the
        // room, where it would cover the first letters of the text.
        {15, 1, 19, {0, 2}},
        {2, 1, 19, {0, 2}},
        {0, 0, 16, {0, 0}},
        // An item lower than the icon: centred, reaching above the rectangle.
        {20, 10, 22, {5, 8}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, MenuIconPosition(c.left, c.top, c.bottom)) << c.left << ", " << c.top << ", " << c.bottom;
    }
}

}  // namespace
