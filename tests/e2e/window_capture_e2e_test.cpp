// Window and Application capture as a user gets it: a program's windows on Wine's virtual
// desktop (which draws real frames), Vistrel started with /window or /application, automatic
// saving as PNG with transparency, and the file read back by ImageMagick.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "wine_session.h"

namespace {

// No capture at start, automatic saving without a prompt, PNG with transparency, no effects.
constexpr unsigned kFlags = 0x367D1000;
constexpr unsigned kUseCaptureSettings = 0x800000;

struct Point {
    int x, y, alpha;
};

struct WindowCase {
    const char* name;
    std::vector<std::string> fixture;  // geometry_fixture arguments
    const char* fixtureTitle;
    const char* mode;
    const char* captureSettings;       // extra INI lines, or "" for automatic detection
    int width, height;
    std::vector<Point> points;         // alpha expected at picture coordinates
};

std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:";
    for (char c : unixPath) path += c == '/' ? '\\' : c;
    return path;
}

std::string AlphaReport(const std::string& png, const std::vector<Point>& points) {
    std::string format;
    for (const Point& p : points) format += "%[fx:int(255*p{" + std::to_string(p.x) + "," + std::to_string(p.y) + "}.a+0.5)] ";
    return ShellOutput("/usr/bin/convert '" + png + "' -format '" + format + "' info:");
}

const WindowCase kCases[] = {
    {"framed", {"framed", "200", "150", "300", "200", "hold"}, "Geometry Framed", "/window", "", 300, 200,
     {{0, 0, 255}, {299, 0, 255}, {0, 199, 255}, {299, 199, 255}, {150, 100, 255}}},
    // The window region is an ellipse: the picture is its bounding box, transparent outside it.
    {"ellipse", {"ellipse", "200", "150", "300", "200", "hold"}, "Geometry Ellipse", "/window", "", 259, 179,
     {{0, 0, 0}, {258, 0, 0}, {0, 178, 0}, {258, 178, 0}, {115, 0, 0}, {116, 0, 255}, {142, 0, 255}, {143, 0, 0},
      {0, 89, 255}, {258, 89, 255}, {129, 89, 255}, {116, 178, 255}, {115, 178, 0}}},
    // Maximised: exactly the work area, never rounded.
    {"maximized", {"maximized", "hold"}, "Geometry Maximized", "/window", "", 1600, 1200,
     {{0, 0, 255}, {1599, 0, 255}, {0, 1199, 255}, {1599, 1199, 255}}},
    {"maximized-rounded", {"maximized", "hold"}, "Geometry Maximized", "/window",
     "FlagsCap=0x00000007\nFixRoundX=20\nFixRoundY=20\n", 1600, 1200,
     {{0, 0, 255}, {1599, 0, 255}, {0, 1199, 255}, {1599, 1199, 255}}},
    // A tool window is never rounded and never enlarged by the fix-size values.
    {"tool", {"tool", "200", "150", "300", "200", "hold"}, "Geometry Tool", "/window",
     "FlagsCap=0x00000007\nFixLeft=3\nFixTop=4\nFixRight=3\nFixBottom=4\nFixDlgLeft=3\nFixDlgTop=4\n"
     "FixDlgRight=3\nFixDlgBottom=4\nFixRoundX=20\nFixRoundY=20\n",
     300, 200, {{0, 0, 255}, {299, 0, 255}, {0, 199, 255}, {299, 199, 255}}},
    // "Rounded corners on top" rounds the top corners only.
    {"rounded-top", {"framed", "200", "150", "300", "200", "hold"}, "Geometry Framed", "/window",
     "FlagsCap=0x00000012\nFixRoundX=8\nFixRoundY=9\n", 300, 200,
     {{0, 0, 0}, {1, 0, 0}, {2, 0, 255}, {297, 0, 255}, {298, 0, 0}, {299, 0, 0}, {0, 3, 255}, {0, 199, 255},
      {299, 199, 255}, {0, 194, 255}}},
    // A main window with an owned dialog: both, with the gap between them transparent.
    {"application", {"app", "200", "150", "300", "200", "hold"}, "Geometry Main", "/application", "", 600, 220,
     {{10, 30, 255}, {590, 200, 255}, {330, 45, 0}, {599, 0, 0}}},
    // Partly beyond the screen edge: the picture stops at the virtual screen.
    {"beyond-edge", {"framed", "-100", "100", "300", "200", "hold"}, "Geometry Framed", "/window", "", 200, 200,
     {{0, 0, 255}, {199, 199, 255}}},
    {"beyond-edge-application", {"framed", "-100", "100", "300", "200", "hold"}, "Geometry Framed", "/application",
     "", 200, 200, {{0, 0, 255}, {199, 199, 255}}},
};

TEST(WindowCapture, TrueOutlinesSavedWithTransparency) {
    for (const WindowCase& c : kCases) {
        SCOPED_TRACE(c.name);
        VistrelInstance vistrel(std::string("outline-") + c.name);
        const std::string shots = vistrel.programDir() + "/shots";
        MakeDirectories(shots);
        const unsigned flags = kFlags | (*c.captureSettings ? kUseCaptureSettings : 0);
        vistrel.WriteIni("[General]\nVersion=300\nFlags=" + Hex(flags) +
                         "\nEffects=0x00000000\nAutoFormat=3\nAutoFlags=0x01000055\nAutoName=sshot-%NUM%\nAutoDir=" +
                         WindowsPath(shots) + "\n" + c.captureSettings);

        WineProcess fixture;
        std::vector<std::string> fixtureArguments{"explorer", "/desktop=" + vistrel.desktopName() + ",1600x1200",
                                                  WinBuildPath("geometry_fixture.exe")};
        fixtureArguments.insert(fixtureArguments.end(), c.fixture.begin(), c.fixture.end());
        ASSERT_TRUE(fixture.Start(fixtureArguments, vistrel.programDir() + "/../fixture.log"));
        const ProcessResult window = Vtool({"--desktop", vistrel.desktopName(), "wait", "-", c.fixtureTitle, "20000"});
        ASSERT_EQ(0, window.exitCode) << "the fixture window did not appear";
        usleep(500000);  // frames drawn, foreground settled

        ASSERT_TRUE(vistrel.Start({c.mode}, true));
        const std::string png = shots + "/sshot-1.png";
        const bool written = WaitForFile(png, 20000, 300);  // the encoder may still be writing
        vistrel.Stop();
        vistrel.Tool({"post", window.output, "0x0010", "0", "0"});
        fixture.Kill();
        ASSERT_TRUE(written) << "no picture written";

        EXPECT_EQ(std::to_string(c.width) + " " + std::to_string(c.height),
                  ShellOutput("/usr/bin/identify -format '%w %h' '" + png + "'"));
        std::string expected;
        for (const Point& p : c.points) expected += std::to_string(p.alpha) + " ";
        EXPECT_EQ(ShellOutput("printf '%s' '" + expected + "'"), AlphaReport(png, c.points));
    }
}

}  // namespace
