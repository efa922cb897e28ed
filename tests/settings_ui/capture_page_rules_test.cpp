/*
 * Checks how stored settings become the state of the capture page and go back, with no window
 * involved. CaptureStateFromSettings fills the state, the controls may change it, and
 * ApplyCaptureState writes it into a record while keeping the flags the page does not own. Values
 * are brought into range on the way, so reading and writing back can change a setting even without
 * an edit. Input marked as invalid is replaced by a default.
 */
#include "settings_ui/capture_page_rules.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

TEST(CapturePageRules, DelaysAsShownAndAsStored) {
    // Delay2 is stored in milliseconds but shown in whole seconds from 1 to 100. The rest is
    // dropped before clamping: 2500 shows 2 and is stored as 2000, while 500 would show 0 and is
    // raised to 1.
    const struct {
        int32_t delay2;
        int32_t shown;
        int32_t stored;
    } cases[] = {
        {2500, 2, 2000}, {500, 1, 1000}, {5000, 5, 5000}, {0, 1, 1000},          {-3000, 1, 1000},
        {100000, 100, 100000}, {250000, 100, 100000}, {1999, 1, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay2);
        EXPECT_EQ(c.shown, ShownDelaySeconds(c.delay2));
        EXPECT_EQ(c.stored, Delay2FromPosition(ShownDelaySeconds(c.delay2), true));
    }
    EXPECT_EQ(5000, Delay2FromPosition(2, false)) << "an edit without a valid number";
}

