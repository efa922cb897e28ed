// The effect pages of the settings dialog, one after the other in a window the size of the
// dialog's page area, to look at and to screenshot:
//   settings_pages_gallery [classic] [lang=NAME] [shot=PREFIX] [seconds=N]
// classic: visual styles off for the whole program; lang: loads lang\NAME.lng of the
// program's folder and sends every page the text reload; shot: writes PREFIX-<page>.bmp with
// what the screen shows of each page (24-bit), then ends; seconds: without shot, how long
// each page stays (default 3).
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "base/os_level.h"
#include "base/process.h"
#include "base/visual_styles_win.h"
#include "base/window_messages.h"
#include "controls/control_host_win.h"
#include "imaging/gdiplus_session_win.h"
#include "resources/settings_dialog_ids.h"
#include "settings/language.h"
#include "settings_ui/settings_pages_win.h"
#include "support/gallery_win.h"

namespace {

struct GalleryPage {
    const wchar_t* name;
    int resource;
    DLGPROC procedure;
};

const GalleryPage kPages[] = {
    {L"effects", IDD_PAGE_EFFECTS, EffectsPageProc},          {L"shadow", IDD_PAGE_SHADOW, ShadowPageProc},
    {L"reflection", IDD_PAGE_REFLECTION, ReflectionPageProc}, {L"contour", IDD_PAGE_CONTOUR, ContourPageProc},
    {L"rotate", IDD_PAGE_ROTATE, RotatePageProc},             {L"watermark", IDD_PAGE_WATERMARK, WatermarkPageProc},
    {L"resize", IDD_PAGE_RESIZE, ResizePageProc},
};

void Pump(DWORD milliseconds, HWND dialog) {
    const DWORD start = GetTickCount();
    MSG message;
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (IsDialogMessageW(dialog, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    } while (GetTickCount() - start < milliseconds);
}

INT_PTR CALLBACK HostProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Settings that show every kind of control with something in it.
Settings GallerySettings() {
    Settings settings;
    settings.Defaults = 0x80000000;
    settings.Effects = 0x20600100 | EffectsBit::RotateOn;
    settings.ShDistance = 5;
    settings.ShSize = 14;
    settings.ShOpacity = 65;
    settings.ShColor = 0x303030;
    settings.Stamp = L"C:\\Program Files\\Vistrel\\Watermarks\\Vistrel.png";
    settings.StText = L"www.quorvan.com";
    return settings;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    bool classic = false;
    std::wstring language;
    std::wstring shot;
    int seconds = 3;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"classic") classic = true;
        if (argument.rfind(L"lang=", 0) == 0) language = argument.substr(5);
        if (argument.rfind(L"shot=", 0) == 0) shot = argument.substr(5);
        if (argument.rfind(L"seconds=", 0) == 0) seconds = _wtoi(argument.c_str() + 8);
    }
    g_process.module = GetModuleHandleW(nullptr);
    g_process.osLevel = OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7;
    g_process.programDirectory = test_support::ProgramFolder();
    GdiplusSession gdiplus;
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    if (classic) test_support::SwitchThemesOff();
    if (!language.empty() && !LoadLanguage(language, nullptr)) {
        std::fwprintf(stderr, L"cannot load language %ls\n", language.c_str());
        return 1;
    }

    // The page area of the settings dialog: 270 x 210 dialog units plus a margin.
    HWND host = test_support::CreateHostDialog(284, 224, classic ? L"Effect pages (classic)" : L"Effect pages",
                                               HostProc, 0, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    if (!host) return 1;
    if (!classic) LoadVisualStyles(host);
    EnableTabPageTexture(host);
    SetWindowPos(host, nullptr, 20, 20, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    ShowWindow(host, SW_SHOW);
    Settings settings = GallerySettings();
    std::wstring chosenLanguage = language;
    SettingsPageContext context{&settings, &chosenLanguage};
    for (const GalleryPage& entry : kPages) {
        HWND page = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(entry.resource), host,
                                       entry.procedure, 0);
        if (!page) {
            std::fwprintf(stderr, L"page %ls missing\n", entry.name);
            continue;
        }
        SetWindowPos(page, nullptr, 7, 7, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
        SendMessageW(page, kFillPage, 0, reinterpret_cast<LPARAM>(&context));
        if (!language.empty()) SendMessageW(page, kReloadTexts, 0, 0);
        ShowWindow(page, SW_SHOW);
        RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump(shot.empty() ? static_cast<DWORD>(seconds) * 1000 : 400, host);
        if (!shot.empty()) test_support::WriteWindowShot(host, shot + L"-" + entry.name + L".bmp");
        DestroyWindow(page);
    }
    DestroyWindow(host);
    UnloadVisualStyles();
    return 0;
}
