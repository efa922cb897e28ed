#include "output/reduce_to_8bit.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

// The hot loops have SSE2 forms (every x86-64 processor has SSE2) beside plain ones that give
// the same results; defining VISTREL_NEUQUANT_SCALAR builds the plain ones on x86 too.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsUsablePicture(const PixelView& picture) {
    if (picture.empty()) return false;
    if (picture.format != SnapshotFormat::Bgr24 && picture.format != SnapshotFormat::Bgra32) return false;
    return picture.stride >= RowStride(picture.width, picture.format);
}

int32_t SquaredDistance(const PaletteEntry& e, int blue, int green, int red) {
    const int32_t db = e.blue - blue, dg = e.green - green, dr = e.red - red;
    return db * db + dg * dg + dr * dr;
}

// Exact nearest-entry lookup through a two-level grid over the colour cube. Every cell keeps
// the palette entries that can be nearest to some colour inside it: an entry whose nearest
// point of the cell is farther than another entry's farthest point never wins there. A fine
// cell's list is taken from its coarse cell's list; lists stay in palette order, so the
// smallest (distance << 8 | index) over a list is the nearest entry with ties to the first.
// Cells are built when a colour first lands in them.
class PaletteGrid {
public:
    bool Init(const PaletteEntry* palette, int32_t count) {
        palette_ = palette;
        count_ = count;
        coarsePool_.reset(new (std::nothrow) uint8_t[CoarseCells * CNeuQuant::NetSize]);
        fineBlocks_.reset(new (std::nothrow) FineBlock[FineCells]);
        if (!coarsePool_ || !fineBlocks_) return false;
        for (int32_t& start : coarseStart_) start = Unbuilt;
        std::memset(fineState_, FineUnbuilt, sizeof fineState_);
        for (int32_t i = 0; i < count; ++i) all_[i] = static_cast<uint8_t>(i);
        return true;
    }

    uint8_t Nearest(int blue, int green, int red) {
        const int cell =
            ((blue >> FineShift) << (2 * FineBits)) | ((green >> FineShift) << FineBits) | (red >> FineShift);
        if (fineState_[cell] == FineInBlock) return ScanBlock(fineBlocks_[cell], blue, green, red);
        return NearestSlowly(cell, blue, green, red);
    }

private:
    static constexpr int CoarseShift = 4;  // cells of 16 x 16 x 16 colours
    static constexpr int CoarseBits = 8 - CoarseShift;
    static constexpr int CoarseCells = 1 << (3 * CoarseBits);
    static constexpr int FineShift = 3;  // cells of 8 x 8 x 8 colours
    static constexpr int FineBits = 8 - FineShift;
    static constexpr int FineCells = 1 << (3 * FineBits);
    static constexpr int FineSlots = 8;
    static constexpr int32_t Unbuilt = -1;
    // A fine cell's state; a cell with more candidates than a block holds uses its coarse list.
    static constexpr uint8_t FineUnbuilt = 0, FineInBlock = 1, FineUsesCoarse = 2;

    // A fine cell's candidates in one cache line, laid out for a vector scan: (blue, green) and
    // (red, index) pairs of 16-bit values, colours times 16, so that one multiply-add of
    // (16 dr, index) by (16 dr, 1) gives 256 dr^2 + index and the whole sum is the scan key
    // 256 d^2 + index. Unused slots repeat the first candidate.
    struct alignas(64) FineBlock {
        int16_t blueGreen[2 * FineSlots];
        int16_t redIndex[2 * FineSlots];
    };

    static int CoarseOf(int blue, int green, int red) {
        return ((blue >> CoarseShift) << (2 * CoarseBits)) | ((green >> CoarseShift) << CoarseBits) |
               (red >> CoarseShift);
    }

