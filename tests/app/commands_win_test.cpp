// The command table on the real main window (dialog 100, hidden): what each command does
// with and without an image, the menus' grey items and check marks, accelerator table 500
// against the key list, and the digit keys through the get-message hook, quiet while a
// message box is open.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/command_table.h"
#include "app/commands_win.h"
#include "app/main_window_timers.h"
#include "app/menus_win.h"
#include "app/shell.h"
#include "base/system_helpers_win.h"
#include "base/win32_handles.h"
#include "capture/current_image.h"
#include "imaging/imaging_test_support_win.h"
#include "output/image_formats_win.h"
#include "resources/command_ids.h"
#include "resources/main_window_ids.h"
#include "resources/menu_ids.h"
#include "settings/settings.h"
#include "support/process_state_win.h"

namespace {

// Converts to UTF-8 so that texts can be compared with plain literals and printed by the test
// framework. The length -1 makes the returned size include the terminating null, hence size - 1
// for the string: "ab" gives size 3 and a string of 2, and the second call's null lands on the
// string's own terminator. If the first call fails, the size is 0 and the result is empty.
std::string Narrow(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

// The buffer starts zeroed, so a control that does not exist reads as an empty string. Texts are
// cut at 255 characters.
std::string ControlText(HWND window, int id) {
    wchar_t text[256] = {};
    GetDlgItemTextW(window, id, text, 256);
    return Narrow(text);
}

// Handles what is queued for this thread and returns as soon as the queue is empty, without
// waiting. PeekMessageW runs get-message hooks just as GetMessageW does, so posted keys pass
// through the program's hook here although this loop translates no accelerators itself.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool PutTextOnClipboard(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    // The clipboard format needs the terminating null, so it is counted and copied along with the
    // text.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool ok = false;
    if (memory) {
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        ok = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        // After a successful SetClipboardData the system owns the block and it must not be freed;
        // only a refused block still belongs to this function.
        if (!ok) GlobalFree(memory);
    }
    CloseClipboard();
    return ok;
}

// Returns an empty string when the clipboard cannot be opened or holds no text. The characters are
// copied while the clipboard is open and the block locked, because the handle belongs to the
// clipboard and not to the caller.
std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void EmptyTheClipboard() {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    CloseClipboard();
}

// Builds the block that a WM_DROPFILES message carries: a DROPFILES header followed by a list of
// names. The list ends with an empty name, so one path needs two nulls after it; the + 2 reserves
// them and GMEM_ZEROINIT supplies them. The block is not freed here: it travels with the message
// to the window that receives the drop.
HDROP MakeDrop(const std::wstring& path) {
    const size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset of the names from the start of the block, here directly behind the
    // header. fWide tells the reader that they are UTF-16.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), path.c_str(), path.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// The visible top-level windows of this thread other than the main window: a dialog or box
// a command opened.
int OtherVisibleWindows(HWND mainWindow) {
    struct Count {
        HWND main;
        int n;
    } count{mainWindow, 0};
    // The callback is a lambda without captures, as it has to convert to a plain function pointer;
    // the main window and the counter reach it through the LPARAM. Returning TRUE keeps the
    // enumeration going to the last window.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* c = reinterpret_cast<Count*>(data);
            if (window != c->main && IsWindowVisible(window)) ++c->n;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.n;
}

// Sets up the process-wide settings, shell and image state, but leaves creating the window to each
// test through OpenMainWindow, so that a test can change g_settings first. The digit-key tests
// rely on this to choose the start mode.
class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test_support::EnsureGdiplus());
        g_settings.Flags = 0x347D1000;  // no capture at start, no automatic output
        g_settings.Effects = 0;
        g_settings.Defaults = DefaultsBit::RememberEffects;
        // The resize effect depends on this value: 50 percent turns the 640 x 480 test picture
        // into 320 x 240.
        g_settings.Scale = 50;
        g_shell.launch.flags = LaunchBit::StartMinimized;
        // The current image is global, so one left by an earlier test has to go before this one
        // starts.
        DiscardCurrentImage();
    }
    void TearDown() override {
        // The window may be missing, if creation failed, or already destroyed by a command, so
        // both are checked. The queue is drained before the shell's globals are reset, so that
        // remaining messages are still handled with the old state in place.
        if (window_ && IsWindow(window_)) DestroyWindow(window_);
        Pump();
        g_shell.mainWindow = nullptr;
        g_shell.launch = LaunchRequest();
    }

    void OpenMainWindow() {
        window_ = CreateMainWindow(nullptr);
        ASSERT_NE(nullptr, window_);
        Pump();
    }

    // Opens a 640 x 480 PNG as the current image, as a drop would.
    std::wstring OpenPicture(const wchar_t* name) {
        // SaveImage takes no bitmap argument, so the picture is made the current image just to get
        // it written to disk. It is discarded again before the drop; the image found afterwards
        // can then only come from the file. The checks are EXPECT because ASSERT needs a function
        // returning void.
        CurrentImage.imageBitmap = test_support::MakeUniformBitmap(640, 480, RGB(200, 40, 40));
        const std::wstring path = folder_.File(name);
        EXPECT_TRUE(SaveImage(path, ImageFormat::Png, 0x55, nullptr));
        DiscardCurrentImage();
        // Sent rather than posted: the drop has been handled when the call returns, so the image
        // can be checked at once.
        SendMessageW(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(path)), 0);
        EXPECT_FALSE(CurrentImage.empty());
        return path;
    }

    // The code is the high word of WM_COMMAND's wParam: 0 for a menu item or button click, 1 for
    // an accelerator, other values for other control notifications. The message is sent, so the
    // handler has finished when this returns.
    void Command(UINT id, UINT code = 0) { SendMessageW(window_, WM_COMMAND, MAKEWPARAM(id, code), 0); }

    // TearDown runs before the members are destroyed, so the window is gone before the folder.
    // Members are destroyed in reverse order, which leaves state_ for last.
    test_support::ScopedProcessState state_;
    test_support::TempFolder folder_;
    HWND window_ = nullptr;
};

