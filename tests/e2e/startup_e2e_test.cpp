// Start-up, single-instance forwarding and exit, driven from outside as a user's second start
// or the system would.
#include <gtest/gtest.h>

#include "wine_session.h"

namespace {

constexpr char kOwnerClass[] = "_Kq37__Vistrel_OwnerWnd_";

TEST(Startup, ExitWithoutRunningInstanceEndsAtOnce) {
    VistrelInstance vistrel("exit-alone");
    const ProcessResult result = vistrel.RunSecond({"/x"});
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(0, result.exitCode) << result.output;
    EXPECT_EQ("", vistrel.ReadIni()) << "an exit request without an instance writes nothing";
}

TEST(Startup, ExitWaitSavesSettingsAndEndsTheRunningInstance) {
    VistrelInstance vistrel("exit-wait");
    ASSERT_TRUE(vistrel.Start());
    ASSERT_NE("", vistrel.WaitForOwner());

    // Hostile forwarded sizes are kept in a range the region capture can compute with.
    EXPECT_EQ(0, vistrel.RunSecond({"/fixed-size", "2147483647", "2147483647", "/wait"}).exitCode);
    const ProcessResult second = vistrel.RunSecond({"/exit", "/wait"});
    EXPECT_EQ(0, second.exitCode) << second.output;
    EXPECT_EQ(0, vistrel.WaitForExit(15000));

    const std::string ini = vistrel.ReadIni();
    EXPECT_EQ("300", IniValue(ini, "General", "Version"));
    EXPECT_EQ("0x747D1000", IniValue(ini, "General", "Flags"));
    EXPECT_EQ("65535", IniValue(ini, "General", "RcSizeX"));
    EXPECT_EQ("0x40000000", IniValue(ini, "General", "RcFlags"));
    EXPECT_EQ("1", IniValue(ini, "Tools", "Count"));
    EXPECT_EQ("Edit in Paint", IniValue(ini, "Tools", "Title0"));
}

TEST(Startup, SecondStartBringsTheFirstToTheForeground) {
    VistrelInstance vistrel("foreground");
    ASSERT_TRUE(vistrel.Start());
    ASSERT_NE("", vistrel.WaitForOwner());
    const std::string main = vistrel.MainWindow();
    ASSERT_NE("", main);

    // Another program takes the foreground and the main window goes away.
    WineProcess fixture;
    ASSERT_TRUE(fixture.Start({WinBuildPath("fixture_window.exe"), "100", "100", "300", "200", "FF0000", "Other app"},
                              TempRoot() + "/fixture.log"));
    const ProcessResult other = Vtool({"wait", "VistrelTestFixture", "Other app", "10000"});
    ASSERT_EQ(0, other.exitCode);
    EXPECT_EQ(0, Vtool({"post", main, "0x0112", "0xF020", "0"}).exitCode);  // minimise
    for (int i = 0; i < 50 && Vtool({"foreground"}).output == main; ++i) usleep(100000);

    const ProcessResult second = vistrel.RunSecond({});
    EXPECT_EQ(0, second.exitCode) << second.output;
    std::string foreground;
    for (int i = 0; i < 50; ++i) {
        foreground = Vtool({"foreground"}).output;
        if (foreground == main) break;
        usleep(100000);
    }
    EXPECT_EQ(main, foreground);
    EXPECT_EQ("1 0", Vtool({"info", main}).output.substr(0, 3)) << "visible and not minimised";
    fixture.Kill();
    EXPECT_EQ(0, vistrel.Stop());
}

TEST(Startup, NoCheckRunStartsASecondInstance) {
    VistrelInstance first("nocheckrun-1");
    VistrelInstance second("nocheckrun-2");
    // The first holds the global hotkeys; the second's warning about them (a modal dialog)
    // is switched off, the other settings are the defaults.
    second.WriteIni("[General]\nVersion=300\nFlags=0x747D1400\n");
    ASSERT_TRUE(first.Start());
    ASSERT_NE("", first.WaitForOwner());
    ASSERT_TRUE(second.Start({"/nocheckrun", "/m"}));
    std::string count;
    for (int i = 0; i < 100; ++i) {
        count = Vtool({"count", kOwnerClass, "Vistrel"}).output;
        if (count == "2") break;
        usleep(100000);
    }
    EXPECT_EQ("2", count);
    EXPECT_TRUE(first.Running());
    // Each exit request reaches whichever owner window is found first.
    EXPECT_EQ(0, first.RunSecond({"/exit", "/wait"}).exitCode);
    EXPECT_EQ(0, first.RunSecond({"/exit", "/wait"}).exitCode);
    EXPECT_EQ(0, first.WaitForExit(15000));
    EXPECT_EQ(0, second.WaitForExit(15000));
}

TEST(Startup, UnsupportedSystemShowsTheErrorAndEndsWithOne) {
    // Wine reports NT 4.0 to this one exe name only, so other tests are not affected.
    ASSERT_EQ(0, RunWine({"reg", "add", "HKCU\\Software\\Wine\\AppDefaults\\VistrelNT4.exe", "/v", "Version", "/d",
                          "nt40", "/f"})
                     .exitCode);
    VistrelInstance vistrel("nt40", "VistrelNT4.exe");
    ASSERT_TRUE(vistrel.Start());
    const ProcessResult box = Vtool({"dialog", "Vistrel", "20000"});
    ASSERT_EQ(0, box.exitCode) << "no error box";
    EXPECT_EQ("This program requires features present in Windows 2000/XP.", Vtool({"dialog-text", box.output}).output);
    EXPECT_EQ(0, Vtool({"press", box.output, "1"}).exitCode);  // the box's only button
    EXPECT_EQ(1, vistrel.WaitForExit(15000));
    EXPECT_EQ("", vistrel.ReadIni());

    VistrelInstance anyway("nt40-nocheckver", "VistrelNT4.exe");
    ASSERT_TRUE(anyway.Start({"/nocheckver", "/m"}));
    EXPECT_NE("", anyway.WaitForOwner());
    EXPECT_EQ(0, anyway.Stop());
}

}  // namespace

namespace {

TEST(Startup, RunsInsideWinesVirtualDesktop) {
    VistrelInstance vistrel("virtual-desktop");
    ASSERT_TRUE(vistrel.Start({"/m"}, true));
    EXPECT_NE("", vistrel.WaitForOwner());
    const std::string main = vistrel.MainWindow();
    ASSERT_NE("", main);
    vistrel.RunSecond({"/exit", "/wait"});
    EXPECT_EQ(0, vistrel.Tool({"gone", main, "15000"}).exitCode) << "the exit request reached the instance";
    vistrel.Stop();
}

}  // namespace
