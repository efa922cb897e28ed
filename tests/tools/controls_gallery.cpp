// Every kind of custom control in its states, in one dialog, to look at (and screenshot):
//   controls_gallery [classic] [menu] [focuslabel] [seconds=N] [rect=FILE] [shot=FILE]
// classic: visual styles off for the whole program (the system's controls too), else the
// styled look where the system has one; menu: the mode selector's menu opens by itself;
// seconds: ends by itself after N seconds (default 30); rect: writes "x y width height" of
// the dialog's window to FILE once it is shown; focuslabel: the focusable link label has the
// focus instead of the focused icon button; shot: 1.5 seconds after the start, writes
// what the screen shows of the dialog and the space below it as a 24-bit BMP file (under
// Wine on a bare X server, pop-up menus reach the screen as black boxes while the program's
// own view of the screen has them).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <algorithm>
#include <string>
#include <vector>

#include "base/os_level.h"
#include "base/process.h"
#include "base/visual_styles_win.h"
#include "base/win32_handles.h"
#include "controls/control_host_win.h"
#include "controls/custom_controls_win.h"
#include "imaging/gdiplus_session_win.h"
#include "resources/resource_ids.h"
#include "support/gallery_win.h"

namespace {

using test_support::AddControl;

constexpr int kModeButton = 1096;
// The five menu items take the ids 20221 to 20225. GalleryMenuIcon subtracts this base again to
// get a mode from 0 to 4.
constexpr UINT kFirstMode = 20221;
constexpr UINT_PTR kOpenMenuTimer = 1;

bool g_openMenu = false;
bool g_focusLabel = false;
// Controls drawn with the focus look besides the one that has the focus.
std::vector<HWND> g_drawnFocused;
// Kept for TakeShot: its timer belongs to no window, so the callback's window argument can't name
// the dialog.
HWND g_dialog = nullptr;
std::wstring g_shotFile;

// EnumThreadWindows callback. "#32768" is the system's window class for pop-up menus. The first
// visible one goes to the HWND that `found` points to, and FALSE ends the search; if there is
// none, that variable keeps its null.
BOOL CALLBACK FindMenuWindow(HWND window, LPARAM found) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring(className) != L"#32768" || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The second item lit, as the keyboard or the pointer does it.
void CALLBACK SelectMenuItem(HWND, UINT, UINT_PTR timer, DWORD) {
    // The timer was set without a window, so it is known only by the id passed in here. Without
    // this call it would fire again every second and move the selection on.
    KillTimer(nullptr, timer);
    HWND menu = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&menu));
    if (!menu) return;
    // In a freshly opened menu the first Down lights item one and the second Down item two. The
    // keys are posted, so the menu's own message loop picks them up after this callback returns.
    // 0xC0000000 sets bits 30 and 31, which mark a key that was down and is now released.
    for (int i = 0; i < 2; ++i) {
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(menu, WM_KEYUP, VK_DOWN, 0xC0000000);
    }
}

// An open menu runs its own message loop, which still dispatches timer messages, so this can run
// and take the picture while the menu is showing.
void CALLBACK TakeShot(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    // The dialog and 160 pixels below it, where the menus open.
    test_support::WriteWindowShot(g_dialog, g_shotFile, 0, 160);
}

// LR_SHARED leaves the icon with the system, which hands out the same handle on later calls;
// callers must not destroy it.
HICON ProgramIcon(int size) {
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_VISTREL), IMAGE_ICON, size, size, LR_SHARED));
}

// Until the mode icons exist, the program icon stands in for them; the grey item gets none.
HICON GalleryMenuIcon(UINT id, bool disabled) {
    if (disabled) return nullptr;
    // For example, id 20223 gives mode 2 and so icon resource 203. If that resource can't be
    // loaded, the program icon is returned instead.
    const int mode = static_cast<int>(id - kFirstMode);
    HICON own = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(201 + mode), IMAGE_ICON, 16, 16, LR_SHARED));
    return own ? own : ProgramIcon(16);
}

// Builds the menu anew for each opening. The item 20224 is grey and 20223 is the default; the
// FALSE in SetMenuDefaultItem means that the value is a command id, not a position. The menu is
// placed at the button's lower left corner, in screen coordinates, and gets the button's width.
void ShowModeMenu(HWND dialog) {
    unique_hmenu menu(CreatePopupMenu());
    if (!menu) return;
    for (UINT i = 0; i < 5; ++i) AppendMenuW(menu.get(), MF_STRING, kFirstMode + i, L"mode");
    EnableMenuItem(menu.get(), kFirstMode + 3, MF_BYCOMMAND | MF_GRAYED);
    SetMenuDefaultItem(menu.get(), kFirstMode + 2, FALSE);
    HWND button = GetDlgItem(dialog, kModeButton);
    RECT rect = {};
    GetWindowRect(button, &rect);
    TrackModeMenu(menu.get(), {rect.left, rect.bottom}, dialog, &rect, rect.right - rect.left, GalleryMenuIcon);
}

