// The Customize Tools dialog (104) with its owner-drawn list, and the External Tool editor
// (105). Both keep their state in DWLP_USER and take their texts from the string lookup.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <memory>
#include <string>
#include <vector>

#include "base/file_system_win.h"
#include "base/process.h"
#include "base/system_helpers_win.h"
#include "base/win32_handles.h"
#include "output/external_tools_win.h"
#include "output/image_formats.h"
#include "output/image_options_dialog_win.h"
#include "output/tool_list.h"
#include "resources/icon_ids.h"
#include "resources/string_ids.h"
#include "resources/tools_ids.h"
#include "settings/language.h"
#include "settings/message_boxes_win.h"
#include "settings/settings.h"

namespace {

// A control's text has the string number of its id plus this offset, so control 123 would take
// string 20123. A control listed in SetControlTexts therefore needs its string at the matching
// number.
constexpr unsigned kControlTextOffset = 20000;
constexpr int kRowHeight = 24;
constexpr int kRowIconLeft = 5;
constexpr int kRowTextLeft = 28;
constexpr int kSmallIconSize = 16;
// The editor's program icon, in dialog units (resources/tools.rc).
constexpr int kIconBoxLeft = 15;
constexpr int kIconBoxTop = 20;
constexpr int kIconBoxSize = 20;

const wchar_t* const kNamePresets[] = {L"sshot-%NUM%", L"sshot-%NUM2%", L"sshot-%DATE%-[%NUM%]",
                                       L"sshot-%DATE%-[%TIME%]"};

// The order of the two texts must follow the fields of BuiltInTitles, since they are filled by
// position. The texts are fetched again on each call rather than kept.
BuiltInTitles LocalisedBuiltInTitles() {
    return {GetText(StringId::ToolSaveToDesktop), GetText(StringId::ToolEditInPaint)};
}

void SetControlTexts(HWND dialog, std::initializer_list<int> ids) {
    for (int id : ids) SetDlgItemTextW(dialog, id, GetText(kControlTextOffset + static_cast<unsigned>(id)).c_str());
}

std::wstring ItemText(HWND dialog, int id) {
    const HWND control = GetDlgItem(dialog, id);
    // The reported length leaves out the terminator, hence the extra character in the buffer. It
    // may also be larger than the real text, so the string is cut to the number of characters
    // actually copied.
    const int length = GetWindowTextLengthW(control);
    if (length <= 0) return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

// --- The External Tool editor ---------------------------------------------------------------

struct EditorState {
    // Points at the working copy in ShowExternalToolEditor, which outlives the dialog; it is not
    // owned here.
    ExternalTool* tool = nullptr;
    // Owns the icon shown by the static control, which does not take ownership itself. It has to
    // stay alive for as long as the control shows it.
    unique_hicon icon;
};

EditorState* EditorOf(HWND dialog) { return reinterpret_cast<EditorState*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

// Takes the program from the command field as it stands now, not from the tool record, so the
// picture follows text that has not been confirmed yet. It runs when the editor opens, after
// browsing, and when the command field loses the focus.
void RefreshEditorIcon(HWND dialog) {
    EditorState* state = EditorOf(dialog);
    if (!state) return;
    unique_hicon icon = ToolIcon(ItemText(dialog, IDC_TOOL_COMMAND), false);
    // The stock icon is a shared system resource and must not be destroyed, so it is never put
    // into state->icon; in that case state->icon simply becomes empty.
    HICON shown = icon ? icon.get() : LoadIconW(nullptr, IDI_APPLICATION);
    SendDlgItemMessageW(dialog, IDC_TOOL_ICON, STM_SETICON, reinterpret_cast<WPARAM>(shown), 0);
    // The control shows the new icon now; the old one may go.
    state->icon = std::move(icon);
}

// A name that is not one of the presets is added ahead of them, so that it can be picked again
// after trying another. A preset such as sshot-%NUM% is not added a second time, and an empty name
// adds no row.
void FillNameList(HWND dialog, const std::wstring& own) {
    const HWND combo = GetDlgItem(dialog, IDC_TOOL_NAME);
    bool preset = false;
    for (const wchar_t* name : kNamePresets) preset = preset || own == name;
    if (!preset && !own.empty()) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(own.c_str()));
    for (const wchar_t* name : kNamePresets) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // Sets the text of the combo box directly rather than selecting a row, which also works for an
    // empty name that has no row.
    SetWindowTextW(combo, own.c_str());
}

// Adds one row per format in numeric order, so a row number is the format minus
// ImageFormat::First. OnEditorOk relies on this order when it turns the selected row back into a
// format.
void FillFormatList(HWND dialog, int32_t format) {
    const HWND combo = GetDlgItem(dialog, IDC_TOOL_FORMAT);
    for (int32_t f = ImageFormat::First; f <= ImageFormat::Last; ++f) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetText(StringId::FormatBmp + f - 1).c_str()));
    }
    // A stored format outside the known ones is shown as PNG, and OK then stores PNG in its place.
    const int32_t shown = IsImageFormat(format) ? format : ImageFormat::Png;
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(shown - ImageFormat::First), 0);
}

