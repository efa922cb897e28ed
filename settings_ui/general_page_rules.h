// The General page's rules that need no window: which list entry a language file gives, which
// language entry is selected, what reading back the language list yields, the entries of the
// two mouse-action lists, and how the page's controls map to the settings record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "output/tool_list.h"
#include "settings/settings.h"

// The entry standing for the built-in English; it is no file, so it is not translated.
inline constexpr wchar_t kEnglishLanguageEntry[] = L"English (default)";
// A chosen language of this many characters or more is taken as none (English).
constexpr size_t kLanguageNameLimit = 260;

struct LanguageEntry {
    std::wstring text;
    bool isFile = false;
};

// The entry text for a file the search "lang\*.lng" found: the name without ".lng". False for
// a name that does not end in ".lng" (any letter case; the search also matches such names
// through their short 8.3 alias, e.g. "old.lngbak") or has nothing before it.
bool LanguageEntryFromFileName(const std::wstring& fileName, std::wstring& entry);

// Compares two language names as the file system would (letter case aside).
using LanguageNameEquals = bool (*)(const std::wstring&, const std::wstring&);

// The index of the entry to select: the first file entry whose text equals langFile, or the
// first non-file entry (English) when langFile is empty or names no entry; -1 when the list
// has neither.
int LanguageEntryToSelect(const std::vector<LanguageEntry>& entries, const std::wstring& langFile,
                          LanguageNameEquals equals);

// The language chosen by the selected entry (null: none selected): a file entry's text when
// it is shorter than kLanguageNameLimit, else empty (English).
std::wstring ChosenLanguageOf(const LanguageEntry* selected);

// The texts of the six fixed actions (strings 22140-22145) and of the built-in tools.
struct MainActionTexts {
    std::wstring fixed[6];
    BuiltInTitles builtInTools;
};

// Both action lists' entries, the index being the action code: the six fixed actions, then
// "[n] title" for tool n counted from 1.
std::vector<std::wstring> MainActionEntries(const std::vector<ExternalTool>& tools, const MainActionTexts& texts);

// The action codes of MainActions: high 16 bits the click on the preview, low 16 bits the
// double click on the empty area.
int LeftClickActionOf(uint32_t mainActions);
int DoubleClickActionOf(uint32_t mainActions);
// The entry a list selects for a code: -1 (no selection) when the list is shorter.
int ActionEntryToSelect(int code, size_t entryCount);
// MainActions from the two lists' selections (-1 = none, stored as 0).
uint32_t PackMainActions(int leftClickSelection, int doubleClickSelection);

// The seven check boxes of the page in their order on the page (Autostart first).
constexpr size_t kGeneralCheckCount = 7;
extern const uint32_t kGeneralCheckBits[kGeneralCheckCount];

// What the page's controls hold.
struct GeneralPageState {
    bool checks[kGeneralCheckCount] = {};
    int leftClickAction = -1;
    int doubleClickAction = -1;
};

// The controls' state for a record; entryCount is the length of the action lists.
GeneralPageState GeneralStateFromSettings(const Settings& settings, size_t entryCount);
// Writes the seven Flags bits and MainActions; every other bit and field stays.
void ApplyGeneralState(const GeneralPageState& state, Settings& settings);
