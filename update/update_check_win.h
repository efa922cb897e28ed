// The update check: a background thread downloads the vendor's version file and posts what
// it found to the main window, which records the time of the check and shows the boxes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "update/version_file.h"

// The main window's UpdateResult message: wParam an UpdateResultCode, lParam the packed
// version of the file.
constexpr UINT kUpdateResultMessage = 0x768;
// The periodic check's timer runs this often; each tick applies the once-a-day rule.
constexpr UINT kPeriodicUpdateCheckMs = 20 * 60 * 1000;

// Starts a check of g_settings.VersionFileUrl that reports to mainWindow, unless one is still
// running. The thread runs at idle priority and posts UpdateResult only for a reply that is
// a version file.
void StartUpdateCheck(HWND mainWindow, bool manual);
// The Help menu's "Check for Updates" and the about box's link: a check started by hand,
// which also tells the user that the program is up to date.
void CheckForUpdatesNow(HWND mainWindow);
// Timer tick of the periodic check: starts an automatic check when the last recorded one is
// more than a day old (or none is recorded).
void RunPeriodicUpdateCheck(HWND mainWindow);
// UpdateResult on the main window: records the time of the check in the settings file, then
// shows the "newer version" or the "up to date" box (over the about box while it is open)
// and opens the download page on Yes.
void HandleUpdateResult(HWND mainWindow, WPARAM wParam, LPARAM lParam);

// One check as the thread runs it, synchronously: downloads url into a temporary file, reads
// its first bytes and posts message to target when the reply is a version file. Returns the
// outcome; the temporary file is gone afterwards on every path.
UpdateOutcome RunUpdateCheck(HWND target, UINT message, const std::wstring& url, bool manual);
// Whether a check thread is still running; waits up to timeoutMs for it to end first.
bool IsUpdateCheckRunning(DWORD timeoutMs = 0);

// The LastUpdate section of the settings file at iniPath (0 when missing).
uint64_t ReadLastUpdateTime(const std::wstring& iniPath);
bool WriteLastUpdateTime(const std::wstring& iniPath, uint64_t time);
// Vistrel.ini in the program folder, where the LastUpdate section lives.
std::wstring SettingsFileOfProgram();
// The system time (UTC) in FILETIME units, as the last-check time is stored.
uint64_t CurrentFileTime();
