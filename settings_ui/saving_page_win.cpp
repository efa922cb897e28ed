// The Saving page of the settings dialog: automatic copying and saving, the default folder,
// the file-name template, the image format with its options, and the command run after each
// save. The image options are edited on a working copy that reading back compares with
// AutoFlags, so that the save-as options change only when the user changed these.
#include <windows.h>

#include <string>

#include "base/system_helpers_win.h"
#include "base/window_messages.h"
#include "controls/control_metrics.h"
#include "controls/custom_controls_win.h"
#include "output/image_formats.h"
#include "output/image_options_dialog_win.h"
#include "resources/settings_dialog_ids.h"
#include "resources/settings_saving_hotkeys_ids.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings_ui/saving_page_rules.h"
#include "settings_ui/settings_page_helpers_win.h"
#include "settings_ui/settings_pages_win.h"

namespace {

// Folder, template and command: as long as the other places that use them accept.
constexpr WPARAM kTextLimit = 1023;

// Owned by the page window (DWLP_USER) from WM_INITDIALOG to WM_DESTROY.
struct SavingPage {
    uint32_t workingOptions = 0;
};

struct CheckBox {
    int id;
    uint32_t bit;
};
constexpr CheckBox kCheckBoxes[] = {
    {IDC_SAVING_AUTO_COPY, FlagsBit::AutoCopy},
    {IDC_SAVING_AUTO_SAVE, FlagsBit::AutoSave},
    {IDC_SAVING_NO_PROMPT, FlagsBit::NoSavePrompt},
    {IDC_SAVING_STAY_MINIMIZED, FlagsBit::StayMinimized},
    {IDC_SAVING_RUN_COMMAND, FlagsBit::RunAfterSave},
};

SavingPage* StateOf(HWND page) { return reinterpret_cast<SavingPage*>(GetWindowLongPtrW(page, DWLP_USER)); }

// The whole text, however long (a value from the settings file may exceed the typing limit).
std::wstring ControlText(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int copied = GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

// The entries follow the language; the selected one stays selected.
void RebuildFormatList(HWND page) {
    HWND list = GetDlgItem(page, IDC_SAVING_FORMAT);
    const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int32_t format = ImageFormat::First; format <= ImageFormat::Last; ++format) {
        const std::wstring name = GetText(FindImageFormat(format)->nameStringId);
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// "Options..." belongs to the format list: its right edge stays on the list's right edge
// whatever length the text has in the current language.
void PlaceOptionsLink(HWND page) {
    HWND list = GetDlgItem(page, IDC_SAVING_FORMAT);
    HWND link = GetDlgItem(page, IDC_SAVING_IMAGE_OPTIONS);
    RECT listRect = {};
    RECT linkRect = {};
    GetWindowRect(list, &listRect);
    GetWindowRect(link, &linkRect);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&listRect), 2);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&linkRect), 2);
    const int width = linkRect.right - linkRect.left;
    SetWindowPos(link, nullptr, listRect.right - width, linkRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetTexts(HWND page) {
    SetControlTexts(page, {IDC_SAVING_AUTO_COPY, IDC_SAVING_AUTO_SAVE, IDC_SAVING_NO_PROMPT, IDC_SAVING_STAY_MINIMIZED,
                           IDC_SAVING_OPTIONS_GROUP, IDC_SAVING_FOLDER_LABEL, IDC_SAVING_BROWSE, IDC_SAVING_NAME_LABEL,
                           IDC_SAVING_FORMAT_LABEL, IDC_SAVING_IMAGE_OPTIONS, IDC_SAVING_RUN_COMMAND});
    RebuildFormatList(page);
    HWND link = GetDlgItem(page, IDC_SAVING_IMAGE_OPTIONS);
    MakeLinkLabel(link);
    // Reachable with Tab and opened with Space, like the page's other controls.
    SetLinkLabelFlags(link, LinkLabelFlag::SizeToText | LinkLabelFlag::Focusable);
    PlaceOptionsLink(page);
}

void EnableCommandEdit(HWND page) {
    EnableWindow(GetDlgItem(page, IDC_SAVING_COMMAND), IsChecked(page, IDC_SAVING_RUN_COMMAND));
}

INT_PTR OnInitDialog(HWND page) {
    SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<LONG_PTR>(new SavingPage));
    RegisterPage(page, SettingsPage::Saving);
    SendDlgItemMessageW(page, IDC_SAVING_FOLDER, EM_LIMITTEXT, kTextLimit, 0);
    SendDlgItemMessageW(page, IDC_SAVING_NAME, CB_LIMITTEXT, kTextLimit, 0);
    SendDlgItemMessageW(page, IDC_SAVING_COMMAND, EM_LIMITTEXT, kTextLimit, 0);
    SetTexts(page);
    EnableCommandEdit(page);
    // The dialog decides where the focus goes; a page does not take it.
    return FALSE;
}

