/*
 * Works out how external tools are named, numbered, edited and ordered, when a run writes the
 * picture first, and where an icon may be found. ShownToolTitle is the shared base: the menu text
 * is built on it, and ApplyToolEdit compares against it to tell whether a title was changed. Icon
 * lookup runs from ToolIconFileName to ToolIconCandidates, which only lists paths and does not
 * check that they exist. No state is kept here; MoveTool changes the list it is given, while the
 * others return new values.
 */
#include "output/tool_list.h"

#include <cwctype>
#include <utility>

namespace {

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// Only text is folded to lower case, so suffix must be passed in lower case or it can never match
// a letter.
bool EndsWithNoCase(const std::wstring& text, const wchar_t* suffix) {
    const std::wstring lowered = Lower(text);
    const std::wstring tail = suffix;
    return lowered.size() >= tail.size() && lowered.compare(lowered.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::wstring ShownToolTitle(const ExternalTool& tool, const BuiltInTitles& titles) {
    if (tool.SaveAlpha & ImageOptionsBit::SaveToDesktopMark) return titles.saveToDesktop;
    if (tool.SaveAlpha & ImageOptionsBit::EditInPaintMark) return titles.editInPaint;
    return tool.Title;
}

std::wstring ToolMenuText(const ExternalTool& tool, size_t index, const BuiltInTitles& titles) {
    std::wstring text = ShownToolTitle(tool, titles);
    // The limit is 9: index 0 shows Alt+1 and index 8 shows Alt+9. At index 9 the sum below would
    // give ':' instead of a digit.
    if (index < kKeyedTools - 1) {
        text += L"\tAlt+";
        text += static_cast<wchar_t>(L'1' + index);
    }
    return text;
}

int ToolIndexOfCommand(unsigned command) {
    // The lower bound is tested before the subtraction because command is unsigned and would wrap.
    // 20602 gives 0, 20601 gives -1.
    if (command < kFirstToolCommand || command >= kFirstToolCommand + kMaxTools) return -1;
    return static_cast<int>(command - kFirstToolCommand);
}

ExternalTool NewToolRecord(const Settings& settings) {
    ExternalTool tool;
    tool.Flags = ToolFlagsBit::NoSavePrompt;
    tool.SaveFormat = settings.AutoFormat;
    tool.SaveAlpha = settings.AutoFlags;
    tool.SaveDir = settings.AutoDir;
    tool.SaveName = settings.AutoName;
    tool.Param = L"%IMGPATH%";
    return tool;
}

ExternalTool ApplyToolEdit(const ExternalTool& original, const ExternalTool& edited, const BuiltInTitles& titles) {
    ExternalTool result = edited;
    const uint32_t marks = original.SaveAlpha & kBuiltInToolMarks;
    // Marks carried by edited are dropped first, so only those of original can come back, and only
    // when the shown title was kept.
    result.SaveAlpha &= ~kBuiltInToolMarks;
    if (marks != 0 && edited.Title == ShownToolTitle(original, titles)) {
        // The localised title was shown and kept: the tool stays the built-in one, under the
        // stored title that identifies it in the settings file.
        result.Title = original.Title;
        result.SaveAlpha |= marks;
    }
    return result;
}

ToolListButtons ToolListButtonsFor(size_t count, int selected) {
    ToolListButtons buttons;
    if (selected < 0 || static_cast<size_t>(selected) >= count) return buttons;
    buttons.edit = true;
    buttons.remove = true;
    buttons.moveUp = selected > 0;
    buttons.moveDown = static_cast<size_t>(selected) + 1 < count;
    return buttons;
}

size_t MoveTool(std::vector<ExternalTool>& tools, size_t index, int direction) {
    if (index >= tools.size()) return index;
    if (direction < 0 && index == 0) return index;
    if (direction > 0 && index + 1 >= tools.size()) return index;
    if (direction == 0) return index;
    const size_t other = direction < 0 ? index - 1 : index + 1;
    std::swap(tools[index], tools[other]);
    return other;
}

bool ToolRunNeedsSave(const ExternalTool& tool, bool imageHasFile) {
    if (!imageHasFile) return true;
    return (tool.Flags & ToolFlagsBit::NoSavePrompt) && tool.ExePath.empty();
}

bool IsCommandInterpreterScript(const std::wstring& program) {
    std::wstring name = program;
    while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
    // Only the last path component is searched for a dot. For C:\v1.2\run that is "run", which has
    // no extension although its folder has a dot. The ':' also splits drive-relative names such as
    // C:run.
    const size_t separator = name.find_last_of(L"\\/:");
    const std::wstring last = separator == std::wstring::npos ? name : name.substr(separator + 1);
    if (last.find(L'.') == std::wstring::npos) return true;
    return EndsWithNoCase(last, L".bat") || EndsWithNoCase(last, L".cmd");
}

bool HasCommandInterpreterSpecials(const std::wstring& text) {
    return text.find_first_of(L"%!^") != std::wstring::npos;
}

std::wstring ToolIconFileName(const std::wstring& program) {
    if (program.size() > 4 && EndsWithNoCase(program, L".exe")) return program;
    return program + L".exe";
}

std::vector<std::wstring> ToolIconCandidates(const std::wstring& program, const std::wstring& pathVariable) {
    const std::wstring file = ToolIconFileName(program);
    std::vector<std::wstring> candidates = {file};
    if (file.find(L':') != std::wstring::npos) return candidates;
    size_t start = 0;
    // The <= lets an empty pathVariable pass once as a single empty entry; after the last entry
    // start becomes size() + 1 and the loop ends. With program "x" and "C:\A;D:\B\" the result is
    // x.exe, C:\A\x.exe, D:\B\x.exe.
    while (start <= pathVariable.size()) {
        size_t end = pathVariable.find(L';', start);
        if (end == std::wstring::npos) end = pathVariable.size();
        std::wstring folder = pathVariable.substr(start, end - start);
        if (!folder.empty()) {
            if (folder.back() != L'\\') folder += L'\\';
            candidates.push_back(folder + file);
        }
        start = end + 1;
    }
    return candidates;
}
