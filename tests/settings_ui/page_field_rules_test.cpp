// The arithmetic of the effect pages: numbers, colours and angles as typed, the placement
// list, the coupled resize box, the Effects page's start-up set and the font conversions.
#include "settings_ui/page_field_rules.h"

#include <gtest/gtest.h>

namespace {

// A leading blank or sign is accepted, digits count up to the first other character, and text
// without a number gives 0. The result is held between 0 and maximum; the long row of nines does
// not fit 32 bits and must stop at 1000, not wrap.
TEST(EffectPagesRules, NumberTextIsClampedToTheField) {
    const struct {
        const wchar_t* text;
        int32_t maximum;
        int32_t expected;
    } cases[] = {
        {L"42", 100, 42},   {L"", 100, 0},       {L"-5", 100, 0},      {L"150", 100, 100},  {L"abc", 100, 0},
        {L"12x", 100, 12},  {L" 7", 100, 7},     {L"99999", 2000, 2000}, {L"2000", 2000, 2000},
        {L"99999999999999", 1000, 1000},         {L"0", 200, 0},       {L"+3", 100, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << testing::PrintToString(std::wstring(c.text)) << "\" max "
                                        << c.maximum);
        EXPECT_EQ(c.expected, NumberFromFieldText(c.text, c.maximum));
    }
    EXPECT_EQ(100, ClampToField(150, 100));
    EXPECT_EQ(0, ClampToField(-1, 100));
    EXPECT_EQ(55, ClampToField(55, 100));
}

// The text is RRGGBB while a COLORREF keeps red in its low byte, so "123456" becomes 0x563412.
// Digits are read as one number up to the first bad character: "12G456" counts as 000012, whose
// last pair is blue, hence 0x120000.
TEST(EffectPagesRules, ColorTextIsRedFirst) {
    const struct {
        const wchar_t* text;
        ColorRef expected;
    } cases[] = {
        {L"FF0000", 0x0000FF}, {L"00ff00", 0x00FF00}, {L"0000FF", 0xFF0000}, {L"123456", 0x563412},
        {L"", 0},              {L"zzzzzz", 0},        {L"GHIJKL", 0},        {L"FF", 0xFF0000},
        {L"12G456", 0x120000}, {L"FFFFFFFF", 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(c.expected, ColorFromHexText(c.text));
    }
    EXPECT_EQ(L"FF0000", HexTextOfColor(0x0000FF));
    EXPECT_EQ(L"563412", HexTextOfColor(0x123456));
    EXPECT_EQ(L"000000", HexTextOfColor(0));
    EXPECT_EQ(L"FFFFFF", HexTextOfColor(0xFFFFFF));
    // The high byte of a COLORREF is not part of the colour.
    EXPECT_EQ(L"030201", HexTextOfColor(0xFF010203));
}

// Large angles wrap, as 450 - 360 = 90, but negative ones do not: -20 becomes 0, not 340.
TEST(EffectPagesRules, AngleTextIsModulo360) {
    const struct {
        const wchar_t* text;
        int32_t expected;
    } cases[] = {{L"450", 90}, {L"359", 359}, {L"360", 0}, {L"-20", 0}, {L"", 0}, {L"x", 0}, {L"135", 135}, {L"720", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(c.expected, AngleFromText(c.text));
    }
}

TEST(EffectPagesRules, PlacementEntriesMapToTheGridBits) {
    // The entries run row by row through a 3 by 3 grid: 0x400 is the top row, 0x800 the bottom,
    // 0x1000 the left column, 0x2000 the right, and the middle has no bit. Entry 5, middle right,
    // is therefore 0x2000 alone.
    const uint32_t expected[kPlacementEntryCount] = {
        0x400 | 0x1000, 0x400, 0x400 | 0x2000, 0x1000, 0, 0x2000, 0x800 | 0x1000, 0x800, 0x800 | 0x2000,
    };
    for (int entry = 0; entry < kPlacementEntryCount; ++entry) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(expected[entry], PlacementBitsOfEntry(entry));
        // An unrelated flag is mixed in and must not disturb the lookup.
        EXPECT_EQ(entry, PlacementEntryOfFlags(expected[entry] | StFlagsBit::TextStamp));
    }
    // Positions outside the list give 0, the same bits as the centre entry.
    EXPECT_EQ(0u, PlacementBitsOfEntry(-1));
    EXPECT_EQ(0u, PlacementBitsOfEntry(9));
    EXPECT_EQ(8, PlacementEntryOfFlags(0x2800));  // the default: bottom right
    // Both bits of a row (or a column) set: the first one named wins.
    EXPECT_EQ(0, PlacementEntryOfFlags(0x400 | 0x800 | 0x1000 | 0x2000));
}

TEST(EffectPagesRules, ConstrainedWidthAndHeight) {
    // The sides are tied at 4 to 3: 800 * 3 / 4 = 600 and 300 * 4 / 3 = 400. Typing one side
    // returns the number for the other field and stores both, so the other field's own change
    // notice finds its number already known.
    ResizeMemory memory{320, 240};
    EXPECT_EQ(600, OnWidthTyped(memory, 800, true));
    EXPECT_EQ(800, memory.width);
    EXPECT_EQ(600, memory.height);
    // The same number again changes nothing (this is what ends the ping-pong of two fields).
    EXPECT_FALSE(OnWidthTyped(memory, 800, true).has_value());
    EXPECT_FALSE(OnHeightTyped(memory, 600, true).has_value());
    EXPECT_EQ(400, OnHeightTyped(memory, 300, true));
    EXPECT_EQ(400, memory.width);
    // Without the check box the numbers are only remembered.
    EXPECT_FALSE(OnWidthTyped(memory, 1000, false).has_value());
    EXPECT_EQ(1000, memory.width);
    EXPECT_EQ(300, memory.height);
    // Each side stays within 2000.
    EXPECT_EQ(2000, OnHeightTyped(memory, 1800, true));
    EXPECT_EQ(1500, HeightForWidth(2000));
    // 2000 * 4 / 3 is about 2666 and is held at 2000; below, 1 * 3 / 4 is cut to 0.
    EXPECT_EQ(2000, WidthForHeight(2000));
    EXPECT_EQ(0, HeightForWidth(1));
}

// The height follows the width: 800 gives 600, and 2 gives 1 because 1.5 is cut. Width 1 would
// give height 0, so the old height 77 stays; width 0 is raised to 1.
TEST(EffectPagesRules, CheckingConstrain) {
    const struct {
        int32_t width, height, expectedWidth, expectedHeight;
    } cases[] = {{800, 100, 800, 600}, {2, 77, 2, 1}, {1, 77, 1, 77}, {0, 50, 1, 50}, {2000, 5, 2000, 1500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const ConstrainedSize size = OnConstrainChecked(c.width, c.height);
        EXPECT_EQ(c.expectedWidth, size.width);
        EXPECT_EQ(c.expectedHeight, size.height);
    }
}

TEST(EffectPagesRules, EffectsPageStartupSet) {
    const uint32_t effects = EffectsBit::ShadowOn | EffectsBit::RotateOn | EffectsBit::ResizeFit | 0x7;
    // Remembering shows the toggles that are on now, nothing else of the word.
    EXPECT_EQ(EffectsBit::ShadowOn | EffectsBit::RotateOn, EffectBoxesShown(0x80000000, effects));
    // Without 0x80000000 in the first word the boxes come from that word itself, and ShadowOn in
    // effects has no influence.
    EXPECT_EQ(EffectsBit::ContourOn, EffectBoxesShown(EffectsBit::ContourOn, effects));
    EXPECT_EQ(0x80000000u | EffectsBit::ShadowOn, DefaultsFromPage(true, EffectsBit::ShadowOn));
    EXPECT_EQ(EffectsBit::WatermarkOn, DefaultsFromPage(false, EffectsBit::WatermarkOn | EffectsBit::ResizeFit));
}

// The low part of a style is the size in points, and the pixel height is points * dpi / 72,
// negative to mean character height: 0x1C is 28, and 28 * 96 / 72 = 37.33 gives -37.
TEST(EffectPagesRules, FontDialogConversions) {
    const struct {
        uint32_t style;
        int32_t dpi;
        int32_t height, weight;
        bool italic, underline, strikeOut;
    } cases[] = {
        {0x0001001C, 96, -37, 700, false, false, false},  // 28 pt bold: 37.33 px
        {0x0000000A, 96, -13, 400, false, false, false},  // 10 pt: 13.33 px
        {0x000E0009, 96, -12, 400, true, true, true},     // 9 pt: 12 px exactly
        {0x0000000B, 120, -18, 400, false, false, false}, // 11 pt at 120 dpi: 18.33 px
        {0x00000003, 96, -4, 400, false, false, false},   // 3 pt: 4 px
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style << " at " << std::dec << c.dpi);
        const FontDialogFont font = FontForStyle(c.style, c.dpi);
        EXPECT_EQ(c.height, font.height);
        EXPECT_EQ(c.weight, font.weight);
        EXPECT_EQ(c.italic, font.italic);
        EXPECT_EQ(c.underline, font.underline);
        EXPECT_EQ(c.strikeOut, font.strikeOut);
    }
    // Sizes arrive in tenths of a point, so 280 is 28. Weight 600 already counts as bold and adds
    // 0x00010000; 400 does not.
    EXPECT_EQ(0x0001001Cu, StyleFromFontDialog(280, 700, false, false, false));
    EXPECT_EQ(0x0000000Cu, StyleFromFontDialog(125, 400, false, false, false));  // 12.5 pt keeps 12
    EXPECT_EQ(0x000F0010u, StyleFromFontDialog(160, 600, true, true, true));
    EXPECT_EQ(0x00000010u, StyleFromFontDialog(160, 400, false, false, false));
}

TEST(EffectPagesRules, WatermarkBrowseStartsBesideTheTypedFile) {
    const std::wstring program = L"C:\\Vistrel\\";
    // The folder keeps its trailing backslash, even for a root. A bare file name has no folder and
    // gives an empty result; an empty field leads to Watermarks under the program folder, if that
    // is known.
    EXPECT_EQ(L"D:\\Pictures\\Marks\\", WatermarkBrowseFolder(L"D:\\Pictures\\Marks\\logo.png", program));
    EXPECT_EQ(L"C:\\Vistrel\\Watermarks", WatermarkBrowseFolder(L"", program));
    EXPECT_EQ(L"", WatermarkBrowseFolder(L"logo.png", program));
    EXPECT_EQ(L"C:\\", WatermarkBrowseFolder(L"C:\\logo.png", program));
    EXPECT_EQ(L"", WatermarkBrowseFolder(L"", L""));
}

}  // namespace
