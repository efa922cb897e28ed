// The settings save against the faults of a real disk: a new file that the volume cut short
// while the profile functions reported success must never replace the old one, and the
// temporary files of a save that was killed are found again by their naming alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "base/os_level.h"
#include "settings/settings_store_win.h"

namespace {

// Anything outside printable ASCII becomes '?', so a wide file name can go into the narrow text of
// a test message.
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    return out;
}

// A folder of its own under the temporary folder, emptied of files from earlier runs.
std::wstring EmptyTestFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"vistrel-faults-" + name + L"\\";
    // This fails when an earlier run left the folder behind. The result is ignored because the
    // search below then empties that folder.
    CreateDirectoryW(folder.c_str(), nullptr);
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring path = folder + data.cFileName;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // The dot test skips "." and "..". RemoveDirectoryW takes only empty folders, so a
                // folder with contents would stay.
                if (data.cFileName[0] != L'.') RemoveDirectoryW(path.c_str());
            } else {
                // DeleteFileW refuses a read-only file, and a run stopped halfway can leave one.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    return folder;
}

// A file that cannot be opened gives the same empty string as an empty file. One read fetches at
// most 1 MiB (1 << 20 bytes), and the string is then cut to the count really read.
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

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // Success needs both the call and the full byte count, since a short write can still return
    // nonzero.
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

// The names of the folder's entries, folders marked with a trailing '\'.
std::vector<std::wstring> Entries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        names.push_back(name + ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? L"\\" : L""));
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

std::string Listing(const std::wstring& folder) {
    std::string text;
    for (const std::wstring& name : Entries(folder)) text += Narrow(name) + " ";
    return text;
}

SettingsEnvironment Environment(const std::wstring& folder) {
    SettingsEnvironment environment;
    environment.programFolder = folder;
    environment.osLevel = OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7;
    return environment;
}

// Looks for ASCII text in UTF-16LE bytes by putting a zero after each character: "[T" is searched
// as '[', 0, 'T', 0. Zero can stand for "not found" because the byte-order mark takes the first
// two bytes of the file.
size_t Utf16Offset(const std::string& bytes, const char* ascii) {
    std::string pattern;
    for (const char* p = ascii; *p; ++p) {
        pattern.push_back(*p);
        pattern.push_back('\0');
    }
    const size_t at = bytes.find(pattern);
    return at == std::string::npos ? 0 : at;
}

TEST(SettingsFileFaults, ANewFileCutShortNeverReplacesTheOldOne) {
    const std::wstring folder = EmptyTestFolder(L"short-write");
    const std::wstring ini = folder + L"Vistrel.ini";
    const SettingsEnvironment environment = Environment(folder);
    Settings settings;
    ApplySettingsDefaults(settings, environment);
    // 21 here and 33 below make the old and the new file differ, so an unwanted replacement shows
    // up in the byte comparison.
    settings.ShSize = 21;
    ASSERT_TRUE(WriteSettingsFile(ini, settings, environment));
    const std::string before = ReadBytes(ini);

    // The file this save means to write, complete, written aside to learn its bytes.
    settings.ShSize = 33;
    settings.StText = L"  a value the cut may end inside  ";
    // The copy goes to another folder but uses the same environment, whose programFolder affects
    // how paths are written. With a different one its bytes could not be compared with the save
    // under test.
    const std::wstring aside = EmptyTestFolder(L"short-write-aside") + L"Vistrel.ini";
    ASSERT_TRUE(WriteSettingsFile(aside, settings, environment));
    const std::string complete = ReadBytes(aside);
    ASSERT_GT(complete.size(), 1000u);
    const size_t tools = Utf16Offset(complete, "[Tools]");
    const size_t text = Utf16Offset(complete, "StText=");
    // An offset of 0 means the text was not found, and the cuts computed from it would fall in the
    // wrong place.
    ASSERT_NE(0u, tools);
    ASSERT_NE(0u, text);

    // Each kept value is a byte count from the start of the file. "StText=" takes 14 bytes, so
    // text + 30 ends 16 bytes, or eight characters, into its value. The last cut drops six bytes,
    // three UTF-16 units: enough to pass a closing CR LF and take one character of the value.
    const struct {
        const char* label;
        size_t kept;
    } cuts[] = {
        {"nothing written", 0},
        {"the byte-order mark only", 2},
        {"inside section General", complete.size() / 3},
        {"inside a guarded text", text + 30},
        {"just before section Tools", tools},
        {"inside the last value", complete.size() - 6},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.label);
        // The cut save must return false, leave the old bytes alone and remove its own file. All
        // cuts run against the same ini, so a save that wrongly replaced it would also fail the
        // later rounds.
        EXPECT_FALSE(WriteSettingsFile(ini, settings, environment, SettingsSaveFault::ShortWrite,
                                       static_cast<uint32_t>(cut.kept)))
            << "a cut file was reported as saved";
        EXPECT_TRUE(ReadBytes(ini) == before) << "the old file changed";
        EXPECT_EQ("Vistrel.ini ", Listing(folder)) << "the temporary file must go";
    }

    // The same save with nothing cut replaces the file.
    EXPECT_TRUE(WriteSettingsFile(ini, settings, environment, SettingsSaveFault::ShortWrite,
                                  static_cast<uint32_t>(complete.size())));
    EXPECT_TRUE(ReadBytes(ini) == complete);
    EXPECT_EQ("Vistrel.ini ", Listing(folder));
    Settings loaded;
    ReadSettingsFile(ini, loaded, environment);
    EXPECT_EQ(33, loaded.ShSize);
    // The two spaces at each end of StText must come back as well.
    EXPECT_EQ(settings.StText, loaded.StText);
}

