// Ids of the about box (resources/about_box.rc). The caption, OK and the "Check for Updates"
// link have their own strings (the link's is its control id + 20000); the version line and
// the vendor's addresses are not translated. Usable from resource scripts, so only
// preprocessor definitions here.
#pragma once

#define IDD_ABOUT 180

#define IDC_ABOUT_ICON 8410
#define IDC_ABOUT_VERSION 8411
#define IDC_ABOUT_WEB_SITE 8412
#define IDC_ABOUT_SUPPORT 8413
#define IDC_ABOUT_CHECK_FOR_UPDATES 8403
