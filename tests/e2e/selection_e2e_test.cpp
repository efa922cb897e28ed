// Region and object capture as a user does them: Vistrel started with /region or /object (or
// a second start forwarding them) in Wine's virtual desktop, the pointer and keys driven with
// xdotool, the picture saved automatically as PNG with transparency and read back with
// ImageMagick, the stored options read back from Vistrel.ini.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "wine_session.h"

namespace {

// No capture at start, automatic saving without a prompt, PNG with transparency, no effects,
// the cursor not included.
constexpr unsigned kFlags = 0x36751000;

std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:";
    for (char c : unixPath) path += c == '/' ? '\\' : c;
    return path;
}

// xdotool on the test's display: each step, then a moment for Wine to deliver it.
void Xdo(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
        ShellOutput("xdotool " + step);
        usleep(150000);
    }
}

std::string Size(const std::string& png) { return ShellOutput("/usr/bin/identify -format '%w %h' '" + png + "'"); }

struct Point {
    int x, y, alpha;
};

std::string Alphas(const std::string& png, const std::vector<Point>& points) {
    std::string format;
    for (const Point& p : points) format += "%[fx:int(255*p{" + std::to_string(p.x) + "," + std::to_string(p.y) + "}.a+0.5)] ";
    return ShellOutput("/usr/bin/convert '" + png + "' -format '" + format + "' info:");
}

