/*
 * Copies the virtual screen into a memory bitmap and serves the selections made on that copy.
 * DrawCursor needs what ReadCursor and Freeze stored, RestoreUnderCursor undoes it, and Cut takes
 * a rectangle out as a new bitmap. Around this sit a message hook that routes keys to the
 * selection window, context menus, helper window layout and pointer moves. The key route and the
 * active window are file-wide state, so they serve one selection at a time.
 */
#include "capture/frozen_screen_win.h"

#include "base/process.h"
#include "base/system_helpers_win.h"
#include "resources/selection_ids.h"
#include "settings/language.h"
#include "settings/settings.h"

namespace {

// The pixels of layered windows are only included with CAPTUREBLT.
constexpr DWORD kCopyWithLayeredWindows = SRCCOPY | CAPTUREBLT;
constexpr unsigned kControlTextOffset = 20000;

// The keyboard route of the running selection; one selection runs at a time.
struct KeyRoute {
    HWND dialog = nullptr;
    HACCEL table = nullptr;
    HHOOK hook = nullptr;
    // The hook also sees the messages of a context menu's own loop; the menu's keys are its own.
    bool menuOpen = false;
};
// File-wide because the system calls the hook without a pointer to any object.
KeyRoute g_keys;
HWND g_activeSelection = nullptr;

LRESULT CALLBACK SelectionKeyHook(int code, WPARAM wParam, LPARAM lParam) {
    // Only messages leaving the queue: a peek that leaves one there must not act twice.
    if (code == HC_ACTION && wParam == PM_REMOVE && g_keys.dialog && !g_keys.menuOpen) {
        MSG* message = reinterpret_cast<MSG*>(lParam);
        if (message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST &&
            TranslateAcceleratorW(g_keys.dialog, g_keys.table, message)) {
            // The message still returns to the loop that fetched it. As WM_NULL it does nothing
            // there, so a key already turned into a command is not handled again; untranslated
            // keys pass on unchanged.
            message->message = WM_NULL;
        }
    }
    return CallNextHookEx(g_keys.hook, code, wParam, lParam);
}

}  // namespace

