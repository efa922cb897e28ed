// The main window driven as a user drives it, on Wine's virtual desktop with real pointer
// input: the splitter stops at the side pane's limits, the wheel steps through the capture
// modes, a file dropped from outside becomes the current image; and pictures of the window
// empty, after a capture and after a drop, in the styled and in the classic look.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "wine_session.h"
#include "xdnd_source.h"

namespace {

constexpr int kSplitterId = 1094;
constexpr int kNewSnapshotId = 1000;
constexpr int kModeButtonId = 1096;
constexpr int kStatusId = 1098;
constexpr int kPreviewId = 1099;

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int centerX() const { return (left + right) / 2; }
    int centerY() const { return (top + bottom) / 2; }
};

bool ParseRect(const std::string& text, ScreenRect& rect) {
    std::istringstream in(text);
    return static_cast<bool>(in >> rect.left >> rect.top >> rect.right >> rect.bottom);
}

std::string Xdotool(const std::string& arguments) { return ShellOutput("xdotool " + arguments + " 2>&1"); }

// A main window on a virtual desktop of its own, visible and ready for input.
class MainWindowSession {
public:
    explicit MainWindowSession(const std::string& name) : vistrel_(name) {}
    ~MainWindowSession() { vistrel_.Stop(); }

    VistrelInstance& vistrel() { return vistrel_; }
    const std::string& window() const { return window_; }

    ::testing::AssertionResult Start(const std::string& ini) {
        vistrel_.WriteIni(ini);
        if (!vistrel_.Start({}, true)) return ::testing::AssertionFailure() << "Vistrel did not start";
        window_ = vistrel_.MainWindow();
        if (window_.empty()) return ::testing::AssertionFailure() << "no main window";
        const bool visible = WaitUntil([&] { return vistrel_.Tool({"info", window_}).output.rfind("1 0", 0) == 0; }, 10000);
        if (!visible) return ::testing::AssertionFailure() << "the main window was not shown";
        return ::testing::AssertionSuccess();
    }

    ScreenRect Control(int id) {
        ScreenRect rect;
        ParseRect(vistrel_.Tool({"rect", window_, std::to_string(id)}).output, rect);
        return rect;
    }
    ScreenRect Client() {
        ScreenRect rect;
        ParseRect(vistrel_.Tool({"client", window_}).output, rect);
        return rect;
    }
    ScreenRect Outer() {
        std::istringstream in(vistrel_.Tool({"info", window_}).output);
        int visible = 0, iconic = 0;
        ScreenRect rect;
        in >> visible >> iconic >> rect.left >> rect.top >> rect.right >> rect.bottom;
        return rect;
    }
    std::string Text(int id) { return vistrel_.Tool({"text", window_, std::to_string(id)}).output; }
    // The side pane reaches from the splitter's left edge to the client area's right edge.
    int PaneWidth() { return Client().right - Control(kSplitterId).left; }

    // The picture of the window as the screen shows it, from the X server.
    bool Screenshot(const std::string& path) {
        const ScreenRect r = Outer();
        const std::string crop = std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "+" +
                                 std::to_string(r.left) + "+" + std::to_string(r.top);
        const std::string xwd = path + ".xwd";
        ShellOutput("xwd -root -silent > '" + xwd + "' && /usr/bin/convert '" + xwd + "' -crop " + crop +
                    " +repage '" + path + "'; rm -f '" + xwd + "'");
        return WaitForFile(path, 5000);
    }

private:
    VistrelInstance vistrel_;
    std::string window_;
};

// A drag with the left button held, in small steps as a hand moves.
void DragHorizontally(int x, int y, int distance) {
    Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y));
    Xdotool("mousedown 1");
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) {
        Xdotool("mousemove " + std::to_string(x + distance * i / steps) + " " + std::to_string(y));
    }
    Xdotool("mouseup 1");
}

std::string MakeTestPicture(const std::string& path, int width, int height, const std::string& color) {
    ShellOutput("/usr/bin/convert -size " + std::to_string(width) + "x" + std::to_string(height) + " xc:'" + color +
                "' -fill white -draw 'rectangle 40,40 " + std::to_string(width / 2) + "," + std::to_string(height / 2) +
                "' '" + path + "'");
    return path;
}

const char kIni[] = "[General]\nVersion=300\nFlags=0x347D1000\nEffects=0\nDefaults=0x80000000\nPaneWidth=160\n";

TEST(MainWindow, SplitterStopsAtThePaneLimits) {
    MainWindowSession session("splitter");
    ASSERT_TRUE(session.Start(kIni));
    ASSERT_EQ(160, session.PaneWidth());
    const ScreenRect splitter = session.Control(kSplitterId);
    DragHorizontally(splitter.left, splitter.centerY(), -400);
    EXPECT_TRUE(WaitUntil([&] { return session.PaneWidth() == 232; }, 5000))
        << "far left: expected 232, got " << session.PaneWidth();

    const ScreenRect moved = session.Control(kSplitterId);
    DragHorizontally(moved.left, moved.centerY(), 400);
    EXPECT_TRUE(WaitUntil([&] { return session.PaneWidth() == 100; }, 5000))
        << "far right: expected 100, got " << session.PaneWidth();

    ASSERT_EQ(0, session.vistrel().Stop());
    EXPECT_EQ("100", IniValue(session.vistrel().ReadIni(), "General", "PaneWidth"));
}

