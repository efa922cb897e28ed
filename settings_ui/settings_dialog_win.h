// The settings dialog (101): the modal frame around the eleven pages. It creates the pages,
// switches between them with the tree, fills them from the record when it opens and reads
// them back into it on OK and Apply.
#pragma once

#include <windows.h>

#include <string>

#include "settings/settings.h"

// What the running program does after Apply wrote the pages into the record (the capture
// template, the preview, the hotkeys, the language...). The settings user interface sits
// below the application, so the application hands this in.
struct SettingsApplyStep {
    void (*run)(void* context) = nullptr;
    void* context = nullptr;
};

// Makes the page with that index as a child of the dialog; null when it cannot be made.
using SettingsPageFactory = HWND (*)(HWND dialog, int index);
// The program's pages: dialog template 140 + index with the page's own procedure.
HWND CreateSettingsPage(HWND dialog, int index);

// Runs the dialog modally over owner (counted as a modal dialog while it is open) on
// settings; chosenLanguage is the language the General page shows as chosen and receives
// the one picked there. Returns 1 when it was closed with OK (the pages then have been read
// back into settings), 0 otherwise; what an earlier Apply wrote stays in settings either way.
int RunSettingsDialog(HWND owner, Settings& settings, std::wstring& chosenLanguage, const SettingsApplyStep& apply,
                      SettingsPageFactory createPage = CreateSettingsPage);

// Asks the open settings dialog and each of its pages to fetch their texts again (after a
// language change); nothing when the dialog is not open.
void SendReloadTextsToSettingsWindows();
