/*
 * Checks the colour reduction of CNeuQuant and ReducePixelsTo8Bit against slow, plain counterparts
 * kept here. MakePicture builds a seeded picture, PackedBgr strips it to a tight run of bytes,
 * ReferenceNeuQuant learns from that run, and the tests compare neurons, palettes, frequencies and
 * indices value for value. The expected results are exact integers, so a change to rounding,
 * sampling order or tie-breaking on one side shows up as a mismatch. BruteForceNearest settles
 * which entry a pixel must get in the mapping tests. Further tests cover the sampling tables,
 * one-colour pictures, alpha, the layout of index rows and refused input.
 */
#include "output/neuquant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "output/reduce_to_8bit.h"

namespace {

// ---------------------------------------------------------------------------------------------
// A plain reading of the learning algorithm, written for clarity, not speed: whole-network
// loops, explicit bias, a packed byte copy of the picture walked with the byte step.

struct ReferenceNeuQuant {
    // Channels carry 4 fraction bits, so an 8-bit 200 is 3200 here. The columns are blue, green,
    // red, in the order of the packed bytes.
    int network[256][3];
    int freq[256];
    // Between contests bias[i] equals 1024 * (256 - freq[i]), because Contest changes the two
    // together. One win takes freq from 256 to 320 and bias from 0 to -65536.
    int bias[256];
    // Pull by distance from the winner. 32 entries are enough because the radius starts at 32 and
    // only shrinks, and SetRadPower fills the indices below it.
    int radpower[32];

    // Starts as a grey ramp: neuron i gets 16 * i in each channel, which Colour turns back into
    // grey level i. The frequencies add up to 65536.
    ReferenceNeuQuant() {
        for (int i = 0; i < 256; ++i) {
            network[i][0] = network[i][1] = network[i][2] = (i << 12) / 256;
            freq[i] = 65536 / 256;
            bias[i] = 0;
        }
    }

    // Takes the sample in scaled units and returns the neuron to move, the nearest one after bias,
    // while the reward goes to the nearest one without bias. A neuron that has won once has a bias
    // of -65536 and so counts as 16 units farther away, one 8-bit step in one channel, which gives
    // other neurons a turn. Both comparisons are strict, so the lowest index wins a tie.
    int Contest(int b, int g, int r) {
        int bestd = 0x7FFFFFFF, bestbiasd = 0x7FFFFFFF, bestpos = -1, bestbiaspos = -1;
        for (int i = 0; i < 256; ++i) {
            const int dist = std::abs(network[i][0] - b) + std::abs(network[i][1] - g) + std::abs(network[i][2] - r);
            if (dist < bestd) {
                bestd = dist;
                bestpos = i;
            }
            // Uses the bias as the previous sample left it, before this neuron's own decay below.
            // Swapping the two steps would change distances as soon as a frequency has reached
            // 1024.
            const int biasdist = dist - (bias[i] >> 12);
            if (biasdist < bestbiasd) {
                bestbiasd = biasdist;
                bestbiaspos = i;
            }
            // Integer division gives 0 until a frequency reaches 1024, so the starting 256 does
            // not decay, while 1100 loses 1.
            const int betafreq = freq[i] / 1024;
            freq[i] -= betafreq;
            bias[i] += betafreq * 1024;
        }
        freq[bestpos] += 64;
        bias[bestpos] -= 65536;
        return bestbiaspos;
    }

    // Moves one neuron alpha / 1024 of the way to the sample; at the starting alpha of 1024 it
    // lands exactly on it. The division truncates toward zero, unlike a right shift of a negative
    // product, so differences of either sign are rounded alike.
    void AlterSingle(int alpha, int i, int b, int g, int r) {
        network[i][0] -= alpha * (network[i][0] - b) / 1024;
        network[i][1] -= alpha * (network[i][1] - g) / 1024;
        network[i][2] -= alpha * (network[i][2] - r) / 1024;
    }

