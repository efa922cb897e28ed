// Capturing from anywhere, on Wine's virtual desktop with real key and pointer input: the
// global hotkeys (Print Screen in the current mode, the mode hotkeys, refused hotkeys and the
// conflict dialog, silence while a box is open, switched off), the delayed capture with the
// countdown digits on screen, the second press that skips the countdown, and the
// notification icon with its menu.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "wine_session.h"

namespace {

constexpr unsigned kBaseFlags = 0x347D1000;  // hotkeys on, icon always shown, no capture at start
constexpr unsigned kHotkeysEnabled = 0x200000;
constexpr unsigned kAutoSave = 0x2000000;
constexpr unsigned kDelayedCapture = 0x10;
constexpr int kModeButtonId = 1096;
constexpr int kConflictListId = 7098;
constexpr int kConflictOkId = 7001;
// The notification icon's place at the right end of the virtual desktop's task bar.
constexpr int kTrayIconX = 1589;
constexpr int kTrayIconY = 1190;

using Clock = std::chrono::steady_clock;

std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:";
    for (char c : unixPath) path += c == '/' ? '\\' : c;
    return path;
}

std::string Xdotool(const std::string& arguments) { return ShellOutput("xdotool " + arguments + " 2>&1"); }

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// One Vistrel on a virtual desktop of its own with automatic saving into shots().
class HotkeySession {
public:
    explicit HotkeySession(const std::string& name) : vistrel_(name) {
        const std::string& program = vistrel_.programDir();
        root_ = program.substr(0, program.rfind('/'));
        shots_ = root_ + "/shots";
        MakeDirectories(shots_);
    }
    ~HotkeySession() {
        holder_.Kill();
        vistrel_.Stop();
    }

    VistrelInstance& vistrel() { return vistrel_; }
    const std::string& shots() const { return shots_; }
    const std::string& window() const { return window_; }

    std::string Ini(unsigned flags, const std::string& extra = "") const {
        return "[General]\nVersion=300\nFlags=" + Hex(flags) +
               "\nEffects=0x00000000\nAutoFormat=3\nAutoName=sshot-%NUM%\nAutoDir=" + WindowsPath(shots_) + "\n" +
               extra;
    }

    // Holds hotkeys in another process on the same desktop before Vistrel starts; the
    // holder's report ("registered N of M").
    std::string HoldHotkeys(const std::vector<std::string>& pairs) {
        const std::string ready = root_ + "/holder-ready.txt";
        std::vector<std::string> arguments = {"explorer", "/desktop=" + vistrel_.desktopName() + ",1600x1200",
                                              WinBuildPath("hold_hotkey.exe"), WindowsPath(ready), "300"};
        arguments.insert(arguments.end(), pairs.begin(), pairs.end());
        if (!holder_.Start(arguments, root_ + "/holder.log")) return "not started";
        if (!WaitForFile(ready, 20000, 100)) return "no report";
        std::string report = ReadText(ready);
        while (!report.empty() && (report.back() == '\n' || report.back() == '\r')) report.pop_back();
        return report;
    }
    // The other program ends and gives its hotkeys back. When Vistrel started the desktop it
    // must go first, or the desktop outlives Vistrel for its sake.
    void EndHolder() { holder_.Kill(); }

    ::testing::AssertionResult Start(const std::string& ini, const std::vector<std::string>& arguments = {},
                                     bool expectVisible = true) {
        vistrel_.WriteIni(ini);
        if (!vistrel_.Start(arguments, true)) return ::testing::AssertionFailure() << "Vistrel did not start";
        window_ = vistrel_.MainWindow();
        if (window_.empty()) return ::testing::AssertionFailure() << "no main window";
        if (expectVisible && !WaitUntil([&] { return Visible(); }, 10000)) {
            return ::testing::AssertionFailure() << "the main window was not shown";
        }
        return ::testing::AssertionSuccess();
    }

    bool Visible() { return vistrel_.Tool({"info", window_}).output.rfind("1 ", 0) == 0; }
    std::string ModeButton() { return vistrel_.Tool({"text", window_, std::to_string(kModeButtonId)}).output; }
    std::string Shot(int number) const { return shots_ + "/sshot-" + std::to_string(number) + ".png"; }
    // The key goes to whatever has the focus; the hotkey reaches Vistrel wherever it is.
    void Key(const std::string& keys) { Xdotool("key " + keys); }
    // A Region capture opens the selection on the frozen screen; Esc ends it without a picture.
    void EndRegionSelection() {
        if (vistrel_.Tool({"dialog", "Region", "10000"}, 15000).exitCode == 0) Key("Escape");
    }

private:
    VistrelInstance vistrel_;
    std::string root_;
    std::string shots_;
    std::string window_;
    WineProcess holder_;
};

