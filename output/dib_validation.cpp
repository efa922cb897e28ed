/*
 * Checks a packed DIB from its header to its last row, and plans the sizes of a new one.
 * ValidatePackedDib works in 64-bit arithmetic and goes through header, dimensions, masks, colour
 * table and rows in that order, each step relying on the bounds proved before it. The layout it
 * fills is meaningful only with Ok, and DibColorEntry depends on it. For output, PlanPackedDib
 * comes first and CompletePackedDibPlan follows once the image size has been reported.
 */
#include "output/dib_validation.h"

#include <climits>

namespace {

// Read byte by byte, low byte first, so the block needs no particular alignment.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }

// The builtins return true on overflow; the negation makes true mean that the result is usable.
bool CheckedMul(uint64_t a, uint64_t b, uint64_t& out) { return !__builtin_mul_overflow(a, b, &out); }
bool CheckedAdd(uint64_t a, uint64_t b, uint64_t& out) { return !__builtin_add_overflow(a, b, &out); }

bool IsKnownHeaderSize(uint32_t size) {
    return size == kCoreHeaderSize || size == kInfoHeaderSize || size == 52 || size == 56 || size == 108 ||
           size == 124;
}

bool IsOneRun(uint32_t mask) {
    // Zero has to leave here, because the shift loop below would never end on it.
    if (mask == 0) return false;
    while ((mask & 1) == 0) mask >>= 1;
    // A run of ones that starts at bit 0 shares no bit with its successor: 0x7E0 is shifted to
    // 0x3F, and 0x3F & 0x40 is 0. A gap shows up, as in 0x5 & 0x6 = 0x4.
    return (mask & (mask + 1)) == 0;
}

bool MasksAreConsistent(const uint32_t (&masks)[3], uint16_t bitCount) {
    // The bits a pixel really has: 0xFFFF at 16 bits, so a mask of 0x10000 is refused.
    const uint64_t pixelBits = bitCount >= 32 ? 0xFFFFFFFFull : ((1ull << bitCount) - 1);
    for (int i = 0; i < 3; ++i) {
        if (!IsOneRun(masks[i]) || (masks[i] & ~pixelBits) != 0) return false;
    }
    return (masks[0] & masks[1]) == 0 && (masks[0] & masks[2]) == 0 && (masks[1] & masks[2]) == 0;
}

// Header fields common to every header size, from a block known to hold the header.
struct HeaderFields {
    // Signed 64-bit fields hold the core header's unsigned 16-bit sizes as well as negative
    // heights, and any height can be negated without overflow.
    int64_t width = 0;
    int64_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = DibCompression::Rgb;
    uint32_t colorsUsed = 0;
};

HeaderFields ReadHeader(const uint8_t* data, uint32_t headerSize) {
    HeaderFields fields;
    // The core header has 16-bit sizes and neither compression nor colour count, so those two keep
    // their defaults, and its height cannot be negative.
    if (headerSize == kCoreHeaderSize) {
        fields.width = ReadU16(data + 4);
        fields.height = ReadU16(data + 6);
        fields.planes = ReadU16(data + 8);
        fields.bitCount = ReadU16(data + 10);
        return fields;
    }
    fields.width = ReadI32(data + 4);
    fields.height = ReadI32(data + 8);
    fields.planes = ReadU16(data + 12);
    fields.bitCount = ReadU16(data + 14);
    fields.compression = ReadU32(data + 16);
    fields.colorsUsed = ReadU32(data + 32);
    return fields;
}

}  // namespace

