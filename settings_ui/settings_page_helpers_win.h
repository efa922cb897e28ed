// What every page of the settings dialog does alike: its registration in g_settingsWindows,
// the texts of its controls, the record carried by kFillPage and kReadBackPage, the owner of
// its own dialogs, its check boxes and radio buttons, and the drawing of its custom controls.
#pragma once

#include <windows.h>

#include <initializer_list>

#include "settings/settings.h"

// Texts of the page's controls from the string lookup (string 20000 + control id).
void SetControlTexts(HWND page, std::initializer_list<int> ids);
// The page's WM_DRAWITEM for its swatches, pickers and dials.
INT_PTR DrawPageControl(HWND page, LPARAM lParam);
// A page records its window on WM_INITDIALOG and forgets it on WM_DESTROY (only its own:
// a test may hold two of the same kind), and gives itself the tab-page background.
void RegisterPage(HWND page, int index);
void UnregisterPage(HWND page, int index);
// The record a kFillPage or kReadBackPage carries; null when there is none.
Settings* PageSettings(LPARAM lParam);
// Selects one radio button of a pair (or run) of ids.
void SelectRadio(HWND page, int first, int last, int selected);
bool IsChecked(HWND page, int id);
// The window the page's own dialogs are owned by: the settings dialog, or the page's top
// window when the page stands alone.
HWND PageDialogOwner(HWND page);
