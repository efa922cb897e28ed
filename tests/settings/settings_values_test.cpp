/*
 * Pins down how setting text becomes numbers, colors and paths, and how these become text again.
 * Each conversion has a table of inputs and results that a test walks, and most tests add a few
 * checks of the opposite direction. Bad input is not an error in these tables: parsing keeps what
 * it has read so far, gives 0, or stops at the end of the type's range.
 */
#include "settings/settings_values.h"

#include <gtest/gtest.h>

namespace {

struct IntCase { const wchar_t* text; int32_t expected; };
// Leading blanks and a sign are accepted, and reading stops at the first character that is no
// digit, so "12abc" gives 12 and "0x10" gives 0. One past either end saturates instead of
// wrapping.
const IntCase kIntCases[] = {
    {L"0", 0}, {L"42", 42}, {L"  -17", -17}, {L"+8", 8}, {L"12abc", 12}, {L"abc", 0}, {L"", 0},
    {L"-", 0}, {L"2147483647", 2147483647}, {L"2147483648", 2147483647},
    {L"-2147483648", INT32_MIN}, {L"-2147483649", INT32_MIN},
    {L"99999999999999999999999999999999", 2147483647}, {L"\t 5 6", 5}, {L"0x10", 0},
};

TEST(SettingsValues, IntConversion) {
    for (const IntCase& c : kIntCases) {
        EXPECT_EQ(c.expected, ParseIntValue(c.text)) << "text: " << testing::PrintToString(std::wstring(c.text));
    }
    EXPECT_EQ(-5, ParseIntValue(FormatIntValue(-5)));
    EXPECT_EQ(L"-2147483648", FormatIntValue(INT32_MIN));
}

struct HexCase { const wchar_t* text; uint32_t expected; };
// The prefix is optional. Too many digits saturate rather than keep the low bits: 100000000 gives
// 0xFFFFFFFF, not 0.
const HexCase kHexCases[] = {
    {L"0x747D1000", 0x747D1000}, {L"747d1000", 0x747D1000}, {L"0X1f", 0x1F}, {L"  0xFF", 0xFF},
    {L"", 0}, {L"zz", 0}, {L"0x", 0}, {L"0xG", 0}, {L"12 34", 0x12}, {L"FFFFFFFF", 0xFFFFFFFF},
    {L"100000000", 0xFFFFFFFF}, {L"0x123456789ABCDEF0123", 0xFFFFFFFF}, {L"-5", 0},
};

TEST(SettingsValues, HexConversion) {
    for (const HexCase& c : kHexCases) {
        EXPECT_EQ(c.expected, ParseHexValue(c.text)) << "text: " << testing::PrintToString(std::wstring(c.text));
    }
    EXPECT_EQ(L"0x747D1000", FormatHexValue(0x747D1000));
    EXPECT_EQ(L"0x0000002C", FormatHexValue(0x2C));
    EXPECT_EQ(L"0x2C", FormatHexDefault(0x2C));
}

struct ColorCase { const wchar_t* text; ColorRef expected; };
// The rgb forms put red in the low byte: 10, 20, 30 are 0x0A, 0x14, 0x1E and give 0x1E140A.
// Missing components count as 0, and plain hex is taken without swapping bytes.
const ColorCase kColorCases[] = {
    {L"rgb(10,20,30)", 0x1E140A},
    {L"RGB(10, 20, 30)", 0x1E140A},
    {L"rgb(10)", 0x00000A},
    {L"rgb(10,20", 0x00140A},
    {L"argb(128,10,20,30)", 0x1E140A},
    {L"rgb(256,257,-1)", 0xFF0100},  // each component keeps its low 8 bits
    {L"rgb(1 x,2 y,3)", 0x030201},
    {L"0xFF", 0x0000FF},
    {L"FF", 0x0000FF},
    {L"0xFF123456", 0x123456},  // alpha dropped
    {L"", 0},
    {L"rgb(", 0},
    {L"argb(", 0},
};

TEST(SettingsValues, ColorConversion) {
    for (const ColorCase& c : kColorCases) {
        EXPECT_EQ(c.expected, ParseColorValue(c.text)) << "text: " << testing::PrintToString(std::wstring(c.text));
    }
    EXPECT_EQ(L"rgb(255,0,0)", FormatColorValue(0x0000FF));
    EXPECT_EQ(0x1E140Au, ParseColorValue(FormatColorValue(0x1E140A)));
}

TEST(SettingsValues, LongGarbageIsHarmless) {
    const std::wstring digits(100000, L'9');
    EXPECT_EQ(INT32_MAX, ParseIntValue(digits));
    EXPECT_EQ(0xFFFFFFFFu, ParseHexValue(digits));
    // Each component ends as 0xFF, the low byte of a saturated 2147483647, and the missing closing
    // parenthesis does not matter.
    EXPECT_EQ(0xFFFFFFu, ParseColorValue(L"rgb(" + digits + L"," + digits + L"," + digits));
}

struct PathCase { const wchar_t* stored; const wchar_t* expanded; };
// The token counts in any case, but only complete and at the start of the path.
const PathCase kTokenCases[] = {
    {L"%VISTREL%\\Watermarks\\Vistrel.png", L"C:\\Tools\\Vistrel\\Watermarks\\Vistrel.png"},
    {L"%vistrel%\\x", L"C:\\Tools\\Vistrel\\x"},
    {L"%ViStReL%", L"C:\\Tools\\Vistrel"},
    {L"D:\\%VISTREL%", L"D:\\%VISTREL%"},
    {L"%VISTRE", L"%VISTRE"},
    {L"", L""},
};

TEST(SettingsValues, ProgramFolderToken) {
    for (const PathCase& c : kTokenCases) {
        EXPECT_EQ(c.expanded, ReplaceProgramToken(c.stored, L"C:\\Tools\\Vistrel"));
    }
    // The folder is matched without regard to case; the rest of the path keeps its spelling.
    EXPECT_EQ(L"%VISTREL%\\Watermarks\\Vistrel.png",
              CollapseProgramFolder(L"c:\\tools\\VISTREL\\Watermarks\\Vistrel.png", L"C:\\Tools\\Vistrel"));
    EXPECT_EQ(L"D:\\Pictures", CollapseProgramFolder(L"D:\\Pictures", L"C:\\Tools\\Vistrel"));
    EXPECT_EQ(L"", CollapseProgramFolder(L"", L"C:\\Tools\\Vistrel"));
}

struct EncodeCase { const wchar_t* value; const wchar_t* written; };
// An extra pair of quotes protects outer blanks and enclosing quotes, which a Windows profile read
// would strip; quotes in the middle need none.
const EncodeCase kEncodeCases[] = {
    {L"plain", L"plain"},
    {L"", L""},
    {L"\"C:\\Program Files\\opt.exe\" \"%IMGPATH%\"", L"\"\"C:\\Program Files\\opt.exe\" \"%IMGPATH%\"\""},
    {L"trailing  ", L"\"trailing  \""},
    {L" leading", L"\" leading\""},
    {L"'quoted'", L"\"'quoted'\""},
    {L"in \"the\" middle", L"in \"the\" middle"},
};

TEST(SettingsValues, ProfileTextGuard) {
    for (const EncodeCase& c : kEncodeCases) EXPECT_EQ(c.written, EncodeProfileText(c.value));
}

}  // namespace
