// The Advanced Capture Settings dialog (placeholder until it is built).
#include "settings_ui/advanced_capture_dialog_win.h"

bool RunAdvancedCaptureDialog(HWND, AdvancedCaptureCopy&) { return false; }
