// External tools as a user meets them: a tool program receives the saved picture's quoted
// path, a second run hands over the same file without saving again, a save-only tool saves
// every time, tool commands beyond the list do nothing and the tenth tool runs, a script
// never gets a path its command interpreter would rewrite, and the Customize Tools and
// External Tool dialogs change the list that the settings file keeps. The tool commands are
// sent as the menus and accelerators send them (WM_COMMAND 20602 + n).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "wine_session.h"

namespace {

constexpr unsigned kBaseFlags = 0x347D1000;  // no capture at start, no automatic saving
constexpr unsigned kNoPrompt = 0x40000000;    // the tool's "Do not prompt for file name"
constexpr unsigned kMinimizeAfterRun = 0x80000000;
constexpr char kMainCommand[] = "0x0111";     // WM_COMMAND
constexpr char kStatusLine[] = "1098";
// The dialogs' controls (resources/tools_ids.h).
constexpr char kToolsList[] = "3401";
constexpr char kToolsNew[] = "3402";
constexpr char kToolsEdit[] = "3403";
constexpr char kToolsRemove[] = "3404";
constexpr char kToolsMoveUp[] = "3405";
constexpr char kToolTitle[] = "3504";
constexpr char kToolCommand[] = "3506";
constexpr char kToolBrowse[] = "3507";
constexpr char kToolParameters[] = "3509";
constexpr char kOk[] = "1";
constexpr char kClose[] = "2";

std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:";
    for (char c : unixPath) path += c == '/' ? '\\' : c;
    return path;
}

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Listing(const std::string& folder) { return ShellOutput("ls -1 '" + folder + "' 2>&1"); }

struct ToolSpec {
    std::string title;
    std::string program;
    std::string parameters = "%IMGPATH%";
    std::string folder;
    std::string name = "sshot-%NUM%";
    unsigned flags = kNoPrompt;
    unsigned options = 0x80000055;
};

std::string Ini(const std::vector<ToolSpec>& tools, const std::string& extraGeneral = "") {
    std::string ini = "[General]\nVersion=300\nFlags=" + Hex(kBaseFlags) +
                      "\nEffects=0x00000000\nAutoFormat=3\nAutoName=sshot-%NUM%\n" + extraGeneral + "[Tools]\nCount=" +
                      std::to_string(tools.size()) + "\n";
    for (size_t i = 0; i < tools.size(); ++i) {
        const std::string n = std::to_string(i);
        const ToolSpec& t = tools[i];
        ini += "Title" + n + "=" + t.title + "\nExePath" + n + "=" + t.program + "\nParam" + n + "=" + t.parameters +
               "\nSaveDir" + n + "=" + t.folder + "\nSaveName" + n + "=" + t.name + "\nSaveFormat" + n +
               "=3\nSaveAlpha" + n + "=" + Hex(t.options) + "\nFlags" + n + "=" + Hex(t.flags) + "\n";
    }
    return ini;
}

// The instance's own folder, which holds its program folder.
std::string RootOf(const VistrelInstance& vistrel) {
    const std::string& program = vistrel.programDir();
    return program.substr(0, program.rfind('/'));
}

// A copy of the argument recorder in folder; it writes arguments.txt beside itself.
std::string InstallRecorder(const std::string& folder) {
    MakeDirectories(folder);
    WriteBytes(folder + "/record_arguments.exe", ReadAll(WinBuildPath("record_arguments.exe")));
    return folder + "/record_arguments.exe";
}

// Starts the instance with a full-screen capture and waits until the main window shows it.
std::string StartWithCapture(VistrelInstance& vistrel, bool virtualDesktop = false,
                             const std::string& mode = "/fullscreen") {
    if (!vistrel.Start({mode}, virtualDesktop)) return std::string();
    std::string main;
    WaitUntil([&] { return !(main = vistrel.MainWindow()).empty(); }, 20000);
    if (main.empty()) return main;
    WaitUntil([&] { return vistrel.Tool({"text", main, kStatusLine}).output.find(" x ") != std::string::npos; }, 20000);
    return main;
}

