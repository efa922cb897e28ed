// The Contour page: width and colour of the outline drawn around the captured shape.
#include <windows.h>

#include "base/window_messages.h"
#include "controls/custom_controls_win.h"
#include "resources/settings_effect_pages_ids.h"
#include "settings_ui/page_fields_win.h"
#include "settings_ui/settings_page_helpers_win.h"
#include "settings_ui/settings_pages_win.h"

namespace {

// This and kColor are the single description of the page's fields: setup, filling, reading back
// and notifications all pass them to the shared helpers, so a control ID needs changing only here.
constexpr NumberField kSize = {IDC_CONTOUR_SIZE_TRACK, IDC_CONTOUR_SIZE_EDIT, 100, 3, IDC_CONTOUR_SIZE_LABEL,
                               IDC_CONTOUR_SIZE_UNIT};
constexpr ColorField kColor = {IDC_CONTOUR_COLOR_SWATCH, IDC_CONTOUR_COLOR_EDIT, IDC_CONTOUR_COLOR_PICKER};

void SetTexts(HWND page) {
    SetControlTexts(page, {IDC_CONTOUR_GROUP, IDC_CONTOUR_SIZE_LABEL, IDC_CONTOUR_SIZE_UNIT, IDC_CONTOUR_COLOR_LABEL,
                           IDC_CONTOUR_COLOR_HASH});
}

// The page keeps no copy of its own. Between Fill and ReadBack the controls alone hold the values,
// so the two functions must cover the same settings.
void Fill(HWND page, const Settings& settings) {
    SetNumberField(page, kSize, settings.Outline);
    SetColorField(page, kColor, settings.OutColor);
}

void ReadBack(HWND page, Settings& settings) {
    settings.Outline = NumberFieldValue(page, kSize);
    settings.OutColor = ColorFieldValue(page, kColor);
}

INT_PTR OnInitDialog(HWND page) {
    RegisterPage(page, SettingsPage::Contour);
    // Both fields are set up here, before a fill puts values into them.
    InitNumberField(page, kSize);
    InitColorField(page, kColor);
    // The same function serves kReloadTexts, so a change of language replaces the labels without
    // touching the values.
    SetTexts(page);
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK ContourPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(page);
    case WM_DESTROY: UnregisterPage(page, SettingsPage::Contour); return FALSE;
    case kFillPage:
        // Without settings nothing is filled, yet the message still counts as handled.
        if (const Settings* settings = PageSettings(lParam)) Fill(page, *settings);
        return TRUE;
    case kReadBackPage:
        if (Settings* settings = PageSettings(lParam)) ReadBack(page, *settings);
        return TRUE;
    case kReloadTexts: SetTexts(page); return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        // The colour field sees a command only when the number field has not claimed it, so one
        // notification is never processed by both.
        if (!OnNumberFieldCommand(page, kSize, id, code)) OnColorFieldCommand(page, kColor, id, code);
        return TRUE;
    }
    // For a trackbar lParam is the control's window handle, which lets the helper tell which
    // control moved.
    case WM_HSCROLL: OnNumberFieldScroll(page, kSize, reinterpret_cast<HWND>(lParam)); return TRUE;
    case kColorPicked:
        // The sender's window comes in wParam and the chosen colour in lParam.
        OnColorPicked(page, kColor, reinterpret_cast<HWND>(wParam), static_cast<COLORREF>(lParam));
        return TRUE;
    case WM_DRAWITEM: return DrawPageControl(page, lParam);
    default: return FALSE;
    }
}