    uint8_t ScanList(const uint8_t* list, int count, int blue, int green, int red) const {
        int32_t best = INT32_MAX;
        for (int k = 0; k < count; ++k) {
            best = std::min(best, (SquaredDistance(palette_[list[k]], blue, green, red) << 8) | list[k]);
        }
        return static_cast<uint8_t>(best & 0xFF);
    }

#if defined(__SSE2__) && !defined(VISTREL_NEUQUANT_SCALAR)
    static __m128i Min32(__m128i a, __m128i b) {
        const __m128i greater = _mm_cmpgt_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(greater, b), _mm_andnot_si128(greater, a));
    }

    static uint8_t ScanBlock(const FineBlock& block, int blue, int green, int red) {
        const __m128i sampleBlueGreen = _mm_set1_epi32((blue << 4) | (green << 20));
        const __m128i sampleRed = _mm_set1_epi32(red << 4);
        const __m128i redMask = _mm_set1_epi32(0xFFFF);
        const __m128i indexWeight = _mm_set1_epi32(0x10000);
        __m128i best = _mm_set1_epi32(INT32_MAX);
        for (int quarter = 0; quarter < FineSlots; quarter += 4) {
            const __m128i bg = _mm_sub_epi16(
                _mm_load_si128(reinterpret_cast<const __m128i*>(block.blueGreen + 2 * quarter)), sampleBlueGreen);
            const __m128i ri = _mm_sub_epi16(
                _mm_load_si128(reinterpret_cast<const __m128i*>(block.redIndex + 2 * quarter)), sampleRed);
            const __m128i rOne = _mm_or_si128(_mm_and_si128(ri, redMask), indexWeight);
            best = Min32(best, _mm_add_epi32(_mm_madd_epi16(bg, bg), _mm_madd_epi16(ri, rOne)));
        }
        best = Min32(best, _mm_shuffle_epi32(best, _MM_SHUFFLE(1, 0, 3, 2)));
        best = Min32(best, _mm_shuffle_epi32(best, _MM_SHUFFLE(2, 3, 0, 1)));
        return static_cast<uint8_t>(_mm_cvtsi128_si32(best) & 0xFF);
    }
#else
    static uint8_t ScanBlock(const FineBlock& block, int blue, int green, int red) {
        int32_t best = INT32_MAX;
        for (int k = 0; k < FineSlots; ++k) {
            const int32_t db = block.blueGreen[2 * k] - (blue << 4), dg = block.blueGreen[2 * k + 1] - (green << 4);
            const int32_t dr = block.redIndex[2 * k] - (red << 4);
            best = std::min(best, db * db + dg * dg + dr * dr + block.redIndex[2 * k + 1]);
        }
        return static_cast<uint8_t>(best & 0xFF);
    }
