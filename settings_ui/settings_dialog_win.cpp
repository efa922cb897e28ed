/*
 * Runs the modal settings dialog from creation to teardown. RunSettingsDialog puts a state record
 * on its stack and passes it through WM_INITDIALOG into DWLP_USER, where the later handlers find
 * it. Opening creates hidden pages, fills the tree, sends the texts, has the pages fill themselves
 * and selects a tree item; the selection notice is what shows a page. OK and Apply both go through
 * ReadBackPages, which clears the owned bits before the pages write theirs. The window handles are
 * also kept in g_settingsWindows, so that new texts can be sent from outside the dialog.
 */
#include "settings_ui/settings_dialog_win.h"

#include <commctrl.h>

#include "base/process.h"
#include "base/system_helpers_win.h"
#include "base/visual_styles_win.h"
#include "base/window_messages.h"
#include "resources/settings_dialog_ids.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings_ui/settings_dialog_rules.h"
#include "settings_ui/settings_pages_win.h"

// The two counts come from different headers, and loops bounded by one index arrays sized by the
// other.
static_assert(kSettingsPageCount == static_cast<size_t>(kSettingsDialogPages));

namespace {

// After opening, the keyboard focus goes to the tree once the dialog has settled.
constexpr UINT_PTR kFocusTreeTimer = 1;
constexpr UINT kFocusTreeDelayMs = 100;
constexpr int kTreeItemHeight = 22;

// This table and kPageProcedures are parallel: entry i of both belongs to page i of SettingsPage,
// so a page has to be moved or added in both at once.
constexpr int kPageTemplates[kSettingsPageCount] = {
    IDD_PAGE_GENERAL,   IDD_PAGE_CAPTURE, IDD_PAGE_EFFECTS, IDD_PAGE_SHADOW, IDD_PAGE_REFLECTION, IDD_PAGE_CONTOUR,
    IDD_PAGE_ROTATE,    IDD_PAGE_WATERMARK, IDD_PAGE_RESIZE, IDD_PAGE_SAVING, IDD_PAGE_HOTKEYS,
};
constexpr DLGPROC kPageProcedures[kSettingsPageCount] = {
    GeneralPageProc, CapturePageProc,   EffectsPageProc, ShadowPageProc, ReflectionPageProc, ContourPageProc,
    RotatePageProc,  WatermarkPageProc, ResizePageProc,  SavingPageProc, HotkeysPageProc,
};

// The dialog's own record, living in RunSettingsDialog's frame while the dialog is open.
struct SettingsDialogState {
    Settings* settings = nullptr;
    std::wstring* chosenLanguage = nullptr;
    SettingsApplyStep apply;
    SettingsPageFactory createPage = nullptr;
    // An entry stays null when its page could not be made; the loops over the pages skip it, and
    // its bits are kept on read-back.
    HWND pages[kSettingsPageCount] = {};
    HTREEITEM items[kSettingsPageCount] = {};
};

// Null until OnInitDialog has stored the pointer. Messages can reach the procedure before
// WM_INITDIALOG, so the handlers that use the state test it first.
SettingsDialogState* StateOf(HWND dialog) {
    return reinterpret_cast<SettingsDialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

HWND Tree(HWND dialog) { return GetDlgItem(dialog, IDC_SETTINGS_TREE); }

SettingsPageContext ContextOf(SettingsDialogState& state) {
    SettingsPageContext context;
    context.settings = state.settings;
    context.chosenLanguage = state.chosenLanguage;
    return context;
}

// The page area's rectangle in the dialog's client coordinates.
RECT PageArea(HWND dialog) {
    RECT area = {};
    const HWND placeholder = GetDlgItem(dialog, IDC_SETTINGS_PAGE_AREA);
    if (placeholder && GetWindowRect(placeholder, &area)) {
        // A RECT is passed as two points, its top left and bottom right corners, and both go from
        // screen to client coordinates. Without the placeholder the rectangle stays all zero and
        // the pages land in the client area's corner.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    }
    return area;
}

// The pages come right after the tree in the tab order, so that Tab goes from the tree into
// the page shown and from there to the buttons. Each page carries its template's number as
// its control id, so that it can be found in the dialog as any control can.
void CreatePages(HWND dialog, SettingsDialogState& state) {
    const RECT area = PageArea(dialog);
    HWND previous = Tree(dialog);
    for (size_t index = 0; index < kSettingsPageCount; ++index) {
        const HWND page = state.createPage ? state.createPage(dialog, static_cast<int>(index)) : nullptr;
        // A page that fails leaves previous as it was, so the next page follows the last one that
        // exists and the tab order has no gap.
        if (!page) continue;
        state.pages[index] = page;
        // Stored here as well as by RegisterPage, so a page from another factory gets new texts
        // even if its procedure does not register itself.
        g_settingsWindows.pages[index] = page;
        SetWindowLongPtrW(page, GWLP_ID, kPageTemplates[index]);
        // The page keeps its template's size and stays hidden; ShowPage reveals it once its tree
        // item is selected.
        SetWindowPos(page, previous, area.left, area.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        previous = page;
    }
}

// The item starts with an empty text, which SetTexts replaces. Its lParam carries the page index,
// from which SelectedPage and OnSelectionChanged get back from an item to its page. A null parent
// means the top level.
HTREEITEM InsertTreeItem(HWND tree, HTREEITEM parent, int page) {
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent ? parent : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    insert.item.pszText = const_cast<wchar_t*>(L"");
    insert.item.lParam = page;
    insert.item.state = TVIS_EXPANDED;
    insert.item.stateMask = TVIS_EXPANDED;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

void FillTree(HWND dialog, SettingsDialogState& state) {
    const HWND tree = Tree(dialog);
    SendMessageW(tree, TVM_SETITEMHEIGHT, kTreeItemHeight, 0);
    for (int page = 0; page < kSettingsDialogPages; ++page) {
        const int parent = TreeParentOf(page);
        // A parent's index is lower than those of its children (2 against 3 to 8), so its handle
        // is already in items when a child needs it.
        state.items[page] = InsertTreeItem(tree, parent < 0 ? nullptr : state.items[parent], page);
    }
    // The branch was inserted expanded before it had children; say it again now it has some.
    if (HTREEITEM effects = state.items[SettingsPage::Effects]) {
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(effects));
    }
    if (IsVistaLevel()) SetWindowSubAppTheme(tree, L"Explorer");
}

// Serves both the opening and a later language change. The page names are looked up at PageGeneral
// plus the page index, so these string ids must run in page order without gaps: page 3 takes
// PageGeneral + 3.
void SetTexts(HWND dialog) {
    SetWindowTextW(dialog, GetText(StringId::SettingsTitle).c_str());
    SetDlgItemTextW(dialog, IDC_SETTINGS_OK, GetText(StringId::SettingsOk).c_str());
    SetDlgItemTextW(dialog, IDC_SETTINGS_CANCEL, GetText(StringId::SettingsCancel).c_str());
    SetDlgItemTextW(dialog, IDC_SETTINGS_APPLY, GetText(StringId::SettingsApply).c_str());
    SettingsDialogState* state = StateOf(dialog);
    if (!state) return;
    const HWND tree = Tree(dialog);
    for (int page = 0; page < kSettingsDialogPages; ++page) {
        if (!state->items[page]) continue;
        std::wstring name = GetText(StringId::PageGeneral + static_cast<unsigned>(page));
        TVITEMW item = {};
        item.mask = TVIF_TEXT;
        item.hItem = state->items[page];
        item.pszText = name.data();
        SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

// The new page is shown before the others are hidden, so the area is not left bare in between. If
// the chosen page does not exist, the others are still hidden and the area stays empty.
void ShowPage(SettingsDialogState& state, int shown) {
    if (state.pages[shown]) ShowWindow(state.pages[shown], SW_SHOW);
    for (int page = 0; page < kSettingsDialogPages; ++page) {
        if (page != shown && state.pages[page]) ShowWindow(state.pages[page], SW_HIDE);
    }
}

// Gives -1 when no item is selected or the item cannot be read. ReadBackPages stores that as
// ConfigPage, and PageToOpen turns it into page 0 the next time.
int SelectedPage(HWND dialog) {
    const HWND tree = Tree(dialog);
    const auto selected = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!selected) return -1;
    TVITEMW item = {};
    item.mask = TVIF_PARAM;
    item.hItem = selected;
    if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return -1;
    return static_cast<int>(item.lParam);
}

// A disabled Apply must not keep the focus, or the keyboard would reach nothing.
void DisableApply(HWND dialog) {
    const HWND apply = GetDlgItem(dialog, IDC_SETTINGS_APPLY);
    // With TRUE as lParam, wParam is the handle of the control to focus. The dialog manager then
    // also keeps the default button right, which a bare SetFocus would not do.
    if (GetFocus() == apply) SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_SETTINGS_OK)), TRUE);
    EnableWindow(apply, FALSE);
}

// The mask has to be complete before the bits are cleared, and the clearing has to come before the
// first kReadBackPage, or it would wipe what a page has just written. With page 6 alone missing,
// present is 0x7BF.
void ReadBackPages(HWND dialog, SettingsDialogState& state) {
    uint32_t present = 0;
    for (size_t page = 0; page < kSettingsPageCount; ++page) {
        if (state.pages[page] && IsWindow(state.pages[page])) present |= 1u << page;
    }
    ClearBitsForReadBack(*state.settings, present);
    SettingsPageContext context = ContextOf(state);
    for (size_t page = 0; page < kSettingsPageCount; ++page) {
        if (present & (1u << page)) SendMessageW(state.pages[page], kReadBackPage, 0, reinterpret_cast<LPARAM>(&context));
    }
    state.settings->ConfigPage = SelectedPage(dialog);
}

INT_PTR OnInitDialog(HWND dialog, SettingsDialogState* state) {
    // Comes before all else because kReloadTexts below leads to SetTexts, which reads the tree
    // items through StateOf.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    g_settingsWindows.dialog = dialog;
    EnableTabPageTexture(dialog);
    CreatePages(dialog, *state);
    FillTree(dialog, *state);
    SendMessageW(dialog, kReloadTexts, 0, 0);
    CenterWindow(dialog, GetWindow(dialog, GW_OWNER));

    SettingsPageContext context = ContextOf(*state);
    for (HWND page : state->pages) {
        if (page) SendMessageW(page, kFillPage, 0, reinterpret_cast<LPARAM>(&context));
    }
    const int opened = PageToOpen(state->settings->ConfigPage);
    if (state->items[opened]) {
        // Selecting the item makes the tree send TVN_SELCHANGED, and OnSelectionChanged then shows
        // the page that CreatePages left hidden.
        SendMessageW(Tree(dialog), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(state->items[opened]));
    }
    // Filling the pages enabled Apply on the way.
    DisableApply(dialog);
    SetTimer(dialog, kFocusTreeTimer, kFocusTreeDelayMs, nullptr);
    // TRUE lets the dialog manager give the focus to its first control; the timer moves it to the
    // tree afterwards.
    return TRUE;
}

void OnTimer(HWND dialog, UINT_PTR timer) {
    if (timer != kFocusTreeTimer) return;
    // A window timer repeats until it is killed, and a second tick would pull the focus away from
    // the user.
    KillTimer(dialog, kFocusTreeTimer);
    SetFocus(Tree(dialog));
}

void OnSelectionChanged(HWND dialog, const NMTREEVIEWW& change) {
    SettingsDialogState* state = StateOf(dialog);
    if (!state || !(change.itemNew.state & TVIS_SELECTED)) return;
    const LPARAM page = change.itemNew.lParam;
    // The index came through a message and is about to index the page arrays, so its range is
    // checked.
    if (page >= 0 && page < kSettingsDialogPages) ShowPage(*state, static_cast<int>(page));
}

INT_PTR OnNotify(HWND dialog, const NMHDR* header) {
    if (header && header->idFrom == IDC_SETTINGS_TREE && header->code == TVN_SELCHANGEDW) {
        OnSelectionChanged(dialog, *reinterpret_cast<const NMTREEVIEWW*>(header));
    }
    return FALSE;
}

// The pages are read first, so the step works on the new settings. Apply is disabled last, which
// also undoes any enabling that happened during the reading or the step.
void OnApply(HWND dialog) {
    SettingsDialogState* state = StateOf(dialog);
    if (!state) return;
    ReadBackPages(dialog, *state);
    if (state->apply.run) state->apply.run(state->apply.context);
    DisableApply(dialog);
}

void OnCommand(HWND dialog, int id) {
    switch (id) {
    // The dialog manager sends IDOK and IDCANCEL itself, for instance IDCANCEL for Esc, so they
    // share the buttons' paths. OK does not run the apply step: it reads the pages back and ends
    // with 1, leaving the rest to the caller.
    case IDOK:
    case IDC_SETTINGS_OK:
        if (SettingsDialogState* state = StateOf(dialog)) ReadBackPages(dialog, *state);
        EndDialog(dialog, 1);
        break;
    case IDCANCEL:
    case IDC_SETTINGS_CANCEL: EndDialog(dialog, 0); break;
    case IDC_SETTINGS_APPLY:
        // Enter on a disabled Apply, or a click that raced its disabling, does nothing.
        if (IsWindowEnabled(GetDlgItem(dialog, IDC_SETTINGS_APPLY))) OnApply(dialog);
        break;
    default: break;
    }
}

// The pages are destroyed with the dialog; afterwards nothing may send them texts.
void ForgetWindows() {
    g_settingsWindows.dialog = nullptr;
    for (HWND& page : g_settingsWindows.pages) page = nullptr;
}

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, reinterpret_cast<SettingsDialogState*>(lParam));
    case WM_COMMAND: OnCommand(dialog, LOWORD(wParam)); return TRUE;
    case WM_NOTIFY: return OnNotify(dialog, reinterpret_cast<const NMHDR*>(lParam));
    case WM_TIMER: OnTimer(dialog, wParam); return TRUE;
    case WM_CLOSE: EndDialog(dialog, 0); return TRUE;
    case kReloadTexts: SetTexts(dialog); return TRUE;
    case WM_DESTROY: KillTimer(dialog, kFocusTreeTimer); return FALSE;
    // WM_NCDESTROY reaches the dialog after its child windows are gone, so the handles are still
    // there while the pages handle their own WM_DESTROY.
    case WM_NCDESTROY: ForgetWindows(); return FALSE;
    default: return FALSE;
    }
}

}  // namespace

