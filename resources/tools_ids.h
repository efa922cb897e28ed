// Ids of the Customize Tools dialog (104) and the External Tool editor (105), in
// resources/tools.rc. Control texts are string control id + 20000; titles, buttons and
// messages have their own strings. Usable from resource scripts, so only preprocessor
// definitions here.
#pragma once

#define IDD_CUSTOMIZE_TOOLS 104
#define IDD_EXTERNAL_TOOL 105

#define IDC_TOOLS_LIST 3401
#define IDC_TOOLS_NEW 3402
#define IDC_TOOLS_EDIT 3403
#define IDC_TOOLS_REMOVE 3404
#define IDC_TOOLS_MOVE_UP 3405
#define IDC_TOOLS_MOVE_DOWN 3406

#define IDS_TOOLS_TITLE 23400
#define IDS_TOOLS_CLOSE 23407

#define IDC_TOOL_APPLICATION_GROUP 3501
#define IDC_TOOL_ICON 3502
#define IDC_TOOL_TITLE_LABEL 3503
#define IDC_TOOL_TITLE 3504
#define IDC_TOOL_COMMAND_LABEL 3505
#define IDC_TOOL_COMMAND 3506
#define IDC_TOOL_COMMAND_BROWSE 3507
#define IDC_TOOL_PARAMETERS_LABEL 3508
#define IDC_TOOL_PARAMETERS 3509
#define IDC_TOOL_MINIMIZE 3510
#define IDC_TOOL_NO_PROMPT 3511
#define IDC_TOOL_SAVING_GROUP 3512
#define IDC_TOOL_FOLDER_LABEL 3513
#define IDC_TOOL_FOLDER 3514
#define IDC_TOOL_FOLDER_BROWSE 3515
#define IDC_TOOL_NAME_LABEL 3516
#define IDC_TOOL_NAME 3517
#define IDC_TOOL_FORMAT_LABEL 3518
#define IDC_TOOL_FORMAT 3519
#define IDC_TOOL_OPTIONS 3520

#define IDS_TOOL_TITLE 23500
#define IDS_TOOL_OK 23521
#define IDS_TOOL_CANCEL 23522
#define IDS_TOOL_NAME_MISSING 23530
#define IDS_TOOL_EXECUTABLE_FILTER 23532
#define IDS_TOOL_ALL_FILES_FILTER 23533
// The refusal to hand a picture path the command interpreter would rewrite to a script.
#define IDS_TOOL_SCRIPT_PATH_REFUSED 32046