RECT ReadVirtualScreen() {
    // The origin is negative when a monitor lies left of or above the primary one: left -1920 and
    // width 3840 give right 1920.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

FrozenScreen::~FrozenScreen() {
    // A bitmap cannot be deleted while a DC has it selected, so the DC gets its first bitmap back
    // before the members are destroyed.
    if (previous_) SelectObject(dc_.get(), previous_);
}

void FrozenScreen::ReadCursor() {
    cursor_ = CURSORINFO{};
    // GetCursorInfo fails unless the size is filled in.
    cursor_.cbSize = sizeof(cursor_);
    cursorShowing_ = GetCursorInfo(&cursor_) && (cursor_.flags & CURSOR_SHOWING) && cursor_.hCursor;
}

bool FrozenScreen::Freeze() {
    virtualScreen_ = ReadVirtualScreen();
    if (width() < 1 || height() < 1) return false;
    WindowDc screen(nullptr);
    if (!screen) return false;
    dc_.reset(CreateCompatibleDC(screen.get()));
    if (!dc_) return false;
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and one
    // compatible with it would be monochrome too.
    bitmap_.reset(CreateCompatibleBitmap(screen.get(), width(), height()));
    if (!bitmap_) return false;
    previous_ = SelectObject(dc_.get(), bitmap_.get());
    if (!previous_ || previous_ == HGDI_ERROR) {
        // Null tells the destructor that there is nothing to select back.
        previous_ = nullptr;
        bitmap_.reset();
        return false;
    }
    return BitBlt(dc_.get(), 0, 0, width(), height(), screen.get(), virtualScreen_.left, virtualScreen_.top,
                  kCopyWithLayeredWindows) != FALSE;
}

void FrozenScreen::DrawCursor() {
    if (!cursorShowing_ || !dc_) return;
    ICONINFO info = {};
    if (!GetIconInfo(cursor_.hCursor, &info)) return;
    // Only the hot spot is needed; the bitmaps that come with it go at once.
    unique_hbitmap mask(info.hbmMask);
    unique_hbitmap color(info.hbmColor);
    const int width = GetSystemMetrics(SM_CXCURSOR);
    const int height = GetSystemMetrics(SM_CYCURSOR);
    // The hot spot is the image's point that lies on the pointer position. With the pointer at
    // 100, a hot spot of 5 and a virtual left of -1920, the box starts at 100 - 5 + 1920 = 2015.
    cursorBox_.left = cursor_.ptScreenPos.x - static_cast<LONG>(info.xHotspot) - virtualScreen_.left;
    cursorBox_.top = cursor_.ptScreenPos.y - static_cast<LONG>(info.yHotspot) - virtualScreen_.top;
    cursorBox_.right = cursorBox_.left + width;
    cursorBox_.bottom = cursorBox_.top + height;
    WindowDc screen(nullptr);
    unique_hdc saved(CreateCompatibleDC(screen.get()));
    underCursor_.reset(CreateCompatibleBitmap(screen.get(), width, height));
    if (!saved || !underCursor_) {
        // Without a place to save the pixels the cursor is not drawn at all, so the copy never
        // holds a cursor that RestoreUnderCursor could not remove.
        underCursor_.reset();
        return;
    }
    {
        SelectGuard select(saved.get(), underCursor_.get());
        if (!select.ok() || !BitBlt(saved.get(), 0, 0, width, height, dc_.get(), cursorBox_.left, cursorBox_.top, SRCCOPY)) {
            underCursor_.reset();
            return;
        }
    }
    // Zero sizes with DI_DEFAULTSIZE draw at the system cursor size, the same box that was saved
    // above.
    DrawIconEx(dc_.get(), cursorBox_.left, cursorBox_.top, cursor_.hCursor, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

// Does nothing when no cursor was drawn. The saved pixels are kept, so calling it again writes the
// same ones.
void FrozenScreen::RestoreUnderCursor() {
    if (!underCursor_) return;
    WindowDc screen(nullptr);
    unique_hdc saved(CreateCompatibleDC(screen.get()));
    if (!saved) return;
    SelectGuard select(saved.get(), underCursor_.get());
    if (!select.ok()) return;
    BitBlt(dc_.get(), cursorBox_.left, cursorBox_.top, cursorBox_.right - cursorBox_.left,
           cursorBox_.bottom - cursorBox_.top, saved.get(), 0, 0, SRCCOPY);
}

unique_hbitmap FrozenScreen::Cut(const RECT& rect, HRGN shape, COLORREF fillColor) const {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // An empty or inverted rectangle, or a screen not frozen yet, gives a null bitmap.
    if (width < 1 || height < 1 || !dc_) return unique_hbitmap();
    WindowDc screen(nullptr);
    unique_hdc memory(CreateCompatibleDC(screen.get()));
    unique_hbitmap bitmap(CreateCompatibleBitmap(screen.get(), width, height));
    if (!memory || !bitmap) return unique_hbitmap();
    SelectGuard select(memory.get(), bitmap.get());
    if (!select.ok()) return unique_hbitmap();
    unique_hbrush fill(CreateSolidBrush(fillColor));
    RECT all = {0, 0, width, height};
    // Filled before the clip region is set, so that the pixels outside shape keep fillColor.
    if (!fill || !FillRect(memory.get(), &all, fill.get())) return unique_hbitmap();
    // The DC works with its own copy of the region, so shape stays with the caller.
    if (shape && SelectClipRgn(memory.get(), shape) == ERROR) return unique_hbitmap();
    const bool copied = BitBlt(memory.get(), 0, 0, width, height, dc_.get(), rect.left, rect.top, SRCCOPY) != FALSE;
    SelectClipRgn(memory.get(), nullptr);
    if (!copied) return unique_hbitmap();
    return bitmap;
}

void FillResultCursor(CaptureResult& result, const FrozenScreen& frozen, POINT captureTopLeft) {
    // Cleared first, so that a reused result keeps no earlier cursor when the function returns
    // early.
    result.cursor.reset();
    result.cursorX = 0;
    result.cursorY = 0;
    if (!(g_settings.Flags & FlagsBit::IncludeCursor) || !frozen.cursorShowing()) return;
    // The handle from GetCursorInfo is not ours to destroy, so the result gets a copy that it can
    // own.
    result.cursor.reset(reinterpret_cast<HCURSOR>(CopyIcon(reinterpret_cast<HICON>(frozen.cursor().hCursor))));
    // A pointer at 150 and a capture starting at 100 give 50; the value is negative when the
    // pointer lies left of the capture.
    result.cursorX = frozen.cursor().ptScreenPos.x - captureTopLeft.x;
    result.cursorY = frozen.cursor().ptScreenPos.y - captureTopLeft.y;
}

bool SelectionKeys::Install(HWND dialog) {
    Remove();
    g_keys.table = LoadAcceleratorsW(ProgramModule(), MAKEINTRESOURCEW(IDA_SELECTION));
    g_keys.dialog = dialog;
    g_keys.hook = SetWindowsHookExW(WH_GETMESSAGE, SelectionKeyHook, nullptr, GetCurrentThreadId());
    // On false, whatever part was set up stays until Remove, which the destructor also calls.
    return g_keys.table && g_keys.hook;
}

void SelectionKeys::Remove() {
    // The hook goes before the table it uses. The reset below clears the handles, so a second call
    // does nothing.
    if (g_keys.hook) UnhookWindowsHookEx(g_keys.hook);
    if (g_keys.table) DestroyAcceleratorTable(g_keys.table);
    g_keys = KeyRoute();
}

void TakeSelectionInput(HWND dialog) {
    ForceForeground(dialog, false);
    SetFocus(dialog);
}

unique_hmenu LoadSelectionMenu(int menuId) {
    unique_hmenu menu(LoadMenuW(ProgramModule(), MAKEINTRESOURCEW(menuId)));
    HMENU popup = menu ? GetSubMenu(menu.get(), 0) : nullptr;
    if (!popup) return unique_hmenu();
    const int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        // Gives 0 for a separator and -1 for an item that opens a submenu; neither gets a text
        // here.
        const UINT id = GetMenuItemID(popup, i);
        if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separators
        const std::wstring text = GetText(id);
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_STRING;
        // The structure wants a non-const pointer, but setting an item only reads the text.
        item.dwTypeData = const_cast<wchar_t*>(text.c_str());
        SetMenuItemInfoW(popup, id, FALSE, &item);
    }
    // The outer menu is returned because it owns the popup, which is destroyed with it.
    return menu;
}

UINT TrackSelectionMenu(HWND dialog, HMENU popup, POINT screenPoint) {
    // Unless its owner is in the foreground, a popup menu does not close when the user clicks
    // elsewhere.
    SetForegroundWindow(dialog);
    g_keys.menuOpen = true;
    // TPM_RETURNCMD returns the choice and TPM_NONOTIFY keeps it from also arriving as a command
    // message, so the caller alone acts on it.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                         screenPoint.x, screenPoint.y, 0, dialog, nullptr));
    g_keys.menuOpen = false;
    // Lets the menu loop end cleanly before the next message.
    PostMessageW(dialog, WM_NULL, 0, 0);
    // The menu took the focus for itself.
    SetFocus(dialog);
    return chosen;
}

INT_PTR HelperWindowColors(UINT message, WPARAM wParam) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    if (message == WM_CTLCOLORSTATIC) {
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        SetBkMode(dc, TRANSPARENT);
    }
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORDLG) {
        // A system colour brush belongs to the system and must not be deleted.
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_INFOBK));
    }
    return 0;
}

