// Resource and control ids shared by the .rc files and the code. Usable from resource
// scripts, so only preprocessor definitions here.
#pragma once

#define IDW_SHUTTER 300

#include "icon_ids.h"
#include "main_window_ids.h"
#include "menu_ids.h"
