/*
 * Maps the two inverted check boxes to their Flags bits and back, and names the hotkey word behind
 * each field.
 */
#include "settings_ui/hotkeys_page_rules.h"

uint32_t Settings::* const kHotkeyFieldSettings[kHotkeyFieldCount] = {
    &Settings::CurModeHK, &Settings::FullScreenHK, &Settings::ApplicationHK,
    &Settings::WindowHK,  &Settings::ObjectHK,     &Settings::RegionHK,
};

HotkeysPageChecks HotkeysPageChecksFrom(uint32_t flags) {
    HotkeysPageChecks checks;
    checks.warn = (flags & FlagsBit::NoHotkeyWarning) == 0;
    checks.disable = (flags & FlagsBit::HotkeysEnabled) == 0;
    return checks;
}

uint32_t FlagsWithHotkeysPageChecks(uint32_t flags, HotkeysPageChecks checks) {
    // Both bits are cleared first, so a checked box leaves its bit at 0 whatever it was before.
    flags &= ~(FlagsBit::NoHotkeyWarning | FlagsBit::HotkeysEnabled);
    if (!checks.warn) flags |= FlagsBit::NoHotkeyWarning;
    if (!checks.disable) flags |= FlagsBit::HotkeysEnabled;
    return flags;
}