HWND CreateSettingsPage(HWND dialog, int index) {
    if (index < 0 || index >= kSettingsDialogPages) return nullptr;
    return CreateDialogParamW(ProgramModule(), MAKEINTRESOURCEW(kPageTemplates[index]), dialog, kPageProcedures[index], 0);
}

int RunSettingsDialog(HWND owner, Settings& settings, std::wstring& chosenLanguage, const SettingsApplyStep& apply,
                      SettingsPageFactory createPage) {
    // The tree's class and the classes the pages use (track bars, up-downs).
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS |
                                                         ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    SettingsDialogState state;
    state.settings = &settings;
    state.chosenLanguage = &chosenLanguage;
    state.apply = apply;
    state.createPage = createPage;
    INT_PTR result = 0;
    {
        // The inner block ends the modal scope as soon as the dialog has closed, before the
        // cleanup and the return.
        ModalScope modal;
        result = DialogBoxParamW(ProgramModule(), MAKEINTRESOURCEW(IDD_SETTINGS), owner, SettingsDialogProc,
                                 reinterpret_cast<LPARAM>(&state));
    }
    // Repeats the cleanup of WM_NCDESTROY, harmlessly when that has already run. A dialog that
    // could not be created gives 0 or -1, and both are returned as 0, like Cancel.
    ForgetWindows();
    return result == 1 ? 1 : 0;
}

// The messages are sent, not posted, so the texts have been replaced when this returns.
void SendReloadTextsToSettingsWindows() {
    if (!g_settingsWindows.dialog) return;
    SendMessageW(g_settingsWindows.dialog, kReloadTexts, 0, 0);
    for (HWND page : g_settingsWindows.pages) {
        if (page) SendMessageW(page, kReloadTexts, 0, 0);
    }
}
