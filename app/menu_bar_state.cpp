/*
 * Decides how a menu bar reacts to keys, pointer moves, clicks and menu selections by updating one
 * shared MenuBarState and returning what the caller must do: swallow the input, set the hot
 * button, or open or close a drop-down. BeginDropDown prepares the state for an open menu, and
 * OnMenuSelection then keeps the left and right flags in step with the selected item. To change
 * menus, a drop-down handler stores the target in state.next and asks for a close; EndDropDown
 * returns that target, with -1 meaning that none follows.
 */
#include "app/menu_bar_state.h"

#include <cwctype>

// C++ remainders keep the sign of the dividend, hence the correction: index 0, step -1, count 4
// gives -1, which becomes 3. An empty bar yields -1.
int WrapButtonIndex(int index, int step, int count) {
    if (count <= 0) return -1;
    const int moved = (index + step) % count;
    return moved < 0 ? moved + count : moved;
}

void BeginDropDown(MenuBarState& state, int index) {
    state.next = -1;
    // A call while a drop-down is already open clears only the pending target; the current button
    // and the selection flags stay as they are.
    if (state.mode != MenuBarMode::DropDown) {
        state.hot = index;
        state.escaped = false;
        state.canMoveLeft = true;
        state.canMoveRight = true;
        state.selectionDepth = 0;
        state.current = index;
        state.mode = MenuBarMode::DropDown;
    }
}

int EndDropDown(MenuBarState& state) {
    if (state.escaped) {
        // Esc closes the drop-down but keeps its title hot for the next key.
        state.hot = state.current;
        state.mode = MenuBarMode::Keyboard;
    } else {
        state.hot = -1;
        state.mode = MenuBarMode::Normal;
    }
    return state.next;
}

namespace {

MenuFilterResult SwitchTo(MenuBarState& state, int target) {
    MenuFilterResult result;
    result.swallow = true;
    // With a single button, wrapping lands on the current one, so the key is swallowed but the
    // menu stays open. An empty bar's -1 ends here too.
    if (target < 0 || target == state.current) return result;
    state.next = target;
    result.closeDropDown = true;
    return result;
}

bool IsButton(const MenuBarState& state, int button) { return button >= 0 && button < state.buttonCount; }

}  // namespace

namespace {

// The menu closes the cascaded sub-menu itself; the selection is back on the item that opens it.
void BackToParentMenu(MenuBarState& state) {
    if (state.selectionDepth > 0) --state.selectionDepth;
    // Only at depth 0 may Left leave for the neighbouring button. From depth 2, two Left presses
    // step back to 1 and then 0, and the third switches menus.
    state.canMoveLeft = state.selectionDepth == 0;
    // The selected item opens a sub-menu, so the next Right belongs to the menu and must not
    // switch buttons.
    state.canMoveRight = false;
}

}  // namespace

MenuFilterResult OnDropDownKey(MenuBarState& state, MenuKey key) {
    switch (key) {
        case MenuKey::Left:
            if (!state.canMoveLeft) {
                BackToParentMenu(state);
                return {};
            }
            return SwitchTo(state, WrapButtonIndex(state.current, -1, state.buttonCount));
        case MenuKey::Right:
            if (!state.canMoveRight) return {};
            return SwitchTo(state, WrapButtonIndex(state.current, +1, state.buttonCount));
        case MenuKey::Escape:
            // In a cascaded sub-menu Esc only closes that sub-menu; the bar's drop-down stays,
            // and the Esc that later closes it is the one that counts.
            if (state.canMoveLeft) {
                // Only recorded here, without asking for a close; EndDropDown reads it to choose
                // keyboard mode over normal mode.
                state.escaped = true;
            } else {
                BackToParentMenu(state);
            }
            return {};
        case MenuKey::Other: return {};
    }
    return {};
}

MenuFilterResult OnDropDownPointerMove(MenuBarState& state, int button) {
    MenuFilterResult result;
    if (!IsButton(state, button) || button == state.current) return result;
    state.next = button;
    result.closeDropDown = true;
    return result;
}

MenuFilterResult OnDropDownLeftButton(MenuBarState& state, int button) {
    MenuFilterResult result;
    if (button < 0 || button != state.current) return result;
    // Drops a target left by an earlier pointer move, so clicking the open title closes its menu
    // without opening another.
    state.next = -1;
    result.swallow = true;
    result.closeDropDown = true;
    return result;
}

void OnMenuSelection(MenuBarState& state, bool itemHasSubMenu, int depth) {
    if (state.mode == MenuBarMode::Normal) return;
    // A negative depth counts as one level down, so a single Left or Esc brings it back to 0.
    // canMoveLeft tests the raw value and is false in that case.
    state.selectionDepth = depth < 0 ? 1 : depth;
    state.canMoveRight = !itemHasSubMenu;
    state.canMoveLeft = depth == 0;
}

