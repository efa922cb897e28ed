/*
 * Checks the logic of the advanced capture settings without opening a window: flags to shape
 * entries and back, clamping, typed text, template rows and the copy that OK stores.
 * ListedTemplateRows gives the rows for a system level, and TemplateEntryToSelect looks for the
 * copy's row among them. CopyFromControls goes the other way and builds a new copy from the old
 * one and the state of the controls.
 */
#include "settings_ui/advanced_capture_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include "base/os_level.h"

namespace {

// Levels add up: a newer system has the bits of the older ones too, and a level of 0 stands for
// Windows 2000 below.
constexpr uint32_t kXpLevel = OsLevelBit::Xp;
constexpr uint32_t kVistaLevel = OsLevelBit::Xp | OsLevelBit::Vista;
constexpr uint32_t kWin7Level = OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7;

TEST(AdvancedCaptureRules, ShapeEntriesAndBits) {
    // Bit 0x2 decides whether a shape is set at all; 0x4 or 0x10 without it gives entry 0. With
    // it, 0x10 wins over 0x4, so 0x16 is entry 3. The size bit 0x1 has no influence.
    const struct {
        int32_t flagsCap;
        int entry;
    } fromBits[] = {{0x0, 0}, {0x1, 0}, {0x4, 0}, {0x10, 0}, {0x2, 1}, {0x3, 1}, {0x6, 2},
                    {0x7, 2}, {0x12, 3}, {0x13, 3}, {0x16, 3}};
    for (const auto& c : fromBits) {
        SCOPED_TRACE(c.flagsCap);
        EXPECT_EQ(c.entry, ShapeEntryOfFlags(c.flagsCap));
    }
    const int32_t bits[] = {0x0, 0x2, 0x6, 0x12};
    for (int entry = 0; entry < kShapeEntryCount; ++entry) {
        EXPECT_EQ(bits[entry], ShapeBitsOfEntry(entry));
        EXPECT_EQ(entry, ShapeEntryOfFlags(ShapeBitsOfEntry(entry)));
    }
    // -1 is a list without a selection and counts as automatic detection.
    EXPECT_EQ(0, ShapeBitsOfEntry(-1));
}

TEST(AdvancedCaptureRules, OkRebuildsTheOwnedBitsOnly) {
    // The bits 0x17 are cleared and set again from the controls, while others stay: 0x100 with
    // shape 3 gives 0x100 + 0x12 = 0x112.
    const struct {
        int32_t before;
        bool fixSize;
        int shape;
        int32_t after;
    } cases[] = {
        {0x0, true, 2, 0x7}, {0x7, false, 0, 0x0}, {0x13, true, 1, 0x3}, {0x100, false, 3, 0x112}, {0x17, false, -1, 0x0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        EXPECT_EQ(c.after, FlagsCapFromControls(c.before, c.fixSize, c.shape));
    }
}

TEST(AdvancedCaptureRules, ValuesAreClampedToTheirRange) {
    const struct {
        int32_t value, shown;
    } cases[] = {{150, 100}, {100, 100}, {-100, -100}, {-101, -100}, {0, 0}, {-7, -7}, {INT32_MIN, -100}};
    for (const auto& c : cases) EXPECT_EQ(c.shown, ClampFixValue(c.value)) << c.value;
}

TEST(AdvancedCaptureRules, TypedTextAsAValue) {
    // Text that is not entirely a number gives the fallback, here 42, so "1a" is not read as 1.
    // Blanks around a number are fine, and a number too big for 32 bits is still clamped.
    const struct {
        const wchar_t* text;
        int32_t value;
    } cases[] = {{L"12", 12}, {L"-7", -7}, {L"+3", 3}, {L" 4 ", 4}, {L"150", 100}, {L"-9999999999", -100},
                 {L"", 42},   {L"-", 42},  {L"abc", 42}, {L"1a", 42}, {L"--1", 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + wcslen(c.text)));
        EXPECT_EQ(c.value, FixValueFromText(c.text, 42));
    }
    EXPECT_EQ(5, FixValueFromText(nullptr, 5));
}

TEST(AdvancedCaptureRules, TemplatesListedForTheSystemLevel) {
    // Row 0 is listed from XP on, together with the even rows for XP or the odd rows from 3 for
    // Vista and later.
    const struct {
        const char* name;
        uint32_t level;
        std::vector<size_t> rows;
    } cases[] = {
        {"Windows 7", kWin7Level, {0, 3, 5, 7, 9}},
        {"Vista", kVistaLevel, {0, 3, 5, 7, 9}},
        {"XP", kXpLevel, {0, 2, 4, 6, 8}},
        {"Windows 2000", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rows, ListedTemplateRows(c.level));
    }
}

AdvancedCaptureCopy CopyOfRow(size_t row) { return {static_cast<int32_t>(row), g_builtInTemplates[row].values}; }

TEST(AdvancedCaptureRules, TheEntryOfTheRowTheCopyStillIs) {
    const std::vector<size_t> vista = ListedTemplateRows(kWin7Level);
    EXPECT_EQ(1, TemplateEntryToSelect(CopyOfRow(3), vista));
    EXPECT_EQ(4, TemplateEntryToSelect(CopyOfRow(9), vista));
    EXPECT_EQ(0, TemplateEntryToSelect(CopyOfRow(0), vista));
    EXPECT_EQ(-1, TemplateEntryToSelect(CopyOfRow(2), vista)) << "an XP row is not listed here";
    EXPECT_EQ(-1, TemplateEntryToSelect(CopyOfRow(1), vista)) << "row 1 is never listed";

    AdvancedCaptureCopy edited = CopyOfRow(3);
    edited.values.FixRoundY = 10;
    EXPECT_EQ(-1, TemplateEntryToSelect(edited, vista));
    AdvancedCaptureCopy otherBits = CopyOfRow(3);
    otherBits.values.FlagsCap |= 0x100;  // not a bit of the dialog's
    EXPECT_EQ(1, TemplateEntryToSelect(otherBits, vista));
    AdvancedCaptureCopy shape = CopyOfRow(3);
    // 0x3 in place of 0x7 means shape entry 1 instead of 2, a difference that does count.
    shape.values.FlagsCap = 0x3;
    EXPECT_EQ(-1, TemplateEntryToSelect(shape, vista));
    // Indexes outside the table must be refused before it is read; 10 is the first one past the
    // last row.
    for (int32_t index : {-1, 10, 1000}) {
        AdvancedCaptureCopy none = CopyOfRow(0);
        none.AdvTemplate = index;
        EXPECT_EQ(-1, TemplateEntryToSelect(none, vista)) << index;
    }
}

TEST(AdvancedCaptureRules, OkStoresTheControlsAndTheChosenRow) {
    AdvancedCaptureCopy before{3, g_builtInTemplates[3].values};
    // A bit the dialog does not own, which has to survive OK.
    before.values.FlagsCap |= 0x100;
    AdvancedControls controls;
    controls.fixSize = true;
    controls.shapeEntry = 3;
    const int32_t values[kFixValueCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::copy(std::begin(values), std::end(values), controls.values);
    // The item data holds the row number, not the position in the list; -1 means that no template
    // is selected.
    controls.templateItemData = -1;
    const AdvancedCaptureCopy after = CopyFromControls(before, controls);
    EXPECT_EQ(-1, after.AdvTemplate);
    // 0x100 is carried over from before, and the old 0x7 gives way to 0x1 for the size and 0x12
    // for shape 3.
    EXPECT_EQ(0x113, after.values.FlagsCap);
    const CaptureTemplate expected{0x113, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_TRUE(expected == after.values);
    for (intptr_t data : {intptr_t{0}, intptr_t{9}}) {
        controls.templateItemData = data;
        EXPECT_EQ(data, CopyFromControls(before, controls).AdvTemplate);
    }
    controls.templateItemData = 10;
    EXPECT_EQ(-1, CopyFromControls(before, controls).AdvTemplate);
}

}  // namespace
