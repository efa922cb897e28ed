// The Capture page of the settings dialog: sound, the capture at start and its mode, cursor,
// background clearing, the delayed capture, and the choice between automatic window geometry
// and the advanced capture settings, whose working copy the page keeps. The rules are in
// capture_page_rules.cpp; this file moves them in and out of the controls.
#include <windows.h>
#include <commctrl.h>

#include "base/process.h"
#include "base/window_messages.h"
#include "resources/general_capture_ids.h"
#include "settings/language.h"
#include "settings_ui/advanced_capture_dialog_win.h"
#include "settings_ui/capture_page_rules.h"
#include "settings_ui/settings_page_helpers_win.h"
#include "settings_ui/settings_pages_win.h"

namespace {

// Must follow the order of CaptureCheck: OnFill and OnReadBack use one index for both this array
// and state.checks, so a swapped pair would store one option under another's bit.
constexpr int kCheckIds[kCaptureCheckCount] = {
    IDC_CAPTURE_PLAY_SOUND, IDC_CAPTURE_AT_START, IDC_CAPTURE_INCLUDE_CURSOR,
    IDC_CAPTURE_CLEAR_BACKGROUND, IDC_CAPTURE_DELAYED, IDC_CAPTURE_COUNTDOWN,
};

// The page's own state: the working copy of the advanced capture settings.
struct CapturePageRecord {
    // Filled by OnFill, edited in place by the advanced dialog and written to the settings only by
    // OnReadBack. Until then, changes accepted in that dialog exist only here.
    AdvancedCaptureCopy advanced;
};

// Null before WM_INITDIALOG has stored the record and again after WM_DESTROY, so callers test the
// result.
CapturePageRecord* RecordOf(HWND page) {
    return reinterpret_cast<CapturePageRecord*>(GetWindowLongPtrW(page, DWLP_USER));
}

HWND Item(HWND page, int id) { return GetDlgItem(page, id); }

void SetUpDown(HWND page, int spinId, int editId, int32_t minimum, int32_t maximum, int textLimit) {
    // The 32-bit message is needed because the hide delay's maximum of 100000 does not fit the
    // 16-bit limits of UDM_SETRANGE.
    SendMessageW(Item(page, spinId), UDM_SETRANGE32, static_cast<WPARAM>(minimum), static_cast<LPARAM>(maximum));
    SendMessageW(Item(page, editId), EM_LIMITTEXT, static_cast<WPARAM>(textLimit), 0);
}

int32_t UpDownPosition(HWND page, int spinId, bool& valid) {
    // The control sets this BOOL to nonzero when it could not read a valid position, hence the
    // negation below. The position is returned either way, and the caller must look at valid
    // before using it.
    BOOL failed = FALSE;
    const LRESULT position = SendMessageW(Item(page, spinId), UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed));
    valid = !failed;
    return static_cast<int32_t>(position);
}

void RebuildStartModeList(HWND page) {
    HWND list = Item(page, IDC_CAPTURE_START_MODE);
    // CB_RESETCONTENT also drops the selection, so it is read first and put back at the end. On
    // the first call nothing is selected: CB_GETCURSEL gives -1, and setting -1 again selects
    // nothing.
    const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < kStartModeEntryCount; ++i) {
        // Entries are added in mode order because the entry's index is itself stored as StartMode.
        // The temporary string lives until SendMessageW has returned.
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetText(IDS_CAPTURE_MODE_FIRST + i).c_str()));
    }
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void SetTexts(HWND page) {
    SetControlTexts(page, {IDC_CAPTURE_AT_START, IDC_CAPTURE_START_MODE_LABEL, IDC_CAPTURE_INCLUDE_CURSOR,
                           IDC_CAPTURE_CLEAR_BACKGROUND, IDC_CAPTURE_PLAY_SOUND, IDC_CAPTURE_DELAYED,
                           IDC_CAPTURE_DELAY_LABEL, IDC_CAPTURE_COUNTDOWN, IDC_CAPTURE_SETTINGS_GROUP,
                           IDC_CAPTURE_DETECT_AUTOMATICALLY, IDC_CAPTURE_USE_SETTINGS, IDC_CAPTURE_ADVANCED});
    RebuildStartModeList(page);
}

void EnableAdvancedButton(HWND page) {
    const bool useSettings = IsChecked(page, IDC_CAPTURE_USE_SETTINGS);
    EnableWindow(Item(page, IDC_CAPTURE_ADVANCED), AdvancedButtonEnabled(useSettings));
}

INT_PTR OnInitDialog(HWND page) {
    // Created before the first fill, so that OnFill has a place to keep the working copy. The page
    // owns the record and OnDestroy frees it.
    SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<LONG_PTR>(new CapturePageRecord));
    RegisterPage(page, SettingsPage::Capture);
    SetUpDown(page, IDC_CAPTURE_HIDE_DELAY_SPIN, IDC_CAPTURE_HIDE_DELAY_EDIT, kHideDelayMinimum, kHideDelayMaximum,
              kHideDelayTextLimit);
    // Holding an arrow steps by 100 ms, after a second by 1000.
    UDACCEL steps[] = {{0, 100}, {1, 1000}};
    SendMessageW(Item(page, IDC_CAPTURE_HIDE_DELAY_SPIN), UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(steps));
    SetUpDown(page, IDC_CAPTURE_DELAY_SPIN, IDC_CAPTURE_DELAY_EDIT, kDelaySecondsMinimum, kDelaySecondsMaximum,
              kDelayTextLimit);
    SetTexts(page);
    EnableAdvancedButton(page);
    // FALSE tells the dialog manager not to set the keyboard focus itself.
    return FALSE;
}

