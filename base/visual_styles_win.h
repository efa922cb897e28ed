// The visual-style library, loaded at run time so that the program also starts where it is
// missing, with the theme handles that the custom drawing of the main window and the custom
// controls uses: a handle that exists means the styled look, a null one the classic look.
#pragma once

#include <windows.h>
#include <uxtheme.h>

#include "base/win32_handles.h"

namespace theme_fn {
// The types only; nothing here refers to the library's exports at load time.
using OpenThemeData = decltype(&::OpenThemeData);
using CloseThemeData = decltype(&::CloseThemeData);
using IsThemeBackgroundPartiallyTransparent = decltype(&::IsThemeBackgroundPartiallyTransparent);
using DrawThemeParentBackground = decltype(&::DrawThemeParentBackground);
using DrawThemeBackground = decltype(&::DrawThemeBackground);
using GetThemeBackgroundContentRect = decltype(&::GetThemeBackgroundContentRect);
using DrawThemeText = decltype(&::DrawThemeText);
using GetThemeTextExtent = decltype(&::GetThemeTextExtent);
using EnableThemeDialogTexture = decltype(&::EnableThemeDialogTexture);
}  // namespace theme_fn

struct VisualStyles {
    // Null when the library is missing or no visual style was active when it was loaded.
    HMODULE library = nullptr;
    HTHEME button = nullptr;
    HTHEME toolbar = nullptr;
    HTHEME scrollBar = nullptr;
    HTHEME menu = nullptr;  // Vista level only

    // All present while the library is loaded, except GetThemeTextExtent, which may be null.
    theme_fn::OpenThemeData OpenThemeData = nullptr;
    theme_fn::CloseThemeData CloseThemeData = nullptr;
    theme_fn::IsThemeBackgroundPartiallyTransparent IsThemeBackgroundPartiallyTransparent = nullptr;
    theme_fn::DrawThemeParentBackground DrawThemeParentBackground = nullptr;
    theme_fn::DrawThemeBackground DrawThemeBackground = nullptr;
    theme_fn::GetThemeBackgroundContentRect GetThemeBackgroundContentRect = nullptr;
    theme_fn::DrawThemeText DrawThemeText = nullptr;
    theme_fn::GetThemeTextExtent GetThemeTextExtent = nullptr;
    theme_fn::EnableThemeDialogTexture EnableThemeDialogTexture = nullptr;

    // The system button class's window procedure; the custom buttons pass what they do not
    // handle to it. Read once, before the first load, whether or not the load succeeds.
    WNDPROC standardButtonProc = nullptr;
};

extern VisualStyles g_visualStyles;

// A theme handle of a window's own (a control that draws a part the shared handles do not
// cover); closed through the loaded library, which must still be loaded then.
namespace handle_close {
inline void Theme(HTHEME theme) {
    if (g_visualStyles.CloseThemeData) g_visualStyles.CloseThemeData(theme);
}
}  // namespace handle_close
using unique_htheme = Unique<HTHEME, handle_close::Theme>;

// Loads the library and opens the theme handles for window; all or nothing: when an entry
// point other than GetThemeTextExtent is missing or the "Button" handle cannot be opened,
// nothing stays loaded. Returns whether the library is loaded afterwards.
bool LoadVisualStyles(HWND window);
// The window's theme-change message: reopens the handles, loading the library first when
// an earlier load found no visual style.
void ThemeChanged(HWND window);
// Closes every handle, unloads the library and forgets the entry points (the standard
// button procedure stays).
void UnloadVisualStyles();

// True when the library is loaded and reports an active visual style.
bool IsVisualStyleActive();
// The tab-page background for a dialog or property page, where the library provides it.
void EnableTabPageTexture(HWND dialog);
// Gives a control a sub-application look (e.g. "Explorer" for list and tree views) where the
// library offers it; a cosmetic touch, so failure is silent.
void SetWindowSubAppTheme(HWND control, const wchar_t* subAppName);
