// The real main window (dialog 100 with its dialog procedure), hidden: what its status line
// says as an image is dropped on it and an effect is switched, what its mouse actions run,
// and what a drop of several files opens.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/main_window_layout.h"
#include "app/preview_worker_win.h"
#include "app/shell.h"
#include "base/win32_handles.h"
#include "capture/current_image.h"
#include "imaging/imaging_test_support_win.h"
#include "output/image_formats_win.h"
#include "resources/main_window_ids.h"
#include "settings/settings.h"
#include "support/process_state_win.h"

namespace {

std::string Narrow(const std::wstring& text) {
    // The length of -1 makes the count include the terminating null: "abc" gives 4 and a string of
    // 3. A failed conversion gives 0 and therefore an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    // The converted terminator lands on the string's own terminator, one past its last character.
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::string ControlText(HWND window, int id) {
    // Text longer than 255 characters is cut, far more than the short texts compared here.
    wchar_t text[256] = {};
    GetDlgItemTextW(window, id, text, 256);
    return Narrow(text);
}

// A drop as the shell hands it over: a DROPFILES block in movable global memory.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
    // Starts at 1 for the extra null that ends the list; a path adds its own length plus its
    // terminator. Two paths of 5 characters need 1 + 6 + 6 = 13, and an empty list is a single
    // null.
    size_t characters = 1;
    for (const std::wstring& path : paths) characters += path.size() + 1;
    const size_t bytes = sizeof(DROPFILES) + characters * sizeof(wchar_t);
    // The zeroed memory supplies the terminators, so the loop below copies characters only.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!memory) return nullptr;
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset of the names from the start of the block, and fWide marks them as wide
    // characters; a reader finds and decodes the list by these two.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    auto* names = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(header) + sizeof(DROPFILES));
    for (const std::wstring& path : paths) {
        std::memcpy(names, path.c_str(), path.size() * sizeof(wchar_t));
        // Steps over the path and the zero already lying behind it.
        names += path.size() + 1;
    }
    GlobalUnlock(memory);
    // The block now belongs to the caller until WM_DROPFILES hands it to the window, which has to
    // free it.
    return static_cast<HDROP>(memory);
}

// Lets messages already posted to the window (paints, the worker's invalidations) through.
void Pump() {
    MSG message;
    // The null window takes messages for any window of this thread, and PeekMessageW does not
    // wait, so the loop ends as soon as the queue is empty.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Prepares the process-wide settings and shell state but leaves the window to the test, so that a
// test can change g_settings before calling OpenMainWindow. TearDown destroys the window and
// clears what the shell still holds of it.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test_support::EnsureGdiplus());
        g_settings.Flags = 0x347D1000;  // no capture at start, no automatic output
        g_settings.Effects = 0;
        // With this bit the stored Effects are used as they are, so the window opens with all
        // switches off.
        g_settings.Defaults = DefaultsBit::RememberEffects;
        // Half size: a 640 x 480 picture with Resize on becomes 320 x 240, the numbers the status
        // line tests expect.
        g_settings.Scale = 50;
        // Hidden: the start-up action only refreshes the (empty) preview.
        g_shell.launch.flags = LaunchBit::StartMinimized;
        DiscardCurrentImage();
    }
    void TearDown() override {
        // A test can end before it has created a window. Pumping after the destruction empties the
        // queue, so that leftover messages do not run in the next test.
        if (window_) DestroyWindow(window_);
        Pump();
        g_shell.mainWindow = nullptr;
        g_shell.launch = LaunchRequest();
    }

    // Has no return value because the ASSERT macros need a void function; the handle goes into
    // window_, where TearDown finds it.
    void OpenMainWindow() {
        window_ = CreateMainWindow(nullptr);
        ASSERT_NE(nullptr, window_) << "dialog 100 not created, error " << GetLastError();
        // CreateMainWindow has to register the new window in g_shell as well as return it.
        ASSERT_EQ(window_, g_shell.mainWindow);
        Pump();
    }

