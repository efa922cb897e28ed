// Times the whole effect chain with every effect on (shadow, contour, resize, rotation,
// reflection, text watermark) on a 3840 x 2160 screenshot-like capture against the bare GDI+
// calls it cannot do without: the drawing library's own drawing of the same sizes (the
// rotated DrawImage of the canvas, and with "Adjust to scale" below 100 percent also the
// scaled DrawImage of the capture), alternating the two in the same process. The ratio is what
// the chain's own passes (copy, shadow, contour, reflection, watermark, conversions) add.
// A Windows program (run it under Wine); Google Benchmark exists only natively.
//
// Usage: effect_chain_timing_win.exe [ROUNDS]
#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/timing_support_win.h"
#include "imaging/drawing_library_win.h"
#include "imaging/effect_geometry.h"
#include "imaging/effects.h"
#include "imaging/gdiplus_session_win.h"
#include "settings/settings.h"

using namespace Gdiplus::DllExports;

namespace {

using timing::kHeight;
using timing::kWidth;
using timing::MakeCapture;
using timing::Now;

// The program's defaults with every effect on; transparent unless opaque.
EffectParams EveryEffect(HBITMAP capture, int32_t scale, bool opaque) {
    EffectParams params;
    EffectValuesFromSettings(Settings(), params);
    params.source = capture;
    params.opaque = opaque;
    params.Effects = EffectsBit::ShadowOn | EffectsBit::ContourOn | EffectsBit::ResizeOn | EffectsBit::RotateOn |
                     EffectsBit::ReflectionOn | EffectsBit::ReflectionRelative | EffectsBit::WatermarkOn;
    params.Scale = scale;
    params.StFlags |= StFlagsBit::TextStamp;
    params.StText = L"www.example.com";
    return params;
}

// What the library must draw for these sizes, with its inputs made beforehand: the scaled
// capture (only when resized) and the turned canvas, each into a fresh picture of its size.
struct BareDrawing {
    EffectGeometry geometry;
    Gdiplus::PixelFormat format = PixelFormat32bppARGB;
    unique_gpbitmap capture;             // imported from the bitmap handle
    std::unique_ptr<Snapshot> unturned;  // the chain's canvas before the turn
    unique_gpbitmap canvas;              // the same pixels as the rotation step draws them
};

// The canvas to turn is the chain's own (shadow, contour and capture on it): the library skips
// transparent source pixels, so a blank canvas would be turned far faster than a real one.
bool PrepareBare(const EffectParams& params, BareDrawing& bare) {
    if (!ComputeEffectGeometry(GeometryInputOf(params, kWidth, kHeight), bare.geometry)) return false;
    bare.format = params.opaque ? PixelFormat24bppRGB : PixelFormat32bppARGB;
    bare.capture = ImportBitmapHandle(params.source);
    EffectParams unturned = params;
    unturned.Effects &= ~(EffectsBit::RotateOn | EffectsBit::ReflectionOn | EffectsBit::WatermarkOn);
    bare.unturned = RenderEffects(unturned);
    if (!bare.unturned) return false;
    bare.canvas = params.opaque ? ImportBitmapHandle(bare.unturned->section) : bare.unturned->ToArgbPicture();
    return bare.capture && bare.canvas;
}

bool DrawBare(const BareDrawing& bare) {
    const EffectGeometry& g = bare.geometry;
    const bool resized = g.w != g.w0 || g.h != g.h0;
    if (resized) {
        unique_gpbitmap scaled = CreatePicture(g.canvasWidth, g.canvasHeight, bare.format);
        unique_gpgraphics graphics = GraphicsOnPicture(scaled.get());
        if (!graphics) return false;
        Gdiplus::GpMatrix* matrix = nullptr;
        GdipCreateMatrix2(g.sx, 0, 0, g.sy, g.padLeft, g.padTop, &matrix);
        unique_gpmatrix matrixOwner(matrix);
        GdipSetWorldTransform(graphics.get(), matrix);
        GdipSetInterpolationMode(graphics.get(), Gdiplus::InterpolationModeHighQualityBicubic);
        const float w0 = static_cast<float>(g.w0), h0 = static_cast<float>(g.h0);
        GdipDrawImageRectRect(graphics.get(), bare.capture.get(), 0, 0, w0, h0, 0, 0, w0, h0, Gdiplus::UnitPixel,
                              nullptr, nullptr, nullptr);
    }
    int32_t turnedWidth = 0, turnedHeight = 0;
    if (!RotatedSize(g.canvasWidth, g.canvasHeight, g.cosR, g.sinR, turnedWidth, turnedHeight)) return false;
    unique_gpbitmap turned = CreatePicture(turnedWidth, turnedHeight, bare.format);
    unique_gpgraphics graphics = GraphicsOnPicture(turned.get());
    if (!graphics) return false;
    const RotationTransform t = RotationTransformOf(g.cosR, g.sinR, g.canvasWidth, g.canvasHeight);
    Gdiplus::GpMatrix* matrix = nullptr;
    GdipCreateMatrix2(t.m11, t.m12, t.m21, t.m22, t.dx, t.dy, &matrix);
    unique_gpmatrix matrixOwner(matrix);
    GdipSetWorldTransform(graphics.get(), matrix);
    if (resized) GdipSetInterpolationMode(graphics.get(), Gdiplus::InterpolationModeHighQualityBicubic);
    const float w = static_cast<float>(g.canvasWidth), h = static_cast<float>(g.canvasHeight);
    return GdipDrawImageRectRect(graphics.get(), bare.canvas.get(), 0, 0, w, h, 0, 0, w, h, Gdiplus::UnitPixel, nullptr,
                                 nullptr, nullptr) == Gdiplus::Ok;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool Run(HBITMAP capture, int32_t scale, bool opaque, int rounds) {
    const EffectParams params = EveryEffect(capture, scale, opaque);
    BareDrawing bare;
    if (!PrepareBare(params, bare)) return false;
    int width = 0, height = 0;
    if (!PredictOutputSize(params, width, height)) return false;
    // One of each first, so that neither pays for first use.
    if (!RenderEffects(params) || !DrawBare(bare)) return false;
    std::vector<double> chain, drawing;
    for (int i = 0; i < rounds; ++i) {
        double start = Now();
        std::unique_ptr<Snapshot> picture = RenderEffects(params);
        if (!picture) return false;
        picture.reset();
        chain.push_back(Now() - start);
        start = Now();
        if (!DrawBare(bare)) return false;
        drawing.push_back(Now() - start);
    }
    const double chainMedian = Median(chain);
    const double bareMedian = Median(drawing);
    std::printf("%s, Scale %d: canvas %d x %d, picture %d x %d, %d rounds\n",
                opaque ? "opaque (Bgr24)" : "transparent (Bgra32)", scale, bare.geometry.canvasWidth,
                bare.geometry.canvasHeight, width, height, rounds);
    std::printf("  RenderEffects   median %8.1f ms  min %8.1f ms\n", chainMedian,
                *std::min_element(chain.begin(), chain.end()));
    std::printf("  bare DrawImage  median %8.1f ms  min %8.1f ms  (%s)\n", bareMedian,
                *std::min_element(drawing.begin(), drawing.end()),
                bare.geometry.w != bare.geometry.w0 ? "scaled + rotated" : "rotated");
    std::printf("  ratio (median) %.3f\n", chainMedian / bareMedian);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 7;
    GdiplusSession gdiplus;
    if (!gdiplus.ok()) return 1;
    unique_hbitmap capture = MakeCapture();
    if (!capture) return 1;
    // Scale 100: "Adjust to scale" is on but keeps the size, so the library draws once.
    const struct {
        int32_t scale;
        bool opaque;
    } runs[] = {{100, false}, {100, true}, {50, false}};
    for (const auto& run : runs) {
        if (!Run(capture.get(), run.scale, run.opaque, rounds)) {
            std::printf("failed: Scale %d opaque %d\n", run.scale, run.opaque);
            return 1;
        }
    }
    return 0;
}
