// The main window's pop-up menus (preview, capture mode, notification icon) from their
// resources with the texts of the string lookup; the menu icons and the tracker that attaches
// them; the enabling and checking of items before a menu shows.
#pragma once

#include <windows.h>

#include "app/command_table.h"
#include "base/win32_handles.h"

// The icon tables, loaded when the main window starts and freed when it ends.
void LoadMenuIcons();
void FreeMenuIcons();
// The 16 x 16 icon of a command (disabled: the grey form of the disabled-icon table), or null.
// The table keeps it.
HICON MenuIconOf(UINT command, bool disabled);
// The 32-bit premultiplied bitmap of a command's icon (Vista level only), or null.
HBITMAP MenuBitmapOf(UINT command);

// Where the program is now, for the enabling rules.
CommandContext CurrentCommandContext();
// Greys every item (in sub-menus too) whose command cannot run and sets the check marks of
// the option commands from Flags.
void ApplyMenuState(HMENU menu, const CommandContext& context);
// MenuInit from the menu bar: the drop-down at index of the bar is about to show.
void OnMenuInit(HMENU dropDown);

// Shows menu with its items' icons attached (32-bit item bitmaps with styles at Vista level,
// owner-drawn otherwise) and returns the chosen command, 0 for none; the icons are detached
// again afterwards. flags are TrackPopupMenuEx's (TPM_RETURNCMD is added).
UINT TrackMenuWithIcons(HMENU menu, UINT flags, POINT position, HWND owner);
// The same with the rectangle the menu must not cover (screen coordinates, null for none);
// notify lets the owner see the selections (WM_MENUSELECT) as the menu bar needs them.
UINT TrackMenuWithIcons(HMENU menu, UINT flags, POINT position, HWND owner, const RECT* exclude, bool notify);
// The owner-drawn icons of TrackMenuWithIcons: true when the item was one of them.
bool OnMenuIconMeasure(MEASUREITEMSTRUCT& measure);
bool OnMenuIconDraw(const DRAWITEMSTRUCT& draw);

// The menu bar's contents: File, Edit, Capture, Options (with its Capture sub-menu), Tools
// and Help, texts from the string lookup, for the menu bar (app/menu_bar_win.h).
unique_hmenu BuildMainMenu();

// A menu resource's pop-up with every item's text from the string lookup. Owns the menu.
class PopupMenu {
public:
    explicit PopupMenu(int resourceId);
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;
    ~PopupMenu();
    HMENU get() const { return popup_; }

private:
    HMENU bar_ = nullptr;
    HMENU popup_ = nullptr;
};

// The preview menu at a screen point; opened from the left button it reacts to that button
// only. The choice runs Save, Copy, Copy Full Path or Open File Location.
void ShowPreviewMenu(HWND mainWindow, POINT screen, bool leftButtonOnly);
void ShowPreviewMenuAtCursor(HWND mainWindow);
// The capture-mode menu under the mode button; the choice only selects the mode.
void ShowModeMenu(HWND mainWindow);
// The notification icon's menu at the cursor.
void ShowTrayMenu(HWND mainWindow);
