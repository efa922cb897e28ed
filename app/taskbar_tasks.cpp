/*
 * Keeps the fixed table of capture tasks and turns it into link descriptions without calling the
 * shell. DescribeTaskbarTasks walks the table in order, so the table's order is the order of the
 * links.
 */
#include "app/taskbar_tasks.h"

#include <utility>

#include "resources/icon_ids.h"
#include "resources/string_ids.h"

// The icon index is a distance between resource ids: an id 3 above IDI_VISTREL gives 3. It matches
// the icon's position only while the ids run on without gaps.
const std::vector<TaskbarTask>& TaskbarTaskTable() {
    // "tbswitch" first gives the foreground to the topmost application window, since the jump
    // list that started the task belongs to the task bar.
    static const std::vector<TaskbarTask> tasks = {
        {StringId::ModeFullScreen, L"/tbswitch /fullscreen", IDI_MODE_FULL_SCREEN - IDI_VISTREL},
        {StringId::ModeApplication, L"/tbswitch /application", IDI_MODE_APPLICATION - IDI_VISTREL},
        {StringId::ModeWindow, L"/tbswitch /window", IDI_MODE_WINDOW - IDI_VISTREL},
        {StringId::ModeObject, L"/tbswitch /object", IDI_MODE_OBJECT - IDI_VISTREL},
        {StringId::ModeRegion, L"/tbswitch /region", IDI_MODE_REGION - IDI_VISTREL},
    };
    return tasks;
}

// A null text function leaves the titles empty.
std::vector<TaskLink> DescribeTaskbarTasks(const std::wstring& exePath, std::wstring (*text)(unsigned id)) {
    std::vector<TaskLink> links;
    for (const TaskbarTask& task : TaskbarTaskTable()) {
        TaskLink link;
        link.path = exePath;
        link.arguments = task.arguments;
        link.iconPath = exePath;
        link.iconIndex = task.iconIndex;
        link.title = text ? text(task.titleId) : std::wstring();
        links.push_back(std::move(link));
    }
    return links;
}
