/*
 * Keeps the visual-style library, its entry points and the shared theme handles together in
 * g_visualStyles. LoadVisualStyles looks up the functions first, then opens the handles through
 * them, and undoes everything if a required piece is missing. ThemeChanged swaps the handles or
 * retries the load, and UnloadVisualStyles returns the record to its empty state. The last three
 * functions do nothing, or answer false, while the library is not loaded.
 */
#include "base/visual_styles_win.h"

#include "base/dynamic_functions_win.h"
#include "base/process.h"

VisualStyles g_visualStyles;

namespace {

void ReadStandardButtonProc() {
    WNDCLASSEXW info = {};
    info.cbSize = sizeof(info);
    // A null instance asks for the system's own class. On failure the field stays null, so the
    // next LoadVisualStyles call tries again.
    if (GetClassInfoExW(nullptr, L"Button", &info)) g_visualStyles.standardButtonProc = info.lpfnWndProc;
}

// Takes the handle by reference and nulls it, so closing twice is harmless and drawing code sees
// the classic look.
void CloseTheme(HTHEME& theme) {
    if (theme && g_visualStyles.CloseThemeData) g_visualStyles.CloseThemeData(theme);
    theme = nullptr;
}

void CloseThemeHandles() {
    CloseTheme(g_visualStyles.button);
    CloseTheme(g_visualStyles.toolbar);
    CloseTheme(g_visualStyles.scrollBar);
    CloseTheme(g_visualStyles.menu);
}

// The "Menu" handle is reopened with the others on a theme change: one kept from the old
// theme would go on drawing the capture-mode menu in a look the system no longer shows.
void OpenThemeHandles(HWND window) {
    g_visualStyles.button = g_visualStyles.OpenThemeData(window, L"Button");
    g_visualStyles.toolbar = g_visualStyles.OpenThemeData(window, L"Toolbar");
    g_visualStyles.scrollBar = g_visualStyles.OpenThemeData(window, L"ScrollBar");
    if (IsVistaLevel()) g_visualStyles.menu = g_visualStyles.OpenThemeData(window, L"Menu");
}

bool LookUpEntryPoints(HMODULE library) {
    VisualStyles& styles = g_visualStyles;
    styles.OpenThemeData = dyn::LookUp<theme_fn::OpenThemeData>(library, "OpenThemeData");
    styles.CloseThemeData = dyn::LookUp<theme_fn::CloseThemeData>(library, "CloseThemeData");
    styles.IsThemeBackgroundPartiallyTransparent = dyn::LookUp<theme_fn::IsThemeBackgroundPartiallyTransparent>(
        library, "IsThemeBackgroundPartiallyTransparent");
    styles.DrawThemeParentBackground =
        dyn::LookUp<theme_fn::DrawThemeParentBackground>(library, "DrawThemeParentBackground");
    styles.DrawThemeBackground = dyn::LookUp<theme_fn::DrawThemeBackground>(library, "DrawThemeBackground");
    styles.GetThemeBackgroundContentRect =
        dyn::LookUp<theme_fn::GetThemeBackgroundContentRect>(library, "GetThemeBackgroundContentRect");
    styles.DrawThemeText = dyn::LookUp<theme_fn::DrawThemeText>(library, "DrawThemeText");
    styles.GetThemeTextExtent = dyn::LookUp<theme_fn::GetThemeTextExtent>(library, "GetThemeTextExtent");
    styles.EnableThemeDialogTexture =
        dyn::LookUp<theme_fn::EnableThemeDialogTexture>(library, "EnableThemeDialogTexture");
    // GetThemeTextExtent is left out of this test, so callers must check it for null themselves.
    return styles.OpenThemeData && styles.CloseThemeData && styles.IsThemeBackgroundPartiallyTransparent &&
           styles.DrawThemeParentBackground && styles.DrawThemeBackground && styles.GetThemeBackgroundContentRect &&
           styles.DrawThemeText && styles.EnableThemeDialogTexture;
}

}  // namespace

bool LoadVisualStyles(HWND window) {
    if (!g_visualStyles.standardButtonProc) ReadStandardButtonProc();
    // A repeated call keeps the handles already open; the window passed then is not used.
    if (g_visualStyles.library) return true;
    g_visualStyles.library = dyn::LoadSystemLibrary(L"UxTheme.dll");
    if (!g_visualStyles.library) return false;
    if (LookUpEntryPoints(g_visualStyles.library)) {
        OpenThemeHandles(window);
        // OpenThemeData gives null when no visual style applies, so the button handle decides for
        // the whole set.
        if (g_visualStyles.button) return true;
    }
    // The library field is already set here, so this frees the module along with any other handle
    // that did open.
    UnloadVisualStyles();
    return false;
}

void ThemeChanged(HWND window) {
    CloseThemeHandles();
    if (!g_visualStyles.library) {
        LoadVisualStyles(window);
    } else {
        // The library stays loaded even if the handles now come back null, as when styles were
        // switched off; drawing then falls back to the classic look.
        OpenThemeHandles(window);
    }
}

void UnloadVisualStyles() {
    // Must come before FreeLibrary, because CloseThemeData lives in that library.
    CloseThemeHandles();
    const WNDPROC standardButtonProc = g_visualStyles.standardButtonProc;
    if (g_visualStyles.library) FreeLibrary(g_visualStyles.library);
    // Resetting the whole record also clears the entry points, which would otherwise point into
    // unloaded code. The button procedure belongs to the system class, not to this library, so it
    // is carried across.
    g_visualStyles = VisualStyles{};
    g_visualStyles.standardButtonProc = standardButtonProc;
}

bool IsVisualStyleActive() {
    using IsThemeActiveFn = decltype(&::IsThemeActive);
    // Looked up on each call rather than stored; a null library gives a null pointer and the
    // answer false.
    const auto isThemeActive = dyn::LookUp<IsThemeActiveFn>(g_visualStyles.library, "IsThemeActive");
    return isThemeActive && isThemeActive();
}

void EnableTabPageTexture(HWND dialog) {
    if (g_visualStyles.EnableThemeDialogTexture) g_visualStyles.EnableThemeDialogTexture(dialog, ETDT_ENABLETAB);
}

void SetWindowSubAppTheme(HWND control, const wchar_t* subAppName) {
    using SetWindowThemeFn = decltype(&::SetWindowTheme);
    const auto setWindowTheme = dyn::LookUp<SetWindowThemeFn>(g_visualStyles.library, "SetWindowTheme");
    if (setWindowTheme) setWindowTheme(control, subAppName, nullptr);
}