void OnDestroy(HWND page) {
    UnregisterPage(page, SettingsPage::Saving);
    delete StateOf(page);
    SetWindowLongPtrW(page, DWLP_USER, 0);
}

void Fill(HWND page, const Settings& settings) {
    SavingPage* state = StateOf(page);
    if (!state) return;
    const SavingPageValues values = SavingPageValuesFrom(settings);
    for (const CheckBox& box : kCheckBoxes) {
        CheckDlgButton(page, box.id, (values.flags & box.bit) ? BST_CHECKED : BST_UNCHECKED);
    }
    SetDlgItemTextW(page, IDC_SAVING_FOLDER, values.folder.c_str());
    HWND names = GetDlgItem(page, IDC_SAVING_NAME);
    SendMessageW(names, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& entry : FileNameEntries(values.nameTemplate)) {
        SendMessageW(names, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    SetWindowTextW(names, values.nameTemplate.c_str());
    SendDlgItemMessageW(page, IDC_SAVING_FORMAT, CB_SETCURSEL, static_cast<WPARAM>(values.formatIndex), 0);
    state->workingOptions = values.workingOptions;
    SetDlgItemTextW(page, IDC_SAVING_COMMAND, values.command.c_str());
    EnableCommandEdit(page);
}

void ReadBack(HWND page, Settings& settings) {
    const SavingPage* state = StateOf(page);
    if (!state) return;
    SavingPageValues values;
    for (const CheckBox& box : kCheckBoxes) {
        if (IsChecked(page, box.id)) values.flags |= box.bit;
    }
    values.folder = ControlText(GetDlgItem(page, IDC_SAVING_FOLDER));
    values.nameTemplate = ControlText(GetDlgItem(page, IDC_SAVING_NAME));
    values.formatIndex = static_cast<int>(SendDlgItemMessageW(page, IDC_SAVING_FORMAT, CB_GETCURSEL, 0, 0));
    values.workingOptions = state->workingOptions;
    values.command = ControlText(GetDlgItem(page, IDC_SAVING_COMMAND));
    ReadBackSavingPage(values, settings);
}

void OnBrowse(HWND page) {
    HWND edit = GetDlgItem(page, IDC_SAVING_FOLDER);
    std::wstring folder = ControlText(edit);
    if (!BrowseForFolder(PageDialogOwner(page), GetText(StringId::SelectSaveFolder), folder)) return;
    SetWindowTextW(edit, folder.c_str());  // its EN_CHANGE enables Apply
}

void OnImageOptions(HWND page) {
    SavingPage* state = StateOf(page);
    if (!state) return;
    ShowImageOptionsDialog(PageDialogOwner(page), state->workingOptions);
    // Also after Cancel: the user was at the options, and Apply costs nothing.
    EnableSettingsApply(page);
}

void OnCommand(HWND page, int id, UINT code) {
    switch (id) {
    case IDC_SAVING_AUTO_COPY:
    case IDC_SAVING_AUTO_SAVE:
    case IDC_SAVING_NO_PROMPT:
    case IDC_SAVING_STAY_MINIMIZED:
        if (code == BN_CLICKED) EnableSettingsApply(page);
        break;
    case IDC_SAVING_RUN_COMMAND:
        if (code == BN_CLICKED) {
            EnableCommandEdit(page);
            EnableSettingsApply(page);
        }
        break;
    case IDC_SAVING_FOLDER:
    case IDC_SAVING_COMMAND:
        if (code == EN_CHANGE) EnableSettingsApply(page);
        break;
    case IDC_SAVING_NAME:
        if (code == CBN_EDITCHANGE || code == CBN_SELCHANGE) EnableSettingsApply(page);
        break;
    case IDC_SAVING_FORMAT:
        if (code == CBN_SELCHANGE) EnableSettingsApply(page);
        break;
    case IDC_SAVING_BROWSE:
        if (code == BN_CLICKED) OnBrowse(page);
        break;
    case IDC_SAVING_IMAGE_OPTIONS:
        if (code == kLinkClicked) OnImageOptions(page);
        break;
    default: break;
    }
}

}  // namespace

INT_PTR CALLBACK SavingPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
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
