// The custom controls in a live window system: each kind in a dialog, driven with the
// messages a user's mouse and keyboard produce, with the notifications its parent receives
// checked, and drawn into bitmaps in the styled and the classic look.
#include <windows.h>
#include <commdlg.h>
#include <windowsx.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/os_level.h"
#include "base/process.h"
#include "base/visual_styles_win.h"
#include "base/win32_handles.h"
#include "controls/control_host_win.h"
#include "controls/control_metrics.h"
#include "controls/custom_button_layout.h"
#include "controls/custom_controls_win.h"
#include "imaging/gdiplus_session_win.h"
#include "resources/resource_ids.h"

namespace {

using test_support::AddControl;

// The level holds the bits of the older systems as well as its own. SetUp stores it in g_process,
// so the controls see the same level on whichever system the tests run.
constexpr uint32_t kWin7Level = OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7;
constexpr uint32_t kSentinel = 0x123456;  // a colour no control draws

// --- The host dialog and what it hears ---------------------------------------------------------

struct Notification {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// One of these belongs to each fixture object, so a test starts with an empty list and without a
// drop-down hook. Tests that run several cases clear the list themselves between them.
struct HostState {
    std::vector<Notification> heard;
    // Runs inside the drop-down notification, while the button is drawn open.
    std::function<void(HWND button)> onDropDown;
};

// The dialog outlives the single tests, while the state it reports to belongs to one test. SetUp
// points this at the fixture's member and TearDown clears it before that member goes, so HostProc
// has to check for null: the dialog also gets messages while no test is running.
HostState* g_host = nullptr;

// A dialog procedure returns TRUE for a message it has handled and FALSE to leave it to the dialog
// manager. Notifications are only recorded here, with their raw parameters, and each test picks
// out what it needs afterwards.
INT_PTR CALLBACK HostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_DRAWITEM:
        if (DrawCustomButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) {
            // The TRUE returned from a dialog procedure only says that the message was handled.
            // The value the sender of WM_DRAWITEM gets is the one stored here, so both are needed.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
    case kAngleChanged:
    case kColorPicked:
        if (g_host) g_host->heard.push_back({message, wParam, lParam});
        return TRUE;
    case kDropDownClicked:
        if (g_host) {
            g_host->heard.push_back({message, wParam, lParam});
            // Recorded first and then passed on, so the hook finds the notification in the list
            // already. The hook gets the button looked up from the id in wParam, and it runs
            // before the press that caused the notification returns.
            if (g_host->onDropDown) g_host->onDropDown(GetDlgItem(dialog, static_cast<int>(wParam)));
        }
        return TRUE;
    default: return FALSE;
    }
}

// Empties the queue of this thread and returns without waiting. Posted notifications reach
// HostProc only here, while sent ones have arrived before the sending call returned. The tests use
// that difference to tell the two kinds apart.
void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The condition is tried after each round of messages and before the clock is looked at, so it
// gets at least one try even with a wait of 0. Between rounds the thread sleeps until input
// arrives or 10 milliseconds have passed, which lets conditions come true that no message
// announces, such as a pixel changing on the screen.
template <typename Condition>
bool PumpUntil(Condition condition, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        PumpMessages();
        if (condition()) return true;
        if (GetTickCount64() >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// At least six digits, padded with zeros, so that colours in a failure message read as RRGGBB. A
// full 32-bit value takes eight digits and the closing zero, which the buffer of 16 holds.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%06X", value);
    return text;
}

// Only gathers the handles. Destroying windows inside the callback would change the very list
// EnumChildWindows is walking through.
BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

// One host dialog for the whole suite (under Wine without a window manager, every visible
// window that goes away costs two seconds); each test gets it back without children.
class CustomControls : public testing::Test {
protected:
    // GDI+ is started before the dialog exists and, in TearDownTestSuite, stopped after the dialog
    // is gone, so no control can draw without it. If the dialog cannot be made this returns early,
    // and the assertion in SetUp then fails each test instead of letting it run without a host.
    static void SetUpTestSuite() {
        gdiplus_ = new GdiplusSession();
        dialog_ = test_support::CreateHostDialog(300, 200, L"Custom controls test", HostProc, 0);
        if (!dialog_) return;
        // The tests that read pixels from the screen need the dialog at a known place and not
        // covered by other windows, hence the fixed position and the topmost order. It is shown
        // without being activated, so running the tests does not take the focus from the window in
        // use.
        SetWindowPos(dialog_, HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        ShowWindow(dialog_, SW_SHOWNOACTIVATE);
        PumpMessages();
    }
    static void TearDownTestSuite() {
        if (dialog_) DestroyWindow(dialog_);
        dialog_ = nullptr;
        delete gdiplus_;
        gdiplus_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(dialog_);
        // g_process is shared by the whole program. The test puts its own module, level and modal
        // depth in, and TearDown puts the old record back, so no value leaks into the next test.
        savedProcess_ = g_process;
        g_process.module = GetModuleHandleW(nullptr);
        g_process.osLevel = kWin7Level;
        g_process.modalDepth = 0;
        g_host = &host_;
    }
    // The order matters. The children go first, while the host still listens; then the capture is
    // given up and the queue emptied, so a late posted notification lands in this test's list and
    // not in the next one's. Only after that are the visual styles unloaded and the host pointer
    // cleared.
    void TearDown() override {
        std::vector<HWND> children;
        EnumChildWindows(dialog_, CollectChild, reinterpret_cast<LPARAM>(&children));
        for (HWND child : children) DestroyWindow(child);
        if (GetCapture()) ReleaseCapture();
        PumpMessages();
        UnloadVisualStyles();
        g_host = nullptr;
        g_process = savedProcess_;
    }

    HWND Dialog() const { return dialog_; }
    HWND AddButton(const wchar_t* text, int id, RECT rect, DWORD style = BS_PUSHBUTTON | WS_TABSTOP) {
        return AddControl(dialog_, L"Button", text, style, id, rect);
    }
    HWND AddLabel(const wchar_t* text, int id, RECT rect, DWORD style = SS_LEFT) {
        return AddControl(dialog_, L"Static", text, style, id, rect);
    }

    // Returns copies in the order of arrival, so a test can keep the result while more
    // notifications come in. An unknown message gives an empty list.
    std::vector<Notification> Heard(UINT message) const {
        std::vector<Notification> found;
        for (const Notification& n : host_.heard) {
            if (n.message == message) found.push_back(n);
        }
        return found;
    }
    // In a WM_COMMAND from a control, lParam is the control's handle and the high word of wParam
    // is the notification code. Comparing the handle and not the id keeps controls apart that
    // happen to share an id.
    std::vector<Notification> Commands(HWND control, WORD code) const {
        std::vector<Notification> found;
        for (const Notification& n : Heard(WM_COMMAND)) {
            if (reinterpret_cast<HWND>(n.lParam) == control && HIWORD(n.wParam) == code) found.push_back(n);
        }
        return found;
    }
    // Takes any code. Tests use it to show that a control sent nothing besides what they expected,
    // including the click codes a plain button or static control would send.
    std::vector<Notification> CommandsFrom(HWND control) const {
        std::vector<Notification> found;
        for (const Notification& n : Heard(WM_COMMAND)) {
            if (reinterpret_cast<HWND>(n.lParam) == control) found.push_back(n);
        }
        return found;
    }

    // Styled look: the visual-style library loaded for the dialog; false where the system
    // has no visual style active.
    bool UseStyledLook() { return LoadVisualStyles(dialog_) && g_visualStyles.button; }
    void UseClassicLook() { UnloadVisualStyles(); }

    HostState host_;

private:
    static GdiplusSession* gdiplus_;
    static HWND dialog_;
    ProcessRecord savedProcess_;
};

HWND CustomControls::dialog_ = nullptr;
GdiplusSession* CustomControls::gdiplus_ = nullptr;

// The casts to WORD keep the low 16 bits, so negative positions survive: -4 becomes 0xFFFC, which
// the receiver's GET_Y_LPARAM turns back into -4. Releases above or to the left of a control
// depend on it.
LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// The message goes straight to the window procedure, so the real pointer does not have to move and
// the control has dealt with the press when this returns. The coordinates are client coordinates,
// as the system would send them.
void Press(HWND control, int x, int y) { SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y)); }
void DragTo(HWND control, int x, int y) { SendMessageW(control, WM_MOUSEMOVE, MK_LBUTTON, At(x, y)); }
// wParam is 0 because the left button is no longer down when its release is reported.
void Release(HWND control, int x, int y) { SendMessageW(control, WM_LBUTTONUP, 0, At(x, y)); }

RECT ClientRect(HWND window) {
    RECT rect = {};
    GetClientRect(window, &rect);
    return rect;
}

RECT RectInParent(HWND control) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    // Maps the two corners from the screen to the parent's client area in one call, so the result
    // can be compared with the rectangle the control was created with.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// --- Rendering into bitmaps --------------------------------------------------------------------

// A 32-bit top-down bitmap in a memory DC, filled with the sentinel colour.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height puts the top row first in memory. With 32 bits to a pixel the rows
        // need no padding either, so the pixel at x, y is simply bits_[y * width + x].
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        dc_.reset(CreateCompatibleDC(nullptr));
        bits_ = static_cast<uint32_t*>(bits);
        // If either object could not be made the canvas stays without a selected bitmap. Tests ask
        // ok() before they draw, as At reads the pixels without a check.
        if (bitmap_ && dc_) {
            old_ = SelectObject(dc_.get(), bitmap_.get());
            for (int i = 0; i < width * height; ++i) bits_[i] = kSentinel;
        }
    }
    // The old bitmap goes back into the DC before the members are destroyed, because GDI does not
    // delete a bitmap that is still selected into a DC.
    ~Canvas() {
        if (old_) SelectObject(dc_.get(), old_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool ok() const { return bits_ != nullptr && dc_; }
    HDC dc() const { return dc_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // 0x00RRGGBB
    uint32_t At(int x, int y) const {
        // GDI may hold drawing calls back in a batch, and reading the memory directly does not
        // make it carry them out, so they are flushed first. The top byte is masked off because
        // GDI gives it no defined value in a 32-bit bitmap.
        GdiFlush();
        return bits_[y * width_ + x] & 0xFFFFFF;
    }
    int Count(const std::function<bool(uint32_t)>& test, RECT area) const {
        int count = 0;
        // The right and bottom edges are outside the area, as usual for a RECT, so {0, y, width, y
        // + 1} is exactly one row. The area has to lie inside the bitmap.
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) count += test(At(x, y)) ? 1 : 0;
        }
        return count;
    }
    // Counts what is left of the fill from the constructor. Zero means the drawing covered every
    // pixel, and any other number is a part it left out.
    int Untouched() const {
        return Count([](uint32_t pixel) { return pixel == kSentinel; }, {0, 0, width_, height_});
    }

private:
    int width_;
    int height_;
    unique_hbitmap bitmap_;
    unique_hdc dc_;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// A COLORREF keeps red in the lowest byte and the bitmap keeps it in the highest of the three, so
// red and blue change places: RGB(0x20, 0xA0, 0x60) is 0x60A020 as a COLORREF and 0x20A060 here.
constexpr uint32_t Rgb(COLORREF color) {
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

uint32_t SystemRgb(int index) { return Rgb(GetSysColor(index)); }

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        // Each channel is made signed before the subtraction, since the difference of two unsigned
        // values would wrap to a huge number whenever the second is larger.
        const int difference = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (difference > tolerance || difference < -tolerance) return false;
    }
    return true;
}

