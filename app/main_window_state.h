// The main window's rules that need no window: the capture mode at start and under the wheel,
// the mode button's text and icon, the effect switches, the mouse actions and the status
// line's text. The dialog procedure applies what these return.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr uint32_t kLastCaptureMode = 4;  // Region

// The low nibble of Flags, or FullScreen when it names no mode.
uint32_t CaptureModeFromFlags(uint32_t flags);
// One wheel notch: towards the user (delta 0 or below) the next mode up to Region, away the
// previous one down to FullScreen. A mode out of range comes back as Region.
uint32_t CaptureModeAfterWheel(uint32_t mode, int32_t wheelDelta);
// String id of the mode's name and its icon resource; 0 for a mode out of range (no text, no icon).
uint32_t CaptureModeNameStringId(uint32_t mode);
uint32_t CaptureModeIconId(uint32_t mode);

// An effect check box and the Effects bit it mirrors.
struct EffectSwitch {
    int32_t controlId;
    uint32_t effectsBit;
};
extern const std::array<EffectSwitch, 6> kEffectSwitches;

// Effects at start: without "Remember the last used options" the six switches come from Defaults.
uint32_t EffectsAtStart(uint32_t effects, uint32_t defaults);

// MainActions: the high word is the left-click action on the preview, the low word the
// double-click action on the empty window area (and on the preview when no left-click action
// is set).
uint32_t LeftClickAction(uint32_t mainActions);
uint32_t DoubleClickAction(uint32_t mainActions);
// The command an action code runs; 0 for "none" and unknown codes.
uint32_t MainActionCommand(uint32_t actionCode);

// The file-name part of a path: what follows the last "\", "/" or ":".
std::wstring_view FileNamePart(std::wstring_view path);

struct StatusLineFacts {
    bool hasImage = false;
    std::wstring_view path;  // CurrentFile.path
    bool saved = false;
    bool sizeKnown = false;  // PredictOutputSize succeeded
    int32_t width = 0;
    int32_t height = 0;
};
// "pic.png* (660 x 500)", "pic.png (640 x 480)", "640 x 480" or empty.
std::wstring StatusLineText(const StatusLineFacts& facts);
