#include "app/preview_worker_win.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

#include "app/main_window_timers.h"
#include "base/win32_handles.h"
#include "capture/current_image.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/settings.h"

namespace {

// Dragging a window border renders once the size has been still this long.
constexpr UINT kResizePauseMs = 100;

// The worker's own copy of the current image. Kept while the image stays the same, so that
// effect toggles cost no copy; what identifies the image it came from is kept beside it.
struct PreviewSource {
    HBITMAP originalBitmap = nullptr;
    HRGN originalShape = nullptr;
    HCURSOR originalCursor = nullptr;
    SYSTEMTIME captureTime = {};
    int32_t width = 0;
    int32_t height = 0;

    unique_hbitmap bitmap;  // a bottom-up DIB section: the chain draws straight from its bytes
    unique_hrgn shape;
    unique_hicon cursor;
};

// One render for the worker: the effect values as they were when it was asked for, pointing
// at the handles of source (null source: there is no image, the preview becomes none).
struct PreviewRequest {
    std::shared_ptr<const PreviewSource> source;
    EffectParams params;
};

struct PreviewWorkerRecord {
    unique_handle wakeEvent;   // auto-reset
    unique_handle renderLock;  // guards previewImage
    unique_handle thread;
    std::atomic<HWND> pane{nullptr};

    // Replaced only while renderLock is held; read for painting after a zero time-out try.
    std::unique_ptr<Snapshot> previewImage;

    // Main thread only.
    bool resizePending = false;
    std::shared_ptr<const PreviewSource> cachedSource;

    // The request slot between the main thread and the worker. Its own small lock, so that a
    // request never waits for a render.
    std::mutex requestGuard;
    bool requestQueued = false;
    PreviewRequest request;
    PreviewWorkerCounters counters;
};

// Never destroyed: the worker runs until the process ends and may still be inside a render
// while the static destructors run, so its record (and the last preview) must outlive them.
PreviewWorkerRecord& g_preview = *new PreviewWorkerRecord();

bool SameSystemTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

bool BitmapSize(HBITMAP bitmap, int32_t& width, int32_t& height, int32_t& bitsPerPixel) {
    BITMAP info = {};
    if (!bitmap || GetObjectW(bitmap, sizeof(info), &info) == 0) return false;
    width = info.bmWidth;
    height = std::abs(info.bmHeight);
    bitsPerPixel = info.bmBitsPixel;
    return width > 0 && height > 0;
}

bool CopiedFromCurrentImage(const PreviewSource& source) {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    return source.originalBitmap == CurrentImage.imageBitmap.get() && source.originalShape == CurrentImage.shape.get() &&
           source.originalCursor == CurrentImage.cursor.get() &&
           SameSystemTime(source.captureTime, CurrentImage.captureTime) &&
           BitmapSize(CurrentImage.imageBitmap.get(), width, height, bitsPerPixel) && width == source.width &&
           height == source.height;
}

// The pixels as a DIB section of the same depth for 24-bit images and of 32 bits otherwise:
// the chain draws either exactly as it draws the original.
unique_hbitmap CopyBitmapPixels(HBITMAP original, int32_t width, int32_t height, int32_t bitsPerPixel) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel == 24 ? 24 : 32);
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    unique_hbitmap copy(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    unique_hdc dc(CreateCompatibleDC(nullptr));
    if (!copy || !bits || !dc) return unique_hbitmap();
    BITMAPINFO readInfo = info;
    if (GetDIBits(dc.get(), original, 0, static_cast<UINT>(height), bits, &readInfo, DIB_RGB_COLORS) != height) {
        return unique_hbitmap();
    }
    return copy;
}

// Null when some part cannot be copied (memory); the caller then renders on its own thread.
std::shared_ptr<const PreviewSource> CopyCurrentImage() {
    auto source = std::make_shared<PreviewSource>();
    int32_t bitsPerPixel = 0;
    if (!BitmapSize(CurrentImage.imageBitmap.get(), source->width, source->height, bitsPerPixel)) return nullptr;
    source->originalBitmap = CurrentImage.imageBitmap.get();
    source->originalShape = CurrentImage.shape.get();
    source->originalCursor = CurrentImage.cursor.get();
    source->captureTime = CurrentImage.captureTime;
    source->bitmap = CopyBitmapPixels(source->originalBitmap, source->width, source->height, bitsPerPixel);
    if (!source->bitmap) return nullptr;
    if (source->originalShape) {
        source->shape.reset(CreateRectRgn(0, 0, 0, 0));
        if (!source->shape || CombineRgn(source->shape.get(), source->originalShape, nullptr, RGN_COPY) == ERROR) {
            return nullptr;
        }
    }
    if (source->originalCursor) {
        source->cursor.reset(CopyIcon(source->originalCursor));
        if (!source->cursor) return nullptr;
    }
    return source;
}

