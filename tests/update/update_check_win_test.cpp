// The check as the thread runs it, against files on disk (the HTTP side is driven end to end
// against a local server): what it posts, that it leaves no temporary file, that only one
// thread runs at a time, and the LastUpdate section the main window keeps.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/process.h"
#include "settings/settings.h"
#include "update/update_check_win.h"

namespace {

// Writes small version files to the temp folder and feeds them to the update check as file URLs,
// so the real download path runs without a server. A message-only window owned by the test thread
// receives the posted result, and its two parameters are compared with the expected code and
// packed version. Files matching ver*.tmp are counted before and after to reveal a leftover. The
// last two tests work on a small ini file instead, the final one after pointing the global program
// folder at it.
constexpr UINT kTestMessage = WM_APP + 0x68;

std::wstring TempFolder() {
    // MAX_PATH + 1 is the longest path GetTempPathW returns. The path ends in a backslash, so
    // callers append names directly.
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, folder);
    return folder;
}

// A fresh folder of the test's own with the given file.
std::wstring WriteTestFile(const std::wstring& name, const std::string& bytes) {
    const std::wstring folder = TempFolder() + L"vistrel-update-test\\";
    // The result is ignored because the folder usually exists from an earlier call. CREATE_ALWAYS
    // below then empties a file of the same name, so no bytes of the previous case survive.
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring path = folder + name;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (!bytes.empty()) WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}

std::wstring FileUrl(const std::wstring& path) {
    std::wstring url = L"file:///" + path;
    for (wchar_t& c : url) {
        if (c == L'\\') c = L'/';
    }
    return url;
}

