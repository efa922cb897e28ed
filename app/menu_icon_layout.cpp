/*
 * Does the arithmetic for owner-drawn menu icons: first the room to ask for, then the corner to
 * draw at.
 */
#include "app/menu_icon_layout.h"

namespace {
constexpr uint32_t kExtraWidth = 7;
constexpr uint32_t kMinimumHeight = 18;
constexpr int32_t kLeftOfRoom = 15;
}  // namespace

void MeasureMenuIconRoom(uint32_t& width, uint32_t& height) {
    width += kExtraWidth;
    if (height < kMinimumHeight) height = kMinimumHeight;
}

MenuIconSpot MenuIconPosition(int32_t left, int32_t top, int32_t bottom) {
    MenuIconSpot spot;
    spot.x = left > kLeftOfRoom ? left - kLeftOfRoom : 0;
    // From 0 to 22 this gives 3.
    spot.y = top + (bottom - top - kMenuIconSize) / 2;
    return spot;
}
