// Our PNG writer against an independent reader (zlib's inflate and the five PNG filters, see
// png_decoder.h) and, natively, against ImageMagick and pngcheck: every picture must come back
// exactly, alpha and palette included, and the bytes must not depend on the number of threads.
#include "output/png_writer.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "output/png_decoder.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

const char* LayoutName(PngPixelLayout layout) {
    switch (layout) {
        case PngPixelLayout::Bgr24: return "Bgr24";
        case PngPixelLayout::Bgra32: return "Bgra32";
        case PngPixelLayout::Indexed8: return "Indexed8";
    }
    return "?";
}

int ChannelsOf(PngPixelLayout layout) {
    return layout == PngPixelLayout::Bgr24 ? 3 : layout == PngPixelLayout::Bgra32 ? 4 : 1;
}

struct Random {
    uint32_t state;
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    uint32_t Below(uint32_t limit) { return Next() % limit; }
};

// A picture in memory as the effect chain or the 8-bit reduction leaves it, and what the file
// must hold: the rows top-down in the file's byte order (RGB, RGBA or indices).
struct TestPicture {
    std::vector<uint8_t> memory;
    std::vector<PaletteEntry> palette;
    std::vector<uint8_t> expected;
    PngImage image;
};

// Content a screen has: flat areas, gradients, noise and repeated text-like tiles, with the
// alpha of shapes (0 outside, 255 inside, soft edges).
uint8_t Sample(Random& random, int32_t x, int32_t y, int channel, uint32_t kind) {
    switch ((kind + static_cast<uint32_t>(x / 61) + static_cast<uint32_t>(y / 47)) % 4) {
        case 0: return static_cast<uint8_t>(40 * channel + 17);                  // flat
        case 1: return static_cast<uint8_t>(x * (channel + 1) + y * 3);          // gradient
        case 2: return static_cast<uint8_t>(random.Next() >> 24);                // noise
        default: return static_cast<uint8_t>(((x % 7) * (y % 5) * 37 + channel * 71) & 0xFF);  // tiles
    }
}

TestPicture MakePicture(int32_t width, int32_t height, PngPixelLayout layout, bool bottomUp, int32_t padding,
                        uint32_t seed, int32_t paletteSize = 256) {
    TestPicture picture;
    Random random{seed * 2654435761u + 1};
    const int channels = ChannelsOf(layout);
    const int64_t rowBytes = static_cast<int64_t>(width) * channels;
    // Device-independent bitmaps pad 24-bit and 8-bit rows to four bytes; add spare bytes on top.
    const int64_t stride = (layout == PngPixelLayout::Bgra32 ? rowBytes : (rowBytes + 3) / 4 * 4) + padding;
    picture.memory.assign(static_cast<size_t>(stride * height), 0xEE);
    picture.expected.resize(static_cast<size_t>(rowBytes * height));
    if (layout == PngPixelLayout::Indexed8) {
        picture.palette.resize(static_cast<size_t>(paletteSize));
        for (int32_t i = 0; i < paletteSize; ++i) {
            picture.palette[i].blue = static_cast<uint8_t>(random.Next());
            picture.palette[i].green = static_cast<uint8_t>(random.Next());
            picture.palette[i].red = static_cast<uint8_t>(random.Next());
            picture.palette[i].reserved = 0x5A;  // never written
        }
    }
    const uint32_t kind = random.Below(4);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = picture.memory.data() + (bottomUp ? height - 1 - y : y) * stride;
        uint8_t* file = picture.expected.data() + y * rowBytes;
        for (int32_t x = 0; x < width; ++x) {
            if (layout == PngPixelLayout::Indexed8) {
                const uint8_t index = static_cast<uint8_t>(Sample(random, x, y, 0, kind) % paletteSize);
                row[x] = index;
                file[x] = index;
                continue;
            }
            const uint8_t red = Sample(random, x, y, 0, kind);
            const uint8_t green = Sample(random, x, y, 1, kind);
            const uint8_t blue = Sample(random, x, y, 2, kind);
            uint8_t* pixel = row + x * channels;
            pixel[0] = blue;
            pixel[1] = green;
            pixel[2] = red;
            file[x * channels] = red;
            file[x * channels + 1] = green;
            file[x * channels + 2] = blue;
            if (layout == PngPixelLayout::Bgra32) {
                // A round shape: transparent (all four bytes zero) outside, soft at the edge.
                const int64_t dx = 2 * x - width, dy = 2 * y - height;
                const int64_t d = dx * dx + dy * dy, r = static_cast<int64_t>(width) * width;
                const uint8_t alpha = d > r ? 0 : d > r * 9 / 10 ? static_cast<uint8_t>(random.Below(256)) : 255;
                if (alpha == 0) std::memset(pixel, 0, 3), std::memset(file + x * channels, 0, 3);
                pixel[3] = alpha;
                file[x * channels + 3] = alpha;
            }
        }
    }
    picture.image.bits = picture.memory.data();
    picture.image.width = width;
    picture.image.height = height;
    picture.image.stride = stride;
    picture.image.bottomUp = bottomUp;
    picture.image.layout = layout;
    if (layout == PngPixelLayout::Indexed8) {
        picture.image.palette = picture.palette.data();
        picture.image.paletteSize = paletteSize;
    }
    return picture;
}

