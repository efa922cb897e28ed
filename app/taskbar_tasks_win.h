// The task-bar task list of Windows 7 (the five capture modes as jump-list tasks).
#pragma once

#include <windows.h>
#include <shobjidl.h>

#include "app/taskbar_tasks.h"

// Deletes the list an earlier run left and builds it anew with the current language's
// titles; nothing below Windows 7 level. Needs COM on the calling thread (a single-threaded
// apartment). Failures are not reported: the list stays as it was, or empty.
void RebuildTaskbarTasks();

// The steps, for tests: deleting the application's list, and building it (the first failing
// call's result; nothing is committed then).
HRESULT ClearTaskbarTasks();
HRESULT BuildTaskbarTasks();
// A shell link to the task's executable with its arguments, icon and title; the caller
// releases it.
HRESULT CreateTaskLink(const TaskLink& task, IShellLinkW** link);
