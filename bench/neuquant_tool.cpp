// Command-line companion of the NeuQuant benchmark script:
//   neuquant_tool generate WIDTH HEIGHT OUT.ppm
//       writes the screenshot-like test picture;
//   neuquant_tool reduce IN.ppm OUT_PREFIX [REPEATS]
//       reduces the picture to 8 bits REPEATS times (default 5), prints the fastest and the
//       median time, and writes OUT_PREFIX.ppm (the palette colours of every pixel) and
//       OUT_PREFIX.idx (the indexed result, for conversion to an 8-bit PNG).
// The .idx layout: the text "VQIDX WIDTH HEIGHT\n", 256 palette entries as red, green, blue
// bytes, then WIDTH * HEIGHT indices, rows top-down.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/screenshot_picture.h"
#include "output/reduce_to_8bit.h"

namespace {

bool WritePpm(const char* path, const PixelView& view) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", view.width, view.height);
    std::vector<uint8_t> line(static_cast<size_t>(view.width) * 3);
    for (int32_t y = 0; y < view.height; ++y) {
        const uint8_t* p = view.PictureRow(y);
        for (int32_t x = 0; x < view.width; ++x) {
            line[x * 3 + 0] = p[x * 3 + 2];
            line[x * 3 + 1] = p[x * 3 + 1];
            line[x * 3 + 2] = p[x * 3 + 0];
        }
        std::fwrite(line.data(), 1, line.size(), file);
    }
    return std::fclose(file) == 0;
}

// Reads the binary PPMs this tool writes (maximum value 255, no comments).
bool ReadPpm(const char* path, std::vector<uint8_t>& bytes, PixelView& view) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    int width = 0, height = 0, maximum = 0;
    const bool header = std::fscanf(file, "P6 %d %d %d", &width, &height, &maximum) == 3 && maximum == 255 &&
                        width > 0 && height > 0 && std::fgetc(file) != EOF;
    if (!header) {
        std::fclose(file);
        return false;
    }
    const int64_t stride = RowStride(width, SnapshotFormat::Bgr24);
    bytes.assign(static_cast<size_t>(stride * height), 0);
    view = {bytes.data(), width, height, static_cast<int32_t>(stride), SnapshotFormat::Bgr24};
    std::vector<uint8_t> line(static_cast<size_t>(width) * 3);
    bool ok = true;
    for (int32_t y = 0; y < height && ok; ++y) {
        ok = std::fread(line.data(), 1, line.size(), file) == line.size();
        uint8_t* p = view.PictureRow(y);
        for (int32_t x = 0; x < width; ++x) {
            p[x * 3 + 0] = line[x * 3 + 2];
            p[x * 3 + 1] = line[x * 3 + 1];
            p[x * 3 + 2] = line[x * 3 + 0];
        }
    }
    std::fclose(file);
    return ok;
}

bool WriteResult(const char* prefix, const PixelView& view, const PaletteEntry* palette,
                 const std::vector<uint8_t>& indices, int64_t stride) {
    char path[4096];
    std::snprintf(path, sizeof path, "%s.idx", prefix);
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "VQIDX %d %d\n", view.width, view.height);
    for (int i = 0; i < ReducedPaletteSize; ++i) {
        const uint8_t rgb[3] = {palette[i].red, palette[i].green, palette[i].blue};
        std::fwrite(rgb, 1, 3, file);
    }
    for (int32_t y = 0; y < view.height; ++y) {
        std::fwrite(indices.data() + (view.height - 1 - y) * stride, 1, static_cast<size_t>(view.width), file);
    }
    if (std::fclose(file) != 0) return false;

    // The same result expanded to colours, in a picture of the input's layout.
    std::vector<uint8_t> expanded(static_cast<size_t>(view.stride) * view.height);
    PixelView out = view;
    out.bits = expanded.data();
    for (int32_t row = 0; row < view.height; ++row) {
        for (int32_t x = 0; x < view.width; ++x) {
            const PaletteEntry& e = palette[indices[row * stride + x]];
            uint8_t* p = out.MemoryRow(row) + x * 3;
            p[0] = e.blue, p[1] = e.green, p[2] = e.red;
        }
    }
    std::snprintf(path, sizeof path, "%s.ppm", prefix);
    return WritePpm(path, out);
}

int Generate(int argc, char** argv) {
    if (argc != 5) return 2;
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    if (width <= 0 || height <= 0) return 2;
    const ScreenshotPicture picture = MakeScreenshotPicture(width, height);
    return WritePpm(argv[4], picture.view) ? 0 : 1;
}

int Reduce(int argc, char** argv) {
    if (argc < 4) return 2;
    const int repeats = argc > 4 ? std::max(std::atoi(argv[4]), 1) : 5;
    std::vector<uint8_t> bytes;
    PixelView view;
    if (!ReadPpm(argv[2], bytes, view)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    const int64_t stride = IndexRowStride(view.width);
    std::vector<uint8_t> indices(static_cast<size_t>(stride * view.height));
    PaletteEntry palette[ReducedPaletteSize];
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!ReducePixelsTo8Bit(view, palette, indices.data(), stride)) return 1;
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("reduce_ms_min %.3f\nreduce_ms_median %.3f\n", times.front(), times[times.size() / 2]);
    return WriteResult(argv[3], view, palette, indices, stride) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "generate") == 0) return Generate(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "reduce") == 0) return Reduce(argc, argv);
    std::fprintf(stderr, "usage: neuquant_tool generate W H OUT.ppm | reduce IN.ppm OUT_PREFIX [REPEATS]\n");
    return 2;
}
