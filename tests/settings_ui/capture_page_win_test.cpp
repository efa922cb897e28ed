/*
 * Checks the capture settings page by hosting its real dialog template and procedure and driving
 * them with window messages. Each test builds a PageHost, fills the page from a Settings record,
 * acts on or inspects the controls, and in most cases reads the page back into a record to
 * compare. The fill comes first because the expected control states and stored values start from
 * it. Two tests also open the modal advanced dialog, which a WindowWatcher callback answers while
 * the click that opened it is still waiting.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "output/window_watcher_win.h"
#include "resources/advanced_capture_ids.h"
#include "resources/general_capture_ids.h"
#include "base/window_messages.h"
#include "settings/language.h"
#include "settings_ui/general_capture_pages_win.h"
#include "settings_ui/settings_pages_win.h"
#include "support/process_state_win.h"

namespace {

// GoogleTest builds a new fixture object for each test, so the process state guard and the
// language string start afresh every time.
class CapturePageWindow : public testing::Test {
protected:
    // The context lives on the stack. That works because SendMessageW returns only after the page
    // has handled the message, so a page must not keep this pointer for later.
    void Fill(PageHost& host, Settings& settings) {
        SettingsPageContext context{&settings, &chosen};
        SendMessageW(host.page(), kFillPage, 0, reinterpret_cast<LPARAM>(&context));
    }
    // Only the fields and bits the page owns are expected to change in the record, so callers can
    // preload it with marker values and see what was written.
    void ReadBack(PageHost& host, Settings& settings) {
        SettingsPageContext context{&settings, &chosen};
        SendMessageW(host.page(), kReadBackPage, 0, reinterpret_cast<LPARAM>(&context));
    }

    test_support::ScopedProcessState state;
    std::wstring chosen;
};

// Asks the spin control for its 32-bit position instead of parsing the edit next to it, which
// stays hidden on this page.
int HideDelayPosition(HWND page) {
    return static_cast<int>(SendDlgItemMessageW(page, IDC_CAPTURE_HIDE_DELAY_SPIN, UDM_GETPOS32, 0, 0));
}

TEST_F(CapturePageWindow, RoundTripOverATableOfSettings) {
    struct Case {
        const char* name;
        uint32_t flags;
        int32_t delay1, delay2;
        int startEntry;
        const wchar_t* shownDelay;
        uint32_t flagsAfter;
        int32_t delay1After, delay2After;
    };
    // The visible delay is in whole seconds, held between 1 and 100. So 2500 ms shows as 2 and
    // comes back as 2000, 500 ms is raised to 1 second, and 999999 ms ends at 100 seconds. Start
    // mode 7 has no list entry and falls back to entry 0, which clears the low bits: 0x747D1007
    // becomes 0x747D1000. Delay1 stays in milliseconds, so 1234 survives unchanged, and 250000 is
    // cut to 100000.
    const Case cases[] = {
        {"defaults", 0x747D1000, 500, 5000, 0, L"5", 0x747D1000, 500, 5000},
        {"Delay2 2500", 0x747D1000, 500, 2500, 0, L"2", 0x747D1000, 500, 2000},
        {"Delay2 500", 0x747D1000, 500, 500, 0, L"1", 0x747D1000, 500, 1000},
        {"Delay2 far too long", 0x747D1000, 500, 999999, 0, L"100", 0x747D1000, 500, 100000},
        {"StartMode 7", 0x747D1007, 500, 5000, 0, L"5", 0x747D1000, 500, 5000},
        {"StartMode 4, delayed, no countdown", 0x00000034, 1234, 3000, 4, L"3", 0x00000034, 1234, 3000},
        {"every bit, hide delay too long", 0xFFFFFFF2, 250000, 5000, 2, L"5", 0xFFFFFFF2, 100000, 5000},
        {"capture settings in use", 0x00800001, 0, 7000, 1, L"7", 0x00800001, 0, 7000},
    };
    // The flag bits this page may write. All others must come through a read-back untouched, which
    // the comparison at the end of the loop relies on.
    const uint32_t owned = FlagsBit::StartModeMask | FlagsBit::PlaySound | FlagsBit::CaptureAtStart |
                           FlagsBit::IncludeCursor | FlagsBit::ClearBackground | FlagsBit::DelayedCapture |
                           FlagsBit::NoCountdown | FlagsBit::UseCaptureSettings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageHost host(IDD_PAGE_CAPTURE, CapturePageProc);
        ASSERT_TRUE(host.page());
        Settings settings;
        settings.Flags = c.flags;
        settings.Delay1 = c.delay1;
        settings.Delay2 = c.delay2;
        Fill(host, settings);
        HWND page = host.page();
        EXPECT_EQ(c.startEntry, ListSelection(page, IDC_CAPTURE_START_MODE));
        EXPECT_EQ(Narrow(c.shownDelay), Narrow(ItemText(page, IDC_CAPTURE_DELAY_EDIT)));
        // This box is the inverse of its bit: a set NoCountdown bit leaves the countdown box
        // unticked.
        EXPECT_EQ((c.flags & FlagsBit::NoCountdown) == 0, Checked(page, IDC_CAPTURE_COUNTDOWN));
        EXPECT_EQ((c.flags & FlagsBit::PlaySound) != 0, Checked(page, IDC_CAPTURE_PLAY_SOUND));
        EXPECT_EQ((c.flags & FlagsBit::UseCaptureSettings) != 0, Checked(page, IDC_CAPTURE_USE_SETTINGS));
        EXPECT_EQ((c.flags & FlagsBit::UseCaptureSettings) == 0, Checked(page, IDC_CAPTURE_DETECT_AUTOMATICALLY));
        EXPECT_EQ((c.flags & FlagsBit::UseCaptureSettings) != 0, IsWindowEnabled(GetDlgItem(page, IDC_CAPTURE_ADVANCED)) != 0);
        // The hide delay is never shown, yet its value still has to survive the round trip.
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, IDC_CAPTURE_HIDE_DELAY_EDIT)));
        Settings written;
        // Starting from the complement makes every owned bit wrong unless the page sets or clears
        // it itself. The -1 delays likewise cannot pass for a stored result.
        written.Flags = ~c.flags;
        written.Delay1 = -1;
        written.Delay2 = -1;
        ReadBack(host, written);
        // Owned bits must come from the expected flags, and the rest from the complement that was
        // put into the record beforehand.
        EXPECT_EQ((c.flagsAfter & owned) | (~c.flags & ~owned), written.Flags);
        EXPECT_EQ(c.delay1After, written.Delay1);
        EXPECT_EQ(c.delay2After, written.Delay2);
    }
}

TEST_F(CapturePageWindow, TypedDelayIsStoredInMilliseconds) {
    const struct {
        const wchar_t* typed;
        int32_t delay2;
    } cases[] = {{L"7", 7000}, {L"100", 100000}, {L"1", 1000}, {L"", 5000}, {L"0", 1000}, {L"250", 100000}, {L"x", 5000}};
    PageHost host(IDD_PAGE_CAPTURE, CapturePageProc);
    Settings settings;
    Fill(host, settings);
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.typed));
        // Apply is turned off before each entry, so every typed text has to enable it anew.
        host.DisableApply();
        TypeInto(host.page(), IDC_CAPTURE_DELAY_EDIT, c.typed);
        EXPECT_TRUE(host.applyEnabled());
        ReadBack(host, settings);
        EXPECT_EQ(c.delay2, settings.Delay2);
    }
}

TEST_F(CapturePageWindow, HiddenHideDelayStepsByHundredsThenThousands) {
    PageHost host(IDD_PAGE_CAPTURE, CapturePageProc);
    Settings settings;
    settings.Delay1 = 500;
    Fill(host, settings);
    // There is room for four steps although two are expected, so a surplus step would show in the
    // returned count.
    UDACCEL steps[4] = {};
    const LRESULT count = SendDlgItemMessageW(host.page(), IDC_CAPTURE_HIDE_DELAY_SPIN, UDM_GETACCEL, 4,
                                              reinterpret_cast<LPARAM>(steps));
    ASSERT_EQ(2, count);
    EXPECT_EQ(0u, steps[0].nSec);
    EXPECT_EQ(100u, steps[0].nInc);
    EXPECT_EQ(1u, steps[1].nSec);
    EXPECT_EQ(1000u, steps[1].nInc);
    int low = -1, high = -1;
    SendDlgItemMessageW(host.page(), IDC_CAPTURE_HIDE_DELAY_SPIN, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                        reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(0, low);
    EXPECT_EQ(100000, high);
    EXPECT_EQ(500, HideDelayPosition(host.page()));
    // Six digits are just enough for 100000 milliseconds, and three for 100 seconds.
    EXPECT_EQ(6, static_cast<int>(SendDlgItemMessageW(host.page(), IDC_CAPTURE_HIDE_DELAY_EDIT, EM_GETLIMITTEXT, 0, 0)));
    EXPECT_EQ(3, static_cast<int>(SendDlgItemMessageW(host.page(), IDC_CAPTURE_DELAY_EDIT, EM_GETLIMITTEXT, 0, 0)));
}

TEST_F(CapturePageWindow, RadioButtonsEnableAdvancedSettingsAndApply) {
    PageHost host(IDD_PAGE_CAPTURE, CapturePageProc);
    Settings settings;
    Fill(host, settings);
    HWND advanced = GetDlgItem(host.page(), IDC_CAPTURE_ADVANCED);
    EXPECT_FALSE(IsWindowEnabled(advanced));
    host.DisableApply();
    Click(host.page(), IDC_CAPTURE_USE_SETTINGS);
    EXPECT_TRUE(IsWindowEnabled(advanced));
    EXPECT_TRUE(host.applyEnabled());
    host.DisableApply();
    Click(host.page(), IDC_CAPTURE_DETECT_AUTOMATICALLY);
    EXPECT_FALSE(IsWindowEnabled(advanced));
    EXPECT_TRUE(host.applyEnabled());
    for (int id : {IDC_CAPTURE_PLAY_SOUND, IDC_CAPTURE_AT_START, IDC_CAPTURE_INCLUDE_CURSOR,
                   IDC_CAPTURE_CLEAR_BACKGROUND, IDC_CAPTURE_DELAYED, IDC_CAPTURE_COUNTDOWN}) {
        host.DisableApply();
        Click(host.page(), id);
        EXPECT_TRUE(host.applyEnabled()) << id;
    }
    host.DisableApply();
    ChooseEntry(host.page(), IDC_CAPTURE_START_MODE, 3);
    EXPECT_TRUE(host.applyEnabled());
}

TEST_F(CapturePageWindow, AdvancedChangesAreStoredAlsoWithAutomaticDetection) {
    PageHost host(IDD_PAGE_CAPTURE, CapturePageProc);
    Settings settings;
    settings.Flags = FlagsBit::UseCaptureSettings;
    settings.AdvTemplate = 0;
    Fill(host, settings);
    host.DisableApply();
    int depthInside = -1;
    // The watcher has to exist before the click, because the click does not return until the modal
    // dialog has closed. The callback writes to locals captured by reference, which are read only
    // after Join.
    WindowWatcher watcher(GetText(IDS_ADVANCED_TITLE), [&](HWND dialog) {
        depthInside = g_process.modalDepth;
        HWND list = GetDlgItem(dialog, IDC_ADVANCED_TEMPLATE);
        SendMessageW(list, CB_SETCURSEL, 1, 0);  // "WB6 - Diamond (Vista)"
        // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification is sent by hand
        // to make the dialog react to the new template.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_ADVANCED_TEMPLATE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        // Typed after the template is chosen, so 12 replaces the template's horizontal rounding
        // while the vertical one stays 9. With a number changed by hand the stored template index
        // becomes -1.
        SetDlgItemTextW(dialog, IDC_ADVANCED_ROUND_X, L"12");
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_ADVANCED_OK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_ADVANCED_OK)));
    });
    Click(host.page(), IDC_CAPTURE_ADVANCED);
    watcher.Join();
    ASSERT_TRUE(watcher.found());
    EXPECT_EQ(1, depthInside);
    EXPECT_EQ(0, g_process.modalDepth);
    EXPECT_TRUE(host.applyEnabled()) << "OK in the advanced dialog is a change";
    // Automatic detection clears the UseCaptureSettings bit, but the advanced values accepted with
    // OK must still be stored.
    Click(host.page(), IDC_CAPTURE_DETECT_AUTOMATICALLY);
    ReadBack(host, settings);
    EXPECT_EQ(0u, settings.Flags & FlagsBit::UseCaptureSettings);
    EXPECT_EQ(-1, settings.AdvTemplate);
    EXPECT_EQ(0x7u, settings.FlagsCap);
    EXPECT_EQ(-7, settings.FixLeft);
    EXPECT_EQ(-12, settings.FixDlgBottom);
    EXPECT_EQ(12, settings.FixRoundX);
    EXPECT_EQ(9, settings.FixRoundY);
}

TEST_F(CapturePageWindow, CancelInTheAdvancedDialogChangesNothing) {
    PageHost host(IDD_PAGE_CAPTURE, CapturePageProc);
    Settings settings;
    settings.Flags = FlagsBit::UseCaptureSettings;
    settings.FixTop = 5;
    Fill(host, settings);
    host.DisableApply();
    WindowWatcher watcher(GetText(IDS_ADVANCED_TITLE), [](HWND dialog) {
        // The typed -40 differs from the stored 5, so a cancelled edit that leaked through would
        // show in FixTop.
        SetDlgItemTextW(dialog, IDC_ADVANCED_TOP, L"-40");
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    Click(host.page(), IDC_CAPTURE_ADVANCED);
    watcher.Join();
    ASSERT_TRUE(watcher.found());
    EXPECT_FALSE(host.applyEnabled());
    ReadBack(host, settings);
    EXPECT_EQ(5, settings.FixTop);
}

TEST_F(CapturePageWindow, StartModeListFollowsTheLanguage) {
    PageHost host(IDD_PAGE_CAPTURE, CapturePageProc);
    Settings settings;
    settings.Flags = 0x3;
    Fill(host, settings);
    const std::vector<std::wstring> entries = ListEntries(GetDlgItem(host.page(), IDC_CAPTURE_START_MODE));
    ASSERT_EQ(5u, entries.size());
    EXPECT_EQ("Full Screen", Narrow(entries[0]));
    EXPECT_EQ("Region", Narrow(entries[4]));
    // Reloading the texts must not lose the chosen entry, which is 3 from the flags above.
    SendMessageW(host.page(), kReloadTexts, 0, 0);
    EXPECT_EQ(3, ListSelection(host.page(), IDC_CAPTURE_START_MODE));
    EXPECT_EQ("Ad&vanced Settings...", Narrow(ItemText(host.page(), IDC_CAPTURE_ADVANCED)));
}

TEST_F(CapturePageWindow, TabVisitsEveryControlAndMnemonicsReachThem) {
    PageHost host(IDD_PAGE_CAPTURE, CapturePageProc);
    Settings settings;
    settings.Flags = FlagsBit::UseCaptureSettings;
    Fill(host, settings);
    ShowWindow(host.host(), SW_SHOWNA);
    SetFocus(GetDlgItem(host.page(), IDC_CAPTURE_PLAY_SOUND));
    // The automatic detection button is missing because Tab stops only at the checked radio button
    // of a group. The advanced button is reachable because UseCaptureSettings is set and enables
    // it.
    const int order[] = {IDC_CAPTURE_AT_START,    IDC_CAPTURE_START_MODE, IDC_CAPTURE_INCLUDE_CURSOR,
                         IDC_CAPTURE_CLEAR_BACKGROUND, IDC_CAPTURE_DELAYED, IDC_CAPTURE_DELAY_EDIT,
                         IDC_CAPTURE_COUNTDOWN,   IDC_CAPTURE_USE_SETTINGS, IDC_CAPTURE_ADVANCED};
    for (int id : order) {
        PressKey(host.host(), VK_TAB);
        EXPECT_EQ(id, GetDlgCtrlID(GetFocus()));
    }
    const struct {
        wchar_t letter;
        int focused;
    } mnemonics[] = {
        {L's', IDC_CAPTURE_PLAY_SOUND},     {L't', IDC_CAPTURE_AT_START},        {L'm', IDC_CAPTURE_START_MODE},
        {L'u', IDC_CAPTURE_INCLUDE_CURSOR}, {L'b', IDC_CAPTURE_CLEAR_BACKGROUND}, {L'e', IDC_CAPTURE_DELAYED},
        {L'l', IDC_CAPTURE_DELAY_EDIT},     {L'n', IDC_CAPTURE_COUNTDOWN},       {L'd', IDC_CAPTURE_DETECT_AUTOMATICALLY},
    };
    // The last letter, d, also checks the automatic detection button, which disables the advanced
    // button. The checks after the loop depend on that entry staying last.
    for (const auto& m : mnemonics) {
        SCOPED_TRACE(static_cast<char>(m.letter));
        PressMnemonic(host.host(), m.letter);
        EXPECT_EQ(m.focused, GetDlgCtrlID(GetFocus()));
    }
    EXPECT_TRUE(Checked(host.page(), IDC_CAPTURE_DETECT_AUTOMATICALLY));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(host.page(), IDC_CAPTURE_ADVANCED)));
    PressMnemonic(host.host(), L'f');
    EXPECT_EQ(IDC_CAPTURE_USE_SETTINGS, GetDlgCtrlID(GetFocus()));
    EXPECT_TRUE(Checked(host.page(), IDC_CAPTURE_USE_SETTINGS));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(host.page(), IDC_CAPTURE_ADVANCED)));
}

}  // namespace
