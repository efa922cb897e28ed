// The jump-list side of the task-bar tasks: the links read back as they were made, and a
// system without destination lists (Wine answers E_NOTIMPL) costs nothing but the list.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <propidl.h>
#include <propsys.h>
#include <shobjidl.h>

#include <string>

#include "app/taskbar_tasks_win.h"
#include "base/os_level.h"
#include "base/process.h"

namespace {

const PROPERTYKEY kTitleKey = {{0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}}, 2};

struct ComApartment {
    ComApartment() : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(result)) CoUninitialize();
    }
    HRESULT result;
};

// The link's title; false when the property store cannot be read back (Wine stores the
// title but answers E_NOTIMPL when asked for it).
bool TitleOf(IShellLinkW* link, std::wstring& title) {
    IPropertyStore* store = nullptr;
    if (FAILED(link->QueryInterface(IID_IPropertyStore, reinterpret_cast<void**>(&store)))) return false;
    PROPVARIANT value;
    PropVariantInit(&value);
    const HRESULT got = store->GetValue(kTitleKey, &value);
    const bool read = got != E_NOTIMPL;
    title = SUCCEEDED(got) && value.vt == VT_LPWSTR ? value.pwszVal : L"<none, vt " + std::to_wstring(value.vt) + L">";
    PropVariantClear(&value);
    store->Release();
    return read;
}

TEST(TaskbarTasksWin, LinksReadBackAsDescribed) {
    const ComApartment com;
    ASSERT_TRUE(SUCCEEDED(com.result));
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const std::vector<TaskLink> tasks = DescribeTaskbarTasks(exe, [](unsigned id) { return L"Modus " + std::to_wstring(id); });
    ASSERT_EQ(5u, tasks.size());
    for (const TaskLink& task : tasks) {
        SCOPED_TRACE(std::string(task.arguments.begin(), task.arguments.end()));
        IShellLinkW* link = nullptr;
        ASSERT_EQ(S_OK, CreateTaskLink(task, &link));
        ASSERT_NE(nullptr, link);
        wchar_t text[MAX_PATH] = {};
        EXPECT_EQ(S_OK, link->GetPath(text, MAX_PATH, nullptr, 0));
        EXPECT_EQ(0, lstrcmpiW(exe, text)) << "path";
        EXPECT_EQ(S_OK, link->GetArguments(text, MAX_PATH));
        EXPECT_EQ(task.arguments, text);
        int index = -1;
        EXPECT_EQ(S_OK, link->GetIconLocation(text, MAX_PATH, &index));
        EXPECT_EQ(0, lstrcmpiW(exe, text)) << "icon file";
        EXPECT_EQ(task.iconIndex, index);
        std::wstring title;
        if (TitleOf(link, title)) {
            EXPECT_EQ(task.title, title);
        }
        link->Release();
    }
}

// Wine has the destination list object but no lists (BeginList gives E_NOTIMPL); Windows 7
// builds the list. Either way nothing is shown and the program goes on.
TEST(TaskbarTasksWin, ASystemWithoutJumpListsStaysSilent) {
    const ComApartment com;
    ASSERT_TRUE(SUCCEEDED(com.result));
    const HRESULT built = BuildTaskbarTasks();
    EXPECT_TRUE(built == S_OK || built == E_NOTIMPL || built == REGDB_E_CLASSNOTREG)
        << std::hex << "unexpected result 0x" << static_cast<unsigned long>(built);
    const uint32_t savedLevel = g_process.osLevel;
    g_process.osLevel = OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7;
    RebuildTaskbarTasks();
    g_process.osLevel = savedLevel;
    EXPECT_EQ(0, g_process.modalDepth) << "no box";
}

}  // namespace
