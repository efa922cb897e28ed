/*
 * Checks the General page's rules as plain functions on values, with no window or dialog: language
 * file names become list entries, a stored language picks an entry, and external tools become
 * numbered action entries. The later tests load a Settings value into a GeneralPageState and write
 * it back, which shows what survives the trip and which bits stay untouched. Most tests walk a
 * table of cases, and SCOPED_TRACE names the failing row. Wide strings pass through Narrow before
 * comparison so that gtest prints them readably.
 */
#include "settings_ui/general_page_rules.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Handed to LanguageEntryToSelect as its name comparison, so these tests choose how case is
// treated. The length check comes first because the loop indexes b with positions of a.
bool AsciiEquals(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return true;
}

TEST(GeneralPageRules, LanguageEntryIsTheFileNameWithoutItsExtension) {
    const struct {
        const wchar_t* file;
        bool listed;
        const wchar_t* entry;
    } cases[] = {
        {L"Deutsch.lng", true, L"Deutsch"},
        {L"Fran\u00e7ais.LNG", true, L"Fran\u00e7ais"},
        {L"a.b.lng", true, L"a.b"},
        {L".lng", false, L""},
        {L"old.lngbak", false, L""},  // found through its 8.3 alias OLD~1.LNG
        {L"lng", false, L""},
        {L"", false, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.file));
        std::wstring entry;
        EXPECT_EQ(c.listed, LanguageEntryFromFileName(c.file, entry));
        // The entry text is compared for accepted names only; what a refused name leaves in entry
        // is not part of the tested rule.
        if (c.listed) {
            EXPECT_EQ(Narrow(c.entry), Narrow(entry));
        }
    }
}

