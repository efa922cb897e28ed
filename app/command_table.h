// The main window's commands as data: every command id with what it needs before it can run
// (an image, a path, a picture on the clipboard) and the keys of accelerator table 500 that
// send it; the digit-key double press; the first step of Close and Exit. No window system
// here, so the rules are tested as tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// What a command needs; without it the command does nothing and its menu item is grey.
enum class CommandNeed : uint8_t {
    Nothing,
    Image,         // CurrentImage holds an image
    Path,          // CurrentFile has a path
    ClipboardDib,  // the clipboard offers a device-independent bitmap (the menu only: Paste
                   // itself finds out when it opens the clipboard)
    Unavailable,   // present in the menus but not built yet
};

// Modifier bits of a key, as accelerator table 500 writes them.
namespace KeyModifier {
constexpr uint8_t None = 0;
constexpr uint8_t Shift = 0x1;
constexpr uint8_t Control = 0x2;
constexpr uint8_t Alt = 0x4;
}  // namespace KeyModifier

struct CommandKey {
    uint16_t virtualKey;
    uint8_t modifiers;
    uint32_t command;
};

struct CommandRule {
    uint32_t id;
    CommandNeed need;
};

// Every command the main window acts on, each id once.
std::span<const CommandRule> CommandRules();
// The rule of id, or null for an id that is no command of the main window.
const CommandRule* FindCommandRule(uint32_t id);

// The keys of accelerator table 500, each key once.
std::span<const CommandKey> CommandKeys();

struct CommandContext {
    bool hasImage = false;
    bool hasPath = false;
    bool clipboardHasDib = false;
};
// Whether a command with this need can run (and shows enabled) in the context.
bool CommandAvailable(CommandNeed need, const CommandContext& context);

// The plain digit keys 1 to 5 send 20511 to 20515; a second press of the current mode's key
// in a row captures in that mode.
constexpr uint32_t kFirstDigitCommand = 20511;
constexpr uint32_t kLastDigitCommand = 20515;

struct DigitKeyOutcome {
    bool selectMode = false;  // make `mode` current and update the mode button
    bool capture = false;     // take a snapshot in `mode`
    uint32_t mode = 0;
};
// One digit-key command against the current mode; lastDigitKey (0 = none) is the remembered
// command and is updated.
DigitKeyOutcome OnDigitKey(uint32_t command, uint32_t currentMode, uint32_t& lastDigitKey);

// Close (the button and the window's close box) and Exit.
enum class CloseStep : uint8_t {
    HideToTray,  // Close with minimise-to-tray: hide, keep the icon, nothing else
    AskToSave,   // ask whether to save the unsaved current file first
    Destroy,     // end the program
};
struct CloseInput {
    bool isExit = false;
    uint32_t flags = 0;  // the Flags setting
    bool hasPath = false;
    bool saved = false;
};
CloseStep FirstCloseStep(const CloseInput& input);

// The answer to the save question, and then whether the program ends.
enum class SaveAnswer : uint8_t { Yes, No, Cancel };
// savedAfterwards: after Yes, whether the current file now has a path and is saved.
bool EndsAfterAnswer(SaveAnswer answer, bool savedAfterwards);
