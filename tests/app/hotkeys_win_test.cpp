// The six global hotkeys on a real window: registered from the settings with their status
// bits, refused when another window holds one (and listed in the conflict dialog, one row per
// refusal), released again, and ignored while a dialog is open.
#include "app/hotkeys_win.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "capture/snapshot_controller.h"
#include "resources/hotkey_conflict_ids.h"
#include "support/process_state_win.h"

namespace {

// What the timer callback copies out of the dialog before closing it, since the controls are gone
// by the time the test can look.
struct DialogSeen {
    bool found = false;
    std::vector<std::wstring> rows;  // "label|hotkey"
    std::wstring caption;
};

// Recognises the dialog by its list control and not by its title, so the caption stays something
// the test can check. Returning FALSE ends the enumeration at the first match; the result is null
// while the dialog is not up.
HWND FindConflictDialog() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            if (!GetDlgItem(window, IDC_HOTKEY_CONFLICT_LIST)) return TRUE;
            *reinterpret_cast<HWND*>(data) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring ItemText(HWND list, int row, int column) {
    wchar_t text[128] = {};
    LVITEMW item = {};
    // The message takes the row as its wParam and the column from iSubItem. The text is cut to fit
    // the 128 characters of the buffer.
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

// The dialog is modal: a timer on the test's thread reads it and presses OK, optionally with
// the check box ticked.
DialogSeen* g_seen = nullptr;
bool g_tickDontShow = false;

// The timer repeats, so a tick that comes before the dialog exists simply returns and the next one
// tries again. Once the dialog is found the timer is stopped first, so that it is read and closed
// a single time.
void CALLBACK ReadAndCloseDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND dialog = FindConflictDialog();
    if (!dialog) return;
    KillTimer(nullptr, timer);
    g_seen->found = true;
    wchar_t caption[64] = {};
    GetWindowTextW(dialog, caption, 64);
    g_seen->caption = caption;
    const HWND list = GetDlgItem(dialog, IDC_HOTKEY_CONFLICT_LIST);
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) g_seen->rows.push_back(ItemText(list, row, 0) + L"|" + ItemText(list, row, 1));
    if (g_tickDontShow) CheckDlgButton(dialog, IDC_HOTKEY_CONFLICT_DONT_SHOW, BST_CHECKED);
    // Posted, so this callback has returned before the dialog handles OK and closes. The check box
    // has to be ticked before that.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_HOTKEY_CONFLICT_OK, BN_CLICKED), 0);
}

// A hotkey combination can be held once in the whole system, whichever window asks, so a second
// window of the same thread is enough to play the other program.
class Hotkeys : public ::testing::Test {
protected:
    void SetUp() override {
        main_ = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        other_ = CreateWindowExW(0, L"STATIC", L"other program", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(main_ && other_);
        // Keys nobody else on the test machine holds.
        g_settings.CurModeHK = 0x0F7B;        // Win+Ctrl+Alt+Shift+F12
        g_settings.FullScreenHK = 0x0F7A;     // ...+F11
        g_settings.ApplicationHK = 0x0F79;
        g_settings.WindowHK = 0x0F00;         // modifiers without a key: no hotkey
        g_settings.ObjectHK = 0x0F78;
        g_settings.RegionHK = 0x0F77;
        g_settings.Flags &= ~FlagsBit::NoHotkeyWarning;
    }
    void TearDown() override {
        // The hotkeys are released while their windows still exist. Ids 1 and 2 are those the
        // tests use for other_; releasing one that was not registered merely fails.
        UnregisterAllHotkeys(main_);
        for (int id = 1; id <= 2; ++id) UnregisterHotKey(other_, id);
        DestroyWindow(main_);
        DestroyWindow(other_);
    }
    // Runs Register with the dialog read and closed by the timer; what it showed.
    DialogSeen RegisterAndReadDialog(int& refused, bool tick = false) {
        // The callback writes into this local through g_seen, so the pointer is valid only during
        // the call. If a dialog appears, RegisterHotkeys runs its loop and the timer fires inside
        // it; if none appears, the timer is stopped here without having found anything, and found
        // stays false.
        DialogSeen seen;
        g_seen = &seen;
        g_tickDontShow = tick;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, ReadAndCloseDialog);
        refused = RegisterHotkeys(main_);
        KillTimer(nullptr, timer);
        g_seen = nullptr;
        return seen;
    }
    test_support::ScopedProcessState state_;
    HWND main_ = nullptr;
    HWND other_ = nullptr;
};

