// Resource and control ids shared by the .rc files and the code. Usable from resource
// scripts, so only preprocessor definitions here.
#pragma once

#define IDI_VISTREL 200
#define IDI_VISTREL_16COLORS 210
#define IDW_SHUTTER 300

#define IDD_MAIN 100

// Controls of the main window.
#define IDC_NEW_SNAPSHOT 1000
#define IDC_SAVE 1001
#define IDC_CLOSE 1002
#define IDC_STATUS 1098
#define IDC_PREVIEW 1099
