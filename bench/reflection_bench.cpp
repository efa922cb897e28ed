// The reflection pass's speed: a 3868 x 2188 canvas (a 4K capture with the default shadow
// margins) with 547 reflected rows, against one memcpy of the reflected picture's bytes in the
// same binary, the least any pass that writes that picture can cost. Bgra32 is the case that
// counts (transparent output); Bgr24 is shown beside it. Single thread.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "imaging/reflection.h"

namespace {

constexpr int32_t kWidth = 3868;
constexpr int32_t kHeight = 2188;
constexpr int32_t kReflected = 547;

struct Picture {
    std::vector<uint8_t> bytes;
    PixelView view;

    Picture(int32_t height, SnapshotFormat format) {
        view.width = kWidth;
        view.height = height;
        view.format = format;
        view.stride = static_cast<int32_t>(RowStride(kWidth, format));
        bytes.resize(static_cast<size_t>(view.stride) * height);
        // Varied bytes and alpha values, so that no lookup is always the same one.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
        view.bits = bytes.data();
    }
};

ReflectionParams Params() {
    ReflectionParams params;
    params.refl = kReflected;
    params.ReflOffset = 0;
    params.ReflOpacity = 40;
    params.BgColor = 0xFFFFFF;
    return params;
}

void MemcpyOfTheOutput(benchmark::State& state) {
    const Picture source(kHeight + kReflected, SnapshotFormat::Bgra32);
    Picture target(kHeight + kReflected, SnapshotFormat::Bgra32);
    for (auto _ : state) {
        std::memcpy(target.bytes.data(), source.bytes.data(), source.bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(target.bytes.size()));
}
BENCHMARK(MemcpyOfTheOutput)->Unit(benchmark::kMillisecond);

void Reflect(benchmark::State& state, SnapshotFormat format) {
    const Picture source(kHeight, format);
    Picture target(kHeight + kReflected, format);
    const ReflectionParams params = Params();
    for (auto _ : state) {
        if (!ReflectPixels(source.view, target.view, params)) state.SkipWithError("reflection failed");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(target.bytes.size()));
}

void ReflectBgra32(benchmark::State& state) { Reflect(state, SnapshotFormat::Bgra32); }
void ReflectBgr24(benchmark::State& state) { Reflect(state, SnapshotFormat::Bgr24); }
BENCHMARK(ReflectBgra32)->Unit(benchmark::kMillisecond);
BENCHMARK(ReflectBgr24)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
