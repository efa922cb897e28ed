/*
 * Learns a palette of NetSize colours from sampled pixels with a self-organising network, then
 * finds the nearest palette entry for a colour. Learn walks the picture and gives each sample to
 * LearnSample, where Contest picks a neuron that is pulled towards the sample together with its
 * neighbours. Contest also keeps frequencies, whose penalties stop a few neurons from taking all
 * samples. BuildPalette turns the neurons into bytes, and BuildIndex must be given that palette
 * before Search can answer for it. Learn does not reset the network, so a second call continues
 * from the first.
 */
#include "output/neuquant.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>

// The hot loops have SSE2 forms (every x86-64 processor has SSE2) beside plain ones that give
// the same results; defining VISTREL_NEUQUANT_SCALAR builds the plain ones on x86 too.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int ChannelShift = 4;               // fractional bits of a neuron channel
constexpr int32_t InitialFrequency = 256;     // 65 536 / NetSize
constexpr int32_t AgingThreshold = 1024;      // frequency / 1024 is 0 below this
constexpr int32_t FastAgingThreshold = 2048;  // frequency / 1024 is 1 below this
constexpr int32_t WinnerFrequencyGain = 64;
constexpr int32_t InitialAlpha = 1024;
constexpr int32_t InitialRadius = 32 * 64;  // rad 32 with 6 fractional bits
constexpr int32_t RadiusDecrease = 30;
// alpha, at most 1024 or 2^10, times a falloff of at most 256 or 2^8 gives 2^18 for a full pull,
// hence this divisor.
constexpr int NeighbourShift = 18;
constexpr int32_t NeighbourShiftBias = 1 << NeighbourShift;
constexpr int LearningCycles = 100;
constexpr int SampleChunk = 512;

// -(bias >> 12) with bias = 1024 * (256 - frequency); see the member's comment.
int16_t PenaltyFor(int64_t frequency) {
    // Frequency 256 gives 0, 1024 gives 192 and 0 gives -64. The shift rounds down, so the penalty
    // of a neuron aging by one drops just when its frequency reaches a multiple of 4; the rings
    // rely on this.
    return static_cast<int16_t>(-((InitialFrequency - frequency) >> 2));
}

// From 100 towards 107 with weight 512 of 1024 the step is -3584 / 1024 = -3, giving 103, where a
// shift would give 104. The product fits 32 bits, as 2^18 * 4080 is about 1.07 billion.
int32_t MoveTowards(int32_t value, int32_t target, int32_t weight, int32_t divisor) {
    // Division, not a shift: the step truncates towards zero in both directions.
    return value - weight * (value - target) / divisor;
}

}  // namespace

CNeuQuant::CNeuQuant() {
    for (int i = 0; i < NetSize; ++i) {
        const int16_t grey = static_cast<int16_t>(i << ChannelShift);
        blue_[i] = grey;
        green_[i] = grey;
        red_[i] = grey;
        frequency_[i] = InitialFrequency;
        penalty_[i] = PenaltyFor(InitialFrequency);
        ageClass_[i] = Resting;
        position_[i] = 0;
    }
    // Gives the index a single black entry, so Search returns 0 until a real palette is set.
    BuildIndex(nullptr, 0);
}

CNeuQuant::~CNeuQuant() = default;

int32_t CNeuQuant::SamplingFactor(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return 3;
    // 640 x 480 is 307200 pixels and gives 9; 1920 x 1080 gives 63 and is cut to 30.
    const int64_t factor = (width * height) >> 15;
    return static_cast<int32_t>(std::clamp<int64_t>(factor, 3, 30));
}

// A prime that does not divide the pixel count shares no factor with it, so the walk in Learn
// reaches every pixel before it repeats one. For 998 pixels 499 divides, and 491 is taken.
int32_t CNeuQuant::SamplePrime(int64_t pixelCount) {
    if (pixelCount % 499 != 0) return 499;
    if (pixelCount % 491 != 0) return 491;
    if (pixelCount % 487 != 0) return 487;
    return 503;
}

CNeuQuant::Neuron CNeuQuant::NeuronAt(int index) const {
    if (index < 0 || index >= NetSize) return {0, 0, 0};
    return {blue_[index], green_[index], red_[index]};
}

