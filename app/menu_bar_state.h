// The menu bar's rules without the window system: which button is hot or open, where the
// arrows and the pointer lead, and which title a mnemonic key names. The Win32 side
// (app/menu_bar_win.cpp) feeds it the keys, selections and pointer moves it sees and carries
// out the action each rule returns: open a drop-down, close the open one, set the hot button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class MenuBarMode : uint8_t {
    Normal = 0,    // nothing hot, no drop-down
    Keyboard = 1,  // a button is hot and waits for a key, no drop-down
    DropDown = 2,  // the drop-down of the current button is open
};

struct MenuBarState {
    int buttonCount = 0;
    MenuBarMode mode = MenuBarMode::Normal;
    int hot = -1;      // the hot button, -1 for none
    int current = -1;  // the button whose drop-down is open
    int next = -1;     // the button to open once the current drop-down has closed, -1 for none
    bool canMoveLeft = false;
    bool canMoveRight = false;
    // How deep the selection lies: 0 in the bar's own drop-down, 1 in a sub-menu of it, ...
    int selectionDepth = 0;
    bool escaped = false;  // the last drop-down was closed with Esc
    // Alt went down and no other key since: only then does its release toggle keyboard mode,
    // so that Alt combinations (the tools' Alt+1, Ctrl+Alt+C) leave the bar alone.
    bool altAlone = false;
};

// index moved by step (+1 or -1) with wrap-around; -1 when there are no buttons.
int WrapButtonIndex(int index, int step, int count);

// The drop-down loop, one round per drop-down: BeginDropDown before index's drop-down shows,
// EndDropDown after it closed. EndDropDown returns the button to open next (-1: the loop ends).
void BeginDropDown(MenuBarState& state, int index);
int EndDropDown(MenuBarState& state);

// What the menu-mode filter does with a message seen while a drop-down is open.
struct MenuFilterResult {
    bool swallow = false;
    bool closeDropDown = false;  // post the cancel-mode message to the owner
};

enum class MenuKey : uint8_t { Left, Right, Escape, Other };
MenuFilterResult OnDropDownKey(MenuBarState& state, MenuKey key);
// The pointer moved to a new screen position over button (-1: not over a button of the bar).
MenuFilterResult OnDropDownPointerMove(MenuBarState& state, int button);
// The left button went down over button (-1: not over the bar).
MenuFilterResult OnDropDownLeftButton(MenuBarState& state, int button);
// A new selection in the open drop-down: whether the item opens a sub-menu, and how deep the
// menu holding it lies (0: the bar's own drop-down, 1: a sub-menu of it ...; -1: unknown, taken
// as a sub-menu). Left and Esc in a sub-menu close it and go back to its parent's item, which
// opens a sub-menu, without a new selection being reported.
void OnMenuSelection(MenuBarState& state, bool itemHasSubMenu, int depth);

// What the keyboard handler asks of the bar.
enum class MenuBarAction : uint8_t {
    None,
    SetHot,         // make `button` hot (-1: no hot button)
    OpenDropDown,   // run the drop-down loop from `button`
    CloseDropDown,  // post the cancel-mode message to the owner
};
struct KeyboardResult {
    bool swallow = false;
    MenuBarAction action = MenuBarAction::None;
    int button = -1;
};

// Alt and F10 pressed and released on their own.
KeyboardResult ToggleKeyboardMode(MenuBarState& state);

enum class KeyMessage : uint8_t { KeyDown, SystemKeyDown, KeyUp, SystemKeyUp };
struct KeyEvent {
    KeyMessage message = KeyMessage::KeyDown;
    unsigned virtualKey = 0;
    bool altHeld = false;
    bool shiftHeld = false;
    bool ctrlHeld = false;
};
// Virtual-key codes the rules look at (the values of the system's VK_ constants).
namespace MenuBarKey {
constexpr unsigned Space = 0x20, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr unsigned Escape = 0x1B, Alt = 0x12, F10 = 0x79;
}  // namespace MenuBarKey

// A key message passing through the main window's dialog processing; mnemonicButton is the
// button whose title's mnemonic the key is (-1: none, or not a letter or digit).
KeyboardResult OnKeyMessage(MenuBarState& state, const KeyEvent& key, int mnemonicButton);
// A mouse button message for a window other than the bar.
KeyboardResult OnMouseButtonElsewhere(MenuBarState& state);
// The pointer moved over the bar to button (-1: between buttons) while in keyboard mode; the
// rule only applies when it really moved.
KeyboardResult OnBarPointerMove(MenuBarState& state, int button);

// The character after the first single "&" of a title, upper-cased ("&&" is a literal
// ampersand); 0 when the title has none.
wchar_t MnemonicOf(const std::wstring& title);
// The first title whose mnemonic is key (compared without case), or -1.
int FindMnemonicButton(const std::vector<std::wstring>& titles, wchar_t key);
