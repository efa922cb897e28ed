/*
 * Turns the settings record into profile text and back, driven by a table whose rows tie a key
 * name to a kind and a record field. A load resets the record to its defaults, reads the version,
 * then either takes the first-run choices or walks the table and the tool list, and last clamps
 * and derives the remaining fields. A save flattens the record into a list of entries and writes
 * them in order; such a list can also be compared with what the profile gives back. Table order
 * matters when loading, because flag words decide how later keys are treated.
 */
#include "settings/settings_store.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <utility>

#include "base/os_level.h"
#include "settings/settings_values.h"

namespace {

constexpr wchar_t kGeneral[] = L"General";
constexpr wchar_t kTools[] = L"Tools";
// Has no leading backslash, because it is appended to programFolder, which ends in one.
constexpr wchar_t kDefaultStampTail[] = L"Watermarks\\Vistrel.png";
constexpr wchar_t kDefaultStampText[] = L"www.quorvan.com";

// The kind selects parser and formatter. Hotkey is a hex word of which only the low 16 bits belong
// to the file; Path is text that is converted between its stored and its expanded form.
enum class Kind { Int, Hex, Hotkey, Color, Text, Path };

// Exactly one of the three member pointers is set, and it must match kind: the switches below go
// through the pointer that the kind implies without testing it for null.
struct KeyDef {
    const wchar_t* key;
    Kind kind;
    int32_t Settings::*intField = nullptr;
    uint32_t Settings::*wordField = nullptr;
    std::wstring Settings::*textField = nullptr;
};

// These six builders keep kind and pointer in step, so table rows should be made through them.
// Color takes a uint32_t field because ColorRef is an alias of that type.
constexpr KeyDef Int(const wchar_t* key, int32_t Settings::*field) { return {key, Kind::Int, field, nullptr, nullptr}; }
constexpr KeyDef Hex(const wchar_t* key, uint32_t Settings::*field) { return {key, Kind::Hex, nullptr, field, nullptr}; }
constexpr KeyDef Hotkey(const wchar_t* key, uint32_t Settings::*field) { return {key, Kind::Hotkey, nullptr, field, nullptr}; }
constexpr KeyDef Color(const wchar_t* key, uint32_t Settings::*field) { return {key, Kind::Color, nullptr, field, nullptr}; }
constexpr KeyDef Text(const wchar_t* key, std::wstring Settings::*field) { return {key, Kind::Text, nullptr, nullptr, field}; }
constexpr KeyDef Path(const wchar_t* key, std::wstring Settings::*field) { return {key, Kind::Path, nullptr, nullptr, field}; }

// Section General in the order in which it is written. LangFile and Version are handled
// apart: the language loader reads the first, the second is always written as 300.
const KeyDef kGeneralKeys[] = {
    Hex(L"Flags", &Settings::Flags),
    Hex(L"Defaults", &Settings::Defaults),
    Hex(L"Effects", &Settings::Effects),
    Int(L"Delay1", &Settings::Delay1),
    Int(L"Delay2", &Settings::Delay2),
    Color(L"ShColor", &Settings::ShColor),
    Int(L"ShAngle", &Settings::ShAngle),
    Int(L"ShDistance", &Settings::ShDistance),
    Int(L"ShSize", &Settings::ShSize),
    Int(L"ShOpacity", &Settings::ShOpacity),
    Int(L"ReflPixels", &Settings::ReflPixels),
    Int(L"ReflPercent", &Settings::ReflPercent),
    Int(L"ReflOffset", &Settings::ReflOffset),
    Int(L"ReflOpacity", &Settings::ReflOpacity),
    Color(L"OutColor", &Settings::OutColor),
    Int(L"Outline", &Settings::Outline),
    Color(L"BgColor", &Settings::BgColor),
    Int(L"Rotate", &Settings::Rotate),
    Int(L"Scale", &Settings::Scale),
    Hex(L"ScaleFit", &Settings::ScaleFit),
    Hex(L"StFlags", &Settings::StFlags),
    Int(L"StOpacity", &Settings::StOpacity),
    Hex(L"StPosition1", &Settings::StPosition1),
    Hex(L"StPosition2", &Settings::StPosition2),
    Path(L"Stamp", &Settings::Stamp),
    Text(L"StText", &Settings::StText),
    Text(L"StTextFont", &Settings::StTextFont),
    Hex(L"StTextStyle", &Settings::StTextStyle),
    Hex(L"StTextColor", &Settings::StTextColor),
    Int(L"AutoFormat", &Settings::AutoFormat),
    Hex(L"AutoFlags", &Settings::AutoFlags),
    Path(L"AutoDir", &Settings::AutoDir),
    Text(L"AutoName", &Settings::AutoName),
    Text(L"RunOnSave", &Settings::RunOnSave),
    Hex(L"RcFlags", &Settings::RcFlags),
    Int(L"RcPosX", &Settings::RcPosX),
    Int(L"RcPosY", &Settings::RcPosY),
    Int(L"RcSizeX", &Settings::RcSizeX),
    Int(L"RcSizeY", &Settings::RcSizeY),
    Hex(L"ObjFlags", &Settings::ObjFlags),
    Hotkey(L"CurModeHK", &Settings::CurModeHK),
    Hotkey(L"FullScreenHK", &Settings::FullScreenHK),
    Hotkey(L"ApplicationHK", &Settings::ApplicationHK),
    Hotkey(L"WindowHK", &Settings::WindowHK),
    Hotkey(L"ObjectHK", &Settings::ObjectHK),
    Hotkey(L"RegionHK", &Settings::RegionHK),
    Hex(L"PrintFlags", &Settings::PrintFlags),
    Int(L"PrintMarginLeft", &Settings::PrintMarginLeft),
    Int(L"PrintMarginTop", &Settings::PrintMarginTop),
    Int(L"PrintMarginRight", &Settings::PrintMarginRight),
    Int(L"PrintMarginBottom", &Settings::PrintMarginBottom),
    Hex(L"FlagsCap", &Settings::FlagsCap),
    Int(L"FixLeft", &Settings::FixLeft),
    Int(L"FixTop", &Settings::FixTop),
    Int(L"FixRight", &Settings::FixRight),
    Int(L"FixBottom", &Settings::FixBottom),
    Int(L"FixDlgLeft", &Settings::FixDlgLeft),
    Int(L"FixDlgTop", &Settings::FixDlgTop),
    Int(L"FixDlgRight", &Settings::FixDlgRight),
    Int(L"FixDlgBottom", &Settings::FixDlgBottom),
    Int(L"FixRoundX", &Settings::FixRoundX),
    Int(L"FixRoundY", &Settings::FixRoundY),
    Int(L"AdvTemplate", &Settings::AdvTemplate),
    Int(L"ConfigPage", &Settings::ConfigPage),
    Int(L"MainPosX", &Settings::MainPosX),
    Int(L"MainPosY", &Settings::MainPosY),
    Int(L"MainWidth", &Settings::MainWidth),
    Int(L"MainHeight", &Settings::MainHeight),
    Hex(L"MainActions", &Settings::MainActions),
    Text(L"VersionFileUrl", &Settings::VersionFileUrl),
    Text(L"DownloadPageUrl", &Settings::DownloadPageUrl),
    Int(L"PaneWidth", &Settings::PaneWidth),
    Int(L"ClipboardPng", &Settings::ClipboardPng),
};

// Drops one trailing backslash, so "C:\Apps\" becomes "C:\Apps"; an empty folder stays empty.
// Loading and storing paths both use this form, so the program token stands for the same text in
// either direction.
std::wstring ProgramFolderWithoutSlash(const SettingsEnvironment& environment) {
    std::wstring folder = environment.programFolder;
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
}

// Replaces the program token first and environment names second. The second step is optional:
// without a callback, when it fails, or when the result is too long, the path with only the token
// replaced is returned.
std::wstring ExpandPath(const std::wstring& stored, const SettingsEnvironment& environment) {
    std::wstring path = ReplaceProgramToken(stored, ProgramFolderWithoutSlash(environment));
    if (!environment.expandEnvironment) return path;
    std::wstring expanded;
    // A result of exactly 1022 characters is still accepted; one of 1023 is dropped as a whole,
    // not cut short.
    constexpr size_t kMaxExpandedLength = 1022;
    if (!environment.expandEnvironment(path, expanded) || expanded.size() > kMaxExpandedLength) return path;
    return expanded;
}

// The counterpart of ExpandPath for the program folder only. Environment names that were expanded
// at load are not turned back, so a save stores their expanded text.
std::wstring StoredPath(const std::wstring& path, const SettingsEnvironment& environment) {
    return CollapseProgramFolder(path, ProgramFolderWithoutSlash(environment));
}

// Gives the field's present value as the text to use for a missing key. Paths are collapsed here
// because ReadKey expands whatever text it receives, stored or default.
std::wstring DefaultText(const Settings& settings, const KeyDef& def, const SettingsEnvironment& environment) {
    switch (def.kind) {
        case Kind::Int: return FormatIntDefault(settings.*def.intField);
        case Kind::Hex:
        case Kind::Color: return FormatHexDefault(settings.*def.wordField);
        case Kind::Hotkey: return FormatHexDefault(settings.*def.wordField & kHotkeyStoredMask);
        case Kind::Text: return settings.*def.textField;
        case Kind::Path: return StoredPath(settings.*def.textField, environment);
    }
    // Reached only if kind holds none of the enumerators; each case above returns.
    return std::wstring();
}

// The field's current value serves as the default, so the record must hold its defaults before the
// first key is read. A missing key then runs through the same parser as a stored one.
void ReadKey(Settings& settings, const KeyDef& def, const ProfileIo& profile, const SettingsEnvironment& environment) {
    const std::wstring text = profile.read(profile.context, kGeneral, def.key, DefaultText(settings, def, environment));
    switch (def.kind) {
        case Kind::Int: settings.*def.intField = ParseIntValue(text); break;
        case Kind::Hex: settings.*def.wordField = ParseHexValue(text); break;
        case Kind::Hotkey:
            // Replaces the low half and keeps the high half, which the running program owns. With
            // 0x0001042C in the field and 0x022C in the file, the result is 0x0001022C.
            settings.*def.wordField = (settings.*def.wordField & ~kHotkeyStoredMask) | (ParseHexValue(text) & kHotkeyStoredMask);
            break;
        case Kind::Color: settings.*def.wordField = ParseColorValue(text); break;
        case Kind::Text: settings.*def.textField = text; break;
        case Kind::Path: settings.*def.textField = ExpandPath(text, environment); break;
    }
}

// The value as it has to read back; the writer guards it with quotes where needed.
std::wstring WrittenText(const Settings& settings, const KeyDef& def, const SettingsEnvironment& environment) {
    switch (def.kind) {
        case Kind::Int: return FormatIntValue(settings.*def.intField);
        case Kind::Hex: return FormatHexValue(settings.*def.wordField);
        // The registration half is masked off, so a field of 0x0001042C is stored as 0x042C.
        case Kind::Hotkey: return FormatHexValue(settings.*def.wordField & kHotkeyStoredMask);
        case Kind::Color: return FormatColorValue(settings.*def.wordField);
        case Kind::Text: return settings.*def.textField;
        case Kind::Path: return StoredPath(settings.*def.textField, environment);
    }
    return std::wstring();
}

// Rows are recognised by their member pointer, not by key text. Rows of other kinds have a null
// intField, which equals none of these pointers.
bool IsRegionPositionKey(const KeyDef& def) { return def.intField == &Settings::RcPosX || def.intField == &Settings::RcPosY; }
bool IsRegionSizeKey(const KeyDef& def) { return def.intField == &Settings::RcSizeX || def.intField == &Settings::RcSizeY; }
bool IsMainWindowKey(const KeyDef& def) {
    return def.intField == &Settings::MainPosX || def.intField == &Settings::MainPosY ||
           def.intField == &Settings::MainWidth || def.intField == &Settings::MainHeight;
}

// The command line's fixed position and size win over the stored ones; the no- options
// switch them off. Returns which of the two pairs the file may still supply.
struct RegionSource {
    // Both start true, so without command line options the stored numbers are read.
    bool readPosition = true;
    bool readSize = true;
};

// Must run after RcFlags has been read, since that read would overwrite the bits set here, and
// before the position and size keys, which the result may hold back.
RegionSource ApplyRegionOptions(Settings& settings, const RegionOverrides& region) {
    RegionSource source;
    // The fixed option is tested first and wins if both are given. The "no" option clears only the
    // bit: the stored numbers are still loaded and so survive the next save.
    if (region.fixedPos) {
        settings.RcFlags |= RcFlagsBit::StorePosition;
        settings.RcPosX = region.posX;
        settings.RcPosY = region.posY;
        source.readPosition = false;
    } else if (region.noFixedPos) {
        settings.RcFlags &= ~RcFlagsBit::StorePosition;
    }
    if (region.fixedSize) {
        settings.RcFlags |= RcFlagsBit::FixedSize;
        settings.RcSizeX = region.width;
        settings.RcSizeY = region.height;
        source.readSize = false;
    } else if (region.noFixedSize) {
        settings.RcFlags &= ~RcFlagsBit::FixedSize;
    }
    return source;
}

// Derives both marks from the title alone. They are cleared first, so a tool that has been renamed
// loses its old mark; the comparison is exact, including letter case.
void MarkBuiltInTools(Settings& settings) {
    for (ExternalTool& tool : settings.Tools) {
        tool.SaveAlpha &= ~(ImageOptionsBit::EditInPaintMark | ImageOptionsBit::SaveToDesktopMark);
        if (tool.Title == L"Save to Desktop") tool.SaveAlpha |= ImageOptionsBit::SaveToDesktopMark;
        if (tool.Title == L"Edit in Paint") tool.SaveAlpha |= ImageOptionsBit::EditInPaintMark;
    }
}

// The stored mark tells the two layouts apart and is stripped on the way in: 0x81000055 gives
// 0x01000055. An unmarked 1 gives 0x01000055, which is SaveTransparency with JPEG quality 0x55
// (85), and an unmarked 0 gives quality 85 alone.
uint32_t ConvertStoredToolOptions(uint32_t stored) {
    if (stored & ImageOptionsBit::StoredMark) return stored & ~ImageOptionsBit::StoredMark;
    // Older versions stored a yes/no for transparency only.
    return stored != 0 ? 0x01000055u : 0x55u;
}

// Appends the zero-based index to the name: "Title" and 0 give "Title0". Name and digits must stay
// below 32 characters, because the length returned by swprintf is used unchecked; "SaveFormat19"
// takes 12.
std::wstring ToolKey(const wchar_t* name, size_t index) {
    wchar_t buffer[32];
    const int length = std::swprintf(buffer, 32, L"%ls%u", name, static_cast<unsigned>(index));
    return std::wstring(buffer, static_cast<size_t>(length));
}

void ReadTools(Settings& settings, const ProfileIo& profile, const SettingsEnvironment& environment) {
    settings.Tools.clear();
    // The limit holds whatever the file says: a Count of 35 reads tools 0 to 19 only. A missing
    // Count means no tools.
    const uint32_t count = std::min<uint32_t>(
        static_cast<uint32_t>(ParseIntValue(profile.read(profile.context, kTools, L"Count", L"0"))), kMaxTools);
    // A missing key reads as empty text, so a gap in one tool's keys neither ends the loop nor
    // shifts the tools after it.
    const auto read = [&](const wchar_t* name, size_t index) {
        return profile.read(profile.context, kTools, ToolKey(name, index).c_str(), std::wstring());
    };
    for (size_t i = 0; i < count; ++i) {
        ExternalTool tool;
        tool.Title = read(L"Title", i);
        tool.ExePath = ExpandPath(read(L"ExePath", i), environment);
        tool.Param = read(L"Param", i);
        tool.Icon = ExpandPath(read(L"Icon", i), environment);
        tool.SaveDir = ExpandPath(read(L"SaveDir", i), environment);
        tool.SaveName = read(L"SaveName", i);
        tool.SaveFormat = ParseIntValue(read(L"SaveFormat", i));
        // The conversion needs the stored mark still in place, so the word goes to it exactly as
        // parsed.
        tool.SaveAlpha = ConvertStoredToolOptions(ParseHexValue(read(L"SaveAlpha", i)));
        tool.Flags = ParseHexValue(read(L"Flags", i));
        settings.Tools.push_back(tool);
    }
}

// Used instead of the stored keys when the file is missing or too old. It builds on
// ApplySettingsDefaults and overrides part of it: AutoDir moves from the program folder to the
// pictures folder, and becomes empty when the shell does not know that folder.
void ApplyFirstRunChoices(Settings& settings, const SettingsEnvironment& environment) {
    settings.AutoDir = environment.myPictures;
    settings.Stamp = environment.programFolder + kDefaultStampTail;
    settings.Tools.clear();
    ExternalTool paint;
    paint.Title = L"Edit in Paint";
    paint.ExePath = L"mspaint.exe";
    paint.Param = L"%IMGPATH%";
    paint.SaveDir = environment.myPictures;
    paint.SaveName = L"sshot-%NUM%";
    paint.SaveFormat = 3;
    // EditInPaintMark with JPEG quality 85. MarkBuiltInTools later derives the same mark from the
    // title, so title and word agree.
    paint.SaveAlpha = 0x20000055;
    paint.Flags = 0x80000000;
    settings.Tools.push_back(paint);
}

// Runs after both load branches, so it limits numbers from the command line as well as those from
// the file.
void ClampRegionValues(Settings& settings) {
    settings.RcPosX = ClampRegionPosition(settings.RcPosX);
    settings.RcPosY = ClampRegionPosition(settings.RcPosY);
    settings.RcSizeX = ClampRegionSize(settings.RcSizeX);
    settings.RcSizeY = ClampRegionSize(settings.RcSizeY);
}

}  // namespace