bool HasRoom(const ThumbnailBox& box) { return box.width >= 1 && box.height >= 1; }

// The request for the current state; false when the image cannot be copied.
bool PrepareRequest(const ThumbnailBox& box, PreviewRequest& request) {
    request = PreviewRequest();
    if (CurrentImage.empty()) {
        g_preview.cachedSource.reset();
        return true;
    }
    // A pane too small for any preview: the chain would take the box as "no limit" and
    // render the whole picture, which the pane could not show.
    if (!HasRoom(box)) return true;
    EffectParams params;
    if (!FillCurrentImageParams(&box, false, params)) return true;
    if (!g_preview.cachedSource || !CopiedFromCurrentImage(*g_preview.cachedSource)) {
        g_preview.cachedSource.reset();
        g_preview.cachedSource = CopyCurrentImage();
        if (!g_preview.cachedSource) return false;
    }
    const PreviewSource& source = *g_preview.cachedSource;
    params.source = source.bitmap.get();
    params.sourceIsBottomUpSection = true;
    params.shape = source.shape.get();
    if (params.cursor) params.cursor = source.cursor.get();
    request.source = g_preview.cachedSource;
    request.params = std::move(params);
    return true;
}

void RepaintPane() {
    const HWND pane = g_preview.pane.load();
    if (!pane) return;
    InvalidateRect(pane, nullptr, FALSE);
    UpdateWindow(pane);
}

DWORD WINAPI PreviewWorkerMain(void*) {
    const HANDLE objects[2] = {g_preview.wakeEvent.get(), g_preview.renderLock.get()};
    for (;;) {
        const DWORD wait = WaitForMultipleObjects(2, objects, TRUE, INFINITE);
        // With wait-all, any of these means both are ours (an abandoned lock included).
        const bool both = wait < WAIT_OBJECT_0 + 2 || (wait >= WAIT_ABANDONED_0 && wait < WAIT_ABANDONED_0 + 2);
        if (!both) return 0;
        PreviewRequest request;
        bool queued = false;
        {
            std::lock_guard<std::mutex> guard(g_preview.requestGuard);
            queued = std::exchange(g_preview.requestQueued, false);
            request = std::move(g_preview.request);
            g_preview.request = PreviewRequest();
            if (queued) ++g_preview.counters.rendersStarted;
        }
        // No request: a refresh on the main thread has already shown the newer state.
        if (queued) {
            g_preview.previewImage.reset();
            if (request.source) g_preview.previewImage = RenderEffects(request.params);
            // The main thread reads the picture's bytes next; none of our drawing may wait in a batch.
            GdiFlush();
        }
        ReleaseMutex(g_preview.renderLock.get());
        request = PreviewRequest();
        if (!queued) continue;
        const HWND pane = g_preview.pane.load();
        if (pane) InvalidateRect(pane, nullptr, FALSE);
        std::lock_guard<std::mutex> guard(g_preview.requestGuard);
        ++g_preview.counters.rendersFinished;
    }
}

void DrawPreviewImage(HDC dc, const Snapshot& picture, int32_t left, int32_t top) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = picture.height;  // bottom-up, as every Snapshot
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(BytesPerPixel(picture.format) * 8);
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(picture.width), static_cast<DWORD>(picture.height), 0, 0, 0,
                      static_cast<UINT>(picture.height), picture.pixels, &info, DIB_RGB_COLORS);
}

void DrawPaneText(HDC dc, const PaneRect& inner, HFONT font, unsigned textId) {
    const Settings& settings = g_settings;
    SavedDc saved(dc);
    if (font) SelectObject(dc, font);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, settings.BgColor);
    SetTextColor(dc, PreviewTextColor(settings.BgColor, settings.ShColor, settings.ShOpacity));
    const std::wstring text = GetText(textId);
    RECT rect = {inner.left, inner.top, inner.right, inner.bottom};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace

