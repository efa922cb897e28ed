// The about box as its owner sees it: modal and counted, centred, with its texts, the 48-pixel
// icon, the bold version line, links that look and act like links, and the "Check for
// Updates" link that hands the command to the owner.
#include "app/about_box_win.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/process.h"
#include "base/win32_handles.h"
#include "controls/custom_controls_win.h"
#include "output/window_watcher_win.h"
#include "resources/about_box_ids.h"
#include "resources/command_ids.h"

namespace {

// Opens the real about box over a visible owner window and checks it from outside. ShowAboutBox
// does not return until the box is closed, so a WindowWatcher is started first, and its callback
// inspects the box and then closes it. Observe gathers what it sees into an Observed, and the test
// compares the values after Join. Commands the box hands to its owner reach OwnerProc, which
// collects them in g_ownerCommands; SetUp clears that list for the next test.
std::vector<UINT> g_ownerCommands;

// Records the command id from the low word of wParam; the notification code in the high word is
// dropped.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) g_ownerCommands.push_back(LOWORD(wParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

LOGFONTW FontOf(HWND window) {
    LOGFONTW font = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

// GetIconInfo hands out copies of the bitmaps, which must be deleted here. An icon without a
// colour bitmap has a mask of double height, the AND mask above the XOR mask, so a 48 x 96 mask
// means 48 x 48. A null icon gives 0 x 0.
SIZE IconSize(HICON icon) {
    ICONINFO info = {};
    SIZE size = {};
    if (!icon || !GetIconInfo(icon, &info)) return size;
    BITMAP bitmap = {};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    size.cx = bitmap.bmWidth;
    size.cy = info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return size;
}

// The width of a control's text in its own font.
int TextWidth(HWND control) {
    const std::wstring text = TextOf(control);
    unique_hdc dc(CreateCompatibleDC(nullptr));
    // Declared after dc, so it is destroyed first, while the device context still exists.
    const SelectGuard font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// In screen coordinates: the owner of these tests, 700 x 500 at (250, 180), has its centre at
// (600, 430).
POINT CenterOf(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// What the box shows and does, read from the watcher's thread while it is open.
struct Observed {
    bool openBoxKnown = false;
    int modalDepth = -1;
    std::wstring caption, version, webSite, support, checkForUpdates, ok;
    SIZE icon = {}, iconControl = {};
    LOGFONTW dialogFont = {}, versionFont = {};
    // The three link flags start true because Observe combines them with && over the links, so one
    // failing link turns its flag false for good. The other defaults differ from what the test
    // expects, so a value that was never read shows up as a failure.
    bool linksNotify = true, linksUnderlined = true, linksShowTheirText = true, versionFits = false;
    COLORREF linkColor = CLR_INVALID;
    bool brushForLinks = false;
    LRESULT cursorOverLink = 0, cursorOverVersion = 1;
    POINT center = {};
};

// Must run while the box is open, since OpenAboutBox and the modal depth change once it closes.
Observed Observe(HWND dialog) {
    Observed seen;
    seen.openBoxKnown = OpenAboutBox() == dialog;
    seen.modalDepth = g_process.modalDepth;
    seen.caption = TextOf(dialog);
    seen.version = TextOf(GetDlgItem(dialog, IDC_ABOUT_VERSION));
    seen.webSite = TextOf(GetDlgItem(dialog, IDC_ABOUT_WEB_SITE));
    seen.support = TextOf(GetDlgItem(dialog, IDC_ABOUT_SUPPORT));
    seen.checkForUpdates = TextOf(GetDlgItem(dialog, IDC_ABOUT_CHECK_FOR_UPDATES));
    seen.ok = TextOf(GetDlgItem(dialog, IDOK));
    const HWND icon = GetDlgItem(dialog, IDC_ABOUT_ICON);
    seen.icon = IconSize(reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0)));
    RECT client = {};
    GetClientRect(icon, &client);
    seen.iconControl = {client.right, client.bottom};
    seen.dialogFont = FontOf(dialog);
    seen.versionFont = FontOf(GetDlgItem(dialog, IDC_ABOUT_VERSION));
    for (int id : {IDC_ABOUT_WEB_SITE, IDC_ABOUT_SUPPORT, IDC_ABOUT_CHECK_FOR_UPDATES}) {
        const HWND link = GetDlgItem(dialog, id);
        seen.linksNotify = seen.linksNotify && (GetWindowLongW(link, GWL_STYLE) & SS_NOTIFY);
        seen.linksUnderlined = seen.linksUnderlined && FontOf(link).lfUnderline;
        RECT rect = {};
        GetClientRect(link, &rect);
        // GetClientRect starts at 0, so rect.right is the control's width; a wider text would be
        // cut off or wrapped.
        seen.linksShowTheirText = seen.linksShowTheirText && TextWidth(link) <= rect.right;
    }
    RECT version = {};
    GetClientRect(GetDlgItem(dialog, IDC_ABOUT_VERSION), &version);
    seen.versionFits = TextWidth(GetDlgItem(dialog, IDC_ABOUT_VERSION)) <= version.right;
    const HWND link = GetDlgItem(dialog, IDC_ABOUT_WEB_SITE);
    WindowDc screen(nullptr);
    unique_hdc dc(CreateCompatibleDC(screen.get()));
    // Asks the dialog for its link colours as a static control does before painting, but with a
    // memory device context. The answer is a brush, and the text colour is left in the context, so
    // GetTextColor has to come after this call.
    seen.brushForLinks = SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()),
                                      reinterpret_cast<LPARAM>(link)) != 0;
    seen.linkColor = GetTextColor(dc.get());
    // WM_SETCURSOR carries the window under the pointer in wParam, so the link can be tested
    // without moving the real mouse. TRUE means the dialog has set the cursor itself.
    seen.cursorOverLink = SendMessageW(dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(link), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    seen.cursorOverVersion = SendMessageW(dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_ABOUT_VERSION)),
                                          MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    seen.center = CenterOf(dialog);
    return seen;
}