void OnDestroy(HWND page) {
    delete RecordOf(page);
    // Cleared after the delete so that a later message finds null through RecordOf instead of a
    // freed record.
    SetWindowLongPtrW(page, DWLP_USER, 0);
    UnregisterPage(page, SettingsPage::Capture);
}

void OnFill(HWND page, const SettingsPageContext& context) {
    const CapturePageState state = CaptureStateFromSettings(*context.settings);
    for (size_t i = 0; i < kCaptureCheckCount; ++i) {
        CheckDlgButton(page, kCheckIds[i], state.checks[i] ? BST_CHECKED : BST_UNCHECKED);
    }
    SendDlgItemMessageW(page, IDC_CAPTURE_START_MODE, CB_SETCURSEL, static_cast<WPARAM>(state.startModeEntry), 0);
    SendDlgItemMessageW(page, IDC_CAPTURE_HIDE_DELAY_SPIN, UDM_SETPOS32, 0, state.hideDelay);
    SendDlgItemMessageW(page, IDC_CAPTURE_DELAY_SPIN, UDM_SETPOS32, 0, state.delaySeconds);
    SelectRadio(page, IDC_CAPTURE_DETECT_AUTOMATICALLY, IDC_CAPTURE_USE_SETTINGS,
                state.useCaptureSettings ? IDC_CAPTURE_USE_SETTINGS : IDC_CAPTURE_DETECT_AUTOMATICALLY);
    // Has to follow SelectRadio, because the button's state is derived from the radio button as it
    // now stands.
    EnableAdvancedButton(page);
    // A new fill replaces the working copy, which discards advanced changes that have not been
    // read back yet.
    if (CapturePageRecord* record = RecordOf(page)) record->advanced = state.advanced;
}

// Collects the controls into a state first and writes the record in one step at the end. The
// context is const, but the settings it points to are what this changes.
void OnReadBack(HWND page, const SettingsPageContext& context) {
    CapturePageState state;
    for (size_t i = 0; i < kCaptureCheckCount; ++i) state.checks[i] = IsChecked(page, kCheckIds[i]);
    state.startModeEntry = static_cast<int>(SendDlgItemMessageW(page, IDC_CAPTURE_START_MODE, CB_GETCURSEL, 0, 0));
    state.hideDelay = UpDownPosition(page, IDC_CAPTURE_HIDE_DELAY_SPIN, state.hideDelayValid);
    state.delaySeconds = UpDownPosition(page, IDC_CAPTURE_DELAY_SPIN, state.delaySecondsValid);
    if (!state.delaySecondsValid) {
        // A number typed beyond the range is taken as its nearest end, not as the fallback.
        wchar_t text[16] = {};
        GetDlgItemTextW(page, IDC_CAPTURE_DELAY_EDIT, text, 16);
        // Typing 250 makes the up-down report failure; the text then gives 100 and counts as
        // valid, so 100000 ms is stored. An empty edit stays invalid and stores the 5000 ms
        // fallback.
        state.delaySecondsValid = DelaySecondsFromText(text, state.delaySeconds);
    }
    state.useCaptureSettings = IsChecked(page, IDC_CAPTURE_USE_SETTINGS);
    CapturePageRecord* record = RecordOf(page);
    // Without a page record the advanced values are taken from the settings themselves, so that
    // ApplyCaptureState does not overwrite them with the defaults of an empty state.
    state.advanced = record ? record->advanced : AdvancedCaptureCopyOf(*context.settings);
    ApplyCaptureState(state, *context.settings);
}

void OnAdvancedSettings(HWND page) {
    CapturePageRecord* record = RecordOf(page);
    if (!record) return;
    // The dialog works directly on the page's copy and leaves it alone on Cancel, so Apply is
    // enabled only after OK.
    if (RunAdvancedCaptureDialog(PageDialogOwner(page), record->advanced)) EnableSettingsApply(page);
}

void OnCommand(HWND page, int id, int code) {
    switch (id) {
    case IDC_CAPTURE_DETECT_AUTOMATICALLY:
    case IDC_CAPTURE_USE_SETTINGS:
        if (code == BN_CLICKED) {
            // The choice between automatic detection and own settings also decides whether the
            // advanced button can be used, so both radio buttons refresh it.
            EnableAdvancedButton(page);
            EnableSettingsApply(page);
        }
        return;
    case IDC_CAPTURE_ADVANCED:
        if (code == BN_CLICKED) OnAdvancedSettings(page);
        return;
    case IDC_CAPTURE_START_MODE:
        if (code == CBN_SELCHANGE) EnableSettingsApply(page);
        return;
    case IDC_CAPTURE_DELAY_EDIT:
        // A single-line edit sends EN_CHANGE for text set by the program as well as for typing.
        if (code == EN_CHANGE) EnableSettingsApply(page);
        return;
    default: break;
    }
    // Reached only by IDs without a case above. Looping over kCheckIds means a check box added to
    // that array enables Apply with no further change here.
    for (int check : kCheckIds) {
        if (id == check && code == BN_CLICKED) EnableSettingsApply(page);
    }
}

}  // namespace

INT_PTR CALLBACK CapturePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(page);
    case WM_DESTROY: OnDestroy(page); return TRUE;
    case WM_COMMAND: OnCommand(page, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    // For this message and kReadBackPage, lParam must point to a valid context for the length of
    // the call, as it is dereferenced at once.
    case kFillPage: OnFill(page, *reinterpret_cast<const SettingsPageContext*>(lParam)); return TRUE;
    case kReadBackPage: OnReadBack(page, *reinterpret_cast<const SettingsPageContext*>(lParam)); return TRUE;
    case kReloadTexts: SetTexts(page); return TRUE;
    default: return FALSE;
    }
}
