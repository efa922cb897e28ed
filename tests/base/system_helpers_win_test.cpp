// The system helpers in a live window system: where boxes and dialogs appear and what they
// count, foreground forcing across processes and against a hung thread, the walk for the
// topmost application window, the visual-style library and the composition query.
#include <windows.h>
#include <commdlg.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "base/dynamic_functions_win.h"
#include "base/os_level.h"
#include "base/process.h"
#include "settings/message_boxes_win.h"
#include "base/system_helpers_win.h"
#include "base/visual_styles_win.h"
#include "base/win32_handles.h"

namespace {

// Shared by the suite set-up, which registers the class, and by the window makers, which cannot
// create anything before that has happened.
constexpr wchar_t kTestWindowClass[] = L"VistrelHelpersTestWindow";

// The suite part runs once, since a class can be registered only once per module. The per-test
// part resets the globals that the helpers read or change, so no test depends on the level or
// depth that another one left.
class SystemHelpers : public testing::Test {
protected:
    static void SetUpTestSuite() {
        g_process.module = GetModuleHandleW(nullptr);
        dyn::LoadUser32Functions(true);
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = g_process.module;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = kTestWindowClass;
        RegisterClassW(&windowClass);
    }
    // Wine reports Windows 7, and the tests run at that level unless they say otherwise.
    void SetUp() override {
        g_process.osLevel = OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7;
        // A known zero lets the tests expect plain numbers: 1 while a box is open, 0 after it.
        g_process.modalDepth = 0;
    }
};

// A window of the test class. One asked for visible is shown without activating it: only what
// a test means to activate becomes active (under Wine without a window manager, hiding a
// window that was ever active waits two seconds for the manager).
unique_hwnd MakeWindow(DWORD exStyle, DWORD style, RECT rect, HWND owner = nullptr) {
    // The rectangle is given by its edges, while CreateWindowExW wants a size: {60, 90, 660, 490}
    // becomes 600 by 400 at (60, 90).
    unique_hwnd window(CreateWindowExW(exStyle, kTestWindowClass, L"Vistrel helper test", style & ~WS_VISIBLE,
                                       rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, owner,
                                       nullptr, GetModuleHandleW(nullptr), nullptr));
    if (window && (style & WS_VISIBLE)) ShowWindow(window.get(), SW_SHOWNOACTIVATE);
    return window;
}

// Empties the queue and returns without waiting. Messages for all windows of this thread are
// taken, and so are thread messages such as timers without a window.
void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Pumps this thread's messages until condition holds or the time is up.
template <typename Condition>
bool PumpUntil(Condition condition, DWORD milliseconds) {
    // The condition is tested before the clock, so it gets at least one look even with a time of
    // zero, and a last one after the final pumping.
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        PumpMessages();
        if (condition()) return true;
        if (GetTickCount64() >= end) return false;
        // Sleeps until a message arrives, but for 10 ms at most, because a condition may depend on
        // another process and change without any message reaching this thread.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

RECT WindowRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

// Where a window of this size lands when centred over area (integer halves).
POINT CentredOrigin(const RECT& window, const RECT& area) {
    // The two halves are cut separately, which matters for odd sizes: edges adding up to 502 and a
    // width of 101 give 251 - 50 = 201, while halving the difference once would give 200. The
    // expected values must round this way to match to the pixel.
    return {(area.left + area.right) / 2 - (window.right - window.left) / 2,
            (area.top + area.bottom) / 2 - (window.bottom - window.top) / 2};
}

// The whole primary monitor, task bar included, whose top left corner is the origin of the screen
// coordinates.
RECT PrimaryScreen() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// What a thread timer sees of the first visible dialog of this thread while a modal call
// runs, before it presses one of its buttons.
struct DialogProbe {
    // The id that SetTimer hands out for a timer without a window; KillTimer needs exactly this
    // one.
    UINT_PTR timer = 0;
    int ticksLeft = 0;
    int button = IDOK;
    // Stays null when no dialog turned up in time. The tests check it first, since the fields
    // below then still hold their initial values.
    HWND dialog = nullptr;
    RECT rect = {};
    // Starts at a value no test expects, so a depth that was never recorded cannot pass for a real
    // 0 or 1.
    int modalDepth = -1;
    HWND owner = nullptr;
    HWND foreground = nullptr;
    std::wstring caption;
    std::wstring text;
};

// Global because a timer procedure gets no pointer of the caller's. It serves one modal call at a
// time, and StartProbe resets it.
DialogProbe g_probe;

// Returning TRUE goes on to the next window, FALSE ends the enumeration with the handle stored
// through the parameter. #32770 is the system's dialog class. Hidden dialogs are passed over,
// because a dialog exists for a while before it is shown and placed. A class name too long for the
// buffer is cut to 15 characters and still cannot equal this short one.
BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM found) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wcscmp(className, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Gives an empty string for a null window, so a missing control shows up as a text mismatch.
// Longer texts are cut at 511 characters.
std::wstring TextOf(HWND window) {
    wchar_t buffer[512] = {};
    if (window) GetWindowTextW(window, buffer, 512);
    return buffer;
}

// Runs inside the modal call, whose own message loop dispatches the timer. It looks for the dialog
// on each tick, records everything the tests compare while the dialog is still open, and then
// presses the chosen button so that the modal call returns.
void CALLBACK ProbeTick(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindVisibleDialog, reinterpret_cast<LPARAM>(&dialog));
    // The count drops only on ticks that find no dialog. Starting from 500, the first 499 such
    // ticks return here and the 500th goes on to stop the timer with nothing recorded.
    if (!dialog && --g_probe.ticksLeft > 0) return;
    // Stopped before the button is pressed, so one probe records and presses once and does not
    // touch a dialog that opens later.
    KillTimer(nullptr, g_probe.timer);
    if (!dialog) return;
    g_probe.dialog = dialog;
    g_probe.rect = WindowRect(dialog);
    g_probe.modalDepth = g_process.modalDepth;
    g_probe.owner = GetWindow(dialog, GW_OWNER);
    g_probe.foreground = GetForegroundWindow();
    g_probe.caption = TextOf(dialog);
    g_probe.text = TextOf(GetDlgItem(dialog, 0xFFFF));  // a message box's text control
    // Posted, not sent: the tick returns first, and the dialog's loop then handles the press like
    // an ordinary click.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(g_probe.button, BN_CLICKED), 0);
}

// Must be called before the modal call, which blocks the test until the dialog closes. From then
// on only the timer can act.
void StartProbe(int button) {
    g_probe = DialogProbe{};
    g_probe.button = button;
    g_probe.ticksLeft = 500;  // about ten seconds
    // Without a window the id passed in is ignored and a new one is returned. The ticks arrive
    // through this thread's queue, so they need a running message loop.
    g_probe.timer = SetTimer(nullptr, 0, 20, ProbeTick);
}

void ExpectOrigin(const RECT& actual, POINT expected, const char* what) {
    EXPECT_EQ(expected.x, actual.left) << what;
    EXPECT_EQ(expected.y, actual.top) << what;
}

// --- Message boxes -----------------------------------------------------------------------

TEST_F(SystemHelpers, MessageBoxIsCentredOverItsOwnerAndCountedWhileOpen) {
    struct Case {
        const char* name;
        bool ownerVisible;
    };
    const Case cases[] = {{"visible owner", true}, {"hidden owner", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD style = WS_OVERLAPPEDWINDOW | (c.ownerVisible ? WS_VISIBLE : 0);
        unique_hwnd owner = MakeWindow(0, style, {60, 90, 660, 490});
        ASSERT_TRUE(owner);
        StartProbe(IDOK);
        const int pressed = ShowMessageBox(owner.get(), L"Centred text", L"Centred caption", MB_OK);
        EXPECT_EQ(IDOK, pressed);
        ASSERT_TRUE(g_probe.dialog) << "the message box was not found";
        EXPECT_EQ(L"Centred caption", g_probe.caption);
        EXPECT_EQ(1, g_probe.modalDepth);
        EXPECT_EQ(0, g_process.modalDepth);
        // A hidden owner gives no useful place on the screen, so the box is expected in the middle
        // of the primary screen instead.
        const RECT area = c.ownerVisible ? WindowRect(owner.get()) : PrimaryScreen();
        ExpectOrigin(g_probe.rect, CentredOrigin(g_probe.rect, area), "box origin");
    }
}

TEST_F(SystemHelpers, MessageBoxLeavesNoCentringBehind) {
    unique_hwnd owner = MakeWindow(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {60, 90, 660, 490});
    ASSERT_TRUE(owner);
    StartProbe(IDOK);
    ShowMessageBox(owner.get(), L"Once", L"One-shot caption", MB_OK);
    ASSERT_TRUE(g_probe.dialog);
    // A window activated after the box stays where it was put.
    unique_hwnd later = MakeWindow(0, WS_POPUP | WS_CAPTION, {700, 500, 900, 600}, owner.get());
    ASSERT_TRUE(later);
    // Shown with activation on purpose: centring left over from the box would act on the next
    // window activated. Over the same owner, whose centre is (360, 290), this 200 by 100 window
    // would then jump to (260, 240).
    ShowWindow(later.get(), SW_SHOW);
    SetActiveWindow(later.get());
    PumpMessages();
    ExpectOrigin(WindowRect(later.get()), {700, 500}, "later window origin");
}

TEST_F(SystemHelpers, ErrorBoxesHaveTheProgramCaptionAndTheirTexts) {
    unique_hwnd main = MakeWindow(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {200, 100, 800, 500});
    // The two possible owners have different centres, (500, 300) and (300, 300), so a box placed
    // over the wrong one is off by 200 pixels.
    unique_hwnd other = MakeWindow(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 200, 500, 400});
    ASSERT_TRUE(main && other);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // owner is passed in.
        void (*show)(HWND owner);
        HWND expectedOwner;
        const wchar_t* expectedText;
    };
    const Case cases[] = {
        {"error box", [](HWND owner) { ShowErrorBox(owner, L"Something failed."); }, other.get(), L"Something failed."},
        {"invalid folder", [](HWND owner) { ShowInvalidFolderBox(owner, L"C:\\no\\such"); }, main.get(),
         L"Invalid directory:\r\n\r\nC:\\no\\such"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartProbe(IDOK);
        c.show(c.expectedOwner);
        ASSERT_TRUE(g_probe.dialog);
        EXPECT_EQ(L"Vistrel", g_probe.caption);
        EXPECT_EQ(c.expectedText, g_probe.text);
        EXPECT_EQ(c.expectedOwner, g_probe.owner);
        EXPECT_EQ(1, g_probe.modalDepth);
        ExpectOrigin(g_probe.rect, CentredOrigin(g_probe.rect, WindowRect(c.expectedOwner)), "box origin");
    }
    EXPECT_EQ(0, g_process.modalDepth);
}

TEST_F(SystemHelpers, CenterWindowUsesTheReferenceOnlyWhenItIsShown) {
    unique_hwnd reference = MakeWindow(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {101, 51, 402, 352});
    unique_hwnd window = MakeWindow(0, WS_POPUP, {0, 0, 101, 61});
    ASSERT_TRUE(reference && window);
    CenterWindow(window.get(), reference.get());
    // The reference's edges add up to 503 and 403, whose halves are 251 and 201. The window is 101
    // by 61, so 50 and 30 come off, which puts it at (201, 171).
    ExpectOrigin(WindowRect(window.get()), {251 - 50, 201 - 30}, "over a visible reference");

    // A minimised window still counts as visible for IsWindowVisible, so this case needs its own
    // check. Centring over its parked position would put the window in the wrong place.
    ShowWindow(reference.get(), SW_MINIMIZE);
    PumpMessages();
    ASSERT_TRUE(IsIconic(reference.get()));
    CenterWindow(window.get(), reference.get());
    ExpectOrigin(WindowRect(window.get()), CentredOrigin(WindowRect(window.get()), PrimaryScreen()),
                 "over a minimised reference");
    CenterWindow(window.get(), nullptr);
    ExpectOrigin(WindowRect(window.get()), CentredOrigin(WindowRect(window.get()), PrimaryScreen()),
                 "without a reference");
}

// --- Foreground --------------------------------------------------------------------------

std::wstring BuildFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // Keeps the last backslash, so a file name can be appended directly: C:\T\a.exe becomes C:\T\.
    folder.resize(folder.find_last_of(L'\\') + 1);
    return folder;
}

