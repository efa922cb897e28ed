// Fonts a few windows use beside their dialog font: the about box's title line and the
// hotkey fields. Each is made once per process from the font of the first control it is
// asked for, and kept until the process ends.
#include <windows.h>

#include "base/win32_handles.h"
#include "controls/control_metrics.h"
#include "controls/custom_controls_win.h"

namespace {

constexpr int kTitleEnlargement = 6;
constexpr int kHotkeyFieldEnlargement = 1;

HFONT DeriveFont(HWND control, int pixels) {
    auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW description = {};
    if (!GetObjectW(font, sizeof(description), &description)) return nullptr;
    if (description.lfHeight == 0) {
        // The default height: enlarge what the font really measures.
        WindowDc dc(control);
        if (!dc) return nullptr;
        SelectGuard selectFont(dc.get(), font);
        TEXTMETRICW metrics = {};
        if (!GetTextMetricsW(dc.get(), &metrics)) return nullptr;
        description.lfHeight = metrics.tmHeight;
    }
    description.lfHeight = EnlargedFontHeight(description.lfHeight, pixels);
    return CreateFontIndirectW(&description);
}

HFONT CachedFont(unique_hfont& cache, HWND control, int pixels) {
    if (!cache) cache.reset(DeriveFont(control, pixels));
    return cache.get();
}

}  // namespace

HFONT TitleFont(HWND control) {
    static unique_hfont font;
    return CachedFont(font, control, kTitleEnlargement);
}

HFONT HotkeyFieldFont(HWND control) {
    static unique_hfont font;
    return CachedFont(font, control, kHotkeyFieldEnlargement);
}
