/*
 * Checks the rules behind the settings dialog with plain numbers and no window: which page opens
 * for a stored number, which page hangs under which, which bits of Flags, Defaults and StFlags a
 * page owns, and what clearing them for a read-back leaves. The ownership test and the clearing
 * test belong together: the words are cleared before the pages write, and an owned bit survives
 * that only if its page is absent. A change to a page's bits can therefore show up in both.
 */
#include "settings_ui/settings_dialog_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

std::string HexText(uint32_t value) {
    // Ten characters and the terminator have to fit: 0x16 becomes 0x00000016.
    char text[16];
    snprintf(text, sizeof(text), "0x%08X", value);
    return text;
}

// Page n is bit n of the mask, so AllBut(10) drops 0x400 and leaves the other pages present.
uint32_t AllBut(int page) { return kAllSettingsPages & ~(1u << page); }

TEST(SettingsDialogRules, StoredPageOutsideTheTreeOpensGeneral) {
    const struct {
        int32_t stored;
        int opened;
    } cases[] = {{0, 0}, {1, 1}, {6, 6}, {10, 10}, {11, 0}, {-1, 0}, {-5, 0}, {INT_MAX, 0}, {INT_MIN, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.opened, PageToOpen(c.stored)) << "ConfigPage " << c.stored;
    }
}

TEST(SettingsDialogRules, TheSixEffectPagesHangUnderEffects) {
    // Indexed by page; the value is the parent page, or -1 for an item at the top level.
    const int expected[kSettingsDialogPages] = {-1, -1, -1, 2, 2, 2, 2, 2, 2, -1, -1};
    for (int page = 0; page < kSettingsDialogPages; ++page) {
        EXPECT_EQ(expected[page], TreeParentOf(page)) << "page " << page;
    }
}

// Every named bit of Flags belongs to exactly one page; with the two load marks and the bits
// that carry nothing they make up the whole word.
TEST(SettingsDialogRules, PagesOwnEveryNamedBitOnce) {
    uint32_t flags = 0, defaults = 0, stFlags = 0;
    for (int page = 0; page < kSettingsDialogPages; ++page) {
        const PageOwnedBits owned = BitsOwnedByPage(page);
        // Compared before this page is merged in, so an overlap is reported at the later of the
        // two pages that claim the bit.
        EXPECT_EQ(0u, flags & owned.flags) << "page " << page << " shares Flags bits " << HexText(flags & owned.flags);
        EXPECT_EQ(0u, defaults & owned.defaults) << "page " << page;
        EXPECT_EQ(0u, stFlags & owned.stFlags) << "page " << page;
        flags |= owned.flags;
        defaults |= owned.defaults;
        stFlags |= owned.stFlags;
    }
    EXPECT_EQ(0u, flags & (FlagsBit::LoadedMarks | FlagsBit::Unused)) << HexText(flags);
    EXPECT_EQ(0xFFFFFFFFu, flags | FlagsBit::LoadedMarks | FlagsBit::Unused) << HexText(flags);
    EXPECT_EQ(0x93110100u, defaults) << HexText(defaults);
    EXPECT_EQ(0x3C04u, stFlags) << HexText(stFlags);
    // Numbers just below and just past the pages own no Flags bits.
    EXPECT_EQ(0u, BitsOwnedByPage(-1).flags);
    EXPECT_EQ(0u, BitsOwnedByPage(kSettingsDialogPages).flags);
}

TEST(SettingsDialogRules, ReadBackStartsTheThreeWordsFromZero) {
    const struct {
        const char* name;
        uint32_t presentPages;
        uint32_t flags, defaults, stFlags;                       // before
        uint32_t expectedFlags, expectedDefaults, expectedStFlags;  // after the clearing
    } cases[] = {
        {"all pages, every bit set", kAllSettingsPages, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x30000000, 0, 0},
        {"all pages, nothing set", kAllSettingsPages, 0, 0, 0, 0x30000000, 0, 0},
        {"all pages, defaults", kAllSettingsPages, 0x747D1000, 0x80000000, 0x2800, 0x30000000, 0, 0},
        // Without its page nothing would write the hotkey bits again: they stay as they were.
        {"no Hotkeys page", AllBut(10), 0x747D1400, 0x80000000, 0x2800, 0x30200400, 0, 0},
        {"no Effects page", AllBut(2), 0x747D1000, 0x80000140, 0x2800, 0x30000000, 0x80000100, 0},
        {"no Watermark page", AllBut(7), 0x747D1000, 0x80000000, 0x2805, 0x30000000, 0, 0x2804},
        {"no General page", AllBut(0), 0x747D1000, 0, 0, 0x30051000, 0, 0},
        {"no Capture page", AllBut(1), 0x747D1013, 0, 0, 0x70580013, 0, 0},
        {"no Saving page", AllBut(9), 0x0F000840, 0, 0, 0x3F000800, 0, 0},
        // Pages without bits of these words change nothing of them by their absence.
        {"no Shadow page", AllBut(3), 0x747D1000, 0x80000000, 0x2800, 0x30000000, 0, 0},
        {"no page at all, unused bits", 0, 0x80006140, 0xFFFFFFFF, 0xFFFFFFFF, 0x30000000, 0x93110100, 0x3C04},
        {"no page at all, every bit", 0, 0xFFFFFFFF, 0, 0, 0x7FFF9EBF, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.Flags = c.flags;
        settings.Defaults = c.defaults;
        settings.StFlags = c.stFlags;
        settings.Effects = 0x12345678;
        settings.FlagsCap = 0x16;
        settings.AutoFlags = 0x01000055;
        // With Hotkeys absent, 0x747D1400 keeps its 0x00200400 and gets the marks 0x30000000,
        // which gives 0x30200400. Bits that no page owns go in any case: without Effects, Defaults
        // 0x80000140 still loses 0x40.
        ClearBitsForReadBack(settings, c.presentPages);
        // Compared as text so that a failure prints both words in hexadecimal.
        EXPECT_EQ(HexText(c.expectedFlags), HexText(settings.Flags));
        EXPECT_EQ(HexText(c.expectedDefaults), HexText(settings.Defaults));
        EXPECT_EQ(HexText(c.expectedStFlags), HexText(settings.StFlags));
        // The pages change the other words only in the bits they own; the frame leaves them.
        EXPECT_EQ(0x12345678u, settings.Effects);
        EXPECT_EQ(0x16u, settings.FlagsCap);
        EXPECT_EQ(0x01000055u, settings.AutoFlags);
    }
}

}  // namespace