std::string ToolCommand(int index) { return std::to_string(20602 + index); }

TEST(Tools, ProgramGetsTheSavedPicturesQuotedPathThenTheSameFileWithoutSavingAgain) {
    VistrelInstance vistrel("tool-recorder");
    const std::string root = RootOf(vistrel);
    const std::string shots = root + "/my shots";
    MakeDirectories(shots);
    const std::string recorder = InstallRecorder(root + "/my tools");
    const std::string arguments = root + "/my tools/arguments.txt";
    vistrel.WriteIni(Ini({{"Recorder", WindowsPath(recorder), "/in %IMGPATH%", WindowsPath(shots)}}));
    const std::string main = StartWithCapture(vistrel);
    ASSERT_NE("", main);

    ASSERT_EQ(0, vistrel.Tool({"post", main, kMainCommand, ToolCommand(0), "0"}).exitCode);
    ASSERT_TRUE(WaitForFile(arguments, 30000)) << "the tool did not run; the folder holds: " << Listing(shots);
    std::vector<std::string> lines = Lines(ReadAll(arguments));
    const std::string picture = WindowsPath(shots + "/sshot-1.png");
    ASSERT_EQ(3u, lines.size()) << ReadAll(arguments);
    EXPECT_EQ("/in", lines[1]);
    EXPECT_EQ(picture, lines[2]) << "command line: " << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find("/in \"" + picture + "\"")) << "not quoted: " << lines[0];
    EXPECT_TRUE(FileExists(shots + "/sshot-1.png"));

    // The image has its file now: the tool gets it at once, nothing is written again.
    ASSERT_EQ(0, std::remove(arguments.c_str()));
    ASSERT_EQ(0, vistrel.Tool({"post", main, kMainCommand, ToolCommand(0), "0"}).exitCode);
    ASSERT_TRUE(WaitForFile(arguments, 30000)) << "the second run did not start the tool";
    lines = Lines(ReadAll(arguments));
    ASSERT_EQ(3u, lines.size()) << ReadAll(arguments);
    EXPECT_EQ(picture, lines[2]);
    EXPECT_FALSE(FileExists(shots + "/sshot-2.png")) << "saved again: " << Listing(shots);
    EXPECT_NE(0, vistrel.Tool({"dialog", "Save As", "500"}).exitCode) << "a dialog asked";
    EXPECT_EQ(0, vistrel.Stop());
    // A tool's save makes no settings of its own: the list is written back as it was.
    EXPECT_EQ("Recorder", IniValue(vistrel.ReadIni(), "Tools", "Title0"));
}

TEST(Tools, SaveOnlyToolSavesEveryTimeAndStartsNothing) {
    VistrelInstance vistrel("tool-save-only");
    const std::string shots = RootOf(vistrel) + "/shots";
    MakeDirectories(shots);
    vistrel.WriteIni(Ini({{"Save a copy", "", "%IMGPATH%", WindowsPath(shots), "copy-%NUM%"}}));
    const std::string main = StartWithCapture(vistrel);
    ASSERT_NE("", main);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(0, vistrel.Tool({"post", main, kMainCommand, ToolCommand(0), "0"}).exitCode);
        EXPECT_TRUE(WaitForFile(shots + "/copy-" + std::to_string(i) + ".png", 20000))
            << "run " << i << "; the folder holds: " << Listing(shots);
    }
    EXPECT_NE(0, vistrel.Tool({"dialog", "Vistrel", "300"}).exitCode) << "an error box appeared";
    EXPECT_NE(0, vistrel.Tool({"dialog", "Save As", "300"}).exitCode) << "the save dialog appeared";
    EXPECT_EQ("copy-1.png\ncopy-2.png\ncopy-3.png", Listing(shots));
    EXPECT_EQ(0, vistrel.Stop());
}

