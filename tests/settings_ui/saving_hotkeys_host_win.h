// A stand-in for the settings dialog around one page of the Saving and Hotkeys tests: a
// top-level window with the dialog's Apply button (disabled, so that a test sees a page
// enable it), the page created from its template, and the page's context over a record of
// the test's own.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "base/process.h"
#include "resources/settings_dialog_ids.h"
#include "settings/settings.h"
#include "settings_ui/settings_pages_win.h"

namespace saving_hotkeys_test {

inline void Pump(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    MSG message;
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

inline std::wstring TextOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

inline std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Key presses (false) and releases (true) through the system's input queue.
inline void SendKeys(const std::vector<std::pair<WORD, bool>>& keys) {
    std::vector<INPUT> inputs;
    for (const auto& [key, release] : keys) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

class PageHost {
public:
    PageHost(int resource, DLGPROC procedure, bool visible) {
        host_ = CreateWindowExW(0, L"STATIC", L"page host", WS_POPUP | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0),
                                40, 40, 600, 460, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        apply_ = CreateWindowExW(0, L"BUTTON", L"Apply", WS_CHILD | WS_DISABLED | BS_PUSHBUTTON, 500, 420, 80, 24, host_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_SETTINGS_APPLY)),
                                 GetModuleHandleW(nullptr), nullptr);
        page_ = CreateDialogParamW(ProgramModule(), MAKEINTRESOURCEW(resource), host_, procedure, 0);
        if (page_) {
            SetWindowPos(page_, nullptr, 8, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ShowWindow(page_, SW_SHOW);
        }
        context_.settings = &settings_;
        context_.chosenLanguage = &language_;
    }
    ~PageHost() {
        if (host_) DestroyWindow(host_);
    }
    PageHost(const PageHost&) = delete;
    PageHost& operator=(const PageHost&) = delete;

    bool ok() const { return host_ && apply_ && page_; }
    HWND host() const { return host_; }
    HWND page() const { return page_; }
    HWND item(int id) const { return GetDlgItem(page_, id); }

    // Fills the page from settings, then disables Apply again, as the dialog does.
    void Fill(const Settings& settings) {
        settings_ = settings;
        SendMessageW(page_, kFillPage, 0, reinterpret_cast<LPARAM>(&context_));
        EnableWindow(apply_, FALSE);
    }
    // Reads the page back into a copy of start.
    Settings ReadBack(const Settings& start) {
        settings_ = start;
        SendMessageW(page_, kReadBackPage, 0, reinterpret_cast<LPARAM>(&context_));
        return settings_;
    }
    bool ApplyEnabled() const { return IsWindowEnabled(apply_) != FALSE; }
    void DisableApply() { EnableWindow(apply_, FALSE); }

private:
    HWND host_ = nullptr;
    HWND apply_ = nullptr;
    HWND page_ = nullptr;
    Settings settings_;
    std::wstring language_;
    SettingsPageContext context_;
};

}  // namespace saving_hotkeys_test