    // A 640 x 480 PNG named name in the test's folder.
    std::wstring WritePicture(const wchar_t* name) {
        // SaveImage takes no image argument, so the picture is placed in the global CurrentImage
        // first and discarded after the save. Call this before opening the picture under test, as
        // it replaces the current image.
        CurrentImage.imageBitmap = test_support::MakeUniformBitmap(640, 480, RGB(200, 40, 40));
        const std::wstring path = folder_.File(name);
        EXPECT_TRUE(SaveImage(path, ImageFormat::Png, 0x55, nullptr));
        DiscardCurrentImage();
        return path;
    }

    // Declared before folder_, so it is constructed first and destroyed last.
    test_support::ScopedProcessState state_;
    test_support::TempFolder folder_;
    HWND window_ = nullptr;
};

TEST_F(MainWindowTest, StatusLineFollowsTheImageAndTheEffects) {
    OpenMainWindow();
    EXPECT_EQ("", ControlText(window_, IDC_STATUS)) << "without an image";

    const std::wstring path = WritePicture(L"pic.png");
    // SendMessageW returns after the window has handled the drop, so the status line can be read
    // at once without pumping.
    SendMessageW(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({path})), 0);
    EXPECT_EQ("pic.png (640 x 480)", ControlText(window_, IDC_STATUS)) << "after opening the file";

    // Resize at 50 %: the output halves and no longer matches the file.
    SendDlgItemMessageW(window_, IDC_EFFECT_RESIZE, BM_CLICK, 0, 0);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(window_, IDC_EFFECT_RESIZE));
    EXPECT_TRUE(g_settings.Effects & EffectsBit::ResizeOn);
    // Scale 50 turns 640 x 480 into 320 x 240, and the star shows that the output differs from the
    // saved file.
    EXPECT_EQ("pic.png* (320 x 240)", ControlText(window_, IDC_STATUS)) << "after switching Resize on";

    // Switching back restores the size but not the saved state: the star stays, because a change
    // of effects marks the image as unsaved even when it undoes an earlier one.
    SendDlgItemMessageW(window_, IDC_EFFECT_RESIZE, BM_CLICK, 0, 0);
    EXPECT_FALSE(g_settings.Effects & EffectsBit::ResizeOn);
    EXPECT_EQ("pic.png* (640 x 480)", ControlText(window_, IDC_STATUS)) << "after switching it off again";
}

