// Saving through the real chain into temporary folders: the automatic output with and without
// a prompt, "&Save" after a change, the save dialog's extra row and type switch, and the
// after-save command with a program that records what it was given.
#include "output/save_win.h"

#include <gtest/gtest.h>

#include <commdlg.h>
#include <gdiplus.h>

#include <string>
#include <vector>

#include "base/process.h"
#include "capture/snapshot_controller.h"
#include "imaging/imaging_test_support_win.h"
#include "capture/current_image.h"
#include "output/window_watcher_win.h"
#include "resources/save_as_ids.h"
#include "settings/settings.h"

namespace {

using namespace Gdiplus::DllExports;

// Watchers are given these captions to recognise the windows, so they have to match what the
// program shows.
constexpr wchar_t kSaveDialogTitle[] = L"Save As";
constexpr wchar_t kErrorCaption[] = L"Vistrel";
// Ids of controls that belong to the system's file dialog, not to this program's resources.
constexpr int kFileTypeCombo = 0x0470;
constexpr int kFileNameCombo = 0x047C;
constexpr int kFileNameEdit = 0x0480;

// Keeps only the low byte of each character, which is enough for ASCII names and lets a failed
// comparison print readable text. Wide strings that differ only in the high byte would compare
// equal.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// True for a folder as well as for a file, because only the attributes are queried.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Returns an empty string when the file cannot be opened, just as for an empty file. Because only
// reading is shared, the open also fails while another handle still has the file open for writing.
std::string ReadFileBytes(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// Width and height of an image file as the system decoder reads it; 0 x 0 when unreadable.
SIZE ImageFileSize(const std::wstring& path) {
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromFile(path.c_str(), &bitmap) != Gdiplus::Ok || !bitmap) return SIZE{0, 0};
    UINT width = 0;
    UINT height = 0;
    GdipGetImageWidth(bitmap, &width);
    GdipGetImageHeight(bitmap, &height);
    // GDI+ keeps the file locked while a bitmap created from it exists, so it is released here
    // before a test deletes or rewrites the file.
    GdipDisposeImage(bitmap);
    return SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
}

std::wstring WindowText(HWND window) {
    wchar_t text[1028] = {};
    GetWindowTextW(window, text, 1028);
    return text;
}

// Carries the wanted id into the enumeration callback and the window back out; found stays null
// when nothing matches.
struct FindById {
    int id;
    HWND found;
};
BOOL CALLBACK FindDescendant(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<FindById*>(parameter);
    if (GetDlgCtrlID(window) == search->id) {
        search->found = window;
        // Returning FALSE ends the enumeration, so the first window with the id wins.
        return FALSE;
    }
    return TRUE;
}
// The extra row's controls live in the hook's child dialog, below the frame.
HWND Descendant(HWND frame, int id) {
    FindById search{id, nullptr};
    // EnumChildWindows also visits children of children, which GetDlgItem does not. That is what
    // reaches controls inside the nested child dialog.
    EnumChildWindows(frame, FindDescendant, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring DialogFileName(HWND frame) {
    wchar_t name[1028] = {};
    // CDM_GETSPEC returns the file name without its folder, so tests compare with names such as
    // "shot.png".
    SendMessageW(frame, CDM_GETSPEC, 1028, reinterpret_cast<LPARAM>(name));
    return name;
}

void SetDialogFileName(HWND frame, const std::wstring& name) {
    // The name field can be a combo box or a plain edit control depending on the dialog, so the
    // text goes to both ids.
    SendMessageW(frame, CDM_SETCONTROLTEXT, kFileNameCombo, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(frame, CDM_SETCONTROLTEXT, kFileNameEdit, reinterpret_cast<LPARAM>(name.c_str()));
}

// Picks file type index (1-based) as the user would with the type box.
void ChooseFileType(HWND frame, int index) {
    const HWND types = GetDlgItem(frame, kFileTypeCombo);
    // The list counts from 0, so type 2 selects entry 1. CB_SETCURSEL does not notify the parent,
    // which is why the notifications are sent by hand afterwards.
    SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(index - 1), 0);
    // A real choice in the list sends both; dialogs differ in which one they act on.
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
}

// Posted rather than sent, so the watcher's callback returns at once instead of waiting for
// everything the dialog does in response.
void PressOk(HWND frame) { PostMessageW(frame, WM_COMMAND, IDOK, 0); }
void PressCancel(HWND frame) { PostMessageW(frame, WM_COMMAND, IDCANCEL, 0); }

// What the extra row shows at one moment.
struct RowSeen {
    std::wstring depthText;
    bool depthEnabled = false;
    bool boxEnabled = false;
    bool boxChecked = false;
    // Part of the snapshot because switching the file type also changes the extension of the
    // proposed name.
    std::wstring name;
};
// A control that is not found gives an empty text and false states rather than an error, so a
// missing row shows up as failed expectations.
RowSeen SeeRow(HWND frame) {
    RowSeen row;
    const HWND depth = Descendant(frame, IDC_SAVE_AS_DEPTH);
    const HWND box = Descendant(frame, IDC_SAVE_AS_TRANSPARENCY);
    row.depthText = WindowText(depth);
    row.depthEnabled = IsWindowEnabled(depth) != FALSE;
    row.boxEnabled = IsWindowEnabled(box) != FALSE;
    row.boxChecked = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    row.name = DialogFileName(frame);
    return row;
}

std::wstring ProgramFolder() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    // Keeps the trailing backslash, so a file name can be appended directly: "C:\out\tests.exe"
    // becomes "C:\out\".
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

// Gives each test an unsaved 64 x 48 capture and automatic saving as PNG, without a prompt, into a
// temporary folder. The code under test works on the globals g_settings, CurrentImage and
// CurrentFile, so SetUp fills them and TearDown resets them; tests change only the settings they
// are about.
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test_support::EnsureGdiplus());
        // Copied before the first change below, because TearDown puts this copy back for the next
        // test.
        savedSettings_ = g_settings;
        g_process.module = GetModuleHandleW(nullptr);
        window_ = CreateWindowExW(0, L"STATIC", L"main window", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  g_process.module, nullptr);
        ASSERT_NE(nullptr, window_);
        g_settings.Effects = 0;
        // With NoSavePrompt a save goes straight to the folder. Tests that need the dialog drop
        // this flag or make the silent save impossible.
        g_settings.Flags = FlagsBit::AutoSave | FlagsBit::NoSavePrompt;
        g_settings.AutoDir = folder_.path();
        g_settings.AutoName = L"sshot-%NUM%";
        g_settings.AutoFormat = 3;
        g_settings.AutoFlags = 0x55;
        // The dialog's format is kept apart from AutoFormat. Both start as PNG, and a test changes
        // one of them to show which one was used.
        g_settings.SaveAsFormat = 3;
        g_settings.SaveAsFlags = 0x55;
        g_settings.SaveFolder = folder_.path();
        g_settings.RunOnSave.clear();
        NewCapture();
    }
    void TearDown() override {
        DestroyWindow(window_);
        CurrentImage = CurrentImageRecord();
        ClearCurrentFile();
        g_settings = savedSettings_;
    }

