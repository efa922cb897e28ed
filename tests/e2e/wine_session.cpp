/*
 * Runs Vistrel and its helper programs under Wine for the end-to-end tests, and converts the files
 * and text that pass between them and the tests. WineProcess starts and polls one process; RunWine
 * builds a run to completion on it, Vtool a run of the window tool on that, and VistrelInstance
 * joins a long-lived process with Vtool calls aimed at the same desktop. A test typically writes
 * the INI, calls Start(), waits for a window, acts through Tool() and ends with Stop(). A shared
 * counter keeps the temporary folders and desktop names of one test process apart.
 */
#include "wine_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

// Monotonic, so a change of the system clock neither shortens nor stretches a timeout; only
// differences between two results mean anything.
long long NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

std::string Trim(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Works like mkdir -p: "/tmp/a/b" creates "/tmp/", "/tmp/a/" and then the full path. Results are
// ignored because a folder that already exists is the normal case; a real failure shows up only
// when a file is written there.
void MakeDirs(const std::string& path) {
    std::string partial;
    for (size_t i = 0; i < path.size(); ++i) {
        partial.push_back(path[i]);
        if (path[i] == '/' && i > 0) mkdir(partial.c_str(), 0755);
    }
    mkdir(path.c_str(), 0755);
}

// Raised by each TempRoot() call; the VistrelInstance constructor also reads it to name its
// desktop.
int g_counter = 0;

}  // namespace

std::string WinBuildPath(const std::string& name) { return std::string(VISTREL_WIN_BUILD_DIR) + "/" + name; }

// Creates a new folder on each call, so a caller that needs the same folder twice must keep the
// result. The process id separates test programs running side by side, the counter the calls
// within one.
std::string TempRoot() {
    const char* base = std::getenv("VISTREL_TEST_TMP");
    std::string root = std::string(base && *base ? base : "/tmp") + "/e2e-" + std::to_string(getpid()) + "-" +
                       std::to_string(++g_counter);
    MakeDirs(root);
    return root;
}

WineProcess::~WineProcess() {
    if (Running()) Kill();
}

bool WineProcess::Start(const std::vector<std::string>& arguments, const std::string& logPath,
                        const std::vector<std::string>& environment) {
    std::vector<std::string> argv{"wine"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The pointers are taken only after the list is complete: a later insertion could move the
    // strings and leave them dangling. The list for the environment below follows the same order.
    std::vector<char*> rawArgv;
    for (auto& a : argv) rawArgv.push_back(a.data());
    rawArgv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const auto& extra : environment) {
        // The key keeps its '=', so "HOME=" replaces HOME but leaves a variable such as HOMEDRIVE
        // alone. Entries have the form NAME=value, and the last one given for a name wins.
        const std::string key = extra.substr(0, extra.find('=') + 1);
        for (auto it = env.begin(); it != env.end();) {
            it = it->rfind(key, 0) == 0 ? env.erase(it) : it + 1;
        }
        env.push_back(extra);
    }
    std::vector<char*> rawEnv;
    for (auto& e : env) rawEnv.push_back(e.data());
    rawEnv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Wine's output goes to a file: its background services would otherwise hold a pipe open.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in order, so standard error joins the log only once descriptor 1 points to
    // it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child the leader of a new process group whose id is its own pid; Kill()
    // relies on this to signal the whole group without hitting the test itself.
    posix_spawnattr_setpgroup(&attributes, 0);
    const int error = posix_spawnp(&pid_, "wine", &actions, &attributes, rawArgv.data(), rawEnv.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    exitCode_ = -1;
    if (error != 0) pid_ = -1;
    return error == 0;
}

// Polls every 20 ms until the process ends or the time is up. Returns the exit code, or 128 plus
// the signal number (SIGKILL, 9, gives 137), or -1 on timeout. Once the process is reaped, pid_ is
// -1 and later calls return the stored code at once; a timeout of 0 polls exactly once.
int WineProcess::Wait(int timeoutMs) {
    if (pid_ <= 0) return exitCode_;
    const long long deadline = NowMs() + timeoutMs;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid_ = -1;
            return exitCode_;
        }
        if (NowMs() >= deadline) return -1;
        usleep(20000);
    }
}

// Wait(0) may reap the process and clear pid_, so the first test guards the call and the last one
// reads the state it left.
bool WineProcess::Running() { return pid_ > 0 && Wait(0) == -1 && pid_ > 0; }

void WineProcess::Kill() {
    if (pid_ <= 0) return;
    // The negative pid addresses the group set up in Start(), which includes children that stayed
    // in it.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    Wait(5000);
    pid_ = -1;
}

