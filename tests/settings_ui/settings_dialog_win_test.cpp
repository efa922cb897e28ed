// The settings dialog's frame, run modally as the program runs it, around stand-in pages that
// record what the frame asks of them: the page tree, the page shown for a stored ConfigPage,
// page switching, Apply's enabling and what OK, Apply and Cancel write, the texts, and the
// process-wide handles. The program's own pages are checked only for where they sit.
#include "settings_ui/settings_dialog_win.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "base/process.h"
#include "base/window_messages.h"
#include "resources/settings_dialog_ids.h"
#include "settings/language.h"
#include "settings_ui/settings_pages_win.h"

namespace {

const char* const kPageNames[kSettingsPageCount] = {"General", "Capture",   "Effects", "Shadow", "Reflection", "Contour",
                                                    "Rotate",  "Watermark", "Resize",  "Saving", "Hotkeys"};

// Makes wide text comparable and printable as a plain string; a character from 128 up becomes a
// question mark, so use it only where the expected text is ASCII.
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// --- Stand-in pages -------------------------------------------------------------------------

// What the frame asked of the pages, in order ("create 0", "fill 0", "read 3", "texts 5").
std::vector<std::string> g_events;
// The page the factory fails to make (-1: none).
int g_failingPage = -1;

void Record(const char* what, int page) { g_events.push_back(std::string(what) + " " + std::to_string(page)); }

// Reads the index that WM_INITDIALOG stored in the page window; before that message the slot holds
// 0, which would look like General.
int IndexOf(HWND page) { return static_cast<int>(GetWindowLongPtrW(page, DWLP_USER)); }

// Each stand-in writes a bit of its own page into the record, so that a test sees the
// frame's clearing happen before the pages write.
void WriteBack(int index, SettingsPageContext& context) {
    Settings& settings = *context.settings;
    switch (index) {
    case SettingsPage::General:
        settings.Flags |= FlagsBit::TrayIcon;
        *context.chosenLanguage = L"Picked";
        break;
    case SettingsPage::Effects: settings.Defaults |= DefaultsBit::RememberEffects; break;
    case SettingsPage::Shadow: settings.ShDistance = 42; break;
    case SettingsPage::Watermark: settings.StFlags |= StFlagsBit::RowBottom; break;
    case SettingsPage::Hotkeys: settings.Flags |= FlagsBit::HotkeysEnabled; break;
    default: break;
    }
}

// Plays a page towards the frame: it enters itself in g_settingsWindows when created, logs each
// request in g_events, and takes itself out again when destroyed. The lParam is the page index at
// WM_INITDIALOG but a SettingsPageContext pointer for filling and reading back.
INT_PTR CALLBACK StandInPageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const int index = static_cast<int>(lParam);
        // Has to come first among the page's messages that matter here, since the later ones find
        // their index only through this slot.
        SetWindowLongPtrW(page, DWLP_USER, index);
        g_settingsWindows.pages[index] = page;
        Record("create", index);
        // FALSE tells the dialog manager not to move the focus into the page while it is being
        // created.
        return FALSE;
    }
    case kFillPage: {
        const auto* context = reinterpret_cast<const SettingsPageContext*>(lParam);
        // An incomplete context is logged under another name instead of being used, so the
        // comparison of the whole event list fails and shows which page got it.
        Record(context && context->settings && context->chosenLanguage ? "fill" : "fill-without-context", IndexOf(page));
        return TRUE;
    }
    case kReadBackPage:
        Record("read", IndexOf(page));
        WriteBack(IndexOf(page), *reinterpret_cast<SettingsPageContext*>(lParam));
        return TRUE;
    case kReloadTexts: Record("texts", IndexOf(page)); return TRUE;
    // Without this the table would keep a dead handle after the dialog closes, and the check for
    // empty entries at the end of the opening test would fail.
    case WM_DESTROY: g_settingsWindows.pages[IndexOf(page)] = nullptr; return FALSE;
    default: return FALSE;
    }
}