    // What a successful capture leaves: a new image and no current file.
    void NewCapture() {
        CurrentImage = CurrentImageRecord();
        ClearCurrentFile();
        // The factors keep each colour part within a byte: the last column gives 63 * 4 = 252 and
        // the last row 47 * 5 = 235.
        CurrentImage.imageBitmap = test_support::MakeSourceBitmap(64, 48, [](int32_t x, int32_t y) {
            return RGB(x * 4, y * 5, 90);
        });
        CurrentImage.title = L"Test window";
        GetLocalTime(&CurrentImage.captureTime);
    }

    test_support::TempFolder folder_;
    HWND window_ = nullptr;
    Settings savedSettings_;
};

TEST_F(SaveTest, AutomaticSavingWithoutPromptNumbersTheFiles) {
    // Should a dialog appear after all, the watcher cancels it, so the test fails on found()
    // instead of hanging in a modal window.
    WindowWatcher noDialog(kSaveDialogTitle, PressCancel, 3000);
    AutoOutput(window_);
    const std::wstring first = folder_.File(L"sshot-1.png");
    ASSERT_TRUE(Exists(first));
    EXPECT_EQ(64, ImageFileSize(first).cx);
    EXPECT_EQ(48, ImageFileSize(first).cy);
    EXPECT_EQ(Narrow(first), Narrow(CurrentFile.path));
    EXPECT_EQ(3, CurrentFile.format);
    EXPECT_EQ(0x55u, CurrentFile.formatFlags);
    EXPECT_TRUE(CurrentFile.saved);

    AutoOutput(window_);  // saved already: nothing more
    EXPECT_FALSE(Exists(folder_.File(L"sshot-2.png")));

    // The new capture has no current file, so it is saved again, and the counter moves past the
    // number already taken on disk.
    NewCapture();
    AutoOutput(window_);
    EXPECT_TRUE(Exists(folder_.File(L"sshot-2.png")));
    EXPECT_EQ(Narrow(folder_.File(L"sshot-2.png")), Narrow(CurrentFile.path));
    // Join comes before the watcher's result is read, because its callback runs while the test
    // itself is inside the call being tested.
    noDialog.Join();
    EXPECT_FALSE(noDialog.found());
}

