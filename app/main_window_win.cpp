// The main window (dialog 100): the preview of the current image, New Snapshot with the mode
// selector, the effect switches, the options tool bar on a rebar, Save and Close, the status
// line, the splitter and the window's own mouse, wheel and drop handling. The geometry and
// the rules without a window live in app/main_window_layout.* and app/main_window_state.*;
// this file applies them.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <uxtheme.h>
#include <vssym32.h>
#include <windowsx.h>

#include <memory>
#include <string>

#include "app/commands_win.h"
#include "app/apply_settings_win.h"
#include "app/capture_sequence_win.h"
#include "app/hotkeys_win.h"
#include "app/main_window_layout.h"
#include "app/main_window_state.h"
#include "app/main_window_timers.h"
#include "app/menu_bar_win.h"
#include "app/menus_win.h"
#include "app/preview_worker_win.h"
#include "app/shell.h"
#include "app/tray_icon_win.h"
#include "base/dynamic_functions_win.h"
#include "base/system_helpers_win.h"
#include "base/visual_styles_win.h"
#include "base/win32_handles.h"
#include "capture/backdrop_win.h"
#include "capture/capture_templates_win.h"
#include "capture/countdown_win.h"
#include "capture/current_image.h"
#include "capture/snapshot_controller.h"
#include "controls/custom_controls_win.h"
#include "imaging/effects.h"
#include "output/open_image_win.h"
#include "resources/command_ids.h"
#include "resources/icon_ids.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/settings.h"
#include "update/update_check_win.h"