// The button drawn the way the system asks for it: WM_PRINTCLIENT makes the button send its
// parent WM_DRAWITEM with the canvas' DC.
void PrintClient(HWND control, const Canvas& canvas) {
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT | PRF_ERASEBKGND);
}

// The owner-draw request with a chosen item state, as the system sends it for focus and
// pressed looks.
bool DrawWithState(HWND button, const Canvas& canvas, UINT itemState) {
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(button));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = itemState;
    item.hwndItem = button;
    item.hDC = canvas.dc();
    item.rcItem = ClientRect(button);
    // This calls the drawing directly, without the parent in between, so the look comes from the
    // state passed in and not from what the window itself reports. The result is false when the
    // button is not one the custom drawing takes.
    return DrawCustomButton(item);
}

// --- Angle dial ---------------------------------------------------------------------------------

TEST_F(CustomControls, AngleDialIsMadeSquareInItsOldPlace) {
    HWND dial = AddButton(L"", 3001, {10, 10, 70, 50});
    ASSERT_TRUE(MakeAngleDial(dial));
    const RECT rect = RectInParent(dial);
    EXPECT_EQ(20, rect.left);
    EXPECT_EQ(10, rect.top);
    EXPECT_EQ(60, rect.right);
    EXPECT_EQ(50, rect.bottom);
    // The button was created as a plain push button. Its type has to change to owner-drawn, or the
    // system would go on painting it and never ask the parent.
    EXPECT_EQ(BS_OWNERDRAW, GetWindowLongPtrW(dial, GWL_STYLE) & BS_TYPEMASK);
}

TEST_F(CustomControls, SetDialAngleWrapsAndClampsNegativeAngles) {
    HWND dial = AddButton(L"", 3001, {10, 10, 51, 51});
    ASSERT_TRUE(MakeAngleDial(dial));
    EXPECT_EQ(0, DialAngle(dial));
    const struct {
        int set;
        int expected;
    } cases[] = {{45, 45}, {359, 359}, {360, 0}, {361, 1}, {725, 5}, {-1, 0}, {-90, 0}, {270, 270}};
    for (const auto& c : cases) {
        SetDialAngle(dial, c.set);
        EXPECT_EQ(c.expected, DialAngle(dial)) << "set " << c.set;
    }
    // Changes are posted, so without emptying the queue first the check below would pass even if
    // SetDialAngle had announced one.
    PumpMessages();
    EXPECT_TRUE(Heard(kAngleChanged).empty()) << "setting the angle is not a user's change";
}

TEST_F(CustomControls, DraggingTheDialSetsTheAngleAndPostsIt) {
    HWND dial = AddButton(L"", 3001, {10, 10, 51, 51});
    ASSERT_TRUE(MakeAngleDial(dial));
    // The dial is 41 pixels square, so dividing by 2 gives 20, the middle pixel, with as many
    // pixels on one side as on the other. The straight directions below depend on it.
    const RECT client = ClientRect(dial);
    const int cx = client.right / 2;
    const int cy = client.bottom / 2;
    struct Case {
        const char* name;
        POINT to;
        int expected;
    };
    const Case cases[] = {
        {"straight up", {cx, 0}, 90},
        {"straight left", {0, cy}, 180},
        {"straight down", {cx, client.bottom - 1}, 270},
        {"straight right", {client.right - 1, cy}, 0},
        {"along the horizontal line far to the right", {client.right + 200, cy}, 0},
        {"up and left, outside the dial", {cx - 100, cy - 100}, 135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 300 differs from the 315 of the press and from every target, so the press is a change in
        // each case. It is set before the list is looked at, and being no user's change it adds
        // nothing to the list.
        SetDialAngle(dial, 300);
        host_.heard.clear();
        Press(dial, cx + 5, cy + 5);  // 315: a change, whatever the target
        EXPECT_EQ(dial, GetCapture());
        // The halfway point lies in the same direction as the target, so the second move usually
        // brings no new angle. For straight up the moves go through (20, 10) and (20, 0), both 90
        // degrees, and only 315 and one 90 may be reported.
        DragTo(dial, (cx + c.to.x) / 2, (cy + c.to.y) / 2);
        DragTo(dial, c.to.x, c.to.y);
        EXPECT_TRUE(Heard(kAngleChanged).empty()) << "posted, not sent";
        Release(dial, c.to.x, c.to.y);
        EXPECT_EQ(nullptr, GetCapture());
        EXPECT_EQ(c.expected, DialAngle(dial));
        PumpMessages();
        const std::vector<Notification> changes = Heard(kAngleChanged);
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(reinterpret_cast<WPARAM>(dial), changes.back().wParam);
        EXPECT_EQ(c.expected, changes.back().lParam);
        EXPECT_EQ(315, changes.front().lParam) << "the press itself";
        // Neighbouring reports must differ, which shows that moves without a change of angle were
        // not posted. The first and the last report have been checked above.
        for (size_t i = 1; i < changes.size(); ++i) {
            EXPECT_NE(changes[i - 1].lParam, changes[i].lParam) << "only changes are reported";
        }
        EXPECT_TRUE(Commands(dial, BN_CLICKED).empty());
    }
}

TEST_F(CustomControls, DialIgnoresMovesWithoutAPress) {
    HWND dial = AddButton(L"", 3001, {10, 10, 51, 51});
    ASSERT_TRUE(MakeAngleDial(dial));
    SetDialAngle(dial, 10);
    SendMessageW(dial, WM_MOUSEMOVE, 0, At(20, 0));           // no button held
    // Had either move been taken, the angle would be 90, as the point lies straight above the
    // centre. The button flag in wParam alone is not enough, because a drag that began in another
    // window carries it too.
    SendMessageW(dial, WM_MOUSEMOVE, MK_LBUTTON, At(20, 0));  // held, but the press was elsewhere
    Release(dial, 20, 0);
    PumpMessages();
    EXPECT_EQ(10, DialAngle(dial));
    EXPECT_TRUE(Heard(kAngleChanged).empty());
}

// --- Drop-down button ---------------------------------------------------------------------------

TEST_F(CustomControls, DropDownButtonSendsItsNotificationOnPressAndNeverAClick) {
    HWND button = AddButton(L"Window", 1096, {10, 10, 130, 40});
    ASSERT_TRUE(MakeIconButton(button, 203, 0x4710));
    bool capturedInside = false;
    int calls = 0;
    // The hook looks at the capture at the moment of the notification. Checking after the press
    // would be too late, since the button may have given the mouse up again by then.
    host_.onDropDown = [&](HWND pressed) {
        ++calls;
        capturedInside = GetCapture() == pressed;
    };
    // A second press within the double-click time arrives as WM_LBUTTONDBLCLK in place of
    // WM_LBUTTONDOWN. If the button handled only the latter, every other quick press would open
    // nothing.
    for (const UINT press : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}) {
        SCOPED_TRACE(press == WM_LBUTTONDOWN ? "press" : "double-click");
        host_.heard.clear();
        calls = 0;
        SendMessageW(button, press, MK_LBUTTON, At(20, 15));
        EXPECT_EQ(1, calls) << "sent while the press is handled";
        EXPECT_TRUE(capturedInside);
        const std::vector<Notification> dropDowns = Heard(kDropDownClicked);
        ASSERT_EQ(1u, dropDowns.size());
        EXPECT_EQ(1096u, dropDowns[0].wParam);
        EXPECT_EQ(1, dropDowns[0].lParam);
        Release(button, 20, 15);
        PumpMessages();
        EXPECT_NE(button, GetCapture());
        EXPECT_TRUE(CommandsFrom(button).empty()) << "no click or double-click notification";
    }
}

