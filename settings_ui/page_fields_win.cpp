/*
 * Each field has one control that holds its value and an edit that shows it as text. Typing is
 * parsed into the holding control and leaves the text alone; leaving the edit writes the held
 * value back in its plain form. The value functions read only the holding control, so a half-typed
 * edit still yields a usable number or colour. The handlers return whether the message belonged to
 * the field, so a page can offer one message to several fields in turn.
 */
#include "settings_ui/page_fields_win.h"

#include <commctrl.h>

#include <string>

#include "controls/custom_controls_win.h"
#include "settings_ui/page_field_rules.h"
#include "settings_ui/settings_page_helpers_win.h"
#include "settings_ui/settings_pages_win.h"

namespace {

constexpr int kColorTextLimit = 6;
constexpr int kAngleTextLimit = 3;

// The buffer holds 31 characters and the terminator; longer text is cut.
std::wstring EditText(HWND page, int edit) {
    wchar_t text[32] = {};
    GetDlgItemTextW(page, edit, text, 32);
    return text;
}

void SetEditNumber(HWND page, int edit, int32_t value) {
    SetDlgItemTextW(page, edit, std::to_wstring(value).c_str());
}

HWND Item(HWND page, int id) { return GetDlgItem(page, id); }

}  // namespace

void InitNumberField(HWND page, const NumberField& field) {
    // The message packs both ends of the range into 16-bit words, so a field's maximum has to fit
    // in one.
    SendDlgItemMessageW(page, field.track, TBM_SETRANGE, TRUE, MAKELPARAM(0, field.maximum));
    // Page Up and Down move a tenth of the range, as far as the keyboard is concerned.
    SendDlgItemMessageW(page, field.track, TBM_SETPAGESIZE, 0, field.maximum >= 100 ? field.maximum / 10 : 10);
    // The limit binds only what the user types; text set by the program may be longer.
    SendDlgItemMessageW(page, field.edit, EM_LIMITTEXT, static_cast<WPARAM>(field.textLimit), 0);
}

void SetNumberField(HWND page, const NumberField& field, int32_t value) {
    const int32_t held = ClampToField(value, field.maximum);
    // The track bar goes first because writing the edit sends EN_CHANGE at once, and a page that
    // passes it on sets the track bar again from the text. TBM_SETPOS itself sends no WM_HSCROLL,
    // so the two do not chase each other.
    SendDlgItemMessageW(page, field.track, TBM_SETPOS, TRUE, held);
    SetEditNumber(page, field.edit, held);
}

int32_t NumberFieldValue(HWND page, const NumberField& field) {
    return static_cast<int32_t>(SendDlgItemMessageW(page, field.track, TBM_GETPOS, 0, 0));
}

void EnableNumberField(HWND page, const NumberField& field, bool enable) {
    for (int id : {field.label, field.track, field.edit, field.unit}) EnableWindow(Item(page, id), enable);
}

bool OnNumberFieldCommand(HWND page, const NumberField& field, int id, int code) {
    if (id != field.edit) return false;
    if (code == EN_CHANGE) {
        const int32_t value = NumberFromFieldText(EditText(page, field.edit), field.maximum);
        SendDlgItemMessageW(page, field.track, TBM_SETPOS, TRUE, value);
        EnableSettingsApply(page);
    } else if (code == EN_KILLFOCUS) {
        // The track bar took its value at the last EN_CHANGE. If it holds 7 and the edit shows
        // "007", the edit becomes "7".
        const int32_t value = NumberFieldValue(page, field);
        // Rewriting an unchanged text would only move the caret and report a change.
        if (EditText(page, field.edit) != std::to_wstring(value)) SetEditNumber(page, field.edit, value);
    }
    // Other notifications from the edit, such as gaining focus, count as handled too.
    return true;
}