void SetHelperTexts(HWND helper, const int* ids, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // Control 1005, for example, takes string 21005.
        SetDlgItemTextW(helper, ids[i], GetText(kControlTextOffset + static_cast<unsigned>(ids[i])).c_str());
    }
}

void ThinSeparator(HWND helper, int id) {
    HWND separator = GetDlgItem(helper, id);
    RECT rect;
    if (!separator || !GetWindowRect(separator, &rect)) return;
    // SetWindowPos places a child in its parent's client coordinates, so both corners are
    // converted from screen coordinates first.
    MapWindowPoints(nullptr, helper, reinterpret_cast<POINT*>(&rect), 2);
    SetWindowPos(separator, nullptr, rect.left, rect.top, rect.right - rect.left, 1, SWP_NOZORDER | SWP_NOACTIVATE);
}

ScreenRect HelperRect(HWND helper) {
    RECT rect = {};
    GetWindowRect(helper, &rect);
    MapWindowPoints(nullptr, GetParent(helper), reinterpret_cast<POINT*>(&rect), 2);
    return ScreenRect{rect.left, rect.top, rect.right, rect.bottom};
}

void MoveHelper(HWND helper, SelectionPoint topLeft) {
    // Painted afresh where it lands: its old pixels may not have been painted yet (a window
    // moved right after it was shown) and copying them would carry that along.
    SetWindowPos(helper, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

SelectionPoint ToSelection(const RECT& virtualScreen, POINT screen) {
    // With a virtual left of -1920, screen x 100 becomes 2020; ToScreen is the exact inverse.
    return SelectionPoint{screen.x - virtualScreen.left, screen.y - virtualScreen.top};
}

POINT ToScreen(const RECT& virtualScreen, SelectionPoint point) {
    return POINT{point.x + virtualScreen.left, point.y + virtualScreen.top};
}

void PointerWarps::Move(const RECT& virtualScreen, SelectionPoint target) {
    POINT before;
    armed_ = GetCursorPos(&before) != FALSE;
    before_ = ToSelection(virtualScreen, before);
    target_ = target;
    const POINT screen = ToScreen(virtualScreen, target);
    SetCursorPos(screen.x, screen.y);
    // When the pointer is already at the target, a late report of the old place cannot be told
    // from a real one, so nothing is held back.
    if (before_ == target) armed_ = false;
}

// After a move from 10, 10 to 50, 50, a report of 10, 10 is stale, even if 50, 50 came before it.
// A report of 51, 50 is taken and ends the wait, after which 10, 10 counts again.
bool PointerWarps::Stale(SelectionPoint point) {
    // InSendMessage is true while a message sent from another thread is handled; such a move is
    // taken as it is.
    if (!armed_ || InSendMessage()) return false;
    if (point == before_) return true;
    // The new place may be reported before the old one; only a move elsewhere ends the wait.
    if (!(point == target_)) armed_ = false;
    return false;
}

HWND ActiveSelectionWindow() { return g_activeSelection; }

void SetActiveSelectionWindow(HWND window) { g_activeSelection = window; }
