// Times the region selection's drawing per mouse move on a 3840 x 2160 frozen screen: the
// crosshair following the pointer, then the rubber band growing across the screen with the
// hint window (texts and magnifier) following, each move processed and painted as the
// selection window does it, against one full-screen BitBlt of the frozen copy onto the same
// window in the same process. Prints the pixels touched and the time per move. A Windows
// program (run it under Wine on a screen of at least 3840 x 2160, e.g. Xvfb -screen 0
// 3840x2160x24); Google Benchmark exists only natively.
//
// Usage: region_overlay_timing_win.exe [MOVES] [SHAPE]   (SHAPE 0 rectangle, 1 round, 2 ellipse)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/process.h"
#include "bench/timing_support_win.h"
#include "capture/frozen_screen_win.h"
#include "capture/region_selection_win.h"
#include "resources/selection_ids.h"
#include "settings/settings.h"

namespace {

using timing::kHeight;
using timing::kWidth;
using timing::Now;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

uint64_t UpdateArea(HWND window) {
    RECT rect;
    if (!GetUpdateRect(window, &rect, FALSE)) return 0;
    return static_cast<uint64_t>(rect.right - rect.left) * static_cast<uint64_t>(rect.bottom - rect.top);
}

// The pixels the hint window and its controls are about to repaint.
uint64_t HintRepaintArea(HWND hint) {
    if (!hint) return 0;
    uint64_t area = UpdateArea(hint);
    for (HWND child = GetWindow(hint, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) area += UpdateArea(child);
    return area;
}

struct MoveFigures {
    std::vector<double> milliseconds;
    std::vector<double> pixels;
};

// One move as the selection window gets it, painted to the end.
void TimedMove(HWND window, int x, int y, MoveFigures& figures) {
    SelectionDrawStats& stats = *OpenRegionDrawStats();
    stats = SelectionDrawStats();
    const double start = Now();
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    const double handled = Now();
    // Counting what is about to be repainted asks the system a dozen times; not timed.
    const uint64_t hintPixels = HintRepaintArea(OpenRegionHintWindow());
    const double painting = Now();
    // What the message loop does next: the paints that are due (where the hint window was).
    Pump();
    GdiFlush();
    figures.milliseconds.push_back(handled - start + Now() - painting);
    figures.pixels.push_back(static_cast<double>(stats.invertedPixels + stats.repaintedPixels + hintPixels));
}

void Report(const char* name, const MoveFigures& figures, double blitMs, double blitPixels) {
    const double ms = Median(figures.milliseconds);
    const double pixels = Median(figures.pixels);
    double total = 0;
    int slow = 0;
    for (double m : figures.milliseconds) {
        total += m;
        slow += m > blitMs ? 1 : 0;
    }
    const double mean = total / static_cast<double>(figures.milliseconds.size());
    std::printf("  %-28s median %7.3f ms (%.3f x)  p95 %7.3f  mean %7.3f (%.3f x)  %3d slower than a blit  %8.0f px (%.4f x)\n",
                name, ms, ms / blitMs, Percentile(figures.milliseconds, 0.95), mean, mean / blitMs, slow, pixels,
                pixels / blitPixels);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int moves = argc > 1 ? std::max(10, _wtoi(argv[1])) : 400;
    const uint32_t shape = argc > 2 ? static_cast<uint32_t>(_wtoi(argv[2])) & 0xFF : 0;
    g_process.module = GetModuleHandleW(nullptr);
    const RECT v = ReadVirtualScreen();
    if (v.right - v.left < kWidth || v.bottom - v.top < kHeight) {
        std::printf("needs a screen of at least %dx%d, this one is %ldx%ld\n", kWidth, kHeight, v.right - v.left,
                    v.bottom - v.top);
        return 2;
    }
    const RECT frozenScreen = {v.left, v.top, v.left + kWidth, v.top + kHeight};
    unique_hbitmap capture = timing::MakeCapture();
    WindowDc screen(nullptr);
    unique_hdc frozen(CreateCompatibleDC(screen.get()));
    if (!capture || !frozen) return 1;
    SelectGuard select(frozen.get(), capture.get());

    RegionOptions options;
    options.RcFlags = shape;
    HWND window = OpenRegionSelectionWindow(frozen.get(), frozenScreen, options);
    if (!window) return 1;
    const double settleUntil = Now() + 500;
    while (Now() < settleUntil) {
        Pump();
        Sleep(10);
    }

    // The reference: one full-screen copy of the frozen screen onto the window.
    std::vector<double> blits;
    {
        WindowDc dc(window);
        for (int i = 0; i < 20; ++i) {
            const double start = Now();
            BitBlt(dc.get(), 0, 0, kWidth, kHeight, frozen.get(), 0, 0, SRCCOPY);
            GdiFlush();
            blits.push_back(Now() - start);
        }
    }
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const double blitMs = Median(blits);
    const double blitPixels = static_cast<double>(kWidth) * kHeight;

    // The floor: the two crosshair lines inverted by hand per move, nothing else, in the same
    // loop. It shows what the system itself adds (now and then it hands a large changed area
    // to the display, which takes long).
    MoveFigures lines;
    {
        for (int i = 0; i < moves; ++i) {
            const int x = 1200 + (i * 7) % 1400;
            const int y = 700 + (i * 3) % 800;
            const double start = Now();
            {
                WindowDc dc(window);
                for (int pass = 0; pass < 2; ++pass) {  // draw, then remove
                    PatBlt(dc.get(), 0, y, kWidth, 1, DSTINVERT);
                    PatBlt(dc.get(), x, 0, 1, kHeight, DSTINVERT);
                }
            }
            Pump();
            GdiFlush();
            lines.milliseconds.push_back(Now() - start);
            lines.pixels.push_back(2.0 * (kWidth + kHeight));
        }
    }

    // The crosshair wandering over the middle of the screen.
    MoveFigures crosshair;
    for (int i = 0; i < moves; ++i) TimedMove(window, 1200 + (i * 7) % 1400, 700 + (i * 3) % 800, crosshair);
    // The rubber band from near the top-left corner growing to near the bottom-right; the
    // hint window starts there and has to get out of the way.
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(60, 60));
    SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(60, 60));
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    MoveFigures band;
    for (int i = 1; i <= moves; ++i) {
        TimedMove(window, 60 + (kWidth - 200) * i / moves, 60 + (kHeight - 200) * i / moves, band);
    }
    // The same band shrinking back with the hint window hidden (F1): the drawing alone.
    SendMessageW(window, WM_COMMAND, IDK_F1, 0);
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    MoveFigures bare;
    for (int i = moves - 1; i >= 0; --i) {
        TimedMove(window, 60 + (kWidth - 200) * i / moves, 60 + (kHeight - 200) * i / moves, bare);
    }
    CloseRegionSelectionWindow();

    std::printf("Region selection drawing on a %dx%d frozen screen, %d moves each, shape %u\n", kWidth, kHeight, moves, shape);
    std::printf("  %-28s median %7.3f ms (min %.3f)  %8.0f px\n", "full-screen BitBlt", blitMs,
                *std::min_element(blits.begin(), blits.end()), blitPixels);
    Report("two bare line inversions", lines, blitMs, blitPixels);
    Report("crosshair move", crosshair, blitMs, blitPixels);
    Report("rubber band + hint move", band, blitMs, blitPixels);
    Report("rubber band, hint hidden", bare, blitMs, blitPixels);
    return 0;
}
