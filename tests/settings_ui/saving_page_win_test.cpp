// The Saving page on its own template, without the settings dialog: what filling shows, what
// reading back writes (the save-as format and options included), the Options link and the
// Image Options dialog behind it, the folder picker, and the command edit that follows its
// check box.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "base/process.h"
#include "base/window_messages.h"
#include "resources/image_options_ids.h"
#include "resources/settings_saving_hotkeys_ids.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings_ui/saving_hotkeys_host_win.h"
#include "settings_ui/settings_pages_win.h"
#include "support/process_state_win.h"

namespace {

using saving_hotkeys_test::Narrow;
using saving_hotkeys_test::PageHost;
using saving_hotkeys_test::Pump;
using saving_hotkeys_test::TextOf;

// --- Driving the modal windows the page opens, from a timer of the test's own thread --------

struct DialogProbe {
    std::function<bool(HWND)> wanted;
    std::function<void(HWND)> action;
    UINT_PTR timer = 0;
    int ticksLeft = 0;
    bool found = false;
};
DialogProbe g_probe;

BOOL CALLBACK FindWantedDialog(HWND window, LPARAM found) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring(className) != L"#32770" || !IsWindowVisible(window) || !g_probe.wanted(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void CALLBACK ProbeTick(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindWantedDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog && --g_probe.ticksLeft > 0) return;
    KillTimer(nullptr, g_probe.timer);
    if (!dialog) return;
    g_probe.found = true;
    g_probe.action(dialog);
}

// The next visible dialog of this thread for which wanted is true gets action (which must
// close it); about ten seconds at most.
void StartProbe(std::function<bool(HWND)> wanted, std::function<void(HWND)> action) {
    g_probe = DialogProbe{};
    g_probe.wanted = std::move(wanted);
    g_probe.action = std::move(action);
    g_probe.ticksLeft = 500;
    g_probe.timer = SetTimer(nullptr, 0, 20, ProbeTick);
}

void PostButton(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

struct TextSearch {
    std::wstring text;
    bool found = false;
};
BOOL CALLBACK FindChildText(HWND child, LPARAM parameter) {
    auto* search = reinterpret_cast<TextSearch*>(parameter);
    if (CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, TextOf(child).c_str(), -1, search->text.c_str(), -1) ==
        CSTR_EQUAL) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}
bool HasChildText(HWND window, const std::wstring& text) {
    TextSearch search{text};
    EnumChildWindows(window, FindChildText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// --- The page ---------------------------------------------------------------------------

class SavingPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadLanguage(L"", nullptr));
        ASSERT_TRUE(host_.ok());
    }
    HWND Item(int id) { return host_.item(id); }
    bool Checked(int id) { return IsDlgButtonChecked(host_.page(), id) == BST_CHECKED; }
    int FormatSelection() { return static_cast<int>(SendMessageW(Item(IDC_SAVING_FORMAT), CB_GETCURSEL, 0, 0)); }
    std::vector<std::wstring> NameEntries() {
        HWND box = Item(IDC_SAVING_NAME);
        std::vector<std::wstring> entries;
        const int count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            std::wstring text(static_cast<size_t>(SendMessageW(box, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
            SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            text.resize(text.size() - 1);
            entries.push_back(text);
        }
        return entries;
    }
    // As the user does it: the notification the control sends when the user changes it.
    void Click(int id) { SendMessageW(Item(id), BM_CLICK, 0, 0); }
    void Type(int id, const std::wstring& text) { SetWindowTextW(Item(id), text.c_str()); }  // EN_CHANGE
    void Choose(int id, int entry) {
        SendMessageW(Item(id), CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        SendMessageW(host_.page(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(id)));
    }
    void TypeName(const std::wstring& text) {
        SetWindowTextW(Item(IDC_SAVING_NAME), text.c_str());
        SendMessageW(host_.page(), WM_COMMAND, MAKEWPARAM(IDC_SAVING_NAME, CBN_EDITCHANGE),
                     reinterpret_cast<LPARAM>(Item(IDC_SAVING_NAME)));
    }
    // A click on "Options..." with the mouse; the Image Options dialog gets drive.
    void ClickOptions(std::function<void(HWND)> drive) {
        const std::wstring title = GetText(IDS_IMAGE_OPTIONS_TITLE);
        StartProbe([title](HWND dialog) { return TextOf(dialog) == title; }, std::move(drive));
        HWND link = Item(IDC_SAVING_IMAGE_OPTIONS);
        SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        EXPECT_TRUE(g_probe.found) << "the Image Options dialog did not open";
    }

    test_support::ScopedProcessState state_;
    PageHost host_{IDD_PAGE_SAVING, SavingPageProc, false};
};

Settings Record(uint32_t flags, const wchar_t* folder, const wchar_t* name, int32_t format, uint32_t options,
                const wchar_t* command) {
    Settings settings;
    settings.Flags = flags;
    settings.AutoDir = folder;
    settings.AutoName = name;
    settings.AutoFormat = format;
    settings.AutoFlags = options;
    settings.RunOnSave = command;
    settings.SaveAsFormat = 4;  // the save dialog chose something else
    settings.SaveAsFlags = 0x02000030;
    return settings;
}

TEST_F(SavingPage, RecordsItsWindow) {
    EXPECT_EQ(host_.page(), g_settingsWindows.pages[SettingsPage::Saving]);
    DestroyWindow(host_.page());
    EXPECT_EQ(nullptr, g_settingsWindows.pages[SettingsPage::Saving]);
}

// Filling shows every setting; reading back without a change gives the same record, the
// save-as companions included.
TEST_F(SavingPage, FillShowsTheSettingsAndReadsThemBackUnchanged) {
    const std::wstring longCommand = L"tool.exe " + std::wstring(1500, L'x');
    const struct {
        const char* name;
        Settings settings;
        std::vector<bool> checks;  // 2550-2553, 2566
        int entries;               // in the file-name box
        int format;                // selected entry
    } cases[] = {
        {"defaults", Settings(), {false, false, true, false, false}, 6, 2},
        {"all on, a template of its own",
         Record(0xFFFFFFFF, L"C:\\Shots", L"shot-%DATE%", 1, 0x0100003C, L"notepad.exe %IMGPATH%"),
         {true, true, true, true, true}, 7, 0},
        {"a preset in other letter case", Record(0, L"", L"SSHOT-%num2%", 5, 0x02000055, L""),
         {false, false, false, false, false}, 6, 4},
        {"a command longer than the typing limit", Record(FlagsBit::RunAfterSave, L"D:\\", L"", 2, 0x55, longCommand.c_str()),
         {false, false, false, false, true}, 6, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Settings& settings = c.settings;
        host_.Fill(settings);
        const int ids[] = {IDC_SAVING_AUTO_COPY, IDC_SAVING_AUTO_SAVE, IDC_SAVING_NO_PROMPT, IDC_SAVING_STAY_MINIMIZED,
                           IDC_SAVING_RUN_COMMAND};
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(c.checks[i], Checked(ids[i])) << "check box " << ids[i];
        EXPECT_EQ(settings.AutoDir, TextOf(Item(IDC_SAVING_FOLDER)));
        EXPECT_EQ(settings.AutoName, TextOf(Item(IDC_SAVING_NAME)));
        EXPECT_EQ(c.entries, static_cast<int>(NameEntries().size()));
        EXPECT_EQ(c.format, FormatSelection());
        EXPECT_EQ(settings.RunOnSave, TextOf(Item(IDC_SAVING_COMMAND)));
        EXPECT_EQ(c.checks[4], IsWindowEnabled(Item(IDC_SAVING_COMMAND)) != FALSE) << "the command edit";

        Settings start = settings;
        start.Flags = settings.Flags ^ 0x0F000800;  // every bit of the page the other way
        start.AutoDir = start.AutoName = start.RunOnSave = L"?";
        const Settings back = host_.ReadBack(start);
        EXPECT_EQ(settings.Flags, back.Flags);
        EXPECT_EQ(settings.AutoDir, back.AutoDir);
        EXPECT_EQ(settings.AutoName, back.AutoName);
        EXPECT_EQ(settings.RunOnSave, back.RunOnSave);
        EXPECT_EQ(settings.AutoFormat, back.AutoFormat);
        EXPECT_EQ(settings.AutoFlags, back.AutoFlags);
        EXPECT_EQ(settings.SaveAsFormat, back.SaveAsFormat);
        EXPECT_EQ(settings.SaveAsFlags, back.SaveAsFlags);
    }
}

TEST_F(SavingPage, FileNameBoxListsTheTemplateFirstUnlessItIsAPreset) {
    const std::vector<std::wstring> presets = {L"sshot-%NUM%",          L"sshot-%NUM2%",     L"sshot-%DATE%-[%NUM%]",
                                               L"sshot-%DATE%-[%TIME%]", L"%TITLE% (%NUM%)", L"%TITLE% (%CLASS%)"};
    const struct {
        const wchar_t* autoName;
        bool first;
    } cases[] = {
        {L"%TITLE%-%DATE%", true},
        {L"sshot-%date%-[%time%]", false},  // only the letter case differs
        {L"sshot-%NUM%", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.autoName));
        Settings settings;
        settings.AutoName = c.autoName;
        host_.Fill(settings);
        std::vector<std::wstring> expected = presets;
        if (c.first) expected.insert(expected.begin(), c.autoName);
        EXPECT_EQ(expected, NameEntries());
        EXPECT_EQ(std::wstring(c.autoName), TextOf(Item(IDC_SAVING_NAME))) << "shown as stored";
        EXPECT_EQ(std::wstring(c.autoName), host_.ReadBack(settings).AutoName);
    }
}

// Each change the user makes enables Apply and arrives in the record.
TEST_F(SavingPage, ChangesEnableApplyAndAreReadBack) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<void(const Settings&)> check;
    };
    const Case cases[] = {
        {"auto copy", [&] { Click(IDC_SAVING_AUTO_COPY); },
         [](const Settings& s) { EXPECT_TRUE(s.Flags & FlagsBit::AutoCopy); }},
        {"auto save", [&] { Click(IDC_SAVING_AUTO_SAVE); },
         [](const Settings& s) { EXPECT_TRUE(s.Flags & FlagsBit::AutoSave); }},
        {"prompt", [&] { Click(IDC_SAVING_NO_PROMPT); },
         [](const Settings& s) { EXPECT_FALSE(s.Flags & FlagsBit::NoSavePrompt); }},
        {"stay minimized", [&] { Click(IDC_SAVING_STAY_MINIMIZED); },
         [](const Settings& s) { EXPECT_TRUE(s.Flags & FlagsBit::StayMinimized); }},
        {"run after save", [&] { Click(IDC_SAVING_RUN_COMMAND); },
         [](const Settings& s) { EXPECT_TRUE(s.Flags & FlagsBit::RunAfterSave); }},
        {"folder typed", [&] { Type(IDC_SAVING_FOLDER, L"E:\\Pictures"); },
         [](const Settings& s) { EXPECT_EQ(L"E:\\Pictures", s.AutoDir); }},
        {"template typed", [&] { TypeName(L"my-%NUM%"); },
         [](const Settings& s) { EXPECT_EQ(L"my-%NUM%", s.AutoName); }},
        {"template chosen", [&] { Choose(IDC_SAVING_NAME, 4); },
         [](const Settings& s) { EXPECT_EQ(L"%TITLE% (%NUM%)", s.AutoName); }},
        {"format chosen", [&] { Choose(IDC_SAVING_FORMAT, 0); },
         [](const Settings& s) { EXPECT_EQ(1, s.AutoFormat); }},
        {"command typed", [&] { Type(IDC_SAVING_COMMAND, L"cmd /c copy %IMGPATH% x:"); },
         [](const Settings& s) { EXPECT_EQ(L"cmd /c copy %IMGPATH% x:", s.RunOnSave); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Settings settings;
        host_.Fill(settings);
        ASSERT_FALSE(host_.ApplyEnabled());
        c.change();
        EXPECT_TRUE(host_.ApplyEnabled());
        c.check(host_.ReadBack(settings));
    }
}

TEST_F(SavingPage, CommandEditFollowsItsCheckBox) {
    Settings settings;
    host_.Fill(settings);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_SAVING_COMMAND)));
    Click(IDC_SAVING_RUN_COMMAND);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_SAVING_COMMAND)));
    Click(IDC_SAVING_RUN_COMMAND);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_SAVING_COMMAND)));
    EXPECT_EQ(settings.RunOnSave, host_.ReadBack(settings).RunOnSave) << "kept while greyed";
}

