/*
 * Runs the program's modal about dialog. ShowAboutBox keeps an AboutBoxState in its own frame and
 * passes its address as the dialog parameter; WM_INITDIALOG stores it in DWLP_USER, where the
 * later handlers read it back. The links are child controls given an underlined font, a text
 * colour and a hand cursor, and a click opens an address or sends a command to the owner.
 * g_openAboutBox holds the window from WM_INITDIALOG to WM_DESTROY, which is what OpenAboutBox
 * reports.
 */
#include "app/about_box_win.h"

#include <shellapi.h>

#include <string>

#include "base/process.h"
#include "base/system_helpers_win.h"
#include "base/win32_handles.h"
#include "controls/custom_controls_win.h"
#include "resources/about_box_ids.h"
#include "resources/command_ids.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/vendor_addresses.h"

namespace {

// Added to a control's id to get the id of its translated text; the update link gets its text this
// way.
constexpr unsigned kControlTextOffset = 20000;
// The version line is the program's name and build, not a translated text.
constexpr wchar_t kVersionLine[] = L"Vistrel v3.5.5 - Mar  1 2011 ";
constexpr int kIconSize = 48;
constexpr int kTitleFontGrowth = 6;
constexpr COLORREF kLinkGreyOnBlackText = RGB(0x74, 0x74, 0x74);

// Font, colour, cursor and clicks all go by this list. A new link also needs its text in SetTexts
// and a case in OnLinkClicked.
constexpr int kLinks[] = {IDC_ABOUT_WEB_SITE, IDC_ABOUT_SUPPORT, IDC_ABOUT_CHECK_FOR_UPDATES};

// Everything the box owns while it is open; lives in ShowAboutBox's frame.
struct AboutBoxState {
    HWND owner = nullptr;
    // The controls use the icon and fonts without owning them, so these must live until the dialog
    // is gone.
    unique_hicon icon;
    unique_hfont titleFont;
    unique_hfont linkFont;
    // Kept for WM_CTLCOLORSTATIC and worked out again on WM_SYSCOLORCHANGE.
    COLORREF linkColor = 0;
};

// The one about box while it is open.
HWND g_openAboutBox = nullptr;

// Null until OnInitDialog has stored the pointer. Some messages reach a dialog before
// WM_INITDIALOG, so handlers test the result.
AboutBoxState* StateOf(HWND dialog) { return reinterpret_cast<AboutBoxState*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

bool IsLink(int id) {
    for (int link : kLinks) {
        if (link == id) return true;
    }
    return false;
}

// A copy of base (the default GUI font when there is none) enlarged by growth, keeping the
// sign of its height, optionally bold and underlined.
unique_hfont DerivedFont(HFONT base, int growth, bool bold, bool underline) {
    LOGFONTW font = {};
    if (!base || !GetObjectW(base, sizeof(font), &font)) {
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    }
    // A negative lfHeight is a character height and a positive one a cell height, so growth moves
    // away from zero: with 6, -11 becomes -17 and 13 becomes 19.
    if (growth != 0) font.lfHeight = font.lfHeight < 0 ? font.lfHeight - growth : font.lfHeight + growth;
    if (bold) font.lfWeight = FW_BOLD;
    // Underline is set either way, while bold false keeps the weight of the base font.
    font.lfUnderline = underline ? TRUE : FALSE;
    return unique_hfont(CreateFontIndirectW(&font));
}

// The links look like the program's link labels: grey and underlined.
COLORREF LinkColor() {
    // The fixed grey goes with black window text; under any other colour scheme the system's own
    // grey is used.
    return GetSysColor(COLOR_WINDOWTEXT) == RGB(0, 0, 0) ? kLinkGreyOnBlackText : GetSysColor(COLOR_GRAYTEXT);
}

void SetTexts(HWND dialog) {
    SetWindowTextW(dialog, GetText(StringId::AboutTitle).c_str());
    SetDlgItemTextW(dialog, IDC_ABOUT_VERSION, kVersionLine);
    SetDlgItemTextW(dialog, IDC_ABOUT_WEB_SITE, kVendorHomePageText);
    SetDlgItemTextW(dialog, IDC_ABOUT_SUPPORT, kVendorSupportText);
    SetDlgItemTextW(dialog, IDC_ABOUT_CHECK_FOR_UPDATES,
                    GetText(kControlTextOffset + IDC_ABOUT_CHECK_FOR_UPDATES).c_str());
    SetDlgItemTextW(dialog, IDOK, GetText(StringId::AboutOk).c_str());
}

void DecorateLinks(HWND dialog, AboutBoxState& state) {
    state.linkColor = LinkColor();
    for (int link : kLinks) {
        SendDlgItemMessageW(dialog, link, WM_SETFONT, reinterpret_cast<WPARAM>(state.linkFont.get()), FALSE);
    }
}

INT_PTR OnInitDialog(HWND dialog, AboutBoxState* state) {
    // Stored first, because the messages sent below can make the controls ask for their colours,
    // which needs the state.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    g_openAboutBox = dialog;
    // Null when the dialog uses the system font; DerivedFont then starts from the default GUI
    // font.
    const auto dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    state->titleFont = DerivedFont(dialogFont, kTitleFontGrowth, true, false);
    state->linkFont = DerivedFont(dialogFont, 0, false, true);
    SendDlgItemMessageW(dialog, IDC_ABOUT_VERSION, WM_SETFONT, reinterpret_cast<WPARAM>(state->titleFont.get()), FALSE);
    DecorateLinks(dialog, *state);

    // Loaded without LR_SHARED, so the handle is the program's to destroy, which state->icon does.
    state->icon.reset(static_cast<HICON>(
        LoadImageW(ProgramModule(), MAKEINTRESOURCEW(IDI_VISTREL), IMAGE_ICON, kIconSize, kIconSize, LR_DEFAULTCOLOR)));
    const HWND icon = GetDlgItem(dialog, IDC_ABOUT_ICON);
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(state->icon.get()), 0);
    // Only the size changes: SWP_NOMOVE makes the zero coordinates ignored.
    SetWindowPos(icon, nullptr, 0, 0, kIconSize, kIconSize, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    SetTexts(dialog);
    CenterWindow(dialog, state->owner);
    // TRUE lets the system give the focus to the first control that takes it.
    return TRUE;
}

void OnLinkClicked(HWND dialog, int id) {
    const AboutBoxState* state = StateOf(dialog);
    switch (id) {
    case IDC_ABOUT_WEB_SITE: ShellExecuteW(dialog, L"open", kVendorHomePage, nullptr, nullptr, SW_SHOWNORMAL); break;
    case IDC_ABOUT_SUPPORT: ShellExecuteW(dialog, L"open", kVendorSupportMail, nullptr, nullptr, SW_SHOWNORMAL); break;
    case IDC_ABOUT_CHECK_FOR_UPDATES:
        if (state && state->owner) {
            // Sent, not posted: the box is still open while the owner handles the command, so
            // OpenAboutBox returns it during that time. A sent message also reaches an owner
            // disabled by the modal dialog.
            SendMessageW(state->owner, WM_COMMAND, MAKEWPARAM(CommandId::CheckForUpdates, 0), 0);
        }
        break;
    default: break;
    }
}

void OnCommand(HWND dialog, int id, UINT code) {
    // Esc and the close box arrive as IDCANCEL. EndDialog only marks the dialog as finished;
    // DialogBoxParamW returns afterwards.
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id);
        return;
    }
    // A plain notifying static reports a click; a link label reports its own notification.
    if (IsLink(id) && (code == STN_CLICKED || code == kLinkClicked)) OnLinkClicked(dialog, id);
}

