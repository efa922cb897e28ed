/*
 * Converts the working copy of the advanced capture settings to plain control values and back,
 * with the table of built-in templates as its only outside data. On the way in, FlagsCap is
 * reduced to a shape entry, and a template is selected only while the copy still equals the row it
 * names. On the way out, CopyFromControls rebuilds the copy from what the controls hold.
 * FixValuesOf and SetFixValues must keep one field order, because callers address the ten values
 * by index alone.
 */
#include "settings_ui/advanced_capture_rules.h"

#include <algorithm>

#include "settings_ui/number_text.h"

int32_t ClampFixValue(int32_t value) { return std::clamp(value, kFixValueMinimum, kFixValueMaximum); }

void FixValuesOf(const CaptureTemplate& values, int32_t out[kFixValueCount]) {
    const int32_t all[kFixValueCount] = {values.FixLeft,    values.FixTop,      values.FixRight,     values.FixBottom,
                                         values.FixDlgLeft, values.FixDlgTop,   values.FixDlgRight,  values.FixDlgBottom,
                                         values.FixRoundX,  values.FixRoundY};
    std::copy(std::begin(all), std::end(all), out);
}

void SetFixValues(CaptureTemplate& values, const int32_t in[kFixValueCount]) {
    int32_t* const fields[kFixValueCount] = {&values.FixLeft,    &values.FixTop,    &values.FixRight,
                                             &values.FixBottom,  &values.FixDlgLeft, &values.FixDlgTop,
                                             &values.FixDlgRight, &values.FixDlgBottom, &values.FixRoundX,
                                             &values.FixRoundY};
    for (size_t i = 0; i < kFixValueCount; ++i) *fields[i] = in[i];
}

int ShapeEntryOfFlags(int32_t flagsCap) {
    if (!(flagsCap & CaptureTemplateBits::ShapeByTemplate)) return 0;
    // Tested before Rounded, so a value with both rounding bits shows as entry 3. Without
    // ShapeByTemplate neither bit counts.
    if (flagsCap & CaptureTemplateBits::RoundedTopOnly) return 3;
    if (flagsCap & CaptureTemplateBits::Rounded) return 2;
    return 1;
}

int32_t ShapeBitsOfEntry(int entry) {
    switch (entry) {
    case 1: return 0x2;
    case 2: return 0x6;
    case 3: return 0x12;
    default: return 0;
    }
}

int32_t FlagsCapFromControls(int32_t flagsCap, bool fixSize, int shapeEntry) {
    // Clearing the owned bits first keeps an old shape from mixing with the new one. With flagsCap
    // 0x2F, no fix size and entry 3: 0x2F & ~0x17 = 0x28, then 0x28 | 0x12 = 0x3A.
    int32_t result = flagsCap & ~kAdvancedOwnedBits;
    if (fixSize) result |= CaptureTemplateBits::FixSize;
    return result | ShapeBitsOfEntry(shapeEntry);
}

std::vector<size_t> ListedTemplateRows(uint32_t osLevel) {
    std::vector<size_t> rows;
    for (size_t row = 0; row < kBuiltInTemplateCount; ++row) {
        // Rows that do not fit are skipped, so an index in the result is not a row number: if rows
        // 0, 2 and 3 fit, row 2 is at index 1.
        if (TemplateFitsSystem(g_builtInTemplates[row].osKind, osLevel)) rows.push_back(row);
    }
    return rows;
}

bool CopyMatchesRow(const AdvancedCaptureCopy& copy, size_t row) {
    if (row >= kBuiltInTemplateCount) return false;
    const CaptureTemplate& values = g_builtInTemplates[row].values;
    if ((copy.values.FlagsCap & kAdvancedOwnedBits) != (values.FlagsCap & kAdvancedOwnedBits)) return false;
    int32_t mine[kFixValueCount], theirs[kFixValueCount];
    FixValuesOf(copy.values, mine);
    FixValuesOf(values, theirs);
    return std::equal(std::begin(mine), std::end(mine), std::begin(theirs));
}

int TemplateEntryToSelect(const AdvancedCaptureCopy& copy, const std::vector<size_t>& listed) {
    // A negative value has to be turned away before the cast to size_t, which would make it a huge
    // row number.
    if (copy.AdvTemplate < 0 || copy.AdvTemplate >= static_cast<int32_t>(kBuiltInTemplateCount)) return -1;
    const auto row = static_cast<size_t>(copy.AdvTemplate);
    if (!CopyMatchesRow(copy, row)) return -1;
    const auto found = std::find(listed.begin(), listed.end(), row);
    return found == listed.end() ? -1 : static_cast<int>(found - listed.begin());
}

int32_t AdvTemplateFromItemData(intptr_t itemData) {
    // Compared at full pointer width before narrowing, so a large value cannot wrap into a valid
    // row.
    return (itemData >= 0 && itemData < static_cast<intptr_t>(kBuiltInTemplateCount)) ? static_cast<int32_t>(itemData)
                                                                                       : -1;
}

AdvancedCaptureCopy CopyFromControls(const AdvancedCaptureCopy& before, const AdvancedControls& controls) {
    // Starting from before keeps the FlagsCap bits that the dialog does not own.
    AdvancedCaptureCopy after = before;
    after.values.FlagsCap = FlagsCapFromControls(before.values.FlagsCap, controls.fixSize, controls.shapeEntry);
    SetFixValues(after.values, controls.values);
    after.AdvTemplate = AdvTemplateFromItemData(controls.templateItemData);
    return after;
}

int32_t FixValueFromText(const wchar_t* text, int32_t fallback) {
    int32_t value = 0;
    // Only a parsed number is clamped: "250" gives 100, while the fallback is returned as it was
    // passed in.
    return NumberFromText(text, value) ? ClampFixValue(value) : fallback;
}
