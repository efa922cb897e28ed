// Answers another process's file dialog as a user would, for the end-to-end tests:
//   save_dialog_fill TITLE MS PATH   wait up to MS milliseconds for a visible dialog titled
//                                    TITLE, type PATH as the file name and press OK
// Exit 0 when the dialog was answered, 1 when none appeared, 2 when it has no name box. The
// name goes in with WM_SETTEXT, which the system carries across processes (the dialog's own
// CDM_ messages are not).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Search {
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    wchar_t className[64] = {};
    wchar_t title[256] = {};
    GetClassNameW(window, className, 64);
    GetWindowTextW(window, title, 256);
    if (IsWindowVisible(window) && wcscmp(className, L"#32770") == 0 && wcscmp(title, search->title) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The name box: the edit of the older explorer dialog, or the edit inside the newer one's
// combo box.
HWND FileNameEdit(HWND dialog) {
    if (HWND edit = GetDlgItem(dialog, 0x0480)) return edit;
    HWND combo = GetDlgItem(dialog, 0x047C);
    if (!combo) return nullptr;
    if (HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr)) return edit;
    if (HWND inner = FindWindowExW(combo, nullptr, L"ComboBox", nullptr)) return FindWindowExW(inner, nullptr, L"Edit", nullptr);
    return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: save_dialog_fill TITLE MS PATH\n");
        return 3;
    }
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(_wtoi(argv[2]));
    Search search{argv[1], nullptr};
    do {
        EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
        if (!search.found) Sleep(50);
    } while (!search.found && static_cast<LONG>(deadline - GetTickCount()) > 0);
    if (!search.found) return 1;
    Sleep(300);  // let the dialog finish its own start-up first
    const HWND edit = FileNameEdit(search.found);
    if (!edit) return 2;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[3]), SMTO_ABORTIFHUNG, 5000, &result);
    PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(search.found, IDOK)));
    return 0;
}
