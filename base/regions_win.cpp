/*
 * Copies regions through their raw data: MoveRegion only builds a translation matrix and leaves
 * the work to TransformRegion.
 */
#include "base/regions_win.h"

#include <cstdint>
#include <vector>

unique_hrgn TransformRegion(HRGN region, const XFORM& transform) {
    if (!region) return unique_hrgn();
    // The first call only asks for the byte count; the second must fill exactly that many.
    const DWORD size = GetRegionData(region, 0, nullptr);
    if (size == 0) return unique_hrgn();
    std::vector<uint8_t> data(size);
    auto* header = reinterpret_cast<RGNDATA*>(data.data());
    if (GetRegionData(region, size, header) != size) return unique_hrgn();
    return unique_hrgn(ExtCreateRegion(&transform, size, header));
}

unique_hrgn MoveRegion(HRGN region, int dx, int dy) {
    XFORM translation = {};
    // Unit scale keeps the size: with dx 10 and dy -5, a rectangle (0, 0, 20, 20) becomes (10, -5,
    // 30, 15).
    translation.eM11 = 1.0f;
    translation.eM22 = 1.0f;
    translation.eDx = static_cast<FLOAT>(dx);
    translation.eDy = static_cast<FLOAT>(dy);
    return TransformRegion(region, translation);
}
