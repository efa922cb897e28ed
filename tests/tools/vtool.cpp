// A command-line helper for the end-to-end tests: it finds, reads and drives windows of
// other processes under Wine, where the Linux-side test driver cannot reach them.
//   vtool find CLASS TITLE            print the top-level window's handle (exit 1: none)
//   vtool wait CLASS TITLE MS         the same, waiting up to MS milliseconds
//   vtool gone HWND MS                wait until the window no longer exists
//   vtool post HWND MSG WPARAM LPARAM
//   vtool send HWND MSG WPARAM LPARAM MS   print the result
//   vtool text HWND [CONTROL_ID]      print the window's (or control's) text as UTF-8
//   vtool info HWND                   print "visible iconic left top right bottom"
//   vtool rect HWND CONTROL_ID        print the control's "left top right bottom" on the screen
//   vtool client HWND                 print the client area's "left top right bottom" on the screen
//   vtool foreground                  print the foreground window's handle
//   vtool dialog TITLE MS             wait for a visible message box / dialog with TITLE
//   vtool dialog-text HWND            print the texts of its static controls
//   vtool press HWND BUTTON_ID        click a button of a dialog
//   vtool set-text HWND CONTROL_ID TEXT   put TEXT into a control of a dialog
//   vtool select HWND CONTROL_ID ROW  select a list box row, notifying the dialog as a click does
//   vtool windows                     list visible top-level windows
//   vtool count CLASS TITLE           print how many top-level windows (hidden ones too) match
//   vtool mutex-gone NAME MS          wait until no process holds a mutex of that name
//   vtool child-rect HWND ID          print "left top right bottom" of a child window, screen coordinates
//   vtool ellipse-box L T R B         print the bounding box of CreateEllipticRgn(L, T, R, B)
//   vtool item HWND CONTROL_ID        print the control's handle
//   vtool resources HWND              print "gdi user private-bytes" of the window's process
//   vtool style HWND                  print the window's style word (hexadecimal)
//   vtool tree-row HWND               print the tree view's selected row among the visible
//                                     rows (-1: none) and 1 when its parent item is expanded
//   vtool menu-bar HWND               print "hot pressed buttons popups left top right bottom" of the
//                                     window's menu bar (tool bar 1998; -1 for none; its rectangle on
//                                     the screen), then "left top right bottom" of each visible pop-up
//                                     menu ("#32768"), left to right
// Handles are printed and read as hexadecimal numbers. "-" as CLASS or TITLE matches any.
// "vtool --desktop NAME COMMAND ..." works on the windows of Wine's virtual desktop NAME, which
// a program on the default desktop cannot see.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <vector>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

HWND ParseWindow(const wchar_t* text) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(wcstoull(text, nullptr, 16))); }
UINT_PTR ParseNumber(const wchar_t* text) { return static_cast<UINT_PTR>(wcstoll(text, nullptr, 0)); }

void PrintUtf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fputc('\n', stdout);
}

