// The capture of the screen itself: the shared steps of the full-screen, application and
// window modes (cursor, bitmap, copy, naming) and the full-screen rectangle.
#include <windows.h>

#include "app/system_helpers_win.h"
#include "capture/snapshot_controller.h"
#include "resources/string_ids.h"
#include "settings/language.h"

namespace {

// The pixels of layered windows are only included with CAPTUREBLT.
constexpr DWORD kCopyWithLayeredWindows = SRCCOPY | CAPTUREBLT;

RECT VirtualScreenRect() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// The monitor under the pointer; the whole virtual screen while Ctrl is held.
RECT FullScreenRect(const RECT& virtualScreen) {
    if (GetAsyncKeyState(VK_CONTROL) & 0x8000) return virtualScreen;
    POINT pointer;
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (GetCursorPos(&pointer)) {
        HMONITOR monitor = MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY);
        if (monitor && GetMonitorInfoW(monitor, &info)) return info.rcMonitor;
    }
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

std::wstring ReadClassName(HWND window) {
    wchar_t buffer[kCaptureNameCapacity] = {};
    const int length = GetClassNameW(window, buffer, kCaptureNameCapacity);
    return std::wstring(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

// Copies the rectangle of the screen into a new bitmap filled with fillColor first; the
// shape, when given, clips the copy.
unique_hbitmap CopyScreen(const RECT& rect, COLORREF fillColor, HRGN shape) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    WindowDc screen(nullptr);
    if (!screen) return unique_hbitmap();
    unique_hdc memory(CreateCompatibleDC(screen.get()));
    if (!memory) return unique_hbitmap();
    unique_hbitmap bitmap(CreateCompatibleBitmap(screen.get(), width, height));
    if (!bitmap) return unique_hbitmap();
    {
        SelectGuard selected(memory.get(), bitmap.get());
        if (!selected.ok()) return unique_hbitmap();
        unique_hbrush fill(CreateSolidBrush(fillColor));
        RECT all = {0, 0, width, height};
        FillRect(memory.get(), &all, fill.get());
        if (shape) SelectClipRgn(memory.get(), shape);
        const bool copied = BitBlt(memory.get(), 0, 0, width, height, screen.get(), rect.left, rect.top,
                                   kCopyWithLayeredWindows) != FALSE;
        if (shape) SelectClipRgn(memory.get(), nullptr);
        if (!copied) return unique_hbitmap();
    }
    return bitmap;
}

}  // namespace

bool CaptureScreenOrWindow(HWND target, int mode, CaptureResult& result) {
    // Asked once per capture; the window geometry of the other modes reads the answer.
    const bool composition = IsCompositionEnabled();
    (void)composition;
    if (!IsWindow(target)) mode = FullScreen;

    // The cursor is read before anything else can change it.
    CURSORINFO cursorInfo = {};
    cursorInfo.cbSize = sizeof(cursorInfo);
    const bool haveCursor = GetCursorInfo(&cursorInfo) && (cursorInfo.flags & CURSOR_SHOWING) && cursorInfo.hCursor;

    const RECT virtualScreen = VirtualScreenRect();
    if (mode != FullScreen) return false;  // application and window capture are not built yet
    const RECT rect = FullScreenRect(virtualScreen);
    if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1) return false;

    unique_hbitmap bitmap = CopyScreen(rect, result.fillColor, nullptr);
    if (!bitmap) return false;

    result.imageBitmap = std::move(bitmap);
    result.shape.reset();
    if (haveCursor) {
        result.cursor.reset(reinterpret_cast<HCURSOR>(CopyIcon(reinterpret_cast<HICON>(cursorInfo.hCursor))));
        result.cursorX = cursorInfo.ptScreenPos.x - rect.left;
        result.cursorY = cursorInfo.ptScreenPos.y - rect.top;
    } else {
        result.cursor.reset();
        result.cursorX = 0;
        result.cursorY = 0;
    }
    result.title = GetText(StringId::ModeFullScreen);
    result.className = ReadClassName(GetDesktopWindow());
    return true;
}
