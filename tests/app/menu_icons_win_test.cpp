// The owner-drawn menu icons as the system's own menu asks for them: the icon of each item
// must end inside the room the menu reserved for the item bitmap, so that it stays clear of
// the text that follows that room.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "app/menu_icon_layout.h"
#include "app/menus_win.h"
#include "base/visual_styles_win.h"
#include "base/win32_handles.h"
#include "resources/command_ids.h"
#include "support/process_state_win.h"

namespace {

struct DrawnIcon {
    UINT command;
    RECT room;
};

struct MenuRun {
    std::vector<DrawnIcon> drawn;
    int ticks = 0;
};
MenuRun* g_run = nullptr;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MEASUREITEM: return OnMenuIconMeasure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        case WM_DRAWITEM: {
            const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (g_run && draw.CtlType == ODT_MENU) g_run->drawn.push_back({draw.itemID, draw.rcItem});
            return OnMenuIconDraw(draw);
        }
        case WM_TIMER:
            // The menu has been drawn once the callbacks came; close it then (or give up).
            if (g_run && (!g_run->drawn.empty() || ++g_run->ticks > 100)) EndMenu();
            return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Without styles (the classic look) the tracker attaches the owner-draw callback bitmaps.
class ClassicLook {
public:
    ClassicLook() : button_(g_visualStyles.button) { g_visualStyles.button = nullptr; }
    ClassicLook(const ClassicLook&) = delete;
    ClassicLook& operator=(const ClassicLook&) = delete;
    ~ClassicLook() { g_visualStyles.button = button_; }

private:
    HTHEME button_;
};

TEST(MenuIcons, ClassicIconsEndInsideTheRoomTheMenuReserved) {
    test_support::ScopedProcessState state;
    ClassicLook classic;
    LoadMenuIcons();
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"VistrelMenuIconsTestOwner";
    RegisterClassW(&windowClass);
    const HWND owner = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 50, 50, 60, 40,
                                       nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(nullptr, owner);
    unique_hmenu menu(CreatePopupMenu());
    AppendMenuW(menu.get(), MF_STRING, CommandId::NewSnapshot, L"New Snapshot\tCtrl+N");
    AppendMenuW(menu.get(), MF_STRING, CommandId::OpenImage, L"Open Image...\tCtrl+O");
    AppendMenuW(menu.get(), MF_STRING | MF_GRAYED, CommandId::Save, L"Save\tCtrl+S");
    AppendMenuW(menu.get(), MF_STRING, CommandId::Exit, L"Exit");

    MenuRun run;
    g_run = &run;
    SetTimer(owner, 1, 20, nullptr);
    TrackMenuWithIcons(menu.get(), 0, POINT{100, 100}, owner);
    KillTimer(owner, 1);
    g_run = nullptr;
    DestroyWindow(owner);
    UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);

    ASSERT_FALSE(run.drawn.empty());
    for (const DrawnIcon& icon : run.drawn) {
        EXPECT_NE(CommandId::Exit, icon.command);
        const MenuIconSpot spot = MenuIconPosition(icon.room.left, icon.room.top, icon.room.bottom);
        EXPECT_GE(spot.x, 0) << icon.command;
        EXPECT_LT(spot.x, icon.room.left) << icon.command;
        EXPECT_LE(spot.x + kMenuIconSize, icon.room.right) << icon.command << ": the icon reaches into the text";
        EXPECT_GE(icon.room.bottom - icon.room.top, 18) << icon.command;
    }
    // The callback bitmaps are gone again once the menu has closed.
    for (int i = 0; i < GetMenuItemCount(menu.get()); ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_BITMAP;
        ASSERT_TRUE(GetMenuItemInfoW(menu.get(), static_cast<UINT>(i), TRUE, &info));
        EXPECT_EQ(nullptr, info.hbmpItem) << "item " << i;
    }
    FreeMenuIcons();
}

}  // namespace
