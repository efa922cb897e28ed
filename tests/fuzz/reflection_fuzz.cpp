// The reflection pass with any small picture and any settings, including strides with spare
// bytes: it must stay inside both views and keep its promises: the picture on top unchanged,
// nothing above 100 percent, and the farthest mirrored row pure background.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imaging/reflection.h"

namespace {

// Reads four bytes in the machine's own order and moves past them. With fewer than four left it
// returns 0 and consumes nothing, so short inputs still give a full set of settings and the
// leftover bytes go on to the pixel pattern.
int32_t Take(const uint8_t*& data, size_t& size) {
    int32_t value = 0;
    if (size >= 4) {
        std::memcpy(&value, data, 4);
        data += 4;
        size -= 4;
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t choices = data[0];
    const SnapshotFormat format = choices & 1 ? SnapshotFormat::Bgr24 : SnapshotFormat::Bgra32;
    // The shift binds before the mask, so bits 1 to 3 give 0 to 7. Bit 0 has already picked the
    // format, and bit 4 narrows the opacity below.
    const int32_t spare = choices >> 1 & 7;  // bytes beyond the row in the source's stride
    const int32_t width = 1 + data[1] % 23;
    data += 2;
    size -= 2;
    // The remainder is taken before abs, so abs sees -30 to 30 and cannot overflow on the lowest
    // int32_t value. Height is 1 to 31.
    const int32_t height = 1 + std::abs(Take(data, size) % 31);
    ReflectionParams params;
    params.refl = Take(data, size) % 61;
    params.ReflOffset = Take(data, size) % 9;
    params.ReflOpacity = Take(data, size);
    params.BgColor = static_cast<uint32_t>(Take(data, size));
    if (choices & 0x10) params.ReflOpacity %= 150;  // mostly the settings' range

    PixelView source;
    source.width = width;
    source.height = height;
    source.format = format;
    source.stride = static_cast<int32_t>(RowStride(width, format)) + spare;
    std::vector<uint8_t> sourceBytes(static_cast<size_t>(source.stride) * height);
    // The input's remaining bytes repeat over the picture. With none left the index serves as the
    // pattern, which also avoids a remainder by zero.
    for (size_t i = 0; i < sourceBytes.size(); ++i) sourceBytes[i] = size ? data[i % size] : static_cast<uint8_t>(i);
    source.bits = sourceBytes.data();

    int32_t targetHeight = 0;
    if (!ReflectedHeight(height, params, targetHeight)) {
        // With heights this small, the one accepted reason for a refusal is a reflection of less
        // than one row.
        if (params.refl >= 1) std::abort();
        return 0;
    }
    PixelView target = source;
    target.height = targetHeight;
    target.stride = static_cast<int32_t>(RowStride(width, format));
    std::vector<uint8_t> targetBytes(static_cast<size_t>(target.stride) * targetHeight, 0xA5);
    target.bits = targetBytes.data();
    if (!ReflectPixels(source, target, params)) std::abort();

    const size_t rowBytes = static_cast<size_t>(width) * BytesPerPixel(format);
    for (int32_t y = 0; y < height; ++y) {
        if (std::memcmp(target.PictureRow(y), source.PictureRow(y), rowBytes) != 0) std::abort();
    }
    const int32_t gap = params.ReflOffset > 0 ? params.ReflOffset : 0;
    const int32_t n = params.refl < height ? params.refl : height;
    // With height 5, gap 2 and n 3, target row 9 is the farthest one and must mirror source row 2.
    const uint8_t* farthest = target.PictureRow(height + gap + n - 1);
    const uint8_t* mirrored = source.PictureRow(height - n);
    for (int32_t x = 0; x < width; ++x) {
        const uint8_t* p = farthest + x * BytesPerPixel(format);
        if (format == SnapshotFormat::Bgra32) {
            // At the far end the colour bytes still equal the source's; only alpha has dropped to
            // 0.
            if (p[3] != 0 || std::memcmp(p, mirrored + x * 4, 3) != 0) std::abort();
        } else if (p[0] != (params.BgColor >> 16 & 0xFF) || p[1] != (params.BgColor >> 8 & 0xFF) ||
                   p[2] != (params.BgColor & 0xFF)) {
            std::abort();
        }
    }
    // No mirrored pixel is more opaque than its source pixel.
    if (format == SnapshotFormat::Bgra32) {
        for (int32_t k = 0; k < n; ++k) {
            for (int32_t x = 0; x < width; ++x) {
                if (target.PictureRow(height + gap + k)[x * 4 + 3] > source.PictureRow(height - 1 - k)[x * 4 + 3])
                    std::abort();
            }
        }
    }
    return 0;
}
