// The General page of the settings dialog: the language, start-up and window behaviour, and
// the two mouse actions of the main window. The rules are in general_page_rules.cpp; this
// file moves them in and out of the controls.
#include "settings_ui/general_page_win.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "base/process.h"
#include "base/win32_handles.h"
#include "base/window_messages.h"
#include "controls/custom_controls_win.h"
#include "resources/general_capture_ids.h"
#include "settings/language.h"
#include "settings/vendor_addresses.h"
#include "settings_ui/general_page_rules.h"
#include "settings_ui/settings_page_helpers_win.h"
#include "settings_ui/settings_pages_win.h"

// OnCommand calls through this pointer, so a replacement set before the link is clicked receives
// the page as owner and the address.
OpenAddressFunction g_openTranslationsAddress = OpenAddressWithShell;

void OpenAddressWithShell(HWND owner, const wchar_t* address) {
    ShellExecuteW(owner, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

namespace {

// Item data of the language entries: whether the entry is a file of lang\.
constexpr LPARAM kLanguageFileEntry = 1;
constexpr LPARAM kLanguageBuiltInEntry = 0;

// Entry i belongs to checks[i] of GeneralPageState when filling and when reading back. The order
// must therefore stay that of kGeneralCheckBits, or one box's tick lands in another setting's bit.
constexpr int kCheckIds[kGeneralCheckCount] = {
    IDC_GENERAL_AUTOSTART,        IDC_GENERAL_CHECK_UPDATES, IDC_GENERAL_ALWAYS_ON_TOP, IDC_GENERAL_REMEMBER_WINDOW,
    IDC_GENERAL_MINIMIZE_TO_TRAY, IDC_GENERAL_TRAY_ICON,     IDC_GENERAL_PROMPT_TO_SAVE,
};
constexpr int kActionListIds[] = {IDC_GENERAL_LEFT_CLICK_ACTION, IDC_GENERAL_DOUBLE_CLICK_ACTION};

// The page's own state: the tools the action lists name, kept so that a language change can
// rebuild the lists with the new texts.
struct GeneralPageRecord {
    // A copy taken by OnFill; it is empty until the first fill, so until then the action lists
    // hold only the six fixed actions.
    std::vector<ExternalTool> tools;
};

// Null before OnInitDialog has stored the record and again after OnDestroy, so callers test the
// result.
GeneralPageRecord* RecordOf(HWND page) {
    return reinterpret_cast<GeneralPageRecord*>(GetWindowLongPtrW(page, DWLP_USER));
}

bool SameLanguageName(const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }

// CB_GETLBTEXTLEN does not count the terminating null that CB_GETLBTEXT writes, hence the extra
// character, which the resize then drops: "German" reports 6, needs a buffer of 7 and ends with
// size 6. An invalid index gives an empty text.
std::wstring ListText(HWND list, int index) {
    const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR || length < 0) return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == CB_ERR ? 0 : static_cast<size_t>(copied));
    return text;
}

// Keeps the list's own order, so the index LanguageEntryToSelect returns can go straight to
// CB_SETCURSEL. A failed count is -1 and gives no entries.
std::vector<LanguageEntry> LanguageEntriesOf(HWND list) {
    std::vector<LanguageEntry> entries;
    const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        const bool isFile = SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == kLanguageFileEntry;
        entries.push_back({ListText(list, i), isFile});
    }
    return entries;
}

// CB_ADDSTRING lets a sorted list choose the place, while CB_INSERTSTRING uses the given one. The
// data is set at the index the list returns, because a sorted entry need not be the last; a
// negative index means the add failed.
void AddListEntry(HWND list, const std::wstring& text, LPARAM data, int position = -1) {
    const LRESULT index = position < 0
                              ? SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()))
                              : SendMessageW(list, CB_INSERTSTRING, static_cast<WPARAM>(position),
                                             reinterpret_cast<LPARAM>(text.c_str()));
    if (index >= 0) SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
}