int64_t CNeuQuant::FrequencyAt(int index) const {
    if (index < 0 || index >= NetSize) return 0;
    return FrequencyOf(index);
}

void CNeuQuant::SetRadPower(int32_t alpha, int32_t rad) {
    // The pull falls off with the square of the distance: with alpha 1024 and rad 32, distance 16
    // gives 1024 * 192 = 196608. A rad of 0 skips this loop, and with it a division by zero, and
    // leaves every weight in the table 0.
    for (int32_t k = 0; k < rad; ++k) radPower_[k] = alpha * (((rad * rad - k * k) * 256) / (rad * rad));
    for (int i = 0; i < WeightTableSize; ++i) {
        const int distance = std::abs(i - WeightOrigin);
        const int32_t weight = distance >= 1 && distance < rad ? radPower_[distance] : 0;
        // Split for 16-bit multiplication: 196608 is 6 * 32768 + 0. Keeping 15 low bits leaves the
        // low half non-negative as a signed lane.
        weightHigh_[i] = static_cast<int16_t>(weight >> 15);
        weightLow_[i] = static_cast<int16_t>(weight & 0x7FFF);
    }
}

bool CNeuQuant::Learn(const PixelView& picture, int32_t samplingFactor) {
    if (picture.empty() || samplingFactor < 1) return false;
    if (picture.format != SnapshotFormat::Bgr24 && picture.format != SnapshotFormat::Bgra32) return false;
    if (picture.stride < RowStride(picture.width, picture.format)) return false;

    const int bytesPerPixel = BytesPerPixel(picture.format);
    const int64_t width = picture.width;
    const int64_t height = picture.height;
    const int64_t pixelCount = width * height;
    // 640 x 480 with factor 9 gives 34133 samples and an interval of 341. A picture with fewer
    // pixels than the factor gives no samples, and Learn then returns true with the network
    // unchanged.
    const int64_t samples = pixelCount / samplingFactor;  // lengthcount / (3 * factor)
    const int64_t interval = std::max<int64_t>(samples / LearningCycles, 1);
    const int32_t alphaDecrease = 30 + (samplingFactor - 1) / 3;

    // The walk advances a prime number of pixels in memory order and wraps at the end. Taken
    // modulo the pixel count so that a picture smaller than the prime still stays inside.
    const int64_t step = SamplePrime(pixelCount) % pixelCount;
    const int64_t rowStep = step / width;
    const int64_t columnStep = step % width;

    int32_t alpha = InitialAlpha;
    int32_t radius = InitialRadius;
    int32_t rad = radius >> 6;
    // At rad 1 no neighbour is closer than rad, so 0 skips the neighbour step altogether.
    if (rad <= 1) rad = 0;
    SetRadPower(alpha, rad);

    int64_t row = 0;
    int64_t column = 0;
    int64_t untilShrink = interval;
    uint8_t chunk[SampleChunk][3];
    for (int64_t done = 0; done < samples;) {
        // Gather first: the reads are independent of learning, so they overlap in memory.
        const int count = static_cast<int>(std::min<int64_t>(SampleChunk, samples - done));
        for (int s = 0; s < count; ++s) {
            const uint8_t* pixel = picture.MemoryRow(static_cast<int32_t>(row)) + column * bytesPerPixel;
            chunk[s][0] = pixel[0];
            chunk[s][1] = pixel[1];
            chunk[s][2] = pixel[2];
            column += columnStep;
            row += rowStep;
            // One subtraction is enough on each axis: columnStep is below width, and step is below
            // the pixel count, so rowStep is below height.
            if (column >= width) {
                column -= width;
                ++row;
            }
            if (row >= height) row -= height;
        }
        for (int s = 0; s < count; ++s) {
            LearnSample(chunk[s][0] << ChannelShift, chunk[s][1] << ChannelShift, chunk[s][2] << ChannelShift, alpha,
                        rad);
            ++done;
            if (--untilShrink == 0) {
                untilShrink = interval;
                // With factor 9 alpha falls from 1024 to 992 in the first round, and the radius
                // from 2048 to 1980, which is rad 30. The weight table depends on both, so it is
                // rebuilt each time, even in the middle of a chunk.
                alpha -= alpha / alphaDecrease;
                radius -= radius / RadiusDecrease;
                rad = radius >> 6;
                if (rad <= 1) rad = 0;
                SetRadPower(alpha, rad);
            }
        }
    }
    return true;
}

