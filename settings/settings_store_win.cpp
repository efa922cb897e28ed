/*
 * Keeps the settings in an ini file beside the program and one autostart value in the user's
 * registry. The shared load and save logic is handed a ProfileIo whose callbacks work on a single
 * path, so the same code can write a temporary file and read it back before it counts. A save goes
 * through that temporary file from start to end and touches the old ini file only in the last
 * move. LoadSettings and SaveSettings work on g_settings and take the folder and system level from
 * g_process, which must be filled in before either runs.
 */
#include "settings/settings_store_win.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "base/process.h"
#include "base/win32_handles.h"

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"Vistrel";

// The context behind the ProfileIo callbacks. A ProfileIo holds only its address, so the object
// must outlive every use of the ProfileIo made from it.
struct ProfileFile {
    std::wstring path;
};

// Starts with room for 256 characters and doubles. A cut value comes back as 255 characters, so
// 255 is read again with 512, while 254 is taken at once. The size limit of 1 << 24 characters
// ends the loop whatever the file holds.
std::wstring ReadProfileString(void* context, const wchar_t* section, const wchar_t* key, const std::wstring& defaultText) {
    const auto* file = static_cast<ProfileFile*>(context);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        const DWORD length = GetPrivateProfileStringW(section, key, defaultText.c_str(), buffer.data(),
                                                      static_cast<DWORD>(buffer.size()), file->path.c_str());
        // A result that fills the buffer may have been cut: read again with twice the room.
        if (length + 1 < buffer.size() || buffer.size() >= (1u << 24)) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

// An empty value is passed as an empty string, not as null: null would make the profile function
// delete the key instead of storing it without text.
bool WriteProfileString(void* context, const wchar_t* section, const wchar_t* key, const std::wstring& value) {
    const auto* file = static_cast<ProfileFile*>(context);
    return WritePrivateProfileStringW(section, key, value.c_str(), file->path.c_str()) != FALSE;
}

bool WriteEmptyProfileSection(void* context, const wchar_t* section) {
    const auto* file = static_cast<ProfileFile*>(context);
    // The section function expects a list of null-terminated strings closed by one more null, so
    // two nulls make an empty list.
    static const wchar_t kNoKeys[2] = {0, 0};
    return WritePrivateProfileSectionW(section, kNoKeys, file->path.c_str()) != FALSE;
}

ProfileIo ProfileIoFor(ProfileFile& file) {
    ProfileIo io;
    io.context = &file;
    io.read = ReadProfileString;
    io.write = WriteProfileString;
    io.writeEmptySection = WriteEmptyProfileSection;
    return io;
}

bool ExpandEnvironment(const std::wstring& text, std::wstring& expanded) {
    constexpr DWORD kCapacity = 1024;
    wchar_t buffer[kCapacity];
    const DWORD length = ExpandEnvironmentStringsW(text.c_str(), buffer, kCapacity);
    // The returned length counts the terminating null, and a length above the capacity is the size
    // that would have been needed. The longest result is therefore 1023 characters; on failure the
    // caller's string stays unchanged.
    if (length == 0 || length > kCapacity) return false;
    expanded.assign(buffer, length - 1);
    return true;
}

std::wstring MyPicturesFolder() {
    wchar_t path[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_MYPICTURES, nullptr, SHGFP_TYPE_CURRENT, path))) return std::wstring();
    return path;
}

std::wstring ExecutablePath() {
    std::vector<wchar_t> buffer(1024);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // A path that does not fit returns the full buffer size, so a length of 1024 means a cut path
    // and gives an empty string, like a failure.
    return length && length < buffer.size() ? std::wstring(buffer.data(), length) : std::wstring();
}

// The parts are joined without a separator, so programDirectory has to end with a backslash.
std::wstring SettingsFilePath() { return g_process.programDirectory + kSettingsFileName; }

