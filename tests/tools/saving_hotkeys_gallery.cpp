// The Saving or the Hotkeys page of the settings dialog in a plain host window, filled from
// sample settings, to look at and screenshot:
//   saving_hotkeys_gallery page=saving|hotkeys [classic] [lang=NAME] [disabled] [seconds=N]
//                          [shot=FILE]
// classic: visual styles off for the whole program, else the styled look; lang: the
// language file lang\NAME.lng beside the program, loaded before the page is made and sent
// again as a language change after filling; disabled: the Hotkeys page with "Disable global
// hotkeys" ticked; shot: 1.5 seconds after the start, the host window as the screen shows it,
// written as a 24-bit BMP file; the program ends by itself after N seconds (default 30).
#include <windows.h>

#include <cstdio>
#include <string>

#include "base/os_level.h"
#include "base/process.h"
#include "base/visual_styles_win.h"
#include "base/window_messages.h"
#include "controls/control_host_win.h"
#include "resources/settings_dialog_ids.h"
#include "settings/language.h"
#include "settings/settings.h"
#include "settings_ui/settings_pages_win.h"
#include "support/gallery_win.h"

namespace {

HWND g_host = nullptr;
std::wstring g_shotFile;

void CALLBACK TakeShot(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    test_support::WriteWindowShot(g_host, g_shotFile);
}

void CALLBACK EndGallery(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); }

INT_PTR CALLBACK HostProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_CLOSE: DestroyWindow(dialog); return TRUE;
    case WM_DESTROY: PostQuitMessage(0); return TRUE;
    default: return FALSE;
    }
}

// Values that fill every control: a folder, a template of the user's own, a command.
Settings SampleSettings(bool hotkeysDisabled) {
    Settings settings;
    settings.Flags |= FlagsBit::AutoSave | FlagsBit::RunAfterSave;
    if (hotkeysDisabled) settings.Flags &= ~FlagsBit::HotkeysEnabled;
    settings.AutoDir = L"C:\\users\\Public\\Pictures\\Screenshots";
    settings.AutoName = L"%TITLE%-%DATE%";
    settings.AutoFormat = 2;
    settings.ObjectHK = 0x0F7B;  // Win + Ctrl + Alt + Shift + F12: the longest text
    return settings;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    bool classic = false;
    bool hotkeys = false;
    bool disabled = false;
    int seconds = 30;
    std::wstring language;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"classic") classic = true;
        if (argument == L"page=hotkeys") hotkeys = true;
        if (argument == L"disabled") disabled = true;
        if (argument.rfind(L"lang=", 0) == 0) language = argument.substr(5);
        if (argument.rfind(L"seconds=", 0) == 0) seconds = _wtoi(argument.c_str() + 8);
        if (argument.rfind(L"shot=", 0) == 0) g_shotFile = argument.substr(5);
    }
    g_process.module = GetModuleHandleW(nullptr);
    g_process.osLevel = OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7;
    g_process.programDirectory = test_support::ProgramFolder();
    if (classic) test_support::SwitchThemesOff();
    if (!language.empty() && !LoadLanguage(language, nullptr)) {
        std::fprintf(stderr, "language file not loaded\n");
        return 2;
    }

    HWND host = test_support::CreateHostDialog(284, 224, hotkeys ? L"Hotkeys page" : L"Saving page", HostProc, 0,
                                               WS_POPUP | WS_CAPTION | WS_SYSMENU);
    if (!host) return 1;
    g_host = host;
    if (!classic) LoadVisualStyles(host);
    EnableTabPageTexture(host);
    HWND page = CreateDialogParamW(g_process.module, MAKEINTRESOURCEW(hotkeys ? IDD_PAGE_HOTKEYS : IDD_PAGE_SAVING), host,
                                   hotkeys ? HotkeysPageProc : SavingPageProc, 0);
    if (!page) return 1;
    RECT offset = {7, 7, 0, 0};
    MapDialogRect(host, &offset);
    SetWindowPos(page, nullptr, offset.left, offset.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settings settings = SampleSettings(disabled);
    std::wstring chosenLanguage = language;
    SettingsPageContext context{&settings, &chosenLanguage};
    SendMessageW(page, kFillPage, 0, reinterpret_cast<LPARAM>(&context));
    if (!language.empty()) SendMessageW(page, kReloadTexts, 0, 0);
    ShowWindow(page, SW_SHOW);
    SetWindowPos(host, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(host, SW_SHOW);
    UpdateWindow(host);
    std::printf("styled look: %s\n", g_visualStyles.button ? "yes" : "no");
    std::fflush(stdout);
    if (!g_shotFile.empty()) SetTimer(nullptr, 0, 1500, TakeShot);
    SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, EndGallery);
    test_support::RunDialogLoop(host);
    if (IsWindow(host)) DestroyWindow(host);
    UnloadVisualStyles();
    return 0;
}