bool OnNumberFieldScroll(HWND page, const NumberField& field, HWND control) {
    if (control != Item(page, field.track)) return false;
    const int32_t value = NumberFieldValue(page, field);
    // Scroll messages can repeat a position, as at the end of a drag; skipping equal text spares
    // another EN_CHANGE.
    if (EditText(page, field.edit) != std::to_wstring(value)) SetEditNumber(page, field.edit, value);
    EnableSettingsApply(page);
    return true;
}

void InitColorField(HWND page, const ColorField& field) {
    MakeColorSwatch(Item(page, field.swatch), 0);
    MakeColorPicker(Item(page, field.picker));
    SendDlgItemMessageW(page, field.edit, EM_LIMITTEXT, kColorTextLimit, 0);
}

void SetColorField(HWND page, const ColorField& field, ColorRef color) {
    SetSwatchColor(Item(page, field.swatch), color);
    // Where the page passes on the EN_CHANGE this sends, the text is parsed back into the swatch,
    // so HexTextOfColor and ColorFromHexText must agree.
    SetDlgItemTextW(page, field.edit, HexTextOfColor(color).c_str());
}

ColorRef ColorFieldValue(HWND page, const ColorField& field) { return SwatchColor(Item(page, field.swatch)); }

bool OnColorFieldCommand(HWND page, const ColorField& field, int id, int code) {
    if (id == field.edit) {
        if (code == EN_CHANGE) {
            SetSwatchColor(Item(page, field.swatch), ColorFromHexText(EditText(page, field.edit)));
            EnableSettingsApply(page);
        } else if (code == EN_KILLFOCUS) {
            const std::wstring shown = HexTextOfColor(ColorFieldValue(page, field));
            if (EditText(page, field.edit) != shown) SetDlgItemTextW(page, field.edit, shown.c_str());
        }
        return true;
    }
    if (id == field.swatch) {
        // When ChooseSwatchColor returns false, the text and the Apply button stay as they were.
        if (code == BN_CLICKED && ChooseSwatchColor(PageDialogOwner(page), Item(page, field.swatch))) {
            SetDlgItemTextW(page, field.edit, HexTextOfColor(ColorFieldValue(page, field)).c_str());
            EnableSettingsApply(page);
        }
        return true;
    }
    // A command from the picker is claimed without action: its colour comes through OnColorPicked.
    return id == field.picker;
}

bool OnColorPicked(HWND page, const ColorField& field, HWND picker, COLORREF color) {
    if (picker != Item(page, field.picker)) return false;
    SetColorField(page, field, color);
    EnableSettingsApply(page);
    return true;
}

void InitAngleField(HWND page, const AngleField& field) {
    MakeAngleDial(Item(page, field.dial));
    SendDlgItemMessageW(page, field.edit, EM_LIMITTEXT, kAngleTextLimit, 0);
}

void SetAngleField(HWND page, const AngleField& field, int32_t angle) {
    SetDialAngle(Item(page, field.dial), angle);
    // The edit shows the angle read back from the dial, not the argument, so the two agree even if
    // the dial holds another number.
    SetEditNumber(page, field.edit, AngleFieldValue(page, field));
}

int32_t AngleFieldValue(HWND page, const AngleField& field) { return DialAngle(Item(page, field.dial)); }

bool OnAngleFieldCommand(HWND page, const AngleField& field, int id, int code) {
    if (id != field.edit) return false;
    if (code == EN_CHANGE) {
        SetDialAngle(Item(page, field.dial), AngleFromText(EditText(page, field.edit)));
        EnableSettingsApply(page);
    } else if (code == EN_KILLFOCUS) {
        const int32_t angle = AngleFieldValue(page, field);
        if (EditText(page, field.edit) != std::to_wstring(angle)) SetEditNumber(page, field.edit, angle);
    }
    return true;
}

bool OnAngleChanged(HWND page, const AngleField& field, HWND dial) {
    if (dial != Item(page, field.dial)) return false;
    SetEditNumber(page, field.edit, AngleFieldValue(page, field));
    EnableSettingsApply(page);
    return true;
}
