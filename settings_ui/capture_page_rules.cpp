/*
 * Translates between the settings record and CapturePageState, the plain picture of the page's
 * controls. CaptureStateFromSettings clamps both delays to what the up-downs can show;
 * ApplyCaptureState does not clamp again but relies on the validity flags to choose between a
 * position and its fallback. Since the seconds are whole, a pass through both can round a stored
 * delay: 2500 ms is shown as 2 and written back as 2000.
 */
#include "settings_ui/capture_page_rules.h"

#include <algorithm>

#include "settings_ui/number_text.h"

namespace {

void SetBit(uint32_t& word, uint32_t bit, bool on) {
    if (on) {
        word |= bit;
    } else {
        word &= ~bit;
    }
}

}  // namespace

int StartModeEntryOf(uint32_t flags) { return static_cast<int>(StartModeOf(flags)); }

uint32_t StartModeFromEntry(int entry) {
    return (entry < 0 || entry >= kStartModeEntryCount) ? 0u : static_cast<uint32_t>(entry);
}

int32_t ShownHideDelay(int32_t delay1) { return std::clamp(delay1, kHideDelayMinimum, kHideDelayMaximum); }

int32_t ShownDelaySeconds(int32_t delay2) {
    // The division comes before the clamp: 999 ms gives 0 and is raised to 1, 250000 ms gives 250
    // and is lowered to 100.
    return std::clamp(delay2 / 1000, kDelaySecondsMinimum, kDelaySecondsMaximum);
}

int32_t HideDelayFromPosition(int32_t position, bool valid) { return valid ? position : kHideDelayFallback; }

// The fallback is already in milliseconds, so only the position is multiplied.
int32_t Delay2FromPosition(int32_t seconds, bool valid) { return valid ? seconds * 1000 : kDelayFallback; }

bool DelaySecondsFromText(const wchar_t* text, int32_t& seconds) {
    int32_t typed = 0;
    // On failure seconds keeps the caller's value; otherwise "0" becomes 1 and "999" becomes 100.
    if (!NumberFromText(text, typed)) return false;
    seconds = std::clamp(typed, kDelaySecondsMinimum, kDelaySecondsMaximum);
    return true;
}

CapturePageState CaptureStateFromSettings(const Settings& settings) {
    CapturePageState state;
    const uint32_t flags = settings.Flags;
    state.checks[PlaySoundCheck] = (flags & FlagsBit::PlaySound) != 0;
    state.checks[CaptureAtStartCheck] = (flags & FlagsBit::CaptureAtStart) != 0;
    state.checks[IncludeCursorCheck] = (flags & FlagsBit::IncludeCursor) != 0;
    state.checks[ClearBackgroundCheck] = (flags & FlagsBit::ClearBackground) != 0;
    state.checks[DelayedCaptureCheck] = (flags & FlagsBit::DelayedCapture) != 0;
    // The stored bit has the opposite sense of the check box, so this test and the SetBit call in
    // ApplyCaptureState must both stay inverted.
    state.checks[DisplayCountdownCheck] = (flags & FlagsBit::NoCountdown) == 0;
    state.startModeEntry = StartModeEntryOf(flags);
    state.hideDelay = ShownHideDelay(settings.Delay1);
    state.delaySeconds = ShownDelaySeconds(settings.Delay2);
    state.useCaptureSettings = (flags & FlagsBit::UseCaptureSettings) != 0;
    state.advanced = AdvancedCaptureCopyOf(settings);
    return state;
}

void ApplyCaptureState(const CapturePageState& state, Settings& settings) {
    uint32_t& flags = settings.Flags;
    SetBit(flags, FlagsBit::PlaySound, state.checks[PlaySoundCheck]);
    SetBit(flags, FlagsBit::CaptureAtStart, state.checks[CaptureAtStartCheck]);
    SetBit(flags, FlagsBit::IncludeCursor, state.checks[IncludeCursorCheck]);
    SetBit(flags, FlagsBit::ClearBackground, state.checks[ClearBackgroundCheck]);
    SetBit(flags, FlagsBit::DelayedCapture, state.checks[DelayedCaptureCheck]);
    SetBit(flags, FlagsBit::NoCountdown, !state.checks[DisplayCountdownCheck]);
    // The old mode is masked out first, since OR alone would merge the two: mode 1 over mode 2
    // would read as 3. The entry goes in unshifted, which relies on StartMode occupying the lowest
    // bits.
    flags = (flags & ~FlagsBit::StartModeMask) | StartModeFromEntry(state.startModeEntry);
    // With the flag false the position is ignored, so whatever number the up-down returned never
    // reaches the record.
    settings.Delay1 = HideDelayFromPosition(state.hideDelay, state.hideDelayValid);
    settings.Delay2 = Delay2FromPosition(state.delaySeconds, state.delaySecondsValid);
    SetBit(flags, FlagsBit::UseCaptureSettings, state.useCaptureSettings);
    const CaptureTemplate& values = state.advanced.values;
    settings.AdvTemplate = state.advanced.AdvTemplate;
    settings.FlagsCap = static_cast<uint32_t>(values.FlagsCap);
    settings.FixLeft = values.FixLeft;
    settings.FixTop = values.FixTop;
    settings.FixRight = values.FixRight;
    settings.FixBottom = values.FixBottom;
    settings.FixDlgLeft = values.FixDlgLeft;
    settings.FixDlgTop = values.FixDlgTop;
    settings.FixDlgRight = values.FixDlgRight;
    settings.FixDlgBottom = values.FixDlgBottom;
    settings.FixRoundX = values.FixRoundX;
    settings.FixRoundY = values.FixRoundY;
}
