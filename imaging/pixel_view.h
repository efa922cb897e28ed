// A plain view of a Snapshot's pixel memory, so that the pixel passes (blur, reflection,
// quantisation…) can be written, tested and fuzzed without the window system.
#pragma once

#include <cstddef>
#include <cstdint>

enum class SnapshotFormat : int32_t { Bgra32 = 0, Bgr24 = 1 };

constexpr int BytesPerPixel(SnapshotFormat format) { return format == SnapshotFormat::Bgra32 ? 4 : 3; }

// Row stride of a device-independent bitmap: Bgra32 is width * 4, Bgr24 is width * 3 rounded
// up to a multiple of four. Computed in 64 bits so that a hostile width cannot wrap.
constexpr int64_t RowStride(int64_t width, SnapshotFormat format) {
    return format == SnapshotFormat::Bgra32 ? width * 4 : (width * 3 + 3) / 4 * 4;
}

// Rows are stored bottom-up: memory row 0 is the bottom row of the picture. Picture row y
// (0 = top) lives at memory row height - 1 - y.
struct PixelView {
    uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    SnapshotFormat format = SnapshotFormat::Bgra32;

    bool empty() const { return bits == nullptr || width <= 0 || height <= 0; }
    uint8_t* MemoryRow(int32_t memoryRow) const { return bits + static_cast<ptrdiff_t>(memoryRow) * stride; }
    uint8_t* PictureRow(int32_t y) const { return MemoryRow(height - 1 - y); }
};
