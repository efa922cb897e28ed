// The Hotkeys page of the settings dialog: the six global hotkeys in hotkey fields, and
// whether conflicts are reported and the hotkeys registered at all. Switching the hotkeys
// off greys the fields but keeps their values, which are stored all the same.
#include <windows.h>

#include "base/window_messages.h"
#include "controls/custom_controls_win.h"
#include "controls/hotkey_field_win.h"
#include "resources/settings_dialog_ids.h"
#include "resources/settings_saving_hotkeys_ids.h"
#include "settings_ui/hotkeys_page_rules.h"
#include "settings_ui/settings_page_helpers_win.h"
#include "settings_ui/settings_pages_win.h"

namespace {

// Row by row, in the order of kHotkeyFieldSettings.
constexpr int kLabelIds[kHotkeyFieldCount] = {
    IDC_HOTKEYS_CURRENT_MODE_LABEL, IDC_HOTKEYS_FULL_SCREEN_LABEL, IDC_HOTKEYS_APPLICATION_LABEL,
    IDC_HOTKEYS_WINDOW_LABEL,       IDC_HOTKEYS_OBJECT_LABEL,      IDC_HOTKEYS_REGION_LABEL,
};
constexpr int kFieldIds[kHotkeyFieldCount] = {
    IDC_HOTKEYS_CURRENT_MODE, IDC_HOTKEYS_FULL_SCREEN, IDC_HOTKEYS_APPLICATION,
    IDC_HOTKEYS_WINDOW,       IDC_HOTKEYS_OBJECT,      IDC_HOTKEYS_REGION,
};

bool IsField(int id) {
    for (int field : kFieldIds) {
        if (field == id) return true;
    }
    return false;
}

void SetTexts(HWND page) {
    SetControlTexts(page, {IDC_HOTKEYS_GROUP});
    for (int id : kLabelIds) SetControlTexts(page, {id});
    SetControlTexts(page, {IDC_HOTKEYS_WARN, IDC_HOTKEYS_DISABLE});
    // The key names come from the language too.
    for (int id : kFieldIds) {
        HWND field = GetDlgItem(page, id);
        SetHotkeyValue(field, GetHotkeyValue(field));
    }
}

// The six labels, the six fields and the warning follow "Disable global hotkeys".
void EnableHotkeyControls(HWND page) {
    const BOOL enable = !IsChecked(page, IDC_HOTKEYS_DISABLE);
    for (size_t i = 0; i < kHotkeyFieldCount; ++i) {
        EnableWindow(GetDlgItem(page, kLabelIds[i]), enable);
        EnableWindow(GetDlgItem(page, kFieldIds[i]), enable);
    }
    EnableWindow(GetDlgItem(page, IDC_HOTKEYS_WARN), enable);
}

INT_PTR OnInitDialog(HWND page) {
    RegisterPage(page, SettingsPage::Hotkeys);
    for (int id : kFieldIds) {
        HWND field = GetDlgItem(page, id);
        // The key combinations read better a little larger than the labels.
        SendMessageW(field, WM_SETFONT, reinterpret_cast<WPARAM>(HotkeyFieldFont(field)), FALSE);
        AttachHotkeyControl(field);
    }
    SetTexts(page);
    // The dialog decides where the focus goes; a page does not take it.
    return FALSE;
}

void OnDestroy(HWND page) {
    UnregisterPage(page, SettingsPage::Hotkeys);
}

void Fill(HWND page, const Settings& settings) {
    for (size_t i = 0; i < kHotkeyFieldCount; ++i) {
        SetHotkeyValue(GetDlgItem(page, kFieldIds[i]), HotkeyFieldValueOf(settings.*kHotkeyFieldSettings[i]));
    }
    const HotkeysPageChecks checks = HotkeysPageChecksFrom(settings.Flags);
    CheckDlgButton(page, IDC_HOTKEYS_WARN, checks.warn ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, IDC_HOTKEYS_DISABLE, checks.disable ? BST_CHECKED : BST_UNCHECKED);
    EnableHotkeyControls(page);
}

void ReadBack(HWND page, Settings& settings) {
    for (size_t i = 0; i < kHotkeyFieldCount; ++i) {
        uint32_t& hotkey = settings.*kHotkeyFieldSettings[i];
        hotkey = MergedHotkey(hotkey, GetHotkeyValue(GetDlgItem(page, kFieldIds[i])));
    }
    HotkeysPageChecks checks;
    checks.warn = IsChecked(page, IDC_HOTKEYS_WARN);
    checks.disable = IsChecked(page, IDC_HOTKEYS_DISABLE);
    settings.Flags = FlagsWithHotkeysPageChecks(settings.Flags, checks);
}

void OnCommand(HWND page, int id, UINT code) {
    if (id == IDC_HOTKEYS_WARN && code == BN_CLICKED) {
        EnableSettingsApply(page);
    } else if (id == IDC_HOTKEYS_DISABLE && code == BN_CLICKED) {
        EnableHotkeyControls(page);
        EnableSettingsApply(page);
    } else if (IsField(id) && code == EN_CHANGE) {
        // A field shows every new combination as its text.
        EnableSettingsApply(page);
    }
}

}  // namespace

INT_PTR CALLBACK HotkeysPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(page);
    case WM_DESTROY: OnDestroy(page); return TRUE;
    case WM_COMMAND: OnCommand(page, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case kFillPage:
        if (const Settings* settings = PageSettings(lParam)) Fill(page, *settings);
        return TRUE;
    case kReadBackPage:
        if (Settings* settings = PageSettings(lParam)) ReadBack(page, *settings);
        return TRUE;
    case kReloadTexts: SetTexts(page); return TRUE;
    default: return FALSE;
    }
}
