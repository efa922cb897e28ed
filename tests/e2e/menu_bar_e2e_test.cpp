// The menu bar of the real main window driven with real keys and pointer moves (xdotool) on
// Wine's virtual desktop: Alt alone makes File hot, Down opens it, Right goes on to Edit;
// Alt+H opens Help; the pointer moved along the bar opens each menu in turn; Left in the
// Options menu's Capture sub-menu closes only the sub-menu; nothing happens while a modal
// dialog is open. The state is read from the bar (hot and pressed button) and from the open
// pop-up menus ("#32768"); pictures of the bar with menus open, styled and classic.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "wine_session.h"

namespace {

constexpr int kModeButtonId = 1096;
constexpr char kCommand[] = "0x0111";  // WM_COMMAND
constexpr char kAbout[] = "20555";
constexpr char kSettings[] = "20403";
constexpr int kFile = 0, kEdit = 1, kCapture = 2, kOptions = 3, kHelp = 5;

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int centerX() const { return (left + right) / 2; }
    int centerY() const { return (top + bottom) / 2; }
};

std::string Xdotool(const std::string& arguments) { return ShellOutput("xdotool " + arguments + " 2>&1"); }

// What the bar shows: its hot and pressed buttons (-1: none) and the pop-up menus on screen.
struct BarState {
    bool valid = false;
    int hot = -1;
    int pressed = -1;
    int buttons = 0;
    ScreenRect bar;
    std::vector<ScreenRect> popups;  // left to right
};

std::ostream& operator<<(std::ostream& out, const BarState& s) {
    return out << "hot " << s.hot << ", pressed " << s.pressed << ", " << s.popups.size() << " pop-up(s)";
}

class MenuBarSession {
public:
    explicit MenuBarSession(const std::string& name) : vistrel_(name) {}
    ~MenuBarSession() { vistrel_.Stop(); }
    VistrelInstance& vistrel() { return vistrel_; }
    const std::string& window() const { return window_; }

    ::testing::AssertionResult Start() {
        vistrel_.WriteIni("[General]\nVersion=300\nFlags=0x347D1000\nEffects=0\nDefaults=0x80000000\nPaneWidth=160\n");
        if (!vistrel_.Start({}, true)) return ::testing::AssertionFailure() << "Vistrel did not start";
        window_ = vistrel_.MainWindow();
        if (window_.empty()) return ::testing::AssertionFailure() << "no main window";
        if (!WaitUntil([&] { return Visible(); }, 10000)) return ::testing::AssertionFailure() << "not shown";
        if (State().buttons != 6) return ::testing::AssertionFailure() << "the bar has " << State().buttons << " titles";
        Focus();
        return ::testing::AssertionSuccess();
    }
    bool Visible() { return vistrel_.Tool({"info", window_}).output.rfind("1 0", 0) == 0; }

    BarState State() {
        BarState state;
        std::istringstream in(vistrel_.Tool({"menu-bar", window_}).output);
        int popups = 0;
        if (!(in >> state.hot >> state.pressed >> state.buttons >> popups >> state.bar.left >> state.bar.top >>
              state.bar.right >> state.bar.bottom)) {
            return state;
        }
        for (int i = 0; i < popups; ++i) {
            ScreenRect r;
            in >> r.left >> r.top >> r.right >> r.bottom;
            state.popups.push_back(r);
        }
        state.valid = true;
        return state;
    }
    // Waits until the bar shows hot and pressed with that many pop-ups; the last state seen.
    bool WaitFor(int hot, int pressed, size_t popups, BarState* last = nullptr, int timeoutMs = 3000) {
        BarState seen;
        const bool ok = WaitUntil(
            [&] {
                seen = State();
                return seen.valid && seen.hot == hot && seen.pressed == pressed && seen.popups.size() == popups;
            },
            timeoutMs, 50);
        if (last) *last = seen;
        return ok;
    }

