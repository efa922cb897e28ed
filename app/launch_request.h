// The parsed command line: one request word plus the numbers that follow fixed-pos and
// fixed-size. The same word travels to a running instance as the wParam of ForwardRequest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/settings_store.h"
#include "settings/settings_values.h"

namespace LaunchBit {
constexpr uint32_t ModeNumberMask = 0xFF;  // 1..5 = CaptureMode + 1, OR-ed together
constexpr uint32_t TaskbarSwitch = 0x400;
constexpr uint32_t SkipVersionCheck = 0x10000;
constexpr uint32_t StartMinimized = 0x20000;
constexpr uint32_t StartDelay = 0x40000;
constexpr uint32_t ExitRequest = 0x80000;
constexpr uint32_t WaitForInstance = 0x200000;
constexpr uint32_t SkipInstanceCheck = 0x400000;
constexpr uint32_t FixedSize = 0x1000000;
constexpr uint32_t FixedPos = 0x2000000;
constexpr uint32_t NoFixedSize = 0x4000000;
constexpr uint32_t NoFixedPos = 0x8000000;
}  // namespace LaunchBit

struct LaunchRequest {
    uint32_t flags = 0;
    int32_t fixedPosX = 0;
    int32_t fixedPosY = 0;
    int32_t fixedWidth = 0;
    int32_t fixedHeight = 0;

    uint32_t ModeNumber() const { return flags & LaunchBit::ModeNumberMask; }
};

// arguments[0] is the program path and is skipped, as the shell's splitting returns it.
LaunchRequest ParseLaunchArguments(const std::vector<std::wstring>& arguments);

// The fixed position and size options as the settings store takes them.
RegionOverrides RegionOverridesOf(const LaunchRequest& request);