#endif

    // Of `list`, the entries that can be nearest for a colour in the cube of `side` from the
    // low corner; written to `out` in the same order.
    int Select(const uint8_t* list, int count, int blueLow, int greenLow, int redLow, int side, uint8_t* out) const {
        int32_t nearest[CNeuQuant::NetSize];
        int32_t bestFarthest = INT32_MAX;
        const int low[3] = {blueLow, greenLow, redLow};
        for (int k = 0; k < count; ++k) {
            const PaletteEntry& e = palette_[list[k]];
            const int value[3] = {e.blue, e.green, e.red};
            int32_t nearSum = 0, farSum = 0;
            for (int c = 0; c < 3; ++c) {
                const int high = low[c] + side - 1;
                const int nearGap = std::max({low[c] - value[c], value[c] - high, 0});
                const int farGap = std::max(value[c] - low[c], high - value[c]);
                nearSum += nearGap * nearGap;
                farSum += farGap * farGap;
            }
            nearest[k] = nearSum;
            bestFarthest = std::min(bestFarthest, farSum);
        }
        int selected = 0;
        for (int k = 0; k < count; ++k) {
            if (nearest[k] <= bestFarthest) out[selected++] = list[k];
        }
        return selected;
    }

    void BuildCoarse(int coarse, int blue, int green, int red) {
        const int mask = ~((1 << CoarseShift) - 1);
        uint8_t* out = coarsePool_.get() + coarseUsed_;
        coarseCount_[coarse] =
            static_cast<int16_t>(Select(all_, count_, blue & mask, green & mask, red & mask, 1 << CoarseShift, out));
        coarseStart_[coarse] = coarseUsed_;
        coarseUsed_ += coarseCount_[coarse];
    }

    [[gnu::noinline]] uint8_t NearestSlowly(int cell, int blue, int green, int red) {
        if (fineState_[cell] == FineUnbuilt) BuildFine(cell, blue, green, red);
        if (fineState_[cell] == FineInBlock) return ScanBlock(fineBlocks_[cell], blue, green, red);
        const int coarse = CoarseOf(blue, green, red);
        return ScanList(coarsePool_.get() + coarseStart_[coarse], coarseCount_[coarse], blue, green, red);
    }

    void BuildFine(int cell, int blue, int green, int red) {
        const int coarse = CoarseOf(blue, green, red);
        if (coarseStart_[coarse] == Unbuilt) BuildCoarse(coarse, blue, green, red);
        const int mask = ~((1 << FineShift) - 1);
        uint8_t selected[CNeuQuant::NetSize];
        const int count = Select(coarsePool_.get() + coarseStart_[coarse], coarseCount_[coarse], blue & mask,
                                 green & mask, red & mask, 1 << FineShift, selected);
        if (count > FineSlots) {
            fineState_[cell] = FineUsesCoarse;
            return;
        }
        FineBlock& block = fineBlocks_[cell];
        for (int k = 0; k < FineSlots; ++k) {
            const uint8_t index = selected[k < count ? k : 0];
            block.blueGreen[2 * k] = static_cast<int16_t>(palette_[index].blue << 4);
            block.blueGreen[2 * k + 1] = static_cast<int16_t>(palette_[index].green << 4);
            block.redIndex[2 * k] = static_cast<int16_t>(palette_[index].red << 4);
            block.redIndex[2 * k + 1] = index;
        }
        fineState_[cell] = FineInBlock;
    }

    const PaletteEntry* palette_ = nullptr;
    int32_t count_ = 0;
    uint8_t all_[CNeuQuant::NetSize] = {};
    int32_t coarseStart_[CoarseCells];
    int16_t coarseCount_[CoarseCells] = {};
    int32_t coarseUsed_ = 0;
    std::unique_ptr<uint8_t[]> coarsePool_;  // room for every coarse cell's full list
    uint8_t fineState_[FineCells];
    std::unique_ptr<FineBlock[]> fineBlocks_;  // by cell; only built ones are touched
};

// Screenshots repeat colours in runs and across rows, so most pixels are answered by a small
// colour cache; only new colours reach the lookup. An entry is colour | index << 24; every
// slot starts with a colour that does not hash to it, so an empty slot never matches.
struct ColourCache {
    static constexpr int Bits = 16;
    static uint32_t Slot(uint32_t colour) { return (colour * 2654435761u) >> (32 - Bits); }
    void Clear() {
        for (uint32_t& entry : entries) entry = 0;
        entries[Slot(0)] = 1;
    }
    uint32_t entries[1 << Bits];
};