TEST_F(SystemHelpers, ForceForegroundBringsAnotherProcessWindowToTheFront) {
    // The process id keeps the search by title from finding the fixture of another test run.
    const std::wstring title = L"Vistrel helpers fixture " + std::to_wstring(GetCurrentProcessId());
    std::wstring commandLine = L"\"" + BuildFolder() + L"fixture_window.exe\" 40 40 160 90 3366CC \"" + title + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant. The quotes keep a folder with blanks, and the title, together as one argument
    // each.
    ASSERT_TRUE(CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                               &startup, &process))
        << "fixture_window.exe beside the test program";
    unique_handle processHandle(process.hProcess);
    unique_handle threadHandle(process.hThread);
    HWND fixture = nullptr;
    // Declared after the handle owners, so it runs before they close the process handle. A fixture
    // that showed its window is asked to close and has five seconds; one without a window cannot
    // be asked and is ended at once.
    ScopeExit endFixture([&] {
        if (fixture) PostMessageW(fixture, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process.hProcess, fixture ? 5000 : 0) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 1);
        }
    });
    // The condition also stores the handle it finds, which the clean-up above reads by reference.
    PumpUntil([&] { return (fixture = FindWindowW(L"VistrelTestFixture", title.c_str())) != nullptr; }, 10000);
    ASSERT_TRUE(fixture) << "the fixture's window did not appear";

    unique_hwnd own = MakeWindow(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {300, 300, 700, 600});
    ASSERT_TRUE(own);
    // Puts the test's own window in front first, since the fixture may have come up there by
    // itself and the call would then have nothing to prove.
    SetForegroundWindow(own.get());
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == own.get(); }, 2000));

    EXPECT_TRUE(ForceForeground(fixture, false));
    // Another process takes part in the change of foreground, so it may show only after the call
    // has returned.
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == fixture; }, 2000))
        << "foreground is " << GetForegroundWindow() << ", the fixture " << fixture;
}