TEST(SettingsFileFaults, AReadOnlySettingsFileIsNotReplaced) {
    const std::wstring folder = EmptyTestFolder(L"read-only");
    const std::wstring ini = folder + L"Vistrel.ini";
    const SettingsEnvironment environment = Environment(folder);
    Settings settings;
    ApplySettingsDefaults(settings, environment);
    ASSERT_TRUE(WriteSettingsFile(ini, settings, environment));
    const std::string before = ReadBytes(ini);
    ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));

    settings.ShSize = 40;
    EXPECT_FALSE(WriteSettingsFile(ini, settings, environment));
    EXPECT_TRUE(ReadBytes(ini) == before);
    EXPECT_EQ("Vistrel.ini ", Listing(folder));
    // While the attribute is set the save refuses the file, so it has to be cleared before the
    // last save can succeed.
    SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(WriteSettingsFile(ini, settings, environment)) << "writable again, it is replaced";
}

TEST(SettingsFileFaults, StaleTemporaryFilesOfTheSaveAndNothingElse) {
    const std::wstring folder = EmptyTestFolder(L"stale");
    // The accepted form is "vst", one to four hexadecimal digits and ".tmp", in upper or lower
    // case.
    const std::vector<std::wstring> ours = {L"vst1.tmp", L"vstA2F.tmp", L"VSTbeef.TMP"};
    // These are near misses: no digit, five digits, letters that are not hexadecimal, something
    // before or after the name, a minus sign, a space, another prefix or another extension.
    const std::vector<std::wstring> others = {L"Vistrel.ini", L"vst.tmp", L"vst12345.tmp", L"vstxyz.tmp",
                                              L"vst1.tmp.bak", L"avst1.tmp", L"vst1.tmpx", L"vst-1.tmp",
                                              L"tmp1.tmp", L"vst9 .tmp", L"vst7.txt"};
    for (const std::wstring& name : ours) ASSERT_TRUE(WriteBytes(folder + name, "stale")) << Narrow(name);
    for (const std::wstring& name : others) ASSERT_TRUE(WriteBytes(folder + name, "keep")) << Narrow(name);
    // A read-only file and a folder of the same form were never made by a save.
    ASSERT_TRUE(WriteBytes(folder + L"vst4.tmp", "keep"));
    ASSERT_TRUE(SetFileAttributesW((folder + L"vst4.tmp").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CreateDirectoryW((folder + L"vst2.tmp").c_str(), nullptr));

    // Three is the size of ours. vst4.tmp and vst2.tmp match by name too, so it is the read-only
    // attribute and the folder attribute that must spare them.
    EXPECT_EQ(3, RemoveStaleSettingsTemporaries(folder));
    for (const std::wstring& name : ours) {
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + name).c_str())) << Narrow(name) << " is left";
    }
    // ReadBytes gives an empty string for a missing file, so this one comparison catches a deleted
    // file as well as a changed one.
    for (const std::wstring& name : others) EXPECT_EQ("keep", ReadBytes(folder + name)) << Narrow(name);
    EXPECT_EQ("keep", ReadBytes(folder + L"vst4.tmp"));
    const DWORD attributes = GetFileAttributesW((folder + L"vst2.tmp").c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included. Without the first test
    // a deleted folder would pass as present.
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(0, RemoveStaleSettingsTemporaries(folder)) << "a second pass finds nothing";
    SetFileAttributesW((folder + L"vst4.tmp").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
