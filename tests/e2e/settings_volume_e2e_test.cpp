// The settings file against what a careful user's machine does to it: a program folder on a
// volume that is full when the settings are saved, and temporary files that a save killed half
// way left beside the program.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "wine_session.h"

namespace {

// No capture at start, so the start does nothing but load the settings.
// Two instances at once cannot both hold the global hotkeys: the second one's warning about
// them (a modal dialog) is switched off, so that it starts as quietly as the first.
constexpr char kQuietStart[] = "[General]\nVersion=300\nFlags=0x347D1400\nEffects=0x00000000\n";

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The names in a folder, sorted, folders marked with a trailing '/'.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            struct stat info;
            const bool isFolder = lstat((folder + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
            names.push_back(name + (isFolder ? "/" : ""));
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + " ";
    return text;
}

long long FreeBytes(const std::string& path) {
    struct statvfs info;
    if (statvfs(path.c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.f_bavail) * static_cast<long long>(info.f_frsize);
}

// Fills the volume with a file of real data until only `left` bytes are free.
bool FillVolume(const std::string& filler, const std::string& volume, long long left) {
    const long long free = FreeBytes(volume);
    if (free < left) return false;
    const int file = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0) return false;
    const std::string block(4096, 'f');
    for (long long size = free - left; size > 0;) {
        const ssize_t written = write(file, block.data(), static_cast<size_t>(std::min<long long>(size, 4096)));
        if (written <= 0) break;
        size -= written;
    }
    close(file);
    return FreeBytes(volume) == left;
}

TEST(SettingsFile, AFullVolumeKeepsTheOldFileAndALaterSaveWritesTheNewOne) {
    const char* volume = std::getenv("VISTREL_SMALL_VOLUME");
    if (!volume || !*volume) {
        GTEST_SKIP() << "no small volume: the test command mounts one (a tmpfs of a few KB) only when it runs as root";
    }
    const std::string program = std::string(volume) + "/program";
    ShellOutput("rm -rf '" + program + "' '" + volume + "/filler'");
    VistrelInstance vistrel("full-volume", "Vistrel.exe", program);
    // The new file holds every key and so is larger than the old one, which the full volume
    // lets it be only in part.
    const std::string longText(1500, 'w');
    vistrel.WriteIni(std::string(kQuietStart) + "StText=" + longText + "\n[Tools]\nCount=0\n");
    const std::string before = ReadAll(vistrel.iniPath());
    ASSERT_FALSE(before.empty());
    const std::string filler = std::string(volume) + "/filler";
    ASSERT_TRUE(FillVolume(filler, volume, 4096)) << "free bytes: " << FreeBytes(volume);

    ASSERT_TRUE(vistrel.Start({"/m"}));
    ASSERT_NE("", vistrel.WaitForOwner());
    EXPECT_EQ(0, vistrel.Stop()) << "the exit request saves the settings and ends the instance";
    EXPECT_TRUE(ReadAll(vistrel.iniPath()) == before) << "Vistrel.ini is no longer the old file:\n"
                                                      << vistrel.ReadIni();
    EXPECT_EQ("Vistrel.exe Vistrel.ini ", Joined(Listing(program))) << "a temporary file was left";

    // With room again, the next save writes the whole record.
    ASSERT_EQ(0, unlink(filler.c_str()));
    ASSERT_TRUE(vistrel.Start({"/m"}));
    ASSERT_NE("", vistrel.WaitForOwner());
    EXPECT_EQ(0, vistrel.Stop());
    const std::string ini = vistrel.ReadIni();
    EXPECT_EQ("300", IniValue(ini, "General", "Version"));
    EXPECT_EQ("500", IniValue(ini, "General", "Delay1")) << "a key the old file did not have";
    EXPECT_EQ(longText, IniValue(ini, "General", "StText"));
    EXPECT_EQ("0x00C0C0C0", IniValue(ini, "General", "StTextColor"));
    EXPECT_EQ("0", IniValue(ini, "Tools", "Count")) << "the file is complete up to its last section";
    EXPECT_EQ("Vistrel.exe Vistrel.ini ", Joined(Listing(program)));
}

// Files in the program folder before the start, each with a content of its own.
struct FolderFile {
    const char* name;
    bool removed;  // a save's own temporary file, which a sole start removes
};

const FolderFile kFolderFiles[] = {
    {"vst1.tmp", true},      {"vstA2F.tmp", true},   {"VSTbeef.TMP", true},  {"vst0000.tmp", true},
    {"vst.tmp", false},      {"vst12345.tmp", false}, {"vstxyz.tmp", false},  {"vst1.tmp.bak", false},
    {"avst1.tmp", false},    {"vst1.tmpx", false},    {"vst-1.tmp", false},   {"tmp1.tmp", false},
    {"vst9 .tmp", false},    {"vst7.txt", false},     {"notes.txt", false},
};

void PlaceFolderFiles(const VistrelInstance& vistrel) {
    for (const FolderFile& file : kFolderFiles) WriteBytes(vistrel.programDir() + "/" + file.name, file.name);
    // A read-only file and a folder of the save's naming: neither was made by a save.
    WriteBytes(vistrel.programDir() + "/vst4.tmp", "read-only");
    chmod((vistrel.programDir() + "/vst4.tmp").c_str(), 0444);
    MakeDirectories(vistrel.programDir() + "/vst2.tmp");
    WriteBytes(vistrel.programDir() + "/vst2.tmp/inside", "inside");
}

// What the folder holds once the start is done (Vistrel.ini is there from the test).
std::string ExpectedListing(bool staleRemoved) {
    std::vector<std::string> names = {"Vistrel.exe", "Vistrel.ini", "vst2.tmp/", "vst4.tmp"};
    for (const FolderFile& file : kFolderFiles) {
        if (!(staleRemoved && file.removed)) names.push_back(file.name);
    }
    std::sort(names.begin(), names.end());
    return Joined(names);
}

void ExpectOthersUntouched(const VistrelInstance& vistrel) {
    for (const FolderFile& file : kFolderFiles) {
        if (!file.removed) EXPECT_EQ(file.name, ReadAll(vistrel.programDir() + "/" + file.name)) << file.name;
    }
    EXPECT_EQ("read-only", ReadAll(vistrel.programDir() + "/vst4.tmp"));
    EXPECT_EQ("inside", ReadAll(vistrel.programDir() + "/vst2.tmp/inside"));
}

// The start has loaded its settings (and cleaned up) once its owner window exists.
TEST(StaleTemporaryFiles, ASoleStartRemovesTheSavesOwnFilesAndNothingElse) {
    // An instance another test left running (on a virtual desktop, say) makes this start
    // rightly keep its hands off the files.
    ASSERT_EQ(0, Vtool({"mutex-gone", "Local\\_Kq37__Vistrel_Instance_", "20000"}, 40000).exitCode)
        << "another instance of Vistrel is still running";
    VistrelInstance vistrel("stale-temporaries");
    vistrel.WriteIni(kQuietStart);
    PlaceFolderFiles(vistrel);
    ASSERT_TRUE(vistrel.Start({"/m"}));
    ASSERT_NE("", vistrel.WaitForOwner());
    EXPECT_EQ(ExpectedListing(true), Joined(Listing(vistrel.programDir())));
    ExpectOthersUntouched(vistrel);
    EXPECT_EQ(0, vistrel.Stop());
    EXPECT_EQ(ExpectedListing(true), Joined(Listing(vistrel.programDir()))) << "the exit's save left a file";
    chmod((vistrel.programDir() + "/vst4.tmp").c_str(), 0644);
}

TEST(StaleTemporaryFiles, AStartBesideARunningInstanceRemovesNothing) {
    VistrelInstance running("stale-running");
    VistrelInstance second("stale-second");
    running.WriteIni(kQuietStart);
    second.WriteIni(kQuietStart);
    PlaceFolderFiles(second);
    ASSERT_TRUE(running.Start({"/m"}));
    ASSERT_NE("", running.WaitForOwner());
    // The running instance may be saving right now: its files must not be taken away.
    ASSERT_TRUE(second.Start({"/nocheckrun", "/m"}));
    std::string count;
    for (int i = 0; i < 100 && count != "2"; ++i) {
        count = Vtool({"count", "_Kq37__Vistrel_OwnerWnd_", "Vistrel"}).output;
        if (count != "2") usleep(100000);
    }
    ASSERT_EQ("2", count);
    EXPECT_EQ(ExpectedListing(false), Joined(Listing(second.programDir())));
    ExpectOthersUntouched(second);
    // Each exit request reaches whichever owner window is found first.
    EXPECT_EQ(0, running.RunSecond({"/exit", "/wait"}).exitCode);
    EXPECT_EQ(0, running.RunSecond({"/exit", "/wait"}).exitCode);
    EXPECT_EQ(0, running.WaitForExit(15000));
    EXPECT_EQ(0, second.WaitForExit(15000));
    chmod((second.programDir() + "/vst4.tmp").c_str(), 0644);
}

}  // namespace
