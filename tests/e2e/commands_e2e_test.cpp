// Commands of the real program driven with real keys (xdotool) on Wine's virtual desktop:
// Close and Exit with the save question and each of its answers, Close to the notification
// area, the digit keys, Save after opening a kind of file that cannot be written; and
// pictures of the three pop-up menus and the about box in the styled and the classic look.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "wine_session.h"
#include "xdnd_source.h"

namespace {

// Child control ids of the main window. The tool's rect and text commands look the controls up by
// these numbers, so they have to match the program's own dialog.
constexpr int kModeButtonId = 1096;
constexpr int kResizeBoxId = 1015;
constexpr int kStatusId = 1098;
constexpr int kPreviewId = 1099;
constexpr char kCommand[] = "0x0111";     // WM_COMMAND
constexpr char kTrayNotify[] = "0x463";   // the notification icon's message
// WM_RBUTTONUP, posted as the last parameter of kTrayNotify: the program takes it for a right
// click on its icon, without a real icon having to be found on the screen.
constexpr char kRightButtonUp[] = "0x205";

// Screen pixels with right and bottom exclusive, since XWindowAt takes right - left as the width.
// The fields stay 0 when a tool prints nothing.
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int centerX() const { return (left + right) / 2; }
    int centerY() const { return (top + bottom) / 2; }
};

// Error output is joined to the returned text, but the callers here ignore it: a key or click that
// went nowhere shows up only in the check that follows.
std::string Xdotool(const std::string& arguments) { return ShellOutput("xdotool " + arguments + " 2>&1"); }

// The size as read from the file on the disk, in the form "320x240". With errors discarded, a file
// that is absent or half written simply compares unequal, so this can be polled.
std::string ImageSize(const std::string& path) {
    return ShellOutput("/usr/bin/convert '" + path + "' -format '%wx%h' info: 2>/dev/null");
}

// Draws a red picture with a white rectangle from 4,4 to its middle. The path goes between single
// quotes in a shell command, so it must not contain one. It is returned so that the call can stand
// directly inside Drop().
std::string MakePicture(const std::string& path, int width, int height) {
    ShellOutput("/usr/bin/convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                " xc:'#CC3333' -fill white -draw 'rectangle 4,4 " + std::to_string(width / 2) + "," +
                std::to_string(height / 2) + "' '" + path + "'");
    return path;
}

// Prompt to save (0x80) on, no capture at start, no automatic output; Resize at 50 %.
constexpr uint32_t kFlags = 0x347D1080;
// Not part of kFlags, so a test adds it: 0x347D1080 | 0x8000 gives 0x347D9080.
constexpr uint32_t kMinimizeToTray = 0x8000;

// The settings for one run. Scale=50 is what the sizes in the tests rest on: with Resize on, 640 x
// 480 becomes 320 x 240 and 32 x 32 becomes 16 x 16.
std::string Ini(uint32_t flags) {
    std::ostringstream ini;
    ini << "[General]\nVersion=300\nFlags=0x" << std::hex << flags << std::dec
        << "\nEffects=0\nDefaults=0x80000000\nScale=50\nSaveAsFormat=3\nPaneWidth=160\n";
    return ini.str();
}

// One running program and the handle of its main window. Start() has to succeed before the other
// helpers are used, because they address window_, which is empty until then. State is read through
// the tool, while clicks and keys are real input from xdotool and so depend on where the window is
// and what has the focus.
class Session {
public:
    explicit Session(const std::string& name) : vistrel_(name) {}
    // Runs on early returns from a failed ASSERT too, so no program is left on the desktop for the
    // next test. It is also reached when the program has already ended by itself.
    ~Session() { vistrel_.Stop(); }
    VistrelInstance& vistrel() { return vistrel_; }
    const std::string& window() const { return window_; }
    // The parent of the program's folder. Test pictures go here, beside the instance's own
    // entries.
    std::string folder() { return vistrel_.programDir() + "/.."; }

