/*
 * Small services that the page procedures call: texts, registration, drawing and access to the
 * record. Registration and PageDialogOwner share g_settingsWindows with the dialog, and the rest
 * work on the window or lParam passed in.
 */
#include "settings_ui/settings_page_helpers_win.h"

#include "base/visual_styles_win.h"
#include "controls/custom_controls_win.h"
#include "settings/language.h"
#include "settings_ui/settings_pages_win.h"

namespace {

constexpr unsigned kControlTextOffset = 20000;

}  // namespace

// A control's text has a fixed place: id 1203 would take string 21203, so renumbering a control
// means renumbering its string.
void SetControlTexts(HWND page, std::initializer_list<int> ids) {
    for (int id : ids) SetDlgItemTextW(page, id, GetText(kControlTextOffset + static_cast<unsigned>(id)).c_str());
}

INT_PTR DrawPageControl(HWND page, LPARAM lParam) {
    if (!DrawCustomButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return FALSE;
    // A dialog procedure's TRUE just says the message was handled; the result the sender sees
    // comes from DWLP_MSGRESULT.
    SetWindowLongPtrW(page, DWLP_MSGRESULT, TRUE);
    return TRUE;
}

HWND PageDialogOwner(HWND page) {
    if (g_settingsWindows.dialog) return g_settingsWindows.dialog;
    HWND root = GetAncestor(page, GA_ROOT);
    return root ? root : page;
}

void RegisterPage(HWND page, int index) {
    g_settingsWindows.pages[index] = page;
    EnableTabPageTexture(page);
}

void UnregisterPage(HWND page, int index) {
    if (g_settingsWindows.pages[index] == page) g_settingsWindows.pages[index] = nullptr;
}

Settings* PageSettings(LPARAM lParam) {
    const auto* context = reinterpret_cast<const SettingsPageContext*>(lParam);
    return context ? context->settings : nullptr;
}

void SelectRadio(HWND page, int first, int last, int selected) { CheckRadioButton(page, first, last, selected); }

bool IsChecked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
