// Our own PNG encoder: 24-bit RGB, 32-bit RGBA with straight alpha and 8-bit palette pictures
// straight from the pixel memory the effect chain and the 8-bit reduction leave (blue-green-red
// byte order, rows bottom-up or top-down, padded rows). Rows are filtered while they are
// converted, deflated with zlib in a fixed number of strips (cut by the work they hold) on a
// few threads, and the strips are joined into one zlib stream: the bytes written depend on the
// picture alone, never on the processor count.
// No window system here: the bytes go to an output the caller supplies.
#pragma once

#include <cstddef>
#include <cstdint>

#include "output/neuquant.h"

enum class PngPixelLayout : int32_t {
    Bgr24,     // 3 bytes per pixel, blue, green, red: written as colour type 2 (RGB)
    Bgra32,    // 4 bytes per pixel, blue, green, red, straight alpha: colour type 6 (RGBA)
    Indexed8,  // 1 palette index per pixel: colour type 3 with the palette as PLTE
};

struct PngImage {
    const uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int64_t stride = 0;     // bytes from one memory row to the next, at least the row's pixels
    bool bottomUp = true;   // memory row 0 is the bottom row, as in a device-independent bitmap
    PngPixelLayout layout = PngPixelLayout::Bgr24;
    const PaletteEntry* palette = nullptr;  // Indexed8: paletteSize entries; reserved is ignored
    int32_t paletteSize = 0;                // 1 to 256; every index must be below it
};

// Where the file's bytes go, in order. A false return stops the encoder at once.
struct PngOutput {
    void* context = nullptr;
    bool (*write)(void* context, const uint8_t* bytes, size_t size) = nullptr;
};

enum class PngStatus : int32_t {
    Ok,
    BadImage,         // no pixels, a size PNG cannot hold, a short stride, a palette index too large
    OutOfMemory,      // a buffer or zlib's state could not be had
    CompressionFailed,
    WriteFailed,      // the output refused bytes
};

// The picture is always cut into this many strips (fewer only when it has fewer rows, or is
// so small that a strip would hold less than kPngMinStripBytes of rows on average); the count
// and the cuts depend on the picture alone.
constexpr int32_t kPngStripCount = 8;
constexpr int64_t kPngMinStripBytes = 64 * 1024;
// zlib level: level 2 with the Up filter keeps most of what the higher levels gain on screen
// pictures at a fraction of their time.
constexpr int32_t kPngCompressionLevel = 2;

struct PngWriteOptions {
    // Threads that compress strips, the caller included: 1 to kPngStripCount, 0 for one per
    // processor up to the strip count. The bytes are the same for every value.
    int32_t workers = 0;
    // Test seams. A thread that cannot be started costs only speed (its strips are done by the
    // threads that run); threadStarts < 0 lets every start succeed, n >= 0 fails all after the
    // first n. allocationBudget > 0 makes allocations fail once that many bytes were asked for.
    int32_t threadStarts = -1;
    int64_t allocationBudget = 0;
};

// Encodes image into output. Nothing is written for a picture that fails the checks; after a
// later failure part of the file may have gone out, so callers write into a file of their own
// that they drop unless the result is Ok.
PngStatus WritePng(const PngImage& image, const PngOutput& output, const PngWriteOptions& options = {});

// Where the strips of image start (picture rows, top-down, the first at 0), cut so that each
// gets about the same work for deflate: a band of photo or noise gets fewer rows than a flat
// one. Returns their count; 0 for a picture WritePng refuses.
int32_t PlanPngStrips(const PngImage& image, int32_t (&firstRows)[kPngStripCount]);

// A growing block of memory as an output, for encoding into memory (the clipboard, tests).
class PngBuffer {
public:
    PngBuffer() = default;
    PngBuffer(const PngBuffer&) = delete;
    PngBuffer& operator=(const PngBuffer&) = delete;
    ~PngBuffer();

    PngOutput Output();
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    void Clear() { size_ = 0; }

private:
    static bool Append(void* context, const uint8_t* bytes, size_t size);
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

inline PngStatus EncodePng(const PngImage& image, PngBuffer& buffer, const PngWriteOptions& options = {}) {
    buffer.Clear();
    return WritePng(image, buffer.Output(), options);
}

// The row bytes of the written picture (3, 4 or 1 per pixel), without the filter byte.
constexpr int64_t PngRowBytes(int64_t width, PngPixelLayout layout) {
    return width * (layout == PngPixelLayout::Bgr24 ? 3 : layout == PngPixelLayout::Bgra32 ? 4 : 1);
}
