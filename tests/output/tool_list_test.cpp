/*
 * Checks the rules for the list of external tools on records and strings alone, without starting a
 * program or opening a window. SaveAlpha holds a tool's save options together with the marks of
 * the built-in tools, and a marked tool takes its visible title from BuiltInTitles instead of its
 * own record. Title, menu and edit tests all rest on that split between stored and shown titles.
 * Apart from the test for new records, the tests loop over tables of cases and name the failing
 * one.
 */
#include "output/tool_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Deliberately in another language than the stored titles such as "Edit in Paint", so a mix-up of
// stored and shown title is noticed.
const BuiltInTitles kTitles = {L"Auf den Desktop", L"In Paint bearbeiten"};

ExternalTool Tool(const wchar_t* title, uint32_t options = 0x55, const wchar_t* program = L"x.exe") {
    ExternalTool tool;
    tool.Title = title;
    tool.SaveAlpha = options;
    tool.ExePath = program;
    return tool;
}

TEST(ToolList, ShownTitleAndMenuText) {
    // The mark decides, not the stored text: 0x20000000 shows the Paint title and 0x40000000 the
    // desktop title, even for a tool stored as "whatever". Keys count from 1, so index 2 shows
    // Alt+3.
    const struct {
        ExternalTool tool;
        size_t index;
        const wchar_t* shown;
        const wchar_t* menu;
    } cases[] = {
        {Tool(L"Optimise"), 0, L"Optimise", L"Optimise\tAlt+1"},
        {Tool(L"Edit in Paint", 0x20000055), 2, L"In Paint bearbeiten", L"In Paint bearbeiten\tAlt+3"},
        {Tool(L"whatever", 0x40000055), 8, L"Auf den Desktop", L"Auf den Desktop\tAlt+9"},
        {Tool(L"Tenth"), 9, L"Tenth", L"Tenth"},      // Alt+0 runs it, the menu shows no key
        {Tool(L"Eleventh"), 10, L"Eleventh", L"Eleventh"},
        {Tool(L"Edit in Paint", 0x55), 1, L"Edit in Paint", L"Edit in Paint\tAlt+2"},  // unmarked
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Narrow(c.shown), Narrow(ShownToolTitle(c.tool, kTitles))) << Narrow(c.tool.Title);
        EXPECT_EQ(Narrow(c.menu), Narrow(ToolMenuText(c.tool, c.index, kTitles))) << Narrow(c.tool.Title);
    }
}

TEST(ToolList, CommandIndex) {
    // Commands 20602 to 20621 stand for tools 0 to 19, so 20611 gives 20611 - 20602 = 9. The
    // neighbours on both sides give -1.
    const struct {
        unsigned command;
        int index;
    } cases[] = {{20601, -1}, {20602, 0}, {20604, 2}, {20611, 9}, {20621, 19}, {20622, -1}, {0, -1}};
    for (const auto& c : cases) EXPECT_EQ(c.index, ToolIndexOfCommand(c.command)) << c.command;
}

TEST(ToolList, NewRecordTakesTheAutomaticSaving) {
    Settings settings;
    settings.AutoFormat = 2;
    settings.AutoFlags = 0x01000040;
    settings.AutoDir = L"D:\\Shots";
    settings.AutoName = L"shot-%NUM2%";
    const ExternalTool tool = NewToolRecord(settings);
    // With this bit set, a tool without a program saves on every run, as WhenARunSavesFirst
    // checks.
    EXPECT_EQ(0x40000000u, tool.Flags);
    EXPECT_EQ(2, tool.SaveFormat);
    EXPECT_EQ(0x01000040u, tool.SaveAlpha);
    EXPECT_EQ("D:\\Shots", Narrow(tool.SaveDir));
    EXPECT_EQ("shot-%NUM2%", Narrow(tool.SaveName));
    EXPECT_EQ("%IMGPATH%", Narrow(tool.Param));
    EXPECT_EQ("", Narrow(tool.Title));
    EXPECT_EQ("", Narrow(tool.ExePath));
}

