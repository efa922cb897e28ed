// The about box of the real program on Wine's virtual desktop (which draws frames): opened by
// its command over the main window, its texts read back, a picture of it kept to look at,
// closed with OK.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "wine_session.h"

namespace {

constexpr char kCommand[] = "0x0111";  // WM_COMMAND
constexpr char kAbout[] = "20555";

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

bool ReadRect(const std::string& info, Rect& rect) {
    int visible = 0, iconic = 0;
    return std::sscanf(info.c_str(), "%d %d %d %d %d %d", &visible, &iconic, &rect.left, &rect.top, &rect.right,
                       &rect.bottom) == 6 &&
           visible == 1;
}

TEST(AboutBoxE2e, OpensCentredOverTheMainWindowAndClosesWithOk) {
    VistrelInstance vistrel("about");
    vistrel.WriteIni("[General]\nVersion=300\nFlags=0x347D1000\n");
    ASSERT_TRUE(vistrel.Start({}, true));
    ASSERT_NE("", vistrel.WaitForOwner());
    std::string main;
    WaitUntil([&] { return !(main = vistrel.MainWindow()).empty(); }, 20000, 200);
    ASSERT_NE("", main);
    Rect mainRect;
    ASSERT_TRUE(WaitUntil([&] { return ReadRect(vistrel.Tool({"info", main}).output, mainRect); }, 10000, 200));

    ASSERT_EQ(0, vistrel.Tool({"post", main, kCommand, kAbout, "0"}).exitCode);
    const ProcessResult dialog = vistrel.Tool({"dialog", "About Vistrel", "15000"});
    ASSERT_EQ(0, dialog.exitCode) << "no about box";
    const std::string texts = vistrel.Tool({"dialog-text", dialog.output}).output;
    for (const char* text : {"Vistrel v3.5.5 - Mar  1 2011 ", "www.quorvan.com", "support@quorvan.com", "Check for Updates"}) {
        EXPECT_NE(std::string::npos, texts.find(text)) << "missing \"" << text << "\" in:\n" << texts;
    }
    EXPECT_EQ("OK", vistrel.Tool({"text", dialog.output, "1"}).output);
    Rect box;
    ASSERT_TRUE(ReadRect(vistrel.Tool({"info", dialog.output}).output, box));
    EXPECT_NEAR((mainRect.left + mainRect.right) / 2, (box.left + box.right) / 2, 2) << "centred over the main window";
    EXPECT_NEAR((mainRect.top + mainRect.bottom) / 2, (box.top + box.bottom) / 2, 2);

    // A picture of the box as drawn, to look at. Read from the box's own X window: a picture of
    // the whole screen shows Wine's windows here without their contents.
    const std::string picture = TempRoot() + "/../about-box.png";
    const std::string xwindow = ShellOutput("xwininfo -root -tree | grep '\"About Vistrel\"' | head -n 1 | awk '{print $1}'");
    EXPECT_NE("", xwindow) << "no X window for the box";
    if (!xwindow.empty()) {
        EXPECT_TRUE(WaitUntil(
            [&] {
                ShellOutput("xwd -id " + xwindow + " -silent | /usr/bin/convert xwd:- '" + picture + "'");
                return ShellOutput("/usr/bin/convert '" + picture + "' -format '%[fx:mean>0.2]' info:") == "1";
            },
            5000, 250))
            << "the about box shows no picture";
    }

    EXPECT_EQ(0, vistrel.Tool({"press", dialog.output, "1"}).exitCode);
    EXPECT_EQ(0, vistrel.Tool({"gone", dialog.output, "10000"}).exitCode) << "OK closes it";
    EXPECT_TRUE(vistrel.Running());
    EXPECT_EQ(0, vistrel.Stop());
}

}  // namespace