// Width and height of a complete PNG, 0 x 0 until it is complete.
std::pair<int, int> PngSize(const std::string& path) {
    for (int i = 0; i < 50; ++i) {
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (bytes.size() > 24 && bytes.compare(1, 3, "PNG") == 0 && bytes.find("IEND") != std::string::npos) {
            const auto be32 = [&](size_t at) {
                return static_cast<int>(static_cast<uint8_t>(bytes[at]) << 24 | static_cast<uint8_t>(bytes[at + 1]) << 16 |
                                        static_cast<uint8_t>(bytes[at + 2]) << 8 | static_cast<uint8_t>(bytes[at + 3]));
            };
            return {be32(16), be32(20)};
        }
        usleep(100000);
    }
    return {0, 0};
}

TEST(Hotkeys, PrintScreenCapturesInTheCurrentModeAndTheFileIsSaved) {
    HotkeySession session("hk-print");
    ASSERT_TRUE(session.Start(session.Ini(kBaseFlags | kAutoSave)));
    EXPECT_EQ("Full Screen", session.ModeButton());
    session.Key("Print");
    ASSERT_TRUE(WaitForFile(session.Shot(1), 20000)) << "no file after Print Screen";
    EXPECT_EQ(std::make_pair(1600, 1200), PngSize(session.Shot(1))) << "not the full screen";
    EXPECT_TRUE(WaitUntil([&] { return session.Visible(); }, 10000)) << "the window did not come back";
    EXPECT_EQ("Full Screen", session.ModeButton());
    EXPECT_EQ(0, session.vistrel().Stop());
}

TEST(Hotkeys, RegionHotkeySwitchesTheModeButtonBeforeCapturing) {
    HotkeySession session("hk-region");
    ASSERT_TRUE(session.Start(session.Ini(kBaseFlags | kAutoSave)));
    ASSERT_EQ("Full Screen", session.ModeButton());
    session.Key("ctrl+alt+Print");
    EXPECT_TRUE(WaitUntil([&] { return session.ModeButton() == "Region"; }, 5000))
        << "mode button: " << session.ModeButton();
    // The selection opens; cancelled, the attempt ends with the window back and the program
    // still answering.
    session.EndRegionSelection();
    EXPECT_TRUE(WaitUntil([&] { return session.Visible(); }, 10000));
    session.Key("Print");  // the current mode now is Region
    session.EndRegionSelection();
    EXPECT_EQ("Region", session.ModeButton());
    EXPECT_TRUE(WaitUntil([&] { return session.Visible(); }, 10000));
    EXPECT_EQ(0, session.vistrel().Stop());
}

TEST(Hotkeys, HotkeysHeldByAnotherProgramGiveOneDialogWithARowEach) {
    HotkeySession session("hk-conflict");
    // Shift+Print Screen (Full Screen) and Ctrl+Alt+Print Screen (Region).
    ASSERT_EQ("registered 2 of 2", session.HoldHotkeys({"4", "2C", "3", "2C"}));
    session.vistrel().WriteIni(session.Ini(kBaseFlags | kAutoSave));
    ASSERT_TRUE(session.vistrel().Start({}, true));
    const ProcessResult dialog = session.vistrel().Tool({"dialog", "Vistrel Error", "20000"}, 30000);
    ASSERT_EQ(0, dialog.exitCode) << "no conflict dialog";
    const ProcessResult list = session.vistrel().Tool({"item", dialog.output, std::to_string(kConflictListId)});
    ASSERT_EQ(0, list.exitCode);
    // LVM_GETITEMCOUNT
    EXPECT_EQ("2", session.vistrel().Tool({"send", list.output, "0x1004", "0", "0", "5000"}).output);
    const std::string texts = session.vistrel().Tool({"dialog-text", dialog.output}).output;
    EXPECT_NE(std::string::npos, texts.find("Failed to register the following global hotkeys.")) << texts;
    ASSERT_EQ(0, session.vistrel().Tool({"press", dialog.output, std::to_string(kConflictOkId)}).exitCode);
    EXPECT_EQ(0, session.vistrel().Tool({"gone", dialog.output, "10000"}).exitCode);

    // The hotkeys that were free work as ever.
    const std::string window = session.vistrel().MainWindow();
    ASSERT_NE("", window);
    ASSERT_TRUE(WaitUntil([&] { return session.vistrel().Tool({"info", window}).output.rfind("1 ", 0) == 0; }, 10000));
    session.Key("Print");
    EXPECT_TRUE(WaitForFile(session.Shot(1), 20000)) << "Print Screen did not capture";
    // The holder started the desktop: Vistrel ends first, while the desktop is still there.
    EXPECT_EQ(0, session.vistrel().Stop());
    EXPECT_EQ(1, session.vistrel().Tool({"find", "_Kq37__Vistrel_OwnerWnd_", "Vistrel"}).exitCode)
        << "Vistrel is still running";
    session.EndHolder();
}

