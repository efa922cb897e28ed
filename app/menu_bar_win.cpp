/*
 * Turns messages of a subclassed tool bar and of two message-filter hooks into calls to the rules
 * in menu_bar_state.h, and carries out the results on the bar and its owner. While no drop-down is
 * open, input arrives through BarProc and the keyboard hook; an open menu runs its own loop, so
 * input then arrives through MenuFilterHook. TrackFrom joins the two: it blocks for a whole chain
 * of drop-downs, during which the object can even be destroyed. These paths share state_ and
 * lastMouse_. Create has to come before SetMenu, as the buttons need the window.
 */
#include "app/menu_bar_win.h"

#include <commctrl.h>
#include <windowsx.h>

#include <utility>

#include "app/menus_win.h"
#include "app/shell.h"
#include "base/process.h"

namespace {

// Hooks carry no data of their own: the bar whose drop-down is open, and the bar the main
// thread's dialog processing feeds.
CMenuBar* g_trackingBar = nullptr;
CMenuBar* g_keyboardBar = nullptr;
HHOOK g_keyboardHook = nullptr;

constexpr size_t kMaxTitleLength = 127;
constexpr wchar_t kPlaceholderTitle[] = L"F";

bool IsMouseButtonMessage(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK:
        case WM_XBUTTONDOWN: case WM_XBUTTONUP: case WM_XBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN: case WM_NCLBUTTONUP: case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN: case WM_NCRBUTTONUP: case WM_NCRBUTTONDBLCLK:
        case WM_NCMBUTTONDOWN: case WM_NCMBUTTONUP: case WM_NCMBUTTONDBLCLK:
            return true;
        default: return false;
    }
}

bool KeyMessageOf(UINT message, KeyMessage& kind) {
    switch (message) {
        case WM_KEYDOWN: kind = KeyMessage::KeyDown; return true;
        case WM_SYSKEYDOWN: kind = KeyMessage::SystemKeyDown; return true;
        case WM_KEYUP: kind = KeyMessage::KeyUp; return true;
        case WM_SYSKEYUP: kind = KeyMessage::SystemKeyUp; return true;
        default: return false;
    }
}

// GetKeyState sets the top bit of its 16-bit result while a key is down, which makes the value
// negative.
bool KeyHeld(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// How deep menu lies below root: 0 for root itself, 1 for one of its sub-menus ...; -1 when
// it is not in root's tree.
int MenuDepth(HMENU root, HMENU menu) {
    if (!root || !menu) return -1;
    if (root == menu) return 0;
    const int count = GetMenuItemCount(root);
    for (int i = 0; i < count; ++i) {
        const HMENU sub = GetSubMenu(root, i);
        if (!sub) continue;
        const int depth = MenuDepth(sub, menu);
        // Each level adds one on the way back: two levels below root the innermost call returns 0,
        // its caller 1 and this one 2. A -1 sends the search on to the next item.
        if (depth >= 0) return depth + 1;
    }
    return -1;
}

// The menu font of the non-client metrics. Below Vista the structure has no padded-border field.
unique_hfont MenuFont() {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    // The system checks cbSize and refuses a size it does not know, so with the full size the call
    // would fail there and no font would be made.
    if (!IsVistaLevel()) metrics.cbSize -= sizeof(metrics.iPaddedBorderWidth);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return {};
    return unique_hfont(CreateFontIndirectW(&metrics.lfMenuFont));
}

// The bar gets the text by pointer, so text has to outlive the button: a constant for the
// placeholder, an element of titles_ for the others.
void AddButton(HWND bar, int command, const wchar_t* text) {
    TBBUTTON button = {};
    button.iBitmap = I_IMAGENONE;
    button.idCommand = command;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
    button.iString = reinterpret_cast<INT_PTR>(text);
    SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
}

}  // namespace

