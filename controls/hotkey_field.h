// The key recorder behind a hotkey field, apart from its window: the state word, what the
// keyboard hook does with each key event, how each notice changes the state, the context
// menu's choices, and the text of a hotkey value.
#pragma once

#include <cstdint>
#include <string>

// Modifier bits of a hotkey value's high byte, as the system's hotkey registration takes them.
namespace HotkeyModifier {
constexpr uint8_t Alt = 0x1;
constexpr uint8_t Ctrl = 0x2;
constexpr uint8_t Shift = 0x4;
constexpr uint8_t Win = 0x8;
}  // namespace HotkeyModifier

// Virtual-key codes the recorder treats specially.
namespace HotkeyKey {
constexpr uint8_t Tab = 9;
constexpr uint8_t Enter = 13;
constexpr uint8_t Escape = 27;
constexpr uint8_t Delete = 46;
constexpr uint8_t LeftAlt = 164;
}  // namespace HotkeyKey

// The field's state word, byte by byte.
struct HotkeyFieldState {
    uint8_t key = 0;        // the main key, 0 = none
    uint8_t modifiers = 0;  // HotkeyModifier bits
    uint8_t released = 0;   // modifiers of the combination let go since
    uint8_t locked = 0;     // 1 while the key that set key is held down
};

uint32_t PackState(const HotkeyFieldState& state);
HotkeyFieldState UnpackState(uint32_t word);
// The value the field stands for: modifiers * 256 + key.
uint32_t HotkeyValueOf(const HotkeyFieldState& state);
// The state a value gives: without a key no modifiers either.
HotkeyFieldState StateFromHotkeyValue(uint32_t value);

// The modifier bit of a virtual-key code (Shift, Ctrl, Alt and Win keys, left, right or
// either), 0 for any other key.
uint8_t ModifierBitOfKey(uint32_t virtualKey);

// The physical state of the modifiers when the hook sees a key event.
struct ModifiersDown {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool win = false;
};

// What the low-level keyboard hook does with one event.
enum class HookAction {
    PassOn,            // not for the field (focus moves, dialog buttons)
    ClearAndPassOn,    // the field is cleared; the system still acts (Alt+Tab, Ctrl+Alt+Del)
    NotifyAndPassOn,   // the field gets a notice; others see the event too
    NotifyAndSwallow,  // the field gets a notice; nobody else sees the key press
};
HookAction ClassifyHookEvent(uint32_t virtualKey, bool release, const ModifiersDown& down);

// The notices. Each returns whether the field shows its text anew.
bool ApplyClearNotice(HotkeyFieldState& state);
bool ApplyKeyNotice(HotkeyFieldState& state, uint32_t virtualKey, bool release);
// Leaving the field: a combination of modifiers without a key is no hotkey.
void ApplyFocusLost(HotkeyFieldState& state);

// The context menu's choices.
void ChooseNone(HotkeyFieldState& state);
// Toggles a modifier; ignored while there is no key.
void ChooseModifier(HotkeyFieldState& state, uint8_t modifierBit);
void ChooseKey(HotkeyFieldState& state, uint8_t virtualKey);

// The texts a hotkey is made of, by string id (the modifier texts 33800..33804 and the key
// names 34000 + code). The Windows side passes the program's string lookup.
using HotkeyTextLookup = std::wstring (*)(unsigned id);
// "Win + ", "Ctrl + ", "Alt + ", "Shift + " as the modifiers say, always in this order, then
// the key's name (none for key 0 or Left Alt); "None" when nothing is left.
std::wstring HotkeyText(uint32_t value, HotkeyTextLookup lookup);