std::string ExpectedAlphas(const std::vector<Point>& points) {
    std::string expected;
    for (const Point& p : points) expected += std::to_string(p.alpha) + " ";
    return ShellOutput("printf '%s' '" + expected + "'");
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The bounding box the system gives CreateEllipticRgn over these coordinates.
Box EllipseBox(VistrelInstance& vistrel, int left, int top, int right, int bottom) {
    const ProcessResult found = vistrel.Tool({"ellipse-box", std::to_string(left), std::to_string(top),
                                              std::to_string(right), std::to_string(bottom)});
    Box box;
    std::sscanf(found.output.c_str(), "%d %d %d %d", &box.left, &box.top, &box.right, &box.bottom);
    return box;
}

Box WindowBox(const std::string& text) {
    Box box;
    int visible = 0, iconic = 0;
    std::sscanf(text.c_str(), "%d %d %d %d %d %d", &visible, &iconic, &box.left, &box.top, &box.right, &box.bottom);
    return box;
}

// One Vistrel in a virtual desktop of its own, saving into shots/.
class SelectionSession {
public:
    SelectionSession(const std::string& name, const std::string& extraIni) : vistrel_(name) {
        shots_ = vistrel_.programDir() + "/shots";
        MakeDirectories(shots_);
        vistrel_.WriteIni("[General]\nVersion=300\nFlags=" + Hex(kFlags) +
                          "\nEffects=0x00000000\nAutoFormat=3\nAutoFlags=0x01000055\nAutoName=sshot-%NUM%\nAutoDir=" +
                          WindowsPath(shots_) + "\n" + extraIni);
    }
    ~SelectionSession() {
        vistrel_.Stop();
        for (auto& fixture : fixtures_) fixture->Kill();
    }

    VistrelInstance& vistrel() { return vistrel_; }
    std::string Picture(int number) const { return shots_ + "/sshot-" + std::to_string(number) + ".png"; }

    // A test program shown in the same desktop; waits for its window titled title.
    std::string StartFixture(const std::vector<std::string>& program, const std::string& title) {
        fixtures_.push_back(std::make_unique<WineProcess>());
        std::vector<std::string> arguments{"explorer", "/desktop=" + vistrel_.desktopName() + ",1600x1200"};
        arguments.insert(arguments.end(), program.begin(), program.end());
        if (!fixtures_.back()->Start(arguments, vistrel_.programDir() + "/../fixture" + std::to_string(fixtures_.size()) + ".log")) {
            return std::string();
        }
        const ProcessResult window = Vtool({"--desktop", vistrel_.desktopName(), "wait", "-", title, "20000"});
        return window.exitCode == 0 ? window.output : std::string();
    }

    // Starts Vistrel with arguments and waits until its selection window (title "Region" or
    // "Object") is up.
    bool StartSelection(const std::vector<std::string>& arguments, const std::string& mode) {
        if (!vistrel_.Start(arguments, true)) return false;
        return WaitForSelection(mode);
    }
    bool WaitForSelection(const std::string& mode) {
        const bool shown = vistrel_.Tool({"wait", "#32770", mode, "20000"}).exitCode == 0;
        usleep(400000);  // foreground taken, first update drawn
        return shown;
    }

    std::string Ini(const std::string& key) { return IniValue(vistrel_.ReadIni(), "General", key); }
    // vtool on the session's desktop, also before Vistrel runs there.
    ProcessResult Tool(const std::vector<std::string>& arguments) {
        std::vector<std::string> all{"--desktop", vistrel_.desktopName()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return Vtool(all);
    }

private:
    VistrelInstance vistrel_;
    std::string shots_;
    std::vector<std::unique_ptr<WineProcess>> fixtures_;
};

struct RegionCase {
    const char* name;
    std::string ini;                 // extra settings lines
    std::vector<std::string> arguments;
    Point start;                     // the pointer before Vistrel starts (alpha unused)
    std::vector<std::string> steps;  // xdotool commands
    std::string size;                // "" when the case computes it
    std::vector<Point> alphas;
    std::map<std::string, std::string> stored;  // settings after the program ended
};

const std::vector<std::string> kDrag = {"mousemove 10 10", "click 1", "mousemove 109 59", "click 1"};

TEST(RegionSelectionEndToEnd, DragsShapesFixedSizeAndKeys) {
    const RegionCase cases[] = {
        {"plain drag", "", {"/region"}, {700, 700, 0}, kDrag, "100 50",
         {{0, 0, 255}, {99, 0, 255}, {0, 49, 255}, {99, 49, 255}}, {}},
        {"fixed size 0 ends at the pointer", "RcFlags=0x40000000\nRcSizeX=0\nRcSizeY=0\n", {"/region"}, {500, 400, 0},
         {"mousemove 510 420", "click 1"}, "100 100", {{0, 0, 255}, {99, 99, 255}},
         {{"RcSizeX", "100"}, {"RcSizeY", "100"}}},
        {"arrow keys stop at the top-left edge", "RcFlags=0x20000000\nRcPosX=3\nRcPosY=3\n", {"/region"}, {700, 700, 0},
         {"key Return", "key Left Left Left Left Left", "key ctrl+Up", "key Return"}, "4 4", {},
         {{"RcPosX", "0"}, {"RcPosY", "0"}}},
        {"arrow keys stop at the bottom-right edge", "RcFlags=0x20000000\nRcPosX=1595\nRcPosY=1195\n", {"/region"},
         {700, 700, 0}, {"key Return", "key ctrl+Right", "key ctrl+Down", "key Right", "key Return"}, "5 5", {},
         {{"RcPosX", "1599"}, {"RcPosY", "1199"}}},
        {"Backspace while dragging turns the fixed size off", "RcFlags=0x40000000\nRcSizeX=40\nRcSizeY=30\n", {"/region"},
         {500, 400, 0}, {"mousemove 505 405", "key BackSpace", "mousemove 600 500", "click 1", "mousemove 649 539", "click 1"},
         "50 40", {}, {{"RcFlags", "0x00000000"}, {"RcSizeX", "40"}}},
        // The largest size and the farthest positions the command line can give: the box
        // reaches far beyond the screen's top-left and is cut to it; nothing overflows.
        {"the extremes from the command line", "",
         {"/region", "/fixed-size", "65535", "65535", "/fixed-pos", "2000000000", "-2000000000"}, {10, 10, 0},
         {"key Return"}, "801 601", {{0, 0, 255}, {800, 600, 255}},
         {{"RcFlags", "0x60000000"}, {"RcSizeX", "65535"}, {"RcSizeY", "65535"}, {"RcPosX", "800"}, {"RcPosY", "600"}}},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SelectionSession session(std::string("region-") + std::to_string(&c - cases), c.ini);
        Xdo({"mousemove " + std::to_string(c.start.x) + " " + std::to_string(c.start.y)});
        ASSERT_TRUE(session.StartSelection(c.arguments, "Region")) << "no selection window";
        Xdo(c.steps);
        const std::string png = session.Picture(1);
        ASSERT_TRUE(WaitForFile(png, 20000, 300)) << "no picture written";
        EXPECT_EQ(c.size, Size(png));
        if (!c.alphas.empty()) EXPECT_EQ(ExpectedAlphas(c.alphas), Alphas(png, c.alphas));
        EXPECT_EQ(0, session.vistrel().Stop());
        for (const auto& [key, value] : c.stored) EXPECT_EQ(value, session.Ini(key)) << key;
    }
}

// The same drag with the ellipse: the picture is the ellipse region's bounding box,
// transparent outside the ellipse.
TEST(RegionSelectionEndToEnd, EllipseIsItsRegionsBoundingBox) {
    SelectionSession session("region-ellipse", "RcFlags=0x00000002\n");
    Xdo({"mousemove 700 700"});
    ASSERT_TRUE(session.StartSelection({"/region"}, "Region"));
    Xdo(kDrag);
    const std::string png = session.Picture(1);
    ASSERT_TRUE(WaitForFile(png, 20000, 300));
    const Box box = EllipseBox(session.vistrel(), 10, 10, 111, 61);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    EXPECT_EQ(std::to_string(width) + " " + std::to_string(height), Size(png));
    const std::vector<Point> points = {{0, 0, 0},        {width - 1, 0, 0}, {0, height - 1, 0}, {width - 1, height - 1, 0},
                                       {width / 2, height / 2, 255}, {width / 2, 1, 255}, {1, height / 2, 255}};
    EXPECT_EQ(ExpectedAlphas(points), Alphas(png, points));
}

// Ctrl adds a rectangle; the shape is changed to an ellipse in the context menu, whose first
// corner is set with Ctrl too (a plain press would finish at once); a plain press finishes:
// one picture over both with the union as its outline.
TEST(RegionSelectionEndToEnd, CombinedRectangleAndEllipse) {
    SelectionSession session("region-union", "");
    Xdo({"mousemove 700 700"});
    ASSERT_TRUE(session.StartSelection({"/region"}, "Region"));
    Xdo({"mousemove 10 10", "click 1", "mousemove 109 59", "keydown ctrl", "click 1", "keyup ctrl",
         // The context menu: Rectangle, Round rectangle, Ellipse.
         "click 3", "key Down", "key Down", "key Down", "key Return",
         "mousemove 300 200", "keydown ctrl", "click 1", "keyup ctrl", "mousemove 399 299", "click 1"});
    const std::string png = session.Picture(1);
    ASSERT_TRUE(WaitForFile(png, 20000, 300));
    const Box ellipse = EllipseBox(session.vistrel(), 300, 200, 401, 301);
    const int right = std::max(110, ellipse.right);
    const int bottom = std::max(60, ellipse.bottom);
    EXPECT_EQ(std::to_string(right - 10) + " " + std::to_string(bottom - 10), Size(png));
    const std::vector<Point> points = {
        {0, 0, 255},                                          // the rectangle's corner
        {99, 49, 255},                                        // its opposite corner
        {200, 100, 0},                                        // between the two
        {350 - 10, 250 - 10, 255},                            // the ellipse's centre
        {ellipse.left - 10, ellipse.top - 10, 0},             // its box's corner, outside it
        {right - 11, bottom - 11, 0},
    };
    EXPECT_EQ(ExpectedAlphas(points), Alphas(png, points));
    EXPECT_EQ(0, session.vistrel().Stop());
    EXPECT_EQ("0x00000002", session.Ini("RcFlags")) << "the shape chosen in the menu is kept";
}

// Esc gives no picture and leaves the earlier one as it was; the capture started by a
// second start of the program (forwarded to the running one) works like the first.
TEST(RegionSelectionEndToEnd, EscapeAfterAForwardedStartWritesNothing) {
    SelectionSession session("region-escape", "");
    Xdo({"mousemove 700 700"});
    ASSERT_TRUE(session.StartSelection({"/region"}, "Region"));
    Xdo(kDrag);
    ASSERT_TRUE(WaitForFile(session.Picture(1), 20000, 300));
    const std::string first = ReadBytes(session.Picture(1));
    ASSERT_NE("", session.vistrel().MainWindow()) << "the main window is back after the capture";

    session.vistrel().RunSecond({"/region"});
    ASSERT_TRUE(session.WaitForSelection("Region")) << "the forwarded request opened no selection";
    Xdo({"mousemove 300 300", "click 1", "mousemove 400 400", "key Escape"});
    EXPECT_FALSE(WaitForFile(session.Picture(2), 3000)) << "a cancelled selection wrote a picture";
    EXPECT_EQ(first, ReadBytes(session.Picture(1))) << "the earlier picture changed";
    const std::string main = session.vistrel().MainWindow();
    ASSERT_NE("", main);
    EXPECT_EQ("", session.vistrel().Tool({"text", main, "1098"}).output) << "no current image after a cancel";

    // And the extremes through the forwarding messages.
    session.vistrel().RunSecond({"/region", "/fixed-size", "65535", "65535", "/fixed-pos", "-2000000000", "2000000000"});
    ASSERT_TRUE(session.WaitForSelection("Region"));
    Xdo({"key Return"});
    ASSERT_TRUE(WaitForFile(session.Picture(2), 20000, 300));
    EXPECT_EQ("801 601", Size(session.Picture(2)));
    EXPECT_EQ(0, session.vistrel().Stop());
    EXPECT_EQ("65535", session.Ini("RcSizeX"));
    EXPECT_EQ("800", session.Ini("RcPosX"));
}

// Ctrl-click two windows, then click a third: one picture over all three, the space between
// them transparent.
TEST(ObjectSelectionEndToEnd, CtrlCollectsWindowsWithTransparentGaps) {
    SelectionSession session("object-collect", "");
    ASSERT_NE("", session.StartFixture({WinBuildPath("fixture_window.exe"), "100", "100", "200", "150", "C83C3C", "Fixture One"},
                                       "Fixture One"));
    ASSERT_NE("", session.StartFixture({WinBuildPath("fixture_window.exe"), "400", "100", "200", "150", "3CC83C", "Fixture Two"},
                                       "Fixture Two"));
    ASSERT_NE("", session.StartFixture({WinBuildPath("fixture_window.exe"), "250", "400", "200", "150", "3C3CC8", "Fixture Three"},
                                       "Fixture Three"));
    Xdo({"mousemove 150 150"});
    ASSERT_TRUE(session.StartSelection({"/object"}, "Object"));
    Xdo({"mousemove 151 151", "keydown ctrl", "click 1", "keyup ctrl", "mousemove 500 150", "keydown ctrl", "click 1",
         "keyup ctrl", "mousemove 350 450", "click 1"});
    const std::string png = session.Picture(1);
    ASSERT_TRUE(WaitForFile(png, 20000, 300));
    EXPECT_EQ("500 450", Size(png));
    const std::vector<Point> points = {{10, 10, 255}, {499, 10, 255}, {200, 440, 255}, {250, 50, 0}, {10, 440, 0}, {499, 449, 0}};
    EXPECT_EQ(ExpectedAlphas(points), Alphas(png, points));
}

// "Buttons and controls" (the default) over a button outlines and captures the button only.
TEST(ObjectSelectionEndToEnd, ButtonsAndControlsTakesTheButtonOnly) {
    SelectionSession session("object-button", "");
    const std::string window =
        session.StartFixture({WinBuildPath("geometry_fixture.exe"), "button", "200", "150", "400", "300"}, "Geometry Button");
    ASSERT_NE("", window);
    const ProcessResult rect = session.Tool({"child-rect", window, "100"});
    ASSERT_EQ(0, rect.exitCode);
    Box button;
    std::sscanf(rect.output.c_str(), "%d %d %d %d", &button.left, &button.top, &button.right, &button.bottom);
    const std::string centre = std::to_string((button.left + button.right) / 2) + " " + std::to_string((button.top + button.bottom) / 2);
    Xdo({"mousemove " + centre});
    ASSERT_TRUE(session.StartSelection({"/object"}, "Object"));
    Xdo({"mousemove " + centre, "click 1"});
    const std::string png = session.Picture(1);
    ASSERT_TRUE(WaitForFile(png, 20000, 300));
    EXPECT_EQ(std::to_string(button.right - button.left) + " " + std::to_string(button.bottom - button.top), Size(png));
}

// Tab with nothing collected selects everything but the outlined window; a click on another
// window inside that selection finishes: the whole screen, the first window's area
// transparent.
TEST(ObjectSelectionEndToEnd, TabInvertsTheSelection) {
    SelectionSession session("object-invert", "");
    ASSERT_NE("", session.StartFixture({WinBuildPath("fixture_window.exe"), "300", "300", "300", "200", "C83C3C", "Fixture Left Out"},
                                       "Fixture Left Out"));
    ASSERT_NE("", session.StartFixture({WinBuildPath("fixture_window.exe"), "900", "700", "200", "150", "3CC83C", "Fixture Inside"},
                                       "Fixture Inside"));
    Xdo({"mousemove 400 400"});
    ASSERT_TRUE(session.StartSelection({"/object"}, "Object"));
    Xdo({"mousemove 401 401", "key Tab", "mousemove 1000 775", "click 1"});
    const std::string png = session.Picture(1);
    ASSERT_TRUE(WaitForFile(png, 20000, 300));
    EXPECT_EQ("1600 1200", Size(png));
    const std::vector<Point> points = {{400, 400, 0}, {300, 300, 0}, {599, 499, 0}, {1000, 775, 255}, {10, 10, 255}, {600, 500, 255}};
    EXPECT_EQ(ExpectedAlphas(points), Alphas(png, points));
}

// A pop-up menu of another program, open before the selection starts, is outlined and
// captured from the rectangle recorded before the freeze. (Wine keeps the other program's
// menu open until the first click, which closes it; Windows closes it when the selection
// takes the foreground.)
TEST(ObjectSelectionEndToEnd, PopupMenuOpenBeforeTheFreezeIsCaptured) {
    SelectionSession session("object-menu", "");
    ASSERT_NE("", session.StartFixture({WinBuildPath("geometry_fixture.exe"), "app", "200", "150", "300", "200", "menu"},
                                       "Geometry Main"));
    std::string menu;
    WaitUntil(
        [&] {
            const ProcessResult found = session.Tool({"find", "#32768", "-"});
            menu = found.exitCode == 0 ? found.output : std::string();
            return !menu.empty();
        },
        10000);
    ASSERT_NE("", menu) << "the fixture's menu did not open";
    const Box box = WindowBox(session.Tool({"info", menu}).output);
    ASSERT_GT(box.right - box.left, 10);
    const int x = (box.left + box.right) / 2;
    const int y = (box.top + box.bottom) / 2;
    Xdo({"mousemove " + std::to_string(x) + " " + std::to_string(y)});
    ASSERT_TRUE(session.StartSelection({"/object"}, "Object"));
    Xdo({"click 1", "mousemove " + std::to_string(x + 1) + " " + std::to_string(y + 1),
         "mousemove " + std::to_string(x) + " " + std::to_string(y), "click 1"});
    const std::string png = session.Picture(1);
    ASSERT_TRUE(WaitForFile(png, 20000, 300));
    EXPECT_EQ(std::to_string(box.right - box.left) + " " + std::to_string(box.bottom - box.top), Size(png));
}

}  // namespace
