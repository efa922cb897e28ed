// One owner for every Windows handle: a small move-only template with a one-line alias per
// handle kind, and guards for the temporary state changes that must be undone on every path
// (selected GDI objects, window DCs, saved DC state, scope cleanups).
#pragma once

#include <windows.h>

#include <utility>

template <typename Handle, auto Close>
class Unique {
public:
    Unique() = default;
    explicit Unique(Handle handle) : handle_(handle) {}
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    Unique(Unique&& other) noexcept : handle_(other.release()) {}
    Unique& operator=(Unique&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~Unique() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }
    // Hands the handle to a new owner (a capture result into the current image, a region
    // into a window); this object forgets it.
    Handle release() { return std::exchange(handle_, Handle{}); }
    void reset(Handle handle = Handle{}) {
        Handle old = std::exchange(handle_, handle);
        if (old != Handle{}) Close(old);
    }

private:
    Handle handle_ = Handle{};
};

namespace handle_close {
inline void GdiObject(HGDIOBJ object) { DeleteObject(object); }
inline void Dc(HDC dc) { DeleteDC(dc); }
inline void Icon(HICON icon) { DestroyIcon(icon); }
inline void Cursor(HCURSOR cursor) { DestroyCursor(cursor); }
inline void Kernel(HANDLE handle) { CloseHandle(handle); }
inline void Key(HKEY key) { RegCloseKey(key); }
inline void Module(HMODULE module) { FreeLibrary(module); }
inline void Menu(HMENU menu) { DestroyMenu(menu); }
inline void Hook(HHOOK hook) { UnhookWindowsHookEx(hook); }
inline void MappedView(const void* view) { UnmapViewOfFile(view); }
inline void Window(HWND window) { DestroyWindow(window); }
inline void Global(HGLOBAL memory) { GlobalFree(memory); }
inline void Find(HANDLE search) { FindClose(search); }
}  // namespace handle_close

using unique_hbitmap = Unique<HBITMAP, handle_close::GdiObject>;
using unique_hrgn = Unique<HRGN, handle_close::GdiObject>;
using unique_hbrush = Unique<HBRUSH, handle_close::GdiObject>;
using unique_hfont = Unique<HFONT, handle_close::GdiObject>;
using unique_hpen = Unique<HPEN, handle_close::GdiObject>;
using unique_hdc = Unique<HDC, handle_close::Dc>;
using unique_hicon = Unique<HICON, handle_close::Icon>;
using unique_hcursor = Unique<HCURSOR, handle_close::Cursor>;
using unique_handle = Unique<HANDLE, handle_close::Kernel>;
using unique_hkey = Unique<HKEY, handle_close::Key>;
using unique_hmodule = Unique<HMODULE, handle_close::Module>;
using unique_hmenu = Unique<HMENU, handle_close::Menu>;
using unique_hhook = Unique<HHOOK, handle_close::Hook>;
using unique_view = Unique<const void*, handle_close::MappedView>;
using unique_hwnd = Unique<HWND, handle_close::Window>;
// Movable global memory, until the clipboard takes it over.
using unique_hglobal = Unique<HGLOBAL, handle_close::Global>;
// A directory search (FindFirstFile), whose failure value must be turned into null first.
using unique_find_handle = Unique<HANDLE, handle_close::Find>;

// CreateFile reports failure as INVALID_HANDLE_VALUE, everything else as null: files are kept
// in a unique_handle with that value turned into null.
inline unique_handle FileHandle(HANDLE handle) {
    return unique_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// A window's DC stays with its window: GetDC(window) is released with that window.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// Selecting an object into a DC returns a guard that selects the old one back.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
    ~SelectGuard() {
        if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
    }
    bool ok() const { return old_ != nullptr && old_ != HGDI_ERROR; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// Runs a cleanup that is not a handle (restoring a priority, a counter) on every way out.
template <typename Cleanup>
class ScopeExit {
public:
    explicit ScopeExit(Cleanup cleanup) : cleanup_(std::move(cleanup)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        if (active_) cleanup_();
    }
    void dismiss() { active_ = false; }

private:
    Cleanup cleanup_;
    bool active_ = true;
};

// BeginPaint and EndPaint of one WM_PAINT.
class PaintDc {
public:
    explicit PaintDc(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    ~PaintDc() {
        if (dc_) EndPaint(window_, &paint_);
    }
    HDC get() const { return dc_; }
    const RECT& area() const { return paint_.rcPaint; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    PAINTSTRUCT paint_ = {};
    HDC dc_ = nullptr;
};

// One paint function serves WM_PAINT (through a PaintDc) and WM_PRINTCLIENT (into the DC it
// brings), so a window can also be rendered into a bitmap. Returns true when message was one
// of the two.
template <typename Paint>
bool HandlePaintMessage(HWND window, UINT message, WPARAM wParam, Paint paint) {
    if (message == WM_PRINTCLIENT) {
        RECT client = {};
        GetClientRect(window, &client);
        paint(reinterpret_cast<HDC>(wParam), client);
        return true;
    }
    if (message != WM_PAINT) return false;
    PaintDc dc(window);
    if (dc) paint(dc.get(), dc.area());
    return true;
}

// SaveDC and RestoreDC around drawing that changes a DC's clipping, mapping or objects.
class SavedDc {
public:
    explicit SavedDc(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;
    ~SavedDc() {
        if (saved_ != 0) RestoreDC(dc_, saved_);
    }
    explicit operator bool() const { return saved_ != 0; }

private:
    HDC dc_;
    int saved_;
};

// The mouse stays with window until the guard ends (a drag of the splitter, a picker).
class MouseCapture {
public:
    explicit MouseCapture(HWND window) : window_(window) { SetCapture(window); }
    MouseCapture(const MouseCapture&) = delete;
    MouseCapture& operator=(const MouseCapture&) = delete;
    ~MouseCapture() {
        if (GetCapture() == window_) ReleaseCapture();
    }

private:
    HWND window_;
};

// A mutex held for the guard's lifetime; a zero time-out gives up at once when another
// thread holds it (ok() then says false).
class MutexLock {
public:
    MutexLock(HANDLE mutex, DWORD timeout = INFINITE) : mutex_(mutex) {
        const DWORD wait = mutex ? WaitForSingleObject(mutex, timeout) : WAIT_FAILED;
        held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;
    ~MutexLock() {
        if (held_) ReleaseMutex(mutex_);
    }
    bool ok() const { return held_; }

private:
    HANDLE mutex_;
    bool held_ = false;
};
