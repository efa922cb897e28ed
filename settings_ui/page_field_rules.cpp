/*
 * Converts between what the effect pages' controls hold and the packed words of the settings
 * record. Decimal texts pass through LeadingDecimal, whose empty result its callers turn into 0
 * before applying the field's own range. The placement, start-up effect and font style functions
 * form pairs, one reading bits and one composing them, so both halves must change together. Only
 * the Resize functions work on state, a ResizeMemory the caller keeps between edits.
 */
#include "settings_ui/page_field_rules.h"

#include <algorithm>
#include <cwchar>

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Leading blanks, an optional sign, then decimal digits up to the first other character.
// Empty when there are no digits; saturates far beyond any range a page uses.
std::optional<int64_t> LeadingDecimal(const std::wstring& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    if (i >= text.size() || text[i] < L'0' || text[i] > L'9') return std::nullopt;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        // The cap after each digit keeps the product within 64 bits: 2147483648 becomes
        // 2147483647.
        value = std::min<int64_t>(value * 10 + (text[i] - L'0'), INT32_MAX);
    }
    return negative ? -value : value;
}

}  // namespace

// A negative maximum counts as 0, because std::clamp is undefined when the upper bound lies below
// the lower.
int32_t ClampToField(int32_t value, int32_t maximum) { return std::clamp(value, 0, std::max(0, maximum)); }

int32_t NumberFromFieldText(const std::wstring& text, int32_t maximum) {
    const std::optional<int64_t> value = LeadingDecimal(text);
    if (!value) return 0;
    return ClampToField(static_cast<int32_t>(std::clamp<int64_t>(*value, INT32_MIN, INT32_MAX)), maximum);
}

ColorRef ColorFromHexText(const std::wstring& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    uint32_t value = 0;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
        // Digits beyond the sixth push the first ones out of the 24 bits used: "1234567" reads as
        // 234567.
        value = (value << 4) | static_cast<uint32_t>(HexDigit(text[i]));
    }
    const uint32_t red = (value >> 16) & 0xFF;
    const uint32_t green = (value >> 8) & 0xFF;
    const uint32_t blue = value & 0xFF;
    // Red goes into the lowest byte: "FF8000" becomes 0x0080FF.
    return red | (green << 8) | (blue << 16);
}

std::wstring HexTextOfColor(ColorRef color) {
    const uint32_t red = color & 0xFF;
    const uint32_t green = (color >> 8) & 0xFF;
    const uint32_t blue = (color >> 16) & 0xFF;
    wchar_t text[8] = {};
    std::swprintf(text, 8, L"%06X", (red << 16) | (green << 8) | blue);
    return text;
}

int32_t AngleFromText(const std::wstring& text) {
    const std::optional<int64_t> value = LeadingDecimal(text);
    if (!value || *value < 0) return 0;
    return static_cast<int32_t>(*value % 360);
}

int PlacementEntryOfFlags(uint32_t stFlags) {
    // Top wins if both row bits are set, and neither means the middle; columns work likewise.
    // RowTop with ColumnRight is 0 * 3 + 2 = 2.
    const int row = (stFlags & StFlagsBit::RowTop) ? 0 : (stFlags & StFlagsBit::RowBottom) ? 2 : 1;
    const int column = (stFlags & StFlagsBit::ColumnLeft) ? 0 : (stFlags & StFlagsBit::ColumnRight) ? 2 : 1;
    return row * 3 + column;
}

// Middle and centre have no bits, so entry 5 gives only ColumnRight, and entry 4 gives 0 just as
// -1 does.
uint32_t PlacementBitsOfEntry(int entry) {
    if (entry < 0 || entry >= kPlacementEntryCount) return 0;
    const int row = entry / 3;
    const int column = entry % 3;
    uint32_t bits = 0;
    if (row == 0) bits |= StFlagsBit::RowTop;
    if (row == 2) bits |= StFlagsBit::RowBottom;
    if (column == 0) bits |= StFlagsBit::ColumnLeft;
    if (column == 2) bits |= StFlagsBit::ColumnRight;
    return bits;
}

