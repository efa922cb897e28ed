// The home-made controls that the main window, the save dialog and the settings pages share:
// owner-drawn buttons (icon buttons with an optional drop-down part, colour swatches, angle
// dials, screen colour pickers), link labels, the capture-mode menu and derived fonts. Each
// is made from an ordinary control of a dialog template by subclassing it; it draws itself
// with the current visual style when one is active and in the classic look otherwise.
#pragma once

#include <windows.h>

#include <cstdint>

#include "controls/control_metrics.h"

// Notifications sent to the parent window.
constexpr UINT kAngleChanged = 0x477;    // wParam the dial, lParam the new angle (posted)
constexpr UINT kColorPicked = 0x478;     // wParam the picker, lParam the colour under the pointer
constexpr UINT kDropDownClicked = 0x479; // wParam the control id, lParam 1 (sent: the menu runs inside)
constexpr WORD kLinkClicked = 0x444;     // WM_COMMAND notification code; lParam the label

enum class CustomButtonKind : int32_t { Icon = 1, ColorSwatch = 3, AngleDial = 4, ColorPicker = 5 };

namespace CustomButtonFlag {
constexpr uint32_t IconSizeMask = 0xFF;
constexpr uint32_t ToolbarLook = 0x100;
constexpr uint32_t DropDown = 0x200;
constexpr uint32_t DrawArrow = 0x400;
constexpr uint32_t GreyArrow = 0x800;
constexpr uint32_t NoIcon = 0x1000;
constexpr uint32_t ArrowIsWholeButton = 0x2000;  // with NoIcon
constexpr uint32_t CenterText = 0x4000;
constexpr uint32_t DropDownOpen = 0x20000000;
constexpr uint32_t Pressed = 0x40000000;
constexpr uint32_t Hot = 0x80000000;  // for a colour picker: picking in progress
}  // namespace CustomButtonFlag

// Kind 1: iconId at the size in the flags' low byte (0 = no icon), flags as above.
bool MakeIconButton(HWND button, int iconId, uint32_t flags);
bool MakeColorPicker(HWND button);
bool MakeColorSwatch(HWND button, COLORREF color);
// Made square first: the smaller side, centred in the old rectangle.
bool MakeAngleDial(HWND button);

// Replaces the icon (destroying the old one); id 0 or the NoIcon flag: none.
void SetButtonIcon(HWND button, int iconId);
void SetSwatchColor(HWND swatch, COLORREF color);
COLORREF SwatchColor(HWND swatch);
// Negative angles become 0, others are taken modulo 360.
void SetDialAngle(HWND dial, int angle);
int DialAngle(HWND dial);
// The system colour dialog over owner, preset to the swatch's colour, full form, with the
// process's one set of 16 custom colours. True (and the swatch changed) on OK.
bool ChooseSwatchColor(HWND owner, HWND swatch);

// The parent's WM_DRAWITEM for a custom button; false when item is not one of ours.
bool DrawCustomButton(const DRAWITEMSTRUCT& item);

// A static control that looks and acts like a hyperlink; sends WM_COMMAND kLinkClicked.
// Made (or made again) with both colours the grey-text colour and only LinkLabelFlag::
// SizeToText set.
bool MakeLinkLabel(HWND label);
// The label's flags (LinkLabelFlag, controls/control_metrics.h); a focusable label is also a
// tab stop. The label is sized to its text again when that flag is set, and repainted.
void SetLinkLabelFlags(HWND label, uint32_t flags);
void SetLinkLabelColors(HWND label, COLORREF normal, COLORREF alternative);

// Fonts derived once per process from the first control asked for: height enlarged by 6
// (the about box's title) and by 1 (the hotkey fields). Owned by this unit.
HFONT TitleFont(HWND control);
HFONT HotkeyFieldFont(HWND control);

// The capture-mode pop-up menu, owner-drawn with large items: icons come from iconFor(id,
// disabled), which may return null; the menu draws copies, the looked-up icons stay the
// caller's. The items reach at least minimumWidth (the mode button's width) less the width
// the menu adds itself. The owner's measuring and drawing messages for these items are
// answered here for the duration of the call; the items are as before afterwards. Returns
// the chosen command or 0.
using MenuIconLookup = HICON (*)(UINT commandId, bool disabled);
UINT TrackModeMenu(HMENU menu, POINT position, HWND owner, const RECT* exclude, int minimumWidth,
                   MenuIconLookup iconFor);