std::vector<uint8_t> Encode(const PngImage& image, int32_t workers, PngStatus expected = PngStatus::Ok) {
    PngBuffer buffer;
    PngWriteOptions options;
    options.workers = workers;
    const PngStatus status = EncodePng(image, buffer, options);
    EXPECT_EQ(static_cast<int>(expected), static_cast<int>(status)) << "workers " << workers;
    return std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.size());
}

int ExpectedColourType(PngPixelLayout layout) {
    return layout == PngPixelLayout::Bgr24 ? 2 : layout == PngPixelLayout::Bgra32 ? 6 : 3;
}

// The first differing byte, for a failure message that says where.
std::string FirstDifference(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual) {
    if (expected.size() != actual.size()) {
        return "size " + std::to_string(actual.size()) + ", expected " + std::to_string(expected.size());
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i]) {
            return "byte " + std::to_string(i) + " is " + std::to_string(actual[i]) + ", expected " +
                   std::to_string(expected[i]);
        }
    }
    return "";
}

void ExpectDecodesTo(const TestPicture& picture, const std::vector<uint8_t>& file) {
    const DecodedPng decoded = DecodePng(file.data(), file.size());
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(picture.image.width, decoded.width);
    EXPECT_EQ(picture.image.height, decoded.height);
    EXPECT_EQ(ExpectedColourType(picture.image.layout), decoded.colourType);
    EXPECT_EQ("", FirstDifference(picture.expected, decoded.pixels));
    if (picture.image.layout == PngPixelLayout::Indexed8) {
        std::vector<uint8_t> palette;
        for (const PaletteEntry& entry : picture.palette) palette.insert(palette.end(), {entry.red, entry.green, entry.blue});
        EXPECT_EQ("", FirstDifference(palette, decoded.palette)) << "PLTE";
    }
}

#if !defined(_WIN32)
// Native only: ImageMagick and pngcheck read the same file.
class ExternalReaders {
public:
    ExternalReaders() {
        const char* base = std::getenv("VISTREL_TEST_TMP");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/png-writer-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) folder_ = name.data();
    }
    ~ExternalReaders() {
        if (!folder_.empty()) std::system(("rm -rf '" + folder_ + "'").c_str());
    }

    // pngcheck's verdict (empty when it found nothing) and ImageMagick's RGBA pixels.
    void Check(const TestPicture& picture, const std::vector<uint8_t>& file) {
        ASSERT_FALSE(folder_.empty());
        const std::string png = folder_ + "/picture.png", raw = folder_ + "/picture.rgba", log = folder_ + "/log";
        WriteFile(png, file);
        const int check = std::system(("pngcheck -q '" + png + "' >'" + log + "' 2>&1").c_str());
        EXPECT_EQ(0, check) << "pngcheck: " << ReadText(log);
        const int convert = std::system(("/usr/bin/convert '" + png + "' -depth 8 'RGBA:" + raw + "' 2>'" + log + "'").c_str());
        ASSERT_EQ(0, convert) << "ImageMagick: " << ReadText(log);
        EXPECT_EQ("", FirstDifference(AsRgba(picture), ReadBytes(raw))) << "ImageMagick's pixels";
    }