TEST_F(SystemHelpers, ForceForegroundRestoresAMinimisedWindowOnlyWhenAsked) {
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restore" : "keep minimised");
        unique_hwnd window = MakeWindow(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {300, 300, 700, 600});
        ASSERT_TRUE(window);
        ShowWindow(window.get(), SW_MINIMIZE);
        PumpMessages();
        ASSERT_TRUE(IsIconic(window.get()));
        ForceForeground(window.get(), restore);
        // The wait has two uses. When a restore is asked for, it allows up to two seconds for it
        // to happen; otherwise it watches for 200 ms so that an unwanted restore has time to show.
        PumpUntil([&] { return !IsIconic(window.get()); }, restore ? 2000 : 200);
        EXPECT_EQ(!restore, IsIconic(window.get()) != FALSE);
    }
}

// Shared between the test and the hung thread. The thread writes the window before it sets ready,
// and the test reads it only after waiting for ready, so no lock is needed.
struct HungThread {
    HANDLE ready = nullptr;
    HANDLE release = nullptr;
    HWND window = nullptr;
};

// Makes a window, then stops pumping messages until released.
DWORD WINAPI RunHungThread(void* parameter) {
    auto* hung = static_cast<HungThread*>(parameter);
    // Created on this thread because a window's messages go to the thread that made it: once that
    // thread waits below, nobody answers them.
    hung->window = CreateWindowExW(0, kTestWindowClass, L"Hung", WS_POPUP, 10, 10, 50, 50, nullptr,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    SetEvent(hung->ready);
    WaitForSingleObject(hung->release, INFINITE);
    // Only the thread that created a window can destroy it, so this cannot be left to the test.
    DestroyWindow(hung->window);
    return 0;
}

TEST_F(SystemHelpers, ForceForegroundGivesUpOnAHungWindowQuickly) {
    EXPECT_FALSE(ForceForeground(nullptr, false));
    HungThread hung;
    unique_handle ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    unique_handle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    hung.ready = ready.get();
    hung.release = release.get();
    unique_handle thread(CreateThread(nullptr, 0, RunHungThread, &hung, 0, nullptr));
    ASSERT_TRUE(thread);
    // Runs before the handles and the shared struct go away, also when an assertion leaves the
    // test early. The thread still uses them until it has been released and has ended.
    ScopeExit releaseThread([&] {
        SetEvent(release.get());
        WaitForSingleObject(thread.get(), 5000);
    });
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready.get(), 5000));
    ASSERT_TRUE(hung.window);

    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(ForceForeground(hung.window, false));
    // The thread stays stuck until the test ends, so a helper that waited for an answer without a
    // limit would never return. The bound covers the whole call.
    EXPECT_LT(GetTickCount64() - start, 750u) << "milliseconds spent on the hung window";
}

