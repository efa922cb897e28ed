// What the Saving page decides without windows: the entries of the file-name box, the format
// list's entry for a format and back, and how reading the page back changes the settings,
// the save-as format and options included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/settings.h"

// The file-name templates the box always offers, in list order.
constexpr size_t kFileNamePresetCount = 6;
extern const wchar_t* const kFileNamePresets[kFileNamePresetCount];

// Letter case does not tell two templates apart (file names on Windows ignore it too).
bool SameFileNameTemplate(const std::wstring& a, const std::wstring& b);

// The box's entries: the presets, with autoName in front when it is not empty and none of
// them equals it.
std::vector<std::wstring> FileNameEntries(const std::wstring& autoName);

// The format list holds the five formats in format order: entry = format - 1, and -1 (no
// entry) for a number that is no format.
int FormatListIndex(int32_t format);
// The format of a list entry; 0 when no entry is selected.
int32_t FormatFromListIndex(int index);

// The Flags bits the page shows.
constexpr uint32_t kSavingPageFlags = FlagsBit::AutoCopy | FlagsBit::AutoSave | FlagsBit::NoSavePrompt |
                                      FlagsBit::StayMinimized | FlagsBit::RunAfterSave;

// What the page's controls hold.
struct SavingPageValues {
    uint32_t flags = 0;  // the kSavingPageFlags bits that are checked
    std::wstring folder;
    std::wstring nameTemplate;
    int formatIndex = -1;        // the selected entry of the format list, -1 none
    uint32_t workingOptions = 0;  // the image options as the Options dialog left them
    std::wstring command;
};

// The page's values for the settings, as filling shows them.
SavingPageValues SavingPageValuesFrom(const Settings& settings);

// Writes the page back. The save-as format and options follow the automatic ones only when
// the page changed them: new options give (new format, new options), a new format alone
// gives (new format, AutoFlags); otherwise they keep what the save dialog last chose.
void ReadBackSavingPage(const SavingPageValues& values, Settings& settings);
