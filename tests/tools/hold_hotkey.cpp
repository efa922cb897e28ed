// Holds global hotkeys for the end-to-end tests, as another program would:
//   hold_hotkey READYFILE SECONDS [MODIFIERS KEY]...
// registers each pair (hexadecimal numbers as RegisterHotKey takes them), writes
// "registered N of M" to READYFILE and keeps them until it is ended or SECONDS have passed.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc < 3 || (argc - 3) % 2 != 0) {
        std::fprintf(stderr, "usage: hold_hotkey READYFILE SECONDS [MODIFIERS KEY]...\n");
        return 2;
    }
    int registered = 0;
    const int wanted = (argc - 3) / 2;
    for (int i = 0; i < wanted; ++i) {
        const UINT modifiers = static_cast<UINT>(wcstoul(argv[3 + 2 * i], nullptr, 16));
        const UINT key = static_cast<UINT>(wcstoul(argv[4 + 2 * i], nullptr, 16));
        if (RegisterHotKey(nullptr, 1 + i, modifiers, key)) ++registered;
    }
    FILE* ready = _wfopen(argv[1], L"w");
    if (ready) {
        std::fprintf(ready, "registered %d of %d\n", registered, wanted);
        std::fclose(ready);
    }
    SetTimer(nullptr, 0, static_cast<UINT>(wcstoul(argv[2], nullptr, 10)) * 1000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER) break;
    }
    for (int i = 0; i < wanted; ++i) UnregisterHotKey(nullptr, 1 + i);
    return 0;
}
