// The Shadow page: direction, distance, blur size, opacity and colour of the drop shadow.
#include <windows.h>

#include "base/window_messages.h"
#include "controls/custom_controls_win.h"
#include "resources/settings_effect_pages_ids.h"
#include "settings_ui/page_fields_win.h"
#include "settings_ui/settings_page_helpers_win.h"
#include "settings_ui/settings_pages_win.h"

namespace {

constexpr AngleField kAngle = {IDC_SHADOW_ANGLE_DIAL, IDC_SHADOW_ANGLE_EDIT};
constexpr NumberField kDistance = {IDC_SHADOW_DISTANCE_TRACK, IDC_SHADOW_DISTANCE_EDIT, 100, 3,
                                   IDC_SHADOW_DISTANCE_LABEL, IDC_SHADOW_DISTANCE_UNIT};
constexpr NumberField kSize = {IDC_SHADOW_SIZE_TRACK, IDC_SHADOW_SIZE_EDIT, 100, 3, IDC_SHADOW_SIZE_LABEL,
                               IDC_SHADOW_SIZE_UNIT};
constexpr NumberField kOpacity = {IDC_SHADOW_OPACITY_TRACK, IDC_SHADOW_OPACITY_EDIT, 100, 3,
                                  IDC_SHADOW_OPACITY_LABEL, IDC_SHADOW_OPACITY_UNIT};
constexpr ColorField kColor = {IDC_SHADOW_COLOR_SWATCH, IDC_SHADOW_COLOR_EDIT, IDC_SHADOW_COLOR_PICKER};
// Setup, commands and scrolling run over this list, but Fill and ReadBack name each field. A
// further number field has to be added here and in both of those.
constexpr NumberField kNumbers[] = {kDistance, kSize, kOpacity};

// Runs at creation and again for kReloadTexts. It sets labels and units but none of the value
// fields, so what the user has entered survives a language change.
void SetTexts(HWND page) {
    SetControlTexts(page, {IDC_SHADOW_GROUP, IDC_SHADOW_ANGLE_LABEL, IDC_SHADOW_ANGLE_UNIT, IDC_SHADOW_DISTANCE_LABEL,
                           IDC_SHADOW_DISTANCE_UNIT, IDC_SHADOW_SIZE_LABEL, IDC_SHADOW_SIZE_UNIT,
                           IDC_SHADOW_OPACITY_LABEL, IDC_SHADOW_OPACITY_UNIT, IDC_SHADOW_COLOR_LABEL,
                           IDC_SHADOW_COLOR_HASH});
}

void Fill(HWND page, const Settings& settings) {
    SetAngleField(page, kAngle, settings.ShAngle);
    SetNumberField(page, kDistance, settings.ShDistance);
    SetNumberField(page, kSize, settings.ShSize);
    SetNumberField(page, kOpacity, settings.ShOpacity);
    SetColorField(page, kColor, settings.ShColor);
}

// The counterpart of Fill, with the same five settings. None of them is in the three words that
// ClearBitsForReadBack resets, so without this page they simply keep their old values.
void ReadBack(HWND page, Settings& settings) {
    settings.ShAngle = AngleFieldValue(page, kAngle);
    settings.ShDistance = NumberFieldValue(page, kDistance);
    settings.ShSize = NumberFieldValue(page, kSize);
    settings.ShOpacity = NumberFieldValue(page, kOpacity);
    settings.ShColor = ColorFieldValue(page, kColor);
}

// The fields are offered the command in turn and the first to return true ends the search. A
// command that no field takes is dropped.
void OnCommand(HWND page, int id, int code) {
    if (OnAngleFieldCommand(page, kAngle, id, code) || OnColorFieldCommand(page, kColor, id, code)) return;
    for (const NumberField& field : kNumbers) {
        if (OnNumberFieldCommand(page, field, id, code)) return;
    }
}

// Track bars report through WM_HSCROLL with their own handle in lParam, so the field is found by
// window handle and not by control id.
void OnScroll(HWND page, HWND control) {
    for (const NumberField& field : kNumbers) {
        if (OnNumberFieldScroll(page, field, control)) return;
    }
}

// Prepares the controls before any value arrives, since the dialog sends kFillPage after all pages
// have been created. FALSE keeps the dialog manager from moving the focus into a page that is
// still hidden.
INT_PTR OnInitDialog(HWND page) {
    RegisterPage(page, SettingsPage::Shadow);
    InitAngleField(page, kAngle);
    for (const NumberField& field : kNumbers) InitNumberField(page, field);
    InitColorField(page, kColor);
    SetTexts(page);
    return FALSE;
}

}  // namespace

// Links the dialog's messages to the fields: kFillPage brings the settings in, kReadBackPage takes
// them out, and the input messages in between go to the field helpers. Changes stay in the
// controls until a read-back, so Cancel needs no undoing here.
INT_PTR CALLBACK ShadowPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(page);
    case WM_DESTROY: UnregisterPage(page, SettingsPage::Shadow); return FALSE;
    case kFillPage:
        // Without a record the controls stay as they are, and the message still counts as handled.
        if (const Settings* settings = PageSettings(lParam)) Fill(page, *settings);
        return TRUE;
    case kReadBackPage:
        if (Settings* settings = PageSettings(lParam)) ReadBack(page, *settings);
        return TRUE;
    case kReloadTexts: SetTexts(page); return TRUE;
    case WM_COMMAND: OnCommand(page, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_HSCROLL: OnScroll(page, reinterpret_cast<HWND>(lParam)); return TRUE;
    case kAngleChanged:
        // The sending control's handle comes in wParam and is passed on together with kAngle, the
        // page's one angle field.
        OnAngleChanged(page, kAngle, reinterpret_cast<HWND>(wParam));
        return TRUE;
    case kColorPicked:
        OnColorPicked(page, kColor, reinterpret_cast<HWND>(wParam), static_cast<COLORREF>(lParam));
        return TRUE;
    case WM_DRAWITEM: return DrawPageControl(page, lParam);
    default: return FALSE;
    }
}
