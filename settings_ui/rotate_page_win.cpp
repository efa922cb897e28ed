// The Rotate page: the angle by which the picture is turned.
#include <windows.h>

#include "base/window_messages.h"
#include "controls/custom_controls_win.h"
#include "resources/settings_effect_pages_ids.h"
#include "settings_ui/page_fields_win.h"
#include "settings_ui/settings_page_helpers_win.h"
#include "settings_ui/settings_pages_win.h"

namespace {

constexpr AngleField kAngle = {IDC_ROTATE_ANGLE_DIAL, IDC_ROTATE_ANGLE_EDIT};

// The edit is left out, so reloading the texts keeps the angle.
void SetTexts(HWND page) {
    SetControlTexts(page, {IDC_ROTATE_GROUP, IDC_ROTATE_ANGLE_LABEL, IDC_ROTATE_ANGLE_UNIT});
}

INT_PTR OnInitDialog(HWND page) {
    RegisterPage(page, SettingsPage::Rotate);
    // Turns the template's control into a dial before any fill sets its angle.
    InitAngleField(page, kAngle);
    SetTexts(page);
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK RotatePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(page);
    case WM_DESTROY: UnregisterPage(page, SettingsPage::Rotate); return FALSE;
    case kFillPage:
        if (const Settings* settings = PageSettings(lParam)) SetAngleField(page, kAngle, settings->Rotate);
        return TRUE;
    case kReadBackPage:
        // The angle comes from the dial, so unfinished text in the edit does not matter.
        if (Settings* settings = PageSettings(lParam)) settings->Rotate = AngleFieldValue(page, kAngle);
        return TRUE;
    case kReloadTexts: SetTexts(page); return TRUE;
    // The result is ignored because the page has no other field to offer the command to.
    case WM_COMMAND: OnAngleFieldCommand(page, kAngle, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case kAngleChanged:
        // The notification carries the dial's window in wParam.
        OnAngleChanged(page, kAngle, reinterpret_cast<HWND>(wParam));
        return TRUE;
    // The page passes on the drawing of its owner-drawn controls and returns DrawPageControl's
    // answer.
    case WM_DRAWITEM: return DrawPageControl(page, lParam);
    default: return FALSE;
    }
}
