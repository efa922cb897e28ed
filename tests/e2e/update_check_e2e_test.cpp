// The update check of the real program against a real HTTP server on 127.0.0.1 (the test's
// own, on a port the system picks), with the two addresses of the settings pointed at it:
// the boxes a user sees after "Check for Updates" (sent to the main window as the menu sends
// it), the download page opened on Yes (a recorder stands in for the browser), replies that
// are no version file, a server that is gone, two quick clicks, and the once-a-day rule of
// the periodic check.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "wine_session.h"

namespace {

constexpr char kCheckForUpdatesCommand[] = "20554";
constexpr char kCommandMessage[] = "0x111";
constexpr char kTimerMessage[] = "0x113";
constexpr char kUpdateCheckTimer[] = "765";
constexpr char kBoxCaption[] = "Vistrel Update";
// Flags as the other end-to-end tests start with, with and without the periodic check.
constexpr unsigned kFlags = 0x347D1000;
constexpr unsigned kCheckForUpdates = 0x20000;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:";
    for (const char c : unixPath) path.push_back(c == '/' ? '\\' : c);
    return path;
}

// FILETIME units now, as the program reads the system clock.
uint64_t FileTimeNow() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (static_cast<uint64_t>(now.tv_sec) + 11644473600ULL) * 10000000ULL + static_cast<uint64_t>(now.tv_nsec) / 100;
}
constexpr uint64_t kHour = 36000000000ULL;
constexpr uint64_t kDay = 24 * kHour;

uint64_t StoredTime(const std::string& ini) {
    const std::string high = IniValue(ini, "LastUpdate", "HighDateTime");
    const std::string low = IniValue(ini, "LastUpdate", "LowDateTime");
    if (high == "<missing>" || low == "<missing>") return 0;
    return (std::stoull(high, nullptr, 16) << 32) | std::stoull(low, nullptr, 16);
}

std::string LastUpdateSection(uint64_t time) {
    return "[LastUpdate]\nHighDateTime=" + Hex(static_cast<unsigned>(time >> 32)) +
           "\nLowDateTime=" + Hex(static_cast<unsigned>(time & 0xFFFFFFFFu)) + "\n";
}

// python3's http.server serving the files of a folder; every request is logged.
class VersionServer {
public:
    VersionServer() : root_(TempRoot() + "/server") { MakeDirectories(root_); }
    ~VersionServer() { Stop(); }

    // A file served as /name, answered with status after delaySeconds.
    void Serve(const std::string& name, const std::string& body, int status = 200, int delaySeconds = 0) {
        WriteBytes(root_ + "/" + name, body);
        if (status != 200) WriteBytes(root_ + "/" + name + ".status", std::to_string(status));
        if (delaySeconds > 0) WriteBytes(root_ + "/" + name + ".delay", std::to_string(delaySeconds));
    }

    bool Start() {
        const std::string portFile = root_ + "/port";
        const std::string script = std::string(VISTREL_SOURCE_DIR) + "/tests/e2e/version_server.py";
        const std::string pid = ShellOutput("python3 '" + script + "' '" + root_ + "' '" + portFile + "' '" + log() +
                                            "' </dev/null >'" + root_ + "/server.out' 2>&1 & echo $!");
        pid_ = std::atoi(pid.c_str());
        if (pid_ <= 0 || !WaitForFile(portFile, 10000)) return false;
        port_ = ReadAll(portFile);
        return !port_.empty();
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            pid_ = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    }

    std::string Url(const std::string& name) const { return "http://127.0.0.1:" + port_ + "/" + name; }
    int Requests(const std::string& name) const {
        std::istringstream lines(ReadAll(log()));
        int count = 0;
        for (std::string line; std::getline(lines, line);) count += line == "GET /" + name;
        return count;
    }

private:
    std::string log() const { return root_ + "/requests.log"; }
    std::string root_;
    std::string port_;
    pid_t pid_ = -1;
};

// A program on a virtual desktop of its own with its addresses pointed at the server; the
// download address is the recorder, which writes opened.txt beside itself when it is opened.
class UpdateSession {
public:
    explicit UpdateSession(const std::string& name) : vistrel_(name) {
        const std::string tools = vistrel_.programDir() + "/../tools";
        MakeDirectories(tools);
        WriteBytes(tools + "/record_arguments.exe", ReadAll(WinBuildPath("record_arguments.exe")));
        recorder_ = tools + "/record_arguments.exe";
        opened_ = tools + "/arguments.txt";
    }
    ~UpdateSession() { vistrel_.Stop(); }

