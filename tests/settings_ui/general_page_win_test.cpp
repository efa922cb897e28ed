/*
 * Drives the General settings page as a real dialog in a test host and checks what it shows,
 * stores and reports. Settings go in through Fill, the test reads or operates the controls, and
 * ReadBack collects the result: flags and click actions land in the Settings record, the language
 * name in the fixture's chosen string. Apply is switched off just before a user action, so that
 * this action alone can switch it on. The loaded language, the table of page windows and the link
 * opener are shared by the whole process, so a test that changes the language or the opener has it
 * put back.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/general_capture_ids.h"
#include "base/window_messages.h"
#include "settings/language.h"
#include "settings/vendor_addresses.h"
#include "settings_ui/general_page_win.h"
#include "settings_ui/settings_pages_win.h"
#include "settings_ui/general_capture_pages_win.h"
#include "support/process_state_win.h"

namespace {

// Runs parallel to kCheckBits: the same index names a check box here and its flag there, so a
// change to one array needs the same change in the other, and the bit in kOwnedFlags.
constexpr int kCheckIds[] = {IDC_GENERAL_AUTOSTART,        IDC_GENERAL_CHECK_UPDATES, IDC_GENERAL_ALWAYS_ON_TOP,
                             IDC_GENERAL_REMEMBER_WINDOW,  IDC_GENERAL_MINIMIZE_TO_TRAY, IDC_GENERAL_TRAY_ICON,
                             IDC_GENERAL_PROMPT_TO_SAVE};
constexpr uint32_t kCheckBits[] = {FlagsBit::Autostart,      FlagsBit::CheckForUpdates, FlagsBit::AlwaysOnTop,
                                   FlagsBit::RememberWindow, FlagsBit::MinimizeToTray,  FlagsBit::TrayIcon,
                                   FlagsBit::PromptToSave};
// The bits the page may change in Flags. Bits outside this mask must keep the value they had in
// the record being read back into.
constexpr uint32_t kOwnedFlags = FlagsBit::Autostart | FlagsBit::CheckForUpdates | FlagsBit::AlwaysOnTop |
                                 FlagsBit::RememberWindow | FlagsBit::MinimizeToTray | FlagsBit::TrayIcon |
                                 FlagsBit::PromptToSave;

// Deutsch.lng translates the two built-in tools and one check box; Français.lng is empty
// apart from its version.
const wchar_t kDeutsch[] =
    L"10001=\"300\"\r\n20650=\"Auf den Desktop\"\r\n20651=\"In Paint bearbeiten\"\r\n22102=\"A&utostart (de)\"\r\n";

// Gives each test a program folder with language files and the two messages that move settings in
// and out of the page. SendMessageW returns only after the page has handled the message, so the
// context can live on the stack.
class GeneralPageWindow : public testing::Test {
protected:
    void SetUp() override {
        folder.AddLanguageFile(L"Deutsch.lng", kDeutsch);
        folder.AddLanguageFile(L"Fran\u00e7ais.lng");
        // Must not show up as a language: the list is expected to have three entries, not four.
        folder.AddLanguageFile(L"readme.txt");
    }
    // The loaded language outlives a test, and one test loads Deutsch. The empty name brings the
    // built-in English back for the tests that follow.
    void TearDown() override { LoadLanguage(L"", nullptr); }

    void Fill(PageHost& host, Settings& settings) {
        SettingsPageContext context{&settings, &chosen};
        SendMessageW(host.page(), kFillPage, 0, reinterpret_cast<LPARAM>(&context));
    }
    void ReadBack(PageHost& host, Settings& settings) {
        SettingsPageContext context{&settings, &chosen};
        SendMessageW(host.page(), kReadBackPage, 0, reinterpret_cast<LPARAM>(&context));
    }

    test_support::ScopedProcessState state;
    ProgramFolder folder;
    // A value no test expects, so a page that never writes the language name is caught at the
    // first read back.
    std::wstring chosen = L"unchanged";
};

// A mark in SaveAlpha makes the listed name come from the language instead of Title. The second
// tool has no mark and keeps its Title under Deutsch.
std::vector<ExternalTool> ThreeTools() {
    std::vector<ExternalTool> tools(3);
    tools[0].Title = L"Save to Desktop";
    tools[0].SaveAlpha = ImageOptionsBit::SaveToDesktopMark;
    tools[1].Title = L"Optimise PNG";
    tools[2].Title = L"Edit in Paint";
    tools[2].SaveAlpha = ImageOptionsBit::EditInPaintMark;
    return tools;
}

TEST_F(GeneralPageWindow, LanguageListHasEnglishOnTopThenTheFilesSorted) {
    PageHost host(IDD_PAGE_GENERAL, GeneralPageProc);
    ASSERT_TRUE(host.page());
    EXPECT_EQ(host.page(), g_settingsWindows.pages[SettingsPage::General]);
    const std::vector<std::wstring> entries = ListEntries(GetDlgItem(host.page(), IDC_GENERAL_LANGUAGE));
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ("English (default)", Narrow(entries[0]));
    EXPECT_EQ("Deutsch", Narrow(entries[1]));
    EXPECT_TRUE(entries[2] == L"Fran\u00e7ais") << Narrow(entries[2]);
    DestroyWindow(host.page());
    EXPECT_EQ(nullptr, g_settingsWindows.pages[SettingsPage::General]);
}

TEST_F(GeneralPageWindow, RoundTripOverATableOfSettings) {
    struct Case {
        const char* name;
        uint32_t flags;
        uint32_t mainActions;
        const wchar_t* langFile;
        int languageEntry;
        const wchar_t* chosenAfter;
        uint32_t mainActionsAfter;
    };
    // MainActions packs two list positions: the left click action in the upper 16 bits, the double
    // click action in the lower. Three tools give positions 0 to 8, so 0x00080007 picks the third
    // and the second tool, while the 10 in 0x000A0003 lies past the end and reads back as 0; the 3
    // beside it survives. A language name is matched without regard to case, even for the letter
    // Ç, and reads back in the file's spelling. A name with no file falls back to English, stored
    // as empty.
    const Case cases[] = {
        {"defaults", 0x747D1000, 0x00050001, L"", 0, L"", 0x00050001},
        {"all bits", 0xFFFFFFFF, 0x00000000, L"Deutsch", 1, L"Deutsch", 0x00000000},
        {"no bits, a tool", 0x00000000, 0x00080007, L"fran\u00c7ais", 2, L"Fran\u00e7ais", 0x00080007},
        {"missing language file", 0x00001000, 0x00010002, L"Klingon", 0, L"", 0x00010002},
        {"action beyond the list", 0x00010000, 0x000A0003, L"", 0, L"", 0x00000003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageHost host(IDD_PAGE_GENERAL, GeneralPageProc);
        Settings settings;
        settings.Flags = c.flags;
        settings.MainActions = c.mainActions;
        settings.LangFile = c.langFile;
        settings.Tools = ThreeTools();
        Fill(host, settings);
        EXPECT_EQ(c.languageEntry, ListSelection(host.page(), IDC_GENERAL_LANGUAGE));
        for (size_t i = 0; i < std::size(kCheckIds); ++i) {
            EXPECT_EQ((c.flags & kCheckBits[i]) != 0, Checked(host.page(), kCheckIds[i])) << kCheckIds[i];
        }
        Settings written;
        written.Flags = ~c.flags;  // every bit the page owns is written, the others are left
        written.MainActions = 0xDEADBEEF;
        ReadBack(host, written);
        // With all bits set, written starts at 0 and must end as exactly kOwnedFlags; with no bits
        // set it starts at 0xFFFFFFFF and must end as ~kOwnedFlags.
        EXPECT_EQ((c.flags & kOwnedFlags) | (~c.flags & ~kOwnedFlags), written.Flags);
        EXPECT_EQ(c.mainActionsAfter, written.MainActions);
        EXPECT_TRUE(chosen == c.chosenAfter) << Narrow(chosen);
    }
}

TEST_F(GeneralPageWindow, ChoosingEnglishStoresAnEmptyLanguage) {
    PageHost host(IDD_PAGE_GENERAL, GeneralPageProc);
    Settings settings;
    settings.LangFile = L"Deutsch";
    Fill(host, settings);
    ASSERT_EQ(1, ListSelection(host.page(), IDC_GENERAL_LANGUAGE));
    host.DisableApply();
    ChooseEntry(host.page(), IDC_GENERAL_LANGUAGE, 0);
    EXPECT_TRUE(host.applyEnabled());
    ReadBack(host, settings);
    EXPECT_TRUE(chosen.empty()) << Narrow(chosen);
    ChooseEntry(host.page(), IDC_GENERAL_LANGUAGE, 2);
    ReadBack(host, settings);
    EXPECT_TRUE(chosen == L"Fran\u00e7ais");
}

TEST_F(GeneralPageWindow, ThreeToolsGiveNineActionsUnderLocalisedNames) {
    ASSERT_TRUE(LoadLanguage(L"Deutsch", nullptr));
    PageHost host(IDD_PAGE_GENERAL, GeneralPageProc);
    Settings settings;
    settings.Tools = ThreeTools();
    settings.MainActions = 0x00080006;
    Fill(host, settings);
    // Both lists hold the same entries: six fixed actions at 0 to 5, then tool n at position 5 + n
    // with its number in brackets. The fixed names stay English because the Deutsch text has no
    // line for them.
    for (int id : {IDC_GENERAL_LEFT_CLICK_ACTION, IDC_GENERAL_DOUBLE_CLICK_ACTION}) {
        const std::vector<std::wstring> entries = ListEntries(GetDlgItem(host.page(), id));
        ASSERT_EQ(9u, entries.size());
        EXPECT_EQ("None", Narrow(entries[0]));
        EXPECT_EQ("Open the Settings dialog", Narrow(entries[5]));
        EXPECT_EQ("[1] Auf den Desktop", Narrow(entries[6]));
        EXPECT_EQ("[2] Optimise PNG", Narrow(entries[7]));
        EXPECT_EQ("[3] In Paint bearbeiten", Narrow(entries[8]));
    }
    EXPECT_EQ(8, ListSelection(host.page(), IDC_GENERAL_LEFT_CLICK_ACTION));
    EXPECT_EQ(6, ListSelection(host.page(), IDC_GENERAL_DOUBLE_CLICK_ACTION));
    EXPECT_EQ("A&utostart (de)", Narrow(ItemText(host.page(), IDC_GENERAL_AUTOSTART)));

    // Back to English: the texts and the tool names follow, the selections stay.
    LoadLanguage(L"", nullptr);
    // Sent after the language has changed. The tool names in the lists are replaced, so the page
    // has to carry both selections, 8 and 6, across.
    SendMessageW(host.page(), kReloadTexts, 0, 0);
    const std::vector<std::wstring> entries = ListEntries(GetDlgItem(host.page(), IDC_GENERAL_LEFT_CLICK_ACTION));
    ASSERT_EQ(9u, entries.size());
    EXPECT_EQ("[1] Save to Desktop", Narrow(entries[6]));
    EXPECT_EQ("[3] Edit in Paint", Narrow(entries[8]));
    EXPECT_EQ(8, ListSelection(host.page(), IDC_GENERAL_LEFT_CLICK_ACTION));
    EXPECT_EQ(6, ListSelection(host.page(), IDC_GENERAL_DOUBLE_CLICK_ACTION));
    EXPECT_EQ("A&utostart Vistrel on system startup", Narrow(ItemText(host.page(), IDC_GENERAL_AUTOSTART)));
}

// Filled by RecordOpen, a plain function that has no object to keep results in. The test empties
// it before use.
std::vector<std::wstring> g_opened;
void RecordOpen(HWND, const wchar_t* address) { g_opened.push_back(address); }

TEST_F(GeneralPageWindow, TranslationsLinkOpensTheForumWithoutEnablingApply) {
    g_opened.clear();
    const OpenAddressFunction previous = g_openTranslationsAddress;
    g_openTranslationsAddress = RecordOpen;
    PageHost host(IDD_PAGE_GENERAL, GeneralPageProc);
    Settings settings;
    Fill(host, settings);
    host.DisableApply();
    HWND link = GetDlgItem(host.page(), IDC_GENERAL_MORE_TRANSLATIONS);
    SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    Pump(host.host());
    // Put back before the assertions: a failing ASSERT_EQ leaves the test at once, and the
    // recorder would stay installed for later tests.
    g_openTranslationsAddress = previous;
    ASSERT_EQ(1u, g_opened.size());
    EXPECT_TRUE(g_opened[0] == kVendorForumAddress) << Narrow(g_opened[0]);
    EXPECT_FALSE(host.applyEnabled());
}

TEST_F(GeneralPageWindow, EveryUserChangeEnablesApply) {
    PageHost host(IDD_PAGE_GENERAL, GeneralPageProc);
    Settings settings;
    Fill(host, settings);
    for (int id : kCheckIds) {
        // Reset for each control, otherwise Apply would still be on from the one before and hide a
        // control that reports nothing.
        host.DisableApply();
        Click(host.page(), id);
        EXPECT_TRUE(host.applyEnabled()) << id;
    }
    for (int id : {IDC_GENERAL_LEFT_CLICK_ACTION, IDC_GENERAL_DOUBLE_CLICK_ACTION, IDC_GENERAL_LANGUAGE}) {
        host.DisableApply();
        ChooseEntry(host.page(), id, 1);
        EXPECT_TRUE(host.applyEnabled()) << id;
    }
}

TEST_F(GeneralPageWindow, TabVisitsEveryControlAndMnemonicsReachThem) {
    PageHost host(IDD_PAGE_GENERAL, GeneralPageProc);
    Settings settings;
    // The boxes start clear, so one press of each mnemonic further down must leave its box
    // checked.
    settings.Flags = 0;
    Fill(host, settings);
    ShowWindow(host.host(), SW_SHOWNA);
    SetFocus(GetDlgItem(host.page(), IDC_GENERAL_LANGUAGE));
    const int order[] = {IDC_GENERAL_MORE_TRANSLATIONS, IDC_GENERAL_AUTOSTART,       IDC_GENERAL_CHECK_UPDATES,
                         IDC_GENERAL_ALWAYS_ON_TOP,     IDC_GENERAL_REMEMBER_WINDOW, IDC_GENERAL_MINIMIZE_TO_TRAY,
                         IDC_GENERAL_TRAY_ICON,         IDC_GENERAL_PROMPT_TO_SAVE,  IDC_GENERAL_LEFT_CLICK_ACTION,
                         IDC_GENERAL_DOUBLE_CLICK_ACTION};
    for (int id : order) {
        PressKey(host.host(), VK_TAB);
        EXPECT_EQ(id, GetDlgCtrlID(GetFocus()));
    }
    const struct {
        wchar_t letter;
        int focused;
        int toggled;  // 0: none
    } mnemonics[] = {
        {L'l', IDC_GENERAL_LANGUAGE, 0},
        {L'u', IDC_GENERAL_AUTOSTART, IDC_GENERAL_AUTOSTART},
        {L'v', IDC_GENERAL_CHECK_UPDATES, IDC_GENERAL_CHECK_UPDATES},
        {L't', IDC_GENERAL_ALWAYS_ON_TOP, IDC_GENERAL_ALWAYS_ON_TOP},
        {L'r', IDC_GENERAL_REMEMBER_WINDOW, IDC_GENERAL_REMEMBER_WINDOW},
        {L'm', IDC_GENERAL_MINIMIZE_TO_TRAY, IDC_GENERAL_MINIMIZE_TO_TRAY},
        {L'i', IDC_GENERAL_TRAY_ICON, IDC_GENERAL_TRAY_ICON},
        {L'p', IDC_GENERAL_PROMPT_TO_SAVE, IDC_GENERAL_PROMPT_TO_SAVE},
        {L'e', IDC_GENERAL_LEFT_CLICK_ACTION, 0},
        {L'b', IDC_GENERAL_DOUBLE_CLICK_ACTION, 0},
    };
    // A box's letter both focuses and toggles it, as u does for "A&utostart"; a list's letter only
    // moves the focus.
    for (const auto& m : mnemonics) {
        SCOPED_TRACE(static_cast<char>(m.letter));
        PressMnemonic(host.host(), m.letter);
        EXPECT_EQ(m.focused, GetDlgCtrlID(GetFocus()));
        if (m.toggled) {
            EXPECT_TRUE(Checked(host.page(), m.toggled));
        }
    }
}

}  // namespace
