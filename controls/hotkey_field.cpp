#include "controls/hotkey_field.h"

#include "resources/string_ids.h"

uint32_t PackState(const HotkeyFieldState& state) {
    return static_cast<uint32_t>(state.key) | (static_cast<uint32_t>(state.modifiers) << 8) |
           (static_cast<uint32_t>(state.released) << 16) | (static_cast<uint32_t>(state.locked) << 24);
}

HotkeyFieldState UnpackState(uint32_t word) {
    HotkeyFieldState state;
    state.key = static_cast<uint8_t>(word);
    state.modifiers = static_cast<uint8_t>(word >> 8);
    state.released = static_cast<uint8_t>(word >> 16);
    state.locked = static_cast<uint8_t>(word >> 24);
    return state;
}

uint32_t HotkeyValueOf(const HotkeyFieldState& state) { return PackState(state) & 0xFFFF; }

HotkeyFieldState StateFromHotkeyValue(uint32_t value) {
    HotkeyFieldState state;
    state.key = static_cast<uint8_t>(value & 0xFF);
    state.modifiers = state.key != 0 ? static_cast<uint8_t>((value >> 8) & 0xFF) : 0;
    state.released = state.modifiers;
    state.locked = 0;
    return state;
}

uint8_t ModifierBitOfKey(uint32_t virtualKey) {
    switch (virtualKey) {
        case 16:
        case 160:
        case 161: return HotkeyModifier::Shift;
        case 17:
        case 162:
        case 163: return HotkeyModifier::Ctrl;
        case 18:
        case 164:
        case 165: return HotkeyModifier::Alt;
        case 91:
        case 92: return HotkeyModifier::Win;
        default: return 0;
    }
}

HookAction ClassifyHookEvent(uint32_t virtualKey, bool release, const ModifiersDown& down) {
    const bool anyModifier = down.alt || down.ctrl || down.shift || down.win;
    // Tab, Shift+Tab and Ctrl+Tab move the focus; Enter and Esc reach the dialog's buttons.
    if (virtualKey == HotkeyKey::Tab && !down.alt && !down.win) return HookAction::PassOn;
    if ((virtualKey == HotkeyKey::Enter || virtualKey == HotkeyKey::Escape) && !anyModifier) return HookAction::PassOn;
    // The system's own combinations keep working, and the field forgets what it had.
    if (virtualKey == HotkeyKey::Tab && down.alt && !down.ctrl && !down.win) return HookAction::ClearAndPassOn;
    if (virtualKey == HotkeyKey::Delete && down.ctrl && down.alt && !down.shift) return HookAction::ClearAndPassOn;
    // Modifiers and releases go on, so the system's idea of the keyboard stays right; other
    // presses are the field's alone (Print Screen must not also take a screenshot).
    if (release || ModifierBitOfKey(virtualKey) != 0) return HookAction::NotifyAndPassOn;
    return HookAction::NotifyAndSwallow;
}

bool ApplyClearNotice(HotkeyFieldState& state) {
    state.key = 0;
    state.modifiers = 0;
    state.released = 0;
    return true;
}

namespace {

bool ApplyModifierNotice(HotkeyFieldState& state, uint8_t bit, bool release) {
    if (!release) {
        if (!state.locked) {
            // A new combination starts: a finished one is discarded.
            if (state.key != 0) {
                state.key = 0;
                state.modifiers = 0;
                state.released = 0;
            }
            state.key = 0;
        }
        state.released &= static_cast<uint8_t>(~bit);
        if (!(state.modifiers & bit)) {
            state.modifiers |= bit;
            return true;
        }
        return false;
    }
    if (state.modifiers & bit) state.released |= bit;
    // A finished combination stays as it is while its modifiers are let go.
    if (!state.locked && state.key != 0) return true;
    state.modifiers &= static_cast<uint8_t>(~bit);
    return true;
}

}  // namespace

bool ApplyKeyNotice(HotkeyFieldState& state, uint32_t virtualKey, bool release) {
    const uint8_t bit = ModifierBitOfKey(virtualKey);
    if (bit != 0) return ApplyModifierNotice(state, bit, release);
    if (virtualKey == HotkeyKey::Delete && state.modifiers == (HotkeyModifier::Ctrl | HotkeyModifier::Alt)) {
        state = HotkeyFieldState{};
        return true;
    }
    if (release && virtualKey == state.key) {
        state.locked = 0;
        return false;
    }
    if (!release && !state.locked) {
        state.key = static_cast<uint8_t>(virtualKey);
        state.locked = 1;
        // A modifier let go before this key was pressed is no part of the combination.
        if (state.modifiers & state.released) {
            state.modifiers = 0;
            state.released = 0;
        }
    }
    return true;
}

void ApplyFocusLost(HotkeyFieldState& state) {
    if (state.modifiers != 0 && state.key == 0) state = HotkeyFieldState{};
}

void ChooseNone(HotkeyFieldState& state) { state = HotkeyFieldState{}; }

void ChooseModifier(HotkeyFieldState& state, uint8_t modifierBit) {
    if (state.key == 0) return;
    state.modifiers ^= modifierBit;
    if (state.modifiers & modifierBit) state.released |= modifierBit;
}

void ChooseKey(HotkeyFieldState& state, uint8_t virtualKey) {
    state.key = virtualKey;
    state.locked = 0;
}

std::wstring HotkeyText(uint32_t value, HotkeyTextLookup lookup) {
    const uint8_t key = static_cast<uint8_t>(value & 0xFF);
    const uint8_t modifiers = static_cast<uint8_t>((value >> 8) & 0xFF);
    // The display order is Win, Ctrl, Alt, Shift: the texts 1..4 above the modifier base.
    struct Part {
        uint8_t bit;
        unsigned textOffset;
    };
    static constexpr Part kParts[] = {
        {HotkeyModifier::Win, 1}, {HotkeyModifier::Ctrl, 2}, {HotkeyModifier::Alt, 3}, {HotkeyModifier::Shift, 4}};
    std::wstring text;
    for (const Part& part : kParts) {
        if (modifiers & part.bit) text += lookup(StringId::ModifierTextBase + part.textOffset);
    }
    if (key != 0 && key != HotkeyKey::LeftAlt) text += lookup(StringId::KeyNameBase + key);
    if (text.empty()) text = lookup(StringId::ModifierTextBase);
    return text;
}
