/*
 * Turns flags, item state, rectangles and a text-measuring callback into angles, looks and
 * positions, without drawing or keeping state. For an icon button, ChooseIconButtonLook yields the
 * content offset that the caller passes on to ArrowTriangleIn. LayoutButtonText sets aside the
 * arrow's room through HasDropDownArrow, and hands a text that is too wide to CutWithEllipsis,
 * which searches with CharactersThatFit. Text must be measured with the font it is drawn in, or
 * the cut will not match the room.
 */
#include "controls/custom_button_layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Exact directions (45 degrees, for one) must not truncate to one degree less because the
// arc tangent comes out a rounding step below the whole number.
constexpr double kTruncationSlack = 1e-9;

constexpr int kArrowAreaWidth = 18;
constexpr int kTextMarginRight = 12;
constexpr int kTextMarginRightWithArrow = 30;
constexpr int kTextInset = 6;
constexpr std::wstring_view kEllipsis = L"...";

// The longest start of text that measures at most room pixels wide.
size_t CharactersThatFit(std::wstring_view text, int room, const TextMeasure& measure) {
    // Binary search: the first low characters are known to fit, and more than high do not. This
    // relies on a longer start never measuring narrower. If even one character is too wide, the
    // result is 0.
    size_t low = 0;
    size_t high = text.size();
    while (low < high) {
        // Rounding up keeps the loop moving: with low 3 and high 4 the middle is 4, while rounding
        // down would give 3 and low = middle would repeat forever.
        const size_t middle = low + (high - low + 1) / 2;
        if (measure(text.substr(0, middle)) <= room) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

std::wstring CutWithEllipsis(std::wstring_view text, int room, const TextMeasure& measure) {
    const size_t fit = CharactersThatFit(text, room, measure);
    // If 10 characters fit, 7 are kept ahead of the three dots; with 3 or fewer the cut starts
    // from the dots alone.
    size_t kept = fit > kEllipsis.size() ? fit - kEllipsis.size() : 0;
    // "..." may be wider than the three characters it replaces: keep fewer until it fits.
    for (;;) {
        std::wstring cut(text.substr(0, kept));
        cut += kEllipsis;
        if (measure(cut) <= room) return cut;
        if (kept == 0) break;
        --kept;
    }
    // Not even the dots fit whole: as many of them as do.
    std::wstring dots(kEllipsis);
    while (!dots.empty() && measure(dots) > room) dots.pop_back();
    return dots;
}

}  // namespace

int DialAngleFromPointer(ControlPoint centre, ControlPoint pointer) {
    const int dx = pointer.x - centre.x;
    const int dy = pointer.y - centre.y;
    if (dx == 0 && dy == 0) return 0;
    // atan(|dy / dx|) without the division, so that a vertical direction is 90 exactly.
    const double degrees = std::atan2(std::abs(static_cast<double>(dy)), std::abs(static_cast<double>(dx))) * 180.0 / kPi;
    // The angle within one quadrant, 0 to 90, is truncated to whole degrees; the next two lines
    // unfold it to the full circle.
    int angle = static_cast<int>(degrees + kTruncationSlack);
    // For a pointer 10 left of and 10 below the centre, 45 becomes 180 - 45 = 135 and then 360 -
    // 135 = 225, since screen y grows downwards.
    if (pointer.x < centre.x) angle = 180 - angle;
    if (pointer.y > centre.y) angle = 360 - angle;
    // A pointer just below the horizontal on the right truncates to 0 and becomes 360, which must
    // wrap to 0.
    return angle % 360;
}

int NormalizeDialAngle(int angle) { return angle < 0 ? 0 : angle % 360; }

ControlRect SquareDialRect(const ControlRect& rect) {
    const int side = std::max(0, std::min(rect.width(), rect.height()));
    const int left = rect.left + (rect.width() - side) / 2;
    const int top = rect.top + (rect.height() - side) / 2;
    return {left, top, left + side, top + side};
}

IconButtonLook ChooseIconButtonLook(uint32_t flags, ButtonItemState item, bool styled, bool withFocusRect) {
    using namespace ButtonLayoutFlag;
    IconButtonLook look;
    look.toolbarPart = (flags & ToolbarLook) != 0;
    const bool open = (flags & DropDownOpen) != 0;
    const bool hot = (flags & Hot) != 0;
    look.pressed = open || item.selected || (flags & Pressed) != 0;

    // The order sets the priority: an open drop-down looks pressed even on a disabled button, and
    // disabled wins over pressed and hot.
    if (open) {
        look.styledState = StyledState::Pressed;
    } else if (item.disabled) {
        look.styledState = StyledState::Disabled;
    } else if (look.pressed) {
        look.styledState = StyledState::Pressed;
    } else if (hot) {
        look.styledState = StyledState::Hot;
    } else if (item.focused && !look.toolbarPart) {
        look.styledState = StyledState::Defaulted;
    } else {
        look.styledState = StyledState::Normal;
    }

    if (look.toolbarPart) {
        look.classicFrame = look.pressed ? ClassicFrame::SunkenEdge : hot ? ClassicFrame::RaisedEdge : ClassicFrame::None;
    } else {
        look.blackFocusFrame = !styled && item.focused;
        look.classicFrame =
            look.pressed ? ClassicFrame::ShadowFrame : hot ? ClassicFrame::PushFrameHot : ClassicFrame::PushFrame;
    }
    // Only the classic look shifts its content when pressed; a styled button keeps it in place.
    look.contentOffset = !styled && look.pressed ? 1 : 0;
    if (withFocusRect && !look.toolbarPart && item.focused && !item.noFocusRect) look.focusInset = styled ? 3 : 4;
    return look;
}

bool HasDropDownArrow(uint32_t flags) {
    using namespace ButtonLayoutFlag;
    return (flags & DropDown) && (flags & DrawArrow);
}

ControlRect ArrowArea(const ControlRect& button, uint32_t flags) {
    using namespace ButtonLayoutFlag;
    if ((flags & NoIcon) && (flags & ArrowIsWholeButton)) return button;
    // On a button narrower than 18 pixels the area starts at the button's left edge instead of
    // outside it.
    return {std::max(button.left, button.right - kArrowAreaWidth), button.top, button.right, button.bottom};
}

ArrowTriangle ArrowTriangleIn(const ControlRect& area, int offset) {
    const int x = (area.left + area.right) / 2 + offset;
    const int y = (area.top + area.bottom) / 2 + offset;
    // For an area of 18 by 20 at the origin and no offset, the corners are (6, 9), (12, 9) and (9,
    // 12).
    return {{{x - 3, y - 1}, {x + 3, y - 1}, {x, y + 2}}};
}

ButtonTextLayout LayoutButtonText(std::wstring_view text, const ControlRect& button, uint32_t flags,
                                  int dialogBaseWidth, const TextMeasure& measure) {
    using namespace ButtonLayoutFlag;
    ButtonTextLayout layout;
    if (text.empty()) return layout;
    const bool noIcon = (flags & NoIcon) != 0;
    const int iconSize = static_cast<int>(flags & IconSizeMask);
    const int textLeft = button.left + (noIcon ? 0 : dialogBaseWidth + iconSize);
    layout.room = button.right - textLeft - (HasDropDownArrow(flags) ? kTextMarginRightWithArrow : kTextMarginRight);
    if (layout.room < 1) return layout;

    const int fullWidth = measure(text);
    layout.text = fullWidth <= layout.room ? std::wstring(text) : CutWithEllipsis(text, layout.room, measure);
    // A cut text gets the whole room as its box, because the uncut width is what is compared.
    layout.width = std::min(fullWidth, layout.room);
    if (flags & CenterText) {
        if (noIcon) {
            layout.x = textLeft + (layout.room - layout.width) / 2 + kTextInset;
        } else {
            // With an icon the text is centred on the whole button but never starts closer to the
            // icon than the inset.
            layout.x = std::max(textLeft + kTextInset, (button.left + button.right) / 2 - layout.width / 2);
        }
    } else {
        // Uncentred text takes a quarter of the spare room on its left: on a 100-pixel button
        // without icon or arrow, the room is 88, and a text 40 wide starts at 48 / 4 + 6 = 18.
        layout.x = textLeft + (layout.room - layout.width) / 4 + kTextInset;
    }
    // Centring on the whole button can push a wide text past its room on a narrow icon.
    layout.x = std::min(layout.x, textLeft + kTextInset + layout.room - layout.width);
    layout.draw = !layout.text.empty();
    return layout;
}

ControlPoint IconOrigin(const ControlRect& button, int iconSize, bool hasText, int dialogBaseWidth) {
    const int x = hasText ? button.left + dialogBaseWidth : button.left + (button.width() - iconSize) / 2;
    const int y = button.top + (button.height() - iconSize) / 2 + 1;
    return {x, y};
}
