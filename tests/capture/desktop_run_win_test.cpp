// Starts the desktop cases (suites named "...OnDesktop") in a second run of this test program
// inside a Wine virtual desktop of their own, and passes when all of them pass there.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "capture/desktop_fixture_win.h"

namespace {

std::wstring ThisProgram() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length);
}

TEST(DesktopRun, CasesPassInsideTheirVirtualDesktop) {
    if (!capture_test::TestDesktopName().empty()) GTEST_SKIP() << "already inside the desktop";
    const std::wstring name = L"vistrel-capture-" + std::to_wstring(GetCurrentProcessId());
    capture_test::VirtualDesktop desktop;
    if (!desktop.Open(name)) {
        if (capture_test::RunningUnderWine()) FAIL() << "Wine's virtual desktop could not be opened";
        GTEST_SKIP() << "needs Wine's virtual desktop (explorer /desktop)";
    }
    const std::string filter = capture_test::kDesktopSuiteFilter;
    const std::wstring command =
        L"\"" + ThisProgram() + L"\" --gtest_filter=" + std::wstring(filter.begin(), filter.end());
    SetEnvironmentVariableW(capture_test::kTestDesktopVariable, name.c_str());
    capture_test::ChildProcess run;
    const bool started = run.Start(command, name, true);
    SetEnvironmentVariableW(capture_test::kTestDesktopVariable, nullptr);
    ASSERT_TRUE(started);
    EXPECT_EQ(0, run.Wait(300000)) << "the cases in the desktop failed (their report is above)";
}

}  // namespace