template <int BytesPerPixel, typename Lookup>
void MapRows(const PixelView& picture, ColourCache& cache, Lookup& lookup, uint8_t* indexBits, int64_t indexStride) {
    const int32_t width = picture.width;
    auto map = [&cache, &lookup](uint32_t colour) {
        uint32_t& entry = cache.entries[ColourCache::Slot(colour)];
        if ((entry & 0xFFFFFF) != colour)
            entry = colour | (lookup(colour & 0xFF, (colour >> 8) & 0xFF, colour >> 16) << 24);
        return static_cast<uint8_t>(entry >> 24);
    };
    // A four-byte load per pixel, except where its fourth byte could lie past the picture.
    const int32_t wholeWords =
        std::endian::native == std::endian::little ? (BytesPerPixel == 4 ? width : width - 1) : 0;
    for (int32_t row = 0; row < picture.height; ++row) {
        const uint8_t* source = picture.MemoryRow(row);
        uint8_t* target = indexBits + row * indexStride;
        int32_t x = 0;
        for (; x < wholeWords; ++x, source += BytesPerPixel) {
            uint32_t word;
            std::memcpy(&word, source, sizeof word);
            target[x] = map(word & 0xFFFFFF);
        }
        for (; x < width; ++x, source += BytesPerPixel)
            target[x] = map(source[0] | (source[1] << 8) | (source[2] << 16));
        if (indexStride > width) std::memset(target + width, 0, static_cast<size_t>(indexStride - width));
    }
}

template <typename Lookup>
void MapPicture(const PixelView& picture, ColourCache& cache, Lookup& lookup, uint8_t* indexBits, int64_t indexStride) {
    cache.Clear();
    if (picture.format == SnapshotFormat::Bgr24) {
        MapRows<3>(picture, cache, lookup, indexBits, indexStride);
    } else {
        MapRows<4>(picture, cache, lookup, indexBits, indexStride);
    }
}

struct MappingTables {
    ColourCache cache;
    PaletteGrid grid;
};

}  // namespace

bool MapPixelsToPalette(const PixelView& picture, const PaletteEntry* palette, int32_t count, uint8_t* indexBits,
                        int64_t indexStride) {
    if (!IsUsablePicture(picture) || palette == nullptr || count < 1 || count > ReducedPaletteSize ||
        indexBits == nullptr || indexStride < picture.width) {
        return false;
    }
    std::unique_ptr<MappingTables> tables(new (std::nothrow) MappingTables);
    if (!tables) return false;
    if (tables->grid.Init(palette, count)) {
        PaletteGrid& grid = tables->grid;
        auto lookup = [&grid](uint8_t b, uint8_t g, uint8_t r) -> uint32_t { return grid.Nearest(b, g, r); };
        MapPicture(picture, tables->cache, lookup, indexBits, indexStride);
        return true;
    }
    // Without memory for the grid the palette's own search gives the same answers, slower.
    std::unique_ptr<CNeuQuant> search(new (std::nothrow) CNeuQuant);
    if (!search) return false;
    search->BuildIndex(palette, count);
    auto lookup = [&search](uint8_t b, uint8_t g, uint8_t r) -> uint32_t { return search->Search(b, g, r); };
    MapPicture(picture, tables->cache, lookup, indexBits, indexStride);
    return true;
}

int32_t ReductionSamplingFactor(int64_t width, int64_t height) {
    // Sampling every third pixel or less leaves a tiny picture with few samples or none (a
    // 1 x 1 red picture would come out in the network's initial grey). Pictures with fewer
    // pixels than the network has neurons per sample step are learned from every pixel.
    const int32_t factor = CNeuQuant::SamplingFactor(width, height);
    if (width > 0 && height > 0 && width * height < static_cast<int64_t>(CNeuQuant::NetSize) * factor) return 1;
    return factor;
}

bool ReducePixelsTo8Bit(const PixelView& picture, PaletteEntry (&palette)[ReducedPaletteSize], uint8_t* indexBits,
                        int64_t indexStride) {
    if (!IsUsablePicture(picture) || indexBits == nullptr || indexStride < picture.width) return false;
    std::unique_ptr<CNeuQuant> network(new (std::nothrow) CNeuQuant);
    if (!network || !network->Learn(picture, ReductionSamplingFactor(picture.width, picture.height))) return false;
    network->BuildPalette(palette);
    return MapPixelsToPalette(picture, palette, ReducedPaletteSize, indexBits, indexStride);
}
