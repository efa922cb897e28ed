/*
 * Checks the code that validates and plans packed bitmaps: a header, optional masks or colour
 * table, then the pixel rows, in one block of memory. The helpers build such blocks byte by byte,
 * ValidatePackedDib judges them, and the tests compare status and layout with hand-computed
 * numbers. The planning tests call PlanPackedDib before CompletePackedDibPlan, which finishes the
 * plan the first call filled. The last test joins both halves: a block of the planned size must
 * pass the validator.
 */
#include "output/dib_validation.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first, the order of bitmap headers, whatever the byte order of the machine
// running the test.
void PutU16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Lowest byte first: 0x00112233 becomes 33 22 11 00, which a colour table reads as blue, green,
// red and an unused byte.
void PutU32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A header of headerSize bytes (40, 52, 56, 108 or 124); masks go into the header for the
// larger sizes.
Bytes InfoHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression = DibCompression::Rgb,
                 uint32_t colorsUsed = 0, uint32_t headerSize = 40, uint16_t planes = 1,
                 const uint32_t (&masks)[3] = {0, 0, 0}) {
    Bytes b;
    PutU32(b, headerSize);
    PutU32(b, static_cast<uint32_t>(width));
    // The cast keeps the bit pattern of a negative height, so -3 is stored as FD FF FF FF and
    // reads back as a top-down picture.
    PutU32(b, static_cast<uint32_t>(height));
    PutU16(b, planes);
    PutU16(b, bits);
    PutU32(b, compression);
    PutU32(b, 0);  // image size: 0 is allowed for uncompressed rows
    PutU32(b, 0);
    PutU32(b, 0);
    PutU32(b, colorsUsed);
    PutU32(b, 0);
    // A 40-byte header has no room for masks; with compression 3 they follow it as separate bytes,
    // which WithMasks adds. A larger header carries them at offset 40.
    if (headerSize > 40) {
        for (uint32_t m : masks) PutU32(b, m);
    }
    b.resize(headerSize, 0);
    return b;
}

// The 12-byte header stores width and height as unsigned 16-bit values and has no compression or
// colour-count field, so an 8-bit picture needs the full table of 256 three-byte entries.
Bytes CoreHeader(uint16_t width, uint16_t height, uint16_t bits, uint16_t planes = 1) {
    Bytes b;
    PutU32(b, 12);
    PutU16(b, width);
    PutU16(b, height);
    PutU16(b, planes);
    PutU16(b, bits);
    return b;
}

// The zeros serve as colour table and rows, where these tests depend on the size and not on the
// content.
Bytes Append(Bytes b, size_t zeros) {
    b.resize(b.size() + zeros, 0);
    return b;
}

// Must be applied before Append: the masks belong directly behind the 40-byte header, and zeros
// added first would be read in their place.
Bytes WithMasks(Bytes b, uint32_t red, uint32_t green, uint32_t blue) {
    PutU32(b, red);
    PutU32(b, green);
    PutU32(b, blue);
    return b;
}

struct GoodCase {
    const char* label;
    Bytes block;
    int32_t height;
    uint16_t bitCount;
    uint32_t colorCount;
    // Expected as 4 for the info headers even when there is no table, and as 3 for the core
    // header.
    uint32_t entrySize;
    // Header plus masks plus table. Offset 52 arises both from 40 + 12 bytes of masks and from 40
    // + 3 entries of 4 bytes.
    size_t pixelOffset;
    // Row bytes rounded up to a multiple of four: 33 pixels at 1 bit need 5 bytes and take 8.
    size_t stride;
};

