// The capture taken while the program starts lands in the current image; the main window's
// status line shows the size of the picture it would give.
#include <gtest/gtest.h>

#include "wine_session.h"

namespace {

constexpr char kStatusLine[] = "1098";
constexpr char kNoCaptureAtStart[] = "[General]\nVersion=300\nFlags=0x347D1000\nEffects=0x00000000\n";

std::string StatusOf(VistrelInstance& vistrel) {
    const std::string main = vistrel.MainWindow();
    if (main.empty()) return "<no main window>";
    return vistrel.Tool({"text", main, kStatusLine}).output;
}

struct StartCase {
    const char* name;
    const char* ini;  // null: no settings file (first run)
    std::vector<std::string> arguments;
    const char* status;
};

TEST(StartupCapture, StartOptionsAndCaptureAtStart) {
    const StartCase cases[] = {
        // CaptureAtStart is on by default, and so is the shadow, whose margins the status line
        // counts in the output size.
        {"first-run", nullptr, {}, "1628 x 1228"},
        {"fullscreen", kNoCaptureAtStart, {"/fullscreen"}, "1600 x 1200"},
        {"no-capture", kNoCaptureAtStart, {}, ""},
        {"minimized", nullptr, {"/m"}, ""},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        VistrelInstance vistrel(std::string("capture-") + c.name);
        if (c.ini) vistrel.WriteIni(c.ini);
        ASSERT_TRUE(vistrel.Start(c.arguments));
        ASSERT_NE("", vistrel.WaitForOwner());
        EXPECT_EQ(c.status, StatusOf(vistrel));
        EXPECT_EQ(0, vistrel.Stop());
    }
}

TEST(StartupCapture, ForwardedModeCapturesInTheRunningInstance) {
    VistrelInstance vistrel("capture-forwarded");
    vistrel.WriteIni(kNoCaptureAtStart);
    ASSERT_TRUE(vistrel.Start({"/m"}));
    ASSERT_NE("", vistrel.WaitForOwner());
    EXPECT_EQ("", StatusOf(vistrel));
    EXPECT_EQ(0, vistrel.RunSecond({"/fullscreen"}).exitCode);
    std::string status;
    WaitUntil([&] { return (status = StatusOf(vistrel)) == "1600 x 1200"; }, 5000);
    EXPECT_EQ("1600 x 1200", status);
    EXPECT_EQ(0, vistrel.Stop());
}

}  // namespace
