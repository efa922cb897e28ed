// The arithmetic of window geometry: which windows count as framed, the true rectangle of a
// window (window region, desktop-composition frame bounds, clipping by its parents, the work
// area of maximised windows, the template's edge fixes), the choice of its shape, the box
// the shape is made for inside a capture, and the backdrop's placement and region pieces.
// No window system here: the Win32 side (window_geometry_win.cpp) answers the questions.
#pragma once

#include <cstdint>

#include "capture/capture_templates.h"

struct ScreenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    // Below one pixel in either direction.
    bool empty() const { return width() < 1 || height() < 1; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

namespace WindowStyleBits {
constexpr uint32_t Border = 0x00800000;
constexpr uint32_t DialogFrame = 0x00400000;
constexpr uint32_t Caption = Border | DialogFrame;
constexpr uint32_t SizingBorder = 0x00040000;  // WS_THICKFRAME
constexpr uint32_t Maximized = 0x01000000;
constexpr uint32_t Visible = 0x10000000;
constexpr uint32_t Child = 0x40000000;
}  // namespace WindowStyleBits

namespace WindowExStyleBits {
constexpr uint32_t ToolWindow = 0x80;
constexpr uint32_t ControlParent = 0x10000;
constexpr uint32_t AppWindow = 0x40000;
}  // namespace WindowExStyleBits

// A caption (both bits) or a sizing border.
bool IsFramedWindow(uint32_t style);
// Framed with a sizing border: the template's "Windows:" values; framed without: "Dialogs:".
bool HasSizingBorder(uint32_t style);
bool IsMaximizedWindow(uint32_t style);
bool IsChildWindow(uint32_t style);
bool IsToolWindow(uint32_t exStyle);

// Left and top take the larger value, right and bottom the smaller; the result may be empty.
ScreenRect CutRect(const ScreenRect& rect, const ScreenRect& bound);
// True when the rectangles overlap or their edges meet.
bool RectsTouch(const ScreenRect& rect, const ScreenRect& other);
ScreenRect MoveRect(const ScreenRect& rect, int32_t dx, int32_t dy);

// Smallest left and top, largest right and bottom of everything added.
struct RectUnion {
    bool any = false;
    ScreenRect box;
    void Add(const ScreenRect& rect);
};

// A template that fixes sizes or decides the shape ignores the window region of framed windows.
bool TemplateIgnoresWindowRegion(const CaptureTemplate& capture, uint32_t style);
// The edge fixes apply to framed windows that are not tool windows, when the template asks
// for them; the caller also leaves out windows sized by their region and maximised ones.
bool FixSizeApplies(const CaptureTemplate& capture, uint32_t style, uint32_t exStyle);
// Left and top move out by the fix values, right and bottom too (negative values take pixels
// away): the "Windows:" values with a sizing border, the "Dialogs:" values without.
ScreenRect ApplyFixSize(const ScreenRect& rect, const CaptureTemplate& capture, uint32_t style);

// One ancestor of a child window as the walk up through its parents sees it.
struct AncestorFacts {
    bool visible = false;
    bool iconic = false;
    bool clientKnown = false;
    ScreenRect clientOnScreen;  // its client area in screen coordinates
    bool isChild = false;
};

// Cuts rect to the ancestor's client area; false when the walk stops here (before the cut
// for an invisible, minimised or unreadable ancestor, after it for a top-level one).
bool ClipToAncestor(ScreenRect& rect, const AncestorFacts& ancestor);

constexpr int kMaxAncestors = 100;

// The true rectangle of a window, asking `window` only what each step needs:
//   bool WindowRect(ScreenRect&)      the rectangle the system reports
//   uint32_t Style(), ExStyle()
//   bool RegionBox(ScreenRect&)       bounding box of its window region, window coordinates
//   bool FrameBounds(ScreenRect&)     the composed frame's bounds
//   bool NextAncestor(AncestorFacts&) the next parent up, false when there is none
//   bool WorkArea(ScreenRect&)        work area of its monitor
// False, with an all-zero rectangle, when the window rectangle cannot be read.
template <typename Window>
bool ComputeTrueWindowRect(Window& window, const CaptureTemplate& capture, bool composition, bool vistaLevel,
                           ScreenRect& rect) {
    rect = ScreenRect();
    ScreenRect reported;
    if (!window.WindowRect(reported)) return false;
    rect = reported;
    const uint32_t style = window.Style();
    const uint32_t exStyle = window.ExStyle();

    bool sizedByRegion = false;
    ScreenRect box;
    if (!TemplateIgnoresWindowRegion(capture, style) && window.RegionBox(box)) {
        rect = MoveRect(box, reported.left, reported.top);
        sizedByRegion = true;
    }
    if (!sizedByRegion && composition && vistaLevel) {
        ScreenRect frame;
        if (window.FrameBounds(frame)) rect = frame;
    }
    // Only a child is cut off by its parents; a top-level window's parent is its owner.
    if (IsChildWindow(style)) {
        AncestorFacts ancestor;
        for (int i = 0; i < kMaxAncestors && window.NextAncestor(ancestor); ++i) {
            if (!ClipToAncestor(rect, ancestor)) break;
        }
    }
    if (IsMaximizedWindow(style)) {
        ScreenRect work;
        if (window.WorkArea(work)) rect = CutRect(rect, work);
        return true;
    }
    if (!sizedByRegion && FixSizeApplies(capture, style, exStyle)) rect = ApplyFixSize(rect, capture, style);
    return true;
}

enum class WindowShapeKind {
    Rectangle,         // (0, 0, width, height)
    RoundedRectangle,  // (0, 0, width + 1, height + 1) with the template's ellipse
    RoundedTop,        // the rounded rectangle with square bottom corners
    OwnRegion,         // the window's region as it stands
};

// The template decides the shape of framed windows when its shape is not auto-detect.
bool TemplateDecidesShape(const CaptureTemplate& capture, uint32_t style);
// hasOwnRegion is only looked at when the template does not decide the shape.
WindowShapeKind ChooseWindowShape(const CaptureTemplate& capture, uint32_t style, uint32_t exStyle, bool composition,
                                  bool hasOwnRegion);
// The band added to the rounded rectangle to square the bottom corners.
ScreenRect RoundedTopBand(int32_t width, int32_t height, int32_t roundY);

// The box a window's shape is made for inside a capture, and where it goes in the bitmap: it
// covers both the reported and the true rectangle.
struct ShapeBox {
    int32_t width = 0;
    int32_t height = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    friend bool operator==(const ShapeBox&, const ShapeBox&) = default;
};
ShapeBox ShapeBoxInCapture(const ScreenRect& reported, const ScreenRect& trueRect, const ScreenRect& capture);

// The backdrop reaches this far beyond what it covers, so that no frame pixel sees past it.
constexpr int32_t kBackdropMargin = 5;

bool UseBackdrop(uint32_t flags, bool composition, bool shellWindowCaptured);
// The backdrop's window rectangle for the capture rectangle.
ScreenRect BackdropPlacement(const ScreenRect& capture);
// One captured window's piece of the backdrop's region, in the backdrop's own coordinates
// (its origin is the capture's top-left less the margin): the window widened by the margin
// and cut to the backdrop. False when the window does not touch the capture.
bool BackdropPiece(const ScreenRect& window, const ScreenRect& capture, ScreenRect& piece);
