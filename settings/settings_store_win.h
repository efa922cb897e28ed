// The settings store on the Windows profile functions and the per-user Run key.
#pragma once

#include <cstdint>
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
// ShortWrite cuts the new file to its first keptBytes bytes after the profile functions have
// reported success, as a nearly full volume leaves it.
enum class SettingsSaveFault { None, BeforeReplace, ShortWrite };

// Writes settings completely into a new file beside iniPath, flushes it, reads every key back
// through the profile functions and only when all of them came back as written puts it in
// place of the old one in a single step; on any failure the new file is deleted and the old
// one is untouched.
bool WriteSettingsFile(const std::wstring& iniPath, Settings& settings, const SettingsEnvironment& environment,
                       SettingsSaveFault fault = SettingsSaveFault::None, uint32_t keptBytes = 0);
// Deletes the temporary files a killed save left in folder (with its trailing backslash):
// plain files of the save's own naming only; returns how many went. Only for a process that
// knows it is the sole instance, since a running one may be in the middle of a save.
int RemoveStaleSettingsTemporaries(const std::wstring& folder);
void ReadSettingsFile(const std::wstring& iniPath, Settings& settings, const SettingsEnvironment& environment);

bool IsAutostartValuePresent();
// Stores or deletes the "Vistrel" value under the per-user Run key; false when the key
// cannot be opened or written.
bool WriteAutostartValue(bool enabled, const std::wstring& executablePath);