// Walks down the z-order from the window just below upper. It gives false when lower is higher up,
// and also when both are the same window.
bool IsAbove(HWND upper, HWND lower) {
    for (HWND window = GetWindow(upper, GW_HWNDNEXT); window; window = GetWindow(window, GW_HWNDNEXT)) {
        if (window == lower) return true;
    }
    return false;
}

// Each case: a window with the tool-window test's styles is made on top of an ordinary
// window; the walk must pick the candidate or pass over it to the ordinary one.
TEST_F(SystemHelpers, TopmostApplicationWindowSkipsToolWindows) {
    enum Owner { None, ToolOwner, PlainOwner };
    struct Case {
        const char* name;
        DWORD exStyle;
        Owner owner;
        bool visible;
        bool isMainWindow;
        // False means that the walk has to go on to the ordinary window beneath, not that it finds
        // nothing.
        bool picked;
    };
    // The rows fix how the styles combine. The app-window style makes a tool window, or a window
    // owned by one, count as an application window. The control-parent style does so only for the
    // owned window, not for a tool window that stands alone. A tool window with an ordinary owner
    // counts as well.
    const Case cases[] = {
        {"ordinary window", 0, None, true, false, true},
        {"hidden window", 0, None, false, false, false},
        {"the main window", 0, None, true, true, false},
        {"tool window", WS_EX_TOOLWINDOW, None, true, false, false},
        {"tool window with app-window style", WS_EX_TOOLWINDOW | WS_EX_APPWINDOW, None, true, false, true},
        {"tool window, control parent", WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT, None, true, false, false},
        {"owned by a tool window", 0, ToolOwner, true, false, false},
        {"owned by a tool window, control parent", WS_EX_CONTROLPARENT, ToolOwner, true, false, true},
        {"owned by a tool window, app-window style", WS_EX_APPWINDOW, ToolOwner, true, false, true},
        {"tool window owned by an ordinary window", WS_EX_TOOLWINDOW, PlainOwner, true, false, true},
    };
    // Top-most, so that nothing of another process comes between the test's windows.
    unique_hwnd ordinary = MakeWindow(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
    ASSERT_TRUE(ordinary);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the candidate, so the candidate is destroyed first; destroying an owner
        // takes its owned windows with it. The owners are never shown, which keeps them from being
        // picked themselves.
        unique_hwnd owner;
        if (c.owner == ToolOwner) owner = MakeWindow(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WS_POPUP, {0, 0, 50, 50});
        if (c.owner == PlainOwner) owner = MakeWindow(WS_EX_TOPMOST, WS_POPUP, {0, 0, 50, 50});
        unique_hwnd candidate = MakeWindow(WS_EX_TOPMOST | c.exStyle, WS_POPUP | (c.visible ? WS_VISIBLE : 0),
                                           {20, 20, 220, 120}, owner.get());
        ASSERT_TRUE(candidate);
        // HWND_TOP puts it first among the top-most windows, above the ordinary one. It is not
        // activated, so the foreground is left for the walk to change.
        SetWindowPos(candidate.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        const HWND excluded = c.isMainWindow ? candidate.get() : nullptr;
        // A focus event of the display that arrives late (the earlier tests' windows) can
        // activate the ordinary window and so raise it again: the candidate goes back on top
        // until the order holds.
        ASSERT_TRUE(PumpUntil(
            [&] {
                if (IsAbove(candidate.get(), ordinary.get())) return true;
                SetWindowPos(candidate.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                return false;
            },
            2000));

        const HWND picked = FocusTopmostApplicationWindow(excluded);
        const HWND expected = c.picked ? candidate.get() : ordinary.get();
        EXPECT_EQ(expected, picked) << "candidate " << candidate.get() << ", ordinary " << ordinary.get();
        // Read at once: the test's own windows change the foreground synchronously, and later
        // focus events of the display must not count.
        EXPECT_EQ(expected, GetForegroundWindow()) << "given the foreground";
    }
}

// --- Folder picker and open dialog -------------------------------------------------------

// The Windows folder: not the browser's default location, and shallow enough for Wine's
// browser, which loses a selection deep below the user profile.
std::wstring WindowsFolder() {
    wchar_t folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    return folder;
}

// The picker starts in the Windows folder, named in capitals: on OK the shell's own spelling
// comes back, on Cancel the path is left as it was.
TEST_F(SystemHelpers, FolderPickerStartsAtThePathAndReturnsTheChoice) {
    const std::wstring folder = WindowsFolder();
    std::wstring capitals = folder;
    CharUpperBuffW(&capitals[0], static_cast<DWORD>(capitals.size()));
    // With a folder already spelled in capitals the two cases would expect the same text, and the
    // test could not tell a returned path from an untouched one.
    ASSERT_NE(folder, capitals);
    unique_hwnd owner = MakeWindow(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 60, 1040, 860});
    ASSERT_TRUE(owner);
    struct Case {
        const char* name;
        int button;
        bool result;
        // A reference to one of the two strings above, both of which outlive the table.
        const std::wstring& path;
    };
    const Case cases[] = {{"OK", IDOK, true, folder}, {"Cancel", IDCANCEL, false, capitals}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, since a successful pick overwrites it.
        std::wstring path = capitals;
        StartProbe(c.button);
        const bool result = BrowseForFolder(owner.get(), L"Pick a folder", path);
        ASSERT_TRUE(g_probe.dialog) << "the folder browser was not found";
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.path, path);
        EXPECT_EQ(1, g_probe.modalDepth);
        EXPECT_EQ(0, g_process.modalDepth);
        ExpectOrigin(g_probe.rect, CentredOrigin(g_probe.rect, WindowRect(owner.get())), "browser origin");
    }
}

