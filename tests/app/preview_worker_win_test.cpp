// The render worker and the preview pane: requests coalesce while a render runs, painting
// never waits for the worker, resizing shows "generating..." until the pause, the texts take
// the mixed colour, and the preview is the picture the effect chain gives for the pane, centred.
#include "app/preview_worker_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "app/main_window_timers.h"
#include "capture/current_image.h"
#include "imaging/imaging_test_support_win.h"
#include "settings/settings.h"
#include "support/process_state_win.h"

namespace {

using test_support::Hex;
using test_support::RgbOf;

constexpr int kPaneId = 1099;
constexpr int kPaneWidth = 300;
constexpr int kPaneHeight = 200;
// What the main window hands in: the pane's client size less 18.
constexpr ThumbnailBox kPaneBox = {kPaneWidth - 18, kPaneHeight - 18};

ThumbnailBox g_hostBox = kPaneBox;
std::vector<PreviewPaint> g_hostPaints;

// The main window as far as the worker sees it: it forwards timer 543 and paints the pane.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kPreviewResizeTimer) {
        OnPreviewResizeTimer(window, g_hostBox);
        return 0;
    }
    if (message == WM_DRAWITEM && wParam == kPaneId) {
        g_hostPaints.push_back(DrawPreviewPaneItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)));
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

double NowMs() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Pumps messages until done() or the time-out; false on time-out.
bool PumpUntil(const std::function<bool()>& done, double timeoutMs = 10000) {
    const double start = NowMs();
    while (!done()) {
        if (NowMs() - start > timeoutMs) return false;
        PumpMessages();
        Sleep(1);
    }
    return true;
}

bool WaitForIdleWorker() {
    return PumpUntil([] { return GetPreviewWorkerCounters().idle; });
}

// A paint of the pane into a bitmap of the item's size, pixels as 0x00RRGGBB, rows top-down.
struct PanePicture {
    PreviewPaint result = PreviewPaint::BackgroundOnly;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

PanePicture PaintPane(int32_t width, int32_t height, HFONT font) {
    PanePicture picture;
    picture.width = width;
    picture.height = height;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    unique_hbitmap section(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    unique_hdc dc(CreateCompatibleDC(nullptr));
    if (!section || !dc) return picture;
    {
        SelectGuard select(dc.get(), section.get());
        // Anything the paint leaves alone shows as this colour.
        std::fill_n(static_cast<uint32_t*>(bits), static_cast<size_t>(width) * height, 0x00ABCDEFu);
        const RECT item = {0, 0, width, height};
        picture.result = PaintPreviewPane(dc.get(), item, font);
        GdiFlush();
    }
    const auto* data = static_cast<const uint32_t*>(bits);
    picture.pixels.assign(data, data + static_cast<size_t>(width) * height);
    return picture;
}

const char* PaintName(PreviewPaint paint) {
    switch (paint) {
        case PreviewPaint::BackgroundOnly: return "background only";
        case PreviewPaint::Picture: return "picture";
        case PreviewPaint::GeneratingText: return "generating text";
        case PreviewPaint::EmptyText: return "empty text";
    }
    return "?";
}

// The frame is the button-text colour all round; returns the number of wrong pixels.
int CheckFrame(const PanePicture& picture) {
    const uint32_t frame = RgbOf(GetSysColor(COLOR_BTNTEXT));
    int wrong = 0;
    for (int32_t x = 0; x < picture.width; ++x) {
        for (int32_t y : {0, picture.height - 1}) {
            if (picture.at(x, y) != frame && wrong++ < 3) {
                ADD_FAILURE() << "frame " << x << "," << y << " expected " << Hex(frame) << " actual "
                              << Hex(picture.at(x, y));
            }
        }
    }
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x : {0, picture.width - 1}) {
            if (picture.at(x, y) != frame && wrong++ < 3) {
                ADD_FAILURE() << "frame " << x << "," << y << " expected " << Hex(frame) << " actual "
                              << Hex(picture.at(x, y));
            }
        }
    }
    return wrong;
}

// Inner pixels (inside the frame) that are not the expected colour.
int CountInnerNot(const PanePicture& picture, uint32_t expected) {
    int count = 0;
    for (int32_t y = 1; y < picture.height - 1; ++y) {
        for (int32_t x = 1; x < picture.width - 1; ++x) count += picture.at(x, y) != expected;
    }
    return count;
}

