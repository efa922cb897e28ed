/*
 * Decides, without touching a window, which page opens, where each page hangs in the tree and
 * which bits survive a read-back. BitsOwnedByPage turns a page index into three masks, and
 * ClearBitsForReadBack joins the masks of the absent pages to know what to keep. Nothing is
 * remembered between calls.
 */
#include "settings_ui/settings_dialog_rules.h"

namespace {

constexpr int kGeneral = 0;
constexpr int kCapture = 1;
constexpr int kEffects = 2;
constexpr int kFirstEffectPage = 3;  // Shadow
constexpr int kLastEffectPage = 8;   // Resize
constexpr int kWatermark = 7;
constexpr int kSaving = 9;
constexpr int kHotkeys = 10;

// A bit that a page writes has to be in that page's mask: with the page absent, a bit left out
// here is cleared along with the unowned ones.
constexpr uint32_t kGeneralFlags = FlagsBit::Autostart | FlagsBit::CheckForUpdates | FlagsBit::AlwaysOnTop |
                                   FlagsBit::RememberWindow | FlagsBit::MinimizeToTray | FlagsBit::TrayIcon |
                                   FlagsBit::PromptToSave;
constexpr uint32_t kCaptureFlags = FlagsBit::PlaySound | FlagsBit::CaptureAtStart | FlagsBit::StartModeMask |
                                   FlagsBit::IncludeCursor | FlagsBit::ClearBackground | FlagsBit::DelayedCapture |
                                   FlagsBit::NoCountdown | FlagsBit::UseCaptureSettings;
constexpr uint32_t kSavingFlags = FlagsBit::AutoCopy | FlagsBit::AutoSave | FlagsBit::NoSavePrompt |
                                  FlagsBit::StayMinimized | FlagsBit::RunAfterSave;
constexpr uint32_t kHotkeysFlags = FlagsBit::NoHotkeyWarning | FlagsBit::HotkeysEnabled;
constexpr uint32_t kEffectsDefaults = DefaultsBit::RememberEffects | DefaultsBit::EffectToggleMask;
constexpr uint32_t kWatermarkStFlags = StFlagsBit::TextStamp | StFlagsBit::RowTop | StFlagsBit::RowBottom |
                                       StFlagsBit::ColumnLeft | StFlagsBit::ColumnRight;

}  // namespace

int PageToOpen(int32_t configPage) {
    return configPage >= 0 && configPage < kSettingsDialogPages ? static_cast<int>(configPage) : kGeneral;
}

// Page 7 lies between 3 and 8 and gives 2; page 9 lies outside and gives -1.
int TreeParentOf(int page) { return page >= kFirstEffectPage && page <= kLastEffectPage ? kEffects : -1; }

PageOwnedBits BitsOwnedByPage(int page) {
    PageOwnedBits bits;
    switch (page) {
    case kGeneral: bits.flags = kGeneralFlags; break;
    case kCapture: bits.flags = kCaptureFlags; break;
    case kEffects: bits.defaults = kEffectsDefaults; break;
    case kWatermark: bits.stFlags = kWatermarkStFlags; break;
    case kSaving: bits.flags = kSavingFlags; break;
    case kHotkeys: bits.flags = kHotkeysFlags; break;
    default: break;
    }
    return bits;
}

void ClearBitsForReadBack(Settings& settings, uint32_t presentPages) {
    // What an absent page would have written is kept; everything else starts from zero.
    PageOwnedBits kept;
    for (int page = 0; page < kSettingsDialogPages; ++page) {
        if (presentPages & (1u << page)) continue;
        const PageOwnedBits owned = BitsOwnedByPage(page);
        kept.flags |= owned.flags;
        kept.defaults |= owned.defaults;
        kept.stFlags |= owned.stFlags;
    }
    // With page 0 absent and the rest present (0x7FE), kept.flags equals kGeneralFlags, so those
    // bits keep their values and the others drop to zero. LoadedMarks is joined after the masking,
    // so it ends up set either way.
    settings.Flags = (settings.Flags & kept.flags) | FlagsBit::LoadedMarks;
    settings.Defaults &= kept.defaults;
    settings.StFlags &= kept.stFlags;
}
