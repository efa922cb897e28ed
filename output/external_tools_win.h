// External tools: running one on the current picture, the icon of a tool's program, the
// Tools menu entries, and the two dialogs that edit the list (output/tools_dialogs_win.cpp).
#pragma once

#include <windows.h>

#include <string>

#include "base/win32_handles.h"
#include "settings/settings.h"

// What running a tool did. minimizeMain: the tool asks for the main window to go away after
// it started, which the caller does as its own minimise would when the window is visible.
struct ToolRunResult {
    bool succeeded = false;
    bool minimizeMain = false;
};

// Runs tool index (from 0) of the settings' list: saves the picture first when the tool or a
// missing file calls for it (boxes and dialogs owned by owner), then starts the program
// through the shell without waiting for it. A failure has shown its error box.
ToolRunResult RunTool(HWND owner, int index);

// The first icon (small or large) of the program's file, with ".exe" appended as the tools
// name programs, looked up through the PATH folders when the text names no drive. Null when
// no file yields one.
unique_hicon ToolIcon(const std::wstring& program, bool small);

// The "FileDescription" of the file's version resource in the first language and code page
// it lists; empty when it has none.
std::wstring ProgramDescription(const std::wstring& file);

// The Tools menu entries: one item per tool (command 20602 + n, the built-in tools under
// their localised titles, "\tAlt+n" for the first nine), a separator when there are tools,
// then "&Customize..." (20601). Appended to menu; returns how many tool items were added.
size_t AppendToolsMenuItems(HMENU menu);

// The Customize Tools dialog (104), modal over owner; it edits g_settings.Tools in place.
// The caller rebuilds its menus afterwards.
void ShowCustomizeToolsDialog(HWND owner);
// The External Tool editor (105) on tool, modal over owner; on OK tool holds what was
// entered and the result is true.
bool ShowExternalToolEditor(HWND owner, ExternalTool& tool);
