/*
 * Works out sizes by plain arithmetic on already measured texts and font heights, keeping no
 * state.
 */
#include "controls/control_metrics.h"

#include <algorithm>

namespace {
constexpr int kModeMenuTextMargin = 27;
constexpr int kModeMenuItemHeight = 22;
constexpr int kModeMenuTallTextPadding = 6;
}  // namespace

ControlSize LinkLabelSize(ControlSize text, uint32_t labelFlags) {
    const int extra = (labelFlags & LinkLabelFlag::Focusable) ? 2 : 0;
    return {text.width + extra, text.height + extra};
}

ControlSize ModeMenuItemSize(ControlSize text, int minimumWidth, int menuButtonWidth) {
    const int width = std::max(text.width + kModeMenuTextMargin, minimumWidth - menuButtonWidth);
    // With the 16-pixel icon, a text 16 high gives an item of 22, and one 17 high gives 17 + 6 =
    // 23.
    const int height = text.height > kModeMenuIconSize ? text.height + kModeMenuTallTextPadding : kModeMenuItemHeight;
    return {width, height};
}

int EnlargedFontHeight(int height, int pixels) { return height < 0 ? height - pixels : height + pixels; }
