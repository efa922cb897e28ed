// The Capture page's rules that need no window: the start-mode entry, the two delays as the
// up-downs show them and as they are read back, and how the page's controls map to the
// settings record together with the working copy of the advanced capture settings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/settings.h"
#include "settings_ui/advanced_capture_copy.h"

// The hidden up-down that carries the hide delay (Delay1, milliseconds) through the dialog.
constexpr int32_t kHideDelayMinimum = 0;
constexpr int32_t kHideDelayMaximum = 100000;
constexpr int32_t kHideDelayFallback = 500;
// "Delay in seconds:" (Delay2 in whole seconds).
constexpr int32_t kDelaySecondsMinimum = 1;
constexpr int32_t kDelaySecondsMaximum = 100;
constexpr int32_t kDelayFallback = 5000;
// Characters the two number edits take.
constexpr int kHideDelayTextLimit = 6;
constexpr int kDelayTextLimit = 3;
// The start-mode list has one entry per capture mode.
constexpr int kStartModeEntryCount = 5;

// The entry the start-mode list selects: StartMode, 0 for a value above 4.
int StartModeEntryOf(uint32_t flags);
// StartMode from the list's selection: 0 for none (-1) or an entry above 4.
uint32_t StartModeFromEntry(int entry);

// What the up-downs are set to: the hide delay within its range, and Delay2 in whole seconds
// (integer division) within 1...100.
int32_t ShownHideDelay(int32_t delay1);
int32_t ShownDelaySeconds(int32_t delay2);
// What reading back stores: the position, or the fallback when the up-down reports that its
// edit holds no valid position.
int32_t HideDelayFromPosition(int32_t position, bool valid);
int32_t Delay2FromPosition(int32_t seconds, bool valid);
// The seconds for "Delay in seconds:" when its up-down finds no valid position in the edit:
// a number typed beyond the range counts as the nearest end of it; false for no number.
bool DelaySecondsFromText(const wchar_t* text, int32_t& seconds);

// The check boxes of the page in their order on the page.
constexpr size_t kCaptureCheckCount = 6;
enum CaptureCheck : size_t {
    PlaySoundCheck,
    CaptureAtStartCheck,
    IncludeCursorCheck,
    ClearBackgroundCheck,
    DelayedCaptureCheck,
    DisplayCountdownCheck,  // checked when NoCountdown is clear
};

// What the page's controls hold, with the working copy the advanced dialog edits.
struct CapturePageState {
    bool checks[kCaptureCheckCount] = {};
    int startModeEntry = 0;  // -1: none selected
    int32_t hideDelay = kHideDelayFallback;
    bool hideDelayValid = true;
    int32_t delaySeconds = 5;
    bool delaySecondsValid = true;
    bool useCaptureSettings = false;
    AdvancedCaptureCopy advanced;
};

CapturePageState CaptureStateFromSettings(const Settings& settings);
// Writes the six check-box bits, StartMode, both delays, UseCaptureSettings and the working
// copy (whichever radio button is chosen); every other bit and field stays.
void ApplyCaptureState(const CapturePageState& state, Settings& settings);

// "Advanced Settings..." is usable only while "Use the following capture settings:" is chosen.
inline bool AdvancedButtonEnabled(bool useCaptureSettings) { return useCaptureSettings; }
