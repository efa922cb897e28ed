// Region capture: a free rectangle, rounded rectangle or ellipse (or a combination of them)
// picked on the frozen screen in a full-screen dialog, cut from the frozen copy.
#pragma once

#include <windows.h>

#include "capture/frozen_screen_win.h"
#include "capture/region_selection.h"
#include "capture/snapshot_controller.h"

// Runs the selection; true when a region was chosen and result holds it. The stored size
// and position follow the selection whatever it returned.
bool CaptureRegion(CaptureResult& result);

// The selection window alone, over a frozen copy the caller made (frozen: its DC, selection
// coordinates): shown modeless, so that the window tests and the timing program can feed it
// messages and watch what it draws. It never ends itself; a finishing or cancelling input
// only records its result. Close it with CloseRegionSelectionWindow.
HWND OpenRegionSelectionWindow(HDC frozen, const RECT& virtualScreen, const RegionOptions& options);
void CloseRegionSelectionWindow();
// The open window's selection, its result (-1 while none), what it drew, its hint window.
const RegionSelection* OpenRegionSelection();
int OpenRegionSelectionResult();
SelectionDrawStats* OpenRegionDrawStats();
HWND OpenRegionHintWindow();
