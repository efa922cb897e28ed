// What a test of a lower layer sets up of the process the way the program does at start
// (module, system level, no open dialog), and the process-wide records it changes, put back
// when the test ends so that the next one starts clean.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/os_level.h"
#include "base/process.h"
#include "capture/current_image.h"
#include "settings/settings.h"

namespace test_support {

// Wine reports Windows 7, and the tests run at that level unless they say otherwise.
constexpr uint32_t kWin7Level = OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7;

inline void ResetProcessRecord(uint32_t osLevel = kWin7Level) {
    g_process.module = GetModuleHandleW(nullptr);
    g_process.osLevel = osLevel;
    g_process.modalDepth = 0;
}

// Saves the settings and the process record on construction and restores them, with an
// empty current image and file, on destruction.
class ScopedProcessState {
public:
    explicit ScopedProcessState(uint32_t osLevel = kWin7Level) : settings_(g_settings), process_(g_process) {
        ResetProcessRecord(osLevel);
    }
    ScopedProcessState(const ScopedProcessState&) = delete;
    ScopedProcessState& operator=(const ScopedProcessState&) = delete;
    ~ScopedProcessState() {
        DiscardCurrentImage();
        g_settings = settings_;
        g_process = process_;
    }

private:
    Settings settings_;
    ProcessRecord process_;
};

}  // namespace test_support