// With a timeout the process is killed, timedOut is set and exitCode stays -1; the output logged
// up to then is still returned. If the start fails, the result is returned as constructed.
ProcessResult RunWine(const std::vector<std::string>& arguments, int timeoutMs) {
    ProcessResult result;
    const std::string log = TempRoot() + "/run.log";
    WineProcess process;
    if (!process.Start(arguments, log)) return result;
    result.exitCode = process.Wait(timeoutMs);
    if (result.exitCode == -1) {
        result.timedOut = true;
        process.Kill();
    }
    result.output = ReadFile(log);
    return result;
}

ProcessResult Vtool(const std::vector<std::string>& arguments, int timeoutMs) {
    std::vector<std::string> all{WinBuildPath("vtool.exe")};
    all.insert(all.end(), arguments.begin(), arguments.end());
    ProcessResult result = RunWine(all, timeoutMs);
    // Trailing line ends would spoil window handles, which callers pass back as arguments of the
    // next call.
    result.output = Trim(result.output);
    return result;
}

VistrelInstance::VistrelInstance(const std::string& name, const std::string& exeName, const std::string& programDir)
    : name_(name), exeName_(exeName) {
    root_ = TempRoot() + "/" + name;
    // Read after TempRoot() has raised the counter, so folder and desktop carry the same number:
    // "/tmp/e2e-1234-3/name" goes with "name-1234-3". The name is fixed here, which lets a test
    // put other windows on that desktop before Start().
    desktopName_ = name + "-" + std::to_string(getpid()) + "-" + std::to_string(g_counter);
    programDir_ = programDir.empty() ? root_ + "/program" : programDir;
    home_ = root_ + "/home";
    MakeDirs(programDir_);
    MakeDirs(home_);
    if (!programDir.empty()) {
        // A folder given by the caller may hold the link of an earlier instance, and symlink()
        // fails if the name exists.
        unlink(exePath().c_str());
        if (symlink(WinBuildPath("Vistrel.exe").c_str(), exePath().c_str()) != 0) std::perror("symlink");
        return;
    }
    std::ifstream in(WinBuildPath("Vistrel.exe"), std::ios::binary);
    std::ofstream out(exePath(), std::ios::binary);
    out << in.rdbuf();
}

// Acts only while the started process itself still runs. Where the desktop launcher has already
// ended, the test calls Stop() itself.
VistrelInstance::~VistrelInstance() {
    if (process_.Running()) Stop();
}

void VistrelInstance::WriteIni(const std::string& utf8Text) { WriteBytes(iniPath(), Utf8ToUtf16Le(utf8Text, true)); }

std::string VistrelInstance::ReadIni() const { return Utf16LeToUtf8(ReadFile(iniPath())); }

bool VistrelInstance::Start(const std::vector<std::string>& arguments, bool virtualDesktop,
                            const std::vector<std::string>& environment) {
    std::vector<std::string> all;
    // An empty desktop_ means no virtual desktop; Tool() and RunSecond() read it to reach the same
    // desktop as this start.
    desktop_.clear();
    desktopInstanceStopped_ = false;
    if (virtualDesktop) {
        desktop_ = desktopName_;
        all = {"explorer", "/desktop=" + desktop_ + ",1600x1200"};
    }
    all.push_back(exePath());
    all.insert(all.end(), arguments.begin(), arguments.end());
    // HOME comes first so that a HOME in the caller's list replaces it.
    std::vector<std::string> variables{"HOME=" + home_};
    variables.insert(variables.end(), environment.begin(), environment.end());
    return process_.Start(all, root_ + "/vistrel.log", variables);
}

ProcessResult VistrelInstance::RunSecond(const std::vector<std::string>& arguments, int timeoutMs) {
    // A second start finds the first only on the same desktop; on a virtual desktop the exit
    // code is then the desktop launcher's, not Vistrel's.
    std::vector<std::string> all;
    if (!desktop_.empty()) all = {"explorer", "/desktop=" + desktop_ + ",1600x1200"};
    all.push_back(exePath());
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunWine(all, timeoutMs);
}

ProcessResult VistrelInstance::Tool(const std::vector<std::string>& arguments, int timeoutMs) {
    std::vector<std::string> all;
    if (!desktop_.empty()) all = {"--desktop", desktop_};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return Vtool(all, timeoutMs);
}

std::string VistrelInstance::WaitForOwner(int timeoutMs) {
    // The outer limit is 10 seconds longer than the tool's own, so the tool normally reports the
    // failure itself instead of being killed.
    const ProcessResult found =
        Tool({"wait", "_Kq37__Vistrel_OwnerWnd_", "Vistrel", std::to_string(timeoutMs)}, timeoutMs + 10000);
    return found.exitCode == 0 ? found.output : std::string();
}

std::string VistrelInstance::MainWindow() {
    // Generous: a start costs a few seconds, but a busy machine running tests side by side
    // can take far longer, and waiting on the window costs nothing when it comes sooner.
    const ProcessResult found = Tool({"wait", "#32770", "Vistrel Screenshot Studio v3.5", "30000"}, 40000);
    return found.exitCode == 0 ? found.output : std::string();
}