TEST_F(SaveTest, AutomaticSavingUsesTheAutomaticFormat) {
    g_settings.AutoFormat = 1;
    // The title comes from NewCapture and NUM2 pads the counter to two digits, which together give
    // "Test window 01".
    g_settings.AutoName = L"%TITLE% %NUM2%";
    AutoOutput(window_);
    EXPECT_TRUE(Exists(folder_.File(L"Test window 01.bmp")));
    EXPECT_EQ(1, CurrentFile.format);
    EXPECT_EQ(3, g_settings.SaveAsFormat);  // the dialog's format is not touched
}

TEST_F(SaveTest, ExhaustedCounterAsksInsteadOfOverwriting) {
    g_settings.AutoName = L"s%NUM1%";
    // A one-digit counter ends at 9, so these files use up its numbers. With no free name left,
    // the dialog has to appear although NoSavePrompt is set.
    for (int i = 1; i <= 9; ++i) WriteFileBytes(folder_.File(L"s" + std::to_wstring(i) + L".png"), "old");
    WindowWatcher dialog(kSaveDialogTitle, PressCancel);
    AutoOutput(window_);
    dialog.Join();
    EXPECT_TRUE(dialog.found());
    EXPECT_EQ("old", ReadFileBytes(folder_.File(L"s9.png")));
    EXPECT_TRUE(CurrentFile.path.empty());
}

TEST_F(SaveTest, MissingFolderShowsInvalidDirectoryThenTheDialog) {
    const std::wstring missing = folder_.File(L"missing");
    g_settings.AutoDir = missing;
    g_settings.SaveAsFormat = 1;  // the dialog starts with the automatic format instead
    std::wstring message;
    // The message box and the dialog open one after the other inside AutoOutput, which returns
    // only once both are closed. Both watchers therefore have to exist before the call.
    WindowWatcher box(kErrorCaption, [&](HWND window) {
        message = MessageBoxText(window);
        PostMessageW(window, WM_COMMAND, IDOK, 0);
    });
    // Typed without an extension, so the ".png" expected on disk has to come from the selected
    // file type.
    const std::wstring chosen = folder_.File(L"picked");
    RowSeen row;
    WindowWatcher dialog(kSaveDialogTitle, [&](HWND frame) {
        // Gives the dialog time to create and fill its controls before they are read; the other
        // dialog callbacks wait for the same reason.
        Sleep(300);
        row = SeeRow(frame);
        SetDialogFileName(frame, chosen);
        PressOk(frame);
    }, 20000);
    AutoOutput(window_);
    box.Join();
    dialog.Join();
    EXPECT_TRUE(box.found());
    EXPECT_EQ(Narrow(L"Invalid directory:\r\n\r\n" + missing), Narrow(message));
    ASSERT_TRUE(dialog.found());
    EXPECT_EQ("24 bpp", Narrow(row.depthText));
    EXPECT_TRUE(row.boxEnabled);  // PNG, the automatic format
    EXPECT_TRUE(Exists(chosen + L".png"));
    EXPECT_EQ(Narrow(chosen + L".png"), Narrow(CurrentFile.path));
    EXPECT_EQ(3, CurrentFile.format);
    EXPECT_EQ(1, g_settings.SaveAsFormat);  // restored after the automatic save
}