    ::testing::AssertionResult Start(const std::string& ini) {
        vistrel_.WriteIni(ini);
        if (!vistrel_.Start({}, true)) return ::testing::AssertionFailure() << "Vistrel did not start";
        window_ = vistrel_.MainWindow();
        if (window_.empty()) return ::testing::AssertionFailure() << "no main window";
        // Having a handle does not mean the window is on the screen yet, and clicks sent before
        // that would miss it.
        if (!WaitUntil([&] { return Visible(); }, 10000)) return ::testing::AssertionFailure() << "not shown";
        return ::testing::AssertionSuccess();
    }
    // The info output starts with the visible and the minimized flag, so "1 0" means shown and not
    // minimized. rfind with position 0 compares only the start of the text. Empty output, as from
    // a failed call, counts as not visible.
    bool Visible() { return vistrel_.Tool({"info", window_}).output.rfind("1 0", 0) == 0; }
    ScreenRect Control(int id) {
        ScreenRect rect;
        std::istringstream in(vistrel_.Tool({"rect", window_, std::to_string(id)}).output);
        in >> rect.left >> rect.top >> rect.right >> rect.bottom;
        return rect;
    }
    std::string Text(int id) { return vistrel_.Tool({"text", window_, std::to_string(id)}).output; }
    // Compares the whole text, so the asterisk of a changed picture matters: "pic.png (640 x 480)"
    // does not match "pic.png* (640 x 480)".
    bool WaitForStatus(const std::string& text) {
        return WaitUntil([&] { return Text(kStatusId) == text; }, 10000);
    }
    // Asks for the control's place at each call, so a window that has moved is still hit. Button 3
    // is the right one.
    void Click(int id, int button = 1) {
        const ScreenRect r = Control(id);
        Xdotool("mousemove " + std::to_string(r.centerX()) + " " + std::to_string(r.centerY()) + " click " +
                std::to_string(button));
    }
    // A click on an empty spot of the window: it is in front and has the keyboard.
    void Focus() {
        // The spot is 2 pixels in from the mode button's left edge and 4 below it. If a control is
        // ever laid out there, this click would operate it and change the state under test.
        const ScreenRect mode = Control(kModeButtonId);
        Xdotool("mousemove " + std::to_string(mode.left + 2) + " " + std::to_string(mode.bottom + 4) + " click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ::testing::AssertionResult Drop(const std::string& path) {
        const ScreenRect preview = Control(kPreviewId);
        Xdotool("mousemove " + std::to_string(preview.centerX()) + " " + std::to_string(preview.centerY()));
        // A finished drop says only that the exchange with the window ended. Whether the file was
        // opened is seen in the status line, which is why callers wait for that next.
        const XdndDropResult drop = DropFilesAt(preview.centerX(), preview.centerY(), {path});
        if (!drop.finished) return ::testing::AssertionFailure() << drop.error;
        return ::testing::AssertionSuccess();
    }
    // The save question, if it shows within timeoutMs: its handle, or "".
    std::string Question(int timeoutMs) {
        // Proving that no question comes takes the whole timeout, so tests that expect none pass a
        // short one.
        const ProcessResult box = vistrel_.Tool({"dialog", "Vistrel", std::to_string(timeoutMs)});
        return box.exitCode == 0 ? box.output : "";
    }

    // Opens pic.png (640 x 480) and switches Resize on: the picture no longer matches the file.
    ::testing::AssertionResult OpenAndChange(std::string& path) {
        path = MakePicture(folder() + "/pic.png", 640, 480);
        if (auto dropped = Drop(path); !dropped) return dropped;
        // The picture has to be loaded before Resize is clicked, or the click would act on an
        // empty window. Afterwards the window holds 320 x 240 while the file is still 640 x 480,
        // and that difference later tells whether a save took place.
        if (!WaitForStatus("pic.png (640 x 480)")) return ::testing::AssertionFailure() << "status " << Text(kStatusId);
        Click(kResizeBoxId);
        if (!WaitForStatus("pic.png* (320 x 240)")) return ::testing::AssertionFailure() << "status " << Text(kStatusId);
        return ::testing::AssertionSuccess();
    }

private:
    VistrelInstance vistrel_;
    std::string window_;
};

enum class Via { CloseKey, TrayExit };

struct AnswerCase {
    const char* name;
    Via via;
    const char* key;  // the key that answers the question
    bool exits;
    // Expected size on the disk after the answer, in ImageSize's form: "320x240" if the change was
    // saved, "640x480" if the file was left alone.
    const char* fileSize;
};

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function, so a
// test should do nothing after calling it that relies on its success.
void RunAnswerCase(const AnswerCase& c) {
    SCOPED_TRACE(c.name);
    Session session(std::string("answer-") + c.name);
    ASSERT_TRUE(session.Start(Ini(kFlags)));
    std::string path;
    ASSERT_TRUE(session.OpenAndChange(path));
    session.Focus();
    if (c.via == Via::CloseKey) {
        Xdotool("key alt+F4");
    } else {
        // The notification icon's menu at the pointer; Up from no selection reaches its last
        // item, Exit.
        ASSERT_EQ(0, session.vistrel().Tool({"post", session.window(), kTrayNotify, "0", kRightButtonUp}).exitCode);
        // The menu has to be open before the keys are sent, otherwise they would go to the main
        // window.
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        Xdotool("key Up");
        Xdotool("key Return");
    }
    const std::string box = session.Question(10000);
    ASSERT_NE("", box) << "no save question";
    const std::string text = session.vistrel().Tool({"dialog-text", box}).output;
    EXPECT_NE(std::string::npos, text.find("Do you want to save changes to \"pic.png\"?")) << text;
    Xdotool(std::string("key ") + c.key);
    if (c.exits) {
        EXPECT_EQ(0, session.vistrel().WaitForExit(15000)) << "the program did not end";
    } else {
        EXPECT_EQ(0, session.vistrel().Tool({"gone", box, "5000"}).exitCode) << "the question stayed";
        // A program that was about to end despite Cancel gets a second to do so; checked at once,
        // it could still be found running.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        EXPECT_TRUE(session.vistrel().Running()) << "Cancel ended the program";
        EXPECT_TRUE(session.Visible());
        // The asterisk is still there: Cancel neither saved the change nor dropped it.
        EXPECT_EQ("pic.png* (320 x 240)", session.Text(kStatusId));
    }
    // Read last, so in the cases that exit the program has already ended and its save is complete.
    EXPECT_EQ(c.fileSize, ImageSize(path)) << "the file on the disk";
}

TEST(CommandsE2e, ExitAsksAndYesSavesThenExits) {
    RunAnswerCase({"yes", Via::TrayExit, "y", true, "320x240"});
}
TEST(CommandsE2e, CloseAsksAndNoExitsWithoutSaving) {
    RunAnswerCase({"no", Via::CloseKey, "n", true, "640x480"});
}
TEST(CommandsE2e, CloseAsksAndCancelStays) {
    RunAnswerCase({"cancel", Via::CloseKey, "Escape", false, "640x480"});
}

TEST(CommandsE2e, CloseToTheNotificationAreaNeverAsks) {
    Session session("close-to-tray");
    ASSERT_TRUE(session.Start(Ini(kFlags | kMinimizeToTray)));
    std::string path;
    ASSERT_TRUE(session.OpenAndChange(path));
    session.Focus();
    Xdotool("key alt+F4");
    // Here Alt+F4 only hides the window. The process lives on with the changed picture, so nothing
    // is lost that would need a question.
    EXPECT_TRUE(WaitUntil([&] { return !session.Visible(); }, 10000)) << "the window stayed";
    EXPECT_EQ("", session.Question(2000)) << "Close asked to save";
    EXPECT_TRUE(session.vistrel().Running());
    EXPECT_EQ("640x480", ImageSize(path));
}

// 1, 2, 1 only selects; another 1 right after captures the full screen.
TEST(CommandsE2e, DigitKeysSelectAndTheSecondPressCaptures) {
    Session session("digits");
    ASSERT_TRUE(session.Start(Ini(kFlags)));
    session.Focus();
    // The last 1 follows a 2, so it changes the mode back instead of repeating it. Only the fourth
    // key, sent further down, presses the digit of the mode already selected.
    for (const char* key : {"1", "2", "1"}) {
        Xdotool(std::string("key ") + key);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    EXPECT_TRUE(WaitUntil([&] { return session.Text(kModeButtonId) == "Full Screen"; }, 3000))
        << session.Text(kModeButtonId);
    // Leaves time for an unwanted capture to reach the status line, which is empty as long as
    // there is no picture.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ("", session.Text(kStatusId)) << "1, 2, 1 captured";
    Xdotool("key 1");
    // The size of the virtual desktop. There is no file name in front because the capture has not
    // been saved.
    EXPECT_TRUE(WaitUntil([&] { return session.Text(kStatusId) == "1600 x 1200"; }, 20000))
        << "no capture, status " << session.Text(kStatusId);
}

// An icon file cannot be written: once the picture changed, Save writes pic.png beside it, and
// Save again overwrites that file.
TEST(CommandsE2e, SaveAfterOpeningAnUnwritableKindKeepsTheName) {
    Session session("unwritable");
    ASSERT_TRUE(session.Start(Ini(kFlags)));
    const std::string icon = session.folder() + "/pic.ico";
    ShellOutput("/usr/bin/convert -size 32x32 xc:'#3366CC' '" + icon + "'");
    ASSERT_TRUE(session.Drop(icon));
    ASSERT_TRUE(session.WaitForStatus("pic.ico (32 x 32)")) << session.Text(kStatusId);
    session.Click(kResizeBoxId);
    ASSERT_TRUE(session.WaitForStatus("pic.ico* (16 x 16)")) << session.Text(kStatusId);
    session.Focus();
    Xdotool("key ctrl+s");
    const std::string png = session.folder() + "/pic.png";
    EXPECT_TRUE(WaitForFile(png, 10000, 300)) << "no pic.png";
    EXPECT_EQ("16x16", ImageSize(png));
    // The name without an asterisk shows that the program now works on pic.png, so the second save
    // has a file it can write.
    EXPECT_TRUE(session.WaitForStatus("pic.png (16 x 16)")) << session.Text(kStatusId);

    // Switches Resize off again. The full 32 x 32 comes back from the picture as opened, and as
    // that differs from the 16 x 16 just saved, it counts as changed.
    session.Click(kResizeBoxId);
    ASSERT_TRUE(session.WaitForStatus("pic.png* (32 x 32)")) << session.Text(kStatusId);
    session.Focus();
    Xdotool("key ctrl+s");
    // pic.png exists already, so waiting for the file would prove nothing. The new size is the
    // sign that it was overwritten.
    EXPECT_TRUE(WaitUntil([&] { return ImageSize(png) == "32x32"; }, 10000)) << "pic.png not overwritten";
    EXPECT_TRUE(session.WaitForStatus("pic.png (32 x 32)")) << session.Text(kStatusId);
    EXPECT_EQ("32x32", ImageSize(icon)) << "the icon file was touched";
    // Lists what is left after the two pictures, the instance's program and home folders and names
    // ending in log are taken out. An entry newly added by the test setup has to be excluded here
    // as well.
    EXPECT_EQ("", ShellOutput("ls '" + session.folder() + "' | grep -v -e '^pic.ico$' -e '^pic.png$' -e '^program$' -e '^home$' -e 'log$'"))
        << "other files written";
}

// --- Pictures of the menus and the about box ---------------------------------------------

// The X window whose geometry is the Wine window's rectangle: a pop-up menu is drawn there,
// while a picture of the whole screen shows it black.
std::string XWindowAt(const ScreenRect& r) {
    // For example, left 100, top 200, right 260, bottom 380 gives "160x180+100+200". The search
    // takes it as fixed text with a space on each side, so that "+20" at the end does not match
    // "+200".
    const std::string geometry = std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "+" +
                                 std::to_string(r.left) + "+" + std::to_string(r.top);
    return ShellOutput("xwininfo -root -tree | grep -F ' " + geometry + " ' | head -n 1 | awk '{print $1}'");
}

// Dumps the window again on each try until its mean brightness is above 0.2, since a window not
// drawn yet comes out black. After a timeout the last try may still lie at path.
bool PictureOfXWindow(const std::string& xwindow, const std::string& path) {
    if (xwindow.empty()) return false;
    return WaitUntil(
        [&] {
            ShellOutput("xwd -id " + xwindow + " -silent | /usr/bin/convert xwd:- '" + path + "' 2>/dev/null");
            return ShellOutput("/usr/bin/convert '" + path + "' -format '%[fx:mean>0.2]' info: 2>/dev/null") == "1";
        },
        5000, 250);
}

// The open pop-up menu (class #32768) and its rectangle.
bool OpenMenuRect(Session& session, ScreenRect& rect) {
    // rect is overwritten on each try and means something only when this returns true. Hidden menu
    // windows and ones without a width are passed over.
    return WaitUntil(
        [&] {
            const ProcessResult found = session.vistrel().Tool({"find", "#32768", "-"});
            if (found.exitCode != 0 || found.output.empty()) return false;
            std::istringstream in(session.vistrel().Tool({"info", found.output}).output);
            int visible = 0, iconic = 0;
            in >> visible >> iconic >> rect.left >> rect.top >> rect.right >> rect.bottom;
            return visible == 1 && rect.right > rect.left;
        },
        5000, 100);
}

// Expects that the caller has just opened a menu, and closes it again. Left open, it would be
// found by the next OpenMenuRect and take the next click.
void ShootMenu(Session& session, const std::string& path) {
    ScreenRect rect;
    ASSERT_TRUE(OpenMenuRect(session, rect)) << "no menu for " << path;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(PictureOfXWindow(XWindowAt(rect), path)) << "no picture of the menu for " << path;
    Xdotool("key Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

// look only names the session and the files, so that the two runs don't overwrite each other's
// pictures. The theme itself has to be set before the call, because the program is started in
// here.
void TakeMenuPictures(const std::string& look) {
    Session session("menus-" + look);
    ASSERT_TRUE(session.Start(Ini(kFlags)));
    const std::string shots = TempRoot() + "/../shots";
    MakeDirectories(shots);
    // With an opened file the preview menu names it and every item is enabled.
    ASSERT_TRUE(session.Drop(MakePicture(session.folder() + "/pic.png", 640, 480)));
    ASSERT_TRUE(session.WaitForStatus("pic.png (640 x 480)"));

    session.Click(kPreviewId, 3);
    ShootMenu(session, shots + "/menus-preview-" + look + ".png");

    // The mode button's drop-down part is at its right end.
    const ScreenRect mode = session.Control(kModeButtonId);
    Xdotool("mousemove " + std::to_string(mode.right - 5) + " " + std::to_string(mode.centerY()) + " click 1");
    ShootMenu(session, shots + "/menus-mode-" + look + ".png");

    // The notification menu opens at the pointer and the posted message carries no position, so
    // the pointer is first put at a known place over the window.
    const ScreenRect preview = session.Control(kPreviewId);
    Xdotool("mousemove " + std::to_string(preview.centerX()) + " " + std::to_string(preview.centerY()));
    ASSERT_EQ(0, session.vistrel().Tool({"post", session.window(), kTrayNotify, "0", kRightButtonUp}).exitCode);
    ShootMenu(session, shots + "/menus-tray-" + look + ".png");

    ASSERT_EQ(0, session.vistrel().Tool({"post", session.window(), kCommand, "20555", "0"}).exitCode);
    const ProcessResult about = session.vistrel().Tool({"dialog", "About Vistrel", "10000"});
    ASSERT_EQ(0, about.exitCode) << "no about box";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The box is found by its title instead of its rectangle. The quotes belong to the search
    // text, so only a window with exactly this title matches.
    const std::string xwindow =
        ShellOutput("xwininfo -root -tree | grep '\"About Vistrel\"' | head -n 1 | awk '{print $1}'");
    EXPECT_TRUE(PictureOfXWindow(xwindow, shots + "/menus-about-" + look + ".png"));
    // Button 1 is OK. It closes the box before the session stops the program.
    session.vistrel().Tool({"press", about.output, "1"});
}

TEST(CommandsE2e, MenuPicturesStyled) { TakeMenuPictures("styled"); }

const char kThemeKey[] = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager";

// Switches the theme off in the Wine user's registry for as long as the object lives. The setting
// outlasts the program, so without the destructor later tests would run in the classic look too.
// It writes 1 whatever was there before.
struct ClassicLook {
    ClassicLook() { ok = RunWine({"reg", "add", kThemeKey, "/v", "ThemeActive", "/d", "0", "/f"}).exitCode == 0; }
    ~ClassicLook() { RunWine({"reg", "add", kThemeKey, "/v", "ThemeActive", "/d", "1", "/f"}); }
    bool ok = false;
};

TEST(CommandsE2e, MenuPicturesClassic) {
    // Has to come before TakeMenuPictures, whose program starts under the theme set here. The
    // session inside that function ends first, and the theme is put back after it, also when the
    // ASSERT returns early.
    const ClassicLook classic;
    ASSERT_TRUE(classic.ok);
    TakeMenuPictures("classic");
}

}  // namespace