private:
    static std::vector<uint8_t> AsRgba(const TestPicture& picture) {
        const int channels = ChannelsOf(picture.image.layout);
        const size_t pixels = static_cast<size_t>(picture.image.width) * picture.image.height;
        std::vector<uint8_t> rgba(pixels * 4);
        for (size_t i = 0; i < pixels; ++i) {
            const uint8_t* p = picture.expected.data() + i * channels;
            if (channels == 1) {
                const PaletteEntry& entry = picture.palette[p[0]];
                rgba[i * 4] = entry.red, rgba[i * 4 + 1] = entry.green, rgba[i * 4 + 2] = entry.blue;
                rgba[i * 4 + 3] = 255;
            } else {
                std::memcpy(&rgba[i * 4], p, 3);
                rgba[i * 4 + 3] = channels == 4 ? p[3] : 255;
            }
        }
        return rgba;
    }
    static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    static std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::vector<uint8_t> bytes;
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            uint8_t block[65536];
            size_t got;
            while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
            std::fclose(file);
        }
        return bytes;
    }
    static std::string ReadText(const std::string& path) {
        const std::vector<uint8_t> bytes = ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }
    std::string folder_;
};
#endif

struct SizeCase {
    int32_t width;
    int32_t height;
    const char* why;
};

const SizeCase kSizes[] = {
    {1, 1, "a single pixel"},
    {1, 57, "one column"},
    {57, 1, "one row"},
    {3, 5, "odd width: row padding in memory"},
    {5, 3, "odd width, fewer rows than strips"},
    {7, 9, "odd both ways"},
    {101, 103, "a small window"},
    {333, 260, "several strips"},
    {3840, 2160, "a 4K screen"},
};

const PngPixelLayout kLayouts[] = {PngPixelLayout::Bgr24, PngPixelLayout::Bgra32, PngPixelLayout::Indexed8};

TEST(PngWriter, RoundTripsEverySizeAndColourTypeWithTheSameBytesOnAnyThreadCount) {
#if !defined(_WIN32)
    ExternalReaders readers;
#endif
    uint32_t seed = 1;
    for (const SizeCase& size : kSizes) {
        for (const PngPixelLayout layout : kLayouts) {
            for (const bool bottomUp : {true, false}) {
                if (size.width == 3840 && !bottomUp) continue;  // the orientation is covered by the small ones
                SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + " (" + size.why + "), " +
                             LayoutName(layout) + (bottomUp ? ", bottom-up" : ", top-down"));
                const TestPicture picture = MakePicture(size.width, size.height, layout, bottomUp, 0, seed++);
                const std::vector<uint8_t> one = Encode(picture.image, 1);
                const std::vector<uint8_t> eight = Encode(picture.image, 8);
                EXPECT_EQ("", FirstDifference(one, eight)) << "1 and 8 workers";
                ExpectDecodesTo(picture, one);
#if !defined(_WIN32)
                readers.Check(picture, one);
#endif
            }
        }
    }
}