void ApplySettingsDefaults(Settings& settings, const SettingsEnvironment& environment) {
    // Replaces the whole record, so tools, LangFile and all earlier values are gone. Loading does
    // not fill LangFile again; the caller has to set it before a save, or an empty name is
    // written.
    settings = Settings();
    const bool vista = (environment.osLevel & OsLevelBit::Vista) != 0;
    const bool win7 = (environment.osLevel & OsLevelBit::Win7) != 0;
    // Shadow values follow the Vista bit and corner rounding the Win7 bit. Each bit is tested on
    // its own, so a level with only the Vista bit gets distance 5 but rounding 8 by 9.
    settings.ShDistance = vista ? 5 : 4;
    settings.ShSize = vista ? 14 : 12;
    settings.ShOpacity = vista ? 65 : 60;
    settings.FixRoundX = win7 ? 11 : 8;
    settings.FixRoundY = win7 ? 11 : 9;
    settings.PaneWidth = environment.paneWidthDefault;
    settings.Stamp = environment.programFolder + kDefaultStampTail;
    settings.StText = kDefaultStampText;
    // Stored without the trailing backslash, unlike programFolder itself.
    settings.AutoDir = ProgramFolderWithoutSlash(environment);
}

void LoadSettingsFrom(Settings& settings, const ProfileIo& profile, const SettingsEnvironment& environment) {
    ApplySettingsDefaults(settings, environment);
    // A missing version reads as 0 and so leads to the first-run branch. The number found stays in
    // the record, while a save writes kSettingsVersion regardless.
    settings.Version = ParseIntValue(profile.read(profile.context, kGeneral, L"Version", L"0"));

    // Below 300 nothing else in the file is used, neither general keys nor tools. 300 and anything
    // higher is read in full.
    if (settings.Version < kSettingsVersion) {
        ApplyFirstRunChoices(settings, environment);
        // No stored numbers are read in this branch, so the result about what the file may supply
        // is not needed.
        ApplyRegionOptions(settings, environment.region);
    } else {
        RegionSource region;
        // Relies on the table order: Flags precedes the main window keys, and RcFlags precedes the
        // region position and size. Moving either flag word behind its dependants would make the
        // tests below use defaults instead of stored bits.
        for (const KeyDef& def : kGeneralKeys) {
            if (IsRegionPositionKey(def) && !region.readPosition) continue;
            if (IsRegionSizeKey(def) && !region.readSize) continue;
            // Without RememberWindow the stored placement is ignored and the defaults stay:
            // position -1, -1 and size 0 by 0.
            if (IsMainWindowKey(def) && !(settings.Flags & FlagsBit::RememberWindow)) continue;
            ReadKey(settings, def, profile, environment);
            // The Run value outranks the file: if it is absent, the stored bit is cleared. The
            // reverse is not done, so a present value does not set the bit.
            if (def.wordField == &Settings::Flags && !environment.autostartValuePresent) {
                settings.Flags &= ~FlagsBit::Autostart;
            }
            if (def.wordField == &Settings::RcFlags) region = ApplyRegionOptions(settings, environment.region);
        }
        ReadTools(settings, profile, environment);
    }
    ClampRegionValues(settings);
    // Comes after both branches, because either of them may have filled the tool list.
    MarkBuiltInTools(settings);
    settings.Flags |= FlagsBit::LoadedMarks;
    // Copied last, when the automatic-save fields have their final values. From here on the two
    // sets are separate, and only the Auto fields are written to the file.
    settings.SaveAsFormat = settings.AutoFormat;
    settings.SaveAsFlags = settings.AutoFlags;
    settings.SaveFolder = settings.AutoDir;
}