// One entry per language file, sorted by the list, with the built-in English on top.
void FillLanguageList(HWND page) {
    HWND list = GetDlgItem(page, IDC_GENERAL_LANGUAGE);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    // With an empty directory the pattern would be relative and search the current directory
    // instead. The directory has to end in a backslash, as "lang" is appended directly.
    if (!g_process.programDirectory.empty()) {
        WIN32_FIND_DATAW found = {};
        const std::wstring pattern = g_process.programDirectory + L"lang\\*.lng";
        HANDLE first = FindFirstFileW(pattern.c_str(), &found);
        // INVALID_HANDLE_VALUE is not zero, so it is turned into null for the test below to
        // recognise a failed search.
        unique_find_handle search(first == INVALID_HANDLE_VALUE ? nullptr : first);
        if (search) {
            do {
                std::wstring entry;
                // In a do-while loop, continue goes to the condition, so FindNextFileW still
                // advances past the directory.
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
                if (LanguageEntryFromFileName(found.cFileName, entry)) AddListEntry(list, entry, kLanguageFileEntry);
            } while (FindNextFileW(search.get(), &found));
        }
    }
    // Inserted after the files: CB_INSERTSTRING ignores the sort order, whereas a file added later
    // could sort above this entry. Its item data tells it from a language file with the same text.
    AddListEntry(list, kEnglishLanguageEntry, kLanguageBuiltInEntry, 0);
}

MainActionTexts ActionTexts() {
    MainActionTexts texts;
    // The strings must have consecutive ids, and the count must not exceed the six elements of
    // fixed.
    for (int i = 0; i < IDS_MAIN_ACTION_COUNT; ++i) texts.fixed[i] = GetText(IDS_MAIN_ACTION_FIRST + i);
    texts.builtInTools = {GetText(IDS_SAVE_TO_DESKTOP), GetText(IDS_EDIT_IN_PAINT)};
    return texts;
}

// Both lists from scratch, each keeping its selected index.
void RebuildActionLists(HWND page, const std::vector<ExternalTool>& tools) {
    const std::vector<std::wstring> entries = MainActionEntries(tools, ActionTexts());
    for (int id : kActionListIds) {
        HWND list = GetDlgItem(page, id);
        // Read before CB_RESETCONTENT, which clears the selection. Without a selection this is -1,
        // and CB_SETCURSEL with -1 selects nothing again.
        const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
        SendMessageW(list, CB_RESETCONTENT, 0, 0);
        for (const std::wstring& entry : entries) {
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        }
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    }
}

void SetTexts(HWND page) {
    SetControlTexts(page, {IDC_GENERAL_LANGUAGE_GROUP, IDC_GENERAL_MORE_TRANSLATIONS, IDC_GENERAL_AUTOSTART,
                           IDC_GENERAL_CHECK_UPDATES, IDC_GENERAL_ALWAYS_ON_TOP, IDC_GENERAL_REMEMBER_WINDOW,
                           IDC_GENERAL_MINIMIZE_TO_TRAY, IDC_GENERAL_TRAY_ICON, IDC_GENERAL_PROMPT_TO_SAVE,
                           IDC_GENERAL_LEFT_CLICK_LABEL, IDC_GENERAL_DOUBLE_CLICK_LABEL});
    // The lists mix translated texts with tool titles, so a language change rebuilds them from the
    // kept tools. The language list is left alone.
    if (GeneralPageRecord* record = RecordOf(page)) RebuildActionLists(page, record->tools);
}

INT_PTR OnInitDialog(HWND page) {
    // Must come before SetTexts, which fills the action lists only when it finds the record. The
    // page owns the record until OnDestroy.
    SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<LONG_PTR>(new GeneralPageRecord));
    RegisterPage(page, SettingsPage::General);
    FillLanguageList(page);
    HWND link = GetDlgItem(page, IDC_GENERAL_MORE_TRANSLATIONS);
    MakeLinkLabel(link);
    // Reachable with Tab, and Space follows the link, as for every other control of the page.
    SetLinkLabelFlags(link, LinkLabelFlag::SizeToText | LinkLabelFlag::Focusable);
    SetTexts(page);
    return FALSE;
}

void OnDestroy(HWND page) {
    delete RecordOf(page);
    // Cleared so that a message arriving after the delete finds null rather than a dangling
    // pointer.
    SetWindowLongPtrW(page, DWLP_USER, 0);
    UnregisterPage(page, SettingsPage::General);
}

