// The Image Options dialog: transparency, 8-bit palette and JPEG quality of an options word.
// Opened by the Saving settings page and the tool editor.
#pragma once

#include <windows.h>

#include <cstdint>

// Modal over owner. On OK options becomes quality plus the two bits (every other bit
// cleared) and the result is true; Cancel leaves options alone.
bool ShowImageOptionsDialog(HWND owner, uint32_t& options);
