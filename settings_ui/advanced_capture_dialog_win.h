// The Advanced Capture Settings dialog (106), opened from the Capture page.
#pragma once

#include <windows.h>

#include "settings_ui/advanced_capture_copy.h"

// Edits copy in a modal dialog over owner (the settings dialog); true on OK (copy changed as
// the user left it), false on Cancel (copy untouched).
bool RunAdvancedCaptureDialog(HWND owner, AdvancedCaptureCopy& copy);
