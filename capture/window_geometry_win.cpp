/*
 * Gathers facts about a window from the system and passes them to separate geometry functions that
 * decide the results. GetTrueWindowRect wraps the window in a SystemWindow, which
 * ComputeTrueWindowRect receives together with the active template and the composition flag.
 * GetWindowShape builds an outline at the origin and then moves it. GetWindowShapeInCapture joins
 * the two by turning reported and true rectangles into a box and intersecting its outline with the
 * bitmap. g_captureTemplate and g_dwmComposition must therefore be set for the capture before
 * these functions run.
 */
#include "capture/window_geometry_win.h"


#include "base/dynamic_functions_win.h"
#include "base/process.h"
#include "base/regions_win.h"

bool g_dwmComposition = false;

namespace {

constexpr DWORD kExtendedFrameBounds = 9;  // DWMWA_EXTENDED_FRAME_BOUNDS

// Answers the true-rectangle computation's questions from the system.
class SystemWindow {
public:
    // The walk starts at the window itself, so the first NextAncestor call yields its parent.
    explicit SystemWindow(HWND window) : window_(window), ancestor_(window) {}

    bool WindowRect(ScreenRect& rect) const {
        RECT reported;
        if (!GetWindowRect(window_, &reported)) return false;
        rect = ToScreenRect(reported);
        return true;
    }
    uint32_t Style() const { return static_cast<uint32_t>(GetWindowLongPtrW(window_, GWL_STYLE)); }
    uint32_t ExStyle() const { return static_cast<uint32_t>(GetWindowLongPtrW(window_, GWL_EXSTYLE)); }

    bool RegionBox(ScreenRect& box) const {
        // GetWindowRgn copies into an existing region, so an empty one has to be created first. It
        // reports ERROR for a window without a region, which becomes false here.
        unique_hrgn region(CreateRectRgn(0, 0, 0, 0));
        if (!region || GetWindowRgn(window_, region.get()) == ERROR) return false;
        RECT bounds;
        if (GetRgnBox(region.get(), &bounds) == ERROR) return false;
        box = ToScreenRect(bounds);
        return true;
    }

    bool FrameBounds(ScreenRect& rect) const {
        if (!dyn::LoadDwmFunctions() || !dyn::DwmGetWindowAttribute) return false;
        RECT bounds;
        if (FAILED(dyn::DwmGetWindowAttribute(window_, kExtendedFrameBounds, &bounds, sizeof(bounds)))) return false;
        rect = ToScreenRect(bounds);
        return true;
    }

    // Each call moves ancestor_ one step up, so a SystemWindow can be walked only once. After
    // false the cursor is null.
    bool NextAncestor(AncestorFacts& facts) {
        ancestor_ = GetParent(ancestor_);
        if (!ancestor_) return false;
        facts = AncestorFacts();
        const LONG_PTR style = GetWindowLongPtrW(ancestor_, GWL_STYLE);
        facts.visible = (style & WS_VISIBLE) != 0;
        facts.iconic = IsIconic(ancestor_) != FALSE;
        facts.isChild = (style & WS_CHILD) != 0;
        RECT client;
        if (GetClientRect(ancestor_, &client)) {
            POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
            // Both corners of the client area are mapped to screen coordinates in one call;
            // clientKnown stays false if the client rectangle could not be read.
            MapWindowPoints(ancestor_, nullptr, corners, 2);
            facts.clientKnown = true;
            facts.clientOnScreen = ScreenRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        }
        return true;
    }

    bool WorkArea(ScreenRect& rect) const {
        MONITORINFO info = {};
        // GetMonitorInfoW rejects a structure whose cbSize was not filled in.
        info.cbSize = sizeof(info);
        HMONITOR monitor = MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST);
        if (!monitor || !GetMonitorInfoW(monitor, &info)) return false;
        rect = ToScreenRect(info.rcWork);
        return true;
    }

private:
    HWND window_;
    HWND ancestor_;
};

}  // namespace

bool GetTrueWindowRect(HWND window, RECT& rect) {
    SystemWindow system(window);
    ScreenRect result;
    const bool known = ComputeTrueWindowRect(system, g_captureTemplate, g_dwmComposition, IsVistaLevel(), result);
    rect = ToRect(result);
    return known;
}

unique_hrgn GetWindowShape(HWND window, int width, int height, int dx, int dy) {
    const uint32_t style = static_cast<uint32_t>(GetWindowLongPtrW(window, GWL_STYLE));
    const uint32_t exStyle = static_cast<uint32_t>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    const CaptureTemplate& capture = g_captureTemplate;

    unique_hrgn shape;
    bool hasOwnRegion = false;
    // The window's own region is fetched only when the template leaves the shape open.
    if (!TemplateDecidesShape(capture, style)) {
        unique_hrgn own(CreateRectRgn(0, 0, 0, 0));
        if (own && GetWindowRgn(window, own.get()) != ERROR) {
            shape = std::move(own);
            hasOwnRegion = true;
        }
    }
    switch (ChooseWindowShape(capture, style, exStyle, g_dwmComposition, hasOwnRegion)) {
        // shape already holds the region fetched above.
        case WindowShapeKind::OwnRegion: break;
        case WindowShapeKind::Rectangle: shape.reset(CreateRectRgn(0, 0, width, height)); break;
        case WindowShapeKind::RoundedRectangle:
            // One more on the right and bottom: the edges belong to the window.
            shape.reset(CreateRoundRectRgn(0, 0, width + 1, height + 1, capture.FixRoundX, capture.FixRoundY));
            break;
        case WindowShapeKind::RoundedTop: {
            shape.reset(CreateRoundRectRgn(0, 0, width + 1, height + 1, capture.FixRoundX, capture.FixRoundY));
            const ScreenRect band = RoundedTopBand(width, height, capture.FixRoundY);
            unique_hrgn square(CreateRectRgn(band.left, band.top, band.right, band.bottom));
            // The square band is joined to the fully rounded outline, which fills the rounding
            // back in where the band lies.
            if (shape && square) CombineRgn(shape.get(), shape.get(), square.get(), RGN_OR);
            break;
        }
    }
    if (!shape) return unique_hrgn();
    // The outline was built with its corner at (0, 0); only this step brings in dx and dy.
    return MoveRegion(shape.get(), dx, dy);
}

unique_hrgn GetWindowShapeInCapture(HWND window, const RECT& capture) {
    RECT reported;
    if (!GetWindowRect(window, &reported)) return unique_hrgn();
    RECT trueRect;
    GetTrueWindowRect(window, trueRect);
    const ScreenRect captureRect = ToScreenRect(capture);
    if (!RectsTouch(ToScreenRect(reported), captureRect)) return unique_hrgn();
    // The result starts as the whole bitmap rectangle and stays so if no outline could be made.
    unique_hrgn result(CreateRectRgn(0, 0, captureRect.width(), captureRect.height()));
    if (!result) return unique_hrgn();
    const ShapeBox box = ShapeBoxInCapture(ToScreenRect(reported), ToScreenRect(trueRect), captureRect);
    unique_hrgn shape = GetWindowShape(window, box.width, box.height, box.dx, box.dy);
    if (shape) CombineRgn(result.get(), result.get(), shape.get(), RGN_AND);
    return result;
}
