// The region selection's windows: the full-screen dialog 160 over the frozen copy, which
// carries out what the selection (capture/region_selection.h) asks for, and the hint window
// 161 with the position, the size and the magnifier.
//
// Drawing: every change of the crosshair, the rubber band and the combined region's fill is
// an inversion of just those pixels on the window, so a mouse move touches a few thousand
// pixels and never the whole frozen screen. Whatever has to be repainted (where the hint
// window or a menu was) is painted from the frozen copy plus what the selection says is
// shown, so the inversions and the repaints always agree.
#include "capture/region_selection_win.h"

#include <windowsx.h>

#include <algorithm>
#include <memory>

#include "base/process.h"
#include "base/regions_win.h"
#include "base/system_helpers_win.h"
#include "resources/selection_ids.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/settings.h"

namespace {

// Runs the first update once the dialog is on the screen, so the crosshair shows at once.
constexpr UINT kFirstUpdate = WM_APP + 1;
// Shared by the strips of a rectangle, the inset of a rounded or elliptic outline and the pixel
// count, so the three agree on the band's thickness.
constexpr int kBandPenWidth = 2;
constexpr COLORREF kMagnifierLine = RGB(30, 30, 30);

// The magnifier's picture, owned by the hint window: the pixels around the pointer six times
// enlarged, the pointer's row and column marked. Its DC, bitmap and brush are made once, as
// it is redrawn with every move.
class Magnifier {
public:
    // Nothing is made until the first Draw, so a selection whose hint window stays hidden never
    // creates the DC and bitmap.
    Magnifier() = default;
    Magnifier(const Magnifier&) = delete;
    Magnifier& operator=(const Magnifier&) = delete;
    ~Magnifier() {
        // A bitmap still selected into a DC cannot be deleted, so the DC gets its first bitmap
        // back before the members release their handles.
        if (previous_) SelectObject(dc_.get(), previous_);
    }

    // Null until Ready has succeeded, which lets PaintMagnifier skip the copy when there is no
    // picture.
    HDC dc() const { return previous_ ? dc_.get() : nullptr; }

    void Draw(HDC frozen, SelectionPoint point, int32_t width, int32_t height) {
        if (!Ready()) return;
        HDC dc = dc_.get();
        RECT all = {0, 0, kMagnifierSize, kMagnifierSize};
        // Painted first, so whatever the enlarged copy does not cover near the screen's edge shows
        // the workspace colour and not the previous picture.
        FillRect(dc, &all, GetSysColorBrush(COLOR_APPWORKSPACE));
        const MagnifierCopy copy = MagnifierCopyFor(point, width, height);
        // With no screen pixel to show, the picture stays a plain area without frame or marker
        // lines.
        if (copy.source.empty()) return;
        if (!StretchBlt(dc, copy.destination.left, copy.destination.top, copy.destination.width(),
                        copy.destination.height(), frozen, copy.source.left, copy.source.top, copy.source.width(),
                        copy.source.height(), SRCCOPY)) {
            return;
        }
        // The frame follows the enlarged copy, which could otherwise cover it.
        FrameRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The two 6-pixel marker lines with flat ends from 1 to 163, mixed as "not (screen or
        // line colour)", so the pointer's block where they cross keeps close to its colour.
        const int band = kMagnifierInset + kMagnifierReach * kMagnifierZoom;
        // Lines from 1 to 163 are 162 pixels long, which is 27 screen pixels at six times their
        // size.
        const int length = kMagnifierSize - 2 * kMagnifierInset;
        // PatBlt takes its pattern from the brush selected in the DC, so the line brush has to be
        // in place for both calls.
        SelectGuard brush(dc, line_.get());
        PatBlt(dc, kMagnifierInset, band, length, kMagnifierZoom, kNotScreenOrLine);
        PatBlt(dc, band, kMagnifierInset, kMagnifierZoom, length, kNotScreenOrLine);
    }

private:
    // Each channel becomes not (screen or 30): white 255 turns to 0 and black 0 to 225, so the
    // lines contrast with both. Where they cross the mix runs twice, which only clears the bits of
    // 30: 200 becomes 192.
    static constexpr DWORD kNotScreenOrLine = 0x000500A9;  // DPon, the mix R2_NOTMERGEPEN

    // Makes the drawing objects on first use. A failure leaves previous_ null, so the next Draw
    // tries again and the resets replace whatever was made before.
    bool Ready() {
        if (previous_) return true;
        WindowDc screen(nullptr);
        dc_.reset(CreateCompatibleDC(screen.get()));
        // Made compatible with the screen DC, because a fresh memory DC holds a monochrome bitmap
        // and would give a monochrome one.
        bitmap_.reset(CreateCompatibleBitmap(screen.get(), kMagnifierSize, kMagnifierSize));
        line_.reset(CreateSolidBrush(kMagnifierLine));
        if (!dc_ || !bitmap_ || !line_) return false;
        previous_ = SelectObject(dc_.get(), bitmap_.get());
        if (previous_ == HGDI_ERROR) previous_ = nullptr;
        // Enlarges without blending neighbours, so each screen pixel stays a block of one colour.
        SetStretchBltMode(dc_.get(), COLORONCOLOR);
        return previous_ != nullptr;
    }