// Changes the record as well as reading it, which is why settings is not const. Each section's
// entries must stay together, since WriteSettingsTo begins a section whenever the name changes.
std::vector<SettingsEntry> SettingsEntries(Settings& settings, const SettingsEnvironment& environment) {
    std::vector<SettingsEntry> entries;
    // The 3 are LangFile, Version and Count; each tool adds 9 keys, so two tools add 18. A new key
    // should be counted here too, though a low figure costs only a reallocation.
    entries.reserve(std::size(kGeneralKeys) + 3 + settings.Tools.size() * 9);
    const auto add = [&](const wchar_t* section, std::wstring key, std::wstring value) {
        entries.push_back(SettingsEntry{section, std::move(key), std::move(value)});
    };
    add(kGeneral, L"LangFile", settings.LangFile);
    add(kGeneral, L"Version", FormatIntValue(kSettingsVersion));
    for (const KeyDef& def : kGeneralKeys) add(kGeneral, def.key, WrittenText(settings, def, environment));

    add(kTools, L"Count", FormatIntValue(static_cast<int32_t>(settings.Tools.size())));
    for (size_t i = 0; i < settings.Tools.size(); ++i) {
        ExternalTool& tool = settings.Tools[i];
        // Without the mark the next load would take the word for the old yes/no: a plain 0x55 is
        // not zero and would come back as 0x01000055, with transparency switched on.
        tool.SaveAlpha |= ImageOptionsBit::StoredMark;
        add(kTools, ToolKey(L"Title", i), tool.Title);
        add(kTools, ToolKey(L"ExePath", i), StoredPath(tool.ExePath, environment));
        add(kTools, ToolKey(L"Param", i), tool.Param);
        add(kTools, ToolKey(L"Icon", i), StoredPath(tool.Icon, environment));
        add(kTools, ToolKey(L"SaveDir", i), StoredPath(tool.SaveDir, environment));
        add(kTools, ToolKey(L"SaveName", i), tool.SaveName);
        add(kTools, ToolKey(L"SaveFormat", i), FormatIntValue(tool.SaveFormat));
        add(kTools, ToolKey(L"SaveAlpha", i), FormatHexValue(tool.SaveAlpha));
        add(kTools, ToolKey(L"Flags", i), FormatHexValue(tool.Flags));
    }
    return entries;
}

