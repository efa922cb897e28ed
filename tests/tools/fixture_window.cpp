// A window of one known colour for the capture tests: fixture_window X Y WIDTH HEIGHT RRGGBB
// [TITLE]. A borderless top-most popup filled with the colour; it stays until it is closed or
// its process is ended, and prints its handle once it is shown.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {

COLORREF g_color = 0;

LRESULT CALLBACK FixtureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            HBRUSH brush = CreateSolidBrush(g_color);
            RECT client;
            GetClientRect(window, &client);
            FillRect(dc, &client, brush);
            DeleteObject(brush);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: fixture_window X Y WIDTH HEIGHT RRGGBB [TITLE]\n");
        return 2;
    }
    const int x = _wtoi(argv[1]);
    const int y = _wtoi(argv[2]);
    const int width = _wtoi(argv[3]);
    const int height = _wtoi(argv[4]);
    const unsigned long rgb = wcstoul(argv[5], nullptr, 16);
    g_color = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    const wchar_t* title = argc > 6 ? argv[6] : L"Vistrel test fixture";

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = FixtureProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"VistrelTestFixture";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, title, WS_POPUP | WS_VISIBLE, x, y, width,
                                  height, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window) return 1;
    UpdateWindow(window);
    std::printf("%llx\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
    std::fflush(stdout);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
