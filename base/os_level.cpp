#include "base/os_level.h"

namespace {
constexpr uint32_t kPlatformNt = 2;
}

OsLevelResult ComputeOsLevel(const OsVersionRecord& version) {
    OsLevelResult result;
    if (version.platformId != kPlatformNt || version.majorVersion <= 4) return result;
    result.supported = true;
    if (version.majorVersion == 5) {
        if (version.minorVersion >= 1) result.level = OsLevelBit::Xp;
    } else if (version.majorVersion == 6) {
        result.level = OsLevelBit::Xp | OsLevelBit::Vista;
        if (version.minorVersion >= 1) result.level |= OsLevelBit::Win7;
    } else {
        // A system that reports 7 or later is one whose manifest handling we do not know:
        // run with the XP feature set only, which is safe everywhere.
        result.level = OsLevelBit::Xp;
    }
    return result;
}
