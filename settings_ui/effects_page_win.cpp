// The Effects page: which effects are on when the program starts (a fixed set, or the ones
// last used) and the background colour behind windows and regions.
#include <windows.h>

#include "base/window_messages.h"
#include "controls/custom_controls_win.h"
#include "resources/settings_effect_pages_ids.h"
#include "settings/language.h"
#include "settings_ui/page_field_rules.h"
#include "settings_ui/page_fields_win.h"
#include "settings_ui/settings_page_helpers_win.h"
#include "settings_ui/settings_pages_win.h"

namespace {

constexpr ColorField kBackground = {IDC_EFFECTS_COLOR_SWATCH, IDC_EFFECTS_COLOR_EDIT, IDC_EFFECTS_COLOR_PICKER};

// Ties a check box to its effect bit. The same bit serves for showing the box in Fill and for
// collecting its tick in ReadBack, so the two directions cannot drift apart.
struct EffectBox {
    int id;
    uint32_t bit;
};
// In the order of the main window's effect names (strings 20150-20155).
constexpr EffectBox kBoxes[] = {
    {IDC_EFFECTS_SHADOW, EffectsBit::ShadowOn},   {IDC_EFFECTS_REFLECTION, EffectsBit::ReflectionOn},
    {IDC_EFFECTS_CONTOUR, EffectsBit::ContourOn}, {IDC_EFFECTS_ROTATE, EffectsBit::RotateOn},
    {IDC_EFFECTS_WATERMARK, EffectsBit::WatermarkOn}, {IDC_EFFECTS_RESIZE, EffectsBit::ResizeOn},
};

void SetTexts(HWND page) {
    SetControlTexts(page, {IDC_EFFECTS_GROUP, IDC_EFFECTS_ON_STARTUP, IDC_EFFECTS_REMEMBER,
                           IDC_EFFECTS_BACKGROUND_GROUP, IDC_EFFECTS_BACKGROUND_TEXT, IDC_EFFECTS_COLOR_LABEL,
                           IDC_EFFECTS_COLOR_HASH});
    unsigned name = IDS_EFFECT_NAME_FIRST;
    // Names are handed out by counting up from the first string ID, not looked up by box. An entry
    // moved or inserted in kBoxes without the matching change to the strings would give the boxes
    // the wrong names.
    for (const EffectBox& box : kBoxes) SetDlgItemTextW(page, box.id, GetText(name++).c_str());
}

// The boxes are the start-up set; while the last used options are remembered they only show
// what is on now.
void UpdateBoxes(HWND page) {
    // Reads the radio button, not the settings, so callers must have set the radio choice before
    // calling this.
    const bool own = IsChecked(page, IDC_EFFECTS_ON_STARTUP);
    for (const EffectBox& box : kBoxes) EnableWindow(GetDlgItem(page, box.id), own);
}

void Fill(HWND page, const Settings& settings) {
    const bool remember = (settings.Defaults & DefaultsBit::RememberEffects) != 0;
    SelectRadio(page, IDC_EFFECTS_ON_STARTUP, IDC_EFFECTS_REMEMBER,
                remember ? IDC_EFFECTS_REMEMBER : IDC_EFFECTS_ON_STARTUP);
    // Takes both words because the boxes have two meanings: the start-up set, or the effects that
    // are on now when the last used ones are remembered.
    const uint32_t shown = EffectBoxesShown(settings.Defaults, settings.Effects);
    for (const EffectBox& box : kBoxes) CheckDlgButton(page, box.id, (shown & box.bit) ? BST_CHECKED : BST_UNCHECKED);
    UpdateBoxes(page);
    SetColorField(page, kBackground, settings.BgColor);
}

void ReadBack(HWND page, Settings& settings) {
    // Ticks are gathered from disabled boxes too, since disabling a box does not clear it. With
    // only shadow and resize ticked the result is ShadowOn | ResizeOn.
    uint32_t ticked = 0;
    for (const EffectBox& box : kBoxes) {
        if (IsChecked(page, box.id)) ticked |= box.bit;
    }
    // Defaults is built anew from the radio choice and the ticks; its previous value is not passed
    // in. Effects is not written here, so ticks on this page do not switch the current effects.
    settings.Defaults = DefaultsFromPage(IsChecked(page, IDC_EFFECTS_REMEMBER), ticked);
    settings.BgColor = ColorFieldValue(page, kBackground);
}

void OnCommand(HWND page, int id, int code) {
    // The colour field comes first because its edit sends codes other than BN_CLICKED, which the
    // next test would drop.
    if (OnColorFieldCommand(page, kBackground, id, code)) return;
    if (code != BN_CLICKED) return;
    if (id == IDC_EFFECTS_ON_STARTUP || id == IDC_EFFECTS_REMEMBER) {
        // The choice is set before UpdateBoxes, which reads it back to enable or disable the six
        // boxes.
        SelectRadio(page, IDC_EFFECTS_ON_STARTUP, IDC_EFFECTS_REMEMBER, id);
        UpdateBoxes(page);
        EnableSettingsApply(page);
        return;
    }
    for (const EffectBox& box : kBoxes) {
        // Ticking a box only marks the page as changed; its state is picked up later by ReadBack.
        if (box.id == id) EnableSettingsApply(page);
    }
}

INT_PTR OnInitDialog(HWND page) {
    RegisterPage(page, SettingsPage::Effects);
    InitColorField(page, kBackground);
    SetTexts(page);
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK EffectsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(page);
    case WM_DESTROY: UnregisterPage(page, SettingsPage::Effects); return FALSE;
    case kFillPage:
        if (const Settings* settings = PageSettings(lParam)) Fill(page, *settings);
        return TRUE;
    case kReadBackPage:
        // The controls are read only when there is a record to receive them.
        if (Settings* settings = PageSettings(lParam)) ReadBack(page, *settings);
        return TRUE;
    case kReloadTexts: SetTexts(page); return TRUE;
    case WM_COMMAND: OnCommand(page, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case kColorPicked:
        OnColorPicked(page, kBackground, reinterpret_cast<HWND>(wParam), static_cast<COLORREF>(lParam));
        return TRUE;
    case WM_DRAWITEM: return DrawPageControl(page, lParam);
    default: return FALSE;
    }
}
