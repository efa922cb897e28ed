// The Hotkeys page on its own template, without the settings dialog: the six fields filled
// from the hotkey words and read back into them (their upper halves kept), the two inverted
// check boxes, the greyed but kept fields while the hotkeys are off, the enlarged font, and a
// combination typed on the keyboard.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/process.h"
#include "controls/hotkey_field_win.h"
#include "resources/settings_saving_hotkeys_ids.h"
#include "settings/language.h"
#include "settings_ui/hotkeys_page_rules.h"
#include "settings_ui/saving_hotkeys_host_win.h"
#include "settings_ui/settings_pages_win.h"
#include "support/process_state_win.h"

namespace {

using saving_hotkeys_test::PageHost;
using saving_hotkeys_test::Pump;
using saving_hotkeys_test::SendKeys;
using saving_hotkeys_test::TextOf;

// Field i, label i and kHotkeyFieldSettings[i] belong together by position. Reordering one of the
// arrays would compare a field with another field's setting.
constexpr int kFields[kHotkeyFieldCount] = {IDC_HOTKEYS_CURRENT_MODE, IDC_HOTKEYS_FULL_SCREEN, IDC_HOTKEYS_APPLICATION,
                                           IDC_HOTKEYS_WINDOW,       IDC_HOTKEYS_OBJECT,      IDC_HOTKEYS_REGION};
constexpr int kLabels[kHotkeyFieldCount] = {IDC_HOTKEYS_CURRENT_MODE_LABEL, IDC_HOTKEYS_FULL_SCREEN_LABEL,
                                           IDC_HOTKEYS_APPLICATION_LABEL,  IDC_HOTKEYS_WINDOW_LABEL,
                                           IDC_HOTKEYS_OBJECT_LABEL,       IDC_HOTKEYS_REGION_LABEL};

// Holds the page as a member, so the window is created before SetUp runs. A failed ASSERT_TRUE in
// SetUp keeps the test body from running. state_ is declared ahead of host_ and therefore outlives
// the window.
class HotkeysPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadLanguage(L"", nullptr));
        ASSERT_TRUE(host_.ok());
    }
    HWND Item(int id) { return host_.item(id); }
    bool Checked(int id) { return IsDlgButtonChecked(host_.page(), id) == BST_CHECKED; }
    void Click(int id) { SendMessageW(Item(id), BM_CLICK, 0, 0); }

    test_support::ScopedProcessState state_;
    PageHost host_{IDD_PAGE_HOTKEYS, HotkeysPageProc, false};
};

// The parameter accepts only an array of exactly kHotkeyFieldCount words, so the loop cannot run
// past its end.
Settings WithHotkeys(const uint32_t (&words)[kHotkeyFieldCount], uint32_t flags) {
    Settings settings;
    for (size_t i = 0; i < kHotkeyFieldCount; ++i) settings.*kHotkeyFieldSettings[i] = words[i];
    settings.Flags = flags;
    return settings;
}

TEST_F(HotkeysPage, RecordsItsWindow) {
    EXPECT_EQ(host_.page(), g_settingsWindows.pages[SettingsPage::Hotkeys]);
    DestroyWindow(host_.page());
    EXPECT_EQ(nullptr, g_settingsWindows.pages[SettingsPage::Hotkeys]);
}

