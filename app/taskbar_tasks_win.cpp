#include "app/taskbar_tasks_win.h"

void RebuildTaskbarTasks() {
    // The jump-list tasks are not built yet; start-up already calls this at Windows 7 level
    // with COM initialised, which is where they belong.
}
