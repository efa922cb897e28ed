/*
 * Runs the real modal dialog and operates it from a second thread while the test thread sits in
 * the modal loop. RunDialog starts a watcher for the dialog's title and hands it the test's drive
 * function, which reads or changes the controls through window messages. The drive has to end the
 * dialog itself, by OK, cancel or close, or the modal call does not return. Expectations on the
 * copy and on the Seen record run after the watcher has been joined.
 */
#include "settings_ui/advanced_capture_dialog_win.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/os_level.h"
#include "output/window_watcher_win.h"
#include "resources/advanced_capture_ids.h"
#include "settings/language.h"
#include "settings_ui/general_capture_pages_win.h"
#include "support/process_state_win.h"

namespace {

constexpr uint32_t kXpLevel = OsLevelBit::Xp;
constexpr int kEdgeEdits[] = {IDC_ADVANCED_LEFT,     IDC_ADVANCED_TOP,     IDC_ADVANCED_RIGHT,
                              IDC_ADVANCED_BOTTOM,   IDC_ADVANCED_DLG_LEFT, IDC_ADVANCED_DLG_TOP,
                              IDC_ADVANCED_DLG_RIGHT, IDC_ADVANCED_DLG_BOTTOM};

// What a drive saw of the dialog, read on the watcher's thread.
struct Seen {
    std::vector<std::wstring> templates;
    // -2 is neither an entry nor the -1 for no selection, so a drive that did not run cannot pass
    // for either.
    int templateSelection = -2;
    std::wstring cue;
    // Tells an empty cue text from a combo box that did not answer the request at all.
    bool cueAnswered = false;
    // In the order of the edits table in ReadDialog: left, top, right, bottom for windows, the
    // same for dialogs, then round X and Y.
    std::wstring values[10];
    bool fixSize = false;
    int shape = -2;
    std::wstring title;
    RECT rect = {};
    int modalDepth = -1;
};

// Has to run before the drive ends the dialog, because the control handles die with it. Tests call
// it twice to compare the state before and after an edit.
void ReadDialog(HWND dialog, Seen& seen) {
    seen.templates = ListEntries(GetDlgItem(dialog, IDC_ADVANCED_TEMPLATE));
    seen.templateSelection = ListSelection(dialog, IDC_ADVANCED_TEMPLATE);
    wchar_t cue[64] = {};
    // The message fills a local buffer, which works because the watcher's thread belongs to the
    // same process as the dialog. The size counts characters, with the terminator.
    seen.cueAnswered = SendDlgItemMessageW(dialog, IDC_ADVANCED_TEMPLATE, CB_GETCUEBANNER,
                                           reinterpret_cast<WPARAM>(cue), 64) == 1;
    seen.cue = cue;
    const int edits[10] = {IDC_ADVANCED_LEFT,     IDC_ADVANCED_TOP,       IDC_ADVANCED_RIGHT,  IDC_ADVANCED_BOTTOM,
                           IDC_ADVANCED_DLG_LEFT, IDC_ADVANCED_DLG_TOP,   IDC_ADVANCED_DLG_RIGHT,
                           IDC_ADVANCED_DLG_BOTTOM, IDC_ADVANCED_ROUND_X, IDC_ADVANCED_ROUND_Y};
    for (int i = 0; i < 10; ++i) seen.values[i] = ItemText(dialog, edits[i]);
    seen.fixSize = Checked(dialog, IDC_ADVANCED_FIX_SIZE);
    seen.shape = ListSelection(dialog, IDC_ADVANCED_SHAPE);
    seen.title = WindowText(dialog);
    GetWindowRect(dialog, &seen.rect);
    // The depth is 1 while the dialog is up and must be 0 again once it has closed, so it can be
    // sampled only here; RunDialog checks the 0.
    seen.modalDepth = g_process.modalDepth;
}

// Sends the notification a real click would cause. The call returns after the dialog has handled
// it, and the window may be gone by then, so a drive does this last.
void PressOk(HWND dialog) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_ADVANCED_OK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_ADVANCED_OK)));
}

// Runs the dialog over owner on copy, driven from the watcher's thread.
bool RunDialog(AdvancedCaptureCopy& copy, const std::function<void(HWND)>& drive, HWND owner = nullptr) {
    // The watcher has to exist before the modal call, which blocks this thread until the dialog
    // ends.
    WindowWatcher watcher(GetText(IDS_ADVANCED_TITLE), drive);
    const bool ok = RunAdvancedCaptureDialog(owner, copy);
    // The drive may still be finishing when the dialog has closed. Joining first lets the tests
    // read the variables it captured by reference without a race.
    watcher.Join();
    // Without a window the drive did not run, and later expectations would compare start values.
    EXPECT_TRUE(watcher.found());
    EXPECT_EQ(0, g_process.modalDepth);
    return ok;
}

