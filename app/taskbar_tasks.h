// The five task-bar tasks of Windows 7, one per capture mode, as a description apart from the
// jump-list interfaces that publish them: each starts the program's own executable with the
// mode's option, so that a running instance takes the capture.
#pragma once

#include <string>
#include <vector>

struct TaskbarTask {
    unsigned titleId;       // the mode's name in the string table
    const wchar_t* arguments;
    int iconIndex;          // among the executable's icon groups (icon resource 200 + index)
};

// The tasks in the order in which the jump list shows them.
const std::vector<TaskbarTask>& TaskbarTaskTable();

// One shell link of the list, as it is to be created.
struct TaskLink {
    std::wstring path;        // the running executable
    std::wstring arguments;
    std::wstring iconPath;    // the same executable
    int iconIndex = 0;
    std::wstring title;       // in the current language
};

// The links for the executable at exePath, with the titles from text (the string lookup).
std::vector<TaskLink> DescribeTaskbarTasks(const std::wstring& exePath, std::wstring (*text)(unsigned id));
