// The Advanced Capture Settings dialog: the capture template set by hand (edge corrections
// for windows and dialogs, the shape, the corner ellipse) or copied from a built-in template.
// It edits the Capture page's working copy; the rules are in advanced_capture_rules.cpp.
#include "settings_ui/advanced_capture_dialog_win.h"

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "base/os_level.h"
#include "base/process.h"
#include "base/system_helpers_win.h"
#include "base/visual_styles_win.h"
#include "base/window_messages.h"
#include "resources/advanced_capture_ids.h"
#include "resources/settings_dialog_ids.h"
#include "settings/language.h"
#include "settings_ui/advanced_capture_rules.h"

namespace {

// A control's text has the number 20000 plus the control's id, so a control added to kTextIds
// needs its text under that number.
constexpr unsigned kControlTextOffset = 20000;
constexpr int kValueTextLimit = 4;  // "-100"

// The ten number edits in the order of the settings keys; each up-down's id follows its edit's.
constexpr int kValueEditIds[kFixValueCount] = {
    IDC_ADVANCED_LEFT,    IDC_ADVANCED_TOP,    IDC_ADVANCED_RIGHT,    IDC_ADVANCED_BOTTOM, IDC_ADVANCED_DLG_LEFT,
    IDC_ADVANCED_DLG_TOP, IDC_ADVANCED_DLG_RIGHT, IDC_ADVANCED_DLG_BOTTOM, IDC_ADVANCED_ROUND_X, IDC_ADVANCED_ROUND_Y,
};
// Splits kValueEditIds: the first eight edits are edge corrections and the last two the ellipse.
// Enabling relies on this split, so the order of the array matters.
constexpr size_t kEdgeValueCount = 8;
constexpr int SpinOf(int editId) { return editId + 1; }

constexpr int kTextIds[] = {
    IDC_ADVANCED_SIZE_GROUP,    IDC_ADVANCED_SIZE_NOTE,       IDC_ADVANCED_FIX_SIZE,       IDC_ADVANCED_WINDOWS_LABEL,
    IDC_ADVANCED_TOP_LABEL,     IDC_ADVANCED_LEFT_LABEL,      IDC_ADVANCED_RIGHT_LABEL,    IDC_ADVANCED_BOTTOM_LABEL,
    IDC_ADVANCED_DIALOGS_LABEL, IDC_ADVANCED_DLG_TOP_LABEL,   IDC_ADVANCED_DLG_LEFT_LABEL, IDC_ADVANCED_DLG_RIGHT_LABEL,
    IDC_ADVANCED_DLG_BOTTOM_LABEL, IDC_ADVANCED_SHAPE_GROUP,  IDC_ADVANCED_ELLIPSE_NOTE,   IDC_ADVANCED_WIDTH_LABEL,
    IDC_ADVANCED_HEIGHT_LABEL,
};
// Labels that go grey with the fields they name.
constexpr int kEdgeLabelIds[] = {
    IDC_ADVANCED_WINDOWS_LABEL, IDC_ADVANCED_TOP_LABEL,     IDC_ADVANCED_LEFT_LABEL,     IDC_ADVANCED_RIGHT_LABEL,
    IDC_ADVANCED_BOTTOM_LABEL,  IDC_ADVANCED_DIALOGS_LABEL, IDC_ADVANCED_DLG_TOP_LABEL,  IDC_ADVANCED_DLG_LEFT_LABEL,
    IDC_ADVANCED_DLG_RIGHT_LABEL, IDC_ADVANCED_DLG_BOTTOM_LABEL,
};
constexpr int kEllipseLabelIds[] = {IDC_ADVANCED_ELLIPSE_NOTE, IDC_ADVANCED_WIDTH_LABEL, IDC_ADVANCED_HEIGHT_LABEL};

// Created in OnInitDialog, kept in the dialog's DWLP_USER slot and deleted in OnDestroy. It does
// not own the copy, which is a local of RunAdvancedCaptureDialog and lives until the modal dialog
// has returned.
struct AdvancedDialogRecord {
    AdvancedCaptureCopy* copy = nullptr;
    // While the controls are filled from a template, their change notifications are not edits.
    bool filling = false;
};

// Null before WM_INITDIALOG and after WM_DESTROY. Controls can send notifications in those phases,
// so callers that use the record check it.
AdvancedDialogRecord* RecordOf(HWND dialog) {
    return reinterpret_cast<AdvancedDialogRecord*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

int Selection(HWND dialog, int listId) { return static_cast<int>(SendDlgItemMessageW(dialog, listId, CB_GETCURSEL, 0, 0)); }

void Enable(HWND dialog, int id, bool on) { EnableWindow(Item(dialog, id), on ? TRUE : FALSE); }

// Takes its decision from the check box and the shape list as they stand, so it must run after
// either of them has changed. Each up-down follows its edit, or its arrows could still change a
// greyed number.
void ApplyEnabling(HWND dialog) {
    const bool edges = EdgeFieldsEnabled(IsDlgButtonChecked(dialog, IDC_ADVANCED_FIX_SIZE) == BST_CHECKED);
    for (int id : kEdgeLabelIds) Enable(dialog, id, edges);
    for (size_t i = 0; i < kEdgeValueCount; ++i) {
        Enable(dialog, kValueEditIds[i], edges);
        Enable(dialog, SpinOf(kValueEditIds[i]), edges);
    }
    const bool ellipse = EllipseFieldsEnabled(Selection(dialog, IDC_ADVANCED_SHAPE));
    for (int id : kEllipseLabelIds) Enable(dialog, id, ellipse);
    for (size_t i = kEdgeValueCount; i < kFixValueCount; ++i) {
        Enable(dialog, kValueEditIds[i], ellipse);
        Enable(dialog, SpinOf(kValueEditIds[i]), ellipse);
    }
}

void FillFromTemplate(HWND dialog, const CaptureTemplate& values) {
    AdvancedDialogRecord* record = RecordOf(dialog);
    // Setting an up-down can change the text of its edit, and EN_CHANGE then arrives before the
    // call returns. The flag makes ForgetTemplate ignore it; otherwise filling in a template would
    // at once deselect that template.
    if (record) record->filling = true;
    int32_t numbers[kFixValueCount];
    FixValuesOf(values, numbers);
    for (size_t i = 0; i < kFixValueCount; ++i) {
        SendDlgItemMessageW(dialog, SpinOf(kValueEditIds[i]), UDM_SETPOS32, 0, ClampFixValue(numbers[i]));
    }
    CheckDlgButton(dialog, IDC_ADVANCED_FIX_SIZE,
                   (values.FlagsCap & CaptureTemplateBits::FixSize) ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessageW(dialog, IDC_ADVANCED_SHAPE, CB_SETCURSEL, static_cast<WPARAM>(ShapeEntryOfFlags(values.FlagsCap)), 0);
    // Comes after the check box and the shape are set, because it reads both.
    ApplyEnabling(dialog);
    if (record) record->filling = false;
}

// Emptying the list loses the selection, so it is restored by index. That works because the
// entries always come in the order of their text numbers, whatever the language. On the first call
// nothing is selected and the -1 is simply set again.
void RebuildShapeList(HWND dialog) {
    HWND list = Item(dialog, IDC_ADVANCED_SHAPE);
    const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < IDS_ADVANCED_SHAPE_COUNT; ++i) {
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetText(IDS_ADVANCED_SHAPE_FIRST + i).c_str()));
    }
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// The first entry is the default row under its localised name.
void RenameDefaultTemplate(HWND dialog) {
    HWND list = Item(dialog, IDC_ADVANCED_TEMPLATE);
    if (SendMessageW(list, CB_GETCOUNT, 0, 0) <= 0) return;
    // Without this test a list that does not begin with the default row would have a real template
    // replaced by the default name.
    if (SendMessageW(list, CB_GETITEMDATA, 0, 0) != static_cast<LRESULT>(kDefaultTemplateRow)) return;
    const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
    // A combo box has no message for changing an entry's text, so the entry is deleted and
    // inserted again. Its item data and the selection are lost on the way and are put back, which
    // lets the next language change find the row again.
    SendMessageW(list, CB_DELETESTRING, 0, 0);
    const std::wstring name = GetText(IDS_ADVANCED_DEFAULT_TEMPLATE);
    SendMessageW(list, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(list, CB_SETITEMDATA, 0, static_cast<LPARAM>(kDefaultTemplateRow));
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Runs once while the dialog starts and again on every kReloadTexts, so it must leave the user's
// numbers and selections as they are.
void SetTexts(HWND dialog) {
    SetWindowTextW(dialog, GetText(IDS_ADVANCED_TITLE).c_str());
    SetDlgItemTextW(dialog, IDC_ADVANCED_OK, GetText(IDS_ADVANCED_OK).c_str());
    SetDlgItemTextW(dialog, IDC_ADVANCED_CANCEL, GetText(IDS_ADVANCED_CANCEL).c_str());
    SetDlgItemTextW(dialog, IDC_ADVANCED_TEMPLATE_LABEL, GetText(IDS_ADVANCED_TEMPLATE_LABEL).c_str());
    for (int id : kTextIds) SetDlgItemTextW(dialog, id, GetText(kControlTextOffset + id).c_str());
    RebuildShapeList(dialog);
    // Combo boxes know the cue banner message only from Windows Vista on.
    if (g_process.osLevel & OsLevelBit::Vista) {
        // Shown while no entry is selected: the values are the user's own.
        const std::wstring hint = GetText(IDS_ADVANCED_CUSTOM_HINT);
        SendDlgItemMessageW(dialog, IDC_ADVANCED_TEMPLATE, CB_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(hint.c_str()));
    }
    RenameDefaultTemplate(dialog);
}

INT_PTR OnInitDialog(HWND dialog, AdvancedCaptureCopy* copy) {
    auto* record = new AdvancedDialogRecord;
    record->copy = copy;
    // Stored before any control is touched, so that the notifications caused below already find
    // the record.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(record));
    EnableTabPageTexture(dialog);
    for (int id : kValueEditIds) {
        // The range has to be set before FillFromTemplate sets the positions, because an up-down
        // forces a new position into its current range.
        SendDlgItemMessageW(dialog, SpinOf(id), UDM_SETRANGE32, static_cast<WPARAM>(kFixValueMinimum), kFixValueMaximum);
        SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, kValueTextLimit, 0);
    }
    HWND templates = Item(dialog, IDC_ADVANCED_TEMPLATE);
    // The list need not show every row, so each entry carries its row number as item data. If rows
    // 0, 2 and 3 were listed, entry 1 would hold 2; code that needs the template must use the item
    // data, not the entry's index.
    const std::vector<size_t> listed = ListedTemplateRows(g_process.osLevel);
    for (size_t row : listed) {
        const LRESULT index = SendMessageW(templates, CB_ADDSTRING, 0,
                                           reinterpret_cast<LPARAM>(g_builtInTemplates[row].displayName));
        if (index >= 0) SendMessageW(templates, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(row));
    }
    // The result is used directly as an index into the combo box, so the entries must stay in the
    // order in which they were added.
    const int entry = TemplateEntryToSelect(*copy, listed);
    SetTexts(dialog);
    // Follows SetTexts, which creates the shape entries: before that there would be nothing for
    // the shape selection to land on.
    FillFromTemplate(dialog, copy->values);
    SendMessageW(templates, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
    return TRUE;
}

void OnDestroy(HWND dialog) {
    delete RecordOf(dialog);
    // Cleared so that a message arriving after this point finds null and not the deleted record.
    SetWindowLongPtrW(dialog, DWLP_USER, 0);
}

// The up-down raises the flag when its edit holds no number within the range. Only then is the
// text itself read, with the clamped position handed along.
int32_t FieldValue(HWND dialog, int editId) {
    BOOL failed = FALSE;
    const auto position = static_cast<int32_t>(
        SendDlgItemMessageW(dialog, SpinOf(editId), UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
    if (!failed) return position;
    // A number typed beyond the range counts as the nearest end of it, not as the last value
    // the arrows left there.
    wchar_t text[16] = {};
    GetDlgItemTextW(dialog, editId, text, 16);
    return FixValueFromText(text, ClampFixValue(position));
}

void OnOk(HWND dialog) {
    AdvancedDialogRecord* record = RecordOf(dialog);
    // Without a record there is nowhere to put the values, so the dialog closes as if cancelled.
    if (!record || !record->copy) {
        EndDialog(dialog, 0);
        return;
    }
    AdvancedControls controls;
    controls.fixSize = IsDlgButtonChecked(dialog, IDC_ADVANCED_FIX_SIZE) == BST_CHECKED;
    controls.shapeEntry = Selection(dialog, IDC_ADVANCED_SHAPE);
    for (size_t i = 0; i < kFixValueCount; ++i) controls.values[i] = FieldValue(dialog, kValueEditIds[i]);
    const int entry = Selection(dialog, IDC_ADVANCED_TEMPLATE);
    // No selected entry becomes -1: the values are then the user's own and belong to no built-in
    // template.
    controls.templateItemData =
        entry < 0 ? -1
                  : static_cast<intptr_t>(SendDlgItemMessageW(dialog, IDC_ADVANCED_TEMPLATE, CB_GETITEMDATA,
                                                              static_cast<WPARAM>(entry), 0));
    *record->copy = CopyFromControls(*record->copy, controls);
    // The result 1 is what makes RunAdvancedCaptureDialog pass the working copy on to its caller.
    EndDialog(dialog, 1);
}

// The values no longer are a built-in template.
void ForgetTemplate(HWND dialog) {
    AdvancedDialogRecord* record = RecordOf(dialog);
    if (record && record->filling) return;
    // Clearing the selection from code sends no CBN_SELCHANGE, so this does not lead back into
    // OnTemplateChosen.
    SendDlgItemMessageW(dialog, IDC_ADVANCED_TEMPLATE, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

// Changes the controls only; the working copy gets the template's values when OnOk reads them
// back. The chosen entry stays selected because filling is not treated as an edit.
void OnTemplateChosen(HWND dialog) {
    const int entry = Selection(dialog, IDC_ADVANCED_TEMPLATE);
    if (entry < 0) return;
    const auto row = AdvTemplateFromItemData(static_cast<intptr_t>(
        SendDlgItemMessageW(dialog, IDC_ADVANCED_TEMPLATE, CB_GETITEMDATA, static_cast<WPARAM>(entry), 0)));
    // The row is used as an array index below, so a negative one has to stop here.
    if (row < 0) return;
    FillFromTemplate(dialog, g_builtInTemplates[row].values);
}

bool IsValueEdit(int id) {
    for (int edit : kValueEditIds) {
        if (edit == id) return true;
    }
    return false;
}

void OnCommand(HWND dialog, int id, int code) {
    switch (id) {
    // Escape reaches a dialog as IDCANCEL, and Enter as IDOK when there is no default button, so
    // both standard ids are handled beside the dialog's own buttons.
    case IDOK:
    case IDC_ADVANCED_OK: OnOk(dialog); return;
    case IDCANCEL:
    case IDC_ADVANCED_CANCEL: EndDialog(dialog, 0); return;
    case IDC_ADVANCED_FIX_SIZE:
        // Clicks come from the user alone: CheckDlgButton sends no BN_CLICKED, just as
        // CB_SETCURSEL sends no CBN_SELCHANGE for the shape list.
        if (code == BN_CLICKED) {
            ApplyEnabling(dialog);
            ForgetTemplate(dialog);
        }
        return;
    case IDC_ADVANCED_SHAPE:
        if (code == CBN_SELCHANGE) {
            ApplyEnabling(dialog);
            ForgetTemplate(dialog);
        }
        return;
    case IDC_ADVANCED_TEMPLATE:
        if (code == CBN_SELCHANGE) OnTemplateChosen(dialog);
        return;
    default: break;
    }
    // Typing and the arrows both end up here as a changed text. So do the numbers set by
    // FillFromTemplate, which is why ForgetTemplate looks at the filling flag.
    if (IsValueEdit(id) && code == EN_CHANGE) ForgetTemplate(dialog);
}

INT_PTR CALLBACK AdvancedCaptureDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, reinterpret_cast<AdvancedCaptureCopy*>(lParam));
    case WM_DESTROY: OnDestroy(dialog); return TRUE;
    case WM_COMMAND: OnCommand(dialog, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case kReloadTexts: SetTexts(dialog); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

bool RunAdvancedCaptureDialog(HWND owner, AdvancedCaptureCopy& copy) {
    // The up-down class must be registered before the dialog is created, because a dialog with a
    // control of an unknown class normally fails to open.
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    // The dialog edits this local copy, so the caller's values change only after OK.
    AdvancedCaptureCopy working = copy;
    ModalScope modal;
    const INT_PTR result = DialogBoxParamW(ProgramModule(), MAKEINTRESOURCEW(IDD_ADVANCED_CAPTURE), owner,
                                           AdvancedCaptureDialogProc, reinterpret_cast<LPARAM>(&working));
    // Cancel gives 0 and a dialog that could not be created gives -1 or 0; in each case the
    // caller's copy stays as it was.
    if (result != 1) return false;
    copy = working;
    return true;
}
