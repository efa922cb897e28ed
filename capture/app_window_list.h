// Which top-level windows belong to "the application" of an Application capture: the owner
// chain of the target's root owner and the unowned windows of its process that a user sees
// as part of it (menus, drop-down lists, secondary tool windows), with the rules that keep
// out separate frames, shadows and skin frames. Windows are plain records here; the Win32
// side (app_window_list_win.cpp) enumerates the real ones.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

using WindowId = uintptr_t;  // a window handle as a number

constexpr size_t kMaxAppWindows = 128;

struct AppWindowList {
    uint32_t processId = 0;  // of the root owner
    WindowId rootOwner = 0;
    uint32_t rootExStyle = 0;
    std::array<WindowId, kMaxAppWindows> windows = {};  // z-order, top first
    uint32_t count = 0;
    // The root owner's process also owns the desktop ("Progman"), as Explorer does.
    bool shellProcess = false;

    bool Contains(WindowId window) const;
};

// One top-level window as the enumeration reports it.
struct TopLevelWindow {
    WindowId id = 0;
    WindowId rootOwner = 0;  // itself when it has no owner
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t processId = 0;
    bool classNameRead = false;
    std::wstring className;  // read into a 32-character buffer
};

// Class names are read into buffers of this many characters.
constexpr int kAppWindowClassCapacity = 32;

bool BelongsToApplication(const AppWindowList& application, const TopLevelWindow& window);
// Appends a member; false once the list is full (the enumeration stops then).
bool AppendAppWindow(AppWindowList& application, WindowId window);
// The target always takes part: appended when missing, in place of the last entry when full.
void IncludeTarget(AppWindowList& application, WindowId target);