TEST_F(SaveTest, AutomaticCopyFollowsEvenAFailedSave) {
    g_settings.Flags = FlagsBit::AutoSave | FlagsBit::AutoCopy;  // with a prompt
    // The clipboard is emptied first, so the CF_DIB found at the end can only have been put there
    // after this point.
    ASSERT_TRUE(OpenClipboard(window_));
    EmptyClipboard();
    CloseClipboard();
    WindowWatcher dialog(kSaveDialogTitle, PressCancel);
    AutoOutput(window_);
    dialog.Join();
    EXPECT_TRUE(dialog.found());
    // Cancelling leaves no current file, which shows that the save failed while the copy still
    // took place.
    EXPECT_TRUE(CurrentFile.path.empty());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
}

TEST_F(SaveTest, SaveAfterAChangeRewritesTheSameFileWithoutAsking) {
    AutoOutput(window_);
    const std::wstring path = folder_.File(L"sshot-1.png");
    ASSERT_TRUE(Exists(path));
    WindowWatcher noDialog(kSaveDialogTitle, PressCancel, 3000);
    // With the file deleted, it exists again only if the command really writes. The same trick
    // further down shows the opposite: with saved true the command succeeds and the file stays
    // away.
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    CurrentFile.saved = false;  // an effect changed
    EXPECT_TRUE(SaveCommand(window_));
    EXPECT_TRUE(Exists(path));
    EXPECT_TRUE(CurrentFile.saved);
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    EXPECT_TRUE(SaveCommand(window_));  // saved: nothing to do
    EXPECT_FALSE(Exists(path));
    noDialog.Join();
    EXPECT_FALSE(noDialog.found());
}

TEST_F(SaveTest, SaveOfAnUnwritableKindWritesTheCurrentFormat) {
    CurrentFile.path = folder_.File(L"picture.ico");
    // Format 0 stands here for a kind that cannot be written. The save falls back to SaveAsFormat,
    // 5 for TIFF, and the extension changes to match, so picture.ico is saved as picture.tif.
    CurrentFile.format = 0;
    CurrentFile.formatFlags = 0x55;
    g_settings.SaveAsFormat = 5;
    EXPECT_TRUE(SaveCommand(window_));
    EXPECT_TRUE(Exists(folder_.File(L"picture.tif")));
    EXPECT_EQ(Narrow(folder_.File(L"picture.tif")), Narrow(CurrentFile.path));
    EXPECT_EQ(5, CurrentFile.format);
}

TEST_F(SaveTest, SaveWithoutAFileAsksForOne) {
    WindowWatcher dialog(kSaveDialogTitle, PressCancel);
    // SetUp leaves no current file, so the command needs the dialog, and cancelling that makes it
    // return false.
    EXPECT_FALSE(SaveCommand(window_));
    dialog.Join();
    EXPECT_TRUE(dialog.found());
}

