// The six system-wide hotkeys: registered on the main window from the settings, released
// again, and the warning about the ones another program holds.
#pragma once

#include <windows.h>

#include <cstdint>

#include "settings/settings.h"

// Status bits of a hotkey entry in memory (only the low 16 bits are settings).
constexpr uint32_t kHotkeyRegistered = 0x40000000;
constexpr uint32_t kHotkeyFailed = 0x80000000;
constexpr int kHotkeyCount = 6;
// The system id of entry i is kFirstHotkeyId + i.
constexpr int kFirstHotkeyId = 196;

// Entry index (0 New Snapshot, 1..5 FullScreen..Region): its settings field.
uint32_t& HotkeyEntry(int index);
// The settings page's label of an entry ("New Snapshot:", "Full Screen:" ...).
unsigned HotkeyLabelId(int index);

// Releases every hotkey this program registered or tried to, and clears the status bits.
void UnregisterAllHotkeys(HWND mainWindow);
// Registers every entry with a key; marks each as registered or failed. When some failed and
// the warning is on, shows the conflict dialog over mainWindow. Returns the number refused.
int RegisterHotkeys(HWND mainWindow);
// The conflict dialog (190) listing the failed entries; ticking its check box switches the
// warning off.
void ShowHotkeyConflictDialog(HWND owner);

// A hotkey message: false when it is to be ignored (a dialog or message box is open, or the
// id is not ours). Otherwise the capture mode is set as the hotkey says and the caller updates
// the mode button and starts the capture sequence.
bool AcceptHotkeyMessage(WPARAM id);