// Alt+3 sends command 20604; the accelerator table belongs to the command dispatch, so the
// command itself is sent here.
TEST(Tools, ThirdToolCommandWithTwoToolsDoesNothing) {
    VistrelInstance vistrel("tool-beyond");
    const std::string root = RootOf(vistrel);
    const std::string shots = root + "/shots";
    MakeDirectories(shots);
    const std::string first = InstallRecorder(root + "/first");
    const std::string second = InstallRecorder(root + "/second");
    vistrel.WriteIni(Ini({{"One", WindowsPath(first), "%IMGPATH%", WindowsPath(shots)},
                          {"Two", WindowsPath(second), "%IMGPATH%", WindowsPath(shots)}}));
    const std::string main = StartWithCapture(vistrel);
    ASSERT_NE("", main);
    ASSERT_EQ(0, vistrel.Tool({"post", main, kMainCommand, ToolCommand(2), "0"}).exitCode);
    usleep(2000000);
    EXPECT_EQ("", Listing(shots)) << "something was saved";
    EXPECT_FALSE(FileExists(root + "/first/arguments.txt"));
    EXPECT_FALSE(FileExists(root + "/second/arguments.txt"));
    EXPECT_NE(0, vistrel.Tool({"dialog", "Vistrel", "300"}).exitCode) << "an error box appeared";
    EXPECT_NE(0, vistrel.Tool({"dialog", "Save As", "300"}).exitCode) << "the save dialog appeared";

    // The second tool's command runs the second tool.
    ASSERT_EQ(0, vistrel.Tool({"post", main, kMainCommand, ToolCommand(1), "0"}).exitCode);
    EXPECT_TRUE(WaitForFile(root + "/second/arguments.txt", 30000));
    EXPECT_FALSE(FileExists(root + "/first/arguments.txt"));
    EXPECT_EQ(0, vistrel.Stop());
}

// Alt+0 sends command 20611: the tenth tool, which also asks for the main window to go.
TEST(Tools, TenthToolRuns) {
    VistrelInstance vistrel("tool-tenth");
    const std::string root = RootOf(vistrel);
    const std::string shots = root + "/shots";
    MakeDirectories(shots);
    std::vector<ToolSpec> tools;
    for (int i = 0; i < 9; ++i) tools.push_back({"Tool " + std::to_string(i + 1), "", "%IMGPATH%", WindowsPath(shots)});
    tools.push_back({"Tenth", WindowsPath(InstallRecorder(root + "/tenth")), "-t %IMGPATH%", WindowsPath(shots),
                     "sshot-%NUM%", kNoPrompt | kMinimizeAfterRun});
    vistrel.WriteIni(Ini(tools));
    const std::string main = StartWithCapture(vistrel);
    ASSERT_NE("", main);
    ASSERT_TRUE(WaitUntil([&] { return vistrel.Tool({"info", main}).output.rfind("1 0", 0) == 0; }, 10000))
        << "the main window is not shown";
    ASSERT_EQ(0, vistrel.Tool({"post", main, kMainCommand, ToolCommand(9), "0"}).exitCode);
    ASSERT_TRUE(WaitForFile(root + "/tenth/arguments.txt", 30000)) << "the folder holds: " << Listing(shots);
    const std::vector<std::string> lines = Lines(ReadAll(root + "/tenth/arguments.txt"));
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("-t", lines[1]);
    EXPECT_EQ(WindowsPath(shots + "/sshot-1.png"), lines[2]);
    // "Minimize Vistrel after command execution": the main window goes as its minimise does.
    EXPECT_TRUE(WaitUntil([&] { return vistrel.Tool({"info", main}).output.rfind("1 0", 0) != 0; }, 10000))
        << "the main window stayed: " << vistrel.Tool({"info", main}).output;
    EXPECT_EQ(0, vistrel.Stop());
}

