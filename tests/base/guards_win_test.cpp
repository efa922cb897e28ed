// The guards the windows rely on: each undoes its change on the way out, and the paint
// helper gives WM_PAINT and WM_PRINTCLIENT the same drawing.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "base/process.h"
#include "base/win32_handles.h"

namespace {

// Differs from the black the bitmap starts with, so a pixel that was never drawn cannot pass the
// GetPixel comparison.
constexpr COLORREF kPainted = RGB(10, 200, 30);

void PaintGreen(HDC dc, const RECT& area) {
    unique_hbrush brush(CreateSolidBrush(kPainted));
    FillRect(dc, &area, brush.get());
}

// Returning 0 ends a handled paint message. The rest must reach DefWindowProcW, or CreateWindowExW
// would fail, because WM_NCCREATE has to be answered with a nonzero value.
LRESULT CALLBACK PaintingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (HandlePaintMessage(window, message, wParam, PaintGreen)) return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(Guards, PrintClientDrawsWhatPaintDraws) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = PaintingProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"VistrelGuardsPainting";
    RegisterClassW(&windowClass);
    unique_hwnd window(CreateWindowExW(0, L"VistrelGuardsPainting", L"", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(window);
    WindowDc screen(nullptr);
    unique_hdc memory(CreateCompatibleDC(screen.get()));
    unique_hbitmap bitmap(CreateCompatibleBitmap(screen.get(), 40, 30));
    ASSERT_TRUE(memory && bitmap);
    // Declared after the DC and the bitmap, so it is undone first: a bitmap cannot be deleted
    // while it is still selected into a DC.
    SelectGuard select(memory.get(), bitmap.get());
    PatBlt(memory.get(), 0, 0, 40, 30, BLACKNESS);
    SendMessageW(window.get(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT);
    EXPECT_EQ(kPainted, GetPixel(memory.get(), 0, 0));
    // In a 40 by 30 area the last pixel is (39, 29). Together with (0, 0) it shows that the
    // drawing reached both ends of the client area.
    EXPECT_EQ(kPainted, GetPixel(memory.get(), 39, 29));
    // A real paint goes through BeginPaint and ends the update.
    ShowWindow(window.get(), SW_SHOWNOACTIVATE);
    InvalidateRect(window.get(), nullptr, FALSE);
    UpdateWindow(window.get());
    RECT pending = {};
    // GetUpdateRect returns zero once nothing is left to paint. A handler that drew without
    // BeginPaint would leave the area invalid and WM_PAINT would keep coming.
    EXPECT_FALSE(GetUpdateRect(window.get(), &pending, FALSE)) << "the paint must validate the window";
}

TEST(Guards, SavedDcRestoresTheDcState) {
    WindowDc screen(nullptr);
    unique_hdc memory(CreateCompatibleDC(screen.get()));
    ASSERT_TRUE(memory);
    SetBkMode(memory.get(), OPAQUE);
    {
        SavedDc saved(memory.get());
        ASSERT_TRUE(saved);
        SetBkMode(memory.get(), TRANSPARENT);
        EXPECT_EQ(TRANSPARENT, GetBkMode(memory.get()));
    }
    EXPECT_EQ(OPAQUE, GetBkMode(memory.get()));
}

TEST(Guards, MouseCaptureIsReleasedOnTheWayOut) {
    unique_hwnd window(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(window);
    {
        MouseCapture capture(window.get());
        EXPECT_EQ(window.get(), GetCapture());
    }
    EXPECT_EQ(nullptr, GetCapture());
}

TEST(Guards, MutexLockWithZeroTimeoutGivesUpWhileAnotherThreadHoldsIt) {
    unique_handle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    ASSERT_TRUE(mutex);
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The holder has to be a second thread: a mutex can be taken again by the thread that owns it,
    // so an attempt from the same thread would succeed.
    std::thread holder([&] {
        MutexLock lock(mutex.get());
        SetEvent(held);
        WaitForSingleObject(release, 5000);
    });
    // Without this wait the attempt below could run before the holder has the mutex, and would
    // then succeed.
    WaitForSingleObject(held, 5000);
    {
        MutexLock attempt(mutex.get(), 0);
        EXPECT_FALSE(attempt.ok());
    }
    SetEvent(release);
    // The lock ends with the thread's function, so after the join the mutex is free and the next
    // attempt cannot race with its release.
    holder.join();
    {
        MutexLock attempt(mutex.get(), 0);
        EXPECT_TRUE(attempt.ok());
    }
    MutexLock again(mutex.get(), 0);  // released by the scope above
    EXPECT_TRUE(again.ok());
    CloseHandle(held);
    CloseHandle(release);
}

TEST(Guards, ModalScopeCountsWhileOpen) {
    // The depth is process-wide, so the test compares with the value it found instead of assuming
    // zero.
    const int before = g_process.modalDepth;
    {
        ModalScope outer;
        ModalScope inner;
        EXPECT_EQ(before + 2, g_process.modalDepth);
    }
    EXPECT_EQ(before, g_process.modalDepth);
}

}  // namespace