TEST_F(SystemHelpers, OpenDialogHookCentresTheDialogAndBringsItToTheFront) {
    unique_hwnd owner = MakeWindow(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {30, 50, 1130, 950});
    ASSERT_TRUE(owner);
    wchar_t file[MAX_PATH] = {};
    OPENFILENAMEW open = {};
    open.lStructSize = sizeof(open);
    open.hwndOwner = owner.get();
    // Pairs of name and pattern, each ended by a null. The list needs one more null at its end,
    // which the literal's own terminator supplies.
    open.lpstrFilter = L"All files\0*.*\0";
    open.lpstrFile = file;
    open.nMaxFile = MAX_PATH;
    // The hook procedure is ignored unless OFN_ENABLEHOOK is set. With OFN_EXPLORER it is given a
    // child of the dialog and not the dialog itself.
    open.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_FILEMUSTEXIST;
    open.lpfnHook = OpenDialogHookProc;
    StartProbe(IDCANCEL);
    EXPECT_FALSE(GetOpenFileNameW(&open));
    // GetOpenFileNameW returns FALSE for a cancel and for a failure alike; only a zero here shows
    // that the dialog really ran and was cancelled.
    EXPECT_EQ(0u, CommDlgExtendedError());
    ASSERT_TRUE(g_probe.dialog) << "the open dialog was not found";
    EXPECT_EQ(g_probe.dialog, g_probe.foreground);
    ExpectOrigin(g_probe.rect, CentredOrigin(g_probe.rect, WindowRect(owner.get())), "dialog origin");
}