    // Pulls the neurons on both sides of the winner at distances 1 to rad - 1. The factor is below
    // 2^18 and a channel difference is at most 4080, so the product still fits an int.
    void AlterNeighbours(int rad, int i, int b, int g, int r) {
        for (int j = 0; j < 256; ++j) {
            const int k = std::abs(j - i);
            if (k == 0 || k >= rad) continue;
            network[j][0] -= radpower[k] * (network[j][0] - b) / (1 << 18);
            network[j][1] -= radpower[k] * (network[j][1] - g) / (1 << 18);
            network[j][2] -= radpower[k] * (network[j][2] - r) / (1 << 18);
        }
    }

    // For alpha 1024 and rad 32, k = 16 gives 1024 * 192 = 196608, three quarters of the 1 << 18
    // divisor in AlterNeighbours. The inner quotient is truncated before alpha is applied, and
    // that order affects the result. With rad 0 the loop does not run, so nothing is divided by
    // zero.
    void SetRadPower(int alpha, int rad) {
        for (int k = 0; k < rad; ++k) radpower[k] = alpha * (((rad * rad - k * k) * 256) / (rad * rad));
    }

    // Takes one sample per factor pixels, stepping through the bytes with wrap-around, and lowers
    // alpha and radius as it goes. The length must be a multiple of 3; the step is one too, so p
    // always rests on a blue byte and p + 2 stays inside. Fewer pixels than factor give no sample
    // and leave the grey ramp: one pixel at factor 3 is 3 / 9 = 0.
    void Learn(const std::vector<uint8_t>& bgr, int factor) {
        const long long lengthcount = static_cast<long long>(bgr.size());
        const long long samplepixels = lengthcount / (3 * factor);
        // Number of samples between two coolings: 333 samples give 3. For 99 samples the quotient
        // is 0, and i % delta below would divide by zero.
        long long delta = samplepixels / 100;
        if (delta == 0) delta = 1;  // a picture of fewer than 100 samples
        // Larger factors cool alpha more slowly: the divisor is 30 for factors 1 to 3 and 39 for
        // factor 30.
        const int alphadec = 30 + (factor - 1) / 3;
        long long step;
        // The length is three times the pixel count and none of the primes is 3, so this tests the
        // pixel count as well. A step sharing its prime with the count would visit only a fraction
        // of the picture: with 499 pixels, a step of 499 pixels returns to the first one each
        // time.
        if (lengthcount % 499 != 0)
            step = 3 * 499;
        else if (lengthcount % 491 != 0)
            step = 3 * 491;
        else if (lengthcount % 487 != 0)
            step = 3 * 487;
        else
            step = 3 * 503;

        int alpha = 1024;
        int radius = 32 * 64;
        int rad = radius / 64;
        if (rad <= 1) rad = 0;
        SetRadPower(alpha, rad);
        long long p = 0;
        for (long long i = 1; i <= samplepixels; ++i) {
            const int b = bgr[p] << 4, g = bgr[p + 1] << 4, r = bgr[p + 2] << 4;
            const int j = Contest(b, g, r);
            AlterSingle(alpha, j, b, g, r);
            if (rad != 0) AlterNeighbours(rad, j, b, g, r);
            // With 9 bytes the step of 1497 takes p to 3, 6 and back to 0, so all three pixels are
            // visited. Subtracting the length once would leave p far outside the buffer.
            p = (p + step) % lengthcount;  // wraps even when the step exceeds the picture
            if (i % delta == 0) {
                alpha -= alpha / alphadec;
                // The radius has 6 fraction bits and can shrink by less than a whole neuron: 2048
                // loses 68, and 1980 / 64 gives rad 30. A rad of 1 would reach no neighbour, so it
                // becomes 0 and AlterNeighbours is skipped from then on.
                radius -= radius / 30;
                rad = radius / 64;
                if (rad <= 1) rad = 0;
                SetRadPower(alpha, rad);
            }
        }
    }