// Choosing the format that is already set, without touching the options, leaves the format
// the save dialog chose; a new format alone carries AutoFlags into the save-as options.
TEST_F(SavingPage, FormatChoiceAndTheSaveAsFormat) {
    const Settings settings = Record(0, L"", L"sshot-%NUM%", 3, 0x01000055, L"");  // save as: GIF, 0x02000030
    host_.Fill(settings);
    Choose(IDC_SAVING_FORMAT, 2);  // PNG again
    Settings back = host_.ReadBack(settings);
    EXPECT_EQ(3, back.AutoFormat);
    EXPECT_EQ(4, back.SaveAsFormat);
    EXPECT_EQ(0x02000030u, back.SaveAsFlags);

    Choose(IDC_SAVING_FORMAT, 1);  // JPEG
    back = host_.ReadBack(settings);
    EXPECT_EQ(2, back.AutoFormat);
    EXPECT_EQ(0x01000055u, back.AutoFlags);
    EXPECT_EQ(2, back.SaveAsFormat);
    EXPECT_EQ(0x01000055u, back.SaveAsFlags);
}

// Only the JPEG quality changed in "Options...": both AutoFlags and the save-as options take
// it, with the page's format.
TEST_F(SavingPage, OptionsEditTheWorkingCopy) {
    const Settings settings = Record(0, L"", L"sshot-%NUM%", 2, 0x00000055, L"");
    host_.Fill(settings);
    bool shownTheCopy = false;
    ClickOptions([&](HWND dialog) {
        shownTheCopy = TextOf(GetDlgItem(dialog, IDC_IMAGE_OPTIONS_QUALITY_EDIT)) == L"85";
        SetDlgItemTextW(dialog, IDC_IMAGE_OPTIONS_QUALITY_EDIT, L"60");  // moves the slider
        PostButton(dialog, IDOK);
    });
    EXPECT_TRUE(shownTheCopy) << "the dialog did not start from AutoFlags";
    EXPECT_TRUE(host_.ApplyEnabled());
    const Settings back = host_.ReadBack(settings);
    EXPECT_EQ(0x3Cu, back.AutoFlags);
    EXPECT_EQ(2, back.AutoFormat);
    EXPECT_EQ(2, back.SaveAsFormat);
    EXPECT_EQ(0x3Cu, back.SaveAsFlags);

    // The dialog opens on the copy, not on the record; Cancel keeps the copy and still
    // enables Apply.
    host_.DisableApply();
    bool shownTheEdit = false;
    ClickOptions([&](HWND dialog) {
        shownTheEdit = TextOf(GetDlgItem(dialog, IDC_IMAGE_OPTIONS_QUALITY_EDIT)) == L"60";
        SetDlgItemTextW(dialog, IDC_IMAGE_OPTIONS_QUALITY_EDIT, L"10");
        PostButton(dialog, IDCANCEL);
    });
    EXPECT_TRUE(shownTheEdit);
    EXPECT_TRUE(host_.ApplyEnabled());
    EXPECT_EQ(0x3Cu, host_.ReadBack(settings).AutoFlags);

    // Filling again starts a new copy.
    host_.Fill(settings);
    EXPECT_EQ(0x55u, host_.ReadBack(settings).AutoFlags);
}

