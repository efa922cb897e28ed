// The PNG files and the clipboard PNG of the real program, read by other programs: the X
// server's own screen dump compared pixel for pixel with a forwarded full-screen capture,
// pngcheck and ImageMagick on the transparent and the 8-bit file, and xclip reading the
// "PNG" that a window capture leaves on the clipboard beside the unchanged bitmap.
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

// No capture at start, no cursor, "Do not prompt for file name"; the tests add AutoSave,
// AutoCopy and StayMinimized.
constexpr unsigned kBaseFlags = 0x34751000;
constexpr unsigned kTrayIcon = 0x1000;  // "Always show Vistrel icon in notification area"
constexpr unsigned kAutoSave = 0x2000000;
constexpr unsigned kAutoCopy = 0x1000000;
constexpr unsigned kStayMinimized = 0x8000000;

std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:";
    for (char c : unixPath) path += c == '/' ? '\\' : c;
    return path;
}

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The file once it is there: our writer renames it into place only when it is complete, so it
// must end with its IEND chunk the moment it appears.
std::string WaitForPng(const std::string& path, int timeoutMs) {
    struct stat info;
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (stat(path.c_str(), &info) == 0) return ReadAll(path);
        usleep(50000);
    }
    return std::string();
}

bool EndsWithIend(const std::string& png) {
    static const char kIend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', '\xAE', 'B', '\x60', '\x82'};
    return png.size() > 12 && png.compare(png.size() - 12, 12, std::string(kIend, 12)) == 0;
}

// pngcheck's complaint, or "" when the file is sound.
std::string PngcheckErrors(const std::string& path) {
    const std::string verdict = ShellOutput("pngcheck -q '" + path + "' 2>&1; echo \"rc=$?\"");
    return verdict == "rc=0" ? std::string() : verdict;
}

std::string Identify(const std::string& path, const std::string& format) {
    return ShellOutput("/usr/bin/identify -format '" + format + "' '" + path + "' 2>&1");
}

// The X server's own picture of the screen, as PNG.
std::string ScreenDump(const std::string& path) {
    return ShellOutput("xwd -root -silent | /usr/bin/convert xwd:- '" + path + "' 2>&1; echo rc=$?");
}

std::string DifferentPixels(const std::string& a, const std::string& b) {
    return ShellOutput("/usr/bin/compare -metric AE '" + a + "' '" + b + "' null: 2>&1");
}

// Something to see on the screen: pictures in X windows of their own, still while the test
// runs. Closed again when the test ends.
class BusyScreen {
public:
    explicit BusyScreen(const std::string& folder) {
        const std::string photo = folder + "/photo.png", logo = folder + "/logo.png";
        ShellOutput("/usr/bin/convert -size 700x500 -seed 5 plasma:red-blue '" + photo + "'; /usr/bin/convert logo: '" +
                    logo + "'");
        Open({"/usr/bin/display", "-geometry", "+60+80", "-title", "vistrel-e2e-photo", photo}, "vistrel-e2e-photo");
        Open({"/usr/bin/display", "-geometry", "+820+400", "-title", "vistrel-e2e-logo", logo}, "vistrel-e2e-logo");
        usleep(700000);
    }
    ~BusyScreen() {
        for (pid_t pid : pids_) ShellOutput("kill " + std::to_string(pid) + " 2>/dev/null");
    }

private:
    void Open(const std::vector<std::string>& command, const std::string& title) {
        std::string line;
        for (const std::string& part : command) line += "'" + part + "' ";
        const std::string pid = ShellOutput(line + "</dev/null >/dev/null 2>&1 & echo $!");
        pids_.push_back(static_cast<pid_t>(std::atoi(pid.c_str())));
        ShellOutput("timeout 15 xdotool search --sync --name '^" + title + "$' >/dev/null 2>&1");
    }
    std::vector<pid_t> pids_;
};

