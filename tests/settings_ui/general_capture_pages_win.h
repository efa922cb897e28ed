// What the tests of the General and Capture pages and of the Advanced Capture Settings dialog
// share: a host dialog with an Apply button (id 2003) in which a page lives without the
// settings dialog, the message pump that gives the dialog manager its keys, list and text
// readers, and a program folder of its own with a lang folder. Everything stays inside an
// anonymous namespace, as in every test file of the settings_ui tests.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "base/process.h"
#include "controls/control_host_win.h"
#include "resources/settings_dialog_ids.h"

namespace {

inline std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

inline std::wstring WindowText(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

inline std::wstring ItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

inline std::vector<std::wstring> ListEntries(HWND list) {
    std::vector<std::wstring> entries;
    const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        wchar_t text[512] = {};
        SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

inline int ListSelection(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0)); }

inline bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

inline void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// As the user's choice in a drop-down list reaches the dialog.
inline void ChooseEntry(HWND dialog, int id, int index) {
    HWND list = GetDlgItem(dialog, id);
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// WM_SETTEXT on an edit sends its EN_CHANGE to the dialog, as typing does.
inline void TypeInto(HWND dialog, int id, const wchar_t* text) { SetDlgItemTextW(dialog, id, text); }

inline void Pump(HWND dialog) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (IsDialogMessageW(dialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A key as the focused control of this thread receives it, through the dialog manager.
inline void PressKey(HWND dialog, UINT key) {
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
    Pump(dialog);
}

// Alt + letter: the mnemonic.
inline void PressMnemonic(HWND dialog, wchar_t letter) {
    PostMessageW(GetFocus(), WM_SYSCHAR, letter, 0x20000001);
    Pump(dialog);
}

// A host dialog with a disabled Apply button, and a page of the settings dialog in it.
class PageHost {
public:
    PageHost(int templateId, DLGPROC procedure) {
        INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&classes);
        host_ = test_support::CreateHostDialog(280, 240, L"Page host", HostProc, 0,
                                               WS_POPUP | WS_CAPTION | WS_SYSMENU);
        apply_ = test_support::AddControl(host_, L"Button", L"Apply", BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP,
                                          IDC_SETTINGS_APPLY, {400, 380, 470, 400});
        page_ = CreateDialogParamW(ProgramModule(), MAKEINTRESOURCEW(templateId), host_, procedure, 0);
        if (page_) ShowWindow(page_, SW_SHOWNA);
    }
    ~PageHost() {
        if (host_) DestroyWindow(host_);
    }
    PageHost(const PageHost&) = delete;
    PageHost& operator=(const PageHost&) = delete;

    HWND host() const { return host_; }
    HWND page() const { return page_; }
    bool applyEnabled() const { return IsWindowEnabled(apply_) != FALSE; }
    void DisableApply() { EnableWindow(apply_, FALSE); }

private:
    static INT_PTR CALLBACK HostProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }
    HWND host_ = nullptr;
    HWND apply_ = nullptr;
    HWND page_ = nullptr;
};

// A program folder of its own with a lang folder holding the given files; the process record
// points at it while this exists.
class ProgramFolder {
public:
    ProgramFolder() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"vistrel-pages-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(GetTickCount()) + L"\\";
        CreateDirectoryW(folder_.c_str(), nullptr);
        CreateDirectoryW((folder_ + L"lang").c_str(), nullptr);
        previous_ = g_process.programDirectory;
        g_process.programDirectory = folder_;
    }
    ~ProgramFolder() {
        for (const std::wstring& file : files_) DeleteFileW(file.c_str());
        RemoveDirectoryW((folder_ + L"lang").c_str());
        RemoveDirectoryW(folder_.c_str());
        g_process.programDirectory = previous_;
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // A file of lang\ holding text as UTF-16 with its byte-order mark.
    void AddLanguageFile(const std::wstring& name, const std::wstring& text = L"10001=\"300\"\r\n") {
        const std::wstring path = folder_ + L"lang\\" + name;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return;
        const std::wstring content = L"\xFEFF" + text;
        DWORD written = 0;
        WriteFile(file, content.data(), static_cast<DWORD>(content.size() * sizeof(wchar_t)), &written, nullptr);
        CloseHandle(file);
        files_.push_back(path);
    }
    const std::wstring& path() const { return folder_; }

private:
    std::wstring folder_;
    std::wstring previous_;
    std::vector<std::wstring> files_;
};

}  // namespace
