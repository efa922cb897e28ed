// The system level word, computed once at start from the version record of the running
// system. Features newer than XP are gated on these bits, never on the raw version.
#pragma once

#include <cstdint>

namespace OsLevelBit {
constexpr uint32_t Xp = 0x10000000;     // NT 5.1 or later
constexpr uint32_t Vista = 0x20000000;  // NT 6.x
constexpr uint32_t Win7 = 0x40000000;   // NT 6.1 up to 6.x
}  // namespace OsLevelBit

struct OsVersionRecord {
    uint32_t platformId = 0;  // 2 = NT
    uint32_t majorVersion = 0;
    uint32_t minorVersion = 0;
};

struct OsLevelResult {
    bool supported = false;
    uint32_t level = 0;
};

OsLevelResult ComputeOsLevel(const OsVersionRecord& version);
