// Language files as a user installs them: lang\<name>.lng beside the exe, chosen by LangFile.
#include <gtest/gtest.h>

#include "wine_session.h"

namespace {

constexpr char kNewSnapshotButton[] = "1000";

// The name goes without its extension both into the file name and into LangFile, so "Test" gives
// lang/Test.lng. The bytes are written as they come, which leaves the encoding to the caller. Call
// it before Start, so that the file and the ini are in place when the program starts.
void InstallLanguage(VistrelInstance& vistrel, const std::string& name, const std::string& bytes) {
    MakeDirectories(vistrel.programDir() + "/lang");
    WriteBytes(vistrel.programDir() + "/lang/" + name + ".lng", bytes);
    vistrel.WriteIni("[General]\nLangFile=" + name + "\nVersion=300\nFlags=0x347D1000\n");
}

// The start-up error box is answered, and the program then runs with the built-in texts.
void ExpectLoadFailureAndEnglish(VistrelInstance& vistrel) {
    const ProcessResult box = Vtool({"dialog", "Vistrel", "20000"});
    // A failed ASSERT here leaves only this helper; the calling test still goes on to its own Stop
    // and ini checks.
    ASSERT_EQ(0, box.exitCode) << "no error box";
    EXPECT_EQ("Failed to load language file.", Vtool({"dialog-text", box.output}).output);
    EXPECT_EQ(0, Vtool({"press", box.output, "1"}).exitCode);
    const std::string main = vistrel.MainWindow();
    ASSERT_NE("", main);
    EXPECT_EQ("New Snapshot", Vtool({"text", main, kNewSnapshotButton}).output);
}

TEST(Language, TextsOfTheRunningWindowComeFromTheFile) {
    VistrelInstance vistrel("lang-ok");
    // The comment line and the spaces around the first equals sign are part of the test: both must
    // be accepted.
    InstallLanguage(vistrel, "Test",
                    Utf8ToUtf16Le("; Test language\n10001 = \"350\"\n20140=\"Neue Aufnahme\"\n", true));
    ASSERT_TRUE(vistrel.Start({"/m"}));
    const std::string main = vistrel.MainWindow();
    ASSERT_NE("", main);
    EXPECT_EQ("Neue Aufnahme", Vtool({"text", main, kNewSnapshotButton}).output);
    EXPECT_EQ("Close", Vtool({"text", main, "1002"}).output) << "texts the file lacks stay English";
    EXPECT_EQ(0, vistrel.Stop());
    // A language that loaded keeps its name in the ini, while the broken and the old file below
    // end with an empty value.
    EXPECT_EQ("Test", IniValue(vistrel.ReadIni(), "General", "LangFile"));
}

TEST(Language, ABrokenFileIsReportedAndTheProgramRunsInEnglish) {
    VistrelInstance vistrel("lang-broken");
    // Saved as UTF-8 without a byte-order mark: not a language file.
    InstallLanguage(vistrel, "Broken", "10001=\"300\"\n20140=\"Kaputt\"\n");
    ASSERT_TRUE(vistrel.Start({"/m"}));
    ExpectLoadFailureAndEnglish(vistrel);
    EXPECT_EQ(0, vistrel.Stop());
    EXPECT_EQ("", IniValue(vistrel.ReadIni(), "General", "LangFile"));
}

TEST(Language, AnOldFileAsksAndThenRunsInEnglish) {
    VistrelInstance vistrel("lang-old");
    // Encoded like the working file, so what differs is the 10001 value: 200 brings up the
    // question, where 350 loads silently.
    InstallLanguage(vistrel, "Old", Utf8ToUtf16Le("10001=\"200\"\n20140=\"Alt\"\n", true));
    ASSERT_TRUE(vistrel.Start({"/m"}));
    const ProcessResult box = Vtool({"dialog", "Vistrel", "20000"});
    ASSERT_EQ(0, box.exitCode) << "no question box";
    const std::string text = Vtool({"dialog-text", box.output}).output;
    // Position 0 means that the box text begins with this sentence.
    EXPECT_EQ(0u, text.find("The language file (Old.lng) does not support Vistrel v3.x!")) << text;
    EXPECT_NE(std::string::npos, text.find("Would you like to visit Quorvan Forums now?")) << text;
    EXPECT_EQ(0, Vtool({"press", box.output, "7"}).exitCode);  // No
    const std::string main = vistrel.MainWindow();
    ASSERT_NE("", main);
    EXPECT_EQ("New Snapshot", Vtool({"text", main, kNewSnapshotButton}).output);
    EXPECT_EQ(0, vistrel.Stop());
    EXPECT_EQ("", IniValue(vistrel.ReadIni(), "General", "LangFile"));
}

TEST(Language, ANameOutsideTheLanguageFolderIsAFailedLoad) {
    VistrelInstance vistrel("lang-path");
    MakeDirectories(vistrel.programDir() + "/lang");
    // The file is well formed and lies exactly where lang\..\Evil.lng leads, so neither a missing
    // file nor a wrong encoding can explain the failure.
    WriteBytes(vistrel.programDir() + "/Evil.lng", Utf8ToUtf16Le("10001=\"300\"\n20140=\"Evil\"\n", true));
    // Written by hand because InstallLanguage would put the file under lang.
    vistrel.WriteIni("[General]\nLangFile=..\\Evil\nVersion=300\nFlags=0x347D1000\n");
    ASSERT_TRUE(vistrel.Start({"/m"}));
    ExpectLoadFailureAndEnglish(vistrel);
    EXPECT_EQ(0, vistrel.Stop());
}

}  // namespace