    // A click on an empty spot of the window: it is in front and has the keyboard.
    void Focus() {
        std::istringstream in(vistrel_.Tool({"rect", window_, std::to_string(kModeButtonId)}).output);
        ScreenRect mode;
        in >> mode.left >> mode.top >> mode.right >> mode.bottom;
        Xdotool("mousemove " + std::to_string(mode.left + 2) + " " + std::to_string(mode.bottom + 4) + " click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

private:
    VistrelInstance vistrel_;
    std::string window_;
};

#define EXPECT_BAR(session, hot, pressed, popups, what)                 \
    do {                                                                \
        BarState seen_;                                                 \
        EXPECT_TRUE((session).WaitFor(hot, pressed, popups, &seen_))    \
            << what << ": expected hot " << (hot) << ", pressed " << (pressed) << ", " << (popups) \
            << " pop-up(s); got " << seen_;                             \
    } while (0)

TEST(MenuBarE2e, AltMakesFileHotDownOpensItRightOpensEdit) {
    MenuBarSession session("menubar-keys");
    ASSERT_TRUE(session.Start());
    Xdotool("key alt");
    EXPECT_BAR(session, kFile, -1, 0u, "Alt alone");
    Xdotool("key Down");
    EXPECT_BAR(session, kFile, kFile, 1u, "Down");
    const BarState file = session.State();
    Xdotool("key Right");
    EXPECT_BAR(session, kEdit, kEdit, 1u, "Right");
    const BarState edit = session.State();
    if (file.popups.size() == 1 && edit.popups.size() == 1) {
        EXPECT_GT(edit.popups[0].left, file.popups[0].left) << "Edit's drop-down opens under its title";
    }
    // Esc closes the drop-down and keeps Edit hot; the second leaves keyboard mode.
    Xdotool("key Escape");
    EXPECT_BAR(session, kEdit, -1, 0u, "Esc");
    Xdotool("key Escape");
    EXPECT_BAR(session, -1, -1, 0u, "Esc again");
    EXPECT_TRUE(session.Visible()) << "the Esc keys were the bar's, not the window's";
}

TEST(MenuBarE2e, AltHOpensHelp) {
    MenuBarSession session("menubar-mnemonic");
    ASSERT_TRUE(session.Start());
    Xdotool("key alt+h");
    EXPECT_BAR(session, kHelp, kHelp, 1u, "Alt+H");
    Xdotool("key Escape");
    EXPECT_BAR(session, kHelp, -1, 0u, "Esc");
    // Alt+C is Capture's mnemonic, straight from keyboard mode.
    Xdotool("key alt+c");
    EXPECT_BAR(session, kCapture, kCapture, 1u, "Alt+C");
    Xdotool("key Escape Escape");
    EXPECT_BAR(session, -1, -1, 0u, "Esc twice");
}

TEST(MenuBarE2e, PointerAlongTheBarOpensEachMenuInTurn) {
    MenuBarSession session("menubar-pointer");
    ASSERT_TRUE(session.Start());
    const ScreenRect bar = session.State().bar;
    const int y = bar.centerY();
    Xdotool("mousemove " + std::to_string(bar.left + 6) + " " + std::to_string(y) + " click 1");
    EXPECT_BAR(session, kFile, kFile, 1u, "click on File");
    std::vector<int> opened = {kFile};
    for (int x = bar.left + 6; x < bar.right; x += 12) {
        Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y));
        BarState seen;
        // Each drop-down shows under the title it belongs to.
        WaitUntil(
            [&] {
                seen = session.State();
                return seen.pressed >= 0 && seen.pressed == seen.hot && seen.popups.size() == 1;
            },
            1000, 50);
        if (seen.pressed >= 0 && seen.pressed != opened.back()) opened.push_back(seen.pressed);
        if (opened.back() == kHelp) break;
    }
    const std::vector<int> expected = {0, 1, 2, 3, 4, 5};
    EXPECT_EQ(expected, opened);
    // A click on the open title closes its drop-down.
    Xdotool("click 1");
    EXPECT_TRUE(WaitUntil([&] { const BarState s = session.State(); return s.pressed == -1 && s.popups.empty(); }, 3000))
        << session.State();
}

TEST(MenuBarE2e, LeftInTheCaptureSubMenuClosesItInsteadOfSwitching) {
    MenuBarSession session("menubar-submenu");
    ASSERT_TRUE(session.Start());
    Xdotool("key alt+o");
    EXPECT_BAR(session, kOptions, kOptions, 1u, "Alt+O");
    // Down selects the Capture sub-menu's item, Right opens the sub-menu.
    Xdotool("key Down");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Xdotool("key Right");
    EXPECT_BAR(session, kOptions, kOptions, 2u, "Right on the sub-menu's item");
    Xdotool("key Left");
    EXPECT_BAR(session, kOptions, kOptions, 1u, "Left in the sub-menu");
    // Back in the Options drop-down, Left goes to the bar's Capture menu.
    Xdotool("key Left");
    EXPECT_BAR(session, kCapture, kCapture, 1u, "Left again");
    Xdotool("key Escape Escape");
    EXPECT_BAR(session, -1, -1, 0u, "Esc twice");
}

// The about box counts as a modal window as every dialog and message box does, the settings
// dialog included: the bar takes no keys while one is open.
// The program's modal windows: while one is open the bar ignores Alt and its mnemonics.
struct ModalCase {
    const char* name;
    const char* command;  // WM_COMMAND id that opens the window
    const char* title;
    const char* closeButton;
};

