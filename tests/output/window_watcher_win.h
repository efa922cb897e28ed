// Drives a modal window from a second thread: waits for a top-level window of the process
// with the given title, runs an action on it (which may read it and must close it), and
// reports whether it appeared. Used for message boxes and modal dialogs.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class WindowWatcher {
public:
    WindowWatcher(std::wstring title, std::function<void(HWND)> action, DWORD timeoutMilliseconds = 10000)
        : title_(std::move(title)), action_(std::move(action)), timeout_(timeoutMilliseconds) {
        thread_ = std::thread([this] { Watch(); });
    }
    ~WindowWatcher() { Join(); }
    WindowWatcher(const WindowWatcher&) = delete;
    WindowWatcher& operator=(const WindowWatcher&) = delete;

    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    bool found() const { return found_; }

private:
    struct Search {
        const std::wstring* title;
        HWND window;
    };
    static BOOL CALLBACK Check(HWND window, LPARAM parameter) {
        auto* search = reinterpret_cast<Search*>(parameter);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t text[256] = {};
        if (process == GetCurrentProcessId() && IsWindowVisible(window) && GetWindowTextW(window, text, 256) &&
            *search->title == text) {
            search->window = window;
            return FALSE;
        }
        return TRUE;
    }
    void Watch() {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < timeout_) {
            Search search{&title_, nullptr};
            EnumWindows(Check, reinterpret_cast<LPARAM>(&search));
            if (search.window) {
                found_ = true;
                action_(search.window);
                return;
            }
            Sleep(20);
        }
    }

    std::wstring title_;
    std::function<void(HWND)> action_;
    DWORD timeout_;
    std::atomic<bool> found_{false};
    std::thread thread_;
};

// The text of a system message box (its static text control).
inline std::wstring MessageBoxText(HWND box) {
    wchar_t text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);
    return text;
}