TEST(ValidatePackedDib, AcceptsTheFormsProgramsWrite) {
    const GoodCase cases[] = {
        {"24-bit, 3 x 2", Append(InfoHeader(3, 2, 24), 24), 2, 24, 0, 4, 40, 12},
        {"8-bit, full table", Append(InfoHeader(5, 3, 8), 1024 + 24), 3, 8, 256, 4, 40 + 1024, 8},
        {"8-bit, colours used 3", Append(InfoHeader(4, 1, 8, 0, 3), 12 + 4), 1, 8, 3, 4, 52, 4},
        {"1-bit", Append(InfoHeader(33, 2, 1), 8 + 16), 2, 1, 2, 4, 48, 8},
        {"4-bit", Append(InfoHeader(3, 1, 4), 64 + 4), 1, 4, 16, 4, 104, 4},
        {"16-bit plain", Append(InfoHeader(3, 1, 16), 8), 1, 16, 0, 4, 40, 8},
        {"16-bit 5-6-5", Append(WithMasks(InfoHeader(2, 2, 16, 3), 0xF800, 0x07E0, 0x001F), 8), 2, 16, 0, 4, 52, 4},
        {"32-bit bit-fields", Append(WithMasks(InfoHeader(2, 2, 32, 3), 0xFF0000, 0xFF00, 0xFF), 16), 2, 32, 0, 4, 52, 8},
        {"32-bit bit-fields, V5 header", Append(InfoHeader(2, 1, 32, 3, 0, 124, 1, {0xFF0000, 0xFF00, 0xFF}), 8), 1, 32,
         0, 4, 124, 8},
        {"32-bit, V4 header", Append(InfoHeader(1, 1, 32, 0, 0, 108), 4), 1, 32, 0, 4, 108, 4},
        {"24-bit, V3 header", Append(InfoHeader(1, 1, 24, 0, 0, 56), 4), 1, 24, 0, 4, 56, 4},
        {"top-down", Append(InfoHeader(2, -3, 24), 24), -3, 24, 0, 4, 40, 8},
        {"core 24-bit", Append(CoreHeader(2, 2, 24), 16), 2, 24, 0, 3, 12, 8},
        {"core 8-bit", Append(CoreHeader(2, 1, 8), 768 + 4), 1, 8, 256, 3, 12 + 768, 4},
        {"24-bit with optimisation table", Append(InfoHeader(1, 1, 24, 0, 2), 8 + 4), 1, 24, 2, 4, 48, 4},
        {"extra bytes after the rows", Append(InfoHeader(1, 1, 24), 4 + 100), 1, 24, 0, 4, 40, 4},
    };
    for (const GoodCase& c : cases) {
        DibLayout layout;
        const DibStatus status = ValidatePackedDib(c.block.data(), c.block.size(), layout);
        // Comparing names instead of enum values makes a failure readable. The assertion ends the
        // test at the first refused block.
        ASSERT_STREQ("Ok", DibStatusName(status)) << c.label;
        EXPECT_EQ(c.height, layout.height) << c.label;
        EXPECT_EQ(c.bitCount, layout.bitCount) << c.label;
        EXPECT_EQ(c.colorCount, layout.colorCount) << c.label;
        EXPECT_EQ(c.entrySize, layout.colorEntrySize) << c.label;
        EXPECT_EQ(c.pixelOffset, layout.pixelOffset) << c.label;
        EXPECT_EQ(c.stride, layout.stride) << c.label;
        // Not an equality, since the last case has 100 bytes behind its 4-byte row: 40 + 4 = 44 of
        // 144.
        EXPECT_LE(layout.pixelOffset + layout.imageBytes, c.block.size()) << c.label;
    }
}

TEST(ValidatePackedDib, MasksComeFromWhereTheHeaderKeepsThem) {
    DibLayout layout;
    const Bytes after = Append(WithMasks(InfoHeader(1, 1, 16, 3), 0x7C00, 0x03E0, 0x001F), 4);
    ASSERT_EQ(DibStatus::Ok, ValidatePackedDib(after.data(), after.size(), layout));
    EXPECT_EQ(0x7C00u, layout.masks[0]);
    EXPECT_EQ(0x001Fu, layout.masks[2]);
    // Red and blue swap places against the usual order, so masks filled in from defaults instead
    // of read from the header would show.
    const Bytes inside = Append(InfoHeader(1, 1, 32, 3, 0, 108, 1, {0xFF, 0xFF00, 0xFF0000}), 4);
    ASSERT_EQ(DibStatus::Ok, ValidatePackedDib(inside.data(), inside.size(), layout));
    EXPECT_EQ(0xFFu, layout.masks[0]);
    EXPECT_EQ(0xFF0000u, layout.masks[2]);
    EXPECT_EQ(108u, layout.pixelOffset);
}