INT_PTR CALLBACK GalleryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_DRAWITEM: {
        // Works on a copy, so that the focus bits can be changed without touching the structure
        // that came with the message.
        DRAWITEMSTRUCT item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (std::find(g_drawnFocused.begin(), g_drawnFocused.end(), item.hwndItem) != g_drawnFocused.end()) {
            // Clearing ODS_NOFOCUSRECT matters as much as setting ODS_FOCUS: with it set, the
            // focus rectangle is to be left out even on a focused control.
            item.itemState = (item.itemState | ODS_FOCUS) & ~static_cast<UINT>(ODS_NOFOCUSRECT);
        }
        if (DrawCustomButton(item)) {
            // A dialog procedure's return value only says whether it handled the message. The
            // answer for the sender goes into DWLP_MSGRESULT, set last so that no nested message
            // overwrites it.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    }
    case kDropDownClicked:
        // The other drop-down buttons have ids from Layout, so a click on them is accepted but
        // opens nothing.
        if (wParam == kModeButton) ShowModeMenu(dialog);
        return TRUE;
    case WM_TIMER:
        if (wParam == kOpenMenuTimer) {
            // Stopped before the click is sent: the click can lead into the menu's message loop,
            // where a timer still running would click again every 500 ms.
            KillTimer(dialog, kOpenMenuTimer);
            // As a click on the button does it.
            SendMessageW(GetDlgItem(dialog, kModeButton), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
            SendMessageW(GetDlgItem(dialog, kModeButton), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        }
        return TRUE;
    // The dialog runs on the program's own message loop, so it is destroyed rather than ended with
    // EndDialog. WM_DESTROY then posts the quit message that stops RunDialogLoop.
    case WM_CLOSE: DestroyWindow(dialog); return TRUE;
    case WM_DESTROY: PostQuitMessage(0); return TRUE;
    default: return FALSE;
    }
}

// Closes an open menu first, so that its message loop gives control back and the quit message can
// reach RunDialogLoop.
void CALLBACK EndGallery(HWND, UINT, UINT_PTR, DWORD) {
    EndMenu();
    PostQuitMessage(0);
}

// Passed by reference through all the sections, so the ids run on from 4000 without repeating.
// They stay clear of kModeButton.
struct Layout {
    HWND dialog;
    int nextId = 4000;
    int Id() { return nextId++; }
};

// A caption under (or beside) a control, saying what it shows.
void Caption(Layout& layout, const wchar_t* text, RECT rect) {
    AddControl(layout.dialog, L"Static", text, SS_LEFT, layout.Id(), rect);
}

// An `id` of 0 means the next free one from the layout; only the mode selector passes its own,
// since it is looked up by id later.
HWND Button(Layout& layout, const wchar_t* text, RECT rect, int id = 0) {
    return AddControl(layout.dialog, L"Button", text, BS_PUSHBUTTON | WS_TABSTOP, id ? id : layout.Id(), rect);
}

// Takes a size and gives edges: Box(8, 26, 130, 38) is {8, 26, 138, 64}.
RECT Box(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

// As in the other sections, the caption is at `top` and the controls start 18 pixels lower. With
// top 8 the buttons reach from 26 to 64, which leaves 8 pixels before the next section at 72.
void IconButtons(Layout& layout, int top) {
    Caption(layout, L"Icon buttons, push look (flags 24): icon 221, program icon, hot, pressed, disabled, focused",
            Box(8, top, 620, 14));
    const int y = top + 18;
    MakeIconButton(Button(layout, L"New Snapshot", Box(8, y, 130, 38)), 221, 24);
    MakeIconButton(Button(layout, L"New Snapshot", Box(146, y, 130, 38)), IDI_VISTREL, 24);
    MakeIconButton(Button(layout, L"Save", Box(284, y, 80, 38)), IDI_VISTREL, 24 | CustomButtonFlag::Hot);
    MakeIconButton(Button(layout, L"Save", Box(372, y, 80, 38)), IDI_VISTREL, 24 | CustomButtonFlag::Pressed);
    HWND disabled = Button(layout, L"Save", Box(460, y, 80, 38));
    MakeIconButton(disabled, IDI_VISTREL, 24);
    // Hot and pressed are forced by flags, but the disabled look comes from the window's real
    // state.
    EnableWindow(disabled, FALSE);
    HWND focused = Button(layout, L"Focus", Box(548, y, 84, 38));
    MakeIconButton(focused, 0, 24);
    SetFocus(focused);
}

void DropDownButtons(Layout& layout, int top) {
    Caption(layout, L"Drop-down, tool-bar look (0x4710): mode selector, hot, open, disabled, long text",
            Box(8, top, 620, 14));
    const int y = top + 18;
    MakeIconButton(Button(layout, L"Window", Box(8, y, 120, 30), kModeButton), IDI_VISTREL, 0x4710);
    MakeIconButton(Button(layout, L"Region", Box(136, y, 120, 30)), IDI_VISTREL, 0x4710 | CustomButtonFlag::Hot);
    MakeIconButton(Button(layout, L"Object", Box(264, y, 120, 30)), IDI_VISTREL,
                   0x4710 | CustomButtonFlag::DropDownOpen);
    HWND disabled = Button(layout, L"Full Screen", Box(392, y, 120, 30));
    MakeIconButton(disabled, IDI_VISTREL, 0x4710);
    EnableWindow(disabled, FALSE);
    MakeIconButton(Button(layout, L"Capture every window of the foreground application", Box(520, y, 112, 30)),
                   IDI_VISTREL, 0x4710);
}

void TextDropDowns(Layout& layout, int top) {
    Caption(layout, L"Text only (0x5710): colour depth, pressed, disabled, grey arrow; arrow only (0x3610)",
            Box(8, top, 620, 14));
    const int y = top + 18;
    MakeIconButton(Button(layout, L"24-bit", Box(8, y, 100, 22)), 0, 0x5710);
    MakeIconButton(Button(layout, L"24-bit", Box(116, y, 100, 22)), 0, 0x5710 | CustomButtonFlag::Pressed);
    HWND disabled = Button(layout, L"8-bit", Box(224, y, 100, 22));
    MakeIconButton(disabled, 0, 0x5710);
    EnableWindow(disabled, FALSE);
    MakeIconButton(Button(layout, L"Grey", Box(332, y, 100, 22)), 0, 0x5710 | CustomButtonFlag::GreyArrow);
    MakeIconButton(Button(layout, L"", Box(440, y, 22, 22)), 0, 0x3610);
    MakeIconButton(Button(layout, L"Push look", Box(470, y, 100, 22)), 0, 0x1610);
}

void ColourAndAngle(Layout& layout, int top) {
    Caption(layout, L"Colour pickers (icon 212), swatches, angle dials at 0, 45, 90, 200, 315; each last one focused",
            Box(8, top, 620, 14));
    const int y = top + 18;
    MakeColorPicker(Button(layout, L"", Box(8, y, 24, 24)));
    HWND picker = Button(layout, L"Pick", Box(40, y, 70, 24));
    MakeColorPicker(picker);
    // Only one window can have the real focus, so this one is noted for GalleryProc, which adds
    // the focus bit whenever it is drawn.
    g_drawnFocused.push_back(picker);
    const COLORREF colours[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0xC8, 0x3A, 0x5E), RGB(0x20, 0xA0, 0x60)};
    int x = 120;
    HWND swatch = nullptr;
    for (COLORREF colour : colours) {
        swatch = Button(layout, L"", Box(x, y, 40, 24));
        MakeColorSwatch(swatch, colour);
        x += 48;
    }
    // After the loop `swatch` is the last one made, the green; `dial` below works the same way and
    // ends as the one at 315.
    g_drawnFocused.push_back(swatch);
    // Four swatches 48 apart move x from 120 to 312; the extra 8 puts the first dial at 320 and
    // the last at 512.
    x += 8;
    HWND dial = nullptr;
    for (int angle : {0, 45, 90, 200, 315}) {
        dial = Button(layout, L"", Box(x, y - 4, 40, 40));
        MakeAngleDial(dial);
        SetDialAngle(dial, angle);
        x += 48;
    }
    g_drawnFocused.push_back(dial);
}

void LinkLabels(Layout& layout, int top) {
    Caption(layout, L"Link labels: plain, focusable (focus shown), alternative colour, title and hotkey fonts",
            Box(8, top, 620, 14));
    const int y = top + 18;
    HWND plain = AddControl(layout.dialog, L"Static", L"Find more translations", SS_LEFT | WS_BORDER, layout.Id(),
                            Box(8, y, 200, 20));
    MakeLinkLabel(plain);
    HWND focusable = AddControl(layout.dialog, L"Static", L"Check for Updates", SS_LEFT, layout.Id(), Box(180, y, 200, 20));
    MakeLinkLabel(focusable);
    SetLinkLabelFlags(focusable, LinkLabelFlag::SizeToText | LinkLabelFlag::Focusable);
    // Takes the focus from the icon button, so this section has to come after IconButtons.
    if (g_focusLabel) SetFocus(focusable);
    HWND coloured = AddControl(layout.dialog, L"Static", L"Options...", SS_LEFT, layout.Id(), Box(320, y, 200, 20));
    MakeLinkLabel(coloured);
    SetLinkLabelColors(coloured, RGB(0, 0, 0xCC), RGB(0xCC, 0, 0));
    SetLinkLabelFlags(coloured, LinkLabelFlag::SizeToText | LinkLabelFlag::AlternativeColor);
    HWND title = AddControl(layout.dialog, L"Static", L"Vistrel", SS_LEFT, layout.Id(), Box(400, y - 4, 100, 28));
    SendMessageW(title, WM_SETFONT, reinterpret_cast<WPARAM>(TitleFont(title)), FALSE);
    HWND hotkey = AddControl(layout.dialog, L"Edit", L"Ctrl + Shift + F5", ES_LEFT | WS_BORDER, layout.Id(),
                             Box(500, y, 132, 22));
    SendMessageW(hotkey, WM_SETFONT, reinterpret_cast<WPARAM>(HotkeyFieldFont(hotkey)), FALSE);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    bool classic = false;
    int seconds = 30;
    std::wstring rectFile;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"classic") classic = true;
        if (argument == L"menu") g_openMenu = true;
        if (argument == L"focuslabel") g_focusLabel = true;
        // rfind with position 0 matches only at the start of the argument, and 8 is the length of
        // "seconds=". Text that is no number gives 0, and the gallery then ends almost at once.
        if (argument.rfind(L"seconds=", 0) == 0) seconds = _wtoi(argument.c_str() + 8);
        if (argument.rfind(L"rect=", 0) == 0) rectFile = argument.substr(5);
        if (argument.rfind(L"shot=", 0) == 0) g_shotFile = argument.substr(5);
    }
    g_process.module = GetModuleHandleW(nullptr);
    // The level is fixed at Windows 7, whatever system the gallery runs on.
    g_process.osLevel = OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7;
    // Lives until wmain returns, so it outlasts the dialog and everything drawn in it.
    GdiplusSession gdiplus;
    // Done before any window exists, so that the dialog and its controls are created with the
    // themes already off.
    if (classic) test_support::SwitchThemesOff();

    HWND dialog = test_support::CreateHostDialog(430, 300, classic ? L"Controls gallery (classic)" : L"Controls gallery",
                                                 GalleryProc, 0, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    if (!dialog) return 1;
    g_dialog = dialog;
    if (!classic) LoadVisualStyles(dialog);
    Layout layout{dialog};
    IconButtons(layout, 8);
    DropDownButtons(layout, 72);
    TextDropDowns(layout, 128);
    ColourAndAngle(layout, 176);
    LinkLabels(layout, 232);
    RECT client = {0, 0, 640, 284};
    // Turns the wanted client area of 640 by 284 into the outer window size. Left and top become
    // negative, so the size is taken as a difference. The styles are read back from the window, so
    // the frame matches what it really has.
    AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    SetWindowPos(dialog, nullptr, 20, 20, client.right - client.left, client.bottom - client.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    std::printf("styled look: %s, menu style part: %s\n", g_visualStyles.button ? "yes" : "no",
                g_visualStyles.menu ? "yes" : "no");
    // Output to a pipe or file is buffered; flushing lets a waiting script read the line while the
    // gallery is still open.
    std::fflush(stdout);
    // Written once the window has its final place and size, so a script can use the file to crop
    // its own screenshot.
    if (!rectFile.empty()) {
        RECT window = {};
        GetWindowRect(dialog, &window);
        if (FILE* file = _wfopen(rectFile.c_str(), L"w")) {
            std::fprintf(file, "%ld %ld %ld %ld\n", window.left, window.top, window.right - window.left,
                         window.bottom - window.top);
            std::fclose(file);
        }
    }
    // The times build on each other: the menu opens at 500 ms, its second item is lit at 1000 and
    // the screenshot follows at 1500.
    if (g_openMenu) {
        SetTimer(dialog, kOpenMenuTimer, 500, nullptr);
        SetTimer(nullptr, 0, 1000, SelectMenuItem);
    }
    if (!g_shotFile.empty()) SetTimer(nullptr, 0, 1500, TakeShot);
    SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, EndGallery);
    test_support::RunDialogLoop(dialog);
    // The dialog is already gone if the user closed it, but still there if EndGallery stopped the
    // loop.
    if (IsWindow(dialog)) DestroyWindow(dialog);
    // Comes after the dialog is destroyed, so no control can still draw with the styles being
    // released.
    UnloadVisualStyles();
    return 0;
}