// Goes on after a failure, so one bad key does not keep the rest from being written. The call
// stands left of "&& ok" for that reason; the other way round, the first failure would skip every
// later write.
bool WriteSettingsTo(Settings& settings, const ProfileIo& profile, const SettingsEnvironment& environment) {
    bool ok = true;
    const wchar_t* section = nullptr;
    for (const SettingsEntry& entry : SettingsEntries(settings, environment)) {
        // Each section starts empty, so that General comes first whatever the writer does.
        if (section == nullptr || std::wcscmp(section, entry.section) != 0) {
            section = entry.section;
            ok = profile.writeEmptySection(profile.context, section) && ok;
        }
        // Only the text sent to the file is encoded. Entry values stay plain, which is the form
        // ProfileHoldsEntries compares.
        ok = profile.write(profile.context, entry.section, entry.key.c_str(), EncodeProfileText(entry.value)) && ok;
    }
    return ok;
}

// Stops at the first difference; letter case counts. An empty list passes, so the caller must
// supply the entries that were really written.
bool ProfileHoldsEntries(const std::vector<SettingsEntry>& entries, const ProfileIo& profile) {
    for (const SettingsEntry& entry : entries) {
        // A default that differs from the value, so that a missing key never passes.
        const std::wstring missing = entry.value.empty() ? std::wstring(L"?") : std::wstring();
        if (profile.read(profile.context, entry.section, entry.key.c_str(), missing) != entry.value) return false;
    }
    return true;
}