void PrintWindow(HWND window) { std::printf("%llx\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window))); }

std::wstring WindowText(HWND window) {
    wchar_t buffer[4096] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, &length);
    return buffer;
}

HWND FindTopLevel(const wchar_t* className, const wchar_t* title) {
    return FindWindowW(wcscmp(className, L"-") == 0 ? nullptr : className, wcscmp(title, L"-") == 0 ? nullptr : title);
}

struct DialogSearch {
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK FindDialogProc(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<DialogSearch*>(lParam);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (wcscmp(className, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    if (wcscmp(search->title, L"-") != 0 && WindowText(window) != search->title) return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK PrintStaticProc(HWND child, LPARAM) {
    wchar_t className[64] = {};
    GetClassNameW(child, className, 64);
    if (_wcsicmp(className, L"Static") == 0) {
        const std::wstring text = WindowText(child);
        if (!text.empty()) PrintUtf8(text);
    }
    return TRUE;
}

BOOL CALLBACK PrintWindowProc(HWND window, LPARAM) {
    if (!IsWindowVisible(window)) return TRUE;
    wchar_t className[128] = {};
    GetClassNameW(window, className, 128);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    std::printf("%llx pid=%lu class=", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)), pid);
    std::fflush(stdout);
    PrintUtf8(std::wstring(className) + L" title=" + WindowText(window));
    return TRUE;
}

struct CountSearch {
    const wchar_t* className;
    const wchar_t* title;
    int count;
};

BOOL CALLBACK CountProc(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<CountSearch*>(lParam);
    wchar_t className[128] = {};
    GetClassNameW(window, className, 128);
    if (wcscmp(className, search->className) != 0) return TRUE;
    if (wcscmp(search->title, L"-") == 0 || WindowText(window) == search->title) ++search->count;
    return TRUE;
}

BOOL CALLBACK FindMenuBarProc(HWND child, LPARAM lParam) {
    wchar_t className[64] = {};
    GetClassNameW(child, className, 64);
    if (GetDlgCtrlID(child) != 1998 || wcscmp(className, L"ToolbarWindow32") != 0) return TRUE;
    *reinterpret_cast<HWND*>(lParam) = child;
    return FALSE;
}

BOOL CALLBACK CollectPopupProc(HWND window, LPARAM lParam) {
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (wcscmp(className, L"#32768") != 0 || !IsWindowVisible(window)) return TRUE;
    RECT rect = {};
    GetWindowRect(window, &rect);
    reinterpret_cast<std::vector<RECT>*>(lParam)->push_back(rect);
    return TRUE;
}

int PrintMenuBar(HWND window) {
    HWND bar = nullptr;
    EnumChildWindows(window, FindMenuBarProc, reinterpret_cast<LPARAM>(&bar));
    if (!bar) return 1;
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    const int hot = static_cast<int>(SendMessageW(bar, TB_GETHOTITEM, 0, 0));
    int pressed = -1;
    for (int i = 0; i < count && pressed < 0; ++i) {
        // The command ids are the positions; the state needs no memory of ours in the other process.
        if (SendMessageW(bar, TB_ISBUTTONPRESSED, static_cast<WPARAM>(i), 0)) pressed = i;
    }
    std::vector<RECT> popups;
    EnumWindows(CollectPopupProc, reinterpret_cast<LPARAM>(&popups));
    std::sort(popups.begin(), popups.end(), [](const RECT& a, const RECT& b) { return a.left < b.left; });
    RECT bounds = {};
    GetWindowRect(bar, &bounds);
    std::printf("%d %d %d %d %ld %ld %ld %ld\n", hot, pressed, count, static_cast<int>(popups.size()), bounds.left,
                bounds.top, bounds.right, bounds.bottom);
    for (const RECT& rect : popups) std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: vtool COMMAND ... (see the source)\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 3 && wcscmp(argv[1], L"--desktop") == 0) {
        // The desktop appears a moment after its launcher starts.
        HDESK desktop = nullptr;
        for (int attempt = 0; attempt < 200 && !desktop; ++attempt) {
            desktop = OpenDesktopW(argv[2], 0, FALSE, GENERIC_ALL);
            if (!desktop) Sleep(50);
        }
        if (!desktop || !SetThreadDesktop(desktop)) {
            std::fprintf(stderr, "cannot open desktop\n");
            return 3;
        }
        argv += 2;
        argc -= 2;
    }
    if (argc < 2) return Usage();
    const std::wstring command = argv[1];
    if (command == L"find" && argc == 4) {
        HWND window = FindTopLevel(argv[2], argv[3]);
        if (!window) return 1;
        PrintWindow(window);
        return 0;
    }
    if (command == L"wait" && argc == 5) {
        const DWORD deadline = GetTickCount() + static_cast<DWORD>(ParseNumber(argv[4]));
        do {
            if (HWND window = FindTopLevel(argv[2], argv[3])) {
                PrintWindow(window);
                return 0;
            }
            Sleep(50);
        } while (static_cast<LONG>(deadline - GetTickCount()) > 0);
        return 1;
    }
    if (command == L"gone" && argc == 4) {
        const HWND window = ParseWindow(argv[2]);
        const DWORD deadline = GetTickCount() + static_cast<DWORD>(ParseNumber(argv[3]));
        while (IsWindow(window)) {
            if (static_cast<LONG>(deadline - GetTickCount()) <= 0) return 1;
            Sleep(50);
        }
        return 0;
    }
    if (command == L"post" && argc == 6) {
        return PostMessageW(ParseWindow(argv[2]), static_cast<UINT>(ParseNumber(argv[3])), ParseNumber(argv[4]),
                            static_cast<LPARAM>(ParseNumber(argv[5])))
                   ? 0
                   : 1;
    }
    if (command == L"send" && argc == 7) {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(ParseWindow(argv[2]), static_cast<UINT>(ParseNumber(argv[3])), ParseNumber(argv[4]),
                                 static_cast<LPARAM>(ParseNumber(argv[5])), SMTO_NORMAL,
                                 static_cast<UINT>(ParseNumber(argv[6])), &result)) {
            return 1;
        }
        std::printf("%llu\n", static_cast<unsigned long long>(result));
        return 0;
    }
    if (command == L"text" && (argc == 3 || argc == 4)) {
        HWND window = ParseWindow(argv[2]);
        if (argc == 4) window = GetDlgItem(window, static_cast<int>(ParseNumber(argv[3])));
        if (!window) return 1;
        PrintUtf8(WindowText(window));
        return 0;
    }
    if (command == L"info" && argc == 3) {
        const HWND window = ParseWindow(argv[2]);
        RECT rect = {};
        if (!GetWindowRect(window, &rect)) return 1;
        std::printf("%d %d %ld %ld %ld %ld\n", IsWindowVisible(window) ? 1 : 0, IsIconic(window) ? 1 : 0, rect.left,
                    rect.top, rect.right, rect.bottom);
        return 0;
    }
    if (command == L"rect" && argc == 4) {
        const HWND control = GetDlgItem(ParseWindow(argv[2]), static_cast<int>(ParseNumber(argv[3])));
        RECT rect = {};
        if (!control || !GetWindowRect(control, &rect)) return 1;
        std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
        return 0;
    }
    if (command == L"client" && argc == 3) {
        const HWND window = ParseWindow(argv[2]);
        RECT rect = {};
        if (!GetClientRect(window, &rect)) return 1;
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
        return 0;
    }
    if (command == L"foreground" && argc == 2) {
        PrintWindow(GetForegroundWindow());
        return 0;
    }
    if (command == L"dialog" && argc == 4) {
        const DWORD deadline = GetTickCount() + static_cast<DWORD>(ParseNumber(argv[3]));
        do {
            DialogSearch search{argv[2], nullptr};
            EnumWindows(FindDialogProc, reinterpret_cast<LPARAM>(&search));
            if (search.found) {
                PrintWindow(search.found);
                return 0;
            }
            Sleep(50);
        } while (static_cast<LONG>(deadline - GetTickCount()) > 0);
        return 1;
    }
    if (command == L"dialog-text" && argc == 3) {
        EnumChildWindows(ParseWindow(argv[2]), PrintStaticProc, 0);
        return 0;
    }
    if (command == L"press" && argc == 4) {
        const int id = static_cast<int>(ParseNumber(argv[3]));
        HWND button = GetDlgItem(ParseWindow(argv[2]), id);
        if (!button) return 1;
        PostMessageW(ParseWindow(argv[2]), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return 0;
    }
    if (command == L"set-text" && argc == 5) {
        const HWND control = GetDlgItem(ParseWindow(argv[2]), static_cast<int>(ParseNumber(argv[3])));
        DWORD_PTR result = 0;
        if (!control || !SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4]), SMTO_NORMAL, 5000,
                                             &result)) {
            return 1;
        }
        return 0;
    }
    if (command == L"select" && argc == 5) {
        const HWND dialog = ParseWindow(argv[2]);
        const int id = static_cast<int>(ParseNumber(argv[3]));
        const HWND list = GetDlgItem(dialog, id);
        DWORD_PTR result = 0;
        if (!list || !SendMessageTimeoutW(list, LB_SETCURSEL, ParseNumber(argv[4]), 0, SMTO_NORMAL, 5000, &result) ||
            static_cast<LRESULT>(result) == LB_ERR) {
            return 1;
        }
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        return 0;
    }
    if (command == L"count" && argc == 4) {
        CountSearch search{argv[2], argv[3], 0};
        EnumWindows(CountProc, reinterpret_cast<LPARAM>(&search));
        std::printf("%d\n", search.count);
        return 0;
    }
    if (command == L"mutex-gone" && argc == 4) {
        const DWORD deadline = GetTickCount() + static_cast<DWORD>(ParseNumber(argv[3]));
        for (;;) {
            HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, argv[2]);
            if (!mutex) return 0;
            CloseHandle(mutex);
            if (static_cast<LONG>(deadline - GetTickCount()) <= 0) return 1;
            Sleep(50);
        }
    }
    if (command == L"child-rect" && argc == 4) {
        HWND child = GetDlgItem(ParseWindow(argv[2]), static_cast<int>(ParseNumber(argv[3])));
        RECT rect = {};
        if (!child || !GetWindowRect(child, &rect)) return 1;
        std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
        return 0;
    }
    if (command == L"ellipse-box" && argc == 6) {
        HRGN region = CreateEllipticRgn(_wtoi(argv[2]), _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]));
        RECT box = {};
        const int kind = region ? GetRgnBox(region, &box) : ERROR;
        if (region) DeleteObject(region);
        if (kind == ERROR) return 1;
        std::printf("%ld %ld %ld %ld\n", box.left, box.top, box.right, box.bottom);
        return 0;
    }
    if (command == L"item" && argc == 4) {
        const HWND control = GetDlgItem(ParseWindow(argv[2]), static_cast<int>(ParseNumber(argv[3])));
        if (!control) return 1;
        PrintWindow(control);
        return 0;
    }
    if (command == L"resources" && argc == 3) {
        DWORD processId = 0;
        GetWindowThreadProcessId(ParseWindow(argv[2]), &processId);
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
        if (!process) return 1;
        PROCESS_MEMORY_COUNTERS_EX memory = {};
        memory.cb = sizeof(memory);
        const BOOL ok = GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory));
        std::printf("%lu %lu %llu\n", GetGuiResources(process, GR_GDIOBJECTS), GetGuiResources(process, GR_USEROBJECTS),
                    ok ? static_cast<unsigned long long>(memory.PrivateUsage) : 0ULL);
        CloseHandle(process);
        return ok ? 0 : 1;
    }
    if (command == L"style" && argc == 3) {
        const HWND window = ParseWindow(argv[2]);
        if (!IsWindow(window)) return 1;
        std::printf("%lx\n", static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)));
        return 0;
    }
    if (command == L"tree-row" && argc == 3) {
        // Item handles travel between processes as plain numbers; only they are used here.
        const HWND tree = ParseWindow(argv[2]);
        if (!IsWindow(tree)) return 1;
        const auto next = [&](UINT relation, LPARAM item) { return SendMessageW(tree, TVM_GETNEXTITEM, relation, item); };
        const LRESULT selected = next(TVGN_CARET, 0);
        int row = -1;
        int index = 0;
        for (LRESULT item = next(TVGN_FIRSTVISIBLE, 0); item && selected; item = next(TVGN_NEXTVISIBLE, item), ++index) {
            if (item == selected) {
                row = index;
                break;
            }
        }
        const LRESULT parent = selected ? next(TVGN_PARENT, selected) : 0;
        const bool expanded = parent && (SendMessageW(tree, TVM_GETITEMSTATE, parent, TVIS_EXPANDED) & TVIS_EXPANDED);
        std::printf("%d %d\n", row, expanded ? 1 : 0);
        return 0;
    }
    if (command == L"menu-bar" && argc == 3) return PrintMenuBar(ParseWindow(argv[2]));
    if (command == L"windows" && argc == 2) {
        EnumWindows(PrintWindowProc, 0);
        return 0;
    }
    return Usage();
}