const char* DibStatusName(DibStatus status) {
    switch (status) {
    case DibStatus::Ok: return "Ok";
    case DibStatus::TooShort: return "TooShort";
    case DibStatus::BadHeaderSize: return "BadHeaderSize";
    case DibStatus::BadPlanes: return "BadPlanes";
    case DibStatus::BadBitCount: return "BadBitCount";
    case DibStatus::BadCompression: return "BadCompression";
    case DibStatus::BadWidth: return "BadWidth";
    case DibStatus::BadHeight: return "BadHeight";
    case DibStatus::TooLarge: return "TooLarge";
    case DibStatus::BadColorCount: return "BadColorCount";
    case DibStatus::MasksOutside: return "MasksOutside";
    case DibStatus::BadMasks: return "BadMasks";
    case DibStatus::ColorTableOutside: return "ColorTableOutside";
    case DibStatus::RowsOutside: return "RowsOutside";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

bool DibRowBytes(uint64_t width, uint64_t bitCount, uint64_t& bytes) {
    uint64_t bits = 0;
    if (!CheckedMul(width, bitCount, bits) || !CheckedAdd(bits, 31, bits)) return false;
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, 151 after the
    // addition, which gives 4 units or 16 bytes.
    bytes = (bits / 32) * 4;
    return true;
}

DibStatus ValidatePackedDib(const uint8_t* data, size_t size, DibLayout& layout) {
    layout = DibLayout();
    // The first four bytes hold the header size and must be there before anything else can be
    // read.
    if (data == nullptr || size < 4) return DibStatus::TooShort;
    const uint32_t headerSize = ReadU32(data);
    if (!IsKnownHeaderSize(headerSize)) return DibStatus::BadHeaderSize;
    if (size < headerSize) return DibStatus::TooShort;

    const HeaderFields fields = ReadHeader(data, headerSize);
    const bool core = headerSize == kCoreHeaderSize;
    if (fields.planes != 1) return DibStatus::BadPlanes;
    switch (fields.bitCount) {
    case 1: case 4: case 8: case 24: break;
    // The old core header has no way to describe 16 or 32-bit pixels.
    case 16: case 32: if (core) return DibStatus::BadBitCount; break;
    default: return DibStatus::BadBitCount;
    }
    const bool bitfields = fields.compression == DibCompression::Bitfields;
    if (fields.compression != DibCompression::Rgb && !(bitfields && (fields.bitCount == 16 || fields.bitCount == 32))) {
        return DibStatus::BadCompression;
    }
    if (fields.width <= 0) return DibStatus::BadWidth;
    // INT32_MIN has no positive 32-bit counterpart, and BitmapFromPackedDib negates a negative
    // height in 32 bits.
    if (fields.height == 0 || fields.height == INT32_MIN) return DibStatus::BadHeight;
    const uint64_t width = static_cast<uint64_t>(fields.width);
    const uint64_t rows = static_cast<uint64_t>(fields.height < 0 ? -fields.height : fields.height);

    uint64_t stride = 0;
    uint64_t imageBytes = 0;
    uint64_t stride24 = 0;
    uint64_t target24 = 0;
    uint64_t pixels = 0;
    // The 24-bit size is limited too, because BitmapFromPackedDib draws into a 24-bit section: a
    // 1-bit picture that is small here grows about 24 times there.
    if (!CheckedMul(width, rows, pixels) || !DibRowBytes(width, fields.bitCount, stride) ||
        !CheckedMul(stride, rows, imageBytes) || !DibRowBytes(width, 24, stride24) ||
        !CheckedMul(stride24, rows, target24) || imageBytes > kMaxDibBytes || target24 > kMaxDibBytes) {
        return DibStatus::TooLarge;
    }

    // Moves past the header and any separate masks to the start of the colour table.
    uint64_t offset = headerSize;
    if (bitfields) {
        const uint8_t* maskBytes = data + headerSize;
        if (headerSize == kInfoHeaderSize) {
            // A 40-byte header keeps its three masks right after it.
            if (size - headerSize < 12) return DibStatus::MasksOutside;
            offset += 12;
        } else {
            // These headers have at least 52 bytes, so the 12 mask bytes lie inside the part
            // already checked and the offset does not move.
            maskBytes = data + kInfoHeaderSize;  // later headers hold them at offset 40
        }
        for (int i = 0; i < 3; ++i) layout.masks[i] = ReadU32(maskBytes + 4 * i);
        if (!MasksAreConsistent(layout.masks, fields.bitCount)) return DibStatus::BadMasks;
    }

    uint64_t colors = fields.colorsUsed;
    if (fields.bitCount <= 8) {
        const uint64_t indexable = 1ull << fields.bitCount;
        if (colors > indexable) return DibStatus::BadColorCount;
        // Zero stands for a full table, so 4 bits per pixel means 16 colours. Above 8 bits a
        // stated count is kept as it is, since such a table still lies in front of the pixels.
        if (colors == 0) colors = indexable;
    }
    const uint32_t entrySize = core ? 3 : 4;
    uint64_t tableBytes = 0;
    uint64_t pixelOffset = 0;
    // With the pixel offset known to be within the block, the subtraction in the row check below
    // cannot wrap around.
    if (!CheckedMul(colors, entrySize, tableBytes) || !CheckedAdd(offset, tableBytes, pixelOffset) ||
        pixelOffset > size) {
        return DibStatus::ColorTableOutside;
    }
    if (imageBytes > size - pixelOffset) return DibStatus::RowsOutside;

    // The layout is filled after the last check, apart from the masks, which were stored when they
    // were read.
    layout.headerSize = headerSize;
    layout.width = static_cast<int32_t>(fields.width);
    layout.height = static_cast<int32_t>(fields.height);
    layout.bitCount = fields.bitCount;
    layout.compression = fields.compression;
    layout.colorCount = static_cast<uint32_t>(colors);
    layout.colorEntrySize = entrySize;
    layout.colorTableOffset = static_cast<size_t>(offset);
    layout.pixelOffset = static_cast<size_t>(pixelOffset);
    layout.stride = static_cast<size_t>(stride);
    layout.imageBytes = static_cast<size_t>(imageBytes);
    return DibStatus::Ok;
}

uint32_t DibColorEntry(const DibLayout& layout, const uint8_t* data, uint32_t index) {
    // A pixel index without a table entry yields black.
    if (index >= layout.colorCount) return 0;
    const uint8_t* entry = data + layout.colorTableOffset + static_cast<size_t>(index) * layout.colorEntrySize;
    // Blue stays in the low byte and the top byte is 0, so NormalizedInfo can copy the value
    // directly into an RGBQUAD.
    return static_cast<uint32_t>(entry[0]) | (static_cast<uint32_t>(entry[1]) << 8) |
           (static_cast<uint32_t>(entry[2]) << 16);
}

bool PlanPackedDib(int32_t width, int32_t height, uint32_t planes, uint32_t bitsPerPixel, PackedDibPlan& plan) {
    plan = PackedDibPlan();
    if (width <= 0 || height <= 0) return false;
    const uint64_t bits = static_cast<uint64_t>(planes) * bitsPerPixel;
    // Planes count towards the depth: 4 planes of 1 bit become a 4-bit DIB. Depths between the
    // steps round up, and 16 or 32 bits become 24.
    plan.bitCount = bits <= 1 ? 1 : bits <= 4 ? 4 : bits > 8 ? 24 : 8;
    // Four bytes for each possible colour: 2, 16 or 256 entries, and no table at 24 bits.
    plan.colorTableBytes = plan.bitCount == 1 ? 8 : plan.bitCount == 4 ? 64 : plan.bitCount == 8 ? 1024 : 0;
    plan.headerBytes = kInfoHeaderSize + plan.colorTableBytes;
    plan.totalBytes = plan.headerBytes;
    return true;
}

bool CompletePackedDibPlan(PackedDibPlan& plan, int32_t width, int32_t height, uint32_t reportedImageBytes) {
    // A successful PlanPackedDib never leaves the bit count at 0, so 0 means there is no plan to
    // complete.
    if (width <= 0 || height <= 0 || plan.bitCount == 0) return false;
    uint64_t stride = 0;
    uint64_t needed = 0;
    uint64_t total = 0;
    if (!DibRowBytes(static_cast<uint64_t>(width), plan.bitCount, stride) ||
        !CheckedMul(stride, static_cast<uint64_t>(height), needed)) {
        return false;
    }
    // The larger size wins: 10 rows of 16 bytes need 160, so a reported 0 gives 160 and a reported
    // 200 gives 200.
    const uint64_t imageBytes = needed > reportedImageBytes ? needed : reportedImageBytes;
    if (!CheckedAdd(plan.headerBytes, imageBytes, total) || total > kMaxDibBytes) return false;
    plan.imageBytes = static_cast<uint32_t>(imageBytes);
    plan.totalBytes = static_cast<size_t>(total);
    return true;
}
