// Endurance, opt in with VISTREL_ENDURANCE=1 (scripts/endurance.sh): many captures in a row
// through the forwarded command line and through the Print Screen hotkey, each saved
// automatically. Every file must appear under its own name, and the process's GDI and USER
// object counts and private bytes at the end must stay within a small margin of those after
// the first ten captures. The figures are printed.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "wine_session.h"

namespace {

constexpr unsigned kFlags = 0x347D1000 | 0x2000000;  // hotkeys, icon, automatic saving
// What may grow over hundreds of captures: allocator slack, not one bitmap per capture.
constexpr long long kPrivateBytesMargin = 16ll * 1024 * 1024;
constexpr long kObjectMargin = 16;

int CountFromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:";
    for (char c : unixPath) path += c == '/' ? '\\' : c;
    return path;
}

struct Resources {
    long gdi = -1;
    long user = -1;
    long long privateBytes = -1;  // as Windows reports it (0 under Wine)
    long long linuxPrivate = -1;  // the Wine process's private pages as Linux counts them
    long long linuxResident = -1;
};

// Private_Clean + Private_Dirty and Rss of the Linux process whose command line starts with
// the executable's path, in bytes.
void MeasureLinuxProcess(const std::string& exePath, Resources& r) {
    DIR* proc = opendir("/proc");
    if (!proc) return;
    while (dirent* entry = readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        const std::string base = std::string("/proc/") + entry->d_name;
        std::ifstream cmdline(base + "/cmdline");
        std::string first;
        std::getline(cmdline, first, '\0');
        if (first != exePath) continue;
        std::ifstream rollup(base + "/smaps_rollup");
        long long privateKb = 0;
        long long residentKb = 0;
        for (std::string line; std::getline(rollup, line);) {
            std::istringstream in(line);
            std::string key;
            long long kb = 0;
            in >> key >> kb;
            if (key == "Private_Clean:" || key == "Private_Dirty:") privateKb += kb;
            if (key == "Rss:") residentKb = kb;
        }
        r.linuxPrivate = privateKb * 1024;
        r.linuxResident = residentKb * 1024;
        break;
    }
    closedir(proc);
}

Resources Measure(VistrelInstance& vistrel, const std::string& window) {
    Resources r;
    std::istringstream in(vistrel.Tool({"resources", window}).output);
    in >> r.gdi >> r.user >> r.privateBytes;
    MeasureLinuxProcess(vistrel.exePath(), r);
    return r;
}

void Print(const char* when, const Resources& r) {
    std::printf("endurance %s: GDI %ld, USER %ld, private bytes %lld (Linux: private %lld, resident %lld)\n", when,
                r.gdi, r.user, r.privateBytes, r.linuxPrivate, r.linuxResident);
    std::fflush(stdout);
}

void ExpectWithinMargin(const Resources& early, const Resources& late) {
    EXPECT_LE(late.gdi, early.gdi + kObjectMargin) << "GDI objects after 10: " << early.gdi << ", at the end: " << late.gdi;
    EXPECT_LE(late.user, early.user + kObjectMargin) << "USER objects after 10: " << early.user << ", at the end: " << late.user;
    EXPECT_LE(late.privateBytes, early.privateBytes + kPrivateBytesMargin)
        << "private bytes after 10: " << early.privateBytes << ", at the end: " << late.privateBytes;
    EXPECT_GT(late.linuxPrivate, 0) << "the process was not found";
    EXPECT_LE(late.linuxPrivate, early.linuxPrivate + kPrivateBytesMargin)
        << "Linux private bytes after 10: " << early.linuxPrivate << ", at the end: " << late.linuxPrivate;
}

TEST(Endurance, ForwardedAndHotkeyCapturesKeepTheirResources) {
    if (!std::getenv("VISTREL_ENDURANCE")) GTEST_SKIP() << "opt in with VISTREL_ENDURANCE=1 (scripts/endurance.sh)";
    const int forwarded = CountFromEnvironment("VISTREL_ENDURANCE_FORWARDED", 500);
    const int byHotkey = CountFromEnvironment("VISTREL_ENDURANCE_HOTKEY", 200);
    VistrelInstance vistrel("endurance");
    const std::string& program = vistrel.programDir();
    const std::string shots = program.substr(0, program.rfind('/')) + "/shots";
    MakeDirectories(shots);
    vistrel.WriteIni("[General]\nVersion=300\nFlags=" + Hex(kFlags) +
                     "\nEffects=0x00000000\nDelay1=100\nAutoFormat=3\nAutoName=sshot-%NUM%\nAutoDir=" +
                     WindowsPath(shots) + "\n");
    ASSERT_TRUE(vistrel.Start({}, true));
    const std::string window = vistrel.MainWindow();
    ASSERT_NE("", window);
    const auto shot = [&](int n) { return shots + "/sshot-" + std::to_string(n) + ".png"; };
    const auto started = std::chrono::steady_clock::now();

    Resources afterTen;
    int number = 0;
    for (int i = 0; i < forwarded; ++i) {
        ++number;
        ASSERT_EQ(0, vistrel.RunSecond({"/fullscreen"}).exitCode) << "forwarded capture " << number;
        ASSERT_TRUE(WaitForFile(shot(number), 20000)) << "no file for forwarded capture " << number;
        if (number == 10) {
            afterTen = Measure(vistrel, window);
            Print("after 10 forwarded captures", afterTen);
        }
    }
    const Resources afterForwarded = Measure(vistrel, window);
    Print("after the forwarded captures", afterForwarded);
    ExpectWithinMargin(afterTen, afterForwarded);

    Resources hotkeyTen;
    for (int i = 0; i < byHotkey; ++i) {
        ++number;
        // The program is back (and its hotkey free for the next press) once the window shows.
        ASSERT_TRUE(WaitUntil([&] { return vistrel.Tool({"info", window}).output.rfind("1 ", 0) == 0; }, 10000));
        ShellOutput("xdotool key Print");
        ASSERT_TRUE(WaitForFile(shot(number), 20000)) << "no file for hotkey capture " << number;
        if (i == 9) {
            hotkeyTen = Measure(vistrel, window);
            Print("after 10 hotkey captures", hotkeyTen);
        }
    }
    const Resources atEnd = Measure(vistrel, window);
    Print("at the end", atEnd);
    if (byHotkey >= 10) ExpectWithinMargin(hotkeyTen, atEnd);
    ExpectWithinMargin(afterTen, atEnd);
    // Every capture under its own name: the numbers 1..N, and nothing beyond.
    for (int n = 1; n <= number; ++n) {
        struct stat info;
        EXPECT_EQ(0, stat(shot(n).c_str(), &info)) << "missing " << shot(n);
    }
    struct stat beyond;
    EXPECT_NE(0, stat(shot(number + 1).c_str(), &beyond));
    std::printf("endurance: %d files in %.0f s\n", number,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    EXPECT_EQ(0, vistrel.Stop());
}

}  // namespace