bool StartPreviewWorker(HWND pane) {
    g_preview.pane.store(pane);
    if (g_preview.thread) return true;
    if (!g_preview.wakeEvent) g_preview.wakeEvent.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!g_preview.renderLock) g_preview.renderLock.reset(CreateMutexW(nullptr, FALSE, nullptr));
    if (!g_preview.wakeEvent || !g_preview.renderLock) return false;
    DWORD id = 0;
    unique_handle thread(CreateThread(nullptr, 0, PreviewWorkerMain, nullptr, CREATE_SUSPENDED, &id));
    if (!thread) return false;
    SetThreadPriority(thread.get(), THREAD_PRIORITY_BELOW_NORMAL);
    ResumeThread(thread.get());
    g_preview.thread = std::move(thread);
    return true;
}

void RequestPreviewRender(const ThumbnailBox& box) {
    g_preview.resizePending = false;
    PreviewRequest request;
    // Without the worker, or without memory for the copy, the preview is made here instead.
    if (!g_preview.thread || !PrepareRequest(box, request)) {
        RefreshPreviewNow(box);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(g_preview.requestGuard);
        g_preview.request = std::move(request);
        g_preview.requestQueued = true;
        ++g_preview.counters.requests;
    }
    SetEvent(g_preview.wakeEvent.get());
}

void RefreshPreviewNow(const ThumbnailBox& box) {
    g_preview.resizePending = false;
    {
        MutexLock lock(g_preview.renderLock.get());
        // A request still waiting shows an older state than this render: it is dropped.
        {
            std::lock_guard<std::mutex> guard(g_preview.requestGuard);
            g_preview.requestQueued = false;
            g_preview.request = PreviewRequest();
        }
        // A copy of an image that is gone would only hold memory until the next request.
        if (g_preview.cachedSource && !CopiedFromCurrentImage(*g_preview.cachedSource)) g_preview.cachedSource.reset();
        g_preview.previewImage.reset();
        if (HasRoom(box)) g_preview.previewImage = RenderCurrentImage(&box, false);
    }
    RepaintPane();
}

void OnPreviewPaneResized(HWND mainWindow) {
    if (CurrentImage.empty()) return;
    g_preview.resizePending = true;
    SetTimer(mainWindow, kPreviewResizeTimer, kResizePauseMs, nullptr);
}

void OnPreviewResizeTimer(HWND mainWindow, const ThumbnailBox& box) {
    KillTimer(mainWindow, kPreviewResizeTimer);
    RequestPreviewRender(box);
}

PreviewPaint PaintPreviewPane(HDC dc, const RECT& item, HFONT font) {
    const PaneRect inner = PreviewInnerRect(PaneRect{item.left, item.top, item.right, item.bottom});
    const RECT innerRect = {inner.left, inner.top, inner.right, inner.bottom};
    {
        unique_hbrush background(CreateSolidBrush(g_settings.BgColor));
        FillRect(dc, &innerRect, background.get());
        FrameRect(dc, &item, GetSysColorBrush(COLOR_BTNTEXT));
    }
    PreviewPaint choice = PreviewPaint::BackgroundOnly;
    {
        // Before the worker exists nothing else renders, and the preview is ours to read.
        const HANDLE renderLock = g_preview.renderLock.get();
        MutexLock lock(renderLock, 0);
        const bool lockTaken = !renderLock || lock.ok();
        const Snapshot* picture = lockTaken ? g_preview.previewImage.get() : nullptr;
        int32_t left = 0;
        int32_t top = 0;
        const bool fits = picture && PlacePreview(inner, picture->width, picture->height, left, top);
        choice = ChoosePreviewPaint(lockTaken, g_preview.resizePending, picture != nullptr, fits);
        if (choice == PreviewPaint::Picture) DrawPreviewImage(dc, *picture, left, top);
    }
    if (choice == PreviewPaint::GeneratingText) DrawPaneText(dc, inner, font, StringId::PreviewGenerating);
    if (choice == PreviewPaint::EmptyText) DrawPaneText(dc, inner, font, StringId::PreviewEmpty);
    return choice;
}

PreviewPaint DrawPreviewPaneItem(const DRAWITEMSTRUCT& item) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
    return PaintPreviewPane(item.hDC, item.rcItem, font);
}

bool IsPreviewResizePending() { return g_preview.resizePending; }

PreviewWorkerCounters GetPreviewWorkerCounters() {
    std::lock_guard<std::mutex> guard(g_preview.requestGuard);
    PreviewWorkerCounters counters = g_preview.counters;
    counters.idle = !g_preview.requestQueued && counters.rendersStarted == counters.rendersFinished;
    return counters;
}
