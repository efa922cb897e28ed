// Averaging a larger drawing down over a background.
#include "controls/supersampling.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Always eight digits, so a failed comparison shows the alpha, red, green and blue bytes in fixed
// places.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%08X", value);
    return text;
}

TEST(Supersampling, BlocksAreAveragedOverTheBackground) {
    constexpr uint32_t kRed = 0xFFFF0000;
    constexpr uint32_t kWhite = 0xFFFFFFFF;
    constexpr uint32_t kNone = 0x00000000;
    constexpr uint32_t kHalfWhite = 0x80FFFFFF;
    struct Case {
        const char* name;
        std::vector<uint32_t> block;  // 2 x 2, rows top-down
        uint32_t background;
        uint32_t expected;
    };
    // For one red pixel of four on white, red stays 255 while green and blue keep three quarters
    // of the background: 191.25, which becomes 0xBF. Half coverage of white on black gives 127.5,
    // which becomes 0x80.
    const Case cases[] = {
        {"covered", {kRed, kRed, kRed, kRed}, 0x00123456, 0x00FF0000},
        {"uncovered", {kNone, kNone, kNone, kNone}, 0x00123456, 0x00123456},
        {"transparent colour counts for nothing", {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF}, 0x00000000,
         0x00000000},
        {"half covered, white on black", {kWhite, kNone, kWhite, kNone}, 0x00000000, 0x00808080},
        {"one of four, red on white", {kNone, kNone, kNone, kRed}, 0x00FFFFFF, 0x00FFBFBF},
        {"half alpha everywhere", {kHalfWhite, kHalfWhite, kHalfWhite, kHalfWhite}, 0x00000000, 0x00808080},
        {"the target keeps its alpha byte", {kRed, kRed, kRed, kRed}, 0xAB000000, 0xABFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target goes in holding the background and is overwritten in place with the result.
        uint32_t target = c.background;
        ComposeSupersampled(c.block.data(), 2, &target, 1, 1);
        EXPECT_EQ(Hex(c.expected), Hex(target));
    }
}

TEST(Supersampling, EachTargetPixelReadsItsOwnBlock) {
    // 3 x 2 target, factor 2: the large picture is 6 x 4 and block (x, y) is filled with the
    // opaque grey 10 * (y * 3 + x + 1).
    constexpr int kWidth = 3;
    constexpr int kHeight = 2;
    std::vector<uint32_t> large(kWidth * 2 * kHeight * 2);
    for (int y = 0; y < kHeight * 2; ++y) {
        for (int x = 0; x < kWidth * 2; ++x) {
            // Integer division gives the pixels of one block the same grey: x = 5, y = 3 lies in
            // block (2, 1) and gets 10 * (3 + 2 + 1) = 60.
            const uint32_t grey = 10u * static_cast<uint32_t>((y / 2) * kWidth + x / 2 + 1);
            large[static_cast<size_t>(y * kWidth * 2 + x)] = 0xFF000000u | grey << 16 | grey << 8 | grey;
        }
    }
    std::vector<uint32_t> target(kWidth * kHeight, 0);
    ComposeSupersampled(large.data(), 2, target.data(), kWidth, kHeight);
    // Neighbouring blocks differ by 10, so reading from a wrong block or row shows up: pixel 4
    // must be 50, or 00323232.
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const uint32_t grey = 10u * static_cast<uint32_t>(i + 1);
        EXPECT_EQ(Hex(grey << 16 | grey << 8 | grey), Hex(target[static_cast<size_t>(i)])) << "pixel " << i;
    }
}

// Each call has one argument that leaves nothing to do: no source, a factor of 0, a width of 0.
// The target must keep its value through all three.
TEST(Supersampling, NothingHappensWithoutPixels) {
    uint32_t target = 0x00123456;
    const uint32_t block = 0xFFFFFFFF;
    ComposeSupersampled(nullptr, 2, &target, 1, 1);
    ComposeSupersampled(&block, 0, &target, 1, 1);
    ComposeSupersampled(&block, 1, &target, 0, 1);
    EXPECT_EQ(0x00123456u, target);
}

}  // namespace