// A large capture, so that a render takes long enough to be caught running.
unique_hbitmap MakeLargeCapture() {
    WindowDc screen(nullptr);
    unique_hbitmap bitmap(CreateCompatibleBitmap(screen.get(), 3840, 2160));
    unique_hdc dc(CreateCompatibleDC(screen.get()));
    if (!bitmap || !dc) return bitmap;
    SelectGuard select(dc.get(), bitmap.get());
    for (int band = 0; band < 8; ++band) {
        unique_hbrush brush(CreateSolidBrush(RGB(band * 30, 200 - band * 20, 90)));
        const RECT rect = {0, band * 270, 3840, band * 270 + 270};
        FillRect(dc.get(), &rect, brush.get());
    }
    return bitmap;
}

// One host window for the whole run: hiding a visible top-level window costs Wine about two
// seconds without a window manager.
struct TestHost {
    HWND host = nullptr;
    HWND pane = nullptr;
};

const TestHost& Host() {
    static const TestHost host = [] {
        TestHost made;
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = HostProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VistrelPreviewTestHost";
        if (!RegisterClassW(&windowClass)) return made;
        made.host = CreateWindowExW(WS_EX_TOOLWINDOW, L"VistrelPreviewTestHost", L"preview host", WS_POPUP | WS_VISIBLE,
                                    20, 20, kPaneWidth + 40, kPaneHeight + 40, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        made.pane = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 10, 10, kPaneWidth,
                                    kPaneHeight, made.host, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPaneId)),
                                    GetModuleHandleW(nullptr), nullptr);
        return made;
    }();
    return host;
}

class PreviewWorker : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test_support::EnsureGdiplus());
        host_ = Host().host;
        pane_ = Host().pane;
        ASSERT_NE(nullptr, host_);
        ASSERT_NE(nullptr, pane_);
        SetWindowPos(pane_, nullptr, 0, 0, kPaneWidth, kPaneHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        font_.reset(CreateFontW(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"MS Shell Dlg"));
        SendMessageW(pane_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        g_settings = Settings();
        g_hostBox = kPaneBox;
        ASSERT_TRUE(StartPreviewWorker(pane_));
        // Whatever an earlier test left: no image, no preview, nothing pending.
        ASSERT_TRUE(WaitForIdleWorker());
        RefreshPreviewNow(kPaneBox);
        PumpMessages();
        g_hostPaints.clear();
    }
    void TearDown() override {
        WaitForIdleWorker();
        KillTimer(host_, kPreviewResizeTimer);
        DiscardCurrentImage();
        RefreshPreviewNow(kPaneBox);
        SendMessageW(pane_, WM_SETFONT, 0, FALSE);
        PumpMessages();
    }

    test_support::ScopedProcessState state_;
    HWND host_ = nullptr;
    HWND pane_ = nullptr;
    unique_hfont font_;
};

TEST_F(PreviewWorker, TenQuickRequestsDuringARenderGiveTwoRenders) {
    CurrentImage.imageBitmap = MakeLargeCapture();
    ASSERT_TRUE(CurrentImage.imageBitmap);
    const PreviewWorkerCounters before = GetPreviewWorkerCounters();
    RequestPreviewRender(kPaneBox);
    ASSERT_TRUE(PumpUntil([&] { return GetPreviewWorkerCounters().rendersStarted > before.rendersStarted; }));
    // Nine effect toggles while the first render runs.
    for (int i = 0; i < 9; ++i) {
        g_settings.Effects ^= EffectsBit::ShadowOn;
        RequestPreviewRender(kPaneBox);
    }
    const PreviewWorkerCounters during = GetPreviewWorkerCounters();
    ASSERT_EQ(before.rendersFinished, during.rendersFinished) << "the first render ended before the toggles";
    ASSERT_TRUE(WaitForIdleWorker());
    const PreviewWorkerCounters after = GetPreviewWorkerCounters();
    EXPECT_EQ(10u, after.requests - before.requests);
    EXPECT_EQ(2u, after.rendersFinished - before.rendersFinished) << "the running render and one more";
    // The second render is of the newest state: nine toggles leave the shadow off.
    std::unique_ptr<Snapshot> expected = RenderCurrentImage(&kPaneBox, false);
    ASSERT_TRUE(expected);
    const PanePicture picture = PaintPane(kPaneWidth, kPaneHeight, font_.get());
    ASSERT_EQ(PaintName(PreviewPaint::Picture), std::string(PaintName(picture.result)));
    int32_t left = 0;
    int32_t top = 0;
    ASSERT_TRUE(PlacePreview(PreviewInnerRect(PaneRect{0, 0, kPaneWidth, kPaneHeight}), expected->width,
                             expected->height, left, top));
    EXPECT_EQ(Hex(test_support::PixelAt(*expected, 0, 0)), Hex(picture.at(left, top)));
    EXPECT_EQ(Hex(test_support::PixelAt(*expected, expected->width - 1, expected->height - 1)),
              Hex(picture.at(left + expected->width - 1, top + expected->height - 1)));
}

