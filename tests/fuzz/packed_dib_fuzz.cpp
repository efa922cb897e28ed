// Clipboard bitmaps come from any program: check arbitrary blocks, and for every block that
// passes, read each colour-table entry and every byte of every row through the layout, so
// that the sanitizers see any read past the block. The first bytes also drive the packing
// arithmetic.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "output/dib_validation.h"

namespace {

void CheckLayout(const uint8_t* data, size_t size, const DibLayout& layout) {
    if (layout.pixelOffset > size || layout.imageBytes > size - layout.pixelOffset) std::abort();
    if (layout.width <= 0 || layout.height == 0 || layout.stride % 4 != 0) std::abort();
    const uint64_t rows = layout.height < 0 ? -static_cast<int64_t>(layout.height) : layout.height;
    if (layout.stride * rows != layout.imageBytes) std::abort();
    if (static_cast<uint64_t>(layout.width) * layout.bitCount > layout.stride * 8ull) std::abort();
    if (layout.bitCount <= 8 && layout.colorCount > (1u << layout.bitCount)) std::abort();
    uint32_t sum = 0;
    for (uint32_t i = 0; i < layout.colorCount; ++i) sum += DibColorEntry(layout, data, i);
    // Copies through a buffer of exactly the block's size, so reading past it is caught even
    // where the fuzzer's own buffer is larger.
    std::vector<uint8_t> copy(data, data + size);
    const uint8_t* pixels = copy.data() + layout.pixelOffset;
    for (size_t i = 0; i < layout.imageBytes; ++i) sum += pixels[i];
    volatile uint32_t sink = sum;
    (void)sink;
}

void CheckPacking(const uint8_t* data, size_t size) {
    if (size < 14) return;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bits;
    uint32_t reported;
    std::memcpy(&width, data, 4);
    std::memcpy(&height, data + 4, 4);
    std::memcpy(&planes, data + 8, 2);
    std::memcpy(&bits, data + 10, 2);
    reported = static_cast<uint32_t>(data[12]) << (data[13] % 32);
    PackedDibPlan plan;
    if (!PlanPackedDib(width, height, planes, bits, plan)) return;
    if (plan.headerBytes != kInfoHeaderSize + plan.colorTableBytes) std::abort();
    if (!CompletePackedDibPlan(plan, width, height, reported)) return;
    uint64_t rowBytes = 0;
    if (!DibRowBytes(static_cast<uint64_t>(width), plan.bitCount, rowBytes)) std::abort();
    if (plan.imageBytes < rowBytes * static_cast<uint64_t>(height)) std::abort();
    if (plan.totalBytes != plan.headerBytes + plan.imageBytes || plan.totalBytes > kMaxDibBytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> block(data, data + size);  // exactly size bytes
    DibLayout layout;
    if (ValidatePackedDib(block.data(), block.size(), layout) == DibStatus::Ok) {
        CheckLayout(block.data(), block.size(), layout);
    }
    CheckPacking(data, size);
    return 0;
}