// Keeps the trailing backslash: "C:\Tools\Vistrel.ini" gives "C:\Tools\". A bare file name gives
// the current directory.
std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash + 1);
}

// Starts the new file with a UTF-16 byte-order mark: the profile functions then keep every
// character instead of converting the file to the ANSI code page.
bool StartUnicodeFile(const std::wstring& path) {
    // Must run before the first profile write, and the handle has to be closed by then because it
    // shares the file with nobody. CREATE_ALWAYS empties the file that GetTempFileNameW has
    // already created.
    unique_handle file = FileHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    static const unsigned char kByteOrderMark[2] = {0xFF, 0xFE};
    DWORD written = 0;
    return WriteFile(file.get(), kByteOrderMark, 2, &written, nullptr) && written == 2;
}

// Hands whatever the profile functions still cache to the file and forgets it, so that the
// next read comes from the file itself and not from that cache.
void ReleaseProfileCache(const std::wstring& path) { WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str()); }

bool FlushToDisk(const std::wstring& path) {
    ReleaseProfileCache(path);
    // FlushFileBuffers demands write access, although nothing is written through this handle. The
    // cache is released first so that its contents are part of what gets flushed.
    unique_handle file = FileHandle(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file && FlushFileBuffers(file.get());
}

// What a full volume does to the file while the profile functions still report success.
bool CutFile(const std::wstring& path, uint32_t keptBytes) {
    unique_handle file = FileHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size;
    size.QuadPart = keptBytes;
    LARGE_INTEGER current;
    if (!file || !GetFileSizeEx(file.get(), &current)) return false;
    // A file that is already short enough is left alone, since moving the end beyond it would make
    // the file longer.
    if (current.QuadPart <= size.QuadPart) return true;
    return SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN) && SetEndOfFile(file.get());
}

}  // namespace

// Holds what loading and saving both need; LoadSettings adds the region, autostart and pictures
// values that only a load gathers.
SettingsEnvironment CurrentSettingsEnvironment() {
    SettingsEnvironment environment;
    environment.programFolder = g_process.programDirectory;
    environment.osLevel = g_process.osLevel;
    // Scales 128 by the width of the system font's dialog base unit over 6, rounded to nearest: a
    // width of 6 gives 128, a width of 8 gives 171.
    environment.paneWidthDefault = MulDiv(128, LOWORD(GetDialogBaseUnits()), 6);
    environment.expandEnvironment = ExpandEnvironment;
    return environment;
}

bool IsAutostartValuePresent() {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &raw) != ERROR_SUCCESS) return false;
    unique_hkey key(raw);
    // Asks for no data, so any value under this name counts as present, whatever its type or the
    // path in it.
    return RegQueryValueExW(key.get(), kRunValue, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool WriteAutostartValue(bool enabled, const std::wstring& executablePath) {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &raw) != ERROR_SUCCESS) return false;
    unique_hkey key(raw);
    if (!enabled) {
        const LSTATUS status = RegDeleteValueW(key.get(), kRunValue);
        // A value that was not there to delete is a success too: the entry is absent either way.
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    const std::wstring command = AutostartCommand(executablePath);
    // The registry wants the size in bytes with the terminating null: a command of 10 characters
    // gives 22.
    const DWORD bytes = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()), bytes) ==
           ERROR_SUCCESS;
}

void ReadSettingsFile(const std::wstring& iniPath, Settings& settings, const SettingsEnvironment& environment) {
    ProfileFile file{iniPath};
    LoadSettingsFrom(settings, ProfileIoFor(file), environment);
}