TEST_F(SaveTest, SaveAsDialogRowFollowsTheFileType) {
    // A name without placeholders, so the proposed name stays "shot" and only its extension
    // changes with the type.
    g_settings.AutoName = L"shot";
    std::vector<RowSeen> seen;
    WindowWatcher dialog(kSaveDialogTitle, [&](HWND frame) {
        Sleep(300);
        seen.push_back(SeeRow(frame));  // PNG
        // The type change is sent, not posted, so the dialog has handled it before SeeRow takes
        // the next snapshot.
        ChooseFileType(frame, 2);
        seen.push_back(SeeRow(frame));  // JPEG
        ChooseFileType(frame, 4);
        seen.push_back(SeeRow(frame));  // GIF
        ChooseFileType(frame, 5);
        // Clicking the box adds the transparency bit to the options: 0x55 becomes the 0x01000055
        // expected in SaveAsFlags after OK.
        SendMessageW(Descendant(frame, IDC_SAVE_AS_TRANSPARENCY), BM_CLICK, 0, 0);
        seen.push_back(SeeRow(frame));  // TIFF with transparency
        PressOk(frame);
    }, 20000);
    std::wstring path;
    const bool chosen = SaveAsDialog(window_, path, nullptr);
    dialog.Join();
    ASSERT_TRUE(dialog.found());
    // Must stop the test on a mismatch, because the loop below reads four snapshots by index.
    ASSERT_EQ(4u, seen.size());
    const struct {
        const char* text;
        bool depthEnabled, boxEnabled, boxChecked;
        const char* name;
    } expected[] = {
        {"24 bpp", true, true, false, "shot.png"},
        {"24 bpp", false, false, false, "shot.jpg"},
        {"8 bpp", false, false, false, "shot.gif"},
        {"24 bpp", true, true, true, "shot.tif"},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(expected[i].text, Narrow(seen[i].depthText));
        EXPECT_EQ(expected[i].depthEnabled, seen[i].depthEnabled);
        EXPECT_EQ(expected[i].boxEnabled, seen[i].boxEnabled);
        EXPECT_EQ(expected[i].boxChecked, seen[i].boxChecked);
        EXPECT_EQ(expected[i].name, Narrow(seen[i].name));
    }
    EXPECT_TRUE(chosen);
    EXPECT_EQ(Narrow(folder_.File(L"shot.tif")), Narrow(path));
    EXPECT_EQ(5, g_settings.SaveAsFormat);
    EXPECT_EQ(0x01000055u, g_settings.SaveAsFlags);
    EXPECT_EQ(Narrow(folder_.path()), Narrow(g_settings.SaveFolder));
}

// The depth button is a drop-down button: a press opens the menu (and no click follows), the
// keyboard's click opens it too.
TEST_F(SaveTest, DepthMenuSetsTheEightBitOption) {
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
    } ways[] = {{"click", BM_CLICK, 0}, {"press", WM_LBUTTONDOWN, MK_LBUTTON}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // The first pass leaves the 8-bit option in the settings, so it is reset; otherwise the
        // second pass would succeed without choosing anything.
        g_settings.SaveAsFlags = 0x55u;
        RowSeen after;
        // No masked style can equal -1, so a callback that never ran cannot pass the button type
        // check.
        LONG_PTR buttonType = -1;
        WindowWatcher dialog(kSaveDialogTitle, [&](HWND frame) {
            Sleep(300);
            const HWND button = Descendant(frame, IDC_SAVE_AS_DEPTH);
            buttonType = GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
            // An open menu runs its own message loop. Sending the message would block here until
            // the menu closed, and nothing would be left to operate it.
            PostMessageW(button, way.message, way.wParam, MAKELPARAM(5, 5));
            HWND menu = nullptr;
            // Looks for the system's popup menu class up to 100 times with 30 ms between tries,
            // about 3 seconds in all.
            for (int i = 0; i < 100 && !menu; ++i) {
                Sleep(30);
                menu = FindWindowW(L"#32768", nullptr);
            }
            if (menu) {
                PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
                PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
                Sleep(300);
            }
            // Completes the mouse press only after the menu has closed. This late release must not
            // count as a click, which the search for a second menu checks.
            if (way.message == WM_LBUTTONDOWN) PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            Sleep(300);
            // A click after the press would have opened a second menu.
            if (HWND second = FindWindowW(L"#32768", nullptr)) {
                // Put where the depth text belongs, so the comparison with "8 bpp" fails and names
                // the cause.
                after.depthText = L"a second menu";
                PostMessageW(second, WM_KEYDOWN, VK_ESCAPE, 0);
                Sleep(300);
            } else {
                after = SeeRow(frame);
            }
            PressCancel(frame);
        }, 20000);
        std::wstring path;
        EXPECT_FALSE(SaveAsDialog(window_, path, nullptr));
        dialog.Join();
        ASSERT_TRUE(dialog.found());
        EXPECT_EQ(BS_OWNERDRAW, buttonType);
        EXPECT_EQ("8 bpp", Narrow(after.depthText));
        EXPECT_FALSE(after.boxEnabled);
        // Cancelling keeps what was chosen in the dialog.
        EXPECT_EQ(0x02000055u, g_settings.SaveAsFlags);
    }
}