    // Rounds the fraction bits to the nearest level: 3200 becomes 200 and 3208 becomes 201. The
    // fourth byte is set to 0 because the tests compare whole entries with memcmp.
    PaletteEntry Colour(int i) const {
        auto unbias = [](int v) { return static_cast<uint8_t>(std::min((v + 8) >> 4, 255)); };
        return {unbias(network[i][0]), unbias(network[i][1]), unbias(network[i][2]), 0};
    }
};

// Uses squared distance, not the sum of absolute differences that Contest uses. The strict
// comparison keeps the lowest index among equals, which is the tie rule the tests demand of the
// real search.
int BruteForceNearest(const PaletteEntry* palette, int count, const uint8_t* pixel) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        const long db = palette[i].blue - pixel[0], dg = palette[i].green - pixel[1], dr = palette[i].red - pixel[2];
        const long d = db * db + dg * dg + dr * dr;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Pictures

uint32_t NextRandom(uint32_t& state) {
    // Unsigned arithmetic wraps at 2^32, so a seed gives the same sequence on every platform. The
    // lowest bits of such a generator repeat in short cycles and are dropped; the 24 left are
    // enough for three channel bytes.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Mixed stacks three bands by height, FewColours tiles four flat colours and Single uses one
// colour throughout. A Mixed picture one row high is noise only, as height / 3 and 2 * height / 3
// are both 0.
enum class Content { Mixed, FewColours, Single };

// The view points into bytes. Moving a Picture keeps the vector's heap block and with it the
// pointer, but the view of a copy would still refer to the original's bytes.
struct Picture {
    std::vector<uint8_t> bytes;
    PixelView view;
};

// Screen-like content: flat blocks, a gradient band and noisy dots, in picture coordinates.
Picture MakePicture(int32_t width, int32_t height, SnapshotFormat format, Content content, uint32_t seed) {
    Picture picture;
    const int64_t stride = RowStride(width, format);
    picture.bytes.assign(static_cast<size_t>(stride * height), 0xCD);  // fill bytes must be skipped
    picture.view = {picture.bytes.data(), width, height, static_cast<int32_t>(stride), format};
    const int bpp = BytesPerPixel(format);
    uint32_t state = seed;
    const uint8_t flat[4][3] = {{240, 240, 240}, {200, 120, 30}, {20, 20, 20}, {90, 180, 250}};
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = picture.view.PictureRow(y);
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = row + x * bpp;
            uint8_t b, g, r;
            if (content == Content::Single) {
                b = 200, g = 10, r = 77;
            } else if (content == Content::FewColours) {
                // Blocks of 7 by 5 pixels: x = 8, y = 5 gives (1 + 1) % 4 = 2, the dark grey.
                const uint8_t* c = flat[(x / 7 + y / 5) % 4];
                b = c[0], g = c[1], r = c[2];
            } else if (y < height / 3) {
                const uint8_t* c = flat[(x / 16 + y / 8) % 4];
                b = c[0], g = c[1], r = c[2];
            } else if (y < 2 * height / 3) {
                // The max prevents a division by zero in pictures one pixel wide, where blue is
                // then 0 and red 255.
                b = static_cast<uint8_t>(x * 255 / std::max(width - 1, 1));
                g = static_cast<uint8_t>(y * 255 / std::max(height - 1, 1));
                r = static_cast<uint8_t>(255 - b);
            } else {
                const uint32_t v = NextRandom(state);
                b = static_cast<uint8_t>(v), g = static_cast<uint8_t>(v >> 8), r = static_cast<uint8_t>(v >> 16);
            }
            p[0] = b, p[1] = g, p[2] = r;
            // This draw advances the generator too, so the noise of a 32-bit picture differs from
            // that of a 24-bit one with the same seed.
            if (bpp == 4) p[3] = static_cast<uint8_t>(NextRandom(state));  // alpha must not matter
        }
    }
    return picture;
}