// The same messages on an icon button without the drop-down part do click it: the test above
// would see a click if there were one.
TEST_F(CustomControls, PlainIconButtonStillClicks) {
    HWND button = AddButton(L"New Snapshot", 1000, {10, 10, 130, 50});
    ASSERT_TRUE(MakeIconButton(button, 221, 24));
    Press(button, 20, 15);
    Release(button, 20, 15);
    PumpMessages();
    EXPECT_EQ(1u, Commands(button, BN_CLICKED).size());
    EXPECT_TRUE(Heard(kDropDownClicked).empty());
    // A quick second click is a click too, not a double-click notification.
    SendMessageW(button, WM_LBUTTONDBLCLK, MK_LBUTTON, At(20, 15));
    Release(button, 20, 15);
    PumpMessages();
    // The list is not cleared in between, so the count covers both clicks: one from before and one
    // from the double-click message.
    EXPECT_EQ(2u, Commands(button, BN_CLICKED).size());
    EXPECT_TRUE(Commands(button, BN_DOUBLECLICKED).empty());
}

TEST_F(CustomControls, DropDownButtonIsDrawnOpenWhileItsMenuRuns) {
    UseClassicLook();
    HWND button = AddButton(L"Window", 1096, {10, 10, 130, 40});
    ASSERT_TRUE(MakeIconButton(button, 0, 0x4710));
    const RECT client = ClientRect(button);
    Canvas atRest(client.right, client.bottom);
    Canvas open(client.right, client.bottom);
    ASSERT_TRUE(atRest.ok() && open.ok());
    PrintClient(button, atRest);
    // The button is drawn open only while its notification is being handled, and Press returns
    // after that, so the picture has to be taken inside the hook.
    host_.onDropDown = [&](HWND pressed) { PrintClient(pressed, open); };
    Press(button, 20, 15);
    Release(button, 20, 15);
    // The classic tool-bar look: a sunken edge only while open.
    const uint32_t face = SystemRgb(COLOR_BTNFACE);
    // The corner pixel decides, because in this look the edge runs through it. At rest it is the
    // bare button face, and open it has the shadow colour of a sunken edge.
    EXPECT_EQ(face, atRest.At(0, 0));
    EXPECT_EQ(SystemRgb(COLOR_BTNSHADOW), open.At(0, 0));
    Canvas after(client.right, client.bottom);
    PrintClient(button, after);
    EXPECT_EQ(face, after.At(0, 0)) << "closed again afterwards";
}

// Under the pointer a drop-down button lights up (in the classic tool-bar look: a raised
// edge) and goes back when the pointer leaves; a plain one only does with a visual style.
TEST_F(CustomControls, HotTrackingFollowsThePointer) {
    UseClassicLook();
    HWND dropDown = AddButton(L"Window", 1096, {10, 10, 130, 40});
    HWND plain = AddButton(L"Tool", 1097, {10, 50, 130, 80});
    ASSERT_TRUE(MakeIconButton(dropDown, 0, 0x4710));
    ASSERT_TRUE(MakeIconButton(plain, 0, 0x0110));
    const uint32_t highlight = SystemRgb(COLOR_BTNHIGHLIGHT);
    // Draws the button afresh on a new canvas at each call, so the corner shows the state of the
    // moment and nothing from an earlier drawing.
    auto cornerOf = [](HWND button) {
        const RECT client = ClientRect(button);
        Canvas canvas(client.right, client.bottom);
        PrintClient(button, canvas);
        return canvas.At(0, 0);
    };
    // Checked beforehand, since the comparison after the move would prove nothing if the corner
    // had the highlight colour at rest already.
    ASSERT_NE(highlight, cornerOf(dropDown));
    SendMessageW(dropDown, WM_MOUSEMOVE, 0, At(20, 15));
    EXPECT_EQ(Hex(highlight), Hex(cornerOf(dropDown))) << "hot: a raised edge";
    SendMessageW(dropDown, WM_MOUSELEAVE, 0, 0);
    EXPECT_NE(Hex(highlight), Hex(cornerOf(dropDown))) << "left again";
    SendMessageW(plain, WM_MOUSEMOVE, 0, At(20, 15));
    EXPECT_NE(Hex(highlight), Hex(cornerOf(plain))) << "no hot look without a style or a drop-down";
    SendMessageW(plain, WM_MOUSELEAVE, 0, 0);
}

TEST_F(CustomControls, SwatchesAndPickersShowTheirCursors) {
    HWND swatch = AddButton(L"", 2300, {10, 10, 40, 30});
    HWND picker = AddButton(L"", 2310, {50, 10, 74, 34});
    ASSERT_TRUE(MakeColorSwatch(swatch, RGB(1, 2, 3)));
    ASSERT_TRUE(MakeColorPicker(picker));
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR picking = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(213));
    if (!picking) picking = LoadCursorW(nullptr, IDC_CROSS);  // until the program has its own
    auto cursorOver = [](HWND control) {
        // The cursor is cleared first. A control that leaves it alone then gives null here, and
        // not the cursor set by the control asked before it.
        SetCursor(nullptr);
        SendMessageW(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    EXPECT_EQ(hand, cursorOver(swatch));
    EXPECT_EQ(arrow, cursorOver(picker));
    Press(picker, 5, 5);
    // Read without another WM_SETCURSOR, because the system does not send that message while a
    // window has the mouse captured. The picker has to set the cursor itself when the press comes.
    EXPECT_EQ(picking, GetCursor()) << "shown at once when picking starts";
    EXPECT_EQ(picking, cursorOver(picker));
    Release(picker, 5, 5);
    EXPECT_EQ(nullptr, GetCursor()) << "hidden until the next move";
    EXPECT_EQ(arrow, cursorOver(picker));
}

// --- Colour picker ------------------------------------------------------------------------------

LRESULT CALLBACK SolidWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        RECT rect;
        GetClientRect(window, &rect);
        // The colour travels in the window's user data, so one window class serves any colour. The
        // brush lives only for this message, and returning 1 tells the system that the background
        // is done.
        unique_hbrush brush(CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(window, GWLP_USERDATA))));
        FillRect(reinterpret_cast<HDC>(wParam), &rect, brush.get());
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

unique_hwnd MakeSolidWindow(RECT rect, COLORREF color) {
    // A class name can be registered only once in a process, so the registration sits in a static
    // that runs at the first call. If it fails, later calls see 0 as well and return an empty
    // handle.
    static const ATOM atom = [] {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = SolidWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VistrelControlsSolidWindow";
        return RegisterClassW(&windowClass);
    }();
    if (!atom) return unique_hwnd();
    unique_hwnd window(CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"VistrelControlsSolidWindow", L"", WS_POPUP,
                                       rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr));
    if (!window) return window;
    // Set before the window is shown: the first erase reads the colour from here, and with the
    // initial 0 the window would be painted black.
    SetWindowLongPtrW(window.get(), GWLP_USERDATA, static_cast<LONG_PTR>(color));
    ShowWindow(window.get(), SW_SHOWNOACTIVATE);
    UpdateWindow(window.get());
    return window;
}

// Reads what is really on the screen, whichever window drew it. The test compares the picker's
// reports with this, so both look at the same source.
COLORREF ScreenPixel(POINT point) {
    WindowDc screen(nullptr);
    return GetPixel(screen.get(), point.x, point.y);
}

TEST_F(CustomControls, ColorPickerReportsTheColourUnderThePointerUntilReleased) {
    HWND picker = AddButton(L"", 2310, {10, 10, 34, 34});
    ASSERT_TRUE(MakeColorPicker(picker));
    const COLORREF known = RGB(0xC8, 0x3A, 0x5E);
    unique_hwnd target = MakeSolidWindow({700, 500, 800, 600}, known);
    ASSERT_TRUE(target);
    const POINT onTarget = {750, 550};
    // A shown window may take a while to reach the screen, and its paint messages need pumping.
    // Without this wait the picker could report what was there before, and the test would fail for
    // a reason that has nothing to do with it.
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(onTarget) == known; }, 3000))
        << "the known colour never reached the screen: " << Hex(ScreenPixel(onTarget));

    // Pointer positions in the picker's client coordinates, as a captured mouse reports them.
    auto local = [&](POINT screen) {
        ScreenToClient(picker, &screen);
        return screen;
    };
    const POINT over = local(onTarget);
    const POINT overToo = local({710, 590});
    const POINT overDialog = local({60 + 250, 60 + 200});  // the dialog's face, away from the controls
    const COLORREF dialogColor = ScreenPixel({60 + 250, 60 + 200});
    // The third report is told apart from the others by its colour alone, so the dialog's face
    // must not happen to have the known colour.
    ASSERT_NE(known, dialogColor);

    Press(picker, 12, 12);
    EXPECT_EQ(picker, GetCapture());
    EXPECT_TRUE(Heard(kColorPicked).empty()) << "pressing reports nothing yet";
    DragTo(picker, over.x, over.y);
    DragTo(picker, overToo.x, overToo.y);
    DragTo(picker, overDialog.x, overDialog.y);
    DragTo(picker, over.x, over.y);
    // Read without pumping messages first: the picker sends its reports, so they are in the list
    // as soon as each move returns. The press added none, which makes four moves and four reports.
    std::vector<Notification> picked = Heard(kColorPicked);
    ASSERT_EQ(4u, picked.size()) << "one report per move";
    const COLORREF expected[] = {known, known, dialogColor, known};
    for (size_t i = 0; i < picked.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<WPARAM>(picker), picked[i].wParam);
        EXPECT_EQ(Hex(expected[i]), Hex(static_cast<uint32_t>(picked[i].lParam))) << "move " << i;
    }

    Release(picker, over.x, over.y);
    EXPECT_NE(picker, GetCapture());
    DragTo(picker, over.x, over.y);
    DragTo(picker, overToo.x, overToo.y);
    PumpMessages();
    EXPECT_EQ(4u, Heard(kColorPicked).size()) << "nothing after the release";
    EXPECT_TRUE(Commands(picker, BN_CLICKED).empty());
}

