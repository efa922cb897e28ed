// The settings store on the real profile functions and registry of the Wine prefix.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/os_level.h"
#include "settings/settings_store_win.h"

namespace {

// The folder is kept between runs and not emptied here, so a test may find the files of an earlier
// run and has to overwrite or delete them itself.
std::wstring TestFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"vistrel-settings-" + name + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// A missing file gives an empty string, and at most 1 MiB is read.
std::string ReadBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string bytes(1 << 20, '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

int CountFiles(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
    int count = 0;
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        // Folders are not counted, which also leaves out "." and "..".
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return count;
}

SettingsEnvironment Environment(const std::wstring& folder) {
    SettingsEnvironment environment;
    environment.programFolder = folder;
    environment.osLevel = OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7;
    return environment;
}

TEST(SettingsFile, UnicodeAndGuardedValuesSurviveTheProfileFunctions) {
    const std::wstring folder = TestFolder(L"unicode");
    const std::wstring ini = folder + L"Vistrel.ini";
    // Removes the file of an earlier run, so the byte-order mark checked below must come from this
    // save.
    DeleteFileW(ini.c_str());
    Settings settings;
    SettingsEnvironment environment = Environment(folder);
    ApplySettingsDefaults(settings, environment);
    // Cyrillic and Chinese characters are mixed so that the path depends on the file being UTF-16.
    // It also lies below programFolder, so it has to come back from its shortened form.
    settings.AutoDir = folder + L"Снимки 画像";
    // The profile functions trim spaces at the ends of a value and strip one pair of quotes around
    // it. This text and the two below lose characters unless the save guards them.
    settings.StText = L"  © Quorvan  ";
    settings.RunOnSave = L"\"C:\\Program Files\\Opt\\opt.exe\" \"%IMGPATH%\"";
    settings.StTextFont = L"'Quoted'";
    ASSERT_TRUE(WriteSettingsFile(ini, settings, environment));

    const std::string bytes = ReadBytes(ini);
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the UTF-16LE byte-order mark. The profile functions store Unicode text only in a
    // file that already starts with it; in others they convert to the ANSI code page.
    EXPECT_EQ('\xFF', bytes[0]);
    EXPECT_EQ('\xFE', bytes[1]);

    Settings loaded;
    ReadSettingsFile(ini, loaded, environment);
    EXPECT_EQ(300, loaded.Version);
    EXPECT_EQ(settings.AutoDir, loaded.AutoDir);
    EXPECT_EQ(settings.StText, loaded.StText);
    EXPECT_EQ(settings.RunOnSave, loaded.RunOnSave);
    EXPECT_EQ(settings.StTextFont, loaded.StTextFont);
    EXPECT_EQ(1, CountFiles(folder)) << "no temporary file may be left behind";
}

TEST(SettingsFile, AFailedSaveLeavesTheOldFileIntact) {
    const std::wstring folder = TestFolder(L"fault");
    const std::wstring ini = folder + L"Vistrel.ini";
    Settings settings;
    SettingsEnvironment environment = Environment(folder);
    ApplySettingsDefaults(settings, environment);
    settings.ShSize = 21;
    ASSERT_TRUE(WriteSettingsFile(ini, settings, environment));
    const std::string before = ReadBytes(ini);

    settings.ShSize = 33;
    // The fault makes the save fail before the old file is replaced. The old bytes must be
    // unchanged, and the count of one shows that the new file was removed.
    EXPECT_FALSE(WriteSettingsFile(ini, settings, environment, SettingsSaveFault::BeforeReplace));
    EXPECT_EQ(before, ReadBytes(ini));
    EXPECT_EQ(1, CountFiles(folder));
    Settings loaded;
    ReadSettingsFile(ini, loaded, environment);
    EXPECT_EQ(21, loaded.ShSize);

    // A folder that cannot take the new file fails the same way.
    EXPECT_FALSE(WriteSettingsFile(folder + L"missing\\Vistrel.ini", settings, environment));
}

TEST(SettingsFile, AnOldAnsiFileIsStillRead) {
    const std::wstring folder = TestFolder(L"ansi");
    const std::wstring ini = folder + L"Vistrel.ini";
    // There is no byte-order mark, so the profile functions read these bytes as ANSI text.
    // Version=300 is needed for the other keys to count.
    const char text[] = "[General]\r\nVersion=300\r\nShSize=17\r\nBgColor=rgb(1,2,3)\r\n";
    HANDLE file = CreateFileW(ini.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    // The size leaves out the closing zero of the literal, which is not part of the file.
    WriteFile(file, text, sizeof(text) - 1, &written, nullptr);
    CloseHandle(file);
    Settings loaded;
    ReadSettingsFile(ini, loaded, Environment(folder));
    EXPECT_EQ(17, loaded.ShSize);
    EXPECT_EQ(RGB(1, 2, 3), loaded.BgColor);
}

TEST(SettingsFile, AutostartValueFollowsTheFlag) {
    const std::wstring exe = L"C:\\Program Files\\Vistrel\\Vistrel.exe";
    // The test works on the Run key of the current user: it sets the value named Vistrel and
    // deletes it again at the end. An entry of that name from before the test does not survive it.
    ASSERT_TRUE(WriteAutostartValue(true, exe));
    EXPECT_TRUE(IsAutostartValuePresent());
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                                           KEY_QUERY_VALUE, &key));
    wchar_t value[512] = {};
    // RegQueryValueExW takes the size of the buffer in bytes and replaces it with the size of the
    // stored data, which is checked below.
    DWORD size = sizeof(value);
    DWORD type = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, L"Vistrel", nullptr, &type, reinterpret_cast<BYTE*>(value), &size));
    RegCloseKey(key);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    EXPECT_EQ(L"\"C:\\Program Files\\Vistrel\\Vistrel.exe\" /startup", std::wstring(value));
    // The command has 47 characters, so with the terminator the stored size is 48 * 2 = 96 bytes.
    EXPECT_EQ((wcslen(value) + 1) * sizeof(wchar_t), size) << "the stored size counts the terminator";

    ASSERT_TRUE(WriteAutostartValue(false, exe));
    EXPECT_FALSE(IsAutostartValuePresent());
    // The value is already gone after the first delete, so turning autostart off twice must
    // succeed both times.
    EXPECT_TRUE(WriteAutostartValue(false, exe)) << "deleting a missing value is not a failure";
}

}  // namespace
