// The drop shadow's speed: the stack blur of a full 4K canvas against a memcpy of the same
// canvas, radius 14 against 50, three channels against the grey shortcut, and the shadow step
// as the chain runs it (strip mode) against the whole-canvas path and one memset. Single
// thread. scripts/bench-shadow.sh runs this beside `vips gaussblur` and prints the ratios.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "imaging/shadow_geometry.h"
#include "imaging/shadow_pixels.h"
#include "imaging/stack_blur.h"

namespace {

// A 3840 x 2160 capture with the default shadow margins (28 each way) on a 3868 x 2188
// canvas, the window at the margins.
constexpr int32_t kCanvasWidth = 3868;
constexpr int32_t kCanvasHeight = 2188;
constexpr PictureRect kWindow{14, 14, 14 + 3840, 14 + 2160};
constexpr uint32_t kWhite = 0xFFFFFF;

struct Canvas {
    std::vector<uint8_t> bytes;
    PixelView view;

    explicit Canvas(SnapshotFormat format) {
        view.width = kCanvasWidth;
        view.height = kCanvasHeight;
        view.format = format;
        view.stride = static_cast<int32_t>(RowStride(kCanvasWidth, format));
        bytes.assign(static_cast<size_t>(view.stride) * kCanvasHeight, 0);
        view.bits = bytes.data();
    }
};

// The blur input: the opaque rectangle in the default shadow's fill (alpha 165 on Bgra32,
// grey 89 on white on Bgr24).
Canvas MaskCanvas(SnapshotFormat format) {
    Canvas canvas(format);
    if (format == SnapshotFormat::Bgr24) std::memset(canvas.bytes.data(), 0xFF, canvas.bytes.size());
    const uint32_t pixel = format == SnapshotFormat::Bgra32 ? 0xA5000000u : 0xFF595959u;
    FillShapeRects(canvas.view, &kWindow, 1, 0, 0, pixel);
    return canvas;
}

void Memcpy(benchmark::State& state) {
    const Canvas source = MaskCanvas(SnapshotFormat::Bgra32);
    Canvas target(SnapshotFormat::Bgra32);
    for (auto _ : state) {
        std::memcpy(target.bytes.data(), source.bytes.data(), source.bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.bytes.size()));
}
BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);

// Each iteration blurs the unblurred mask again; the copy back is not timed.
void Blur(benchmark::State& state, SnapshotFormat format, BlurChannels channels) {
    const int32_t radius = static_cast<int32_t>(state.range(0));
    const Canvas mask = MaskCanvas(format);
    Canvas canvas = MaskCanvas(format);
    canvas.view.bits = canvas.bytes.data();
    const PictureRect whole{0, 0, kCanvasWidth, kCanvasHeight};
    for (auto _ : state) {
        if (!StackBlur(canvas.view, whole, radius, channels, 0xA5000000u)) state.SkipWithError("blur failed");
        benchmark::ClobberMemory();
        state.PauseTiming();
        std::memcpy(canvas.bytes.data(), mask.bytes.data(), mask.bytes.size());
        state.ResumeTiming();
    }
}

void BlurBgra32Alpha(benchmark::State& state) { Blur(state, SnapshotFormat::Bgra32, BlurChannels::ShadowAlpha); }
void BlurBgr24Grey(benchmark::State& state) { Blur(state, SnapshotFormat::Bgr24, BlurChannels::Grey); }
void BlurBgr24ThreeChannels(benchmark::State& state) { Blur(state, SnapshotFormat::Bgr24, BlurChannels::BlueGreenRed); }
BENCHMARK(BlurBgra32Alpha)->Arg(14)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BlurBgr24Grey)->Arg(14)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BlurBgr24ThreeChannels)->Arg(14)->Arg(50)->Unit(benchmark::kMillisecond);

// The shadow step with the default settings, on the freshly cleared canvas (the clear is the
// chain's canvas clearing and is not timed).
void ShadowStep(benchmark::State& state, SnapshotFormat format, ShadowBlurPath path) {
    const ShadowParams shadow;  // 135 degrees, distance 5, size 14, opacity 65, black
    CanvasMargins margins;
    if (!ComputeCanvasMargins(true, shadow, false, 0, margins) || margins.extraW != 28) {
        state.SkipWithError("unexpected margins");
        return;
    }
    Canvas canvas(format);
    const uint8_t clear = format == SnapshotFormat::Bgr24 ? 0xFF : 0x00;
    for (auto _ : state) {
        state.PauseTiming();
        std::memset(canvas.bytes.data(), clear, canvas.bytes.size());
        state.ResumeTiming();
        if (!DrawShadow(canvas.view, &kWindow, 1, margins, shadow, kWhite, path)) state.SkipWithError("shadow failed");
        benchmark::ClobberMemory();
    }
}

void ShadowStepStrips(benchmark::State& state) { ShadowStep(state, SnapshotFormat::Bgr24, ShadowBlurPath::Auto); }
void ShadowStepWholeCanvas(benchmark::State& state) {
    ShadowStep(state, SnapshotFormat::Bgr24, ShadowBlurPath::WholeCanvas);
}
void ShadowStepStripsBgra32(benchmark::State& state) { ShadowStep(state, SnapshotFormat::Bgra32, ShadowBlurPath::Auto); }
void ShadowStepWholeCanvasBgra32(benchmark::State& state) {
    ShadowStep(state, SnapshotFormat::Bgra32, ShadowBlurPath::WholeCanvas);
}
BENCHMARK(ShadowStepStrips)->Unit(benchmark::kMillisecond);
BENCHMARK(ShadowStepWholeCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(ShadowStepStripsBgra32)->Unit(benchmark::kMillisecond);
BENCHMARK(ShadowStepWholeCanvasBgra32)->Unit(benchmark::kMillisecond);

// One memset of the Bgr24 canvas the default shadow step works on.
void MemsetCanvas(benchmark::State& state) {
    Canvas canvas(SnapshotFormat::Bgr24);
    for (auto _ : state) {
        std::memset(canvas.bytes.data(), 0xFF, canvas.bytes.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemsetCanvas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
