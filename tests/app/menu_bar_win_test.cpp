// The menu bar in this process: its tool bar before and after a menu arrives, the keyboard
// handler fed with messages as the dialog processing hands them over (and quiet while a modal
// window is open), the drop-down loop with MenuInit, the arrows switching menus, Esc and a
// chosen command, and its place in the real main window's rebar.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/menu_bar_win.h"
#include "app/menus_win.h"
#include "app/shell.h"
#include "base/process.h"
#include "resources/main_window_ids.h"
#include "settings/settings.h"
#include "support/process_state_win.h"

namespace {

// What the owner of the menu bar was sent.
struct OwnerLog {
    std::vector<std::pair<WPARAM, HMENU>> menuInits;
    std::vector<UINT> commands;
};
OwnerLog g_log;
// The owner hands the menu selections on to its bar, as the main window does.
CMenuBar* g_ownedBar = nullptr;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMenuInit) g_log.menuInits.emplace_back(wParam, reinterpret_cast<HMENU>(lParam));
    if (message == WM_COMMAND) g_log.commands.push_back(LOWORD(wParam));
    if (message == WM_MENUSELECT && g_ownedBar) g_ownedBar->OnKeyboardMessage(MSG{window, message, wParam, lParam, 0, {}});
    return DefWindowProcW(window, message, wParam, lParam);
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A menu bar of three titles; each drop-down holds two commands, the second title also a sub-menu.
HMENU MakeMenu() {
    HMENU bar = CreateMenu();
    const wchar_t* titles[] = {L"&One", L"T&wo", L"&Three"};
    for (int i = 0; i < 3; ++i) {
        HMENU popup = CreatePopupMenu();
        AppendMenuW(popup, MF_STRING, 100 + i * 10, L"&First");
        AppendMenuW(popup, MF_STRING, 101 + i * 10, L"&Second");
        if (i == 1) {
            HMENU sub = CreatePopupMenu();
            AppendMenuW(sub, MF_STRING, 150, L"&Inner");
            AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"&More");
        }
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), titles[i]);
    }
    return bar;
}

std::wstring ButtonText(HWND bar, int command) {
    wchar_t text[128] = {};
    SendMessageW(bar, TB_GETBUTTONTEXTW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(text));
    return text;
}

int PressedButton(HWND bar) {
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (SendMessageW(bar, TB_ISBUTTONPRESSED, static_cast<WPARAM>(i), 0)) return i;
    }
    return -1;
}

HWND VisiblePopup() {
    HWND popup = FindWindowW(L"#32768", nullptr);
    return popup && IsWindowVisible(popup) ? popup : nullptr;
}

MSG Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam = 0) { return MSG{window, message, wParam, lParam, 0, {}}; }
// A system key message as Alt combinations send them (context bit set for a key with Alt).
MSG SystemKey(HWND window, UINT message, WPARAM key) { return Message(window, message, key, key == VK_MENU ? 0 : 1 << 29); }

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = OwnerLog();
        WNDCLASSW wc = {};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"MenuBarTestOwner";
        RegisterClassW(&wc);
        owner_ = CreateWindowExW(0, wc.lpszClassName, L"menu bar test", WS_POPUP, 100, 100, 400, 200,
                                 nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(nullptr, owner_);
        LoadMenuIcons();
    }
    void TearDown() override {
        g_ownedBar = nullptr;
        bar_.reset();
        if (owner_) DestroyWindow(owner_);
        FreeMenuIcons();
        Pump();
    }

    HWND CreateBar() {
        bar_ = std::make_unique<CMenuBar>();
        EXPECT_TRUE(bar_->Create(owner_, IDC_MENU_BAR));
        g_ownedBar = bar_.get();
        const HWND bar = bar_->bar();
        SetWindowPos(bar, nullptr, 0, 0, 300, 24, SWP_NOZORDER);
        return bar;
    }

    test_support::ScopedProcessState state_;
    HWND owner_ = nullptr;
    std::unique_ptr<CMenuBar> bar_;
};

