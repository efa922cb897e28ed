/*
 * Holds the main window's commands and keys as constant tables, together with decisions that can
 * be made without a window. FindCommandRule gives the need of an id, and CommandAvailable tests
 * that need against a context the caller fills in. OnDigitKey, FirstCloseStep and EndsAfterAnswer
 * take the current state as arguments and return what should happen, leaving the caller to do it.
 * No state is kept here between calls; even the remembered digit key belongs to the caller.
 */
#include "app/command_table.h"

#include "resources/command_ids.h"
#include "settings/settings.h"

namespace {

// Virtual-key codes the table uses (the values of the system's VK_ names).
constexpr uint16_t kKeyInsert = 0x2D;
constexpr uint16_t kKeyDelete = 0x2E;
constexpr uint16_t kKeyF1 = 0x70;
constexpr uint16_t kKeyF2 = 0x71;
constexpr uint16_t kKeyF12 = 0x7B;
// Virtual-key codes of letters equal their upper-case ASCII codes, so c must be upper case: 'N'
// gives 0x4E, the N key, while 'n' would give 0x6E, the decimal key of the number pad.
constexpr uint16_t Letter(char c) { return static_cast<uint16_t>(c); }
// d must be 0 to 9; Digit(1) is 0x31. These are the keys of the top row, as the number pad has
// codes of its own.
constexpr uint16_t Digit(int d) { return static_cast<uint16_t>('0' + d); }

using namespace CommandId;

// ExecuteCommand drops an id that has no entry here, even if it has a handler, so a new command
// needs both. The order does not matter as long as each id appears once. The entries written as a
// base plus a number rely on consecutive ids: five modes, eleven tools and six effects.
constexpr CommandRule kRules[] = {
    {1, CommandNeed::Nothing},  // Enter on the dialog: New Snapshot
    {2, CommandNeed::Nothing},  // Esc on the dialog: hide
    {NewSnapshotButton, CommandNeed::Nothing},
    {NewSnapshot, CommandNeed::Nothing},
    {OpenImage, CommandNeed::Nothing},
    {Save, CommandNeed::Image},
    {SaveAsButton, CommandNeed::Image},
    {SaveAs, CommandNeed::Image},
    {SaveThumbnailAs, CommandNeed::Image},
    {Print, CommandNeed::Image},
    {PrintNow, CommandNeed::Image},
    {PageSetup, CommandNeed::Image},
    {CloseButton, CommandNeed::Nothing},
    {Exit, CommandNeed::Nothing},
    {OpenFileLocation, CommandNeed::Path},
    {Copy, CommandNeed::Image},
    {CopyThumbnail, CommandNeed::Image},
    {CopyFullPath, CommandNeed::Path},
    {Paste, CommandNeed::ClipboardDib},
    {ClearImage, CommandNeed::Image},
    {AutoSave, CommandNeed::Nothing},
    {AutoCopy, CommandNeed::Nothing},
    {CommandId::Settings, CommandNeed::Nothing},
    {IncludeCursor, CommandNeed::Nothing},
    {ClearBackground, CommandNeed::Nothing},
    {DelayedCapture, CommandNeed::Nothing},
    {IncludeCursorButton, CommandNeed::Nothing},
    {ClearBackgroundButton, CommandNeed::Nothing},
    {DelayedCaptureButton, CommandNeed::Nothing},
    {SelectModeFirst + 0, CommandNeed::Nothing},
    {SelectModeFirst + 1, CommandNeed::Nothing},
    {SelectModeFirst + 2, CommandNeed::Nothing},
    {SelectModeFirst + 3, CommandNeed::Nothing},
    {SelectModeFirst + 4, CommandNeed::Nothing},
    {CaptureFirst + 0, CommandNeed::Nothing},
    {CaptureFirst + 1, CommandNeed::Nothing},
    {CaptureFirst + 2, CommandNeed::Nothing},
    {CaptureFirst + 3, CommandNeed::Nothing},
    {CaptureFirst + 4, CommandNeed::Nothing},
    {HelpTopics, CommandNeed::Nothing},
    {HomePage, CommandNeed::Nothing},
    {SupportForums, CommandNeed::Nothing},
    {CheckForUpdates, CommandNeed::Nothing},
    {About, CommandNeed::Nothing},
    {CustomizeTools, CommandNeed::Nothing},
    {FirstTool + 0, CommandNeed::Nothing},
    {FirstTool + 1, CommandNeed::Nothing},
    {FirstTool + 2, CommandNeed::Nothing},
    {FirstTool + 3, CommandNeed::Nothing},
    {FirstTool + 4, CommandNeed::Nothing},
    {FirstTool + 5, CommandNeed::Nothing},
    {FirstTool + 6, CommandNeed::Nothing},
    {FirstTool + 7, CommandNeed::Nothing},
    {FirstTool + 8, CommandNeed::Nothing},
    {FirstTool + 9, CommandNeed::Nothing},
    {FirstTool + 10, CommandNeed::Nothing},
    {EffectFirst + 0, CommandNeed::Nothing},
    {EffectFirst + 1, CommandNeed::Nothing},
    {EffectFirst + 2, CommandNeed::Nothing},
    {EffectFirst + 3, CommandNeed::Nothing},
    {EffectFirst + 4, CommandNeed::Nothing},
    {EffectFirst + 5, CommandNeed::Nothing},
    {TrayHide, CommandNeed::Nothing},
    {TrayShow, CommandNeed::Nothing},
    {TraySettings, CommandNeed::Nothing},
    {TrayExit, CommandNeed::Nothing},
    {TrayCaptureFirst + 0, CommandNeed::Nothing},
    {TrayCaptureFirst + 1, CommandNeed::Nothing},
    {TrayCaptureFirst + 2, CommandNeed::Nothing},
    {TrayCaptureFirst + 3, CommandNeed::Nothing},
    {TrayCaptureFirst + 4, CommandNeed::Nothing},
};

// Bits to be joined with |, so C | S is 0x2 | 0x1 = 0x3, Ctrl and Shift together.
constexpr uint8_t C = KeyModifier::Control;
constexpr uint8_t S = KeyModifier::Shift;
constexpr uint8_t A = KeyModifier::Alt;

// The main window translates its keys with the accelerator resource loaded by InstallAccelerators,
// so a key changed here has to be changed there too. Two keys may send one command, as Ctrl+C and
// Ctrl+Insert do for Copy. A plain digit selects a mode, while Ctrl with the same digit captures
// in it at once. The eleventh tool has no key.
constexpr CommandKey kKeys[] = {
    {Letter('N'), C, NewSnapshot},
    {Letter('O'), C, OpenImage},
    {Letter('S'), C, Save},
    {Letter('S'), C | S, SaveAs},
    {Letter('P'), C, Print},
    {Letter('P'), C | S, PrintNow},
    {Letter('E'), C, OpenFileLocation},
    {Letter('C'), C, Copy},
    {kKeyInsert, C, Copy},
    {Letter('C'), C | S, CopyThumbnail},
    {kKeyInsert, C | S, CopyThumbnail},
    {Letter('C'), C | A, CopyFullPath},
    {kKeyInsert, C | A, CopyFullPath},
    {Letter('V'), C, Paste},
    {kKeyInsert, S, Paste},
    {kKeyDelete, KeyModifier::None, ClearImage},
    {kKeyF2, KeyModifier::None, CommandId::Settings},
    {kKeyF12, KeyModifier::None, CommandId::Settings},
    {kKeyF1, KeyModifier::None, HelpTopics},
    {Digit(1), KeyModifier::None, SelectModeFirst + 0},
    {Digit(2), KeyModifier::None, SelectModeFirst + 1},
    {Digit(3), KeyModifier::None, SelectModeFirst + 2},
    {Digit(4), KeyModifier::None, SelectModeFirst + 3},
    {Digit(5), KeyModifier::None, SelectModeFirst + 4},
    {Digit(1), C, CaptureFirst + 0},
    {Digit(2), C, CaptureFirst + 1},
    {Digit(3), C, CaptureFirst + 2},
    {Digit(4), C, CaptureFirst + 3},
    {Digit(5), C, CaptureFirst + 4},
    // Alt+1 … Alt+9 run the first nine external tools, Alt+0 the tenth.
    {Digit(1), A, FirstTool + 0},
    {Digit(2), A, FirstTool + 1},
    {Digit(3), A, FirstTool + 2},
    {Digit(4), A, FirstTool + 3},
    {Digit(5), A, FirstTool + 4},
    {Digit(6), A, FirstTool + 5},
    {Digit(7), A, FirstTool + 6},
    {Digit(8), A, FirstTool + 7},
    {Digit(9), A, FirstTool + 8},
    {Digit(0), A, FirstTool + 9},
};

}  // namespace

