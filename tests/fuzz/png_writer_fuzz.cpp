// The PNG writer with any small picture: any layout, size, row order, stride, palette and
// thread count. It must stay inside the picture's memory, and whatever it writes must read back
// (through zlib's inflate and the PNG filters) to exactly the pixels it was given; a palette
// index beyond the palette must be refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "output/png_writer.h"
#include "tests/output/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    const PngPixelLayout layout = static_cast<PngPixelLayout>(data[0] % 3);
    const bool bottomUp = (data[0] & 0x4) != 0;
    const int32_t workers = 1 + (data[0] >> 3 & 7);
    const int32_t width = 1 + data[1] % 97 + (data[5] & 1 ? data[1] * 8 : 0);
    const int32_t height = 1 + data[2] % 61;
    const int32_t padding = data[3] % 9;
    const int32_t paletteSize = 1 + data[4];
    data += 6;
    size -= 6;

    const int channels = layout == PngPixelLayout::Bgr24 ? 3 : layout == PngPixelLayout::Bgra32 ? 4 : 1;
    const int64_t stride = static_cast<int64_t>(width) * channels + padding;
    // Exactly the picture's bytes, so that the sanitizer sees any read beyond them.
    std::vector<uint8_t> memory(static_cast<size_t>(stride * height));
    for (size_t i = 0; i < memory.size(); ++i) memory[i] = size ? data[i % size] : static_cast<uint8_t>(i);
    std::vector<PaletteEntry> palette(static_cast<size_t>(paletteSize));
    for (int32_t i = 0; i < paletteSize; ++i) {
        palette[i].blue = static_cast<uint8_t>(i * 3);
        palette[i].green = static_cast<uint8_t>(i * 5);
        palette[i].red = static_cast<uint8_t>(i * 7);
    }
    PngImage image;
    image.bits = memory.data();
    image.width = width;
    image.height = height;
    image.stride = stride;
    image.bottomUp = bottomUp;
    image.layout = layout;
    image.palette = palette.data();
    image.paletteSize = paletteSize;

    bool indexBeyond = false;
    std::vector<uint8_t> expected;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = memory.data() + (bottomUp ? height - 1 - y : y) * stride;
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + x * channels;
            if (channels == 1) {
                indexBeyond = indexBeyond || p[0] >= paletteSize;
                expected.push_back(p[0]);
            } else {
                expected.insert(expected.end(), {p[2], p[1], p[0]});
                if (channels == 4) expected.push_back(p[3]);
            }
        }
    }

    PngBuffer buffer;
    PngWriteOptions options;
    options.workers = workers;
    const PngStatus status = EncodePng(image, buffer, options);
    if (indexBeyond) {
        if (status != PngStatus::BadImage || buffer.size() != 0) std::abort();
        return 0;
    }
    if (status != PngStatus::Ok) std::abort();
    const DecodedPng decoded = DecodePng(buffer.data(), buffer.size());
    if (!decoded.ok || decoded.width != width || decoded.height != height || decoded.pixels != expected) std::abort();
    if (channels == 1) {
        for (int32_t i = 0; i < paletteSize; ++i) {
            if (decoded.palette[i * 3] != palette[i].red || decoded.palette[i * 3 + 1] != palette[i].green ||
                decoded.palette[i * 3 + 2] != palette[i].blue) {
                std::abort();
            }
        }
    }
    return 0;
}