int32_t HeightForWidth(int32_t width) {
    // Multiplied in 64 bits to avoid overflow, then truncated: 101 gives 75, and 4000 gives 3000,
    // capped to 2000.
    return std::min<int32_t>(static_cast<int32_t>(int64_t{std::max(width, 0)} * 3 / 4), kResizeMaximum);
}

int32_t WidthForHeight(int32_t height) {
    return std::min<int32_t>(static_cast<int32_t>(int64_t{std::max(height, 0)} * 4 / 3), kResizeMaximum);
}

std::optional<int32_t> OnWidthTyped(ResizeMemory& memory, int32_t width, bool constrain) {
    const bool changed = width != memory.width;
    memory.width = width;
    // An unchanged value returns nothing, which stops an echo between the fields. Width 101 sets
    // height 75; if that 75 came back as typed, it would otherwise turn the width into 100.
    if (!constrain || !changed) return std::nullopt;
    memory.height = HeightForWidth(width);
    return memory.height;
}

std::optional<int32_t> OnHeightTyped(ResizeMemory& memory, int32_t height, bool constrain) {
    const bool changed = height != memory.height;
    memory.height = height;
    if (!constrain || !changed) return std::nullopt;
    memory.width = WidthForHeight(height);
    return memory.width;
}

ConstrainedSize OnConstrainChecked(int32_t width, int32_t height) {
    const int32_t coupled = HeightForWidth(width);
    if (coupled != 0) return {width, coupled};
    return {1, height};
}

uint32_t EffectBoxesShown(uint32_t defaults, uint32_t effects) {
    const uint32_t source = (defaults & DefaultsBit::RememberEffects) ? effects : defaults;
    return source & DefaultsBit::EffectToggleMask;
}

uint32_t DefaultsFromPage(bool rememberLastUsed, uint32_t tickedEffectBits) {
    return (rememberLastUsed ? DefaultsBit::RememberEffects : 0) | (tickedEffectBits & DefaultsBit::EffectToggleMask);
}

FontDialogFont FontForStyle(uint32_t style, int32_t dotsPerInch) {
    const int64_t points = style & StTextStyleBit::SizeMask;
    FontDialogFont font;
    // Rounded to the nearest pixel, as the system's own point-to-height conversion does.
    font.height = -static_cast<int32_t>((points * dotsPerInch + 36) / 72);
    font.weight = (style & StTextStyleBit::Bold) ? 700 : 400;
    font.italic = (style & StTextStyleBit::Italic) != 0;
    font.underline = (style & StTextStyleBit::Underline) != 0;
    font.strikeOut = (style & StTextStyleBit::StrikeOut) != 0;
    return font;
}

uint32_t StyleFromFontDialog(int32_t pointSizeTenths, int32_t weight, bool italic, bool underline, bool strikeOut) {
    // Tenths are dropped, so 125 gives 12 points. The clamp keeps the size out of the Bold bit
    // just above it.
    uint32_t style = static_cast<uint32_t>(std::clamp(pointSizeTenths / 10, 0, 0xFFFF));
    // Weights such as 600 are stored as bold, and FontForStyle gives them back as 700.
    if (weight > 400) style |= StTextStyleBit::Bold;
    if (italic) style |= StTextStyleBit::Italic;
    if (underline) style |= StTextStyleBit::Underline;
    if (strikeOut) style |= StTextStyleBit::StrikeOut;
    return style;
}

std::wstring WatermarkBrowseFolder(const std::wstring& typedPath, const std::wstring& programDirectory) {
    if (typedPath.empty()) return programDirectory.empty() ? std::wstring() : programDirectory + L"Watermarks";
    const size_t slash = typedPath.find_last_of(L'\\');
    if (slash == std::wstring::npos) return std::wstring();
    // The backslash stays: "C:\Pics\logo.png" gives "C:\Pics\".
    return typedPath.substr(0, slash + 1);
}