// Needs the language list already filled by OnInitDialog. The check and selection messages sent
// here raise no BN_CLICKED or CBN_SELCHANGE, so filling the page does not enable Apply.
void OnFill(HWND page, const SettingsPageContext& context) {
    const Settings& settings = *context.settings;
    HWND languages = GetDlgItem(page, IDC_GENERAL_LANGUAGE);
    const int language = LanguageEntryToSelect(LanguageEntriesOf(languages), settings.LangFile, SameLanguageName);
    SendMessageW(languages, CB_SETCURSEL, static_cast<WPARAM>(language), 0);

    GeneralPageRecord* record = RecordOf(page);
    // Kept before the rebuild, since the number of tools decides which action codes have an entry.
    if (record) record->tools = settings.Tools;
    const std::vector<ExternalTool> noTools;
    RebuildActionLists(page, record ? record->tools : noTools);
    // Either list would do, as both get the same entries. With two tools there are eight entries,
    // codes 0 to 7, so a stored code 8 selects nothing.
    const size_t entryCount = static_cast<size_t>(SendDlgItemMessageW(page, IDC_GENERAL_LEFT_CLICK_ACTION, CB_GETCOUNT, 0, 0));
    const GeneralPageState state = GeneralStateFromSettings(settings, entryCount);
    for (size_t i = 0; i < kGeneralCheckCount; ++i) {
        CheckDlgButton(page, kCheckIds[i], state.checks[i] ? BST_CHECKED : BST_UNCHECKED);
    }
    SendDlgItemMessageW(page, IDC_GENERAL_LEFT_CLICK_ACTION, CB_SETCURSEL, static_cast<WPARAM>(state.leftClickAction), 0);
    SendDlgItemMessageW(page, IDC_GENERAL_DOUBLE_CLICK_ACTION, CB_SETCURSEL,
                        static_cast<WPARAM>(state.doubleClickAction), 0);
}

void OnReadBack(HWND page, const SettingsPageContext& context) {
    GeneralPageState state;
    for (size_t i = 0; i < kGeneralCheckCount; ++i) state.checks[i] = IsChecked(page, kCheckIds[i]);
    state.leftClickAction = static_cast<int>(SendDlgItemMessageW(page, IDC_GENERAL_LEFT_CLICK_ACTION, CB_GETCURSEL, 0, 0));
    state.doubleClickAction =
        static_cast<int>(SendDlgItemMessageW(page, IDC_GENERAL_DOUBLE_CLICK_ACTION, CB_GETCURSEL, 0, 0));
    // A list without a selection reads as -1, which is stored as action 0.
    ApplyGeneralState(state, *context.settings);

    // The language is handed over apart from the settings record, and only to a caller that
    // supplies a place for it; LangFile is not written here.
    if (!context.chosenLanguage) return;
    HWND languages = GetDlgItem(page, IDC_GENERAL_LANGUAGE);
    const LRESULT selected = SendMessageW(languages, CB_GETCURSEL, 0, 0);
    if (selected < 0) {
        *context.chosenLanguage = ChosenLanguageOf(nullptr);
        return;
    }
    const int index = static_cast<int>(selected);
    const LanguageEntry entry{ListText(languages, index),
                              SendMessageW(languages, CB_GETITEMDATA, static_cast<WPARAM>(index), 0) == kLanguageFileEntry};
    *context.chosenLanguage = ChosenLanguageOf(&entry);
}

// Notification codes have meaning only per kind of control, so each code is compared together with
// the control's id.
void OnCommand(HWND page, int id, int code) {
    if (id == IDC_GENERAL_MORE_TRANSLATIONS) {
        // Following the link changes no setting, so Apply stays as it is.
        if (code == kLinkClicked) g_openTranslationsAddress(page, kVendorForumAddress);
        return;
    }
    for (int check : kCheckIds) {
        if (id == check && code == BN_CLICKED) EnableSettingsApply(page);
    }
    const bool list = id == IDC_GENERAL_LANGUAGE || id == IDC_GENERAL_LEFT_CLICK_ACTION || id == IDC_GENERAL_DOUBLE_CLICK_ACTION;
    if (list && code == CBN_SELCHANGE) EnableSettingsApply(page);
}

}  // namespace

// kFillPage and kReadBackPage must carry a pointer to a SettingsPageContext in lParam.
// WM_INITDIALOG returns FALSE so that the system does not set the focus itself.
INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(page);
    case WM_DESTROY: OnDestroy(page); return TRUE;
    case WM_COMMAND: OnCommand(page, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case kFillPage: OnFill(page, *reinterpret_cast<const SettingsPageContext*>(lParam)); return TRUE;
    case kReadBackPage: OnReadBack(page, *reinterpret_cast<const SettingsPageContext*>(lParam)); return TRUE;
    case kReloadTexts: SetTexts(page); return TRUE;
    default: return FALSE;
    }
}
