/*
 * Drives the real dialog window and checks what it shows, how its slider and edit follow each
 * other, and what OK or Cancel does to the options word. ShowImageOptionsDialog blocks the test
 * thread, so RunDialog first starts a WindowWatcher that finds the window by its title and runs
 * the test's callback from a second thread. Each callback ends by clicking OK or Cancel, which
 * lets the call return. Callbacks record what they see in the test's own variables, and the
 * expectations on those run after the watcher is joined.
 */
#include "output/image_options_dialog_win.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <iterator>
#include <string>

#include "base/process.h"
#include "imaging/imaging_test_support_win.h"
#include "output/window_watcher_win.h"
#include "resources/image_options_ids.h"
#include "settings/language.h"

namespace {

using test_support::Hex;

std::wstring ControlText(HWND dialog, int id) {
    wchar_t text[256] = {};
    GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

int SliderPosition(HWND dialog) {
    return static_cast<int>(SendDlgItemMessageW(dialog, IDC_IMAGE_OPTIONS_QUALITY_SLIDER, TBM_GETPOS, 0, 0));
}

// Types into the quality edit as a user would: the text changes, then the focus leaves.
void TypeQuality(HWND dialog, const wchar_t* text, bool leave) {
    SetDlgItemTextW(dialog, IDC_IMAGE_OPTIONS_QUALITY_EDIT, text);  // sends EN_CHANGE
    // The notice that the focus has left is sent by hand, because setting the text from code does
    // not move the focus.
    if (leave) {
        HWND edit = GetDlgItem(dialog, IDC_IMAGE_OPTIONS_QUALITY_EDIT);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_IMAGE_OPTIONS_QUALITY_EDIT, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(edit));
    }
}

// Opens the dialog on options and runs drive on it from a second thread.
bool RunDialog(uint32_t& options, const std::function<void(HWND)>& drive) {
    const int depthBefore = g_process.modalDepth;
    WindowWatcher watcher(GetText(IDS_IMAGE_OPTIONS_TITLE), drive);
    const bool ok = ShowImageOptionsDialog(nullptr, options);
    // After this the callback has finished, so the caller can read the captured variables without
    // racing it.
    watcher.Join();
    EXPECT_TRUE(watcher.found());
    EXPECT_EQ(depthBefore, g_process.modalDepth);
    return ok;
}

// SendMessageW waits until the click has been handled, so the next step in a callback sees its
// effect.
void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

TEST(ImageOptionsDialogWindow, ShowsTheWordAndItsTexts) {
    uint32_t options = 0x01000040;
    // Each variable starts at a value that the test rejects, so a callback that never ran cannot
    // pass.
    bool transparency = false, eightBit = true;
    int position = -1;
    std::wstring edit, title, label;
    const bool ok = RunDialog(options, [&](HWND dialog) {
        transparency = IsDlgButtonChecked(dialog, IDC_IMAGE_OPTIONS_TRANSPARENCY) == BST_CHECKED;
        eightBit = IsDlgButtonChecked(dialog, IDC_IMAGE_OPTIONS_REDUCE_8BIT) == BST_CHECKED;
        position = SliderPosition(dialog);
        edit = ControlText(dialog, IDC_IMAGE_OPTIONS_QUALITY_EDIT);
        wchar_t text[64] = {};
        GetWindowTextW(dialog, text, 64);
        title = text;
        label = ControlText(dialog, IDC_IMAGE_OPTIONS_REDUCE_8BIT);
        Click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(0x01000040u, options) << "Cancel changes nothing";
    EXPECT_TRUE(transparency);
    EXPECT_FALSE(eightBit);
    EXPECT_EQ(64, position);
    EXPECT_TRUE(edit == L"64");
    EXPECT_TRUE(title == L"Image Options");
    EXPECT_TRUE(label == L"Reduce color palette to 8 bits per pixels (bpp)");
}

TEST(ImageOptionsDialogWindow, TypingMovesTheSliderLeavingTidiesTheText) {
    const struct {
        const wchar_t* typed;
        int slider;
        const wchar_t* tidied;
    } cases[] = {{L"70", 70, L"70"}, {L"250", 100, L"100"}, {L"abc", 0, L"0"}, {L"", 0, L"0"}, {L"007", 7, L"7"}};
    struct Seen {
        int whileTyping = -1;
        std::wstring typedText, afterLeaving;
    } seen[std::size(cases)];
    uint32_t options = 0x00000055;
    // One dialog serves all the cases, so each starts from what the one before left. For "250" the
    // slider stops at 100 while the edit still says 250; leaving the edit rewrites it as 100.
    RunDialog(options, [&](HWND dialog) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            TypeQuality(dialog, cases[i].typed, false);
            seen[i].whileTyping = SliderPosition(dialog);
            seen[i].typedText = ControlText(dialog, IDC_IMAGE_OPTIONS_QUALITY_EDIT);
            TypeQuality(dialog, cases[i].typed, true);
            seen[i].afterLeaving = ControlText(dialog, IDC_IMAGE_OPTIONS_QUALITY_EDIT);
        }
        Click(dialog, IDCANCEL);
    });
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const std::string label(c.typed, c.typed + std::wcslen(c.typed));
        EXPECT_EQ(c.slider, seen[i].whileTyping) << label;
        EXPECT_TRUE(seen[i].typedText == c.typed) << label << ": the text stays as typed until the edit is left";
        EXPECT_TRUE(seen[i].afterLeaving == c.tidied) << label;
    }
}

TEST(ImageOptionsDialogWindow, OkStoresQualityAndBitsClearingTheRest) {
    uint32_t options = 0xE1000055;  // marks in the high bits, transparency on
    const bool ok = RunDialog(options, [](HWND dialog) {
        // Both clicks toggle: transparency goes from on to off, 8-bit from off to on. With quality
        // 33, or 0x21, the word becomes 0x02000021 and the high marks are gone.
        Click(dialog, IDC_IMAGE_OPTIONS_TRANSPARENCY);
        Click(dialog, IDC_IMAGE_OPTIONS_REDUCE_8BIT);
        TypeQuality(dialog, L"33", true);
        Click(dialog, IDOK);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Hex(0x02000021u), Hex(options));
}

TEST(ImageOptionsDialogWindow, SliderWritesTheNumberIntoTheEdit) {
    uint32_t options = 0x55;
    std::wstring edit;
    RunDialog(options, [&edit](HWND dialog) {
        HWND slider = GetDlgItem(dialog, IDC_IMAGE_OPTIONS_QUALITY_SLIDER);
        SendMessageW(slider, TBM_SETPOS, TRUE, 12);
        // TBM_SETPOS moves the thumb without telling the parent, so the scroll message that a drag
        // would cause is sent here.
        SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 12), reinterpret_cast<LPARAM>(slider));
        edit = ControlText(dialog, IDC_IMAGE_OPTIONS_QUALITY_EDIT);
        Click(dialog, IDOK);
    });
    EXPECT_TRUE(edit == L"12");
    EXPECT_EQ(Hex(12u), Hex(options));
}

}  // namespace
