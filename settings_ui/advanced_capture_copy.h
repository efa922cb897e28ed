// The working copy that the Capture page keeps for the Advanced Capture Settings dialog: the
// index of the built-in template it was copied from (or -1) and the eleven template values.
#pragma once

#include <cstdint>

#include "capture/capture_templates.h"
#include "settings/settings.h"

struct AdvancedCaptureCopy {
    int32_t AdvTemplate = 0;
    CaptureTemplate values;
};

inline AdvancedCaptureCopy AdvancedCaptureCopyOf(const Settings& settings) {
    return AdvancedCaptureCopy{settings.AdvTemplate, TemplateFromSettings(settings)};
}