// The picture's colour bytes in memory order without fill bytes or alpha.
std::vector<uint8_t> PackedBgr(const PixelView& view) {
    std::vector<uint8_t> packed;
    const int bpp = BytesPerPixel(view.format);
    // Goes by MemoryRow, not PictureRow, because the order of the bytes decides which pixels the
    // learning samples, and when.
    for (int32_t row = 0; row < view.height; ++row) {
        const uint8_t* p = view.MemoryRow(row);
        for (int32_t x = 0; x < view.width; ++x) packed.insert(packed.end(), p + x * bpp, p + x * bpp + 3);
    }
    return packed;
}

std::string Describe(const PaletteEntry& e) {
    return "(b " + std::to_string(e.blue) + ", g " + std::to_string(e.green) + ", r " + std::to_string(e.red) + ", " +
           std::to_string(e.reserved) + ")";
}

// ---------------------------------------------------------------------------------------------

TEST(NeuQuant, SamplingFactor) {
    struct Case {
        int64_t width, height;
        int32_t factor;
    };
    // The expected factors fit width * height / 32768 held between 3 and 30: 512 x 256 gives
    // exactly 4, and 1024 x 959 just misses 30. The last case has 10^10 pixels, so the product
    // needs 64 bits.
    const Case cases[] = {
        {400, 300, 3}, {2000, 2000, 30}, {1000, 500, 15}, {1, 1, 3},        {181, 181, 3},        {256, 256, 3},
        {512, 256, 4}, {1024, 960, 30},  {1024, 959, 29}, {3840, 2160, 30}, {100000, 100000, 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.factor, CNeuQuant::SamplingFactor(c.width, c.height)) << c.width << " x " << c.height;
    }
}

// Expects the first of 499, 491 and 487 that does not divide the pixel count. 503 is the last
// resort and is returned even if it divides the count too, as in the fifth case, whose product of
// about 6 * 10^10 needs 64 bits.
TEST(NeuQuant, SamplePrimeAvoidsDivisorsOfThePictureLength) {
    struct Case {
        int64_t pixelCount;
        int32_t prime;
    };
    const Case cases[] = {
        {1, 499},
        {499, 491},
        {499LL * 491, 487},
        {499LL * 491 * 487, 503},
        {499LL * 491 * 487 * 503, 503},
        {491LL * 487, 499},
        {499LL * 487, 491},
    };
    for (const Case& c : cases) EXPECT_EQ(c.prime, CNeuQuant::SamplePrime(c.pixelCount)) << c.pixelCount;
}

struct LearnCase {
    int32_t width, height;
    SnapshotFormat format;
    Content content;
    int32_t factor;  // 0: the picture's own sampling factor
};

// At factor 3, 1 x 299 gives 99 samples and 1 x 300 gives 100, the two sides of the delta guard in
// the reference's Learn; one or two pixels give no sample at all.
const LearnCase kLearnCases[] = {
    {97, 61, SnapshotFormat::Bgr24, Content::Mixed, 0},
    {64, 64, SnapshotFormat::Bgr24, Content::Mixed, 1},
    {37, 29, SnapshotFormat::Bgra32, Content::Mixed, 0},
    {499, 2, SnapshotFormat::Bgr24, Content::Mixed, 0},     // step 3 * 491
    {499, 491, SnapshotFormat::Bgr24, Content::Mixed, 30},  // step 3 * 487, many samples
    {640, 480, SnapshotFormat::Bgr24, Content::FewColours, 0},
    {50, 40, SnapshotFormat::Bgr24, Content::Single, 0},
    // Tiny pictures and strips: fewer than 100 samples, or fewer pixels than the step.
    {1, 1, SnapshotFormat::Bgr24, Content::Mixed, 0},
    {2, 1, SnapshotFormat::Bgr24, Content::Mixed, 0},
    {3, 1, SnapshotFormat::Bgr24, Content::Mixed, 0},
    {1, 3, SnapshotFormat::Bgra32, Content::Mixed, 0},
    {1, 3, SnapshotFormat::Bgr24, Content::Mixed, 1},
    {2, 2, SnapshotFormat::Bgr24, Content::Mixed, 0},
    {1, 299, SnapshotFormat::Bgr24, Content::Mixed, 0},
    {1, 300, SnapshotFormat::Bgr24, Content::Mixed, 0},
    {1, 1000, SnapshotFormat::Bgr24, Content::Mixed, 0},
    {1000, 1, SnapshotFormat::Bgra32, Content::Mixed, 0},
    {1, 4000, SnapshotFormat::Bgr24, Content::Mixed, 0},
};

