// The opaque backdrop slid under the captured windows for the instant of the screen copy
// while desktop composition is on, so that glass frames are composed over a plain colour
// instead of whatever lies behind them. The window belongs to a thread of its own that only
// pumps its messages; the capture places, shows and hides it from the main thread.
#pragma once

#include <windows.h>

#include "base/win32_handles.h"
#include "capture/app_window_list.h"

constexpr wchar_t kBackdropWindowClass[] = L"_Kq37__Vistrel_Background_";

bool RegisterBackdropWindowClass();
// Starts the backdrop's thread at Vista level, once per process; the window appears a moment
// later. False when there is no backdrop to be had.
bool StartBackdropThread();
// The backdrop window, or null while there is none.
HWND BackdropWindow();

// The backdrop's region for an Application capture of rectangle capture: each member's true
// rectangle widened by the margin, in the backdrop's own coordinates. Null on failure.
unique_hrgn BuildBackdropRegion(const AppWindowList& application, const RECT& capture);
// Shows the backdrop directly below insertAfter, covering capture and the margin around it,
// limited to region when one is given (the window then owns it). False without a backdrop.
bool ShowBackdrop(HWND insertAfter, const RECT& capture, unique_hrgn region);
// Hides the backdrop and drops its region.
void HideBackdrop();