namespace {

// The preview pane keeps this much room around the thumbnail.
constexpr int kThumbnailMargin = 18;
// The global-data copy message that carries a drop's file list between processes.
constexpr UINT kCopyGlobalData = 0x49;
// The options tool bar's buttons and the minimum width of the menu bar's band.
constexpr int kToolbarIconSize = 16;
constexpr int kToolbarButtonSize = 22;
constexpr UINT kMenuBarMinWidth = 200;
// The status text and the arrow's triangle on a black-text system: a softer grey than black.
constexpr COLORREF kSoftGrey = 0x747474;
constexpr COLORREF kStyledArrowGrey = 0xC0C0C0;
// Icon sizes of the three custom buttons.
constexpr uint32_t kLargeButtonIconSize = 24;
constexpr uint32_t kModeButtonFlags = 0x4710;

namespace handle_close {
inline void ImageList(HIMAGELIST list) { ImageList_Destroy(list); }
}  // namespace handle_close
using unique_himagelist = Unique<HIMAGELIST, handle_close::ImageList>;

struct OptionButton {
    UINT command;
    int icon;
    UINT tip;
    uint32_t flagsBit;
};
// A row's index is also its slot in MainWindowRecord::toolbarTips, so a further row needs a larger
// array there and more room in the image list.
constexpr OptionButton kOptionButtons[] = {
    {20701, IDI_INCLUDE_CURSOR, StringId::MenuIncludeCursor, FlagsBit::IncludeCursor},
    {20702, IDI_CLEAR_BACKGROUND, StringId::MenuClearBackground, FlagsBit::ClearBackground},
    {20703, IDI_DELAYED_CAPTURE, StringId::MenuDelayedCapture, FlagsBit::DelayedCapture},
};
constexpr UINT kClearBackgroundButton = 20702;

// A splitter drag in progress: where it started and where the inverted bar is drawn, in the
// main window's client coordinates.
struct SplitterDrag {
    bool active = false;
    // Both screen values are taken when the button goes down. The splitter itself stays put during
    // the drag, so DragDistance can turn later client coordinates back into screen positions with
    // them.
    int startScreenX = 0;
    int splitterScreenLeft = 0;
    RECT bar = {};  // the bar at no shift
    // The shift at which the bar is drawn now. Drawing once more at the same shift is what erases
    // it, so this must change together with the drawing.
    int shownShift = 0;
};

// Everything the main window keeps besides the process-wide records; in DWLP_USER from the
// start of the initialisation to WM_NCDESTROY, after the children are gone.
struct MainWindowRecord {
    UINT taskbarCreatedMessage = 0;
    HWND rebar = nullptr;
    CMenuBar menuBar;
    HWND optionsToolbar = nullptr;
    // A tool bar does not destroy the image list it is given, so the record owns it and must
    // outlive the tool bar.
    unique_himagelist toolbarImages;
    std::wstring toolbarTips[3];  // the tool bar keeps pointers to these
    // WM_SETFONT hands over the handle without a copy, so the font has to live as long as the pane
    // uses it.
    unique_hfont previewFont;
    unique_hbitmap splitterPattern;
    unique_hbrush splitterBrush;
    // The preview's outer size when it was last compared; OnSize asks for a new render only when
    // this differs.
    LayoutSize previewSize;
    // The client size that Relayout last worked with. OnSize returns early when it is unchanged.
    LayoutSize laidOutClient;
    SplitterDrag drag;
    // Set while OnStatusColor calls the default dialog handling, which sends the same message
    // through MainDialogProc again.
    bool inStatusColor = false;
};

// Null before OnInitDialog stores the record and again after OnNcDestroy. Messages arrive in both
// periods, so callers have to test the result.
MainWindowRecord* RecordOf(HWND window) {
    return reinterpret_cast<MainWindowRecord*>(GetWindowLongPtrW(window, DWLP_USER));
}

HWND Item(HWND window, int id) { return GetDlgItem(window, id); }

// MapDialogRect scales x by a quarter of the base width and y by an eighth of the base height, so
// a 4 x 8 rectangle comes back as the base units themselves.
DialogBaseUnits BaseUnitsOf(HWND window) {
    RECT rect{0, 0, 4, 8};
    MapDialogRect(window, &rect);
    return {rect.right, rect.bottom};
}

LayoutSize OuterSizeOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

LayoutSize ClientSizeOf(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
    return {rect.right, rect.bottom};
}

bool IsDarkTextSystem() { return GetSysColor(COLOR_WINDOWTEXT) == 0; }

// A new preview from the render worker, fitted into the pane as it is now.
void RequestPreview() { RequestPreviewRender(PreviewThumbnailBox()); }

// --- Layout -----------------------------------------------------------------------------

int RebarHeight(const MainWindowRecord& record) {
    if (!record.rebar) return 0;
    RECT rect{};
    GetWindowRect(record.rebar, &rect);
    return rect.bottom - rect.top;
}

// Reads the present state, computes the rectangles and moves the controls in one batch. The rebar
// is not among them: it aligns itself to the top, and its height is only an input here. Does
// nothing until the record exists.
void Relayout(HWND window) {
    MainWindowRecord* record = RecordOf(window);
    if (!record) return;
    MainLayoutInput input;
    input.base = BaseUnitsOf(window);
    input.metrics = MainTemplateInPixels(input.base);
    input.client = ClientSizeOf(window);
    input.paneWidth = g_settings.PaneWidth;
    input.hasRebar = record->rebar != nullptr;
    input.rebarHeight = RebarHeight(*record);
    const auto placements = MainLayoutPlacements(LayoutMainWindow(input));
    HDWP batch = BeginDeferWindowPos(static_cast<int>(placements.size()));
    for (const ControlPlacement& p : placements) {
        if (!batch) break;
        // DeferWindowPos may return a different handle, or null on failure, so the result replaces
        // batch each time and a null ends the loop. SWP_NOCOPYBITS drops the old pixels, which
        // makes a moved control repaint in full instead of showing a copied image.
        batch = DeferWindowPos(batch, Item(window, p.controlId), nullptr, p.rect.x, p.rect.y, p.rect.width,
                               p.rect.height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }
    if (batch) EndDeferWindowPos(batch);
    // Stored even if the batch failed, so a WM_SIZE with the same client size does not try again.
    record->laidOutClient = input.client;
}

// --- Texts, the mode button, the effect switches and the tool bar --------------------------

}  // namespace

// Nothing notifies the button when the last capture mode changes, so code that changes the mode
// has to call this afterwards, as OnMouseWheel does.
void UpdateModeButton(HWND window) {
    const uint32_t mode = static_cast<uint32_t>(ModeNumber(LastCaptureMode()));
    const HWND button = Item(window, IDC_MODE_BUTTON);
    const uint32_t textId = CaptureModeNameStringId(mode);
    SetWindowTextW(button, textId ? GetText(textId).c_str() : L"");
    SetButtonIcon(button, static_cast<int>(CaptureModeIconId(mode)));
}

namespace {

void RebuildMenus(HWND window);

void OnReloadTexts(HWND window) {
    SetDlgItemTextW(window, IDC_NEW_SNAPSHOT, GetText(StringId::NewSnapshot).c_str());
    SetDlgItemTextW(window, IDC_SAVE, GetText(StringId::SaveButton).c_str());
    SetDlgItemTextW(window, IDC_CLOSE, GetText(StringId::CloseButton).c_str());
    for (size_t i = 0; i < kEffectSwitches.size(); ++i) {
        // Relies on the six effect names having consecutive string ids from EffectShadow, in the
        // order of kEffectSwitches.
        SetDlgItemTextW(window, kEffectSwitches[i].controlId,
                        GetText(StringId::EffectShadow + static_cast<unsigned>(i)).c_str());
    }
    UpdateModeButton(window);
    // Menu texts come from the same string lookup. New button texts can also change the menu bar's
    // height, which RebuildMenus passes on to the bands.
    RebuildMenus(window);
}

void CheckEffectBoxes(HWND window) {
    for (const EffectSwitch& s : kEffectSwitches) {
        CheckDlgButton(window, s.controlId, (g_settings.Effects & s.effectsBit) ? BST_CHECKED : BST_UNCHECKED);
    }
}

// Clear Background has a button only from the Vista level on. Code that adds, checks or queries an
// option button asks here first, because the tool bar does not know the command otherwise.
bool HasOptionButton(UINT command) { return command != kClearBackgroundButton || IsVistaLevel(); }

void AddOptionButtons(HWND toolbar, MainWindowRecord& record) {
    for (size_t i = 0; i < std::size(kOptionButtons); ++i) {
        const OptionButton& b = kOptionButtons[i];
        if (!HasOptionButton(b.command)) continue;
        // The tip is stored under the row's index even when an earlier row was skipped, so
        // ReloadOptionsToolbarTips finds the same slot.
        record.toolbarTips[i] = GetText(b.tip);
        const HICON icon = static_cast<HICON>(LoadImageW(ProgramModule(), MAKEINTRESOURCEW(b.icon), IMAGE_ICON,
                                                         kToolbarIconSize, kToolbarIconSize, 0));
        const int image = icon ? ImageList_AddIcon(record.toolbarImages.get(), icon) : I_IMAGENONE;
        // The image list holds its own copy, and an icon loaded without LR_SHARED has to be
        // destroyed by the code that loaded it.
        if (icon) DestroyIcon(icon);
        // With mixed buttons the text is not shown beside the icon; it becomes the tip.
        TBBUTTON button = {};
        button.iBitmap = image;
        button.idCommand = static_cast<int>(b.command);
        button.fsState = TBSTATE_ENABLED;
        // BTNS_CHECK makes the button toggle itself on a click; SetOptionButtonState is for
        // changes that come from elsewhere.
        button.fsStyle = BTNS_CHECK | BTNS_AUTOSIZE;
        button.iString = reinterpret_cast<INT_PTR>(record.toolbarTips[i].c_str());
        SendMessageW(toolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
}

HWND CreateOptionsToolbar(HWND window, HWND rebar, MainWindowRecord& record) {
    // Created with no size: CCS_NORESIZE and CCS_NOPARENTALIGN stop the bar from sizing and
    // placing itself, which leaves both to its rebar band.
    const HWND toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_LIST |
                                             TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                                         0, 0, 0, 0, rebar, reinterpret_cast<HMENU>(IDC_OPTIONS_TOOLBAR),
                                         ProgramModule(), nullptr);
    if (!toolbar) return nullptr;
    // Tells the control which TBBUTTON layout is used and must come before any button is added.
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The commands go to the main window, not to the rebar that holds the tool bar.
    SendMessageW(toolbar, TB_SETPARENT, reinterpret_cast<WPARAM>(window), 0);
    SendMessageW(toolbar, TB_SETEXTENDEDSTYLE, 0,
                 TBSTYLE_EX_DRAWDDARROWS | TBSTYLE_EX_MIXEDBUTTONS | TBSTYLE_EX_HIDECLIPPEDBUTTONS);
    // The list must be attached before AddOptionButtons runs, because that function adds the icons
    // to it and uses the returned indexes in the buttons.
    record.toolbarImages.reset(ImageList_Create(kToolbarIconSize, kToolbarIconSize, ILC_COLOR32 | ILC_MASK, 3, 0));
    SendMessageW(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(record.toolbarImages.get()));
    SendMessageW(toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(kToolbarButtonSize, kToolbarButtonSize));
    AddOptionButtons(toolbar, record);
    SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
    return toolbar;
}

// Both bands are as high as the taller of the two bars: the options tool bar's buttons, or
// the menu bar's buttons and one pixel.
UINT BandHeight(const MainWindowRecord& record) {
    const DWORD optionsSize =
        record.optionsToolbar ? static_cast<DWORD>(SendMessageW(record.optionsToolbar, TB_GETBUTTONSIZE, 0, 0)) : 0;
    // TB_GETBUTTONSIZE packs the width into the low word and the height into the high word. A
    // missing bar counts as 0, so the other one decides: option buttons 22 high and menu buttons
    // 19 high give 22, since 19 + 1 is less.
    const int options = HIWORD(optionsSize);
    const int menu = record.menuBar.bar() ? record.menuBar.ButtonHeight() + 1 : 0;
    return static_cast<UINT>(options > menu ? options : menu);
}

void InsertBand(HWND rebar, HWND child, UINT id, UINT minWidth, UINT width, UINT height) {
    REBARBANDINFOW band = {};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
    band.fStyle = RBBS_NOGRIPPER | RBBS_CHILDEDGE;
    band.hwndChild = child;
    band.wID = id;
    band.cxMinChild = minWidth;
    band.cyMinChild = height;
    band.cx = width;
    // Index -1 appends the band, so the order of the calls is the order on screen.
    SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
}

// The band heights again, after the menu bar's font or buttons changed.
void UpdateBandHeights(const MainWindowRecord& record) {
    if (!record.rebar) return;
    const UINT height = BandHeight(record);
    const UINT count = static_cast<UINT>(SendMessageW(record.rebar, RB_GETBANDCOUNT, 0, 0));
    for (UINT i = 0; i < count; ++i) {
        REBARBANDINFOW band = {};
        band.cbSize = sizeof(band);
        band.fMask = RBBIM_CHILDSIZE;
        if (!SendMessageW(record.rebar, RB_GETBANDINFOW, i, reinterpret_cast<LPARAM>(&band))) continue;
        // Bands that already have the height are left alone, which spares the rebar a new layout
        // and the height notification that could follow it.
        if (band.cyMinChild == height) continue;
        band.cyMinChild = height;
        SendMessageW(record.rebar, RB_SETBANDINFOW, i, reinterpret_cast<LPARAM>(&band));
    }
}

// The rebar across the top: the menu bar in the first band, the options tool bar in the second.
void CreateRebar(HWND window, MainWindowRecord& record) {
    const HWND rebar = CreateWindowExW(
        WS_EX_TOOLWINDOW, REBARCLASSNAMEW, nullptr,
        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CCS_TOP | CCS_NODIVIDER |
            RBS_VARHEIGHT | RBS_BANDBORDERS | RBS_FIXEDORDER | RBS_AUTOSIZE | RBS_DBLCLKTOGGLE,
        0, 0, ClientSizeOf(window).width, 0, window, nullptr, ProgramModule(), nullptr);
    if (!rebar) return;
    REBARINFO info = {};
    info.cbSize = sizeof(info);
    SendMessageW(rebar, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Stored before any band goes in: inserting bands can change the rebar's height, and
    // MainDialogProc recognises RBN_HEIGHTCHANGE by comparing the sender with this handle.
    record.rebar = rebar;
    // The hook receives a pointer into the record. OnDestroy removes the hook before OnNcDestroy
    // deletes the record, and that order has to stay.
    if (record.menuBar.Create(window, IDC_MENU_BAR)) InstallMenuBarKeyboardHook(&record.menuBar);
    record.optionsToolbar = CreateOptionsToolbar(window, rebar, record);

    // Needs both bars to exist, since the taller one sets the height for both bands.
    const UINT height = BandHeight(record);
    if (const HWND bar = record.menuBar.bar()) {
        SIZE full = {};
        SendMessageW(bar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&full));
        // The menu bar may be squeezed down to 200 pixels while its preferred width is its full
        // one.
        InsertBand(rebar, bar, IDC_MENU_BAR, kMenuBarMinWidth, static_cast<UINT>(full.cx), height);
    }
    if (record.optionsToolbar) {
        SIZE full = {};
        SendMessageW(record.optionsToolbar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&full));
        // The minimum equals the full width, so the option buttons keep their room and the menu
        // bar's band is the one that gives way.
        InsertBand(rebar, record.optionsToolbar, IDC_OPTIONS_TOOLBAR, static_cast<UINT>(full.cx),
                   static_cast<UINT>(full.cx), height);
    }
}

// The menus from the string lookup and the tool list, handed to the menu bar.
void RebuildMenus(HWND window) {
    MainWindowRecord* record = RecordOf(window);
    if (!record || !record->menuBar.bar()) return;
    // release gives up ownership of the new menu, so the menu bar has to take it over.
    record->menuBar.SetMenu(BuildMainMenu().release());
    // The new menu may come with buttons of another height, so the bands are measured again at
    // once.
    UpdateBandHeights(*record);
}

void SetOptionButtonState(HWND toolbar, UINT command, bool checked) {
    // TB_CHECKBUTTON changes the look only and sends no command, so setting a button from the
    // settings does not run its option.
    if (toolbar && HasOptionButton(command)) SendMessageW(toolbar, TB_CHECKBUTTON, command, MAKELPARAM(checked, 0));
}

// A MainActions code: the command it stands for, sent as a click would send it.
void RunMainAction(HWND window, uint32_t actionCode) {
    const uint32_t command = MainActionCommand(actionCode);
    // Sent rather than posted, so the command has finished when this returns. A code without a
    // command gives 0 and nothing is sent.
    if (command != 0) SendMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// --- The splitter, the preview pane and the arrow under it ---------------------------------

HBRUSH SplitterBrush(MainWindowRecord& record) {
    // Made on the first drag and kept in the record. If a creation fails the brush stays null,
    // nothing is drawn, and the next call tries again.
    if (!record.splitterBrush) {
        // Every other pixel: the bar shows what lies under it, inverted.
        static const WORD kHalftone[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
        // Rows of a monochrome bitmap are aligned to 16 bits, so each 8-pixel row takes one WORD.
        record.splitterPattern.reset(CreateBitmap(8, 8, 1, 1, kHalftone));
        if (record.splitterPattern) record.splitterBrush.reset(CreatePatternBrush(record.splitterPattern.get()));
    }
    return record.splitterBrush.get();
}

// Inverts the 2-pixel bar shifted by shift from the splitter; drawing it twice removes it.
void InvertSplitterBar(HWND window, MainWindowRecord& record, int shift) {
    const HBRUSH brush = SplitterBrush(record);
    WindowDc dc(window);
    if (!dc || !brush) return;
    SelectGuard selected(dc.get(), brush);
    const RECT& bar = record.drag.bar;
    // PATINVERT combines the brush with the screen by exclusive or, which is why a second
    // identical call restores the pixels, provided nothing repainted them in between.
    PatBlt(dc.get(), bar.left + shift, bar.top, 2, bar.bottom - bar.top, PATINVERT);
}

int DragDistance(const SplitterDrag& drag, LPARAM lParam) {
    // Splitter client position plus its screen left is the pointer's screen position. With the
    // splitter at 500 and the button pressed at 503, a client x of 43 means 500 + 43 - 503 = 40
    // pixels to the right. The signed GET_X_LPARAM matters, as the pointer can be left of the
    // splitter.
    return drag.splitterScreenLeft + GET_X_LPARAM(lParam) - drag.startScreenX;
}

void OnSplitterDown(HWND splitter, MainWindowRecord& record, LPARAM lParam) {
    const HWND window = GetParent(splitter);
    RECT rect{};
    GetWindowRect(splitter, &rect);
    SplitterDrag& drag = record.drag;
    drag.splitterScreenLeft = rect.left;
    drag.startScreenX = rect.left + GET_X_LPARAM(lParam);
    // From here on rect is in the main window's client coordinates, so the two screen values above
    // must be taken first.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    drag.bar = rect;
    drag.shownShift = 0;
    drag.active = true;
    // With the capture the splitter keeps getting moves and the button-up while the pointer is
    // outside it, which for so narrow a control is nearly at once.
    SetCapture(splitter);
    // Draws the bar at shift 0, matching shownShift, so the first move has something to erase.
    InvertSplitterBar(window, record, 0);
}

void OnSplitterMove(HWND splitter, MainWindowRecord& record, LPARAM lParam) {
    SplitterDrag& drag = record.drag;
    if (!drag.active) return;
    // The shift comes from the clamped pane width, so the bar halts at the limits while the
    // pointer goes on. It also matches what OnSplitterUp will apply.
    const int shift = SplitterBarShift(ClampPaneWidth(g_settings.PaneWidth), DragDistance(drag, lParam));
    // Moves beyond a limit or with no horizontal change leave the bar alone, which avoids flicker.
    if (shift == drag.shownShift) return;
    const HWND window = GetParent(splitter);
    // The old bar is erased at its recorded shift before the new one is drawn; the two calls and
    // the assignment below belong together.
    InvertSplitterBar(window, record, drag.shownShift);
    InvertSplitterBar(window, record, shift);
    drag.shownShift = shift;
}

// Reached from the button-up and from a lost capture. The first call clears active, so a second
// one cannot draw the bar again. When the capture is lost without a button-up, the bar goes away
// and the pane keeps its width.
void EndSplitterDrag(HWND window, MainWindowRecord& record) {
    if (!record.drag.active) return;
    record.drag.active = false;
    InvertSplitterBar(window, record, record.drag.shownShift);
}

void OnSplitterUp(HWND splitter, MainWindowRecord& record, LPARAM lParam) {
    if (!record.drag.active) return;
    const HWND window = GetParent(splitter);
    const int drag = DragDistance(record.drag, lParam);
    // Erased before anything is laid out again: once the pixels below have changed, a second
    // inversion would no longer cancel the first.
    EndSplitterDrag(window, record);
    // Sends WM_CAPTURECHANGED to the splitter, which calls EndSplitterDrag again; active is
    // already false, so that call returns at once.
    ReleaseCapture();
    const int32_t old = ClampPaneWidth(g_settings.PaneWidth);
    const int32_t pane = PaneWidthAfterDrag(old, drag);
    if (pane == old) return;
    // Relayout and RequestPreview both depend on the new width: the first reads it from the
    // settings, the second measures the pane that the first has resized.
    g_settings.PaneWidth = pane;
    Relayout(window);
    RequestPreview();
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT CALLBACK SplitterProc(HWND splitter, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    // The main window's record arrives as the subclass data. It stays valid here because it is
    // deleted only in the main window's WM_NCDESTROY, which follows the destruction of the
    // children.
    MainWindowRecord& record = *reinterpret_cast<MainWindowRecord*>(data);
    switch (message) {
        case WM_SETCURSOR: {
            HCURSOR cursor = LoadCursorW(nullptr, IDC_SIZEWE);
            SetCursor(cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW));
            return TRUE;
        }
        case WM_LBUTTONDOWN: OnSplitterDown(splitter, record, lParam); return 0;
        case WM_MOUSEMOVE: OnSplitterMove(splitter, record, lParam); return 0;
        case WM_LBUTTONUP: OnSplitterUp(splitter, record, lParam); return 0;
        case WM_CAPTURECHANGED: EndSplitterDrag(GetParent(splitter), record); return 0;
        case WM_RBUTTONUP: ShowPreviewMenuAtCursor(GetParent(splitter)); return 0;
        // A subclass has to be removed before its window is gone. The break still passes the
        // message on to the next procedure.
        case WM_NCDESTROY: RemoveWindowSubclass(splitter, SplitterProc, 0); break;
        default: break;
    }
    return DefSubclassProc(splitter, message, wParam, lParam);
}

LRESULT CALLBACK PreviewProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // Read from the settings for every message, so a changed action takes effect without
    // subclassing the pane again. The value decides between two behaviours: with an action the
    // pane acts as a button with a hand cursor, without one the default handling applies and a
    // double-click runs its own action.
    const uint32_t leftClick = LeftClickAction(g_settings.MainActions);
    switch (message) {
        case WM_SETCURSOR:
            if (leftClick == 0) break;
            {
                HCURSOR cursor = LoadCursorW(nullptr, IDC_HAND);
                SetCursor(cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW));
            }
            return TRUE;
        case WM_LBUTTONDOWN:
            if (leftClick == 0) break;
            RunMainAction(GetParent(pane), leftClick);
            return 0;
        case WM_LBUTTONUP:
            if (leftClick == 0) break;
            // The button-down was handled here, so the matching button-up is kept from the default
            // handling as well.
            return 0;
        case WM_LBUTTONDBLCLK:
            // With a click action the second click of a double-click is not another click.
            if (leftClick == 0) RunMainAction(GetParent(pane), DoubleClickAction(g_settings.MainActions));
            return 0;
        case WM_RBUTTONUP: ShowPreviewMenuAtCursor(GetParent(pane)); return 0;
        case WM_NCDESTROY: RemoveWindowSubclass(pane, PreviewProc, 0); break;
        default: break;
    }
    return DefSubclassProc(pane, message, wParam, lParam);
}

LRESULT CALLBACK PreviewArrowProc(HWND arrow, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
        case WM_LBUTTONDOWN: {
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // The menu is placed in screen coordinates, while the message gives them relative to
            // the arrow.
            ClientToScreen(arrow, &point);
            ShowPreviewMenu(GetParent(arrow), point, true);
            return 0;
        }
        case WM_RBUTTONUP: ShowPreviewMenuAtCursor(GetParent(arrow)); return 0;
        case WM_NCDESTROY: RemoveWindowSubclass(arrow, PreviewArrowProc, 0); break;
        default: break;
    }
    return DefSubclassProc(arrow, message, wParam, lParam);
}

// The pane's text is drawn in the pane's own font made bold.
void MakePreviewFontBold(HWND pane, MainWindowRecord& record) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(pane, WM_GETFONT, 0, 0));
    LOGFONTW logFont = {};
    // A null WM_GETFONT result means the control uses the system font, so the default GUI font
    // serves as the base. If the font cannot be described, the pane keeps what it has.
    if (!GetObjectW(font ? font : GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont)) return;
    logFont.lfWeight = FW_BOLD;
    record.previewFont.reset(CreateFontIndirectW(&logFont));
    if (record.previewFont) SendMessageW(pane, WM_SETFONT, reinterpret_cast<WPARAM>(record.previewFont.get()), FALSE);
}