// A forwarded /fullscreen of a running instance saves exactly what the X server shows.
TEST(Png, ForwardedFullScreenCaptureHoldsExactlyTheScreen) {
    VistrelInstance vistrel("png-fullscreen");
    const std::string root = vistrel.programDir() + "/..";
    const std::string shots = root + "/shots";
    MakeDirectories(shots);
    const BusyScreen busy(root);
    vistrel.WriteIni("[General]\nVersion=300\nFlags=" + Hex((kBaseFlags & ~kTrayIcon) | kAutoSave | kStayMinimized) +
                     "\nEffects=0x00000000\nAutoFormat=3\nAutoFlags=0x00000055\nAutoName=sshot-%NUM%\nAutoDir=" +
                     WindowsPath(shots) + "\n");
    ASSERT_TRUE(vistrel.Start({"/m"}));
    ASSERT_NE("", vistrel.WaitForOwner());
    // Started minimised the program shows its notification icon (on plain Xvfb Wine draws it
    // in a small window of its own) and takes it away while it captures. A first capture
    // leaves the program hidden without an icon ("Always show" is off), so that the screen
    // before the second capture is the one captured.
    EXPECT_EQ(0, vistrel.RunSecond({"/fullscreen"}).exitCode);
    ASSERT_FALSE(WaitForPng(shots + "/sshot-1.png", 20000).empty()) << "no first picture";
    usleep(1000000);
    ASSERT_EQ("rc=0", ScreenDump(root + "/before.png"));

    EXPECT_EQ(0, vistrel.RunSecond({"/fullscreen"}).exitCode);
    const std::string png = WaitForPng(shots + "/sshot-2.png", 20000);
    usleep(500000);
    ASSERT_EQ("rc=0", ScreenDump(root + "/after.png"));
    EXPECT_EQ(0, vistrel.Stop());

    ASSERT_FALSE(png.empty()) << "no picture written";
    EXPECT_TRUE(EndsWithIend(png)) << "the file appeared before it was complete";
    const std::string file = shots + "/sshot-2.png";
    EXPECT_EQ("", PngcheckErrors(file));
    EXPECT_EQ("1600 1200 2", Identify(file, "%w %h %[png:IHDR.color-type-orig]"));
    ASSERT_EQ("0", DifferentPixels(root + "/before.png", root + "/after.png")) << "the screen changed meanwhile";
    EXPECT_EQ("0", DifferentPixels(root + "/before.png", file));
}

struct WindowRun {
    std::string png;     // the saved file, or "" when none was asked for
    std::string bmp;     // xclip's image/bmp
    std::string clipboardPng;
    std::string targets;
};

// A window capture of the elliptic fixture window on a virtual desktop.
WindowRun CaptureEllipse(VistrelInstance& vistrel, unsigned flags, const std::string& extraIni, bool readClipboard) {
    WindowRun run;
    const std::string root = vistrel.programDir() + "/..";
    const std::string shots = root + "/shots";
    MakeDirectories(shots);
    vistrel.WriteIni("[General]\nVersion=300\nFlags=" + Hex(flags) + "\nEffects=0x00000000\nAutoFormat=3\n" +
                     "AutoName=sshot-%NUM%\nAutoDir=" + WindowsPath(shots) + "\n" + extraIni);
    WineProcess fixture;
    const std::vector<std::string> arguments{"explorer", "/desktop=" + vistrel.desktopName() + ",1600x1200",
                                             WinBuildPath("geometry_fixture.exe"), "ellipse", "200", "150", "300",
                                             "200", "hold"};
    if (!fixture.Start(arguments, root + "/fixture.log")) return run;
    const ProcessResult window = Vtool({"--desktop", vistrel.desktopName(), "wait", "-", "Geometry Ellipse", "20000"});
    if (window.exitCode != 0) return run;
    usleep(500000);
    if (readClipboard) {
        // Another owner first, so that what is read below is this capture's and not an earlier one's.
        ShellOutput("(timeout 60 xclip -quiet -selection clipboard -i </dev/null >/dev/null 2>&1 &)");
        for (int i = 0; i < 20 && ShellOutput("timeout 5 xclip -selection clipboard -t TARGETS -o 2>/dev/null")
                                          .find("image/bmp") != std::string::npos;
             ++i) {
            usleep(100000);
        }
    }
    if (!vistrel.Start({"/window"}, true)) return run;
    if (flags & kAutoSave) run.png = WaitForPng(shots + "/sshot-1.png", 20000);
    if (readClipboard) {
        for (int i = 0; i < 40; ++i) {
            run.targets = ShellOutput("timeout 5 xclip -selection clipboard -t TARGETS -o 2>/dev/null");
            if (run.targets.find("image/bmp") != std::string::npos) break;
            usleep(250000);
        }
        ShellOutput("timeout 10 xclip -selection clipboard -t image/bmp -o > '" + root + "/clip.bmp' 2>/dev/null");
        run.bmp = ReadAll(root + "/clip.bmp");
        if (run.targets.find("image/png") != std::string::npos) {
            ShellOutput("timeout 10 xclip -selection clipboard -t image/png -o > '" + root + "/clip.png' 2>/dev/null");
            run.clipboardPng = ReadAll(root + "/clip.png");
        }
    }
    vistrel.Stop();
    vistrel.Tool({"post", window.output, "0x0010", "0", "0"});
    fixture.Kill();
    return run;
}