TEST_F(CustomControls, ColorPickerStopsWhenTheMouseIsTakenAway) {
    HWND picker = AddButton(L"", 2310, {10, 10, 34, 34});
    ASSERT_TRUE(MakeColorPicker(picker));
    Press(picker, 12, 12);
    ASSERT_EQ(picker, GetCapture());
    // Giving the capture to another window sends WM_CAPTURECHANGED to the picker, just as when a
    // dialog or menu takes the mouse in the middle of picking.
    SetCapture(Dialog());
    ReleaseCapture();
    SetCapture(picker);  // even with the mouse back, the picking was ended
    DragTo(picker, 12, 12);
    ReleaseCapture();
    EXPECT_TRUE(Heard(kColorPicked).empty());
}

// --- Colour swatch ------------------------------------------------------------------------------

TEST_F(CustomControls, SwatchKeepsItsColour) {
    HWND swatch = AddButton(L"", 2300, {10, 10, 40, 30});
    ASSERT_TRUE(MakeColorSwatch(swatch, RGB(1, 2, 3)));
    EXPECT_EQ(RGB(1, 2, 3), SwatchColor(swatch));
    SetSwatchColor(swatch, RGB(200, 100, 50));
    EXPECT_EQ(RGB(200, 100, 50), SwatchColor(swatch));
    // Not a swatch: nothing to read or set.
    HWND plain = AddButton(L"", 2301, {50, 10, 80, 30});
    // Asking for a value of the wrong kind is harmless. Setting a colour on a plain button does
    // nothing and reading it gives 0, and a swatch asked for a dial angle gives 0 too.
    SetSwatchColor(plain, RGB(9, 9, 9));
    EXPECT_EQ(0u, SwatchColor(plain));
    EXPECT_EQ(0, DialAngle(swatch));
}

// What a thread timer finds of the colour dialog while ChooseSwatchColor runs.
struct ColorDialogProbe {
    UINT_PTR timer = 0;
    HWND host = nullptr;  // a dialog too, but not the one looked for
    int ticksLeft = 0;
    bool ok = true;  // OK or Cancel
    // CLR_INVALID is not a colour and means that nothing is typed, so the dialog is closed with
    // the values it opened with.
    COLORREF typed = CLR_INVALID;
    HWND dialog = nullptr;
    RECT rect = {};
    int modalDepth = -1;
    std::wstring red, green, blue;
    bool fullForm = false;
};

// A timer callback gets no parameter of its own, so the probe is a global. Each case starts it
// afresh, or results from the case before could pass for new ones.
ColorDialogProbe g_colorProbe;

BOOL CALLBACK FindColorDialog(HWND window, LPARAM found) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    // "#32770" is the system's window class for dialogs. The test's host has it as well and is
    // visible, so it is left out by its handle. FALSE at the end stops the enumeration at the
    // first match.
    if (std::wstring(className) != L"#32770" || !IsWindowVisible(window) || window == g_colorProbe.host) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

std::wstring ItemText(HWND dialog, int id) {
    wchar_t text[32] = {};
    GetDlgItemTextW(dialog, id, text, 32);
    return text;
}

// The colour dialog's red, green and blue fields.
constexpr int kColorRedEdit = 706;
constexpr int kColorGreenEdit = 707;
constexpr int kColorBlueEdit = 708;

void CALLBACK ColorProbeTick(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindColorDialog, reinterpret_cast<LPARAM>(&dialog));
    // Waits for a later tick while the dialog has not appeared. With 500 ticks of 20 milliseconds
    // that is about ten seconds, after which the timer ends and the probe's dialog stays null for
    // the test to notice.
    if (!dialog && --g_colorProbe.ticksLeft > 0) return;
    // Stopped before anything is read or typed, so the probe acts once even if the calls below let
    // more messages through.
    KillTimer(nullptr, g_colorProbe.timer);
    if (!dialog) return;
    ColorDialogProbe& probe = g_colorProbe;
    probe.dialog = dialog;
    GetWindowRect(dialog, &probe.rect);
    probe.modalDepth = g_process.modalDepth;
    probe.red = ItemText(dialog, kColorRedEdit);
    probe.green = ItemText(dialog, kColorGreenEdit);
    probe.blue = ItemText(dialog, kColorBlueEdit);
    // The colour fields belong to the part for custom colours. Seen on the screen, they show that
    // the dialog opened unfolded, which their mere existence would not.
    const HWND redEdit = GetDlgItem(dialog, kColorRedEdit);
    probe.fullForm = redEdit && IsWindowVisible(redEdit);
    // The fields were read above, before anything is typed, so the test still learns which colour
    // the dialog opened with.
    if (probe.typed != CLR_INVALID) {
        SetDlgItemInt(dialog, kColorRedEdit, GetRValue(probe.typed), FALSE);
        SetDlgItemInt(dialog, kColorGreenEdit, GetGValue(probe.typed), FALSE);
        SetDlgItemInt(dialog, kColorBlueEdit, GetBValue(probe.typed), FALSE);
    }
    // Posted and not sent: this callback returns first, and the dialog then closes from its own
    // loop as if the user had clicked the button.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(probe.ok ? IDOK : IDCANCEL, BN_CLICKED), 0);
}

TEST_F(CustomControls, ChooseSwatchColorOpensTheFullDialogOverItsOwner) {
    HWND swatch = AddButton(L"", 2300, {10, 10, 40, 30});
    const COLORREF preset = RGB(12, 34, 56);
    ASSERT_TRUE(MakeColorSwatch(swatch, preset));
    struct Case {
        const char* name;
        bool ok;
        COLORREF typed;
        bool result;
        COLORREF after;
    };
    const Case cases[] = {
        {"cancelled", false, RGB(200, 150, 100), false, preset},
        {"OK with a new colour", true, RGB(200, 150, 100), true, RGB(200, 150, 100)},
        {"OK as it was", true, CLR_INVALID, true, RGB(200, 150, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases build on each other. Cancelling keeps the preset although another colour was
        // typed, the second case stores the new colour, and the third opens with that one and
        // confirms it unchanged.
        const COLORREF before = SwatchColor(swatch);
        g_colorProbe = ColorDialogProbe{};
        g_colorProbe.host = Dialog();
        g_colorProbe.ok = c.ok;
        g_colorProbe.typed = c.typed;
        g_colorProbe.ticksLeft = 500;
        // Started before the call that opens the dialog, because nothing after that call runs
        // until the dialog is closed. With a null window the timer belongs to the thread, and the
        // dialog's loop dispatches it.
        g_colorProbe.timer = SetTimer(nullptr, 0, 20, ColorProbeTick);
        EXPECT_EQ(c.result, ChooseSwatchColor(Dialog(), swatch));
        ASSERT_TRUE(g_colorProbe.dialog) << "no colour dialog appeared";
        // The depth was read while the dialog was open and has to be 1 there. The next line checks
        // that it is back at 0 once the dialog has closed, also after a cancel.
        EXPECT_EQ(1, g_colorProbe.modalDepth);
        EXPECT_EQ(0, g_process.modalDepth);
        EXPECT_TRUE(g_colorProbe.fullForm) << "opened with the custom-colour part";
        EXPECT_EQ(std::to_wstring(GetRValue(before)), g_colorProbe.red);
        EXPECT_EQ(std::to_wstring(GetGValue(before)), g_colorProbe.green);
        EXPECT_EQ(std::to_wstring(GetBValue(before)), g_colorProbe.blue);
        RECT owner = {};
        GetWindowRect(Dialog(), &owner);
        const RECT& box = g_colorProbe.rect;
        // The middle of the dialog lies on the middle of its owner. Both halves are rounded down
        // separately, and the expectation has to divide in the same way or it would be a pixel off
        // for odd sizes.
        EXPECT_EQ((owner.left + owner.right) / 2 - (box.right - box.left) / 2, box.left);
        EXPECT_EQ((owner.top + owner.bottom) / 2 - (box.bottom - box.top) / 2, box.top);
        EXPECT_EQ(Hex(c.after), Hex(SwatchColor(swatch)));
    }
}

// --- Link label ---------------------------------------------------------------------------------

// The size the label's text takes in an underlined copy of its font.
SIZE MeasuredLabelText(HWND label, const wchar_t* text) {
    LOGFONTW description = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), sizeof(description), &description);
    // The link is drawn underlined, so the size is taken with the same kind of font and not with
    // the one WM_GETFONT returns.
    description.lfUnderline = TRUE;
    unique_hfont font(CreateFontIndirectW(&description));
    WindowDc dc(label);
    SelectGuard select(dc.get(), font.get());
    // A generous box, so that no edge limits the text while DT_CALCRECT replaces the right and
    // bottom edges with its real extent. DT_NOPREFIX keeps an ampersand as a character that takes
    // room.
    RECT box = {0, 0, 32767, 32767};
    DrawTextW(dc.get(), text, -1, &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return {box.right, box.bottom};
}

TEST_F(CustomControls, LinkLabelSizesItselfToItsText) {
    // The label starts with a border and a tab stop, and larger than its text, so the checks can
    // show that both styles are removed and the size is changed.
    HWND label = AddLabel(L"Options...", 2565, {30, 40, 230, 80}, SS_LEFT | WS_BORDER | WS_TABSTOP);
    ASSERT_TRUE(MakeLinkLabel(label));
    const LONG_PTR style = GetWindowLongPtrW(label, GWL_STYLE);
    EXPECT_FALSE(style & WS_BORDER);
    EXPECT_FALSE(style & WS_TABSTOP);
    EXPECT_TRUE(style & SS_NOTIFY);
    // A static control without SS_NOTIFY answers HTTRANSPARENT, and the mouse messages then go to
    // the window beneath it. A link has to answer HTCLIENT to be pressed at all.
    EXPECT_EQ(HTCLIENT, SendMessageW(label, WM_NCHITTEST, 0, 0));

    struct Case {
        const char* name;
        const wchar_t* text;
        uint32_t flags;
    };
    const Case cases[] = {
        {"made", L"Options...", LinkLabelFlag::SizeToText},
        {"a longer text", L"Find more translations on the forum", LinkLabelFlag::SizeToText},
        {"a shorter text", L"Go", LinkLabelFlag::SizeToText},
        {"focusable", L"Go", LinkLabelFlag::SizeToText | LinkLabelFlag::Focusable},
        {"focusable, longer", L"Check for Updates", LinkLabelFlag::SizeToText | LinkLabelFlag::Focusable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags come first and the text second, so the size checked below is the one the label
        // took when its text changed, by the flags already in force. The cases also go from long
        // to short, as a label that only grew would pass otherwise.
        SetLinkLabelFlags(label, c.flags);
        SetWindowTextW(label, c.text);
        const SIZE text = MeasuredLabelText(label, c.text);
        const int extra = (c.flags & LinkLabelFlag::Focusable) ? 2 : 0;
        const RECT rect = RectInParent(label);
        EXPECT_EQ(text.cx + extra, rect.right - rect.left);
        EXPECT_EQ(text.cy + extra, rect.bottom - rect.top);
        EXPECT_EQ(30, rect.left) << "resized in place";
        EXPECT_EQ(40, rect.top);
    }

    // A new font: the label follows it.
    LOGFONTW description = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), sizeof(description), &description);
    // Doubling a negative height keeps it a character height. A zero or positive one is replaced
    // by a fixed negative value, so the new font differs in either case.
    description.lfHeight = description.lfHeight < 0 ? description.lfHeight * 2 : -26;
    unique_hfont large(CreateFontIndirectW(&description));
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(large.get()), TRUE);
    const SIZE text = MeasuredLabelText(label, L"Check for Updates");
    const RECT rect = RectInParent(label);
    // The last case left the label focusable with the text "Check for Updates", hence this text
    // and the two extra pixels.
    EXPECT_EQ(text.cx + 2, rect.right - rect.left);
    EXPECT_EQ(text.cy + 2, rect.bottom - rect.top);
    DestroyWindow(label);  // before the font goes
}