TEST(CommandHandlers, EveryCommandOfTheTableHasOne) {
    // Walks the table itself, so a row added without a handler fails here without any change to
    // the test.
    for (const CommandRule& rule : CommandRules()) EXPECT_TRUE(HasCommandHandler(rule.id)) << "command " << rule.id;
}

TEST(CommandHandlers, AcceleratorTable500IsTheKeyList) {
    const HACCEL table = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAIN_ACCELERATORS));
    ASSERT_NE(nullptr, table);
    // With a null buffer CopyAcceleratorTableW only returns the number of entries; the second call
    // fills the vector. The copies stay valid after the table is destroyed.
    std::vector<ACCEL> entries(static_cast<size_t>(CopyAcceleratorTableW(table, nullptr, 0)));
    CopyAcceleratorTableW(table, entries.data(), static_cast<int>(entries.size()));
    DestroyAcceleratorTable(table);
    std::set<std::tuple<int, int, int>> fromResource;
    for (const ACCEL& a : entries) {
        // Without FVIRTKEY an entry's key would be a character code and could not be compared with
        // the virtual keys of the list.
        EXPECT_EQ(FVIRTKEY | FNOINVERT, a.fVirt & (FVIRTKEY | FNOINVERT)) << "command " << a.cmd;
        // The resource's modifier flags are translated one by one into KeyModifier bits, so the
        // comparison does not depend on the two sets having equal numeric values.
        int modifiers = 0;
        if (a.fVirt & FSHIFT) modifiers |= KeyModifier::Shift;
        if (a.fVirt & FCONTROL) modifiers |= KeyModifier::Control;
        if (a.fVirt & FALT) modifiers |= KeyModifier::Alt;
        fromResource.insert({a.key, modifiers, a.cmd});
    }
    std::set<std::tuple<int, int, int>> fromTable;
    for (const CommandKey& k : CommandKeys()) fromTable.insert({k.virtualKey, k.modifiers, static_cast<int>(k.command)});
    // Equal counts plus every listed key found in the resource make the two the same. The count is
    // taken from the raw entries and not from fromResource, because a set would swallow an entry
    // that the resource holds twice.
    EXPECT_EQ(fromTable.size(), entries.size());
    for (const auto& key : fromTable) {
        EXPECT_TRUE(fromResource.count(key)) << "key " << std::get<0>(key) << " modifiers " << std::get<1>(key)
                                             << " command " << std::get<2>(key) << " missing from table 500";
    }
}