TEST(GeneralPageRules, SelectsTheNamedFileElseEnglish) {
    // The expected numbers below are positions in this list: 0 is the built-in English entry, and
    // the flag is true for entries that come from a file.
    const std::vector<LanguageEntry> entries = {
        {kEnglishLanguageEntry, false}, {L"Deutsch", true}, {L"Francais", true}};
    const struct {
        const wchar_t* langFile;
        int selected;
    } cases[] = {
        {L"", 0},        {L"Deutsch", 1}, {L"deutsch", 1}, {L"FRANCAIS", 2},
        {L"Missing", 0},  // the file is gone: English
        {L"English (default)", 0},  // names the built-in entry, not a file: still English
        {L"Deutsch ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.langFile));
        EXPECT_EQ(c.selected, LanguageEntryToSelect(entries, c.langFile, AsciiEquals));
    }
    // Without a built-in entry there is nothing to fall back on, so a missing name gives -1, no
    // selection, rather than 0.
    const std::vector<LanguageEntry> onlyFiles = {{L"Deutsch", true}};
    EXPECT_EQ(-1, LanguageEntryToSelect(onlyFiles, L"Missing", AsciiEquals));
}

TEST(GeneralPageRules, ChosenLanguageIsAShortFileEntryOnly) {
    const LanguageEntry english{kEnglishLanguageEntry, false};
    const LanguageEntry deutsch{L"Deutsch", true};
    // The length limit lies between these two: 259 characters are kept whole, while 260 give an
    // empty name instead of a shortened one.
    const LanguageEntry longest{std::wstring(259, L'x'), true};
    const LanguageEntry tooLong{std::wstring(260, L'x'), true};
    EXPECT_EQ("", Narrow(ChosenLanguageOf(nullptr)));
    EXPECT_EQ("", Narrow(ChosenLanguageOf(&english)));
    EXPECT_EQ("Deutsch", Narrow(ChosenLanguageOf(&deutsch)));
    EXPECT_EQ(259u, ChosenLanguageOf(&longest).size());
    EXPECT_EQ("", Narrow(ChosenLanguageOf(&tooLong)));
}

// The two built-in tool names differ from the titles stored in the tools below, so a passing test
// proves that the translated text was used.
MainActionTexts Texts() {
    MainActionTexts texts;
    const wchar_t* fixed[] = {L"None", L"Save image", L"Save image as...", L"Copy to clipboard", L"Open file location",
                              L"Open the Settings dialog"};
    for (int i = 0; i < 6; ++i) texts.fixed[i] = fixed[i];
    texts.builtInTools = {L"Auf dem Desktop speichern", L"In Paint bearbeiten"};
    return texts;
}

TEST(GeneralPageRules, ActionEntriesNameEveryToolWithItsNumber) {
    std::vector<ExternalTool> tools(3);
    tools[0].Title = L"Save to Desktop";
    tools[0].SaveAlpha = ImageOptionsBit::SaveToDesktopMark;
    tools[1].Title = L"Optimise";
    tools[2].Title = L"Edit in Paint";
    // The extra bits beside the mark must not stop the tool from being recognised as built in.
    tools[2].SaveAlpha = ImageOptionsBit::EditInPaintMark | 0x55;
    const std::vector<std::wstring> entries = MainActionEntries(tools, Texts());
    const char* expected[] = {"None",
                              "Save image",
                              "Save image as...",
                              "Copy to clipboard",
                              "Open file location",
                              "Open the Settings dialog",
                              "[1] Auf dem Desktop speichern",
                              "[2] Optimise",
                              "[3] In Paint bearbeiten"};
    // An assertion, not an expectation: with a differing count the loop below could read past the
    // end of expected.
    ASSERT_EQ(std::size(expected), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(expected[i], Narrow(entries[i])) << "entry " << i;
    EXPECT_EQ(6u, MainActionEntries({}, Texts()).size());
}

TEST(GeneralPageRules, MainActionsRoundTripThroughTheLists) {
    // The left-click action sits in the high 16 bits and the double-click action in the low 16.
    // 0x00080006 with 9 entries gives 8 and 6, the last and the first tool after the six fixed
    // entries; in 0x00090002 the 9 is one past the last index, 8, and becomes -1.
    const struct {
        uint32_t stored;
        size_t entryCount;
        int leftClick, doubleClick;
        uint32_t readBack;
    } cases[] = {
        {0x00050001, 6, 5, 1, 0x00050001},  // the defaults
        {0x00080006, 9, 8, 6, 0x00080006},  // tools 3 and 1
        {0x00090002, 9, -1, 2, 0x00000002}, // a tool that is gone: no selection, stored as None
        {0xFFFF0000, 6, -1, 0, 0x00000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Settings settings;
        settings.MainActions = c.stored;
        const GeneralPageState state = GeneralStateFromSettings(settings, c.entryCount);
        EXPECT_EQ(c.leftClick, state.leftClickAction);
        EXPECT_EQ(c.doubleClick, state.doubleClickAction);
        // Overwrites the stored value, so the result below can come only from the state and both
        // halves must be written.
        settings.MainActions = 0x12345678;
        ApplyGeneralState(state, settings);
        EXPECT_EQ(c.readBack, settings.MainActions);
    }
    // No selection packs as 0 in its own half and leaves the other alone: 3 and -1 give 3 << 16.
    EXPECT_EQ(0u, PackMainActions(-1, -1));
    EXPECT_EQ(0x00030000u, PackMainActions(3, -1));
}

TEST(GeneralPageRules, CheckBoxesOwnSevenFlagsBitsOnly) {
    Settings settings;
    settings.Flags = 0xFFFFFFFF;
    GeneralPageState state = GeneralStateFromSettings(settings, 6);
    for (bool check : state.checks) EXPECT_TRUE(check);
    for (bool& check : state.checks) check = false;
    ApplyGeneralState(state, settings);
    const uint32_t owned = FlagsBit::Autostart | FlagsBit::CheckForUpdates | FlagsBit::AlwaysOnTop |
                           FlagsBit::RememberWindow | FlagsBit::MinimizeToTray | FlagsBit::TrayIcon |
                           FlagsBit::PromptToSave;
    // Clearing the boxes from an all-ones value shows that every bit outside the seven is kept.
    EXPECT_EQ(0xFFFFFFFF & ~owned, settings.Flags);
    state.checks[1] = true;  // "Periodically check for new versions online"
    state.checks[5] = true;  // "Always show Vistrel icon in notification area"
    settings.Flags = 0;
    ApplyGeneralState(state, settings);
    EXPECT_EQ(FlagsBit::CheckForUpdates | FlagsBit::TrayIcon, settings.Flags);
}

}  // namespace