TEST_F(PreviewWorker, PaintDuringARenderShowsOnlyFrameAndBackground) {
    g_settings.BgColor = 0x336699;
    CurrentImage.imageBitmap = MakeLargeCapture();
    ASSERT_TRUE(CurrentImage.imageBitmap);
    const PreviewWorkerCounters before = GetPreviewWorkerCounters();
    RequestPreviewRender(kPaneBox);
    ASSERT_TRUE(PumpUntil([&] { return GetPreviewWorkerCounters().rendersStarted > before.rendersStarted; }));
    const double start = NowMs();
    const PanePicture picture = PaintPane(kPaneWidth, kPaneHeight, font_.get());
    const double paintMs = NowMs() - start;
    // The render still running after the paint returned: the paint did not wait for it.
    ASSERT_EQ(before.rendersFinished, GetPreviewWorkerCounters().rendersFinished)
        << "the render ended during the paint (" << paintMs << " ms)";
    EXPECT_EQ(PaintName(PreviewPaint::BackgroundOnly), std::string(PaintName(picture.result)));
    EXPECT_EQ(0, CheckFrame(picture));
    EXPECT_EQ(0, CountInnerNot(picture, RgbOf(g_settings.BgColor))) << "no preview, no text";
    // The worker's invalidation brings the new preview.
    ASSERT_TRUE(WaitForIdleWorker());
    ASSERT_TRUE(PumpUntil([] { return !g_hostPaints.empty() && g_hostPaints.back() == PreviewPaint::Picture; }, 3000))
        << "the pane was not repainted with the preview";
}

