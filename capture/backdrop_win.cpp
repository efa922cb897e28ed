#include "capture/backdrop_win.h"

#include <windows.h>

#include "app/shell.h"

namespace {
LRESULT CALLBACK BackdropWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

bool RegisterBackdropWindowClass() {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = BackdropWindowProc;
    windowClass.hInstance = g_shell.module;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = kBackdropWindowClass;
    return RegisterClassExW(&windowClass) != 0;
}
