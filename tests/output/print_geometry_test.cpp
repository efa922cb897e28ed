/*
 * Checks the arithmetic that puts a picture on a printed page, using plain numbers and no printer.
 * SizeOnPaper turns screen pixels into printer pixels through the two resolutions, PrintableAreaOf
 * takes the margins off the page, and PlacePictureOnPage gives the final position and size,
 * shrinking what does not fit. Paper sizes are in millimetres and margins in hundredths of one;
 * results are whole printer pixels with the fraction cut off. The tables hold ordinary pages, then
 * the limits: missing resolutions, no room, and sizes beyond 32 bits.
 */
#include "output/print_geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

// Found by GoogleTest for its failure messages.
std::ostream& operator<<(std::ostream& out, const PicturePlacement& p) {
    return out << "(" << p.x << ", " << p.y << ") " << p.width << " x " << p.height;
}
// Without such an operator GoogleTest would print a failed comparison as raw bytes.
std::ostream& operator<<(std::ostream& out, const PrintableArea& a) {
    return out << "(" << a.left << ", " << a.top << ") " << a.width << " x " << a.height;
}
namespace {

// A4 as a 600-dpi printer reports it, both ways round.
constexpr PrinterPage kA4Portrait600{4960, 7016, 210, 297, 600, 600};
// Turning the paper swaps the pixels and the millimetres together; swapping one pair alone would
// give wrong margins.
constexpr PrinterPage kA4Landscape600{7016, 4960, 297, 210, 600, 600};
constexpr PrinterPage kA4Portrait300{2480, 3508, 210, 297, 300, 300};
constexpr PrinterPage kA4Landscape300{3508, 2480, 297, 210, 300, 300};
// In the order left, top, right, bottom.
constexpr PrintMargins kTenMillimetres{1000, 1000, 1000, 1000};

// Each side is pixels * printer dpi / screen dpi, cut to a whole number. For 960 pixels that is
// 960 * 600 / 96 = 6000; for 95 it is 593.75, which gives 593.
TEST(PrintGeometry, SizeOnPaperKeepsTheSizeOnScreen) {
    const struct {
        int32_t width, height, screenDpiX, screenDpiY;
        PrinterPage page;
        int32_t paperWidth, paperHeight;
    } cases[] = {
        {960, 480, 96, 96, kA4Portrait600, 6000, 3000},
        {960, 480, 96, 96, kA4Portrait300, 3000, 1500},
        {1600, 1200, 96, 96, kA4Landscape300, 5000, 3750},
        {97, 95, 96, 96, kA4Portrait600, 606, 593},         // truncated, not rounded
        {96, 120, 96, 120, {4960, 3508, 210, 297, 600, 300}, 600, 300},  // each axis its own resolution
        {1, 1, 96, 96, kA4Portrait600, 6, 6},
    };
    for (const auto& c : cases) {
        PictureSize size;
        ASSERT_TRUE(SizeOnPaper(c.width, c.height, c.screenDpiX, c.screenDpiY, c.page, size)) << c.width << " x " << c.height;
        EXPECT_EQ(c.paperWidth, size.width) << c.width << " x " << c.height << " at " << c.page.dpiX;
        EXPECT_EQ(c.paperHeight, size.height) << c.width << " x " << c.height << " at " << c.page.dpiY;
    }
}

TEST(PrintGeometry, SizeOnPaperNeedsResolutions) {
    // Starts at 1 x 1 so that the last check can tell a size reset to zero from one left
    // untouched.
    PictureSize size{1, 1};
    EXPECT_FALSE(SizeOnPaper(960, 480, 0, 96, kA4Portrait600, size));
    EXPECT_FALSE(SizeOnPaper(960, 480, 96, -96, kA4Portrait600, size));
    EXPECT_FALSE(SizeOnPaper(960, 480, 96, 96, {4960, 7016, 210, 297, 0, 600}, size));
    EXPECT_EQ(0, size.width);
}

// A margin becomes page pixels * margin / (millimetres * 100), cut off. Ten millimetres across A4
// at 600 dpi is 4960 * 1000 / 21000 = 236, and the width left is 4960 - 2 * 236 = 4488. Each
// margin is cut off by itself before it is subtracted.
TEST(PrintGeometry, PrintableAreaInsideTheMargins) {
    const struct {
        const char* name;
        PrinterPage page;
        PrintMargins margins;
        PrintableArea area;
    } cases[] = {
        {"A4 portrait, 10 mm", kA4Portrait600, kTenMillimetres, {236, 236, 4488, 6544}},
        {"A4 landscape, 10 mm", kA4Landscape600, kTenMillimetres, {236, 236, 6544, 4488}},
        {"A4 at 300 dpi", kA4Portrait300, kTenMillimetres, {118, 118, 2244, 3272}},
        {"no margins", kA4Portrait600, {0, 0, 0, 0}, {0, 0, 4960, 7016}},
        {"each margin its own", kA4Portrait600, {2500, 500, 0, 2000}, {590, 118, 4370, 6426}},
        {"negative margins count as none", kA4Portrait600, {-500, -1, 1000, 1000}, {0, 0, 4724, 6780}},
    };
    for (const auto& c : cases) {
        PrintableArea area;
        ASSERT_TRUE(PrintableAreaOf(c.page, c.margins, area)) << c.name;
        EXPECT_EQ(c.area, area) << c.name;
    }
}

// The area needs at least one pixel each way. Margins of 10500 on both sides make 2480 + 2480 =
// 4960 pixels, the full width, and zero left over is refused just like a negative rest. The
// largest margins check that the products and sums do not wrap round into a usable area.
TEST(PrintGeometry, NoAreaWithoutAPageOrRoom) {
    const struct {
        const char* name;
        PrinterPage page;
        PrintMargins margins;
    } cases[] = {
        {"margins wider than the paper", kA4Portrait600, {15000, 1000, 6100, 1000}},
        {"margins exactly the paper", kA4Portrait600, {10500, 1000, 10500, 1000}},
        {"margins taller than the paper", kA4Portrait600, {1000, 20000, 1000, 9800}},
        {"largest margins", kA4Portrait600, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}},
        {"no size in millimetres", {4960, 7016, 0, 297, 600, 600}, kTenMillimetres},
        {"no pixels", {0, 7016, 210, 297, 600, 600}, kTenMillimetres},
    };
    for (const auto& c : cases) {
        PrintableArea area;
        EXPECT_FALSE(PrintableAreaOf(c.page, c.margins, area)) << c.name << ": " << area;
    }
}

