// The task-bar task list of Windows 7 (the five capture modes as jump-list tasks).
#pragma once

// Deletes the list an earlier run left and builds it anew; silent when the system has none.
void RebuildTaskbarTasks();
