// Ids of the Save As dialog's extra row (resources/save_as.rc) and of the after-save
// command's error text. Control texts are string control id + 20000; the two depth texts are
// also the menu's. Usable from resource scripts, so only preprocessor definitions here.
#pragma once

#define IDD_SAVE_AS_EXTRA 120

#define IDC_SAVE_AS_DEPTH 3700
#define IDC_SAVE_AS_TRANSPARENCY 3702
#define IDM_SAVE_AS_8BPP 3710
#define IDM_SAVE_AS_24BPP 3711

#define IDS_SAVE_AS_8BPP 23700
#define IDS_SAVE_AS_24BPP 23701
#define IDS_SAVE_AS_TRANSPARENCY 23702
#define IDS_RUN_COMMAND_FAILED 32045
