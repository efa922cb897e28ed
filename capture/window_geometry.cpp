/*
 * Stateless rules and rectangle arithmetic for captured windows, fed with style bits, template
 * flags and rectangles the caller has already read. ComputeTrueWindowRect in the header strings
 * several of them together: region or frame bounds first, then ClipToAncestor for children, and
 * finally either the work-area cut or ApplyFixSize. The shape choice, the shape's box and the
 * backdrop pieces are separate steps that take such rectangles as input.
 */
#include "capture/window_geometry.h"

#include <algorithm>

#include "settings/settings.h"

bool IsFramedWindow(uint32_t style) {
    // Caption is two bits, so a window with only a thin border or only a dialog frame does not
    // count as captioned.
    return (style & WindowStyleBits::Caption) == WindowStyleBits::Caption || (style & WindowStyleBits::SizingBorder) != 0;
}

bool HasSizingBorder(uint32_t style) { return (style & WindowStyleBits::SizingBorder) != 0; }
bool IsMaximizedWindow(uint32_t style) { return (style & WindowStyleBits::Maximized) != 0; }
bool IsChildWindow(uint32_t style) { return (style & WindowStyleBits::Child) != 0; }
bool IsToolWindow(uint32_t exStyle) { return (exStyle & WindowExStyleBits::ToolWindow) != 0; }

// Without overlap the result is inverted, not zeroed, so test it with empty() before using its
// size.
ScreenRect CutRect(const ScreenRect& rect, const ScreenRect& bound) {
    return ScreenRect{std::max(rect.left, bound.left), std::max(rect.top, bound.top), std::min(rect.right, bound.right),
                      std::min(rect.bottom, bound.bottom)};
}

bool RectsTouch(const ScreenRect& rect, const ScreenRect& other) {
    return rect.right >= other.left && rect.bottom >= other.top && rect.top <= other.bottom && rect.left <= other.right;
}

