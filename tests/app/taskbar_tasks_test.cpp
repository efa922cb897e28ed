// The task-bar task list as the jump list gets it: five links to the running executable,
// one per capture mode, with the mode's name, option and icon.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/launch_request.h"
#include "app/taskbar_tasks.h"

namespace {

// A lookup that shows which string id a title came from.
std::wstring FakeText(unsigned id) { return L"text " + std::to_wstring(id); }

// The arguments split at blanks, as the shell hands them to the started program.
std::vector<std::wstring> CommandLine(const std::wstring& exe, const std::wstring& arguments) {
    std::vector<std::wstring> words{exe};
    std::wistringstream in(arguments);
    for (std::wstring word; in >> word;) words.push_back(word);
    return words;
}

TEST(TaskbarTasks, FiveModesWithTheirTitlesArgumentsAndIcons) {
    const std::wstring exe = L"C:\\Tools\\Vistrel\\Vistrel.exe";
    const struct {
        const wchar_t* title;
        const wchar_t* arguments;
        int iconIndex;
        uint32_t modeNumber;  // what the started program makes of the arguments
    } expected[] = {
        {L"text 20221", L"/tbswitch /fullscreen", 1, 1},
        {L"text 20222", L"/tbswitch /application", 2, 2},
        {L"text 20223", L"/tbswitch /window", 3, 3},
        {L"text 20224", L"/tbswitch /object", 4, 4},
        {L"text 20225", L"/tbswitch /region", 5, 5},
    };
    const std::vector<TaskLink> links = DescribeTaskbarTasks(exe, FakeText);
    ASSERT_EQ(std::size(expected), links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE("task " + std::to_string(i + 1));
        EXPECT_EQ(exe, links[i].path);
        EXPECT_EQ(exe, links[i].iconPath);
        EXPECT_EQ(expected[i].title, links[i].title);
        EXPECT_EQ(expected[i].arguments, links[i].arguments);
        EXPECT_EQ(expected[i].iconIndex, links[i].iconIndex) << "icon resource " << 200 + expected[i].iconIndex;
        const LaunchRequest request = ParseLaunchArguments(CommandLine(exe, links[i].arguments));
        EXPECT_EQ(expected[i].modeNumber, request.ModeNumber());
        EXPECT_EQ(LaunchBit::TaskbarSwitch, request.flags & ~LaunchBit::ModeNumberMask)
            << std::hex << "flags 0x" << request.flags;
    }
}

TEST(TaskbarTasks, TitlesFollowTheLookup) {
    const std::vector<TaskLink> english = DescribeTaskbarTasks(L"V.exe", [](unsigned) { return std::wstring(L"Region"); });
    const std::vector<TaskLink> other = DescribeTaskbarTasks(L"V.exe", [](unsigned) { return std::wstring(L"Bereich"); });
    ASSERT_EQ(5u, other.size());
    EXPECT_EQ(L"Region", english[4].title);
    EXPECT_EQ(L"Bereich", other[4].title);
    EXPECT_EQ(L"", DescribeTaskbarTasks(L"V.exe", nullptr)[0].title);
}

}  // namespace
