// Every effect at once on a real capture: the saved PNG has the size the status line predicts
// and keeps its transparency.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "wine_session.h"

namespace {

std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:";
    for (char c : unixPath) path += c == '/' ? '\\' : c;
    return path;
}

TEST(Effects, EveryEffectOnGivesThePredictedPicture) {
    VistrelInstance vistrel("all-effects");
    const std::string shots = vistrel.programDir() + "/shots";
    MakeDirectories(shots);
    // Shadow, contour, resize to 50 %, rotation, relative reflection and a text watermark at
    // the bottom right; automatic saving as PNG with transparency, no prompt.
    vistrel.WriteIni(
        "[General]\nVersion=300\nFlags=0x367D1000\nEffects=0x33110100\nScale=50\nStFlags=0x00002804\n"
        "StText=Vistrel e2e\nStTextColor=0x000000FF\nAutoFormat=3\nAutoFlags=0x01000055\nAutoName=effects-%NUM%\n"
        "AutoDir=" + WindowsPath(shots) + "\n");

    WineProcess fixture;
    ASSERT_TRUE(fixture.Start({WinBuildPath("fixture_window.exe"), "300", "200", "600", "400", "3366CC", "Content"},
                              vistrel.programDir() + "/../fixture.log"));
    ASSERT_EQ(0, Vtool({"wait", "VistrelTestFixture", "Content", "10000"}).exitCode);

    ASSERT_TRUE(vistrel.Start({"/fullscreen"}));
    const std::string png = shots + "/effects-1.png";
    const bool written = WaitForFile(png, 30000, 600);
    const std::string main = vistrel.MainWindow();
    const std::string predicted = main.empty() ? "" : vistrel.Tool({"text", main, "1098"}).output;
    vistrel.Stop();
    fixture.Kill();
    ASSERT_TRUE(written) << "no picture written";

    const std::string size = ShellOutput("/usr/bin/identify -format '%w x %h' '" + png + "'");
    EXPECT_EQ(predicted, "effects-1.png (" + size + ")") << "the status line names the saved file and its size";
    // Rotation opens up the corners: they are transparent in a picture saved with transparency.
    EXPECT_EQ("0 0", ShellOutput("/usr/bin/convert '" + png + "' -format '%[fx:int(255*p{0,0}.a)] %[fx:int(255*p{w-1,0}.a)]' info:"));
    // Keep a copy to look at.
    ShellOutput("cp '" + png + "' '" + TempRoot() + "/../all-effects.png'");
}

}  // namespace
