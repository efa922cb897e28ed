// The external tools' Windows side: program icons through the PATH, the version-resource
// description, the Tools menu entries, and both dialogs driven through their controls.
#include "output/external_tools_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/tool_list.h"
#include "output/window_watcher_win.h"
#include "resources/tools_ids.h"
#include "settings/settings.h"

namespace {

// Lets the tests print and compare wide strings. Characters outside ASCII become '?', so expected
// texts have to be plain ASCII to be told apart.
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// The + 1 keeps the trailing backslash, so callers append a file name directly. A path without any
// backslash gives an empty string, since npos + 1 wraps to 0.
std::wstring OwnFolder() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::wstring SystemNotepad() {
    wchar_t folder[MAX_PATH] = {};
    GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\notepad.exe";
}

// A folder of copies of notepad.exe under chosen names, put in place of PATH for the test.
class PathFolder {
public:
    // The copies are made first, then PATH is saved and replaced for the whole process. The folder
    // stays after the test; a later run uses it again, and FALSE lets CopyFileW overwrite the
    // copies.
    explicit PathFolder(const std::vector<std::wstring>& names) {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"vistrel-tool-icons";
        CreateDirectoryW(folder_.c_str(), nullptr);
        for (const std::wstring& name : names) CopyFileW(SystemNotepad().c_str(), (folder_ + L"\\" + name).c_str(), FALSE);
        wchar_t old[8192] = {};
        GetEnvironmentVariableW(L"PATH", old, 8192);
        oldPath_ = old;
        // The first entry names a missing folder, so a search has to go on past it to reach the
        // copies.
        SetEnvironmentVariableW(L"PATH", (L"C:\\no-such-folder;" + folder_).c_str());
    }
    // The object must live as long as the lookups that rely on it, because its end puts the old
    // PATH back.
    ~PathFolder() { SetEnvironmentVariableW(L"PATH", oldPath_.c_str()); }
    const std::wstring& folder() const { return folder_; }

private:
    std::wstring folder_;
    std::wstring oldPath_;
};

TEST(ToolIcon, NotepadIsFoundThroughThePath) {
    for (bool small : {true, false}) {
        const unique_hicon icon = ToolIcon(L"notepad", small);
        EXPECT_NE(nullptr, icon.get()) << "small " << small;
    }
}

TEST(ToolIcon, PathFoldersShortTextsAndProgramsWithoutIcons) {
    const PathFolder path({L"mytool.exe", L".exe.exe", L"abcd.exe", L"notepad.exe"});
    const std::wstring recorder = OwnFolder() + L"record_arguments.exe";
    // The name ".exe" becomes ".exe.exe", which the folder holds, while "MYTOOL.EXE" is not
    // extended again. A copy of notepad.exe lies in the folder too, so a PATH search for the C:
    // entry would find an icon; the expected false shows that none takes place.
    const struct {
        std::wstring program;
        bool found;
    } cases[] = {
        {L"mytool", true},        // PATH folder + "mytool.exe"
        {L"MYTOOL.EXE", true},
        {L".exe", true},          // four characters: ".exe" is appended all the same
        {L"abcd", true},
        {L"mytool.ex", false},    // becomes "mytool.ex.exe"
        {L"C:\\elsewhere\\notepad", false},  // a drive: the PATH is not searched
        {recorder, false},        // a program without any icon
        {L"record_arguments", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        for (bool small : {true, false}) {
            const unique_hicon icon = ToolIcon(c.program, small);
            EXPECT_EQ(c.found, icon.get() != nullptr) << Narrow(c.program) << " small " << small;
        }
    }
}

// An absent resource and an absent file both give an empty description. The first check needs the
// test executable itself to carry a version resource.
TEST(ProgramDescription, FromTheVersionResource) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    EXPECT_EQ("Vistrel Screenshot Studio", Narrow(ProgramDescription(self)));  // the program's own resources
    EXPECT_EQ("", Narrow(ProgramDescription(OwnFolder() + L"record_arguments.exe")));  // none
    EXPECT_EQ("", Narrow(ProgramDescription(L"C:\\no-such-folder\\x.exe")));
}

ExternalTool Tool(const std::wstring& title, uint32_t options = 0x80000055) {
    ExternalTool tool;
    tool.Title = title;
    // The options land in SaveAlpha. The menu test adds 0x20000000 or 0x40000000 to the default
    // for its first two tools.
    tool.SaveAlpha = options;
    tool.SaveFormat = 3;
    return tool;
}

// Restores the live tool list on every way out of a test that changes it.
struct SavedTools {
    SavedTools() : tools(g_settings.Tools) {}
    ~SavedTools() { g_settings.Tools = tools; }
    std::vector<ExternalTool> tools;
};

std::wstring MenuText(HMENU menu, int position) {
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
    return text;
}

TEST(ToolsMenu, ItemsSeparatorAndCustomize) {
    const SavedTools saved;
    g_settings.Tools.clear();
    // Eleven tools reach past the ninth, the last one with an Alt digit, and show that the entries
    // after it carry no shortcut.
    for (int i = 0; i < 11; ++i) g_settings.Tools.push_back(Tool(L"T" + std::to_wstring(i + 1)));
    g_settings.Tools[0] = Tool(L"Edit in Paint", 0xA0000055);
    // The option bit 0x40000000 decides the text: the menu shows "Save to Desktop" in place of
    // this title.
    g_settings.Tools[1] = Tool(L"anything", 0xC0000055);
    unique_hmenu menu(CreatePopupMenu());
    EXPECT_EQ(11u, AppendToolsMenuItems(menu.get()));
    // Eleven tools, a separator at position 11 and the customize entry at 12. Tool ids run from
    // 20602 by position, so position 9 has 20611, while the customize entry has 20601, just below
    // them.
    ASSERT_EQ(13, GetMenuItemCount(menu.get()));
    const struct {
        int position;
        UINT id;
        const char* text;
    } cases[] = {
        {0, 20602, "Edit in Paint\tAlt+1"}, {1, 20603, "Save to Desktop\tAlt+2"}, {2, 20604, "T3\tAlt+3"},
        {8, 20610, "T9\tAlt+9"},            {9, 20611, "T10"},                    {10, 20612, "T11"},
        {12, 20601, "&Customize..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.id, GetMenuItemID(menu.get(), c.position)) << "position " << c.position;
        EXPECT_EQ(c.text, Narrow(MenuText(menu.get(), c.position))) << "position " << c.position;
    }
    // A separator has no text or command to compare, so its type is read; TRUE makes 11 a
    // position, not a command id.
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(menu.get(), 11, TRUE, &info);
    EXPECT_TRUE(info.fType & MFT_SEPARATOR);

    g_settings.Tools.clear();
    unique_hmenu empty(CreatePopupMenu());
    EXPECT_EQ(0u, AppendToolsMenuItems(empty.get()));
    ASSERT_EQ(1, GetMenuItemCount(empty.get())) << "no separator without tools";
    EXPECT_EQ(20601u, GetMenuItemID(empty.get(), 0));
}

// SendMessageW returns after the dialog has handled the command, so its effect can be read on the
// next line. The control's handle goes in LPARAM, as in a genuine notification.
void Command(HWND dialog, int id, int code = BN_CLICKED) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
std::wstring Text(HWND window, int id) {
    wchar_t text[1024] = {};
    GetDlgItemTextW(window, id, text, 1024);
    return text;
}

TEST(CustomizeTools, ListButtonsMoveAndRemoveChangeTheLiveList) {
    const SavedTools saved;
    g_settings.Tools = {Tool(L"First"), Tool(L"Second"), Tool(L"Third")};
    g_settings.Tools[1].ExePath = L"notepad";
    // The defaults differ from the expected values, so a callback that did not run fails the
    // checks instead of passing by chance.
    struct Seen {
        LRESULT rows = -1, rowHeight = -1;
        bool editFirst = false, upFirst = true, downFirst = false;
        bool upLast = false, downLast = true;
        std::wstring afterMove, afterRemove;
    } seen;
    // Reads the live list, not the list box, so it shows whether the buttons change the settings
    // while the dialog is still open.
    auto order = [] {
        std::wstring out;
        for (const ExternalTool& t : g_settings.Tools) out += t.Title + L",";
        return out;
    };
    // Set up before the dialog opens, because the callback is what closes it:
    // ShowCustomizeToolsDialog would otherwise wait for a user.
    WindowWatcher watcher(L"Customize Tools", [&](HWND dialog) {
        const HWND list = GetDlgItem(dialog, IDC_TOOLS_LIST);
        seen.rows = SendMessageW(list, LB_GETCOUNT, 0, 0);
        seen.rowHeight = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
        seen.editFirst = Enabled(dialog, IDC_TOOLS_EDIT);  // the first row starts selected
        seen.upFirst = Enabled(dialog, IDC_TOOLS_MOVE_UP);
        seen.downFirst = Enabled(dialog, IDC_TOOLS_MOVE_DOWN);
        SendMessageW(list, LB_SETCURSEL, 2, 0);
        // LB_SETCURSEL sends no selection notification of its own, so the test sends the one a
        // click would cause.
        Command(dialog, IDC_TOOLS_LIST, LBN_SELCHANGE);
        seen.upLast = Enabled(dialog, IDC_TOOLS_MOVE_UP);
        seen.downLast = Enabled(dialog, IDC_TOOLS_MOVE_DOWN);
        // Third moves from index 2 to 1 and the selection goes along, so the following removal
        // takes Third and leaves First and Second.
        Command(dialog, IDC_TOOLS_MOVE_UP);
        seen.afterMove = order();
        Command(dialog, IDC_TOOLS_REMOVE);  // the moved tool, still selected
        seen.afterRemove = order();
        // Posted, not sent, so the callback does not wait for the dialog to close.
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    ShowCustomizeToolsDialog(nullptr);
    watcher.Join();
    ASSERT_TRUE(watcher.found());
    EXPECT_EQ(3, seen.rows);
    EXPECT_EQ(24, seen.rowHeight);
    EXPECT_TRUE(seen.editFirst);
    EXPECT_FALSE(seen.upFirst);
    EXPECT_TRUE(seen.downFirst);
    EXPECT_TRUE(seen.upLast);
    EXPECT_FALSE(seen.downLast);
    EXPECT_EQ("First,Third,Second,", Narrow(seen.afterMove));
    EXPECT_EQ("First,Second,", Narrow(seen.afterRemove));
}

TEST(ExternalToolEditor, FieldsInAndOutAndTheMissingTitle) {
    ExternalTool tool = Tool(L"");
    tool.ExePath = L"notepad";
    tool.Param = L"/p %IMGPATH%";
    tool.SaveDir = L"C:\\shots";
    tool.SaveName = L"own-%NUM%";
    // Formats count from 1 and the combo box from 0: format 2 shows as index 1, and picking index
    // 4 stores 5.
    tool.SaveFormat = 2;
    tool.Flags = 0x80000001;  // a stray bit: the flags are rebuilt from the check boxes
    struct Seen {
        std::wstring nameList0, nameText, boxText, folder;
        LRESULT format = -1, names = -1;
        bool minimize = false, noPrompt = true, boxShown = false, stillOpen = false, icon = false;
        RECT iconRect = {};
    } seen;
    WindowWatcher watcher(L"External Tool", [&](HWND dialog) {
        const HWND icon = GetDlgItem(dialog, IDC_TOOL_ICON);
        seen.icon = SendMessageW(icon, STM_GETICON, 0, 0) != 0;
        GetClientRect(icon, &seen.iconRect);
        const HWND names = GetDlgItem(dialog, IDC_TOOL_NAME);
        seen.names = SendMessageW(names, CB_GETCOUNT, 0, 0);
        wchar_t first[256] = {};
        SendMessageW(names, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
        seen.nameList0 = first;
        seen.nameText = Text(dialog, IDC_TOOL_NAME);
        seen.folder = Text(dialog, IDC_TOOL_FOLDER);
        seen.format = SendDlgItemMessageW(dialog, IDC_TOOL_FORMAT, CB_GETCURSEL, 0, 0);
        seen.minimize = IsDlgButtonChecked(dialog, IDC_TOOL_MINIMIZE) == BST_CHECKED;
        seen.noPrompt = IsDlgButtonChecked(dialog, IDC_TOOL_NO_PROMPT) == BST_CHECKED;
        // OK without a title: the message, and the editor stays.
        WindowWatcher box(L"Vistrel", [&](HWND message) {
            seen.boxShown = true;
            // The callback has no captures, so the target string travels through the LPARAM. It
            // keeps the text of the last child containing "name" and returns TRUE to go on through
            // the others.
            EnumChildWindows(
                message,
                [](HWND child, LPARAM parameter) {
                    wchar_t text[512] = {};
                    GetWindowTextW(child, text, 512);
                    if (wcsstr(text, L"name")) *reinterpret_cast<std::wstring*>(parameter) = text;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&seen.boxText));
            PostMessageW(message, WM_COMMAND, IDOK, 0);
        }, 5000);
        // Posted after the inner watcher exists, so the message box finds its callback waiting. A
        // sent message would hold this callback until the box had closed.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        box.Join();
        // Gives an editor that wrongly closes after the message time to disappear before its
        // visibility is read.
        Sleep(200);
        seen.stillOpen = IsWindowVisible(dialog) != FALSE;
        SetDlgItemTextW(dialog, IDC_TOOL_TITLE, L"Typed");
        SendDlgItemMessageW(dialog, IDC_TOOL_FORMAT, CB_SETCURSEL, 4, 0);
        CheckDlgButton(dialog, IDC_TOOL_NO_PROMPT, BST_CHECKED);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    const bool ok = ShowExternalToolEditor(nullptr, tool);
    watcher.Join();
    ASSERT_TRUE(watcher.found());
    EXPECT_TRUE(seen.icon) << "no program icon";
    EXPECT_GE(seen.iconRect.right, 16);
    EXPECT_GE(seen.iconRect.bottom, 16);
    EXPECT_EQ(5, seen.names);  // its own template first, then the four presets
    EXPECT_EQ("own-%NUM%", Narrow(seen.nameList0));
    EXPECT_EQ("own-%NUM%", Narrow(seen.nameText));
    EXPECT_EQ("C:\\shots", Narrow(seen.folder));
    EXPECT_EQ(1, seen.format);  // JPEG
    EXPECT_TRUE(seen.minimize);
    EXPECT_FALSE(seen.noPrompt);
    EXPECT_TRUE(seen.boxShown) << "no message for the empty title";
    EXPECT_EQ("You must specify a name for external tool.", Narrow(seen.boxText));
    EXPECT_TRUE(seen.stillOpen);
    ASSERT_TRUE(ok);
    EXPECT_EQ("Typed", Narrow(tool.Title));
    EXPECT_EQ(5, tool.SaveFormat);
    // Minimize was checked from the start, 0x80000000, and no-prompt was ticked, 0x40000000; the
    // stray bit 1 is gone.
    EXPECT_EQ(0xC0000000u, tool.Flags);
    EXPECT_EQ("/p %IMGPATH%", Narrow(tool.Param));
    EXPECT_EQ("notepad", Narrow(tool.ExePath));
}

}  // namespace