// --- Owner drawing ------------------------------------------------------------------------

void DrawParentBackground(const DRAWITEMSTRUCT& item) {
    if (IsVisualStyleActive()) {
        RECT rect = item.rcItem;
        g_visualStyles.DrawThemeParentBackground(item.hwndItem, item.hDC, &rect);
    } else {
        FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    }
}

void DrawSizeGrip(const DRAWITEMSTRUCT& item) {
    // The themed grip needs the scroll bar theme handle as well as an active style; without
    // either, the classic frame control is drawn on the button face.
    if (IsVisualStyleActive() && g_visualStyles.scrollBar) {
        RECT rect = item.rcItem;
        g_visualStyles.DrawThemeParentBackground(item.hwndItem, item.hDC, &rect);
        g_visualStyles.DrawThemeBackground(g_visualStyles.scrollBar, item.hDC, SBP_SIZEBOX, SZB_RIGHTALIGN,
                                           &item.rcItem, nullptr);
        return;
    }
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    RECT rect = item.rcItem;
    DrawFrameControl(item.hDC, &rect, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void DrawPreviewArrow(const DRAWITEMSTRUCT& item) {
    DrawParentBackground(item);
    const bool styled = IsVisualStyleActive();
    // With black text and an active style the arrow gets a fixed light grey; in other cases it
    // follows the system's disabled-text colour.
    const COLORREF color = (styled && IsDarkTextSystem()) ? kStyledArrowGrey : GetSysColor(COLOR_GRAYTEXT);
    const RECT& r = item.rcItem;
    const auto corners = PreviewArrowTriangle({r.left, r.top, r.right - r.left, r.bottom - r.top});
    POINT points[3];
    for (size_t i = 0; i < corners.size(); ++i) points[i] = {corners[i].x, corners[i].y};
    unique_hbrush brush(CreateSolidBrush(color));
    unique_hpen pen(CreatePen(PS_SOLID, 1, color));
    // Both guards are declared after the brush and the pen and so are destroyed before them.
    SelectGuard selectBrush(item.hDC, brush.get());
    SelectGuard selectPen(item.hDC, pen.get());
    Polygon(item.hDC, points, 3);
}

bool OnDrawItem(const DRAWITEMSTRUCT& item) {
    // Tested first because CtlID has no meaning for a menu item, so the switch below must not see
    // one.
    if (item.CtlType == ODT_MENU) return OnMenuIconDraw(item);
    switch (item.CtlID) {
        case IDC_NEW_SNAPSHOT:
        case IDC_SAVE:
        case IDC_MODE_BUTTON: return DrawCustomButton(item);
        case IDC_PREVIEW: DrawPreviewPaneItem(item); return true;
        case IDC_SIZE_GRIP: DrawSizeGrip(item); return true;
        case IDC_PREVIEW_ARROW: DrawPreviewArrow(item); return true;
        // False tells the dialog that the item was not drawn here.
        default: return false;
    }
}

// The status text in a soft grey on whatever background the dialog gives its statics: the
// default handling supplies the brush (the themed page texture or the button face), then the
// colours are set over it.
INT_PTR OnStatusColor(HWND window, MainWindowRecord& record, HDC dc, HWND control) {
    // DefDlgProcW calls the dialog procedure first. With the flag set, that nested
    // WM_CTLCOLORSTATIC returns FALSE and the default brush is produced; without it the two would
    // call each other without end.
    record.inStatusColor = true;
    const LRESULT brush = DefDlgProcW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                      reinterpret_cast<LPARAM>(control));
    record.inStatusColor = false;
    // Set after the default handling, which puts its own colours into the device context.
    SetTextColor(dc, IsDarkTextSystem() ? kSoftGrey : GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    return static_cast<INT_PTR>(brush);
}

// --- Window messages ----------------------------------------------------------------------

void OnGetMinMaxInfo(MINMAXINFO& info) {
    const MainWindowSizeLimits& limits = kMainWindowSizeLimits;
    info.ptMinTrackSize = {limits.minTrack.width, limits.minTrack.height};
    info.ptMaxTrackSize = {limits.maxTrack.width, limits.maxTrack.height};
    info.ptMaxSize = {limits.maxSize.width, limits.maxSize.height};
}

LayoutSize PreviewOuterSize(HWND window) { return OuterSizeOf(Item(window, IDC_PREVIEW)); }

void OnSize(HWND window, UINT type) {
    MainWindowRecord* record = RecordOf(window);
    // A minimised window is skipped: its tiny client area would squeeze the controls and its size
    // would end up in the settings. The record test covers a WM_SIZE that arrives before
    // OnInitDialog.
    if (!record || (type != SIZE_RESTORED && type != SIZE_MAXIMIZED)) return;
    // Only a restored window's size is the one to open with next time; a maximised window
    // still needs its controls where its size puts them.
    if (type == SIZE_RESTORED) {
        const LayoutSize outer = OuterSizeOf(window);
        g_settings.MainWidth = outer.width;
        g_settings.MainHeight = outer.height;
    }
    // The stored outer size above is updated even when the client size has not changed; only the
    // layout work is skipped.
    if (ClientSizeOf(window) == record->laidOutClient) return;
    Relayout(window);
    // The rebar takes its new width from the parent when it gets WM_SIZE. If its bands then need
    // another height, RBN_HEIGHTCHANGE brings a second Relayout.
    if (record->rebar) SendMessageW(record->rebar, WM_SIZE, 0, 0);
    if (record->menuBar.bar()) SendMessageW(record->menuBar.bar(), TB_AUTOSIZE, 0, 0);
    const LayoutSize preview = PreviewOuterSize(window);
    // A window change that leaves the pane's size alone needs no new render. Without an image the
    // size is still recorded, but no render is asked for.
    if (!(preview == record->previewSize)) {
        record->previewSize = preview;
        if (!CurrentImage.empty()) OnPreviewPaneResized(window);
    }
    InvalidateRect(Item(window, IDC_PREVIEW), nullptr, FALSE);
}

void OnMouseWheel(HWND window, WPARAM wParam) {
    const uint32_t mode = static_cast<uint32_t>(ModeNumber(LastCaptureMode()));
    // One message moves one mode, however large its delta: from mode 2 a delta of 120 or 240 gives
    // 1. The ends do not wrap around.
    const uint32_t next = CaptureModeAfterWheel(mode, GET_WHEEL_DELTA_WPARAM(wParam));
    SetLastCaptureMode(CaptureModeOf(static_cast<int32_t>(next)));
    UpdateModeButton(window);
}

// A file that was just opened is what is on the disk: it shows without the changed mark.
void ShowOpenedImage(bool changed) {
    if (!changed) return;
    RequestPreview();
    UpdateStatusLine(true);
}

void OnDropFiles(HWND window, HDROP drop) {
    std::wstring path;
    {
        // The drop's memory goes back whatever becomes of the file.
        const ScopeExit finish([drop] { DragFinish(drop); });
        // Index 0xFFFFFFFF asks for the number of files. Of several dropped files only the first
        // is opened.
        if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 0) return;
        const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
        if (length == 0) return;
        // The reported length leaves out the terminating null, which the copy needs room for; the
        // second resize cuts it off again.
        path.resize(length + 1);
        const UINT copied = DragQueryFileW(drop, 0, path.data(), length + 1);
        path.resize(copied);
    }
    // Runs after the block above, so the drop has been finished before the possibly slow loading
    // starts. The path is a copy and does not depend on it.
    if (!path.empty()) ShowOpenedImage(LoadImageFile(window, path));
}

bool InSizeGrip(HWND window, LPARAM lParam) {
    // A maximised window cannot be sized by its corner, so the grip gives no sizing hit there.
    if (IsZoomed(window)) return false;
    RECT grip{};
    GetWindowRect(Item(window, IDC_SIZE_GRIP), &grip);
    // WM_NCHITTEST carries screen coordinates, the same as GetWindowRect, so no conversion is
    // needed. The signed macros matter on monitors left of or above the primary one.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&grip, point) != FALSE;
}

void OnThemeChanged(HWND window) {
    MainWindowRecord* record = RecordOf(window);
    ThemeChanged(window);
    EnableTabPageTexture(window);
    if (record && record->rebar) SendMessageW(record->rebar, WM_SIZE, 0, 0);
    if (record && record->menuBar.bar()) SendMessageW(record->menuBar.bar(), TB_AUTOSIZE, 0, 0);
    Relayout(window);
    RebuildMenus(window);
    SelectCaptureTemplate();
    InvalidateRect(window, nullptr, TRUE);
}

void RunStartUpAction(HWND window) {
    const uint32_t flags = g_shell.launch.flags;
    const uint32_t modeNumber = flags & LaunchBit::ModeNumberMask;
    // The order sets the priority: a minimised start wins over a mode given at launch, and that
    // wins over the capture-at-start setting. Without a capture the preview is rendered for
    // whatever image there is.
    if (flags & LaunchBit::StartMinimized) {
        RefreshPreviewNow();
    } else if (modeNumber != 0) {
        if (flags & LaunchBit::TaskbarSwitch) {
            // Cleared before use so that the switch applies to this first capture only.
            g_shell.launch.flags &= ~LaunchBit::TaskbarSwitch;
            FocusTopmostApplicationWindow(g_shell.mainWindow);
        }
        // Mode numbers above 5 (several options OR-ed) capture in the last mode.
        CaptureAndShow(static_cast<int>(modeNumber) - 1, true);
        UpdateModeButton(window);
    } else if (g_settings.Flags & FlagsBit::CaptureAtStart) {
        CaptureAndShow(-1, true);
    } else {
        RefreshPreviewNow();
    }
}

void PlaceWindowAtStart(HWND window) {
    // At this point the window still has the size the template gave it, which serves as the
    // fallback. The size is settled before the position because the fit test and the centring both
    // need it.
    const LayoutSize size = ChooseMainWindowSize({g_settings.MainWidth, g_settings.MainHeight}, OuterSizeOf(window));
    MainWindowPositionInput input;
    input.rememberWindow = (g_settings.Flags & FlagsBit::RememberWindow) != 0;
    input.stored = {g_settings.MainPosX, g_settings.MainPosY};
    input.window = size;
    input.virtualScreen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                           GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    input.primaryScreen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const MainWindowPosition place = ChooseMainWindowPosition(input);
    if (place.centred) {
        // Written back so that the settings hold the position in use rather than one that was
        // rejected.
        g_settings.MainPosX = place.position.x;
        g_settings.MainPosY = place.position.y;
    }
    SetWindowPos(window, nullptr, place.position.x, place.position.y, size.width, size.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR OnInitDialog(HWND window) {
    auto owned = std::make_unique<MainWindowRecord>();
    MainWindowRecord& record = *owned;
    // From here the window owns the record and OnNcDestroy deletes it. It is stored first because
    // later steps send messages whose handlers look it up.
    SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(owned.release()));

    record.taskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");
    g_shell.mainWindow = window;
    LoadVisualStyles(window);
    LoadMenuIcons();
    SetWindowIcons(window);
    CreateCountdownDisplay();
    EnableTabPageTexture(window);
    if (IsVistaLevel()) StartBackdropThread();
    StartPreviewWorker(Item(window, IDC_PREVIEW));

    const HWND preview = Item(window, IDC_PREVIEW);
    SetWindowSubclass(preview, PreviewProc, 0, 0);
    MakePreviewFontBold(preview, record);
    SetWindowSubclass(Item(window, IDC_PREVIEW_ARROW), PreviewArrowProc, 0, 0);
    // The splitter gets the record itself, unlike the preview and the arrow, because its drag
    // state lives there.
    SetWindowSubclass(Item(window, IDC_SPLITTER), SplitterProc, 0, reinterpret_cast<DWORD_PTR>(&record));
    g_settings.PaneWidth = ClampPaneWidth(g_settings.PaneWidth);

    MakeIconButton(Item(window, IDC_MODE_BUTTON), IDI_MODE_FULL_SCREEN, kModeButtonFlags);
    MakeIconButton(Item(window, IDC_SAVE), IDI_SAVE_BUTTON, kLargeButtonIconSize);
    MakeIconButton(Item(window, IDC_NEW_SNAPSHOT), IDI_NEW_SNAPSHOT_BUTTON, kLargeButtonIconSize);

    // Resizing here can send WM_SIZE and run a first layout without a rebar, using the template's
    // preview top. The Relayout further down corrects that once the rebar exists.
    PlaceWindowAtStart(window);
    // Comes after the placing because the rebar is created with the client width the window has
    // now.
    CreateRebar(window, record);

    SetWindowTextW(window, L"Vistrel Screenshot Studio v3.5");
    // Handled by OnReloadTexts, which also builds the menus and so needs the menu bar to exist.
    // Relayout follows because the menus can change the rebar's height.
    SendMessageW(window, kReloadTexts, 0, 0);
    Relayout(window);

    // The check boxes show g_settings.Effects, so the start values must be worked out before
    // CheckEffectBoxes reads them.
    g_settings.Effects = EffectsAtStart(g_settings.Effects, g_settings.Defaults);
    CheckEffectBoxes(window);

    InstallAccelerators(window);
    DragAcceptFiles(window, TRUE);
    if (IsVistaLevel()) {
        AllowMessageFromLowerIntegrity(WM_DROPFILES);
        AllowMessageFromLowerIntegrity(kCopyGlobalData);
    }
    SelectCaptureTemplate();

    // Must precede RunStartUpAction, which may capture in the last mode.
    SetLastCaptureMode(CaptureModeOf(static_cast<int32_t>(CaptureModeFromFlags(g_settings.Flags))));
    UpdateModeButton(window);
    record.previewSize = PreviewOuterSize(window);

    RunStartUpAction(window);
    ApplySettings(window);
    SetTimer(window, kPostInitTimer, 10, nullptr);
    // FALSE keeps the dialog manager from setting the keyboard focus itself.
    return FALSE;
}

void OnTimer(HWND window, UINT_PTR id) {
    if (id == kPostInitTimer) {
        // A timer set with SetTimer repeats until it is killed, so the single-shot ones have to be
        // stopped explicitly.
        KillTimer(window, id);
        // Hides focus rectangles and underlined access keys until the keyboard is used.
        SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
        InvalidateRect(Item(window, IDC_NEW_SNAPSHOT), nullptr, FALSE);
        const bool minimized = (g_shell.launch.flags & LaunchBit::StartMinimized) != 0;
        if (!minimized) ShowWindow(window, SW_SHOW);
        // The window stays as it is now; only the icon follows.
        ShowOrHideMainWindow(IsWindowVisible(window) != FALSE,
                             minimized || (g_settings.Flags & FlagsBit::TrayIcon) != 0, false);
    } else if (id == kCaptureTimer) {
        OnCaptureTimer(window);
    } else if (id == kCountdownTimer) {
        OnCountdownTimer(window);
    } else if (id == kAutoOutputTimer) {
        OnAutoOutputTimer(window);
    } else if (id == kPreviewResizeTimer) {
        OnPreviewResizeTimer(window, PreviewThumbnailBox());
    } else if (id == kUpdateCheckTimer) {
        RunPeriodicUpdateCheck(window);
    } else {
        KillTimer(window, id);
    }
}

void OnDestroy(HWND window) {
    if (g_shell.mainWindow == window) ShowOrHideMainWindow(false, false, false);
    RemoveTrayIcon(window);
    UnregisterAllHotkeys(window);
    DestroyCountdownDisplay();
    // Cleared while the window is still being destroyed, so that later calls such as
    // UpdateStatusLine or PreviewThumbnailBox find no window and leave it alone.
    g_shell.mainWindow = nullptr;
    RemoveAccelerators();
    RemoveMenuBarKeyboardHook();
    FreeMenuIcons();
    // Closing the main window ends the program: the owner posts the quit message. The owner
    // destroys its owned windows first, which brings us back here; the flag stops that loop.
    if (g_shell.ownerWindow && !g_shell.ending) {
        g_shell.ending = true;
        DestroyWindow(g_shell.ownerWindow);
    }
}

void OnNcDestroy(HWND window) {
    // Deleting null is harmless, which covers a window destroyed before WM_INITDIALOG. The pointer
    // is cleared so that a later message finds no record.
    delete RecordOf(window);
    SetWindowLongPtrW(window, DWLP_USER, 0);
}

// A dialog procedure's return value mostly says only whether the message was handled; the real
// result goes through DWLP_MSGRESULT. WM_CTLCOLORSTATIC is an exception, so its brush is returned
// directly.
INT_PTR Answer(HWND window, LRESULT result) {
    SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
    return TRUE;
}

// TRUE means handled and FALSE leaves the message to the default dialog handling. Some messages,
// WM_GETMINMAXINFO among them, come before WM_INITDIALOG while record is still null, so cases that
// use the record test it first.
INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MainWindowRecord* record = RecordOf(window);
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog(window);
        case WM_GETMINMAXINFO: OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam)); return TRUE;
        case WM_SIZE: OnSize(window, static_cast<UINT>(wParam)); return TRUE;
        case WM_NCHITTEST:
            if (!record || !InSizeGrip(window, lParam)) return FALSE;
            return Answer(window, HTBOTTOMRIGHT);
        case WM_TIMER: OnTimer(window, wParam); return TRUE;
        case WM_COMMAND: ExecuteCommand(window, LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            // The preview's top depends on the rebar's height, so the controls move whenever the
            // bands wrap or grow.
            if (record && header->hwndFrom == record->rebar && header->code == RBN_HEIGHTCHANGE) Relayout(window);
            return FALSE;
        }
        case WM_DRAWITEM: return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        case WM_CTLCOLORSTATIC:
            if (!record || record->inStatusColor || reinterpret_cast<HWND>(lParam) != Item(window, IDC_STATUS)) {
                return FALSE;
            }
            return OnStatusColor(window, *record, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_LBUTTONDBLCLK: RunMainAction(window, DoubleClickAction(g_settings.MainActions)); return TRUE;
        case WM_RBUTTONUP: ShowPreviewMenuAtCursor(window); return TRUE;
        case WM_MOUSEWHEEL: OnMouseWheel(window, wParam); return TRUE;
        case WM_DROPFILES: OnDropFiles(window, reinterpret_cast<HDROP>(wParam)); return TRUE;
        case kDropDownClicked:
            if (wParam == IDC_MODE_BUTTON) ShowModeMenu(window);
            return TRUE;
        case kReloadTexts: OnReloadTexts(window); return TRUE;
        case kUpdateResult: HandleUpdateResult(window, wParam, lParam); return TRUE;
        case WM_THEMECHANGED: OnThemeChanged(window); return TRUE;
        case WM_HOTKEY:
            if (AcceptHotkeyMessage(wParam)) {
                UpdateModeButton(window);
                StartCapture(window, -1);
            }
            return TRUE;
        case kTrayNotify: OnTrayNotify(window, lParam); return TRUE;
        case WM_SYSCOMMAND:
            // The system uses the low four bits of the command internally, so they are masked off
            // before the comparison.
            if ((wParam & 0xFFF0) != SC_MINIMIZE) return FALSE;
            OnMinimizeToTray();
            return TRUE;
        // Takes the same path as a click on Close, so both behave alike.
        case WM_CLOSE: ExecuteCommand(window, IDC_CLOSE, 0); return TRUE;
        case WM_MEASUREITEM: return OnMenuIconMeasure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        case kMenuInit: OnMenuInit(reinterpret_cast<HMENU>(lParam)); return TRUE;
        case WM_MENUSELECT:
        case WM_SYSCOLORCHANGE:
            // Sent, not posted: the menu bar's handler would not see them through the hook.
            if (record) record->menuBar.OnKeyboardMessage(MSG{window, message, wParam, lParam, 0, {}});
            return FALSE;
        case WM_DESTROY: OnDestroy(window); return TRUE;
        case WM_NCDESTROY: OnNcDestroy(window); return FALSE;
        default:
            // RegisterWindowMessageW gives 0 on failure, and 0 is also WM_NULL; the extra test
            // keeps that message from being taken for a new taskbar.
            if (record && message == record->taskbarCreatedMessage && message != 0) OnTaskbarCreated();
            return FALSE;
    }
}

}  // namespace

