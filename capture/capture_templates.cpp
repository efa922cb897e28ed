/*
 * Picks the corrections the window geometry works with, either from the user's stored settings or
 * from a built-in table. ChooseCaptureTemplate adjusts row 0 for the system, then returns the
 * stored values or the row that ChooseTemplateRow derives from the skin probe. RegistryValueText
 * turns raw registry bytes into the texts such a probe holds.
 */
#include "capture/capture_templates.h"

#include "base/os_level.h"
#include "settings/settings.h"

namespace {

// Skin names are compared like StrCmpNI over at most this many characters.
constexpr size_t kSkinNameCompareLength = 64;

wchar_t FoldCase(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// The end of skinSet reads as a terminator, so a prefix is no match: "Leo" against "Leopard" fails
// at index 3, where 0 meets 'p'.
bool SameSkinName(const wchar_t* rowName, const std::wstring& skinSet) {
    for (size_t i = 0; i < kSkinNameCompareLength; ++i) {
        const wchar_t a = FoldCase(rowName[i]);
        const wchar_t b = i < skinSet.size() ? FoldCase(skinSet[i]) : L'\0';
        if (a != b) return false;
        if (a == L'\0') return true;
    }
    return true;
}

}  // namespace

// Rows 0 and 1 are reached by fixed index and have no skin name. SameSkinName would dereference
// that null, so the search must start after them.
CaptureTemplateRow g_builtInTemplates[kBuiltInTemplateCount] = {
    {L"Default", nullptr, TemplateOsKind::Both, {0x0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 9}},
    {L"WB6 - Unknown", nullptr, TemplateOsKind::None, {0x2, 0, 0, 0, 0, 0, 0, 0, 0, 8, 9}},
    {L"WB6 - Diamond (XP)", L"Diamond", TemplateOsKind::Xp, {0x7, 3, 0, 3, 3, 4, 1, 4, 4, 8, 9}},
    {L"WB6 - Diamond (Vista)", L"Diamond", TemplateOsKind::Vista, {0x7, -7, -2, -7, -12, -7, -2, -7, -12, 8, 9}},
    {L"WB6 - Elegance (XP)", L"Elegance", TemplateOsKind::Xp, {0x13, -3, -2, -3, 4, -2, -1, -2, 5, 8, 9}},
    {L"WB6 - Elegance (Vista)", L"Elegance", TemplateOsKind::Vista, {0x13, -9, -8, -15, -16, -9, -8, -15, -16, 8, 9}},
    {L"WB6 - Leo (XP)", L"Leo", TemplateOsKind::Xp, {0x13, -3, -2, -3, -3, -2, -1, -2, -2, 4, 5}},
    {L"WB6 - Leo (Vista)", L"Leo", TemplateOsKind::Vista, {0x12, 0, 0, 0, 0, 0, 0, 0, 0, 4, 5}},
    {L"WB6 - Molten (XP)", L"Molten", TemplateOsKind::Xp, {0x7, 1, 0, 1, 1, 2, 1, 2, 2, 8, 9}},
    {L"WB6 - Molten (Vista)", L"Molten", TemplateOsKind::Vista, {0x7, 0, 0, -4, -4, 0, 0, -4, -4, 8, 9}},
};

CaptureTemplate g_captureTemplate;

bool TemplateFitsSystem(uint32_t osKind, uint32_t osLevel) {
    // The Vista bit is tested first, so a level that carries both bits never takes a row meant for
    // XP alone.
    if (osLevel & OsLevelBit::Vista) return (osKind & TemplateOsKind::Vista) != 0;
    if (osLevel & OsLevelBit::Xp) return (osKind & TemplateOsKind::Xp) != 0;
    return false;
}

size_t ChooseTemplateRow(const SkinningProbe& probe, uint32_t osLevel) {
    if (!probe.frameWindowFound || !probe.keyOpened) return kDefaultTemplateRow;
    // A value can be read and still be empty, hence the check before the first character.
    if (!probe.wbOnRead || probe.wbOn.empty() || probe.wbOn[0] != L'1') return kDefaultTemplateRow;
    if (!probe.skinSetRead) return kDefaultTemplateRow;
    // For skin "leo" at Vista level, row 6 is rejected by its system kind and row 7 is returned.
    for (size_t row = kUnknownSkinTemplateRow + 1; row < kBuiltInTemplateCount; ++row) {
        const CaptureTemplateRow& candidate = g_builtInTemplates[row];
        if (TemplateFitsSystem(candidate.osKind, osLevel) && SameSkinName(candidate.skinName, probe.skinSet)) return row;
    }
    return kUnknownSkinTemplateRow;
}

void PrepareBuiltInTemplates(uint32_t osLevel) {
    // Changes the shared table in place and never restores it; repeated calls give the same
    // result.
    if (osLevel & OsLevelBit::Win7) {
        g_builtInTemplates[kDefaultTemplateRow].values.FixRoundX = 11;
        g_builtInTemplates[kDefaultTemplateRow].values.FixRoundY = 11;
    }
}

CaptureTemplate TemplateFromSettings(const Settings& settings) {
    CaptureTemplate stored;
    stored.FlagsCap = static_cast<int32_t>(settings.FlagsCap);
    stored.FixLeft = settings.FixLeft;
    stored.FixTop = settings.FixTop;
    stored.FixRight = settings.FixRight;
    stored.FixBottom = settings.FixBottom;
    stored.FixDlgLeft = settings.FixDlgLeft;
    stored.FixDlgTop = settings.FixDlgTop;
    stored.FixDlgRight = settings.FixDlgRight;
    stored.FixDlgBottom = settings.FixDlgBottom;
    stored.FixRoundX = settings.FixRoundX;
    stored.FixRoundY = settings.FixRoundY;
    return stored;
}

CaptureTemplate ChooseCaptureTemplate(const Settings& settings, const SkinningProbe& probe, uint32_t osLevel) {
    // Must precede the return below, which copies the row. It also runs when the stored settings
    // win, so the table is adjusted either way.
    PrepareBuiltInTemplates(osLevel);
    if (settings.Flags & FlagsBit::UseCaptureSettings) return TemplateFromSettings(settings);
    return g_builtInTemplates[ChooseTemplateRow(probe, osLevel)].values;
}

bool RegistryValueText(uint32_t type, const uint8_t* data, size_t byteCount, std::wstring& text) {
    text.clear();
    if (type != RegistryType::String && type != RegistryType::ExpandString) return false;
    // An odd last byte is half a character: dropped.
    for (size_t i = 0; i + 1 < byteCount; i += 2) {
        // Low byte first: 0x31 0x00 gives L'1'. Zero bytes of a text type give an empty text and
        // true.
        const wchar_t c = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
        if (c == L'\0') break;
        text.push_back(c);
    }
    return true;
}
