// Sizes of the link label and the capture-mode menu's items, and the derived fonts' heights,
// apart from the window system.
#pragma once

#include <cstdint>

struct ControlSize {
    int width = 0;
    int height = 0;
    bool operator==(const ControlSize&) const = default;
};

// --- Link label -------------------------------------------------------------------------

namespace LinkLabelFlag {
constexpr uint32_t RightAligned = 0x01;
constexpr uint32_t Centered = 0x02;
constexpr uint32_t VerticallyCentered = 0x04;
constexpr uint32_t BottomAligned = 0x08;
constexpr uint32_t AlternativeColor = 0x10;
constexpr uint32_t Focusable = 0x20;
constexpr uint32_t SizeToText = 0x40;
}  // namespace LinkLabelFlag

// The label's size for a text of this measured size: a focusable label keeps one pixel all
// round for its focus rectangle.
ControlSize LinkLabelSize(ControlSize text, uint32_t labelFlags);

// A click counts only when it started on the label and ends over it.
class LinkPress {
public:
    void ButtonDown() { pressed_ = true; }
    // Ends the press; true when it is a click.
    bool ButtonUp(bool pointerOverLabel) {
        const bool click = pressed_ && pointerOverLabel;
        pressed_ = false;
        return click;
    }
    // The mouse went elsewhere (capture lost): no click any more.
    void Cancel() { pressed_ = false; }
    bool pressed() const { return pressed_; }

private:
    bool pressed_ = false;
};

// --- Capture-mode menu --------------------------------------------------------------------

// Horizontal places inside an item, from its left edge.
constexpr int kModeMenuIconLeft = 3;
constexpr int kModeMenuIconSize = 16;
constexpr int kModeMenuGutterWidth = 28;       // styled look: the icon column
constexpr int kModeMenuStyledTextLeft = kModeMenuGutterWidth + 5;
constexpr int kModeMenuClassicTextLeft = 27;

// An item's size for its text measured in the menu font: room for the icon column and a
// margin, 22 pixels high unless the text is taller than the icon, and at least as wide as
// minimumWidth less the part the menu adds itself (menuButtonWidth, the system metric for
// menu-bar buttons).
ControlSize ModeMenuItemSize(ControlSize text, int minimumWidth, int menuButtonWidth);

// --- Derived fonts ------------------------------------------------------------------------

// A font height enlarged by pixels: a negative height (character height) grows more
// negative, a positive one (cell height) more positive. A height of 0 must be resolved to
// the font's real height first.
int EnlargedFontHeight(int height, int pixels);
