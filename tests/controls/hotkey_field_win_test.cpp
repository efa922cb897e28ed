// The hotkey field on a real edit box: its text for a value, the keyboard hook while it has
// the focus (keys sent through the system's input queue), focus loss, double click, and
// typing that does not change it.
#include "controls/hotkey_field_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process_state_win.h"

namespace {

// Handles this thread's messages for at least the given time, because keys from SendInput arrive
// only while messages are being processed. The unsigned subtraction stays right when the tick
// count wraps: from 0xFFFFFFF0 to 0x00000010 it gives 32.
void Pump(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    MSG message;
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

// Reads at most 127 characters and the terminator. The zeroed buffer yields an empty string if
// nothing is copied.
std::wstring TextOf(HWND window) {
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
}

// Puts all the events into the input queue with one call, so other input cannot slip in between
// them. It does not wait for them to be handled; the caller has to Pump before checking the field.
void SendKeys(const std::vector<std::pair<WORD, bool>>& keys) {
    std::vector<INPUT> inputs;
    for (const auto& [key, release] : keys) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

class HotkeyFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 100, 100, 300, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        field_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 250, 24, host_, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        other_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 50, 250, 24, host_, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(host_ && field_ && other_);
        ASSERT_TRUE(AttachHotkeyControl(field_));
        // Injected keys go to the foreground window's thread, so the host has to be in front
        // before a test sends any.
        SetForegroundWindow(host_);
        Pump(50);
    }
    // Destroying the host destroys both edit boxes with it, so they need no call of their own.
    void TearDown() override { DestroyWindow(host_); }
    test_support::ScopedProcessState state_;
    HWND host_ = nullptr;
    HWND field_ = nullptr;
    // A second edit box that gives the focus somewhere to go when the field has to lose it.
    HWND other_ = nullptr;
};

TEST_F(HotkeyFieldTest, ShowsItsValue) {
    EXPECT_EQ(L"None", TextOf(field_));
    const struct {
        uint32_t value;
        uint32_t readBack;
        const wchar_t* text;
    } cases[] = {
        {0x032C, 0x032C, L"Ctrl + Alt + Print Screen"},
        {0x0841, 0x0841, L"Win + A"},
        {0x0400, 0, L"None"},
        {0x0070, 0x0070, L"F1"},
        {0, 0, L"None"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SetHotkeyValue(field_, c.value);
        EXPECT_EQ(c.readBack, GetHotkeyValue(field_));
        EXPECT_EQ(std::wstring(c.text), TextOf(field_));
    }
    EXPECT_FALSE(AttachHotkeyControl(field_)) << "attached twice";
}

TEST_F(HotkeyFieldTest, RecordsThroughTheHookWhileFocused) {
    SetFocus(field_);
    Pump(50);
    // Stops the test here, since without the hook the checks on recorded keys below would say
    // nothing useful.
    ASSERT_EQ(field_, HotkeyHookOwner()) << "no hook with the focus";
    SendKeys({{VK_CONTROL, false}, {VK_SNAPSHOT, false}, {VK_SNAPSHOT, true}, {VK_CONTROL, true}});
    Pump(300);
    EXPECT_EQ(0x022Cu, GetHotkeyValue(field_));
    EXPECT_EQ(L"Ctrl + Print Screen", TextOf(field_));
    // Typing does not turn the field into text.
    SendMessageW(field_, WM_CHAR, L'x', 0);
    EXPECT_EQ(L"Ctrl + Print Screen", TextOf(field_));

    // Shift held while the focus goes: nothing is left.
    SendKeys({{VK_SHIFT, false}});
    Pump(200);
    // While only the modifier is held, the field shows it without a key, and the finished Ctrl
    // combination is already gone.
    EXPECT_EQ(L"Shift + ", TextOf(field_));
    SetFocus(other_);
    Pump(50);
    // Sent after the focus has moved, so the field is cleared by the loss of focus and not by this
    // release. It also keeps Shift from staying down in the system after the test.
    SendKeys({{VK_SHIFT, true}});
    Pump(100);
    EXPECT_EQ(nullptr, HotkeyHookOwner()) << "the hook stayed after the focus went";
    EXPECT_EQ(0u, GetHotkeyValue(field_));
    EXPECT_EQ(L"None", TextOf(field_));
}

TEST_F(HotkeyFieldTest, DoubleClickClears) {
    SetHotkeyValue(field_, 0x0841);
    // SendMessageW returns once the window has handled the message, so no Pump is needed before
    // the checks.
    SendMessageW(field_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(0u, GetHotkeyValue(field_));
    EXPECT_EQ(L"None", TextOf(field_));
}

}  // namespace
