// The Watermark page: a picture file or a text (with its font) laid over the image, its
// opacity, and where it goes: one of nine places with an offset from the edges.
#include <windows.h>
#include <commdlg.h>

#include <string>

#include "base/process.h"
#include "base/system_helpers_win.h"
#include "base/win32_handles.h"
#include "base/window_messages.h"
#include "output/open_image_win.h"
#include "resources/settings_effect_pages_ids.h"
#include "settings/language.h"
#include "settings_ui/page_field_rules.h"
#include "settings_ui/page_fields_win.h"
#include "settings_ui/settings_page_helpers_win.h"
#include "settings_ui/settings_pages_win.h"

namespace {

// Runs one settings page as a child dialog. WatermarkPageProc is the entry: WM_INITDIALOG
// allocates a WatermarkPageState and stores it in the page's DWLP_USER slot, and the later
// handlers get it from there. Fill copies a Settings into the controls and the state, and ReadBack
// copies both into a Settings again. In between, user edits stay in the controls, or in the state
// for the font, and call EnableSettingsApply. WM_DESTROY frees the state and clears the slot.
constexpr NumberField kOpacity = {IDC_WATERMARK_OPACITY_TRACK, IDC_WATERMARK_OPACITY_EDIT, 100, 3,
                                  IDC_WATERMARK_OPACITY_LABEL, IDC_WATERMARK_OPACITY_UNIT};
constexpr NumberField kOffsetX = {IDC_WATERMARK_X_TRACK, IDC_WATERMARK_X_EDIT, 100, 3, IDC_WATERMARK_X_LABEL,
                                  IDC_WATERMARK_X_UNIT};
constexpr NumberField kOffsetY = {IDC_WATERMARK_Y_TRACK, IDC_WATERMARK_Y_EDIT, 100, 3, IDC_WATERMARK_Y_LABEL,
                                  IDC_WATERMARK_Y_UNIT};
// OnInitDialog, OnCommand and OnScroll loop over this array, but Fill and ReadBack name the fields
// one by one, so a new field needs a line in those two as well.
constexpr NumberField kNumbers[] = {kOpacity, kOffsetX, kOffsetY};
// Set with EM_LIMITTEXT, which limits what the user types or pastes; text put in by
// SetDlgItemTextW is not cut by it.
constexpr int kTextLimit = 1023;
// Text id of the first placement; the ids must run on in list order, so entry 4 takes 21594.
constexpr unsigned kFirstPlacementText = 21590;
// LF_FACESIZE counts the terminating null, so 31 of the 32 characters are left for the name.
constexpr size_t kFaceNameLimit = LF_FACESIZE - 1;

// The font chosen with "Font...", kept until the dialog reads the page back.
struct WatermarkPageState {
    std::wstring face;
    // Holds size, weight, italic, underline and strikeout in one value: FontForStyle unpacks it
    // for the font dialog and StyleFromFontDialog packs the answer.
    uint32_t style = 0;
    ColorRef color = 0;
};

// Null until OnInitDialog has run and again after OnDestroy, so callers must check it, as
// WatermarkPageProc does.
WatermarkPageState* StateOf(HWND page) {
    return reinterpret_cast<WatermarkPageState*>(GetWindowLongPtrW(page, DWLP_USER));
}

// GetWindowTextLengthW leaves out the terminating null, hence the extra character. The text is
// then cut to the count really copied: "logo" gets a buffer of 5 and ends at 4, and an empty
// control gives an empty string.
std::wstring ItemText(HWND page, int id) {
    HWND item = GetDlgItem(page, id);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Also runs on a language change, so the selected index is saved before the list is emptied and
// set again after. On the first run nothing is selected: CB_GETCURSEL gives -1, and setting -1
// leaves the list without a selection until Fill.
void FillPlacementList(HWND page) {
    HWND list = GetDlgItem(page, IDC_WATERMARK_PLACEMENT);
    const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int entry = 0; entry < kPlacementEntryCount; ++entry) {
        const std::wstring text = GetText(kFirstPlacementText + static_cast<unsigned>(entry));
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void SetTexts(HWND page) {
    SetControlTexts(page, {IDC_WATERMARK_GROUP, IDC_WATERMARK_IMAGE, IDC_WATERMARK_TEXT, IDC_WATERMARK_BROWSE,
                           IDC_WATERMARK_FONT, IDC_WATERMARK_OPACITY_LABEL, IDC_WATERMARK_OPACITY_UNIT,
                           IDC_WATERMARK_PLACEMENT_LABEL, IDC_WATERMARK_X_LABEL, IDC_WATERMARK_X_UNIT,
                           IDC_WATERMARK_Y_LABEL, IDC_WATERMARK_Y_UNIT});
    FillPlacementList(page);
}

// Expects one of the two radio ids. The inputs of the other kind are disabled but keep their
// contents, so switching back and forth loses nothing and ReadBack still stores both.
void SelectKind(HWND page, int radio) {
    SelectRadio(page, IDC_WATERMARK_IMAGE, IDC_WATERMARK_TEXT, radio);
    const bool image = radio == IDC_WATERMARK_IMAGE;
    EnableWindow(GetDlgItem(page, IDC_WATERMARK_IMAGE_EDIT), image);
    EnableWindow(GetDlgItem(page, IDC_WATERMARK_BROWSE), image);
    EnableWindow(GetDlgItem(page, IDC_WATERMARK_TEXT_EDIT), !image);
    EnableWindow(GetDlgItem(page, IDC_WATERMARK_FONT), !image);
}

// Needs the placement list to have its entries already, which OnInitDialog sees to through
// SetTexts; CB_SETCURSEL cannot select in an empty list.
void Fill(HWND page, WatermarkPageState& state, const Settings& settings) {
    SelectKind(page, (settings.StFlags & StFlagsBit::TextStamp) ? IDC_WATERMARK_TEXT : IDC_WATERMARK_IMAGE);
    SetDlgItemTextW(page, IDC_WATERMARK_IMAGE_EDIT, settings.Stamp.c_str());
    SetDlgItemTextW(page, IDC_WATERMARK_TEXT_EDIT, settings.StText.c_str());
    state.face = settings.StTextFont;
    state.style = settings.StTextStyle;
    state.color = settings.StTextColor;
    SendDlgItemMessageW(page, IDC_WATERMARK_PLACEMENT, CB_SETCURSEL,
                        static_cast<WPARAM>(PlacementEntryOfFlags(settings.StFlags)), 0);
    SetNumberField(page, kOpacity, settings.StOpacity);
    SetNumberField(page, kOffsetX, static_cast<int32_t>(settings.StPosition2 & 0xFFFF));
    SetNumberField(page, kOffsetY, static_cast<int32_t>(settings.StPosition2 >> 16));
}

// StFlags is built anew from the radio button and the placement entry, not merged with its old
// bits.
void ReadBack(HWND page, const WatermarkPageState& state, Settings& settings) {
    const auto entry = static_cast<int>(SendDlgItemMessageW(page, IDC_WATERMARK_PLACEMENT, CB_GETCURSEL, 0, 0));
    settings.StFlags = (IsChecked(page, IDC_WATERMARK_TEXT) ? StFlagsBit::TextStamp : 0) | PlacementBitsOfEntry(entry);
    settings.Stamp = ItemText(page, IDC_WATERMARK_IMAGE_EDIT);
    settings.StText = ItemText(page, IDC_WATERMARK_TEXT_EDIT);
    settings.StTextFont = state.face;
    settings.StTextStyle = state.style;
    settings.StTextColor = state.color;
    settings.StOpacity = NumberFieldValue(page, kOpacity);
    const auto x = static_cast<uint32_t>(NumberFieldValue(page, kOffsetX));
    const auto y = static_cast<uint32_t>(NumberFieldValue(page, kOffsetY));
    // Y goes in the high 16 bits and X in the low 16, the layout Fill takes apart: X 10 and Y 20
    // give 20 * 65536 + 10 = 1310730.
    settings.StPosition2 = (y << 16) | x;
}

void OnBrowse(HWND page) {
    const std::wstring folder =
        WatermarkBrowseFolder(ItemText(page, IDC_WATERMARK_IMAGE_EDIT), g_process.programDirectory);
    const std::wstring chosen = AskForImageFileIn(PageDialogOwner(page), folder);
    if (chosen.empty()) return;
    SetDlgItemTextW(page, IDC_WATERMARK_IMAGE_EDIT, chosen.c_str());
    EnableSettingsApply(page);
}

// For WM_INITDIALOG, lParam points to the CHOOSEFONTW that OnFont passed in, which is where the
// owner to centre over comes from. Returning 0 for other messages leaves them to the font dialog
// itself.
UINT_PTR CALLBACK CenterFontDialog(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return 0;
    const auto* choose = reinterpret_cast<const CHOOSEFONTW*>(lParam);
    CenterWindow(dialog, choose ? choose->hwndOwner : nullptr);
    return TRUE;
}

int32_t ScreenDotsPerInch() {
    WindowDc screen(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : 96;
}

// Works on a local LOGFONTW and writes to the state after OK, so Cancel leaves the font as it was.
void OnFont(HWND page, WatermarkPageState& state) {
    const FontDialogFont font = FontForStyle(state.style, ScreenDotsPerInch());
    LOGFONTW logFont = {};
    logFont.lfHeight = font.height;
    logFont.lfWeight = font.weight;
    logFont.lfItalic = font.italic;
    logFont.lfUnderline = font.underline;
    logFont.lfStrikeOut = font.strikeOut;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = ANTIALIASED_QUALITY;
    // copy adds no terminating null; the zeroed structure and the limit of 31 characters guarantee
    // one.
    state.face.copy(logFont.lfFaceName, kFaceNameLimit);
    CHOOSEFONTW choose = {};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = PageDialogOwner(page);
    choose.lpLogFont = &logFont;
    choose.rgbColors = state.color;
    // CF_INITTOLOGFONTSTRUCT preselects the font from logFont, CF_EFFECTS shows underline,
    // strikeout and colour and makes rgbColors count, and without CF_ENABLEHOOK the centring hook
    // is not called.
    choose.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_ENABLEHOOK;
    choose.lpfnHook = CenterFontDialog;
    BOOL chosen = FALSE;
    {
        ModalScope modal;
        chosen = ChooseFontW(&choose);
    }
    if (!chosen) return;
    // iPointSize is in tenths of a point, so 12 points arrive as 120.
    state.style = StyleFromFontDialog(choose.iPointSize, logFont.lfWeight, logFont.lfItalic != 0,
                                      logFont.lfUnderline != 0, logFont.lfStrikeOut != 0);
    state.color = choose.rgbColors;
    state.face = logFont.lfFaceName;
    EnableSettingsApply(page);
}

void OnCommand(HWND page, WatermarkPageState& state, int id, int code) {
    switch (id) {
    case IDC_WATERMARK_IMAGE:
    case IDC_WATERMARK_TEXT:
        if (code != BN_CLICKED) return;
        SelectKind(page, id);
        EnableSettingsApply(page);
        return;
    case IDC_WATERMARK_BROWSE:
        if (code == BN_CLICKED) OnBrowse(page);
        return;
    case IDC_WATERMARK_FONT:
        if (code == BN_CLICKED) OnFont(page, state);
        return;
    case IDC_WATERMARK_IMAGE_EDIT:
    case IDC_WATERMARK_TEXT_EDIT:
        if (code == EN_CHANGE) EnableSettingsApply(page);
        return;
    case IDC_WATERMARK_PLACEMENT:
        if (code == CBN_SELCHANGE) EnableSettingsApply(page);
        return;
    default: break;
    }
    for (const NumberField& field : kNumbers) {
        if (OnNumberFieldCommand(page, field, id, code)) return;
    }
}

void OnScroll(HWND page, HWND control) {
    for (const NumberField& field : kNumbers) {
        if (OnNumberFieldScroll(page, field, control)) return;
    }
}

INT_PTR OnInitDialog(HWND page) {
    // Stored before the controls are set up, because WatermarkPageProc ignores their notifications
    // while the slot is empty.
    SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<LONG_PTR>(new WatermarkPageState));
    RegisterPage(page, SettingsPage::Watermark);
    for (const NumberField& field : kNumbers) InitNumberField(page, field);
    SendDlgItemMessageW(page, IDC_WATERMARK_IMAGE_EDIT, EM_LIMITTEXT, kTextLimit, 0);
    SendDlgItemMessageW(page, IDC_WATERMARK_TEXT_EDIT, EM_LIMITTEXT, kTextLimit, 0);
    SetTexts(page);
    return FALSE;
}

void OnDestroy(HWND page) {
    UnregisterPage(page, SettingsPage::Watermark);
    delete StateOf(page);
    // Messages can still arrive after WM_DESTROY; the cleared slot makes WatermarkPageProc drop
    // them instead of using the freed state.
    SetWindowLongPtrW(page, DWLP_USER, 0);
}

}  // namespace

INT_PTR CALLBACK WatermarkPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog(page);
    WatermarkPageState* state = StateOf(page);
    if (!state) return FALSE;
    switch (message) {
    case WM_DESTROY: OnDestroy(page); return FALSE;
    case kFillPage:
        if (const Settings* settings = PageSettings(lParam)) Fill(page, *state, *settings);
        return TRUE;
    case kReadBackPage:
        if (Settings* settings = PageSettings(lParam)) ReadBack(page, *state, *settings);
        return TRUE;
    case kReloadTexts: SetTexts(page); return TRUE;
    case WM_COMMAND: OnCommand(page, *state, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_HSCROLL: OnScroll(page, reinterpret_cast<HWND>(lParam)); return TRUE;
    default: return FALSE;
    }
}