CMenuBar::~CMenuBar() {
    // Gone while its drop-down loop is still on the stack (the owner destroyed from inside the
    // menu's loop): the loop must not touch this object again.
    if (alive_) *alive_ = false;
    if (g_trackingBar == this) g_trackingBar = nullptr;
    if (g_keyboardBar == this) RemoveMenuBarKeyboardHook();
    if (menuHook_) UnhookWindowsHookEx(menuHook_);
    // OnBarMessage clears bar_ when the window dies first. A window that outlives the object gets
    // its earlier procedure back, as BarProc would otherwise call into freed memory.
    if (bar_ && IsWindow(bar_)) {
        SetWindowLongPtrW(bar_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
        SetWindowLongPtrW(bar_, GWLP_USERDATA, 0);
    }
}

bool CMenuBar::Create(HWND owner, int id) {
    owner_ = owner;
    bar_ = CreateWindowExW(WS_EX_TOOLWINDOW, TOOLBARCLASSNAMEW, nullptr,
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TRANSPARENT |
                               CCS_NODIVIDER | CCS_NORESIZE | CCS_TOP,
                           0, 0, 0, 0, owner, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ProgramModule(),
                           nullptr);
    if (!bar_) return false;
    // A tool bar made with CreateWindowExW has to be told the size of TBBUTTON before the first
    // button is added.
    SendMessageW(bar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(bar_, TB_SETIMAGELIST, 0, 0);
    CreateMenuFont();
    AddButton(bar_, 0, kPlaceholderTitle);
    SendMessageW(bar_, TB_AUTOSIZE, 0, 0);
    // BarProc finds the object through the user data, so it is stored before the procedure is
    // swapped.
    SetWindowLongPtrW(bar_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    previousProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(bar_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CMenuBar::BarProc)));
    return true;
}

void CMenuBar::CreateMenuFont() {
    if (!bar_) return;
    unique_hfont font = MenuFont();
    if (!font) return;
    // The bar lets go of the old font before it is deleted.
    SendMessageW(bar_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    font_ = std::move(font);
    SendMessageW(bar_, TB_AUTOSIZE, 0, 0);
}

void CMenuBar::SetMenu(HMENU menu) {
    // Owned from here on, whichever path follows. A second menu set during the same drop-down
    // replaces the waiting one.
    unique_hmenu owned(menu);
    // The drop-down on screen belongs to the current menu: replace it once the loop has ended.
    if (state_.mode == MenuBarMode::DropDown) {
        pendingMenu_ = std::move(owned);
        // A separate flag, because a null menu can be waiting too and then has to empty the bar.
        hasPendingMenu_ = true;
        return;
    }
    ApplyMenu(std::move(owned));
}

void CMenuBar::ApplyMenu(unique_hmenu menu) {
    menu_ = std::move(menu);
    if (!bar_) return;
    while (SendMessageW(bar_, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(bar_, TB_DELETEBUTTON, 0, 0);
    // The buttons that point into these strings were deleted just above; clearing first would
    // leave them with dangling pointers.
    titles_.clear();
    const int count = menu_ ? GetMenuItemCount(menu_.get()) : 0;
    // The bar keeps pointers to these strings: no reallocation once the buttons exist.
    titles_.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    for (int i = 0; i < count; ++i) {
        wchar_t text[kMaxTitleLength + 1] = {};
        GetMenuStringW(menu_.get(), static_cast<UINT>(i), text, static_cast<int>(kMaxTitleLength + 1), MF_BYPOSITION);
        titles_.emplace_back(text);
    }
    for (int i = 0; i < count; ++i) AddButton(bar_, i, titles_[static_cast<size_t>(i)].c_str());
    state_.buttonCount = count;
    state_.hot = -1;
    state_.mode = MenuBarMode::Normal;
    SendMessageW(bar_, TB_AUTOSIZE, 0, 0);
}

int CMenuBar::HotButton() const {
    return bar_ ? static_cast<int>(SendMessageW(bar_, TB_GETHOTITEM, 0, 0)) : -1;
}

int CMenuBar::ButtonHeight() const {
    return bar_ ? HIWORD(static_cast<DWORD>(SendMessageW(bar_, TB_GETBUTTONSIZE, 0, 0))) : 0;
}

void CMenuBar::SetHot(int button) {
    if (bar_) SendMessageW(bar_, TB_SETHOTITEM, static_cast<WPARAM>(button), 0);
}

// OnMenuMessage asks for this from inside the menu's hook; a posted message lets that call return
// before the menu is closed.
void CMenuBar::CloseDropDown() { PostMessageW(owner_, WM_CANCELMODE, 0, 0); }

int CMenuBar::ButtonAtScreen(POINT screen) const {
    if (!bar_) return -1;
    POINT point = screen;
    ScreenToClient(bar_, &point);
    RECT client = {};
    GetClientRect(bar_, &client);
    if (!PtInRect(&client, point)) return -1;
    const int index = static_cast<int>(SendMessageW(bar_, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)));
    // TB_HITTEST gives a negative number where there is no button. The upper limit rejects the
    // placeholder, which sits at index 0 while buttonCount is still 0.
    return index >= 0 && index < state_.buttonCount ? index : -1;
}

void CMenuBar::Apply(const KeyboardResult& result) {
    switch (result.action) {
        case MenuBarAction::None: break;
        case MenuBarAction::SetHot: SetHot(result.button); break;
        case MenuBarAction::OpenDropDown: TrackFrom(result.button); break;
        case MenuBarAction::CloseDropDown:
            SetHot(-1);
            CloseDropDown();
            break;
    }
}

void CMenuBar::TrackFrom(int index) {
    if (!bar_ || !menu_) return;
    // The flag lives in this stack frame, so it can be read after the object is gone. The
    // destructor clears just the innermost flag; a nested call therefore passes the news to the
    // outer loop through outerAlive.
    bool alive = true;
    bool* const outerAlive = alive_;
    alive_ = &alive;
    // A drop-down that opens under a resting pointer must not count as a move onto a title.
    GetCursorPos(&lastMouse_);
    while (index >= 0 && index < state_.buttonCount) {
        const HMENU dropDown = GetSubMenu(menu_.get(), index);
        if (!dropDown) {
            state_.mode = MenuBarMode::Normal;
            SetHot(-1);
            break;
        }
        BeginDropDown(state_, index);
        SendMessageW(bar_, TB_PRESSBUTTON, static_cast<WPARAM>(index), MAKELPARAM(TRUE, 0));
        SetHot(state_.hot);
        UpdateWindow(bar_);

        // Bar and hook must be in place before the tracking call, which does not return until the
        // menu has closed.
        g_trackingBar = this;
        menuHook_ = SetWindowsHookExW(WH_MSGFILTER, &CMenuBar::MenuFilterHook, nullptr, GetCurrentThreadId());
        RECT button = {};
        SendMessageW(bar_, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
        // The RECT is handed over as two points, which turns the button's corners into screen
        // coordinates. The drop-down opens at the bottom left corner.
        MapWindowPoints(bar_, nullptr, reinterpret_cast<POINT*>(&button), 2);
        // OnKeyboardMessage measures the depth of a selection from this handle, so it is set
        // before the menu can report one.
        openDropDown_ = dropDown;
        SendMessageW(owner_, kMenuInit, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(dropDown));
        const UINT chosen = TrackMenuWithIcons(dropDown, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_LEFTBUTTON,
                                               POINT{button.left, button.bottom}, owner_, &button, true);
        // No member may be read before this test: the destructor may have run inside the tracking
        // call, and it has then removed the hook as well.
        if (!alive) {
            if (outerAlive) *outerAlive = false;
            return;
        }
        if (menuHook_) UnhookWindowsHookEx(menuHook_);
        menuHook_ = nullptr;
        g_trackingBar = nullptr;
        openDropDown_ = nullptr;
        SendMessageW(bar_, TB_PRESSBUTTON, static_cast<WPARAM>(index), MAKELPARAM(FALSE, 0));

        index = EndDropDown(state_);
        SetHot(state_.hot);
        // The choice arrives as any menu command does, after the loop has ended.
        if (chosen != 0) PostMessageW(owner_, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    }
    alive_ = outerAlive;
    if (hasPendingMenu_) {
        hasPendingMenu_ = false;
        ApplyMenu(std::move(pendingMenu_));
    }
}

bool CMenuBar::OnMenuMessage(const MSG& message) {
    switch (message.message) {
        case WM_KEYDOWN: {
            MenuKey key = MenuKey::Other;
            if (message.wParam == VK_LEFT) key = MenuKey::Left;
            else if (message.wParam == VK_RIGHT) key = MenuKey::Right;
            else if (message.wParam == VK_ESCAPE) key = MenuKey::Escape;
            const MenuFilterResult result = OnDropDownKey(state_, key);
            if (result.closeDropDown) CloseDropDown();
            return result.swallow;
        }
        case WM_MOUSEMOVE: {
            // A menu loop can report a move although the pointer rests. TrackFrom stores the
            // position beforehand, so such a message does not switch the drop-down.
            if (message.pt.x == lastMouse_.x && message.pt.y == lastMouse_.y) return false;
            lastMouse_ = message.pt;
            const MenuFilterResult result = OnDropDownPointerMove(state_, ButtonAtScreen(message.pt));
            if (result.closeDropDown) CloseDropDown();
            return result.swallow;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            const MenuFilterResult result = OnDropDownLeftButton(state_, ButtonAtScreen(message.pt));
            if (result.closeDropDown) CloseDropDown();
            return result.swallow;
        }
        default: return false;
    }
}

bool CMenuBar::OnKeyboardMessage(const MSG& message) {
    if (g_process.modalDepth > 0 || !bar_) return false;
    if (message.message == WM_SYSCOLORCHANGE) {
        CreateMenuFont();
        return false;
    }
    if (message.message == WM_MENUSELECT) {
        const UINT flags = HIWORD(message.wParam);
        const HMENU menu = reinterpret_cast<HMENU>(message.lParam);
        // The menu closing says 0xFFFF with no menu: nothing is selected any more.
        if (flags == 0xFFFF && !menu) return false;
        // MF_POPUP marks an item that opens a sub-menu. The depth is 0 for the open drop-down
        // itself and -1 for a menu outside its tree.
        OnMenuSelection(state_, (flags & MF_POPUP) != 0, MenuDepth(openDropDown_, menu));
        return false;
    }
    if (IsMouseButtonMessage(message.message)) {
        if (message.hwnd != bar_) Apply(OnMouseButtonElsewhere(state_));
        return false;
    }
    KeyEvent key;
    if (!KeyMessageOf(message.message, key.message)) return false;
    // Keys typed into other windows of the program are theirs.
    if (message.hwnd != owner_ && !IsChild(owner_, message.hwnd)) return false;
    key.virtualKey = static_cast<unsigned>(message.wParam);
    // Bit 29 of lParam says that Alt was down when the key message was made; the key state covers
    // messages that do not carry it.
    key.altHeld = (message.lParam & (1 << 29)) != 0 || KeyHeld(VK_MENU);
    key.shiftHeld = KeyHeld(VK_SHIFT);
    key.ctrlHeld = KeyHeld(VK_CONTROL);
    int mnemonic = -1;
    // A mnemonic is looked up only together with Alt, and Alt itself names none. The mask drops
    // the high bit that marks a dead key.
    if (key.altHeld && key.virtualKey != VK_MENU) {
        const wchar_t character = static_cast<wchar_t>(MapVirtualKeyW(key.virtualKey, MAPVK_VK_TO_CHAR) & 0xFFFF);
        mnemonic = FindMnemonicButton(titles_, character);
    }
    const KeyboardResult result = OnKeyMessage(state_, key, mnemonic);
    // Apply can run the whole drop-down loop, in which the object may be destroyed, so what
    // follows reads the local result and no member.
    Apply(result);
    return result.swallow;
}

LRESULT CMenuBar::OnBarMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(bar_, &point);
            const int button = ButtonAtScreen(point);
            if (button < 0) break;
            // The press is kept from the tool bar, which would start its own button tracking. No
            // member is read after the loop.
            TrackFrom(button);
            return 0;
        }
        case WM_MOUSEMOVE:
            // In keyboard mode the rules decide which button is hot, so moves are kept from the
            // tool bar, whose hot tracking would change it by itself.
            if (state_.mode == MenuBarMode::Keyboard) {
                POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                ClientToScreen(bar_, &point);
                if (point.x == lastMouse_.x && point.y == lastMouse_.y) return 0;
                lastMouse_ = point;
                Apply(OnBarPointerMove(state_, ButtonAtScreen(point)));
                return 0;
            }
            break;
        case WM_NCDESTROY: {
            // This is the window's last message. Copies serve the final call because bar_ is
            // cleared before it; with bar_ null the methods that test it return early and the
            // destructor leaves the dead handle alone.
            const WNDPROC previous = previousProc_;
            SetWindowLongPtrW(bar_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
            SetWindowLongPtrW(bar_, GWLP_USERDATA, 0);
            const HWND bar = bar_;
            bar_ = nullptr;
            return CallWindowProcW(previous, bar, message, wParam, lParam);
        }
        default: break;
    }
    return CallWindowProcW(previousProc_, bar_, message, wParam, lParam);
}

LRESULT CALLBACK CMenuBar::BarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CMenuBar*>(GetWindowLongPtrW(bar, GWLP_USERDATA));
    if (!self) return DefWindowProcW(bar, message, wParam, lParam);
    return self->OnBarMessage(message, wParam, lParam);
}

LRESULT CALLBACK CMenuBar::MenuFilterHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_MENU && g_trackingBar && lParam) {
        if (g_trackingBar->OnMenuMessage(*reinterpret_cast<const MSG*>(lParam))) return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

namespace {

LRESULT CALLBACK KeyboardFilterHook(int code, WPARAM wParam, LPARAM lParam) {
    // Both hooks are message filters on the same thread, told apart by the code: MSGF_DIALOGBOX
    // here, MSGF_MENU in MenuFilterHook. TRUE ends the processing of the message.
    if (code == MSGF_DIALOGBOX && g_keyboardBar && lParam) {
        if (g_keyboardBar->OnKeyboardMessage(*reinterpret_cast<const MSG*>(lParam))) return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void InstallMenuBarKeyboardHook(CMenuBar* bar) {
    // One bar at a time: an earlier hook is removed first, and a null bar leaves none installed.
    RemoveMenuBarKeyboardHook();
    if (!bar) return;
    g_keyboardBar = bar;
    g_keyboardHook = SetWindowsHookExW(WH_MSGFILTER, KeyboardFilterHook, nullptr, GetCurrentThreadId());
}

void RemoveMenuBarKeyboardHook() {
    if (g_keyboardHook) UnhookWindowsHookEx(g_keyboardHook);
    g_keyboardHook = nullptr;
    g_keyboardBar = nullptr;
}