void CNeuQuant::LearnSample(int32_t blue, int32_t green, int32_t red, int32_t alpha, int32_t rad) {
    const int winner = Contest(blue, green, red);
    // The first samples have alpha 1024, the full divisor, so the winner lands exactly on the
    // sample; later it covers only part of the way.
    blue_[winner] = static_cast<int16_t>(MoveTowards(blue_[winner], blue, alpha, InitialAlpha));
    green_[winner] = static_cast<int16_t>(MoveTowards(green_[winner], green, alpha, InitialAlpha));
    red_[winner] = static_cast<int16_t>(MoveTowards(red_[winner], red, alpha, InitialAlpha));
    if (rad != 0) MoveNeighbours(winner, rad, blue, green, red);
}

#if defined(__SSE2__) && !defined(VISTREL_NEUQUANT_SCALAR)

namespace {

// channel -= trunc(weight * (channel - sample) / 2^18) in eight lanes, weight = high * 32768 +
// low; the product needs up to 31 bits, so it is assembled in 32-bit halves.
void MoveChannel(int16_t* channel, __m128i sample, __m128i high, __m128i low) {
    const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(channel));
    const __m128i difference = _mm_sub_epi16(value, sample);
    const __m128i highProduct = _mm_mullo_epi16(difference, high);  // at most 4080 * 8
    const __m128i lowProductLow = _mm_mullo_epi16(difference, low);
    // Low and high 16 bits of the signed product; interleaving them below gives whole 32-bit
    // products.
    const __m128i lowProductHigh = _mm_mulhi_epi16(difference, low);
    auto quotient = [](__m128i highPart, __m128i lowPart) {
        const __m128i product = _mm_add_epi32(_mm_slli_epi32(_mm_srai_epi32(highPart, 16), 15), lowPart);
        // An arithmetic shift rounds down, so negative products first get 2^18 - 1 added: -1
        // becomes 262142 and shifts to 0, as the plain division does.
        const __m128i towardsZero = _mm_and_si128(_mm_srai_epi32(product, 31), _mm_set1_epi32(NeighbourShiftBias - 1));
        return _mm_srai_epi32(_mm_add_epi32(product, towardsZero), NeighbourShift);
    };
    const __m128i first =
        quotient(_mm_unpacklo_epi16(highProduct, highProduct), _mm_unpacklo_epi16(lowProductLow, lowProductHigh));
    const __m128i second =
        quotient(_mm_unpackhi_epi16(highProduct, highProduct), _mm_unpackhi_epi16(lowProductLow, lowProductHigh));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(channel), _mm_sub_epi16(value, _mm_packs_epi32(first, second)));
}

}  // namespace

void CNeuQuant::MoveNeighbours(int winner, int32_t rad, int32_t blue, int32_t green, int32_t red) {
    // Neighbours closer than rad in network order, nearer ones pulled harder. The weight is 0
    // at the winner itself and from rad on; lanes past the last neuron fall on spare lanes,
    // which nothing reads.
    const int first = std::max(winner - rad + 1, 0);
    const int last = std::min(winner + rad - 1, NetSize - 1);
    const __m128i sampleBlue = _mm_set1_epi16(static_cast<int16_t>(blue));
    const __m128i sampleGreen = _mm_set1_epi16(static_cast<int16_t>(green));
    const __m128i sampleRed = _mm_set1_epi16(static_cast<int16_t>(red));
    // start can be any neuron, so the loads are unaligned. With rad 32 and winner 100 it begins at
    // 69, and offset at WeightOrigin - 31. The channels and the weight table must have room for up
    // to 7 lanes past last.
    for (int start = first; start <= last; start += 8) {
        const int offset = start - winner + WeightOrigin;
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weightHigh_ + offset));
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weightLow_ + offset));
        MoveChannel(blue_ + start, sampleBlue, high, low);
        MoveChannel(green_ + start, sampleGreen, high, low);
        MoveChannel(red_ + start, sampleRed, high, low);
    }
}

#else

