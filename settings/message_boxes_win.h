// The program's error boxes: texts from the string lookup, caption "Vistrel" (string 32000),
// centred over their owner and counted as modal while open.
#pragma once

#include <windows.h>

#include <string>

// Error icon, task-modal, brought to the foreground.
void ShowErrorBox(HWND owner, const std::wstring& text);
void ShowErrorBoxById(HWND owner, unsigned stringId);
// "Invalid directory:" and the folder.
void ShowInvalidFolderBox(HWND owner, const std::wstring& folder);
