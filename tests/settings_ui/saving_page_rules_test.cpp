// The Saving page's rules: the file-name box's entries, the format list's entries, and what
// reading the page back does to the automatic and the save-as format and options.
#include "settings_ui/saving_page_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each wide character is cut to one char, which keeps the text only for ASCII. That is enough
// here, as it only labels failures with the ASCII templates below.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The pair of pointers selects the vector's range constructor, so the result holds one string per
// preset, in table order.
std::vector<std::wstring> Presets() { return {kFileNamePresets, kFileNamePresets + kFileNamePresetCount}; }

TEST(SavingPageRules, FileNameEntries) {
    // Spelled out rather than taken from the table, so that a reordered, added or reworded preset
    // fails the test.
    const std::vector<std::wstring> presets = {L"sshot-%NUM%",           L"sshot-%NUM2%",
                                               L"sshot-%DATE%-[%NUM%]",  L"sshot-%DATE%-[%TIME%]",
                                               L"%TITLE% (%NUM%)",       L"%TITLE% (%CLASS%)"};
    // Fatal on purpose: the expected lists below are built from these presets, so a different
    // table would make every case fail for the same reason.
    ASSERT_EQ(presets, Presets());
    const struct {
        const wchar_t* autoName;
        bool inserted;
    } cases[] = {
        {L"sshot-%NUM%", false},
        {L"%title% (%class%)", false},     // differs only in letter case
        {L"SSHOT-%DATE%-[%TIME%]", false},
        {L"", false},                      // nothing to insert
        {L"shot-%DATE%", true},
        {L"sshot-%NUM% ", true},           // a blank more is another template
        {L"sshot-%NUM3%", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.autoName));
        std::vector<std::wstring> expected = presets;
        // A template that matches no preset goes in front and the presets keep their order, giving
        // seven entries instead of six.
        if (c.inserted) expected.insert(expected.begin(), c.autoName);
        EXPECT_EQ(expected, FileNameEntries(c.autoName));
    }
}

// The comparison covers the whole string: one extra character at the end or one different
// character makes another template. Two empty templates are equal.
TEST(SavingPageRules, TemplatesCompareWithoutLetterCase) {
    EXPECT_TRUE(SameFileNameTemplate(L"Sshot-%num%", L"sSHOT-%NUM%"));
    EXPECT_FALSE(SameFileNameTemplate(L"sshot-%NUM%", L"sshot-%NUM%-"));
    EXPECT_FALSE(SameFileNameTemplate(L"sshot-%NUM%", L"sshot_%NUM%"));
    EXPECT_TRUE(SameFileNameTemplate(L"", L""));
}

// Stored formats count from 1 and list entries from 0. Outside 1 to 5 there is no entry (-1), and
// an index outside the list gives format 0, so an unknown number such as 6 does not survive the
// round trip: 6, -1, 0.
TEST(SavingPageRules, FormatListEntries) {
    const struct {
        int32_t format;
        int index;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {0, -1}, {6, -1}, {-1, -1}, {1000, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.index, FormatListIndex(c.format)) << "format " << c.format;
    }
    const struct {
        int index;
        int32_t format;
    } back[] = {{0, 1}, {2, 3}, {4, 5}, {-1, 0}, {5, 0}, {-7, 0}};
    for (const auto& c : back) {
        EXPECT_EQ(c.format, FormatFromListIndex(c.index)) << "entry " << c.index;
    }
}

TEST(SavingPageRules, FillShowsTheSettings) {
    Settings settings;
    // With every bit set, the equality with kSavingPageFlags below shows that filling drops the
    // bits of other pages.
    settings.Flags = 0xFFFFFFFF;
    settings.AutoDir = L"D:\\Shots";
    settings.AutoName = L"x-%NUM%";
    settings.AutoFormat = 2;
    settings.AutoFlags = 0x0100003C;
    settings.RunOnSave = L"notepad.exe";
    const SavingPageValues values = SavingPageValuesFrom(settings);
    EXPECT_EQ(kSavingPageFlags, values.flags);
    EXPECT_EQ(L"D:\\Shots", values.folder);
    EXPECT_EQ(L"x-%NUM%", values.nameTemplate);
    EXPECT_EQ(1, values.formatIndex);
    EXPECT_EQ(0x0100003Cu, values.workingOptions);
    EXPECT_EQ(L"notepad.exe", values.command);
}

