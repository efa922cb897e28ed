// The settings store on the Windows profile functions and the per-user Run key.
#pragma once

#include <string>

#include "settings/settings_store.h"

constexpr wchar_t kSettingsFileName[] = L"Vistrel.ini";

// Fills g_settings from Vistrel.ini beside the executable, with the command line's region
// options over the stored ones; never fails.
void LoadSettings(const RegionOverrides& region);
// Writes the autostart entry and Vistrel.ini; true when the new file is in place.
bool SaveSettings();
// The LangFile value of Vistrel.ini, whatever the file's version.
std::wstring ReadLanguageSetting();

SettingsEnvironment CurrentSettingsEnvironment();

// Where a save may be made to fail, so that tests can show the old file survives.
enum class SettingsSaveFault { None, BeforeReplace };

// Writes settings completely into a new file beside iniPath, flushes it and only then puts
// it in place of the old one in a single step; on any failure the old file is untouched.
bool WriteSettingsFile(const std::wstring& iniPath, Settings& settings, const SettingsEnvironment& environment,
                       SettingsSaveFault fault = SettingsSaveFault::None);
void ReadSettingsFile(const std::wstring& iniPath, Settings& settings, const SettingsEnvironment& environment);

bool IsAutostartValuePresent();
// Stores or deletes the "Vistrel" value under the per-user Run key; false when the key
// cannot be opened or written.
bool WriteAutostartValue(bool enabled, const std::wstring& executablePath);
