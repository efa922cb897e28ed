// The Hotkeys page's rules: which setting each field edits, the merge of a field's value into
// a hotkey word, and the two check boxes that show their bits inverted.
#include "settings_ui/hotkeys_page_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(HotkeysPageRules, FieldsInPageOrder) {
    // The defaults tell the six settings apart: Print Screen alone, with Shift, Ctrl, Alt,
    // Ctrl + Shift, Ctrl + Alt.
    const Settings defaults;
    const uint32_t expected[kHotkeyFieldCount] = {0x002C, 0x042C, 0x022C, 0x012C, 0x062C, 0x032C};
    for (size_t i = 0; i < kHotkeyFieldCount; ++i) {
        EXPECT_EQ(expected[i], defaults.*kHotkeyFieldSettings[i]) << "field " << i;
    }
}

TEST(HotkeysPageRules, FieldValueAndMerge) {
    const struct {
        uint32_t hotkey;
        uint32_t shown;
        uint32_t fieldValue;
        uint32_t merged;
    } cases[] = {
        {0x0000002C, 0x002C, 0x002C, 0x0000002C},
        {0x4000042C, 0x042C, 0x0341, 0x40000341},  // registered: the mark stays
        {0x8000062C, 0x062C, 0x0000, 0x80000000},  // failed registration, field cleared
        {0xC000FFFF, 0xFFFF, 0x0870, 0xC0000870},
        {0x00000000, 0x0000, 0x12345, 0x00002345},  // only 16 bits of a field count
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.shown, HotkeyFieldValueOf(c.hotkey)) << std::hex << c.hotkey;
        EXPECT_EQ(c.merged, MergedHotkey(c.hotkey, c.fieldValue)) << std::hex << c.hotkey << " + " << c.fieldValue;
    }
}

TEST(HotkeysPageRules, ChecksShowTheirBitsInverted) {
    const struct {
        uint32_t flags;
        HotkeysPageChecks checks;
    } cases[] = {
        {0, {true, true}},
        {FlagsBit::NoHotkeyWarning, {false, true}},
        {FlagsBit::HotkeysEnabled, {true, false}},
        {FlagsBit::NoHotkeyWarning | FlagsBit::HotkeysEnabled, {false, false}},
        {0x747D1000, {true, false}},  // the default Flags
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const HotkeysPageChecks checks = HotkeysPageChecksFrom(c.flags);
        EXPECT_EQ(c.checks.warn, checks.warn);
        EXPECT_EQ(c.checks.disable, checks.disable);
        // Back again over words with every other bit set and clear.
        const uint32_t mask = FlagsBit::NoHotkeyWarning | FlagsBit::HotkeysEnabled;
        EXPECT_EQ(c.flags & mask, FlagsWithHotkeysPageChecks(0, checks));
        EXPECT_EQ(~mask | (c.flags & mask), FlagsWithHotkeysPageChecks(0xFFFFFFFF, checks));
    }
}

}  // namespace
