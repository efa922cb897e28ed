// The arithmetic of the owner-drawn buttons, apart from the window system: the dial's angle
// from the pointer, which look a button takes for its flags and state, where its text, icon
// and drop-down arrow go, and how a text too long for its room is cut.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A rectangle in pixels, right and bottom exclusive, as the window system keeps them.
struct ControlRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const ControlRect&) const = default;
};

struct ControlPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ControlPoint&) const = default;
};

// --- Angle dial -----------------------------------------------------------------------

// The direction from the dial's centre to the pointer in whole degrees, counter-clockwise
// on the screen: 0 right, 90 up, 180 left, 270 down. The pointer exactly at the centre has
// no direction; it gives 0.
int DialAngleFromPointer(ControlPoint centre, ControlPoint pointer);
// What a stored angle becomes: negative angles 0, others modulo 360.
int NormalizeDialAngle(int angle);
// A dial is square: the smaller side of rect, centred in it.
ControlRect SquareDialRect(const ControlRect& rect);

// --- Icon buttons: which look -------------------------------------------------------------

// Bits of a custom button's flag word that the arithmetic reads (the full list is in
// controls/custom_controls_win.h, whose constants are the same numbers).
namespace ButtonLayoutFlag {
constexpr uint32_t IconSizeMask = 0xFF;
constexpr uint32_t ToolbarLook = 0x100;
constexpr uint32_t DropDown = 0x200;
constexpr uint32_t DrawArrow = 0x400;
constexpr uint32_t NoIcon = 0x1000;
constexpr uint32_t ArrowIsWholeButton = 0x2000;
constexpr uint32_t CenterText = 0x4000;
constexpr uint32_t DropDownOpen = 0x20000000;
constexpr uint32_t Pressed = 0x40000000;
constexpr uint32_t Hot = 0x80000000;
}  // namespace ButtonLayoutFlag

// What an owner-draw request says about the button besides its flags.
struct ButtonItemState {
    bool disabled = false;
    bool selected = false;     // held down by the mouse or the space bar
    bool focused = false;
    bool noFocusRect = false;  // the system hides focus rectangles until the keyboard is used
};

// The style part's state (push button or tool-bar button).
enum class StyledState { Normal, Hot, Pressed, Disabled, Defaulted };
// The classic look's frame around the button face.
enum class ClassicFrame {
    None,          // tool-bar look at rest: the face only
    SunkenEdge,    // tool-bar look pressed or open
    RaisedEdge,    // tool-bar look under the pointer
    ShadowFrame,   // push look pressed: a button-shadow line
    PushFrame,     // push look at rest
    PushFrameHot,  // push look under the pointer
};

struct IconButtonLook {
    bool toolbarPart = false;     // "Toolbar" style part and flat classic look
    bool pressed = false;         // selected, drawn pressed or drop-down open
    StyledState styledState = StyledState::Normal;
    ClassicFrame classicFrame = ClassicFrame::PushFrame;
    bool blackFocusFrame = false; // classic push look when focused: a black frame outside all
    int contentOffset = 0;        // text, icon and arrow move right and down by this
    int focusInset = 0;           // a focus rectangle this far inside the button; 0 = none
};

// styled: the style part of the button's look (tool bar or push button) is available.
// withFocusRect: the button kind shows a focus rectangle (every kind but the colour picker).
IconButtonLook ChooseIconButtonLook(uint32_t flags, ButtonItemState item, bool styled, bool withFocusRect = true);

// --- Icon buttons: where things go -----------------------------------------------------------

// The arrow belongs to drop-down buttons that ask for it.
bool HasDropDownArrow(uint32_t flags);
// The area the arrow is centred in: the right 18 pixels, or the whole button for a text-only
// button whose arrow is the whole button.
ControlRect ArrowArea(const ControlRect& button, uint32_t flags);
// The filled triangle pointing down, centred in area and moved by offset both ways.
struct ArrowTriangle {
    ControlPoint corners[3];
};
ArrowTriangle ArrowTriangleIn(const ControlRect& area, int offset);

// Measures a single line of text in pixels, the way it will be drawn.
using TextMeasure = std::function<int(std::wstring_view)>;

struct ButtonTextLayout {
    bool draw = false;   // false when there is no text or no room for it
    std::wstring text;   // the whole text, or a cut one ending in "..."
    int x = 0;           // left edge of the text box
    int width = 0;       // width of the text box: the text's, at most the room
    int room = 0;        // the horizontal room the text may use
};

// Where a button's text goes: from the left edge after the icon (one dialog base width plus
// the icon size), keeping 12 pixels at the right (30 with the drop-down arrow). A text that
// does not fit is cut to the characters that fit, the last three of them replaced by "...";
// the cut text is shortened further until it fits, so it never reaches into the arrow area.
ButtonTextLayout LayoutButtonText(std::wstring_view text, const ControlRect& button, uint32_t flags,
                                  int dialogBaseWidth, const TextMeasure& measure);

// Top-left corner of the icon: one dialog base width in from the left when the button has a
// text, else centred; vertically centred and one pixel lower.
ControlPoint IconOrigin(const ControlRect& button, int iconSize, bool hasText, int dialogBaseWidth);
