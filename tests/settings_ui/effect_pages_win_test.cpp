// The seven effect pages on their own, each in a visible host window with an Apply button of
// the dialog's id: filled from a settings record, driven with real messages and keyboard
// input (typing into an edit and leaving it with Tab), the dial dragged with mouse messages,
// and read back into a record that is compared field by field.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/process.h"
#include "base/window_messages.h"
#include "controls/control_host_win.h"
#include "controls/custom_controls_win.h"
#include "resources/settings_dialog_ids.h"
#include "resources/settings_effect_pages_ids.h"
#include "settings/language.h"
#include "settings_ui/settings_pages_win.h"
#include "support/process_state_win.h"

namespace {

// Messages go through the dialog manager of the top window, as in the settings dialog.
void Pump(HWND page, DWORD milliseconds) {
    // A page's root window is the host dialog, whose dialog manager then sees each message first.
    // With a null page, messages are only translated and dispatched, which is enough before a page
    // exists.
    HWND top = page ? GetAncestor(page, GA_ROOT) : nullptr;
    const DWORD start = GetTickCount();
    MSG message;
    // The loop runs at least once, even for a wait of 0. The unsigned subtraction in its condition
    // stays right when the tick count wraps around.
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // IsDialogMessageW turns Tab, arrow keys and mnemonics into focus changes. A message
            // it has handled must not be dispatched a second time.
            if (top && IsDialogMessageW(top, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Injected input arrives some time after SendInput returns, so the loop keeps polling for
        // the whole period and sleeps briefly to avoid spinning.
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

// Returns at most 1099 characters. The buffer is zeroed, so a window without text gives an empty
// string. For a drop-down list the text is that of the selected entry.
std::wstring TextOf(HWND window) {
    wchar_t text[1100] = {};
    GetWindowTextW(window, text, 1100);
    return text;
}

// Queues a key press and its release as real keyboard input. It goes to whichever window is in the
// foreground, and nothing has happened yet when this returns: callers must pump before they check
// a result.
void SendKey(WORD key) {
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

// Sends each UTF-16 unit as a press and a release of a Unicode input event, so the text does not
// depend on the keyboard layout. TranslateMessage in the pump turns these into character messages,
// so the text arrives only while pumping.
void SendText(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = c;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(input);
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

struct PageKind {
    int resource;
    DLGPROC procedure;
};

// A test calls Open, then Fill, acts on the controls, and looks at them or calls ReadBack. The
// host window and its Apply button are shared by the whole suite, while the page and the process
// state belong to one test. Fill turns Apply off again, so one test's changes do not show in the
// next one that fills its page.
class EffectPagesTest : public ::testing::Test {
protected:
    // One host for the whole suite: showing and destroying top-level windows is slow here.
    // It is a dialog with a button of its own, so that Tab leaves a page with a single tab
    // stop as it does in the settings dialog.
    static void SetUpTestSuite() {
        // The track bar and up-down classes must be registered before a page template that uses
        // them is created, or the creation fails.
        INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&classes);
        // The dialog's own buttons are added below the page area. They are the next tab stops once
        // the focus leaves a page.
        host_ = test_support::CreateHostDialog(360, 300, L"host", HostProc, 0);
        test_support::AddControl(host_, L"BUTTON", L"OK", BS_PUSHBUTTON | WS_TABSTOP, IDOK, {300, 420, 380, 444});
        apply_ = test_support::AddControl(host_, L"BUTTON", L"Apply", BS_PUSHBUTTON | WS_TABSTOP, IDC_SETTINGS_APPLY,
                                          {400, 420, 480, 444});
        SetWindowPos(host_, nullptr, 40, 40, 540, 480, SWP_NOZORDER);
        ShowWindow(host_, SW_SHOW);
    }
    // Destroying the host also destroys its buttons and any page still inside it.
    static void TearDownTestSuite() { DestroyWindow(host_); }
    // Returns TRUE only for WM_INITDIALOG, which lets the dialog manager set the first focus.
    // FALSE for everything else asks for default handling.
    static INT_PTR CALLBACK HostProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

    void SetUp() override {
        ASSERT_TRUE(host_);
        // SendInput types into the foreground window, so the host has to be brought to the front
        // before each test.
        SetForegroundWindow(host_);
        Pump(nullptr, 20);
    }
    void TearDown() override {
        // Tests that open several pages destroy each one and set the handle back to null, which
        // keeps this from destroying a window twice.
        if (page_) DestroyWindow(page_);
    }

    // Replaces the stored handle without destroying an earlier page, so a test that opens pages in
    // a loop must destroy the previous one first. The ASSERT leaves only this helper when it
    // fails, not the calling test.
    void Open(int resource, DLGPROC procedure) {
        page_ = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource), host_, procedure, 0);
        ASSERT_TRUE(page_);
        ShowWindow(page_, SW_SHOW);
        Pump(page_, 20);
    }
    void Fill(Settings& settings) {
        // The context is a local whose address is valid only during the SendMessageW call, which
        // returns after the page has handled it.
        SettingsPageContext context{&settings, &language_};
        SendMessageW(page_, kFillPage, 0, reinterpret_cast<LPARAM>(&context));
        EnableWindow(apply_, FALSE);  // as the dialog does after filling
    }
    // The record is taken by value and the altered copy returned, so the caller's own record never
    // changes. Fields the page does not write keep what was passed in: pass Settings{} to see what
    // the page itself supplies, or the filled record to see that foreign bits survive.
    Settings ReadBack(Settings settings) {
        SettingsPageContext context{&settings, &language_};
        SendMessageW(page_, kReadBackPage, 0, reinterpret_cast<LPARAM>(&context));
        return settings;
    }
    HWND Item(int id) const { return GetDlgItem(page_, id); }
    std::wstring Text(int id) const { return TextOf(Item(id)); }
    int TrackPosition(int id) const { return static_cast<int>(SendMessageW(Item(id), TBM_GETPOS, 0, 0)); }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    bool ApplyEnabled() const { return IsWindowEnabled(apply_) != FALSE; }

    // Focus into the edit, its text selected, typed over with the keyboard; leaving it with
    // Tab when asked.
    void Type(int edit, const std::wstring& text, bool thenTab = true) {
        SetFocus(Item(edit));
        // Selecting from 0 to -1 covers the whole text, so the first typed character replaces it.
        SendMessageW(Item(edit), EM_SETSEL, 0, -1);
        Pump(page_, 20);
        SendText(text);
        Pump(page_, 150);
        // The pages tidy a number or colour only when the edit loses the focus. Leaving out the
        // Tab lets a test look at the raw text first.
        if (thenTab) {
            SendKey(VK_TAB);
            Pump(page_, 100);
        }
    }
    // BM_CLICK is sent and not posted. When the button opens a modal dialog, this returns only
    // after that dialog has closed, so anything meant to answer the dialog has to be set up
    // beforehand.
    void Click(int id) {
        SendMessageW(Item(id), BM_CLICK, 0, 0);
        Pump(page_, 20);
    }

    test_support::ScopedProcessState state_;
    std::wstring language_;
    // Static because GoogleTest makes a new fixture object per test while these two windows last
    // for the suite.
    static HWND host_;
    static HWND apply_;
    HWND page_ = nullptr;
};
HWND EffectPagesTest::host_ = nullptr;
HWND EffectPagesTest::apply_ = nullptr;

// --- Shadow ---------------------------------------------------------------------------------

TEST_F(EffectPagesTest, ShadowRoundTripHoldsValuesInRange) {
    // Angles and lengths are corrected differently. An angle above 359 wraps, so 400 gives 40, but
    // a negative one becomes 0 and not 270. Distance, size and opacity are held between 0 and 100:
    // 150 becomes 100 and -3 becomes 0.
    Open(IDD_PAGE_SHADOW, ShadowPageProc);
    const struct {
        int angle, distance, size, opacity;
        ColorRef color;
        int angleBack, distanceBack, sizeBack, opacityBack;
    } cases[] = {
        {135, 5, 14, 65, 0x000000, 135, 5, 14, 65},
        {0, 150, 101, 250, 0x123456, 0, 100, 100, 100},
        {400, -3, 0, -1, 0xFFFFFF, 40, 0, 0, 0},
        {-90, 100, 100, 100, 0x00FF00, 0, 100, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " distance " << c.distance);
        Settings settings;
        settings.ShAngle = c.angle;
        settings.ShDistance = c.distance;
        settings.ShSize = c.size;
        settings.ShOpacity = c.opacity;
        settings.ShColor = c.color;
        Fill(settings);
        EXPECT_EQ(std::to_wstring(c.distanceBack), Text(IDC_SHADOW_DISTANCE_EDIT));
        EXPECT_EQ(std::to_wstring(c.angleBack), Text(IDC_SHADOW_ANGLE_EDIT));
        // Reading into a new record shows that the values come from the page and not from the
        // record it was filled with.
        const Settings back = ReadBack(Settings{});
        EXPECT_EQ(c.angleBack, back.ShAngle);
        EXPECT_EQ(c.distanceBack, back.ShDistance);
        EXPECT_EQ(c.sizeBack, back.ShSize);
        EXPECT_EQ(c.opacityBack, back.ShOpacity);
        EXPECT_EQ(c.color, back.ShColor);
    }
}

TEST_F(EffectPagesTest, ShadowTypedNumbersMoveTheTrackBarAndAreTidiedOnLeaving) {
    Open(IDD_PAGE_SHADOW, ShadowPageProc);
    Settings settings;
    Fill(settings);
    // No Tab yet: the track bar must already hold the limit of 100 while the edit still says 150.
    Type(IDC_SHADOW_DISTANCE_EDIT, L"150", false);
    EXPECT_EQ(100, TrackPosition(IDC_SHADOW_DISTANCE_TRACK));
    EXPECT_EQ(L"150", Text(IDC_SHADOW_DISTANCE_EDIT)) << "the text stays while typing";
    EXPECT_TRUE(ApplyEnabled());
    SendKey(VK_TAB);
    Pump(page_, 100);
    EXPECT_EQ(L"100", Text(IDC_SHADOW_DISTANCE_EDIT));
    EXPECT_EQ(Item(IDC_SHADOW_SIZE_TRACK), GetFocus()) << "Tab goes on to the next field";
    // The minus sign is accepted as typed, and the negative number is then raised to the lower
    // limit of 0.
    Type(IDC_SHADOW_SIZE_EDIT, L"-7");
    EXPECT_EQ(0, TrackPosition(IDC_SHADOW_SIZE_TRACK));
    EXPECT_EQ(L"0", Text(IDC_SHADOW_SIZE_EDIT));
    // The keyboard on the track bar writes the edit.
    SetFocus(Item(IDC_SHADOW_OPACITY_TRACK));
    // TBM_SETPOS moves the track bar without notifying the page, so the edit is still out of step
    // here. The Right key is what triggers the update, going one step on from 50 to 51.
    SendMessageW(Item(IDC_SHADOW_OPACITY_TRACK), TBM_SETPOS, TRUE, 50);
    SendKey(VK_RIGHT);
    Pump(page_, 100);
    EXPECT_EQ(L"51", Text(IDC_SHADOW_OPACITY_EDIT));
    const Settings back = ReadBack(Settings{});
    EXPECT_EQ(100, back.ShDistance);
    EXPECT_EQ(0, back.ShSize);
    EXPECT_EQ(51, back.ShOpacity);
}

TEST_F(EffectPagesTest, ShadowColorTextThatIsNotHexIsBlack) {
    Open(IDD_PAGE_SHADOW, ShadowPageProc);
    Settings settings;
    // A COLORREF holds blue in the high byte and red in the low one, while the edit shows red
    // first. So 0x3060C0 has red C0, green 60 and blue 30 and is shown as C06030.
    settings.ShColor = 0x3060C0;
    Fill(settings);
    EXPECT_EQ(L"C06030", Text(IDC_SHADOW_COLOR_EDIT));
    Type(IDC_SHADOW_COLOR_EDIT, L"ffa500", false);
    // The swatch follows each keystroke. ffa500 is red FF, green A5 and blue 00, which is 0x00A5FF
    // as a COLORREF. Upper case comes only when the edit is left.
    EXPECT_EQ(COLORREF{0x00A5FF}, SwatchColor(Item(IDC_SHADOW_COLOR_SWATCH)));
    SendKey(VK_TAB);
    Pump(page_, 100);
    EXPECT_EQ(L"FFA500", Text(IDC_SHADOW_COLOR_EDIT));
    Type(IDC_SHADOW_COLOR_EDIT, L"xyzxyz", false);
    // Text that is not hexadecimal counts as black at once, but the edit keeps it until the focus
    // moves on, when it is rewritten as 000000.
    EXPECT_EQ(COLORREF{0}, SwatchColor(Item(IDC_SHADOW_COLOR_SWATCH)));
    EXPECT_EQ(L"xyzxyz", Text(IDC_SHADOW_COLOR_EDIT));
    SendKey(VK_TAB);
    Pump(page_, 100);
    EXPECT_EQ(L"000000", Text(IDC_SHADOW_COLOR_EDIT));
    EXPECT_EQ(ColorRef{0}, ReadBack(settings).ShColor);
    // A colour picked from the screen sets the swatch and the edit.
    EnableWindow(apply_, FALSE);
    // Sends the page the message it handles for a picked colour, with the picker window in wParam
    // and the colour in lParam. The COLORREF 0x0000FF is pure red, hence FF0000 in the edit.
    SendMessageW(page_, kColorPicked, reinterpret_cast<WPARAM>(Item(IDC_SHADOW_COLOR_PICKER)), 0x0000FF);
    EXPECT_EQ(L"FF0000", Text(IDC_SHADOW_COLOR_EDIT));
    EXPECT_EQ(ColorRef{0x0000FF}, ReadBack(settings).ShColor);
    EXPECT_TRUE(ApplyEnabled());
}

TEST_F(EffectPagesTest, ShadowDialDraggedWithTheMouse) {
    Open(IDD_PAGE_SHADOW, ShadowPageProc);
    Settings settings;
    Fill(settings);
    HWND dial = Item(IDC_SHADOW_ANGLE_DIAL);
    RECT client = {};
    GetClientRect(dial, &client);
    // The centre of the dial is the vertex of the angle. A point straight above it is 90 degrees,
    // one to the left 180 and one below 270, so angles grow counter-clockwise although window y
    // coordinates grow downwards.
    const int cx = client.right / 2;
    const int cy = client.bottom / 2;
    SendMessageW(dial, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx, 2));  // straight up
    Pump(page_, 30);
    EXPECT_EQ(L"90", Text(IDC_SHADOW_ANGLE_EDIT));
    SendMessageW(dial, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1, cy));  // left
    Pump(page_, 30);
    EXPECT_EQ(L"180", Text(IDC_SHADOW_ANGLE_EDIT));
    // No move precedes the release, so the angle of 270 has to be taken from the position carried
    // by the button-up message itself.
    SendMessageW(dial, WM_LBUTTONUP, 0, MAKELPARAM(cx, client.bottom - 2));  // down
    Pump(page_, 30);
    EXPECT_EQ(L"270", Text(IDC_SHADOW_ANGLE_EDIT));
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_EQ(270, ReadBack(settings).ShAngle);
}

// Dragging the picker over the screen reports the colours under the pointer: over the red
// swatch the field turns red, over the white of an edit white; releasing ends the picking.
TEST_F(EffectPagesTest, ShadowPickerDraggedOverTheScreen) {
    Open(IDD_PAGE_SHADOW, ShadowPageProc);
    Settings settings;
    settings.ShColor = 0x0000FF;  // the swatch shows red
    Fill(settings);
    // The picker reads what is on the screen, so the host and all its children are repainted at
    // once before any colour is sampled. Without this the swatch could still show stale pixels.
    RedrawWindow(host_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(page_, 50);
    HWND picker = Item(IDC_SHADOW_COLOR_PICKER);
    // The middle of the swatch; for the edit, right of its left-aligned number.
    auto pointOver = [&](int id) {
        RECT rect = {};
        GetWindowRect(Item(id), &rect);
        POINT point = {id == IDC_SHADOW_ANGLE_EDIT ? rect.right - 5 : (rect.left + rect.right) / 2,
                       (rect.top + rect.bottom) / 2};
        // Mouse messages carry coordinates relative to the window that receives them, here the
        // picker. The other controls lie outside it, so the values may be negative; MAKELPARAM
        // keeps them as signed 16-bit words.
        ScreenToClient(picker, &point);
        return MAKELPARAM(point.x, point.y);
    };
    // Picking starts with a press inside the picker itself. The moves that follow point outside
    // it, as they would while the mouse is captured.
    SendMessageW(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    SendMessageW(picker, WM_MOUSEMOVE, MK_LBUTTON, pointOver(IDC_SHADOW_COLOR_SWATCH));
    EXPECT_EQ(L"FF0000", Text(IDC_SHADOW_COLOR_EDIT));
    SendMessageW(picker, WM_MOUSEMOVE, MK_LBUTTON, pointOver(IDC_SHADOW_ANGLE_EDIT));
    EXPECT_EQ(L"FFFFFF", Text(IDC_SHADOW_COLOR_EDIT));
    EXPECT_EQ(ColorRef{0xFFFFFF}, SwatchColor(Item(IDC_SHADOW_COLOR_SWATCH)));
    SendMessageW(picker, WM_LBUTTONUP, 0, pointOver(IDC_SHADOW_ANGLE_EDIT));
    // This move goes back over the red swatch without a pressed button. If picking were still
    // active, the edit would leave FFFFFF.
    SendMessageW(picker, WM_MOUSEMOVE, 0, pointOver(IDC_SHADOW_COLOR_SWATCH));
    EXPECT_EQ(L"FFFFFF", Text(IDC_SHADOW_COLOR_EDIT)) << "no picking after the release";
    EXPECT_EQ(ColorRef{0xFFFFFF}, ReadBack(settings).ShColor);
    EXPECT_TRUE(ApplyEnabled());
}

// --- Rotate ---------------------------------------------------------------------------------

TEST_F(EffectPagesTest, RotateTypedAngleIsTakenModulo360) {
    Open(IDD_PAGE_ROTATE, RotatePageProc);
    Settings settings;
    Fill(settings);
    // The starting angle of a default record is 8, so the later 90 can only come from the typed
    // text.
    EXPECT_EQ(L"8", Text(IDC_ROTATE_ANGLE_EDIT));
    Type(IDC_ROTATE_ANGLE_EDIT, L"450", false);
    // While typing, the dial shows 450 - 360 = 90 and the edit keeps 450. Leaving the edit brings
    // the two together.
    EXPECT_EQ(90, DialAngle(Item(IDC_ROTATE_ANGLE_DIAL)));
    EXPECT_EQ(L"450", Text(IDC_ROTATE_ANGLE_EDIT));
    EXPECT_TRUE(ApplyEnabled());
    SendKey(VK_TAB);
    Pump(page_, 100);
    EXPECT_EQ(L"90", Text(IDC_ROTATE_ANGLE_EDIT));
    EXPECT_EQ(90, ReadBack(settings).Rotate);
    // A negative angle is not wrapped to 315 but set to 0, the same rule as for stored angles
    // below.
    Type(IDC_ROTATE_ANGLE_EDIT, L"-45");
    EXPECT_EQ(L"0", Text(IDC_ROTATE_ANGLE_EDIT));
    const struct {
        int stored, shown;
    } cases[] = {{8, 8}, {359, 359}, {360, 0}, {725, 5}, {-30, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        settings.Rotate = c.stored;
        Fill(settings);
        EXPECT_EQ(std::to_wstring(c.shown), Text(IDC_ROTATE_ANGLE_EDIT));
        EXPECT_EQ(c.shown, ReadBack(settings).Rotate);
    }
}

// --- Contour --------------------------------------------------------------------------------

TEST_F(EffectPagesTest, ContourRoundTrip) {
    // The outline size is held between 0 and 100, so 150 comes back as 100 and -4 as 0. The colour
    // is kept even when the outline is 0.
    Open(IDD_PAGE_CONTOUR, ContourPageProc);
    const struct {
        int outline;
        ColorRef color;
        int outlineBack;
    } cases[] = {{2, 0x0000FF, 2}, {0, 0xABCDEF, 0}, {150, 0x010203, 100}, {-4, 0xFFFFFF, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outline);
        Settings settings;
        settings.Outline = c.outline;
        settings.OutColor = c.color;
        Fill(settings);
        const Settings back = ReadBack(Settings{});
        EXPECT_EQ(c.outlineBack, back.Outline);
        EXPECT_EQ(c.color, back.OutColor);
    }
    // Typing works on the page as the last case left it, with outline 0 and a white colour, so
    // both read-backs show a real change.
    Type(IDC_CONTOUR_SIZE_EDIT, L"33");
    Type(IDC_CONTOUR_COLOR_EDIT, L"00FF00");
    const Settings back = ReadBack(Settings{});
    EXPECT_EQ(33, back.Outline);
    EXPECT_EQ(ColorRef{0x00FF00}, back.OutColor);
}

// --- Effects --------------------------------------------------------------------------------

TEST_F(EffectPagesTest, EffectsRememberShowsTheCurrentTogglesGreyed) {
    Open(IDD_PAGE_EFFECTS, EffectsPageProc);
    // The box ids and the bits below are parallel arrays: entry i of one belongs to entry i of the
    // other.
    const int boxes[] = {IDC_EFFECTS_SHADOW, IDC_EFFECTS_REFLECTION, IDC_EFFECTS_CONTOUR,
                         IDC_EFFECTS_ROTATE, IDC_EFFECTS_WATERMARK,  IDC_EFFECTS_RESIZE};
    const uint32_t bits[] = {EffectsBit::ShadowOn, EffectsBit::ReflectionOn, EffectsBit::ContourOn,
                             EffectsBit::RotateOn, EffectsBit::WatermarkOn,  EffectsBit::ResizeOn};
    // The top bit of the defaults word means that the current toggles are remembered. Then the
    // boxes show the toggles from the effects word, and otherwise those from the defaults word. In
    // the second case the contour bit in the defaults is therefore ignored and only the watermark
    // box is ticked. ResizeFit in the first case is no toggle and must not tick anything.
    const struct {
        uint32_t defaults, effects;
        bool remember;
        uint32_t shown;
    } cases[] = {
        {0x80000000, EffectsBit::ShadowOn | EffectsBit::RotateOn | EffectsBit::ResizeFit, true,
         EffectsBit::ShadowOn | EffectsBit::RotateOn},
        {0x80000000 | EffectsBit::ContourOn, EffectsBit::WatermarkOn, true, EffectsBit::WatermarkOn},
        {EffectsBit::ContourOn | EffectsBit::ReflectionOn, EffectsBit::ShadowOn, false,
         EffectsBit::ContourOn | EffectsBit::ReflectionOn},
        {0, 0x13110100, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.defaults << " / " << c.effects);
        Settings settings;
        settings.Defaults = c.defaults;
        settings.Effects = c.effects;
        Fill(settings);
        EXPECT_EQ(c.remember, IsDlgButtonChecked(page_, IDC_EFFECTS_REMEMBER) == BST_CHECKED);
        EXPECT_EQ(!c.remember, IsDlgButtonChecked(page_, IDC_EFFECTS_ON_STARTUP) == BST_CHECKED);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ((c.shown & bits[i]) != 0, IsDlgButtonChecked(page_, boxes[i]) == BST_CHECKED) << i;
            // The boxes are greyed while remembering, since they then only mirror the current
            // state.
            EXPECT_EQ(!c.remember, Enabled(boxes[i])) << i;
        }
        Settings cleared;
        cleared.Defaults = 0;  // the dialog rebuilds the word from zero
        // What is stored is what the boxes show, even when they are greyed. The first case
        // therefore writes the shadow and rotate bits into the defaults word although the record
        // it was filled from had neither there.
        EXPECT_EQ((c.remember ? 0x80000000u : 0u) | c.shown, ReadBack(cleared).Defaults);
    }
    // Choosing a fixed set enables the boxes; a tick is stored; remembering greys them again
    // and keeps what they show.
    Click(IDC_EFFECTS_ON_STARTUP);
    EXPECT_TRUE(Enabled(IDC_EFFECTS_RESIZE));
    EXPECT_TRUE(ApplyEnabled());
    Click(IDC_EFFECTS_RESIZE);
    // The last table case left every box unticked, so the resize bit is the only one expected
    // here.
    EXPECT_EQ(EffectsBit::ResizeOn, ReadBack(Settings{}).Defaults);
    Click(IDC_EFFECTS_REMEMBER);
    EXPECT_FALSE(Enabled(IDC_EFFECTS_RESIZE));
    EXPECT_EQ(IsDlgButtonChecked(page_, IDC_EFFECTS_ON_STARTUP), BST_UNCHECKED);
    // Switching to remembering adds the top bit and leaves the tick stored, although its box is
    // now greyed.
    EXPECT_EQ(0x80000000u | EffectsBit::ResizeOn, ReadBack(Settings{}).Defaults);
}

TEST_F(EffectPagesTest, EffectsBackgroundColor) {
    Open(IDD_PAGE_EFFECTS, EffectsPageProc);
    Settings settings;
    Fill(settings);
    EXPECT_EQ(L"FFFFFF", Text(IDC_EFFECTS_COLOR_EDIT));
    // Fewer than six digits are read as a number and padded on the left: 80 becomes 000080, which
    // is blue. As a COLORREF that puts 80 in the high byte, giving 0x800000.
    Type(IDC_EFFECTS_COLOR_EDIT, L"80");
    EXPECT_EQ(L"000080", Text(IDC_EFFECTS_COLOR_EDIT));
    EXPECT_EQ(ColorRef{0x800000}, ReadBack(settings).BgColor);
    EXPECT_TRUE(ApplyEnabled());
}

// --- Reflection -----------------------------------------------------------------------------

TEST_F(EffectPagesTest, ReflectionRadioDisablesTheOtherSize) {
    Open(IDD_PAGE_REFLECTION, ReflectionPageProc);
    Settings settings;
    // The shadow bit does not belong to this page. It is set here so that the last check can show
    // that it survives.
    settings.Effects = EffectsBit::ReflectionRelative | EffectsBit::ShadowOn;
    settings.ReflPercent = 130;
    settings.ReflPixels = 1500;
    settings.ReflOpacity = 40;
    settings.ReflOffset = -2;
    Fill(settings);
    // Label and unit are listed along with the track bar and edit, because the whole row is
    // enabled or greyed together.
    const int percentParts[] = {IDC_REFLECTION_PERCENT_LABEL, IDC_REFLECTION_PERCENT_TRACK,
                                IDC_REFLECTION_PERCENT_EDIT, IDC_REFLECTION_PERCENT_UNIT};
    const int pixelParts[] = {IDC_REFLECTION_PIXELS_LABEL, IDC_REFLECTION_PIXELS_TRACK, IDC_REFLECTION_PIXELS_EDIT,
                              IDC_REFLECTION_PIXELS_UNIT};
    for (int id : percentParts) EXPECT_TRUE(Enabled(id)) << id;
    for (int id : pixelParts) EXPECT_FALSE(Enabled(id)) << id;
    // Both sizes are held to their ranges and stored, including the disabled one: 130 percent
    // becomes 100 and 1500 pixels become 1000. An offset of -2 becomes 0.
    Settings back = ReadBack(Settings{});
    EXPECT_EQ(100, back.ReflPercent);
    EXPECT_EQ(1000, back.ReflPixels);
    EXPECT_EQ(40, back.ReflOpacity);
    EXPECT_EQ(0, back.ReflOffset);
    EXPECT_TRUE(back.Effects & EffectsBit::ReflectionRelative);

    Click(IDC_REFLECTION_FIXED);
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(page_, IDC_REFLECTION_RELATIVE));
    for (int id : percentParts) EXPECT_FALSE(Enabled(id)) << id;
    for (int id : pixelParts) EXPECT_TRUE(Enabled(id)) << id;
    Type(IDC_REFLECTION_PIXELS_EDIT, L"250");
    // The record passed in still has the relative bit set, so finding it clear proves that the
    // page removes the bit and does not merely leave it out.
    back = ReadBack(settings);
    EXPECT_EQ(250, back.ReflPixels);
    EXPECT_EQ(0u, back.Effects & EffectsBit::ReflectionRelative);
    EXPECT_EQ(EffectsBit::ShadowOn, back.Effects) << "other bits of the word stay";
}

// --- Watermark ------------------------------------------------------------------------------

TEST_F(EffectPagesTest, WatermarkRoundTrip) {
    Open(IDD_PAGE_WATERMARK, WatermarkPageProc);
    // The list is a grid of three rows and three columns, counted row by row. Flag 0x0800 alone
    // selects entry 7, the bottom centre, and adding 0x2000 moves it right to entry 8. Without row
    // or column bits the entry is 4, the middle. The position word holds x in its low half and y
    // in the high half, each limited to 100, so 0x00960096 (150, 150) comes back as 0x00640064.
    const struct {
        uint32_t stFlags;
        uint32_t position2;
        int opacity;
        int entry;
        uint32_t stFlagsBack, position2Back;
        int opacityBack;
    } cases[] = {
        {0x2800, 0x000C000C, 100, 8, 0x2800, 0x000C000C, 100},
        {0x0004 | 0x400 | 0x1000, 0x00640000, 50, 0, 0x0004 | 0x400 | 0x1000, 0x00640000, 50},
        {0x0004, 0x00960096, 150, 4, 0x0004, 0x00640064, 100},  // offsets and opacity beyond 100
        {0x0800 | 0x0001 | 0x8000, 0x00010002, 0, 7, 0x0800, 0x00010002, 0},  // foreign bits go
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.stFlags);
        Settings settings;
        settings.StFlags = c.stFlags;
        settings.StPosition2 = c.position2;
        settings.StOpacity = c.opacity;
        settings.Stamp = L"C:\\Marks\\logo.png";
        settings.StText = L"Made with Vistrel";
        settings.StTextFont = L"Liberation Serif";
        settings.StTextStyle = 0x00020010;
        settings.StTextColor = 0x123456;
        Fill(settings);
        const bool text = (c.stFlags & StFlagsBit::TextStamp) != 0;
        EXPECT_EQ(c.entry, SendMessageW(Item(IDC_WATERMARK_PLACEMENT), CB_GETCURSEL, 0, 0));
        // The image controls and the text controls exclude each other, depending on the kind of
        // watermark chosen.
        EXPECT_EQ(!text, Enabled(IDC_WATERMARK_IMAGE_EDIT));
        EXPECT_EQ(!text, Enabled(IDC_WATERMARK_BROWSE));
        EXPECT_EQ(text, Enabled(IDC_WATERMARK_TEXT_EDIT));
        EXPECT_EQ(text, Enabled(IDC_WATERMARK_FONT));
        // The empty record shows which flags the page produces itself. The two foreign bits of the
        // last case have to be gone, and the disabled texts and the font values must still be
        // written.
        Settings cleared;
        cleared.StFlags = 0;
        const Settings back = ReadBack(cleared);
        EXPECT_EQ(c.stFlagsBack, back.StFlags);
        EXPECT_EQ(c.position2Back, back.StPosition2);
        EXPECT_EQ(c.opacityBack, back.StOpacity);
        EXPECT_EQ(settings.Stamp, back.Stamp);
        EXPECT_EQ(settings.StText, back.StText);
        EXPECT_EQ(settings.StTextFont, back.StTextFont);
        EXPECT_EQ(settings.StTextStyle, back.StTextStyle);
        EXPECT_EQ(settings.StTextColor, back.StTextColor);
    }
}

TEST_F(EffectPagesTest, WatermarkEditsAndPlacementList) {
    Open(IDD_PAGE_WATERMARK, WatermarkPageProc);
    Settings settings;
    Fill(settings);
    EXPECT_EQ(9, SendMessageW(Item(IDC_WATERMARK_PLACEMENT), CB_GETCOUNT, 0, 0));
    Click(IDC_WATERMARK_TEXT);
    EXPECT_TRUE(Enabled(IDC_WATERMARK_TEXT_EDIT));
    EXPECT_FALSE(Enabled(IDC_WATERMARK_BROWSE));
    Type(IDC_WATERMARK_TEXT_EDIT, L"(c) 2026");
    EXPECT_TRUE(ApplyEnabled());
    // A list with nothing selected stores the middle row and centre column: no placement bits.
    SendMessageW(Item(IDC_WATERMARK_PLACEMENT), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    Settings back = ReadBack(settings);
    // The text bit comes from the radio button clicked above, and nothing else may be added for
    // the missing list choice.
    EXPECT_EQ(StFlagsBit::TextStamp, back.StFlags);
    EXPECT_EQ(L"(c) 2026", back.StText);
    // Choosing an entry with the keyboard: Down twice from the first.
    SendMessageW(Item(IDC_WATERMARK_PLACEMENT), CB_SETCURSEL, 0, 0);
    SetFocus(Item(IDC_WATERMARK_PLACEMENT));
    Pump(page_, 20);
    // Apply is already on from the typing above. Turning it off makes sure the key presses alone
    // enable it again.
    EnableWindow(apply_, FALSE);
    SendKey(VK_DOWN);
    SendKey(VK_DOWN);
    Pump(page_, 150);
    EXPECT_EQ(2, SendMessageW(Item(IDC_WATERMARK_PLACEMENT), CB_GETCURSEL, 0, 0));
    EXPECT_TRUE(ApplyEnabled());
    back = ReadBack(settings);
    // Entry 2 is row 0, column 2 of the grid, so it is stored as the top row and right column bits
    // next to the text bit.
    EXPECT_EQ(StFlagsBit::TextStamp | StFlagsBit::RowTop | StFlagsBit::ColumnRight, back.StFlags);
    Type(IDC_WATERMARK_X_EDIT, L"77");
    Type(IDC_WATERMARK_Y_EDIT, L"300");
    EXPECT_EQ(L"100", Text(IDC_WATERMARK_Y_EDIT));
    // The typed 77 is 0x4D in the low word, and 300 is first cut to 100, which is 0x64 in the high
    // word.
    EXPECT_EQ(0x0064004Du, ReadBack(settings).StPosition2);
    // The texts come again after a reload, the list keeping its choice.
    SendMessageW(page_, kReloadTexts, 0, 0);
    // The entries are fetched anew, so the index has to be kept and set again; the text shown must
    // match it.
    EXPECT_EQ(2, SendMessageW(Item(IDC_WATERMARK_PLACEMENT), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(L"Top - Right", Text(IDC_WATERMARK_PLACEMENT));
}

// --- Watermark's own dialogs ----------------------------------------------------------------

// The system dialog the page opened (any visible dialog of this thread but the host), found
// from a thread timer that runs inside the dialog's modal loop.
struct OpenedDialog {
    // The host is a visible dialog of the same thread and would match the search, so it has to be
    // named here to be passed over.
    HWND host = nullptr;
    HWND found = nullptr;
};

// Returning TRUE goes on to the next window and FALSE ends the enumeration at the first match. The
// class name #32770 is the one Windows gives to dialogs.
BOOL CALLBACK FindOpenedDialog(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<OpenedDialog*>(parameter);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (window == search->host || !IsWindowVisible(window) || std::wstring(className) != L"#32770") return TRUE;
    search->found = window;
    return FALSE;
}

// Gives null while no dialog is up yet. Only windows of the calling thread are searched, so it
// must run on the thread that opened the dialog, as the timer callbacks do.
HWND OpenedSystemDialog(HWND host) {
    OpenedDialog search{host, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindOpenedDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// What the timer saw in the dialog and what it answers with.
struct DialogScript {
    // Has to be set each time a script is reset. Otherwise the search finds the host window itself
    // and the answer goes there.
    HWND host = nullptr;
    std::wstring fileToChoose;  // open dialog: typed as the file name, then OK; empty: Cancel
                                // (colour dialog: not empty for OK with a colour typed in)
    std::wstring folderShown;   // open dialog: the folder it started in
    std::wstring sizeShown;     // font dialog: the size box
    std::wstring faceShown;     // font dialog: the face box
    bool answered = false;
};
// A timer callback has no parameter for user data, so the script reaches it through this pointer.
// It must be set before the timer starts and stay valid until the click that opens the dialog has
// returned.
DialogScript* g_script = nullptr;

// Runs every 100 ms inside the dialog's modal loop. A tick that finds no dialog returns and leaves
// the timer running, so the next one tries again.
void CALLBACK AnswerOpenDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = OpenedSystemDialog(g_script->host);
    if (!dialog) return;
    // The timer stops before anything is sent, so the dialog is answered only once.
    KillTimer(nullptr, timer);
    wchar_t folder[MAX_PATH] = {};
    // Asked before the dialog is answered, as the folder can be queried only while it is open.
    SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    g_script->folderShown = folder;
    if (g_script->fileToChoose.empty()) {
        // Posted so that the callback returns first and the dialog's own loop then handles the
        // command.
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    } else {
        // The file-name box of the explorer-style dialog.
        SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(g_script->fileToChoose.c_str()));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }
    g_script->answered = true;
}

// Accepts the font dialog without changing anything, after noting its size and face boxes. This
// lets the test check both what the dialog was opened with and what comes back from OK.
void CALLBACK AnswerFontDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = OpenedSystemDialog(g_script->host);
    if (!dialog) return;
    KillTimer(nullptr, timer);
    g_script->sizeShown = TextOf(GetDlgItem(dialog, cmb3));
    g_script->faceShown = TextOf(GetDlgItem(dialog, cmb1));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    g_script->answered = true;
}

// The path from GetTempPathW ends with a backslash, so the name is simply appended. A folder left
// by an earlier run is reused, since the failure of CreateDirectoryW in that case does not matter.
// The caller removes the folder.
std::wstring TestFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"vistrel-watermark-test";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

TEST_F(EffectPagesTest, WatermarkBrowseStartsInTheTypedFolderAndTakesTheChosenFile) {
    const std::wstring folder = TestFolder();
    const std::wstring typed = folder + L"\\old.png";
    const std::wstring chosen = folder + L"\\new mark.png";
    // Both files really exist on disk while the dialog is open. CREATE_ALWAYS replaces any left
    // from an earlier run, and each handle is closed so that the file can be deleted at the end.
    for (const std::wstring& path : {typed, chosen}) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        CloseHandle(file);
    }
    Open(IDD_PAGE_WATERMARK, WatermarkPageProc);
    Settings settings;
    settings.Stamp = typed;
    Fill(settings);
    DialogScript script;
    script.host = host_;
    g_script = &script;
    // Cancel first: nothing changes.
    SetTimer(nullptr, 0, 100, AnswerOpenDialog);
    // Blocks until the timer callback has closed the dialog, so the script's results can be
    // checked directly afterwards.
    Click(IDC_WATERMARK_BROWSE);
    EXPECT_TRUE(script.answered);
    // The dialog started in the folder part of the path in the edit.
    EXPECT_EQ(folder, script.folderShown);
    EXPECT_EQ(typed, Text(IDC_WATERMARK_IMAGE_EDIT));
    EXPECT_FALSE(ApplyEnabled());
    // Then a file chosen: it replaces the text.
    script = DialogScript{};
    // The reset above also cleared the host handle, which the search needs.
    script.host = host_;
    script.fileToChoose = chosen;
    SetTimer(nullptr, 0, 100, AnswerOpenDialog);
    Click(IDC_WATERMARK_BROWSE);
    // The script is a local of this test, so the global pointer is cleared as soon as no dialog
    // can use it any more.
    g_script = nullptr;
    EXPECT_TRUE(script.answered);
    EXPECT_EQ(chosen, Text(IDC_WATERMARK_IMAGE_EDIT));
    EXPECT_EQ(chosen, ReadBack(settings).Stamp);
    EXPECT_TRUE(ApplyEnabled());
    // Each opened dialog must lower the modal depth again, after Cancel as well as after OK.
    EXPECT_EQ(0, g_process.modalDepth);
    // RemoveDirectoryW removes only an empty folder, so the two files go first.
    DeleteFileW(typed.c_str());
    DeleteFileW(chosen.c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST_F(EffectPagesTest, WatermarkFontDialogKeepsTheFontOnOk) {
    Open(IDD_PAGE_WATERMARK, WatermarkPageProc);
    Settings settings;
    settings.StFlags = StFlagsBit::TextStamp;
    settings.StTextFont = L"Liberation Serif";
    // The low word is the size, 0x1C = 28, and the high word 5 holds the bold and underline bits.
    settings.StTextStyle = 0x0005001C;  // 28 points, bold, underlined
    settings.StTextColor = 0x0000FF;
    Fill(settings);
    DialogScript script;
    script.host = host_;
    g_script = &script;
    SetTimer(nullptr, 0, 100, AnswerFontDialog);
    Click(IDC_WATERMARK_FONT);
    g_script = nullptr;
    // Checked after the global pointer has been cleared, so a failure here does not leave it
    // pointing at a script that is gone.
    ASSERT_TRUE(script.answered);
    EXPECT_EQ(L"28", script.sizeShown);
    EXPECT_EQ(L"Liberation Serif", script.faceShown);
    const Settings back = ReadBack(settings);
    EXPECT_EQ(L"Liberation Serif", back.StTextFont);
    // The style must come back bit for bit, so the size has to survive the way into the dialog and
    // out again without a rounding error.
    EXPECT_EQ(0x0005001Cu, back.StTextStyle);
    EXPECT_EQ(ColorRef{0x0000FF}, back.StTextColor);
    // OK counts as a change even though the same font was accepted.
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_EQ(0, g_process.modalDepth);
}

// The red, green and blue boxes of the colour dialog's full form (dlgs.h of the Windows SDK).
constexpr int kColorDialogRed = 0x2C2;
constexpr int kColorDialogGreen = 0x2C3;
constexpr int kColorDialogBlue = 0x2C4;

void CALLBACK AnswerColorDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = OpenedSystemDialog(g_script->host);
    if (!dialog) return;
    KillTimer(nullptr, timer);
    // Here the file name serves only as a switch: empty means Cancel, and anything else means OK
    // with the numbers below.
    if (g_script->fileToChoose.empty()) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    } else {
        // The boxes take decimal numbers: 18, 52 and 86 are 0x12, 0x34 and 0x56, so the edit
        // should read 123456 afterwards.
        SetDlgItemTextW(dialog, kColorDialogRed, L"18");
        SetDlgItemTextW(dialog, kColorDialogGreen, L"52");
        SetDlgItemTextW(dialog, kColorDialogBlue, L"86");
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }
    g_script->answered = true;
}

// A click on the swatch opens the colour dialog; OK writes the new colour into the edit.
TEST_F(EffectPagesTest, ContourSwatchOpensTheColorDialog) {
    Open(IDD_PAGE_CONTOUR, ContourPageProc);
    Settings settings;
    Fill(settings);
    DialogScript script;
    script.host = host_;
    g_script = &script;
    SetTimer(nullptr, 0, 100, AnswerColorDialog);
    Click(IDC_CONTOUR_COLOR_SWATCH);
    EXPECT_TRUE(script.answered);
    // The first answer is Cancel, because the script has no file name. The default red has to stay
    // and Apply has to remain off.
    EXPECT_EQ(L"FF0000", Text(IDC_CONTOUR_COLOR_EDIT));
    EXPECT_FALSE(ApplyEnabled());
    script = DialogScript{};
    script.host = host_;
    script.fileToChoose = L"ok";
    SetTimer(nullptr, 0, 100, AnswerColorDialog);
    Click(IDC_CONTOUR_COLOR_SWATCH);
    g_script = nullptr;
    EXPECT_TRUE(script.answered);
    EXPECT_EQ(L"123456", Text(IDC_CONTOUR_COLOR_EDIT));
    // Same colour in COLORREF order: blue 56 is the high byte and red 12 the low byte.
    EXPECT_EQ(ColorRef{0x563412}, ReadBack(settings).OutColor);
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_EQ(0, g_process.modalDepth);
}

// --- Resize ---------------------------------------------------------------------------------

TEST_F(EffectPagesTest, ResizeConstrainedWidthAndHeight) {
    Open(IDD_PAGE_RESIZE, ResizePageProc);
    Settings settings;  // fit into 320 x 240, constrained
    Fill(settings);
    EXPECT_EQ(L"320", Text(IDC_RESIZE_WIDTH_EDIT));
    EXPECT_EQ(L"240", Text(IDC_RESIZE_HEIGHT_EDIT));
    EXPECT_FALSE(Enabled(IDC_RESIZE_SCALE_EDIT));
    EXPECT_TRUE(Enabled(IDC_RESIZE_CONSTRAIN));
    // Constrained sizes keep the proportion 4:3, so a width of 800 sets the height to 800 * 3 / 4
    // = 600. In the other direction, a height of 300 gives a width of 300 * 4 / 3 = 400.
    Type(IDC_RESIZE_WIDTH_EDIT, L"800");
    EXPECT_EQ(L"600", Text(IDC_RESIZE_HEIGHT_EDIT));
    EXPECT_EQ(600, TrackPosition(IDC_RESIZE_HEIGHT_TRACK));
    // The height set by the page must not in turn write back into the width.
    EXPECT_EQ(L"800", Text(IDC_RESIZE_WIDTH_EDIT));
    Type(IDC_RESIZE_HEIGHT_EDIT, L"300");
    EXPECT_EQ(L"400", Text(IDC_RESIZE_WIDTH_EDIT));
    Type(IDC_RESIZE_HEIGHT_EDIT, L"600");
    EXPECT_EQ(L"800", Text(IDC_RESIZE_WIDTH_EDIT));
    // A width that is not a multiple of 4 stays as typed.
    Type(IDC_RESIZE_WIDTH_EDIT, L"801");
    EXPECT_EQ(L"801", Text(IDC_RESIZE_WIDTH_EDIT));
    // 801 * 3 / 4 is 600.75, and the fraction is dropped. Working the width out again from 600
    // would give 800, so the field being edited has to be left alone.
    EXPECT_EQ(L"600", Text(IDC_RESIZE_HEIGHT_EDIT));
    // Too large: the field holds 2000 and the height follows from that.
    Type(IDC_RESIZE_WIDTH_EDIT, L"9000");
    EXPECT_EQ(L"2000", Text(IDC_RESIZE_WIDTH_EDIT));
    EXPECT_EQ(L"1500", Text(IDC_RESIZE_HEIGHT_EDIT));
    // Moving the width track bar couples too.
    SetFocus(Item(IDC_RESIZE_WIDTH_TRACK));
    // Set without a notification, so the height does not follow yet. The Right key then moves the
    // width to 401, and 401 * 3 / 4 = 300.75 gives 300.
    SendMessageW(Item(IDC_RESIZE_WIDTH_TRACK), TBM_SETPOS, TRUE, 400);
    SendKey(VK_RIGHT);
    Pump(page_, 100);
    EXPECT_EQ(L"401", Text(IDC_RESIZE_WIDTH_EDIT));
    EXPECT_EQ(L"300", Text(IDC_RESIZE_HEIGHT_EDIT));
    const Settings back = ReadBack(settings);
    // The two sizes share one word, with the height in the upper 16 bits and the width in the
    // lower.
    EXPECT_EQ((300u << 16) | 401u, back.ScaleFit);
}

TEST_F(EffectPagesTest, ResizeWithoutConstrainAndCheckingIt) {
    Open(IDD_PAGE_RESIZE, ResizePageProc);
    Settings settings;
    settings.Effects = EffectsBit::ResizeFit;  // not constrained
    // 100 wide and 50 high is deliberately not 4:3, so any coupling while the box is unticked
    // would show.
    settings.ScaleFit = (50u << 16) | 100u;
    Fill(settings);
    Type(IDC_RESIZE_WIDTH_EDIT, L"1");
    EXPECT_EQ(L"50", Text(IDC_RESIZE_HEIGHT_EDIT));
    // Checking from width 1: no height of 0; the width stays 1 and the height as it was.
    Click(IDC_RESIZE_CONSTRAIN);
    EXPECT_EQ(L"1", Text(IDC_RESIZE_WIDTH_EDIT));
    EXPECT_EQ(L"50", Text(IDC_RESIZE_HEIGHT_EDIT));
    Click(IDC_RESIZE_CONSTRAIN);  // off again: nothing changes
    Type(IDC_RESIZE_WIDTH_EDIT, L"640");
    EXPECT_EQ(L"50", Text(IDC_RESIZE_HEIGHT_EDIT));
    Click(IDC_RESIZE_CONSTRAIN);
    // Ticking the box adjusts the height to the width at once, and to 4:3: 640 * 3 / 4 = 480.
    // Keeping the 2:1 proportion of the record that was filled in would have given 320.
    EXPECT_EQ(L"480", Text(IDC_RESIZE_HEIGHT_EDIT));
    Settings back = ReadBack(settings);
    EXPECT_EQ((480u << 16) | 640u, back.ScaleFit);
    EXPECT_EQ(EffectsBit::ResizeFit | EffectsBit::KeepProportions, back.Effects);
    // Scale instead of fit: only the percentage field is open.
    Click(IDC_RESIZE_SCALE);
    EXPECT_TRUE(Enabled(IDC_RESIZE_SCALE_TRACK));
    EXPECT_FALSE(Enabled(IDC_RESIZE_WIDTH_EDIT));
    EXPECT_FALSE(Enabled(IDC_RESIZE_CONSTRAIN));
    Type(IDC_RESIZE_SCALE_EDIT, L"250");
    back = ReadBack(settings);
    // The scale is limited to 200 percent, so the typed 250 is stored as 200.
    EXPECT_EQ(200, back.Scale);
    // Choosing the scale clears the fit bit. The proportions bit stays, because its box is only
    // disabled and keeps its tick.
    EXPECT_EQ(EffectsBit::KeepProportions, back.Effects);
}

TEST_F(EffectPagesTest, ResizeRoundTrip) {
    Open(IDD_PAGE_RESIZE, ResizePageProc);
    // 0x00F00140 is 240 high and 320 wide. In the second case each half is limited to 2000
    // (0x07D0) by itself, so 3000 by 4000 becomes 2000 by 2000 even with the proportions bit set:
    // filling does not couple the two sizes. A scale of 300 is cut to 200 and -5 raised to 0.
    const struct {
        uint32_t effects;
        int scale;
        uint32_t scaleFit;
        int scaleBack;
        uint32_t scaleFitBack;
    } cases[] = {
        {0x20600100, 50, 0x00F00140, 50, 0x00F00140},
        {EffectsBit::KeepProportions, 300, 0x0FA00BB8, 200, 0x07D007D0},  // 3000 x 4000 held at 2000
        {EffectsBit::ResizeFit | 0x7, -5, 0x00010001, 0, 0x00010001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.effects);
        Settings settings;
        settings.Effects = c.effects;
        settings.Scale = c.scale;
        settings.ScaleFit = c.scaleFit;
        Fill(settings);
        // Read back into the same record, so bits the page does not own, such as the 0x7 in the
        // last case, have to be unchanged in the effects word.
        const Settings back = ReadBack(settings);
        EXPECT_EQ(c.scaleBack, back.Scale);
        EXPECT_EQ(c.scaleFitBack, back.ScaleFit);
        EXPECT_EQ(c.effects, back.Effects);
    }
}

// --- Keyboard -------------------------------------------------------------------------------

// Tab from the page's first tab stop visits these controls in this order, then leaves the page.
TEST_F(EffectPagesTest, TabWalksEveryPageInReadingOrder) {
    // Each list starts with the control that gets the focus by hand and holds only controls that
    // are enabled after the fill below.
    const struct {
        int resource;
        DLGPROC procedure;
        std::vector<int> stops;
    } pages[] = {
        {IDD_PAGE_EFFECTS, EffectsPageProc,
         {IDC_EFFECTS_ON_STARTUP, IDC_EFFECTS_SHADOW, IDC_EFFECTS_REFLECTION,
          IDC_EFFECTS_CONTOUR, IDC_EFFECTS_ROTATE, IDC_EFFECTS_WATERMARK, IDC_EFFECTS_RESIZE,
          IDC_EFFECTS_COLOR_SWATCH, IDC_EFFECTS_COLOR_EDIT, IDC_EFFECTS_COLOR_PICKER}},
        {IDD_PAGE_SHADOW, ShadowPageProc,
         {IDC_SHADOW_ANGLE_EDIT, IDC_SHADOW_DISTANCE_TRACK, IDC_SHADOW_DISTANCE_EDIT, IDC_SHADOW_SIZE_TRACK,
          IDC_SHADOW_SIZE_EDIT, IDC_SHADOW_OPACITY_TRACK, IDC_SHADOW_OPACITY_EDIT, IDC_SHADOW_COLOR_SWATCH,
          IDC_SHADOW_COLOR_EDIT, IDC_SHADOW_COLOR_PICKER}},
        // Relative size chosen: Tab stops at the chosen radio button only, and the pixel size
        // is disabled and skipped.
        {IDD_PAGE_REFLECTION, ReflectionPageProc,
         {IDC_REFLECTION_RELATIVE, IDC_REFLECTION_PERCENT_TRACK, IDC_REFLECTION_PERCENT_EDIT,
          IDC_REFLECTION_OPACITY_TRACK, IDC_REFLECTION_OPACITY_EDIT, IDC_REFLECTION_OFFSET_TRACK,
          IDC_REFLECTION_OFFSET_EDIT}},
        {IDD_PAGE_CONTOUR, ContourPageProc,
         {IDC_CONTOUR_SIZE_TRACK, IDC_CONTOUR_SIZE_EDIT, IDC_CONTOUR_COLOR_SWATCH, IDC_CONTOUR_COLOR_EDIT,
          IDC_CONTOUR_COLOR_PICKER}},
        {IDD_PAGE_ROTATE, RotatePageProc, {IDC_ROTATE_ANGLE_EDIT}},
        // An image watermark: the text and its font are skipped.
        {IDD_PAGE_WATERMARK, WatermarkPageProc,
         {IDC_WATERMARK_IMAGE, IDC_WATERMARK_IMAGE_EDIT, IDC_WATERMARK_BROWSE, IDC_WATERMARK_OPACITY_TRACK, IDC_WATERMARK_OPACITY_EDIT, IDC_WATERMARK_PLACEMENT, IDC_WATERMARK_X_TRACK,
          IDC_WATERMARK_X_EDIT, IDC_WATERMARK_Y_TRACK, IDC_WATERMARK_Y_EDIT}},
        // Fit chosen: the scale is skipped.
        {IDD_PAGE_RESIZE, ResizePageProc,
         {IDC_RESIZE_FIT, IDC_RESIZE_WIDTH_TRACK, IDC_RESIZE_WIDTH_EDIT, IDC_RESIZE_HEIGHT_TRACK,
          IDC_RESIZE_HEIGHT_EDIT, IDC_RESIZE_CONSTRAIN}},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.resource);
        Open(p.resource, p.procedure);
        Settings settings;
        settings.Defaults = 0;  // a fixed start-up set: the six boxes are open
        Fill(settings);
        SetFocus(Item(p.stops.front()));
        Pump(page_, 20);
        std::vector<int> visited = {GetDlgCtrlID(GetFocus())};
        // Sends as many Tabs as there are stops, one more than needed to reach the last. That
        // extra Tab has to leave the page; if it does not, the visited list grows longer than the
        // expected one and the comparison fails.
        for (size_t i = 0; i < p.stops.size(); ++i) {
            SendKey(VK_TAB);
            Pump(page_, 40);
            HWND focus = GetFocus();
            // The host's own buttons have the host as parent, so a different parent means that the
            // focus has left the page.
            if (GetParent(focus) != page_) break;
            visited.push_back(GetDlgCtrlID(focus));
        }
        EXPECT_EQ(p.stops, visited);
        // Destroyed here because Open would otherwise overwrite the handle and leave the page
        // behind, still taking part in the host's tab order.
        DestroyWindow(page_);
        page_ = nullptr;
    }
}

// The arrow keys move between the two radio buttons of a page and choose, as a click does.
TEST_F(EffectPagesTest, ArrowKeysSwitchTheRadioButtons) {
    Open(IDD_PAGE_REFLECTION, ReflectionPageProc);
    Settings settings;
    Fill(settings);
    SetFocus(Item(IDC_REFLECTION_RELATIVE));
    Pump(page_, 20);
    // The pump passes the key to IsDialogMessageW, which moves the focus within the radio group
    // and checks the new button. The page must then react as it does to a click.
    SendKey(VK_DOWN);
    Pump(page_, 80);
    EXPECT_EQ(Item(IDC_REFLECTION_FIXED), GetFocus());
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(page_, IDC_REFLECTION_FIXED));
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(page_, IDC_REFLECTION_RELATIVE));
    EXPECT_TRUE(Enabled(IDC_REFLECTION_PIXELS_EDIT));
    EXPECT_FALSE(Enabled(IDC_REFLECTION_PERCENT_EDIT));
    EXPECT_TRUE(ApplyEnabled());
    SendKey(VK_UP);
    Pump(page_, 80);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(page_, IDC_REFLECTION_RELATIVE));
    EXPECT_TRUE(Enabled(IDC_REFLECTION_PERCENT_EDIT));
    // Back on the relative size, the bit has to be set again after both switches.
    EXPECT_NE(0u, ReadBack(settings).Effects & EffectsBit::ReflectionRelative);
}