HWND CreateMainWindow(HWND owner) {
    // WM_INITDIALOG is handled inside this call, so OnInitDialog has already run when the handle
    // is returned.
    return CreateDialogParamW(g_process.module, MAKEINTRESOURCEW(IDD_MAIN), owner, MainDialogProc, 0);
}

void ShowMainWindow(bool show, bool keepTrayIcon) { ShowOrHideMainWindow(show, keepTrayIcon, false); }

void UpdateStatusLine(bool saved) {
    // Recorded before the window test, so the saved state is right even when there is no window to
    // show it.
    CurrentFile.saved = saved;
    if (!g_shell.mainWindow) return;
    StatusLineFacts facts;
    facts.hasImage = !CurrentImage.empty();
    facts.path = CurrentFile.path;
    facts.saved = saved;
    // The size a full-size opaque render with the current effects would have.
    EffectParams params;
    int width = 0;
    int height = 0;
    // The prediction runs only if the parameters could be filled in. When either step fails,
    // sizeKnown is false and StatusLineText ignores the width and height.
    facts.sizeKnown = FillCurrentImageParams(nullptr, false, params) && PredictOutputSize(params, width, height);
    facts.width = width;
    facts.height = height;
    SetDlgItemTextW(g_shell.mainWindow, IDC_STATUS, StatusLineText(facts).c_str());
}