// Without an image the commands that need one do nothing: no dialog, no clipboard change,
// no file; Paste still works.
TEST_F(CommandsTest, WithoutAnImageCommandsThatNeedOneDoNothing) {
    OpenMainWindow();
    // The last two are the first and the tenth tool, the two ends of the tool range.
    const UINT commands[] = {CommandId::Save,      CommandId::SaveAs,        CommandId::SaveAsButton,
                             CommandId::SaveThumbnailAs, CommandId::Print,   CommandId::PrintNow,
                             CommandId::PageSetup, CommandId::Copy,          CommandId::CopyThumbnail,
                             CommandId::ClearImage, CommandId::CopyFullPath, CommandId::OpenFileLocation,
                             CommandId::FirstTool, CommandId::FirstTool + 9};
    // The tool bar's tip window and the like are there from the start.
    const int windowsBefore = OtherVisibleWindows(window_);
    for (UINT id : commands) {
        SCOPED_TRACE("command " + std::to_string(id));
        // Written anew for every command, so a failure points at the command that changed the
        // clipboard and not at an earlier one.
        ASSERT_TRUE(PutTextOnClipboard(L"marker"));
        Command(id);
        // Lets anything the command posted run before the checks look for its effects.
        Pump();
        EXPECT_EQ("marker", Narrow(ClipboardText())) << "the clipboard changed";
        EXPECT_TRUE(CurrentImage.empty());
        EXPECT_EQ(windowsBefore, OtherVisibleWindows(window_)) << "a window opened";
        EXPECT_TRUE(IsWindow(window_));
    }

    // A picture on the clipboard becomes the image although there was none.
    CurrentImage.imageBitmap = test_support::MakeUniformBitmap(64, 32, RGB(10, 200, 10));
    Command(CommandId::Copy);
    DiscardCurrentImage();
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    Command(CommandId::Paste);
    ASSERT_FALSE(CurrentImage.empty()) << "Paste without an image";
    EXPECT_EQ("64 x 32", ControlText(window_, IDC_STATUS));
    // A pasted picture belongs to no file, which is also why the status line shows the size
    // without a name.
    EXPECT_TRUE(CurrentFile.path.empty());
}

TEST_F(CommandsTest, WithAnImageEachCommandRunsItsAction) {
    // The steps below build on each other: each one starts from the image, file and settings the
    // previous one left.
    OpenMainWindow();
    const std::wstring path = OpenPicture(L"pic.png");
    EXPECT_EQ("pic.png (640 x 480)", ControlText(window_, IDC_STATUS));

    // Emptied first, so the picture format found afterwards can only come from this Copy.
    EmptyTheClipboard();
    Command(CommandId::Copy);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB)) << "Copy";

    Command(CommandId::CopyFullPath, 1);
    EXPECT_EQ(Narrow(path), Narrow(ClipboardText())) << "Copy Full Path from its accelerator";

    // An effect marks the file unsaved; Save writes it again.
    SendDlgItemMessageW(window_, IDC_EFFECT_RESIZE, BM_CLICK, 0, 0);
    EXPECT_EQ("pic.png* (320 x 240)", ControlText(window_, IDC_STATUS));
    // Deleted so that the file's existence after Save proves it was written; the old file would
    // otherwise satisfy the check.
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    Command(CommandId::Save);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str())) << "Save did not write";
    EXPECT_EQ("pic.png (320 x 240)", ControlText(window_, IDC_STATUS));

    // Notifications other than clicks and accelerators are no commands.
    Command(CommandId::ClearImage, 2);
    EXPECT_FALSE(CurrentImage.empty());

    Command(CommandId::ClearImage);
    EXPECT_TRUE(CurrentImage.empty()) << "Clear Image";
    EXPECT_TRUE(CurrentFile.path.empty());
    EXPECT_EQ("", ControlText(window_, IDC_STATUS));

    // The options: the menu command flips the bit and the tool bar button follows.
    const uint32_t before = g_settings.Flags;
    Command(CommandId::DelayedCapture);
    EXPECT_EQ(before ^ FlagsBit::DelayedCapture, g_settings.Flags);
    EXPECT_EQ((g_settings.Flags & FlagsBit::DelayedCapture) != 0, OptionButtonChecked(CommandId::DelayedCaptureButton));
    Command(CommandId::AutoCopy);
    EXPECT_EQ(before ^ FlagsBit::DelayedCapture ^ FlagsBit::AutoCopy, g_settings.Flags);
    // KillTimer succeeds only for a timer that exists, so this call both checks that the timer was
    // started and stops it before it can fire.
    EXPECT_TRUE(KillTimer(window_, kAutoOutputTimer)) << "Auto Copy switched on arms the automatic output";
}