TEST(ToolList, EditKeepsOrDropsTheBuiltInMarks) {
    // A mark survives only while the title still equals the shown one. The stored title then stays
    // and the mark joins the edited options: 0x01000050 with 0x20000000 gives 0x21000050. Typing
    // the stored English title counts as renaming, because it differs from the shown German one.
    const struct {
        const char* name;
        ExternalTool original;
        const wchar_t* editedTitle;
        uint32_t editedOptions;  // the options dialog keeps no marks
        const wchar_t* title;
        uint32_t options;
    } cases[] = {
        {"marked, shown title kept", Tool(L"Edit in Paint", 0x20000055), L"In Paint bearbeiten", 0x01000050,
         L"Edit in Paint", 0x21000050},
        {"marked, renamed", Tool(L"Edit in Paint", 0x20000055), L"My Paint", 0x20000055, L"My Paint", 0x55},
        {"marked, stored title typed", Tool(L"Edit in Paint", 0x20000055), L"Edit in Paint", 0x55, L"Edit in Paint",
         0x55},
        {"desktop mark kept", Tool(L"Save to Desktop", 0xC0000055), L"Auf den Desktop", 0x80000055,
         L"Save to Desktop", 0xC0000055},
        {"plain tool", Tool(L"Optimise", 0x55), L"Optimise 2", 0x02000055, L"Optimise 2", 0x02000055},
    };
    for (const auto& c : cases) {
        ExternalTool edited = c.original;
        edited.Title = c.editedTitle;
        edited.SaveAlpha = c.editedOptions;
        edited.ExePath = L"C:\\new.exe";
        edited.SaveDir = L"C:\\new";
        const ExternalTool result = ApplyToolEdit(c.original, edited, kTitles);
        EXPECT_EQ(Narrow(c.title), Narrow(result.Title)) << c.name;
        EXPECT_EQ(c.options, result.SaveAlpha) << c.name << ": expected 0x" << std::hex << c.options << ", got 0x"
                                               << result.SaveAlpha;
        EXPECT_EQ("C:\\new.exe", Narrow(result.ExePath)) << c.name;  // the other fields are the edited ones
        EXPECT_EQ("C:\\new", Narrow(result.SaveDir)) << c.name;
    }
}

TEST(ToolList, ButtonsFollowTheSelection) {
    // -1 means no selection, and a row equal to the count lies past the end; both turn all buttons
    // off. The first row cannot move up and the last cannot move down.
    const struct {
        size_t count;
        int selected;
        bool edit, remove, up, down;
    } cases[] = {
        {0, -1, false, false, false, false}, {3, -1, false, false, false, false}, {1, 0, true, true, false, false},
        {3, 0, true, true, false, true},     {3, 1, true, true, true, true},      {3, 2, true, true, true, false},
        {3, 3, false, false, false, false},
    };
    for (const auto& c : cases) {
        const ToolListButtons b = ToolListButtonsFor(c.count, c.selected);
        EXPECT_EQ(c.edit, b.edit) << c.count << " tools, row " << c.selected;
        EXPECT_EQ(c.remove, b.remove) << c.count << " tools, row " << c.selected;
        EXPECT_EQ(c.up, b.moveUp) << c.count << " tools, row " << c.selected;
        EXPECT_EQ(c.down, b.moveDown) << c.count << " tools, row " << c.selected;
    }
}

// Joins the titles into one string, so a whole order can be compared as "BAC".
std::string Titles(const std::vector<ExternalTool>& tools) {
    std::string out;
    for (const ExternalTool& t : tools) out += Narrow(t.Title);
    return out;
}

TEST(ToolList, MoveSwapsWithTheNeighbour) {
    // Moving past either end, or from an index outside the list such as 5, changes nothing and
    // returns the index it was given.
    const struct {
        size_t index;
        int direction;
        size_t newIndex;
        const char* order;
    } cases[] = {{0, -1, 0, "ABC"}, {0, 1, 1, "BAC"}, {1, -1, 0, "BAC"}, {2, 1, 2, "ABC"}, {2, -1, 1, "ACB"}, {5, 1, 5, "ABC"}};
    for (const auto& c : cases) {
        // Built anew for each case, because a move changes the list in place.
        std::vector<ExternalTool> tools = {Tool(L"A"), Tool(L"B"), Tool(L"C")};
        EXPECT_EQ(c.newIndex, MoveTool(tools, c.index, c.direction)) << c.index << " by " << c.direction;
        EXPECT_EQ(c.order, Titles(tools)) << c.index << " by " << c.direction;
    }
}

