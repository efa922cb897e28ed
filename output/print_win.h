// Printing the current picture: the default printer's settings, "Page S&etup...", the
// printer's drawing context with or without the print dialog, and the print command. Every
// dialog is owned by owner, the window the command came from. Failures are silent: a
// cancelled dialog, a failed render or a printer error end the command with nothing printed.
#pragma once

#include <windows.h>

#include "base/win32_handles.h"
#include "output/print_geometry.h"

// The device-mode and device-names blocks that the print dialogs take and hand back.
struct PrinterSetup {
    unique_hglobal devMode;
    unique_hglobal devNames;
    explicit operator bool() const { return devMode && devNames; }
};

// The default printer's settings, asked for without showing anything, with the orientation
// marked as set and set to landscape or portrait. Empty when there is no default printer.
PrinterSetup DefaultPrinterSetup(HWND owner, bool landscape);

// The page-setup dialog, centred over owner, on the margins and orientation of the settings;
// OK stores both there. True on OK.
bool PageSetupCommand(HWND owner);

// A drawing context for one page of one copy. withDialog: the print dialog on the default
// printer in the orientation of the settings, null unless the user chose Print; without it,
// the default printer as it is set up, null when there is none (nothing is shown then).
unique_hdc PrinterContext(HWND owner, bool withDialog);

// "&Print..." (withDialog) and Ctrl+Shift+P: the current picture with all effects, opaque, on
// one page at its size on screen, shrunk to the area inside the margins. True when the page
// and the document were finished.
bool PrintCommand(HWND owner, bool withDialog);

// The four PrintMargin* settings.
PrintMargins MarginsFromSettings();
// Whether a device-mode block says landscape (its orientation field marked as set).
bool DevModeIsLandscape(HGLOBAL devMode);
