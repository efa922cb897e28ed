/*
 * Holds the main window's decisions as plain functions over settings words and file facts. The
 * capture mode functions share the range 0 to kLastCaptureMode, and the id lookups rely on the
 * resource ids running in the same order as the modes. Mouse actions are split out of one packed
 * word and then mapped to commands.
 */
#include "app/main_window_state.h"

#include "resources/icon_ids.h"
#include "resources/main_window_ids.h"
#include "resources/string_ids.h"
#include "settings/settings.h"

uint32_t CaptureModeFromFlags(uint32_t flags) {
    // The nibble can hold 5 to 15, which name no mode and become 0.
    const uint32_t mode = flags & FlagsBit::StartModeMask;
    return mode > kLastCaptureMode ? 0 : mode;
}

uint32_t CaptureModeAfterWheel(uint32_t mode, int32_t wheelDelta) {
    if (mode > kLastCaptureMode) return kLastCaptureMode;
    if (wheelDelta <= 0) return mode < kLastCaptureMode ? mode + 1 : mode;
    return mode > 0 ? mode - 1 : 0;
}

uint32_t CaptureModeNameStringId(uint32_t mode) {
    return mode > kLastCaptureMode ? 0 : StringId::ModeFullScreen + mode;
}

uint32_t CaptureModeIconId(uint32_t mode) { return mode > kLastCaptureMode ? 0 : IDI_MODE_FULL_SCREEN + mode; }

// The order matters: OnReloadTexts adds the index to StringId::EffectShadow to label the boxes.
const std::array<EffectSwitch, 6> kEffectSwitches = {{
    {IDC_EFFECT_SHADOW, EffectsBit::ShadowOn},
    {IDC_EFFECT_REFLECTION, EffectsBit::ReflectionOn},
    {IDC_EFFECT_CONTOUR, EffectsBit::ContourOn},
    {IDC_EFFECT_ROTATE, EffectsBit::RotateOn},
    {IDC_EFFECT_WATERMARK, EffectsBit::WatermarkOn},
    {IDC_EFFECT_RESIZE, EffectsBit::ResizeOn},
}};

uint32_t EffectsAtStart(uint32_t effects, uint32_t defaults) {
    if (defaults & DefaultsBit::RememberEffects) return effects;
    constexpr uint32_t mask = DefaultsBit::EffectToggleMask;
    // Only the switch bits come from Defaults; the other Effects bits stay as stored.
    return (effects & ~mask) | (defaults & mask);
}

uint32_t LeftClickAction(uint32_t mainActions) { return mainActions >> 16; }
uint32_t DoubleClickAction(uint32_t mainActions) { return mainActions & 0xFFFF; }

uint32_t MainActionCommand(uint32_t actionCode) {
    switch (actionCode) {
        case 1: return 20303;  // Save
        case 2: return 20304;  // Save As
        case 3: return 20351;  // Copy
        case 4: return 20320;  // Open File Location
        case 5: return 20403;  // Settings
        default: break;
    }
    // External tools: code 6 is the first tool's command 20602.
    if (actionCode >= 6 && actionCode <= 16) return 20596 + actionCode;
    return 0;
}

std::wstring_view FileNamePart(std::wstring_view path) {
    // The colon covers drive-relative paths: "C:pic.png" gives "pic.png". A path ending in a
    // separator gives an empty name, which StatusLineText leaves without a star.
    const size_t separator = path.find_last_of(L"\\/:");
    return separator == std::wstring_view::npos ? path : path.substr(separator + 1);
}

std::wstring StatusLineText(const StatusLineFacts& facts) {
    std::wstring text;
    if (facts.hasImage && !facts.path.empty()) {
        text = FileNamePart(facts.path);
        if (!facts.saved && !text.empty()) text += L'*';
    }
    if (facts.sizeKnown) {
        const std::wstring size = std::to_wstring(facts.width) + L" x " + std::to_wstring(facts.height);
        text = text.empty() ? size : text + L" (" + size + L")";
    }
    return text;
}