TEST_F(Hotkeys, RegistersEveryEntryWithAKeyAndReleasesThemAll) {
    int refused = -1;
    const DialogSeen seen = RegisterAndReadDialog(refused);
    EXPECT_EQ(0, refused);
    EXPECT_FALSE(seen.found) << "a dialog although nothing was refused";
    for (int i = 0; i < kHotkeyCount; ++i) {
        SCOPED_TRACE(i);
        const uint32_t entry = HotkeyEntry(i);
        // An entry whose low byte is 0, like WindowHK, must show neither status bit. The
        // comparison covers both bits, so a registered entry must also not be marked as failed.
        const uint32_t expected = (entry & 0xFF) ? kHotkeyRegistered : 0;
        EXPECT_EQ(expected, entry & (kHotkeyRegistered | kHotkeyFailed));
    }
    // Held by us: another window cannot have it.
    EXPECT_FALSE(RegisterHotKey(other_, 1, 0x0F, 0x7B));
    UnregisterAllHotkeys(main_);
    // The status bits sit in the upper half of an entry and are cleared on release, while the
    // lower half keeps the chosen key.
    for (int i = 0; i < kHotkeyCount; ++i) EXPECT_EQ(0u, HotkeyEntry(i) & 0xFFFF0000u) << i;
    EXPECT_EQ(0x0F7Bu, g_settings.CurModeHK);
    EXPECT_TRUE(RegisterHotKey(other_, 1, 0x0F, 0x7B)) << "not released";
}

TEST_F(Hotkeys, TwoRefusedGiveOneDialogWithTwoRows) {
    // Taken before the program registers, so exactly these two of its five usable entries are
    // refused.
    ASSERT_TRUE(RegisterHotKey(other_, 1, 0x0F, 0x7A));  // the Full Screen hotkey
    ASSERT_TRUE(RegisterHotKey(other_, 2, 0x0F, 0x77));  // the Region hotkey
    int refused = -1;
    const DialogSeen seen = RegisterAndReadDialog(refused);
    EXPECT_EQ(2, refused);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(L"Vistrel Error", seen.caption);
    // The rows follow the order of the hotkey settings and spell out the modifiers; key 0x77 reads
    // as F8.
    const std::vector<std::wstring> expected = {L"Full Screen:|Win + Ctrl + Alt + Shift + F11",
                                                L"Region:|Win + Ctrl + Alt + Shift + F8"};
    EXPECT_EQ(expected, seen.rows);
    EXPECT_EQ(kHotkeyFailed, g_settings.FullScreenHK & (kHotkeyRegistered | kHotkeyFailed));
    EXPECT_EQ(kHotkeyRegistered, g_settings.CurModeHK & (kHotkeyRegistered | kHotkeyFailed));
    // The dialog counts as modal while open. Had the depth stayed up after closing, later hotkey
    // messages would be ignored.
    EXPECT_EQ(0, g_process.modalDepth);
}

TEST_F(Hotkeys, DontShowAgainSwitchesTheWarningOff) {
    ASSERT_TRUE(RegisterHotKey(other_, 1, 0x0F, 0x7B));
    int refused = -1;
    DialogSeen seen = RegisterAndReadDialog(refused, true);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(1u, seen.rows.size());
    EXPECT_TRUE(g_settings.Flags & FlagsBit::NoHotkeyWarning);
    // The second attempt meets the same conflict. It is still counted as refused; the setting
    // silences only the dialog.
    seen = RegisterAndReadDialog(refused);
    EXPECT_EQ(1, refused);
    EXPECT_FALSE(seen.found) << "warned although switched off";
}

TEST_F(Hotkeys, MessagesSetTheModeAndAreIgnoredWhileADialogIsOpen) {
    SetLastCaptureMode(CaptureMode::Window);
    EXPECT_TRUE(AcceptHotkeyMessage(196));  // New Snapshot keeps the mode
    EXPECT_EQ(CaptureMode::Window, LastCaptureMode());
    const CaptureMode modes[] = {CaptureMode::FullScreen, CaptureMode::Application, CaptureMode::Window,
                                 CaptureMode::Object, CaptureMode::Region};
    // Ids 197 to 201 stand for the five modes in order, so 197 + i must select modes[i]. The ids
    // next to the range, 195 and 202, are refused below.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(AcceptHotkeyMessage(197 + i));
        EXPECT_EQ(modes[i], LastCaptureMode());
    }
    EXPECT_FALSE(AcceptHotkeyMessage(195));
    EXPECT_FALSE(AcceptHotkeyMessage(202));
    {
        // While this object lives a dialog counts as open. The refused message must also leave the
        // mode alone, which is still Region from the last pass of the loop. Once the scope ends,
        // the same id is accepted again.
        ModalScope open;
        EXPECT_FALSE(AcceptHotkeyMessage(197));
        EXPECT_EQ(CaptureMode::Region, LastCaptureMode());
    }
    EXPECT_TRUE(AcceptHotkeyMessage(197));
    EXPECT_EQ(CaptureMode::FullScreen, LastCaptureMode());
}

}  // namespace
