// The application shell's process-wide state and the operations other subsystems call on it.
#pragma once

#include <windows.h>

#include <string>

#include "app/launch_request.h"
#include "base/process.h"
#include "base/window_messages.h"
#include "controls/custom_controls_win.h"
#include "imaging/effects.h"

// Private messages of the owner window, sent by a second start of the program.
constexpr UINT kForwardRequest = 0x8582;
constexpr UINT kForwardFixedSize = 0x8583;
constexpr UINT kForwardFixedPos = 0x8584;

// Private messages of the main window (kReloadTexts, which every window answers, is in
// base/window_messages.h; kDropDownClicked of the custom controls is what the mode button sends).
constexpr UINT kTrayNotify = 0x463;
constexpr UINT kMenuInit = 0x521;
constexpr UINT kUpdateResult = 0x768;

constexpr wchar_t kOwnerWindowClass[] = L"_Kq37__Vistrel_OwnerWnd_";
constexpr wchar_t kOwnerWindowTitle[] = L"Vistrel";

// The application's own windows and the request it was started with. What lower layers may
// read about the process (module, folder, system level, modal depth) is in base/process.h.
struct ShellState {
    LaunchRequest launch;
    HWND ownerWindow = nullptr;
    HWND mainWindow = nullptr;
    // Set once the owner and main windows are on their way out.
    bool ending = false;
};

extern ShellState g_shell;

// Owner window (owner_window_win.cpp).
// The large and small window icons from icon resource 200 at the system's sizes.
void SetWindowIcons(HWND window);
bool RegisterOwnerWindowClass();
HWND CreateOwnerWindow();
void HandleForwardRequest(uint32_t request);

// Single-instance forwarding (instance_forwarding_win.cpp).
HWND FindRunningInstance();
void ForwardToRunningInstance(HWND owner, const LaunchRequest& request);

// Main window (main_window_win.cpp).
HWND CreateMainWindow(HWND owner);
// Shows the main window from wherever it is, or hides it; keepTrayIcon keeps the
// notification icon visible.
void ShowMainWindow(bool show, bool keepTrayIcon);
// Shows the current file's name and the predicted output size; saved also marks the file.
void UpdateStatusLine(bool saved);
// The preview made at once for the pane as it is now (the render worker's synchronous refresh).
void RefreshPreviewNow();
// The mode button's text and icon for the current mode.
void UpdateModeButton(HWND mainWindow);
// One button of the options tool bar (20701 to 20703), where it exists.
void SetOptionButtonChecked(UINT command, bool checked);
bool OptionButtonChecked(UINT command);
// The options tool bar's check states from Flags, and its tips from the string lookup.
void SyncOptionsToolbar();
void ReloadOptionsToolbarTips();
// The menu bar's menus again from the string lookup and the tool list.
void RebuildMainMenus();
// The thumbnail box of a render for the preview pane: its client size less the margin.
ThumbnailBox PreviewThumbnailBox();
