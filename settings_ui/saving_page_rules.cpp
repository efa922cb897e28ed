/*
 * Turns settings into the values the Saving page shows and turns them back, touching no window.
 * SavingPageValuesFrom and ReadBackSavingPage are a pair: reading back compares the page's values
 * with the settings still in place to see what the user changed.
 */
#include "settings_ui/saving_page_rules.h"

#include <cwctype>

#include "output/image_formats.h"

const wchar_t* const kFileNamePresets[kFileNamePresetCount] = {
    L"sshot-%NUM%",           L"sshot-%NUM2%",      L"sshot-%DATE%-[%NUM%]",
    L"sshot-%DATE%-[%TIME%]", L"%TITLE% (%NUM%)",   L"%TITLE% (%CLASS%)",
};

bool SameFileNameTemplate(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
    }
    return true;
}

std::vector<std::wstring> FileNameEntries(const std::wstring& autoName) {
    std::vector<std::wstring> entries(kFileNamePresets, kFileNamePresets + kFileNamePresetCount);
    if (autoName.empty()) return entries;
    for (const std::wstring& entry : entries) {
        if (SameFileNameTemplate(entry, autoName)) return entries;
    }
    // The user's own template becomes entry 0 and the presets move down by one.
    entries.insert(entries.begin(), autoName);
    return entries;
}

int FormatListIndex(int32_t format) { return IsImageFormat(format) ? format - ImageFormat::First : -1; }

int32_t FormatFromListIndex(int index) {
    // With five formats, entry 4 gives format 5, while 5 or -1 gives 0.
    return index >= 0 && index <= ImageFormat::Last - ImageFormat::First ? index + ImageFormat::First : 0;
}

SavingPageValues SavingPageValuesFrom(const Settings& settings) {
    SavingPageValues values;
    values.flags = settings.Flags & kSavingPageFlags;
    values.folder = settings.AutoDir;
    values.nameTemplate = settings.AutoName;
    values.formatIndex = FormatListIndex(settings.AutoFormat);
    values.workingOptions = settings.AutoFlags;
    values.command = settings.RunOnSave;
    return values;
}

void ReadBackSavingPage(const SavingPageValues& values, Settings& settings) {
    // Masking both sides keeps the flags of other pages, whatever values.flags holds.
    settings.Flags = (settings.Flags & ~kSavingPageFlags) | (values.flags & kSavingPageFlags);
    settings.AutoDir = values.folder;
    settings.AutoName = values.nameTemplate;
    settings.RunOnSave = values.command;
    const int32_t format = FormatFromListIndex(values.formatIndex);
    // Must run before AutoFlags and AutoFormat are overwritten, as their old values show what
    // changed.
    if (values.workingOptions != settings.AutoFlags) {
        settings.AutoFlags = values.workingOptions;
        settings.SaveAsFormat = format;
        settings.SaveAsFlags = values.workingOptions;
    } else if (format != settings.AutoFormat) {
        settings.SaveAsFormat = format;
        settings.SaveAsFlags = settings.AutoFlags;
    }
    // Assigned last, because the comparison above needs the old format.
    settings.AutoFormat = format;
}