TEST(MenuBarE2e, NothingWhileAModalDialogIsOpen) {
    const ModalCase cases[] = {
        {"about box", kAbout, "About Vistrel", "1"},
        {"settings dialog", kSettings, "Vistrel Settings", "2002"},
    };
    MenuBarSession session("menubar-modal");
    ASSERT_TRUE(session.Start());
    for (const ModalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, session.vistrel().Tool({"post", session.window(), kCommand, c.command, "0"}).exitCode);
        const ProcessResult dialog = session.vistrel().Tool({"dialog", c.title, "10000"});
        ASSERT_EQ(0, dialog.exitCode) << "the window did not open";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Xdotool("key alt");
        Xdotool("key alt+h");
        Xdotool("key alt+f");
        // Nothing to wait for: the keys had their time when the bar still shows nothing.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        const BarState during = session.State();
        EXPECT_EQ(-1, during.hot) << during;
        EXPECT_EQ(-1, during.pressed) << during;
        EXPECT_TRUE(during.popups.empty()) << during;

        EXPECT_EQ(0, session.vistrel().Tool({"press", dialog.output, c.closeButton}).exitCode);
        ASSERT_EQ(0, session.vistrel().Tool({"gone", dialog.output, "10000"}).exitCode) << "the window stays open";
        // The same key reaches the bar once the window is gone.
        session.Focus();
        Xdotool("key alt");
        EXPECT_BAR(session, kFile, -1, 0u, "Alt after the window closed");
        Xdotool("key Escape");
        EXPECT_BAR(session, -1, -1, 0u, "Esc leaves keyboard mode");
    }
}

// --- Pictures ----------------------------------------------------------------------------

// The X window whose geometry is the Wine window's rectangle: a pop-up menu is drawn there,
// while a picture of the whole screen shows it black.
std::string XWindowAt(const ScreenRect& r) {
    const std::string geometry = std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "+" +
                                 std::to_string(r.left) + "+" + std::to_string(r.top);
    return ShellOutput("xwininfo -root -tree | grep -F ' " + geometry + " ' | grep vistrel | head -n 1 | awk '{print $1}'");
}

// The screen around the main window with the open pop-ups laid over it from their own X windows.
bool PictureWithMenus(MenuBarSession& session, const std::string& path) {
    std::istringstream in(session.vistrel().Tool({"info", session.window()}).output);
    int visible = 0, iconic = 0;
    ScreenRect window;
    in >> visible >> iconic >> window.left >> window.top >> window.right >> window.bottom;
    const BarState state = session.State();
    const std::string root = path + ".root.png";
    ShellOutput("xwd -root -silent | /usr/bin/convert xwd:- '" + root + "' 2>/dev/null");
    std::string command = "/usr/bin/convert '" + root + "'";
    int right = window.right, bottom = window.bottom;
    for (size_t i = 0; i < state.popups.size(); ++i) {
        const ScreenRect& p = state.popups[i];
        const std::string xwindow = XWindowAt(p);
        if (xwindow.empty()) return false;
        const std::string part = path + ".popup" + std::to_string(i) + ".png";
        ShellOutput("xwd -id " + xwindow + " -silent | /usr/bin/convert xwd:- '" + part + "' 2>/dev/null");
        command += " '" + part + "' -geometry +" + std::to_string(p.left) + "+" + std::to_string(p.top) + " -composite";
        if (p.right > right) right = p.right;
        if (p.bottom > bottom) bottom = p.bottom;
    }
    command += " -crop " + std::to_string(right - window.left + 8) + "x" + std::to_string(bottom - window.top + 8) + "+" +
               std::to_string(window.left) + "+" + std::to_string(window.top) + " +repage '" + path + "'";
    ShellOutput(command + " 2>/dev/null; rm -f '" + path + "'.root.png '" + path + "'.popup*.png");
    return WaitForFile(path, 5000);
}

void TakeMenuBarPictures(const std::string& look) {
    MenuBarSession session("menubar-look-" + look);
    ASSERT_TRUE(session.Start());
    const std::string shots = TempRoot() + "/../shots";
    MakeDirectories(shots);
    // The File menu with its icons (grey without an image), opened from the keyboard.
    Xdotool("key alt+f");
    EXPECT_BAR(session, kFile, kFile, 1u, "Alt+F");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(PictureWithMenus(session, shots + "/menubar-file-" + look + ".png"));
    Xdotool("key Escape");
    EXPECT_BAR(session, kFile, -1, 0u, "Esc");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(PictureWithMenus(session, shots + "/menubar-hot-" + look + ".png"));
    Xdotool("key Escape");
    // Options with its Capture sub-menu open and its check marks.
    Xdotool("key alt+o");
    EXPECT_BAR(session, kOptions, kOptions, 1u, "Alt+O");
    Xdotool("key Down");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Xdotool("key Right");
    EXPECT_BAR(session, kOptions, kOptions, 2u, "sub-menu");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(PictureWithMenus(session, shots + "/menubar-options-" + look + ".png"));
    Xdotool("key Escape Escape Escape");
}

TEST(MenuBarE2e, PicturesStyled) { TakeMenuBarPictures("styled"); }

const char kThemeKey[] = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager";

// Wine draws the classic look when no theme is active; the setting is put back on every way out.
struct ClassicLook {
    ClassicLook() { ok = RunWine({"reg", "add", kThemeKey, "/v", "ThemeActive", "/d", "0", "/f"}).exitCode == 0; }
    ~ClassicLook() { RunWine({"reg", "add", kThemeKey, "/v", "ThemeActive", "/d", "1", "/f"}); }
    bool ok = false;
};

TEST(MenuBarE2e, PicturesClassic) {
    const ClassicLook classic;
    ASSERT_TRUE(classic.ok);
    TakeMenuBarPictures("classic");
}

}  // namespace