// Both sides learn from the same picture with the same factor and must end in equal state, not
// merely similar colours. The reference gets packed bytes while CNeuQuant gets the view with its
// fill bytes and alpha, so a slip in skipping either shifts the samples and shows up here.
TEST(NeuQuant, NetworkAndPaletteMatchThePlainAlgorithm) {
    for (const LearnCase& c : kLearnCases) {
        const Picture picture = MakePicture(c.width, c.height, c.format, c.content, 12345);
        const int32_t factor = c.factor != 0 ? c.factor : CNeuQuant::SamplingFactor(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " format " +
                     std::to_string(static_cast<int>(c.format)) + " factor " + std::to_string(factor));

        ReferenceNeuQuant reference;
        reference.Learn(PackedBgr(picture.view), factor);
        CNeuQuant network;
        ASSERT_TRUE(network.Learn(picture.view, factor));

        PaletteEntry palette[CNeuQuant::NetSize];
        network.BuildPalette(palette);
        int mismatches = 0;
        // Stops after five differing neurons, because one early divergence spreads through the
        // whole network.
        for (int i = 0; i < CNeuQuant::NetSize && mismatches < 5; ++i) {
            const CNeuQuant::Neuron n = network.NeuronAt(i);
            const int* expected = reference.network[i];
            if (n.blue != expected[0] || n.green != expected[1] || n.red != expected[2]) {
                ++mismatches;
                ADD_FAILURE() << "neuron " << i << ": expected " << expected[0] << " " << expected[1] << " "
                              << expected[2] << ", got " << n.blue << " " << n.green << " " << n.red;
            }
            const PaletteEntry want = reference.Colour(i);
            EXPECT_EQ(0, std::memcmp(&want, &palette[i], sizeof want))
                << "entry " << i << ": expected " << Describe(want) << ", got " << Describe(palette[i]);
            EXPECT_EQ(reference.freq[i], network.FrequencyAt(i)) << "frequency of neuron " << i;
            // Only the frequency is read from the network; the reference's bias has to follow from
            // it, as with a frequency of 320 and a bias of -65536.
            EXPECT_EQ(reference.bias[i], 1024 * (256 - network.FrequencyAt(i))) << "bias of neuron " << i;
        }
    }
}