TEST(Hotkeys, NothingHappensWhileAMessageBoxIsOpen) {
    HotkeySession session("hk-modal");
    // A folder that does not exist: the automatic save shows "Invalid directory".
    const std::string ini = "[General]\nVersion=300\nFlags=" + Hex(kBaseFlags | kAutoSave) +
                            "\nEffects=0x00000000\nAutoFormat=3\nAutoDir=Z:\\no\\such\\folder\n";
    ASSERT_TRUE(session.Start(ini));
    session.Key("Print");
    const ProcessResult box = session.vistrel().Tool({"dialog", "Vistrel", "20000"}, 30000);
    ASSERT_EQ(0, box.exitCode) << "no message box";
    session.Key("ctrl+alt+Print");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ("Full Screen", session.ModeButton()) << "a hotkey acted while the box was open";
    EXPECT_NE(0, session.vistrel().Tool({"gone", box.output, "100"}).exitCode) << "the box went away by itself";
    // The box, then the save dialog that follows it; with both gone the hotkeys work again.
    ASSERT_EQ(0, session.vistrel().Tool({"press", box.output, "1"}).exitCode);
    const ProcessResult save = session.vistrel().Tool({"dialog", "Save As", "20000"}, 30000);
    ASSERT_EQ(0, save.exitCode) << "no save dialog after the box";
    session.Key("ctrl+alt+Print");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ("Full Screen", session.ModeButton()) << "a hotkey acted while the save dialog was open";
    ASSERT_EQ(0, session.vistrel().Tool({"press", save.output, "2"}).exitCode);
    EXPECT_EQ(0, session.vistrel().Tool({"gone", save.output, "10000"}).exitCode);
    session.Key("ctrl+alt+Print");
    EXPECT_TRUE(WaitUntil([&] { return session.ModeButton() == "Region"; }, 5000))
        << "no hotkey after the dialogs closed: " << session.ModeButton();
    session.EndRegionSelection();
    EXPECT_TRUE(WaitUntil([&] { return session.Visible(); }, 10000));
    EXPECT_EQ(0, session.vistrel().Stop());
}

TEST(Hotkeys, DisabledGlobalHotkeysAreLeftToOtherPrograms) {
    HotkeySession session("hk-disabled");
    ASSERT_TRUE(session.Start(session.Ini((kBaseFlags & ~kHotkeysEnabled) | kAutoSave)));
    // Every one of the six defaults is free for another program.
    EXPECT_EQ("registered 6 of 6",
              session.HoldHotkeys({"0", "2C", "4", "2C", "2", "2C", "1", "2C", "6", "2C", "3", "2C"}));
    session.EndHolder();
    EXPECT_EQ(0, session.vistrel().Stop());
    // With the hotkeys on, none of them is.
    HotkeySession enabled("hk-enabled");
    ASSERT_TRUE(enabled.Start(enabled.Ini(kBaseFlags | kAutoSave)));
    EXPECT_EQ("registered 0 of 6",
              enabled.HoldHotkeys({"0", "2C", "4", "2C", "2", "2C", "1", "2C", "6", "2C", "3", "2C"}));
    enabled.EndHolder();
    EXPECT_EQ(0, enabled.vistrel().Stop());
}

// The countdown window's rectangle on the screen, or empty.
std::string CountdownRect(HotkeySession& session) {
    const ProcessResult found = session.vistrel().Tool({"find", "_Kq37__Vistrel_OnScreenDisplay_", "OSD"});
    if (found.exitCode != 0) return "";
    const std::string info = session.vistrel().Tool({"info", found.output}).output;
    if (info.rfind("1 ", 0) != 0) return "";
    return info.substr(4);  // "left top right bottom"
}

bool ScreenshotOf(const std::string& rect, const std::string& path) {
    std::istringstream in(rect);
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!(in >> left >> top >> right >> bottom)) return false;
    const std::string crop = std::to_string(right - left) + "x" + std::to_string(bottom - top) + "+" +
                             std::to_string(left) + "+" + std::to_string(top);
    ShellOutput("xwd -root -silent > '" + path + ".xwd' && /usr/bin/convert '" + path + ".xwd' -crop " + crop +
                " +repage '" + path + "'; rm -f '" + path + ".xwd'");
    return WaitForFile(path, 5000);
}