// A label's mnemonic takes the focus to its field.
TEST_F(EffectPagesTest, ShadowMnemonicsReachTheirFields) {
    Open(IDD_PAGE_SHADOW, ShadowPageProc);
    Settings settings;
    Fill(settings);
    // Most letters lead to a track bar or swatch and not to the edit, because the focus goes to
    // the first tab stop that follows the label.
    const struct {
        WORD key;
        int focused;
    } cases[] = {{'N', IDC_SHADOW_ANGLE_EDIT},     {'D', IDC_SHADOW_DISTANCE_TRACK}, {'S', IDC_SHADOW_SIZE_TRACK},
                 {'P', IDC_SHADOW_OPACITY_TRACK}, {'L', IDC_SHADOW_COLOR_SWATCH}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.key));
        // Starting from the picker, which is no target in the table, makes every letter move the
        // focus for real.
        SetFocus(Item(IDC_SHADOW_COLOR_PICKER));
        Pump(page_, 20);
        INPUT inputs[4] = {};
        for (INPUT& input : inputs) input.type = INPUT_KEYBOARD;
        // Alt down, letter down, letter up, Alt up. Sending the four in one call keeps other input
        // from getting in between, and the final release keeps Alt from staying pressed for later
        // tests.
        inputs[0].ki.wVk = VK_MENU;
        inputs[1].ki.wVk = c.key;
        inputs[2].ki.wVk = c.key;
        inputs[2].ki.dwFlags = KEYEVENTF_KEYUP;
        inputs[3].ki.wVk = VK_MENU;
        inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(4, inputs, sizeof(INPUT));
        Pump(page_, 80);
        EXPECT_EQ(Item(c.focused), GetFocus());
    }
}

