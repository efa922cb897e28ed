// The arithmetic behind the effect pages of the settings dialog: what a typed number, colour
// or angle means, how the watermark placement list maps to the StFlags bits, the coupled
// width and height of the Resize page, the Effects page's start-up set and the conversions
// of the watermark font dialog. No windows here, so all of it is tested natively.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "settings/settings.h"

// A number edit beside a track bar 0…maximum: decimal; empty, not a number or negative is 0;
// above the maximum is the maximum.
int32_t NumberFromFieldText(const std::wstring& text, int32_t maximum);
// A stored value as the track bar holds it: within 0…maximum.
int32_t ClampToField(int32_t value, int32_t maximum);

// The colour edit: "RRGGBB" in hexadecimal, red first (the reverse of a COLORREF's bytes).
// Empty or not hexadecimal is black; digits beyond the sixth keep only the low 24 bits.
ColorRef ColorFromHexText(const std::wstring& text);
std::wstring HexTextOfColor(ColorRef color);

// The angle edit: decimal degrees; empty, not a number or negative is 0, otherwise modulo 360.
int32_t AngleFromText(const std::wstring& text);

// The watermark placement list: nine entries, row × 3 + column, rows top, middle, bottom and
// columns left, centre, right. -1 stands for "no entry selected".
constexpr int kPlacementEntryCount = 9;
int PlacementEntryOfFlags(uint32_t stFlags);
// The placement bits of an entry; none for -1 or any other value outside 0…8.
uint32_t PlacementBitsOfEntry(int entry);

// The Resize page's "Constrain proportions": width and height keep 4 : 3, each within 0…2000.
constexpr int32_t kResizeMaximum = 2000;
int32_t HeightForWidth(int32_t width);
int32_t WidthForHeight(int32_t height);

// The last width and height the user typed (or moved the track bars to) on the Resize page.
struct ResizeMemory {
    int32_t width = 0;
    int32_t height = 0;
};
// A width arrived in the width field. With constrain on and a width other than the last one,
// returns the height to show; the memory takes both. Otherwise only the width is remembered.
std::optional<int32_t> OnWidthTyped(ResizeMemory& memory, int32_t width, bool constrain);
std::optional<int32_t> OnHeightTyped(ResizeMemory& memory, int32_t height, bool constrain);
// Checking "Constrain proportions" with the width track bar at width: the new size for both
// fields. A width too small for a height (0 or 1) becomes 1 and the height stays.
struct ConstrainedSize {
    int32_t width;
    int32_t height;
};
ConstrainedSize OnConstrainChecked(int32_t width, int32_t height);

// The Effects page. The six boxes show the current toggles while the last used options are
// remembered, else the start-up set; reading back stores the flag and the ticked boxes.
uint32_t EffectBoxesShown(uint32_t defaults, uint32_t effects);
uint32_t DefaultsFromPage(bool rememberLastUsed, uint32_t tickedEffectBits);

// The watermark font (StTextStyle: bits 0–15 size in points, then bold, italic, underline,
// strike-out) and what the system font dialog takes and gives.
namespace StTextStyleBit {
constexpr uint32_t SizeMask = 0xFFFF;
constexpr uint32_t Bold = 0x10000;
constexpr uint32_t Italic = 0x20000;
constexpr uint32_t Underline = 0x40000;
constexpr uint32_t StrikeOut = 0x80000;
}  // namespace StTextStyleBit

struct FontDialogFont {
    int32_t height = 0;  // logical units, negative: character height
    int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};
// The font the dialog opens with: height −(points × dpi ÷ 72, rounded), weight 700 or 400.
FontDialogFont FontForStyle(uint32_t style, int32_t dotsPerInch);
// The style word after OK: the dialog's point size in tenths, the chosen weight and effects.
uint32_t StyleFromFontDialog(int32_t pointSizeTenths, int32_t weight, bool italic, bool underline, bool strikeOut);

// The folder the watermark's Browse starts in: the typed path up to its last backslash, the
// program's "Watermarks" folder when nothing is typed, none (empty) for a bare file name.
std::wstring WatermarkBrowseFolder(const std::wstring& typedPath, const std::wstring& programDirectory);