TEST_F(MenuBarTest, PlaceholderUntilTheMenuArrivesThenOneButtonPerTitle) {
    const HWND bar = CreateBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(IDC_MENU_BAR, GetDlgCtrlID(bar));
    EXPECT_EQ(bar_.get(), reinterpret_cast<CMenuBar*>(GetWindowLongPtrW(bar, GWLP_USERDATA)));
    EXPECT_NE(0, GetWindowLongW(bar, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    const LONG style = GetWindowLongW(bar, GWL_STYLE);
    for (LONG bit : {LONG{TBSTYLE_FLAT}, LONG{TBSTYLE_LIST}, LONG{TBSTYLE_TRANSPARENT}, LONG{CCS_NODIVIDER}, LONG{CCS_NORESIZE}}) {
        EXPECT_NE(0, style & bit) << "style bit 0x" << std::hex << bit;
    }
    EXPECT_NE(nullptr, reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0))) << "the menu font";
    EXPECT_EQ(1, SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    EXPECT_EQ(L"F", ButtonText(bar, 0));
    EXPECT_GT(bar_->ButtonHeight(), 0) << "the placeholder gives the bar its height";

    HMENU first = MakeMenu();
    bar_->SetMenu(first);
    ASSERT_EQ(3, SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    const wchar_t* titles[] = {L"&One", L"T&wo", L"&Three"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(i, SendMessageW(bar, TB_COMMANDTOINDEX, static_cast<WPARAM>(i), 0)) << "command id = position";
        EXPECT_EQ(titles[i], ButtonText(bar, i));
    }
    // A new menu replaces and destroys the old one.
    bar_->SetMenu(MakeMenu());
    EXPECT_FALSE(IsMenu(first));
    EXPECT_EQ(3, SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
}

TEST_F(MenuBarTest, LongTitlesAreCutTo127Characters) {
    const HWND bar = CreateBar();
    HMENU menu = CreateMenu();
    const std::wstring longTitle(200, L'x');
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), longTitle.c_str());
    bar_->SetMenu(menu);
    EXPECT_EQ(std::wstring(127, L'x'), ButtonText(bar, 0));
}

TEST_F(MenuBarTest, KeyboardModeFromAltAndF10) {
    const HWND bar = CreateBar();
    bar_->SetMenu(MakeMenu());
    EXPECT_TRUE(bar_->OnKeyboardMessage(SystemKey(owner_, WM_SYSKEYDOWN, VK_MENU))) << "Alt down swallowed";
    EXPECT_EQ(-1, bar_->HotButton());
    EXPECT_TRUE(bar_->OnKeyboardMessage(SystemKey(owner_, WM_SYSKEYUP, VK_MENU)));
    EXPECT_EQ(0, bar_->HotButton()) << "Alt released alone: the first title hot";
    EXPECT_EQ(MenuBarMode::Keyboard, bar_->state().mode);

    EXPECT_TRUE(bar_->OnKeyboardMessage(Message(owner_, WM_KEYDOWN, VK_LEFT)));
    EXPECT_EQ(2, bar_->HotButton()) << "Left wraps to the last title";
    EXPECT_TRUE(bar_->OnKeyboardMessage(Message(owner_, WM_KEYDOWN, VK_RIGHT)));
    EXPECT_EQ(0, bar_->HotButton());
    EXPECT_FALSE(bar_->OnKeyboardMessage(Message(owner_, WM_KEYUP, VK_RIGHT)));

    EXPECT_TRUE(bar_->OnKeyboardMessage(Message(owner_, WM_KEYDOWN, VK_ESCAPE)));
    EXPECT_EQ(-1, bar_->HotButton());
    EXPECT_EQ(MenuBarMode::Normal, bar_->state().mode);
    EXPECT_FALSE(bar_->OnKeyboardMessage(Message(owner_, WM_KEYDOWN, VK_ESCAPE))) << "then Esc is the window's";

    // F10 comes as a system key without Alt.
    EXPECT_TRUE(bar_->OnKeyboardMessage(Message(owner_, WM_SYSKEYDOWN, VK_F10)));
    EXPECT_TRUE(bar_->OnKeyboardMessage(Message(owner_, WM_SYSKEYUP, VK_F10)));
    EXPECT_EQ(0, bar_->HotButton()) << "F10 too";
    // A click on another window leaves keyboard mode; the click itself goes on.
    EXPECT_FALSE(bar_->OnKeyboardMessage(Message(owner_, WM_LBUTTONDOWN, MK_LBUTTON)));
    EXPECT_EQ(-1, bar_->HotButton());
    EXPECT_EQ(MenuBarMode::Normal, bar_->state().mode);
    (void)bar;
}

// Alt+1 as the dialog processing sees it: the digit's key down became a null message in the
// accelerators, its key up passes. Releasing Alt then is no Alt alone.
TEST_F(MenuBarTest, AltCombinationDoesNotEnterKeyboardMode) {
    CreateBar();
    bar_->SetMenu(MakeMenu());
    EXPECT_TRUE(bar_->OnKeyboardMessage(SystemKey(owner_, WM_SYSKEYDOWN, VK_MENU)));
    EXPECT_FALSE(bar_->OnKeyboardMessage(Message(owner_, WM_NULL, 0)));
    EXPECT_FALSE(bar_->OnKeyboardMessage(SystemKey(owner_, WM_SYSKEYUP, '1')));
    EXPECT_TRUE(bar_->OnKeyboardMessage(SystemKey(owner_, WM_SYSKEYUP, VK_MENU))) << "still swallowed";
    EXPECT_EQ(-1, bar_->HotButton());
    EXPECT_EQ(MenuBarMode::Normal, bar_->state().mode);
}

TEST_F(MenuBarTest, QuietWhileAModalWindowIsOpenAndForOtherWindowsKeys) {
    CreateBar();
    bar_->SetMenu(MakeMenu());
    {
        const ModalScope modal;
        EXPECT_FALSE(bar_->OnKeyboardMessage(SystemKey(owner_, WM_SYSKEYDOWN, VK_MENU)));
        EXPECT_FALSE(bar_->OnKeyboardMessage(SystemKey(owner_, WM_SYSKEYUP, VK_MENU)));
        EXPECT_FALSE(bar_->OnKeyboardMessage(SystemKey(owner_, WM_SYSKEYDOWN, 'T')));
        EXPECT_EQ(-1, bar_->HotButton());
        EXPECT_EQ(MenuBarMode::Normal, bar_->state().mode);
    }
    // Keys typed into a window outside the owner are not the bar's.
    const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    EXPECT_FALSE(bar_->OnKeyboardMessage(SystemKey(other, WM_SYSKEYDOWN, VK_MENU)));
    EXPECT_FALSE(bar_->OnKeyboardMessage(SystemKey(other, WM_SYSKEYUP, VK_MENU)));
    EXPECT_EQ(-1, bar_->HotButton());
    DestroyWindow(other);
    // A child of the owner is the owner's.
    EXPECT_TRUE(bar_->OnKeyboardMessage(SystemKey(bar_->bar(), WM_SYSKEYDOWN, VK_MENU)));
    EXPECT_TRUE(bar_->OnKeyboardMessage(SystemKey(bar_->bar(), WM_SYSKEYUP, VK_MENU)));
    EXPECT_EQ(0, bar_->HotButton());
}

TEST_F(MenuBarTest, SystemColourChangeMakesANewMenuFont) {
    const HWND bar = CreateBar();
    const HFONT before = reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0));
    bar_->OnKeyboardMessage(Message(owner_, WM_SYSCOLORCHANGE, 0));
    const HFONT after = reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0));
    EXPECT_NE(nullptr, after);
    EXPECT_NE(before, after);
    // The bar's old font is gone.
    EXPECT_EQ(0, GetObjectType(before));
}

