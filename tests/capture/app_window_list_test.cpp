// Which top-level windows an Application capture takes, on windows described by records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/app_window_list.h"
#include "capture/window_geometry.h"

namespace {

using namespace WindowStyleBits;
using namespace WindowExStyleBits;

// The root's own record names itself as root owner, and so does a window without owner, so a root
// owner of 0x100 is what marks a window as hanging from the application.
constexpr WindowId kRoot = 0x100;
constexpr uint32_t kProcess = 7;
constexpr uint32_t kOtherProcess = 9;
// The hidden case passes Caption alone, so Visible is the one style bit that differs from a window
// that is taken.
constexpr uint32_t kShown = Visible | Caption;

// Leaves the list itself empty. BelongsToApplication decides from the identity fields filled here,
// and the two parameters are the ones that change its rules from case to case.
AppWindowList Application(uint32_t rootExStyle = 0, bool shellProcess = false) {
    AppWindowList application;
    application.rootOwner = kRoot;
    application.processId = kProcess;
    application.rootExStyle = rootExStyle;
    application.shellProcess = shellProcess;
    return application;
}

// Owned, directly or further up, by the application's root.
TopLevelWindow Owned(uint32_t exStyle, uint32_t style = kShown) {
    return TopLevelWindow{0x200, kRoot, style, exStyle, kProcess, true, L"#32770"};
}
// Without owner, in the given process.
TopLevelWindow Unowned(const wchar_t* className, uint32_t exStyle = 0, uint32_t process = kProcess) {
    // An owner field equal to the window's own handle, 0x300 twice, stands for no owner. A null
    // class name clears the flag that says the name was read and leaves the text empty, which is
    // how "class unreadable" is expressed.
    TopLevelWindow window{0x300, 0x300, Visible, exStyle, process, className != nullptr, className ? className : L""};
    return window;
}

struct Case {
    const char* name;
    AppWindowList application;
    TopLevelWindow window;
    bool taken;
};

// Under a tool window root, an owned window needs AppWindow, or ControlParent without ToolWindow:
// ToolWindow with ControlParent is left out, ToolWindow with AppWindow is kept. For unowned
// windows AppWindow excludes, and ControlParent excludes unless ToolWindow is set too. A shell
// process must have a readable class name, while an ordinary one passes without it.
TEST(BelongsToApplication, OwnerChainAndUnownedWindowsOfTheProcess) {
    const AppWindowList plain = Application();
    const AppWindowList toolRoot = Application(ToolWindow);
    const AppWindowList shell = Application(0, true);
    TopLevelWindow root{kRoot, kRoot, kShown, 0, kProcess, true, L"MainFrame"};
    TopLevelWindow foreignOwned = Owned(0);
    // 0x999 is neither kRoot nor the window's own 0x200, so the chain ends at a different root.
    // The process still matches, which shows that sharing the process is not enough for an owned
    // window.
    foreignOwned.rootOwner = 0x999;
    const std::vector<Case> cases = {
        {"the root itself", plain, root, true},
        {"hidden windows never", plain, Owned(ControlParent, Caption), false},
        {"owned dialog", plain, Owned(ControlParent), true},
        {"owned tool window", plain, Owned(ToolWindow), true},
        {"owned window with a taskbar button", plain, Owned(AppWindow), true},
        {"tool root: owned tool window left out", toolRoot, Owned(ToolWindow), false},
        {"tool root: owned plain window left out", toolRoot, Owned(0), false},
        {"tool root: owned dialog kept", toolRoot, Owned(ControlParent), true},
        {"tool root: owned tool dialog left out", toolRoot, Owned(ToolWindow | ControlParent), false},
        {"tool root: taskbar button kept", toolRoot, Owned(ToolWindow | AppWindow), true},
        {"owned by another root", plain, foreignOwned, false},
        {"popup menu", plain, Unowned(L"#32768"), true},
        {"drop-down list", plain, Unowned(L"ComboLBox"), true},
        {"tooltip", plain, Unowned(L"tooltips_class32", ToolWindow), true},
        {"class unreadable", plain, Unowned(nullptr), true},
        {"menu shadow", plain, Unowned(L"SysShadow"), false},
        {"skin frame", plain, Unowned(L"N_FRAME"), false},
        {"unowned dialog frame", plain, Unowned(L"#32770", ControlParent), false},
        {"unowned tool palette with controls", plain, Unowned(L"Palette", ToolWindow | ControlParent), true},
        {"second frame with a taskbar button", plain, Unowned(L"MainFrame", AppWindow), false},
        {"taskbar-button tool window", plain, Unowned(L"Palette", AppWindow | ToolWindow), false},
        {"another process's menu", plain, Unowned(L"#32768", 0, kOtherProcess), false},
        {"shell: menu", shell, Unowned(L"#32768"), true},
        {"shell: drop-down list", shell, Unowned(L"ComboLBox"), true},
        {"shell: task bar", shell, Unowned(L"Shell_TrayWnd", ToolWindow), false},
        {"shell: desktop", shell, Unowned(L"Progman"), false},
        {"shell: class unreadable", shell, Unowned(nullptr), false},
        {"shell: owner chain as usual", shell, Owned(ControlParent), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.taken, BelongsToApplication(c.application, c.window)) << c.name;
}

TEST(AppWindowList, HoldsAtMost128AndAlwaysTheTarget) {
    AppWindowList application = Application();
    // Adds ids 1 to 127, so slot i holds id i + 1. True means that there is still room after the
    // append.
    for (WindowId id = 1; id < kMaxAppWindows; ++id) EXPECT_TRUE(AppendAppWindow(application, id)) << id;
    // False here does not mean rejected: 128 is stored in slot 127 and the list is then full. The
    // next call also returns false but stores nothing, so the count stays at 128.
    EXPECT_FALSE(AppendAppWindow(application, 128)) << "the 128th entry fills the list";
    EXPECT_FALSE(AppendAppWindow(application, 129));
    EXPECT_EQ(kMaxAppWindows, application.count);
    EXPECT_EQ(128u, application.windows[127]);

    IncludeTarget(application, 50);
    EXPECT_EQ(128u, application.windows[127]) << "a target already in the list stays where it is";
    // With no free slot, the new target replaces id 128 in slot 127. Slot 126 still holds 127, so
    // just one window is given up.
    IncludeTarget(application, 0x7777);
    EXPECT_EQ(kMaxAppWindows, application.count);
    EXPECT_EQ(0x7777u, application.windows[127]) << "the target takes the last place";
    EXPECT_EQ(127u, application.windows[126]);

    // With room left, the target is appended instead: the count goes from 1 to 2 and window 1
    // keeps its place.
    AppWindowList small = Application();
    AppendAppWindow(small, 1);
    IncludeTarget(small, 2);
    ASSERT_EQ(2u, small.count);
    EXPECT_EQ(2u, small.windows[1]);
    EXPECT_TRUE(small.Contains(1));
    EXPECT_FALSE(small.Contains(3));
}

}  // namespace
