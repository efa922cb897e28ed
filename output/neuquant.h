// Colour quantisation for the 8-bit reduction: Anthony Dekker's NeuQuant, a self-organising
// one-dimensional network of 256 neurons that learns the colours of a sampled picture, plus a
// nearest-colour search over the palette it yields. Integer arithmetic only, so the palette
// of a picture is the same on every machine and compiler.
#pragma once

#include <cstdint>

#include "imaging/pixel_view.h"

// One colour-table entry in the byte order of a device-independent bitmap's colour table.
struct PaletteEntry {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
};
static_assert(sizeof(PaletteEntry) == 4, "laid out like a colour-table entry");

class CNeuQuant {
public:
    static constexpr int NetSize = 256;

    // A neuron's colour with 4 fractional bits per channel (0 to 4080).
    struct Neuron {
        int32_t blue;
        int32_t green;
        int32_t red;
    };

    // The initial network: a grey ramp, neuron i at i * 16 in every channel, equal frequencies.
    CNeuQuant();
    virtual ~CNeuQuant();

    // Learning takes one sample every `factor` pixels: (width * height) >> 15, kept within 3
    // to 30, so mid-sized pictures give about 32 768 samples, small ones a third of their
    // pixels and large ones a thirtieth.
    static int32_t SamplingFactor(int64_t width, int64_t height);

    // The sampling stride in pixels: the first of the primes 499, 491, 487 that does not
    // divide the picture's length of pixelCount * 3 bytes (or, the same, its pixel count),
    // else 503, so that the walk through the picture does not fall into step with its size.
    static int32_t SamplePrime(int64_t pixelCount);

    // Trains the network on `picture` (Bgr24 or Bgra32; alpha is ignored) with the given
    // sampling factor (at least 1): pixels / factor samples taken a prime stride apart in
    // memory order, the winner of each the neuron nearest with frequency bias (the first
    // of equally near ones). False, with the network unchanged, for an empty or inconsistent
    // view. Pictures of fewer than 100 samples shrink the learning rate and radius after
    // every sample (the usual interval, samples / 100, would be 0).
    bool Learn(const PixelView& picture, int32_t samplingFactor);

    Neuron NeuronAt(int index) const;
    // A neuron's frequency (of 65 536); its bias is 1024 * (256 - frequency).
    int64_t FrequencyAt(int index) const;

    // The learned colours rounded to 8 bits, in network order; `reserved` is 0.
    void BuildPalette(PaletteEntry (&palette)[NetSize]) const;

    // Prepares Search over `palette` (1 to NetSize entries; more are ignored, none gives a
    // one-entry black palette).
    void BuildIndex(const PaletteEntry* palette, int32_t count);

    // The index of the palette entry nearest to the colour by squared distance in RGB; of
    // equally near entries the first. Requires BuildIndex.
    uint8_t Search(uint8_t blue, uint8_t green, uint8_t red) const;

private:
    static constexpr int InitialRad = 32;

    // One learning step for a sample with 4 fractional bits per channel.
    void LearnSample(int32_t blue, int32_t green, int32_t red, int32_t alpha, int32_t rad);
    int Contest(int32_t blue, int32_t green, int32_t red);
    void AgeFrequencies();
    void Reward(int best);
    int64_t FrequencyOf(int neuron) const;
    void Place(int neuron, int64_t frequency);
    void Unlink(int neuron);
    void MoveNeighbours(int winner, int32_t rad, int32_t blue, int32_t green, int32_t red);
    void SetRadPower(int32_t alpha, int32_t rad);

    int32_t radPower_[InitialRad] = {};
    // radPower by signed distance from the winner (index distance + WeightOrigin, 0 at the
    // winner and from rad on), split as high * 32768 + low so that both halves fit the 16-bit
    // lanes of the vector move.
    static constexpr int WeightOrigin = InitialRad;
    static constexpr int WeightTableSize = 2 * InitialRad + 16;
    int16_t weightHigh_[WeightTableSize] = {};
    int16_t weightLow_[WeightTableSize] = {};

    // Structure of arrays so that the distance pass over all neurons runs eight lanes at a
    // time; channels fit 16 bits because every move is a convex step between values in 0..4080.
    // Eight spare lanes after the last neuron let the neighbour move work in whole vectors.
    static constexpr int SpareLanes = 8;
    alignas(16) int16_t blue_[NetSize + SpareLanes] = {};
    alignas(16) int16_t green_[NetSize + SpareLanes] = {};
    alignas(16) int16_t red_[NetSize + SpareLanes] = {};
    // The biased distance is distance - (bias >> 12). Every change of the bias is 1024 times
    // the opposite change of the frequency, from 0 at frequency 256, so bias = 1024 * (256 -
    // frequency) at all times and the term is a function of the frequency alone, kept here
    // as `penalty_` = -((256 - frequency) >> 2) (between -64 and 16 576 since frequency stays
    // at most 66 559).
    alignas(16) int16_t penalty_[NetSize];

    // Ageing (frequency -= frequency / 1024 every sample) changes nothing below 1024. From
    // 1024 to 2047 it takes exactly 1 a sample, so such a neuron stores frequency + steps_,
    // which stays constant, and its penalty only changes when the frequency reaches a
    // multiple of 4: at the samples where steps_ and the stored value agree modulo 4, so it
    // waits in that one of four rings. The few neurons at 2048 and above age one by one.
    enum AgeClass : uint8_t { Resting, AgingByOne, AgingFast };
    int64_t frequency_[NetSize];  // the frequency, or frequency + steps_ while AgingByOne
    AgeClass ageClass_[NetSize];
    uint8_t position_[NetSize];  // in its ring or in fast_
    uint8_t ring_[4][NetSize];
    int32_t ringCount_[4] = {};
    uint8_t fast_[NetSize];
    int32_t fastCount_ = 0;
    int64_t steps_ = 0;  // ageing steps so far

    // Search index: the palette sorted by green (ties in palette order), and for every green
    // value the first sorted position whose green is not smaller.
    uint8_t sortedBlue_[NetSize];
    uint8_t sortedGreen_[NetSize];
    uint8_t sortedRed_[NetSize];
    uint8_t sortedIndex_[NetSize];
    int16_t greenStart_[256];
    int32_t indexCount_ = 0;
};