// A script run by a thread timer inside the menu's own loop, one step per tick.
struct LoopScript {
    HWND bar = nullptr;
    std::vector<int> pressedSeen;
    std::vector<bool> popupSeen;
    std::vector<std::vector<UINT>> keys;  // keys to post at each tick; an empty step ends the menu
    size_t step = 0;
    UINT_PTR timer = 0;
};
LoopScript g_script;

void CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_script.step >= g_script.keys.size()) {
        EndMenu();
        return;
    }
    const HWND popup = VisiblePopup();
    g_script.popupSeen.push_back(popup != nullptr);
    g_script.pressedSeen.push_back(PressedButton(g_script.bar));
    const std::vector<UINT>& keys = g_script.keys[g_script.step++];
    if (keys.empty()) {
        EndMenu();
        return;
    }
    // The menu's loop takes keys from the queue as the keyboard puts them there.
    const HWND target = GetFocus() ? GetFocus() : (popup ? popup : g_script.bar);
    for (UINT key : keys) PostMessageW(target, WM_KEYDOWN, key, 1);
}

void RunScript(CMenuBar& bar, int from, std::vector<std::vector<UINT>> keys) {
    g_script = LoopScript();
    g_script.bar = bar.bar();
    g_script.keys = std::move(keys);
    g_script.timer = SetTimer(nullptr, 0, 150, ScriptTick);
    bar.TrackFrom(from);
    KillTimer(nullptr, g_script.timer);
}

