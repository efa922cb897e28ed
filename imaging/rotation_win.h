// The rotate effect's drawing: the finished canvas turned by the rotation through the drawing
// library's world transform onto a new picture of the turned canvas's bounding box. The
// opened-up corners are BgColor on Bgr24 and transparent on Bgra32.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "imaging/snapshot_image_win.h"

// Consumes canvas and returns the turned picture in the same format; nothing when the turned
// size has a side below 1 pixel or the picture or its drawing surface cannot be made. resized
// says whether the content was drawn at another size than the source's: only then is
// interpolation (a drawing-library interpolation mode) used, else the library's default.
// rowsBelow more rows, cleared like the corners, are added below the turned picture when
// memory allows, so that the reflection can be built in place instead of in a copy; without
// the room the picture comes back at its turned height.
std::unique_ptr<Snapshot> RotateSnapshot(std::unique_ptr<Snapshot> canvas, float cosR, float sinR, uint32_t bgColor,
                                         bool resized, int32_t interpolation, int32_t rowsBelow = 0);
