// Icon and cursor resources (resources/icons.rc). The pictures are drawn by
// resources/make_assets.py into the build folder. Usable from resource scripts, so only
// preprocessor definitions here.
//
// The task-bar tasks name the mode icons by their index among the executable's icon groups,
// which the resource compiler stores in ascending id order: no icon id may lie below 200, so
// that index n is icon 200 + n for the program icon and the five mode icons.
#pragma once

#define IDI_VISTREL 200
#define IDI_MODE_FULL_SCREEN 201
#define IDI_MODE_APPLICATION 202
#define IDI_MODE_WINDOW 203
#define IDI_MODE_OBJECT 204
#define IDI_MODE_REGION 205
#define IDI_SETTINGS 206
#define IDI_EXIT 207
#define IDI_VISTREL_16COLORS 210
#define IDI_COLOR_PICKER 212
#define IDI_TOOL 214
#define IDI_SAVE_BUTTON 220
#define IDI_NEW_SNAPSHOT_BUTTON 221
#define IDI_NEW_SNAPSHOT 230
#define IDI_CLEAR_IMAGE 231
#define IDI_COPY 232
#define IDI_HELP 234
#define IDI_OPEN_IMAGE 235
#define IDI_PASTE 236
#define IDI_PRINT 237
#define IDI_SAVE 239
#define IDI_HOME_PAGE 242
#define IDI_CHECK_UPDATES 249
#define IDI_OPEN_FILE_LOCATION 250
#define IDI_INCLUDE_CURSOR 260
#define IDI_CLEAR_BACKGROUND 261
#define IDI_DELAYED_CAPTURE 263
// Grey forms for disabled menu items under a visual style.
#define IDI_CLEAR_IMAGE_DISABLED 280
#define IDI_COPY_DISABLED 281
#define IDI_PASTE_DISABLED 282
#define IDI_PRINT_DISABLED 283
#define IDI_SAVE_DISABLED 284
#define IDI_OPEN_FILE_LOCATION_DISABLED 285

// The colour picker's cursor while picking.
#define IDCUR_COLOR_PICKER 213