TEST(NeuQuant, AWholeReductionMapsEveryPixelToItsNearestEntry) {
    for (const LearnCase& c : kLearnCases) {
        const Picture picture = MakePicture(c.width, c.height, c.format, c.content, 777);
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const int64_t stride = IndexRowStride(c.width);
        std::vector<uint8_t> indices(static_cast<size_t>(stride * c.height), 0xEE);
        PaletteEntry palette[ReducedPaletteSize];
        ASSERT_TRUE(ReducePixelsTo8Bit(picture.view, palette, indices.data(), stride));

        // The palette is settled first, with ASSERT, because the brute-force search below works on
        // the returned palette and would accept indices that fit a wrong one. The factor comes
        // from ReductionSamplingFactor here, not from SamplingFactor.
        ReferenceNeuQuant reference;
        reference.Learn(PackedBgr(picture.view), ReductionSamplingFactor(c.width, c.height));
        for (int i = 0; i < CNeuQuant::NetSize; ++i) {
            const PaletteEntry want = reference.Colour(i);
            ASSERT_EQ(0, std::memcmp(&want, &palette[i], sizeof want)) << "entry " << i;
        }
        const int bpp = BytesPerPixel(c.format);
        const int32_t every = std::max<int32_t>(1, c.width * c.height / 60000);  // keeps the slow check short
        int mismatches = 0;
        for (int32_t row = 0; row < c.height; ++row) {
            // The first column moves by 3 per row: 640 x 480 has every = 5, so the rows start at
            // 0, 3, 1, 4, 2 and the check is not tied to the same columns.
            for (int32_t x = (row * 3) % every; x < c.width && mismatches < 5; x += every) {
                const uint8_t* pixel = picture.view.MemoryRow(row) + x * bpp;
                const int expected = BruteForceNearest(palette, ReducedPaletteSize, pixel);
                const int actual = indices[static_cast<size_t>(row * stride + x)];
                if (expected != actual) {
                    ++mismatches;
                    ADD_FAILURE() << "memory row " << row << " x " << x << ": expected " << expected << " "
                                  << Describe(palette[expected]) << ", got " << actual << " "
                                  << Describe(palette[actual]);
                }
            }
            // The buffer was filled with 0xEE, so a 0 here shows that the call itself wrote the
            // padding.
            for (int64_t x = c.width; x < stride; ++x) EXPECT_EQ(0, indices[static_cast<size_t>(row * stride + x)]);
        }
    }
}

// The first sample meets alpha 1024 and puts its winner exactly on the colour: 200 becomes 3200
// and comes back as 200. Later samples leave that neuron in place, as its differences are 0. This
// takes at least one sample, which a factor of 3 would not give for one or two pixels.
TEST(NeuQuant, AOneColourPictureIsReproducedExactly) {
    // Down to a single pixel: tiny pictures must not keep the network's initial grey.
    const struct { int32_t width, height; } sizes[] = {{50, 40}, {1, 1}, {2, 1}, {1, 3}, {10, 10}, {27, 28}};
    for (const auto& size : sizes) {
        const Picture picture = MakePicture(size.width, size.height, SnapshotFormat::Bgr24, Content::Single, 1);
        const int64_t stride = IndexRowStride(size.width);
        std::vector<uint8_t> indices(static_cast<size_t>(stride * size.height));
        PaletteEntry palette[ReducedPaletteSize];
        ASSERT_TRUE(ReducePixelsTo8Bit(picture.view, palette, indices.data(), stride));
        for (int64_t row = 0; row < size.height; ++row) {
            for (int64_t x = 0; x < size.width; ++x) {
                const PaletteEntry& e = palette[indices[static_cast<size_t>(row * stride + x)]];
                SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << " at " << x << "," << row);
                EXPECT_EQ(200, e.blue);
                EXPECT_EQ(10, e.green);
                EXPECT_EQ(77, e.red);
            }
        }
    }
}

// The pictures start with different seeds. Copying the three colour bytes of each pixel, row by
// row because the strides differ, leaves alpha as the only difference in content.
TEST(NeuQuant, AlphaDoesNotChangeTheResult) {
    const Picture opaque = MakePicture(123, 45, SnapshotFormat::Bgr24, Content::Mixed, 99);
    Picture withAlpha = MakePicture(123, 45, SnapshotFormat::Bgra32, Content::Mixed, 4242);
    for (int32_t row = 0; row < 45; ++row) {
        for (int32_t x = 0; x < 123; ++x) {
            std::memcpy(withAlpha.view.MemoryRow(row) + x * 4, opaque.view.MemoryRow(row) + x * 3, 3);
        }
    }
    const int64_t stride = IndexRowStride(123);
    std::vector<uint8_t> first(static_cast<size_t>(stride * 45)), second(first.size());
    PaletteEntry firstPalette[ReducedPaletteSize], secondPalette[ReducedPaletteSize];
    ASSERT_TRUE(ReducePixelsTo8Bit(opaque.view, firstPalette, first.data(), stride));
    ASSERT_TRUE(ReducePixelsTo8Bit(withAlpha.view, secondPalette, second.data(), stride));
    EXPECT_EQ(0, std::memcmp(firstPalette, secondPalette, sizeof firstPalette));
    EXPECT_EQ(first, second);
    for (const PaletteEntry& e : firstPalette) EXPECT_EQ(0, e.reserved);
}

