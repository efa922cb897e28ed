// Services many windows share: centred, counted message boxes, the standard error box,
// centring, forcing a window to the foreground, and the desktop-composition query.
#pragma once

#include <windows.h>

#include <string>

// A system message box centred over its owner (or the primary screen), counted in the
// modal depth while it is open. Returns the button pressed.
int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);
// Caption "Vistrel" (string 32000), error icon, task-modal, brought to the foreground.
void ShowErrorBox(HWND owner, const std::wstring& text);
void ShowErrorBoxById(HWND owner, unsigned stringId);
// "Invalid directory:" and the folder, owned by the main window.
void ShowInvalidFolderBox(const std::wstring& folder);

// Centres window over reference when that is visible and not minimised, else on the
// primary screen; no clamping, size and z-order unchanged.
void CenterWindow(HWND window, HWND reference);

// Brings window to the foreground even where the system would refuse a plain request.
bool ForceForeground(HWND window, bool restore);
// The first visible ordinary application window from the top of the z-order, given the
// foreground; used when the task bar or desktop holds the focus before a capture.
HWND FocusTopmostApplicationWindow();

bool IsCompositionEnabled();
