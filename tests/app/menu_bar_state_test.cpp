// The menu bar's rules as tables: the wrap-around, the drop-down loop's rounds, the arrows
// and the pointer while a drop-down is open (with the sub-menu rule), the keys of keyboard
// mode, Alt, F10 and the mnemonics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menu_bar_state.h"

namespace {

const char* ModeName(MenuBarMode mode) {
    // There is no default branch, so a compiler can warn when an enumerator is added without a
    // name here. A value outside the enum gives "?".
    switch (mode) {
        case MenuBarMode::Normal: return "normal";
        case MenuBarMode::Keyboard: return "keyboard";
        case MenuBarMode::DropDown: return "drop-down";
    }
    return "?";
}

const char* ActionName(MenuBarAction action) {
    switch (action) {
        case MenuBarAction::None: return "none";
        case MenuBarAction::SetHot: return "set hot";
        case MenuBarAction::OpenDropDown: return "open";
        case MenuBarAction::CloseDropDown: return "close";
    }
    return "?";
}

// Six titles, as the main window's bar has.
MenuBarState BarOfSix() {
    MenuBarState state;
    state.buttonCount = 6;
    return state;
}

// The state while button index's drop-down is open.
MenuBarState OpenAt(int index) {
    MenuBarState state = BarOfSix();
    // Goes through BeginDropDown instead of setting fields, so that mode, current and hot agree as
    // they would in the real loop.
    BeginDropDown(state, index);
    return state;
}

TEST(MenuBarState, WrapAround) {
    // An index of -1 means no button: one step right gives 0, and one step left gives -1 - 1 + 6 =
    // 4. With no buttons at all the answer is -1.
    const struct {
        int index, step, count, expected;
    } cases[] = {
        {0, +1, 6, 1}, {5, +1, 6, 0}, {0, -1, 6, 5}, {3, -1, 6, 2}, {0, +1, 1, 0},
        {0, -1, 1, 0}, {-1, +1, 6, 0}, {-1, -1, 6, 4}, {2, +1, 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, WrapButtonIndex(c.index, c.step, c.count))
            << c.index << " moved by " << c.step << " among " << c.count;
    }
}

TEST(MenuBarState, DropDownRoundOpensAndClosesAsTheLastOneEnded) {
    MenuBarState state = BarOfSix();
    state.escaped = true;  // left over from an earlier round
    BeginDropDown(state, 2);
    EXPECT_EQ(MenuBarMode::DropDown, state.mode);
    EXPECT_EQ(2, state.current);
    EXPECT_EQ(2, state.hot);
    // -1 means that no other drop-down has been chosen to follow this one.
    EXPECT_EQ(-1, state.next);
    EXPECT_FALSE(state.escaped);
    EXPECT_TRUE(state.canMoveLeft);
    EXPECT_TRUE(state.canMoveRight);

    // Closed by a choice or a click outside: nothing hot, the loop ends.
    EXPECT_EQ(-1, EndDropDown(state));
    EXPECT_EQ(MenuBarMode::Normal, state.mode);
    EXPECT_EQ(-1, state.hot);

    // Closed with Esc: keyboard mode with its title hot.
    BeginDropDown(state, 4);
    // Esc is only noted here; the menu closes by its own handling. EndDropDown then turns the note
    // into keyboard mode.
    OnDropDownKey(state, MenuKey::Escape);
    // The loop ends here as well. What differs from a choice or a click outside is the mode left
    // behind.
    EXPECT_EQ(-1, EndDropDown(state));
    EXPECT_EQ(MenuBarMode::Keyboard, state.mode);
    EXPECT_EQ(4, state.hot);
}

TEST(MenuBarState, ArrowsInTheBarsDropDown) {
    const struct {
        int current;
        MenuKey key;
        // The title to open next. From 5, Right gives (5 + 1) modulo 6 = 0: the key is swallowed,
        // the open menu is told to close, and EndDropDown returns 0 for the following round.
        int next;  // -1: not switched
        bool swallow;
    } cases[] = {
        {0, MenuKey::Right, 1, true}, {5, MenuKey::Right, 0, true}, {0, MenuKey::Left, 5, true},
        {3, MenuKey::Left, 2, true},  {2, MenuKey::Escape, -1, false}, {2, MenuKey::Other, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.current << " key " << static_cast<int>(c.key));
        MenuBarState state = OpenAt(c.current);
        const MenuFilterResult result = OnDropDownKey(state, c.key);
        EXPECT_EQ(c.swallow, result.swallow);
        // Closing goes together with a chosen next title; Esc and other keys are left to the menu,
        // which closes itself if it has to.
        EXPECT_EQ(c.next >= 0, result.closeDropDown);
        EXPECT_EQ(c.next, state.next);
        // The loop opens the chosen one next.
        EXPECT_EQ(c.next, EndDropDown(state));
    }
}

TEST(MenuBarState, ArrowToItselfWithOneTitleIsSwallowedWithoutClosing) {
    MenuBarState state;
    state.buttonCount = 1;
    BeginDropDown(state, 0);
    // With one title the wrap-around leads back to 0, the title already open, so there is nothing
    // to switch to. Closing would only end the menu.
    for (MenuKey key : {MenuKey::Left, MenuKey::Right}) {
        const MenuFilterResult result = OnDropDownKey(state, key);
        EXPECT_TRUE(result.swallow);
        EXPECT_FALSE(result.closeDropDown);
        EXPECT_EQ(-1, state.next);
    }
}

// Options (3) with its Capture sub-menu: Right on the sub-menu's item opens it (the menu's
// own handling), Left in the open sub-menu closes it, the next Left switches to Capture (2).
TEST(MenuBarState, SubMenuRuleForLeftAndRight) {
    MenuBarState state = OpenAt(3);
    // The second argument says that the selected item opens a sub-menu, the third is the depth: 0
    // for the bar's own drop-down, 1 for a sub-menu below it.
    OnMenuSelection(state, true, 0);  // "Capture" item of the Options drop-down
    EXPECT_FALSE(OnDropDownKey(state, MenuKey::Right).swallow) << "Right opens the sub-menu";
    EXPECT_EQ(-1, state.next);

    OnMenuSelection(state, false, 1);  // first item of the sub-menu
    // At depth 1 Left belongs to the menu. The state notes that the sub-menu is closing, because
    // the menu may report no new selection afterwards.
    MenuFilterResult left = OnDropDownKey(state, MenuKey::Left);
    EXPECT_FALSE(left.swallow) << "Left closes the sub-menu";
    EXPECT_FALSE(left.closeDropDown);
    EXPECT_EQ(-1, state.next);

    // Back on the "Capture" item of the bar's drop-down, with no new selection reported.
    EXPECT_FALSE(OnDropDownKey(state, MenuKey::Right).swallow) << "Right opens the sub-menu again";
    // No selection has been reported since the sub-menu closed, so Left counts for the bar again
    // and leads from 3 to 2.
    left = OnDropDownKey(state, MenuKey::Left);
    EXPECT_TRUE(left.swallow);
    EXPECT_TRUE(left.closeDropDown);
    EXPECT_EQ(2, state.next);
}

TEST(MenuBarState, RightInASubMenuLeafSwitchesToTheNextMenu) {
    MenuBarState state = OpenAt(3);
    // An item without a sub-menu leaves Right nothing to open in the menu, so the key goes to the
    // bar and moves from 3 to 4.
    OnMenuSelection(state, false, 1);
    const MenuFilterResult right = OnDropDownKey(state, MenuKey::Right);
    EXPECT_TRUE(right.swallow);
    EXPECT_TRUE(right.closeDropDown);
    EXPECT_EQ(4, state.next);
}

TEST(MenuBarState, EscInASubMenuClosesOnlyTheSubMenu) {
    MenuBarState state = OpenAt(3);
    OnMenuSelection(state, false, 1);
    // The first Esc closes the sub-menu and must not be remembered as leaving the bar; otherwise a
    // command chosen later would end in keyboard mode.
    OnDropDownKey(state, MenuKey::Escape);
    EXPECT_FALSE(state.escaped) << "the bar's drop-down is still open";
    EXPECT_TRUE(state.canMoveLeft);
    // A command chosen now leaves the bar in normal mode.
    EndDropDown(state);
    EXPECT_EQ(MenuBarMode::Normal, state.mode);

    state = OpenAt(3);
    OnMenuSelection(state, false, 1);
    OnDropDownKey(state, MenuKey::Escape);
    // After the first Esc the state is back at the bar's drop-down, so the second one closes that
    // and does set escaped.
    OnDropDownKey(state, MenuKey::Escape);
    EXPECT_TRUE(state.escaped);
    EndDropDown(state);
    EXPECT_EQ(MenuBarMode::Keyboard, state.mode);
    EXPECT_EQ(3, state.hot);
}

TEST(MenuBarState, SelectionOutsideTheTreeCountsAsSubMenu) {
    MenuBarState state = OpenAt(1);
    // A depth of -1 is not the bar's own level 0. Left is therefore kept from the bar, while Right
    // stays free because the item has no sub-menu.
    OnMenuSelection(state, false, -1);
    EXPECT_FALSE(state.canMoveLeft);
    EXPECT_TRUE(state.canMoveRight);
}

TEST(MenuBarState, PointerOverTheBarWithADropDownOpen) {
    // The pointer switches only to another existing title. The open title itself, -1 for no title,
    // and 6, one past the last, change nothing.
    const struct {
        int current, button, next;
    } cases[] = {
        {0, 1, 1}, {0, 5, 5}, {3, 3, -1}, {3, -1, -1}, {2, 6, -1},
    };
    for (const auto& c : cases) {
        MenuBarState state = OpenAt(c.current);
        const MenuFilterResult result = OnDropDownPointerMove(state, c.button);
        // Pointer moves are passed on even when the drop-down changes; the switch needs only the
        // request to close.
        EXPECT_FALSE(result.swallow);
        EXPECT_EQ(c.next >= 0, result.closeDropDown) << "from " << c.current << " over " << c.button;
        EXPECT_EQ(c.next, state.next);
    }
}

TEST(MenuBarState, ClickOnTheOpenTitleClosesItAndEndsTheLoop) {
    MenuBarState state = OpenAt(2);
    // This move has set next to 4. The click on the open title must reset it to -1, or the loop
    // would go on and open title 4.
    OnDropDownPointerMove(state, 4);  // moved on to 4, then back to 2 and clicked there
    const MenuFilterResult same = OnDropDownLeftButton(state, 2);
    EXPECT_TRUE(same.swallow);
    EXPECT_TRUE(same.closeDropDown);
    EXPECT_EQ(-1, state.next);

    MenuBarState other = OpenAt(2);
    const MenuFilterResult elsewhere = OnDropDownLeftButton(other, -1);
    EXPECT_FALSE(elsewhere.swallow) << "a click elsewhere is the menu's";
    EXPECT_FALSE(elsewhere.closeDropDown);
}

TEST(MenuBarState, ToggleKeyboardMode) {
    MenuBarState state = BarOfSix();
    KeyboardResult result = ToggleKeyboardMode(state);
    EXPECT_EQ(MenuBarMode::Keyboard, state.mode);
    EXPECT_EQ(MenuBarAction::SetHot, result.action);
    EXPECT_EQ(0, result.button);

    // Leaving works from any hot title, not only from the first one, which entering has made hot.
    state.hot = 3;
    result = ToggleKeyboardMode(state);
    EXPECT_EQ(MenuBarMode::Normal, state.mode);
    EXPECT_EQ(MenuBarAction::SetHot, result.action);
    EXPECT_EQ(-1, result.button);

    state = OpenAt(2);
    result = ToggleKeyboardMode(state);
    EXPECT_EQ(MenuBarMode::Normal, state.mode);
    // With a drop-down open the caller has to close it, so the action differs from the plain
    // change of the hot title.
    EXPECT_EQ(MenuBarAction::CloseDropDown, result.action);
    EXPECT_EQ(-1, state.hot);

    // A state without titles stays in normal mode, since keyboard mode needs a title to make hot.
    MenuBarState empty;
    ToggleKeyboardMode(empty);
    EXPECT_EQ(MenuBarMode::Normal, empty.mode) << "no titles, nothing to make hot";
}

// The modifiers default to not held. For the release of Alt itself alt stays false, as the key is
// already up by then.
KeyEvent Key(KeyMessage message, unsigned virtualKey, bool alt = false, bool shift = false, bool ctrl = false) {
    KeyEvent key;
    key.message = message;
    key.virtualKey = virtualKey;
    key.altHeld = alt;
    key.shiftHeld = shift;
    key.ctrlHeld = ctrl;
    return key;
}

// One key message in a given mode and with a given hot button: what is swallowed, what the
// bar does, and the mode and hot button afterwards.
TEST(MenuBarState, KeyMessages) {
    using K = KeyMessage;
    namespace V = MenuBarKey;
    const struct {
        const char* what;
        // Mode and hot are set directly, so a row tests one message without depending on the
        // messages that would lead there.
        MenuBarMode mode;
        int hot;
        KeyEvent key;
        // The title whose mnemonic matches the key, or -1. The caller has looked it up beforehand,
        // so OnKeyMessage needs no title texts.
        int mnemonic;
        // A swallowed message does not reach the window. For Alt and F10 this also keeps the
        // system's own menu handling from starting.
        bool swallow;
        // Opening is only requested: in "Down opens the hot one" mode and hot stay as they were,
        // and they change when BeginDropDown runs.
        MenuBarAction action;
        int button;
        MenuBarMode modeAfter;
        int hotAfter;
        // The release of Alt enters or leaves keyboard mode only if Alt went down with no other
        // key since. F10 does not need it, as its row shows.
        bool altWentDownAlone = false;
    } cases[] = {
        {"Alt down", MenuBarMode::Normal, -1, Key(K::SystemKeyDown, V::Alt, true), -1, true, MenuBarAction::None, -1,
         MenuBarMode::Normal, -1},
        {"Alt key down", MenuBarMode::Normal, -1, Key(K::KeyDown, V::Alt), -1, true, MenuBarAction::None, -1,
         MenuBarMode::Normal, -1},
        {"Alt up enters", MenuBarMode::Normal, -1, Key(K::SystemKeyUp, V::Alt), -1, true, MenuBarAction::SetHot, 0,
         MenuBarMode::Keyboard, 0, true},
        {"Alt up leaves", MenuBarMode::Keyboard, 2, Key(K::SystemKeyUp, V::Alt), -1, true, MenuBarAction::SetHot, -1,
         MenuBarMode::Normal, -1, true},
        {"Alt up without its key down", MenuBarMode::Normal, -1, Key(K::SystemKeyUp, V::Alt), -1, true,
         MenuBarAction::None, -1, MenuBarMode::Normal, -1},
        {"Alt plain key up passes", MenuBarMode::Normal, -1, Key(K::KeyUp, V::Alt), -1, false, MenuBarAction::None, -1,
         MenuBarMode::Normal, -1},
        {"F10 down", MenuBarMode::Normal, -1, Key(K::SystemKeyDown, V::F10), -1, true, MenuBarAction::None, -1,
         MenuBarMode::Normal, -1},
        {"F10 up enters", MenuBarMode::Normal, -1, Key(K::SystemKeyUp, V::F10), -1, true, MenuBarAction::SetHot, 0,
         MenuBarMode::Keyboard, 0},
        {"Shift+F10 is any key", MenuBarMode::Normal, -1, Key(K::SystemKeyUp, V::F10, false, true), -1, false,
         MenuBarAction::None, -1, MenuBarMode::Normal, -1},
        {"Ctrl+F10 is any key", MenuBarMode::Normal, -1, Key(K::KeyDown, V::F10, false, false, true), -1, false,
         MenuBarAction::None, -1, MenuBarMode::Normal, -1},
        {"Esc leaves", MenuBarMode::Keyboard, 1, Key(K::KeyDown, V::Escape), -1, true, MenuBarAction::SetHot, -1,
         MenuBarMode::Normal, -1},
        {"Esc in normal mode is the window's", MenuBarMode::Normal, -1, Key(K::KeyDown, V::Escape), -1, false,
         MenuBarAction::None, -1, MenuBarMode::Normal, -1},
        {"Down opens the hot one", MenuBarMode::Keyboard, 1, Key(K::KeyDown, V::Down), -1, true,
         MenuBarAction::OpenDropDown, 1, MenuBarMode::Keyboard, 1},
        {"Up opens", MenuBarMode::Keyboard, 4, Key(K::KeyDown, V::Up), -1, true, MenuBarAction::OpenDropDown, 4,
         MenuBarMode::Keyboard, 4},
        {"Space opens", MenuBarMode::Keyboard, 0, Key(K::KeyDown, V::Space), -1, true, MenuBarAction::OpenDropDown, 0,
         MenuBarMode::Keyboard, 0},
        {"Right moves", MenuBarMode::Keyboard, 0, Key(K::KeyDown, V::Right), -1, true, MenuBarAction::SetHot, 1,
         MenuBarMode::Keyboard, 1},
        {"Right wraps", MenuBarMode::Keyboard, 5, Key(K::KeyDown, V::Right), -1, true, MenuBarAction::SetHot, 0,
         MenuBarMode::Keyboard, 0},
        {"Left wraps", MenuBarMode::Keyboard, 0, Key(K::SystemKeyDown, V::Left), -1, true, MenuBarAction::SetHot, 5,
         MenuBarMode::Keyboard, 5},
        {"Down in normal mode is the window's", MenuBarMode::Normal, -1, Key(K::KeyDown, V::Down), -1, false,
         MenuBarAction::None, -1, MenuBarMode::Normal, -1},
        {"key up in keyboard mode passes", MenuBarMode::Keyboard, 2, Key(K::KeyUp, V::Down), -1, false,
         MenuBarAction::None, -1, MenuBarMode::Keyboard, 2},
        {"Alt+H from normal mode", MenuBarMode::Normal, -1, Key(K::SystemKeyDown, 'H', true), 5, true,
         MenuBarAction::OpenDropDown, 5, MenuBarMode::Normal, -1},
        {"Alt+E in keyboard mode", MenuBarMode::Keyboard, 0, Key(K::SystemKeyDown, 'E', true), 1, true,
         MenuBarAction::OpenDropDown, 1, MenuBarMode::Keyboard, 0},
        {"Alt+key that is no mnemonic", MenuBarMode::Normal, -1, Key(K::SystemKeyDown, 'Z', true), -1, false,
         MenuBarAction::None, -1, MenuBarMode::Normal, -1},
        {"mnemonic without Alt", MenuBarMode::Normal, -1, Key(K::KeyDown, 'H'), 5, false, MenuBarAction::None, -1,
         MenuBarMode::Normal, -1},
        {"mnemonic while a drop-down is open", MenuBarMode::DropDown, 2, Key(K::SystemKeyDown, 'H', true), 5, false,
         MenuBarAction::None, -1, MenuBarMode::DropDown, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MenuBarState state = BarOfSix();
        state.mode = c.mode;
        state.hot = c.hot;
        state.altAlone = c.altWentDownAlone;
        const KeyboardResult result = OnKeyMessage(state, c.key, c.mnemonic);
        EXPECT_EQ(c.swallow, result.swallow);
        EXPECT_STREQ(ActionName(c.action), ActionName(result.action));
        // With no action to carry out the button has no meaning, so it is not compared.
        if (c.action != MenuBarAction::None) {
            EXPECT_EQ(c.button, result.button);
        }
        EXPECT_STREQ(ModeName(c.modeAfter), ModeName(state.mode));
        EXPECT_EQ(c.hotAfter, state.hot);
    }
}

// Alt down, another key, Alt up: a combination such as Alt+1 or Ctrl+Alt+C, not the bar's.
TEST(MenuBarState, AltReleasedAfterAnotherKeyLeavesTheBarAlone) {
    using K = KeyMessage;
    const struct {
        const char* what;
        // Message sequences in place of single messages, because whether Alt was pressed alone
        // depends on what came before its release.
        std::vector<KeyEvent> keys;
        MenuBarMode expected;
    } cases[] = {
        {"Alt alone", {Key(K::SystemKeyDown, MenuBarKey::Alt, true), Key(K::SystemKeyUp, MenuBarKey::Alt)},
         MenuBarMode::Keyboard},
        {"Alt held (repeats)",
         {Key(K::SystemKeyDown, MenuBarKey::Alt, true), Key(K::SystemKeyDown, MenuBarKey::Alt, true),
          Key(K::SystemKeyUp, MenuBarKey::Alt)},
         MenuBarMode::Keyboard},
        {"Alt+1 (its key down taken by the accelerators)",
         {Key(K::SystemKeyDown, MenuBarKey::Alt, true), Key(K::SystemKeyUp, '1', true),
          Key(K::SystemKeyUp, MenuBarKey::Alt)},
         MenuBarMode::Normal},
        {"Ctrl+Alt+C",
         {Key(K::KeyDown, 0x11, false, false, true), Key(K::SystemKeyDown, MenuBarKey::Alt, true, false, true),
          Key(K::KeyDown, 'C', true, false, true), Key(K::KeyUp, 'C', true, false, true),
          Key(K::SystemKeyUp, MenuBarKey::Alt, false, false, true)},
         MenuBarMode::Normal},
        {"Alt+Z (no mnemonic)",
         {Key(K::SystemKeyDown, MenuBarKey::Alt, true), Key(K::SystemKeyDown, 'Z', true),
          Key(K::SystemKeyUp, 'Z', true), Key(K::SystemKeyUp, MenuBarKey::Alt)},
         MenuBarMode::Normal},
    };
    for (const auto& c : cases) {
        MenuBarState state = BarOfSix();
        // One state takes the whole sequence. Alt going down starts the watch and any other key
        // message ends it, even a key up: in the Alt+1 row the release of 1 is all that arrives.
        // Repeated Alt downs do not end it.
        for (const KeyEvent& key : c.keys) OnKeyMessage(state, key, -1);
        EXPECT_STREQ(ModeName(c.expected), ModeName(state.mode)) << c.what;
    }
}

TEST(MenuBarState, MouseElsewhereAndOverTheBar) {
    MenuBarState state = BarOfSix();
    EXPECT_EQ(MenuBarAction::None, OnMouseButtonElsewhere(state).action) << "normal mode stays";

    // Keyboard mode is set directly with title 2 hot, so that the pointer has something to take
    // over from.
    state.mode = MenuBarMode::Keyboard;
    state.hot = 2;
    // In keyboard mode the hot title follows the pointer, so a later Down or Space would open
    // title 4.
    KeyboardResult result = OnBarPointerMove(state, 4);
    EXPECT_TRUE(result.swallow);
    EXPECT_EQ(MenuBarAction::SetHot, result.action);
    EXPECT_EQ(4, state.hot);
    result = OnBarPointerMove(state, -1);
    EXPECT_TRUE(result.swallow) << "between titles: not passed on, the hot one stays";
    EXPECT_EQ(MenuBarAction::None, result.action);
    EXPECT_EQ(4, state.hot);

    // A click outside the bar leaves keyboard mode in the same way as Esc: nothing stays hot.
    result = OnMouseButtonElsewhere(state);
    EXPECT_EQ(MenuBarAction::SetHot, result.action);
    EXPECT_EQ(-1, result.button);
    EXPECT_EQ(MenuBarMode::Normal, state.mode);

    // In normal mode the tool bar tracks the pointer itself.
    EXPECT_FALSE(OnBarPointerMove(state, 1).swallow);
}

TEST(MenuBarState, Mnemonics) {
    // The character after a single ampersand counts, in upper case. A doubled one is a literal
    // ampersand and is skipped: in "&&Tom && &jerry" two pairs are passed over before j gives J.
    // An ampersand at the very end marks nothing, so the result is 0.
    const struct {
        const wchar_t* title;
        wchar_t expected;
    } titles[] = {
        {L"&File", L'F'}, {L"H&elp", L'E'}, {L"&&Tom && &jerry", L'J'}, {L"Plain", 0}, {L"End&", 0},
        {L"", 0},         {L"&1 Tool", L'1'}, {L"&&", 0},
    };
    for (const auto& t : titles) {
        EXPECT_EQ(t.expected, MnemonicOf(t.title)) << "title " << testing::PrintToString(std::wstring(t.title));
    }

    // The position in this list is the button index: Help is 5, the index that the Alt+H row of
    // the key table uses.
    const std::vector<std::wstring> bar = {L"&File", L"&Edit", L"&Capture", L"&Options", L"&Tools", L"&Help"};
    const struct {
        // Upper and lower case match alike, so h finds Help. An ampersand, a space and 0 find
        // nothing.
        wchar_t key;
        int expected;
    } keys[] = {
        {L'F', 0}, {L'h', 5}, {L'C', 2}, {L'T', 4}, {L'Z', -1}, {L'&', -1}, {L' ', -1}, {0, -1},
    };
    for (const auto& k : keys) {
        EXPECT_EQ(k.expected, FindMnemonicButton(bar, k.key)) << "key " << static_cast<int>(k.key);
    }

    // Two titles with the same mnemonic: the first wins.
    EXPECT_EQ(0, FindMnemonicButton({L"&Save", L"&Send"}, L'S'));
}

}  // namespace