// Fills the controls from the working copy. The state pointer is stored first because
// RefreshEditorIcon finds it through the dialog, and that call comes after the command field is
// filled because it reads the program from there.
INT_PTR OnEditorInit(HWND dialog, EditorState* state) {
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    SetWindowTextW(dialog, GetText(IDS_TOOL_TITLE).c_str());
    SetControlTexts(dialog, {IDC_TOOL_APPLICATION_GROUP, IDC_TOOL_TITLE_LABEL, IDC_TOOL_COMMAND_LABEL,
                             IDC_TOOL_COMMAND_BROWSE, IDC_TOOL_PARAMETERS_LABEL, IDC_TOOL_MINIMIZE, IDC_TOOL_NO_PROMPT,
                             IDC_TOOL_SAVING_GROUP, IDC_TOOL_FOLDER_LABEL, IDC_TOOL_FOLDER_BROWSE, IDC_TOOL_NAME_LABEL,
                             IDC_TOOL_FORMAT_LABEL, IDC_TOOL_OPTIONS});
    SetDlgItemTextW(dialog, IDOK, GetText(IDS_TOOL_OK).c_str());
    SetDlgItemTextW(dialog, IDCANCEL, GetText(IDS_TOOL_CANCEL).c_str());
    const ExternalTool& tool = *state->tool;
    SetDlgItemTextW(dialog, IDC_TOOL_TITLE, tool.Title.c_str());
    SetDlgItemTextW(dialog, IDC_TOOL_COMMAND, tool.ExePath.c_str());
    SetDlgItemTextW(dialog, IDC_TOOL_PARAMETERS, tool.Param.c_str());
    CheckDlgButton(dialog, IDC_TOOL_MINIMIZE, (tool.Flags & ToolFlagsBit::MinimizeAfterRun) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_TOOL_NO_PROMPT, (tool.Flags & ToolFlagsBit::NoSavePrompt) ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextW(dialog, IDC_TOOL_FOLDER, tool.SaveDir.c_str());
    FillNameList(dialog, tool.SaveName);
    FillFormatList(dialog, tool.SaveFormat);
    // An icon static made without an icon may size itself to nothing; it gets the square the
    // template gives it.
    RECT iconBox = {kIconBoxLeft, kIconBoxTop, kIconBoxLeft + kIconBoxSize, kIconBoxTop + kIconBoxSize};
    // Turns dialog units into pixels for the dialog's font. SetWindowPos needs a width and height,
    // which are taken from the converted edges, not from the constants.
    MapDialogRect(dialog, &iconBox);
    SetWindowPos(GetDlgItem(dialog, IDC_TOOL_ICON), nullptr, iconBox.left, iconBox.top, iconBox.right - iconBox.left,
                 iconBox.bottom - iconBox.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RefreshEditorIcon(dialog);
    CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
    return TRUE;
}

std::wstring ExpandedProgramFiles() {
    wchar_t expanded[MAX_PATH] = {};
    const DWORD length = ExpandEnvironmentStringsW(L"%ProgramFiles%", expanded, MAX_PATH);
    // When the buffer is too small the call returns the size it needs, which is above MAX_PATH,
    // and the buffer must not be used. The empty result makes OnBrowseCommand leave the starting
    // folder to the system.
    if (length == 0 || length > MAX_PATH) return std::wstring();
    return expanded;
}

void OnBrowseCommand(HWND dialog) {
    // The filter is a run of label and pattern pairs, each piece ended by a null character, with
    // one more null closing the list. The nulls are appended as single characters because
    // appending a literal would stop at its first null.
    std::wstring filter = GetText(IDS_TOOL_EXECUTABLE_FILTER);
    filter += L'\0';
    filter += L"*.exe;*.bat;*.cmd";
    filter += L'\0';
    filter += GetText(IDS_TOOL_ALL_FILES_FILTER);
    filter += L'\0';
    filter += L"*.*";
    filter += L'\0';
    filter += L'\0';
    // The buffer starts with a null, so the dialog opens without a suggested file name. It must
    // stay alive until the chosen path has been copied out of it.
    std::vector<wchar_t> buffer(kFileDialogPathCapacity, L'\0');
    const std::wstring start = ExpandedProgramFiles();
    OPENFILENAMEW open = {};
    open.lStructSize = sizeof(open);
    open.hwndOwner = dialog;
    open.lpstrFilter = filter.c_str();
    open.nFilterIndex = 1;
    open.lpstrFile = buffer.data();
    open.nMaxFile = static_cast<DWORD>(buffer.size());
    open.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
    open.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLEHOOK;
    open.lpfnHook = OpenDialogHookProc;
    {
        ModalScope modal;
        // Cancelling or a failure of the dialog leaves the command, title and icon as they were.
        if (!GetOpenFileNameW(&open)) return;
    }
    const std::wstring chosen = buffer.data();
    SetDlgItemTextW(dialog, IDC_TOOL_COMMAND, chosen.c_str());
    const std::wstring description = ProgramDescription(chosen);
    // The program's description replaces any title already typed. For a built-in tool a different
    // title also means that ApplyToolEdit removes its marks. A program without a description
    // leaves the title alone.
    if (!description.empty()) SetDlgItemTextW(dialog, IDC_TOOL_TITLE, description.c_str());
    // Setting the text from code does not send EN_KILLFOCUS for the command field, so the icon is
    // refreshed here explicitly.
    RefreshEditorIcon(dialog);
}

void OnBrowseFolder(HWND dialog) {
    std::wstring folder = ItemText(dialog, IDC_TOOL_FOLDER);
    if (BrowseForFolder(dialog, GetText(StringId::SelectSaveFolder), folder)) {
        SetDlgItemTextW(dialog, IDC_TOOL_FOLDER, folder.c_str());
    }
}

// Writes the chosen options straight into the working copy, without waiting for OK as the other
// fields do. Cancelling the editor still discards them, because the whole working copy is dropped.
void OnImageOptions(HWND dialog) {
    EditorState* state = EditorOf(dialog);
    uint32_t options = state->tool->SaveAlpha;
    // The options dialog keeps only the options; the built-in marks ride along.
    if (ShowImageOptionsDialog(dialog, options)) {
        state->tool->SaveAlpha = options | (state->tool->SaveAlpha & kBuiltInToolMarks);
    }
}

// The balloon where the system has one (the edit control answers whether it showed it),
// the error box otherwise.
void ShowMissingTitle(HWND dialog) {
    const std::wstring text = GetText(IDS_TOOL_NAME_MISSING);
    const HWND title = GetDlgItem(dialog, IDC_TOOL_TITLE);
    EDITBALLOONTIP balloon = {};
    balloon.cbStruct = sizeof(balloon);
    balloon.pszText = text.c_str();
    balloon.ttiIcon = TTI_ERROR;
    // The focus goes to the title field first, so the user can type the missing title at once and
    // the balloon belongs to the active field.
    SetFocus(title);
    if (SendMessageW(title, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&balloon))) return;
    ShowErrorBox(dialog, text);
}

// Moves the fields into the working copy and closes with IDOK, the only result for which
// ShowExternalToolEditor hands the copy back. SaveAlpha is not read here, as OnImageOptions has
// already updated it.
void OnEditorOk(HWND dialog) {
    EditorState* state = EditorOf(dialog);
    const std::wstring title = ItemText(dialog, IDC_TOOL_TITLE);
    // An empty title keeps the editor open: the function returns before anything is stored and
    // before EndDialog.
    if (title.empty()) {
        ShowMissingTitle(dialog);
        return;
    }
    ExternalTool& tool = *state->tool;
    tool.Title = title;
    tool.ExePath = ItemText(dialog, IDC_TOOL_COMMAND);
    tool.Param = ItemText(dialog, IDC_TOOL_PARAMETERS);
    tool.SaveDir = ItemText(dialog, IDC_TOOL_FOLDER);
    tool.SaveName = ItemText(dialog, IDC_TOOL_NAME);
    const LRESULT format = SendDlgItemMessageW(dialog, IDC_TOOL_FORMAT, CB_GETCURSEL, 0, 0);
    // Turns the row back into a format number, counting formats from 1 just as FillFormatList does
    // for their names: row 0 is format 1. With no row selected the format is PNG.
    tool.SaveFormat = format == CB_ERR ? ImageFormat::Png : static_cast<int32_t>(format) + 1;
    tool.Flags = (IsDlgButtonChecked(dialog, IDC_TOOL_MINIMIZE) == BST_CHECKED ? ToolFlagsBit::MinimizeAfterRun : 0) |
                 (IsDlgButtonChecked(dialog, IDC_TOOL_NO_PROMPT) == BST_CHECKED ? ToolFlagsBit::NoSavePrompt : 0);
    EndDialog(dialog, IDOK);
}

void OnEditorCommand(HWND dialog, UINT id, UINT code) {
    switch (id) {
        case IDOK: OnEditorOk(dialog); break;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
        case IDC_TOOL_COMMAND_BROWSE: OnBrowseCommand(dialog); break;
        case IDC_TOOL_FOLDER_BROWSE: OnBrowseFolder(dialog); break;
        case IDC_TOOL_OPTIONS: OnImageOptions(dialog); break;
        case IDC_TOOL_COMMAND:
            // The icon is looked up when the field is left, not at each keystroke, so half-typed
            // program names are not searched for.
            if (code == EN_KILLFOCUS) RefreshEditorIcon(dialog);
            break;
        default: break;
    }
}

INT_PTR CALLBACK ExternalToolProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return OnEditorInit(dialog, reinterpret_cast<EditorState*>(lParam));
        case WM_COMMAND: OnEditorCommand(dialog, LOWORD(wParam), HIWORD(wParam)); return TRUE;
        default: return FALSE;
    }
}

