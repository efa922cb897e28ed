#include "imaging/reflection.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kOne = kReflectionWeightOne;

size_t RowBytes(const PixelView& view) { return static_cast<size_t>(view.width) * BytesPerPixel(view.format); }

// One background row: BgColor with zero fill bytes on Bgr24, all zero on Bgra32.
void FillBackgroundRow(uint8_t* row, const PixelView& view, const uint8_t* backgroundRow) {
    if (view.format == SnapshotFormat::Bgra32) {
        std::memset(row, 0, static_cast<size_t>(view.stride));
        return;
    }
    std::memcpy(row, backgroundRow, static_cast<size_t>(view.stride));
}

// Bgra32: the colour stays, the alpha is scaled by the picture weight. One table per row
// turns the division into a lookup; the pixel is handled as one 32-bit word.
void FadeAlphaRow(const uint8_t* source, uint8_t* target, int32_t width, uint32_t pictureWeight) {
    uint32_t alpha[256];
    for (uint32_t a = 0; a < 256; ++a) alpha[a] = pictureWeight * a / kOne << 24;
    for (int32_t x = 0; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, source + static_cast<size_t>(x) * 4, 4);
        pixel = (pixel & 0x00FFFFFFu) | alpha[pixel >> 24];
        std::memcpy(target + static_cast<size_t>(x) * 4, &pixel, 4);
    }
}

// Bgr24: every channel mixed with the background's by the two weights; one table per channel.
void FadeColourRow(const uint8_t* source, uint8_t* target, int32_t width, uint32_t pictureWeight,
                   uint32_t backgroundWeight, const uint8_t background[3]) {
    uint8_t mixed[3][256];
    for (int channel = 0; channel < 3; ++channel) {
        const uint32_t backgroundPart = background[channel] * backgroundWeight;
        for (uint32_t v = 0; v < 256; ++v)
            mixed[channel][v] = static_cast<uint8_t>((v * pictureWeight + backgroundPart) / kOne);
    }
    for (int32_t x = 0; x < width; ++x, source += 3, target += 3) {
        target[0] = mixed[0][source[0]];
        target[1] = mixed[1][source[1]];
        target[2] = mixed[2][source[2]];
    }
}

}  // namespace

uint32_t ReflectionBaseWeight(int32_t reflOpacity) {
    const int64_t t0 = (100 - static_cast<int64_t>(reflOpacity)) * 100;
    return static_cast<uint32_t>(std::clamp<int64_t>(t0, 0, kOne));
}

uint32_t ReflectionBackgroundWeight(uint32_t k, uint32_t n, uint32_t t0) {
    if (n == 0) return kOne;
    t0 = std::min(t0, kOne);
    const uint64_t weight = ((static_cast<uint64_t>(k) + 1) * (kOne - t0) + static_cast<uint64_t>(n) * t0) / n;
    return static_cast<uint32_t>(std::min<uint64_t>(weight, kOne));
}

bool ReflectedHeight(int32_t height, const ReflectionParams& params, int32_t& reflectedHeight) {
    if (height < 1 || params.refl < 1) return false;
    const int64_t gap = params.ReflOffset > 0 ? params.ReflOffset : 0;
    const int64_t total = static_cast<int64_t>(height) + params.refl + gap;
    if (total > INT32_MAX) return false;
    reflectedHeight = static_cast<int32_t>(total);
    return true;
}

bool ReflectPixels(const PixelView& source, const PixelView& target, const ReflectionParams& params) {
    int32_t height = 0;
    if (source.empty() || target.empty() || !ReflectedHeight(source.height, params, height)) return false;
    if (target.height != height || target.width != source.width || target.format != source.format) return false;
    const size_t rowBytes = RowBytes(source);
    if (source.stride < static_cast<int64_t>(rowBytes) || target.stride < static_cast<int64_t>(rowBytes)) return false;

    const int32_t h = source.height;
    const int32_t refl = params.refl;
    const int32_t gap = params.ReflOffset > 0 ? params.ReflOffset : 0;
    const int32_t n = std::min(refl, h);
    const uint32_t t0 = ReflectionBaseWeight(params.ReflOpacity);

    // Memory rows are bottom-up: the source's rows land above the refl + gap new rows, in
    // the same order, and reflection row k (picture row h + gap + k) is memory row
    // refl - 1 - k, made from the source's memory row k.
    // A source that already is the target's top rows needs no copy.
    const bool inPlace = source.bits == target.MemoryRow(refl + gap) && source.stride == target.stride;
    if (!inPlace && source.stride == target.stride) {
        std::memcpy(target.MemoryRow(refl + gap), source.MemoryRow(0),
                    static_cast<size_t>(source.stride) * static_cast<size_t>(h));
    } else if (!inPlace) {
        for (int32_t row = 0; row < h; ++row)
            std::memcpy(target.MemoryRow(refl + gap + row), source.MemoryRow(row), rowBytes);
    }

    const uint8_t background[3] = {static_cast<uint8_t>(params.BgColor >> 16),
                                   static_cast<uint8_t>(params.BgColor >> 8), static_cast<uint8_t>(params.BgColor)};
    // One Bgr24 background row, fill bytes zero, copied wherever background is needed.
    uint8_t* backgroundRow = nullptr;
    if (target.format == SnapshotFormat::Bgr24 && (gap > 0 || refl > n)) {
        // The gap's first row is built in place and serves as the pattern; without a gap the
        // last background row below the reflection does.
        backgroundRow = gap > 0 ? target.MemoryRow(refl) : target.MemoryRow(0);
        std::memset(backgroundRow, 0, static_cast<size_t>(target.stride));
        for (int32_t x = 0; x < target.width; ++x)
            std::memcpy(backgroundRow + static_cast<size_t>(x) * 3, background, 3);
    }
    for (int32_t row = 0; row < gap; ++row) {
        uint8_t* targetRow = target.MemoryRow(refl + row);
        if (targetRow != backgroundRow) FillBackgroundRow(targetRow, target, backgroundRow);
    }
    for (int32_t row = 0; row < refl - n; ++row) {
        uint8_t* targetRow = target.MemoryRow(row);
        if (targetRow != backgroundRow) FillBackgroundRow(targetRow, target, backgroundRow);
    }

    for (int32_t k = 0; k < n; ++k) {
        const uint32_t backgroundWeight =
            ReflectionBackgroundWeight(static_cast<uint32_t>(k), static_cast<uint32_t>(n), t0);
        const uint32_t pictureWeight = kOne - backgroundWeight;
        const uint8_t* from = source.MemoryRow(k);
        uint8_t* to = target.MemoryRow(refl - 1 - k);
        if (target.format == SnapshotFormat::Bgra32) {
            FadeAlphaRow(from, to, source.width, pictureWeight);
        } else {
            FadeColourRow(from, to, source.width, pictureWeight, backgroundWeight, background);
            std::memset(to + rowBytes, 0, static_cast<size_t>(target.stride) - rowBytes);
        }
    }
    return true;
}
