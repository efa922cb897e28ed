// The main window's timers, named once. Each is single-shot unless its handler says otherwise.
#pragma once

#include <windows.h>

// Shows the window (or not) once the message loop runs, after the initialisation.
constexpr UINT_PTR kPostInitTimer = 0xBADABAB;
// The capture after the hide delay, and the countdown before a delayed capture.
constexpr UINT_PTR kCaptureTimer = 432;
constexpr UINT_PTR kCountdownTimer = 433;
// The preview render after the window stopped changing size.
constexpr UINT_PTR kPreviewResizeTimer = 543;
// The automatic output (saving and copying) after a capture or a change.
constexpr UINT_PTR kAutoOutputTimer = 654;
// The periodic update check.
constexpr UINT_PTR kUpdateCheckTimer = 765;