// A frameless child dialog of page size, built in memory.
HWND CreateStandInPage(HWND dialog, int index) {
    if (index == g_failingPage) return nullptr;
    // A dialog template in memory must start on a DWORD boundary, and three WORDs follow its
    // header directly. Left at zero they mean no menu, the standard dialog class and no title; the
    // header's item count is zero too, so no controls follow.
    struct alignas(4) Template {
        DLGTEMPLATE header;
        WORD menu, windowClass, title;
    } page = {};
    page.header.style = DS_CONTROL | WS_CHILD;
    // Lets Tab navigation descend into the page instead of treating it as one control.
    page.header.dwExtendedStyle = WS_EX_CONTROLPARENT;
    page.header.cx = 270;
    page.header.cy = 210;
    // WM_INITDIALOG runs inside this call with the index as its lParam, so the page is registered
    // and "create" is logged before the frame gets the handle.
    return CreateDialogIndirectParamW(ProgramModule(), &page.header, dialog, StandInPageProc, index);
}

std::vector<std::string> Events(const char* what, std::initializer_list<int> pages) {
    std::vector<std::string> events;
    for (int page : pages) events.push_back(std::string(what) + " " + std::to_string(page));
    return events;
}
std::vector<std::string> AllPages(const char* what) { return Events(what, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}); }

std::vector<std::string> EventsOf(const char* what) {
    std::vector<std::string> found;
    // The space after the word belongs to the prefix: "fill " matches "fill 3" but not
    // "fill-without-context 3".
    const std::string prefix = std::string(what) + " ";
    for (const std::string& event : g_events) {
        if (event.rfind(prefix, 0) == 0) found.push_back(event);
    }
    return found;
}

// --- Running the modal dialog -----------------------------------------------------------------

// The steps a test takes inside the dialog's own message loop, once the dialog is up; they
// must close it. A watchdog closes it anyway after a while, so a failing test cannot hang.
// Most scripts start as soon as the dialog exists: showing a window and hiding it again costs
// about two seconds each on a screen without a window manager.
std::function<void(HWND)> g_script;
bool g_scriptRan = false;
bool g_scriptWaitsUntilShown = false;

// Called every 10 ms by whatever message loop runs on this thread, which is the dialog's own once
// it is up. Until the dialog has entered itself in g_settingsWindows, and is visible if the test
// asks for that, a call does nothing and the next tick tries again.
void CALLBACK RunScript(HWND, UINT, UINT_PTR timer, DWORD) {
    if (g_scriptRan || !g_settingsWindows.dialog) return;
    if (g_scriptWaitsUntilShown && !IsWindowVisible(g_settingsWindows.dialog)) return;
    // Set before the script runs: a script may pump messages itself, and a timer message already
    // queued would otherwise start it a second time.
    g_scriptRan = true;
    KillTimer(nullptr, timer);
    g_script(g_settingsWindows.dialog);
}

// Ends the dialog with 99, a result that neither OK (1) nor Cancel (0) gives, so a test that
// checks the result sees that its script did not close the dialog.
void CALLBACK Watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (g_settingsWindows.dialog) EndDialog(g_settingsWindows.dialog, 99);
}

// Messages for a while, as the modal loop would handle them.
void Pump(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms.
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
}

// Sent, not posted, so the dialog has handled the click by the time this returns and a test can
// look at the outcome in its next line.
void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

HWND Tree(HWND dialog) { return GetDlgItem(dialog, IDC_SETTINGS_TREE); }

// Returns null where the relation leads nowhere, which is what ends the loops over siblings. For
// the root and the selected item the starting item is not used, so callers pass null.
HTREEITEM NextItem(HWND tree, UINT relation, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// A copy of what the tests compare, taken while the tree exists, since item handles mean nothing
// once the dialog is gone. The page is the item's parameter, which holds the page index.
struct TreeItem {
    std::string text;
    LPARAM page = -1;
    UINT state = 0;
};

TreeItem ItemOf(HWND tree, HTREEITEM handle) {
    wchar_t text[128] = {};
    TVITEMW item = {};
    item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    item.stateMask = TVIS_EXPANDED | TVIS_SELECTED;
    item.hItem = handle;
    // The tree copies the text into this buffer, so it must be given together with its size;
    // longer text is cut.
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return {Narrow(text), item.lParam, item.state};
}

// The item of a page, found by its parameter anywhere in the tree.
HTREEITEM FindItem(HWND tree, int page, HTREEITEM from = nullptr) {
    // Depth first: the item, then its children, then its next sibling. For page 4 the search
    // passes General, Capture and Effects, goes down to Shadow and finds Reflection next to it.
    for (HTREEITEM item = from ? from : NextItem(tree, TVGN_ROOT, nullptr); item; item = NextItem(tree, TVGN_NEXT, item)) {
        if (ItemOf(tree, item).page == page) return item;
        if (HTREEITEM child = NextItem(tree, TVGN_CHILD, item)) {
            // A branch without the page must not end the search, because later siblings such as
            // Saving and Hotkeys come after the children of Effects.
            if (HTREEITEM found = FindItem(tree, page, child)) return found;
        }
    }
    return nullptr;
}

int SelectedPage(HWND dialog) {
    const HWND tree = Tree(dialog);
    const HTREEITEM selected = NextItem(tree, TVGN_CARET, nullptr);
    // With nothing selected the answer is -1, which is no page index.
    return selected ? static_cast<int>(ItemOf(tree, selected).page) : -1;
}

void SelectPage(HWND dialog, int page) {
    // The tree notifies its parent of the new selection during this call, so the page switch is
    // complete when it returns. The tests read VisiblePages straight afterwards and depend on
    // that.
    SendMessageW(Tree(dialog), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FindItem(Tree(dialog), page)));
}

