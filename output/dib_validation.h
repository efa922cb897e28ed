// Packed device-independent bitmaps (the clipboard's CF_DIB): checking a block that another
// program put there before any of it is trusted, and the size arithmetic of packing a
// picture into one. Sizes are computed in 64 bits with overflow checks throughout.
#pragma once

#include <cstddef>
#include <cstdint>

namespace DibCompression {
constexpr uint32_t Rgb = 0;
constexpr uint32_t Rle8 = 1;
constexpr uint32_t Rle4 = 2;
constexpr uint32_t Bitfields = 3;
}  // namespace DibCompression

constexpr uint32_t kCoreHeaderSize = 12;  // BITMAPCOREHEADER
constexpr uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER, the size every block we write has

// The largest picture either direction accepts: its 24-bit form must stay below 2 GB, the
// limit of the signed sizes and strides the drawing code works with.
constexpr uint64_t kMaxDibBytes = 0x7FFFFFFF;

// Where a checked block keeps its parts, all offsets from the start of the block.
struct DibLayout {
    uint32_t headerSize = 0;
    int32_t width = 0;                 // > 0
    int32_t height = 0;                // as stored: negative means rows top-down
    uint16_t bitCount = 0;             // 1, 4, 8, 16, 24 or 32
    uint32_t compression = 0;          // Rgb or Bitfields
    uint32_t masks[3] = {0, 0, 0};     // red, green, blue; only with Bitfields
    uint32_t colorCount = 0;           // colour-table entries
    uint32_t colorEntrySize = 4;       // 4, or 3 after a core header
    size_t colorTableOffset = 0;
    size_t pixelOffset = 0;
    size_t stride = 0;                 // bytes per row, a multiple of 4
    size_t imageBytes = 0;             // stride × rows, inside the block
};

enum class DibStatus {
    Ok,
    TooShort,          // shorter than its header (or than the header's size field)
    BadHeaderSize,     // not 12, 40, 52, 56, 108 or 124
    BadPlanes,         // planes other than 1
    BadBitCount,       // not 1, 4, 8, 16, 24 or 32 (core headers: not 1, 4, 8 or 24)
    BadCompression,    // anything but BI_RGB, or BI_BITFIELDS at 16 or 32 bits
    BadWidth,          // not positive
    BadHeight,         // zero or INT_MIN
    TooLarge,          // the picture, or its 24-bit form, passes kMaxDibBytes
    BadColorCount,     // more colours than the bit count can index
    MasksOutside,      // bit-field masks past the end of the block
    BadMasks,          // a mask that is empty, not one run of bits, overlapping, or wider than a pixel
    ColorTableOutside, // colour table past the end of the block
    RowsOutside,       // rows past the end of the block
};

const char* DibStatusName(DibStatus status);

// Checks the block of size bytes and fills layout; anything but Ok leaves layout unusable.
DibStatus ValidatePackedDib(const uint8_t* data, size_t size, DibLayout& layout);

// Colour-table entry index of a checked block as blue | green << 8 | red << 16 (an RGBQUAD
// with its reserved byte 0).
uint32_t DibColorEntry(const DibLayout& layout, const uint8_t* data, uint32_t index);

// Packing a picture for the clipboard: a 40-byte header, the colour table for 8 bits or
// fewer, then the rows.
struct PackedDibPlan {
    uint16_t bitCount = 0;          // planes × bits: at most 1 → 1, 4 → 4, 8 → 8, more → 24
    uint32_t colorTableBytes = 0;   // 8, 64 or 1024 bytes for 1, 4 or 8 bits, else none
    uint32_t imageBytes = 0;        // what the rows need (never less)
    size_t headerBytes = 0;         // header and colour table: the first allocation
    size_t totalBytes = 0;          // header, colour table and rows
};

// Steps before the platform fills in the header, whose colours-used field is 0 (so the table
// has every entry the bit count can index): false for a size that is not positive.
bool PlanPackedDib(int32_t width, int32_t height, uint32_t planes, uint32_t bitsPerPixel, PackedDibPlan& plan);
// After the platform reported its image size (0 = none): the rows get at least what the
// width and bit count need, whatever was reported, so writing them cannot run past the
// block. False when the total passes kMaxDibBytes.
bool CompletePackedDibPlan(PackedDibPlan& plan, int32_t width, int32_t height, uint32_t reportedImageBytes);

// Bytes of one row of width pixels at bitCount bits, padded to 4 bytes; false on overflow.
bool DibRowBytes(uint64_t width, uint64_t bitCount, uint64_t& bytes);