// Kept apart from LoadSettingsFrom, so the name is available even when an old version makes the
// load ignore the file. A missing key gives an empty name.
std::wstring ReadLanguageName(const ProfileIo& profile) {
    return profile.read(profile.context, kGeneral, L"LangFile", std::wstring());
}

bool IsSettingsTemporaryName(std::wstring_view name) {
    // Folds only A to Z, so the outcome does not depend on the locale.
    const auto lower = [](wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
    // Only text is folded, so word has to be given in lower case.
    const auto sameWord = [&](std::wstring_view text, std::wstring_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            if (lower(text[i]) != word[i]) return false;
        }
        return true;
    };
    const std::wstring_view prefix = kSettingsTemporaryPrefix;
    constexpr std::wstring_view kTail = L".tmp";
    constexpr size_t kMostDigits = 4;
    // With 3 characters of prefix and 4 of tail, a name must have 8 to 11. "vst.tmp" (7) and
    // "vst12345.tmp" (12) fail here. The check also keeps the substr calls below in range and
    // prefix and tail from overlapping.
    if (name.size() <= prefix.size() + kTail.size() || name.size() > prefix.size() + kMostDigits + kTail.size()) {
        return false;
    }
    if (!sameWord(name.substr(0, prefix.size()), prefix) || !sameWord(name.substr(name.size() - kTail.size()), kTail)) {
        return false;
    }
    // Checks what lies between prefix and tail: "VST1a.TMP" leaves "1a" and passes, "vstxy.tmp"
    // fails at the x.
    for (const wchar_t c : name.substr(prefix.size(), name.size() - prefix.size() - kTail.size())) {
        const wchar_t l = lower(c);
        if (!((l >= L'0' && l <= L'9') || (l >= L'a' && l <= L'f'))) return false;
    }
    return true;
}

// The quotes keep a path with spaces together as one argument, apart from the switch: "C:\My
// Apps\a.exe" /startup.
std::wstring AutostartCommand(const std::wstring& executablePath) {
    return L"\"" + executablePath + L"\" /startup";
}
