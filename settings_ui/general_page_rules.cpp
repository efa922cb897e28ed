/*
 * Holds the decisions of the General page that need no window: language names from file names, the
 * list of main actions, and the mapping of check boxes and actions to the settings. The two
 * actions share one 32-bit word, the left click in the upper half and the double click in the
 * lower. GeneralStateFromSettings unpacks them into list selections and ApplyGeneralState packs
 * them again, so an action's code is simply its position in the list from MainActionEntries.
 */
#include "settings_ui/general_page_rules.h"

#include <iterator>

namespace {

constexpr wchar_t kLanguageExtension[] = L".lng";
constexpr size_t kLanguageExtensionLength = 4;

// Folds only A to Z, so the comparison does not depend on the locale.
wchar_t FoldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

}  // namespace

// Position i here belongs to checks[i] in GeneralPageState, so the order must match the page's
// check boxes.
const uint32_t kGeneralCheckBits[kGeneralCheckCount] = {
    FlagsBit::Autostart,      FlagsBit::CheckForUpdates, FlagsBit::AlwaysOnTop,  FlagsBit::RememberWindow,
    FlagsBit::MinimizeToTray, FlagsBit::TrayIcon,        FlagsBit::PromptToSave,
};

bool LanguageEntryFromFileName(const std::wstring& fileName, std::wstring& entry) {
    // Also rejects a bare ".lng", which would leave an empty name, and keeps the subtraction below
    // from wrapping. "German.LNG" passes and gives "German".
    if (fileName.size() <= kLanguageExtensionLength) return false;
    const size_t start = fileName.size() - kLanguageExtensionLength;
    for (size_t i = 0; i < kLanguageExtensionLength; ++i) {
        if (FoldAscii(fileName[start + i]) != kLanguageExtension[i]) return false;
    }
    entry = fileName.substr(0, start);
    return true;
}

int LanguageEntryToSelect(const std::vector<LanguageEntry>& entries, const std::wstring& langFile,
                          LanguageNameEquals equals) {
    if (!langFile.empty()) {
        for (size_t i = 0; i < entries.size(); ++i) {
            // The isFile test keeps an entry that is no file from matching a file of the same
            // name. If nothing matches, the first non-file entry is selected.
            if (entries[i].isFile && equals(entries[i].text, langFile)) return static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].isFile) return static_cast<int>(i);
    }
    return -1;
}

std::wstring ChosenLanguageOf(const LanguageEntry* selected) {
    // A name at or over the limit is treated like no file at all and gives an empty string.
    if (!selected || !selected->isFile || selected->text.size() >= kLanguageNameLimit) return std::wstring();
    return selected->text;
}

std::vector<std::wstring> MainActionEntries(const std::vector<ExternalTool>& tools, const MainActionTexts& texts) {
    std::vector<std::wstring> entries(std::begin(texts.fixed), std::end(texts.fixed));
    for (size_t i = 0; i < tools.size(); ++i) {
        // Shown numbers start at 1, while the code is the position: the first tool is "[1]" and
        // its code equals the number of fixed texts.
        entries.push_back(L"[" + std::to_wstring(i + 1) + L"] " + ShownToolTitle(tools[i], texts.builtInTools));
    }
    return entries;
}

// With 0x00020005 the left click is action 2 and the double click action 5.
int LeftClickActionOf(uint32_t mainActions) { return static_cast<int>(mainActions >> 16); }
int DoubleClickActionOf(uint32_t mainActions) { return static_cast<int>(mainActions & 0xFFFF); }

int ActionEntryToSelect(int code, size_t entryCount) {
    // A code past the end of the list, as after tools were removed, selects nothing.
    return (code >= 0 && static_cast<size_t>(code) < entryCount) ? code : -1;
}

uint32_t PackMainActions(int leftClickSelection, int doubleClickSelection) {
    // No selection packs as 0, and the mask keeps the double click's code out of the upper half.
    const auto code = [](int selection) { return selection < 0 ? 0u : static_cast<uint32_t>(selection) & 0xFFFF; };
    return code(leftClickSelection) << 16 | code(doubleClickSelection);
}

// entryCount must be the length of the list actually shown, or a selection could point past its
// end.
GeneralPageState GeneralStateFromSettings(const Settings& settings, size_t entryCount) {
    GeneralPageState state;
    for (size_t i = 0; i < kGeneralCheckCount; ++i) state.checks[i] = (settings.Flags & kGeneralCheckBits[i]) != 0;
    state.leftClickAction = ActionEntryToSelect(LeftClickActionOf(settings.MainActions), entryCount);
    state.doubleClickAction = ActionEntryToSelect(DoubleClickActionOf(settings.MainActions), entryCount);
    return state;
}

void ApplyGeneralState(const GeneralPageState& state, Settings& settings) {
    for (size_t i = 0; i < kGeneralCheckCount; ++i) {
        if (state.checks[i]) {
            settings.Flags |= kGeneralCheckBits[i];
        } else {
            settings.Flags &= ~kGeneralCheckBits[i];
        }
    }
    settings.MainActions = PackMainActions(state.leftClickAction, state.doubleClickAction);
}