TEST(CapturePageRules, TypedSecondsBeyondTheRangeCountAsItsEnds) {
    // A number out of range is still a number and moves to the nearer end, 1 or 100. Empty, blank
    // or mixed text is reported as no number.
    const struct {
        const wchar_t* text;
        bool number;
        int32_t seconds;
    } cases[] = {{L"0", true, 1},     {L"250", true, 100}, {L"999", true, 100}, {L"42", true, 42},
                 {L"-3", true, 1},    {L"", false, 0},     {L"1x", false, 0},   {L" ", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
        int32_t seconds = 0;
        EXPECT_EQ(c.number, DelaySecondsFromText(c.text, seconds));
        // The zeros in the rows without a number are placeholders, so seconds is not compared
        // there.
        if (c.number) {
            EXPECT_EQ(c.seconds, seconds);
        }
    }
}

TEST(CapturePageRules, HideDelayPassesThroughWithinItsRange) {
    // This delay is shown in the unit it is stored in, so 1234 survives unrounded. Its range
    // starts at 0, unlike that of the seconds.
    const struct {
        int32_t delay1, stored;
    } cases[] = {{500, 500}, {0, 0}, {1234, 1234}, {100000, 100000}, {100001, 100000}, {-5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay1);
        EXPECT_EQ(c.stored, HideDelayFromPosition(ShownHideDelay(c.delay1), true));
    }
    // With the valid flag off the position 77 is ignored and the default of 500 is stored.
    EXPECT_EQ(500, HideDelayFromPosition(77, false));
}

TEST(CapturePageRules, StartModeEntries) {
    // The start mode sits in the low bits, so 0x747D1002 gives 2 whatever the higher bits are.
    // Modes past the last entry, 4, fall back to entry 0.
    const struct {
        uint32_t flags;
        int entry;
    } cases[] = {{0x0, 0}, {0x3, 3}, {0x4, 4}, {0x5, 0}, {0x7, 0}, {0xF, 0}, {0x747D1002, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(c.entry, StartModeEntryOf(c.flags));
    }
    EXPECT_EQ(0u, StartModeFromEntry(-1));
    EXPECT_EQ(4u, StartModeFromEntry(4));
    EXPECT_EQ(0u, StartModeFromEntry(5));
}

// A record through the page's state and back; Flags starts with every bit set so that bits
// the page does not own show up when they are touched.
TEST(CapturePageRules, RoundTripOverATableOfSettings) {
    struct Case {
        const char* name;
        uint32_t flags;
        int32_t delay1, delay2, fixLeft;
        uint32_t flagsAfter;
        int32_t delay1After, delay2After;
    };
    // What remains after taking out the page's own flags; ApplyCaptureState has to leave these
    // bits alone.
    const uint32_t others = 0xFFFFFFFF & ~(FlagsBit::StartModeMask | FlagsBit::PlaySound | FlagsBit::CaptureAtStart |
                                           FlagsBit::IncludeCursor | FlagsBit::ClearBackground |
                                           FlagsBit::DelayedCapture | FlagsBit::NoCountdown |
                                           FlagsBit::UseCaptureSettings);
    const Case cases[] = {
        {"defaults", 0x747D1000, 500, 5000, 0, 0x747D1000, 500, 5000},
        {"Delay2 2500", 0x747D1000, 500, 2500, 0, 0x747D1000, 500, 2000},
        {"Delay2 500", 0x747D1000, 500, 500, 0, 0x747D1000, 500, 1000},
        {"StartMode 7", 0x747D1007, 500, 5000, 0, 0x747D1000, 500, 5000},
        {"StartMode 4, no countdown, delayed", 0x747D1034, 800, 9000, 0, 0x747D1034, 800, 9000},
        {"hide delay too long", 0x00000000, 250000, 5000, 0, 0x00000000, 100000, 5000},
        {"advanced values pass through", 0x00800003, 500, 5000, 150, 0x00800003, 500, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.Flags = c.flags;
        settings.Delay1 = c.delay1;
        settings.Delay2 = c.delay2;
        settings.FixLeft = c.fixLeft;
        settings.AdvTemplate = 3;
        const CapturePageState state = CaptureStateFromSettings(settings);
        Settings written;
        // Bits the page does not own are taken from the case. Its own bits start out cleared,
        // apart from the start mode, which starts fully set, so a correct result can come only
        // from the state.
        written.Flags = (c.flags & others) | FlagsBit::StartModeMask;
        ApplyCaptureState(state, written);
        EXPECT_EQ(c.flagsAfter, written.Flags);
        EXPECT_EQ(c.delay1After, written.Delay1);
        EXPECT_EQ(c.delay2After, written.Delay2);
        // The 150 in the last case lies beyond the -100 to 100 of the advanced dialog, and the
        // page must not clamp it.
        EXPECT_EQ(c.fixLeft, written.FixLeft) << "the page keeps the working copy as it is";
        EXPECT_EQ(3, written.AdvTemplate);
    }
}

TEST(CapturePageRules, AutomaticDetectionStillStoresTheAdvancedValues) {
    Settings settings;
    settings.Flags = FlagsBit::UseCaptureSettings;
    CapturePageState state = CaptureStateFromSettings(settings);
    EXPECT_TRUE(AdvancedButtonEnabled(state.useCaptureSettings));
    // Changes the page's working copy the way OK in the advanced dialog would, before the user
    // turns to automatic detection.
    state.advanced.AdvTemplate = -1;
    state.advanced.values.FlagsCap = 0x7;
    state.advanced.values.FixBottom = -12;
    state.useCaptureSettings = false;  // "Detect window dimensions and shape automatically"
    EXPECT_FALSE(AdvancedButtonEnabled(state.useCaptureSettings));
    // The advanced values are written although their flag is cleared, so switching back later
    // finds them again.
    ApplyCaptureState(state, settings);
    EXPECT_EQ(0u, settings.Flags & FlagsBit::UseCaptureSettings);
    EXPECT_EQ(-1, settings.AdvTemplate);
    EXPECT_EQ(0x7u, settings.FlagsCap);
    EXPECT_EQ(-12, settings.FixBottom);
}

TEST(CapturePageRules, InvalidPositionsFallBack) {
    Settings settings;
    CapturePageState state = CaptureStateFromSettings(settings);
    state.hideDelayValid = false;
    state.delaySecondsValid = false;
    state.startModeEntry = -1;
    // Puts start mode 3 into the record after the state was read. The 0 expected below then shows
    // that the old bits are cleared and not merely left out.
    settings.Flags |= 0x3;
    ApplyCaptureState(state, settings);
    EXPECT_EQ(500, settings.Delay1);
    EXPECT_EQ(5000, settings.Delay2);
    EXPECT_EQ(0u, settings.Flags & FlagsBit::StartModeMask);
}

}  // namespace
