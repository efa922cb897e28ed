// The countdown display: large digits floating over everything in the bottom-right corner of
// the primary monitor's work area while a delayed capture counts down. A layered, topmost,
// click-through window that never takes the focus.
#pragma once

#include <windows.h>

constexpr wchar_t kCountdownWindowClass[] = L"_Kq37__Vistrel_OnScreenDisplay_";
// The display hides itself when no new number came for this long.
constexpr UINT kCountdownDisplayTimeMs = 2000;
constexpr UINT_PTR kCountdownDisplayTimer = 1801;

// Makes the one display (destroying an earlier one first); false when its font, class or
// window cannot be made, and the countdown then runs without it.
bool CreateCountdownDisplay();
void DestroyCountdownDisplay();
// Shows seconds (redrawn, the 2-second display time restarted).
void ShowCountdown(int seconds);
// Hides the display at once if it is shown.
void HideCountdown();

// For tests: the display's window (null when there is none) and whether it is shown.
HWND CountdownWindow();
bool IsCountdownShown();