// Both table kinds store blue first, and DibColorEntry returns 0xRRGGBB. Entry 1 lies at 40 + 4 =
// 44 with the info header, but at 12 + 3 = 15 with the core header.
TEST(ValidatePackedDib, ColourEntriesOfBothTableKinds) {
    Bytes info = InfoHeader(1, 1, 1);
    PutU32(info, 0x00112233);
    PutU32(info, 0x00445566);
    info = Append(info, 4);
    DibLayout layout;
    ASSERT_EQ(DibStatus::Ok, ValidatePackedDib(info.data(), info.size(), layout));
    EXPECT_EQ(0x445566u, DibColorEntry(layout, info.data(), 1));
    Bytes core = CoreHeader(1, 1, 1);
    for (uint8_t v : {0x33, 0x22, 0x11, 0x66, 0x55, 0x44}) core.push_back(v);
    core = Append(core, 4);
    ASSERT_EQ(DibStatus::Ok, ValidatePackedDib(core.data(), core.size(), layout));
    EXPECT_EQ(0x112233u, DibColorEntry(layout, core.data(), 0));
    EXPECT_EQ(0x445566u, DibColorEntry(layout, core.data(), 1));
    EXPECT_EQ(0u, DibColorEntry(layout, core.data(), 2));  // past the table
}

// Pairs a block with the reason expected for refusing it. Some blocks break more than one rule, so
// the statuses also fix the order of those checks.
struct BadCase {
    const char* label;
    Bytes block;
    DibStatus status;
};