void CNeuQuant::MoveNeighbours(int winner, int32_t rad, int32_t blue, int32_t green, int32_t red) {
    // Neighbours closer than rad in network order, nearer ones pulled harder.
    const int low = std::max(winner - rad, -1);
    const int high = std::min(winner + rad, NetSize);
    for (int distance = 1;; ++distance) {
        const int up = winner + distance;
        const int down = winner - distance;
        // Ends once both sides have run out, at distance rad at the latest, so radPower_ is read
        // only at 1 to rad - 1.
        if (up >= high && down <= low) break;
        const int32_t weight = radPower_[distance];
        if (up < high) {
            blue_[up] = static_cast<int16_t>(MoveTowards(blue_[up], blue, weight, NeighbourShiftBias));
            green_[up] = static_cast<int16_t>(MoveTowards(green_[up], green, weight, NeighbourShiftBias));
            red_[up] = static_cast<int16_t>(MoveTowards(red_[up], red, weight, NeighbourShiftBias));
        }
        if (down > low) {
            blue_[down] = static_cast<int16_t>(MoveTowards(blue_[down], blue, weight, NeighbourShiftBias));
            green_[down] = static_cast<int16_t>(MoveTowards(green_[down], green, weight, NeighbourShiftBias));
            red_[down] = static_cast<int16_t>(MoveTowards(red_[down], red, weight, NeighbourShiftBias));
        }
    }
}

#endif

#if defined(__SSE2__) && !defined(VISTREL_NEUQUANT_SCALAR)

namespace {

int16_t HorizontalMin(__m128i v) {
    v = _mm_min_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_min_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    v = _mm_min_epi16(v, _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<int16_t>(_mm_cvtsi128_si32(v));
}

int FirstIndexOf(const int16_t* values, int16_t wanted) {
    const __m128i target = _mm_set1_epi16(wanted);
    for (int k = 0; k < CNeuQuant::NetSize; k += 8) {
        const __m128i equal = _mm_cmpeq_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(values + k)), target);
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(equal));
        // The mask has two bits per 16-bit lane: a first hit in lane 2 sets bit 4, and 4 / 2 gives
        // the lane.
        if (mask != 0) return k + std::countr_zero(mask) / 2;
    }
    return 0;  // not reached: the wanted value is one of the values
}

__m128i AbsoluteDifference(const int16_t* channel, __m128i sample) {
    const __m128i difference = _mm_sub_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(channel)), sample);
    return _mm_max_epi16(difference, _mm_sub_epi16(_mm_setzero_si128(), difference));
}

}  // namespace

// Two neurons are chosen. The nearest by plain distance gains frequency through Reward; the one
// nearest after adding the penalty is returned and gets moved. A neuron at distance 100 with
// frequency 1024 has penalty 192 and counts as 292, so one at distance 250 with frequency 256 wins
// over it.
int CNeuQuant::Contest(int32_t blue, int32_t green, int32_t red) {
    // Distances stay within 16 bits: at most 3 * 4080, plus a penalty of at most 16 576.
    alignas(16) int16_t distance[NetSize];
    alignas(16) int16_t biased[NetSize];
    const __m128i sampleBlue = _mm_set1_epi16(static_cast<int16_t>(blue));
    const __m128i sampleGreen = _mm_set1_epi16(static_cast<int16_t>(green));
    const __m128i sampleRed = _mm_set1_epi16(static_cast<int16_t>(red));
    __m128i bestDistance = _mm_set1_epi16(INT16_MAX);
    __m128i bestBiased = _mm_set1_epi16(INT16_MAX);
    for (int k = 0; k < NetSize; k += 8) {
        const __m128i d = _mm_add_epi16(
            _mm_add_epi16(AbsoluteDifference(blue_ + k, sampleBlue), AbsoluteDifference(green_ + k, sampleGreen)),
            AbsoluteDifference(red_ + k, sampleRed));
        const __m128i b = _mm_add_epi16(d, _mm_load_si128(reinterpret_cast<const __m128i*>(penalty_ + k)));
        _mm_store_si128(reinterpret_cast<__m128i*>(distance + k), d);
        _mm_store_si128(reinterpret_cast<__m128i*>(biased + k), b);
        bestDistance = _mm_min_epi16(bestDistance, d);
        bestBiased = _mm_min_epi16(bestBiased, b);
    }
    // The first neuron with the smallest value wins, as a strict "less than" scan would pick.
    const int best = FirstIndexOf(distance, HorizontalMin(bestDistance));
    const int winner = FirstIndexOf(biased, HorizontalMin(bestBiased));
    AgeFrequencies();
    Reward(best);
    return winner;
}

