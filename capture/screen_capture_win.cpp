// The capture of the screen itself: the shared steps of the full-screen, application and
// window modes (cursor, bitmap, copy, naming), the rectangle of each mode, the outline the
// window modes copy through and the backdrop under them.
#include <windows.h>

#include "base/system_helpers_win.h"
#include "capture/app_window_list_win.h"
#include "capture/backdrop_win.h"
#include "capture/snapshot_controller.h"
#include "capture/window_geometry_win.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/settings.h"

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

// The target's own rectangle, as far as it lies on the virtual screen.
RECT WindowModeRect(HWND target, const RECT& virtualScreen) {
    RECT rect;
    GetTrueWindowRect(target, rect);
    return ToRect(CutRect(ToScreenRect(rect), ToScreenRect(virtualScreen)));
}

// The union of the members that reach the virtual screen, cut to it; empty when none does.
RECT ApplicationModeRect(const AppWindowList& application, const RECT& virtualScreen) {
    const ScreenRect screen = ToScreenRect(virtualScreen);
    RectUnion members;
    for (uint32_t i = 0; i < application.count; ++i) {
        RECT rect;
        if (!GetTrueWindowRect(WindowFromId(application.windows[i]), rect)) continue;
        if (RectsTouch(ToScreenRect(rect), screen)) members.Add(ToScreenRect(rect));
    }
    if (!members.any) return RECT{};
    return ToRect(CutRect(members.box, screen));
}

// Every member's outline inside the capture, joined from the bottom of the z-order up.
unique_hrgn ApplicationShape(const AppWindowList& application, const RECT& capture) {
    unique_hrgn shape(CreateRectRgn(0, 0, 0, 0));
    if (!shape) return unique_hrgn();
    for (uint32_t i = application.count; i-- > 0;) {
        unique_hrgn piece = GetWindowShapeInCapture(WindowFromId(application.windows[i]), capture);
        if (piece) CombineRgn(shape.get(), shape.get(), piece.get(), RGN_OR);
    }
    return shape;
}

bool ShellWindowAmong(const AppWindowList& application) {
    HWND shell = GetShellWindow();
    return shell && application.Contains(IdOfWindow(shell));
}

// Slides the backdrop under the captured windows when the user wants clear glass and the
// system composes the screen; true when it is shown and must be hidden after the copy.
bool ShowBackdropFor(CaptureMode mode, HWND target, const AppWindowList& application, const RECT& capture) {
    if (!BackdropWindow()) return false;
    const bool shellCaptured = mode == CaptureMode::Window ? target == GetShellWindow() : ShellWindowAmong(application);
    if (!UseBackdrop(g_settings.Flags, IsCompositionEnabled(), shellCaptured)) return false;
    if (mode == CaptureMode::Window) return ShowBackdrop(target, capture, unique_hrgn());
    HWND lowest = WindowFromId(application.windows[application.count - 1]);
    return ShowBackdrop(lowest, capture, BuildBackdropRegion(application, capture));
}