// What a test needs to know of one menu item, read back from the menu itself.
struct ItemState {
    UINT id;
    bool grey;
    bool checked;
};

std::vector<ItemState> StatesOf(HMENU menu) {
    std::vector<ItemState> states;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const UINT id = GetMenuItemID(menu, i);
        // GetMenuItemID gives 0 for a separator and -1 for an item that opens a sub-menu. Neither
        // is a command, so both are left out and callers can compare the result directly with a
        // list of command ids.
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        states.push_back({id, (state & MF_GRAYED) != 0, (state & MF_CHECKED) != 0});
    }
    return states;
}

// The File, Edit and Options drop-downs as the menu bar hands them over with MenuInit.
TEST_F(CommandsTest, MenuInitGreysAndChecksTheItems) {
    OpenMainWindow();
    // A flat pop-up stands in for the three drop-downs: the states are applied by command id, so
    // the items need not sit in their real menus.
    unique_hmenu menu(CreatePopupMenu());
    const UINT ids[] = {20301, 20302, 20303, 20304, 20305, 20306, 20307, 20308, 20351, 20352,
                        20353, 20354, 20401, 20402, 20403, 20441, 20442, 20443, 20555};
    for (UINT id : ids) AppendMenuW(menu.get(), MF_STRING, id, L"item");
    // Paste, 20353, is not in this set because it depends on the clipboard and not on the image;
    // the loop below treats it separately.
    const std::set<UINT> needImage = {20303, 20304, 20305, 20306, 20307, 20351, 20352, 20354};
    // All five option bits are set or cleared explicitly, so the expected check marks do not
    // depend on the fixture's start value. The two bits set here must appear as exactly the two
    // ids in checked.
    g_settings.Flags |= FlagsBit::AutoSave | FlagsBit::IncludeCursor;
    g_settings.Flags &= ~(FlagsBit::AutoCopy | FlagsBit::ClearBackground | FlagsBit::DelayedCapture);
    const std::set<UINT> checked = {20401, 20441};

    const struct {
        const char* what;
        bool image;
        bool clipboardPicture;
    } cases[] = {{"no image, empty clipboard", false, false},
                 {"no image, a picture on the clipboard", false, true},
                 {"an image", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: the image and the clipboard are cleared of the previous case, then a
        // picture is copied if the case wants one, and the image is discarded again. Expected in
        // turn: everything picture-related grey, then Paste alone enabled, then Paste alone grey.
        DiscardCurrentImage();
        if (c.image || c.clipboardPicture) CurrentImage.imageBitmap = test_support::MakeUniformBitmap(8, 8, 0);
        EmptyTheClipboard();
        if (c.clipboardPicture) {
            Command(CommandId::Copy);
            DiscardCurrentImage();
        }
        // The same menu is used for all cases, so an item greyed in one case has to be enabled
        // again in the next; setting grey without clearing it would fail here.
        SendMessageW(window_, kMenuInit, 0, reinterpret_cast<LPARAM>(menu.get()));
        for (const ItemState& s : StatesOf(menu.get())) {
            bool grey = !c.image && needImage.count(s.id);
            if (s.id == 20353) grey = !c.clipboardPicture;
            EXPECT_EQ(grey, s.grey) << "item " << s.id;
            EXPECT_EQ(checked.count(s.id) != 0, s.checked) << "item " << s.id;
        }
    }
}

// Ids of a drop-down in order, 0 for a separator, -1 in front of a sub-menu's own ids.
std::vector<int> IdsOf(HMENU menu) {
    std::vector<int> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOW info = {};
        // GetMenuItemInfoW rejects the structure if its size is not filled in.
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        // A separator is reported as 0 whatever id it carries.
        ids.push_back((info.fType & MFT_SEPARATOR) ? 0 : static_cast<int>(info.wID));
        // The sub-menu's ids follow its own item and the marker, without a marker for its end:
        // Options reads 20440, -1, 20441, 20442, 20443 and then goes on with its own separator.
        if (info.hSubMenu) {
            ids.push_back(-1);
            for (int id : IdsOf(info.hSubMenu)) ids.push_back(id);
        }
    }
    return ids;
}

