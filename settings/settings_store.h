// Loading and saving the Settings record through an abstract profile file, so that the
// rules (key order, defaults, special cases, conversions) live apart from the Windows
// profile functions and are tested natively.
#pragma once

#include <cstdint>
#include <string>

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
// Writes both sections in their fixed order; false when any write failed.
bool WriteSettingsTo(Settings& settings, const ProfileIo& profile, const SettingsEnvironment& environment);
// The language file name of section General, read whatever the file's version.
std::wstring ReadLanguageName(const ProfileIo& profile);
// The per-user Run value that starts the program hidden at log-on.
std::wstring AutostartCommand(const std::wstring& executablePath);
