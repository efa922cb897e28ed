// Object capture: windows, controls and open menus picked by pointing on the frozen screen
// (several with Ctrl, or everything but them with Tab), cut from the frozen copy with their
// outlines.
#pragma once

#include <windows.h>

#include "capture/frozen_screen_win.h"
#include "capture/snapshot_controller.h"

// Runs the selection; true when something was picked and result holds it.
bool CaptureObject(CaptureResult& result);