// Palettes full of duplicates and equidistant entries, so that ties decide most pixels.
TEST(NeuQuant, SearchPicksTheFirstOfTheNearestEntries) {
    uint32_t state = 2024;
    const uint8_t levels[] = {0, 1, 2, 127, 128, 129, 254, 255};
    std::vector<std::vector<PaletteEntry>> palettes;
    palettes.push_back({{10, 20, 30, 0}});
    palettes.push_back({{0, 0, 0, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}});
    // Blue 1, green 101, red 0 lies at squared distance 1 from both entry 2 and entry 4, and entry
    // 2 must win.
    palettes.push_back({{0, 100, 0, 0}, {0, 102, 0, 0}, {2, 101, 0, 0}, {0, 101, 2, 0}, {0, 101, 0, 0}});
    std::vector<PaletteEntry> lattice, random;
    for (int i = 0; i < 256; ++i) {
        // Elements of a braced list are evaluated left to right, so the draws land in the same
        // channels with every compiler.
        lattice.push_back(
            {levels[NextRandom(state) % 8], levels[NextRandom(state) % 8], levels[NextRandom(state) % 8], 0});
        const uint32_t v = NextRandom(state);
        random.push_back({static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16), 0});
    }
    palettes.push_back(lattice);
    palettes.push_back(random);
    // With 256 equal entries, each pixel has to map to index 0.
    palettes.push_back(std::vector<PaletteEntry>(256, PaletteEntry{5, 6, 7, 0}));

    // Every combination of a few channel values around the lattice, then random colours.
    const uint8_t probes[] = {0, 1, 2, 3, 63, 64, 100, 101, 126, 127, 128, 129, 130, 191, 253, 254, 255};
    const int probeCount = sizeof probes;
    // The 17 * 17 columns run through blue and green and the first 17 memory rows through red,
    // 4913 colours in all. The other 8 rows keep what MakePicture wrote.
    const int32_t width = probeCount * probeCount;
    const int32_t height = probeCount + 8;
    Picture picture = MakePicture(width, height, SnapshotFormat::Bgr24, Content::Mixed, 5);
    for (int32_t row = 0; row < probeCount; ++row) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = picture.view.MemoryRow(row) + x * 3;
            p[0] = probes[x % probeCount], p[1] = probes[x / probeCount], p[2] = probes[row];
        }
    }

    for (const std::vector<PaletteEntry>& palette : palettes) {
        const int count = static_cast<int>(palette.size());
        SCOPED_TRACE("palette of " + std::to_string(count) + " starting " + Describe(palette[0]));
        // The index is built without learning, for palettes of 1 to 256 entries. Search and
        // MapPixelsToPalette are compared separately with the brute force, so a failure tells
        // which of them is off.
        CNeuQuant search;
        search.BuildIndex(palette.data(), count);
        const int64_t stride = IndexRowStride(width);
        std::vector<uint8_t> indices(static_cast<size_t>(stride * height));
        ASSERT_TRUE(MapPixelsToPalette(picture.view, palette.data(), count, indices.data(), stride));
        int mismatches = 0;
        for (int32_t row = 0; row < height; ++row) {
            for (int32_t x = 0; x < width && mismatches < 5; ++x) {
                const uint8_t* pixel = picture.view.MemoryRow(row) + x * 3;
                const int expected = BruteForceNearest(palette.data(), count, pixel);
                const int mapped = indices[static_cast<size_t>(row * stride + x)];
                const int searched = search.Search(pixel[0], pixel[1], pixel[2]);
                if (expected != mapped || expected != searched) {
                    ++mismatches;
                    ADD_FAILURE() << "colour (b " << int{pixel[0]} << ", g " << int{pixel[1]} << ", r " << int{pixel[2]}
                                  << "): expected " << expected << ", mapped " << mapped << ", searched " << searched;
                }
            }
        }
    }
}

