// The windows of the foreground application, as an Application capture takes them.
#pragma once

#include <windows.h>

#include "capture/app_window_list.h"

// The visible top-level windows of target's application on the current desktop, top of the
// z-order first, target always among them.
AppWindowList BuildAppWindowList(HWND target);

inline HWND WindowFromId(WindowId id) { return reinterpret_cast<HWND>(id); }
inline WindowId IdOfWindow(HWND window) { return reinterpret_cast<WindowId>(window); }
