// The Advanced Capture Settings dialog's rules that need no window: the value range, the
// shape entries and their FlagsCap bits, which built-in templates are listed on the running
// system and which of them the working copy still is, the enabling of the fields, and the
// working copy as OK leaves it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "capture/capture_templates.h"
#include "settings_ui/advanced_capture_copy.h"

// All ten number fields.
constexpr int32_t kFixValueMinimum = -100;
constexpr int32_t kFixValueMaximum = 100;
int32_t ClampFixValue(int32_t value);

// The ten values in the order of their settings keys, and back.
constexpr size_t kFixValueCount = 10;
void FixValuesOf(const CaptureTemplate& values, int32_t out[kFixValueCount]);
void SetFixValues(CaptureTemplate& values, const int32_t in[kFixValueCount]);

// FlagsCap bits the dialog owns: fix size and the shape field.
constexpr int32_t kAdvancedOwnedBits = 0x17;

// Shape list entries: 0 auto-detect, 1 rectangular, 2 rounded corners, 3 rounded on top.
constexpr int kShapeEntryCount = 4;
constexpr int kRectangularShapeEntry = 1;
int ShapeEntryOfFlags(int32_t flagsCap);
int32_t ShapeBitsOfEntry(int entry);  // 0 for none selected (-1) or auto-detect

// FlagsCap after OK: the owned bits rebuilt from the check box and the shape entry, the
// others kept.
int32_t FlagsCapFromControls(int32_t flagsCap, bool fixSize, int shapeEntry);

// The built-in rows listed on a system of this level, in row order.
std::vector<size_t> ListedTemplateRows(uint32_t osLevel);
// Whether copy still is built-in row row: the owned FlagsCap bits and all ten values equal.
bool CopyMatchesRow(const AdvancedCaptureCopy& copy, size_t row);
// The index among listed of the row AdvTemplate names, when it is 0...9 and the copy still
// matches that row; -1 otherwise (no entry selected).
int TemplateEntryToSelect(const AdvancedCaptureCopy& copy, const std::vector<size_t>& listed);
// AdvTemplate from the selected entry's item data (-1: none selected): the row when it is
// 0...9, else -1.
int32_t AdvTemplateFromItemData(intptr_t itemData);

// Enabling: the eight edge fields follow the check box, the ellipse fields every shape but
// the rectangular one.
inline bool EdgeFieldsEnabled(bool fixSize) { return fixSize; }
inline bool EllipseFieldsEnabled(int shapeEntry) { return shapeEntry != kRectangularShapeEntry; }

// What the controls hold when OK is pressed.
struct AdvancedControls {
    bool fixSize = false;
    int shapeEntry = 0;
    int32_t values[kFixValueCount] = {};
    intptr_t templateItemData = -1;
};
// The working copy after OK.
AdvancedCaptureCopy CopyFromControls(const AdvancedCaptureCopy& before, const AdvancedControls& controls);

// A number field's value: the text as a number clamped to the range, or fallback when the
// text is no number (an optional sign followed by digits, blanks around it allowed).
int32_t FixValueFromText(const wchar_t* text, int32_t fallback);