// --- Visual styles and composition -------------------------------------------------------

TEST_F(SystemHelpers, VisualStylesLoadWithTheirHandlesAndReopenOnThemeChange) {
    unique_hwnd window = MakeWindow(0, WS_OVERLAPPEDWINDOW, {0, 0, 300, 200});
    ASSERT_TRUE(window);
    // The loaded styles are global and may be left over from an earlier test, so each of these
    // tests starts from the unloaded state.
    UnloadVisualStyles();
    ASSERT_TRUE(LoadVisualStyles(window.get())) << "Wine has a visual style active";
    // A reference, so the checks after each later call see the current state and not a copy from
    // this point.
    const VisualStyles& styles = g_visualStyles;
    EXPECT_TRUE(styles.library);
    EXPECT_TRUE(styles.button);
    EXPECT_TRUE(styles.toolbar);
    EXPECT_TRUE(styles.scrollBar);
    EXPECT_TRUE(styles.menu) << "opened at Vista level";
    EXPECT_TRUE(styles.OpenThemeData && styles.CloseThemeData && styles.IsThemeBackgroundPartiallyTransparent &&
                styles.DrawThemeParentBackground && styles.DrawThemeBackground &&
                styles.GetThemeBackgroundContentRect && styles.DrawThemeText && styles.EnableThemeDialogTexture);
    EXPECT_TRUE(IsVisualStyleActive());

    WNDCLASSEXW button = {};
    button.cbSize = sizeof(button);
    ASSERT_TRUE(GetClassInfoExW(nullptr, L"Button", &button));
    // The stored procedure must be that of the system's Button class, so buttons can still be
    // drawn and handled when no theme is available.
    EXPECT_EQ(reinterpret_cast<void*>(button.lpfnWndProc), reinterpret_cast<void*>(styles.standardButtonProc));

    // Copied by value, since the member behind the reference may change during the call below.
    const HMODULE library = styles.library;
    ThemeChanged(window.get());
    EXPECT_EQ(library, styles.library) << "a theme change keeps the loaded library";
    EXPECT_TRUE(styles.button && styles.toolbar && styles.scrollBar);
    // The reopened handles draw.
    unique_hdc dc(CreateCompatibleDC(nullptr));
    unique_hbitmap bitmap(CreateBitmap(60, 24, 1, 32, nullptr));
    SelectGuard select(dc.get(), bitmap.get());
    RECT rect = {0, 0, 60, 24};
    // Being non-null does not prove that a reopened handle works, so one is used to draw a normal
    // push button into the 60 by 24 bitmap.
    EXPECT_EQ(S_OK, styles.DrawThemeBackground(styles.button, dc.get(), BP_PUSHBUTTON, PBS_NORMAL, &rect, nullptr));

    UnloadVisualStyles();
    EXPECT_FALSE(styles.library || styles.button || styles.toolbar || styles.scrollBar || styles.menu);
    EXPECT_FALSE(styles.OpenThemeData || styles.DrawThemeBackground || styles.EnableThemeDialogTexture);
    EXPECT_TRUE(styles.standardButtonProc) << "the fall-back procedure outlives the library";
    EXPECT_FALSE(IsVisualStyleActive());
    EnableTabPageTexture(window.get());  // harmless without the library

    // A theme change while nothing is loaded loads the library again.
    ThemeChanged(window.get());
    EXPECT_TRUE(styles.library && styles.button);

    g_process.osLevel = OsLevelBit::Xp;
    // The menu handle from the Vista-level load would otherwise still be there; after unloading,
    // the next load has to decide by the lowered level.
    UnloadVisualStyles();
    EXPECT_TRUE(LoadVisualStyles(window.get()));
    EXPECT_FALSE(styles.menu) << "no \"Menu\" handle before Vista";
}

