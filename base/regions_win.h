// Regions moved and scaled as copies, for shapes that travel between coordinate systems (a
// window's outline into a capture, a capture's outline onto the effect canvas).
#pragma once

#include <windows.h>

#include "base/win32_handles.h"

// A new region made from region's data through transform; the source stays as it is. Null
// for a null or unreadable source.
unique_hrgn TransformRegion(HRGN region, const XFORM& transform);
// TransformRegion with a translation.
unique_hrgn MoveRegion(HRGN region, int dx, int dy);