#else

int CNeuQuant::Contest(int32_t blue, int32_t green, int32_t red) {
    int32_t bestDistance = INT32_MAX;
    int32_t bestBiased = INT32_MAX;
    int best = 0;
    int winner = 0;
    for (int i = 0; i < NetSize; ++i) {
        const int32_t d = std::abs(blue_[i] - blue) + std::abs(green_[i] - green) + std::abs(red_[i] - red);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
        const int32_t b = d + penalty_[i];
        if (b < bestBiased) {
            bestBiased = b;
            winner = i;
        }
    }
    // Runs only after both choices are made, so the penalties compared are those left by the
    // previous sample.
    AgeFrequencies();
    Reward(best);
    return winner;
}

#endif

// Neurons aging by one store their frequency plus the step count at placing: placed at 1500 in
// step 10 they hold 1510, and in step 60 that reads as 1450 without an update in between.
int64_t CNeuQuant::FrequencyOf(int neuron) const {
    // A neuron aging by one may have reached 1023 since its ring was last visited.
    if (ageClass_[neuron] == AgingByOne) return std::max<int64_t>(frequency_[neuron] - steps_, AgingThreshold - 1);
    return frequency_[neuron];
}

// Expects neuron to be in no list. The frequency decides how it ages: below 1024 not at all, below
// 2048 by one per step, from there on by an amount computed anew in each step.
void CNeuQuant::Place(int neuron, int64_t frequency) {
    penalty_[neuron] = PenaltyFor(frequency);
    if (frequency < AgingThreshold) {
        ageClass_[neuron] = Resting;
        frequency_[neuron] = frequency;
    } else if (frequency < FastAgingThreshold) {
        ageClass_[neuron] = AgingByOne;
        frequency_[neuron] = frequency + steps_;
        // All members of a ring reach multiples of 4 in the same steps, those whose low two bits
        // match the ring, and that is when their penalties change.
        const int ring = static_cast<int>(frequency_[neuron] & 3);
        position_[neuron] = static_cast<uint8_t>(ringCount_[ring]);
        ring_[ring][ringCount_[ring]++] = static_cast<uint8_t>(neuron);
    } else {
        ageClass_[neuron] = AgingFast;
        frequency_[neuron] = frequency;
        position_[neuron] = static_cast<uint8_t>(fastCount_);
        fast_[fastCount_++] = static_cast<uint8_t>(neuron);
    }
}

void CNeuQuant::Unlink(int neuron) {
    uint8_t* list;
    int32_t* count;
    if (ageClass_[neuron] == AgingByOne) {
        const int ring = static_cast<int>(frequency_[neuron] & 3);
        list = ring_[ring];
        count = &ringCount_[ring];
    } else if (ageClass_[neuron] == AgingFast) {
        list = fast_;
        count = &fastCount_;
    } else {
        return;
    }
    // The last entry fills the gap, so removal takes constant time and only that entry's position
    // changes. ageClass_ is left as it was, so Place has to follow.
    const uint8_t last = list[--*count];
    list[position_[neuron]] = last;
    position_[last] = position_[neuron];
}

void CNeuQuant::AgeFrequencies() {
    // Every neuron loses frequency / 1024 (and gains that * 1024 bias); order does not matter.
    ++steps_;
    const int due = static_cast<int>(steps_ & 3);
    for (int32_t k = 0; k < ringCount_[due];) {
        const int neuron = ring_[due][k];
        const int64_t frequency = frequency_[neuron] - steps_;
        // A neuron visited at 1024 stays and next turns up at 1020, when it is put to rest at
        // 1023. The delay does not show, since 1023 and 1024 have the same penalty, 192.
        if (frequency >= AgingThreshold) {
            penalty_[neuron] = PenaltyFor(frequency);
            ++k;
        } else {
            Unlink(neuron);  // the last of the ring moves to k
            Place(neuron, AgingThreshold - 1);
        }
    }
    for (int32_t k = 0; k < fastCount_;) {
        const int neuron = fast_[k];
        const int64_t frequency = frequency_[neuron] - (frequency_[neuron] >> 10);
        if (frequency >= FastAgingThreshold) {
            frequency_[neuron] = frequency;
            penalty_[neuron] = PenaltyFor(frequency);
            ++k;
        } else {
            Unlink(neuron);
            // 2048 loses 2 and enters a ring at 2046. Place adds the already advanced steps_, so
            // the neuron does not age twice in this step.
            Place(neuron, frequency);
        }
    }
}