TEST_F(MainWindowTest, DropOpensTheFirstFileOnlyAndReleasesTheDrop) {
    OpenMainWindow();
    // WritePicture discards the image after saving, so any image found after the drop was opened
    // by the drop.
    const std::wstring first = WritePicture(L"first.png");
    const std::wstring second = WritePicture(L"second.png");
    const std::wstring third = WritePicture(L"third.png");
    const HDROP drop = MakeDrop({first, second, third});
    ASSERT_NE(nullptr, drop);
    SendMessageW(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    EXPECT_EQ(Narrow(first), Narrow(CurrentFile.path));
    EXPECT_FALSE(CurrentImage.empty());
    // GlobalFlags returns GMEM_INVALID_HANDLE for a block that has been freed, which shows that
    // the window released the drop.
    EXPECT_EQ(static_cast<UINT>(GMEM_INVALID_HANDLE), GlobalFlags(drop)) << "the drop's memory was not freed";

    // A drop without files is released too and changes nothing.
    const HDROP empty = MakeDrop({});
    SendMessageW(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(empty), 0);
    EXPECT_EQ(Narrow(first), Narrow(CurrentFile.path));
    EXPECT_EQ(static_cast<UINT>(GMEM_INVALID_HANDLE), GlobalFlags(empty));
}

// The commands the window receives without a control behind them: menu items and actions.
std::vector<UINT> g_commands;

// The settings command is only recorded: run, it would open the modal settings dialog.
LRESULT CALLBACK RecordCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // A control's notification carries its window handle in lParam, so lParam 0 leaves the
    // commands from menus, accelerators and the window's own actions. The low word of wParam is
    // the command id.
    if (message == WM_COMMAND && lParam == 0) g_commands.push_back(LOWORD(wParam));
    if (message == WM_COMMAND && lParam == 0 && LOWORD(wParam) == 20403) return 0;
    // Other commands go on to the window and really run, after they have been recorded.
    return DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(MainWindowTest, MouseActionsRunTheirCommands) {
    enum Target { Preview, Window };
    const struct {
        // The high word is the click action, the low word the double-click action. 0x00050001
        // means a click runs action 5, command 20403, and a double-click action 1, command 20303.
        // In 0x00000011 the code is 17, which has no command.
        uint32_t mainActions;
        Target target;
        UINT message;
        std::vector<UINT> commands;
        const char* what;
    } cases[] = {
        {0x00050001, Preview, WM_LBUTTONDOWN, {20403}, "a click on the preview opens the settings"},
        {0x00050001, Preview, WM_LBUTTONUP, {}, "the button going up is swallowed"},
        {0x00050001, Preview, WM_LBUTTONDBLCLK, {}, "with a click action a double-click on the preview does nothing"},
        {0x00050001, Window, WM_LBUTTONDBLCLK, {20303}, "a double-click on the window saves"},
        {0x00000001, Preview, WM_LBUTTONDBLCLK, {20303}, "without a click action the preview takes the double-click"},
        {0x00000001, Preview, WM_LBUTTONDOWN, {}, "without a click action a click does nothing"},
        {0x00030004, Window, WM_LBUTTONDBLCLK, {20320}, "open file location"},
        {0x00000006, Window, WM_LBUTTONDBLCLK, {20602}, "the first external tool"},
        {0x00000011, Window, WM_LBUTTONDBLCLK, {}, "an unknown action code"},
        {0, Preview, WM_LBUTTONDOWN, {}, "no actions: click"},
        {0, Preview, WM_LBUTTONDBLCLK, {}, "no actions: double-click on the preview"},
        {0, Window, WM_LBUTTONDBLCLK, {}, "no actions: double-click on the window"},
    };
    OpenMainWindow();
    // Installed after the window is open, so commands sent while it was being created are not
    // recorded.
    ASSERT_TRUE(SetWindowSubclass(window_, RecordCommands, 1, 0));
    const HWND preview = GetDlgItem(window_, IDC_PREVIEW);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Changed while the window is open: the window has to read MainActions when the mouse
        // message arrives, not once at creation.
        g_settings.MainActions = c.mainActions;
        g_commands.clear();
        // The double-click message is sent directly, so the test does not depend on the system's
        // double-click time.
        SendMessageW(c.target == Preview ? preview : window_, c.message, MK_LBUTTON, MAKELPARAM(10, 10));
        // Comparing whole lists also catches a command that runs twice or an extra one beside it.
        EXPECT_EQ(c.commands, g_commands);
    }
    // Must name the same procedure and id as the installation; it is taken off before TearDown
    // destroys the window.
    RemoveWindowSubclass(window_, RecordCommands, 1);
}

TEST_F(MainWindowTest, DoubleClickOnTheWindowSavesTheCurrentFile) {
    OpenMainWindow();
    const std::wstring path = WritePicture(L"saved.png");
    SendMessageW(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({path})), 0);
    ASSERT_FALSE(CurrentImage.empty());
    // The file is removed so that its existence further down can only come from the save. The
    // deletion would fail if the opened picture still kept the file locked against it.
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    SendDlgItemMessageW(window_, IDC_EFFECT_RESIZE, BM_CLICK, 0, 0);
    EXPECT_EQ("saved.png* (320 x 240)", ControlText(window_, IDC_STATUS));

    // The low word 1 makes a double-click save. Sent to the window and not to the preview, where
    // the click action 5 would suppress the double-click.
    g_settings.MainActions = 0x00050001;
    SendMessageW(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str())) << "the file was not written";
    EXPECT_TRUE(CurrentFile.saved);
    // The star is gone, and the size remains that of the output with Resize on.
    EXPECT_EQ("saved.png (320 x 240)", ControlText(window_, IDC_STATUS));
}