int CountCheckTemporaries() {
    int count = 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((TempFolder() + L"ver*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        ++count;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
}

// A message-only window that collects what the check posts.
class ResultWindow {
public:
    // The predefined STATIC class needs no registration. Messages go to the queue of the creating
    // thread, so Next and the destructor must run on that same thread.
    ResultWindow() { window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr); }
    ~ResultWindow() { DestroyWindow(window_); }
    HWND get() const { return window_; }

    // The next posted result within timeoutMs; false when none came.
    bool Next(UINT message, MSG& result, DWORD timeoutMs) {
        const DWORD start = GetTickCount();
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        while (GetTickCount() - start < timeoutMs) {
            if (PeekMessageW(&result, window_, message, message, PM_REMOVE)) return true;
            // Sleeps until a posted message arrives, but for 20 ms at most, so the time limit is
            // looked at again even when nothing comes.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_POSTMESSAGE);
        }
        return false;
    }

private:
    HWND window_ = nullptr;
};

TEST(UpdateCheck, PostsWhatTheFileSaysAndLeavesNoTemporaryFile) {
    const struct {
        const char* what;
        std::string bytes;
        bool manual;
        UpdateOutcome outcome;
        // When false, nothing may arrive and the two values below are not compared.
        bool posted;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {
        {"newer, by hand", "3.5.6.0", true, UpdateOutcome::Newer, true, 1, 0x03050600},
        {"newer, periodic", "4", false, UpdateOutcome::Newer, true, 1, 0x04000000},
        {"same, by hand", "3.5.5.0", true, UpdateOutcome::UpToDate, true, 0, 0x03050500},
        {"same, periodic", "3.5.5.0\r\n", false, UpdateOutcome::UpToDate, true, 2, 0x03050500},
        {"longer than the read limit", "3.5.5.0                        9", true, UpdateOutcome::UpToDate, true, 0, 0x03050500},
        {"major 256", "256.0.0.0", true, UpdateOutcome::Newer, true, 1, 0x00000000},
        {"HTML page", "<html><body>3.6</body></html>", true, UpdateOutcome::Failed, false, 0, 0},
        {"empty file", "", true, UpdateOutcome::Failed, false, 0, 0},
        {"no digit", "unknown", true, UpdateOutcome::Failed, false, 0, 0},
    };
    ResultWindow target;
    ASSERT_NE(nullptr, target.get());
    const int before = CountCheckTemporaries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring url = FileUrl(WriteTestFile(L"version.txt", c.bytes));
        EXPECT_EQ(static_cast<int>(c.outcome), static_cast<int>(RunUpdateCheck(target.get(), kTestMessage, url, c.manual)));
        MSG result = {};
        // An expected message ends the wait at once, so 2000 ms costs nothing; a case expecting
        // none waits its full time, hence the short 100 ms.
        const bool posted = target.Next(kTestMessage, result, c.posted ? 2000 : 100);
        EXPECT_EQ(c.posted, posted);
        if (posted && c.posted) {
            EXPECT_EQ(c.wParam, result.wParam);
            EXPECT_EQ(c.lParam, result.lParam) << std::hex << "expected 0x" << c.lParam << ", got 0x" << result.lParam;
        }
        EXPECT_EQ(before, CountCheckTemporaries()) << "the temporary file is removed";
    }
}

TEST(UpdateCheck, AFailedDownloadPostsNothing) {
    ResultWindow target;
    const int before = CountCheckTemporaries();
    // No test may ever create this name, or the download would succeed.
    const std::wstring missing = FileUrl(TempFolder() + L"vistrel-update-test\\no-such-file.txt");
    EXPECT_EQ(static_cast<int>(UpdateOutcome::Failed),
              static_cast<int>(RunUpdateCheck(target.get(), kTestMessage, missing, true)));
    MSG result = {};
    EXPECT_FALSE(target.Next(kTestMessage, result, 100));
    EXPECT_EQ(before, CountCheckTemporaries()) << "removed also when the download fails";
}

TEST(UpdateCheck, TheThreadPostsTheMainWindowsMessage) {
    ResultWindow target;
    // StartUpdateCheck takes only the window and the manual flag, so the address has to be in the
    // global settings before the thread starts.
    g_settings.VersionFileUrl = FileUrl(WriteTestFile(L"thread-version.txt", "3.5.5.1"));
    StartUpdateCheck(target.get(), false);
    MSG result = {};
    ASSERT_TRUE(target.Next(kUpdateResultMessage, result, 10000));
    EXPECT_EQ(static_cast<WPARAM>(UpdateResultCode::Newer), result.wParam);
    EXPECT_EQ(0x03050501, result.lParam);
    EXPECT_FALSE(IsUpdateCheckRunning(5000)) << "the thread ends after one check";
}

TEST(UpdateCheck, LastUpdateTimeIsKeptInItsSection) {
    const std::wstring ini = WriteTestFile(L"Vistrel.ini", "[General]\r\nVersion=300\r\n");
    EXPECT_EQ(0u, ReadLastUpdateTime(ini)) << "missing keys read as 0";
    const uint64_t time = 0x01DB6E2A9C3F5B10ULL;
    // High half 0x01DB6E2A and low half 0x9C3F5B10 go to separate keys. The text is read back
    // below because a round trip alone would not notice a changed format.
    ASSERT_TRUE(WriteLastUpdateTime(ini, time));
    EXPECT_EQ(time, ReadLastUpdateTime(ini));
    wchar_t text[64] = {};
    GetPrivateProfileStringW(L"LastUpdate", L"HighDateTime", L"", text, 64, ini.c_str());
    EXPECT_STREQ(L"0x01DB6E2A", text);
    GetPrivateProfileStringW(L"LastUpdate", L"LowDateTime", L"", text, 64, ini.c_str());
    EXPECT_STREQ(L"0x9C3F5B10", text);
    GetPrivateProfileStringW(L"General", L"Version", L"", text, 64, ini.c_str());
    EXPECT_STREQ(L"300", text) << "the other sections stay";
    // Written by hand without the prefix, as hexadecimal all the same.
    WritePrivateProfileStringW(L"LastUpdate", L"HighDateTime", L"1DB6E2A", ini.c_str());
    // Only the high key was rewritten, so the old low half must join it. A decimal reading would
    // stop at the D and give 1.
    EXPECT_EQ(time, ReadLastUpdateTime(ini));
}

// A quiet result records the time of the check and shows nothing; an unknown one is ignored.
TEST(UpdateCheck, QuietResultOnlyRecordsTheTime) {
    const std::wstring ini = WriteTestFile(L"Vistrel.ini", "[General]\r\nVersion=300\r\n");
    const std::wstring folder = ini.substr(0, ini.size() - std::wstring(L"Vistrel.ini").size());
    const std::wstring savedFolder = g_process.programDirectory;
    g_process.programDirectory = folder;
    // Must hold before any result is handled, since HandleUpdateResult gets no path and the time
    // has to land in this test's file.
    ASSERT_EQ(ini, SettingsFileOfProgram());
    HandleUpdateResult(nullptr, 7, 0);
    EXPECT_EQ(0u, ReadLastUpdateTime(ini));
    // The clock is read before and after, and the recorded time must lie between. Equal values
    // pass, as the clock may not advance between calls.
    const uint64_t before = CurrentFileTime();
    HandleUpdateResult(nullptr, UpdateResultCode::UpToDateQuiet, 0x03050500);
    const uint64_t written = ReadLastUpdateTime(ini);
    EXPECT_GE(written, before);
    EXPECT_LE(written, CurrentFileTime());
    EXPECT_EQ(0, g_process.modalDepth) << "no box";
    // Other tests in the same process share this global.
    g_process.programDirectory = savedFolder;
}

}  // namespace