// The picture is named after a window whose title holds the interpreter's special
// characters. The picture is saved; the script is refused with the error box and never runs.
TEST(Tools, ScriptNeverGetsAPathTheInterpreterWouldRewrite) {
    VistrelInstance vistrel("tool-script");
    const std::string root = RootOf(vistrel);
    const std::string shots = root + "/shots";
    const std::string scripts = root + "/scripts";
    MakeDirectories(shots);
    MakeDirectories(scripts);
    const std::string record = WindowsPath(root + "/script-ran.txt");
    WriteBytes(scripts + "/record.cmd", "@echo %* > \"" + record + "\"\r\n");
    const char kTitle[] = "50%PATH%!x^y";
    vistrel.WriteIni(Ini({{"Script", WindowsPath(scripts + "/record.cmd"), "%IMGPATH%", WindowsPath(shots), "%TITLE%"},
                          {"Plain copy", "", "%IMGPATH%", WindowsPath(shots), "plain-%NUM%"}}));

    WineProcess fixture;
    ASSERT_TRUE(fixture.Start({"explorer", "/desktop=" + vistrel.desktopName() + ",1600x1200",
                               WinBuildPath("geometry_fixture.exe"), "framed", "200", "150", "300", "200", "hold",
                               std::string("title=") + kTitle},
                              root + "/fixture.log"));
    const ProcessResult window = Vtool({"--desktop", vistrel.desktopName(), "wait", "GeometryFixture", kTitle, "20000"});
    ASSERT_EQ(0, window.exitCode) << "the fixture window did not appear";
    usleep(500000);
    const std::string main = StartWithCapture(vistrel, true, "/window");
    ASSERT_NE("", main);
    ASSERT_EQ(0, vistrel.Tool({"post", main, kMainCommand, ToolCommand(0), "0"}).exitCode);
    const ProcessResult box = vistrel.Tool({"dialog", "Vistrel", "20000"});
    ASSERT_EQ(0, box.exitCode) << "no error box; the folder holds: " << Listing(shots);
    const std::string text = vistrel.Tool({"dialog-text", box.output}).output;
    EXPECT_NE(std::string::npos, text.find("command interpreter")) << text;
    EXPECT_NE(std::string::npos, text.find(std::string(kTitle) + ".png")) << text;
    EXPECT_EQ(0, vistrel.Tool({"press", box.output, kOk}).exitCode);
    EXPECT_TRUE(FileExists(shots + "/" + kTitle + ".png")) << Listing(shots);
    usleep(1000000);
    EXPECT_FALSE(FileExists(root + "/script-ran.txt")) << ReadAll(root + "/script-ran.txt");

    // Once the picture has a plain name (the save-only tool gives it one), the script runs.
    ASSERT_EQ(0, vistrel.Tool({"post", main, kMainCommand, ToolCommand(1), "0"}).exitCode);
    ASSERT_TRUE(WaitForFile(shots + "/plain-1.png", 20000)) << Listing(shots);
    ASSERT_EQ(0, vistrel.Tool({"post", main, kMainCommand, ToolCommand(0), "0"}).exitCode);
    EXPECT_TRUE(WaitForFile(root + "/script-ran.txt", 30000)) << "the script did not run with a plain path";
    EXPECT_NE(std::string::npos, ReadAll(root + "/script-ran.txt").find(WindowsPath(shots + "/plain-1.png")))
        << ReadAll(root + "/script-ran.txt");
    vistrel.Stop();
    vistrel.Tool({"post", window.output, "0x0010", "0", "0"});
    fixture.Kill();
}

// A picture of a dialog as drawn, from its own X window (a picture of the whole screen
// shows Wine's windows here without their contents); true once it shows more than black.
bool Screenshot(const std::string& title, const std::string& path) {
    const std::string xwindow =
        ShellOutput("xwininfo -root -tree | grep '\"" + title + "\"' | head -n 1 | awk '{print $1}'");
    if (xwindow.empty()) return false;
    return WaitUntil(
        [&] {
            ShellOutput("xwd -id " + xwindow + " -silent | /usr/bin/convert xwd:- '" + path + "'");
            return ShellOutput("/usr/bin/convert '" + path + "' -format '%[fx:mean>0.2]' info:") == "1";
        },
        5000, 250);
}

