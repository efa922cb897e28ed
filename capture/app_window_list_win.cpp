/*
 * Gathers the windows of the target's application by enumerating the top-level windows of the
 * desktop. BuildAppWindowList fills in the root owner, its process and the shell flag first,
 * because the callback passes each visible window to BelongsToApplication, which compares it with
 * those fields. The list travels through the enumeration's LPARAM.
 */
#include "capture/app_window_list_win.h"

#include "base/system_helpers_win.h"

namespace {

DWORD ProcessOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

BOOL CALLBACK CollectApplicationWindow(HWND window, LPARAM parameter) {
    AppWindowList& application = *reinterpret_cast<AppWindowList*>(parameter);
    TopLevelWindow record;
    record.id = IdOfWindow(window);
    record.style = static_cast<uint32_t>(GetWindowLongPtrW(window, GWL_STYLE));
    if (!(record.style & WS_VISIBLE)) return TRUE;
    record.rootOwner = IdOfWindow(RootOwnerOf(window));
    record.exStyle = static_cast<uint32_t>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    record.processId = ProcessOf(window);
    wchar_t className[kAppWindowClassCapacity] = {};
    const int length = GetClassNameW(window, className, kAppWindowClassCapacity);
    record.classNameRead = length > 0;
    if (record.classNameRead) record.className.assign(className, static_cast<size_t>(length));
    if (!BelongsToApplication(application, record)) return TRUE;
    // FALSE ends the enumeration. AppendAppWindow reports a full list right after storing entry
    // 128, so that window is still kept.
    return AppendAppWindow(application, record.id) ? TRUE : FALSE;
}

}  // namespace

AppWindowList BuildAppWindowList(HWND target) {
    AppWindowList application;
    HWND root = RootOwnerOf(target);
    application.rootOwner = IdOfWindow(root);
    application.processId = ProcessOf(root);
    application.rootExStyle = static_cast<uint32_t>(GetWindowLongPtrW(root, GWL_EXSTYLE));
    HWND desktop = FindWindowW(L"Progman", nullptr);
    application.shellProcess = desktop && ProcessOf(desktop) == application.processId;
    EnumDesktopWindows(nullptr, CollectApplicationWindow, reinterpret_cast<LPARAM>(&application));
    // Runs after the enumeration so that a target already found keeps its place in the z-order.
    IncludeTarget(application, IdOfWindow(target));
    return application;
}