INT_PTR OnControlColor(HWND dialog, HDC dc, HWND control) {
    const AboutBoxState* state = StateOf(dialog);
    if (!state || !IsLink(GetDlgCtrlID(control))) return FALSE;
    SetTextColor(dc, state->linkColor);
    SetBkMode(dc, TRANSPARENT);
    // For this message the dialog procedure returns the brush itself, not through DWLP_MSGRESULT.
    // The brush belongs to the system and must not be deleted.
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
}

// The hand over the links, as over any link.
bool OnSetCursor(HWND dialog, HWND under) {
    if (!under || under == dialog || !IsLink(GetDlgCtrlID(under))) return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    // The result goes through DWLP_MSGRESULT and counts because the procedure returns TRUE;
    // otherwise default handling would set the cursor again.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
    return true;
}

INT_PTR CALLBACK AboutBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, reinterpret_cast<AboutBoxState*>(lParam));
    case WM_COMMAND: OnCommand(dialog, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_CTLCOLORSTATIC:
        return OnControlColor(dialog, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR: return OnSetCursor(dialog, reinterpret_cast<HWND>(wParam)) ? TRUE : FALSE;
    case WM_SYSCOLORCHANGE:
        if (AboutBoxState* state = StateOf(dialog)) state->linkColor = LinkColor();
        return FALSE;
    case WM_DESTROY:
        if (g_openAboutBox == dialog) g_openAboutBox = nullptr;
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

// The state can live on the stack because DialogBoxParamW returns only after the dialog has
// closed.
void ShowAboutBox(HWND owner) {
    AboutBoxState state;
    state.owner = owner;
    ModalScope modal;
    DialogBoxParamW(ProgramModule(), MAKEINTRESOURCEW(IDD_ABOUT), owner, AboutBoxProc, reinterpret_cast<LPARAM>(&state));
    g_openAboutBox = nullptr;
}

HWND OpenAboutBox() { return g_openAboutBox; }