TEST(PngWriter, StripCountDependsOnThePictureAlone) {
    const struct {
        int32_t width, height, idatChunks;
    } cases[] = {
        {1, 1, 1},        // one row
        {5, 3, 1},        // less than one strip's worth of rows
        {200, 200, 1},    // 120 KiB of rows: still one strip
        {200, 400, 3},    // 241 KiB: one strip per 64 KiB
        {333, 260, 3},    // 260 KiB
        {30000, 5, 5},    // at most one strip per row
        {3840, 2160, 8},  // the full count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const TestPicture picture = MakePicture(c.width, c.height, PngPixelLayout::Bgr24, true, 0, 7);
        for (const int32_t workers : {1, 2, 8}) {
            const std::vector<uint8_t> file = Encode(picture.image, workers);
            const DecodedPng decoded = DecodePng(file.data(), file.size());
            ASSERT_TRUE(decoded.ok) << decoded.error;
            EXPECT_EQ(c.idatChunks, decoded.idatChunks) << "workers " << workers;
            // Up on every row.
            EXPECT_EQ(std::vector<uint8_t>(c.height, 2), decoded.filters);
        }
    }
}

// Strips get about equal work, not equal rows: where the rows are noise, a strip holds fewer of
// them than where they are flat. The cut covers every row once, in order.
TEST(PngWriter, StripsAreCutByWorkNotByRows) {
    const int32_t width = 1000, height = 1600;
    for (const bool bottomUp : {true, false}) {
        TestPicture picture = MakePicture(width, height, PngPixelLayout::Bgr24, bottomUp, 0, 21);
        Random random{5};
        for (int32_t y = 0; y < height; ++y) {
            uint8_t* row = picture.memory.data() + (bottomUp ? height - 1 - y : y) * picture.image.stride;
            for (int32_t i = 0; i < width * 3; ++i) row[i] = y < height / 4 ? static_cast<uint8_t>(random.Next() >> 24) : 200;
        }
        int32_t firstRows[kPngStripCount];
        ASSERT_EQ(kPngStripCount, PlanPngStrips(picture.image, firstRows));
        EXPECT_EQ(0, firstRows[0]);
        for (int32_t i = 1; i < kPngStripCount; ++i) EXPECT_LT(firstRows[i - 1], firstRows[i]) << "strip " << i;
        EXPECT_LT(firstRows[kPngStripCount - 1], height);
        // A noisy row costs four times what a flat one does: the work is 4 * 400 + 1200 = 2800
        // flat rows, 350 a strip, so the noisy quarter fills the first 4.57 strips with about
        // 88 rows each, and strip 5 starts 150 flat rows after the noise.
        EXPECT_NEAR(88, firstRows[1], 4) << (bottomUp ? "bottom-up" : "top-down");
        EXPECT_NEAR(550, firstRows[5], 8) << (bottomUp ? "bottom-up" : "top-down");
        const int32_t flatStrip = firstRows[7] - firstRows[6];
        EXPECT_GT(flatStrip, 3 * firstRows[1]) << "a flat strip should hold far more rows than a noisy one";
        int32_t again[kPngStripCount];
        PlanPngStrips(picture.image, again);
        EXPECT_TRUE(std::equal(firstRows, firstRows + kPngStripCount, again));
    }
    PngImage none;
    int32_t firstRows[kPngStripCount];
    EXPECT_EQ(0, PlanPngStrips(none, firstRows));
}

