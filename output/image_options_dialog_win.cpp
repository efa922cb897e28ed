/*
 * Runs a modal dialog that edits a copy of the options word and hands it back only on OK. The
 * copy's address travels through the creation parameter into DWLP_USER, where OnOk finds it.
 * Slider and edit box show one quality: typing moves the slider, moving the slider rewrites the
 * text, and OnOk reads the slider.
 */
#include "output/image_options_dialog_win.h"

#include <commctrl.h>

#include <string>

#include "base/process.h"
#include "base/system_helpers_win.h"
#include "base/win32_handles.h"
#include "output/image_formats.h"
#include "resources/image_options_ids.h"
#include "settings/language.h"
#include "settings/settings.h"

namespace {

// A control's text has the control's id plus this as its string id, so the two sets of ids must be
// changed together.
constexpr unsigned kControlTextOffset = 20000;
constexpr int kQualityTextLimit = 5;

// Valid once OnInitDialog has stored the pointer; it leads to the local in ShowImageOptionsDialog,
// which outlives the modal dialog.
uint32_t* OptionsOf(HWND dialog) { return reinterpret_cast<uint32_t*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

HWND Slider(HWND dialog) { return GetDlgItem(dialog, IDC_IMAGE_OPTIONS_QUALITY_SLIDER); }

int32_t TypedQuality(HWND dialog) {
    wchar_t text[16] = {};
    GetDlgItemTextW(dialog, IDC_IMAGE_OPTIONS_QUALITY_EDIT, text, 16);
    return QualityFromText(text);
}

void ShowQualityText(HWND dialog, int32_t quality) {
    // In a single-line edit this raises EN_CHANGE, which sets the slider to the same value.
    // TBM_SETPOS sends no WM_HSCROLL back, so the exchange ends there.
    SetDlgItemTextW(dialog, IDC_IMAGE_OPTIONS_QUALITY_EDIT, std::to_wstring(quality).c_str());
}

void SetTexts(HWND dialog) {
    SetWindowTextW(dialog, GetText(IDS_IMAGE_OPTIONS_TITLE).c_str());
    for (int id : {IDC_IMAGE_OPTIONS_TRANSPARENCY, IDC_IMAGE_OPTIONS_REDUCE_8BIT, IDC_IMAGE_OPTIONS_COMPRESSION,
                   IDC_IMAGE_OPTIONS_QUALITY_LABEL, IDC_IMAGE_OPTIONS_PERCENT}) {
        SetDlgItemTextW(dialog, id, GetText(kControlTextOffset + id).c_str());
    }
    SetDlgItemTextW(dialog, IDOK, GetText(IDS_IMAGE_OPTIONS_OK).c_str());
    SetDlgItemTextW(dialog, IDCANCEL, GetText(IDS_IMAGE_OPTIONS_CANCEL).c_str());
}

INT_PTR OnInitDialog(HWND dialog, uint32_t* options) {
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(options));
    SetTexts(dialog);
    CheckDlgButton(dialog, IDC_IMAGE_OPTIONS_TRANSPARENCY,
                   (*options & ImageOptionsBit::SaveTransparency) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_IMAGE_OPTIONS_REDUCE_8BIT,
                   (*options & ImageOptionsBit::Reduce8Bit) ? BST_CHECKED : BST_UNCHECKED);
    const int32_t quality = static_cast<int32_t>(JpegQualityFromOptions(*options));
    // The range goes first because a trackbar limits a new position to the range it has at that
    // moment.
    SendMessageW(Slider(dialog), TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    SendMessageW(Slider(dialog), TBM_SETPOS, TRUE, quality);
    SendDlgItemMessageW(dialog, IDC_IMAGE_OPTIONS_QUALITY_EDIT, EM_LIMITTEXT, kQualityTextLimit, 0);
    ShowQualityText(dialog, quality);
    CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
    // TRUE lets the dialog manager give the focus to the first control.
    return TRUE;
}

void OnOk(HWND dialog) {
    uint32_t* options = OptionsOf(dialog);
    // The slider is already within 0 to 100, so a typed "250" arrives as 100 even if the text has
    // not been tidied yet.
    const auto quality = static_cast<uint32_t>(SendMessageW(Slider(dialog), TBM_GETPOS, 0, 0));
    *options = ImageOptionsWord(quality, IsDlgButtonChecked(dialog, IDC_IMAGE_OPTIONS_TRANSPARENCY) == BST_CHECKED,
                                IsDlgButtonChecked(dialog, IDC_IMAGE_OPTIONS_REDUCE_8BIT) == BST_CHECKED);
    EndDialog(dialog, IDOK);
}

void OnCommand(HWND dialog, UINT id, UINT code) {
    switch (id) {
    case IDOK: OnOk(dialog); break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    case IDC_IMAGE_OPTIONS_QUALITY_EDIT:
        // Typing moves the slider; the text itself is tidied only when the edit is left.
        if (code == EN_CHANGE) SendMessageW(Slider(dialog), TBM_SETPOS, TRUE, TypedQuality(dialog));
        // "007" becomes "7" and "250" becomes "100".
        if (code == EN_KILLFOCUS) ShowQualityText(dialog, TypedQuality(dialog));
        break;
    default: break;
    }
}

void OnSliderMoved(HWND dialog, HWND control) {
    if (control != Slider(dialog)) return;
    ShowQualityText(dialog, static_cast<int32_t>(SendMessageW(control, TBM_GETPOS, 0, 0)));
}

INT_PTR CALLBACK ImageOptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, reinterpret_cast<uint32_t*>(lParam));
    case WM_COMMAND: OnCommand(dialog, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_HSCROLL: OnSliderMoved(dialog, reinterpret_cast<HWND>(lParam)); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

bool ShowImageOptionsDialog(HWND owner, uint32_t& options) {
    // The slider's class; registering it again costs nothing.
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    uint32_t working = options;
    ModalScope modal;
    const INT_PTR result = DialogBoxParamW(ProgramModule(),
                                           MAKEINTRESOURCEW(IDD_IMAGE_OPTIONS), owner, ImageOptionsDialogProc,
                                           reinterpret_cast<LPARAM>(&working));
    // DialogBoxParamW gives 0 or -1 when the dialog cannot be shown, so a failure counts as Cancel
    // and options keeps its value.
    if (result != IDOK) return false;
    options = working;
    return true;
}