// New (with the empty-title message first, then a program chosen with Browse), Move Up, Edit of a built-in tool under its
// localised title, Edit that renames the other built-in tool, Remove; then the settings file
// after /exit /wait. The language file gives the built-in tools other shown titles, so that a
// kept title and the stored one differ.
TEST(Tools, CustomizeRoundTripReadBackFromTheSettingsFile) {
    VistrelInstance vistrel("tool-customize");
    const std::string root = RootOf(vistrel);
    MakeDirectories(vistrel.programDir() + "/lang");
    WriteBytes(vistrel.programDir() + "/lang/Test.lng",
               Utf8ToUtf16Le("10001=\"350\"\n20650=\"Auf den Desktop\"\n20651=\"Mit Paint bearbeiten\"\n", true));
    const std::string recorder = InstallRecorder(root + "/tools");
    vistrel.WriteIni(Ini({{"Edit in Paint", "notepad", "%IMGPATH%", "C:\\", "sshot-%NUM%", 0x80000000},
                          {"Save to Desktop", "", "%IMGPATH%", "C:\\", "shot-%NUM%"},
                          {"No icon", WindowsPath(recorder), "%IMGPATH%", "C:\\"}},
                         "LangFile=Test\nAutoDir=C:\\\n"));
    ASSERT_TRUE(vistrel.Start({}, true));
    std::string main;
    ASSERT_TRUE(WaitUntil([&] { return !(main = vistrel.MainWindow()).empty(); }, 20000));
    const std::string shots = TempRoot() + "/../shots";
    MakeDirectories(shots);

    ASSERT_EQ(0, vistrel.Tool({"post", main, kMainCommand, "20601", "0"}).exitCode);
    const ProcessResult list = vistrel.Tool({"dialog", "Customize Tools", "20000"});
    ASSERT_EQ(0, list.exitCode) << "no Customize Tools dialog";
    const std::string dialog = list.output;

    // New: OK with no title is refused with the message, and the editor stays open.
    ASSERT_EQ(0, vistrel.Tool({"press", dialog, kToolsNew}).exitCode);
    ProcessResult editor = vistrel.Tool({"dialog", "External Tool", "20000"});
    ASSERT_EQ(0, editor.exitCode) << "no editor";
    ASSERT_EQ(0, vistrel.Tool({"press", editor.output, kOk}).exitCode);
    const ProcessResult box = vistrel.Tool({"dialog", "Vistrel", "10000"});
    ASSERT_EQ(0, box.exitCode) << "no message for the empty title";
    EXPECT_EQ("You must specify a name for external tool.", vistrel.Tool({"dialog-text", box.output}).output);
    ASSERT_EQ(0, vistrel.Tool({"press", box.output, kOk}).exitCode);
    ASSERT_EQ(0, vistrel.Tool({"gone", box.output, "5000"}).exitCode);
    EXPECT_EQ(0, vistrel.Tool({"dialog", "External Tool", "2000"}).exitCode) << "the editor closed";
    // Browse: the chosen program's version resource names the tool.
    ASSERT_EQ(0, vistrel.Tool({"press", editor.output, kToolBrowse}).exitCode);
    const std::string program = WindowsPath(vistrel.exePath());
    RunWine({"explorer", "/desktop=" + vistrel.desktopName() + ",1600x1200", WinBuildPath("save_dialog_fill.exe"), "Open",
             "20000", program});
    EXPECT_TRUE(WaitUntil([&] { return vistrel.Tool({"text", editor.output, kToolCommand}).output == program; }, 10000))
        << "command: " << vistrel.Tool({"text", editor.output, kToolCommand}).output;
    EXPECT_EQ("Vistrel Screenshot Studio", vistrel.Tool({"text", editor.output, kToolTitle}).output);
    vistrel.Tool({"set-text", editor.output, kToolTitle, "Fresh"});
    vistrel.Tool({"set-text", editor.output, kToolCommand, "C:\\fresh.exe"});
    vistrel.Tool({"set-text", editor.output, kToolParameters, "-x %IMGPATH%"});
    ASSERT_EQ(0, vistrel.Tool({"press", editor.output, kOk}).exitCode);
    ASSERT_EQ(0, vistrel.Tool({"gone", editor.output, "5000"}).exitCode);

    // Four rows now; the new one moves above "No icon".
    ASSERT_EQ(0, vistrel.Tool({"select", dialog, kToolsList, "3"}).exitCode);
    ASSERT_EQ(0, vistrel.Tool({"press", dialog, kToolsMoveUp}).exitCode);
    usleep(300000);
    EXPECT_TRUE(Screenshot("Customize Tools", shots + "/tools-customize.png"));

    // The Paint tool shows its localised title; left as it is, the tool stays the built-in one.
    ASSERT_EQ(0, vistrel.Tool({"select", dialog, kToolsList, "0"}).exitCode);
    ASSERT_EQ(0, vistrel.Tool({"press", dialog, kToolsEdit}).exitCode);
    editor = vistrel.Tool({"dialog", "External Tool", "20000"});
    ASSERT_EQ(0, editor.exitCode);
    EXPECT_EQ("Mit Paint bearbeiten", vistrel.Tool({"text", editor.output, kToolTitle}).output);
    vistrel.Tool({"set-text", editor.output, kToolParameters, "/p %IMGPATH%"});
    usleep(300000);
    EXPECT_TRUE(Screenshot("External Tool", shots + "/tools-editor.png"));
    ASSERT_EQ(0, vistrel.Tool({"press", editor.output, kOk}).exitCode);
    ASSERT_EQ(0, vistrel.Tool({"gone", editor.output, "5000"}).exitCode);

    // The desktop tool renamed: it loses its mark.
    ASSERT_EQ(0, vistrel.Tool({"select", dialog, kToolsList, "1"}).exitCode);
    ASSERT_EQ(0, vistrel.Tool({"press", dialog, kToolsEdit}).exitCode);
    editor = vistrel.Tool({"dialog", "External Tool", "20000"});
    ASSERT_EQ(0, editor.exitCode);
    EXPECT_EQ("Auf den Desktop", vistrel.Tool({"text", editor.output, kToolTitle}).output);
    vistrel.Tool({"set-text", editor.output, kToolTitle, "Desktop copy"});
    ASSERT_EQ(0, vistrel.Tool({"press", editor.output, kOk}).exitCode);
    ASSERT_EQ(0, vistrel.Tool({"gone", editor.output, "5000"}).exitCode);

    // "No icon" is the last row now; it goes.
    ASSERT_EQ(0, vistrel.Tool({"select", dialog, kToolsList, "3"}).exitCode);
    ASSERT_EQ(0, vistrel.Tool({"press", dialog, kToolsRemove}).exitCode);
    ASSERT_EQ(0, vistrel.Tool({"press", dialog, kClose}).exitCode);
    ASSERT_EQ(0, vistrel.Tool({"gone", dialog, "5000"}).exitCode);

    ASSERT_EQ(0, vistrel.Stop());
    const std::string ini = vistrel.ReadIni();
    const struct {
        const char* key;
        const char* value;
    } expected[] = {
        {"Count", "3"},
        {"Title0", "Edit in Paint"},   // the stored title, not the shown one
        {"ExePath0", "notepad"},
        {"Param0", "/p %IMGPATH%"},
        {"SaveAlpha0", "0xA0000055"},  // the Paint mark kept
        {"Flags0", "0x80000000"},
        {"Title1", "Desktop copy"},
        {"SaveAlpha1", "0x80000055"},  // the Desktop mark gone
        {"Title2", "Fresh"},
        {"ExePath2", "C:\\fresh.exe"},
        {"Param2", "-x %IMGPATH%"},
        {"SaveDir2", "C:\\"},
        {"SaveName2", "sshot-%NUM%"},
        {"SaveFormat2", "3"},
        {"Flags2", "0x40000000"},
    };
    for (const auto& e : expected) EXPECT_EQ(e.value, IniValue(ini, "Tools", e.key)) << e.key << "\n" << ini;
}

}  // namespace
