// The settings dialog (101), its eleven page templates (140-150) and the Advanced Capture
// Settings dialog (106). Each page's control ids are in its own header beside this one.
// Usable from resource scripts, so only preprocessor definitions here.
#pragma once

#define IDD_SETTINGS 101
#define IDD_ADVANCED_CAPTURE 106
#define IDD_PAGE_GENERAL 140
#define IDD_PAGE_CAPTURE 141
#define IDD_PAGE_EFFECTS 142
#define IDD_PAGE_SHADOW 143
#define IDD_PAGE_REFLECTION 144
#define IDD_PAGE_CONTOUR 145
#define IDD_PAGE_ROTATE 146
#define IDD_PAGE_WATERMARK 147
#define IDD_PAGE_RESIZE 148
#define IDD_PAGE_SAVING 149
#define IDD_PAGE_HOTKEYS 150

#define IDC_SETTINGS_OK 2001
#define IDC_SETTINGS_CANCEL 2002
#define IDC_SETTINGS_APPLY 2003
#define IDC_SETTINGS_PAGE_AREA 2098
#define IDC_SETTINGS_TREE 2099