    ::testing::AssertionResult Start(const std::string& versionUrl, unsigned flags = kFlags,
                                     const std::string& extraIni = "") {
        vistrel_.WriteIni("[General]\nVersion=300\nFlags=" + Hex(flags) + "\nEffects=0\nVersionFileUrl=" + versionUrl +
                          "\nDownloadPageUrl=" + WindowsPath(recorder_) + "\n" + extraIni);
        if (!vistrel_.Start({}, true)) return ::testing::AssertionFailure() << "Vistrel did not start";
        window_ = vistrel_.MainWindow();
        if (window_.empty()) return ::testing::AssertionFailure() << "no main window";
        return ::testing::AssertionSuccess();
    }

    VistrelInstance& vistrel() { return vistrel_; }
    const std::string& opened() const { return opened_; }

    // "Check for Updates" as the Help menu sends it.
    void CheckNow() { vistrel_.Tool({"send", window_, kCommandMessage, kCheckForUpdatesCommand, "0", "5000"}); }
    // A tick of the periodic check's timer.
    void TimerTick() { vistrel_.Tool({"post", window_, kTimerMessage, kUpdateCheckTimer, "0"}); }
    // The update box's handle once it is shown, or "".
    std::string WaitForBox(int timeoutMs) {
        const ProcessResult box = vistrel_.Tool({"dialog", kBoxCaption, std::to_string(timeoutMs)}, timeoutMs + 10000);
        return box.exitCode == 0 ? box.output : std::string();
    }
    // The box's text with its line breaks as "\n" (vtool prints through a text-mode stream).
    std::string BoxText(const std::string& box) {
        std::string text = vistrel_.Tool({"dialog-text", box}).output;
        std::erase(text, '\r');
        return text;
    }
    bool Press(const std::string& box, int button) { return vistrel_.Tool({"press", box, std::to_string(button)}).exitCode == 0; }
    uint64_t StoredCheckTime() { return StoredTime(vistrel_.ReadIni()); }

    // The box as the screen shows it, from the X server: its own X window, found by its
    // caption (a capture of the root window leaves Wine's message boxes black here).
    bool Screenshot(const std::string& path) {
        // The box is found as soon as it exists; give it the time to paint.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const std::string xwd = path + ".xwd";
        ShellOutput(std::string("xwd -silent -name '") + kBoxCaption + "' > '" + xwd + "' && /usr/bin/convert '" + xwd +
                    "' '" + path + "'; rm -f '" + xwd + "'");
        return WaitForFile(path, 5000);
    }

private:
    VistrelInstance vistrel_;
    std::string window_;
    std::string recorder_;
    std::string opened_;
};

std::string ShotsFolder() {
    const std::string shots = TempRoot() + "/../shots";
    MakeDirectories(shots);
    return shots;
}

TEST(UpdateCheck, NewerVersionBoxAndYesOpensTheDownloadPage) {
    VersionServer server;
    server.Serve("newer.txt", "3.5.6.0\r\n");
    ASSERT_TRUE(server.Start());
    UpdateSession session("update-newer");
    ASSERT_TRUE(session.Start(server.Url("newer.txt")));
    session.CheckNow();
    const std::string box = session.WaitForBox(20000);
    ASSERT_NE("", box) << "no box after Check for Updates";
    EXPECT_EQ(1, server.Requests("newer.txt"));
    EXPECT_EQ(
        "A new version of Vistrel (3.5.6) is available online.\nWould you like to download and install it now?",
        session.BoxText(box));
    EXPECT_NE(0u, session.StoredCheckTime()) << "the time of the check is recorded when the result arrives";
    EXPECT_TRUE(session.Screenshot(ShotsFolder() + "/update-newer.png"));
    ASSERT_TRUE(session.Press(box, 6));  // Yes
    EXPECT_TRUE(WaitForFile(session.opened(), 15000)) << "the download page was not opened";
}

TEST(UpdateCheck, UpToDateBoxOnAManualCheck) {
    VersionServer server;
    server.Serve("same.txt", "3.5.5.0");
    ASSERT_TRUE(server.Start());
    UpdateSession session("update-same");
    ASSERT_TRUE(session.Start(server.Url("same.txt")));
    const uint64_t before = FileTimeNow();
    session.CheckNow();
    const std::string box = session.WaitForBox(20000);
    ASSERT_NE("", box) << "no box after Check for Updates";
    EXPECT_EQ("You are using the latest version of Vistrel.", session.BoxText(box));
    EXPECT_TRUE(session.Screenshot(ShotsFolder() + "/update-latest.png"));
    const uint64_t stored = session.StoredCheckTime();
    EXPECT_GE(stored + kHour, before) << "recorded about now";
    EXPECT_LE(stored, FileTimeNow() + kHour);
    ASSERT_TRUE(session.Press(box, 1));  // OK
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(WaitForFile(session.opened(), 500)) << "OK opens nothing";
}

