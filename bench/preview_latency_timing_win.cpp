// Times the preview of a 3840 x 2160 screenshot-like capture with the default settings (the
// drop shadow on) from the render request to the finished preview on the screen: the request
// on the main thread, the worker's render, its invalidation and the pane's paint. Against it,
// in the same process and alternating with it, one high-quality bicubic GDI+ draw of the same
// picture (imported beforehand) to the preview's size: the least any preview of it costs.
// Three ways to the preview are timed:
//   request        RequestPreviewRender while the worker's copy of the image is current (an
//                  effect toggle, a settings change, the end of a resize)
//   request, new   RequestPreviewRender right after the image changed (open, paste): the
//                  request copies the image first
//   refresh now    RefreshPreviewNow on the main thread (after a capture, at start)
// A Windows program (run it under Wine); Google Benchmark exists only natively.
//
// Usage: preview_latency_timing_win.exe [ROUNDS]
#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/preview_worker_win.h"
#include "bench/timing_support_win.h"
#include "capture/current_image.h"
#include "imaging/drawing_library_win.h"
#include "imaging/effect_geometry.h"
#include "imaging/effects.h"
#include "imaging/gdiplus_session_win.h"
#include "settings/settings.h"

using namespace Gdiplus::DllExports;

namespace {

using timing::Now;

constexpr int kPaneWidth = 400;
constexpr int kPaneHeight = 300;
constexpr ThumbnailBox kBox = {kPaneWidth - 18, kPaneHeight - 18};

// When the pane last painted a finished preview.
double g_previewPaintedAt = 0;

LRESULT CALLBACK PaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PaintDc dc(window);
        RECT client = {};
        GetClientRect(window, &client);
        if (dc && PaintPreviewPane(dc.get(), client, nullptr) == PreviewPaint::Picture) g_previewPaintedAt = Now();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreatePane() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = PaneProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"VistrelPreviewTimingPane";
    if (!RegisterClassW(&windowClass)) return nullptr;
    RECT rect = {0, 0, kPaneWidth, kPaneHeight};
    AdjustWindowRectEx(&rect, WS_POPUP, FALSE, WS_EX_TOOLWINDOW);
    return CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"preview", WS_POPUP | WS_VISIBLE, 10, 10,
                           rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, windowClass.hInstance,
                           nullptr);
}

// Dispatches messages until the pane has painted a preview after start.
bool WaitForPaintedPreview(double start) {
    while (g_previewPaintedAt < start) {
        if (Now() - start > 20000) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    return true;
}

void WaitForIdleWorker() {
    while (!GetPreviewWorkerCounters().idle) Sleep(1);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

double TimeRequest() {
    WaitForIdleWorker();
    const double start = Now();
    RequestPreviewRender(kBox);
    if (!WaitForPaintedPreview(start)) return -1;
    return Now() - start;
}

double TimeRefreshNow() {
    WaitForIdleWorker();
    const double start = Now();
    RefreshPreviewNow(kBox);
    if (g_previewPaintedAt < start) return -1;
    return Now() - start;
}

// The bare draw: the whole picture into a new picture of the preview's size, high-quality
// bicubic, as the chain draws it.
double TimeBareDraw(Gdiplus::GpBitmap* picture, int32_t width, int32_t height) {
    const double start = Now();
    unique_gpbitmap target = CreatePicture(width, height, PixelFormat24bppRGB);
    unique_gpgraphics graphics = GraphicsOnPicture(target.get());
    if (!graphics) return -1;
    GdipSetInterpolationMode(graphics.get(), Gdiplus::InterpolationModeHighQualityBicubic);
    const Gdiplus::GpStatus status = GdipDrawImageRectRect(
        graphics.get(), picture, 0, 0, static_cast<float>(width), static_cast<float>(height), 0, 0,
        static_cast<float>(timing::kWidth), static_cast<float>(timing::kHeight), Gdiplus::UnitPixel, nullptr, nullptr,
        nullptr);
    graphics.reset();
    if (status != Gdiplus::Ok) return -1;
    return Now() - start;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Report(const char* name, const std::vector<double>& values, double baseline) {
    const double median = Median(values);
    std::printf("  %-26s median %7.1f ms  min %7.1f ms  ratio %.2f\n", name, median,
                *std::min_element(values.begin(), values.end()), median / baseline);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 15;
    GdiplusSession gdiplus;
    if (!gdiplus.ok()) return 1;
    // Two captures of the same picture: swapping them makes the image new for the worker.
    unique_hbitmap captures[2] = {timing::MakeCapture(), timing::MakeCapture()};
    if (!captures[0] || !captures[1]) return 1;
    const HWND pane = CreatePane();
    if (!pane || !StartPreviewWorker(pane)) return 1;

    g_settings = Settings();  // the defaults: drop shadow on, no other effect
    CurrentImageRecord& image = CurrentImage;
    image.imageBitmap.reset(captures[0].get());

    EffectParams params;
    if (!FillCurrentImageParams(&kBox, false, params)) return 1;
    EffectGeometry geometry;
    if (!ComputeEffectGeometry(GeometryInputOf(params, timing::kWidth, timing::kHeight), geometry)) return 1;
    unique_gpbitmap picture = ImportBitmapHandle(captures[0].get());
    if (!picture) return 1;

    // One of each first, so that none pays for first use.
    if (TimeRequest() < 0 || TimeRefreshNow() < 0 || TimeBareDraw(picture.get(), geometry.w, geometry.h) < 0) return 1;
    std::vector<double> request, requestNew, refreshNow, bare, importAndDraw;
    int current = 0;
    for (int i = 0; i < rounds; ++i) {
        request.push_back(TimeRequest());
        bare.push_back(TimeBareDraw(picture.get(), geometry.w, geometry.h));
        current = 1 - current;
        image.imageBitmap.release();
        image.imageBitmap.reset(captures[current].get());
        requestNew.push_back(TimeRequest());
        refreshNow.push_back(TimeRefreshNow());
        const double start = Now();
        unique_gpbitmap imported = ImportBitmapHandle(captures[current].get());
        if (TimeBareDraw(imported.get(), geometry.w, geometry.h) < 0) return 1;
        importAndDraw.push_back(Now() - start);
        for (double value : {request.back(), requestNew.back(), refreshNow.back(), bare.back()}) {
            if (value < 0) return 1;
        }
    }
    WaitForIdleWorker();
    image.imageBitmap.release();

    const double baseline = Median(bare);
    std::printf("preview of a %d x %d capture, default shadow, pane %d x %d: preview %d x %d (content %d x %d), "
                "%d rounds\n",
                timing::kWidth, timing::kHeight, kPaneWidth, kPaneHeight, geometry.outputWidth, geometry.outputHeight,
                geometry.w, geometry.h, rounds);
    std::printf("  %-26s median %7.1f ms  min %7.1f ms\n", "bare bicubic DrawImage", baseline,
                *std::min_element(bare.begin(), bare.end()));
    Report("import + bare DrawImage", importAndDraw, baseline);
    Report("request (image copied)", request, baseline);
    Report("request, new image", requestNew, baseline);
    Report("refresh now", refreshNow, baseline);
    return 0;
}
