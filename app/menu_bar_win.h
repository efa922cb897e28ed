// The main window's menu bar: a flat tool bar whose buttons are the titles of the top-level
// menu, behaving as a system menu bar does. A click or hovering opens the drop-downs, Alt and
// F10 enter keyboard mode, the arrows move between the menus, Alt with a title's mnemonic
// opens it, and the drop-downs show through the icon-aware tracker of app/menus_win.h. The
// rules themselves are in app/menu_bar_state.*; this class feeds them and carries them out.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "app/menu_bar_state.h"
#include "base/win32_handles.h"

class CMenuBar {
public:
    CMenuBar() = default;
    CMenuBar(const CMenuBar&) = delete;
    CMenuBar& operator=(const CMenuBar&) = delete;
    virtual ~CMenuBar();

    // Creates the tool bar (a child of owner with the given id), subclassed, with the menu font
    // and one placeholder button so that it has its height before the first menu arrives.
    bool Create(HWND owner, int id);
    HWND bar() const { return bar_; }
    HWND owner() const { return owner_; }

    // Takes ownership of menu: one button per top-level item, the previous menu destroyed.
    // While a drop-down is open the new menu waits until the loop has ended.
    void SetMenu(HMENU menu);
    HMENU menu() const { return menu_.get(); }

    // Opens index's drop-down and goes on with the next one the arrows or the pointer chose.
    void TrackFrom(int index);

    // A message passing through the main window's dialog processing; true swallows it. Does
    // nothing while a modal dialog or message box is open. The owner also hands on the
    // WM_MENUSELECT and WM_SYSCOLORCHANGE it is sent, which no hook sees.
    bool OnKeyboardMessage(const MSG& message);

    const MenuBarState& state() const { return state_; }
    int HotButton() const;
    // Height of one button, for the rebar band.
    int ButtonHeight() const;

protected:
    // Messages seen while a drop-down is open (the menu's own loop); true swallows it.
    virtual bool OnMenuMessage(const MSG& message);

private:
    static LRESULT CALLBACK BarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MenuFilterHook(int code, WPARAM wParam, LPARAM lParam);
    LRESULT OnBarMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void CreateMenuFont();
    void ApplyMenu(unique_hmenu menu);
    void Apply(const KeyboardResult& result);
    void SetHot(int button);
    void CloseDropDown();
    int ButtonAtScreen(POINT screen) const;

    HWND owner_ = nullptr;
    HWND bar_ = nullptr;
    WNDPROC previousProc_ = nullptr;
    unique_hmenu menu_;
    unique_hmenu pendingMenu_;
    bool hasPendingMenu_ = false;
    HMENU openDropDown_ = nullptr;
    POINT lastMouse_ = {-32768, -32768};
    MenuBarState state_;
    std::vector<std::wstring> titles_;
    unique_hfont font_;
    HHOOK menuHook_ = nullptr;
    // Set while the drop-down loop runs; the destructor clears what it points to.
    bool* alive_ = nullptr;
};

// The main thread's message-filter hook that hands the messages of the dialog processing to
// bar's keyboard handler; installed once the menu bar exists, removed with the main window.
void InstallMenuBarKeyboardHook(CMenuBar* bar);
void RemoveMenuBarKeyboardHook();
