// Windows with known outlines for the window and application capture tests:
//   geometry_fixture CASE [X Y WIDTH HEIGHT] [OPTION ...]
// CASE is one of
//   framed     a resizable framed window                              "Geometry Framed"
//   ellipse    a framed window whose window region is the ellipse
//              (20, 10, WIDTH - 20, HEIGHT - 10)                      "Geometry Ellipse"
//   maximized  a framed window, maximised                             "Geometry Maximized"
//   tool       a resizable framed tool window                         "Geometry Tool"
//   panel      a dialog frame (no sizing border) with a scrolled panel "Geometry Panel" (class
//              "GeometryPanel") that reaches past the dialog's bottom-right, holding a button
//              "Cut Button" that starts left of the panel's client area and reaches below the
//              dialog's client area
//   app        a main window "Geometry Main" and an owned dialog "Geometry Owned" 60 pixels to its
//              right (240 x 180, 40 pixels lower); options add to it:
//                menu       a popup menu of the main window, opened at (X + 20, Y + HEIGHT - 20)
//                shadow     an unowned "SysShadow" window 30 x 100 just left of the main window
//                appwindow  a second frame "Geometry Second" with WS_EX_APPWINDOW at
//                           (X + WIDTH + 10, Y + HEIGHT - 50), 200 x 120
//   nframe     a hidden top-level window of class "N_FRAME", as the WindowBlinds product has
//   button     a framed window "Geometry Button" with a push button "Plain Button" (control
//              id 100, 120 x 30) at (20, 20) of its client area
// Default rectangle: 200 150 300 200. Every client area is filled with one colour: framed
// 0x3C8CDC (RRGGBB), ellipse 0xDC3C3C, maximized 0x3CDC8C, tool 0x8C3CDC, panel dialog 0xC8C8C8
// with a panel of 0x505050, main 0xC82828, owned 0x2828C8, second 0x28A028, shadow 0x202020.
// Option "hold" brings the case's main window back to the foreground whenever another
// process's window takes it (for captures started from a program that hides itself); option
// "title=TEXT" gives the case's main window the title TEXT instead of its own.
// The program prints "ready" once its windows are shown and runs until it is ended.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {

constexpr UINT_PTR kHoldTimer = 1;
constexpr UINT kOpenMenu = WM_APP + 1;

struct FixtureState {
    HINSTANCE module = nullptr;
    HWND main = nullptr;
    bool hold = false;
    int menuX = 0;
    int menuY = 0;
};
FixtureState g_fixture;

COLORREF FromRgb(unsigned long rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Each window keeps its fill colour in its user data.
LRESULT CALLBACK FilledProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            return 0;
        }
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(window, GWLP_USERDATA)));
            FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
            DeleteObject(brush);
            return 1;
        }
        case WM_TIMER:
            if (wParam == kHoldTimer) {
                DWORD process = 0;
                GetWindowThreadProcessId(GetForegroundWindow(), &process);
                if (process != GetCurrentProcessId()) SetForegroundWindow(window);
            }
            return 0;
        case kOpenMenu: {
            HMENU menu = CreatePopupMenu();
            AppendMenuW(menu, MF_STRING, 1, L"First item of the menu");
            AppendMenuW(menu, MF_STRING, 2, L"Second item");
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(menu, MF_STRING, 3, L"Third item");
            SetForegroundWindow(window);
            TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, g_fixture.menuX, g_fixture.menuY, 0, window, nullptr);
            DestroyMenu(menu);
            return 0;
        }
        case WM_DESTROY:
            if (window == g_fixture.main) PostQuitMessage(0);
            return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool RegisterFixtureClass(const wchar_t* name) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = FilledProc;
    windowClass.hInstance = g_fixture.module;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    return RegisterClassW(&windowClass) != 0;
}

HWND Create(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width,
            int height, HWND parentOrOwner, unsigned long rgb) {
    return CreateWindowExW(exStyle, className, title, style, x, y, width, height, parentOrOwner, nullptr,
                           g_fixture.module, reinterpret_cast<void*>(static_cast<INT_PTR>(FromRgb(rgb))));
}

constexpr wchar_t kFilled[] = L"GeometryFixture";
constexpr DWORD kFramed = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr DWORD kDialogFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

HWND OpenPanelCase(int x, int y, int width, int height) {
    HWND dialog = Create(WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME, kFilled, L"Geometry Panel", kDialogFrame, x, y,
                         width, height, nullptr, 0xC8C8C8);
    if (!dialog) return nullptr;
    RECT client;
    GetClientRect(dialog, &client);
    // The panel hangs 40 pixels past the dialog's client area on the right and at the bottom.
    const int panelX = client.right / 3;
    const int panelY = client.bottom / 3;
    HWND panel = Create(WS_EX_CONTROLPARENT, L"GeometryPanel", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_BORDER,
                        panelX, panelY, client.right - panelX + 40, client.bottom - panelY + 40, dialog, 0x505050);
    if (!panel) return nullptr;
    // Scrolled to the right: the button's left part lies before the panel's client area.
    CreateWindowExW(0, L"Button", L"Cut Button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, -30, 20, 120, 500, panel, nullptr,
                    g_fixture.module, nullptr);
    return dialog;
}

