// Loading and saving the Settings record through an abstract profile file, so that the
// rules (key order, defaults, special cases, conversions) live apart from the Windows
// profile functions and are tested natively.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

struct ProfileIo {
    void* context = nullptr;
    // The value of the key, or defaultText when the key is missing.
    std::wstring (*read)(void* context, const wchar_t* section, const wchar_t* key, const std::wstring& defaultText) = nullptr;
    bool (*write)(void* context, const wchar_t* section, const wchar_t* key, const std::wstring& value) = nullptr;
    // Starts a section without keys, so that sections appear in the order they are begun.
    bool (*writeEmptySection)(void* context, const wchar_t* section) = nullptr;
};

// What the command line says about the region capture's fixed position and size: a fixed
// value wins over the stored one, a "no" option switches the stored one off.
struct RegionOverrides {
    bool fixedPos = false;
    bool noFixedPos = false;
    bool fixedSize = false;
    bool noFixedSize = false;
    int32_t posX = 0;
    int32_t posY = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct SettingsEnvironment {
    std::wstring programFolder;  // with its trailing backslash
    std::wstring myPictures;     // empty when the shell does not know it
    uint32_t osLevel = 0;
    RegionOverrides region;
    bool autostartValuePresent = false;
    int32_t paneWidthDefault = 128;
    // Expands %NAME% parts; returns false when expansion fails. Null: no expansion.
    bool (*expandEnvironment)(const std::wstring& text, std::wstring& expanded) = nullptr;
};

constexpr int32_t kSettingsVersion = 300;

// The defaults of a record that depend on the system and the program folder.
void ApplySettingsDefaults(Settings& settings, const SettingsEnvironment& environment);
// Fills the record from the profile; never fails (whatever cannot be read keeps its default).
void LoadSettingsFrom(Settings& settings, const ProfileIo& profile, const SettingsEnvironment& environment);

// One key as the store writes it. value is the text the profile reader has to give back; what
// goes into the file may carry guarding quotes (EncodeProfileText).
struct SettingsEntry {
    const wchar_t* section;
    std::wstring key;
    std::wstring value;
};

// Every key of both sections in the order in which it is written. Like writing, it sets the
// stored mark in each tool's image options.
std::vector<SettingsEntry> SettingsEntries(Settings& settings, const SettingsEnvironment& environment);
// Writes both sections in their fixed order; false when any write failed.
bool WriteSettingsTo(Settings& settings, const ProfileIo& profile, const SettingsEnvironment& environment);
// True when the profile gives back every entry's value exactly. The profile functions report
// success for a file that a full volume cut short; such a file lacks keys at its end or ends
// inside a value, and this is how a save finds out before it replaces the old file.
bool ProfileHoldsEntries(const std::vector<SettingsEntry>& entries, const ProfileIo& profile);

// The language file name of section General, read whatever the file's version.
std::wstring ReadLanguageName(const ProfileIo& profile);

// The temporary files of the settings save are made by the system beside the settings file
// from this prefix: "vst", one to four hexadecimal digits, ".tmp". True for a name of that
// form in any letter case, so that start-up can remove the ones a killed save left behind and
// nothing else.
inline constexpr wchar_t kSettingsTemporaryPrefix[] = L"vst";
bool IsSettingsTemporaryName(std::wstring_view name);

// The per-user Run value that starts the program hidden at log-on.
std::wstring AutostartCommand(const std::wstring& executablePath);