// --- The Customize Tools dialog -------------------------------------------------------------

struct CustomizeState {
    // Parallel to g_settings.Tools by index, so any change to that list must be followed by
    // FillToolList, which rebuilds both this vector and the rows.
    std::vector<unique_hicon> icons;  // one per tool; null: a shared icon stands in
    HICON programIcon = nullptr;      // shared resources, never destroyed
    HICON genericIcon = nullptr;
};

CustomizeState* CustomizeOf(HWND dialog) {
    return reinterpret_cast<CustomizeState*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

HWND ToolList(HWND dialog) { return GetDlgItem(dialog, IDC_TOOLS_LIST); }

// Turns the list box's "no selection" answer into -1, the value ToolListButtonsFor and
// FillToolList take for none.
int SelectedRow(HWND dialog) {
    const LRESULT row = SendMessageW(ToolList(dialog), LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? -1 : static_cast<int>(row);
}

// Has to run after each change of the selection or of the number of tools. FillToolList calls it
// itself, because setting the selection from code does not send LBN_SELCHANGE.
void UpdateListButtons(HWND dialog) {
    const ToolListButtons buttons = ToolListButtonsFor(g_settings.Tools.size(), SelectedRow(dialog));
    EnableWindow(GetDlgItem(dialog, IDC_TOOLS_EDIT), buttons.edit);
    EnableWindow(GetDlgItem(dialog, IDC_TOOLS_REMOVE), buttons.remove);
    EnableWindow(GetDlgItem(dialog, IDC_TOOLS_MOVE_UP), buttons.moveUp);
    EnableWindow(GetDlgItem(dialog, IDC_TOOLS_MOVE_DOWN), buttons.moveDown);
    // The settings file holds at most kMaxTools tools; one more would be lost at the next start.
    EnableWindow(GetDlgItem(dialog, IDC_TOOLS_NEW), g_settings.Tools.size() < kMaxTools);
}

// The rows again from the live list, with the icons of the programs as they are now.
void FillToolList(HWND dialog, int selected) {
    CustomizeState* state = CustomizeOf(dialog);
    const HWND list = ToolList(dialog);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    state->icons.clear();
    for (size_t i = 0; i < g_settings.Tools.size(); ++i) {
        const ExternalTool& tool = g_settings.Tools[i];
        // The icon is stored before its row is added, so a row that gets painted already has its
        // entry. A tool without a program gets an empty entry to keep the indexes in step.
        state->icons.push_back(tool.ExePath.empty() ? unique_hicon() : ToolIcon(tool.ExePath, true));
        SendMessageW(list, LB_ADDSTRING, 0, static_cast<LPARAM>(i));
    }
    // A selected value of -1 or one past the end leaves the list without a selection, and the
    // buttons that act on a row are then disabled.
    if (selected >= 0 && static_cast<size_t>(selected) < g_settings.Tools.size()) {
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    }
    UpdateListButtons(dialog);
}

// A tool without a program shows this program's own icon; one whose program gave no icon shows the
// generic application icon. The caller must make sure that row is inside g_settings.Tools, as
// OnDrawItem does.
HICON RowIcon(const CustomizeState& state, size_t row) {
    if (row < state.icons.size() && state.icons[row]) return state.icons[row].get();
    return g_settings.Tools[row].ExePath.empty() ? state.programIcon : state.genericIcon;
}

void OnDrawItem(HWND dialog, const DRAWITEMSTRUCT& item) {
    CustomizeState* state = CustomizeOf(dialog);
    if (!state || item.CtlID != IDC_TOOLS_LIST) return;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    // The whole row is painted over first, since the text is drawn with a transparent background
    // and would otherwise mix with what was there before.
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An item number of -1 means there is no row to draw, as when an empty list gets the focus;
    // then only the background and the focus frame are painted.
    if (item.itemID != static_cast<UINT>(-1) && item.itemID < g_settings.Tools.size()) {
        const size_t row = item.itemID;
        const int height = item.rcItem.bottom - item.rcItem.top;
        // The icon is centred in the row: with a height of 24 and an icon of 16 it starts 4 pixels
        // below the top edge. It ends 21 pixels from the left, which leaves 7 before the text.
        DrawIconEx(item.hDC, item.rcItem.left + kRowIconLeft, item.rcItem.top + (height - kSmallIconSize) / 2,
                   RowIcon(*state, row), kSmallIconSize, kSmallIconSize, 0, nullptr, DI_NORMAL);
        RECT text = item.rcItem;
        text.left += kRowTextLeft;
        const std::wstring title = ShownToolTitle(g_settings.Tools[row], LocalisedBuiltInTitles());
        const int oldMode = SetBkMode(item.hDC, TRANSPARENT);
        const COLORREF oldColor = SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        // DT_NOPREFIX shows an '&' in a title as it is instead of turning it into an underline.
        DrawTextW(item.hDC, title.c_str(), static_cast<int>(title.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        // The device context comes from the list box, so its colour and background mode are put
        // back as they were found.
        SetTextColor(item.hDC, oldColor);
        SetBkMode(item.hDC, oldMode);
    }
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

// The state pointer and both shared icons are set before FillToolList runs, because filling the
// list uses the state and painting a row may need either icon.
INT_PTR OnCustomizeInit(HWND dialog, CustomizeState* state) {
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    SetWindowTextW(dialog, GetText(IDS_TOOLS_TITLE).c_str());
    SetControlTexts(dialog, {IDC_TOOLS_NEW, IDC_TOOLS_EDIT, IDC_TOOLS_REMOVE, IDC_TOOLS_MOVE_UP, IDC_TOOLS_MOVE_DOWN});
    SetDlgItemTextW(dialog, IDCANCEL, GetText(IDS_TOOLS_CLOSE).c_str());
    state->programIcon = static_cast<HICON>(
        LoadImageW(ProgramModule(), MAKEINTRESOURCEW(IDI_VISTREL), IMAGE_ICON, kSmallIconSize, kSmallIconSize, LR_SHARED));
    state->genericIcon = static_cast<HICON>(
        LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, kSmallIconSize, kSmallIconSize, LR_SHARED));
    FillToolList(dialog, g_settings.Tools.empty() ? -1 : 0);
    CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
    return TRUE;
}

void OnNewTool(HWND dialog) {
    if (g_settings.Tools.size() >= kMaxTools) return;
    // The new record joins the list only after the editor's OK, so cancelling leaves
    // g_settings.Tools unchanged. The added tool goes to the end and is selected.
    ExternalTool tool = NewToolRecord(g_settings);
    if (!ShowExternalToolEditor(dialog, tool)) return;
    g_settings.Tools.push_back(tool);
    FillToolList(dialog, static_cast<int>(g_settings.Tools.size()) - 1);
}

void OnEditTool(HWND dialog) {
    const int row = SelectedRow(dialog);
    if (row < 0 || static_cast<size_t>(row) >= g_settings.Tools.size()) return;
    const BuiltInTitles titles = LocalisedBuiltInTitles();
    // Copied by value, because ApplyToolEdit needs the stored title and marks as they were before
    // editing.
    const ExternalTool original = g_settings.Tools[static_cast<size_t>(row)];
    ExternalTool copy = original;
    // The editor shows the localised title of a built-in tool. ApplyToolEdit compares with that
    // same title, using the same titles object, and restores the stored one when it was not
    // changed.
    copy.Title = ShownToolTitle(original, titles);
    if (!ShowExternalToolEditor(dialog, copy)) return;
    // The row is tested again because messages are still handled while the editor is open, and the
    // write below needs an index that is valid now.
    if (static_cast<size_t>(row) >= g_settings.Tools.size()) return;
    g_settings.Tools[static_cast<size_t>(row)] = ApplyToolEdit(original, copy, titles);
    FillToolList(dialog, row);
}

void OnRemoveTool(HWND dialog) {
    const int row = SelectedRow(dialog);
    if (row < 0 || static_cast<size_t>(row) >= g_settings.Tools.size()) return;
    g_settings.Tools.erase(g_settings.Tools.begin() + row);
    const int count = static_cast<int>(g_settings.Tools.size());
    // The selection stays on the same row, which now holds the next tool, or moves to the new last
    // row. Removing row 2 of 3 leaves 2 tools and selects row 1; removing the only tool gives -1,
    // no selection.
    FillToolList(dialog, row < count ? row : count - 1);
}

void OnMoveTool(HWND dialog, int direction) {
    const int row = SelectedRow(dialog);
    if (row < 0) return;
    // MoveTool returns the tool's new index, so the selection follows it and repeated clicks keep
    // moving the same tool. At either end the index comes back unchanged and the list is just
    // filled again.
    FillToolList(dialog, static_cast<int>(MoveTool(g_settings.Tools, static_cast<size_t>(row), direction)));
}

void OnCustomizeCommand(HWND dialog, UINT id, UINT code) {
    switch (id) {
        // Closing has nothing to confirm or undo: New, Edit, Remove and Move have already changed
        // g_settings.Tools directly.
        case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
        case IDC_TOOLS_NEW: OnNewTool(dialog); break;
        case IDC_TOOLS_EDIT: OnEditTool(dialog); break;
        case IDC_TOOLS_REMOVE: OnRemoveTool(dialog); break;
        case IDC_TOOLS_MOVE_UP: OnMoveTool(dialog, -1); break;
        case IDC_TOOLS_MOVE_DOWN: OnMoveTool(dialog, 1); break;
        case IDC_TOOLS_LIST:
            if (code == LBN_SELCHANGE) UpdateListButtons(dialog);
            if (code == LBN_DBLCLK) OnEditTool(dialog);
            break;
        default: break;
    }
}

INT_PTR CALLBACK CustomizeToolsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return OnCustomizeInit(dialog, reinterpret_cast<CustomizeState*>(lParam));
        case WM_COMMAND: OnCustomizeCommand(dialog, LOWORD(wParam), HIWORD(wParam)); return TRUE;
        // Uses only constants, as this message can arrive before WM_INITDIALOG, when the dialog
        // has no state yet.
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (measure->CtlID != IDC_TOOLS_LIST) return FALSE;
            measure->itemHeight = kRowHeight;
            return TRUE;
        }
        case WM_DRAWITEM: OnDrawItem(dialog, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
        default: return FALSE;
    }
}

}  // namespace

// The dialog edits a copy, and tool is overwritten only on IDOK; cancelling or failing to open the
// dialog returns false and leaves it untouched. DialogBoxParamW returns only once the dialog is
// closed, so the local state and its icon outlive the window that uses them.
bool ShowExternalToolEditor(HWND owner, ExternalTool& tool) {
    ExternalTool working = tool;
    EditorState state;
    state.tool = &working;
    ModalScope modal;
    const INT_PTR result = DialogBoxParamW(ProgramModule(), MAKEINTRESOURCEW(IDD_EXTERNAL_TOOL), owner, ExternalToolProc,
                                           reinterpret_cast<LPARAM>(&state));
    if (result != IDOK) return false;
    tool = working;
    return true;
}

// Returns nothing because the edits go straight into g_settings.Tools while the dialog is open.
// The row icons live in the local state and are released after the dialog has closed.
void ShowCustomizeToolsDialog(HWND owner) {
    CustomizeState state;
    ModalScope modal;
    DialogBoxParamW(ProgramModule(), MAKEINTRESOURCEW(IDD_CUSTOMIZE_TOOLS), owner, CustomizeToolsProc,
                    reinterpret_cast<LPARAM>(&state));
}