// The pages shown, by index (shown within the dialog, which itself may not be on the screen yet).
std::vector<int> VisiblePages() {
    std::vector<int> visible;
    for (size_t page = 0; page < kSettingsPageCount; ++page) {
        // Looks at the page's own style bit because IsWindowVisible is also false while the parent
        // is hidden, and most scripts run before the dialog is shown. An absent page has a null
        // entry and is skipped.
        if (g_settingsWindows.pages[page] && (GetWindowLongW(g_settingsWindows.pages[page], GWL_STYLE) & WS_VISIBLE)) {
            visible.push_back(static_cast<int>(page));
        }
    }
    return visible;
}

bool ApplyEnabled(HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, IDC_SETTINGS_APPLY)) != FALSE; }

// What the Apply step of the program saw of the record when it ran.
struct ApplyRecord {
    // May stay null when a test wants only the number of runs.
    const Settings* settings = nullptr;
    int runs = 0;
    int32_t shDistanceSeen = 0;
};

void RecordApply(void* context) {
    auto* record = static_cast<ApplyRecord*>(context);
    ++record->runs;
    // Copied at the moment of the call: the value shows whether the pages had been read back
    // before the step ran, which the record alone could not tell afterwards.
    if (record->settings) record->shDistanceSeen = record->settings->ShDistance;
}

class SettingsDialogFrame : public ::testing::Test {
protected:
    // One visible owner for the whole suite: a window shown and hidden again costs about two
    // seconds on a screen without a window manager.
    static void SetUpTestSuite() {
        g_process.module = GetModuleHandleW(nullptr);
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = g_process.module;
        windowClass.lpszClassName = L"SettingsDialogOwner";
        RegisterClassW(&windowClass);
        // The position and size are repeated as numbers in the centring check of the opening test;
        // change both together.
        owner_ = CreateWindowExW(0, L"SettingsDialogOwner", L"owner", WS_POPUP | WS_VISIBLE, 200, 150, 800, 600,
                                 nullptr, nullptr, g_process.module, nullptr);
    }
    static void TearDownTestSuite() {
        if (owner_) DestroyWindow(owner_);
        owner_ = nullptr;
    }
    void SetUp() override {
        // Without an owner the later steps make no sense, and a failed assertion here keeps the
        // test body from running.
        ASSERT_TRUE(owner_);
        ASSERT_TRUE(LoadLanguage(L"", nullptr));
        // These are globals and outlive the fixture, so events or a failing page left by one test
        // would otherwise reach the next.
        g_events.clear();
        g_failingPage = -1;
    }

    // Sets up the script and both timers, then blocks in the modal dialog until the script or the
    // watchdog closes it, and returns the dialog's result. Since the script runs within this call,
    // it may capture the test's locals by reference.
    int Run(const std::function<void(HWND)>& script, SettingsPageFactory pages = CreateStandInPage,
            SettingsApplyStep apply = {}, bool waitUntilShown = false) {
        g_script = script;
        g_scriptRan = false;
        g_scriptWaitsUntilShown = waitUntilShown;
        // A timer without a window gets its id from the system; RunScript receives that id and
        // kills the timer itself, so it is not kept here.
        SetTimer(nullptr, 0, 10, RunScript);
        const UINT_PTR watchdog = SetTimer(nullptr, 0, 20000, Watchdog);
        const int result = RunSettingsDialog(owner_, settings_, language_, apply, pages);
        // If the watchdog has already fired it has killed its own timer, and this call merely
        // fails.
        KillTimer(nullptr, watchdog);
        EXPECT_TRUE(g_scriptRan) << "the dialog never came up";
        return result;
    }