TEST(ToolList, WhenARunSavesFirst) {
    // Without a file the rows expect a save. With one, only the combination of 0x40000000 and an
    // empty program saves again; 0x80000000 does not have that effect.
    const struct {
        uint32_t flags;
        const wchar_t* program;
        bool hasFile;
        bool save;
    } cases[] = {
        {0, L"x.exe", false, true},           {0, L"x.exe", true, false},
        {0x40000000, L"x.exe", true, false},  // a program gets the existing file, changed or not
        {0x40000000, L"", true, true},        // a save-only tool saves every time
        {0x40000000, L"", false, true},       {0, L"", true, false},
        {0x80000000, L"", true, false},
    };
    for (const auto& c : cases) {
        ExternalTool tool = Tool(L"T", 0x55, c.program);
        tool.Flags = c.flags;
        EXPECT_EQ(c.save, ToolRunNeedsSave(tool, c.hasFile))
            << "flags 0x" << std::hex << c.flags << " program '" << Narrow(c.program) << "' file " << c.hasFile;
    }
}

TEST(ToolList, CommandInterpreterScripts) {
    // The extension is compared without regard to case and after dropping trailing dots and
    // spaces, so "run.bat . " is a script. A dot in a folder name is no extension:
    // "C:\my.tools\opt" counts as having none, and so as a possible script.
    const struct {
        const wchar_t* program;
        bool script;
    } cases[] = {
        {L"C:\\Tools\\opt.exe", false}, {L"C:\\Tools\\run.bat", true},  {L"C:\\Tools\\RUN.CMD", true},
        {L"run.Cmd", true},             {L"C:\\Tools\\run.cmd.", true}, {L"C:\\Tools\\run.bat . ", true},
        {L"notepad", true},  // the shell may find notepad.bat first
        {L"C:\\my.tools\\opt", true},   {L"C:\\my.tools\\opt.exe", false}, {L"mspaint.exe", false},
        {L"C:\\Tools\\x.batch", false}, {L"C:\\Tools\\cmd.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.script, IsCommandInterpreterScript(c.program)) << Narrow(c.program);

    // Percent sign, exclamation mark and caret count as special; an ampersand or a space does not.
    const struct {
        const wchar_t* text;
        bool special;
    } texts[] = {{L"C:\\S\\a b & c.png", false}, {L"C:\\S\\50%.png", true}, {L"C:\\S\\hi!.png", true},
                 {L"C:\\S\\a^b.png", true},      {L"", false},               {L"C:\\S\\%PATH%.png", true}};
    for (const auto& t : texts) EXPECT_EQ(t.special, HasCommandInterpreterSpecials(t.text)) << Narrow(t.text);
}

TEST(ToolList, IconFileNames) {
    // ".exe" is added unless the name already ends with it in any case. The bare name ".exe" still
    // gets it, and so does "run.bat".
    const struct {
        const wchar_t* program;
        const wchar_t* file;
    } cases[] = {
        {L"notepad", L"notepad.exe"},     {L"notepad.exe", L"notepad.exe"}, {L"C:\\T\\Opt.EXE", L"C:\\T\\Opt.EXE"},
        {L".exe", L".exe.exe"},           {L"a.ex", L"a.ex.exe"},           {L"xexe", L"xexe.exe"},
        {L"a.exe", L"a.exe"},             {L"run.bat", L"run.bat.exe"},     {L"", L".exe"},
    };
    for (const auto& c : cases) EXPECT_EQ(Narrow(c.file), Narrow(ToolIconFileName(c.program))) << Narrow(c.program);
}

TEST(ToolList, IconCandidatesWalkThePath) {
    // The plain name comes first, then one candidate per PATH folder in order. Empty entries are
    // skipped and a trailing backslash is not doubled, so ";;D:\bin;" adds a single folder.
    const struct {
        const wchar_t* program;
        const wchar_t* path;
        std::vector<std::wstring> candidates;
    } cases[] = {
        {L"notepad", L"C:\\windows\\system32;C:\\windows\\",
         {L"notepad.exe", L"C:\\windows\\system32\\notepad.exe", L"C:\\windows\\notepad.exe"}},
        {L"tools\\opt", L";;D:\\bin;", {L"tools\\opt.exe", L"D:\\bin\\tools\\opt.exe"}},
        {L"C:\\T\\opt", L"D:\\bin", {L"C:\\T\\opt.exe"}},  // a drive: no PATH search
        {L"opt.exe", L"", {L"opt.exe"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::wstring> got = ToolIconCandidates(c.program, c.path);
        // Ends the test on a different count, since the loop below indexes both lists together.
        ASSERT_EQ(c.candidates.size(), got.size()) << Narrow(c.program);
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(Narrow(c.candidates[i]), Narrow(got[i])) << Narrow(c.program);
    }
}

}  // namespace