// Each strip starts with the 32 KiB before it as deflate's dictionary, so cutting the picture
// costs next to nothing: a picture whose rows repeat with a period of 20 KiB compresses to
// hardly more than one period, as a single stream over the same filtered rows does. Strips
// compressed on their own would each pay for a whole period again.
TEST(PngWriter, StripsCompressAsWellAsOneStream) {
    const int32_t width = 1000, height = 2000, period = 7;  // 7 rows of 3001 filtered bytes
    TestPicture picture = MakePicture(width, height, PngPixelLayout::Bgr24, false, 0, 3);
    Random random{99};
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = picture.memory.data() + y * picture.image.stride;
        if (y < period) {
            for (int32_t i = 0; i < width * 3; ++i) row[i] = static_cast<uint8_t>(random.Next() >> 24);
        } else {
            std::memcpy(row, row - period * picture.image.stride, static_cast<size_t>(width) * 3);
        }
    }
    const std::vector<uint8_t> file = Encode(picture.image, 8);
    const DecodedPng decoded = DecodePng(file.data(), file.size());
    ASSERT_TRUE(decoded.ok) << decoded.error;
    ASSERT_EQ(8, decoded.idatChunks);

    // The same filtered rows through one zlib stream at the same level.
    std::vector<uint8_t> filtered;
    std::vector<uint8_t> above(static_cast<size_t>(width) * 3, 0);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = decoded.pixels.data() + static_cast<size_t>(y) * width * 3;
        filtered.push_back(2);
        for (int32_t i = 0; i < width * 3; ++i) filtered.push_back(static_cast<uint8_t>(row[i] - above[i]));
        above.assign(row, row + width * 3);
    }
    uLongf single = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<uint8_t> stream(single);
    ASSERT_EQ(Z_OK, compress2(stream.data(), &single, filtered.data(), static_cast<uLong>(filtered.size()),
                              kPngCompressionLevel));
    const size_t overhead = 8 + 25 + 12 + 8 * 12;  // signature, IHDR, IEND and the IDAT frames
    EXPECT_LE(file.size(), single + overhead + 8 * 256) << "one stream: " << single << " bytes";
}

// Random pictures of every layout, orientation and stride, with random thread counts.
TEST(PngWriter, RandomPicturesRoundTrip) {
    Random random{2024};
    for (int i = 0; i < 300; ++i) {
        const PngPixelLayout layout = kLayouts[random.Below(3)];
        const bool wide = random.Below(8) == 0;
        const int32_t width = 1 + static_cast<int32_t>(random.Below(wide ? 2000 : 140));
        const int32_t height = 1 + static_cast<int32_t>(random.Below(wide ? 6 : 140));
        const bool bottomUp = random.Below(2) == 0;
        const int32_t padding = static_cast<int32_t>(random.Below(3)) * 4;
        const int32_t paletteSize = 1 + static_cast<int32_t>(random.Below(256));
        SCOPED_TRACE("case " + std::to_string(i) + ": " + std::to_string(width) + " x " + std::to_string(height) + " " +
                     LayoutName(layout));
        const TestPicture picture = MakePicture(width, height, layout, bottomUp, padding, random.Next(), paletteSize);
        const std::vector<uint8_t> file = Encode(picture.image, 1 + static_cast<int32_t>(random.Below(8)));
        ExpectDecodesTo(picture, file);
        if (HasFatalFailure() || HasNonfatalFailure()) return;
    }
}