    static HWND owner_;
    Settings settings_;
    std::wstring language_ = L"Loaded";
};
HWND SettingsDialogFrame::owner_ = nullptr;

TEST_F(SettingsDialogFrame, OpensWithTheTreeThePagesAndApplyDisabled) {
    const int depthBefore = g_process.modalDepth;
    settings_.ConfigPage = 0;
    std::vector<TreeItem> top, children;
    int count = 0, itemHeight = 0, depth = 0;
    // Most of these start with the value the test does not expect, so a script that never ran
    // cannot pass. pagesFollowTree starts true because the loop below combines its results with
    // it.
    bool applyEnabled = true, areaVisible = true, focusOnTree = false, pagesFollowTree = true;
    std::wstring title, ok, cancel, apply;
    std::vector<int> visible;
    std::vector<HWND> parents;
    std::vector<int> ids;
    std::vector<POINT> corners;
    POINT area = {};
    RECT dialogRect = {};
    HWND dialogSeen = nullptr;
    // Waits until the dialog is visible, unlike the other scripts, because it looks at the real
    // focus and at the dialog's place on the screen.
    const int result = Run([&](HWND dialog) {
        dialogSeen = dialog;
        depth = g_process.modalDepth;
        const HWND tree = Tree(dialog);
        count = static_cast<int>(SendMessageW(tree, TVM_GETCOUNT, 0, 0));
        itemHeight = static_cast<int>(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0));
        for (HTREEITEM item = NextItem(tree, TVGN_ROOT, nullptr); item; item = NextItem(tree, TVGN_NEXT, item)) {
            top.push_back(ItemOf(tree, item));
            for (HTREEITEM child = NextItem(tree, TVGN_CHILD, item); child; child = NextItem(tree, TVGN_NEXT, child)) {
                children.push_back(ItemOf(tree, child));
            }
        }
        title = TextOf(dialog);
        ok = TextOf(GetDlgItem(dialog, IDC_SETTINGS_OK));
        cancel = TextOf(GetDlgItem(dialog, IDC_SETTINGS_CANCEL));
        apply = TextOf(GetDlgItem(dialog, IDC_SETTINGS_APPLY));
        applyEnabled = ApplyEnabled(dialog);
        const HWND placeholder = GetDlgItem(dialog, IDC_SETTINGS_PAGE_AREA);
        areaVisible = (GetWindowLongW(placeholder, GWL_STYLE) & WS_VISIBLE) != 0;
        RECT areaRect = {};
        GetWindowRect(placeholder, &areaRect);
        area = {areaRect.left, areaRect.top};
        for (HWND page : g_settingsWindows.pages) {
            // Screen coordinates, the same as for the placeholder above, so the corners compare
            // without any conversion.
            RECT rect = {};
            GetWindowRect(page, &rect);
            corners.push_back({rect.left, rect.top});
            parents.push_back(GetParent(page));
            ids.push_back(GetDlgCtrlID(page));
        }
        visible = VisiblePages();
        // Tab goes from the tree into the page shown, then on to the buttons.
        HWND previous = tree;
        for (HWND page : g_settingsWindows.pages) {
            // Tab order among siblings is their window order, so the chain must run from the tree
            // to page 0, from there to page 1, and so on to page 10 with nothing in between.
            pagesFollowTree = pagesFollowTree && GetWindow(previous, GW_HWNDNEXT) == page;
            previous = page;
        }
        GetWindowRect(dialog, &dialogRect);
        // Lets messages still waiting after the opening be handled before the focus is read.
        Pump(300);
        focusOnTree = GetFocus() == tree;
        Click(dialog, IDC_SETTINGS_CANCEL);
    }, CreateStandInPage, {}, true);
    EXPECT_EQ(0, result);
    EXPECT_EQ(depthBefore + 1, depth) << "counted as modal while open";
    EXPECT_EQ(depthBefore, g_process.modalDepth);

    // The count includes nested items: 5 at the top and 6 under Effects.
    EXPECT_EQ(11, count);
    EXPECT_EQ(22, itemHeight);
    // An assertion that stops the test, since the lines below index into the list, top[2] among
    // them.
    ASSERT_EQ(5u, top.size());
    const int topPages[] = {0, 1, 2, 9, 10};
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(kPageNames[topPages[i]], top[i].text);
        EXPECT_EQ(topPages[i], top[i].page);
    }
    EXPECT_TRUE(top[2].state & TVIS_EXPANDED) << "Effects is shown expanded";
    ASSERT_EQ(6u, children.size()) << "the effect pages hang under Effects";
    for (size_t i = 0; i < children.size(); ++i) {
        // The children start at page 3: the first is Shadow, and the sixth, with i at 5, is Resize
        // at page 8.
        EXPECT_EQ(kPageNames[3 + i], children[i].text);
        EXPECT_EQ(static_cast<LPARAM>(3 + i), children[i].page);
    }
    EXPECT_TRUE(title == L"Vistrel Settings");
    EXPECT_TRUE(ok == L"OK");
    EXPECT_TRUE(cancel == L"Cancel");
    EXPECT_TRUE(apply == L"&Apply");
    EXPECT_FALSE(applyEnabled);
    EXPECT_FALSE(areaVisible) << "the page area is only a place";
    EXPECT_TRUE(focusOnTree) << "the tree takes the focus after opening";
    EXPECT_TRUE(pagesFollowTree) << "the pages come right after the tree in the tab order";

    // Created in index order, then filled in index order; the first page shown.
    std::vector<std::string> expected = AllPages("create");
    const std::vector<std::string> fills = AllPages("fill");
    expected.insert(expected.end(), fills.begin(), fills.end());
    EXPECT_EQ(expected, g_events);
    EXPECT_EQ(std::vector<int>{0}, visible);
    for (size_t page = 0; page < kSettingsPageCount; ++page) {
        EXPECT_EQ(dialogSeen, parents[page]) << "page " << page;
        // The template ids run on without a gap in page order, so page 6 must carry
        // IDD_PAGE_GENERAL + 6.
        EXPECT_EQ(IDD_PAGE_GENERAL + static_cast<int>(page), ids[page]) << "page " << page << " found by its template";
        EXPECT_EQ(area.x, corners[page].x) << "page " << page << " at the page area's corner";
        EXPECT_EQ(area.y, corners[page].y) << "page " << page;
    }
    // Centred over the visible owner.
    EXPECT_NEAR(200 + 400, (dialogRect.left + dialogRect.right) / 2, 2);
    // The owner starts at 150 and is 600 high, so its middle is at 450; the tolerance of 2 covers
    // rounding when sizes are odd.
    EXPECT_NEAR(150 + 300, (dialogRect.top + dialogRect.bottom) / 2, 2);

    // Gone with the dialog: later text broadcasts reach nothing.
    EXPECT_EQ(nullptr, g_settingsWindows.dialog);
    for (HWND page : g_settingsWindows.pages) EXPECT_EQ(nullptr, page);
    EXPECT_FALSE(IsWindow(dialogSeen));
    // Emptied first so that only what the broadcast after closing causes would be seen.
    g_events.clear();
    SendReloadTextsToSettingsWindows();
    EXPECT_TRUE(g_events.empty());
}

