// What the gallery tools (tests/tools/*_gallery.cpp) share: the classic look, the program's
// folder, the dialog message loop and the screenshot written as a 24-bit BMP file. Each
// gallery is built from its one source file, so this stays a header.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

#include "base/dynamic_functions_win.h"
#include "base/win32_handles.h"

namespace test_support {

// Turns visual styles off for this program, the system's controls included.
inline void SwitchThemesOff() {
    HMODULE uxtheme = dyn::LoadSystemLibrary(L"UxTheme.dll");
    using SetThemeAppPropertiesFn = void(WINAPI*)(DWORD);
    if (auto setProperties = dyn::LookUp<SetThemeAppPropertiesFn>(uxtheme, "SetThemeAppProperties")) setProperties(0);
}

// The folder of the running program, with its trailing backslash.
inline std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// Until WM_QUIT, with the dialog's keyboard handling.
inline void RunDialogLoop(HWND dialog) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(dialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// What the screen shows in the area (screen coordinates), as the program sees it.
inline void WriteScreenArea(const RECT& rect, const std::wstring& path) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up, as the file keeps it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    WindowDc screen(nullptr);
    unique_hbitmap bitmap(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    unique_hdc memory(CreateCompatibleDC(screen.get()));
    if (!bitmap || !memory) return;
    {
        SelectGuard select(memory.get(), bitmap.get());
        BitBlt(memory.get(), 0, 0, width, height, screen.get(), rect.left, rect.top, SRCCOPY);
    }
    GdiFlush();
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    const DWORD imageSize = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    header.bfSize = header.bfOffBits + imageSize;
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) return;
    std::fwrite(&header, sizeof(header), 1, file);
    std::fwrite(&info.bmiHeader, sizeof(BITMAPINFOHEADER), 1, file);
    std::fwrite(bits, 1, imageSize, file);
    std::fclose(file);
}

// The window as the screen shows it, with `margin` pixels all round and `below` more under it.
inline void WriteWindowShot(HWND window, const std::wstring& path, int margin = 0, int below = 0) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    InflateRect(&rect, margin, margin);
    rect.bottom += below;
    WriteScreenArea(rect, path);
}

}  // namespace test_support