    unique_hdc dc_;
    unique_hbitmap bitmap_;
    unique_hbrush line_;
    // The bitmap the DC came with; being non-null also means that the picture can be drawn.
    HGDIOBJ previous_ = nullptr;
};

// Everything one run of the selection needs on the Windows side. The dialog finds it through
// DWLP_USER, so it must stay at one address and outlive the window: CaptureRegion keeps it on its
// stack, the modeless variant in g_modeless.
struct RegionWindow {
    HWND dialog = nullptr;
    HWND hint = nullptr;
    // Tells CloseWith whether there is a modal loop to end.
    bool modal = true;
    // Stays -1 until a Close action stores 1 for a chosen region or 0 for a cancelled one.
    int result = -1;
    // Borrowed from whoever made the frozen copy; painting and the magnifier read it for as long
    // as the window exists.
    HDC frozen = nullptr;
    RECT virtualScreen = {};
    // Handed to BeginRegionSelection when the dialog starts; from then on the options in use are
    // those inside selection.
    RegionOptions startOptions;
    RegionSelection selection;
    // The union of the shapes added so far, in selection coordinates; null while there is none.
    unique_hrgn combined;
    // The outline of the last rounded or elliptic band drawn.
    mutable unique_hrgn bandOutline;
    // The band that bandOutline was built for. Both are mutable because drawing takes the record
    // as const and merely refreshes this cache.
    mutable RubberBand bandOutlineOf;
    Magnifier magnifier;
    HFONT hintFont = nullptr;  // the hint dialog's own
    // The hint window's place and visibility as this record set them, and where its
    // changing controls are in it: asking the system on every move would cost more than
    // the drawing.
    bool hintShown = false;
    ScreenRect hintRect;
    RECT magnifierRect = {};
    RECT valueRects[4] = {};
    // False until a picture has been drawn for this hint window, so the first point is not skipped
    // just because it equals the initial magnifierAt.
    bool magnifierShows = false;
    SelectionPoint magnifierAt;
    // The last place a MoveHint action asked for. It is kept even while no hint window exists, and
    // CreateHint puts the new window there.
    SelectionPoint hintHome;
    // The values as last painted: UpdateHint compares against them and WM_DRAWITEM paints them
    // again.
    RegionHintTexts hintTexts;
    SelectionKeys keys;
    PointerWarps warps;
    // Set while the context menu runs its own message loop, during which this dialog still
    // receives messages.
    bool menuOpen = false;
    SelectionDrawStats stats;
};

// Owns the record of the one modeless selection; null when none is open.
std::unique_ptr<RegionWindow> g_modeless;

HCURSOR CrosshairCursor() {
    // Loaded once. If the program's cursor cannot be loaded, the stored null makes every call fall
    // back to the system cross.
    static HCURSOR cursor = LoadCursorW(ProgramModule(), MAKEINTRESOURCEW(IDCUR_CROSSHAIR));
    return cursor ? cursor : LoadCursorW(nullptr, IDC_CROSS);
}

// Null for messages that arrive before WM_INITDIALOG has stored the record, so callers check it.
RegionWindow* WindowOf(HWND dialog) { return reinterpret_cast<RegionWindow*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

ScreenRect ToScreenRect(const RECT& rect) { return ScreenRect{rect.left, rect.top, rect.right, rect.bottom}; }

// The monitor under a selection point, in selection coordinates; the virtual screen when
// the system knows none.
ScreenRect MonitorAt(const RECT& virtualScreen, SelectionPoint point) {
    MONITORINFO info = {};
    // GetMonitorInfoW fails unless the size is filled in first.
    info.cbSize = sizeof(info);
    HMONITOR monitor = MonitorFromPoint(ToScreen(virtualScreen, point), MONITOR_DEFAULTTONEAREST);
    RECT rect = virtualScreen;
    if (monitor && GetMonitorInfoW(monitor, &info)) rect = info.rcMonitor;
    // With a virtual screen starting at -1920, a monitor from 0 to 1920 becomes 1920 to 3840 in
    // selection coordinates.
    return MoveRect(ToScreenRect(rect), -virtualScreen.left, -virtualScreen.top);
}

// Gives null for Kind::None and when the system cannot make the region; Execute then leaves the
// combined region as it was.
unique_hrgn MakeRegion(const ShapeRegion& region) {
    const ScreenRect& box = region.box;
    switch (region.kind) {
        case ShapeRegion::Kind::Rectangle: return unique_hrgn(CreateRectRgn(box.left, box.top, box.right, box.bottom));
        case ShapeRegion::Kind::RoundRectangle:
            return unique_hrgn(CreateRoundRectRgn(box.left, box.top, box.right, box.bottom, region.corner, region.corner));
        case ShapeRegion::Kind::Ellipse: return unique_hrgn(CreateEllipticRgn(box.left, box.top, box.right, box.bottom));
        case ShapeRegion::Kind::None: break;
    }
    return unique_hrgn();
}

uint64_t Area(const ScreenRect& rect) {
    // Both sides are widened before the multiplication, so the product is formed in 64 bits.
    return rect.empty() ? 0 : static_cast<uint64_t>(rect.width()) * static_cast<uint64_t>(rect.height());
}

// An estimate for the statistics, from the box's sides alone. A 100 x 50 box counts 2 * 2 * (100 +
// 50) = 600 pixels, while its rectangular outline has 584, as the corners are counted twice here.
uint64_t BandPixels(const RubberBand& band) {
    const ScreenRect visible = CutRect(band.box, ScreenRect{0, 0, INT32_MAX, INT32_MAX});
    return 2ull * kBandPenWidth * (static_cast<uint64_t>(std::max(0, visible.width())) + std::max(0, visible.height()));
}

// Counts the bounding box, so for an ellipse or scattered shapes the figure is higher than the
// pixels really inverted.
uint64_t RegionPixels(HRGN region) {
    RECT box;
    if (!region || GetRgnBox(region, &box) == ERROR) return 0;
    return Area(ToScreenRect(box));
}

void InvertLine(HDC dc, const ScreenRect& rect) {
    PatBlt(dc, rect.left, rect.top, rect.width(), rect.height(), DSTINVERT);
}

// A rectangle's outline, the pen's width inside the box, as four strips that never overlap:
// the cheapest way to invert it, and the same pixels every time.
void InvertRectangleOutline(HDC dc, const ScreenRect& box) {
    const int width = box.width();
    const int height = box.height();
    // An empty box draws nothing; PatBlt would take a negative size as a direction and invert
    // pixels beside the box.
    if (width < 1 || height < 1) return;
    const int pen = kBandPenWidth;
    PatBlt(dc, box.left, box.top, width, std::min(pen, height), DSTINVERT);
    if (height > pen) {
        // In a box 3 pixels high the top strip takes rows 0 and 1, and the maximum starts this one
        // at row 2. Starting at bottom minus pen would invert row 1 a second time and make it
        // vanish.
        const int top = std::max(box.top + pen, box.bottom - pen);
        PatBlt(dc, box.left, top, width, box.bottom - top, DSTINVERT);
    }
    // The sides cover just the rows between the two strips. A 100 x 50 box gives two strips of 100
    // x 2 and two of 2 x 46, 584 pixels, each inverted once.
    if (height > 2 * pen) {
        PatBlt(dc, box.left, box.top + pen, std::min(pen, width), height - 2 * pen, DSTINVERT);
        if (width > pen) {
            // The same guard as for the bottom strip, for boxes narrower than two pen widths.
            const int left = std::max(box.left + pen, box.right - pen);
            PatBlt(dc, left, box.top + pen, box.right - left, height - 2 * pen, DSTINVERT);
        }
    }
}

// The outline of a rounded or elliptic band as a region: the shape less the same shape the
// pen's width further in. A wide pen on a large ellipse takes far too long to draw (around
// 100 ms per move on a 4K screen under Wine); the regions take a fraction of a millisecond.
unique_hrgn BandOutlineRegion(const RubberBand& band) {
    const ScreenRect& box = band.box;
    const auto make = [&](int inset) {
        // One more on the right and bottom, as the drawing functions cover the corner pixels.
        const int left = box.left + inset;
        const int top = box.top + inset;
        const int right = box.right + 1 - inset;
        const int bottom = box.bottom + 1 - inset;
        // A shape too small to have an inside gives an empty region rather than null, so the
        // subtraction leaves the outer shape whole and a tiny band appears filled.
        if (right <= left || bottom <= top) return CreateRectRgn(0, 0, 0, 0);
        if (band.shape == RegionShape::Ellipse) return CreateEllipticRgn(left, top, right, bottom);
        // The corner is the full width of the corner ellipse, so moving in by 2 on both sides
        // takes 4 off it: 20 becomes 16. This keeps the ring even around the corners.
        const int corner = std::max(0, band.corner - 2 * inset);
        return CreateRoundRectRgn(left, top, right, bottom, corner, corner);
    };
    unique_hrgn outer(make(0));
    unique_hrgn inner(make(kBandPenWidth));
    if (!outer || !inner || CombineRgn(outer.get(), outer.get(), inner.get(), RGN_DIFF) == ERROR) return unique_hrgn();
    return outer;
}

// Used both for the single inversions in Execute and for repaints in DrawShown. Drawing and
// removing a band must touch identical pixels, so both have to go through here.
void InvertBandOutline(const RegionWindow& window, HDC dc, const RubberBand& band) {
    if (band.shape == RegionShape::Rectangle) {
        InvertRectangleOutline(dc, band.box);
        return;
    }
    // The band drawn last is removed next: its outline is kept for that.
    if (!window.bandOutline || !(window.bandOutlineOf == band)) {
        window.bandOutline = BandOutlineRegion(band);
        window.bandOutlineOf = band;
    }
    if (window.bandOutline) InvertRgn(dc, window.bandOutline.get());
}

// What the selection says is shown, inverted over what dc holds.
void DrawShown(const RegionWindow& window, HDC dc) {
    // The order of these inversions does not matter: a pixel covered by two of them is flipped
    // twice whichever comes first.
    const RegionShown& shown = window.selection.shown;
    if (shown.row) InvertLine(dc, shown.rowRect);
    if (shown.column) InvertLine(dc, shown.columnRect);
    if (shown.band) InvertBandOutline(window, dc, shown.bandShape);
    if (shown.fill && window.combined) InvertRgn(dc, window.combined.get());
}

// The one paint function: the frozen copy and the selection over it.
void PaintRegionWindow(RegionWindow& window, HDC dc, const RECT& area) {
    SavedDc saved(dc);
    // DrawShown inverts whole shapes, not just their part in this area. Without the clip it would
    // flip pixels outside that are already inverted on the window, and they would disappear.
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    // Client, selection and frozen-copy coordinates are the same, so the area serves as source and
    // destination without an offset.
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, window.frozen, area.left, area.top,
           SRCCOPY);
    DrawShown(window, dc);
    window.stats.repaintedPixels += Area(ToScreenRect(area));
}

// The changing parts of the hint window are drawn onto their controls right away, by the
// same functions that repaint them: one small copy per move instead of a paint cycle.
void PaintMagnifier(const RegionWindow& window, HDC dc, const RECT& rect) {
    if (window.magnifier.dc()) BitBlt(dc, rect.left, rect.top, kMagnifierSize, kMagnifierSize, window.magnifier.dc(), 0, 0, SRCCOPY);
}

void PaintHintValue(const RegionWindow& window, HDC dc, const RECT& rect, const std::wstring& text) {
    SavedDc saved(dc);
    // The text is drawn with a transparent background, so the old digits have to be wiped out
    // first.
    FillRect(dc, &rect, GetSysColorBrush(COLOR_INFOBK));
    if (window.hintFont) SelectObject(dc, window.hintFont);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    SetBkMode(dc, TRANSPARENT);
    // DrawTextW wants a rectangle it may write to, and the caller's is const.
    RECT area = rect;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

// The same order as valueRects and the two text arrays in UpdateHint; a change here must be made
// there too.
constexpr int kHintValueIds[4] = {IDC_HINT_X, IDC_HINT_Y, IDC_HINT_WIDTH, IDC_HINT_HEIGHT};

// The value shown by a value control, or null for other controls.
const std::wstring* HintValueOf(const RegionWindow& window, UINT id) {
    switch (id) {
        case IDC_HINT_X: return &window.hintTexts.x;
        case IDC_HINT_Y: return &window.hintTexts.y;
        case IDC_HINT_WIDTH: return &window.hintTexts.width;
        case IDC_HINT_HEIGHT: return &window.hintTexts.height;
        default: return nullptr;
    }
}

uint64_t Area(const RECT& rect) { return Area(ScreenRect{rect.left, rect.top, rect.right, rect.bottom}); }

void UpdateMagnifier(RegionWindow& window, HDC hintDc, SelectionPoint point) {
    // The frozen copy does not change while the pointer moves, so the same point gives the same
    // picture and the work can be skipped.
    if (window.magnifierShows && window.magnifierAt == point) return;
    window.magnifier.Draw(window.frozen, point, window.selection.width, window.selection.height);
    window.magnifierShows = true;
    window.magnifierAt = point;
    PaintMagnifier(window, hintDc, window.magnifierRect);
    window.stats.repaintedPixels += Area(window.magnifierRect);
}

void UpdateHint(RegionWindow& window, SelectionPoint point) {
    // While the hint is hidden its stored texts stay as they are, still matching what WM_DRAWITEM
    // would paint when it is shown again.
    if (!window.hint || !window.hintShown) return;
    // One DC of the hint window reaches all its controls (it does not clip its children).
    WindowDc dc(window.hint);
    UpdateMagnifier(window, dc.get(), point);
    const RegionHintTexts texts = HintTextsFor(window.selection, point);
    const std::wstring* wanted[4] = {&texts.x, &texts.y, &texts.width, &texts.height};
    std::wstring* shown[4] = {&window.hintTexts.x, &window.hintTexts.y, &window.hintTexts.width, &window.hintTexts.height};
    for (int i = 0; i < 4; ++i) {
        // With the crosshair showing, a purely horizontal move changes only the x value: y stays
        // the same and both sizes remain "-", so one of the four controls is painted.
        if (*shown[i] == *wanted[i]) continue;
        *shown[i] = *wanted[i];
        PaintHintValue(window, dc.get(), window.valueRects[i], *shown[i]);
        window.stats.repaintedPixels += Area(window.valueRects[i]);
    }
}

// Keeps no state of its own: it reaches the record through the parent dialog and paints from the
// values that UpdateHint stored.
INT_PTR CALLBACK HintDialogProc(HWND hint, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // FALSE keeps the dialog manager from giving the focus to one of the hint's controls; the
        // keyboard stays with the selection.
        case WM_INITDIALOG: return FALSE;
        case WM_CTLCOLORDLG:
        // For the colour messages a dialog procedure returns the brush itself, not through
        // DWLP_MSGRESULT.
        case WM_CTLCOLORSTATIC: return HelperWindowColors(message, wParam);
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            RegionWindow* window = WindowOf(GetParent(hint));
            if (!window) return FALSE;
            if (item->CtlID == IDC_HINT_MAGNIFIER) {
                PaintMagnifier(*window, item->hDC, item->rcItem);
            } else if (const std::wstring* text = HintValueOf(*window, item->CtlID)) {
                PaintHintValue(*window, item->hDC, item->rcItem, *text);
            } else {
                return FALSE;
            }
            return TRUE;
        }
        default: return FALSE;
    }
}

