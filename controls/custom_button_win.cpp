// The owner-drawn buttons: icon buttons (with an optional drop-down part), colour swatches,
// angle dials and screen colour pickers. Each is an ordinary push button of a dialog
// template given the owner-draw style and a subclass procedure; the parent's WM_DRAWITEM
// hands the drawing to DrawCustomButton.
#include <windows.h>
#include <commdlg.h>
#include <uxtheme.h>
#include <vssym32.h>
#include <windowsx.h>

#include <string>
#include <vector>

#include "base/process.h"
#include "base/system_helpers_win.h"
#include "base/visual_styles_win.h"
#include "base/win32_handles.h"
#include "controls/custom_button_layout.h"
#include "controls/custom_controls_win.h"
#include "controls/supersampling.h"
#include "imaging/drawing_library_win.h"

using namespace Gdiplus::DllExports;

namespace {

namespace Flag = CustomButtonFlag;
// The record's flag word goes to the layout functions unchanged, so a bit that differed between
// the two lists would silently select another look or size.
static_assert(Flag::IconSizeMask == ButtonLayoutFlag::IconSizeMask && Flag::ToolbarLook == ButtonLayoutFlag::ToolbarLook &&
              Flag::DropDown == ButtonLayoutFlag::DropDown && Flag::DrawArrow == ButtonLayoutFlag::DrawArrow &&
              Flag::NoIcon == ButtonLayoutFlag::NoIcon &&
              Flag::ArrowIsWholeButton == ButtonLayoutFlag::ArrowIsWholeButton &&
              Flag::CenterText == ButtonLayoutFlag::CenterText && Flag::DropDownOpen == ButtonLayoutFlag::DropDownOpen &&
              Flag::Pressed == ButtonLayoutFlag::Pressed && Flag::Hot == ButtonLayoutFlag::Hot,
              "the layout reads the same flag bits");

constexpr int kPickerCursorId = 213;
constexpr int kColorPickerIconId = 212;
// In the layout's bits, the low byte 0x10 asks for a 16-pixel icon and 0x2000 is
// ArrowIsWholeButton. Neither DropDown nor DrawArrow is set, so no arrow is drawn.
constexpr uint32_t kColorPickerFlags = 0x2010;
constexpr Gdiplus::ARGB kDialFace = 0xFFEEEEEE;
constexpr Gdiplus::ARGB kDialPie = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kDialLine = 0xFF000000;
constexpr int kMaxButtonText = 256;
// Samples per pixel in each direction, so the off-screen dial has 16 times as many pixels as the
// button.
constexpr int kDialSupersampling = 4;

// The button's user data, freed with its icon when the button goes.
struct CustomButton {
    CustomButtonKind kind = CustomButtonKind::Icon;
    unique_hicon icon;
    uint32_t value = 0;  // swatch: colour; dial: angle
    // Holds both the fixed choices made at attach time and the passing Hot, Pressed and
    // DropDownOpen bits that the mouse handlers set and clear.
    uint32_t flags = 0;
    WNDPROC previous = nullptr;  // the button's own procedure, which gets what is not ours
};

// One set of custom colours for every colour dialog the process opens.
COLORREF g_customColors[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                               0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

// Declared early because ButtonRecord recognises a button by this procedure's address.
LRESULT CALLBACK CustomButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);

// The record of one of our buttons; null for any other window.
CustomButton* ButtonRecord(HWND button) {
    if (!button || !IsWindow(button)) return nullptr;
    // Other windows may keep anything in their user data, so it is read as a record only when the
    // window procedure is ours.
    if (GetWindowLongPtrW(button, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(CustomButtonProc)) return nullptr;
    return reinterpret_cast<CustomButton*>(GetWindowLongPtrW(button, GWLP_USERDATA));
}

// value means a colour for a swatch and an angle for a dial, so callers that use it ask for the
// kind they expect and get null for any other.
CustomButton* ButtonOfKind(HWND button, CustomButtonKind kind) {
    CustomButton* record = ButtonRecord(button);
    return record && record->kind == kind ? record : nullptr;
}

// No erase is requested, since each kind paints its full rectangle.
void Repaint(HWND button) { InvalidateRect(button, nullptr, FALSE); }

HCURSOR PickerCursor() {
    static HCURSOR cursor = nullptr;
    // The cursor is kept once loaded; after a failure the next call tries again. LoadCursorW
    // returns shared cursors, which must not be destroyed.
    if (!cursor) cursor = LoadCursorW(ProgramModule(), MAKEINTRESOURCEW(kPickerCursorId));
    // Until the program's own cursor is there, a cross-hair says the same.
    return cursor ? cursor : LoadCursorW(nullptr, IDC_CROSS);
}

// Attaches the record (or reuses the one a button already has) and makes it owner-drawn.
CustomButton* Attach(HWND button, CustomButtonKind kind, uint32_t flags) {
    if (!button || !IsWindow(button)) return nullptr;
    CustomButton* record = ButtonRecord(button);
    // A button that already has a record keeps it, and with it the saved procedure. Saving the
    // procedure again would store CustomButtonProc as its own predecessor and make it call itself
    // without end.
    if (!record) {
        record = new CustomButton;
        record->previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(button, GWLP_WNDPROC));
        if (!record->previous) record->previous = g_visualStyles.standardButtonProc;
        // The record goes in before the procedure is swapped, because CustomButtonProc looks for
        // it with the first message it receives.
        SetWindowLongPtrW(button, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
        SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CustomButtonProc));
    }
    record->kind = kind;
    // The whole word is replaced, which also drops any leftover Hot or Pressed bit. value is not
    // touched here; the swatch and dial functions set it afterwards.
    record->flags = flags;
    record->icon.reset();
    const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
    // The button type is a number in the low bits, not a set of separate flags, so the old type
    // must be cleared before BS_OWNERDRAW is put in.
    SetWindowLongPtrW(button, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
    Repaint(button);
    return record;
}

// Gives the window back its own procedure and frees the record with its icon. The record is gone
// on return, so whatever the caller still needs from it must be copied first.
void Detach(HWND button, CustomButton* record) {
    SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(record->previous));
    SetWindowLongPtrW(button, GWLP_USERDATA, 0);
    delete record;
}

