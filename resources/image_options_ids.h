// Ids of the Image Options dialog (resources/image_options.rc). Control texts are string
// control id + 20000; the title and the two buttons have their own strings. Usable from
// resource scripts, so only preprocessor definitions here.
#pragma once

#define IDD_IMAGE_OPTIONS 107

#define IDC_IMAGE_OPTIONS_TRANSPARENCY 3601
#define IDC_IMAGE_OPTIONS_REDUCE_8BIT 3602
#define IDC_IMAGE_OPTIONS_COMPRESSION 3603
#define IDC_IMAGE_OPTIONS_QUALITY_LABEL 3604
#define IDC_IMAGE_OPTIONS_QUALITY_SLIDER 3605
#define IDC_IMAGE_OPTIONS_QUALITY_EDIT 3606
#define IDC_IMAGE_OPTIONS_PERCENT 3607

#define IDS_IMAGE_OPTIONS_TITLE 23600
#define IDS_IMAGE_OPTIONS_OK 23608
#define IDS_IMAGE_OPTIONS_CANCEL 23609