// The picture is first shrunk to the area's width, then to its height, keeping its proportions.
// Horizontally it starts at half the width left free in the area, or at the left margin if that is
// larger; vertically it starts at the top margin. For the tall case, 1250 x 7500 becomes 1090 x
// 6544, and x is (4488 - 1090) / 2 = 1699.
TEST(PrintGeometry, PlacementOnThePage) {
    const struct {
        const char* name;
        int32_t width, height;
        PrinterPage page;
        PrintMargins margins;
        PicturePlacement placement;
        // Last and with a default, so that only the row with different resolutions per axis has to
        // give it.
        int32_t screenDpiY = 96;
    } cases[] = {
        // 6000 x 3000 is wider than the area: shrunk to its width, at the margins.
        {"wide, portrait", 960, 480, kA4Portrait600, kTenMillimetres, {236, 236, 4488, 2244}},
        // Narrow: half the free width from the paper's edge (1306), not from the margin (1542).
        {"narrow, portrait", 300, 900, kA4Portrait600, kTenMillimetres, {1306, 236, 1875, 5625}},
        // Too tall after the width rule: shrunk to the area's height.
        {"tall, portrait", 200, 1200, kA4Portrait600, kTenMillimetres, {1699, 236, 1090, 6544}},
        {"small, portrait", 96, 96, kA4Portrait600, kTenMillimetres, {1944, 236, 600, 600}},
        // Both rules in turn: 10000 x 7500 to 6544 x 4908, then to 5984 x 4488.
        {"screen, landscape", 1600, 1200, kA4Landscape600, kTenMillimetres, {280, 236, 5984, 4488}},
        {"fits, landscape", 960, 480, kA4Landscape600, kTenMillimetres, {272, 236, 6000, 3000}},
        {"screen, portrait, 300 dpi", 1600, 1200, kA4Portrait300, kTenMillimetres, {118, 118, 2244, 1683}},
        {"screen, landscape, 300 dpi", 1600, 1200, kA4Landscape300, kTenMillimetres, {140, 118, 2992, 2244}},
        {"other margins", 960, 480, kA4Portrait600, {2500, 500, 0, 0}, {590, 118, 4370, 2185}},
        // Half the free width would be 272: never nearer the edge than the left margin.
        {"wide left margin", 480, 480, kA4Portrait600, {5000, 1000, 1000, 1000}, {1180, 236, 3000, 3000}},
        {"one resolution per axis", 96, 120, {4960, 3508, 210, 297, 600, 300}, kTenMillimetres, {1944, 118, 600, 300}, 120},
        {"huge picture", 100000, 50000, kA4Portrait600, kTenMillimetres, {236, 236, 4488, 2244}},
        {"negative margins", 960, 480, kA4Portrait600, {-500, -1, 1000, 1000}, {0, 0, 4724, 2362}},
    };
    for (const auto& c : cases) {
        PicturePlacement placement;
        ASSERT_TRUE(PlacePictureOnPage(c.width, c.height, 96, c.screenDpiY, c.page, c.margins, placement))
            << c.name;
        EXPECT_EQ(c.placement, placement) << c.name;
    }
}

