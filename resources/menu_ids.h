// Menu and accelerator resources of the main window (resources/menus.rc,
// resources/accelerators.rc). Usable from resource scripts, so only preprocessor definitions.
#pragma once

#define IDM_PREVIEW_MENU 110
#define IDM_MODE_MENU 111
#define IDM_TRAY_MENU 112
#define IDM_MAIN_MENU 113
#define IDR_MAIN_ACCELERATORS 500