int VistrelInstance::WaitForExit(int timeoutMs) { return process_.Wait(timeoutMs); }

// Asks Vistrel to exit through a second start and falls back to killing. Returns the exit code of
// the started process, which on a virtual desktop is the launcher's, or -1 if it had to be killed.
int VistrelInstance::Stop() {
    if (!process_.Running()) {
        // The launcher of a virtual desktop ends while Vistrel runs on inside it: an instance
        // whose owner window is still there gets its exit request all the same.
        if (!desktop_.empty() && !desktopInstanceStopped_) {
            // Set before the search so that a repeated Stop() does not look again; Start() clears
            // it.
            desktopInstanceStopped_ = true;
            const ProcessResult owner = Tool({"find", "_Kq37__Vistrel_OwnerWnd_", "Vistrel"});
            if (owner.exitCode == 0) {
                RunSecond({"/exit", "/wait", "/nocheckver"});
                Tool({"gone", owner.output, "15000"}, 25000);
            }
        }
        return process_.Wait(0);
    }
    // nocheckver: a copy that runs at an unsupported system level must still be able to stop.
    RunSecond({"/exit", "/wait", "/nocheckver"});
    int code = process_.Wait(15000);
    if (code == -1) {
        process_.Kill();
        code = -1;
    }
    return code;
}

// Example: the bytes AC 20 form 0x20AC and come out as E2 82 AC. Text without the FF FE mark is
// returned unchanged, and an odd last byte is dropped.
std::string Utf16LeToUtf8(const std::string& bytes) {
    std::string out;
    size_t i = 0;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        i = 2;
    } else {
        return bytes;  // an ANSI file
    }
    for (; i + 1 < bytes.size(); i += 2) {
        unsigned code = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

// Section and key must match exactly, including case, and the first match wins. The '=' in the
// comparison keeps "Flags" from matching "FlagsCap=...". "<missing>" tells an absent key from one
// with an empty value.
std::string IniValue(const std::string& iniText, const std::string& section, const std::string& key) {
    std::istringstream lines(iniText);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inSection = line == "[" + section + "]";
            continue;
        }
        if (inSection && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return std::string("<missing>");
}

// Combines two-byte sequences only, so the text must stay below U+0800: C3 A9 becomes (3 << 6) |
// 0x29 = 0xE9, stored as E9 00.
std::string Utf8ToUtf16Le(const std::string& utf8Text, bool byteOrderMark) {
    std::string out;
    if (byteOrderMark) out += "\xFF\xFE";
    for (size_t i = 0; i < utf8Text.size(); ++i) {
        unsigned code = static_cast<unsigned char>(utf8Text[i]);
        if (code >= 0xC0 && i + 1 < utf8Text.size()) {
            code = ((code & 0x1F) << 6) | (static_cast<unsigned char>(utf8Text[++i]) & 0x3F);
        }
        // A lone line feed gets a carriage return, while an existing pair is kept. The explicit
        // length 2 is needed because the zero byte would otherwise end the literal.
        if (code == '\n' && (i == 0 || utf8Text[i - 1] != '\r')) out += std::string("\r\0", 2);
        out.push_back(static_cast<char>(code & 0xFF));
        out.push_back(static_cast<char>(code >> 8));
    }
    return out;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

void MakeDirectories(const std::string& path) { MakeDirs(path); }

// Returns standard output without trailing blanks and line ends; the exit status is dropped, and a
// failed popen gives "". Reading goes on to the end of the stream, so a command that leaves a
// background process must redirect that process's output.
std::string ShellOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t read;
        while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
        pclose(pipe);
    }
    return Trim(output);
}

// Counts only the sleeps, so a slow condition makes the real wait longer than timeoutMs. The last
// check after the loop catches a change during the final sleep, and gives a timeout of 0 one try.
// stepMs must be positive.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, int stepMs) {
    for (int waited = 0; waited < timeoutMs; waited += stepMs) {
        if (condition()) return true;
        usleep(static_cast<useconds_t>(stepMs) * 1000);
    }
    return condition();
}

// An empty file counts as not there yet, since a writer creates it before filling it. settleMs
// adds a pause for a writer that may still be busy.
bool WaitForFile(const std::string& path, int timeoutMs, int settleMs) {
    const bool appeared = WaitUntil(
        [&] {
            struct stat info;
            return stat(path.c_str(), &info) == 0 && info.st_size > 0;
        },
        timeoutMs);
    if (appeared && settleMs > 0) usleep(static_cast<useconds_t>(settleMs) * 1000);
    return appeared;
}

// Pads to eight digits, so 7 becomes "0x00000007"; with the terminator that takes 11 of the 16
// characters.
std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}