void CNeuQuant::Reward(int best) {
    // The closest neuron gains frequency (and loses 65 536 bias), so that it wins less often.
    const int64_t frequency = FrequencyOf(best) + WinnerFrequencyGain;
    // Must come before Place, which overwrites the class and position that Unlink needs to find
    // the old entry.
    Unlink(best);
    Place(best, frequency);
}

void CNeuQuant::BuildPalette(PaletteEntry (&palette)[NetSize]) const {
    auto unbias = [](int32_t value) {
        // Adding 8 before the shift rounds to the nearest value: 1608 becomes 101, not 100.
        return static_cast<uint8_t>(std::clamp((value + (1 << (ChannelShift - 1))) >> ChannelShift, 0, 255));
    };
    for (int i = 0; i < NetSize; ++i) palette[i] = {unbias(blue_[i]), unbias(green_[i]), unbias(red_[i]), 0};
}

void CNeuQuant::BuildIndex(const PaletteEntry* palette, int32_t count) {
    static const PaletteEntry black{};
    if (palette == nullptr || count <= 0) {
        palette = &black;
        count = 1;
    }
    count = std::min(count, static_cast<int32_t>(NetSize));

    // Counting sort by green keeps equal greens in palette order.
    int32_t greenCount[257] = {};
    // Counting one slot higher makes the running sum give, for each green, how many entries have a
    // smaller one. Greens 5, 3, 5 give start 0 for 3 and start 1 for 5.
    for (int32_t i = 0; i < count; ++i) ++greenCount[palette[i].green + 1];
    for (int g = 0; g < 256; ++g) greenCount[g + 1] += greenCount[g];
    // Saved before the next loop, which advances greenCount from the starts to the ends.
    for (int g = 0; g < 256; ++g) greenStart_[g] = static_cast<int16_t>(greenCount[g]);
    for (int32_t i = 0; i < count; ++i) {
        const int position = greenCount[palette[i].green]++;
        sortedBlue_[position] = palette[i].blue;
        sortedGreen_[position] = palette[i].green;
        sortedRed_[position] = palette[i].red;
        sortedIndex_[position] = static_cast<uint8_t>(i);
    }
    indexCount_ = count;
}

uint8_t CNeuQuant::Search(uint8_t blue, uint8_t green, uint8_t red) const {
    // Walk outwards from the first entry with this green: once the green difference alone
    // exceeds the best distance, nothing further in that direction can be nearer. Equal
    // distances are still examined so that the lowest palette index wins.
    int32_t bestDistance = INT32_MAX;
    int bestIndex = NetSize;
    // First entry whose green is not below the wanted one; it equals indexCount_ when all are
    // below, and then only the downward walk runs.
    int up = greenStart_[green];
    int down = up - 1;
    auto consider = [&](int position, int32_t greenDifference) {
        const int32_t db = sortedBlue_[position] - blue;
        const int32_t dr = sortedRed_[position] - red;
        const int32_t d = greenDifference * greenDifference + db * db + dr * dr;
        const int index = sortedIndex_[position];
        if (d < bestDistance || (d == bestDistance && index < bestIndex)) {
            bestDistance = d;
            bestIndex = index;
        }
    };
    while (up < indexCount_ || down >= 0) {
        if (up < indexCount_) {
            const int32_t dg = sortedGreen_[up] - green;
            // With a best distance of 25, a green difference of 5 is still examined and 6 ends
            // this direction.
            if (dg * dg > bestDistance) {
                up = indexCount_;
            } else {
                consider(up, dg);
                ++up;
            }
        }
        if (down >= 0) {
            const int32_t dg = green - sortedGreen_[down];
            if (dg * dg > bestDistance) {
                down = -1;
            } else {
                consider(down, dg);
                --down;
            }
        }
    }
    return static_cast<uint8_t>(bestIndex);
}
