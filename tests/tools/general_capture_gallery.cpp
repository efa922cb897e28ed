// The General and Capture pages of the settings dialog and the Advanced Capture Settings
// dialog, each shown on its own to look at and screenshot:
//   general_capture_gallery general|capture|advanced [classic] [lang=NAME] [xp] shot=FILE.bmp
// classic: visual styles off for the program (the system's controls too); lang: loads
// lang\NAME.lng of the program folder first (e.g. a pseudo-translation); xp: the system level
// of XP (the advanced dialog then lists the XP templates and shows no hint). The page stands in
// a frame the size of the settings dialog's page area. One second after it is shown, the
// screen under the window is written as a 24-bit BMP file, and the program ends.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "base/os_level.h"
#include "base/process.h"
#include "base/visual_styles_win.h"
#include "controls/control_host_win.h"
#include "resources/advanced_capture_ids.h"
#include "resources/settings_dialog_ids.h"
#include "settings/language.h"
#include "settings/settings.h"
#include "settings_ui/advanced_capture_dialog_win.h"
#include "settings_ui/settings_pages_win.h"
#include "support/gallery_win.h"

namespace {

std::wstring g_shotFile;
HWND g_shown = nullptr;

// What the pictures show: three tools (two of them built in), the capture settings in use.
Settings GallerySettings() {
    Settings settings;
    settings.Tools.resize(3);
    settings.Tools[0].Title = L"Save to Desktop";
    settings.Tools[0].SaveAlpha = ImageOptionsBit::SaveToDesktopMark;
    settings.Tools[1].Title = L"Optimise PNG";
    settings.Tools[2].Title = L"Edit in Paint";
    settings.Tools[2].SaveAlpha = ImageOptionsBit::EditInPaintMark;
    settings.Flags |= FlagsBit::UseCaptureSettings | FlagsBit::DelayedCapture;
    settings.LangFile = g_settings.LangFile;
    return settings;
}

void CALLBACK TakeShot(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    HWND window = g_shown;
    if (!window) window = FindWindowW(nullptr, GetText(IDS_ADVANCED_TITLE).c_str());
    if (window) test_support::WriteWindowShot(window, g_shotFile, 4);
    if (g_shown) {
        PostQuitMessage(0);
    } else if (window) {
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    }
}

INT_PTR CALLBACK FrameProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

int ShowPage(int templateId, DLGPROC procedure, const wchar_t* caption) {
    // The page area of the settings dialog, with a margin all round.
    HWND frame = test_support::CreateHostDialog(278, 218, caption, FrameProc, 0);
    if (!frame) return 1;
    HWND page = CreateDialogParamW(ProgramModule(), MAKEINTRESOURCEW(templateId), frame, procedure, 0);
    if (!page) return 1;
    RECT pageArea = {4, 4, 0, 0};
    MapDialogRect(frame, &pageArea);
    SetWindowPos(page, nullptr, pageArea.left, pageArea.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Settings settings = GallerySettings();
    std::wstring chosen = settings.LangFile;
    SettingsPageContext context{&settings, &chosen};
    SendMessageW(page, kFillPage, 0, reinterpret_cast<LPARAM>(&context));
    SetWindowPos(frame, nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(page, SW_SHOW);
    ShowWindow(frame, SW_SHOW);
    g_shown = frame;
    SetTimer(nullptr, 0, 1000, TakeShot);
    test_support::RunDialogLoop(frame);
    DestroyWindow(frame);
    return 0;
}

int ShowAdvanced() {
    // Custom values (no template selected), every field usable.
    AdvancedCaptureCopy copy{-1, {0x7, -7, -2, -7, -11, -7, -2, -7, -12, 8, 9}};
    HWND owner = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SetTimer(nullptr, 0, 1000, TakeShot);
    RunAdvancedCaptureDialog(owner, copy);
    DestroyWindow(owner);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring what = argc > 1 ? argv[1] : L"general";
    bool classic = false;
    std::wstring language;
    g_process.module = GetModuleHandleW(nullptr);
    g_process.osLevel = OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7;
    for (int i = 2; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"classic") classic = true;
        if (argument == L"xp") g_process.osLevel = OsLevelBit::Xp;
        if (argument.rfind(L"lang=", 0) == 0) language = argument.substr(5);
        if (argument.rfind(L"shot=", 0) == 0) g_shotFile = argument.substr(5);
    }
    g_process.programDirectory = test_support::ProgramFolder();
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    if (classic) test_support::SwitchThemesOff();
    if (!language.empty() && !LoadLanguage(language, nullptr)) std::printf("the language file did not load\n");
    if (!classic) LoadVisualStyles(GetDesktopWindow());
    int result = 0;
    if (what == L"general") result = ShowPage(IDD_PAGE_GENERAL, GeneralPageProc, L"General");
    if (what == L"capture") result = ShowPage(IDD_PAGE_CAPTURE, CapturePageProc, L"Capture");
    if (what == L"advanced") result = ShowAdvanced();
    UnloadVisualStyles();
    return result;
}