// Replies that are not a version file: nothing is shown, the time is not recorded.
TEST(UpdateCheck, ErrorPagesAndAGoneServerShowNothing) {
    VersionServer server;
    server.Serve("page.html", "<!DOCTYPE html>\n<html><body><p>Version 3.6.0.0 is out</p></body></html>\n");
    server.Serve("error.txt", "9.9.9.9", 500);  // an error status with a version-like body
    server.Serve("empty.txt", "");
    ASSERT_TRUE(server.Start());
    for (const char* name : {"missing.txt", "page.html", "error.txt", "empty.txt"}) {
        SCOPED_TRACE(name);
        UpdateSession session(std::string("update-error-") + name);
        ASSERT_TRUE(session.Start(server.Url(name)));
        session.CheckNow();
        EXPECT_TRUE(WaitUntil([&] { return server.Requests(name) == 1; }, 15000)) << "the file was not asked for";
        EXPECT_EQ("", session.WaitForBox(3000)) << "a box was shown";
        EXPECT_EQ(0u, session.StoredCheckTime()) << "the time of a failed check is not recorded";
    }

    const std::string gone = server.Url("newer.txt");
    server.Stop();
    UpdateSession session("update-gone");
    ASSERT_TRUE(session.Start(gone));
    session.CheckNow();
    EXPECT_EQ("", session.WaitForBox(6000)) << "no server: no box";
    EXPECT_EQ(0u, session.StoredCheckTime());
}

TEST(UpdateCheck, TwoQuickClicksStartOneDownload) {
    VersionServer server;
    server.Serve("slow.txt", "3.5.5.0", 200, 4);
    ASSERT_TRUE(server.Start());
    UpdateSession session("update-twice");
    ASSERT_TRUE(session.Start(server.Url("slow.txt")));
    session.CheckNow();
    ASSERT_TRUE(WaitUntil([&] { return server.Requests("slow.txt") == 1; }, 10000));
    session.CheckNow();  // while the first download waits for the server
    const std::string box = session.WaitForBox(20000);
    ASSERT_NE("", box);
    EXPECT_EQ(1, server.Requests("slow.txt")) << "the second click started a second download";
    ASSERT_TRUE(session.Press(box, 1));
    EXPECT_EQ("", session.WaitForBox(6000)) << "one check, one box";
    // Once the check is over, the next click checks again.
    session.CheckNow();
    const std::string again = session.WaitForBox(20000);
    ASSERT_NE("", again);
    EXPECT_EQ(2, server.Requests("slow.txt"));
    session.Press(again, 1);
}

// The periodic check runs when the recorded check is more than a day old; a recorded time in
// the future holds it back, and a check by hand is never held back.
TEST(UpdateCheck, PeriodicCheckRunsOnceADay) {
    const struct {
        const char* what;
        int64_t offset;  // of the stored time from now
        bool checks;
    } cases[] = {
        {"one hour ago", -static_cast<int64_t>(kHour), false},
        {"two days ago", -2 * static_cast<int64_t>(kDay), true},
        {"in the future", static_cast<int64_t>(kHour), false},
    };
    VersionServer server;
    server.Serve("daily.txt", "3.5.5.0");
    ASSERT_TRUE(server.Start());
    int requests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateSession session(std::string("update-daily-") + (c.checks ? "due" : "held"));
        const uint64_t stored = FileTimeNow() + static_cast<uint64_t>(c.offset);
        ASSERT_TRUE(session.Start(server.Url("daily.txt"), kFlags | kCheckForUpdates, LastUpdateSection(stored)));
        ASSERT_EQ(stored, session.StoredCheckTime());
        session.TimerTick();
        if (c.checks) {
            ++requests;
            EXPECT_TRUE(WaitUntil([&] { return server.Requests("daily.txt") == requests; }, 15000)) << "no check";
            EXPECT_TRUE(WaitUntil([&] { return session.StoredCheckTime() > stored + kDay; }, 10000))
                << "the time of the check was not recorded";
            EXPECT_EQ("", session.WaitForBox(2000)) << "an automatic check that finds nothing new shows nothing";
        } else {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            EXPECT_EQ(requests, server.Requests("daily.txt")) << "checked although the last check is recent";
            EXPECT_EQ(stored, session.StoredCheckTime());
            session.CheckNow();
            ++requests;
            const std::string box = session.WaitForBox(20000);
            EXPECT_NE("", box) << "a check by hand is not held back";
            EXPECT_EQ(requests, server.Requests("daily.txt"));
            if (!box.empty()) session.Press(box, 1);
        }
    }
}

}  // namespace
