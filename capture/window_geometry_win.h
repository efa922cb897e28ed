// The rectangle a window really covers on the screen and its outline, for the window,
// application and object captures. Both read the active capture template
// (capture/capture_templates_win.h).
#pragma once

#include <windows.h>

#include "base/regions_win.h"
#include "base/win32_handles.h"
#include "capture/window_geometry.h"

// Whether desktop composition was on when the running capture started; the capture paths
// set it once per capture and the operations below read it (main thread only).
extern bool g_dwmComposition;

// The visible rectangle of window in screen coordinates; false, with an all-zero rectangle,
// when the window's rectangle cannot be read.
bool GetTrueWindowRect(HWND window, RECT& rect);
// The window's outline for a box of width x height at (0, 0), moved by (dx, dy); null when no
// region could be made.
unique_hrgn GetWindowShape(HWND window, int width, int height, int dx, int dy);
// The window's outline in the coordinates of a bitmap whose top-left is the capture's
// top-left, clipped to the bitmap; null when the window does not touch the capture or is gone.
unique_hrgn GetWindowShapeInCapture(HWND window, const RECT& capture);

inline ScreenRect ToScreenRect(const RECT& rect) {
    return ScreenRect{static_cast<int32_t>(rect.left), static_cast<int32_t>(rect.top), static_cast<int32_t>(rect.right),
                      static_cast<int32_t>(rect.bottom)};
}
inline RECT ToRect(const ScreenRect& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }
