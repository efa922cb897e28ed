// Choosing the capture template: the detection rows, the stored values, row 0's ellipse on
// Windows 7, and the registry text read without trusting a terminator.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "base/os_level.h"
#include "capture/capture_templates.h"
#include "settings/settings.h"

namespace {

// Levels are cumulative: Windows 7 carries the Xp and Vista bits as well. A test for an XP-only
// system therefore has to look for the Vista bit being absent, not just for Xp being set.
constexpr uint32_t kXpLevel = OsLevelBit::Xp;
constexpr uint32_t kWin7Level = OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7;
constexpr uint32_t kVistaLevel = OsLevelBit::Xp | OsLevelBit::Vista;
constexpr uint32_t kWin2000Level = 0;

// Keeps the process-wide table as it was, since row 0 changes at Windows 7 level; the cases
// start from row 0 as built.
class TemplateTableTest : public testing::Test {
protected:
    // The copy must come before the two assignments, or TearDown would restore the adjusted row
    // instead of the one found. Setting 8 and 9 makes the tests independent of an earlier choice
    // at Windows 7 level, which leaves 11 and 11 in the table.
    void SetUp() override {
        std::copy(std::begin(g_builtInTemplates), std::end(g_builtInTemplates), saved_);
        g_builtInTemplates[0].values.FixRoundX = 8;
        g_builtInTemplates[0].values.FixRoundY = 9;
    }
    void TearDown() override { std::copy(std::begin(saved_), std::end(saved_), g_builtInTemplates); }
    CaptureTemplateRow saved_[kBuiltInTemplateCount] = {};
};

// Describes a running product whose two values can each be missing. Null means the value could not
// be read, while an empty string was read and is empty. The difference counts for the skin set:
// null leads to row 0, empty text to row 1.
SkinningProbe Running(const wchar_t* wbOn, const wchar_t* skinSet) {
    SkinningProbe probe;
    probe.frameWindowFound = true;
    probe.keyOpened = true;
    probe.wbOnRead = wbOn != nullptr;
    if (wbOn) probe.wbOn = wbOn;
    probe.skinSetRead = skinSet != nullptr;
    if (skinSet) probe.skinSet = skinSet;
    return probe;
}

struct RowCase {
    const char* name;
    SkinningProbe probe;
    uint32_t osLevel;
    size_t row;
};

// Row 0 is the answer as long as the product is not proven active: no frame, no key, an unreadable
// value, or a WBOn that does not start with 1. After that the whole skin name is compared without
// regard to case, and the row must also fit the system, so Leo gives 6 on XP and 7 from Vista on.
// With no such row the result is 1.
TEST(ChooseTemplateRow, PicksTheRowOfTheRunningSkinSet) {
    SkinningProbe noFrame = Running(L"1", L"Leo");
    // All other fields stay valid for Leo, so the missing frame alone must turn row 7 into row 0.
    // The probe without a key works the same way.
    noFrame.frameWindowFound = false;
    SkinningProbe noKey = Running(L"1", L"Leo");
    noKey.keyOpened = false;
    const std::vector<RowCase> cases = {
        {"product not running", noFrame, kWin7Level, 0},
        {"key missing", noKey, kWin7Level, 0},
        {"WBOn unreadable", Running(nullptr, L"Leo"), kWin7Level, 0},
        {"switched off", Running(L"0", L"Leo"), kWin7Level, 0},
        {"WBOn empty", Running(L"", L"Leo"), kWin7Level, 0},
        {"skin set too long to read", Running(L"1", nullptr), kWin7Level, 0},
        {"Leo on Vista level", Running(L"1", L"Leo"), kVistaLevel, 7},
        {"Leo on Windows 7", Running(L"1", L"Leo"), kWin7Level, 7},
        {"Leo on XP", Running(L"1", L"Leo"), kXpLevel, 6},
        {"WBOn only has to start with 1", Running(L"10", L"Leo"), kXpLevel, 6},
        {"case does not matter", Running(L"1", L"mOLTEN"), kWin7Level, 9},
        {"Diamond on XP", Running(L"1", L"Diamond"), kXpLevel, 2},
        {"Diamond on Vista", Running(L"1", L"Diamond"), kVistaLevel, 3},
        {"Elegance on XP", Running(L"1", L"Elegance"), kXpLevel, 4},
        {"Elegance on Vista", Running(L"1", L"Elegance"), kVistaLevel, 5},
        {"Molten on XP", Running(L"1", L"Molten"), kXpLevel, 8},
        {"unknown skin", Running(L"1", L"Lemon"), kWin7Level, 1},
        {"a longer name is another skin", Running(L"1", L"Leopard"), kWin7Level, 1},
        {"a shorter name is another skin", Running(L"1", L"Le"), kWin7Level, 1},
        {"empty skin name", Running(L"1", L""), kWin7Level, 1},
        {"no row fits a system below XP", Running(L"1", L"Leo"), kWin2000Level, 1},
    };
    for (const RowCase& c : cases) {
        EXPECT_EQ(c.row, ChooseTemplateRow(c.probe, c.osLevel)) << c.name;
    }
}

// Xp rows are refused at Windows 7 level although the Xp bit is set there, because the Vista bit
// rules them out. Both still needs the Xp bit, so a level of 0 fits nothing.
TEST(TemplateFitsSystem, ListsVistaRowsAtVistaLevelAndXpRowsBelow) {
    struct Case {
        uint32_t osKind;
        uint32_t osLevel;
        bool fits;
    };
    const Case cases[] = {
        {TemplateOsKind::Both, kWin7Level, true},    {TemplateOsKind::Both, kXpLevel, true},
        {TemplateOsKind::Vista, kVistaLevel, true},  {TemplateOsKind::Vista, kXpLevel, false},
        {TemplateOsKind::Xp, kXpLevel, true},        {TemplateOsKind::Xp, kWin7Level, false},
        {TemplateOsKind::None, kWin7Level, false},   {TemplateOsKind::None, kXpLevel, false},
        {TemplateOsKind::Both, kWin2000Level, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.fits, TemplateFitsSystem(c.osKind, c.osLevel)) << std::hex << "kind 0x" << c.osKind << " level 0x" << c.osLevel;
    }
}

TEST(BuiltInTemplates, RowsHoldTheirCorrections) {
    // Spot checks that catch a shifted column: signs, the dialog group and the ellipse.
    EXPECT_EQ((CaptureTemplate{0x7, -7, -2, -7, -12, -7, -2, -7, -12, 8, 9}), g_builtInTemplates[3].values);
    // The values run in the order flags, left, top, right, bottom, the same four sides for
    // dialogs, then the ellipse's X and Y. In this row the window's bottom is 4 and the dialog's
    // is 5, so swapped groups would show.
    EXPECT_EQ((CaptureTemplate{0x13, -3, -2, -3, 4, -2, -1, -2, 5, 8, 9}), g_builtInTemplates[4].values);
    EXPECT_EQ((CaptureTemplate{0x12, 0, 0, 0, 0, 0, 0, 0, 0, 4, 5}), g_builtInTemplates[7].values);
    EXPECT_EQ((CaptureTemplate{0x7, 0, 0, -4, -4, 0, 0, -4, -4, 8, 9}), g_builtInTemplates[9].values);
    EXPECT_STREQ(L"WB6 - Unknown", g_builtInTemplates[kUnknownSkinTemplateRow].displayName);
    // None fits neither level tried above, so this row is reached as the fallback and not by
    // matching the system.
    EXPECT_EQ(TemplateOsKind::None, g_builtInTemplates[kUnknownSkinTemplateRow].osKind);
}

TEST_F(TemplateTableTest, RowZeroGetsTheWindows7EllipseOnlyAtWindows7Level) {
    const SkinningProbe notRunning;
    const Settings defaults;
    // The Vista call has to come first. The Windows 7 call writes 11 and 11 into row 0 of the
    // shared table, and a later call at Vista level would start from those numbers.
    CaptureTemplate chosen = ChooseCaptureTemplate(defaults, notRunning, kVistaLevel);
    EXPECT_EQ(8, chosen.FixRoundX);
    EXPECT_EQ(9, chosen.FixRoundY);
    chosen = ChooseCaptureTemplate(defaults, notRunning, kWin7Level);
    EXPECT_EQ((CaptureTemplate{0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 11}), chosen);
    EXPECT_EQ(11, g_builtInTemplates[0].values.FixRoundX) << "the dialog copies the row as it stands";
    // The skin rows keep their own ellipse.
    EXPECT_EQ(8, g_builtInTemplates[1].values.FixRoundX);
}

// The stored numbers are all different, so two fields copied into each other's place would fail
// the comparison.
TEST_F(TemplateTableTest, StoredValuesWinWhenTheUserChoseThem) {
    Settings settings;
    settings.Flags |= FlagsBit::UseCaptureSettings;
    settings.FlagsCap = 0x13;
    settings.FixLeft = 1;
    settings.FixTop = 2;
    settings.FixRight = 3;
    settings.FixBottom = 4;
    settings.FixDlgLeft = -5;
    settings.FixDlgTop = -6;
    settings.FixDlgRight = -7;
    settings.FixDlgBottom = -8;
    settings.FixRoundX = 20;
    settings.FixRoundY = 30;
    const CaptureTemplate expected = {0x13, 1, 2, 3, 4, -5, -6, -7, -8, 20, 30};
    // Even with the skinning product running.
    EXPECT_EQ(expected, ChooseCaptureTemplate(settings, Running(L"1", L"Leo"), kWin7Level));

    // The stored numbers stay in the settings, but without the flag they are ignored and detection
    // decides again: Leo at Windows 7 level gives row 7.
    settings.Flags &= ~FlagsBit::UseCaptureSettings;
    EXPECT_EQ(g_builtInTemplates[7].values, ChooseCaptureTemplate(settings, Running(L"1", L"Leo"), kWin7Level));
}

// Writes each UTF-16 unit low byte first, as Windows stores registry text: U+00E9 becomes E9 00.
// No terminator is added, so a case that wants one puts it into the text.
std::vector<uint8_t> Utf16Bytes(const std::u16string& text) {
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

// Text ends at the first null character or at the last whole character of the data, whichever
// comes first. Types other than the two string types are refused even when their bytes would read
// as text.
TEST(RegistryValueText, StopsAtTheTerminatorOrTheEndOfTheData) {
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<uint8_t> data;
        bool ok;
        std::wstring text;
    };
    // Three characters make six bytes, and the extra one makes seven. The seventh is half a
    // character and has to be dropped.
    std::vector<uint8_t> odd = Utf16Bytes(u"Leo");
    odd.push_back('x');
    // The case with old bytes gives the length 11 explicitly (3 for Leo, 1 null, 7 for Diamond),
    // since a plain literal would end at the null. The whole-buffer case is 64 characters, or 128
    // bytes, with no terminator at all.
    const std::vector<Case> cases = {
        {"terminated", RegistryType::String, Utf16Bytes(std::u16string(u"Leo") + u'\0'), true, L"Leo"},
        {"no terminator", RegistryType::String, Utf16Bytes(u"Leo"), true, L"Leo"},
        {"old bytes after the terminator", RegistryType::String, Utf16Bytes(std::u16string(u"Leo\0Diamond", 11)), true, L"Leo"},
        {"half a character at the end", RegistryType::String, odd, true, L"Leo"},
        {"expandable text", RegistryType::ExpandString, Utf16Bytes(u"1"), true, L"1"},
        {"a whole buffer of text", RegistryType::String, Utf16Bytes(std::u16string(64, u'A')), true, std::wstring(64, L'A')},
        {"non-ASCII", RegistryType::String, Utf16Bytes(u"L\u00e9o"), true, L"L\u00e9o"},
        {"empty", RegistryType::String, {}, true, L""},
        {"a number is not text", 4 /* REG_DWORD */, {1, 0, 0, 0}, false, L""},
        {"binary is not text", 3 /* REG_BINARY */, Utf16Bytes(u"1"), false, L""},
    };
    for (const Case& c : cases) {
        // The output starts with other text so that a refused type has to clear it. Without this,
        // a function that returned false and left the string alone would pass.
        std::wstring text = L"stale";
        EXPECT_EQ(c.ok, RegistryValueText(c.type, c.data.data(), c.data.size(), text)) << c.name;
        EXPECT_EQ(c.text, text) << c.name;
    }
}

}  // namespace
