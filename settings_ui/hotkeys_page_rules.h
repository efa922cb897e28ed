// What the Hotkeys page decides without windows: which setting each field edits, how a
// field's value goes into a hotkey word that also carries the registration's state, and the
// two check boxes that show their Flags bit inverted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/settings.h"

// The six fields from top to bottom: New Snapshot, Full Screen, Application, Window,
// Object, Region.
constexpr size_t kHotkeyFieldCount = 6;
extern uint32_t Settings::* const kHotkeyFieldSettings[kHotkeyFieldCount];

// What a field shows of a hotkey word: the stored 16 bits.
constexpr uint32_t HotkeyFieldValueOf(uint32_t hotkey) { return hotkey & kHotkeyStoredMask; }
// The word after reading back: the upper half stays with the registration, the field's value
// (modifiers * 256 + key) becomes the lower half.
constexpr uint32_t MergedHotkey(uint32_t hotkey, uint32_t fieldValue) {
    return (hotkey & ~kHotkeyStoredMask) | (fieldValue & kHotkeyStoredMask);
}

// "Warn if a hotkey is used by another application" and "Disable global hotkeys for taking
// screenshots": each checked while its bit is clear.
struct HotkeysPageChecks {
    bool warn = false;
    bool disable = false;
    bool operator==(const HotkeysPageChecks&) const = default;
};
HotkeysPageChecks HotkeysPageChecksFrom(uint32_t flags);
// flags with NoHotkeyWarning and HotkeysEnabled set from the checks; other bits unchanged.
uint32_t FlagsWithHotkeysPageChecks(uint32_t flags, HotkeysPageChecks checks);