TEST(MainWindow, WheelStepsTheModeButtonThroughTheFiveModes) {
    MainWindowSession session("wheel");
    ASSERT_TRUE(session.Start(kIni));
    EXPECT_EQ("Full Screen", session.Text(kModeButtonId));
    // A click on an empty spot of the window gives it the keyboard focus, where the wheel goes.
    const ScreenRect mode = session.Control(kModeButtonId);
    Xdotool("mousemove " + std::to_string(mode.left + 2) + " " + std::to_string(mode.bottom + 4) + " click 1");
    // Button 5 rolls towards the user: the next mode, up to Region.
    for (const char* expected : {"Application", "Window", "Object", "Region", "Region"}) {
        Xdotool("click 5");
        EXPECT_TRUE(WaitUntil([&] { return session.Text(kModeButtonId) == expected; }, 3000))
            << "towards the user: expected " << expected << ", got " << session.Text(kModeButtonId);
    }
    for (const char* expected : {"Object", "Window", "Application", "Full Screen", "Full Screen"}) {
        Xdotool("click 4");
        EXPECT_TRUE(WaitUntil([&] { return session.Text(kModeButtonId) == expected; }, 3000))
            << "away from the user: expected " << expected << ", got " << session.Text(kModeButtonId);
    }
}

TEST(MainWindow, DroppedFileBecomesTheCurrentImage) {
    MainWindowSession session("drop");
    ASSERT_TRUE(session.Start(kIni));
    EXPECT_EQ("", session.Text(kStatusId));
    const std::string folder = session.vistrel().programDir() + "/..";
    const std::string first = MakeTestPicture(folder + "/pic.png", 640, 480, "#CC3333");
    const std::string second = MakeTestPicture(folder + "/second.png", 200, 100, "#33CC33");
    const std::string third = MakeTestPicture(folder + "/third.png", 300, 100, "#3333CC");
    const ScreenRect preview = session.Control(kPreviewId);
    Xdotool("mousemove " + std::to_string(preview.centerX()) + " " + std::to_string(preview.centerY()));
    const XdndDropResult drop = DropFilesAt(preview.centerX(), preview.centerY(), {first, second, third});
    ASSERT_TRUE(drop.finished) << drop.error;
    // Only the first of the three files is opened.
    EXPECT_TRUE(WaitUntil([&] { return session.Text(kStatusId) == "pic.png (640 x 480)"; }, 10000))
        << "status line: " << session.Text(kStatusId);
}

// The window's three states in one look; the pictures go to the test run's folder.
void TakeLookScreenshots(const std::string& look) {
    MainWindowSession session("look-" + look);
    // Default effects (the shadow on), full-screen mode.
    ASSERT_TRUE(session.Start("[General]\nVersion=300\nFlags=0x347D1000\nPaneWidth=160\n"));
    const std::string shots = TempRoot() + "/../shots";
    MakeDirectories(shots);
    WineProcess sample;
    ASSERT_TRUE(sample.Start({"explorer", "/desktop=" + session.vistrel().desktopName() + ",1600x1200",
                              WinBuildPath("geometry_fixture.exe"), "framed", "120", "100", "420", "300"},
                             shots + "/sample-" + look + ".log"));
    ASSERT_EQ(0, session.vistrel().Tool({"wait", "-", "Geometry Framed", "10000"}).exitCode);
    EXPECT_TRUE(session.Screenshot(shots + "/main-" + look + "-empty.png"));

    const ScreenRect button = session.Control(kNewSnapshotId);
    Xdotool("mousemove " + std::to_string(button.centerX()) + " " + std::to_string(button.centerY()) + " click 1");
    // The full screen with the shadow around it.
    EXPECT_TRUE(WaitUntil([&] { return session.Text(kStatusId).find(" x ") != std::string::npos; }, 20000))
        << "no capture shown";
    EXPECT_TRUE(WaitUntil([&] { return session.vistrel().Tool({"info", session.window()}).output.rfind("1 0", 0) == 0; },
                          10000));
    // The preview is rendered on the worker after the window is back.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(session.Screenshot(shots + "/main-" + look + "-capture.png"));

    const std::string picture = MakeTestPicture(shots + "/dropped-" + look + ".png", 640, 480, "#CC3333");
    const ScreenRect preview = session.Control(kPreviewId);
    const XdndDropResult drop = DropFilesAt(preview.centerX(), preview.centerY(), {picture});
    EXPECT_TRUE(drop.finished) << drop.error;
    const std::string name = "dropped-" + look + ".png";
    EXPECT_TRUE(WaitUntil([&] { return session.Text(kStatusId).rfind(name, 0) == 0; }, 10000))
        << "status line: " << session.Text(kStatusId);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(session.Screenshot(shots + "/main-" + look + "-drop.png"));
    sample.Kill();
}

const char kThemeKey[] = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager";

TEST(MainWindow, ScreenshotsStyled) { TakeLookScreenshots("styled"); }

// Wine draws the classic look when no theme is active, which the prefix's theme setting says.
// The setting is put back on every way out, for the tests that follow.
struct ClassicLook {
    ClassicLook() { ok = RunWine({"reg", "add", kThemeKey, "/v", "ThemeActive", "/d", "0", "/f"}).exitCode == 0; }
    ~ClassicLook() { RunWine({"reg", "add", kThemeKey, "/v", "ThemeActive", "/d", "1", "/f"}); }
    bool ok = false;
};

TEST(MainWindow, ScreenshotsClassic) {
    const ClassicLook classic;
    ASSERT_TRUE(classic.ok);
    TakeLookScreenshots("classic");
}

}  // namespace
