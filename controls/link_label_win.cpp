// A static control that looks and acts like a hyperlink: an underlined text in its own
// colour, the hand cursor, a click (or Space when it can take the focus) sent to the parent
// as WM_COMMAND kLinkClicked, and a size that follows its text.
#include <windows.h>
#include <windowsx.h>

#include <string>

#include "base/visual_styles_win.h"
#include "base/win32_handles.h"
#include "controls/control_metrics.h"
#include "controls/custom_controls_win.h"

namespace {

// The label's user data, freed with its font when the label goes.
struct LinkLabel {
    WNDPROC previous = nullptr;
    HCURSOR cursor = nullptr;
    unique_hfont font;  // underlined copy of the control's font
    COLORREF normal = 0;
    COLORREF alternative = 0;
    LinkPress press;
    uint32_t flags = LinkLabelFlag::SizeToText;
};

// Links look like grey text; on a black window text a fixed mid grey keeps them apart.
constexpr COLORREF kGreyOnBlackText = 0x747474;

LRESULT CALLBACK LinkLabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam);

LinkLabel* LabelRecord(HWND label) {
    if (!label || !IsWindow(label)) return nullptr;
    if (GetWindowLongPtrW(label, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(LinkLabelProc)) return nullptr;
    return reinterpret_cast<LinkLabel*>(GetWindowLongPtrW(label, GWLP_USERDATA));
}

bool Focusable(const LinkLabel& record) { return (record.flags & LinkLabelFlag::Focusable) != 0; }

UINT TextFormat(uint32_t flags) {
    UINT format = DT_SINGLELINE | DT_NOPREFIX;
    if (flags & LinkLabelFlag::RightAligned) {
        format |= DT_RIGHT;
    } else if (flags & LinkLabelFlag::Centered) {
        format |= DT_CENTER;
    }
    if (flags & LinkLabelFlag::VerticallyCentered) {
        format |= DT_VCENTER;
    } else if (flags & LinkLabelFlag::BottomAligned) {
        format |= DT_BOTTOM;
    }
    return format;
}

std::wstring TextOf(HWND label) {
    const int length = GetWindowTextLengthW(label);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int copied = GetWindowTextW(label, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

unique_hfont UnderlinedCopy(HFONT font) {
    if (!font) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    LOGFONTW description = {};
    if (!GetObjectW(font, sizeof(description), &description)) return unique_hfont();
    description.lfUnderline = TRUE;
    return unique_hfont(CreateFontIndirectW(&description));
}

void SizeToText(HWND label, const LinkLabel& record) {
    if (!(record.flags & LinkLabelFlag::SizeToText)) return;
    const std::wstring text = TextOf(label);
    RECT box = {0, 0, 32767, 32767};
    {
        WindowDc dc(label);
        if (!dc) return;
        SelectGuard selectFont(dc.get(), record.font.get());
        DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &box, TextFormat(record.flags) | DT_CALCRECT);
    }
    const ControlSize size = LinkLabelSize({box.right - box.left, box.bottom - box.top}, record.flags);
    // The size asked for is the client area's; a frame, if any, comes on top.
    RECT window = {};
    RECT client = {};
    GetWindowRect(label, &window);
    GetClientRect(label, &client);
    const int frameWidth = (window.right - window.left) - client.right;
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    SetWindowPos(label, nullptr, 0, 0, size.width + frameWidth, size.height + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Refresh(HWND label, const LinkLabel& record) {
    SizeToText(label, record);
    InvalidateRect(label, nullptr, TRUE);
}

void Paint(HWND label, const LinkLabel& record, HDC dc) {
    RECT client = {};
    GetClientRect(label, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (g_visualStyles.button && g_visualStyles.DrawThemeParentBackground) {
        g_visualStyles.DrawThemeParentBackground(label, dc, &client);
    }
    RECT textArea = client;
    if (Focusable(record) && GetFocus() == label) {
        DrawFocusRect(dc, &client);
        InflateRect(&textArea, -1, -1);
    }
    const std::wstring text = TextOf(label);
    SelectGuard selectFont(dc, record.font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, (record.flags & LinkLabelFlag::AlternativeColor) ? record.alternative : record.normal);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textArea, TextFormat(record.flags));
}

void SendClick(HWND label) {
    if (HWND parent = GetParent(label)) {
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(label), kLinkClicked), reinterpret_cast<LPARAM>(label));
    }
}

void OnLeftButtonDown(HWND label, LinkLabel& record) {
    if (Focusable(record)) SetFocus(label);
    SetCapture(label);
    record.press.ButtonDown();
}

void OnLeftButtonUp(HWND label, LinkLabel& record, POINT pointer) {
    RECT client = {};
    GetClientRect(label, &client);
    const bool click = record.press.ButtonUp(PtInRect(&client, pointer) != FALSE);
    if (GetCapture() == label) ReleaseCapture();
    // Sent last: the parent may do anything with the label, even destroy it.
    if (click) SendClick(label);
}

LRESULT CALLBACK LinkLabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* record = reinterpret_cast<LinkLabel*>(GetWindowLongPtrW(label, GWLP_USERDATA));
    if (!record) return DefWindowProcW(label, message, wParam, lParam);
    if (HandlePaintMessage(label, message, wParam, [&](HDC dc, const RECT&) { Paint(label, *record, dc); })) return 0;
    switch (message) {
    case WM_ERASEBKGND: return TRUE;  // the painting covers everything
    case WM_SETTEXT: {
        const LRESULT result = CallWindowProcW(record->previous, label, message, wParam, lParam);
        Refresh(label, *record);
        return result;
    }
    case WM_SETFONT: {
        const LRESULT result = CallWindowProcW(record->previous, label, message, wParam, lParam);
        record->font = UnderlinedCopy(reinterpret_cast<HFONT>(wParam));
        Refresh(label, *record);
        return result;
    }
    case WM_SETCURSOR: SetCursor(record->cursor); return TRUE;
    case WM_NCHITTEST: return HTCLIENT;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnLeftButtonDown(label, *record); return 0;
    case WM_LBUTTONUP: OnLeftButtonUp(label, *record, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != label) record->press.Cancel();
        return 0;
    case WM_GETDLGCODE: {
        const LRESULT code = CallWindowProcW(record->previous, label, message, wParam, lParam);
        return Focusable(*record) ? code | DLGC_WANTCHARS : code;
    }
    case WM_CHAR:
        if (Focusable(*record) && wParam == L' ') {
            SendClick(label);
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(label, nullptr, TRUE); break;
    case WM_NCDESTROY: {
        const WNDPROC previous = record->previous;
        SetWindowLongPtrW(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        SetWindowLongPtrW(label, GWLP_USERDATA, 0);
        delete record;
        return CallWindowProcW(previous, label, message, wParam, lParam);
    }
    default: break;
    }
    return CallWindowProcW(record->previous, label, message, wParam, lParam);
}

void SetStyleBits(HWND window, int index, LONG_PTR add, LONG_PTR remove) {
    const LONG_PTR old = GetWindowLongPtrW(window, index);
    const LONG_PTR now = (old & ~remove) | add;
    if (now != old) SetWindowLongPtrW(window, index, now);
}

}  // namespace

bool MakeLinkLabel(HWND label) {
    if (!label || !IsWindow(label)) return false;
    LinkLabel* record = LabelRecord(label);
    if (!record) {
        record = new LinkLabel;
        record->previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(label, GWLP_WNDPROC));
        SetWindowLongPtrW(label, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
        SetWindowLongPtrW(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LinkLabelProc));
    }
    record->cursor = LoadCursorW(nullptr, IDC_HAND);
    if (!record->cursor) record->cursor = LoadCursorW(nullptr, IDC_ARROW);
    const COLORREF color = GetSysColor(COLOR_WINDOWTEXT) == 0 ? kGreyOnBlackText : GetSysColor(COLOR_GRAYTEXT);
    record->normal = color;
    record->alternative = color;
    record->flags = LinkLabelFlag::SizeToText;
    record->press.Cancel();
    record->font = UnderlinedCopy(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SetStyleBits(label, GWL_STYLE, SS_NOTIFY, WS_BORDER | WS_TABSTOP);
    SetStyleBits(label, GWL_EXSTYLE, 0, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
    SetWindowPos(label, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Refresh(label, *record);
    return true;
}

void SetLinkLabelFlags(HWND label, uint32_t flags) {
    LinkLabel* record = LabelRecord(label);
    if (!record) return;
    record->flags = flags;
    const bool focusable = Focusable(*record);
    SetStyleBits(label, GWL_STYLE, focusable ? WS_TABSTOP : 0, focusable ? 0 : WS_TABSTOP);
    Refresh(label, *record);
}

void SetLinkLabelColors(HWND label, COLORREF normal, COLORREF alternative) {
    LinkLabel* record = LabelRecord(label);
    if (!record) return;
    record->normal = normal;
    record->alternative = alternative;
    InvalidateRect(label, nullptr, TRUE);
}