std::string AlphaAt(const std::string& png, const std::vector<std::pair<int, int>>& points) {
    std::string format;
    for (const auto& p : points) {
        format += "%[fx:int(255*p{" + std::to_string(p.first) + "," + std::to_string(p.second) + "}.a+0.5)] ";
    }
    return ShellOutput("/usr/bin/convert '" + png + "' -format '" + format + "' info:");
}

// The elliptic window's picture is 259 x 179: outside the ellipse transparent, inside opaque.
const std::vector<std::pair<int, int>> kEllipsePoints = {{0, 0}, {258, 178}, {115, 0}, {129, 89}, {0, 89}};
constexpr char kEllipseAlpha[] = "0 0 0 255 255";

TEST(Png, TransparentAndEightBitFilesOfTheRealProgram) {
    {
        VistrelInstance vistrel("png-transparent");
        const WindowRun run = CaptureEllipse(vistrel, kBaseFlags | kAutoSave, "AutoFlags=0x01000055\n", false);
        ASSERT_FALSE(run.png.empty()) << "no picture written";
        const std::string file = vistrel.programDir() + "/../shots/sshot-1.png";
        EXPECT_TRUE(EndsWithIend(run.png));
        EXPECT_EQ("", PngcheckErrors(file));
        EXPECT_EQ("259 179 6", Identify(file, "%w %h %[png:IHDR.color-type-orig]"));
        EXPECT_EQ(kEllipseAlpha, AlphaAt(file, kEllipsePoints));
    }
    {
        VistrelInstance vistrel("png-eight-bit");
        const WindowRun run = CaptureEllipse(vistrel, kBaseFlags | kAutoSave, "AutoFlags=0x03000055\n", false);
        ASSERT_FALSE(run.png.empty()) << "no picture written";
        const std::string file = vistrel.programDir() + "/../shots/sshot-1.png";
        EXPECT_TRUE(EndsWithIend(run.png));
        EXPECT_EQ("", PngcheckErrors(file));
        // 8 bits win over transparency: a palette of 256 entries, the background opaque white.
        EXPECT_EQ("259 179 3 256", Identify(file, "%w %h %[png:IHDR.color-type-orig] %[png:PLTE.number_colors]"));
        EXPECT_EQ("255 255 255 255 255", AlphaAt(file, kEllipsePoints));
        const std::string corner = ShellOutput("/usr/bin/convert '" + file + "' -format '%[pixel:p{0,0}]' info:");
        EXPECT_TRUE(corner == "srgb(255,255,255)" || corner == "white") << corner;
    }
}

// After a window capture with automatic copying, X11 programs read the window's outline from
// the clipboard's PNG, while the bitmap stays the opaque 24-bit picture on the background.
TEST(Png, ClipboardOffersThePngWithItsOutlineBesideTheBitmap) {
    VistrelInstance vistrel("png-clipboard");
    const WindowRun run = CaptureEllipse(vistrel, kBaseFlags | kAutoCopy, "BgColor=rgb(10,20,30)\n", true);
    ASSERT_NE(std::string::npos, run.targets.find("image/png")) << run.targets;
    ASSERT_FALSE(run.clipboardPng.empty());
    const std::string png = vistrel.programDir() + "/../clip.png";
    EXPECT_EQ("", PngcheckErrors(png));
    EXPECT_EQ("259 179 6", Identify(png, "%w %h %[png:IHDR.color-type-orig]"));
    EXPECT_EQ(kEllipseAlpha, AlphaAt(png, kEllipsePoints));

    // The bitmap: 24-bit, bottom-up, the background colour outside the outline.
    const std::string& bmp = run.bmp;
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ("BM", bmp.substr(0, 2));
    EXPECT_EQ(24, static_cast<uint8_t>(bmp[28]));
    const std::string bmpFile = vistrel.programDir() + "/../clip.bmp";
    EXPECT_EQ("259 179", Identify(bmpFile, "%w %h"));
    EXPECT_EQ("srgb(10,20,30)", ShellOutput("/usr/bin/convert '" + bmpFile + "' -format '%[pixel:p{0,0}]' info:"));

    // Switched off, only the bitmap is there.
    VistrelInstance off("png-clipboard-off");
    const WindowRun plain = CaptureEllipse(off, kBaseFlags | kAutoCopy, "ClipboardPng=0\n", true);
    EXPECT_NE(std::string::npos, plain.targets.find("image/bmp")) << plain.targets;
    EXPECT_EQ(std::string::npos, plain.targets.find("image/png")) << plain.targets;
}

}  // namespace