TEST_F(SettingsDialogFrame, OpensOnTheStoredPageOrOnGeneral) {
    const struct {
        int32_t configPage;
        int shown;
    } cases[] = {{11, 0}, {-5, 0}, {6, 6}, {10, 10}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE("ConfigPage " + std::to_string(c.configPage));
        settings_.ConfigPage = c.configPage;
        // Neither a page nor the -1 that SelectedPage gives for no selection, so a script that did
        // not run is told apart.
        int selected = -2;
        std::vector<int> visible;
        bool effectsExpanded = false;
        Run([&](HWND dialog) {
            selected = SelectedPage(dialog);
            visible = VisiblePages();
            // Selecting a child opens its parent anyway, as with ConfigPage 3 and 6; the cases
            // that open General or Hotkeys show that Effects is expanded without that help.
            effectsExpanded = ItemOf(Tree(dialog), FindItem(Tree(dialog), SettingsPage::Effects)).state & TVIS_EXPANDED;
            Click(dialog, IDC_SETTINGS_CANCEL);
        });
        EXPECT_EQ(c.shown, selected);
        EXPECT_EQ(std::vector<int>{c.shown}, visible);
        EXPECT_TRUE(effectsExpanded);
        // Opening on General does not correct the stored number either: 11 is still 11 after
        // Cancel.
        EXPECT_EQ(c.configPage, settings_.ConfigPage) << "Cancel writes nothing";
    }
}