bool WriteSettingsFile(const std::wstring& iniPath, Settings& settings, const SettingsEnvironment& environment,
                       SettingsSaveFault fault, uint32_t keptBytes) {
    wchar_t temporary[MAX_PATH];
    const std::wstring folder = FolderOf(iniPath);
    // GetTempFileNameW takes no folder longer than MAX_PATH - 14 characters. With 0 as the number
    // it picks an unused name and creates the file. Using the ini file's own folder keeps both on
    // one volume, so the final move is a rename.
    if (folder.size() >= MAX_PATH - 14 || !GetTempFileNameW(folder.c_str(), kSettingsTemporaryPrefix, 0, temporary)) {
        return false;
    }
    const std::wstring temporaryPath = temporary;
    // Runs on every return below until it is dismissed, so each failed step removes the temporary
    // file.
    ScopeExit removeTemporary([&] {
        ReleaseProfileCache(temporaryPath);
        DeleteFileW(temporaryPath.c_str());
    });

    if (!StartUnicodeFile(temporaryPath)) return false;
    ProfileFile file{temporaryPath};
    const ProfileIo io = ProfileIoFor(file);
    if (!WriteSettingsTo(settings, io, environment)) return false;
    if (!FlushToDisk(temporaryPath)) return false;
    if (fault == SettingsSaveFault::ShortWrite && !CutFile(temporaryPath, keptBytes)) return false;
    // A full volume cuts the file while every profile call still reports success: only a file
    // that gives back every key as written may replace the old one.
    const bool complete = ProfileHoldsEntries(SettingsEntries(settings, environment), io);
    // Reading the keys back may have filled the cache again, so it is emptied once more before the
    // file is moved or deleted.
    ReleaseProfileCache(temporaryPath);
    if (!complete) return false;
    if (fault == SettingsSaveFault::BeforeReplace) return false;
    // Windows refuses to replace a read-only file, Wine does not: a settings file the user
    // made read-only stays as it is on both.
    const DWORD attributes = GetFileAttributesW(iniPath.c_str());
    // Invalid attributes usually mean that there is no old file yet, as on a first save, and do
    // not stop the move.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
    // Without MOVEFILE_COPY_ALLOWED the move cannot turn into a copy that might stop halfway, and
    // write-through makes the call wait until the move is on the disk.
    if (!MoveFileExW(temporaryPath.c_str(), iniPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return false;
    }
    removeTemporary.dismiss();
    return true;
}

int RemoveStaleSettingsTemporaries(const std::wstring& folder) {
    if (folder.empty()) return 0;
    WIN32_FIND_DATAW found;
    // The pattern also matches short names, so every hit is checked against the full rule.
    const std::wstring pattern = folder + kSettingsTemporaryPrefix + L"*.tmp";
    HANDLE raw = FindFirstFileW(pattern.c_str(), &found);
    if (raw == INVALID_HANDLE_VALUE) return 0;
    unique_find_handle find(raw);
    int removed = 0;
    // A continue jumps to the loop condition, so a skipped entry still fetches the next one.
    do {
        // A folder or a read-only file was never made by a save.
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) continue;
        if (!IsSettingsTemporaryName(found.cFileName)) continue;
        // A file that cannot be deleted is not counted and does not end the search.
        if (DeleteFileW((folder + found.cFileName).c_str())) ++removed;
    } while (FindNextFileW(find.get(), &found));
    return removed;
}

void LoadSettings(const RegionOverrides& region) {
    SettingsEnvironment environment = CurrentSettingsEnvironment();
    environment.region = region;
    environment.autostartValuePresent = IsAutostartValuePresent();
    environment.myPictures = MyPicturesFolder();
    ReadSettingsFile(SettingsFilePath(), g_settings, environment);
}

bool SaveSettings() {
    // The result covers the ini file only; a registry failure neither stops the save nor shows in
    // it.
    WriteAutostartValue((g_settings.Flags & FlagsBit::Autostart) != 0, ExecutablePath());
    return WriteSettingsFile(SettingsFilePath(), g_settings, CurrentSettingsEnvironment());
}

std::wstring ReadLanguageSetting() {
    ProfileFile file{SettingsFilePath()};
    return ReadLanguageName(ProfileIoFor(file));
}
