// Control ids of the Saving (149) and Hotkeys (150) pages of the settings dialog
// (resources/settings_saving_hotkeys.rc). A control's text is string control id + 20000.
// Usable from resource scripts, so only preprocessor definitions here.
#pragma once

// Saving page.
#define IDC_SAVING_AUTO_COPY 2550
#define IDC_SAVING_AUTO_SAVE 2551
#define IDC_SAVING_NO_PROMPT 2552
#define IDC_SAVING_STAY_MINIMIZED 2553
#define IDC_SAVING_OPTIONS_GROUP 2560
#define IDC_SAVING_FOLDER_LABEL 2561
#define IDC_SAVING_BROWSE 2562
#define IDC_SAVING_NAME_LABEL 2563
#define IDC_SAVING_FORMAT_LABEL 2564
#define IDC_SAVING_IMAGE_OPTIONS 2565
#define IDC_SAVING_RUN_COMMAND 2566
#define IDC_SAVING_COMMAND 2596
#define IDC_SAVING_FORMAT 2597
#define IDC_SAVING_NAME 2598
#define IDC_SAVING_FOLDER 2599

// Hotkeys page: each label is followed by its field, whose id is 2650 - (label id - 2600).
#define IDC_HOTKEYS_GROUP 2600
#define IDC_HOTKEYS_CURRENT_MODE_LABEL 2601
#define IDC_HOTKEYS_FULL_SCREEN_LABEL 2602
#define IDC_HOTKEYS_APPLICATION_LABEL 2603
#define IDC_HOTKEYS_WINDOW_LABEL 2604
#define IDC_HOTKEYS_OBJECT_LABEL 2605
#define IDC_HOTKEYS_REGION_LABEL 2606
#define IDC_HOTKEYS_WARN 2611
#define IDC_HOTKEYS_DISABLE 2612
#define IDC_HOTKEYS_REGION 2644
#define IDC_HOTKEYS_OBJECT 2645
#define IDC_HOTKEYS_WINDOW 2646
#define IDC_HOTKEYS_APPLICATION 2647
#define IDC_HOTKEYS_FULL_SCREEN 2648
#define IDC_HOTKEYS_CURRENT_MODE 2649
