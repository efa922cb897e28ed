// Dialog 100, the main window: control ids and the sizes its template gives the controls, in
// dialog units. The layout (app/main_window_layout.cpp) keeps these sizes and moves the
// controls; the template (resources/main_window.rc) is built from the same numbers, so the
// two cannot drift apart. Usable from resource scripts, so only preprocessor definitions here.
#pragma once

#define IDD_MAIN 100

#define IDC_NEW_SNAPSHOT 1000
#define IDC_SAVE 1001
#define IDC_CLOSE 1002
#define IDC_EFFECT_SHADOW 1010
#define IDC_EFFECT_REFLECTION 1011
#define IDC_EFFECT_CONTOUR 1012
#define IDC_EFFECT_ROTATE 1013
#define IDC_EFFECT_WATERMARK 1014
#define IDC_EFFECT_RESIZE 1015
#define IDC_SPLITTER 1094
#define IDC_PREVIEW_ARROW 1095
#define IDC_MODE_BUTTON 1096
#define IDC_SIZE_GRIP 1097
#define IDC_STATUS 1098
#define IDC_PREVIEW 1099
// Created in code, not in the template: the rebar's two bands.
#define IDC_MENU_BAR 1998
#define IDC_OPTIONS_TOOLBAR 1999

// The template's client size.
#define MAIN_DIALOG_CX 372
#define MAIN_DIALOG_CY 226

// The preview keeps its template left edge; its template top is where it starts without a rebar.
#define MAIN_PREVIEW_X 5
#define MAIN_PREVIEW_Y 7
#define MAIN_NEW_SNAPSHOT_CY 24
#define MAIN_MODE_BUTTON_CY 15
#define MAIN_EFFECT_BOX_CY 10
#define MAIN_SAVE_CX 60
#define MAIN_SAVE_CY 20
#define MAIN_CLOSE_CX 50
#define MAIN_CLOSE_CY 14
#define MAIN_STATUS_CY 8
#define MAIN_SPLITTER_CX 2
#define MAIN_PREVIEW_ARROW_CX 16
#define MAIN_PREVIEW_ARROW_CY 14
#define MAIN_SIZE_GRIP_CX 11
#define MAIN_SIZE_GRIP_CY 11