// --- All pages ------------------------------------------------------------------------------

// Every text on every page comes from the string lookup: with a language file that names each
// text after its id, no control keeps a text of its own after the reload.
TEST_F(EffectPagesTest, EveryTextIsLookedUpAgainOnReload) {
    const struct {
        int resource;
        DLGPROC procedure;
    } pages[] = {
        {IDD_PAGE_EFFECTS, EffectsPageProc},   {IDD_PAGE_SHADOW, ShadowPageProc},
        {IDD_PAGE_REFLECTION, ReflectionPageProc}, {IDD_PAGE_CONTOUR, ContourPageProc},
        {IDD_PAGE_ROTATE, RotatePageProc},     {IDD_PAGE_WATERMARK, WatermarkPageProc},
        {IDD_PAGE_RESIZE, ResizePageProc},
    };
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"vistrel-language-test\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"lang").c_str(), nullptr);
    const std::wstring file = folder + L"lang\\ids.lng";
    // The literal is split after the byte order mark because a hexadecimal escape takes in every
    // hex digit that follows, so the digits of 10001 would otherwise become part of it.
    std::wstring content = L"\xFEFF" L"10001=\"300\"\r\n";
    // The loops write a line for every number in the id ranges the pages use, whether or not a
    // control has it. Each text is T followed by its id, so a wrong lookup names the id it used.
    for (unsigned id = 20150; id <= 20155; ++id) content += std::to_wstring(id) + L"=\"T" + std::to_wstring(id) + L"\"\r\n";
    for (unsigned id = 21590; id <= 21598; ++id) content += std::to_wstring(id) + L"=\"T" + std::to_wstring(id) + L"\"\r\n";
    for (unsigned id = 22200; id < 22550; ++id) content += std::to_wstring(id) + L"=\"T" + std::to_wstring(id) + L"\"\r\n";
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, handle);
    DWORD written = 0;
    // The wide characters are written as they are in memory, so the file is UTF-16 little-endian,
    // as its byte order mark says. The length is given in bytes, hence the factor.
    WriteFile(handle, content.data(), static_cast<DWORD>(content.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(handle);
    // The file is created in the lang folder below this directory, so the directory has to be set
    // before the language is loaded.
    g_process.programDirectory = folder;
    ASSERT_TRUE(LoadLanguage(L"ids", nullptr));
    for (const auto& p : pages) {
        SCOPED_TRACE(p.resource);
        Open(p.resource, p.procedure);
        SendMessageW(page_, kReloadTexts, 0, 0);
        int checked = 0;
        for (HWND child = GetWindow(page_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t className[32] = {};
            GetClassNameW(child, className, 32);
            const std::wstring text = TextOf(child);
            // Edits hold values and not looked-up texts, and controls without text, such as track
            // bars, have nothing to compare.
            if (std::wstring(className) == L"Edit" || text.empty()) continue;
            const int id = GetDlgCtrlID(child);
            const bool effectBox = id >= IDC_EFFECTS_SHADOW && id <= IDC_EFFECTS_RESIZE;
            // Most controls take their text from 20000 plus their own id, so a control with id
            // 2200 would show T22200. The six effect boxes instead use a run of effect names, in
            // the same order as their ids.
            const int expected = effectBox ? IDS_EFFECT_NAME_FIRST + (id - IDC_EFFECTS_SHADOW) : 20000 + id;
            EXPECT_EQ(L"T" + std::to_wstring(expected), text) << "control " << id;
            ++checked;
        }
        // Guards against a page on which the loop skipped everything and so compared nothing.
        EXPECT_GT(checked, 2);
        if (p.resource == IDD_PAGE_WATERMARK) {
            EXPECT_EQ(9, SendMessageW(Item(IDC_WATERMARK_PLACEMENT), CB_GETCOUNT, 0, 0));
            SendMessageW(Item(IDC_WATERMARK_PLACEMENT), CB_SETCURSEL, 8, 0);
            // The list entries have ids of their own, running from 21590. Entry 8 is therefore
            // 21598.
            EXPECT_EQ(L"T21598", Text(IDC_WATERMARK_PLACEMENT));
        }
        DestroyWindow(page_);
        page_ = nullptr;
    }
    LoadLanguage(L"", nullptr);
    // The order matters: the file goes first, then the lang folder, then its parent, as only empty
    // folders can be removed.
    DeleteFileW(file.c_str());
    RemoveDirectoryW((folder + L"lang").c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST_F(EffectPagesTest, EveryPageRecordsItselfAndFetchesItsTexts) {
    const struct {
        int resource;
        DLGPROC procedure;
        int index;
        int group;
        const wchar_t* title;
    } pages[] = {
        {IDD_PAGE_EFFECTS, EffectsPageProc, SettingsPage::Effects, IDC_EFFECTS_GROUP, L"Effects"},
        {IDD_PAGE_SHADOW, ShadowPageProc, SettingsPage::Shadow, IDC_SHADOW_GROUP, L"Shadow"},
        {IDD_PAGE_REFLECTION, ReflectionPageProc, SettingsPage::Reflection, IDC_REFLECTION_GROUP, L"Reflection"},
        {IDD_PAGE_CONTOUR, ContourPageProc, SettingsPage::Contour, IDC_CONTOUR_GROUP, L"Contour"},
        {IDD_PAGE_ROTATE, RotatePageProc, SettingsPage::Rotate, IDC_ROTATE_GROUP, L"Rotate"},
        {IDD_PAGE_WATERMARK, WatermarkPageProc, SettingsPage::Watermark, IDC_WATERMARK_GROUP, L"Watermark"},
        {IDD_PAGE_RESIZE, ResizePageProc, SettingsPage::Resize, IDC_RESIZE_GROUP, L"Resize"},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.resource);
        Open(p.resource, p.procedure);
        // Creating a page stores its window under its index, and destroying it must clear that
        // entry again, which the end of the loop checks. A stale handle would otherwise stay in
        // the shared table.
        EXPECT_EQ(page_, g_settingsWindows.pages[p.index]);
        EXPECT_EQ(p.title, Text(p.group));
        // Reading back before filling, or without a record, must not fail.
        SendMessageW(page_, kReadBackPage, 0, 0);
        // A null lParam means there is no context to read, so the page has to check the pointer
        // before using it.
        SendMessageW(page_, kFillPage, 0, 0);
        DestroyWindow(page_);
        page_ = nullptr;
        EXPECT_EQ(nullptr, g_settingsWindows.pages[p.index]);
    }
}

}  // namespace