TEST_F(SaveTest, CancelKeepsTheFileTypeChosen) {
    WindowWatcher dialog(kSaveDialogTitle, [](HWND frame) {
        Sleep(300);
        // The fixture starts with format 3, so a 1 afterwards can only come from this choice,
        // although the dialog is cancelled.
        ChooseFileType(frame, 1);
        PressCancel(frame);
    }, 20000);
    std::wstring path;
    EXPECT_FALSE(SaveAsDialog(window_, path, nullptr));
    dialog.Join();
    EXPECT_EQ(1, g_settings.SaveAsFormat);
    EXPECT_EQ(Narrow(folder_.path()), Narrow(g_settings.SaveFolder));
}

TEST_F(SaveTest, SaveAsStartsFromTheCurrentFile) {
    CurrentFile.path = folder_.File(L"earlier.jpg");
    // Format 2 and options 0x5A differ from the fixture's 3 and 0x55, so the checks can tell the
    // file's values from the settings'.
    CurrentFile.format = 2;
    CurrentFile.formatFlags = 0x5A;
    std::wstring name;
    WindowWatcher dialog(kSaveDialogTitle, [&](HWND frame) {
        Sleep(300);
        name = DialogFileName(frame);
        PressOk(frame);
    }, 20000);
    EXPECT_TRUE(SaveAsCommand(window_, nullptr));
    dialog.Join();
    EXPECT_EQ("earlier.jpg", Narrow(name));
    EXPECT_EQ(2, g_settings.SaveAsFormat);  // the file's format becomes the current one
    EXPECT_EQ(0x5Au, g_settings.SaveAsFlags);
    EXPECT_TRUE(Exists(folder_.File(L"earlier.jpg")));
    EXPECT_TRUE(CurrentFile.saved);
}