TEST_F(PreviewWorker, ShrinkingShowsGeneratingUntilThePauseThenOneRender) {
    CurrentImage.imageBitmap = test_support::MakeSourceBitmap(600, 400, [](int32_t x, int32_t y) {
        return RGB(x % 256, y % 256, 128);
    });
    RefreshPreviewNow(kPaneBox);
    ASSERT_EQ(PaintName(PreviewPaint::Picture), std::string(PaintName(PaintPane(kPaneWidth, kPaneHeight, font_.get()).result)));
    const PreviewWorkerCounters before = GetPreviewWorkerCounters();
    const uint32_t background = RgbOf(g_settings.BgColor);
    int width = kPaneWidth;
    double lastStep = 0;
    for (int step = 0; step < 6; ++step) {
        width -= 20;
        SetWindowPos(pane_, nullptr, 0, 0, width, kPaneHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        g_hostBox = ThumbnailBox{width - 18, kPaneHeight - 18};
        OnPreviewPaneResized(host_);
        lastStep = NowMs();
        EXPECT_TRUE(IsPreviewResizePending());
        const PanePicture picture = PaintPane(width, kPaneHeight, font_.get());
        EXPECT_EQ(PaintName(PreviewPaint::GeneratingText), std::string(PaintName(picture.result))) << "step " << step;
        EXPECT_LT(0, CountInnerNot(picture, background)) << "the text is drawn, step " << step;
        // Size steps come faster than the pause: no render yet.
        PumpUntil([] { return false; }, 40);
        EXPECT_EQ(before.requests, GetPreviewWorkerCounters().requests) << "step " << step;
    }
    ASSERT_TRUE(PumpUntil([&] { return GetPreviewWorkerCounters().requests > before.requests; }, 3000));
    const double pause = NowMs() - lastStep;
    EXPECT_GE(pause, 95.0) << "the render came before the pause";
    EXPECT_FALSE(IsPreviewResizePending());
    ASSERT_TRUE(WaitForIdleWorker());
    PumpUntil([] { return false; }, 200);
    const PreviewWorkerCounters after = GetPreviewWorkerCounters();
    EXPECT_EQ(1u, after.requests - before.requests);
    EXPECT_EQ(1u, after.rendersFinished - before.rendersFinished);
    // The new preview fits the smaller pane.
    const PanePicture picture = PaintPane(width, kPaneHeight, font_.get());
    EXPECT_EQ(PaintName(PreviewPaint::Picture), std::string(PaintName(picture.result)));
}

TEST_F(PreviewWorker, ResizingWithoutAnImageChangesNothing) {
    OnPreviewPaneResized(host_);
    EXPECT_FALSE(IsPreviewResizePending());
    const PanePicture picture = PaintPane(kPaneWidth, kPaneHeight, font_.get());
    EXPECT_EQ(PaintName(PreviewPaint::EmptyText), std::string(PaintName(picture.result)));
}

// Without an image the pane says "<< empty >>" in BgColor mixed with ShColor by ShOpacity, centred.
TEST_F(PreviewWorker, EmptyTextTakesTheMixedColour) {
    const struct {
        ColorRef background, shadow;
        int32_t opacity;
    } cases[] = {
        {0xFFFFFF, 0x000000, 60},
        {0x336699, 0x0000FF, 100},
        {0xFFFFFF, 0x000000, 0},  // drawn in the background colour: invisible
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "BgColor " << Hex(c.background) << " ShColor " << Hex(c.shadow)
                                        << " ShOpacity " << c.opacity);
        g_settings.BgColor = c.background;
        g_settings.ShColor = c.shadow;
        g_settings.ShOpacity = c.opacity;
        const PanePicture picture = PaintPane(kPaneWidth, kPaneHeight, font_.get());
        EXPECT_EQ(PaintName(PreviewPaint::EmptyText), std::string(PaintName(picture.result)));
        EXPECT_EQ(0, CheckFrame(picture));
        const uint32_t background = RgbOf(c.background);
        const uint32_t text = RgbOf(PreviewTextColor(c.background, c.shadow, c.opacity));
        std::set<uint32_t> colours;
        int32_t minX = kPaneWidth, maxX = -1, minY = kPaneHeight, maxY = -1;
        for (int32_t y = 1; y < picture.height - 1; ++y) {
            for (int32_t x = 1; x < picture.width - 1; ++x) {
                const uint32_t pixel = picture.at(x, y);
                colours.insert(pixel);
                if (pixel == background) continue;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
        if (c.opacity == 0) {
            EXPECT_EQ(1u, colours.size()) << "nothing but the background";
            continue;
        }
        EXPECT_EQ(2u, colours.size()) << "background and text colour only";
        EXPECT_TRUE(colours.count(text)) << "text colour " << Hex(text);
        // Centred in the inner rectangle, within the rounding of the glyphs' own margins.
        EXPECT_NEAR(kPaneWidth / 2.0, (minX + maxX + 1) / 2.0, 3.0);
        EXPECT_NEAR(kPaneHeight / 2.0, (minY + maxY + 1) / 2.0, 4.0);
        EXPECT_GT(maxX - minX, 40) << "a line of text";
    }
}

// A 100 x 50 preview in panes of several sizes: centred 8 pixels in at least, or not drawn.
TEST_F(PreviewWorker, PreviewIsCentredAndOneThatDoesNotFitIsNotDrawn) {
    g_settings.Effects = 0;
    g_settings.BgColor = 0x336699;
    const COLORREF red = RGB(230, 20, 10);
    CurrentImage.imageBitmap = test_support::MakeUniformBitmap(100, 50, red);
    RefreshPreviewNow(kPaneBox);
    const struct {
        int32_t width, height;
        bool drawn;
        int32_t left, top;
    } cases[] = {
        {200, 120, true, 50, 35},
        {118, 68, true, 9, 9},   // the inner 116 x 66 less 8 on each side is exactly 100 x 50
        {117, 68, false, 0, 0},  // one pixel short
        {118, 67, false, 0, 0},
        {60, 40, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pane " << c.width << " x " << c.height);
        const PanePicture picture = PaintPane(c.width, c.height, font_.get());
        EXPECT_EQ(PaintName(c.drawn ? PreviewPaint::Picture : PreviewPaint::BackgroundOnly),
                  std::string(PaintName(picture.result)));
        EXPECT_EQ(0, CheckFrame(picture));
        int wrong = 0;
        for (int32_t y = 1; y < c.height - 1; ++y) {
            for (int32_t x = 1; x < c.width - 1; ++x) {
                const bool inPreview = c.drawn && x >= c.left && x < c.left + 100 && y >= c.top && y < c.top + 50;
                const uint32_t expected = RgbOf(inPreview ? red : g_settings.BgColor);
                if (picture.at(x, y) != expected && wrong++ < 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " expected " << Hex(expected) << " actual "
                                  << Hex(picture.at(x, y));
                }
            }
        }
        EXPECT_EQ(0, wrong);
    }
}

// A top-down 24-bit section of the bitmap's pixels, as opening a file can give.
unique_hbitmap TopDownSectionOf(HBITMAP bitmap, int32_t width, int32_t height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    unique_hbitmap section(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    unique_hdc dc(CreateCompatibleDC(nullptr));
    if (!section || !dc || GetDIBits(dc.get(), bitmap, 0, height, bits, &info, DIB_RGB_COLORS) != height) {
        return unique_hbitmap();
    }
    return section;
}

// The worker renders from its copies; the preview is what the chain gives for the current
// image and the pane's box, pixel for pixel, with shape, cursor and effects, whether the image
// is a capture's device-dependent bitmap or a top-down section.
TEST_F(PreviewWorker, WorkerPreviewEqualsTheRenderOfTheCurrentImage) {
    unique_hbitmap capture = test_support::MakeSourceBitmap(640, 400, [](int32_t x, int32_t y) {
        return RGB(x * 255 / 640, y * 255 / 400, (x + y) % 256);
    });
    unique_hbitmap opened = TopDownSectionOf(capture.get(), 640, 400);
    ASSERT_TRUE(opened);
    const Settings defaults;
    const struct {
        uint32_t effects;
        uint32_t flags;
        bool topDownSection;
    } cases[] = {
        {defaults.Effects, 0, false},
        {defaults.Effects, FlagsBit::IncludeCursor, false},
        {EffectsBit::ShadowOn | EffectsBit::ContourOn | EffectsBit::RotateOn, FlagsBit::IncludeCursor, false},
        {EffectsBit::ReflectionOn | EffectsBit::ReflectionRelative | EffectsBit::Greyscale, 0, false},
        {defaults.Effects, 0, true},
        {EffectsBit::ShadowOn | EffectsBit::ReflectionOn, FlagsBit::IncludeCursor, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Effects " << Hex(c.effects) << " Flags " << Hex(c.flags)
                                        << (c.topDownSection ? " top-down section" : " device-dependent"));
        // The record is refilled as a new image each time; it does not own the bitmaps.
        CurrentImage.imageBitmap.release();
        CurrentImage.imageBitmap.reset(c.topDownSection ? opened.get() : capture.get());
        CurrentImage.shape.reset(CreateRoundRectRgn(0, 0, 641, 401, 40, 40));
        CurrentImage.cursor.reset(CopyCursor(LoadCursorW(nullptr, IDC_ARROW)));
        CurrentImage.cursorX = 300;
        CurrentImage.cursorY = 200;
        g_settings.Effects = c.effects;
        g_settings.Flags = c.flags;
        RequestPreviewRender(kPaneBox);
        ASSERT_TRUE(WaitForIdleWorker());
        std::unique_ptr<Snapshot> expected = RenderCurrentImage(&kPaneBox, false);
        ASSERT_TRUE(expected);
        const PanePicture picture = PaintPane(kPaneWidth, kPaneHeight, font_.get());
        ASSERT_EQ(PaintName(PreviewPaint::Picture), std::string(PaintName(picture.result)));
        int32_t left = 0;
        int32_t top = 0;
        ASSERT_TRUE(PlacePreview(PreviewInnerRect(PaneRect{0, 0, kPaneWidth, kPaneHeight}), expected->width,
                                 expected->height, left, top));
        int wrong = 0;
        for (int32_t y = 0; y < expected->height; ++y) {
            for (int32_t x = 0; x < expected->width; ++x) {
                const uint32_t want = test_support::PixelAt(*expected, x, y);
                const uint32_t got = picture.at(left + x, top + y);
                if (want != got && wrong++ < 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " expected " << Hex(want) << " actual " << Hex(got);
                }
            }
        }
        EXPECT_EQ(0, wrong);
    }
    CurrentImage.imageBitmap.release();
}

// The main thread empties and replaces the image and changes the settings while the worker
// renders: the worker keeps its copies, and the pane ends with the newest state.
TEST_F(PreviewWorker, ReplacingTheImageDuringARenderIsSafe) {
    CurrentImage.imageBitmap = MakeLargeCapture();
    CurrentImage.shape.reset(CreateEllipticRgn(0, 0, 3840, 2160));
    const PreviewWorkerCounters before = GetPreviewWorkerCounters();
    RequestPreviewRender(kPaneBox);
    ASSERT_TRUE(PumpUntil([&] { return GetPreviewWorkerCounters().rendersStarted > before.rendersStarted; }));
    DiscardCurrentImage();
    g_settings.Effects = EffectsBit::ContourOn;
    g_settings.Outline = 4;
    const COLORREF blue = RGB(10, 20, 240);
    CurrentImage.imageBitmap = test_support::MakeUniformBitmap(120, 80, blue);
    ASSERT_EQ(before.rendersFinished, GetPreviewWorkerCounters().rendersFinished) << "the render ended too soon";
    RequestPreviewRender(kPaneBox);
    ASSERT_TRUE(WaitForIdleWorker());
    EXPECT_EQ(2u, GetPreviewWorkerCounters().rendersFinished - before.rendersFinished);
    const PanePicture picture = PaintPane(kPaneWidth, kPaneHeight, font_.get());
    ASSERT_EQ(PaintName(PreviewPaint::Picture), std::string(PaintName(picture.result)));
    // 128 x 88 with the contour, centred: (298 - 16 - 128) / 2 + 9 = 86, (198 - 16 - 88) / 2 + 9 = 56.
    EXPECT_EQ(Hex(RgbOf(g_settings.OutColor)), Hex(picture.at(86 + 64, 57))) << "the contour band on top";
    EXPECT_EQ(Hex(RgbOf(blue)), Hex(picture.at(86 + 64, 56 + 44)));
    EXPECT_EQ(Hex(RgbOf(g_settings.BgColor)), Hex(picture.at(85, 56 + 44)));
}

// A request still waiting when the main thread refreshes shows an older state than the
// refresh: it is dropped, so the pane does not fall back to the old image afterwards.
TEST_F(PreviewWorker, RefreshNowDropsTheWaitingRequest) {
    CurrentImage.imageBitmap = MakeLargeCapture();
    const PreviewWorkerCounters before = GetPreviewWorkerCounters();
    RequestPreviewRender(kPaneBox);
    ASSERT_TRUE(PumpUntil([&] { return GetPreviewWorkerCounters().rendersStarted > before.rendersStarted; }));
    g_settings.Effects ^= EffectsBit::ShadowOn;
    RequestPreviewRender(kPaneBox);  // waits for the running render
    DiscardCurrentImage();
    const COLORREF green = RGB(20, 200, 30);
    g_settings.Effects = 0;
    CurrentImage.imageBitmap = test_support::MakeUniformBitmap(40, 30, green);
    RefreshPreviewNow(kPaneBox);  // as after a capture
    ASSERT_TRUE(WaitForIdleWorker());
    PumpUntil([] { return false; }, 100);
    // The worker may still win the lock for the waiting request right after its first render;
    // the refresh then comes after it, and the pane shows the new image either way.
    EXPECT_GE(2u, GetPreviewWorkerCounters().rendersFinished - before.rendersFinished);
    const PanePicture picture = PaintPane(kPaneWidth, kPaneHeight, font_.get());
    ASSERT_EQ(PaintName(PreviewPaint::Picture), std::string(PaintName(picture.result)));
    EXPECT_EQ(Hex(RgbOf(green)), Hex(picture.at(kPaneWidth / 2, kPaneHeight / 2)));
}

// A pane smaller than its margins has no room: nothing is rendered (the chain would take the
// box as "no limit" and render the full picture) and the pane says empty.
TEST_F(PreviewWorker, APaneWithoutRoomRendersNoPicture) {
    CurrentImage.imageBitmap = test_support::MakeUniformBitmap(200, 100, RGB(1, 2, 3));
    for (const ThumbnailBox box : {ThumbnailBox{-3, 40}, ThumbnailBox{40, 0}}) {
        SCOPED_TRACE(testing::Message() << "box " << box.width << " x " << box.height);
        RefreshPreviewNow(kPaneBox);
        RequestPreviewRender(box);
        ASSERT_TRUE(WaitForIdleWorker());
        EXPECT_EQ(PaintName(PreviewPaint::EmptyText),
                  std::string(PaintName(PaintPane(kPaneWidth, kPaneHeight, font_.get()).result)));
        RefreshPreviewNow(kPaneBox);
        RefreshPreviewNow(box);
        EXPECT_EQ(PaintName(PreviewPaint::EmptyText),
                  std::string(PaintName(PaintPane(kPaneWidth, kPaneHeight, font_.get()).result)));
    }
}

}  // namespace
