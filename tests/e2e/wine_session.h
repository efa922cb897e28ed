// Starts Windows programs under Wine from the native test driver and talks to their windows
// through the vtool helper. The test command provides DISPLAY and WINEPREFIX (a prefix with a
// persistent wineserver); every program started here gets a time-out.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct ProcessResult {
    int exitCode = -1;
    bool timedOut = false;
    std::string output;  // stdout and stderr together
};

std::string WinBuildPath(const std::string& name);  // a file of the Windows build folder
std::string TempRoot();                              // a fresh folder for this test run

// Runs a program under Wine and waits for it (killed after timeoutMs).
ProcessResult RunWine(const std::vector<std::string>& arguments, int timeoutMs = 60000);
// Runs vtool.exe with the arguments; the output is trimmed.
ProcessResult Vtool(const std::vector<std::string>& arguments, int timeoutMs = 30000);

// A Wine process running in the background.
class WineProcess {
public:
    WineProcess() = default;
    WineProcess(const WineProcess&) = delete;
    WineProcess& operator=(const WineProcess&) = delete;
    ~WineProcess();

    bool Start(const std::vector<std::string>& arguments, const std::string& logPath,
               const std::vector<std::string>& environment = {});
    // The exit code, or -1 when it did not end within timeoutMs.
    int Wait(int timeoutMs);
    bool Running();
    void Kill();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;
};

// One copy of Vistrel.exe in a program folder of its own (so its Vistrel.ini and lang\ are
// private), with its own HOME. With programDir given, the program folder is that one (on a
// small volume, say) and the exe there is a symbolic link to the build's, so that the folder
// holds nothing but what the program writes; HOME and the log stay in a folder of their own.
class VistrelInstance {
public:
    explicit VistrelInstance(const std::string& name, const std::string& exeName = "Vistrel.exe",
                             const std::string& programDir = "");
    ~VistrelInstance();

    const std::string& programDir() const { return programDir_; }
    // The name of the virtual desktop this instance runs in when started with one. Unique per
    // instance: Wine keeps a desktop after its window is gone, and a program that later opens
    // a window on that stale desktop dies with an X error.
    const std::string& desktopName() const { return desktopName_; }
    std::string exePath() const { return programDir_ + "/" + exeName_; }
    std::string iniPath() const { return programDir_ + "/Vistrel.ini"; }

    void WriteIni(const std::string& utf8Text);  // written as UTF-16 with a byte-order mark
    std::string ReadIni() const;                   // decoded to UTF-8 ("" when missing)

    // Starts the instance; with a virtual desktop it runs inside Wine's explorer desktop, which
    // draws frames and a task bar. environment: extra or replaced variables ("NAME=value").
    bool Start(const std::vector<std::string>& arguments = {}, bool virtualDesktop = false,
               const std::vector<std::string>& environment = {});
    // Runs a second start of the same exe and waits for it.
    ProcessResult RunSecond(const std::vector<std::string>& arguments, int timeoutMs = 30000);
    // The owner window's handle once it exists, or "".
    std::string WaitForOwner(int timeoutMs = 20000);
    std::string MainWindow();
    // vtool on this instance's desktop (the virtual one when it runs there).
    ProcessResult Tool(const std::vector<std::string>& arguments, int timeoutMs = 30000);
    int WaitForExit(int timeoutMs);
    // Ends the instance: an exit request, then killing it if that did not help. On a virtual
    // desktop the exit request also goes to an instance that outlived its launcher.
    int Stop();
    bool Running() { return process_.Running(); }

private:
    std::string name_;
    std::string exeName_;
    std::string root_;
    std::string programDir_;
    std::string home_;
    std::string desktopName_;
    std::string desktop_;  // empty: the default desktop
    // Set once the exit request went to an instance inside its virtual desktop: asking again
    // would start a tool in a desktop that is gone, which waits 10 s for nothing.
    bool desktopInstanceStopped_ = false;
    WineProcess process_;
};

std::string Utf16LeToUtf8(const std::string& bytes);
// UTF-8 text (ASCII and two-byte sequences) written as UTF-16LE, LF turned into CR LF.
std::string Utf8ToUtf16Le(const std::string& utf8Text, bool byteOrderMark);
void WriteBytes(const std::string& path, const std::string& bytes);
void MakeDirectories(const std::string& path);
// Runs a Linux command line through the shell and returns what it printed (trimmed).
std::string ShellOutput(const std::string& command);
std::string IniValue(const std::string& iniText, const std::string& section, const std::string& key);

// Asks condition every stepMs until it holds or timeoutMs has passed; its last answer.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, int stepMs = 100);
// Waits until path exists with at least one byte, then settleMs more (for a writer that may
// still be finishing); false when it never appeared.
bool WaitForFile(const std::string& path, int timeoutMs, int settleMs = 0);
// "0x%08X", the form of the settings file's flag words.
std::string Hex(unsigned value);