TEST_F(MainWindowTest, WheelStepsTheModeAndSizeLimitsHold) {
    // Replaces the start mode bits and leaves the others, so the window still opens without a
    // capture.
    g_settings.Flags = (g_settings.Flags & ~FlagsBit::StartModeMask) | 3;  // Object
    OpenMainWindow();
    EXPECT_EQ("Object", ControlText(window_, IDC_MODE_BUTTON));
    // The steps build on one another from Object. 240 moves one mode just as 120 does, from Object
    // to Window, and 0 counts as towards the user, from Full Screen to Application.
    const struct {
        int delta;
        const char* mode;
    } steps[] = {{-120, "Region"}, {-120, "Region"}, {120, "Object"}, {240, "Window"}, {120, "Application"},
                 {120, "Full Screen"}, {120, "Full Screen"}, {0, "Application"}};
    for (const auto& s : steps) {
        // The delta is a signed 16-bit value in the high word: -120 is stored as 0xFF88, and the
        // casts keep that pattern.
        SendMessageW(window_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(s.delta))), 0);
        EXPECT_EQ(s.mode, ControlText(window_, IDC_MODE_BUTTON)) << "delta " << s.delta;
    }

    // Starts at zero, so the limits read below have to come from the window's own answer.
    MINMAXINFO info = {};
    SendMessageW(window_, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(480, info.ptMinTrackSize.x);
    EXPECT_EQ(340, info.ptMinTrackSize.y);
    EXPECT_EQ(808, info.ptMaxTrackSize.x);
    EXPECT_EQ(624, info.ptMaxTrackSize.y);
    // The maximised size equals the largest size reachable by dragging, so maximising cannot go
    // past it.
    EXPECT_EQ(808, info.ptMaxSize.x);
    EXPECT_EQ(624, info.ptMaxSize.y);
}

LayoutRect ChildRect(HWND window, int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(window, id), &rect);
    // Layout rectangles are relative to the client area, while GetWindowRect answers in screen
    // coordinates.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

std::string Describe(const LayoutRect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

// Every control where the layout puts it for the window's client size, pane width and the
// rebar's real height.
void ExpectLaidOut(HWND window) {
    RECT unitsRect{0, 0, 4, 8};
    MapDialogRect(window, &unitsRect);
    RECT client{};
    GetClientRect(window, &client);
    RECT rebar{};
    // The rebar's height is measured and not assumed. If there is no rebar the rectangle stays
    // zero, and the check for a height above 0 reports it.
    GetWindowRect(FindWindowExW(window, nullptr, REBARCLASSNAMEW, nullptr), &rebar);
    MainLayoutInput input;
    input.base = {unitsRect.right, unitsRect.bottom};
    input.metrics = MainTemplateInPixels(input.base);
    input.client = {client.right, client.bottom};
    // Read from the settings at the time of the call, so the same check serves after a splitter
    // drag has changed the width.
    input.paneWidth = g_settings.PaneWidth;
    input.hasRebar = true;
    input.rebarHeight = rebar.bottom - rebar.top;
    EXPECT_GT(input.rebarHeight, 0);
    // The expected rectangles come from the layout functions themselves: this tests that the
    // window applies the layout, not that the layout is right.
    for (const ControlPlacement& p : MainLayoutPlacements(LayoutMainWindow(input))) {
        const LayoutRect actual = ChildRect(window, p.controlId);
        EXPECT_EQ(p.rect, actual) << "control " << p.controlId << ": expected " << Describe(p.rect) << ", got "
                                  << Describe(actual);
    }
}

TEST_F(MainWindowTest, SplitterDragMovesThePaneWithinItsLimits) {
    g_settings.PaneWidth = 160;
    OpenMainWindow();
    ExpectLaidOut(window_);
    const HWND splitter = GetDlgItem(window_, IDC_SPLITTER);
    // The rows build on one another from 160. The pane lies to the right of the splitter, so a
    // drag to the left adds: 160 + 30 = 190. 190 + 500 is held at 232, 232 - 40 gives 192, and 192
    // - 900 is held at 100.
    const struct {
        int drag;
        int32_t paneWidth;
        const char* what;
    } drags[] = {
        {-30, 190, "30 pixels to the left widen the pane"},
        {0, 190, "a drag back to the start changes nothing"},
        {-500, 232, "far to the left stops at 232"},
        {40, 192, "to the right narrows it"},
        {900, 100, "far to the right stops at 100"},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.what);
        // Taken before the drag, as the counter keeps running over the whole process; only the
        // difference is compared.
        const uint32_t requests = GetPreviewWorkerCounters().requests;
        const int32_t before = g_settings.PaneWidth;
        // The coordinates are relative to the splitter, and the drag is the distance from this x
        // of 1.
        SendMessageW(splitter, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
        // With the mouse captured the splitter goes on receiving moves after the pointer has left
        // its few pixels.
        EXPECT_EQ(splitter, GetCapture());
        // Stops half way first. Two moves and a release may still add no more than one preview
        // request, as counted below.
        SendMessageW(splitter, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(1 + d.drag / 2), 5));
        SendMessageW(splitter, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(1 + d.drag), 5));
        SendMessageW(splitter, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(1 + d.drag), 5));
        EXPECT_EQ(nullptr, GetCapture());
        EXPECT_EQ(d.paneWidth, g_settings.PaneWidth);
        // A new width relays the window out and asks for a preview of the new size; no change, no render.
        EXPECT_EQ(requests + (before != d.paneWidth ? 1u : 0u), GetPreviewWorkerCounters().requests);
        ExpectLaidOut(window_);
    }
}