KeyboardResult ToggleKeyboardMode(MenuBarState& state) {
    KeyboardResult result;
    result.swallow = true;
    switch (state.mode) {
        case MenuBarMode::Normal:
            // With no buttons the key is still swallowed, but the mode stays Normal because there
            // is nothing to make hot.
            if (state.buttonCount <= 0) return result;
            state.mode = MenuBarMode::Keyboard;
            state.hot = 0;
            result.action = MenuBarAction::SetHot;
            result.button = 0;
            return result;
        case MenuBarMode::Keyboard:
            state.mode = MenuBarMode::Normal;
            state.hot = -1;
            result.action = MenuBarAction::SetHot;
            result.button = -1;
            return result;
        case MenuBarMode::DropDown:
            state.mode = MenuBarMode::Normal;
            state.hot = -1;
            result.action = MenuBarAction::CloseDropDown;
            return result;
    }
    return result;
}

namespace {

bool IsKeyDown(KeyMessage message) { return message == KeyMessage::KeyDown || message == KeyMessage::SystemKeyDown; }

KeyboardResult KeyboardModeKey(MenuBarState& state, unsigned key) {
    KeyboardResult result;
    switch (key) {
        case MenuBarKey::Escape:
            state.mode = MenuBarMode::Normal;
            state.hot = -1;
            result.swallow = true;
            result.action = MenuBarAction::SetHot;
            result.button = -1;
            return result;
        case MenuBarKey::Space:
        case MenuBarKey::Up:
        case MenuBarKey::Down:
            result.swallow = true;
            // The hot index can be -1 or past the end if the button count changed; the key is then
            // swallowed and nothing opens.
            if (!IsButton(state, state.hot)) return result;
            result.action = MenuBarAction::OpenDropDown;
            result.button = state.hot;
            return result;
        case MenuBarKey::Left:
        case MenuBarKey::Right:
            result.swallow = true;
            state.hot = WrapButtonIndex(state.hot, key == MenuBarKey::Left ? -1 : +1, state.buttonCount);
            result.action = MenuBarAction::SetHot;
            result.button = state.hot;
            return result;
        default: return result;
    }
}

}  // namespace

// Alt toggles keyboard mode on release, and only if no other key message came after its press: Alt
// down, F down, Alt up toggles nothing, because F clears altAlone.
KeyboardResult OnKeyMessage(MenuBarState& state, const KeyEvent& key, int mnemonicButton) {
    KeyboardResult result;
    if (key.virtualKey == MenuBarKey::Alt) {
        if (key.message == KeyMessage::KeyUp) return result;
        if (key.message == KeyMessage::SystemKeyUp) {
            const bool alone = state.altAlone;
            state.altAlone = false;
            if (alone) return ToggleKeyboardMode(state);
        } else {
            state.altAlone = true;
        }
        result.swallow = true;
        return result;
    }
    state.altAlone = false;
    if (key.virtualKey == MenuBarKey::F10 && !key.shiftHeld && !key.ctrlHeld && !key.altHeld) {
        // F10 acts on release; its other messages are swallowed without effect.
        if (key.message == KeyMessage::SystemKeyUp) return ToggleKeyboardMode(state);
        result.swallow = true;
        return result;
    }
    if (!IsKeyDown(key.message)) return result;
    if (state.mode == MenuBarMode::Keyboard) {
        result = KeyboardModeKey(state, key.virtualKey);
        // Keys that keyboard mode does not handle go on to the mnemonic check below.
        if (result.swallow) return result;
    }
    if (key.altHeld && state.mode != MenuBarMode::DropDown && IsButton(state, mnemonicButton)) {
        result.swallow = true;
        result.action = MenuBarAction::OpenDropDown;
        result.button = mnemonicButton;
    }
    return result;
}

KeyboardResult OnMouseButtonElsewhere(MenuBarState& state) {
    KeyboardResult result;
    // Leaves keyboard and drop-down mode alike, and does not mark the click as swallowed.
    if (state.mode == MenuBarMode::Normal) return result;
    state.mode = MenuBarMode::Normal;
    state.hot = -1;
    result.action = MenuBarAction::SetHot;
    result.button = -1;
    return result;
}

KeyboardResult OnBarPointerMove(MenuBarState& state, int button) {
    KeyboardResult result;
    if (state.mode != MenuBarMode::Keyboard) return result;
    // Swallowed even between buttons, so the button chosen by keyboard stays hot until the pointer
    // reaches another one.
    result.swallow = true;
    if (!IsButton(state, button) || button == state.hot) return result;
    state.hot = button;
    result.action = MenuBarAction::SetHot;
    result.button = button;
    return result;
}

wchar_t MnemonicOf(const std::wstring& title) {
    // Stopping one short keeps title[i + 1] in range and ignores a trailing ampersand. "A && &b"
    // skips the pair and gives 'B'; a title without a mnemonic gives 0.
    for (size_t i = 0; i + 1 < title.size(); ++i) {
        if (title[i] != L'&') continue;
        if (title[i + 1] == L'&') {
            ++i;  // a literal ampersand
            continue;
        }
        return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(title[i + 1])));
    }
    return 0;
}

int FindMnemonicButton(const std::vector<std::wstring>& titles, wchar_t key) {
    // Zero must be rejected, since it would match the first title that has no mnemonic.
    if (key == 0 || !std::iswalnum(static_cast<wint_t>(key))) return -1;
    const wchar_t wanted = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(key)));
    for (size_t i = 0; i < titles.size(); ++i) {
        // Both sides are upper-cased, so 'e' finds "&Edit". When titles share a mnemonic, the
        // first one wins.
        if (MnemonicOf(titles[i]) == wanted) return static_cast<int>(i);
    }
    return -1;
}
