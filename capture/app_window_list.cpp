#include "capture/app_window_list.h"

#include "capture/window_geometry.h"

namespace {

bool ClassIs(const TopLevelWindow& window, const wchar_t* name) {
    return window.classNameRead && window.className == name;
}

// The owner chain of a tool-window application shows only its dialogs and windows that
// ask for a taskbar button; its other tool windows are palettes a user does not expect.
bool KeptInOwnerChain(uint32_t rootExStyle, uint32_t exStyle) {
    const bool rootIsTool = (rootExStyle & WindowExStyleBits::ToolWindow) != 0;
    const bool appWindow = (exStyle & WindowExStyleBits::AppWindow) != 0;
    const bool tool = (exStyle & WindowExStyleBits::ToolWindow) != 0;
    const bool controlParent = (exStyle & WindowExStyleBits::ControlParent) != 0;
    return !(rootIsTool && !appWindow && (tool || !controlParent));
}

}  // namespace

bool AppWindowList::Contains(WindowId window) const {
    for (uint32_t i = 0; i < count; ++i) {
        if (windows[i] == window) return true;
    }
    return false;
}

bool BelongsToApplication(const AppWindowList& application, const TopLevelWindow& window) {
    if (!(window.style & WindowStyleBits::Visible)) return false;
    if (window.rootOwner == application.rootOwner) return KeptInOwnerChain(application.rootExStyle, window.exStyle);
    if (window.rootOwner != window.id || window.processId != application.processId) return false;
    // The shell's process owns the task bar and the desktop too: only its menus and lists.
    if (application.shellProcess) return ClassIs(window, L"#32768") || ClassIs(window, L"ComboLBox");
    const uint32_t exStyle = window.exStyle;
    // An unowned dialog-like frame or a window with its own taskbar button is another
    // application window of the same process, not part of this one.
    if (!(exStyle & WindowExStyleBits::ToolWindow) && (exStyle & WindowExStyleBits::ControlParent)) return false;
    if (exStyle & WindowExStyleBits::AppWindow) return false;
    if (ClassIs(window, L"SysShadow") || ClassIs(window, L"N_FRAME")) return false;
    return true;
}

bool AppendAppWindow(AppWindowList& application, WindowId window) {
    if (application.count < kMaxAppWindows) application.windows[application.count++] = window;
    return application.count < kMaxAppWindows;
}

void IncludeTarget(AppWindowList& application, WindowId target) {
    if (application.Contains(target)) return;
    if (application.count < kMaxAppWindows) {
        application.windows[application.count++] = target;
    } else {
        application.windows[kMaxAppWindows - 1] = target;
    }
}