// A maximised window is laid out for its size too, but only a restored size is remembered.
TEST_F(MainWindowTest, MaximisedAndRestoredWindowsAreLaidOut) {
    // Stored sizes are those of the whole window with its frame, so they are compared with
    // GetWindowRect and not with the client area.
    g_settings.MainWidth = 600;
    g_settings.MainHeight = 420;
    OpenMainWindow();
    ExpectLaidOut(window_);
    RECT outer{};
    GetWindowRect(window_, &outer);
    EXPECT_EQ(600, outer.right - outer.left);
    EXPECT_EQ(420, outer.bottom - outer.top);

    ShowWindow(window_, SW_MAXIMIZE);
    Pump();
    GetWindowRect(window_, &outer);
    // 808 is the width limit the window gives in answer to WM_GETMINMAXINFO, so the window does
    // not fill a wider screen.
    EXPECT_EQ(808, outer.right - outer.left) << "the maximised size";
    ExpectLaidOut(window_);
    EXPECT_EQ(600, g_settings.MainWidth);
    EXPECT_EQ(420, g_settings.MainHeight);

    ShowWindow(window_, SW_RESTORE);
    Pump();
    ExpectLaidOut(window_);
    // Stays above the smallest size of 480 x 340, so the window takes the numbers as given. The
    // resize is handled before the call returns, and no pumping is needed.
    SetWindowPos(window_, nullptr, 0, 0, 500, 380, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ExpectLaidOut(window_);
    EXPECT_EQ(500, g_settings.MainWidth);
    EXPECT_EQ(380, g_settings.MainHeight);

    // A theme change can alter the height of the rebar. ExpectLaidOut measures it again, so the
    // controls below must have followed.
    SendMessageW(window_, WM_THEMECHANGED, 0, 0);
    ExpectLaidOut(window_);
}

HWND OptionsToolbar(HWND window) {
    const HWND rebar = FindWindowExW(window, nullptr, REBARCLASSNAMEW, nullptr);
    // GetDlgItem searches direct children only, and the tool bar is a child of the rebar, so the
    // rebar has to be found first.
    return rebar ? GetDlgItem(rebar, IDC_OPTIONS_TOOLBAR) : nullptr;
}

// Below Vista level there is no background to clear, so the tool bar has no button for it.
TEST(MainWindowToolbar, ButtonsForTheSystemLevelMirrorTheFlags) {
    const struct {
        uint32_t osLevel;
        std::vector<int> commands;
    } cases[] = {
        {test_support::kWin7Level, {20701, 20702, 20703}},
        {OsLevelBit::Xp, {20701, 20703}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("system level " + test_support::Hex(c.osLevel));
        // Set up for each row and before the window is created, because the tool bar picks its
        // buttons by system level then. This is why the test does not use the fixture, which holds
        // one state for the whole test.
        test_support::ScopedProcessState state(c.osLevel);
        // Cursor and delay are on and the flag behind 20702 is left out, so 20701 and 20703 must
        // start pressed and 20702 must not.
        g_settings.Flags = 0x30001000 | FlagsBit::IncludeCursor | FlagsBit::DelayedCapture;
        g_shell.launch.flags = LaunchBit::StartMinimized;
        const HWND window = CreateMainWindow(nullptr);
        ASSERT_NE(nullptr, window);
        const HWND toolbar = OptionsToolbar(window);
        ASSERT_NE(nullptr, toolbar);
        std::vector<int> commands;
        const int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            TBBUTTON button = {};
            SendMessageW(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
            commands.push_back(button.idCommand);
        }
        EXPECT_EQ(c.commands, commands);
        EXPECT_TRUE(SendMessageW(toolbar, TB_ISBUTTONCHECKED, 20701, 0));
        EXPECT_TRUE(SendMessageW(toolbar, TB_ISBUTTONCHECKED, 20703, 0));
        // Command 20702 exists only in the row with three buttons, so its state is asked for there
        // alone.
        if (c.commands.size() == 3) {
            EXPECT_EQ(0, SendMessageW(toolbar, TB_ISBUTTONCHECKED, 20702, 0));
        }

        // A click on the cursor button clears the flag it mirrors.
        RECT rect = {};
        // TB_GETRECT takes the command id, unlike TB_GETBUTTON above, which takes the position.
        SendMessageW(toolbar, TB_GETRECT, 20701, reinterpret_cast<LPARAM>(&rect));
        const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        // Press and release at the centre of the button make the tool bar treat it as a real
        // click, so the path from the button to the flag is tested too.
        SendMessageW(toolbar, WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(toolbar, WM_LBUTTONUP, 0, point);
        EXPECT_FALSE(SendMessageW(toolbar, TB_ISBUTTONCHECKED, 20701, 0));
        EXPECT_FALSE(g_settings.Flags & FlagsBit::IncludeCursor);
        EXPECT_TRUE(g_settings.Flags & FlagsBit::DelayedCapture);

        // Repeats the fixture's clean-up by hand and inside the loop, so the next row starts
        // without a window and with an empty launch request.
        DestroyWindow(window);
        Pump();
        g_shell.mainWindow = nullptr;
        g_shell.launch = LaunchRequest();
    }
}

TEST_F(MainWindowTest, ReloadTextsSetsEveryTextFromTheLookup) {
    g_settings.Flags = (g_settings.Flags & ~FlagsBit::StartModeMask) | 2;  // Window
    OpenMainWindow();
    const int ids[] = {IDC_NEW_SNAPSHOT, IDC_SAVE, IDC_CLOSE, IDC_EFFECT_SHADOW, IDC_EFFECT_REFLECTION,
                       IDC_EFFECT_CONTOUR, IDC_EFFECT_ROTATE, IDC_EFFECT_WATERMARK, IDC_EFFECT_RESIZE, IDC_MODE_BUTTON};
    // Overwrites the texts first; a control that the reload misses would still read "stale".
    for (int id : ids) SetDlgItemTextW(window_, id, L"stale");
    SendMessageW(window_, kReloadTexts, 0, 0);
    // Same order as ids. The last entry is the mode button, whose text follows the current mode,
    // here 2 and therefore "Window".
    const char* expected[] = {"New Snapshot", "Save", "Close", "Shadow", "Reflection",
                              "Contour", "Rotate", "Watermark", "Resize", "Window"};
    for (size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(expected[i], ControlText(window_, ids[i])) << ids[i];
}

}  // namespace
