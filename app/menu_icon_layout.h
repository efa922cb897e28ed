// Where the owner-drawn menu icons go (the classic look and the styled look before Vista
// level): the menu asks the owner for the size of each item's callback bitmap and then hands it
// the rectangle it reserved for that bitmap, right of the check-mark column; the icon is drawn
// further left, over the check-mark column, which items with icons do not use.
#pragma once

#include <cstdint>

inline constexpr int32_t kMenuIconSize = 16;

struct MenuIconSpot {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const MenuIconSpot&, const MenuIconSpot&) = default;
};

// The answer to the measuring of a callback bitmap: the width the menu passed plus the room
// the icon needs beside the check-mark column, at least 18 pixels high.
void MeasureMenuIconRoom(uint32_t& width, uint32_t& height);

// The icon's top-left corner for the reserved rectangle (left, top)-(right, bottom), in the
// drawing context's coordinates: 15 pixels left of the rectangle and vertically centred. Some
// menus give the rectangle relative to the item (the context's origin at the item's corner),
// so the rectangle can start less than 15 pixels from the origin; the icon then starts at the
// origin, the item's own left edge, and still ends before the text that follows the rectangle.
MenuIconSpot MenuIconPosition(int32_t left, int32_t top, int32_t bottom);