// The span looks into a constant table that exists for the whole run, so callers may keep it; the
// same holds for CommandKeys.
std::span<const CommandRule> CommandRules() { return kRules; }

// A linear search. The pointer leads into the constant table, so it stays valid and is not to be
// freed.
const CommandRule* FindCommandRule(uint32_t id) {
    for (const CommandRule& rule : kRules) {
        if (rule.id == id) return &rule;
    }
    return nullptr;
}

std::span<const CommandKey> CommandKeys() { return kKeys; }

bool CommandAvailable(CommandNeed need, const CommandContext& context) {
    switch (need) {
        // The context is looked at only for the need in question, so a caller can fill in a field
        // loosely when it does not matter: ExecuteCommand passes clipboardHasDib as true and lets
        // Paste find out for itself.
        case CommandNeed::Nothing: return true;
        case CommandNeed::Image: return context.hasImage;
        case CommandNeed::Path: return context.hasPath;
        case CommandNeed::ClipboardDib: return context.clipboardHasDib;
        case CommandNeed::Unavailable: return false;
    }
    // Reached only by a value outside the enumeration, which counts as not available.
    return false;
}

// With mode 0 current and nothing remembered, 20513 gives mode 2, asks for it to be selected and
// is remembered. Sent again, now with mode 2 current, it asks for a capture and the memory is
// cleared. A third press is only remembered, and a fourth captures again.
DigitKeyOutcome OnDigitKey(uint32_t command, uint32_t currentMode, uint32_t& lastDigitKey) {
    DigitKeyOutcome outcome;
    // Any other command gives an empty outcome and leaves the remembered key alone.
    if (command < kFirstDigitCommand || command > kLastDigitCommand) return outcome;
    // 20511 becomes mode 0 and 20515 mode 4.
    outcome.mode = command - kFirstDigitCommand;
    if (outcome.mode != currentMode) {
        outcome.selectMode = true;
        lastDigitKey = command;
    } else if (lastDigitKey == command) {
        outcome.capture = true;
        // Cleared so that a further press starts a new pair instead of capturing at once.
        lastDigitKey = 0;
    } else {
        // The mode is already current but was not reached by this key, for example at start-up or
        // from a menu, so the first press only remembers it.
        lastDigitKey = command;
    }
    return outcome;
}

CloseStep FirstCloseStep(const CloseInput& input) {
    // Tested before the question, since hiding ends nothing and the picture stays loaded. With
    // both flags set and an unsaved file, Close hides without asking, while Exit goes on to
    // AskToSave.
    if (!input.isExit && (input.flags & FlagsBit::MinimizeToTray)) return CloseStep::HideToTray;
    // All three conditions must hold: a picture that has no path yet leads straight to Destroy,
    // whatever its saved state.
    if ((input.flags & FlagsBit::PromptToSave) && input.hasPath && !input.saved) return CloseStep::AskToSave;
    return CloseStep::Destroy;
}

// After Yes the program ends only if the save went through, so a save that was cancelled or failed
// keeps the program and its picture open. The other two answers ignore savedAfterwards.
bool EndsAfterAnswer(SaveAnswer answer, bool savedAfterwards) {
    switch (answer) {
        case SaveAnswer::Yes: return savedAfterwards;
        case SaveAnswer::No: return true;
        case SaveAnswer::Cancel: return false;
    }
    // A value outside the enumeration is treated like Cancel, and the program goes on.
    return false;
}
