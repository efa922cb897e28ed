// The preview of the current image: a render worker thread below normal priority makes it,
// woken by an auto-reset event and rendering under a mutex; the main thread paints it into
// the owner-drawn preview pane, trying that mutex with a zero time-out so that painting
// never waits for a render.
//
// Every function here runs on the main thread, which owns the current image, the settings
// and the pane. The worker renders from copies that a request takes of the image (bitmap,
// shape, cursor) and of the effect values, so the main thread may replace or empty the image
// and change the settings at any time without waiting for it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "app/preview_pane.h"
#include "imaging/effects.h"

// Creates the event, the lock and the thread (suspended, below normal priority, resumed) the
// first time; pane is the window the worker invalidates after each render, and a later call
// only changes that window. False when the thread cannot be created.
bool StartPreviewWorker(HWND pane);

// Asks the worker for a new preview of the current image with the settings as they are now,
// fitted into box (the pane's client size less its margin, measured by the caller). Returns
// at once; requests made while a render runs lead to exactly one further render, of the
// newest request. Clears the resize state.
void RequestPreviewRender(const ThumbnailBox& box);

// Renders the preview now on the calling thread (waiting for a render in progress), drops any
// request still waiting for the worker, and repaints the pane. Clears the resize state.
void RefreshPreviewNow(const ThumbnailBox& box);

// The pane changed size: with a current image the pane shows "generating..." and timer 543 of
// mainWindow is (re)started, so that dragging a border renders once per 100 ms pause.
void OnPreviewPaneResized(HWND mainWindow);
// Timer 543: stops it and requests the render for the new box.
void OnPreviewResizeTimer(HWND mainWindow, const ThumbnailBox& box);

// Paints the pane into dc: the background (BgColor) inside a 1-pixel frame in the button-text
// colour, then the preview centred, or "generating..." / "<< empty >>" centred in font, in
// BgColor mixed with ShColor by ShOpacity. Only the frame and background while the worker
// renders. Returns what was drawn.
PreviewPaint PaintPreviewPane(HDC dc, const RECT& item, HFONT font);
// The owner-draw of the pane control, with the control's own font.
PreviewPaint DrawPreviewPaneItem(const DRAWITEMSTRUCT& item);

bool IsPreviewResizePending();

// For tests and timing: what the worker has done so far. idle: no request waits and no render
// runs (the pane has been invalidated after the last one).
struct PreviewWorkerCounters {
    uint32_t requests = 0;
    uint32_t rendersStarted = 0;
    uint32_t rendersFinished = 0;
    bool idle = true;
};
PreviewWorkerCounters GetPreviewWorkerCounters();