// Builds the WM_COMMAND a control sends to its parent: id in the low word, notification code in
// the high word, control handle in lParam.
void ClickLink(HWND dialog, int id, WORD code) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class AboutBox : public ::testing::Test {
protected:
    void SetUp() override {
        g_process.module = GetModuleHandleW(nullptr);
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.hInstance = g_process.module;
        windowClass.lpszClassName = L"AboutBoxOwner";
        // The result is not checked: for the second test in the same process the class already
        // exists, and CreateWindowExW uses that one.
        RegisterClassW(&windowClass);
        owner_.reset(CreateWindowExW(0, L"AboutBoxOwner", L"owner", WS_POPUP | WS_VISIBLE, 250, 180, 700, 500, nullptr,
                                     nullptr, g_process.module, nullptr));
        ASSERT_TRUE(owner_);
        g_ownerCommands.clear();
    }
    unique_hwnd owner_;
};

TEST_F(AboutBox, ShowsTheProgramAndItsLinks) {
    const int depthBefore = g_process.modalDepth;
    Observed seen;
    WindowWatcher watcher(L"About Vistrel", [&](HWND dialog) {
        seen = Observe(dialog);
        // A click on a plain notifying static and the link label's own notification.
        ClickLink(dialog, IDC_ABOUT_CHECK_FOR_UPDATES, STN_CLICKED);
        ClickLink(dialog, IDC_ABOUT_CHECK_FOR_UPDATES, kLinkClicked);
        // Closes the box; without it ShowAboutBox would not return and the test would hang.
        SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    });
    ShowAboutBox(owner_.get());
    // The callback fills seen from the watcher's thread, so it may be read after this point and
    // not before.
    watcher.Join();
    ASSERT_TRUE(watcher.found());

    EXPECT_TRUE(seen.openBoxKnown) << "update results find the open box";
    EXPECT_EQ(nullptr, OpenAboutBox()) << "and none once it is closed";
    EXPECT_EQ(depthBefore + 1, seen.modalDepth);
    EXPECT_EQ(depthBefore, g_process.modalDepth);
    EXPECT_TRUE(seen.caption == L"About Vistrel");
    EXPECT_TRUE(seen.version == L"Vistrel v3.5.5 - Mar  1 2011 ") << "the line keeps its two spaces and the last";
    EXPECT_TRUE(seen.webSite == L"www.quorvan.com");
    EXPECT_TRUE(seen.support == L"support@quorvan.com");
    EXPECT_TRUE(seen.checkForUpdates == L"Check for Updates");
    EXPECT_TRUE(seen.ok == L"OK");
    EXPECT_EQ(48, seen.icon.cx);
    EXPECT_EQ(48, seen.icon.cy);
    EXPECT_EQ(48, seen.iconControl.cx);
    EXPECT_EQ(48, seen.iconControl.cy);
    EXPECT_GE(seen.versionFont.lfWeight, FW_BOLD);
    // Font heights may be negative, which means character height instead of cell height, so the
    // sizes are compared without sign: -11 in the dialog calls for 17 in the version line.
    EXPECT_EQ(std::abs(seen.dialogFont.lfHeight) + 6, std::abs(seen.versionFont.lfHeight));
    EXPECT_TRUE(seen.linksNotify);
    EXPECT_TRUE(seen.linksUnderlined);
    EXPECT_TRUE(seen.linksShowTheirText);
    EXPECT_TRUE(seen.versionFits) << "the whole version line shows";
    EXPECT_TRUE(seen.brushForLinks);
    // With black window text the links are a fixed grey; under other colour schemes they follow
    // the system's grey text.
    const COLORREF expectedLink =
        GetSysColor(COLOR_WINDOWTEXT) == RGB(0, 0, 0) ? RGB(0x74, 0x74, 0x74) : GetSysColor(COLOR_GRAYTEXT);
    EXPECT_EQ(expectedLink, seen.linkColor);
    EXPECT_EQ(TRUE, seen.cursorOverLink) << "the hand over a link";
    EXPECT_EQ(FALSE, seen.cursorOverVersion);
    const POINT ownerCenter = CenterOf(owner_.get());
    // Halving odd widths and heights rounds, so a difference of up to two pixels is accepted.
    EXPECT_NEAR(ownerCenter.x, seen.center.x, 2) << "centred over its owner";
    EXPECT_NEAR(ownerCenter.y, seen.center.y, 2);
    // Two entries, because both notification codes sent above must reach the owner as the same
    // command.
    EXPECT_EQ((std::vector<UINT>{CommandId::CheckForUpdates, CommandId::CheckForUpdates}), g_ownerCommands);
}

TEST_F(AboutBox, EscapeClosesIt) {
    // IDCANCEL is the command the dialog manager makes of the Escape key. It is posted, so the
    // callback does not wait for the box to handle it.
    WindowWatcher watcher(L"About Vistrel", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    ShowAboutBox(owner_.get());
    watcher.Join();
    EXPECT_TRUE(watcher.found());
    EXPECT_TRUE(g_ownerCommands.empty());
}

}  // namespace
