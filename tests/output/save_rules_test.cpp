/*
 * Checks two sets of rules with tables: how long automatic output waits after an event, and what
 * the save dialog's extra row shows for a file format and its option bits. Each table row holds
 * the inputs beside the expected result, and a loop passes them to the function under test and
 * labels a failure with them. The tests pass plain values and share no state, so rows can be added
 * or reordered freely.
 */
#include "output/save_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "output/image_formats.h"
#include "settings/settings.h"

namespace {

// Used only to label failures. An event without a case prints as "?" and changes no test result.
const char* EventName(AutoOutputEvent event) {
    switch (event) {
    case AutoOutputEvent::Captured: return "Captured";
    case AutoOutputEvent::AutoSaveSwitchedOn: return "AutoSaveSwitchedOn";
    case AutoOutputEvent::AutoCopySwitchedOn: return "AutoCopySwitchedOn";
    case AutoOutputEvent::EffectsChanged: return "EffectsChanged";
    case AutoOutputEvent::SettingsClosed: return "SettingsClosed";
    }
    return "?";
}

TEST(AutoOutputDelay, ArmingRules) {
    constexpr uint32_t save = FlagsBit::AutoSave;
    constexpr uint32_t copy = FlagsBit::AutoCopy;
    const struct {
        AutoOutputEvent event;
        uint32_t flags;
        bool hasFile, saved;
        // Zero means that nothing is armed. The table expects it when neither automatic flag is
        // set, and when saving is switched on for a file that is already saved.
        uint32_t delay;
    } cases[] = {
        {AutoOutputEvent::Captured, save, false, false, 100},
        {AutoOutputEvent::Captured, copy, false, false, 100},
        {AutoOutputEvent::Captured, save | copy, false, false, 100},
        {AutoOutputEvent::Captured, 0, false, false, 0},
        {AutoOutputEvent::AutoSaveSwitchedOn, save, false, false, 10},  // no file yet
        {AutoOutputEvent::AutoSaveSwitchedOn, save, true, false, 10},   // changed since saving
        {AutoOutputEvent::AutoSaveSwitchedOn, save, true, true, 0},     // nothing to save
        {AutoOutputEvent::AutoCopySwitchedOn, copy, true, true, 10},
        {AutoOutputEvent::AutoCopySwitchedOn, copy, false, false, 10},
        {AutoOutputEvent::EffectsChanged, save, true, false, 200},
        {AutoOutputEvent::EffectsChanged, copy, true, true, 200},
        {AutoOutputEvent::EffectsChanged, 0, true, false, 0},
        {AutoOutputEvent::EffectsChanged, FlagsBit::NoSavePrompt, true, false, 0},
        {AutoOutputEvent::SettingsClosed, save | copy, false, false, 200},
        {AutoOutputEvent::SettingsClosed, 0, false, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.delay, AutoOutputDelay(c.event, c.flags, c.hasFile, c.saved))
            << EventName(c.event) << " flags " << c.flags << " file " << c.hasFile << " saved " << c.saved;
    }
}

TEST(SaveAsRow, ButtonAndBoxPerFormat) {
    // The low bits are the same in all three values, so rows differ only in 0x01000000 for
    // transparency and 0x02000000 for reducing.
    constexpr uint32_t plain = 0x55;
    constexpr uint32_t alpha = 0x01000055;
    constexpr uint32_t reduce = 0x02000055;
    const struct {
        int32_t format;
        uint32_t options;
        // The format can override the options: JPEG expects eightBit false with the reduce bit
        // set, GIF expects it true without. boxChecked follows the transparency bit even where the
        // box is disabled.
        bool eightBit, buttonEnabled, boxEnabled, boxChecked;
    } cases[] = {
        {ImageFormat::Png, plain, false, true, true, false},
        {ImageFormat::Png, alpha, false, true, true, true},
        {ImageFormat::Png, alpha | reduce, true, true, false, true},  // reducing wins: box grey
        {ImageFormat::Tiff, alpha, false, true, true, true},
        {ImageFormat::Bmp, alpha, false, true, false, true},
        {ImageFormat::Bmp, reduce, true, true, false, false},
        {ImageFormat::Jpeg, reduce, false, false, false, false},       // JPEG is never reduced
        {ImageFormat::Jpeg, alpha, false, false, false, true},
        {ImageFormat::Gif, plain, true, false, false, false},          // GIF always is
    };
    for (const auto& c : cases) {
        const SaveAsRowState row = SaveAsRowFor(c.format, c.options);
        const std::string label = "format " + std::to_string(c.format) + " options " + std::to_string(c.options);
        EXPECT_EQ(c.eightBit, row.eightBit) << label;
        EXPECT_EQ(c.buttonEnabled, row.depthButtonEnabled) << label;
        EXPECT_EQ(c.boxEnabled, row.transparencyEnabled) << label;
        EXPECT_EQ(c.boxChecked, row.transparencyChecked) << label;
    }
}

}  // namespace
