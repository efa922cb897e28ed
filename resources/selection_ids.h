// Ids of the object and region selection windows (resources/selection.rc): the full-screen
// selection dialogs, their helper windows, the crosshair cursor, the keys of accelerator
// table 501 and the context menus. Control texts are string control id + 20000; the menu
// items carry the ids of their texts. Usable from resource scripts, so only preprocessor
// definitions here.
#pragma once

#define IDD_REGION_SELECTION 160
#define IDD_REGION_HINT 161
#define IDD_OBJECT_SELECTION 162
#define IDD_OBJECT_INFO 163

#define IDM_REGION_MENU 160
#define IDM_OBJECT_MENU 162

#define IDCUR_CROSSHAIR 211
#define IDA_SELECTION 501

// The region hint window (161).
#define IDC_HINT_TEXT 4001
#define IDC_HINT_POSITION 4002
#define IDC_HINT_X_LABEL 4003
#define IDC_HINT_Y_LABEL 4004
#define IDC_HINT_SIZE 4005
#define IDC_HINT_WIDTH_LABEL 4006
#define IDC_HINT_HEIGHT_LABEL 4007
#define IDC_HINT_HEIGHT 4094
#define IDC_HINT_WIDTH 4095
#define IDC_HINT_Y 4096
#define IDC_HINT_X 4097
#define IDC_HINT_SEPARATOR 4098
#define IDC_HINT_MAGNIFIER 4099

// The object information window (163).
#define IDC_INFO_TEXT 4201
#define IDC_INFO_TITLE_LABEL 4202
#define IDC_INFO_CLASS_LABEL 4203
#define IDC_INFO_PROCESS_LABEL 4204
#define IDC_INFO_PROCESS 4293
#define IDC_INFO_CLASS 4295
#define IDC_INFO_TITLE 4296
#define IDC_INFO_SEPARATOR 4298

// Commands of accelerator table 501, shared by both selection modes.
#define IDK_LEFT 40001
#define IDK_RIGHT 40002
#define IDK_UP 40003
#define IDK_DOWN 40004
#define IDK_TAB 40005
#define IDK_CTRL_LEFT 40006
#define IDK_CTRL_RIGHT 40007
#define IDK_CTRL_UP 40008
#define IDK_CTRL_DOWN 40009
#define IDK_SPACE 40013
#define IDK_BACKSPACE 40018
#define IDK_DELETE 40019
#define IDK_F1 40021
#define IDK_ALT_UP 40023
#define IDK_ALT_DOWN 40024
#define IDK_ALT_LEFT 40025
#define IDK_ALT_RIGHT 40026
#define IDK_CTRL_ALT_UP 40027
#define IDK_CTRL_ALT_DOWN 40028
#define IDK_CTRL_ALT_LEFT 40029
#define IDK_CTRL_ALT_RIGHT 40030