TEST(PrintGeometry, HugeSizesOnPaperStayInProportion) {
    // 600 times INT32_MAX printer pixels wide: divided down, still twice as wide as high.
    PictureSize size;
    ASSERT_TRUE(SizeOnPaper(INT32_MAX, INT32_MAX / 2, 1, 1, kA4Portrait600, size));
    // The exact width does not fit into 32 bits, so the result has to stay large as well as in
    // proportion; a wrapped or tiny value would fail here.
    EXPECT_GT(size.width, INT32_MAX / 2) << size.width;
    EXPECT_EQ(size.width / 2, size.height) << size.width << " x " << size.height;
    PicturePlacement placement;
    ASSERT_TRUE(PlacePictureOnPage(INT32_MAX, INT32_MAX / 2, 1, 1, kA4Portrait600, kTenMillimetres, placement));
    // INT32_MAX is odd, so INT32_MAX / 2 is slightly less than half of it. The height comes to
    // just under 2244 and is cut off to 2243.
    EXPECT_EQ((PicturePlacement{236, 236, 4488, 2243}), placement);
}

TEST(PrintGeometry, NothingToPlace) {
    const struct {
        const char* name;
        int32_t width, height, screenDpi;
        PrinterPage page;
        PrintMargins margins;
    } cases[] = {
        {"empty picture", 0, 480, 96, kA4Portrait600, kTenMillimetres},
        {"negative picture", 960, -1, 96, kA4Portrait600, kTenMillimetres},
        {"no screen resolution", 960, 480, 0, kA4Portrait600, kTenMillimetres},
        {"no room", 960, 480, 96, kA4Portrait600, {11000, 1000, 11000, 1000}},
        {"no page", 960, 480, 96, {}, kTenMillimetres},
    };
    for (const auto& c : cases) {
        // Filled with non-zero values beforehand, so the comparison below proves that a refused
        // call clears the placement.
        PicturePlacement placement{1, 2, 3, 4};
        EXPECT_FALSE(PlacePictureOnPage(c.width, c.height, c.screenDpi, c.screenDpi, c.page, c.margins, placement)) << c.name;
        EXPECT_EQ(PicturePlacement(), placement) << c.name;
    }
}

}  // namespace
