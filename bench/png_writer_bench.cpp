// Our PNG writer on a 3840 x 2160 screen picture, into memory: with one thread, with one
// thread per strip, and with as many as the machine offers. The picture is the binary PPM
// named by VISTREL_BENCH_PICTURE (scripts/bench-png.sh passes a screenshot of a busy screen),
// else the synthetic screenshot-like picture. The file size is reported as a counter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/screenshot_picture.h"
#include "output/png_writer.h"

namespace {

// A binary PPM (comments allowed) as a bottom-up Bgr24 picture with the bitmap row stride.
bool ReadPpm(const char* path, ScreenshotPicture& picture) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    int width = 0, height = 0, maximum = 0;
    char magic[3] = {};
    bool ok = std::fscanf(file, "%2s", magic) == 1 && magic[0] == 'P' && magic[1] == '6';
    int* fields[3] = {&width, &height, &maximum};
    for (int i = 0; ok && i < 3; ++i) {
        int c;
        while ((c = std::fgetc(file)) == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '#') {
            if (c == '#') while ((c = std::fgetc(file)) != '\n' && c != EOF) {}
        }
        std::ungetc(c, file);
        ok = std::fscanf(file, "%d", fields[i]) == 1;
    }
    ok = ok && maximum == 255 && width > 0 && height > 0 && std::fgetc(file) != EOF;
    if (ok) {
        const int64_t stride = RowStride(width, SnapshotFormat::Bgr24);
        picture.bytes.assign(static_cast<size_t>(stride * height), 0);
        picture.view = {picture.bytes.data(), width, height, static_cast<int32_t>(stride), SnapshotFormat::Bgr24};
        std::vector<uint8_t> line(static_cast<size_t>(width) * 3);
        for (int32_t y = 0; y < height && ok; ++y) {
            ok = std::fread(line.data(), 1, line.size(), file) == line.size();
            uint8_t* p = picture.view.PictureRow(y);
            for (int32_t x = 0; x < width; ++x) {
                p[x * 3] = line[x * 3 + 2];
                p[x * 3 + 1] = line[x * 3 + 1];
                p[x * 3 + 2] = line[x * 3];
            }
        }
    }
    std::fclose(file);
    return ok;
}

const ScreenshotPicture& Picture() {
    static const ScreenshotPicture picture = [] {
        ScreenshotPicture read;
        const char* path = std::getenv("VISTREL_BENCH_PICTURE");
        if (path && *path && ReadPpm(path, read)) return read;
        if (path && *path) std::fprintf(stderr, "cannot read %s; using the synthetic picture\n", path);
        return MakeScreenshotPicture(3840, 2160);
    }();
    return picture;
}

void BM_WritePng(benchmark::State& state) {
    const PixelView& view = Picture().view;
    PngImage image;
    image.bits = view.bits;
    image.width = view.width;
    image.height = view.height;
    image.stride = view.stride;
    image.bottomUp = true;
    image.layout = PngPixelLayout::Bgr24;
    PngWriteOptions options;
    options.workers = static_cast<int32_t>(state.range(0));
    PngBuffer buffer;
    for (auto _ : state) {
        if (EncodePng(image, buffer, options) != PngStatus::Ok) state.SkipWithError("encoding failed");
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(buffer.size());
    state.SetBytesProcessed(state.iterations() * view.stride * view.height);
}
// 0: one thread per processor, up to the strip count.
BENCHMARK(BM_WritePng)->Arg(1)->Arg(kPngStripCount)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
