// Names that window titles and templates make when they are hostile: a window titled like the
// console's devices, and templates whose names outgrow what a file system or a path can hold.
// Each capture is saved automatically without a prompt; the file must be there under the name
// the template gives after its cut, never the save dialog or an error box instead.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "wine_session.h"

namespace {

// No capture at start, automatic saving without a prompt, PNG, no effects.
constexpr char kFlags[] = "0x367D1000";

std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:";
    for (char c : unixPath) path += c == '/' ? '\\' : c;
    return path;
}

bool WaitForFile(const std::string& path, int milliseconds) {
    struct stat info;
    for (int waited = 0; waited < milliseconds; waited += 100) {
        if (stat(path.c_str(), &info) == 0 && info.st_size > 0) {
            usleep(300000);  // let the encoder finish the file
            return true;
        }
        usleep(100000);
    }
    return false;
}

// A drive letter of the test's prefix standing for folder, so that a save goes to a drive's
// root and the name alone meets its limit; removed again with this object.
class DriveLetter {
public:
    explicit DriveLetter(const std::string& folder) {
        const char* prefix = std::getenv("WINEPREFIX");
        if (!prefix || !*prefix) return;
        for (char letter = 'r'; letter <= 'y'; ++letter) {
            const std::string link = std::string(prefix) + "/dosdevices/" + letter + ":";
            if (symlink(folder.c_str(), link.c_str()) == 0) {
                link_ = link;
                root_ = std::string(1, static_cast<char>(letter - 'a' + 'A')) + ":\\";
                return;
            }
        }
    }
    ~DriveLetter() {
        if (!link_.empty()) unlink(link_.c_str());
    }
    const std::string& root() const { return root_; }  // "S:\", or "" when none was free

private:
    std::string link_;
    std::string root_;
};

struct NameCase {
    const char* name;
    const char* title;   // the captured window's title; null: a full-screen capture
    std::string autoName;
    bool driveRoot;      // saved to a drive's root instead of a deep folder
    // The expected name from the room the folder leaves (259 characters for the whole path).
    std::string (*expected)(size_t room);
};

const std::string kTitle63 = std::string(62, 'e') + "f";  // a capture keeps 63 characters of a title
const std::string kFiveTitles = "%TITLE%%TITLE%%TITLE%%TITLE%%TITLE% %NUM%";

// What the cut keeps of literal text followed by the counter 1 and ".png" in `room`.
std::string CutName(const std::string& literal, size_t room) {
    const size_t length = std::min<size_t>(255, room);
    if (literal.size() + 5 <= length) return literal + "1.png";
    return literal.substr(0, length - 5) + "1.png";
}

const NameCase kCases[] = {
    {"console-output", "CONOUT$", "%TITLE%", false, [](size_t) { return std::string("CONOUT$_.png"); }},
    {"console-input-with-extension", "Conin$.txt", "%TITLE%", false,
     [](size_t) { return std::string("Conin$_.png"); }},
    {"five-titles-on-a-drive-root", kTitle63.c_str(), kFiveTitles, true,
     [](size_t room) { return CutName(kTitle63 + kTitle63 + kTitle63 + kTitle63 + kTitle63 + " ", room); }},
    {"five-titles-in-a-deep-folder", kTitle63.c_str(), kFiveTitles, false,
     [](size_t room) { return CutName(kTitle63 + kTitle63 + kTitle63 + kTitle63 + kTitle63 + " ", room); }},
    {"long-literal-template", nullptr, std::string(300, 'L') + "-%NUM%", true,
     [](size_t room) { return CutName(std::string(300, 'L') + "-", room); }},
};

TEST(FileNames, HostileTitlesAndLongTemplatesStillSave) {
    for (const NameCase& c : kCases) {
        SCOPED_TRACE(c.name);
        VistrelInstance vistrel(std::string("names-") + c.name);
        const std::string shots = vistrel.programDir() + "/shots";
        MakeDirectories(shots);
        DriveLetter drive(shots);
        if (c.driveRoot) ASSERT_NE("", drive.root()) << "no free drive letter in the prefix";
        const std::string autoDir = c.driveRoot ? drive.root() : WindowsPath(shots);
        // The folder and its separator come before the name in the path the save opens.
        const size_t prefix = autoDir.size() + (autoDir.back() == '\\' ? 0 : 1);
        const std::string expected = c.expected(259 - prefix);
        ASSERT_LE(expected.size(), 255u);
        vistrel.WriteIni(std::string("[General]\nVersion=300\nFlags=") + kFlags +
                         "\nEffects=0x00000000\nAutoFormat=3\nAutoFlags=0x00000055\nAutoName=" + c.autoName +
                         "\nAutoDir=" + autoDir + "\n");

        WineProcess fixture;
        ProcessResult window;
        if (c.title) {
            ASSERT_TRUE(fixture.Start({"explorer", "/desktop=" + vistrel.desktopName() + ",1600x1200",
                                       WinBuildPath("geometry_fixture.exe"), "framed", "200", "150", "300", "200",
                                       "hold", std::string("title=") + c.title},
                                      vistrel.programDir() + "/../fixture.log"));
            window = Vtool({"--desktop", vistrel.desktopName(), "wait", "GeometryFixture", c.title, "20000"});
            ASSERT_EQ(0, window.exitCode) << "the fixture window did not appear";
            usleep(500000);  // frames drawn, foreground settled
        }
        ASSERT_TRUE(vistrel.Start({c.title ? "/window" : "/fullscreen"}, true));
        const bool written = WaitForFile(shots + "/" + expected, 20000);
        // An error box has the program's name as its caption; the dialog is "Save As".
        const ProcessResult box = vistrel.Tool({"dialog", "Vistrel", "300"});
        const ProcessResult dialog = vistrel.Tool({"dialog", "Save As", "300"});
        const std::string boxText = box.exitCode == 0 ? vistrel.Tool({"dialog-text", box.output}).output : "";
        vistrel.Stop();
        if (c.title) {
            vistrel.Tool({"post", window.output, "0x0010", "0", "0"});
            fixture.Kill();
        }
        EXPECT_TRUE(written) << "no picture named " << expected << "; the folder holds: "
                             << ShellOutput("ls -1 '" + shots + "'");
        EXPECT_NE(0, box.exitCode) << "an error box: " << boxText;
        EXPECT_NE(0, dialog.exitCode) << "the save dialog asked instead of saving";
        if (written) {
            EXPECT_EQ("PNG", ShellOutput("/usr/bin/identify -format '%m' '" + shots + "/" + expected + "'"));
        }
    }
}

}  // namespace