TEST(ValidatePackedDib, RejectsHostileBlocks) {
    // The case "24-bit form too large" has 0x40000 x 0x4000 pixels at 1 bit, 512 MB as stored but
    // 12 GB at 24 bits, and is refused as TooLarge although its rows are missing too. Among the
    // masks, 0xF0F000 has a gap between two runs, 0xFFFF00 shares bits with 0xFF00, and 0xF8000
    // reaches bit 19 of a 16-bit pixel. INT32_MIN, refused as a height, has no positive
    // counterpart in 32 bits.
    const BadCase cases[] = {
        {"1 byte", Bytes{40}, DibStatus::TooShort},
        {"2 bytes", Bytes{40, 0}, DibStatus::TooShort},
        {"3 bytes", Bytes{40, 0, 0}, DibStatus::TooShort},
        {"header size only", Bytes{40, 0, 0, 0}, DibStatus::TooShort},
        {"header cut short", Bytes(Bytes{40, 0, 0, 0, 1}), DibStatus::TooShort},
        {"39 bytes of a 40-byte header", Append(Bytes{40, 0, 0, 0}, 35), DibStatus::TooShort},
        {"header size 0", Append(Bytes{0, 0, 0, 0}, 60), DibStatus::BadHeaderSize},
        {"header size 64", Append(InfoHeader(1, 1, 24, 0, 0, 64), 4), DibStatus::BadHeaderSize},
        {"header size huge", Append(Bytes{0xFF, 0xFF, 0xFF, 0x7F}, 60), DibStatus::BadHeaderSize},
        {"planes 0", Append(InfoHeader(1, 1, 24, 0, 0, 40, 0), 4), DibStatus::BadPlanes},
        {"planes 2", Append(InfoHeader(1, 1, 24, 0, 0, 40, 2), 4), DibStatus::BadPlanes},
        {"bit count 0", Append(InfoHeader(1, 1, 0), 4), DibStatus::BadBitCount},
        {"bit count 2", Append(InfoHeader(1, 1, 2), 16 + 4), DibStatus::BadBitCount},
        {"bit count 64", Append(InfoHeader(1, 1, 64), 8), DibStatus::BadBitCount},
        {"core 32-bit", Append(CoreHeader(1, 1, 32), 4), DibStatus::BadBitCount},
        {"RLE8", Append(InfoHeader(1, 1, 8, DibCompression::Rle8), 1024 + 4), DibStatus::BadCompression},
        {"RLE4", Append(InfoHeader(1, 1, 4, DibCompression::Rle4), 64 + 4), DibStatus::BadCompression},
        {"JPEG", Append(InfoHeader(1, 1, 24, 4), 4), DibStatus::BadCompression},
        {"bit-fields at 24 bits", Append(WithMasks(InfoHeader(1, 1, 24, 3), 0xFF0000, 0xFF00, 0xFF), 4),
         DibStatus::BadCompression},
        {"width 0", Append(InfoHeader(0, 1, 24), 4), DibStatus::BadWidth},
        {"width negative", Append(InfoHeader(-4, 1, 24), 16), DibStatus::BadWidth},
        {"core width 0", Append(CoreHeader(0, 1, 24), 4), DibStatus::BadWidth},
        {"height 0", Append(InfoHeader(1, 0, 24), 4), DibStatus::BadHeight},
        {"height INT_MIN", Append(InfoHeader(1, INT32_MIN, 24), 4), DibStatus::BadHeight},
        {"core height 0", Append(CoreHeader(1, 0, 24), 4), DibStatus::BadHeight},
        {"product overflows", Append(InfoHeader(INT32_MAX, INT32_MAX, 32), 16), DibStatus::TooLarge},
        {"top-down product overflows", Append(InfoHeader(0x10000, -0x10000, 32), 16), DibStatus::TooLarge},
        {"24-bit form too large", Append(InfoHeader(0x40000, 0x4000, 1), 8 + 16), DibStatus::TooLarge},
        {"header only, huge colour count", InfoHeader(1, 1, 24, 0, 0xFFFFFFFF), DibStatus::ColorTableOutside},
        {"8-bit, colours beyond 256", Append(InfoHeader(1, 1, 8, 0, 257), 1028 + 4), DibStatus::BadColorCount},
        {"1-bit, colours 3", Append(InfoHeader(1, 1, 1, 0, 3), 12 + 4), DibStatus::BadColorCount},
        {"8-bit, table cut short", Append(InfoHeader(1, 1, 8), 1000), DibStatus::ColorTableOutside},
        {"core 8-bit, table cut short", Append(CoreHeader(1, 1, 8), 767), DibStatus::ColorTableOutside},
        {"masks missing", InfoHeader(1, 1, 32, 3), DibStatus::MasksOutside},
        {"masks cut short", Append(InfoHeader(1, 1, 32, 3), 8), DibStatus::MasksOutside},
        {"mask zero", Append(WithMasks(InfoHeader(1, 1, 32, 3), 0xFF0000, 0, 0xFF), 4), DibStatus::BadMasks},
        {"masks overlap", Append(WithMasks(InfoHeader(1, 1, 32, 3), 0xFFFF00, 0xFF00, 0xFF), 4), DibStatus::BadMasks},
        {"mask not one run", Append(WithMasks(InfoHeader(1, 1, 32, 3), 0xF0F000, 0xF00, 0xF), 4), DibStatus::BadMasks},
        {"16-bit mask too wide", Append(WithMasks(InfoHeader(1, 1, 16, 3), 0xF8000, 0x07E0, 0x1F), 4),
         DibStatus::BadMasks},
        {"rows missing", InfoHeader(1, 1, 24), DibStatus::RowsOutside},
        {"last row short", Append(InfoHeader(3, 2, 24), 23), DibStatus::RowsOutside},
        {"top-down rows missing", Append(InfoHeader(3, -2, 24), 12), DibStatus::RowsOutside},
        {"big picture, tiny block", Append(InfoHeader(10000, 10000, 24), 16), DibStatus::RowsOutside},
        {"core rows missing", Append(CoreHeader(2, 2, 24), 15), DibStatus::RowsOutside},
    };
    for (const BadCase& c : cases) {
        DibLayout layout;
        const DibStatus status = ValidatePackedDib(c.block.data(), c.block.size(), layout);
        EXPECT_STREQ(DibStatusName(c.status), DibStatusName(status)) << c.label;
    }
    DibLayout layout;
    // A null pointer counts as too short, even with a length of 100.
    EXPECT_EQ(DibStatus::TooShort, ValidatePackedDib(nullptr, 100, layout));
}

