// Helpers of the window capture tests: a Wine virtual desktop of their own (which, unlike the
// bare X server, draws window frames), the test cases and fixture programs started inside it,
// and reading pixels and regions back.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "capture/capture_templates.h"
#include "capture/capture_templates_win.h"
#include "settings/settings.h"

namespace capture_test {

// The user's own capture settings, as the Advanced Capture Settings dialog stores them, made
// the active template.
inline void UseCaptureTemplate(const CaptureTemplate& values) {
    g_settings.Flags |= FlagsBit::UseCaptureSettings;
    g_settings.FlagsCap = static_cast<uint32_t>(values.FlagsCap);
    g_settings.FixLeft = values.FixLeft;
    g_settings.FixTop = values.FixTop;
    g_settings.FixRight = values.FixRight;
    g_settings.FixBottom = values.FixBottom;
    g_settings.FixDlgLeft = values.FixDlgLeft;
    g_settings.FixDlgTop = values.FixDlgTop;
    g_settings.FixDlgRight = values.FixDlgRight;
    g_settings.FixDlgBottom = values.FixDlgBottom;
    g_settings.FixRoundX = values.FixRoundX;
    g_settings.FixRoundY = values.FixRoundY;
    SelectCaptureTemplate();
}

inline void PumpMessages(DWORD milliseconds) {
    const DWORD until = GetTickCount() + milliseconds;
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    } while (static_cast<LONG>(until - GetTickCount()) > 0);
}

inline std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// A process this test started; ended (by its handle) when the object goes.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { End(); }

    // desktop: the name of the desktop the program starts on (empty: this one). shareOutput
    // gives it this program's standard output and error.
    bool Start(const std::wstring& commandLine, const std::wstring& desktop = std::wstring(), bool shareOutput = false) {
        End();
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        std::wstring desktopName = desktop;
        if (!desktopName.empty()) startup.lpDesktop = desktopName.data();
        if (shareOutput) {
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
            startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
            startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        }
        std::wstring command = commandLine;
        PROCESS_INFORMATION info = {};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, shareOutput, 0, nullptr, nullptr, &startup, &info)) {
            return false;
        }
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        processId_ = info.dwProcessId;
        return true;
    }
    void End() {
        if (!process_) return;
        if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_, 0);
            WaitForSingleObject(process_, 5000);
        }
        CloseHandle(process_);
        process_ = nullptr;
    }
    bool Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }
    // The exit code, or -1 when the program has not ended within milliseconds.
    int Wait(DWORD milliseconds) {
        if (!process_ || WaitForSingleObject(process_, milliseconds) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(process_, &code);
        return static_cast<int>(code);
    }
    DWORD id() const { return processId_; }

private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
};

// Wine's explorer showing a virtual desktop of the test's own, 1600 x 1200.
class VirtualDesktop {
public:
    ~VirtualDesktop() { Close(); }

    bool Open(const std::wstring& name) {
        name_ = name;
        if (!explorer_.Start(L"explorer.exe /desktop=" + name + L",1600x1200")) return false;
        for (int attempt = 0; attempt < 200 && !desktop_; ++attempt) {
            desktop_ = OpenDesktopW(name.c_str(), 0, FALSE, GENERIC_ALL);
            if (!desktop_) Sleep(50);
        }
        return desktop_ != nullptr;
    }
    void Close() {
        if (desktop_) CloseDesktop(desktop_);
        desktop_ = nullptr;
        explorer_.End();
    }
    HDESK handle() const { return desktop_; }
    const std::wstring& name() const { return name_; }

private:
    std::wstring name_;
    ChildProcess explorer_;
    HDESK desktop_ = nullptr;
};

// A visible top-level window of the current desktop, waiting for it up to milliseconds.
inline HWND WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD milliseconds) {
    const DWORD until = GetTickCount() + milliseconds;
    do {
        HWND window = FindWindowW(className, title);
        if (window && IsWindowVisible(window)) return window;
        PumpMessages(20);
    } while (static_cast<LONG>(until - GetTickCount()) > 0);
    return nullptr;
}

// The pixels of a bitmap as COLORREF values, top row first.
class BitmapPixels {
public:
    explicit BitmapPixels(HBITMAP bitmap) {
        BITMAP info = {};
        if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info)) return;
        width_ = info.bmWidth;
        height_ = info.bmHeight;
        BITMAPINFO header = {};
        header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        header.bmiHeader.biWidth = width_;
        header.bmiHeader.biHeight = -height_;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        pixels_.resize(static_cast<size_t>(width_) * height_);
        HDC screen = GetDC(nullptr);
        GetDIBits(screen, bitmap, 0, height_, pixels_.data(), &header, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
    }
    int width() const { return width_; }
    int height() const { return height_; }
    COLORREF at(int x, int y) const {
        const uint32_t pixel = pixels_[static_cast<size_t>(y) * width_ + x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

inline RECT WindowRectOf(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

inline RECT ClientRectOnScreen(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// Whether two regions cover the same pixels (region data need not be laid out alike).
inline bool SameArea(HRGN a, HRGN b) {
    HRGN difference = CreateRectRgn(0, 0, 0, 0);
    const int kind = CombineRgn(difference, a, b, RGN_XOR);
    DeleteObject(difference);
    return kind == NULLREGION;
}

inline std::string Describe(const RECT& rect) {
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) + ", " +
           std::to_string(rect.bottom) + ")";
}

inline bool RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The desktop cases run in a second start of the test program inside a virtual desktop of
// its own, where Wine draws frames and windows come and go without waiting for a window
// manager. (A thread cannot visit such a desktop and come back: once its explorer ends, this
// process could no longer create windows on its first desktop.) The variable names the
// desktop in that second start.
constexpr wchar_t kTestDesktopVariable[] = L"VISTREL_TEST_DESKTOP";
// Every suite that must run inside the desktop has a name ending in this.
constexpr char kDesktopSuiteFilter[] = "*OnDesktop.*";

inline std::wstring TestDesktopName() {
    wchar_t name[128] = {};
    const DWORD length = GetEnvironmentVariableW(kTestDesktopVariable, name, 128);
    return length > 0 && length < 128 ? std::wstring(name, length) : std::wstring();
}

class DesktopTest : public testing::Test {
protected:
    void SetUp() override {
        if (TestDesktopName().empty()) GTEST_SKIP() << "runs inside its virtual desktop, started by DesktopRun";
    }
    void TearDown() override { fixture_.End(); }

    // Starts geometry_fixture.exe with the arguments on the test desktop.
    bool StartFixture(const std::wstring& arguments) {
        const std::wstring command = L"\"" + ProgramFolder() + L"geometry_fixture.exe\" " + arguments;
        return fixture_.Start(command, TestDesktopName());
    }
    void EndFixture() { fixture_.End(); }

private:
    ChildProcess fixture_;
};

}  // namespace capture_test
