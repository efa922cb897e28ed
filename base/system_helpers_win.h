// Services many windows share: centred, counted message boxes, the standard error box,
// centring, forcing a window to the foreground, the topmost application window, the folder
// picker, the open-dialog hook and the desktop-composition query.
#pragma once

#include <windows.h>

#include <string>

// A system message box centred over its owner (or the primary screen when the owner is
// hidden or minimised), counted in the modal depth while it is open. Returns the button
// pressed.
int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);
// The end of window's owner chain (window itself when it has no owner).
HWND RootOwnerOf(HWND window);

// Centres window over reference when that is visible and not minimised, else on the
// primary screen; no clamping, size and z-order unchanged.
void CenterWindow(HWND window, HWND reference);

// Brings window to the foreground even where the system would refuse a plain request; false
// at once for a hung window. restore also un-minimises it.
bool ForceForeground(HWND window, bool restore);
// The first visible ordinary application window from the top of the z-order other than
// excluded (the program's own main window), given the foreground; used when the task bar or
// desktop holds the focus before a capture.
HWND FocusTopmostApplicationWindow(HWND excluded);

// The system folder browser (file-system folders only) centred over owner, starting at path
// (the browser's default location when empty). On OK path receives the chosen folder and
// the result is true.
bool BrowseForFolder(HWND owner, const std::wstring& title, std::wstring& path);

// Hook for the open-file dialog (OFN_ENABLEHOOK | OFN_EXPLORER): brings the dialog to the
// foreground and centres it over its owner when it opens.
UINT_PTR CALLBACK OpenDialogHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Whether the desktop window manager composes the screen (always false before Vista).
bool IsCompositionEnabled();