// The image size is the larger of the reported size and the computed rows; the total adds 40
// header bytes and the table. For 9 pixels at 4 bits the row is 36 bits, padded to 8 bytes: 40 +
// 64 + 8 = 112.
TEST(PackedDibPlan, BitCountTableAndSizes) {
    const struct {
        int32_t width, height;
        uint32_t planes, bits, reported;
        bool ok;
        uint16_t bitCount;
        uint32_t table, image;
        size_t total;
    } cases[] = {
        {3, 2, 1, 24, 0, true, 24, 0, 24, 64},        // reported 0: computed from the rows
        {3, 2, 1, 32, 0, true, 24, 0, 24, 64},        // 32-bit pictures are written as 24-bit
        {3, 2, 1, 24, 24, true, 24, 0, 24, 64},
        {3, 2, 1, 24, 10, true, 24, 0, 24, 64},       // too small a report does not shrink the rows
        {3, 2, 1, 24, 100, true, 24, 0, 100, 140},    // a larger one is kept
        {9, 1, 1, 1, 0, true, 1, 8, 4, 52},
        {9, 1, 1, 4, 0, true, 4, 64, 8, 112},
        {9, 1, 1, 8, 0, true, 8, 1024, 12, 1076},
        {9, 1, 2, 4, 0, true, 8, 1024, 12, 1076},     // planes × bits = 8
        {9, 1, 1, 2, 0, true, 4, 64, 8, 112},         // 2 bits count as 4
        {9, 1, 1, 16, 0, true, 24, 0, 28, 68},
        {0, 1, 1, 24, 0, false, 0, 0, 0, 0},
        {1, 0, 1, 24, 0, false, 0, 0, 0, 0},
        {-1, 1, 1, 24, 0, false, 0, 0, 0, 0},
        {INT32_MAX, INT32_MAX, 1, 24, 0, false, 0, 0, 0, 0},  // would overflow 32 bits
        {30000, 30000, 1, 24, 0, false, 0, 0, 0, 0},          // 2.7 GB
        {1, 1, 0xFFFF, 0xFFFF, 0, true, 24, 0, 4, 44},        // planes × bits in 64 bits
    };
    // The 30000 x 30000 picture needs 90000 * 30000 = 2,700,000,000 bytes, which an unsigned
    // 32-bit value could hold; it is refused all the same, so the limit lies lower.
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height) + " planes " +
                                  std::to_string(c.planes) + " bits " + std::to_string(c.bits) + " reported " +
                                  std::to_string(c.reported);
        PackedDibPlan plan;
        // The second step runs after a successful first one, whose plan it completes; a refusal by
        // either makes the result false.
        const bool ok = PlanPackedDib(c.width, c.height, c.planes, c.bits, plan) &&
                        CompletePackedDibPlan(plan, c.width, c.height, c.reported);
        EXPECT_EQ(c.ok, ok) << label;
        if (!ok || !c.ok) continue;
        EXPECT_EQ(c.bitCount, plan.bitCount) << label;
        EXPECT_EQ(c.table, plan.colorTableBytes) << label;
        EXPECT_EQ(40u + c.table, plan.headerBytes) << label;
        EXPECT_EQ(c.image, plan.imageBytes) << label;
        EXPECT_EQ(c.total, plan.totalBytes) << label;
    }
}

TEST(PackedDibPlan, WhatIsPlannedValidates) {
    PackedDibPlan plan;
    ASSERT_TRUE(PlanPackedDib(7, 5, 1, 24, plan));
    ASSERT_TRUE(CompletePackedDibPlan(plan, 7, 5, 0));
    // InfoHeader supplies the first 40 bytes and zeros the rest: 7 pixels take 21 bytes, padded to
    // 24, and 5 rows give 120, so the block has 160.
    Bytes block = Append(InfoHeader(7, 5, plan.bitCount), plan.totalBytes - 40);
    DibLayout layout;
    ASSERT_EQ(DibStatus::Ok, ValidatePackedDib(block.data(), block.size(), layout));
    // Planner and validator must agree on the 120 bytes, or a picture laid out by the plan could
    // be refused on reading.
    EXPECT_EQ(plan.imageBytes, layout.imageBytes);
}

}  // namespace
