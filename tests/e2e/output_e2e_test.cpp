// What a user finds after a capture: the picture on disk under its templated name, on the
// clipboard where any X11 program can read it, the after-save command run with the file's
// path, and the save dialog when the folder is missing or a name is needed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "wine_session.h"

namespace {

// Flags without the capture at start (so only /fullscreen captures), with "Do not prompt for
// file name" as by default; the tests add AutoSave, AutoCopy and RunAfterSave.
constexpr unsigned kBaseFlags = 0x347D1000;
// This bit and the two below are clear in kBaseFlags, so OR-ing one in really switches it on:
// 0x347D1000 | 0x2000000 gives 0x367D1000.
constexpr unsigned kAutoSave = 0x2000000;
constexpr unsigned kAutoCopy = 0x1000000;
constexpr unsigned kRunAfterSave = 0x800;
// Expected size of a full-screen capture. The X screen the tests run on must have this size, or
// the comparisons fail.
constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1200;

// Drive Z: is the Unix root.
std::string WindowsPath(const std::string& unixPath) {
    // The path must be absolute: "/tmp/a" becomes "Z:\tmp\a", while a relative one would lack the
    // backslash after the drive.
    std::string path = "Z:";
    for (char c : unixPath) path += c == '/' ? '\\' : c;
    return path;
}

// extra lands after the last line, so it must hold complete "Key=value" lines with their own
// newline. The effects value is spelled with eight digits because the shadow test searches for
// exactly that text.
std::string Ini(unsigned flags, const std::string& autoDir, const std::string& extra = "") {
    return "[General]\nVersion=300\nFlags=" + Hex(flags) + "\nEffects=0x00000000\nAutoFormat=3\nAutoName=sshot-%NUM%\n" +
           "AutoDir=" + autoDir + "\n" + extra;
}

// True for a folder as well as a file, since just the success of stat counts.
bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, which
// the pollers treat as "not there yet".
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The caller makes sure that at + 3 is inside the string. Each byte goes through uint8_t first,
// because a plain char may be signed and 0x80 or more would then spill ones into the higher bytes.
// 00 00 06 40 gives 1600.
uint32_t BigEndian32(const std::string& bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 | static_cast<uint8_t>(bytes[at + 3]);
}
// The same for BMP fields, lowest byte first: 40 06 00 00 gives 1600.
uint32_t LittleEndian32(const std::string& bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

// Width and height from a PNG's header chunk, once the file is complete; 0 x 0 otherwise.
std::pair<int, int> PngSize(const std::string& path) {
    // Tries 50 times, 100 ms apart, so a file that never gets complete costs about five seconds
    // and then fails the caller's size check.
    for (int i = 0; i < 50; ++i) {
        const std::string bytes = ReadAll(path);
        // More than 24 bytes guarantees that both size fields can be read. "PNG" starts at 1,
        // after the 0x89 byte, and IEND is the type of the last chunk, so its presence tells a
        // finished file from a half-written one.
        if (bytes.size() > 24 && bytes.compare(1, 3, "PNG") == 0 && bytes.find("IEND") != std::string::npos) {
            // The 8-byte signature, the chunk's length and its type (4 bytes each) come first, so
            // the width is at 16 and the height at 20.
            return {static_cast<int>(BigEndian32(bytes, 16)), static_cast<int>(BigEndian32(bytes, 20))};
        }
        usleep(100000);
    }
    return {0, 0};
}

// The clipboard as an X11 program sees it: the image/bmp target, read with xclip.
std::string ClipboardBmp(const std::string& scratch) {
    const std::string out = scratch + "/clipboard.bmp";
    const std::string command = "timeout 10 xclip -selection clipboard -t image/bmp -o > '" + out + "' 2>/dev/null";
    // The shell creates the output file even when xclip fails, so the exit status decides. A
    // timeout or a missing image/bmp target gives an empty string, and the caller tries again.
    if (std::system(command.c_str()) != 0) return std::string();
    return ReadAll(out);
}

// Splits at newlines and drops the carriage return of Windows line ends: "a\r\nb\r\n" gives "a"
// and "b". Text after the last newline is left out.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The instance's own folder, which holds its program folder.
std::string RootOf(const VistrelInstance& vistrel) {
    const std::string& program = vistrel.programDir();
    return program.substr(0, program.rfind('/'));
}

constexpr char kMainCommand[] = "0x0111";  // WM_COMMAND
constexpr char kSaveCommand[] = "20303";
constexpr char kIncludeCursorCommand[] = "20441";

TEST(Output, AutoSaveWritesNumberedScreenshotsForEachCapture) {
    VistrelInstance vistrel("auto-save");
    const std::string shots = RootOf(vistrel) + "/shots";
    MakeDirectories(shots);
    vistrel.WriteIni(Ini(kBaseFlags | kAutoSave, WindowsPath(shots)));
    ASSERT_TRUE(vistrel.Start({"/fullscreen"}));
    ASSERT_NE("", vistrel.WaitForOwner());
    ASSERT_TRUE(WaitForFile(shots + "/sshot-1.png", 20000));
    EXPECT_EQ(std::make_pair(kScreenWidth, kScreenHeight), PngSize(shots + "/sshot-1.png"));

    // A second start hands its capture to the running instance, which saves the next number.
    EXPECT_EQ(0, vistrel.RunSecond({"/fullscreen"}).exitCode);
    // The name ending in 2 proves that the running instance counted on instead of overwriting
    // sshot-1.png.
    ASSERT_TRUE(WaitForFile(shots + "/sshot-2.png", 20000));
    EXPECT_EQ(std::make_pair(kScreenWidth, kScreenHeight), PngSize(shots + "/sshot-2.png"));
    EXPECT_EQ(0, vistrel.Stop());
}

TEST(Output, EffectMarginsMakeTheSavedPictureLarger) {
    VistrelInstance vistrel("auto-save-shadow");
    const std::string shots = RootOf(vistrel) + "/shots";
    MakeDirectories(shots);
    std::string ini = Ini(kBaseFlags | kAutoSave, WindowsPath(shots));
    // 18 is the length of "Effects=0x00000000". If Ini spelled the line differently, find would
    // return npos and replace would throw.
    ini.replace(ini.find("Effects=0x00000000"), 18, "Effects=0x00000100");  // the shadow
    vistrel.WriteIni(ini);
    ASSERT_TRUE(vistrel.Start({"/fullscreen"}));
    ASSERT_NE("", vistrel.WaitForOwner());
    ASSERT_TRUE(WaitForFile(shots + "/sshot-1.png", 30000));
    const std::pair<int, int> size = PngSize(shots + "/sshot-1.png");
    // The margin's exact width is left open. An unreadable file fails here too, because PngSize
    // then returns 0 x 0.
    EXPECT_GT(size.first, kScreenWidth);
    EXPECT_GT(size.second, kScreenHeight);
    EXPECT_EQ(0, vistrel.Stop());
}

TEST(Output, AutoCopyPutsTheScreenshotWhereX11ProgramsReadIt) {
    VistrelInstance vistrel("auto-copy");
    vistrel.WriteIni(Ini(kBaseFlags | kAutoCopy, WindowsPath(vistrel.programDir())));
    ASSERT_TRUE(vistrel.Start({"/fullscreen"}));
    ASSERT_NE("", vistrel.WaitForOwner());
    std::string bmp;
    for (int i = 0; i < 40; ++i) {
        bmp = ClipboardBmp(vistrel.programDir());
        // 54 bytes are the 14-byte file header and the 40-byte info header. The width at offset 18
        // makes the loop pass over a picture of another size that is still on the clipboard.
        if (bmp.size() > 54 && bmp.compare(0, 2, "BM") == 0 && LittleEndian32(bmp, 18) == kScreenWidth) break;
        usleep(250000);
    }
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ("BM", bmp.substr(0, 2));
    EXPECT_EQ(static_cast<uint32_t>(kScreenWidth), LittleEndian32(bmp, 18));
    EXPECT_EQ(static_cast<uint32_t>(kScreenHeight), LittleEndian32(bmp, 22));  // positive: bottom-up
    EXPECT_EQ(24, static_cast<uint8_t>(bmp[28]));                               // no alpha on the clipboard
    EXPECT_EQ(0, vistrel.Stop());
}

TEST(Output, MissingFolderShowsInvalidDirectoryThenTheDialog) {
    VistrelInstance vistrel("missing-folder");
    // This folder is deliberately not created, and its Windows spelling is what the error box must
    // quote.
    const std::string missing = WindowsPath(RootOf(vistrel) + "/no-such-folder");
    vistrel.WriteIni(Ini(kBaseFlags | kAutoSave, missing));
    ASSERT_TRUE(vistrel.Start({"/fullscreen"}));
    ASSERT_NE("", vistrel.WaitForOwner());
    const ProcessResult box = vistrel.Tool({"dialog", "Vistrel", "20000"});
    ASSERT_EQ(0, box.exitCode) << "no error box";
    const std::string text = vistrel.Tool({"dialog-text", box.output}).output;
    EXPECT_NE(std::string::npos, text.find("Invalid directory:")) << text;
    EXPECT_NE(std::string::npos, text.find(missing)) << text;
    // Button 1 is IDOK. The box has to be dismissed before the save dialog can be filled in.
    EXPECT_EQ(0, vistrel.Tool({"press", box.output, "1"}).exitCode);

    // Then the dialog asks; what is typed there is saved in the automatic format.
    const std::string chosen = RootOf(vistrel) + "/chosen";
    const ProcessResult filled = RunWine({WinBuildPath("save_dialog_fill.exe"), "Save As", "20000", WindowsPath(chosen)});
    EXPECT_EQ(0, filled.exitCode) << filled.output;
    EXPECT_TRUE(WaitForFile(chosen + ".png", 20000));
    EXPECT_EQ(std::make_pair(kScreenWidth, kScreenHeight), PngSize(chosen + ".png"));
    EXPECT_EQ(0, vistrel.Stop());
}

TEST(Output, SaveTwiceAfterAChangeWritesTheSameFileWithoutAsking) {
    VistrelInstance vistrel("save-twice");
    // Without AutoSave nothing is written by the capture itself, so a file can come only from the
    // save command.
    vistrel.WriteIni(Ini(kBaseFlags, WindowsPath(vistrel.programDir())));
    ASSERT_TRUE(vistrel.Start({"/fullscreen"}));
    ASSERT_NE("", vistrel.WaitForOwner());
    std::string main;
    for (int i = 0; i < 50 && main.empty(); ++i) {
        main = vistrel.MainWindow();
        if (main.empty()) usleep(100000);
    }
    ASSERT_NE("", main);
    usleep(500000);  // the capture lands first

    // The first "&Save" has no file yet and asks.
    const std::string saved = RootOf(vistrel) + "/saved";
    // The post has to return while the dialog is open, because the next step fills it in.
    EXPECT_EQ(0, vistrel.Tool({"post", main, kMainCommand, kSaveCommand, "0"}).exitCode);
    const ProcessResult filled = RunWine({WinBuildPath("save_dialog_fill.exe"), "Save As", "20000", WindowsPath(saved)});
    ASSERT_EQ(0, filled.exitCode) << filled.output;
    ASSERT_TRUE(WaitForFile(saved + ".png", 20000));
    // PngSize waits for the complete picture, so the first save is finished before its file is
    // removed below.
    ASSERT_GT(PngSize(saved + ".png").first, 0);

    // A change, then "&Save" again: the same file, no question.
    ASSERT_EQ(0, std::remove((saved + ".png").c_str()));
    EXPECT_EQ(0, vistrel.Tool({"post", main, kMainCommand, kIncludeCursorCommand, "0"}).exitCode);
    EXPECT_EQ(0, vistrel.Tool({"post", main, kMainCommand, kSaveCommand, "0"}).exitCode);
    EXPECT_TRUE(WaitForFile(saved + ".png", 20000));
    // A failing exit code is the wanted result here: no "Save As" window turned up within 1.5
    // seconds.
    EXPECT_NE(0, vistrel.Tool({"dialog", "Save As", "1500"}).exitCode) << "a dialog asked again";
    EXPECT_EQ(0, vistrel.Stop());
}

TEST(Output, AfterSaveCommandGetsTheSavedPathWithSpaces) {
    VistrelInstance vistrel("run-after-save");
    const std::string root = RootOf(vistrel);
    const std::string shots = root + "/my shots";
    const std::string tools = root + "/my tools";
    MakeDirectories(shots);
    MakeDirectories(tools);
    // The program is copied into a folder with a space, so that its own path is tested as well as
    // the picture's.
    WriteBytes(tools + "/record_arguments.exe", ReadAll(WinBuildPath("record_arguments.exe")));
    // The program's path is quoted but %IMGPATH% is not, so the picture's path must still arrive
    // as one argument despite the space in "my shots".
    const std::string command = "\"" + WindowsPath(tools + "/record_arguments.exe") + "\" /in %IMGPATH%";
    vistrel.WriteIni(Ini(kBaseFlags | kAutoSave | kRunAfterSave, WindowsPath(shots), "RunOnSave=" + command + "\n"));
    ASSERT_TRUE(vistrel.Start({"/fullscreen"}));
    ASSERT_NE("", vistrel.WaitForOwner());
    ASSERT_TRUE(WaitForFile(tools + "/arguments.txt", 30000));
    const std::vector<std::string> lines = Lines(ReadAll(tools + "/arguments.txt"));
    // The lines are the whole command line, "/in" and the path. A path split at its space would
    // give a fourth line.
    ASSERT_EQ(3u, lines.size()) << ReadAll(tools + "/arguments.txt");
    EXPECT_EQ("/in", lines[1]);
    EXPECT_EQ(WindowsPath(shots + "/sshot-1.png"), lines[2]) << "command line: " << lines[0];
    EXPECT_TRUE(FileExists(shots + "/sshot-1.png"));
    EXPECT_EQ(0, vistrel.Stop());
}

}  // namespace