// Waits for the recording program's file and returns its lines.
std::vector<std::string> RecordedLines(const std::wstring& path) {
    // Waits at most 200 * 50 ms, 10 seconds, since the program runs on its own after the save. If
    // the file never appears, the result is empty.
    for (int i = 0; i < 200 && !Exists(path); ++i) Sleep(50);
    std::vector<std::string> lines;
    const std::string text = ReadFileBytes(path);
    size_t start = 0;
    // Only text closed by a newline counts as a line: "a\nb" would give just "a".
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

TEST_F(SaveTest, AfterSaveCommandGetsTheQuotedPath) {
    const std::wstring tool = ProgramFolder() + L"record_arguments.exe";
    ASSERT_TRUE(Exists(tool));
    // Spaces in the program's folder, in its own name and in the image folder make any wrongly
    // quoted part split into several arguments.
    const std::wstring toolsFolder = folder_.File(L"my tools");
    CreateDirectoryW(toolsFolder.c_str(), nullptr);
    const std::wstring spacedTool = toolsFolder + L"\\record arguments.exe";
    ASSERT_TRUE(CopyFileW(tool.c_str(), spacedTool.c_str(), FALSE));
    const std::wstring shots = folder_.File(L"my shots");
    CreateDirectoryW(shots.c_str(), nullptr);
    g_settings.AutoDir = shots;
    g_settings.Flags |= FlagsBit::RunAfterSave;
    const std::wstring record = folder_.File(L"arguments.txt");
    // The started program inherits this environment, which is how it learns where to write its
    // record.
    SetEnvironmentVariableW(L"VISTREL_RECORD_ARGUMENTS", record.c_str());

    const struct {
        const char* label;
        std::wstring command;
        // %IMGPATH% arrives as a single argument whether or not the command already quotes it. The
        // last command has spaces and no quotes, and must be taken as one program path rather than
        // cut at the first space.
        std::vector<std::string> arguments;  // after the program
    } cases[] = {
        {"quoted program, path placeholder", L"\"" + spacedTool + L"\" /x %IMGPATH%",
         {"/x", Narrow(shots) + "\\sshot-1.png"}},
        {"placeholder already quoted", L"\"" + spacedTool + L"\" -in \"%IMGPATH%\" %DATE%",
         {"-in", Narrow(shots) + "\\sshot-2.png", "0-00-00"}},
        {"unquoted program that exists as a whole", spacedTool, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this, RecordedLines would find the previous case's record at once and not wait
        // for the new one.
        DeleteFileW(record.c_str());
        g_settings.RunOnSave = c.command;
        NewCapture();
        // A zeroed capture time makes %DATE% predictable: the second case expects "0-00-00".
        CurrentImage.captureTime = SYSTEMTIME();
        AutoOutput(window_);
        ASSERT_FALSE(CurrentFile.path.empty());
        const std::vector<std::string> lines = RecordedLines(record);
        ASSERT_FALSE(lines.empty());
        // The first line is the whole command line, kept for the failure message. Skipping it
        // needs at least one line, hence the assertion before.
        const std::vector<std::string> arguments(lines.begin() + 1, lines.end());
        EXPECT_EQ(c.arguments, arguments) << "command line: " << lines[0];
    }
    SetEnvironmentVariableW(L"VISTREL_RECORD_ARGUMENTS", nullptr);
    // RemoveDirectoryW removes only empty folders, so the files go first. The three cases produced
    // sshot-1 to sshot-3.
    DeleteFileW(spacedTool.c_str());
    RemoveDirectoryW(toolsFolder.c_str());
    for (int i = 1; i <= 3; ++i) DeleteFileW((shots + L"\\sshot-" + std::to_wstring(i) + L".png").c_str());
    RemoveDirectoryW(shots.c_str());
}

TEST_F(SaveTest, FailingAfterSaveCommandShowsWhatItTried) {
    g_settings.RunOnSave = L"C:\\no\\such\\program.exe -q %IMGPATH%";
    // The image need not exist, because the command fails at starting the program. The message
    // shows the expanded command, with the path in quotes even though it has no spaces.
    CurrentFile.path = L"C:\\shots\\a.png";
    std::wstring message;
    WindowWatcher box(kErrorCaption, [&](HWND window) {
        message = MessageBoxText(window);
        PostMessageW(window, WM_COMMAND, IDOK, 0);
    });
    EXPECT_FALSE(RunSaveCommand(window_));
    box.Join();
    EXPECT_EQ("Failed to run the following application:\r\n\r\nC:\\no\\such\\program.exe -q \"C:\\shots\\a.png\"",
              Narrow(message));
    // A command of blanks counts as no command and is reported as success.
    g_settings.RunOnSave = L"   ";
    EXPECT_TRUE(RunSaveCommand(window_));  // nothing to start
}

}  // namespace
