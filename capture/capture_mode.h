// The five ways of taking a snapshot. The same numbers are the start mode in Flags, the
// capture commands (20521 + mode) and, plus one, the command-line mode numbers.
#pragma once

#include <cstdint>

enum class CaptureMode : int32_t {
    FullScreen = 0,
    Application = 1,
    Window = 2,
    Object = 3,
    Region = 4,
};

constexpr bool IsCaptureMode(int32_t mode) { return mode >= 0 && mode <= 4; }
constexpr int32_t ModeNumber(CaptureMode mode) { return static_cast<int32_t>(mode); }
// A number already checked with IsCaptureMode.
constexpr CaptureMode CaptureModeOf(int32_t mode) { return static_cast<CaptureMode>(mode); }