TEST_F(CustomControls, LinkLabelClicksOnlyWhenPressAndReleaseAreOnIt) {
    HWND label = AddLabel(L"Find more translations", 2101, {30, 40, 230, 60});
    ASSERT_TRUE(MakeLinkLabel(label));
    // Read after MakeLinkLabel, which shrinks the label to its text. The positions in the cases
    // are measured from the new edges: right + 5 is outside, and right - 1 with bottom - 1 is the
    // last pixel that still belongs to the label.
    const RECT client = ClientRect(label);
    struct Case {
        const char* name;
        bool press;
        POINT release;
        size_t clicks;
    };
    const Case cases[] = {
        {"press and release on the label", true, {3, 3}, 1},
        {"release outside to the right", true, {client.right + 5, 3}, 0},
        {"release outside above", true, {3, -4}, 0},
        {"release without a press", false, {3, 3}, 0},
        {"release at the far corner", true, {client.right - 1, client.bottom - 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.heard.clear();
        if (c.press) {
            Press(label, 2, 2);
            EXPECT_EQ(label, GetCapture());
        }
        Release(label, c.release.x, c.release.y);
        EXPECT_NE(label, GetCapture());
        PumpMessages();
        const std::vector<Notification> clicks = Commands(label, kLinkClicked);
        EXPECT_EQ(c.clicks, clicks.size());
        for (const Notification& click : clicks) EXPECT_EQ(2101, LOWORD(click.wParam));
        // The count without regard to the code equals the count of link clicks. If the static
        // control's own click came through as well, a press and release on the label would give
        // two.
        EXPECT_EQ(c.clicks, CommandsFrom(label).size()) << "no static-control click besides";
    }
}

TEST_F(CustomControls, LinkLabelTakesSpaceOnlyWhenFocusable) {
    HWND label = AddLabel(L"Check for Updates", 2102, {30, 40, 230, 60});
    ASSERT_TRUE(MakeLinkLabel(label));
    // Without DLGC_WANTCHARS the dialog manager keeps characters for itself, so a focusable label
    // has to ask for them to get the space key. A label that cannot have the focus must not ask.
    EXPECT_FALSE(SendMessageW(label, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS);
    SendMessageW(label, WM_CHAR, L' ', 0);
    EXPECT_TRUE(Commands(label, kLinkClicked).empty());

    SetLinkLabelFlags(label, LinkLabelFlag::SizeToText | LinkLabelFlag::Focusable);
    EXPECT_TRUE(GetWindowLongPtrW(label, GWL_STYLE) & WS_TABSTOP);
    EXPECT_TRUE(SendMessageW(label, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS);
    SendMessageW(label, WM_CHAR, L'x', 0);
    EXPECT_TRUE(Commands(label, kLinkClicked).empty()) << "other characters do nothing";
    SendMessageW(label, WM_CHAR, L' ', 0);
    EXPECT_EQ(1u, Commands(label, kLinkClicked).size());
    // A press takes the focus when the label can have it.
    Press(label, 2, 2);
    Release(label, 2, 2);
    EXPECT_EQ(label, GetFocus());
    // Counted since the start of the test: one click from the space key and one from the mouse.
    EXPECT_EQ(2u, Commands(label, kLinkClicked).size());
}

TEST_F(CustomControls, MakingALinkLabelAgainKeepsOneRecord) {
    HWND label = AddLabel(L"Options...", 2565, {30, 40, 230, 60});
    ASSERT_TRUE(MakeLinkLabel(label));
    SetLinkLabelFlags(label, LinkLabelFlag::SizeToText | LinkLabelFlag::Focusable);
    // Kept so that it can be compared after the second call. A window subclassed twice would
    // handle each message twice and report two clicks for one press.
    const LONG_PTR procedure = GetWindowLongPtrW(label, GWLP_WNDPROC);
    ASSERT_TRUE(MakeLinkLabel(label));
    EXPECT_EQ(procedure, GetWindowLongPtrW(label, GWLP_WNDPROC));
    SendMessageW(label, WM_CHAR, L' ', 0);
    EXPECT_TRUE(Commands(label, kLinkClicked).empty()) << "made again: size to text only";
    Press(label, 2, 2);
    Release(label, 2, 2);
    EXPECT_EQ(1u, Commands(label, kLinkClicked).size()) << "one click, not one per subclass";
}

// --- Icons --------------------------------------------------------------------------------------

int NonFaceCount(const Canvas& canvas, RECT area) {
    const uint32_t face = SystemRgb(COLOR_BTNFACE);
    return canvas.Count([face](uint32_t pixel) { return pixel != face; }, area);
}

TEST_F(CustomControls, ButtonIconsComeAndGo) {
    UseClassicLook();
    HWND button = AddButton(L"", 1001, {10, 10, 50, 50});
    // The tool-bar look at rest is the plain face: whatever else shows is the icon.
    ASSERT_TRUE(MakeIconButton(button, IDI_VISTREL, 0x110));
    const RECT client = ClientRect(button);
    // The same arithmetic the layout tests pin down: in a button of 40 x 40 a 16-pixel icon
    // without text starts at (40 - 16) / 2 = 12 across and one pixel lower, at 13, down. Hence the
    // area runs from (12, 13) to (28, 29).
    const ControlPoint origin = IconOrigin({0, 0, client.right, client.bottom}, 16, false, 0);
    const RECT iconArea = {origin.x, origin.y, origin.x + 16, origin.y + 16};
    auto render = [&](int& inside, int& outside) {
        Canvas canvas(client.right, client.bottom);
        PrintClient(button, canvas);
        EXPECT_EQ(0, canvas.Untouched());
        inside = NonFaceCount(canvas, iconArea);
        // The count over the whole button less the one inside the icon's place, so an icon drawn a
        // pixel off shows up as pixels outside.
        outside = NonFaceCount(canvas, client) - inside;
    };
    int inside = 0;
    int outside = 0;
    render(inside, outside);
    EXPECT_GT(inside, 40) << "the program icon, centred";
    EXPECT_EQ(0, outside);

    SetButtonIcon(button, 0);
    // The sum is tested from here on, since with no icon both counts have to be zero wherever one
    // might have been drawn.
    render(inside, outside);
    EXPECT_EQ(0, inside + outside) << "icon 0 is none";

    SetButtonIcon(button, 9999);  // no such icon: the button goes on without one
    render(inside, outside);
    EXPECT_EQ(0, inside + outside);

    // Making the button again replaces the flags and the icon of the first call. This also covers
    // a button that has been given another role while it is on the screen.
    ASSERT_TRUE(MakeIconButton(button, IDI_VISTREL, 0x1110));
    render(inside, outside);
    EXPECT_EQ(0, inside + outside) << "the no-icon flag never loads one";

    ASSERT_TRUE(MakeIconButton(button, IDI_VISTREL, 0x110));
    EnableWindow(button, FALSE);
    render(inside, outside);
    EXPECT_EQ(0, inside + outside) << "a disabled button shows no icon";
}

// --- Long texts ---------------------------------------------------------------------------------

TEST_F(CustomControls, LongButtonTextIsCutAndStaysLeftOfTheArrow) {
    UseClassicLook();
    const wchar_t* text = L"Capture every window of the foreground application";
    HWND button = AddButton(text, 1096, {10, 10, 130, 40});
    ASSERT_TRUE(MakeIconButton(button, 0, 0x4710));
    const RECT client = ClientRect(button);
    const ControlRect box = {0, 0, client.right, client.bottom};

    // What the drawing decides, measured in the button's font.
    WindowDc dc(button);
    SelectGuard select(dc.get(), reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
    // Measures with the DC and font of the button itself, so the layout computed here is cut at
    // the same character as the one on the canvas.
    const auto measure = [&](std::wstring_view part) {
        RECT r = {};
        DrawTextW(dc.get(), part.data(), static_cast<int>(part.size()), &r, DT_CALCRECT | DT_SINGLELINE);
        return static_cast<int>(r.right);
    };
    // Four horizontal dialog units are one base width of the dialog's font, so after the mapping
    // the right edge holds that width in pixels, which is what the layout takes.
    RECT units = {0, 0, 4, 8};
    MapDialogRect(Dialog(), &units);
    const ButtonTextLayout layout = LayoutButtonText(text, box, 0x4710, units.right, measure);
    ASSERT_TRUE(layout.draw);
    EXPECT_TRUE(layout.text.ends_with(L"...")) << "shown: " << std::string(layout.text.begin(), layout.text.end());
    EXPECT_LT(layout.text.size(), std::wstring(text).size());
    const ControlRect arrow = ArrowArea(box, 0x4710);
    EXPECT_LE(layout.x + measure(layout.text), arrow.left);

    // And what it draws: text left of the arrow area, nothing but the arrow inside it.
    Canvas canvas(client.right, client.bottom);
    PrintClient(button, canvas);
    EXPECT_EQ(0, canvas.Untouched());
    const RECT arrowArea = {arrow.left, 0, arrow.right, client.bottom};
    const ArrowTriangle triangle = ArrowTriangleIn(arrow, 0);
    // The corners are pixels that belong to the triangle, while a RECT ends before its right and
    // bottom edges, so one is added to both. The box then holds the full 7 x 4 pixels of the
    // arrow.
    const RECT triangleBox = {triangle.corners[0].x, triangle.corners[0].y, triangle.corners[1].x + 1,
                              triangle.corners[2].y + 1};
    const int arrowPixels = NonFaceCount(canvas, triangleBox);
    EXPECT_GE(arrowPixels, 9) << "the arrow";
    // The two counts agree only if each pixel in the arrow area that is not background lies inside
    // the triangle's box. The end of a text that is too long would make the second one larger.
    EXPECT_EQ(arrowPixels, NonFaceCount(canvas, arrowArea)) << "nothing else in the arrow area";
    EXPECT_GT(NonFaceCount(canvas, {0, 0, arrow.left, client.bottom}), 30) << "the text";
}

// --- Rendering: complete in both looks ----------------------------------------------------------

struct RenderCase {
    const char* name;
    enum { Icon, Picker, Swatch, Dial } kind;
    const wchar_t* text;
    int iconId;
    uint32_t flags;
    // States such as focus and held down are given this way because they would otherwise depend on
    // real input and on which window is active.
    UINT itemState;  // ODS_ bits for a direct draw; 0 draws through WM_PRINTCLIENT
    bool disabled;
    RECT rect;
};

const RenderCase kRenderCases[] = {
    {"New Snapshot", RenderCase::Icon, L"New Snapshot", 221, 24, 0, false, {10, 10, 140, 46}},
    {"New Snapshot with the program icon", RenderCase::Icon, L"New Snapshot", IDI_VISTREL, 24, 0, false,
     {10, 10, 140, 46}},
    {"New Snapshot, focused", RenderCase::Icon, L"New Snapshot", IDI_VISTREL, 24, ODS_FOCUS, false, {10, 10, 140, 46}},
    {"New Snapshot, held down", RenderCase::Icon, L"New Snapshot", IDI_VISTREL, 24, ODS_SELECTED | ODS_FOCUS, false,
     {10, 10, 140, 46}},
    {"Save, hot", RenderCase::Icon, L"Save", IDI_VISTREL, 24 | CustomButtonFlag::Hot, 0, false, {10, 10, 140, 46}},
    {"Save, disabled", RenderCase::Icon, L"Save", IDI_VISTREL, 24, 0, true, {10, 10, 140, 46}},
    {"mode selector", RenderCase::Icon, L"Window", 203, 0x4710, 0, false, {10, 10, 130, 40}},
    {"mode selector, hot", RenderCase::Icon, L"Window", IDI_VISTREL, 0x4710 | CustomButtonFlag::Hot, 0, false,
     {10, 10, 130, 40}},
    {"mode selector, open", RenderCase::Icon, L"Window", IDI_VISTREL, 0x4710 | CustomButtonFlag::DropDownOpen, 0,
     false, {10, 10, 130, 40}},
    {"mode selector, disabled", RenderCase::Icon, L"Window", IDI_VISTREL, 0x4710, 0, true, {10, 10, 130, 40}},
    {"colour depth", RenderCase::Icon, L"24-bit", 0, 0x5710, 0, false, {10, 10, 110, 32}},
    {"colour depth, pressed", RenderCase::Icon, L"24-bit", 0, 0x5710 | CustomButtonFlag::Pressed, 0, false,
     {10, 10, 110, 32}},
    {"arrow only", RenderCase::Icon, L"", 0, 0x3610, 0, false, {10, 10, 31, 31}},
    {"colour picker", RenderCase::Picker, L"", 0, 0, 0, false, {10, 10, 34, 34}},
    {"colour picker, focused", RenderCase::Picker, L"", 0, 0, ODS_FOCUS, false, {10, 10, 34, 34}},
    {"colour swatch", RenderCase::Swatch, L"", 0, 0, 0, false, {10, 10, 50, 30}},
    {"colour swatch, focused", RenderCase::Swatch, L"", 0, 0, ODS_FOCUS, false, {10, 10, 50, 30}},
    {"angle dial", RenderCase::Dial, L"", 0, 0, 0, false, {10, 10, 51, 51}},
    {"angle dial, focused", RenderCase::Dial, L"", 0, 0, ODS_FOCUS, false, {10, 10, 51, 51}},
};

constexpr COLORREF kSwatchColor = RGB(0x20, 0xA0, 0x60);

// Returns the finished control, or null after destroying a button that could not be converted, so
// a failed case leaves no window behind. The caller owns what it gets.
HWND MakeRenderControl(CustomControls& test, HWND dialog, const RenderCase& c) {
    (void)test;
    HWND button = AddControl(dialog, L"Button", c.text, BS_PUSHBUTTON | WS_TABSTOP, 4000, c.rect);
    bool made = false;
    switch (c.kind) {
    case RenderCase::Icon: made = MakeIconButton(button, c.iconId, c.flags); break;
    case RenderCase::Picker: made = MakeColorPicker(button); break;
    case RenderCase::Swatch: made = MakeColorSwatch(button, kSwatchColor); break;
    case RenderCase::Dial:
        made = MakeAngleDial(button);
        // A quarter turn, so the open sector and the three filled ones each cover one quarter of
        // the dial and can be told apart by one pixel in each.
        SetDialAngle(button, 90);
        break;
    }
    if (!made) {
        DestroyWindow(button);
        return nullptr;
    }
    // Disabled only after the conversion, so the change reaches a control that already has its
    // custom drawing.
    if (c.disabled) EnableWindow(button, FALSE);
    return button;
}

void CheckRendering(CustomControls& test, HWND dialog, bool styled) {
    for (const RenderCase& c : kRenderCases) {
        SCOPED_TRACE(std::string(c.name) + (styled ? ", styled" : ", classic"));
        // Destroyed at the end of each round. The controls share one id and place, so an earlier
        // one left in the dialog would lie in the way.
        unique_hwnd button(MakeRenderControl(test, dialog, c));
        ASSERT_TRUE(button);
        const RECT client = ClientRect(button.get());
        Canvas canvas(client.right, client.bottom);
        ASSERT_TRUE(canvas.ok());
        if (c.itemState) {
            // The direct draw does not ask the window whether it is enabled, so the disabled bit
            // has to be added to the state by hand. The other path gets it from the system.
            ASSERT_TRUE(DrawWithState(button.get(), canvas, c.itemState | (c.disabled ? ODS_DISABLED : 0)));
        } else {
            PrintClient(button.get(), canvas);
        }
        // Holds for each kind and look: a button repaints its whole rectangle, background
        // included, and relies on nobody having erased it before.
        EXPECT_EQ(0, canvas.Untouched()) << "pixels the drawing left out";
        if (c.kind == RenderCase::Swatch) {
            const uint32_t black = 0;
            // The border is one pixel wide: the outermost pixels are black, checked at two
            // opposite corners and in the middle of two sides, and the pixel at (1, 1) has the
            // swatch's colour already.
            EXPECT_EQ(Hex(black), Hex(canvas.At(0, 0)));
            EXPECT_EQ(Hex(black), Hex(canvas.At(client.right - 1, client.bottom - 1)));
            EXPECT_EQ(Hex(black), Hex(canvas.At(client.right / 2, 0)));
            EXPECT_EQ(Hex(black), Hex(canvas.At(0, client.bottom / 2)));
            EXPECT_EQ(Hex(Rgb(kSwatchColor)), Hex(canvas.At(1, 1)));
            EXPECT_EQ(Hex(Rgb(kSwatchColor)), Hex(canvas.At(client.right - 2, client.bottom - 2)));
            // Only without focus is the inside a single colour. A focus rectangle lies within it
            // and changes some pixels, so with an item state only the corners above are checked.
            if (!c.itemState) {
                const RECT inside = {1, 1, client.right - 1, client.bottom - 1};
                const int area = (inside.right - inside.left) * (inside.bottom - inside.top);
                EXPECT_EQ(area, canvas.Count([](uint32_t p) { return p == Rgb(kSwatchColor); }, inside));
            }
        }
        if (c.kind == RenderCase::Dial) {
            // 90 degrees: the quarter from the right counter-clockwise to the top stays light
            // grey, the other three quarters are white; a black ring around.
            const int w = client.right;
            EXPECT_EQ(Hex(0xEEEEEE), Hex(canvas.At(w * 2 / 3, w / 3))) << "open sector, up and right";
            EXPECT_EQ(Hex(0xFFFFFF), Hex(canvas.At(w / 3, w / 3))) << "up and left";
            EXPECT_EQ(Hex(0xFFFFFF), Hex(canvas.At(w / 3, w * 2 / 3))) << "down and left";
            EXPECT_EQ(Hex(0xFFFFFF), Hex(canvas.At(w * 2 / 3, w * 2 / 3))) << "down and right";
            // The ring is compared with a tolerance of 80 in each channel, since the edge of a
            // round line may be blended with what lies beside it.
            EXPECT_TRUE(Near(canvas.At(2, w / 2), 0, 80)) << "ring at the left: " << Hex(canvas.At(2, w / 2));
            EXPECT_TRUE(Near(canvas.At(w / 2, w - 3), 0, 80)) << "ring at the bottom: " << Hex(canvas.At(w / 2, w - 3));
            // Outside the circle the square is plain button face only in this case. A style may
            // draw its own background, and a focus rectangle may reach the corner.
            if (!styled && !(c.itemState & ODS_FOCUS)) {
                EXPECT_EQ(Hex(SystemRgb(COLOR_BTNFACE)), Hex(canvas.At(0, 0))) << "corner: button face";
            }
        }
    }
}

TEST_F(CustomControls, EveryKindDrawsCompletelyInTheClassicLook) {
    UseClassicLook();
    CheckRendering(*this, Dialog(), false);
}

TEST_F(CustomControls, EveryKindDrawsCompletelyInTheStyledLook) {
    // A system without an active visual style has no styled look to check. The test is reported as
    // skipped then, and not as passed.
    if (!UseStyledLook()) GTEST_SKIP() << "no visual style active";
    CheckRendering(*this, Dialog(), true);
}

void CheckLinkLabelRendering(HWND label) {
    const RECT client = ClientRect(label);
    Canvas canvas(client.right, client.bottom);
    ASSERT_TRUE(canvas.ok());
    SendMessageW(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    EXPECT_EQ(0, canvas.Untouched());
    // The link is grey: one fixed shade where the window text is black, and the system's grey text
    // colour where the user has another scheme, which keeps it readable on that scheme's
    // background.
    const uint32_t link = SystemRgb(COLOR_WINDOWTEXT) == 0 ? 0x747474 : SystemRgb(COLOR_GRAYTEXT);
    // The underline: a row that is almost all link colour.
    int bestRow = 0;
    for (int y = 0; y < client.bottom; ++y) {
        const int row = canvas.Count([link](uint32_t p) { return p == link; }, {0, y, client.right, y + 1});
        if (row > bestRow) bestRow = row;
    }
    // Not the full width, as the line need not reach into the room for the focus rectangle, and
    // letters may differ in colour where they meet it. For a label 100 pixels wide, 80 in one row
    // are enough, which text strokes alone do not reach.
    EXPECT_GE(bestRow, client.right * 8 / 10) << "underline of " << client.right << " pixels, best row " << bestRow;
}

TEST_F(CustomControls, LinkLabelDrawsCompletelyInBothLooks) {
    for (const bool styled : {false, true}) {
        SCOPED_TRACE(styled ? "styled" : "classic");
        // Goes on instead of skipping, because the classic look has been checked by then and its
        // result should stand.
        if (styled && !UseStyledLook()) continue;
        if (!styled) UseClassicLook();
        HWND label = AddLabel(L"Find more translations", 2101, {30, 40, 230, 60});
        ASSERT_TRUE(MakeLinkLabel(label));
        CheckLinkLabelRendering(label);
        SetLinkLabelFlags(label, LinkLabelFlag::SizeToText | LinkLabelFlag::Focusable);
        // Focusable and focused, so the label is drawn with its focus rectangle as well and in its
        // larger size. The whole area still has to be covered.
        SetFocus(label);
        CheckLinkLabelRendering(label);
        DestroyWindow(label);
    }
}

// --- Derived fonts ------------------------------------------------------------------------------

TEST_F(CustomControls, DerivedFontsAreLargerAndMadeOnce) {
    HWND first = AddLabel(L"Title", 3100, {10, 10, 100, 30});
    HWND second = AddLabel(L"Other", 3101, {10, 40, 100, 60});
    LOGFONTW base = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(first, WM_GETFONT, 0, 0)), sizeof(base), &base);
    ASSERT_NE(0, base.lfHeight);
    const struct {
        const char* name;
        HFONT (*font)(HWND);
        int pixels;
    } cases[] = {{"title", TitleFont, 6}, {"hotkey field", HotkeyFieldFont, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HFONT font = c.font(first);
        ASSERT_TRUE(font);
        LOGFONTW derived = {};
        ASSERT_TRUE(GetObjectW(font, sizeof(derived), &derived));
        // The derived height lies further from zero by the given pixels, whichever sign the dialog
        // font has: -11 gives -17 for the title and -12 for the hotkey field.
        EXPECT_EQ(base.lfHeight < 0 ? base.lfHeight - c.pixels : base.lfHeight + c.pixels, derived.lfHeight);
        EXPECT_EQ(std::wstring(base.lfFaceName), std::wstring(derived.lfFaceName));
        // The second label asks for the same font and has to get the same handle. The font is
        // shared, so a control that uses it must not delete it.
        EXPECT_EQ(font, c.font(second)) << "made once per process";
    }
    // Each of the two derived fonts is kept on its own. With a single stored handle, the font
    // asked for first would be returned for both.
    EXPECT_NE(TitleFont(first), HotkeyFieldFont(first));
}

// --- Mode menu ----------------------------------------------------------------------------------

constexpr UINT kFirstMode = 20221;

HICON SolidIcon(COLORREF color) {
    WindowDc screen(nullptr);
    unique_hbitmap picture(CreateCompatibleBitmap(screen.get(), 16, 16));
    unique_hbitmap mask(CreateBitmap(16, 16, 1, 1, nullptr));
    {
        unique_hdc dc(CreateCompatibleDC(screen.get()));
        SelectGuard select(dc.get(), picture.get());
        unique_hbrush brush(CreateSolidBrush(color));
        const RECT all = {0, 0, 16, 16};
        FillRect(dc.get(), &all, brush.get());
        // From here on the same DC draws into the mask. Black in an icon's mask means opaque, so
        // the whole square of 16 x 16 shows the colour and its pixels can be counted.
        SelectGuard selectMask(dc.get(), mask.get());
        FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    ICONINFO info = {};
    info.fIcon = TRUE;
    info.hbmColor = picture.get();
    info.hbmMask = mask.get();
    // The system copies both bitmaps into the icon, so the ones made here can be released on
    // return. The caller owns the icon.
    return CreateIconIndirect(&info);
}

constexpr COLORREF kEnabledIconColor = RGB(0xE0, 0x10, 0x10);
constexpr COLORREF kDisabledIconColor = RGB(0x10, 0x10, 0xE0);

HICON MenuIcons(UINT id, bool disabled) {
    // Made at the first call and kept until the process ends, as the menu may ask for them again
    // with each drawing. The colours differ, so the pixels on the screen tell which of the two was
    // asked for.
    static HICON enabled = SolidIcon(kEnabledIconColor);
    static HICON grey = SolidIcon(kDisabledIconColor);
    // One mode without an icon, and only the modes have one.
    if (id < kFirstMode || id >= kFirstMode + 4) return nullptr;
    return disabled ? grey : enabled;
}

// Works like the colour dialog's probe: TrackModeMenu blocks until the menu closes, so a timer
// measures the menu and then operates it. The four lists run in parallel, with one entry for each
// position in the menu, separator included.
struct MenuProbe {
    UINT_PTR timer = 0;
    int ticksLeft = 0;
    int drawTicksLeft = 100;  // ticks to wait for the shown menu to reach the screen
    HMENU menu = nullptr;
    std::vector<WPARAM> keys;
    bool found = false;
    std::vector<RECT> items;
    std::vector<int> iconPixels;     // enabled-colour pixels in each item's icon place
    std::vector<int> greyIconPixels; // disabled-colour pixels there
    std::vector<int> textPixels;     // pixels unlike the item's background right of the icon
};

MenuProbe g_menuProbe;

BOOL CALLBACK FindMenuWindow(HWND window, LPARAM found) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    // "#32768" is the system's window class for menus. Only a visible one counts, and the first
    // match ends the enumeration.
    if (std::wstring(className) != L"#32768" || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Whether the screen shows what the menu window has drawn, along the middle row of its client
// area. Wine draws a window into a surface of its own and copies that to the X screen from
// the window's message loop: a menu can be visible and painted while the screen still shows
// what was there before.
bool MenuOnScreen(HWND menuWindow) {
    RECT client = {};
    GetClientRect(menuWindow, &client);
    POINT origin = {0, 0};
    ClientToScreen(menuWindow, &origin);
    WindowDc own(menuWindow);
    WindowDc screen(nullptr);
    const int y = client.bottom / 2;
    for (int x = 0; x < client.right; x += 2) {
        // Looks at every second pixel of one row and stops at the first difference. The row
        // crosses the items in the middle of the menu, so leftovers of what was there before are
        // very likely to show in it.
        if (GetPixel(own.get(), x, y) != GetPixel(screen.get(), origin.x + x, origin.y + y)) return false;
    }
    return true;
}

void CALLBACK MenuProbeTick(HWND, UINT, UINT_PTR, DWORD) {
    HWND menuWindow = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&menuWindow));
    // Goes on waiting while no menu is there: 300 ticks of 30 milliseconds, about nine seconds.
    // After that the timer ends with found still false.
    if (!menuWindow && --g_menuProbe.ticksLeft > 0) return;
    if (menuWindow) {
        // Has pending paint messages carried out and batched drawing flushed, so that the
        // comparison with the screen is not made against a half-drawn menu.
        UpdateWindow(menuWindow);
        GdiFlush();
        // Looked at again on a later tick: the menu's loop runs in between and brings it to the
        // screen. After the wait it is measured as it is.
        if (!MenuOnScreen(menuWindow) && --g_menuProbe.drawTicksLeft > 0) return;
    }
    KillTimer(nullptr, g_menuProbe.timer);
    if (!menuWindow) return;
    MenuProbe& probe = g_menuProbe;
    probe.found = true;
    UpdateWindow(menuWindow);
    GdiFlush();
    Sleep(100);
    WindowDc screen(nullptr);
    const int count = GetMenuItemCount(probe.menu);
    for (int i = 0; i < count; ++i) {
        RECT item = {};
        // With a null window the system finds the popup that shows this menu, and the rectangle
        // comes in screen coordinates, which fits the screen DC used for reading.
        GetMenuItemRect(nullptr, probe.menu, static_cast<UINT>(i), &item);
        probe.items.push_back(item);
        // Centred in the item: with a height of 22 the icon starts (22 - 16) / 2 = 3 pixels below
        // the top. Across, it takes the 16 columns that start 3 pixels from the left edge.
        const int iconTop = item.top + (item.bottom - item.top - 16) / 2;
        int icon = 0;
        int greyIcon = 0;
        for (int y = iconTop; y < iconTop + 16; ++y) {
            for (int x = item.left + 3; x < item.left + 19; ++x) {
                const COLORREF pixel = GetPixel(screen.get(), x, y);
                icon += pixel == kEnabledIconColor ? 1 : 0;
                greyIcon += pixel == kDisabledIconColor ? 1 : 0;
            }
        }
        // A point near the upper right corner, where neither the icon nor the text reaches, gives
        // the item's own background. It is taken for each item anew because a highlighted or
        // default item may differ.
        const COLORREF background = GetPixel(screen.get(), item.right - 3, item.top + 2);
        int text = 0;
        for (int y = item.top; y < item.bottom; ++y) {
            // The text is looked for from 27 pixels on, the same 27 that the item's width adds to
            // its text, so the icon is not counted as text.
            for (int x = item.left + 27; x < item.right - 3; ++x) text += GetPixel(screen.get(), x, y) != background ? 1 : 0;
        }
        probe.iconPixels.push_back(icon);
        probe.greyIconPixels.push_back(greyIcon);
        probe.textPixels.push_back(text);
    }
    // The keys come after the measuring, since moving the highlight would change the colours. They
    // are posted and handled one after the other by the menu's loop once this callback has
    // returned.
    for (WPARAM key : probe.keys) {
        PostMessageW(menuWindow, WM_KEYDOWN, key, 0);
        PostMessageW(menuWindow, WM_KEYUP, key, 0xC0000000);
    }
}

// Seven positions: five modes at 0 to 4, a separator at 5 and at 6 an item with an id outside the
// modes. The fourth mode is grey and the third is the default. The short texts m1 to m5 make it
// visible whether the menu draws the items' own texts or the ones it looks up.
unique_hmenu MakeModeMenu() {
    unique_hmenu menu(CreatePopupMenu());
    const wchar_t* own[] = {L"m1", L"m2", L"m3", L"m4", L"m5"};
    for (UINT i = 0; i < 5; ++i) AppendMenuW(menu.get(), MF_STRING, kFirstMode + i, own[i]);
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu.get(), MF_STRING, 29999, L"No text of its own");
    EnableMenuItem(menu.get(), kFirstMode + 3, MF_BYCOMMAND | MF_GRAYED);
    SetMenuDefaultItem(menu.get(), kFirstMode + 2, FALSE);
    return menu;
}

int MeasuredMenuText(const wchar_t* text) {
    WindowDc screen(nullptr);
    // The text is measured in the stock GUI font, and CheckModeMenu takes the result as a lower
    // bound for the width of the items.
    SelectGuard select(screen.get(), GetStockObject(DEFAULT_GUI_FONT));
    RECT box = {};
    DrawTextW(screen.get(), text, -1, &box, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    return box.right;
}

void CheckModeMenu(HWND owner, int minimumWidth, const char* look) {
    SCOPED_TRACE(look);
    unique_hmenu menu = MakeModeMenu();
    // Remembered because the owner's window procedure may be replaced while the menu runs, and it
    // has to be this one again when the menu has closed.
    const LONG_PTR ownerProc = GetWindowLongPtrW(owner, GWLP_WNDPROC);
    struct Case {
        const char* name;
        std::vector<WPARAM> keys;
        UINT expected;
    };
    // The keyboard stops on the grey fourth item too, but it cannot be chosen.
    const Case cases[] = {
        {"first item", {VK_DOWN, VK_RETURN}, kFirstMode},
        {"third item", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, kFirstMode + 2},
        {"fifth item", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, kFirstMode + 4},
        {"the grey item", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE}, 0},
        {"dismissed", {VK_ESCAPE}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set up completely before the menu opens, as nothing in this function runs until it
        // closes. The old results go with the assignment, so the lists hold only this round's
        // items.
        g_menuProbe = MenuProbe{};
        g_menuProbe.menu = menu.get();
        g_menuProbe.keys = c.keys;
        g_menuProbe.ticksLeft = 300;
        g_menuProbe.timer = SetTimer(nullptr, 0, 30, MenuProbeTick);
        RECT button = {100, 100, 260, 130};
        // The menu opens at the lower left corner of a button that it must not cover. Both are
        // screen coordinates, and there need not be a real button at that place.
        const UINT chosen = TrackModeMenu(menu.get(), {button.left, button.bottom}, owner, &button, minimumWidth,
                                          MenuIcons);
        ASSERT_TRUE(g_menuProbe.found) << "the menu never showed";
        EXPECT_EQ(c.expected, chosen);

        const MenuProbe& probe = g_menuProbe;
        ASSERT_EQ(7u, probe.items.size());
        // The items' own texts are only two letters long. A menu as wide as "Application" and the
        // 27 pixels for icon and margins therefore shows that the measuring used the texts found
        // by id.
        const int widest = MeasuredMenuText(L"Application") + 27;
        for (int i = 0; i < 7; ++i) {
            if (i == 5) continue;  // the separator
            SCOPED_TRACE("item " + std::to_string(i));
            const RECT& item = probe.items[static_cast<size_t>(i)];
            // A text no higher than the 16-pixel icon gives 16 + 6 = 22, as in the test of
            // ModeMenuItemSize.
            EXPECT_EQ(22, item.bottom - item.top);
            EXPECT_GE(item.right - item.left, widest) << "measured with the texts looked up by id";
            // The system adds room of its own to an owner-drawn item, so the minimum is passed on
            // less that part: with 180 and a size of 19 the item asks for 161. With a minimum of 0
            // this check holds trivially.
            EXPECT_GE(item.right - item.left, minimumWidth - GetSystemMetrics(SM_CXMENUSIZE));
            EXPECT_GE(item.top, button.bottom) << "below the excluded button";
            EXPECT_GT(probe.textPixels[static_cast<size_t>(i)], 20) << "a text is drawn";
        }
        // A solid icon has 16 x 16 = 256 pixels. More than 200 proves it was drawn in the right
        // place, and leaves some for the highlight or an edge to cover.
        for (int i : {0, 1, 2}) EXPECT_GT(probe.iconPixels[static_cast<size_t>(i)], 200) << "icon of item " << i;
        EXPECT_GT(probe.greyIconPixels[3], 200) << "the grey item's icon from the disabled table";
        EXPECT_EQ(0, probe.iconPixels[3]);
        EXPECT_EQ(0, probe.iconPixels[4] + probe.greyIconPixels[4]) << "no icon looked up, none drawn";
        EXPECT_EQ(0, probe.iconPixels[6] + probe.greyIconPixels[6]);

        // Afterwards: the items as they were, the owner as it was.
        EXPECT_EQ(ownerProc, GetWindowLongPtrW(owner, GWLP_WNDPROC));
        EXPECT_EQ(nullptr, GetPropW(owner, L"Vistrel.ModeMenu.OwnerProc"));
        const wchar_t* own[] = {L"m1", L"m2", L"m3", L"m4", L"m5", L"", L"No text of its own"};
        for (UINT i = 0; i < 7; ++i) {
            if (i == 5) continue;
            MENUITEMINFOW info = {};
            info.cbSize = sizeof(info);
            wchar_t text[64] = {};
            // Type, data and text are asked for together. While the menu was open the items were
            // drawn by the owner; now the flag and the data have to be gone and the text has to be
            // the one given at the start.
            info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING;
            info.dwTypeData = text;
            info.cch = 64;
            ASSERT_TRUE(GetMenuItemInfoW(menu.get(), i, TRUE, &info));
            EXPECT_FALSE(info.fType & MFT_OWNERDRAW) << "item " << i;
            EXPECT_EQ(0u, info.dwItemData) << "item " << i;
            EXPECT_EQ(std::wstring(own[i]), std::wstring(text)) << "item " << i;
        }
    }
}

TEST_F(CustomControls, ModeMenuInTheClassicLook) {
    UseClassicLook();
    // Two widths: with 180 the minimum can decide the width, and with 0 the text decides alone.
    CheckModeMenu(Dialog(), 180, "classic");
    CheckModeMenu(Dialog(), 0, "classic, no minimum");
}

TEST_F(CustomControls, ModeMenuInTheStyledLook) {
    if (!UseStyledLook()) GTEST_SKIP() << "no visual style active";
    CheckModeMenu(Dialog(), 180, g_visualStyles.menu ? "menu style" : "no menu style part: classic items");
}

// Both calls have to return 0 at once, without opening a menu. No timer is running here, so a menu
// that did open would wait for a key and hold up the test.
TEST_F(CustomControls, ModeMenuRefusesAMissingOwner) {
    unique_hmenu menu = MakeModeMenu();
    EXPECT_EQ(0u, TrackModeMenu(menu.get(), {0, 0}, nullptr, nullptr, 0, MenuIcons));
    EXPECT_EQ(0u, TrackModeMenu(nullptr, {0, 0}, Dialog(), nullptr, 0, MenuIcons));
}

}  // namespace
