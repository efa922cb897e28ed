/*
 * Keeps one layered popup window on a thread of its own and lets the capture code place it under
 * the captured windows. StartBackdropThread creates the thread, whose window procedure publishes
 * the handle in g_backdrop; ShowBackdrop, HideBackdrop and BackdropWindow read it from there and
 * treat null as no backdrop. The window class has to be registered before the thread starts, or
 * the window creation fails and the thread ends.
 */
#include "capture/backdrop_win.h"

#include <atomic>

#include "base/process.h"
#include "capture/window_geometry_win.h"

namespace {

// Written by the backdrop's thread (creation, destruction), read by the main thread.
std::atomic<HWND> g_backdrop{nullptr};
// Not atomic, unlike the handle: StartBackdropThread alone touches it, so calls to that function
// must not overlap.
bool g_threadStarted = false;

constexpr wchar_t kBackdropTitle[] = L"Vistrel";

LRESULT CALLBACK BackdropWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            g_backdrop.store(window);
            // A layered window stays invisible until its attributes are set; alpha 255 makes it
            // fully opaque.
            SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
            return 0;
        case WM_DESTROY:
            g_backdrop.store(nullptr);
            PostQuitMessage(0);
            return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

DWORD WINAPI BackdropThreadProc(void*) {
    // Layered so that it can be opaque under composition, transparent to the mouse, and a
    // tool window so that it never gets a taskbar button.
    HWND window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, kBackdropWindowClass,
                                  kBackdropTitle, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, g_process.module, nullptr);
    if (!window) return 1;
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error, so the comparison ends the loop in
    // both cases.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace

bool RegisterBackdropWindowClass() {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = BackdropWindowProc;
    windowClass.hInstance = g_process.module;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = kBackdropWindowClass;
    return RegisterClassExW(&windowClass) != 0;
}

bool StartBackdropThread() {
    if (!IsVistaLevel()) return false;
    if (g_threadStarted) return true;
    DWORD threadId = 0;
    unique_handle thread(CreateThread(nullptr, 0, BackdropThreadProc, nullptr, 0, &threadId));
    // True means only that the thread exists; its window may still be missing. After a failure the
    // flag stays false, so a later call tries again.
    g_threadStarted = static_cast<bool>(thread);
    return g_threadStarted;
}

HWND BackdropWindow() { return g_backdrop.load(); }

unique_hrgn BuildBackdropRegion(const AppWindowList& application, const RECT& capture) {
    // Starts empty: when no member yields a piece, the result is an empty region, not null.
    unique_hrgn region(CreateRectRgn(0, 0, 0, 0));
    if (!region) return unique_hrgn();
    const ScreenRect captureRect = ToScreenRect(capture);
    for (uint32_t i = application.count; i-- > 0;) {
        RECT windowRect;
        if (!GetTrueWindowRect(reinterpret_cast<HWND>(application.windows[i]), windowRect)) continue;
        ScreenRect piece;
        if (!BackdropPiece(ToScreenRect(windowRect), captureRect, piece)) continue;
        unique_hrgn pieceRegion(CreateRectRgn(piece.left, piece.top, piece.right, piece.bottom));
        if (pieceRegion) CombineRgn(region.get(), region.get(), pieceRegion.get(), RGN_OR);
    }
    return region;
}

bool ShowBackdrop(HWND insertAfter, const RECT& capture, unique_hrgn region) {
    HWND backdrop = g_backdrop.load();
    if (!backdrop) return false;
    // If the call fails, region still owns the handle and frees it on return, and the backdrop is
    // shown regardless.
    if (region && SetWindowRgn(backdrop, region.get(), FALSE)) region.release();  // the window owns it now
    const ScreenRect placed = BackdropPlacement(ToScreenRect(capture));
    return SetWindowPos(backdrop, insertAfter, placed.left, placed.top, placed.width(), placed.height(),
                        SWP_SHOWWINDOW | SWP_NOACTIVATE) != FALSE;
}

void HideBackdrop() {
    HWND backdrop = g_backdrop.load();
    if (!backdrop) return;
    ShowWindow(backdrop, SW_HIDE);
    // Without this, a later ShowBackdrop with no region would still be clipped to the old one.
    SetWindowRgn(backdrop, nullptr, FALSE);
}
