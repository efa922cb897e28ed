// What the settings dialog and its eleven pages share: the page table, the messages with which
// the dialog fills a page from the settings and reads it back, and the process-wide window
// handles (the language change sends its ReloadTexts to them).
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "settings/settings.h"

constexpr size_t kSettingsPageCount = 11;

namespace SettingsPage {
constexpr int General = 0;
constexpr int Capture = 1;
constexpr int Effects = 2;
constexpr int Shadow = 3;
constexpr int Reflection = 4;
constexpr int Contour = 5;
constexpr int Rotate = 6;
constexpr int Watermark = 7;
constexpr int Resize = 8;
constexpr int Saving = 9;
constexpr int Hotkeys = 10;
}  // namespace SettingsPage

// Handed to a page with kFillPage and kReadBackPage (as the lParam).
struct SettingsPageContext {
    // The record the dialog edits.
    Settings* settings = nullptr;
    // The language picked on the General page: a file name of lang\ without ".lng", empty
    // for the built-in English. Filled before the pages are filled, written on reading back.
    std::wstring* chosenLanguage = nullptr;
};

// Fill the page's controls from *context->settings (sent once, right after the pages exist).
constexpr UINT kFillPage = WM_APP + 0x140;
// Write the page's controls into *context->settings (OK and Apply, pages in index order).
constexpr UINT kReadBackPage = WM_APP + 0x141;

// One dialog procedure per page; each records its window in g_settingsWindows.pages on
// WM_INITDIALOG and answers kFillPage, kReadBackPage and kReloadTexts.
INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CapturePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK EffectsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ShadowPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ReflectionPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ContourPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK RotatePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK WatermarkPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ResizePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SavingPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK HotkeysPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// The settings dialog and its pages while the dialog exists (main thread only); all null
// otherwise. A page that failed to be created stays null.
struct SettingsWindows {
    HWND dialog = nullptr;
    HWND pages[kSettingsPageCount] = {};
};
extern SettingsWindows g_settingsWindows;

// A page calls this after every change the user makes: enables the dialog's Apply button.
// (The tab-page texture of pages and dialogs: EnableTabPageTexture in base/visual_styles_win.h.)
void EnableSettingsApply(HWND page);

