// The command rules as tables: which commands need an image or a path, the keys of the
// accelerator table, the digit-key double press and the first step of Close and Exit.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/command_table.h"
#include "resources/command_ids.h"
#include "settings/settings.h"

namespace {

// Used only in failure messages. The switch has no default, so compilers that warn about unhandled
// enumerators can point at a new CommandNeed value; the return after it covers a value outside the
// enumerators.
const char* NeedName(CommandNeed need) {
    switch (need) {
        case CommandNeed::Nothing: return "nothing";
        case CommandNeed::Image: return "an image";
        case CommandNeed::Path: return "a path";
        case CommandNeed::ClipboardDib: return "a clipboard picture";
        case CommandNeed::Unavailable: return "unavailable";
    }
    return "?";
}

TEST(CommandTable, EachIdOnceWithItsNeed) {
    std::set<uint32_t> seen;
    for (const CommandRule& rule : CommandRules()) {
        // insert().second is false when the id is already in the set, which is how a duplicate row
        // shows up.
        EXPECT_TRUE(seen.insert(rule.id).second) << "id " << rule.id << " listed twice";
        // Compares addresses, not contents: the lookup has to return the very row of the table.
        // The loop variable must stay a reference for that, since a copy would have its own
        // address. With a duplicated id one of the two rows would fail here as well.
        EXPECT_EQ(&rule, FindCommandRule(rule.id));
    }
    const struct {
        uint32_t id;
        CommandNeed need;
    } cases[] = {
        {CommandId::NewSnapshot, CommandNeed::Nothing},   {CommandId::NewSnapshotButton, CommandNeed::Nothing},
        {CommandId::OpenImage, CommandNeed::Nothing},     {CommandId::Save, CommandNeed::Image},
        {CommandId::SaveAs, CommandNeed::Image},          {CommandId::SaveAsButton, CommandNeed::Image},
        {CommandId::SaveThumbnailAs, CommandNeed::Image}, {CommandId::Print, CommandNeed::Image},
        {CommandId::PrintNow, CommandNeed::Image},        {CommandId::PageSetup, CommandNeed::Image},
        {CommandId::Copy, CommandNeed::Image},            {CommandId::CopyThumbnail, CommandNeed::Image},
        {CommandId::ClearImage, CommandNeed::Image},      {CommandId::Paste, CommandNeed::ClipboardDib},
        {CommandId::CopyFullPath, CommandNeed::Path},     {CommandId::OpenFileLocation, CommandNeed::Path},
        {CommandId::CloseButton, CommandNeed::Nothing},   {CommandId::Exit, CommandNeed::Nothing},
        {CommandId::AutoSave, CommandNeed::Nothing},      {CommandId::AutoCopy, CommandNeed::Nothing},
        {CommandId::Settings, CommandNeed::Nothing},      {CommandId::TraySettings, CommandNeed::Nothing},
        {CommandId::About, CommandNeed::Nothing},         {20513, CommandNeed::Nothing},
        {20523, CommandNeed::Nothing},                    {1012, CommandNeed::Nothing},
        {20611, CommandNeed::Nothing},                    {20612, CommandNeed::Nothing},
    };
    for (const auto& c : cases) {
        const CommandRule* rule = FindCommandRule(c.id);
        // Fatal, because rule is dereferenced in the next statement. The first missing id
        // therefore ends the test.
        ASSERT_NE(nullptr, rule) << "id " << c.id << " missing";
        EXPECT_EQ(c.need, rule->need) << "id " << c.id << ": expected " << NeedName(c.need) << ", got "
                                      << NeedName(rule->need);
    }
    // Upper edge of the tools: 20612 above must be found and 20613 must not.
    EXPECT_EQ(nullptr, FindCommandRule(20613)) << "an eleventh tool beyond the table";
    // Id 0 has to stay unused, because the key test below takes 0 as "no command".
    EXPECT_EQ(nullptr, FindCommandRule(0));
}

TEST(CommandTable, AvailabilityFollowsTheContext) {
    // The three context values are image, path and clipboard picture, in that order. The rows show
    // that each need looks at its own flag alone: an image without a path does not enable Path,
    // and image plus path do not enable ClipboardDib. Unavailable stays false even with all three
    // set.
    const struct {
        CommandNeed need;
        CommandContext context;
        bool available;
    } cases[] = {
        {CommandNeed::Nothing, {}, true},
        {CommandNeed::Image, {}, false},
        {CommandNeed::Image, {true, false, false}, true},
        {CommandNeed::Path, {true, false, false}, false},
        {CommandNeed::Path, {false, true, false}, true},
        {CommandNeed::ClipboardDib, {true, true, false}, false},
        {CommandNeed::ClipboardDib, {false, false, true}, true},
        {CommandNeed::Unavailable, {true, true, true}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.available, CommandAvailable(c.need, c.context))
            << NeedName(c.need) << " with image " << c.context.hasImage << ", path " << c.context.hasPath
            << ", clipboard " << c.context.clipboardHasDib;
    }
}

TEST(CommandTable, EveryKeyOnceAndForACommandOfTheTable) {
    std::set<std::pair<uint16_t, uint8_t>> keys;
    // The pair of key and modifiers must be unique, the command need not be: 0x71 and 0x7B both
    // lead to 20403. The modifiers go through int() in the messages because a uint8_t would be
    // streamed as a character.
    for (const CommandKey& key : CommandKeys()) {
        EXPECT_TRUE(keys.insert({key.virtualKey, key.modifiers}).second)
            << "key " << key.virtualKey << " with modifiers " << int(key.modifiers) << " listed twice";
        EXPECT_NE(nullptr, FindCommandRule(key.command)) << "key for unknown command " << key.command;
    }
    // Looks a key up by exact match of the modifiers, so a shortcut with more keys held is a
    // different one: S with Control gives 20303, S with Control and Shift gives 20304, and S with
    // Alt matches nothing and gives 0.
    auto commandOf = [](uint16_t virtualKey, uint8_t modifiers) -> uint32_t {
        for (const CommandKey& key : CommandKeys()) {
            if (key.virtualKey == virtualKey && key.modifiers == modifiers) return key.command;
        }
        return 0;
    };
    using namespace KeyModifier;
    // Letters and digits can be written as characters because their virtual-key codes equal the
    // ASCII codes of the capitals and digits. The last two rows expect 0, meaning that no shortcut
    // may exist for them.
    const struct {
        uint16_t key;
        uint8_t modifiers;
        uint32_t command;
    } cases[] = {
        {'N', Control, 20301},          {'S', Control, 20303},        {'S', Control | Shift, 20304},
        {'P', Control | Shift, 20309},  {'C', Control | Alt, 20370},  {0x2D, Shift, 20353},
        {0x2E, None, 20354},            {0x71, None, 20403},          {0x7B, None, 20403},
        {'3', None, 20513},             {'3', Control, 20523},        {'0', Alt, 20611},
        {'9', Alt, 20610},              {'6', None, 0},               {'S', Alt, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.command, commandOf(c.key, c.modifiers))
            << "key " << c.key << " with modifiers " << int(c.modifiers);
    }
}

TEST(DigitKeys, SecondPressOfTheCurrentModeCaptures) {
    // One key press with the outcome expected from it. The presses of a case build on each other,
    // so their order matters.
    struct Press {
        uint32_t command;
        bool select;
        bool capture;
        uint32_t mode;  // current mode afterwards
    };
    // Traced for "3, 2, 3, 3" from mode 2: the first 20513 finds its mode current but no
    // remembered key, so it is only remembered. 20512 selects mode 1, the next 20513 selects mode
    // 2 again, and the last one finds both the mode and the remembered key matching and captures.
    // A key that selects is remembered too, which is why "1, 1" from Region captures on the second
    // press.
    const struct {
        const char* what;
        uint32_t startMode;
        std::vector<Press> presses;
    } cases[] = {
        {"3, 3 in Window mode", 2, {{20513, false, false, 2}, {20513, false, true, 2}}},
        {"3, 2, 3 only selects", 2, {{20513, false, false, 2}, {20512, true, false, 1}, {20513, true, false, 2}}},
        {"3, 2, 3, 3 captures at the end", 2,
         {{20513, false, false, 2}, {20512, true, false, 1}, {20513, true, false, 2}, {20513, false, true, 2}}},
        {"1 from Region selects, 1 again captures", 4, {{20511, true, false, 0}, {20511, false, true, 0}}},
        {"a third press after a capture starts over", 2,
         {{20513, false, false, 2}, {20513, false, true, 2}, {20513, false, false, 2}, {20513, false, true, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t mode = c.startMode;
        // Zero means that no digit key has been pressed yet. OnDigitKey updates this variable
        // itself; the loop only carries it from press to press. A capture has to clear it, or the
        // third press in the last case would capture again.
        uint32_t last = 0;
        for (size_t i = 0; i < c.presses.size(); ++i) {
            const Press& p = c.presses[i];
            const DigitKeyOutcome outcome = OnDigitKey(p.command, mode, last);
            // The loop plays the caller's part: the mode changes only when the outcome says so,
            // and the next press is judged against the changed mode.
            if (outcome.selectMode) mode = outcome.mode;
            EXPECT_EQ(p.select, outcome.selectMode) << "press " << i + 1;
            EXPECT_EQ(p.capture, outcome.capture) << "press " << i + 1;
            EXPECT_EQ(p.mode, mode) << "press " << i + 1;
            // On a capture the outcome must also name the mode to capture in, although nothing is
            // selected by that press.
            if (outcome.capture) {
                EXPECT_EQ(p.mode, outcome.mode);
            }
        }
    }
    // Mode 2 with 20513 remembered is the state in which another 20513 would capture. A command
    // that is no digit key must neither act on it nor forget it.
    uint32_t last = 20513;
    const DigitKeyOutcome none = OnDigitKey(20521, 2, last);
    EXPECT_FALSE(none.selectMode || none.capture) << "a command that is no digit key";
    EXPECT_EQ(20513u, last);
}

TEST(CloseAndExit, FirstStepAndTheAnswers) {
    const uint32_t prompt = FlagsBit::PromptToSave;
    const uint32_t tray = FlagsBit::MinimizeToTray;
    // The input values are, in order: exit rather than close, the settings flags, whether there is
    // a file, and whether it is saved. The tray bit counts for close only and is looked at before
    // the prompt: with both bits set, close hides to the tray while exit asks.
    const struct {
        const char* what;
        CloseInput input;
        CloseStep step;
    } cases[] = {
        {"close to the tray never asks", {false, prompt | tray, true, false}, CloseStep::HideToTray},
        {"exit with the tray setting asks", {true, prompt | tray, true, false}, CloseStep::AskToSave},
        {"close asks about an unsaved file", {false, prompt, true, false}, CloseStep::AskToSave},
        {"a saved file", {true, prompt, true, true}, CloseStep::Destroy},
        {"no file", {true, prompt, false, false}, CloseStep::Destroy},
        {"no prompt setting", {true, 0, true, false}, CloseStep::Destroy},
        {"close without either setting", {false, 0, true, false}, CloseStep::Destroy},
    };
    for (const auto& c : cases) {
        // Cast to int so that a failure prints plain numbers for the enum values.
        EXPECT_EQ(static_cast<int>(c.step), static_cast<int>(FirstCloseStep(c.input))) << c.what;
    }
    // The second argument tells whether the save succeeded. It matters for Yes alone: No ends
    // without a save, and Cancel keeps the program open even when the argument is true.
    EXPECT_TRUE(EndsAfterAnswer(SaveAnswer::Yes, true)) << "Yes and saved";
    EXPECT_FALSE(EndsAfterAnswer(SaveAnswer::Yes, false)) << "Yes but the save failed or was cancelled";
    EXPECT_TRUE(EndsAfterAnswer(SaveAnswer::No, false));
    EXPECT_FALSE(EndsAfterAnswer(SaveAnswer::Cancel, true));
}

}  // namespace