// The folder picker starts at the folder in the edit (named in capitals here) and puts the
// shell's own spelling of the choice there; Cancel leaves the edit alone.
TEST_F(SavingPage, BrowseStartsAtTheFolderInTheEdit) {
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    std::wstring capitals = windows;
    CharUpperBuffW(capitals.data(), static_cast<DWORD>(capitals.size()));
    ASSERT_NE(std::wstring(windows), capitals);
    const std::wstring title = GetText(StringId::SelectSaveFolder);
    const struct {
        const char* name;
        int button;
        std::wstring after;
        bool apply;
    } cases[] = {{"OK", IDOK, windows, true}, {"Cancel", IDCANCEL, capitals, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.AutoDir = capitals;
        host_.Fill(settings);
        bool startedThere = false;
        StartProbe([title](HWND dialog) { return HasChildText(dialog, title); },
                   [&](HWND dialog) {
                       startedThere = HasChildText(dialog, windows);  // the status line names the selection
                       PostButton(dialog, c.button);
                   });
        Click(IDC_SAVING_BROWSE);
        ASSERT_TRUE(g_probe.found) << "no folder browser titled with string 21699";
        EXPECT_TRUE(startedThere);
        EXPECT_EQ(c.after, TextOf(Item(IDC_SAVING_FOLDER)));
        EXPECT_EQ(c.apply, host_.ApplyEnabled());
        EXPECT_EQ(0, g_process.modalDepth);
    }
}

// "Options..." ends where the format list ends, in English and in a language with a longer
// text; the format names follow the language and the selection stays.
TEST_F(SavingPage, OptionsLinkLinesUpWithTheFormatList) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"vistrel-saving-page\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"lang").c_str(), nullptr);
    const std::wstring body =
        L"\xFEFF" L"10001=\"300\"\r\n22565=\"More options for this format...\"\r\n20063=\"JPEG picture\"\r\n";
    HANDLE file = CreateFileW((folder + L"lang\\Long.lng").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    WriteFile(file, body.c_str(), static_cast<DWORD>(body.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    g_process.programDirectory = folder;

    auto rightEdges = [&] {
        RECT list = {}, link = {};
        GetWindowRect(Item(IDC_SAVING_FORMAT), &list);
        GetWindowRect(Item(IDC_SAVING_IMAGE_OPTIONS), &link);
        return std::make_pair(list.right, link.right);
    };
    Settings settings;
    settings.AutoFormat = 2;
    host_.Fill(settings);
    RECT english = {};
    GetWindowRect(Item(IDC_SAVING_IMAGE_OPTIONS), &english);
    auto [listRight, linkRight] = rightEdges();
    EXPECT_EQ(listRight, linkRight) << "English";

    ASSERT_TRUE(LoadLanguage(L"Long", nullptr));
    SendMessageW(host_.page(), kReloadTexts, 0, 0);
    EXPECT_EQ(L"More options for this format...", TextOf(Item(IDC_SAVING_IMAGE_OPTIONS)));
    RECT longer = {};
    GetWindowRect(Item(IDC_SAVING_IMAGE_OPTIONS), &longer);
    EXPECT_GT(longer.right - longer.left, english.right - english.left) << "sized to the longer text";
    std::tie(listRight, linkRight) = rightEdges();
    EXPECT_EQ(listRight, linkRight) << "after the language change";
    EXPECT_EQ(1, FormatSelection());
    std::wstring name(64, L'\0');
    SendMessageW(Item(IDC_SAVING_FORMAT), CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(name.data()));
    EXPECT_STREQ(L"JPEG picture", name.c_str());
    ASSERT_TRUE(LoadLanguage(L"", nullptr));
    SendMessageW(host_.page(), kReloadTexts, 0, 0);
    std::tie(listRight, linkRight) = rightEdges();
    EXPECT_EQ(listRight, linkRight) << "back in English";
}

// Tab visits the controls in reading order; the link takes the focus and opens with Space.
TEST_F(SavingPage, TabOrderAndMnemonics) {
    Settings settings;
    settings.Flags |= FlagsBit::RunAfterSave;
    host_.Fill(settings);
    const int order[] = {IDC_SAVING_AUTO_COPY, IDC_SAVING_AUTO_SAVE, IDC_SAVING_NO_PROMPT, IDC_SAVING_STAY_MINIMIZED,
                         IDC_SAVING_FOLDER,    IDC_SAVING_BROWSE,    IDC_SAVING_NAME,      IDC_SAVING_FORMAT,
                         IDC_SAVING_IMAGE_OPTIONS, IDC_SAVING_RUN_COMMAND, IDC_SAVING_COMMAND};
    HWND control = GetNextDlgTabItem(host_.page(), nullptr, FALSE);
    for (int id : order) {
        ASSERT_TRUE(control);
        EXPECT_EQ(id, GetDlgCtrlID(control));
        control = GetNextDlgTabItem(host_.page(), control, FALSE);
    }
    EXPECT_EQ(IDC_SAVING_AUTO_COPY, GetDlgCtrlID(control)) << "round again";

    // One mnemonic per labelled control, none twice, none of the dialog's O, C and A.
    std::wstring letters = L"oca";
    for (int id : {IDC_SAVING_AUTO_COPY, IDC_SAVING_AUTO_SAVE, IDC_SAVING_NO_PROMPT, IDC_SAVING_STAY_MINIMIZED,
                   IDC_SAVING_FOLDER_LABEL, IDC_SAVING_BROWSE, IDC_SAVING_NAME_LABEL, IDC_SAVING_FORMAT_LABEL,
                   IDC_SAVING_RUN_COMMAND}) {
        const std::wstring text = TextOf(Item(id));
        const size_t mark = text.find(L'&');
        ASSERT_NE(std::wstring::npos, mark) << id << ": " << Narrow(text);
        ASSERT_LT(mark + 1, text.size());
        const wchar_t letter = static_cast<wchar_t>(std::towlower(text[mark + 1]));
        EXPECT_EQ(std::wstring::npos, letters.find(letter)) << id << " repeats " << static_cast<char>(letter);
        letters += letter;
    }
    // A label hands its mnemonic to the control after it.
    for (int label : {IDC_SAVING_FOLDER_LABEL, IDC_SAVING_NAME_LABEL, IDC_SAVING_FORMAT_LABEL}) {
        HWND next = GetWindow(Item(label), GW_HWNDNEXT);
        EXPECT_TRUE(GetWindowLongPtrW(next, GWL_STYLE) & WS_TABSTOP) << "after label " << label;
    }

    // Alt + letter, as the dialog manager sees it, lands on the control the text names (a
    // check box is clicked too; "Browse..." is left out, its click opens the folder picker).
    const struct {
        wchar_t letter;
        int control;
    } mnemonics[] = {{L'l', IDC_SAVING_AUTO_COPY}, {L'k', IDC_SAVING_STAY_MINIMIZED}, {L'd', IDC_SAVING_FOLDER},
                     {L'f', IDC_SAVING_NAME},      {L'i', IDC_SAVING_FORMAT},         {L'r', IDC_SAVING_RUN_COMMAND}};
    for (const auto& m : mnemonics) {
        SetFocus(Item(IDC_SAVING_COMMAND));
        MSG message = {GetFocus(), WM_SYSCHAR, m.letter, 0x20000000, 0, {0, 0}};
        IsDialogMessageW(host_.page(), &message);
        HWND focus = GetFocus();
        // The file-name box's focus sits in its edit.
        if (GetParent(focus) == Item(IDC_SAVING_NAME)) focus = GetParent(focus);
        EXPECT_EQ(m.control, GetDlgCtrlID(focus)) << "Alt+" << static_cast<char>(m.letter);
    }

    bool opened = false;
    StartProbe([](HWND dialog) { return TextOf(dialog) == GetText(IDS_IMAGE_OPTIONS_TITLE); },
               [&](HWND dialog) {
                   opened = true;
                   PostButton(dialog, IDCANCEL);
               });
    SendMessageW(Item(IDC_SAVING_IMAGE_OPTIONS), WM_CHAR, L' ', 0);
    EXPECT_TRUE(opened) << "Space on the link";
}

}  // namespace