// The fields show the lower 16 bits; reading back puts each field's value under the upper
// bits the word had (the registration's marks), whatever the read-back record held before.
TEST_F(HotkeysPage, FieldsShowAndReadBackTheLowerHalf) {
    // Each row fills the page from words, then reads back into a record whose upper halves are
    // upper. In the second row the last word goes in as 0x0000032C and comes back as 0x8000032C,
    // because the mark is taken from the record and not from the filled word. In the third row
    // 0x0A00 has modifiers but no key and comes back as 0, whereas 0x0070 is a key without
    // modifiers and is kept.
    const struct {
        const char* name;
        uint32_t words[kHotkeyFieldCount];
        uint32_t upper[kHotkeyFieldCount];  // of the record read back into
        uint32_t back[kHotkeyFieldCount];
        const wchar_t* firstText;
    } cases[] = {
        {"defaults", {0x2C, 0x42C, 0x22C, 0x12C, 0x62C, 0x32C}, {}, {0x2C, 0x42C, 0x22C, 0x12C, 0x62C, 0x32C},
         L"Print Screen"},
        {"registered and failed marks",
         {0x4000002C, 0x8000042C, 0x40000841, 0xC0000070, 0x40000000, 0x0000032C},
         {0x40000000, 0x80000000, 0x40000000, 0xC0000000, 0x40000000, 0x80000000},
         {0x4000002C, 0x8000042C, 0x40000841, 0xC0000070, 0x40000000, 0x8000032C}, L"Print Screen"},
        {"modifiers without a key read back as none",
         {0x0400, 0x0841, 0, 0x0070, 0x0A00, 0x0F7B}, {0x40000000, 0, 0, 0, 0, 0},
         {0x40000000, 0x0841, 0, 0x0070, 0, 0x0F7B}, L"None"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_.Fill(WithHotkeys(c.words, 0x747D1000));
        for (size_t i = 0; i < kHotkeyFieldCount; ++i) {
            const uint32_t shown = GetHotkeyValue(Item(kFields[i]));
            const uint32_t lower = c.words[i] & 0xFFFF;
            // Words with a zero key byte are not compared here; what becomes of them is checked by
            // the read back below.
            if ((lower & 0xFF) != 0) {
                EXPECT_EQ(lower, shown) << "field " << i;
            }
        }
        EXPECT_EQ(std::wstring(c.firstText), TextOf(Item(kFields[0])));
        Settings start;
        // 0x1234 is a stale lower half that must vanish: 0x80001234 in the record becomes
        // 0x8000032C when the field holds 0x032C.
        for (size_t i = 0; i < kHotkeyFieldCount; ++i) start.*kHotkeyFieldSettings[i] = c.upper[i] | 0x1234;
        const Settings back = host_.ReadBack(start);
        for (size_t i = 0; i < kHotkeyFieldCount; ++i) {
            EXPECT_EQ(c.back[i], back.*kHotkeyFieldSettings[i]) << std::hex << "field " << i;
        }
    }
}

TEST_F(HotkeysPage, CheckBoxesShowTheirBitsInverted) {
    const uint32_t defaults[kHotkeyFieldCount] = {0x2C, 0x42C, 0x22C, 0x12C, 0x62C, 0x32C};
    const struct {
        uint32_t flags;
        bool warn;
        bool disable;
    } cases[] = {
        {0x747D1000, true, false},
        {0x747D1000 | FlagsBit::NoHotkeyWarning, false, false},
        {0x747D1000 & ~FlagsBit::HotkeysEnabled, true, true},
        {(0x747D1000 & ~FlagsBit::HotkeysEnabled) | FlagsBit::NoHotkeyWarning, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        host_.Fill(WithHotkeys(defaults, c.flags));
        EXPECT_EQ(c.warn, Checked(IDC_HOTKEYS_WARN));
        EXPECT_EQ(c.disable, Checked(IDC_HOTKEYS_DISABLE));
        Settings start;
        // Both bits start out wrong in the record, so the page must write each of them to reach
        // c.flags, while the other bits pass through unchanged.
        start.Flags = c.flags ^ (FlagsBit::NoHotkeyWarning | FlagsBit::HotkeysEnabled);
        EXPECT_EQ(c.flags, host_.ReadBack(start).Flags);
    }
    // Clicking each one flips its bit and enables Apply.
    host_.Fill(WithHotkeys(defaults, 0x747D1000));
    Click(IDC_HOTKEYS_WARN);
    EXPECT_TRUE(host_.ApplyEnabled());
    host_.DisableApply();
    // Turning the hotkeys off greys the warning box clicked just before, yet its new state must
    // still be read back below.
    Click(IDC_HOTKEYS_DISABLE);
    EXPECT_TRUE(host_.ApplyEnabled());
    Settings start;
    start.Flags = 0x747D1000;
    EXPECT_EQ((0x747D1000u & ~FlagsBit::HotkeysEnabled) | FlagsBit::NoHotkeyWarning, host_.ReadBack(start).Flags);
}

// "Disable global hotkeys" greys the six labels, the six fields and the warning; the fields
// keep their values and reading back stores them.
TEST_F(HotkeysPage, DisabledFieldsKeepAndStoreTheirValues) {
    // The upper byte holds the modifiers, the lower the virtual key: 0x0841 is 0x08, the Windows
    // key, with 0x41, the A key, hence "Win + A" below.
    const uint32_t words[kHotkeyFieldCount] = {0x0841, 0x042C, 0x0270, 0x0171, 0x0672, 0x0373};
    auto expectEnabled = [&](bool enabled) {
        for (size_t i = 0; i < kHotkeyFieldCount; ++i) {
            EXPECT_EQ(enabled, IsWindowEnabled(Item(kFields[i])) != FALSE) << "field " << i;
            EXPECT_EQ(enabled, IsWindowEnabled(Item(kLabels[i])) != FALSE) << "label " << i;
        }
        EXPECT_EQ(enabled, IsWindowEnabled(Item(IDC_HOTKEYS_WARN)) != FALSE) << "warning";
        // Stays enabled in both states, since it is the box that turns the others on again.
        EXPECT_TRUE(IsWindowEnabled(Item(IDC_HOTKEYS_DISABLE)));
    };
    host_.Fill(WithHotkeys(words, 0x747D1000 & ~FlagsBit::HotkeysEnabled));
    expectEnabled(false);
    EXPECT_EQ(L"Win + A", TextOf(Item(kFields[0])));
    // A default record has zero upper halves and its HotkeysEnabled bit set. The words therefore
    // come back exactly as filled, and the bit can only have been cleared by the page.
    const Settings back = host_.ReadBack(Settings());
    for (size_t i = 0; i < kHotkeyFieldCount; ++i) EXPECT_EQ(words[i], back.*kHotkeyFieldSettings[i]) << i;
    EXPECT_FALSE(back.Flags & FlagsBit::HotkeysEnabled);

    // The greying follows each click without a new Fill. The second click leaves everything grey,
    // so the Fill after it also has to undo that.
    Click(IDC_HOTKEYS_DISABLE);
    expectEnabled(true);
    Click(IDC_HOTKEYS_DISABLE);
    expectEnabled(false);
    host_.Fill(WithHotkeys(words, 0x747D1000));
    expectEnabled(true);
}

// Each field has the dialog font one pixel taller.
TEST_F(HotkeysPage, FieldsUseTheEnlargedFont) {
    // For a control without a font of its own WM_GETFONT gives null, font stays zeroed and the
    // height is 0, which the ASSERT_NE below catches for the label.
    auto heightOf = [](HWND control) {
        LOGFONTW font = {};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
        return font.lfHeight;
    };
    const LONG label = heightOf(Item(kLabels[0]));
    ASSERT_NE(0, label);
    for (int id : kFields) {
        const LONG field = heightOf(Item(id));
        // A font height is negative for a character height and positive for a cell height, so
        // taller means a larger magnitude: -11 would become -12, and 11 would become 12.
        EXPECT_EQ(std::abs(label) + 1, std::abs(field)) << "field " << id;
        EXPECT_EQ(label < 0, field < 0) << "the sign of the height stays";
    }
}

// A combination pressed on the keyboard while a field has the focus is what reading back
// stores: modifiers * 256 + key.
TEST_F(HotkeysPage, TypedCombinationIsReadBack) {
    const uint32_t words[kHotkeyFieldCount] = {0x4000002C, 0x042C, 0x022C, 0x012C, 0x062C, 0x032C};
    host_.Fill(WithHotkeys(words, 0x747D1000));
    // Keys reach a window that is shown and in front.
    ShowWindow(host_.host(), SW_SHOW);
    SetForegroundWindow(host_.host());
    Pump(50);
    HWND field = Item(IDC_HOTKEYS_WINDOW);
    SetFocus(field);
    Pump(50);
    // Without the hook the keys sent below would not be recorded by this field, so the test stops
    // here.
    ASSERT_EQ(field, HotkeyHookOwner()) << "no keyboard hook with the focus";
    // The second value is true for a key going up: both modifiers are held around F5. The pump
    // that follows lets the field handle the keys before its text is read.
    SendKeys({{VK_CONTROL, false}, {VK_SHIFT, false}, {VK_F5, false}, {VK_F5, true}, {VK_SHIFT, true},
              {VK_CONTROL, true}});
    Pump(300);
    EXPECT_EQ(L"Ctrl + Shift + F5", TextOf(field));
    EXPECT_TRUE(host_.ApplyEnabled());
    SetFocus(Item(IDC_HOTKEYS_WARN));
    Pump(50);
    Settings start = WithHotkeys(words, 0x747D1000);
    start.WindowHK = 0x8000012C;  // the registration failed earlier
    const Settings back = host_.ReadBack(start);
    // Ctrl 0x02 and Shift 0x04 give 0x0600, and F5 adds 0x74, so the lower half is 0x0674. Under
    // the record's mark that makes 0x80000674; nothing of the old 0x012C remains.
    EXPECT_EQ(0x80000000u | ((0x02u | 0x04u) * 256 + VK_F5), back.WindowHK);
    EXPECT_EQ(0x4000002Cu, back.CurModeHK) << "the other fields as they were";
}

// Tab runs down the six fields and the two check boxes.
TEST_F(HotkeysPage, TabOrder) {
    // The default flags have the hotkeys on. With them off the fields would be greyed, and the
    // search for tab stops would skip them.
    host_.Fill(Settings());
    const int order[] = {IDC_HOTKEYS_CURRENT_MODE, IDC_HOTKEYS_FULL_SCREEN, IDC_HOTKEYS_APPLICATION, IDC_HOTKEYS_WINDOW,
                         IDC_HOTKEYS_OBJECT,       IDC_HOTKEYS_REGION,      IDC_HOTKEYS_WARN,        IDC_HOTKEYS_DISABLE};
    HWND control = GetNextDlgTabItem(host_.page(), nullptr, FALSE);
    for (int id : order) {
        ASSERT_TRUE(control);
        EXPECT_EQ(id, GetDlgCtrlID(control));
        control = GetNextDlgTabItem(host_.page(), control, FALSE);
    }
    for (size_t i = 0; i < kHotkeyFieldCount; ++i) {
        // The label has to come directly before its field in window order, because that order is
        // what ties a caption to its control.
        EXPECT_EQ(Item(kFields[i]), GetWindow(Item(kLabels[i]), GW_HWNDNEXT)) << "label " << i << " before its field";
    }
    const struct {
        wchar_t letter;
        int control;
    } mnemonics[] = {{L'h', IDC_HOTKEYS_WARN}, {L'd', IDC_HOTKEYS_DISABLE}};
    for (const auto& m : mnemonics) {
        // Takes the focus off the box reached by the previous letter, so that an old hit cannot
        // pass for a new one.
        SetFocus(Item(IDC_HOTKEYS_GROUP));
        // Built by hand instead of typed: bit 29 of lParam says that Alt is down, and
        // IsDialogMessageW then looks for the mnemonic.
        MSG message = {GetFocus(), WM_SYSCHAR, m.letter, 0x20000000, 0, {0, 0}};
        IsDialogMessageW(host_.page(), &message);
        EXPECT_EQ(m.control, GetDlgCtrlID(GetFocus())) << "Alt+" << static_cast<char>(m.letter);
    }
}

}  // namespace