RECT ChildRect(HWND parent, int id) {
    RECT rect = {};
    HWND child = GetDlgItem(parent, id);
    // Two points, so both corners of the rectangle are converted. A missing control leaves the
    // rectangle all zero.
    if (child && GetWindowRect(child, &rect)) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The magnifier keeps its bottom-right corner and takes the picture's size. With a dialog
// font smaller than the template was made for, that would reach up over the separator: the
// magnifier then moves down and the hint window grows by as much.
void FitMagnifier(HWND hint) {
    HWND magnifier = GetDlgItem(hint, IDC_HINT_MAGNIFIER);
    if (!magnifier) return;
    const RECT rect = ChildRect(hint, IDC_HINT_MAGNIFIER);
    const RECT separator = ChildRect(hint, IDC_HINT_SEPARATOR);
    constexpr int kGap = 4;
    const int top = rect.bottom - kMagnifierSize;
    const int lowest = separator.bottom + kGap;
    // With a 164-pixel picture, a control ending at 180 would begin at 16. If the separator ends
    // at 20, the lowest allowed top is 24, so everything moves down by 8.
    const int down = top < lowest ? lowest - top : 0;
    SetWindowPos(magnifier, nullptr, rect.right - kMagnifierSize, top + down, kMagnifierSize, kMagnifierSize,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (down == 0) return;
    RECT frame;
    GetWindowRect(hint, &frame);
    // The outer height is taken and given back, so the client area grows by exactly the distance
    // the magnifier moved.
    SetWindowPos(hint, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + down,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Called by PlaceHint the first time the hint is wanted. If the window cannot be made, hint stays
// null and the next PlaceHint tries again.
void CreateHint(RegionWindow& window) {
    window.hint = CreateDialogParamW(ProgramModule(), MAKEINTRESOURCEW(IDD_REGION_HINT), window.dialog, HintDialogProc, 0);
    if (!window.hint) return;
    window.hintFont = reinterpret_cast<HFONT>(SendMessageW(window.hint, WM_GETFONT, 0, 0));
    static const int kLabels[] = {IDC_HINT_TEXT,   IDC_HINT_POSITION,     IDC_HINT_X_LABEL,     IDC_HINT_Y_LABEL,
                                  IDC_HINT_SIZE,   IDC_HINT_WIDTH_LABEL,  IDC_HINT_HEIGHT_LABEL};
    SetHelperTexts(window.hint, kLabels, sizeof(kLabels) / sizeof(kLabels[0]));
    ThinSeparator(window.hint, IDC_HINT_SEPARATOR);
    // Has to come before the rectangles are read below, since it can move the magnifier and
    // enlarge the window.
    FitMagnifier(window.hint);
    MoveHelper(window.hint, window.hintHome);
    window.hintRect = HelperRect(window.hint);
    window.magnifierRect = ChildRect(window.hint, IDC_HINT_MAGNIFIER);
    for (int i = 0; i < 4; ++i) window.valueRects[i] = ChildRect(window.hint, kHintValueIds[i]);
    // Empty stored texts differ from any real value, so the first UpdateHint paints all four.
    window.hintTexts = RegionHintTexts();
    window.magnifierShows = false;
}

// Shows, hides and moves the hint window so it stays out of the pointer's way.
void MoveHint(RegionWindow& window, SelectionPoint topLeft) {
    // The stored rectangle is shifted along with the window, because PlaceHint works from it and
    // does not ask the system. A left edge of 10 sent to 300 shifts by 290; the size is kept.
    window.hintRect = MoveRect(window.hintRect, topLeft.x - window.hintRect.left, topLeft.y - window.hintRect.top);
    if (window.hint) MoveHelper(window.hint, topLeft);
}

void PlaceHint(RegionWindow& window, SelectionPoint point) {
    const bool hidden = (window.selection.options.RcFlags & RcFlagsBit::HintHidden) != 0;
    if (!window.hint || !window.hintShown) {
        // A hint the user has switched off is not even created until it is switched on.
        if (hidden) return;
        if (!window.hint) CreateHint(window);
        if (!window.hint) return;
        // Shown without activation, so the selection dialog keeps the keyboard.
        ShowWindow(window.hint, SW_SHOWNA);
        window.hintShown = true;
    } else if (hidden) {
        ShowWindow(window.hint, SW_HIDE);
        window.hintShown = false;
        return;
    }
    const ScreenRect placed = PlaceHelperWindow(window.hintRect, window.selection.monitor, point);
    // On most moves the hint may stay where it is, and the comparison saves a window move.
    if (!(placed == window.hintRect)) MoveHint(window, SelectionPoint{placed.left, placed.top});
}

void CloseWith(RegionWindow& window, int result) {
    // Stored for both variants. A modeless window stays open after this, and its owner reads the
    // result and closes it.
    window.result = result;
    // EndDialog only marks the dialog for closing, so actions that follow in the same list still
    // have a valid window.
    if (window.modal) EndDialog(window.dialog, result);
}

// Carries out the actions strictly in order. An InvertFill before AddToCombined removes the old
// fill and one after it draws the new fill, so swapping them would leave wrong pixels on the
// window.
void Execute(RegionWindow& window, const RegionActions& actions) {
    using Kind = RegionAction::Kind;
    WindowDc dc(window.dialog);
    for (const RegionAction& action : actions) {
        switch (action.kind) {
            case Kind::InvertRow:
            case Kind::InvertColumn:
                InvertLine(dc.get(), action.rect);
                // GDI gathers calls into batches; flushing brings each inversion to the screen now
                // instead of at some later call.
                GdiFlush();
                window.stats.invertedPixels += Area(action.rect);
                break;
            case Kind::InvertBand:
                InvertBandOutline(window, dc.get(), action.band);
                GdiFlush();
                window.stats.invertedPixels += BandPixels(action.band);
                break;
            case Kind::InvertFill:
                if (window.combined) InvertRgn(dc.get(), window.combined.get());
                GdiFlush();
                window.stats.invertedPixels += RegionPixels(window.combined.get());
                break;
            case Kind::AddToCombined: {
                unique_hrgn region = MakeRegion(action.region);
                if (!region) break;
                if (!window.combined) {
                    // The first shape becomes the combined region itself; later ones are merged
                    // into it, and overlaps count once.
                    window.combined = std::move(region);
                } else {
                    CombineRgn(window.combined.get(), window.combined.get(), region.get(), RGN_OR);
                }
                break;
            }
            // The fill must have been inverted away before this, since afterwards there is no
            // region left to remove it with.
            case Kind::DeleteCombined: window.combined.reset(); break;
            case Kind::MoveHint:
                window.hintHome = action.point;
                if (window.hint) MoveHint(window, action.point);
                break;
            case Kind::PlaceHint: PlaceHint(window, action.point); break;
            case Kind::UpdateHint: UpdateHint(window, action.point); break;
            case Kind::MoveCursor: window.warps.Move(window.virtualScreen, action.point); break;
            case Kind::Close: CloseWith(window, action.result); break;
        }
    }
}

void Handle(RegionWindow& window, const RegionEvent& event) { Execute(window, HandleRegionEvent(window.selection, event)); }

// Keeps Ctrl and Shift and drops the mouse buttons: 0x9, Ctrl with the left button, becomes 0x8.
// Mouse messages do not report Alt, so its present state is asked for separately.
uint32_t KeyFlags(WPARAM wParam) {
    uint32_t flags = static_cast<uint32_t>(wParam) & (RegionInputFlag::Control | RegionInputFlag::Shift);
    if (GetAsyncKeyState(VK_MENU) & 0x8000) flags |= RegionInputFlag::AltDown;
    return flags;
}

RegionEvent PointerEvent(RegionEvent::Kind kind, WPARAM wParam, LPARAM lParam) {
    RegionEvent event;
    event.kind = kind;
    // The macros keep the sign, so a pointer just left of the window is -1 and not 65535.
    event.point = SelectionPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    event.flags = KeyFlags(wParam);
    return event;
}

// For inputs without a position or modifiers; the point stays at its default, and Enter acts at
// the selection's own pointer.
RegionEvent SimpleEvent(RegionEvent::Kind kind) {
    RegionEvent event;
    event.kind = kind;
    return event;
}

RegionEvent ArrowEvent(ArrowKey key, uint32_t flags) {
    RegionEvent event;
    event.kind = RegionEvent::Kind::Arrow;
    event.key = key;
    event.flags = flags;
    return event;
}

void OnContextMenu(RegionWindow& window, LPARAM lParam) {
    unique_hmenu menu = LoadSelectionMenu(IDM_REGION_MENU);
    // The popup belongs to the loaded menu and is freed with it, so menu has to live until the
    // tracking is over.
    HMENU popup = menu ? GetSubMenu(menu.get(), 0) : nullptr;
    if (!popup) return;
    const uint32_t flags = window.selection.options.RcFlags;
    // Relies on the three shape ids being consecutive and in the order of RegionShape, as does the
    // conversion of the chosen id below.
    CheckMenuRadioItem(popup, StringId::RegionMenuRectangle, StringId::RegionMenuEllipse,
                       StringId::RegionMenuRectangle + static_cast<UINT>(RegionShapeOf(flags)), MF_BYCOMMAND);
    CheckMenuItem(popup, StringId::RegionMenuFixedSize, (flags & RcFlagsBit::FixedSize) ? MF_CHECKED : MF_UNCHECKED);
    CheckMenuItem(popup, StringId::RegionMenuStorePosition, (flags & RcFlagsBit::StorePosition) ? MF_CHECKED : MF_UNCHECKED);
    POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The message gives client coordinates, while the menu is placed in screen coordinates.
    ClientToScreen(window.dialog, &at);
    window.menuOpen = true;
    const UINT chosen = TrackSelectionMenu(window.dialog, popup, at);
    window.menuOpen = false;
    // The system sends WM_SETCURSOR only with pointer activity, so the crosshair is put back here
    // at once.
    SetCursor(CrosshairCursor());
    // The pointer goes back where the selection left it before the command acts on it.
    window.warps.Move(window.virtualScreen, window.selection.pointer);
    RegionEvent event;
    switch (chosen) {
        case StringId::RegionMenuRectangle:
        case StringId::RegionMenuRoundRectangle:
        case StringId::RegionMenuEllipse:
            event.kind = RegionEvent::Kind::ChooseShape;
            // The distance from the first shape id is the shape's number: the ellipse item gives
            // 2.
            event.shape = static_cast<RegionShape>(chosen - StringId::RegionMenuRectangle);
            Handle(window, event);
            break;
        case StringId::RegionMenuFixedSize: Handle(window, SimpleEvent(RegionEvent::Kind::ToggleFixedSize)); break;
        case StringId::RegionMenuStorePosition: Handle(window, SimpleEvent(RegionEvent::Kind::ToggleStorePosition)); break;
        case StringId::RegionMenuAbortSelection: Handle(window, SimpleEvent(RegionEvent::Kind::Abort)); break;
        case StringId::RegionMenuCancelCapture: Handle(window, SimpleEvent(RegionEvent::Kind::Cancel)); break;
        default: break;  // "Dismiss this menu" or nothing chosen
    }
}

// Turns the accelerator commands into selection events. Modifiers are part of the command id, so
// the arrow commands state their flags instead of asking the keyboard.
void OnCommand(RegionWindow& window, UINT id) {
    using K = RegionEvent::Kind;
    constexpr uint32_t kCtrl = RegionInputFlag::Control;
    constexpr uint32_t kAlt = RegionInputFlag::AltDown;
    switch (id) {
        case IDOK:
        case IDK_SPACE: Handle(window, SimpleEvent(K::Enter)); break;
        case IDCANCEL: Handle(window, SimpleEvent(K::Cancel)); break;
        case IDK_LEFT: Handle(window, ArrowEvent(ArrowKey::Left, 0)); break;
        case IDK_RIGHT: Handle(window, ArrowEvent(ArrowKey::Right, 0)); break;
        case IDK_UP: Handle(window, ArrowEvent(ArrowKey::Up, 0)); break;
        case IDK_DOWN: Handle(window, ArrowEvent(ArrowKey::Down, 0)); break;
        case IDK_CTRL_LEFT: Handle(window, ArrowEvent(ArrowKey::Left, kCtrl)); break;
        case IDK_CTRL_RIGHT: Handle(window, ArrowEvent(ArrowKey::Right, kCtrl)); break;
        case IDK_CTRL_UP: Handle(window, ArrowEvent(ArrowKey::Up, kCtrl)); break;
        case IDK_CTRL_DOWN: Handle(window, ArrowEvent(ArrowKey::Down, kCtrl)); break;
        case IDK_ALT_LEFT: Handle(window, ArrowEvent(ArrowKey::Left, kAlt)); break;
        case IDK_ALT_RIGHT: Handle(window, ArrowEvent(ArrowKey::Right, kAlt)); break;
        case IDK_ALT_UP: Handle(window, ArrowEvent(ArrowKey::Up, kAlt)); break;
        case IDK_ALT_DOWN: Handle(window, ArrowEvent(ArrowKey::Down, kAlt)); break;
        // Both flags together move the whole shape by 10 pixels.
        case IDK_CTRL_ALT_LEFT: Handle(window, ArrowEvent(ArrowKey::Left, kCtrl | kAlt)); break;
        case IDK_CTRL_ALT_RIGHT: Handle(window, ArrowEvent(ArrowKey::Right, kCtrl | kAlt)); break;
        case IDK_CTRL_ALT_UP: Handle(window, ArrowEvent(ArrowKey::Up, kCtrl | kAlt)); break;
        case IDK_CTRL_ALT_DOWN: Handle(window, ArrowEvent(ArrowKey::Down, kCtrl | kAlt)); break;
        case IDK_BACKSPACE:
        case IDK_DELETE: Handle(window, SimpleEvent(K::Abort)); break;
        case IDK_F1: Handle(window, SimpleEvent(K::ToggleHint)); break;
        default: break;
    }
}

INT_PTR OnInitDialog(HWND dialog, RegionWindow* window) {
    // Stored before anything else, since the calls below send messages to this dialog whose
    // handling needs the record.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(window));
    window->dialog = dialog;
    SetActiveSelectionWindow(dialog);
    SetWindowTextW(dialog, GetText(StringId::ModeRegion).c_str());
    // Keeps painting and inversions on this window out of its child windows, so the crosshair does
    // not run across the hint.
    SetWindowLongPtrW(dialog, GWL_STYLE, GetWindowLongPtrW(dialog, GWL_STYLE) | WS_CLIPCHILDREN);
    window->keys.Install(dialog);
    const RECT& v = window->virtualScreen;
    SetWindowPos(dialog, HWND_TOPMOST, v.left, v.top, v.right - v.left, v.bottom - v.top, SWP_SHOWWINDOW);
    TakeSelectionInput(dialog);
    // The pointer may not move before the first input; it shows the mode's cursor at once.
    SetCursor(CrosshairCursor());

    POINT cursor = {};
    GetCursorPos(&cursor);
    const int primaryWidth = GetSystemMetrics(SM_CXSCREEN);
    const int primaryHeight = GetSystemMetrics(SM_CYSCREEN);
    // The primary screen starts at 0,0 on the screen, so with a virtual screen from -1920 it
    // begins at 1920 in selection coordinates.
    const ScreenRect primary = MoveRect(ScreenRect{0, 0, primaryWidth, primaryHeight}, -v.left, -v.top);
    // A copy for the monitor lookup, which the selection keeps and calls long after this function
    // has returned.
    const RECT virtualScreen = v;
    // Runs after the window is in place, because the returned actions already move the pointer and
    // place the hint over it.
    Execute(*window, BeginRegionSelection(window->selection, window->startOptions, v.right - v.left, v.bottom - v.top,
                                          primary, ToSelection(v, cursor),
                                          [virtualScreen](SelectionPoint point) { return MonitorAt(virtualScreen, point); }));
    // Posted rather than called, so the update runs from the message loop once this handler is
    // done.
    PostMessageW(dialog, kFirstUpdate, 0, 0);
    // TRUE would let the dialog manager move the focus that TakeSelectionInput has just set.
    return FALSE;
}

void OnFirstUpdate(RegionWindow& window) {
    // A real mouse move may have come first and drawn the crosshair, or a press may have set the
    // corner. A further move would then be one the user never made, and after a press it would
    // already show the rubber band.
    if (window.selection.state != RegionState::Start && window.selection.state != RegionState::FixedBoxPending) return;
    RegionEvent event;
    event.kind = RegionEvent::Kind::Move;
    event.point = window.selection.pointer;
    event.flags = KeyFlags(0);
    Handle(window, event);
}

void OnDestroy(RegionWindow& window) {
    window.keys.Remove();
    // Cleared only if it still names this dialog, so a selection that has registered itself since
    // is left alone.
    if (ActiveSelectionWindow() == window.dialog) SetActiveSelectionWindow(nullptr);
    if (window.hint) DestroyWindow(window.hint);
    window.hint = nullptr;
}

INT_PTR CALLBACK RegionDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam carries the record given when the dialog was created; later messages find it through
    // WindowOf.
    if (message == WM_INITDIALOG) return OnInitDialog(dialog, reinterpret_cast<RegionWindow*>(lParam));
    RegionWindow* window = WindowOf(dialog);
    if (!window) return FALSE;
    switch (message) {
        case kFirstUpdate: OnFirstUpdate(*window); return TRUE;
        case WM_MOUSEMOVE:
            // Reports of the place the pointer was moved away from are dropped here; presses are
            // taken as they come.
            if (!window->warps.Stale(SelectionPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
                Handle(*window, PointerEvent(RegionEvent::Kind::Move, wParam, lParam));
            }
            return TRUE;
        case WM_LBUTTONDOWN: Handle(*window, PointerEvent(RegionEvent::Kind::LeftPress, wParam, lParam)); return TRUE;
        case WM_MBUTTONDOWN: Handle(*window, PointerEvent(RegionEvent::Kind::MiddlePress, wParam, lParam)); return TRUE;
        case WM_RBUTTONUP: OnContextMenu(*window, lParam); return TRUE;
        case WM_COMMAND: OnCommand(*window, LOWORD(wParam)); return TRUE;
        case WM_SETCURSOR:
            // Leaves the cursor to the system while the menu is open, so the menu does not show
            // the crosshair.
            if (window->menuOpen) return FALSE;
            SetCursor(CrosshairCursor());
            // A dialog procedure's own return value only says that the message was handled; this
            // is the answer the system gets, and it ends further cursor handling.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        case WM_ERASEBKGND:
            // The paint function draws everything; erasing first would only flicker.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        case WM_PAINT:
        case WM_PRINTCLIENT:
            HandlePaintMessage(dialog, message, wParam,
                               [window](HDC dc, const RECT& area) { PaintRegionWindow(*window, dc, area); });
            return TRUE;
        case WM_DESTROY: OnDestroy(*window); return TRUE;
        default: return FALSE;
    }
}

// Has to run before the dialog is created, because WM_INITDIALOG reads all three.
void PrepareWindow(RegionWindow& window, HDC frozen, const RECT& virtualScreen, const RegionOptions& options) {
    window.frozen = frozen;
    window.virtualScreen = virtualScreen;
    window.startOptions = options;
}

// The selection works on this copy; the settings change only when OptionsToSettings writes it
// back, so the two must cover the same fields.
RegionOptions OptionsFromSettings() {
    RegionOptions options;
    options.RcFlags = g_settings.RcFlags;
    options.RcPosX = g_settings.RcPosX;
    options.RcPosY = g_settings.RcPosY;
    options.RcSizeX = g_settings.RcSizeX;
    options.RcSizeY = g_settings.RcSizeY;
    return options;
}

void OptionsToSettings(const RegionOptions& options) {
    g_settings.RcFlags = options.RcFlags;
    g_settings.RcPosX = options.RcPosX;
    g_settings.RcPosY = options.RcPosY;
    g_settings.RcSizeX = options.RcSizeX;
    g_settings.RcSizeY = options.RcSizeY;
}

std::wstring DesktopClassName() {
    wchar_t buffer[kCaptureNameCapacity] = {};
    const int length = GetClassNameW(GetDesktopWindow(), buffer, kCaptureNameCapacity);
    // A failed call gives length 0 and so an empty name.
    return std::wstring(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

}  // namespace

bool CaptureRegion(CaptureResult& result) {
    // Declared before window and therefore destroyed after it, as the record holds this copy's DC.
    FrozenScreen frozen;
    RegionWindow window;
    {
        // The lock ends with this block, before the dialog opens: nothing could be drawn on the
        // desktop while it is held.
        DesktopUpdateLock lock;
        frozen.ReadCursor();
        if (!frozen.Freeze()) return false;
        if (g_settings.Flags & FlagsBit::IncludeCursor) frozen.DrawCursor();
        PrepareWindow(window, frozen.dc(), frozen.virtualScreen(), OptionsFromSettings());
    }
    const INT_PTR chosen = DialogBoxParamW(ProgramModule(), MAKEINTRESOURCEW(IDD_REGION_SELECTION), nullptr,
                                           RegionDialogProc, reinterpret_cast<LPARAM>(&window));
    // The stored size and position follow the selection, also when it was cancelled.
    StoreRegionOptions(window.selection);
    // If the dialog was never created, the selection still holds default options, and writing
    // those would wipe the user's stored ones.
    if (window.dialog) OptionsToSettings(window.selection.options);
    if (chosen != 1) return false;

    // The cursor goes into the result separately, so the pixels it covered come back first;
    // otherwise it would appear in the picture as well.
    frozen.RestoreUnderCursor();
    RECT rect = {};
    unique_hrgn shape;
    if (window.combined && GetRgnBox(window.combined.get(), &rect) != ERROR) {
        // The shape is moved to the bitmap's own origin. A region with bounds 300,200 to 500,350
        // shifts by -300,-200 and lies over a 200 x 150 bitmap.
        shape = MoveRegion(window.combined.get(), -rect.left, -rect.top);
    } else {
        // Without added shapes the plain rectangle is taken; shape stays null and Cut copies all
        // of it.
        const ScreenRect corners = CornerCaptureRect(window.selection);
        rect = RECT{corners.left, corners.top, corners.right, corners.bottom};
    }
    // Corners with nothing between them on the frozen copy count as no capture.
    if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1) return false;
    unique_hbitmap bitmap = frozen.Cut(rect, shape.get(), result.fillColor);
    if (!bitmap) return false;

    // The result is filled only after the last step that can fail, so a false return leaves it as
    // the caller passed it.
    result.imageBitmap = std::move(bitmap);
    result.shape = std::move(shape);
    const RECT& v = frozen.virtualScreen();
    // rect is in selection coordinates; adding the virtual screen's corner gives the screen
    // position the cursor is measured from.
    FillResultCursor(result, frozen, POINT{v.left + rect.left, v.top + rect.top});
    result.title = GetText(StringId::ModeRegion);
    result.className = DesktopClassName();
    return true;
}

// The modeless variant: it returns at once, and the caller must keep the frozen DC valid until the
// window is closed. An earlier window is closed first, as there is one record for all.
HWND OpenRegionSelectionWindow(HDC frozen, const RECT& virtualScreen, const RegionOptions& options) {
    CloseRegionSelectionWindow();
    g_modeless = std::make_unique<RegionWindow>();
    // Set before the window exists, so a Close action never calls EndDialog on a modeless dialog.
    g_modeless->modal = false;
    PrepareWindow(*g_modeless, frozen, virtualScreen, options);
    HWND dialog = CreateDialogParamW(ProgramModule(), MAKEINTRESOURCEW(IDD_REGION_SELECTION), nullptr, RegionDialogProc,
                                     reinterpret_cast<LPARAM>(g_modeless.get()));
    if (!dialog) g_modeless.reset();
    return dialog;
}

void CloseRegionSelectionWindow() {
    if (!g_modeless) return;
    // The window goes before its record, because WM_DESTROY still uses it to remove the keys and
    // the hint. Options changed here are not written to the settings.
    if (g_modeless->dialog) DestroyWindow(g_modeless->dialog);
    g_modeless.reset();
}

// The pointer belongs to the open window's record and is invalid once that is closed or replaced.
const RegionSelection* OpenRegionSelection() { return g_modeless ? &g_modeless->selection : nullptr; }

// -1 means either that no window is open or that its selection has not ended yet.
int OpenRegionSelectionResult() { return g_modeless ? g_modeless->result : -1; }

SelectionDrawStats* OpenRegionDrawStats() { return g_modeless ? &g_modeless->stats : nullptr; }

HWND OpenRegionHintWindow() { return g_modeless ? g_modeless->hint : nullptr; }