TEST(Hotkeys, DelayedCaptureCountsDownOnScreenAndCapturesAfterFiveSecondsAndOneHideDelay) {
    HotkeySession session("hk-countdown");
    ASSERT_TRUE(session.Start(session.Ini(kBaseFlags | kAutoSave | kDelayedCapture, "Delay1=500\nDelay2=5000\n")));
    // The pictures are kept for a person to look at: in the shared shots folder when there is
    // one, else beside the test run's files.
    const std::string shots = FileExists("/work/shots") ? "/work/shots" : TempRoot() + "/../shots";
    MakeDirectories(shots);
    const auto pressed = Clock::now();
    session.Key("Print");
    const auto at = [&](int ms) { std::this_thread::sleep_until(pressed + std::chrono::milliseconds(ms)); };
    at(500);
    const std::string first = CountdownRect(session);
    EXPECT_NE("", first) << "no countdown shown half a second after the press";
    EXPECT_TRUE(ScreenshotOf(first, shots + "/countdown-5.png"));
    at(2500);
    const std::string third = CountdownRect(session);
    EXPECT_NE("", third) << "no countdown shown after 2.5 s";
    EXPECT_TRUE(ScreenshotOf(third, shots + "/countdown-3.png"));
    EXPECT_FALSE(FileExists(session.Shot(1))) << "captured during the countdown";
    ASSERT_TRUE(WaitForFile(session.Shot(1), 20000));
    const double seconds = std::chrono::duration<double>(Clock::now() - pressed).count();
    // 5 s of countdown, one hide delay of 0.5 s, then the capture and the save.
    EXPECT_GT(seconds, 5.3) << "the file came too early";
    EXPECT_LT(seconds, 9.0) << "the file came too late";
    std::printf("countdown capture: file after %.2f s\n", seconds);
    EXPECT_EQ("", CountdownRect(session)) << "the countdown is still shown";
    // The two digits differ.
    const std::string compare =
        ShellOutput("/usr/bin/convert '" + shots + "/countdown-5.png' '" + shots +
                    "/countdown-3.png' -resize 100x100! -compose difference -composite -format '%[fx:mean]' info: 2>&1");
    EXPECT_GT(std::atof(compare.c_str()), 0.005) << "the two countdown pictures look the same: " << compare;
    EXPECT_EQ(0, session.vistrel().Stop());
}

TEST(Hotkeys, SecondPressDuringTheCountdownCapturesAtOnce) {
    HotkeySession session("hk-second");
    ASSERT_TRUE(session.Start(session.Ini(kBaseFlags | kAutoSave | kDelayedCapture, "Delay1=500\nDelay2=5000\n")));
    const auto pressed = Clock::now();
    session.Key("Print");
    std::this_thread::sleep_until(pressed + std::chrono::milliseconds(1500));
    EXPECT_NE("", CountdownRect(session)) << "no countdown running";
    session.Key("Print");
    ASSERT_TRUE(WaitForFile(session.Shot(1), 20000));
    const double seconds = std::chrono::duration<double>(Clock::now() - pressed).count();
    EXPECT_LT(seconds, 4.5) << "the second press did not skip the countdown";
    std::printf("second press: file after %.2f s\n", seconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_FALSE(FileExists(session.Shot(2))) << "the countdown went on and captured again";
    EXPECT_EQ(0, session.vistrel().Stop());
}

TEST(NotificationIcon, ClickShowsTheMainWindowAndTheMenusExitEndsTheProgram) {
    HotkeySession session("tray");
    // Started minimised: hidden, with its icon.
    ASSERT_TRUE(session.Start(session.Ini(kBaseFlags), {"/minimized"}, false));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_FALSE(session.Visible()) << "shown although started minimised";
    Xdotool("mousemove " + std::to_string(kTrayIconX) + " " + std::to_string(kTrayIconY) + " click 1");
    EXPECT_TRUE(WaitUntil([&] { return session.Visible(); }, 10000)) << "a click on the icon did not show the window";

    Xdotool("mousemove " + std::to_string(kTrayIconX) + " " + std::to_string(kTrayIconY) + " click 3");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // The last item of the menu is Exit.
    session.Key("Up");
    session.Key("Return");
    EXPECT_EQ(0, session.vistrel().Tool({"gone", session.window(), "15000"}, 25000).exitCode)
        << "Exit from the icon's menu did not end the program";
}

}  // namespace
