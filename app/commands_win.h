// The main window's commands: one table from command id to what it does, run for every
// WM_COMMAND of the window with the enabling rules of app/command_table.h, and the
// accelerator table 500 fed by a get-message hook while no modal window is open.
#pragma once

#include <windows.h>

// A WM_COMMAND of the main window: only clicks and menu items (code 0) and accelerators
// (code 1) are acted on; a command whose need is not met does nothing.
void ExecuteCommand(HWND mainWindow, UINT id, UINT code);
// Whether the table has a handler for id (every command of CommandRules() must have one).
bool HasCommandHandler(UINT id);

// The command a preview-menu item stands for (0 for none).
UINT PreviewMenuCommand(UINT menuItem);

// Loads accelerator table 500 and hooks the main thread's messages; undone by the removal,
// which the main window calls when it is destroyed.
void InstallAccelerators(HWND mainWindow);
void RemoveAccelerators();

// The remembered digit key of the double press (0 = none), for tests.
UINT LastDigitKey();
