// Changing the language while the program runs: the lookup switches and the open windows are
// told to fetch their texts again.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/apply_settings_win.h"
#include "app/shell.h"
#include "base/process.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/settings.h"

namespace {

// Switches the language against a language file written to the temp folder and a hidden main
// window that counts its kReloadTexts messages. The test goes from built-in English to the file,
// to the same name in other case, and back to English, checking the looked-up texts and the count
// on the way.
int g_reloads = 0;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kReloadTexts) ++g_reloads;
    return DefWindowProcW(window, message, wParam, lParam);
}

// The folder must end in a backslash. The text is written as UTF-16 with a byte order mark, and
// CREATE_ALWAYS replaces a file left by an earlier run. The function returns void because
// ASSERT_NE needs that.
void WriteLanguageFile(const std::wstring& folder, const wchar_t* name, const std::wstring& body) {
    CreateDirectoryW((folder + L"lang").c_str(), nullptr);
    const std::wstring path = folder + L"lang\\" + name + L".lng";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    const std::wstring text = L"\xFEFF" + body;
    DWORD written = 0;
    WriteFile(file, text.c_str(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
}

TEST(ApplyLanguage, SwitchesTheLookupAndReloadsTheWindows) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"vistrel-language\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    WriteLanguageFile(folder, L"Test", L"10001=\"300\"\r\n20140=\"Neue Aufnahme\"\r\n32501=\"Version %s\"\r\n");
    g_process.module = GetModuleHandleW(nullptr);
    // Set before the first load, as the lang folder was created below this directory.
    g_process.programDirectory = folder;

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = g_process.module;
    windowClass.lpszClassName = L"ReloadRecorder";
    RegisterClassW(&windowClass);
    g_shell.mainWindow = CreateWindowExW(0, L"ReloadRecorder", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                         g_process.module, nullptr);
    ASSERT_TRUE(g_shell.mainWindow);
    g_reloads = 0;

    // Starts from the built-in texts, so that the translated text seen later can come from the
    // switch alone.
    ASSERT_TRUE(LoadLanguage(L"", nullptr));
    EXPECT_EQ(L"New Snapshot", GetText(StringId::NewSnapshot));

    ApplyLanguage(L"Test");
    EXPECT_EQ(1, g_reloads);
    EXPECT_EQ(L"Test", g_settings.LangFile);
    EXPECT_EQ(L"Neue Aufnahme", GetText(StringId::NewSnapshot));
    // A translated format whose conversions differ from the built-in text is not used.
    EXPECT_EQ(GetText(32501), L"Version %s");
    EXPECT_NE(L"Version %s", GetFormatText(32501));

    ApplyLanguage(L"TEST");  // the language already in use: nothing happens
    EXPECT_EQ(1, g_reloads);

    // An empty name is a real change here, so the count goes from 1 to 2.
    ApplyLanguage(L"");  // English (default)
    EXPECT_EQ(2, g_reloads);
    EXPECT_EQ(L"", g_settings.LangFile);
    EXPECT_EQ(L"New Snapshot", GetText(StringId::NewSnapshot));

    DestroyWindow(g_shell.mainWindow);
    g_shell.mainWindow = nullptr;
}

}  // namespace
