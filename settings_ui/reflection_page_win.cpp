// The Reflection page: the reflection's height (a share of the picture or a fixed number of
// pixels), its opacity and its gap below the picture.
#include <windows.h>

#include "base/window_messages.h"
#include "resources/settings_effect_pages_ids.h"
#include "settings_ui/page_fields_win.h"
#include "settings_ui/settings_page_helpers_win.h"
#include "settings_ui/settings_pages_win.h"

namespace {

// The values follow NumberField's order: track bar, edit, maximum, text limit, label, unit. The
// text limit has to fit the maximum: three characters for 100, four for the 1000 of kPixels.
constexpr NumberField kPercent = {IDC_REFLECTION_PERCENT_TRACK, IDC_REFLECTION_PERCENT_EDIT, 100, 3,
                                  IDC_REFLECTION_PERCENT_LABEL, IDC_REFLECTION_PERCENT_UNIT};
constexpr NumberField kPixels = {IDC_REFLECTION_PIXELS_TRACK, IDC_REFLECTION_PIXELS_EDIT, 1000, 4,
                                 IDC_REFLECTION_PIXELS_LABEL, IDC_REFLECTION_PIXELS_UNIT};
constexpr NumberField kOpacity = {IDC_REFLECTION_OPACITY_TRACK, IDC_REFLECTION_OPACITY_EDIT, 100, 3,
                                  IDC_REFLECTION_OPACITY_LABEL, IDC_REFLECTION_OPACITY_UNIT};
constexpr NumberField kOffset = {IDC_REFLECTION_OFFSET_TRACK, IDC_REFLECTION_OFFSET_EDIT, 100, 3,
                                 IDC_REFLECTION_OFFSET_LABEL, IDC_REFLECTION_OFFSET_UNIT};
// Setup, commands and scrolling loop over this list, so a new field needs an entry here as well as
// its lines in Fill and ReadBack.
constexpr NumberField kNumbers[] = {kPercent, kPixels, kOpacity, kOffset};

// Runs at creation and again on kReloadTexts. The edits are not in the list, so their numbers
// survive a change of texts.
void SetTexts(HWND page) {
    SetControlTexts(page, {IDC_REFLECTION_GROUP, IDC_REFLECTION_RELATIVE, IDC_REFLECTION_FIXED,
                           IDC_REFLECTION_PERCENT_LABEL, IDC_REFLECTION_PERCENT_UNIT, IDC_REFLECTION_PIXELS_LABEL,
                           IDC_REFLECTION_PIXELS_UNIT, IDC_REFLECTION_OPACITY_LABEL, IDC_REFLECTION_OPACITY_UNIT,
                           IDC_REFLECTION_OFFSET_LABEL, IDC_REFLECTION_OFFSET_UNIT});
}

// Only the size of the chosen kind can be edited.
void SelectKind(HWND page, int radio) {
    SelectRadio(page, IDC_REFLECTION_RELATIVE, IDC_REFLECTION_FIXED, radio);
    // Disabling a field leaves its number in place, and ReadBack still reads it.
    EnableNumberField(page, kPercent, radio == IDC_REFLECTION_RELATIVE);
    EnableNumberField(page, kPixels, radio == IDC_REFLECTION_FIXED);
}

void Fill(HWND page, const Settings& settings) {
    // A clear bit means the fixed height; there is no third state.
    SelectKind(page, (settings.Effects & EffectsBit::ReflectionRelative) ? IDC_REFLECTION_RELATIVE
                                                                          : IDC_REFLECTION_FIXED);
    // Both sizes are filled, the disabled one too, so switching the kind shows the stored number.
    SetNumberField(page, kPercent, settings.ReflPercent);
    SetNumberField(page, kPixels, settings.ReflPixels);
    SetNumberField(page, kOpacity, settings.ReflOpacity);
    SetNumberField(page, kOffset, settings.ReflOffset);
}

void ReadBack(HWND page, Settings& settings) {
    if (IsChecked(page, IDC_REFLECTION_RELATIVE)) {
        settings.Effects |= EffectsBit::ReflectionRelative;
    } else {
        // Only this page's bit changes; the rest of Effects passes through untouched.
        settings.Effects &= ~EffectsBit::ReflectionRelative;
    }
    // Both sizes are stored whichever kind is chosen. The numbers come from the track bars and so
    // lie within their ranges: a stored ReflPixels of 1500 comes back as 1000.
    settings.ReflPercent = NumberFieldValue(page, kPercent);
    settings.ReflPixels = NumberFieldValue(page, kPixels);
    settings.ReflOpacity = NumberFieldValue(page, kOpacity);
    settings.ReflOffset = NumberFieldValue(page, kOffset);
}

void OnCommand(HWND page, int id, int code) {
    // The radio buttons belong to no number field, so they are handled before the loop.
    if ((id == IDC_REFLECTION_RELATIVE || id == IDC_REFLECTION_FIXED) && code == BN_CLICKED) {
        SelectKind(page, id);
        EnableSettingsApply(page);
        return;
    }
    for (const NumberField& field : kNumbers) {
        // The first field that claims the command ends the search.
        if (OnNumberFieldCommand(page, field, id, code)) return;
    }
}

void OnScroll(HWND page, HWND control) {
    for (const NumberField& field : kNumbers) {
        if (OnNumberFieldScroll(page, field, control)) return;
    }
}

INT_PTR OnInitDialog(HWND page) {
    RegisterPage(page, SettingsPage::Reflection);
    // The ranges must be set before the page is filled: a track bar starts out with 0 to 100, and
    // a height of 500 pixels would stop at 100.
    for (const NumberField& field : kNumbers) InitNumberField(page, field);
    SetTexts(page);
    // FALSE keeps the dialog manager from setting the focus itself.
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK ReflectionPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(page);
    case WM_DESTROY: UnregisterPage(page, SettingsPage::Reflection); return FALSE;
    case kFillPage:
        // Without settings behind lParam the controls stay as they are, yet the message counts as
        // handled.
        if (const Settings* settings = PageSettings(lParam)) Fill(page, *settings);
        return TRUE;
    case kReadBackPage:
        if (Settings* settings = PageSettings(lParam)) ReadBack(page, *settings);
        return TRUE;
    case kReloadTexts: SetTexts(page); return TRUE;
    case WM_COMMAND: OnCommand(page, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    // For a track bar lParam is its window handle, which OnNumberFieldScroll compares with each
    // field's own.
    case WM_HSCROLL: OnScroll(page, reinterpret_cast<HWND>(lParam)); return TRUE;
    default: return FALSE;
    }
}
