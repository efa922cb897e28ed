// The external tools' rules that need no window: the titles shown for the two built-in
// tools, the record a new tool starts from, how an edit is taken over, the list's buttons
// and moves, when running a tool saves first, the Tools menu texts, the file names tried for
// a tool's icon, and which picture paths a command-interpreter script may not be handed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace ToolFlagsBit {
constexpr uint32_t MinimizeAfterRun = 0x80000000;  // "Minimize Vistrel after command execution"
constexpr uint32_t NoSavePrompt = 0x40000000;      // "Do not prompt for file name of saved image"
}  // namespace ToolFlagsBit

constexpr uint32_t kBuiltInToolMarks = ImageOptionsBit::EditInPaintMark | ImageOptionsBit::SaveToDesktopMark;
// Tools reachable by Alt+1 ... Alt+9 and Alt+0, which also get menu icons.
constexpr size_t kKeyedTools = 10;
// Command of tool n (from 0) is kFirstToolCommand + n; "&Customize..." comes just before.
constexpr unsigned kCustomizeToolsCommand = 20601;
constexpr unsigned kFirstToolCommand = 20602;

// The localised titles of the two built-in tools (strings 20650 and 20651).
struct BuiltInTitles {
    std::wstring saveToDesktop;
    std::wstring editInPaint;
};

// The title a tool is listed under: the localised one for a marked tool, its own otherwise.
std::wstring ShownToolTitle(const ExternalTool& tool, const BuiltInTitles& titles);
// The Tools menu text of tool index (from 0): the shown title, with "\tAlt+" and the digit for
// the first nine; the tenth is reachable with Alt+0 but shows no key.
std::wstring ToolMenuText(const ExternalTool& tool, size_t index, const BuiltInTitles& titles);
// The tool index a command stands for, or -1 when it is not a tool command.
int ToolIndexOfCommand(unsigned command);

// What "New..." opens the editor on: saved without a question in the automatic folder,
// under the automatic name, format and options, the picture's path as the parameters.
ExternalTool NewToolRecord(const Settings& settings);
// The tool after the editor's OK on a copy of original. A marked tool whose shown title was
// left as it was keeps its stored title and its marks (every other field is the edited
// one); a marked tool given another title loses both marks.
ExternalTool ApplyToolEdit(const ExternalTool& original, const ExternalTool& edited, const BuiltInTitles& titles);

// The Customize Tools buttons for a list of count tools with row selected (-1: none).
struct ToolListButtons {
    bool edit = false;
    bool remove = false;
    bool moveUp = false;
    bool moveDown = false;
};
ToolListButtons ToolListButtonsFor(size_t count, int selected);
// Swaps tool index with its neighbour above (direction -1) or below (+1); the new index of
// the moved tool, or index unchanged when it cannot move.
size_t MoveTool(std::vector<ExternalTool>& tools, size_t index, int direction);

// Whether running the tool writes the picture first: when the image has no file yet, or
// when the tool only saves ("Do not prompt" and no program), which it does every time.
bool ToolRunNeedsSave(const ExternalTool& tool, bool imageHasFile);

// The command interpreter runs .bat and .cmd files and expands '%', '!' and '^' in their
// command line even inside double quotes. A program counts as such a script when its name
// ends in .bat or .cmd (letter case, trailing dots and blanks aside, as the system ignores
// them) or has no extension at all (the shell may complete it with either).
bool IsCommandInterpreterScript(const std::wstring& program);
// Whether the interpreter would change this text: it holds '%', '!' or '^'.
bool HasCommandInterpreterSpecials(const std::wstring& text);

// The file whose icon stands for a tool's program: the text with ".exe" appended unless it
// already ends in ".exe" (any case); texts of four characters or fewer always get it.
std::wstring ToolIconFileName(const std::wstring& program);
// The files tried for the icon, in order: the file name itself, then, when it has no ':',
// each folder of pathVariable (separated by ';', empty entries skipped) with a '\' when
// missing and the file name.
std::vector<std::wstring> ToolIconCandidates(const std::wstring& program, const std::wstring& pathVariable);