// Pairs a row's index with its unchanged values, the state in which the dialog still shows that
// template as selected, provided the row is listed on the system.
AdvancedCaptureCopy CopyOfRow(int row) { return {row, g_builtInTemplates[row].values}; }

// Tests change g_process, such as the system level, so every test holds its own
// ScopedProcessState.
class AdvancedCaptureDialogWindow : public testing::Test {
protected:
    test_support::ScopedProcessState state;
};

TEST_F(AdvancedCaptureDialogWindow, Windows7ListsDefaultAndTheFourVistaRows) {
    AdvancedCaptureCopy copy = CopyOfRow(0);
    Seen seen;
    EXPECT_FALSE(RunDialog(copy, [&](HWND dialog) {
        ReadDialog(dialog, seen);
        // Posted rather than sent, so the drive does not wait for the dialog to handle its own
        // end.
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }));
    const char* expected[] = {"Default", "WB6 - Diamond (Vista)", "WB6 - Elegance (Vista)", "WB6 - Leo (Vista)",
                              "WB6 - Molten (Vista)"};
    ASSERT_EQ(std::size(expected), seen.templates.size());
    for (size_t i = 0; i < seen.templates.size(); ++i) EXPECT_EQ(expected[i], Narrow(seen.templates[i]));
    EXPECT_EQ(0, seen.templateSelection) << "the copy still is row 0";
    EXPECT_EQ("Advanced Capture Settings", Narrow(seen.title));
    EXPECT_EQ(1, seen.modalDepth);
    // Cue banners in combo boxes need version 6 of the common controls, so the text counts only if
    // the control answered.
    if (seen.cueAnswered) {
        EXPECT_EQ("Custom", Narrow(seen.cue));
    }
}