ScreenRect MoveRect(const ScreenRect& rect, int32_t dx, int32_t dy) {
    return ScreenRect{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

void RectUnion::Add(const ScreenRect& rect) {
    // The first rectangle replaces the box; merging it with the initial zeros would stretch the
    // union to the point (0, 0).
    if (!any) {
        box = rect;
        any = true;
        return;
    }
    box.left = std::min(box.left, rect.left);
    box.top = std::min(box.top, rect.top);
    box.right = std::max(box.right, rect.right);
    box.bottom = std::max(box.bottom, rect.bottom);
}

bool TemplateIgnoresWindowRegion(const CaptureTemplate& capture, uint32_t style) {
    return (capture.FlagsCap & (CaptureTemplateBits::FixSize | CaptureTemplateBits::ShapeByTemplate)) != 0 && IsFramedWindow(style);
}

bool FixSizeApplies(const CaptureTemplate& capture, uint32_t style, uint32_t exStyle) {
    return (capture.FlagsCap & CaptureTemplateBits::FixSize) != 0 && IsFramedWindow(style) && !IsToolWindow(exStyle);
}

ScreenRect ApplyFixSize(const ScreenRect& rect, const CaptureTemplate& capture, uint32_t style) {
    if (HasSizingBorder(style)) {
        // A negative value shrinks the edge: with FixLeft and FixRight at -7, a window from 100 to
        // 500 becomes 107 to 493.
        return ScreenRect{rect.left - capture.FixLeft, rect.top - capture.FixTop, rect.right + capture.FixRight,
                          rect.bottom + capture.FixBottom};
    }
    return ScreenRect{rect.left - capture.FixDlgLeft, rect.top - capture.FixDlgTop, rect.right + capture.FixDlgRight,
                      rect.bottom + capture.FixDlgBottom};
}

bool ClipToAncestor(ScreenRect& rect, const AncestorFacts& ancestor) {
    // Leaves rect as the earlier ancestors cut it.
    if (!ancestor.visible || ancestor.iconic || !ancestor.clientKnown) return false;
    rect = CutRect(rect, ancestor.clientOnScreen);
    // A top-level ancestor still cuts the rectangle but ends the walk, since what lies above it is
    // an owner and does not clip.
    return ancestor.isChild;
}

bool TemplateDecidesShape(const CaptureTemplate& capture, uint32_t style) {
    return (capture.FlagsCap & CaptureTemplateBits::ShapeByTemplate) != 0 && IsFramedWindow(style);
}

WindowShapeKind ChooseWindowShape(const CaptureTemplate& capture, uint32_t style, uint32_t exStyle, bool composition,
                                  bool hasOwnRegion) {
    // Maximised and tool windows have square corners whatever the template says.
    const bool mayRound = !IsMaximizedWindow(style) && !IsToolWindow(exStyle);
    // Tested before the window's own region, so a framed window with a region still gets the
    // template's shape.
    if (TemplateDecidesShape(capture, style)) {
        const bool rounded = (capture.FlagsCap & (CaptureTemplateBits::Rounded | CaptureTemplateBits::RoundedTopOnly)) != 0;
        if (!rounded || !mayRound) return WindowShapeKind::Rectangle;
        // RoundedTopOnly wins when both rounding bits are set.
        return (capture.FlagsCap & CaptureTemplateBits::RoundedTopOnly) ? WindowShapeKind::RoundedTop
                                                                 : WindowShapeKind::RoundedRectangle;
    }
    if (hasOwnRegion) return WindowShapeKind::OwnRegion;
    // Composed frames have rounded corners without a window region.
    if (composition && IsFramedWindow(style) && mayRound) return WindowShapeKind::RoundedRectangle;
    return WindowShapeKind::Rectangle;
}

ScreenRect RoundedTopBand(int32_t width, int32_t height, int32_t roundY) {
    // With height 200 and roundY 8 the band covers rows 192 to 199; a window lower than roundY
    // gets a band over its full height.
    return ScreenRect{0, std::max(0, height - roundY), width, height};
}

ShapeBox ShapeBoxInCapture(const ScreenRect& reported, const ScreenRect& trueRect, const ScreenRect& capture) {
    ShapeBox box;
    box.width = std::max(trueRect.width(), reported.width());
    box.height = std::max(trueRect.height(), reported.height());
    // Negative when the reported frame starts left of the capture: reported left 0 and capture
    // left 8 give -8, which puts the shape's first 8 columns outside the bitmap.
    box.dx = std::min(reported.left, trueRect.left) - capture.left;
    box.dy = std::min(reported.top, trueRect.top) - capture.top;
    return box;
}

bool UseBackdrop(uint32_t flags, bool composition, bool shellWindowCaptured) {
    return (flags & FlagsBit::ClearBackground) != 0 && composition && !shellWindowCaptured;
}

ScreenRect BackdropPlacement(const ScreenRect& capture) {
    return ScreenRect{capture.left - kBackdropMargin, capture.top - kBackdropMargin, capture.right + kBackdropMargin,
                      capture.bottom + kBackdropMargin};
}

bool BackdropPiece(const ScreenRect& window, const ScreenRect& capture, ScreenRect& piece) {
    if (!RectsTouch(window, capture)) return false;
    constexpr int32_t kWidened = 2 * kBackdropMargin;
    // The backdrop's origin lies one margin left of the capture and the piece is widened by one
    // margin, so the two cancel on this side and add up to kWidened on the right. With a capture
    // from 100 to 300, a window from 150 to 250 gives 50 to 160, which is 145 to 255 on the
    // screen.
    piece.left = std::max(0, window.left - capture.left);
    piece.top = std::max(0, window.top - capture.top);
    piece.right = std::min(window.right - capture.left + kWidened, capture.width() + kWidened);
    piece.bottom = std::min(window.bottom - capture.top + kWidened, capture.height() + kWidened);
    return true;
}