TEST_F(MenuBarTest, DropDownLoopSwitchesWithTheArrowsAndEndsCleanly) {
    CreateBar();
    bar_->SetMenu(MakeMenu());
    RunScript(*bar_, 0, {{VK_RIGHT}, {VK_LEFT}, {VK_LEFT}, {}});
    ASSERT_EQ(4u, g_script.pressedSeen.size());
    const std::vector<int> pressed = {0, 1, 0, 2};
    EXPECT_EQ(pressed, g_script.pressedSeen) << "Right, Left and Left with wrap-around";
    for (bool shown : g_script.popupSeen) EXPECT_TRUE(shown);
    // MenuInit before each drop-down, with its index and pop-up.
    ASSERT_EQ(4u, g_log.menuInits.size());
    for (size_t i = 0; i < pressed.size(); ++i) {
        EXPECT_EQ(static_cast<WPARAM>(pressed[i]), g_log.menuInits[i].first);
        EXPECT_EQ(GetSubMenu(bar_->menu(), pressed[i]), g_log.menuInits[i].second);
    }
    EXPECT_EQ(-1, PressedButton(bar_->bar()));
    EXPECT_EQ(-1, bar_->HotButton());
    EXPECT_EQ(MenuBarMode::Normal, bar_->state().mode);
    EXPECT_EQ(nullptr, VisiblePopup());
    Pump();
    EXPECT_TRUE(g_log.commands.empty());
}

TEST_F(MenuBarTest, EscKeepsTheTitleHotInKeyboardMode) {
    CreateBar();
    bar_->SetMenu(MakeMenu());
    RunScript(*bar_, 2, {{VK_ESCAPE}});
    EXPECT_EQ(MenuBarMode::Keyboard, bar_->state().mode);
    EXPECT_EQ(2, bar_->HotButton());
}

TEST_F(MenuBarTest, ChosenItemArrivesAsAnOrdinaryCommand) {
    CreateBar();
    bar_->SetMenu(MakeMenu());
    RunScript(*bar_, 1, {{VK_DOWN, VK_DOWN, VK_RETURN}});
    EXPECT_EQ(MenuBarMode::Normal, bar_->state().mode);
    EXPECT_TRUE(g_log.commands.empty()) << "posted, not sent from inside the loop";
    Pump();
    ASSERT_EQ(1u, g_log.commands.size());
    EXPECT_EQ(111u, g_log.commands[0]);
}

TEST_F(MenuBarTest, LeftInASubMenuClosesItInsteadOfSwitching) {
    CreateBar();
    bar_->SetMenu(MakeMenu());
    // Two: Down x3 selects "More", Right opens it, Left closes it, Left then switches to One.
    RunScript(*bar_, 1, {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}, {VK_LEFT}, {VK_LEFT}, {}});
    const std::vector<int> pressed = {1, 1, 1, 0};
    EXPECT_EQ(pressed, g_script.pressedSeen);
}

TEST_F(MenuBarTest, MenuSetWhileADropDownIsOpenWaitsForTheLoopToEnd) {
    CreateBar();
    HMENU first = MakeMenu();
    bar_->SetMenu(first);
    g_script = LoopScript();
    g_script.bar = bar_->bar();
    g_script.keys = {{}};
    static CMenuBar* s_bar = nullptr;
    s_bar = bar_.get();
    const UINT_PTR replace = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        HMENU next = CreateMenu();
        AppendMenuW(next, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), L"&Only");
        s_bar->SetMenu(next);
    });
    g_script.timer = SetTimer(nullptr, 0, 200, ScriptTick);
    bar_->TrackFrom(0);
    KillTimer(nullptr, g_script.timer);
    KillTimer(nullptr, replace);
    EXPECT_FALSE(IsMenu(first));
    EXPECT_EQ(1, SendMessageW(bar_->bar(), TB_BUTTONCOUNT, 0, 0));
    EXPECT_EQ(L"&Only", ButtonText(bar_->bar(), 0));
}