TEST_F(CommandsTest, MenuBarContentsAndTheirStatesOnMenuInit) {
    OpenMainWindow();
    unique_hmenu bar = BuildMainMenu();
    ASSERT_NE(nullptr, bar.get());
    const struct {
        const char* title;
        std::vector<int> ids;
    } menus[] = {
        {"&File", {20301, 20302, 0, 20303, 20304, 20305, 0, 20306, 20307, 0, 20308}},
        {"&Edit", {20351, 20352, 20353, 0, 20354}},
        {"&Capture", {20521, 20522, 20523, 20524, 20525}},
        {"&Options", {20440, -1, 20441, 20442, 20443, 0, 20401, 20402, 0, 20403}},
        {"&Tools", {20601}},
        {"&Help", {20551, 0, 20552, 20553, 0, 20554, 0, 20555}},
    };
    // Fatal, because the loop runs over the real menu and uses the same index for the expected
    // ones; an extra menu would read past the array.
    ASSERT_EQ(static_cast<int>(std::size(menus)), GetMenuItemCount(bar.get()));
    for (int i = 0; i < GetMenuItemCount(bar.get()); ++i) {
        wchar_t title[64] = {};
        GetMenuStringW(bar.get(), static_cast<UINT>(i), title, 64, MF_BYPOSITION);
        EXPECT_EQ(menus[i].title, Narrow(title));
        EXPECT_EQ(menus[i].ids, IdsOf(GetSubMenu(bar.get(), i))) << menus[i].title;
    }
    wchar_t text[64] = {};
    // A lookup by command also searches the sub-menus, so the bar's handle is enough for items at
    // any depth. The shortcut is part of the text, behind a tab.
    GetMenuStringW(bar.get(), 20303, text, 64, MF_BYCOMMAND);
    EXPECT_EQ("&Save\tCtrl+S", Narrow(text));
    GetMenuStringW(bar.get(), 20443, text, 64, MF_BYCOMMAND);
    EXPECT_EQ("Enable &delayed capture", Narrow(text));

    // Without an image File and Edit show their picture commands grey; Options its checks.
    EmptyTheClipboard();
    g_settings.Flags |= FlagsBit::AutoCopy | FlagsBit::ClearBackground;
    // The indexes are File, Edit and Options. The Capture sub-menu gets no message of its own, yet
    // its item 20442 is expected to be checked: the Options message has to cover it.
    for (int index : {0, 1, 3}) SendMessageW(window_, kMenuInit, index, reinterpret_cast<LPARAM>(GetSubMenu(bar.get(), index)));
    for (UINT id : {20303u, 20304u, 20305u, 20306u, 20307u, 20351u, 20352u, 20353u, 20354u}) {
        EXPECT_TRUE(GetMenuState(bar.get(), id, MF_BYCOMMAND) & MF_GRAYED) << "item " << id;
    }
    for (UINT id : {20301u, 20302u, 20308u, 20401u, 20402u, 20403u}) {
        EXPECT_FALSE(GetMenuState(bar.get(), id, MF_BYCOMMAND) & MF_GRAYED) << "item " << id;
    }
    EXPECT_TRUE(GetMenuState(bar.get(), 20402, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(bar.get(), 20442, MF_BYCOMMAND) & MF_CHECKED) << "in the Capture sub-menu";
    EXPECT_FALSE(GetMenuState(bar.get(), 20401, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(CommandsTest, PopUpMenusComeFromTheirResourcesWithTheLookupTexts) {
    OpenMainWindow();
    const struct {
        int resource;
        std::vector<UINT> ids;
        std::vector<std::string> texts;
    } cases[] = {
        {IDM_PREVIEW_MENU, {20990, 20992, 20993, 20994}, {"Save", "Copy", "Copy Full Path", "Open File Location"}},
        {IDM_MODE_MENU,
         {20221, 20222, 20223, 20224, 20225},
         {"Full Screen", "Application", "Window", "Object", "Region"}},
        {IDM_TRAY_MENU,
         {20900, 20931, 20932, 20933, 20934, 20935, 20903, 20904},
         {"Hide Vistrel", "&Full Screen", "&Application", "&Window", "&Object", "&Region", "Settings...", "Exit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("menu " + std::to_string(c.resource));
        PopupMenu menu(c.resource);
        ASSERT_NE(nullptr, menu.get());
        std::vector<UINT> ids;
        std::vector<std::string> texts;
        // StatesOf skips separators, so the ids and texts listed above hold the commands alone, in
        // menu order.
        for (const ItemState& s : StatesOf(menu.get())) {
            ids.push_back(s.id);
            wchar_t text[128] = {};
            GetMenuStringW(menu.get(), s.id, text, 128, MF_BYCOMMAND);
            texts.push_back(Narrow(text));
        }
        EXPECT_EQ(c.ids, ids);
        EXPECT_EQ(c.texts, texts);
    }
    // In the notification icon's menu, Settings can be chosen with or without an image.
    PopupMenu tray(IDM_TRAY_MENU);
    ApplyMenuState(tray.get(), CurrentCommandContext());
    EXPECT_FALSE(GetMenuState(tray.get(), 20903, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(tray.get(), 20904, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(CommandsTest, MenuIconsAndTheirDisabledForms) {
    // The table's flags tell whether a command has an icon and whether it has a separate one for
    // the disabled state. 20990 has only the normal one, 20305 has neither, and the lookup must
    // then give null.
    OpenMainWindow();
    const struct {
        UINT command;
        bool icon;
        bool disabledIcon;
    } cases[] = {
        {20303, true, true},  {20990, true, false}, {20991, true, false}, {20306, true, true},
        {20351, true, true},  {20992, true, false}, {20353, true, true},  {20354, true, true},
        {20994, true, true},  {20403, true, false}, {20903, true, false}, {20221, true, false},
        {20525, true, false}, {20935, true, false}, {20900, true, false}, {20904, true, false},
        {20305, false, false}, {20993, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.icon, MenuIconOf(c.command, false) != nullptr) << "icon of " << c.command;
        EXPECT_EQ(c.disabledIcon, MenuIconOf(c.command, true) != nullptr) << "disabled icon of " << c.command;
        // Wine runs at Windows 7 level: every icon also has its 32-bit bitmap.
        EXPECT_EQ(c.icon, MenuBitmapOf(c.command) != nullptr) << "bitmap of " << c.command;
    }
    BITMAP info = {};
    // GetObjectW returns the number of bytes it stored, which equals the size of BITMAP only for a
    // valid bitmap handle.
    ASSERT_EQ(static_cast<int>(sizeof(info)), GetObjectW(MenuBitmapOf(20303), sizeof(info), &info));
    EXPECT_EQ(16, info.bmWidth);
    EXPECT_EQ(16, info.bmHeight);
    EXPECT_EQ(32, info.bmBitsPixel);
}

// A plain key as the keyboard delivers it, through the thread's message loop.
void PressKey(HWND window, WPARAM key) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
}

TEST_F(CommandsTest, DigitKeysSelectAndTheSecondPressCaptures) {
    // The start mode takes up the bits of StartModeMask, which are cleared before 2 is put in.
    // This has to happen before the window is created, because it starts in that mode.
    g_settings.Flags = (g_settings.Flags & ~FlagsBit::StartModeMask) | 2;  // Window
    // A hide delay that cannot run out while the keys' messages are pumped: on a busy machine
    // that takes longer than the usual half second, and the capture would be over already.
    struct KeepDelay1 {
        // The destructor restores the delay even when a fatal assertion leaves the test early.
        int32_t saved = g_settings.Delay1;
        ~KeepDelay1() { g_settings.Delay1 = saved; }
    } keepDelay1;
    g_settings.Delay1 = 60000;
    OpenMainWindow();
    const struct {
        const char* what;
        std::vector<WPARAM> keys;
        const char* mode;
        bool captures;
    } cases[] = {
        {"3 in Window mode only remembers the key", {'3'}, "Window", false},
        {"3, 3 captures a window", {'3', '3'}, "Window", true},
        {"3, 2, 3 selects Application, then Window", {'3', '2', '3'}, "Window", false},
        {"2 selects Application", {'2'}, "Application", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts in Window mode, reached by the wheel, with 2 as the remembered key.
        SendMessageW(window_, WM_COMMAND, CommandId::SelectModeFirst + 2, 0);
        SendMessageW(window_, WM_COMMAND, CommandId::SelectModeFirst + 1, 0);
        // One notch of the wheel moves on from Application to Window without counting as a digit
        // key, so the mode and the remembered key differ. Selecting Window by its command would
        // leave 3 remembered, and the first 3 of a case would capture.
        SendMessageW(window_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
        ASSERT_EQ("Window", ControlText(window_, IDC_MODE_BUTTON));
        // A case can end with 3 remembered in Window mode, and the first command of this setup is
        // then itself a second press. Its timer is stopped here so it is not taken for a capture
        // by the case.
        KillTimer(window_, kCaptureTimer);
        for (WPARAM key : c.keys) {
            PressKey(window_, key);
            // Each key is handled completely before the next one is posted.
            Pump();
        }
        EXPECT_EQ(c.mode, ControlText(window_, IDC_MODE_BUTTON));
        // The capture is on its way when the hide delay's timer runs; stopping it keeps the
        // test's screen alone.
        EXPECT_EQ(c.captures, KillTimer(window_, kCaptureTimer) != FALSE);
    }
}

// While a message box is open its own loop takes the keys: the accelerators stay quiet.
TEST_F(CommandsTest, KeysAreIgnoredWhileAMessageBoxIsOpen) {
    g_settings.Flags = (g_settings.Flags & ~FlagsBit::StartModeMask) | 2;  // Window
    OpenMainWindow();
    // Static, because the timer callbacks are lambdas turned into plain function pointers and
    // cannot capture the test's window.
    static HWND s_window;
    s_window = window_;
    KillTimer(window_, kCaptureTimer);
    // ShowMessageBox does not return until the box is closed, so the keys have to come from timers
    // that the box's own loop dispatches. They belong to no window, so they are stopped by their
    // returned id, and each stops itself on its first run.
    const UINT_PTR keys = SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        PressKey(s_window, '3');
        PressKey(s_window, '3');
        PressKey(s_window, '1');
    });
    // Fires well after the keys, so those have been fetched before the box goes. #32770 is the
    // window class of dialogs and message boxes; the title must match the one passed to
    // ShowMessageBox.
    const UINT_PTR close = SetTimer(nullptr, 0, 800, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        if (HWND box = FindWindowW(L"#32770", L"Keys test")) PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    // Checked before the box opens: without the second timer nothing would close it and the test
    // would hang.
    ASSERT_NE(0u, keys);
    ASSERT_NE(0u, close);
    ShowMessageBox(window_, L"Press nothing", L"Keys test", MB_OK);
    Pump();
    EXPECT_EQ("Window", ControlText(window_, IDC_MODE_BUTTON)) << "1 selected Full Screen under the box";
    EXPECT_FALSE(KillTimer(window_, kCaptureTimer)) << "3, 3 captured under the box";
    // The keys must not even be remembered, or the first 3 after the box would already capture.
    EXPECT_EQ(0u, LastDigitKey());

    // The same keys with the box gone reach the commands.
    PressKey(window_, '3');
    PressKey(window_, '3');
    Pump();
    EXPECT_TRUE(KillTimer(window_, kCaptureTimer)) << "3, 3 after the box";
}

}  // namespace