TEST_F(AdvancedCaptureDialogWindow, XpListsDefaultAndTheFourXpRowsWithoutHint) {
    // Has to be set before the dialog opens, because the template list depends on the level.
    g_process.osLevel = kXpLevel;
    AdvancedCaptureCopy copy = CopyOfRow(4);
    Seen seen;
    RunDialog(copy, [&](HWND dialog) {
        ReadDialog(dialog, seen);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    const char* expected[] = {"Default", "WB6 - Diamond (XP)", "WB6 - Elegance (XP)", "WB6 - Leo (XP)",
                              "WB6 - Molten (XP)"};
    ASSERT_EQ(std::size(expected), seen.templates.size());
    for (size_t i = 0; i < seen.templates.size(); ++i) EXPECT_EQ(expected[i], Narrow(seen.templates[i]));
    // Row 4 is the third of the rows listed on XP (0, 2, 4, 6, 8), hence entry 2.
    EXPECT_EQ(2, seen.templateSelection);
    EXPECT_TRUE(seen.cue.empty()) << Narrow(seen.cue);
}

TEST_F(AdvancedCaptureDialogWindow, ChoosingATemplateFillsTheFieldsTypingForgetsIt) {
    AdvancedCaptureCopy copy = CopyOfRow(0);
    Seen chosen, typed;
    const bool ok = RunDialog(copy, [&](HWND dialog) {
        ChooseEntry(dialog, IDC_ADVANCED_TEMPLATE, 1);  // "WB6 - Diamond (Vista)"
        // Choosing a template changes the other controls by program. The dialog must not take
        // these changes for edits by the user, or the template would lose its selection at once.
        ReadDialog(dialog, chosen);
        TypeInto(dialog, IDC_ADVANCED_BOTTOM, L"-11");
        ReadDialog(dialog, typed);
        PressOk(dialog);
    });
    EXPECT_TRUE(ok);
    const char* values[] = {"-7", "-2", "-7", "-12", "-7", "-2", "-7", "-12", "8", "9"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(values[i], Narrow(chosen.values[i])) << "field " << i;
    EXPECT_TRUE(chosen.fixSize);
    EXPECT_EQ(2, chosen.shape) << "Rounded corners";
    EXPECT_EQ(1, chosen.templateSelection) << "filling keeps the template selected";
    EXPECT_EQ(-1, typed.templateSelection);
    EXPECT_EQ(-1, copy.AdvTemplate);
    // The first number is FlagsCap: 0x1 for the fixed size plus 0x6 for rounded corners. Bottom is
    // the one value that differs from the template, -11 instead of -12.
    const CaptureTemplate expected{0x7, -7, -2, -7, -11, -7, -2, -7, -12, 8, 9};
    EXPECT_TRUE(expected == copy.values);
}

TEST_F(AdvancedCaptureDialogWindow, EveryUserEditForgetsTheTemplate) {
    // One action for each kind of control: check box, list, edit field and spin button. Each moves
    // away from what row 3 holds, which is shape 2, round Y 9 and left -7, so each is a real
    // change.
    const std::function<void(HWND)> edits[] = {
        [](HWND dialog) { Click(dialog, IDC_ADVANCED_FIX_SIZE); },
        [](HWND dialog) { ChooseEntry(dialog, IDC_ADVANCED_SHAPE, 3); },
        [](HWND dialog) { TypeInto(dialog, IDC_ADVANCED_ROUND_Y, L"4"); },
        [](HWND dialog) { SendDlgItemMessageW(dialog, IDC_ADVANCED_LEFT_SPIN, UDM_SETPOS32, 0, -6); },
    };
    for (size_t i = 0; i < std::size(edits); ++i) {
        SCOPED_TRACE(i);
        // A fresh copy for every edit, since OK writes the result of the previous one into it.
        AdvancedCaptureCopy copy = CopyOfRow(3);
        Seen seen;
        RunDialog(copy, [&](HWND dialog) {
            edits[i](dialog);
            ReadDialog(dialog, seen);
            PressOk(dialog);
        });
        EXPECT_EQ(-1, seen.templateSelection);
        EXPECT_EQ(-1, copy.AdvTemplate);
    }
}

TEST_F(AdvancedCaptureDialogWindow, OkUntouchedKeepsTheTemplateWhileTheValuesMatch) {
    // Here selection is the entry shown at the start and advTemplate what OK stores. Windows 7
    // lists rows 0, 3, 5, 7, 9, so row 3 is entry 1 and row 9 entry 4. If the values differ from
    // the row, as with round Y 10 instead of 9, or the row is not listed, nothing is selected and
    // OK stores -1.
    const struct {
        const char* name;
        AdvancedCaptureCopy copy;
        int selection;
        int32_t advTemplate;
    } cases[] = {
        {"row 3 as it is", CopyOfRow(3), 1, 3},
        {"row 9 as it is", CopyOfRow(9), 4, 9},
        {"row 3 with other values", {3, {0x7, -7, -2, -7, -12, -7, -2, -7, -12, 8, 10}}, -1, -1},
        {"an XP row on Windows 7", CopyOfRow(2), -1, -1},
        {"no template", {-1, g_builtInTemplates[3].values}, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // OK writes into this copy, while the case keeps the original for the comparison below.
        AdvancedCaptureCopy copy = c.copy;
        Seen seen;
        EXPECT_TRUE(RunDialog(copy, [&](HWND dialog) {
            ReadDialog(dialog, seen);
            PressOk(dialog);
        }));
        EXPECT_EQ(c.selection, seen.templateSelection);
        EXPECT_EQ(c.advTemplate, copy.AdvTemplate);
        EXPECT_TRUE(c.copy.values == copy.values) << "untouched fields store what they showed";
    }
}

TEST_F(AdvancedCaptureDialogWindow, OutOfRangeValuesAreShownAndStoredClamped) {
    // Left 150, top -150 and round X 101 lie outside -100 to 100; right and bottom sit exactly on
    // the ends and must stay. The 0x12 in the flags selects shape entry 3.
    AdvancedCaptureCopy copy{-1, {0x13, 150, -150, 100, -100, 7, 0, 0, 0, 101, -3}};
    Seen seen;
    RunDialog(copy, [&](HWND dialog) {
        ReadDialog(dialog, seen);
        PressOk(dialog);
    });
    EXPECT_EQ("100", Narrow(seen.values[0]));
    EXPECT_EQ("-100", Narrow(seen.values[1]));
    EXPECT_EQ(3, seen.shape);
    const CaptureTemplate expected{0x13, 100, -100, 100, -100, 7, 0, 0, 0, 100, -3};
    EXPECT_TRUE(expected == copy.values);
}

TEST_F(AdvancedCaptureDialogWindow, TypedValuesBeyondTheRangeAreStoredAtItsEnds) {
    // The fixed size bit is set so that the edge fields are enabled, as they must be for a user to
    // type there.
    AdvancedCaptureCopy copy{-1, {0x1, 0, 0, 0, 0, 0, 0, 0, 0, 8, 9}};
    RunDialog(copy, [&](HWND dialog) {
        TypeInto(dialog, IDC_ADVANCED_LEFT, L"250");
        TypeInto(dialog, IDC_ADVANCED_TOP, L"-999");
        TypeInto(dialog, IDC_ADVANCED_RIGHT, L"42");
        TypeInto(dialog, IDC_ADVANCED_BOTTOM, L"x");  // no number: the value stays
        PressOk(dialog);
    });
    EXPECT_EQ(100, copy.values.FixLeft);
    EXPECT_EQ(-100, copy.values.FixTop);
    EXPECT_EQ(42, copy.values.FixRight);
    EXPECT_EQ(0, copy.values.FixBottom);
}

TEST_F(AdvancedCaptureDialogWindow, CancelLeavesTheCopyAsItWas) {
    AdvancedCaptureCopy copy = CopyOfRow(5);
    const AdvancedCaptureCopy before = copy;
    EXPECT_FALSE(RunDialog(copy, [](HWND dialog) {
        ChooseEntry(dialog, IDC_ADVANCED_TEMPLATE, 1);
        TypeInto(dialog, IDC_ADVANCED_LEFT, L"33");
        // Takes the way of the title bar's close button, where other tests send the cancel
        // command.
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    }));
    EXPECT_EQ(before.AdvTemplate, copy.AdvTemplate);
    EXPECT_TRUE(before.values == copy.values);
}

TEST_F(AdvancedCaptureDialogWindow, FieldsFollowTheCheckBoxAndTheShape) {
    AdvancedCaptureCopy copy{-1, {0x2, 0, 0, 0, 0, 0, 0, 0, 0, 8, 9}};  // rectangular, sizes not fixed
    // Every flag starts with the value that fails its expectation, so a drive that did not run
    // cannot pass.
    bool edgesAtStart = true, ellipseAtStart = true, edgesChecked = false, ellipseRounded = false, labelGrey = false;
    RunDialog(copy, [&](HWND dialog) {
        edgesAtStart = false;
        // A single enabled field is enough to set this flag. The loop after the click works the
        // other way round: a single disabled field clears edgesChecked.
        for (int id : kEdgeEdits) edgesAtStart |= IsWindowEnabled(GetDlgItem(dialog, id)) != 0;
        labelGrey = !IsWindowEnabled(GetDlgItem(dialog, IDC_ADVANCED_WINDOWS_LABEL));
        ellipseAtStart = IsWindowEnabled(GetDlgItem(dialog, IDC_ADVANCED_ROUND_X)) ||
                         IsWindowEnabled(GetDlgItem(dialog, IDC_ADVANCED_ELLIPSE_NOTE));
        Click(dialog, IDC_ADVANCED_FIX_SIZE);
        edgesChecked = true;
        for (int id : kEdgeEdits) edgesChecked &= IsWindowEnabled(GetDlgItem(dialog, id)) != 0;
        ChooseEntry(dialog, IDC_ADVANCED_SHAPE, 0);
        ellipseRounded = IsWindowEnabled(GetDlgItem(dialog, IDC_ADVANCED_ROUND_Y)) &&
                         IsWindowEnabled(GetDlgItem(dialog, IDC_ADVANCED_ROUND_Y_SPIN));
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(edgesAtStart);
    EXPECT_TRUE(labelGrey);
    EXPECT_FALSE(ellipseAtStart);
    EXPECT_TRUE(edgesChecked);
    EXPECT_TRUE(ellipseRounded) << "auto-detect leaves the ellipse fields usable";
}

TEST_F(AdvancedCaptureDialogWindow, CentredOnTheSettingsDialog) {
    HWND owner = CreateWindowExW(0, L"Static", L"owner", WS_POPUP | WS_VISIBLE, 300, 200, 700, 560, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(owner);
    AdvancedCaptureCopy copy = CopyOfRow(0);
    Seen seen;
    RunDialog(
        copy,
        [&](HWND dialog) {
            ReadDialog(dialog, seen);
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        },
        owner);
    DestroyWindow(owner);
    // Half of 700 and of 560 put the owner's centre at (650, 480). The tolerance absorbs the
    // rounding of odd sizes.
    EXPECT_NEAR(300 + 350, (seen.rect.left + seen.rect.right) / 2, 2);
    EXPECT_NEAR(200 + 280, (seen.rect.top + seen.rect.bottom) / 2, 2);
}

// Keys go to the dialog's own thread: posted to its focused control, the modal loop's dialog
// manager handles them as it would a typed key.
HWND FocusOf(HWND dialog) {
    // GetFocus would see only the watcher's own thread, so the dialog's thread is asked. The size
    // must be filled in or the call fails, and then the result is null.
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
    return info.hwndFocus;
}

// Posted keys take effect some time after the post, so the focus is polled for about a second
// before giving up.
bool WaitForFocus(HWND dialog, int id) {
    for (int i = 0; i < 100; ++i) {
        if (GetDlgCtrlID(FocusOf(dialog)) == id) return true;
        Sleep(10);
    }
    return false;
}

void PostKey(HWND dialog, UINT key) {
    // The focus is read once, so that key down and key up reach the same control even if the key
    // down moves the focus.
    HWND focus = FocusOf(dialog);
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    // The two high bits mark a key that was down and is being released; the low part is the repeat
    // count of 1.
    PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
}

TEST_F(AdvancedCaptureDialogWindow, KeyboardReachesEveryFieldAndEnterIsOk) {
    // Fixed size on and automatic shape leave both the edge and the ellipse fields enabled.
    // Disabled fields would drop out of the tab order.
    AdvancedCaptureCopy copy{-1, {0x1, 0, 0, 0, 0, 0, 0, 0, 0, 8, 9}};
    std::vector<int> visited;
    bool mnemonicsOk = true;
    const bool ok = RunDialog(copy, [&](HWND dialog) {
        WaitForFocus(dialog, IDC_ADVANCED_FIX_SIZE);
        visited.push_back(GetDlgCtrlID(FocusOf(dialog)));
        // The starting field plus 14 tabs make the 15 stops of the expected list, which ends at
        // Cancel.
        for (int i = 0; i < 14; ++i) {
            HWND before = FocusOf(dialog);
            PostKey(dialog, VK_TAB);
            // Without this wait the next Tab could be posted to the control that is just losing
            // the focus.
            for (int wait = 0; wait < 100 && FocusOf(dialog) == before; ++wait) Sleep(10);
            visited.push_back(GetDlgCtrlID(FocusOf(dialog)));
        }
        // F has to come last: it also unticks the check box, which disables the edge fields, and
        // their letters could then no longer move the focus.
        const struct {
            wchar_t letter;
            int focused;
        } mnemonics[] = {{L't', IDC_ADVANCED_TOP},      {L'l', IDC_ADVANCED_LEFT},     {L'r', IDC_ADVANCED_RIGHT},
                         {L'b', IDC_ADVANCED_BOTTOM},   {L'p', IDC_ADVANCED_DLG_TOP},  {L'e', IDC_ADVANCED_DLG_LEFT},
                         {L'i', IDC_ADVANCED_DLG_RIGHT}, {L'm', IDC_ADVANCED_DLG_BOTTOM}, {L's', IDC_ADVANCED_SHAPE},
                         {L'w', IDC_ADVANCED_ROUND_X},  {L'h', IDC_ADVANCED_ROUND_Y},  {L'a', IDC_ADVANCED_TEMPLATE},
                         {L'f', IDC_ADVANCED_FIX_SIZE}};
        for (const auto& m : mnemonics) {
            // Bit 29 in the last argument says that Alt is held, which makes the letter a mnemonic
            // instead of typed text.
            PostMessageW(FocusOf(dialog), WM_SYSCHAR, m.letter, 0x20000001);
            mnemonicsOk &= WaitForFocus(dialog, m.focused);
        }
        // Alt+F also unticked the check box; Enter is OK.
        PostKey(dialog, VK_RETURN);
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(mnemonicsOk);
    const std::vector<int> expected = {IDC_ADVANCED_FIX_SIZE,  IDC_ADVANCED_TOP,      IDC_ADVANCED_LEFT,
                                       IDC_ADVANCED_RIGHT,     IDC_ADVANCED_BOTTOM,   IDC_ADVANCED_DLG_TOP,
                                       IDC_ADVANCED_DLG_LEFT,  IDC_ADVANCED_DLG_RIGHT, IDC_ADVANCED_DLG_BOTTOM,
                                       IDC_ADVANCED_SHAPE,     IDC_ADVANCED_ROUND_X,  IDC_ADVANCED_ROUND_Y,
                                       IDC_ADVANCED_TEMPLATE,  IDC_ADVANCED_OK,       IDC_ADVANCED_CANCEL};
    EXPECT_EQ(expected, visited);
    EXPECT_EQ(0x0, copy.values.FlagsCap) << "Alt+F unticked \"Fix size of windows and dialogs\"";
}

}  // namespace