// The owner and its bar destroyed from inside the menu's loop (an exit request arriving while
// a drop-down is open): the loop ends without touching the bar again.
TEST_F(MenuBarTest, DestroyedWhileItsDropDownIsOpen) {
    CreateBar();
    bar_->SetMenu(MakeMenu());
    static HWND* s_owner = nullptr;
    static std::unique_ptr<CMenuBar>* s_bar = nullptr;
    s_owner = &owner_;
    s_bar = &bar_;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        DestroyWindow(*s_owner);
        *s_owner = nullptr;
        g_ownedBar = nullptr;
        s_bar->reset();
        EndMenu();
    });
    CMenuBar* bar = bar_.get();
    bar->TrackFrom(0);
    KillTimer(nullptr, timer);
    EXPECT_EQ(nullptr, bar_.get());
    EXPECT_EQ(nullptr, VisiblePopup());
    Pump();
    EXPECT_TRUE(g_log.commands.empty());
}

// The real main window: the menu bar is the rebar's first band, before the options tool bar,
// with the titles of the menus from the lookup; both bands have the same height.
TEST(MainWindowMenuBar, FirstBandOfTheRebar) {
    test_support::ScopedProcessState state;
    g_settings.Flags = 0x347D1000;
    g_shell.launch.flags = LaunchBit::StartMinimized;
    const HWND window = CreateMainWindow(nullptr);
    ASSERT_NE(nullptr, window);
    Pump();
    const HWND rebar = FindWindowExW(window, nullptr, REBARCLASSNAMEW, nullptr);
    ASSERT_NE(nullptr, rebar);
    ASSERT_EQ(2, SendMessageW(rebar, RB_GETBANDCOUNT, 0, 0));
    REBARBANDINFOW bands[2] = {};
    for (UINT i = 0; i < 2; ++i) {
        bands[i].cbSize = sizeof(REBARBANDINFOW);
        bands[i].fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_ID | RBBIM_STYLE;
        ASSERT_TRUE(SendMessageW(rebar, RB_GETBANDINFOW, i, reinterpret_cast<LPARAM>(&bands[i])));
        EXPECT_NE(0u, bands[i].fStyle & RBBS_NOGRIPPER);
        EXPECT_NE(0u, bands[i].fStyle & RBBS_CHILDEDGE);
    }
    EXPECT_EQ(static_cast<UINT>(IDC_MENU_BAR), bands[0].wID);
    EXPECT_EQ(IDC_MENU_BAR, GetDlgCtrlID(bands[0].hwndChild));
    EXPECT_EQ(static_cast<UINT>(IDC_OPTIONS_TOOLBAR), bands[1].wID);
    EXPECT_EQ(200u, bands[0].cxMinChild);
    EXPECT_EQ(bands[0].cyMinChild, bands[1].cyMinChild);
    const HWND bar = bands[0].hwndChild;
    const int menuButtonHeight = HIWORD(static_cast<DWORD>(SendMessageW(bar, TB_GETBUTTONSIZE, 0, 0)));
    const int optionsButtonHeight =
        HIWORD(static_cast<DWORD>(SendMessageW(bands[1].hwndChild, TB_GETBUTTONSIZE, 0, 0)));
    EXPECT_EQ(static_cast<UINT>(std::max(menuButtonHeight + 1, optionsButtonHeight)), bands[0].cyMinChild);

    const wchar_t* titles[] = {L"&File", L"&Edit", L"&Capture", L"&Options", L"&Tools", L"&Help"};
    ASSERT_EQ(6, SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(titles[i], ButtonText(bar, i));

    // The preview starts below the rebar, which is as high as its bands.
    RECT rebarRect = {}, preview = {};
    GetWindowRect(rebar, &rebarRect);
    GetWindowRect(GetDlgItem(window, IDC_PREVIEW), &preview);
    EXPECT_GE(rebarRect.bottom - rebarRect.top, static_cast<LONG>(bands[0].cyMinChild));
    EXPECT_GT(preview.top, rebarRect.bottom);

    // Rebuilt menus replace the old ones.
    CMenuBar* menuBar = reinterpret_cast<CMenuBar*>(GetWindowLongPtrW(bar, GWLP_USERDATA));
    ASSERT_NE(nullptr, menuBar);
    HMENU before = menuBar->menu();
    SendMessageW(window, kReloadTexts, 0, 0);
    EXPECT_FALSE(IsMenu(before));
    EXPECT_EQ(6, SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    DestroyWindow(window);
    Pump();
    g_shell.mainWindow = nullptr;
    g_shell.launch = LaunchRequest();
}

}  // namespace