// The automatic format and options and their save-as companions after reading back.
TEST(SavingPageRules, CompanionsFollowOnlyWhatThePageChanged) {
    struct Words {
        int32_t autoFormat;
        uint32_t autoFlags;
        int32_t saveAsFormat;
        uint32_t saveAsFlags;
    };
    // If the format or the options end up different from the stored ones, both save-as values take
    // the new pair; otherwise both stay. With format 2 and options 0x55, entry 1 gives format 2
    // again but 0x5A is new, so save-as goes from 5 and 0x01000055 to 2 and 0x5A. Entry -1 reads
    // as format 0, which is a change from 9 but not from 0.
    const struct {
        const char* name;
        Words before;
        int formatIndex;
        uint32_t working;
        Words after;
    } cases[] = {
        {"untouched: the save dialog's choice stays", {3, 0x55, 2, 0x40}, 2, 0x55, {3, 0x55, 2, 0x40}},
        {"only the JPEG quality", {2, 0x55, 5, 0x01000055}, 1, 0x5A, {2, 0x5A, 2, 0x5A}},
        {"only the format", {3, 0x01000055, 1, 0x40}, 0, 0x01000055, {1, 0x01000055, 1, 0x01000055}},
        {"format and options", {3, 0x55, 2, 0x40}, 4, 0x02000064, {5, 0x02000064, 5, 0x02000064}},
        {"options back to what they were", {3, 0x55, 2, 0x40}, 2, 0x55, {3, 0x55, 2, 0x40}},
        {"no format selected (stored number was none)", {9, 0x55, 2, 0x40}, -1, 0x55, {0, 0x55, 0, 0x55}},
        {"no format selected, number already 0", {0, 0x55, 2, 0x40}, -1, 0x55, {0, 0x55, 2, 0x40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.AutoFormat = c.before.autoFormat;
        settings.AutoFlags = c.before.autoFlags;
        settings.SaveAsFormat = c.before.saveAsFormat;
        settings.SaveAsFlags = c.before.saveAsFlags;
        // Starting from the filled values keeps the other fields as stored, so only the format and
        // the options can cause a change.
        SavingPageValues values = SavingPageValuesFrom(settings);
        values.formatIndex = c.formatIndex;
        values.workingOptions = c.working;
        ReadBackSavingPage(values, settings);
        EXPECT_EQ(c.after.autoFormat, settings.AutoFormat);
        EXPECT_EQ(c.after.autoFlags, settings.AutoFlags);
        EXPECT_EQ(c.after.saveAsFormat, settings.SaveAsFormat);
        EXPECT_EQ(c.after.saveAsFlags, settings.SaveAsFlags);
    }
}

// The expected flags are the old ones outside kSavingPageFlags plus the page's own inside it. In
// the last case 0x747D1000 loses 0x04000000 to the mask, leaving 0x707D1000, and then the page's
// two bits are added.
TEST(SavingPageRules, ReadBackWritesOnlyThePagesBits) {
    const struct {
        uint32_t before;
        uint32_t pageFlags;
        uint32_t after;
    } cases[] = {
        {0xFFFFFFFF, 0, 0xFFFFFFFF & ~kSavingPageFlags},
        {0, 0xFFFFFFFF, kSavingPageFlags},  // bits the page does not own are ignored
        {0x747D1000, FlagsBit::AutoSave | FlagsBit::RunAfterSave, 0x707D1800 | FlagsBit::AutoSave},
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.Flags = c.before;
        SavingPageValues values = SavingPageValuesFrom(settings);
        values.flags = c.pageFlags;
        values.folder = L"C:\\Out";
        values.nameTemplate = L"n-%NUM%";
        values.command = L"cmd /c echo %IMGPATH%";
        ReadBackSavingPage(values, settings);
        EXPECT_EQ(c.after, settings.Flags) << std::hex << "before 0x" << c.before << ", page 0x" << c.pageFlags;
        // The texts arrive exactly as the page holds them: no backslash is added to the folder,
        // and %NUM% and %IMGPATH% stay unexpanded.
        EXPECT_EQ(L"C:\\Out", settings.AutoDir);
        EXPECT_EQ(L"n-%NUM%", settings.AutoName);
        EXPECT_EQ(L"cmd /c echo %IMGPATH%", settings.RunOnSave);
    }
}

}  // namespace
