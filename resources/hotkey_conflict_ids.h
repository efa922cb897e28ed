// The hotkey conflict dialog (190). Usable from resource scripts, so only preprocessor
// definitions here.
#pragma once

#define IDD_HOTKEY_CONFLICT 190
#define IDC_HOTKEY_CONFLICT_OK 7001
#define IDC_HOTKEY_CONFLICT_TEXT 7002
#define IDC_HOTKEY_CONFLICT_DONT_SHOW 7003
#define IDC_HOTKEY_CONFLICT_LIST 7098
#define IDC_HOTKEY_CONFLICT_ICON 7099