std::wstring ReadClassName(HWND window) {
    wchar_t buffer[kCaptureNameCapacity] = {};
    const int length = GetClassNameW(window, buffer, kCaptureNameCapacity);
    return std::wstring(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

// InternalGetWindowText, since GetWindowText would wait on a hung window.
std::wstring ReadWindowTitle(HWND window) {
    wchar_t buffer[kCaptureNameCapacity] = {};
    const int length = InternalGetWindowText(window, buffer, kCaptureNameCapacity);
    return std::wstring(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

// A bitmap of the capture rectangle's size in the screen's format, filled with the fill
// colour, selected into a memory DC until the copy is done.
class ScreenCopy {
public:
    ScreenCopy(const RECT& rect, COLORREF fillColor) : rect_(rect), screen_(nullptr) {
        if (!screen_) return;
        memory_.reset(CreateCompatibleDC(screen_.get()));
        if (!memory_) return;
        bitmap_.reset(CreateCompatibleBitmap(screen_.get(), width(), height()));
        if (!bitmap_) return;
        previous_ = SelectObject(memory_.get(), bitmap_.get());
        if (!previous_ || previous_ == HGDI_ERROR) {
            previous_ = nullptr;
            bitmap_.reset();
            return;
        }
        unique_hbrush fill(CreateSolidBrush(fillColor));
        RECT all = {0, 0, width(), height()};
        FillRect(memory_.get(), &all, fill.get());
    }
    ScreenCopy(const ScreenCopy&) = delete;
    ScreenCopy& operator=(const ScreenCopy&) = delete;
    ~ScreenCopy() { Unselect(); }

    bool ok() const { return static_cast<bool>(bitmap_); }

    // Copies the screen through shape (null: the whole rectangle).
    bool CopyThrough(HRGN shape) {
        if (shape) SelectClipRgn(memory_.get(), shape);
        const bool copied = BitBlt(memory_.get(), 0, 0, width(), height(), screen_.get(), rect_.left, rect_.top,
                                   kCopyWithLayeredWindows) != FALSE;
        if (shape) SelectClipRgn(memory_.get(), nullptr);
        return copied;
    }

    unique_hbitmap TakeBitmap() {
        Unselect();
        return std::move(bitmap_);
    }

private:
    int width() const { return rect_.right - rect_.left; }
    int height() const { return rect_.bottom - rect_.top; }
    void Unselect() {
        if (previous_) SelectObject(memory_.get(), previous_);
        previous_ = nullptr;
    }

    RECT rect_;
    WindowDc screen_;
    unique_hdc memory_;
    unique_hbitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace

bool CaptureScreenOrWindow(HWND target, CaptureMode mode, CaptureResult& result) {
    // Asked once per capture; the window geometry reads the answer.
    g_dwmComposition = IsCompositionEnabled();
    if (!IsWindow(target)) mode = CaptureMode::FullScreen;

    // The cursor is read before anything else can change it.
    CURSORINFO cursorInfo = {};
    cursorInfo.cbSize = sizeof(cursorInfo);
    const bool haveCursor = GetCursorInfo(&cursorInfo) && (cursorInfo.flags & CURSOR_SHOWING) && cursorInfo.hCursor;

    const RECT virtualScreen = VirtualScreenRect();
    AppWindowList application;
    RECT rect;
    if (mode == CaptureMode::Application) {
        application = BuildAppWindowList(target);
        rect = ApplicationModeRect(application, virtualScreen);
    } else if (mode == CaptureMode::Window) {
        rect = WindowModeRect(target, virtualScreen);
    } else {
        mode = CaptureMode::FullScreen;
        rect = FullScreenRect(virtualScreen);
    }
    if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1) return false;

    ScreenCopy copy(rect, result.fillColor);
    if (!copy.ok()) return false;

    unique_hrgn shape;
    bool backdropShown = false;
    if (mode == CaptureMode::Application) {
        shape = ApplicationShape(application, rect);
        backdropShown = ShowBackdropFor(mode, target, application, rect);
    } else if (mode == CaptureMode::Window) {
        shape = GetWindowShapeInCapture(target, rect);
        backdropShown = ShowBackdropFor(mode, target, application, rect);
    }
    const bool copied = copy.CopyThrough(shape.get());
    if (backdropShown) HideBackdrop();
    if (!copied) return false;

    result.imageBitmap = copy.TakeBitmap();
    result.shape = std::move(shape);
    if (haveCursor) {
        result.cursor.reset(reinterpret_cast<HCURSOR>(CopyIcon(reinterpret_cast<HICON>(cursorInfo.hCursor))));
        result.cursorX = cursorInfo.ptScreenPos.x - rect.left;
        result.cursorY = cursorInfo.ptScreenPos.y - rect.top;
    } else {
        result.cursor.reset();
        result.cursorX = 0;
        result.cursorY = 0;
    }
    if (mode == CaptureMode::FullScreen) {
        result.title = GetText(StringId::ModeFullScreen);
        result.className = ReadClassName(GetDesktopWindow());
    } else {
        result.title = ReadWindowTitle(target);
        result.className = ReadClassName(target);
    }
    return true;
}