using SetWindowThemeFn = HRESULT(WINAPI*)(HWND, const wchar_t*, const wchar_t*);

// A window whose theme class list names no class gets no theme handles: it stands in for a
// switch to the classic look, without touching the session's setting.
TEST_F(SystemHelpers, VisualStylesFollowASwitchToTheClassicLookAndBack) {
    unique_hwnd window = MakeWindow(0, WS_OVERLAPPEDWINDOW, {0, 0, 300, 200});
    ASSERT_TRUE(window);
    UnloadVisualStyles();
    ASSERT_TRUE(LoadVisualStyles(window.get()));
    const auto setWindowTheme = dyn::LookUp<SetWindowThemeFn>(g_visualStyles.library, "SetWindowTheme");
    ASSERT_TRUE(setWindowTheme);

    setWindowTheme(window.get(), L" ", L" ");
    ThemeChanged(window.get());
    EXPECT_TRUE(g_visualStyles.library) << "a theme change keeps the library";
    // The library stays but all its handles are gone, so code that draws has to test the handle it
    // needs and not just the library.
    EXPECT_FALSE(g_visualStyles.button || g_visualStyles.toolbar || g_visualStyles.scrollBar || g_visualStyles.menu);

    UnloadVisualStyles();
    // Unlike the theme change above, a fresh load that gets no button handle reports failure and
    // leaves neither the library nor its functions behind.
    EXPECT_FALSE(LoadVisualStyles(window.get())) << "without a \"Button\" handle nothing stays loaded";
    EXPECT_FALSE(g_visualStyles.library || g_visualStyles.OpenThemeData || g_visualStyles.DrawThemeText ||
                 g_visualStyles.button || g_visualStyles.toolbar);

    // Back to the styled look: the theme change finds the library unloaded and loads it.
    setWindowTheme(window.get(), nullptr, nullptr);
    ThemeChanged(window.get());
    EXPECT_TRUE(g_visualStyles.library && g_visualStyles.button && g_visualStyles.toolbar);
}

TEST_F(SystemHelpers, CompositionIsOffUnderWineAndBeforeVista) {
    g_process.osLevel = OsLevelBit::Xp;
    EXPECT_FALSE(IsCompositionEnabled());
    // Adds the newer levels to the XP bit instead of replacing it: the level is a set of flags in
    // which a newer system also carries the older ones.
    g_process.osLevel |= OsLevelBit::Vista | OsLevelBit::Win7;
    EXPECT_FALSE(IsCompositionEnabled());
    EXPECT_TRUE(dyn::DwmIsCompositionEnabled) << "dwmapi is looked up at Vista level";
    EXPECT_FALSE(IsCompositionEnabled()) << "and asked again";
}

}  // namespace