TEST_F(SettingsDialogFrame, TheTreeShowsOnePageAtATime) {
    std::vector<std::vector<int>> seen;
    Run([&](HWND dialog) {
        // Mixes top-level pages with children of Effects, and ends on General because the key
        // press below moves on from there.
        for (int page : {4, 9, 2, 8, 0}) {
            SelectPage(dialog, page);
            seen.push_back(VisiblePages());
        }
        // Down the tree with the keyboard: from General to Capture.
        SetFocus(Tree(dialog));
        SendMessageW(Tree(dialog), WM_KEYDOWN, VK_DOWN, 0);
        seen.push_back(VisiblePages());
        Click(dialog, IDC_SETTINGS_CANCEL);
    });
    const std::vector<std::vector<int>> expected = {{4}, {9}, {2}, {8}, {0}, {1}};
    EXPECT_EQ(expected, seen);
}

TEST_F(SettingsDialogFrame, ApplyIsEnabledByAPageAndWritesTheRecord) {
    // With every bit set beforehand, a bit the frame fails to clear shows up in the words compared
    // at the end.
    settings_.Flags = 0xFFFFFFFF;
    settings_.Defaults = 0xFFFFFFFF;
    settings_.StFlags = 0xFFFFFFFF;
    settings_.Effects = 0x12345678;
    settings_.ConfigPage = 4;
    ApplyRecord applied;
    applied.settings = &settings_;
    bool enabledByPage = false, enabledAfterApply = true, disabledClickIgnored = false, focusKept = false;
    std::vector<std::string> readsAtApply;
    const int result = Run(
        [&](HWND dialog) {
            // The page's window is passed, not the dialog's, just as a page would call it after a
            // change.
            EnableSettingsApply(g_settingsWindows.pages[SettingsPage::Contour]);
            enabledByPage = ApplyEnabled(dialog);
            // Puts the focus on the button that is about to be disabled; otherwise the check that
            // the focus moves away would prove nothing.
            SetFocus(GetDlgItem(dialog, IDC_SETTINGS_APPLY));
            Click(dialog, IDC_SETTINGS_APPLY);
            // Copied right after the click, so the list holds the reads of Apply alone.
            readsAtApply = EventsOf("read");
            enabledAfterApply = ApplyEnabled(dialog);
            focusKept = GetFocus() != nullptr && IsWindowEnabled(GetFocus());
            // Apply once more while it is disabled: nothing happens.
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_SETTINGS_APPLY, BN_CLICKED), 0);
            // The command went straight to the dialog, past the disabled button, so a count still
            // at 1 shows that the dialog itself turns it away.
            disabledClickIgnored = applied.runs == 1;
            // Moves the selection from page 4 to page 6 after Apply; ConfigPage must still be 4 at
            // the end, because Cancel follows.
            SelectPage(dialog, SettingsPage::Rotate);
            Click(dialog, IDC_SETTINGS_CANCEL);
        },
        CreateStandInPage, {RecordApply, &applied});
    EXPECT_EQ(0, result);
    EXPECT_TRUE(enabledByPage);
    EXPECT_EQ(1, applied.runs) << "the program's Apply step ran once";
    EXPECT_EQ(42, applied.shDistanceSeen) << "after the pages were read back";
    EXPECT_TRUE(disabledClickIgnored);
    EXPECT_FALSE(enabledAfterApply);
    EXPECT_TRUE(focusKept) << "the focus left the disabled Apply for a control that takes keys";
    EXPECT_EQ(AllPages("read"), readsAtApply);

    // What Apply wrote stays after Cancel: the three words rebuilt from zero with the load
    // marks, the bits the pages wrote, the page then selected.
    EXPECT_EQ(0x30000000u | FlagsBit::TrayIcon | FlagsBit::HotkeysEnabled, settings_.Flags);
    EXPECT_EQ(DefaultsBit::RememberEffects, settings_.Defaults);
    EXPECT_EQ(StFlagsBit::RowBottom, settings_.StFlags);
    EXPECT_EQ(0x12345678u, settings_.Effects) << "words the pages rebuild only in part are left to them";
    EXPECT_EQ(42, settings_.ShDistance);
    EXPECT_TRUE(language_ == L"Picked");
    EXPECT_EQ(4, settings_.ConfigPage) << "Cancel did not read the Rotate selection back";
}