HWND OpenApplicationCase(int x, int y, int width, int height, bool menu, bool shadow, bool appWindow) {
    HWND main = Create(0, kFilled, L"Geometry Main", kFramed, x, y, width, height, nullptr, 0xC82828);
    if (!main) return nullptr;
    if (!Create(WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME, kFilled, L"Geometry Owned", kDialogFrame, x + width + 60,
                y + 40, 240, 180, main, 0x2828C8)) {
        return nullptr;
    }
    if (shadow && !Create(WS_EX_TOOLWINDOW, L"SysShadow", L"", WS_POPUP | WS_VISIBLE, x - 30, y + 50, 30, 100, nullptr,
                          0x202020)) {
        return nullptr;
    }
    if (appWindow && !Create(WS_EX_APPWINDOW, kFilled, L"Geometry Second", kFramed, x + width + 10, y + height - 50,
                             200, 120, nullptr, 0x28A028)) {
        return nullptr;
    }
    if (menu) {
        g_fixture.menuX = x + 20;
        g_fixture.menuY = y + height - 20;
        PostMessageW(main, kOpenMenu, 0, 0);
    }
    return main;
}

HWND OpenCase(const wchar_t* name, int x, int y, int width, int height, bool menu, bool shadow, bool appWindow) {
    if (wcscmp(name, L"framed") == 0) return Create(0, kFilled, L"Geometry Framed", kFramed, x, y, width, height, nullptr, 0x3C8CDC);
    if (wcscmp(name, L"ellipse") == 0) {
        HWND window = Create(0, kFilled, L"Geometry Ellipse", kFramed, x, y, width, height, nullptr, 0xDC3C3C);
        if (window) SetWindowRgn(window, CreateEllipticRgn(20, 10, width - 20, height - 10), TRUE);
        return window;
    }
    if (wcscmp(name, L"maximized") == 0) {
        HWND window = Create(0, kFilled, L"Geometry Maximized", kFramed & ~WS_VISIBLE, x, y, width, height, nullptr, 0x3CDC8C);
        if (window) ShowWindow(window, SW_SHOWMAXIMIZED);
        return window;
    }
    if (wcscmp(name, L"tool") == 0) {
        return Create(WS_EX_TOOLWINDOW, kFilled, L"Geometry Tool", kFramed, x, y, width, height, nullptr, 0x8C3CDC);
    }
    if (wcscmp(name, L"panel") == 0) return OpenPanelCase(x, y, width, height);
    if (wcscmp(name, L"app") == 0) return OpenApplicationCase(x, y, width, height, menu, shadow, appWindow);
    if (wcscmp(name, L"nframe") == 0) return Create(0, L"N_FRAME", L"", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
    if (wcscmp(name, L"button") == 0) {
        HWND window = Create(0, kFilled, L"Geometry Button", kFramed, x, y, width, height, nullptr, 0x3C8CDC);
        if (window) {
            CreateWindowExW(0, L"Button", L"Plain Button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20, 120, 30, window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(100)), g_fixture.module, nullptr);
        }
        return window;
    }
    return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: geometry_fixture CASE [X Y WIDTH HEIGHT] [menu] [shadow] [appwindow] [hold] [title=TEXT]\n");
        return 2;
    }
    g_fixture.module = GetModuleHandleW(nullptr);
    int x = 200, y = 150, width = 300, height = 200;
    int next = 2;
    if (argc >= 6 && (iswdigit(argv[2][0]) || argv[2][0] == L'-')) {
        x = _wtoi(argv[2]);
        y = _wtoi(argv[3]);
        width = _wtoi(argv[4]);
        height = _wtoi(argv[5]);
        next = 6;
    }
    bool menu = false, shadow = false, appWindow = false;
    const wchar_t* title = nullptr;
    for (int i = next; i < argc; ++i) {
        if (wcsncmp(argv[i], L"title=", 6) == 0) title = argv[i] + 6;
        menu |= wcscmp(argv[i], L"menu") == 0;
        shadow |= wcscmp(argv[i], L"shadow") == 0;
        appWindow |= wcscmp(argv[i], L"appwindow") == 0;
        g_fixture.hold |= wcscmp(argv[i], L"hold") == 0;
    }
    if (!RegisterFixtureClass(kFilled) || !RegisterFixtureClass(L"GeometryPanel") || !RegisterFixtureClass(L"SysShadow") ||
        !RegisterFixtureClass(L"N_FRAME")) {
        return 1;
    }
    HWND main = OpenCase(argv[1], x, y, width, height, menu, shadow, appWindow);
    if (!main) {
        std::fprintf(stderr, "cannot open case\n");
        return 1;
    }
    g_fixture.main = main;
    if (title) SetWindowTextW(main, title);
    if (IsWindowVisible(main)) SetForegroundWindow(main);
    if (g_fixture.hold) SetTimer(main, kHoldTimer, 250, nullptr);
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
