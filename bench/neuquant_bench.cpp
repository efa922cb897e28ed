// The 8-bit reduction of a 3840 x 2160 screenshot-like picture (sampling factor 30), whole and
// in its two halves: learning the palette and mapping the pixels to it.
// scripts/bench-neuquant.sh runs this beside pngquant and pngnq on the same picture.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/screenshot_picture.h"
#include "output/neuquant.h"
#include "output/reduce_to_8bit.h"

namespace {

// Builds the picture on the first call and keeps it until the process ends, so the benchmarks
// below work on the same pixels and their times can be compared. Each of them calls this before
// its timing loop, which keeps the cost of making the picture out of the results.
const ScreenshotPicture& Picture() {
    static const ScreenshotPicture picture = MakeScreenshotPicture(3840, 2160);
    return picture;
}

void BM_ReducePixelsTo8Bit(benchmark::State& state) {
    const PixelView& view = Picture().view;
    const int64_t stride = IndexRowStride(view.width);
    // Sized in whole rows of stride bytes and allocated once, so that the loop doesn't time the
    // allocation.
    std::vector<uint8_t> indices(static_cast<size_t>(stride * view.height));
    PaletteEntry palette[ReducedPaletteSize];
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReducePixelsTo8Bit(view, palette, indices.data(), stride));
        // Makes the compiler treat the written indices as read, so the stores can't be dropped.
        benchmark::ClobberMemory();
    }
    // An item is one pixel: 3840 x 2160 gives 8,294,400 per iteration.
    state.SetItemsProcessed(state.iterations() * view.width * view.height);
}
BENCHMARK(BM_ReducePixelsTo8Bit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Learn(benchmark::State& state) {
    const PixelView& view = Picture().view;
    const int32_t factor = CNeuQuant::SamplingFactor(view.width, view.height);
    for (auto _ : state) {
        // Every iteration learns from a fresh network, so its construction is part of the measured
        // time.
        CNeuQuant network;
        benchmark::DoNotOptimize(network.Learn(view, factor));
        benchmark::DoNotOptimize(network.NeuronAt(0));
    }
}
BENCHMARK(BM_Learn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MapPixelsToPalette(benchmark::State& state) {
    const PixelView& view = Picture().view;
    CNeuQuant network;
    // Learning and building the palette, in this order, are preparation and stay outside the
    // timing.
    network.Learn(view, CNeuQuant::SamplingFactor(view.width, view.height));
    PaletteEntry palette[ReducedPaletteSize];
    network.BuildPalette(palette);
    const int64_t stride = IndexRowStride(view.width);
    std::vector<uint8_t> indices(static_cast<size_t>(stride * view.height));
    for (auto _ : state) {
        benchmark::DoNotOptimize(MapPixelsToPalette(view, palette, ReducedPaletteSize, indices.data(), stride));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MapPixelsToPalette)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The plain search the grid stands in for, on the same palette and picture.
void BM_MapWithGreenOrderedSearch(benchmark::State& state) {
    const PixelView& view = Picture().view;
    CNeuQuant network;
    network.Learn(view, CNeuQuant::SamplingFactor(view.width, view.height));
    PaletteEntry palette[ReducedPaletteSize];
    network.BuildPalette(palette);
    network.BuildIndex(palette, ReducedPaletteSize);
    // Packed without row padding, unlike the buffers above, because out simply runs on from row to
    // row.
    std::vector<uint8_t> indices(static_cast<size_t>(view.width) * view.height);
    for (auto _ : state) {
        uint8_t* out = indices.data();
        for (int32_t row = 0; row < view.height; ++row) {
            const uint8_t* p = view.MemoryRow(row);
            // Steps three bytes per pixel, so the view has to be 24-bit.
            for (int32_t x = 0; x < view.width; ++x, p += 3) *out++ = network.Search(p[0], p[1], p[2]);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MapWithGreenOrderedSearch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