void LoadButtonIcon(CustomButton& record, int iconId) {
    // The old icon goes first, so id 0, the NoIcon flag or a failed load all leave the button
    // without an icon.
    record.icon.reset();
    if (iconId == 0 || (record.flags & Flag::NoIcon)) return;
    // The size comes from the flag word, so the record's flags must be set before this runs.
    const int size = static_cast<int>(record.flags & Flag::IconSizeMask);
    // A missing icon leaves the button without one; the text stays where it would be.
    record.icon.reset(static_cast<HICON>(
        LoadImageW(ProgramModule(), MAKEINTRESOURCEW(iconId), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

void SendToParent(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    // SendMessageW returns only when the parent has handled the message, and the parent's handler
    // may change or destroy the button in that time.
    if (HWND parent = GetParent(button)) SendMessageW(parent, message, wParam, lParam);
}

// --- Messages ------------------------------------------------------------------------------

// Icon buttons light up under the pointer: drop-down buttons always, the others when a
// visual style draws them.
bool TracksHot(const CustomButton& record) {
    if (record.kind != CustomButtonKind::Icon) return false;
    return (record.flags & Flag::DropDown) || g_visualStyles.button;
}

// Shared by press, drag and release. The parent hears of the angle only when the whole-degree
// value changes, so small movements within one degree cause neither a repaint nor a message.
void UpdateDialAngle(HWND button, CustomButton& record, POINT pointer) {
    RECT client = {};
    GetClientRect(button, &client);
    // A client rectangle always starts at (0, 0), so half of right and bottom is the centre.
    const ControlPoint centre = {client.right / 2, client.bottom / 2};
    const int angle = DialAngleFromPointer(centre, {pointer.x, pointer.y});
    if (static_cast<uint32_t>(angle) == record.value) return;
    record.value = static_cast<uint32_t>(angle);
    Repaint(button);
    if (HWND parent = GetParent(button)) {
        // Posted rather than sent: the parent handles it after the current mouse message is done,
        // and reads the button from wParam and the angle from lParam.
        PostMessageW(parent, kAngleChanged, reinterpret_cast<WPARAM>(button), angle);
    }
}

void PickColorAt(HWND button, POINT pointer) {
    // The pointer arrives in client coordinates and may lie far outside the button during a drag;
    // the screen's pixels are addressed in screen coordinates.
    ClientToScreen(button, &pointer);
    WindowDc screen(nullptr);
    if (!screen) return;
    const COLORREF color = GetPixel(screen.get(), pointer.x, pointer.y);
    // Off every monitor there is no colour to report.
    if (color == CLR_INVALID) return;
    SendToParent(button, kColorPicked, reinterpret_cast<WPARAM>(button), static_cast<LPARAM>(color));
}

// True means the cursor is set and the standard handling must not replace it; icon buttons and
// dials return false and get the usual cursor.
bool OnSetCursor(const CustomButton& record) {
    if (record.kind == CustomButtonKind::ColorSwatch) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return true;
    }
    if (record.kind == CustomButtonKind::ColorPicker) {
        // For a picker the Hot bit means that picking is in progress, not that the pointer is over
        // the button.
        SetCursor((record.flags & Flag::Hot) ? PickerCursor() : LoadCursorW(nullptr, IDC_ARROW));
        return true;
    }
    return false;
}

void OnMouseMove(HWND button, CustomButton& record, WPARAM keys, POINT pointer) {
    if (!(record.flags & Flag::Hot)) {
        // A leave request is used up by a single WM_MOUSELEAVE, so it is made again on a move
        // whenever the button is not hot. Without it the button would stay lit after the pointer
        // left.
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, button, 0};
        if (TrackMouseEvent(&track) && TracksHot(record)) {
            record.flags |= Flag::Hot;
            Repaint(button);
        }
    }
    // Dragging needs both the left button down and the capture held here; a press that began in
    // another window does not turn the dial or pick a colour.
    if (!(keys & MK_LBUTTON) || GetCapture() != button) return;
    if (record.kind == CustomButtonKind::AngleDial) UpdateDialAngle(button, record, pointer);
    // Colours are reported on moves only: a press without any movement starts picking but sends no
    // colour.
    if (record.kind == CustomButtonKind::ColorPicker && (record.flags & Flag::Hot)) PickColorAt(button, pointer);
}

// The drop-down part: drawn open while the parent runs its menu inside the notification; no
// click notification ever follows.
void RunDropDown(HWND button, CustomButton& record) {
    // Capture is taken before the parent is told, and OnLeftButtonUp releases it if it is still
    // held when the button comes up.
    SetCapture(button);
    record.flags |= Flag::DropDownOpen | Flag::Pressed;
    // Paints the open state at once, since the next call does not return until the parent has
    // finished its handler.
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    SendToParent(button, kDropDownClicked, static_cast<WPARAM>(GetDlgCtrlID(button)), 1);
    // The parent may have destroyed the button meanwhile.
    CustomButton* still = ButtonRecord(button);
    // From here on only the newly fetched pointer may be used; the record reference passed in may
    // refer to freed memory.
    if (!still) return;
    still->flags &= ~(Flag::DropDownOpen | Flag::Pressed);
    Repaint(button);
}

// True when the press is handled here and the button's own procedure must not see it.
bool OnLeftButtonDown(HWND button, CustomButton& record, POINT pointer) {
    switch (record.kind) {
    case CustomButtonKind::AngleDial:
        SetCapture(button);
        // A press alone already turns the dial to the pointer; no drag is needed.
        UpdateDialAngle(button, record, pointer);
        return true;
    case CustomButtonKind::ColorPicker:
        record.flags |= Flag::Hot;
        SetCapture(button);
        // The cursor is set directly because Windows sends no WM_SETCURSOR while the mouse is
        // captured.
        SetCursor(PickerCursor());
        Repaint(button);
        return true;
    case CustomButtonKind::Icon:
        // Icon buttons without a drop-down leave the press to the standard procedure, which draws
        // it and sends the click notification.
        if (!(record.flags & Flag::DropDown)) return false;
        RunDropDown(button, record);
        return true;
    // Swatches are ordinary buttons for the mouse and report a normal click.
    default: return false;
    }
}

bool OnLeftButtonUp(HWND button, CustomButton& record, POINT pointer) {
    // Read before anything is released, because after ReleaseCapture the answer would be no.
    const bool captured = GetCapture() == button;
    switch (record.kind) {
    case CustomButtonKind::AngleDial:
        if (captured) {
            ReleaseCapture();
            UpdateDialAngle(button, record, pointer);
        }
        return true;
    case CustomButtonKind::ColorPicker:
        if (record.flags & Flag::Hot) {
            // Hot is cleared before the capture is released: ReleaseCapture sends
            // WM_CAPTURECHANGED straight away, and OnCaptureChanged would otherwise treat it as an
            // interrupted pick and repaint as well.
            record.flags &= ~Flag::Hot;
            if (captured) ReleaseCapture();
            // The pointer shows again with the next move.
            SetCursor(nullptr);
            Repaint(button);
        }
        return true;
    case CustomButtonKind::Icon:
        // The same test as for the press, so the standard procedure sees either both halves of a
        // click or neither.
        if (!(record.flags & Flag::DropDown)) return false;
        if (captured) ReleaseCapture();
        return true;
    default: return false;
    }
}

void OnCaptureChanged(HWND button, CustomButton& record, HWND newCapture) {
    // Picking ends when something else takes the mouse (a task switch, a message box).
    if (record.kind == CustomButtonKind::ColorPicker && (record.flags & Flag::Hot) && newCapture != button) {
        record.flags &= ~Flag::Hot;
        Repaint(button);
    }
}

void OnMouseLeave(HWND button, CustomButton& record) {
    // TracksHot keeps pickers out, whose Hot bit must survive the pointer leaving the button while
    // a colour is being picked.
    if (!TracksHot(record) || !(record.flags & Flag::Hot)) return;
    record.flags &= ~Flag::Hot;
    Repaint(button);
}

// The signed macros matter during a drag: 5 pixels left of the button is -5, which LOWORD would
// turn into 65531.
POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Handlers that return true end the message here; everything else goes on to the button's original
// procedure, in some cases with message or wParam changed first.
LRESULT CALLBACK CustomButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* record = reinterpret_cast<CustomButton*>(GetWindowLongPtrW(button, GWLP_USERDATA));
    // Without a record there is no saved procedure to call, so the default window procedure takes
    // the message.
    if (!record) return DefWindowProcW(button, message, wParam, lParam);
    switch (message) {
    case WM_SETCURSOR:
        if (OnSetCursor(*record)) return TRUE;
        break;
    case WM_ERASEBKGND: return TRUE;  // the drawing covers the whole button
    case WM_MOUSEMOVE: OnMouseMove(button, *record, wParam, PointOf(lParam)); break;
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
        // A quick second click is one more press, not a double-click notification.
        if (OnLeftButtonDown(button, *record, PointOf(lParam))) return 0;
        // Only presses that were not handled get here. The standard procedure then sees a plain
        // press, even for the second click of a double-click.
        message = WM_LBUTTONDOWN;
        break;
    case WM_LBUTTONUP:
        if (OnLeftButtonUp(button, *record, PointOf(lParam))) return 0;
        break;
    case WM_CAPTURECHANGED: OnCaptureChanged(button, *record, reinterpret_cast<HWND>(lParam)); break;
    case WM_MOUSELEAVE: OnMouseLeave(button, *record); break;
    case BM_SETSTYLE:
        // The dialog manager moves the default-button look around with BM_SETSTYLE; a button
        // that took the push-button type would stop being drawn by us.
        wParam = (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW;
        break;
    // The last message a window receives, so the record can be freed. The saved procedure is
    // copied out first because Detach deletes the record that holds it, and that procedure still
    // has to see the message.
    case WM_NCDESTROY: {
        const WNDPROC previous = record->previous;
        Detach(button, record);
        return CallWindowProcW(previous, button, message, wParam, lParam);
    }
    default: break;
    }
    return CallWindowProcW(record->previous, button, message, wParam, lParam);
}

// --- Drawing -------------------------------------------------------------------------------

ControlRect ToControlRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

RECT Inset(RECT rect, int by) {
    // InflateRect with negative amounts moves all four edges inwards; rect is a copy, so the
    // caller's rectangle keeps its size.
    InflateRect(&rect, -by, -by);
    return rect;
}

ButtonItemState ItemStateOf(const DRAWITEMSTRUCT& item) {
    ButtonItemState state;
    state.disabled = (item.itemState & ODS_DISABLED) != 0;
    state.selected = (item.itemState & ODS_SELECTED) != 0;
    state.focused = (item.itemState & ODS_FOCUS) != 0;
    state.noFocusRect = (item.itemState & ODS_NOFOCUSRECT) != 0;
    return state;
}

// The width of four horizontal dialog units of the button's dialog, in pixels.
int DialogBaseWidth(HWND button) {
    // Four horizontal units make one average character width of the dialog's font; after mapping,
    // right holds that width in pixels.
    RECT units = {0, 0, 4, 8};
    HWND parent = GetParent(button);
    if (parent && MapDialogRect(parent, &units) && units.right > 0) return units.right;
    // MapDialogRect fails when the parent is not a dialog; the low word of the system's base units
    // is then the width used.
    return LOWORD(GetDialogBaseUnits());
}

void FillWithParentBackground(HWND button, HDC dc, RECT rect) {
    // The plain face colour goes down first, so the area is defined even if no style is active or
    // the theme call draws nothing.
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    if (g_visualStyles.button && g_visualStyles.DrawThemeParentBackground) {
        g_visualStyles.DrawThemeParentBackground(button, dc, &rect);
    }
}

// Tool-bar buttons have no default-button state, so Defaulted falls back to normal.
int ToolbarStateId(StyledState state) {
    switch (state) {
    case StyledState::Hot: return TS_HOT;
    case StyledState::Pressed: return TS_PRESSED;
    case StyledState::Disabled: return TS_DISABLED;
    case StyledState::Defaulted:
    case StyledState::Normal: break;
    }
    return TS_NORMAL;
}

int PushButtonStateId(StyledState state) {
    switch (state) {
    case StyledState::Hot: return PBS_HOT;
    case StyledState::Pressed: return PBS_PRESSED;
    case StyledState::Disabled: return PBS_DISABLED;
    case StyledState::Defaulted: return PBS_DEFAULTED;
    case StyledState::Normal: break;
    }
    return PBS_NORMAL;
}

// How the text of a styled icon button is drawn: through the part its background used,
// except that a disabled tool-bar button borrows the push button's disabled text.
struct StyledText {
    HTHEME theme = nullptr;  // null: the classic look draws the text
    int part = 0;
    int state = 0;
};

void DrawIconButtonBackground(const DRAWITEMSTRUCT& item, const IconButtonLook& look, HTHEME theme, int part,
                              int state) {
    HDC dc = item.hDC;
    RECT rect = item.rcItem;
    if (theme) {
        // Parts with rounded or see-through edges leave some pixels unpainted. Since WM_ERASEBKGND
        // erases nothing, the parent's background must be put there first or old pixels would
        // show.
        if (g_visualStyles.IsThemeBackgroundPartiallyTransparent(theme, part, state)) {
            FillWithParentBackground(item.hwndItem, dc, rect);
        }
        g_visualStyles.DrawThemeBackground(theme, dc, part, state, &rect, nullptr);
        return;
    }
    if (look.toolbarPart) {
        FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
        if (look.classicFrame == ClassicFrame::SunkenEdge) DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
        if (look.classicFrame == ClassicFrame::RaisedEdge) DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
        return;
    }
    if (look.blackFocusFrame) {
        FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The face and its frame move in by one pixel so that they do not paint over the black
        // frame.
        rect = Inset(rect, 1);
    }
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    if (look.classicFrame == ClassicFrame::ShadowFrame) {
        FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        // DrawFrameControl draws both the resting and the hot push frame; the pressed look uses
        // the single shadow line above instead.
        const UINT hot = look.classicFrame == ClassicFrame::PushFrameHot ? DFCS_HOT : 0;
        DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | hot);
    }
}

// offset is the look's content offset, so in the classic look the arrow moves with the text and
// icon when the button is pressed.
void DrawDropDownArrow(const DRAWITEMSTRUCT& item, uint32_t flags, int offset) {
    const ArrowTriangle triangle = ArrowTriangleIn(ArrowArea(ToControlRect(item.rcItem), flags), offset);
    const bool grey = (item.itemState & ODS_DISABLED) || (flags & Flag::GreyArrow);
    const COLORREF color = GetSysColor(grey ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    unique_hbrush brush(CreateSolidBrush(color));
    // The pen has the brush's colour because Polygon outlines with the pen and fills with the
    // brush; a different pen would leave a visible border on so small a shape.
    unique_hpen pen(CreatePen(PS_SOLID, 1, color));
    if (!brush || !pen) return;
    // The guards are declared after the brush and pen and so are destroyed before them; GDI
    // objects should not be deleted while still selected.
    SelectGuard selectBrush(item.hDC, brush.get());
    SelectGuard selectPen(item.hDC, pen.get());
    POINT corners[3];
    for (int i = 0; i < 3; ++i) corners[i] = {triangle.corners[i].x, triangle.corners[i].y};
    Polygon(item.hDC, corners, 3);
}

// Text and icon of an icon button or a colour picker.
void DrawButtonContent(const DRAWITEMSTRUCT& item, const CustomButton& record, int offset, const StyledText& styled) {
    HDC dc = item.hDC;
    const HWND button = item.hwndItem;
    wchar_t text[kMaxButtonText] = {};
    // At most 255 characters and the closing zero fit; a longer caption is cut here before the
    // layout sees it.
    const int length = GetWindowTextW(button, text, kMaxButtonText);
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const int baseWidth = DialogBaseWidth(button);
    const ControlRect rect = ToControlRect(item.rcItem);

    if (length > 0) {
        auto font = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
        // The font must be selected before the layout runs, because the measuring function below
        // uses whatever font the device context holds.
        SelectGuard selectFont(dc, font);
        const auto measure = [dc](std::wstring_view part) {
            RECT box = {};
            // DT_CALCRECT only fills in the box and draws nothing. Without DT_NOPREFIX an
            // ampersand counts as an accelerator mark, as it does when the text is drawn.
            DrawTextW(dc, part.data(), static_cast<int>(part.size()), &box, DT_CALCRECT | DT_SINGLELINE);
            return static_cast<int>(box.right - box.left);
        };
        const ButtonTextLayout layout = LayoutButtonText({text, static_cast<size_t>(length)}, rect, record.flags,
                                                         baseWidth, measure);
        if (layout.draw) {
            const bool hidePrefix = (item.itemState & ODS_NOACCEL) != 0;
            const int shownLength = static_cast<int>(layout.text.size());
            if (styled.theme) {
                // The themed box spans the full height and is centred by DT_VCENTER. offset is
                // left out because it is 0 whenever a theme draws the button.
                RECT box = {layout.x, rect.top, layout.x + layout.width, rect.bottom};
                const DWORD format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | (hidePrefix ? DT_HIDEPREFIX : 0);
                g_visualStyles.DrawThemeText(styled.theme, dc, styled.part, styled.state, layout.text.c_str(), shownLength,
                                             format, 0, &box);
            } else {
                RECT line = {};
                DrawTextW(dc, layout.text.c_str(), shownLength, &line, DT_CALCRECT | DT_SINGLELINE);
                const int height = line.bottom - line.top;
                const int y = rect.top + (rect.height() - height) / 2 + offset;
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
                const UINT state = DST_PREFIXTEXT | (disabled ? DSS_DISABLED : DSS_NORMAL) | (hidePrefix ? DSS_HIDEPREFIX : 0);
                DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(layout.text.c_str()), static_cast<WPARAM>(shownLength),
                           layout.x + offset, y, layout.width, height, state);
            }
        }
    }

    // A disabled button shows no icon, yet its text does not move, because LayoutButtonText
    // reserves the space from the flags and not from the loaded icon.
    if (record.icon && !(record.flags & Flag::NoIcon) && !disabled) {
        const int size = static_cast<int>(record.flags & Flag::IconSizeMask);
        // Any caption moves the icon to the left side, even one for which the layout found no
        // room; only an empty caption centres it.
        const ControlPoint origin = IconOrigin(rect, size, length > 0, baseWidth);
        DrawIconEx(dc, origin.x + offset, origin.y + offset, record.icon.get(), size, size, 0, nullptr, DI_NORMAL);
    }
}

void DrawFocus(HDC dc, const RECT& rect, int inset) {
    const RECT focus = Inset(rect, inset);
    DrawFocusRect(dc, &focus);
}

// Used for swatches, dials and pickers; icon buttons get the same decision from
// ChooseIconButtonLook as a focus inset.
bool ShowsFocus(const DRAWITEMSTRUCT& item) {
    return (item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT);
}

void DrawIconButton(const DRAWITEMSTRUCT& item, const CustomButton& record) {
    const bool toolbarLook = (record.flags & Flag::ToolbarLook) != 0;
    // Tool-bar and push looks depend on separate theme handles, so one can be styled while the
    // other falls back to classic. A null handle selects the classic path throughout.
    const HTHEME theme = toolbarLook ? g_visualStyles.toolbar : g_visualStyles.button;
    const IconButtonLook look = ChooseIconButtonLook(record.flags, ItemStateOf(item), theme != nullptr);
    const int part = toolbarLook ? static_cast<int>(TP_BUTTON) : static_cast<int>(BP_PUSHBUTTON);
    const int state = toolbarLook ? ToolbarStateId(look.styledState) : PushButtonStateId(look.styledState);
    DrawIconButtonBackground(item, look, theme, part, state);
    if (HasDropDownArrow(record.flags)) DrawDropDownArrow(item, record.flags, look.contentOffset);

    StyledText styled;
    if (theme) {
        styled = {theme, part, state};
        // Needs the push-button theme; if that is not open, the text keeps the tool bar's own
        // disabled state.
        if (toolbarLook && look.styledState == StyledState::Disabled && g_visualStyles.button) {
            styled = {g_visualStyles.button, BP_PUSHBUTTON, PBS_DISABLED};
        }
    }
    DrawButtonContent(item, record, look.contentOffset, styled);
    // DrawFocusRect inverts pixels, so it comes last, when background, arrow, text and icon are in
    // place.
    if (look.focusInset > 0) DrawFocus(item.hDC, item.rcItem, look.focusInset);
}

void DrawColorSwatch(const DRAWITEMSTRUCT& item, const CustomButton& record) {
    unique_hbrush fill(CreateSolidBrush(record.value));
    if (fill) FillRect(item.hDC, &item.rcItem, fill.get());
    FrameRect(item.hDC, &item.rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (ShowsFocus(item)) DrawFocus(item.hDC, item.rcItem, g_visualStyles.button ? 3 : 4);
}

// The dial in a picture scale times the button's size; lengths and pen widths are scaled
// here rather than by a world transform, which not every library applies to pens.
void DrawDialPicture(Gdiplus::GpGraphics* graphics, int width, int height, int angle, int scale) {
    GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeHighQuality);
    // A margin of two button pixels leaves room for the rim. At width 40 and scale 4 the disc runs
    // from 8 to 152 in a picture 160 wide, and half of the 8-wide thick pen still fits outside it.
    const int x = 2 * scale;
    const int y = 2 * scale;
    const int w = (width - 4) * scale;
    const int h = (height - 4) * scale;
    // The drawing library sweeps clockwise from the right, while the dial counts
    // counter-clockwise. For an angle of 90 the white pie sweeps 270 degrees and leaves the upper
    // right quarter grey; for 0 the whole disc is white.
    const auto sweep = static_cast<float>(360 - angle);
    Gdiplus::GpSolidFill* face = nullptr;
    Gdiplus::GpSolidFill* pie = nullptr;
    Gdiplus::GpPen* thin = nullptr;
    Gdiplus::GpPen* thick = nullptr;
    // A creation that fails leaves its pointer null, and the matching drawing step below is then
    // skipped while the others go on.
    GdipCreateSolidFill(kDialFace, &face);
    GdipCreateSolidFill(kDialPie, &pie);
    GdipCreatePen1(kDialLine, 1.0f * scale, Gdiplus::UnitPixel, &thin);
    GdipCreatePen1(kDialLine, 2.0f * scale, Gdiplus::UnitPixel, &thick);
    unique_gpbrush faceBrush(face);
    unique_gpbrush pieBrush(pie);
    unique_gppen thinPen(thin);
    unique_gppen thickPen(thick);
    // The order matters: the pie covers part of the grey disc, and the thick rim goes last over
    // the outer ends of the pie's lines.
    if (face) GdipFillEllipseI(graphics, face, x, y, w, h);
    if (pie) GdipFillPieI(graphics, pie, x, y, w, h, 0.0f, sweep);
    if (thin) GdipDrawPieI(graphics, thin, x, y, w, h, 0.0f, sweep);
    if (thick) GdipDrawEllipseI(graphics, thick, x, y, w, h);
    // Waits until all drawing has reached the pixel buffer, which the caller reads directly.
    GdipFlush(graphics, Gdiplus::FlushIntentionSync);
}

// The dial's picture: a light-grey disc, white except for the sector from the right
// counter-clockwise to the angle, drawn smooth into an off-screen image and copied over.
void DrawAngleDial(const DRAWITEMSTRUCT& item, const CustomButton& record) {
    const int width = item.rcItem.right - item.rcItem.left;
    const int height = item.rcItem.bottom - item.rcItem.top;
    // An empty button has nothing to draw, and the image sizes below must be positive.
    if (width <= 0 || height <= 0) return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height stores the top row first, the same row order as the enlarged picture.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    unique_hbitmap image(CreateDIBSection(item.hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    unique_hdc memory(CreateCompatibleDC(item.hDC));
    if (!image || !memory) {
        FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    SelectGuard selectImage(memory.get(), image.get());
    // The image has its own origin, so the rectangle starts at (0, 0) and not at the item's
    // position. This background shows in the corners outside the disc.
    FillWithParentBackground(item.hwndItem, memory.get(), {0, 0, width, height});
    // GDI may still hold the fill in its queue; it must be finished before the image's bits are
    // accessed directly.
    GdiFlush();
    // Drawn larger and averaged down: smooth edges even where the library does not smooth.
    std::vector<uint32_t> large(static_cast<size_t>(width) * height * kDialSupersampling * kDialSupersampling, 0);
    Gdiplus::GpBitmap* created = nullptr;
    // The bitmap draws straight into large, with rows of width * 4 samples of 4 bytes each, so 640
    // bytes for a width of 40. large must outlive it. If creation fails, just the background is
    // copied to the button.
    if (GdipCreateBitmapFromScan0(width * kDialSupersampling, height * kDialSupersampling,
                                  width * kDialSupersampling * 4, PixelFormat32bppARGB,
                                  reinterpret_cast<BYTE*>(large.data()), &created) == Gdiplus::Ok) {
        unique_gpbitmap picture(created);
        {
            // The inner block ends the graphics object before the picture it draws on is released.
            unique_gpgraphics graphics = GraphicsOnPicture(picture.get());
            if (graphics) {
                DrawDialPicture(graphics.get(), width, height, static_cast<int>(record.value), kDialSupersampling);
            }
        }
        // The bitmap is let go before its memory is read, so no drawing object is still using the
        // buffer.
        picture.reset();
        ComposeSupersampled(large.data(), kDialSupersampling, static_cast<uint32_t*>(bits), width, height);
    }
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, memory.get(), 0, 0, SRCCOPY);
    // Around the disc, not across it.
    if (ShowsFocus(item)) DrawFocus(item.hDC, item.rcItem, 0);
}

void DrawColorPicker(const DRAWITEMSTRUCT& item, const CustomButton& record) {
    FillWithParentBackground(item.hwndItem, item.hDC, item.rcItem);
    // Drawn ahead of the content, so the icon or text goes over the focus rectangle where they
    // meet.
    if (ShowsFocus(item)) DrawFocus(item.hDC, item.rcItem, 1);
    // An empty StyledText selects the classic text drawing, even when visual styles are active.
    DrawButtonContent(item, record, 0, StyledText{});
}

}  // namespace

bool MakeIconButton(HWND button, int iconId, uint32_t flags) {
    CustomButton* record = Attach(button, CustomButtonKind::Icon, flags);
    if (!record) return false;
    // Follows Attach because the icon's size and the NoIcon test come from the flags that Attach
    // has just stored.
    LoadButtonIcon(*record, iconId);
    return true;
}

bool MakeColorPicker(HWND button) {
    CustomButton* record = Attach(button, CustomButtonKind::ColorPicker, kColorPickerFlags);
    if (!record) return false;
    LoadButtonIcon(*record, kColorPickerIconId);
    return true;
}

bool MakeColorSwatch(HWND button, COLORREF color) {
    CustomButton* record = Attach(button, CustomButtonKind::ColorSwatch, 0);
    if (!record) return false;
    // The top byte of a COLORREF carries no colour; clearing it lets SetSwatchColor compare values
    // directly.
    record->value = color & 0xFFFFFF;
    return true;
}

bool MakeAngleDial(HWND button) {
    if (!button || !IsWindow(button)) return false;
    RECT rect = {};
    GetWindowRect(button, &rect);
    // GetWindowRect gives screen coordinates, but SetWindowPos places a child in its parent's
    // client coordinates. The rectangle is converted as two points.
    if (HWND parent = GetParent(button)) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    const ControlRect square = SquareDialRect(ToControlRect(rect));
    // A button of 60 by 40 becomes 40 by 40 and moves 10 pixels right, so it stays centred where
    // the template put it.
    SetWindowPos(button, nullptr, square.left, square.top, square.width(), square.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    CustomButton* record = Attach(button, CustomButtonKind::AngleDial, 0);
    if (!record) return false;
    // A reused record may still hold an earlier angle or a swatch's colour.
    record->value = 0;
    return true;
}

// Works for any kind of custom button, though only icon buttons and pickers draw the icon. Id 0
// removes it.
void SetButtonIcon(HWND button, int iconId) {
    CustomButton* record = ButtonRecord(button);
    if (!record) return;
    LoadButtonIcon(*record, iconId);
    Repaint(button);
}

void SetSwatchColor(HWND swatch, COLORREF color) {
    CustomButton* record = ButtonOfKind(swatch, CustomButtonKind::ColorSwatch);
    if (!record) return;
    color &= 0xFFFFFF;
    // Setting the colour it already has causes no repaint.
    if (record->value == color) return;
    record->value = color;
    Repaint(swatch);
}

COLORREF SwatchColor(HWND swatch) {
    const CustomButton* record = ButtonOfKind(swatch, CustomButtonKind::ColorSwatch);
    // A window that is not a swatch gives 0, the same value as a black swatch.
    return record ? record->value : 0;
}

void SetDialAngle(HWND dial, int angle) {
    CustomButton* record = ButtonOfKind(dial, CustomButtonKind::AngleDial);
    if (!record) return;
    // -30 is stored as 0 and 450 as 90. Unlike a change made with the mouse, setting the angle
    // here does not notify the parent.
    const auto normalized = static_cast<uint32_t>(NormalizeDialAngle(angle));
    if (record->value == normalized) return;
    record->value = normalized;
    Repaint(dial);
}

int DialAngle(HWND dial) {
    const CustomButton* record = ButtonOfKind(dial, CustomButtonKind::AngleDial);
    return record ? static_cast<int>(record->value) : 0;
}

namespace {
UINT_PTR CALLBACK CenterOverOwnerHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return 0;
    // With WM_INITDIALOG the colour dialog passes its own CHOOSECOLORW in lParam, from which the
    // owner window is taken. All other messages return 0 and get the dialog's normal handling.
    const auto* choose = reinterpret_cast<const CHOOSECOLORW*>(lParam);
    CenterWindow(dialog, choose ? choose->hwndOwner : nullptr);
    return TRUE;
}
}  // namespace

bool ChooseSwatchColor(HWND owner, HWND swatch) {
    const CustomButton* record = ButtonOfKind(swatch, CustomButtonKind::ColorSwatch);
    if (!record) return false;
    CHOOSECOLORW choose = {};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = owner;
    choose.rgbResult = record->value;
    choose.lpCustColors = g_customColors;
    // CC_RGBINIT makes the dialog open on the swatch's present colour; without it rgbResult would
    // be ignored as input. CC_ENABLEHOOK is needed for the centring hook to be called.
    choose.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK;
    choose.lpfnHook = CenterOverOwnerHook;
    BOOL chosen = FALSE;
    {
        // The scope lasts exactly as long as the dialog and ends before the swatch is updated.
        ModalScope modal;
        chosen = ChooseColorW(&choose);
    }
    // False on cancel as well as on failure; the swatch then keeps its colour.
    if (!chosen) return false;
    // The swatch is looked up again from its handle and not through record, which may be out of
    // date after the dialog has run its message loop.
    SetSwatchColor(swatch, choose.rgbResult);
    return true;
}

// Meant for the parent's WM_DRAWITEM: false says that the item is not one of these buttons and
// nothing was drawn, so the parent can handle it itself.
bool DrawCustomButton(const DRAWITEMSTRUCT& item) {
    if (item.CtlType != ODT_BUTTON) return false;
    const CustomButton* record = ButtonRecord(item.hwndItem);
    if (!record) return false;
    // The drawing functions change the text colour and background mode of a device context that
    // belongs to the caller.
    SavedDc saved(item.hDC);
    switch (record->kind) {
    case CustomButtonKind::Icon: DrawIconButton(item, *record); break;
    case CustomButtonKind::ColorSwatch: DrawColorSwatch(item, *record); break;
    case CustomButtonKind::AngleDial: DrawAngleDial(item, *record); break;
    case CustomButtonKind::ColorPicker: DrawColorPicker(item, *record); break;
    }
    return true;
}