TEST_F(SettingsDialogFrame, OkReadsThePagesBackAndEndsWithOne) {
    // Keys and the close box are given as the messages they lead to: the dialog manager turns Esc
    // into IDCANCEL and Enter into the default button's command, here IDOK, and the system menu's
    // close command arrives as SC_CLOSE.
    const struct {
        const char* how;
        std::function<void(HWND)> close;
        int result;
    } cases[] = {
        {"OK button", [](HWND dialog) { Click(dialog, IDC_SETTINGS_OK); }, 1},
        {"Enter", [](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDOK, 0); }, 1},
        {"Cancel button", [](HWND dialog) { Click(dialog, IDC_SETTINGS_CANCEL); }, 0},
        {"Esc", [](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }, 0},
        {"close box", [](HWND dialog) { SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The OK cases write into the record and the language name, so each case starts from fresh
        // ones.
        settings_ = Settings();
        settings_.ConfigPage = 0;
        language_ = L"Loaded";
        g_events.clear();
        ApplyRecord applied;
        const int result = Run(
            [&](HWND dialog) {
                // Leaves the stored page 0, so an accepted dialog must store 6 and a cancelled one
                // must keep 0.
                SelectPage(dialog, SettingsPage::Rotate);
                c.close(dialog);
            },
            CreateStandInPage, {RecordApply, &applied});
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(0, applied.runs) << "the caller applies after OK, not the dialog";
        if (c.result == 1) {
            EXPECT_EQ(AllPages("read"), EventsOf("read"));
            EXPECT_EQ(6, settings_.ConfigPage);
            EXPECT_EQ(42, settings_.ShDistance);
            EXPECT_TRUE(language_ == L"Picked");
            EXPECT_EQ(0x30000000u | FlagsBit::TrayIcon | FlagsBit::HotkeysEnabled, settings_.Flags);
        } else {
            EXPECT_TRUE(EventsOf("read").empty());
            EXPECT_EQ(0, settings_.ConfigPage);
            // Compared with a newly made Settings, so the check holds whatever the defaults are.
            EXPECT_EQ(Settings().ShDistance, settings_.ShDistance);
            EXPECT_TRUE(language_ == L"Loaded");
            EXPECT_EQ(Settings().Flags, settings_.Flags);
        }
    }
}

// A page that cannot be made is left out; its settings survive the read-back untouched.
TEST_F(SettingsDialogFrame, APageThatFailsIsAbsent) {
    g_failingPage = SettingsPage::Hotkeys;
    settings_.Flags = 0x747D1400;  // hotkeys on, no conflict warning
    int count = 0;
    std::vector<int> visibleOnHotkeys;
    const int result = Run([&](HWND dialog) {
        count = static_cast<int>(SendMessageW(Tree(dialog), TVM_GETCOUNT, 0, 0));
        SelectPage(dialog, SettingsPage::Hotkeys);
        // The old page has to be hidden even though there is none to take its place.
        visibleOnHotkeys = VisiblePages();
        Click(dialog, IDC_SETTINGS_OK);
    });
    EXPECT_EQ(1, result);
    EXPECT_EQ(11, count) << "its tree item is still there";
    EXPECT_TRUE(visibleOnHotkeys.empty());
    EXPECT_EQ(Events("read", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), EventsOf("read"));
    EXPECT_EQ(0x30000000u | FlagsBit::TrayIcon | FlagsBit::HotkeysEnabled | FlagsBit::NoHotkeyWarning, settings_.Flags);
    // The stored page follows the tree's selection, whether or not that page has a window.
    EXPECT_EQ(10, settings_.ConfigPage);
}

void WriteLanguageFile(const std::wstring& folder, const wchar_t* name, const std::wstring& body) {
    // The folder must end in a backslash, as the parts are simply joined. A directory left from an
    // earlier run makes this call fail, which does no harm.
    CreateDirectoryW((folder + L"lang").c_str(), nullptr);
    const std::wstring path = folder + L"lang\\" + name + L".lng";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // Leaves only this helper when it fails; the calling test goes on and fails at its text
    // checks.
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    // The byte order mark goes first, and the text follows as UTF-16, the way wchar_t is stored on
    // Windows.
    const std::wstring text = L"\xFEFF" + body;
    DWORD written = 0;
    WriteFile(file, text.c_str(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
}

TEST_F(SettingsDialogFrame, ALanguageChangeReachesTheDialogAndEveryPage) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"vistrel-settings-frame\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    // Entry 22050 names page 0 and 22056 names page 6. Capture gets no entry, which the fallback
    // check at the end relies on.
    WriteLanguageFile(folder, L"Frame",
                      L"10001=\"300\"\r\n22000=\"Einstellungen\"\r\n22003=\"\x00DC\x62\x65rnehmen\"\r\n"
                      L"22050=\"Allgemein\"\r\n22056=\"Drehen\"\r\n");
    const std::wstring savedFolder = g_process.programDirectory;
    // Must point at the folder before the script loads the language, since the file is looked up
    // in the lang directory below it.
    g_process.programDirectory = folder;
    std::wstring title, apply;
    std::string general, rotate, capture;
    Run([&](HWND dialog) {
        // Drops the "create" and "fill" entries of the opening, so the final comparison sees
        // nothing but the text requests.
        g_events.clear();
        LoadLanguage(L"Frame", nullptr);
        SendReloadTextsToSettingsWindows();
        title = TextOf(dialog);
        apply = TextOf(GetDlgItem(dialog, IDC_SETTINGS_APPLY));
        general = ItemOf(Tree(dialog), FindItem(Tree(dialog), SettingsPage::General)).text;
        rotate = ItemOf(Tree(dialog), FindItem(Tree(dialog), SettingsPage::Rotate)).text;
        capture = ItemOf(Tree(dialog), FindItem(Tree(dialog), SettingsPage::Capture)).text;
        Click(dialog, IDC_SETTINGS_CANCEL);
    });
    LoadLanguage(L"", nullptr);
    // The directory and the loaded language belong to the whole process, so both are put back for
    // the tests that follow.
    g_process.programDirectory = savedFolder;
    EXPECT_TRUE(title == L"Einstellungen");
    // The literal is split because a hex escape takes in as many hex digits as follow, and the b
    // and e of the word are hex digits.
    EXPECT_TRUE(apply == L"\x00DC" L"bernehmen");
    EXPECT_EQ("Allgemein", general);
    EXPECT_EQ("Drehen", rotate);
    EXPECT_EQ("Capture", capture) << "what the file lacks stays English";
    EXPECT_EQ(AllPages("texts"), g_events);
}

// The program's own pages: each template that exists gives a page at the page area's corner
// that fits into the page area; a missing one is simply absent.
TEST_F(SettingsDialogFrame, TheProgramsPagesSitInThePageArea) {
    settings_.ConfigPage = 0;
    struct Seen {
        bool hasTemplate = false;
        bool exists = false;
        bool child = false;
        RECT rect = {};
    } seen[kSettingsPageCount];
    RECT area = {};
    const int result = Run(
        [&](HWND dialog) {
            GetWindowRect(GetDlgItem(dialog, IDC_SETTINGS_PAGE_AREA), &area);
            for (size_t page = 0; page < kSettingsPageCount; ++page) {
                // Asks the module itself whether a template exists, which gives an expectation
                // independent of what the page factory did.
                seen[page].hasTemplate =
                    FindResourceW(ProgramModule(), MAKEINTRESOURCEW(IDD_PAGE_GENERAL + page), RT_DIALOG) != nullptr;
                const HWND window = g_settingsWindows.pages[page];
                seen[page].exists = window != nullptr;
                seen[page].child = window && GetParent(window) == dialog && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD);
                if (window) GetWindowRect(window, &seen[page].rect);
            }
            Click(dialog, IDC_SETTINGS_CANCEL);
        },
        CreateSettingsPage);
    EXPECT_EQ(0, result);
    for (size_t page = 0; page < kSettingsPageCount; ++page) {
        SCOPED_TRACE(kPageNames[page]);
        // Both false is a pass as well: a page without a template has to be absent, and the
        // position checks are then skipped.
        EXPECT_EQ(seen[page].hasTemplate, seen[page].exists);
        if (!seen[page].exists) continue;
        EXPECT_TRUE(seen[page].child);
        EXPECT_EQ(area.left, seen[page].rect.left);
        EXPECT_EQ(area.top, seen[page].rect.top);
        // With the top left corners equal, staying within the right and bottom edges means that
        // the whole page fits.
        EXPECT_LE(seen[page].rect.right, area.right) << "wider than the page area";
        EXPECT_LE(seen[page].rect.bottom, area.bottom) << "taller than the page area";
    }
}

}  // namespace
