// The three compound fields of the effect pages, over the controls of a page template:
// a number field (track bar, edit, unit), a colour field (swatch, "#", hex edit, screen
// colour picker) and an angle field (dial, edit, "°"). Each keeps its setting in one control
// (the track bar's position, the swatch's colour, the dial's angle) and mirrors it in the
// edit; a change the user makes enables the dialog's Apply button.
#pragma once

#include <windows.h>

#include <cstdint>

#include "settings/settings.h"

struct NumberField {
    int track;
    int edit;
    int32_t maximum;
    int textLimit;  // characters the edit takes
    int label;      // the label before and the unit after it, enabled with the field
    int unit;
};

struct ColorField {
    int swatch;
    int edit;
    int picker;
};

struct AngleField {
    int dial;
    int edit;
};

void InitNumberField(HWND page, const NumberField& field);
// The track bar and the edit show the value, held within the field's range.
void SetNumberField(HWND page, const NumberField& field, int32_t value);
int32_t NumberFieldValue(HWND page, const NumberField& field);
void EnableNumberField(HWND page, const NumberField& field, bool enable);
// WM_COMMAND from the field's edit: typing moves the track bar, leaving the edit rewrites it
// with the number the track bar took. True when the command was the field's.
bool OnNumberFieldCommand(HWND page, const NumberField& field, int id, int code);
// WM_HSCROLL from the field's track bar: the edit follows. True when it was the field's.
bool OnNumberFieldScroll(HWND page, const NumberField& field, HWND control);

// Makes the swatch and the picker custom controls and limits the edit to six characters.
void InitColorField(HWND page, const ColorField& field);
void SetColorField(HWND page, const ColorField& field, ColorRef color);
ColorRef ColorFieldValue(HWND page, const ColorField& field);
// The hex edit (typing sets the swatch, leaving it rewrites the text) and a click on the
// swatch (the system colour dialog over the settings dialog).
bool OnColorFieldCommand(HWND page, const ColorField& field, int id, int code);
// kColorPicked from the field's picker.
bool OnColorPicked(HWND page, const ColorField& field, HWND picker, COLORREF color);

void InitAngleField(HWND page, const AngleField& field);
void SetAngleField(HWND page, const AngleField& field, int32_t angle);
int32_t AngleFieldValue(HWND page, const AngleField& field);
// The edit: typing turns the dial, leaving the edit rewrites it with the dial's angle.
bool OnAngleFieldCommand(HWND page, const AngleField& field, int id, int code);
// kAngleChanged from the field's dial. The notification is posted, so the dial may have
// moved on since: its angle now is what the edit shows.
bool OnAngleChanged(HWND page, const AngleField& field, HWND dial);