TEST(PngWriter, RefusesUnusablePicturesWithoutWritingAnything) {
    const TestPicture rgb = MakePicture(10, 4, PngPixelLayout::Bgr24, true, 0, 5);
    const TestPicture indexed = MakePicture(10, 4, PngPixelLayout::Indexed8, true, 0, 5, 16);
    PaletteEntry palette[257] = {};
    const struct {
        const char* name;
        PngImage image;
    } cases[] = {
        {"no pixels", [&] { PngImage i = rgb.image; i.bits = nullptr; return i; }()},
        {"width 0", [&] { PngImage i = rgb.image; i.width = 0; return i; }()},
        {"negative height", [&] { PngImage i = rgb.image; i.height = -4; return i; }()},
        {"stride shorter than a row", [&] { PngImage i = rgb.image; i.stride = 29; return i; }()},
        {"unknown layout", [&] { PngImage i = rgb.image; i.layout = static_cast<PngPixelLayout>(7); return i; }()},
        {"palette missing", [&] { PngImage i = indexed.image; i.palette = nullptr; return i; }()},
        {"palette of 0", [&] { PngImage i = indexed.image; i.paletteSize = 0; return i; }()},
        {"palette of 257", [&] { PngImage i = indexed.image; i.palette = palette; i.paletteSize = 257; return i; }()},
        {"index beyond the palette", [&] { PngImage i = indexed.image; i.paletteSize = 3; return i; }()},
        {"2 GiB of rows", [&] { PngImage i = rgb.image; i.width = 1 << 20; i.height = 1 << 20; i.stride = 3 << 20; return i; }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        PngOutput output;
        output.context = &calls;
        output.write = [](void* context, const uint8_t*, size_t) {
            ++*static_cast<int*>(context);
            return true;
        };
        EXPECT_EQ(static_cast<int>(PngStatus::BadImage), static_cast<int>(WritePng(c.image, output)));
        EXPECT_EQ(0, calls);
    }
    PngOutput none;
    EXPECT_EQ(static_cast<int>(PngStatus::BadImage), static_cast<int>(WritePng(rgb.image, none)));
}

// An output that refuses the n-th write: the writer reports it and asks nothing more.
TEST(PngWriter, AFailedWriteStopsTheEncoder) {
    const TestPicture picture = MakePicture(400, 500, PngPixelLayout::Indexed8, true, 0, 11);
    struct Counter {
        int calls = 0;
        int failAt = -1;
        int callsAfterFailure = 0;
    };
    const auto write = [](void* context, const uint8_t*, size_t) {
        auto* counter = static_cast<Counter*>(context);
        const int call = counter->calls++;
        if (counter->failAt >= 0 && call > counter->failAt) ++counter->callsAfterFailure;
        return call != counter->failAt;
    };
    Counter all;
    PngOutput output{&all, write};
    ASSERT_EQ(static_cast<int>(PngStatus::Ok), static_cast<int>(WritePng(picture.image, output)));
    ASSERT_GT(all.calls, 5);
    for (int failAt = 0; failAt < all.calls; ++failAt) {
        Counter counter;
        counter.failAt = failAt;
        PngOutput failing{&counter, write};
        EXPECT_EQ(static_cast<int>(PngStatus::WriteFailed), static_cast<int>(WritePng(picture.image, failing)))
            << "failing write " << failAt;
        EXPECT_EQ(0, counter.callsAfterFailure) << "failing write " << failAt;
    }
}

// Whichever allocation fails, the result is a clean failure before anything is written, or
// the very same file; the sanitizers see that nothing leaks either way.
TEST(PngWriter, AllocationFailuresNeverGiveAPartialFile) {
    const TestPicture picture = MakePicture(700, 400, PngPixelLayout::Bgra32, true, 0, 13);
    const std::vector<uint8_t> reference = Encode(picture.image, 4);
    int failures = 0;
    for (int64_t budget = 1; budget < (int64_t{64} << 20); budget = budget * 3 / 2 + 1) {
        SCOPED_TRACE("budget " + std::to_string(budget));
        PngBuffer buffer;
        PngWriteOptions options;
        options.workers = 4;
        options.allocationBudget = budget;
        const PngStatus status = EncodePng(picture.image, buffer, options);
        if (status == PngStatus::Ok) {
            EXPECT_EQ("", FirstDifference(reference, std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.size())));
        } else {
            ++failures;
            EXPECT_EQ(static_cast<int>(PngStatus::OutOfMemory), static_cast<int>(status));
            EXPECT_EQ(0u, buffer.size());
        }
    }
    EXPECT_GT(failures, 10);
}

// Threads that cannot be started leave their strips to the others: same bytes.
TEST(PngWriter, ThreadsThatDoNotStartOnlyCostTime) {
    const TestPicture picture = MakePicture(900, 700, PngPixelLayout::Bgr24, true, 0, 17);
    const std::vector<uint8_t> reference = Encode(picture.image, 1);
    for (int32_t starts = 0; starts < kPngStripCount; ++starts) {
        PngBuffer buffer;
        PngWriteOptions options;
        options.workers = kPngStripCount;
        options.threadStarts = starts;
        ASSERT_EQ(static_cast<int>(PngStatus::Ok), static_cast<int>(EncodePng(picture.image, buffer, options)));
        EXPECT_EQ("", FirstDifference(reference, std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.size())))
            << starts << " threads started";
    }
}

}  // namespace