void SetOptionButtonChecked(UINT command, bool checked) {
    const MainWindowRecord* record = g_shell.mainWindow ? RecordOf(g_shell.mainWindow) : nullptr;
    if (record) SetOptionButtonState(record->optionsToolbar, command, checked);
}

bool OptionButtonChecked(UINT command) {
    const MainWindowRecord* record = g_shell.mainWindow ? RecordOf(g_shell.mainWindow) : nullptr;
    // A button that does not exist counts as not checked, so callers need no test of their own.
    if (!record || !record->optionsToolbar || !HasOptionButton(command)) return false;
    return SendMessageW(record->optionsToolbar, TB_ISBUTTONCHECKED, command, 0) != 0;
}

void SyncOptionsToolbar() {
    const MainWindowRecord* record = g_shell.mainWindow ? RecordOf(g_shell.mainWindow) : nullptr;
    if (!record) return;
    for (const OptionButton& b : kOptionButtons) {
        // Takes the state from Flags, so it has to be called after Flags changed by some way other
        // than a click on the button.
        SetOptionButtonState(record->optionsToolbar, b.command, (g_settings.Flags & b.flagsBit) != 0);
    }
}

void ReloadOptionsToolbarTips() {
    MainWindowRecord* record = g_shell.mainWindow ? RecordOf(g_shell.mainWindow) : nullptr;
    if (!record || !record->optionsToolbar) return;
    for (size_t i = 0; i < std::size(kOptionButtons); ++i) {
        if (!HasOptionButton(kOptionButtons[i].command)) continue;
        // Assigning may move the string's buffer, so the new pointer is handed to the tool bar
        // right away.
        record->toolbarTips[i] = GetText(kOptionButtons[i].tip);
        TBBUTTONINFOW info = {};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_TEXT;
        info.pszText = record->toolbarTips[i].data();
        SendMessageW(record->optionsToolbar, TB_SETBUTTONINFOW, kOptionButtons[i].command,
                     reinterpret_cast<LPARAM>(&info));
    }
}

void RefreshPreviewNow() { RefreshPreviewNow(PreviewThumbnailBox()); }

void RebuildMainMenus() {
    if (g_shell.mainWindow) RebuildMenus(g_shell.mainWindow);
}

ThumbnailBox PreviewThumbnailBox() {
    ThumbnailBox box;
    const HWND pane = g_shell.mainWindow ? GetDlgItem(g_shell.mainWindow, IDC_PREVIEW) : nullptr;
    RECT client = {};
    // Without a window or pane the box keeps its default values.
    if (!pane || !GetClientRect(pane, &client)) return box;
    // The margin is the total for both sides: a client area of 418 x 318 gives a box of 400 x 300.
    box.width = client.right - client.left - kThumbnailMargin;
    box.height = client.bottom - client.top - kThumbnailMargin;
    return box;
}