TEST(NeuQuant, IndexRowsFollowThePictureRowsAndStayInsideTheBuffer) {
    // Three memory rows of distinct colours, an index stride wider than needed, and guard
    // bytes after the last row.
    const PaletteEntry palette[] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
    Picture picture = MakePicture(5, 3, SnapshotFormat::Bgr24, Content::Mixed, 1);
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t x = 0; x < 5; ++x) {
            uint8_t* p = picture.view.MemoryRow(row) + x * 3;
            p[0] = p[1] = p[2] = 0;
            // The row number picks the channel. 250 is not in the palette, so the match is by
            // nearness: squared distance 25 to the full colour against 62500 to black.
            p[row] = 250;
        }
    }
    const int64_t stride = 11;
    std::vector<uint8_t> indices(static_cast<size_t>(stride * 3 + 4), 0xEE);
    ASSERT_TRUE(MapPixelsToPalette(picture.view, palette, 4, indices.data(), stride));
    // Each row has 5 indices and 6 bytes of padding, which must be 0; the 4 guard bytes after
    // these 33 must keep 0xEE.
    const uint8_t expected[] = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0,   // memory row 0: blue
                                2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0,   // memory row 1: green
                                3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0};  // memory row 2: red
    for (size_t i = 0; i < sizeof expected; ++i) EXPECT_EQ(expected[i], indices[i]) << "byte " << i;
    for (size_t i = sizeof expected; i < indices.size(); ++i) EXPECT_EQ(0xEE, indices[i]) << "guard byte " << i;
}

TEST(NeuQuant, UnusableInputIsRefusedWithoutWriting) {
    Picture picture = MakePicture(8, 4, SnapshotFormat::Bgr24, Content::Mixed, 3);
    struct Case {
        const char* what;
        PixelView view;
        bool nullBuffer;
        int64_t indexStride;
    };
    PixelView shortStride = picture.view;
    // A row of 8 pixels with 3 bytes each needs 24 bytes, so 23 is one short.
    shortStride.stride = 23;
    PixelView noBits = picture.view;
    noBits.bits = nullptr;
    PixelView noWidth = picture.view;
    noWidth.width = 0;
    PixelView badFormat = picture.view;
    badFormat.format = static_cast<SnapshotFormat>(7);
    const Case cases[] = {
        {"short picture stride", shortStride, false, 8},
        {"no bits", noBits, false, 8},
        {"no width", noWidth, false, 8},
        {"unknown format", badFormat, false, 8},
        {"null buffer", picture.view, true, 8},
        {"index stride below width", picture.view, false, 7},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> indices(64, 0xEE);
        PaletteEntry palette[ReducedPaletteSize];
        // Marked beforehand, so that a palette written before the input is refused would show.
        for (PaletteEntry& e : palette) e = {0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_FALSE(ReducePixelsTo8Bit(c.view, palette, c.nullBuffer ? nullptr : indices.data(), c.indexStride))
            << c.what;
        EXPECT_EQ(std::vector<uint8_t>(64, 0xEE), indices) << c.what;
        EXPECT_EQ(0xEE, palette[0].blue) << c.what;
        EXPECT_FALSE(MapPixelsToPalette(c.view, palette, ReducedPaletteSize, c.nullBuffer ? nullptr : indices.data(),
                                        c.indexStride))
            << c.what;
    }
    CNeuQuant network;
    EXPECT_FALSE(network.Learn(picture.view, 0));
    EXPECT_FALSE(network.Learn(shortStride, 3));
    // Both refused calls must leave the network as constructed, where neuron 17 holds 272 in each
    // channel.
    EXPECT_EQ(16 * 17, network.NeuronAt(17).green);  // unchanged grey ramp
}

}  // namespace
