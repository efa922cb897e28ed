#include "imaging/stack_blur.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VISTREL_STACK_BLUR_SSE2 1
#else
#define VISTREL_STACK_BLUR_SSE2 0
#endif

namespace {

bool IsEmpty(const PictureRect& r) { return r.right <= r.left || r.bottom <= r.top; }

PictureRect Clip(const PictureRect& r, const PixelView& view) { return ClipToPicture(r, view.width, view.height); }

// How the bytes of one pixel enter and leave the two passes.
struct ChannelLayout {
    int32_t bytesPerPixel;  // of the picture
    int32_t rowSamples;     // samples per pixel gathered for the row pass (SSE2 path)
    int32_t planeSamples;   // samples per pixel in the intermediate plane
    int32_t sweeps;         // channels actually blurred
};

ChannelLayout LayoutOf(BlurChannels channels) {
    switch (channels) {
    case BlurChannels::ShadowAlpha: return {4, 1, 1, 1};
    case BlurChannels::Grey: return {3, 3, 1, 1};
    case BlurChannels::BlueGreenRed: return {3, 3, 3, 3};
    }
    return {4, 1, 1, 1};
}

int32_t Clamp(int64_t v, int32_t lo, int32_t hi) {
    return static_cast<int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

int64_t RoundUp16(int64_t v) { return (v + 15) / 16 * 16; }

// Heap memory released on every way out (the program has no exceptions). Not cleared: every
// pass writes what it later reads, and a fresh clear of large buffers costs a pass of its own.
class Scratch {
public:
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() { std::free(data_); }

    bool Allocate(uint64_t bytes) {
        std::free(data_);
        data_ = nullptr;
        if (bytes > (uint64_t{1} << 46)) return false;
        data_ = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bytes) + 64));
        return data_ != nullptr;
    }
    bool AllocateZeroed(uint64_t bytes) {
        if (!Allocate(bytes)) return false;
        std::memset(data_, 0, static_cast<size_t>(bytes));
        return true;
    }
    template <typename T>
    T* As() const {
        return reinterpret_cast<T*>(data_);
    }

private:
    uint8_t* data_ = nullptr;
};

// One rectangle to produce. Coordinates are memory rows (the blur is symmetric in y, so the
// bottom-up order of the rows does not matter). `bounds` is where the clamping happens.
struct Job {
    PictureRect target;
    PictureRect bounds;
    int32_t colFirst = 0;      // pixel columns the row pass reads
    int32_t colLast = 0;
    int32_t planeTop = 0;      // memory rows the row pass produces
    int32_t planeRows = 0;
    int32_t planeWidth = 0;    // samples per plane row
    int64_t planeStride = 0;
    int32_t ringRows = 0;      // plane row j is kept in slot j % ringRows
    int32_t producedRows = 0;  // plane rows made so far
    Scratch plane;
};

constexpr int32_t kBandRows = 16;

// The row pass of output x needs columns x - s .. x + s + 2 (the last for the incremental
// update), the column pass likewise for rows. A streamed job keeps only the rows the column
// pass still needs: a tile of 16 output rows from y on reads rows y - s .. y + s + 17, and the
// row pass runs less than one band beyond that, so 2s + 33 rows are enough.
bool PrepareJob(Job& job, const ChannelLayout& layout, int32_t s, bool streamed) {
    const PictureRect& t = job.target;
    const PictureRect& b = job.bounds;
    job.colFirst = static_cast<int32_t>(std::max<int64_t>(b.left, int64_t{t.left} - s));
    job.colLast = static_cast<int32_t>(std::min<int64_t>(b.right, int64_t{t.right} + s + 2));
    job.planeTop = static_cast<int32_t>(std::max<int64_t>(b.top, int64_t{t.top} - s));
    const int32_t planeBottom = static_cast<int32_t>(std::min<int64_t>(b.bottom, int64_t{t.bottom} + s + 2));
    job.planeRows = planeBottom - job.planeTop;
    job.planeWidth = (t.right - t.left) * layout.planeSamples;
    job.planeStride = RoundUp16(t.right - t.left) * layout.planeSamples;  // room for whole 16-pixel blocks
    const int64_t allRows = RoundUp16(job.planeRows);
    job.ringRows = static_cast<int32_t>(streamed ? std::min(allRows, RoundUp16(2 * int64_t{s} + 33)) : allRows);
    job.producedRows = 0;
    return job.plane.Allocate(static_cast<uint64_t>(job.ringRows) * static_cast<uint64_t>(job.planeStride));
}

uint8_t* PlaneRow(const Job& job, int32_t planeRow) {
    return job.plane.As<uint8_t>() + static_cast<int64_t>(planeRow % job.ringRows) * job.planeStride;
}

uint8_t ReadSample(const uint8_t* row, int32_t x, int32_t channel, BlurChannels channels, uint8_t shadowAlpha) {
    if (channels == BlurChannels::ShadowAlpha) return row[4 * x + 3] != 0 ? shadowAlpha : 0;
    return row[3 * x + channel];
}

void WritePixelsScalar(uint8_t* row, int32_t firstPixel, const uint8_t* values, int32_t count,
                       BlurChannels channels, uint32_t shadowPixel) {
    switch (channels) {
    case BlurChannels::ShadowAlpha:
        for (int32_t i = 0; i < count; ++i) {
            uint8_t* p = row + 4 * (static_cast<int64_t>(firstPixel) + i);
            const uint8_t a = values[i];
            p[0] = a ? static_cast<uint8_t>(shadowPixel) : 0;
            p[1] = a ? static_cast<uint8_t>(shadowPixel >> 8) : 0;
            p[2] = a ? static_cast<uint8_t>(shadowPixel >> 16) : 0;
            p[3] = a;
        }
        break;
    case BlurChannels::Grey:
        for (int32_t i = 0; i < count; ++i) {
            uint8_t* p = row + 3 * (static_cast<int64_t>(firstPixel) + i);
            p[0] = p[1] = p[2] = values[i];
        }
        break;
    case BlurChannels::BlueGreenRed:
        std::memcpy(row + 3 * static_cast<int64_t>(firstPixel), values, static_cast<size_t>(count) * 3);
        break;
    }
}

// Clamped positions, relative to the first position kept, for the first output and for the
// three values every step needs: computed once per pass, not per row or column.
struct StepTables {
    int32_t* init;    // 2s + 2 positions of the first output, k = -s .. s + 1
    int32_t* enter;   // per output: clamped x + s + 2, x + 1, x - s
    int32_t* middle;
    int32_t* leave;
};

bool BuildTables(Scratch& storage, StepTables& tables, int32_t lo, int32_t hi, int32_t first, int32_t count,
                 int32_t s) {
    const uint64_t entries = uint64_t{2} * s + 2 + uint64_t{3} * count;
    if (!storage.Allocate(entries * 4)) return false;
    tables.init = storage.As<int32_t>();
    tables.enter = tables.init + 2 * s + 2;
    tables.middle = tables.enter + count;
    tables.leave = tables.middle + count;
    for (int32_t k = -s; k <= s + 1; ++k) tables.init[k + s] = Clamp(int64_t{first} + k, lo, hi);
    for (int32_t i = 0; i < count; ++i) {
        const int64_t x = int64_t{first} + i;
        tables.enter[i] = Clamp(x + s + 2, lo, hi);
        tables.middle[i] = Clamp(x + 1, lo, hi);
        tables.leave[i] = Clamp(x - s, lo, hi);
    }
    return true;
}

bool BuildRowTables(Scratch& storage, StepTables& tables, const Job& job, int32_t s) {
    return BuildTables(storage, tables, job.bounds.left - job.colFirst, job.bounds.right - 1 - job.colFirst,
                       job.target.left - job.colFirst, job.target.right - job.target.left, s);
}

bool BuildColumnTables(Scratch& storage, StepTables& tables, const Job& job, int32_t s) {
    return BuildTables(storage, tables, job.bounds.top - job.planeTop, job.bounds.bottom - 1 - job.planeTop,
                       job.target.top - job.planeTop, job.target.bottom - job.target.top, s);
}

// ---------------------------------------------------------------------------------------
// Exact scalar path: any radius up to kMaxStackBlurRadius, and every target without SSE2.

struct ScalarRowPass {
    Scratch lineStorage;
    Scratch tableStorage;
    StepTables tables{};
};

bool PrepareScalarRowPass(ScalarRowPass& pass, const Job& job, int32_t s) {
    return pass.lineStorage.Allocate(static_cast<uint64_t>(job.colLast - job.colFirst)) &&
           BuildRowTables(pass.tableStorage, pass.tables, job, s);
}

void ProduceBandScalar(ScalarRowPass& pass, const PixelView& view, Job& job, const ChannelLayout& layout,
                       BlurChannels channels, uint8_t shadowAlpha, int32_t s) {
    const int64_t divisor = (int64_t{s} + 1) * (int64_t{s} + 1);
    const int32_t width = job.colLast - job.colFirst;
    const int32_t count = job.target.right - job.target.left;
    uint8_t* line = pass.lineStorage.As<uint8_t>();
    const StepTables& t = pass.tables;
    const int32_t last = std::min(job.planeRows, job.producedRows + kBandRows);
    for (int32_t r = job.producedRows; r < last; ++r) {
        const uint8_t* src = view.MemoryRow(job.planeTop + r);
        uint8_t* dst = PlaneRow(job, r);
        for (int32_t c = 0; c < layout.sweeps; ++c) {
            for (int32_t i = 0; i < width; ++i) line[i] = ReadSample(src, job.colFirst + i, c, channels, shadowAlpha);
            int64_t sum = 0, delta = 0;
            for (int32_t k = -s; k <= s + 1; ++k) {
                const int64_t v = line[t.init[k + s]];
                if (k <= s) sum += (s + 1 - (k < 0 ? -k : k)) * v;
                delta += k >= 1 ? v : -v;  // in-sum right of the centre minus out-sum at and left of it
            }
            uint8_t* out = dst + c;
            for (int32_t i = 0; i < count; ++i) {
                out[static_cast<int64_t>(i) * layout.planeSamples] = static_cast<uint8_t>(sum / divisor);
                sum += delta;
                delta += line[t.enter[i]] - 2 * line[t.middle[i]] + line[t.leave[i]];
            }
        }
    }
    job.producedRows = last;
}

template <typename EnsureRows>
bool ColumnPassScalar(const PixelView& view, const Job& job, BlurChannels channels, uint32_t shadowPixel, int32_t s,
                      EnsureRows ensureRows) {
    const int32_t n = job.planeWidth;
    Scratch sumStorage, deltaStorage, outStorage, tableStorage;
    StepTables t{};
    if (!sumStorage.AllocateZeroed(uint64_t{8} * n) || !deltaStorage.AllocateZeroed(uint64_t{8} * n) ||
        !outStorage.Allocate(static_cast<uint64_t>(n)) || !BuildColumnTables(tableStorage, t, job, s))
        return false;
    int64_t* sums = sumStorage.As<int64_t>();
    int64_t* deltas = deltaStorage.As<int64_t>();
    uint8_t* out = outStorage.As<uint8_t>();
    const int64_t divisor = (int64_t{s} + 1) * (int64_t{s} + 1);

    ensureRows(t.init[2 * s + 1]);
    for (int32_t k = -s; k <= s + 1; ++k) {
        const uint8_t* row = PlaneRow(job, t.init[k + s]);
        const int64_t weight = k <= s ? s + 1 - (k < 0 ? -k : k) : 0;
        const int64_t sign = k >= 1 ? 1 : -1;
        for (int32_t c = 0; c < n; ++c) {
            sums[c] += weight * row[c];
            deltas[c] += sign * row[c];
        }
    }
    const int32_t rows = job.target.bottom - job.target.top;
    for (int32_t i = 0; i < rows; ++i) {
        ensureRows(t.enter[i]);
        const uint8_t* ra = PlaneRow(job, t.enter[i]);
        const uint8_t* rb = PlaneRow(job, t.middle[i]);
        const uint8_t* rc = PlaneRow(job, t.leave[i]);
        for (int32_t c = 0; c < n; ++c) {
            out[c] = static_cast<uint8_t>(sums[c] / divisor);
            sums[c] += deltas[c];
            deltas[c] += ra[c] - 2 * rb[c] + rc[c];
        }
        WritePixelsScalar(view.MemoryRow(job.target.top + i), job.target.left, out, job.target.right - job.target.left,
                          channels, shadowPixel);
    }
    return true;
}

#if VISTREL_STACK_BLUR_SSE2
// ---------------------------------------------------------------------------------------
// SSE2 path for radii up to 127. The row pass runs on 16 rows at once (one byte lane per row,
// the rows transposed into columns of lanes), the column pass on 16 columns at once along
// whole rows. The running sum is held as S + 0.5 in a float: every value is an integer plus
// one half below 2^23, so it stays exact, and (S + 0.5) * (1 / (s + 1)^2) lies at least
// 0.5 / (s + 1)^2 away from an integer, more than the two roundings of the product can move it
// while (s + 1)^2 < 16384. The truncated product is therefore exactly floor(S / (s + 1)^2).
// The in-sum minus out-sum difference is below 255 * 128 and fits 16-bit lanes.

constexpr int32_t kSse2RadiusLimit = 127;

inline __m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// One round of a 16 x 16 byte transpose: four rounds rotate the 8 index bits (4 of the
// register, 4 of the byte) by four places, which swaps row and column. Written out so that
// the compiler keeps the matrix in registers.
inline void InterleaveRound(const __m128i* in, __m128i* out) {
    out[0] = _mm_unpacklo_epi8(in[0], in[8]);
    out[1] = _mm_unpackhi_epi8(in[0], in[8]);
    out[2] = _mm_unpacklo_epi8(in[1], in[9]);
    out[3] = _mm_unpackhi_epi8(in[1], in[9]);
    out[4] = _mm_unpacklo_epi8(in[2], in[10]);
    out[5] = _mm_unpackhi_epi8(in[2], in[10]);
    out[6] = _mm_unpacklo_epi8(in[3], in[11]);
    out[7] = _mm_unpackhi_epi8(in[3], in[11]);
    out[8] = _mm_unpacklo_epi8(in[4], in[12]);
    out[9] = _mm_unpackhi_epi8(in[4], in[12]);
    out[10] = _mm_unpacklo_epi8(in[5], in[13]);
    out[11] = _mm_unpackhi_epi8(in[5], in[13]);
    out[12] = _mm_unpacklo_epi8(in[6], in[14]);
    out[13] = _mm_unpackhi_epi8(in[6], in[14]);
    out[14] = _mm_unpacklo_epi8(in[7], in[15]);
    out[15] = _mm_unpackhi_epi8(in[7], in[15]);
}

inline void Transpose16(__m128i v[16]) {
    __m128i t[16];
    InterleaveRound(v, t);
    InterleaveRound(t, v);
    InterleaveRound(v, t);
    InterleaveRound(t, v);
}

// Running sums of 16 lanes: S + 0.5 as four float vectors, the difference as two i16 vectors.
struct LaneSums {
    __m128 sum[4];
    __m128i delta[2];
};

// Sums of the first output from the 2s + 2 vectors at(k), k = -s .. s + 1.
template <typename VectorAt>
inline LaneSums InitialSums(int32_t s, VectorAt at) {
    const __m128i zero = _mm_setzero_si128();
    __m128i sum[4] = {zero, zero, zero, zero};
    __m128i inSum[2] = {zero, zero};
    __m128i outSum[2] = {zero, zero};
    for (int32_t k = -s; k <= s + 1; ++k) {
        const __m128i v = at(k);
        const __m128i lo = _mm_unpacklo_epi8(v, zero);
        const __m128i hi = _mm_unpackhi_epi8(v, zero);
        if (k <= s) {
            const __m128i weight = _mm_set1_epi16(static_cast<int16_t>(s + 1 - (k < 0 ? -k : k)));
            const __m128i plo = _mm_mullo_epi16(lo, weight);
            const __m128i phi = _mm_mullo_epi16(hi, weight);
            sum[0] = _mm_add_epi32(sum[0], _mm_unpacklo_epi16(plo, zero));
            sum[1] = _mm_add_epi32(sum[1], _mm_unpackhi_epi16(plo, zero));
            sum[2] = _mm_add_epi32(sum[2], _mm_unpacklo_epi16(phi, zero));
            sum[3] = _mm_add_epi32(sum[3], _mm_unpackhi_epi16(phi, zero));
        }
        if (k >= 1) {
            inSum[0] = _mm_add_epi16(inSum[0], lo);
            inSum[1] = _mm_add_epi16(inSum[1], hi);
        } else {
            outSum[0] = _mm_add_epi16(outSum[0], lo);
            outSum[1] = _mm_add_epi16(outSum[1], hi);
        }
    }
    LaneSums sums;
    const __m128 half = _mm_set1_ps(0.5f);
    for (int m = 0; m < 4; ++m) sums.sum[m] = _mm_add_ps(_mm_cvtepi32_ps(sum[m]), half);
    sums.delta[0] = _mm_sub_epi16(inSum[0], outSum[0]);
    sums.delta[1] = _mm_sub_epi16(inSum[1], outSum[1]);
    return sums;
}

inline __m128i Quotients(const LaneSums& sums, __m128 reciprocal) {
    const __m128i q0 = _mm_cvttps_epi32(_mm_mul_ps(sums.sum[0], reciprocal));
    const __m128i q1 = _mm_cvttps_epi32(_mm_mul_ps(sums.sum[1], reciprocal));
    const __m128i q2 = _mm_cvttps_epi32(_mm_mul_ps(sums.sum[2], reciprocal));
    const __m128i q3 = _mm_cvttps_epi32(_mm_mul_ps(sums.sum[3], reciprocal));
    return _mm_packus_epi16(_mm_packs_epi32(q0, q1), _mm_packs_epi32(q2, q3));
}

// S += delta; delta += entering - 2 * middle + leaving.
inline void Advance(LaneSums& sums, __m128i entering, __m128i middle, __m128i leaving) {
    const __m128i zero = _mm_setzero_si128();
    for (int half = 0; half < 2; ++half) {
        const __m128i d = sums.delta[half];
        const __m128i sign = _mm_srai_epi16(d, 15);
        sums.sum[2 * half] = _mm_add_ps(sums.sum[2 * half], _mm_cvtepi32_ps(_mm_unpacklo_epi16(d, sign)));
        sums.sum[2 * half + 1] = _mm_add_ps(sums.sum[2 * half + 1], _mm_cvtepi32_ps(_mm_unpackhi_epi16(d, sign)));
    }
    const __m128i elo = _mm_unpacklo_epi8(entering, zero), ehi = _mm_unpackhi_epi8(entering, zero);
    const __m128i mlo = _mm_unpacklo_epi8(middle, zero), mhi = _mm_unpackhi_epi8(middle, zero);
    const __m128i llo = _mm_unpacklo_epi8(leaving, zero), lhi = _mm_unpackhi_epi8(leaving, zero);
    sums.delta[0] = _mm_add_epi16(sums.delta[0], _mm_sub_epi16(_mm_add_epi16(elo, llo), _mm_add_epi16(mlo, mlo)));
    sums.delta[1] = _mm_add_epi16(sums.delta[1], _mm_sub_epi16(_mm_add_epi16(ehi, lhi), _mm_add_epi16(mhi, mhi)));
}

// 16 samples of one row for the row pass, starting at sample `first` of the gathered range.
inline __m128i LoadRowSamples(const uint8_t* row, int64_t first, int64_t count, BlurChannels channels,
                              __m128i shadowAlpha) {
    const __m128i zero = _mm_setzero_si128();
    if (channels == BlurChannels::ShadowAlpha) {
        alignas(16) uint8_t tail[64] = {};
        const uint8_t* p = row + 4 * first;
        if (count < 16) {
            std::memcpy(tail, p, static_cast<size_t>(count) * 4);
            p = tail;
        }
        const __m128i a0 = _mm_srli_epi32(Load(p), 24);
        const __m128i a1 = _mm_srli_epi32(Load(p + 16), 24);
        const __m128i a2 = _mm_srli_epi32(Load(p + 32), 24);
        const __m128i a3 = _mm_srli_epi32(Load(p + 48), 24);
        const __m128i alpha = _mm_packus_epi16(_mm_packs_epi32(a0, a1), _mm_packs_epi32(a2, a3));
        return _mm_andnot_si128(_mm_cmpeq_epi8(alpha, zero), shadowAlpha);
    }
    if (count < 16) {
        alignas(16) uint8_t tail[16] = {};
        std::memcpy(tail, row + first, static_cast<size_t>(count));
        return Load(tail);
    }
    return Load(row + first);
}

struct Sse2RowPass {
    Scratch columnStorage;  // per gathered sample, the 16 rows of the band
    Scratch tableStorage;
    StepTables tables{};
};

bool PrepareSse2RowPass(Sse2RowPass& pass, const Job& job, const ChannelLayout& layout, int32_t s) {
    const int64_t samples = int64_t{job.colLast - job.colFirst} * layout.rowSamples;
    return pass.columnStorage.Allocate(static_cast<uint64_t>(RoundUp16(samples)) * 16) &&
           BuildRowTables(pass.tableStorage, pass.tables, job, s);
}

// One band of 16 rows, in blocks of 16 outputs: the samples are gathered just ahead of the
// sweep and each block is scattered into the plane as soon as it is done, so that the data in
// flight stays in the first-level cache.
void ProduceBandSse2(Sse2RowPass& pass, const PixelView& view, Job& job, const ChannelLayout& layout,
                     BlurChannels channels, uint8_t shadowAlpha, int32_t s) {
    const int64_t samples = int64_t{job.colLast - job.colFirst} * layout.rowSamples;
    const int32_t count = job.target.right - job.target.left;
    uint8_t* columns = pass.columnStorage.As<uint8_t>();
    const StepTables& t = pass.tables;
    const __m128 reciprocal = _mm_set1_ps(1.0f / static_cast<float>((s + 1) * (s + 1)));
    const __m128i alphaVector = _mm_set1_epi8(static_cast<char>(shadowAlpha));
    const int64_t rowOffset = int64_t{job.colFirst} * layout.bytesPerPixel;
    const int64_t sampleBytes = layout.bytesPerPixel / layout.rowSamples;  // 4 for alpha, else 1

    const int32_t band = job.producedRows;
    const int32_t bandRows = std::min(kBandRows, job.planeRows - band);
    const uint8_t* rows[kBandRows];
    for (int32_t r = 0; r < kBandRows; ++r)
        rows[r] = r < bandRows ? view.MemoryRow(job.planeTop + band + r) + rowOffset : nullptr;
    int64_t gathered = 0;
    // columns[i] holds sample i of the 16 rows.
    auto gatherUpTo = [&](int64_t neededSamples) {
        for (; gathered < neededSamples; gathered += 16) {
            __m128i v[16];
            const int64_t n = std::min<int64_t>(16, samples - gathered);
            for (int32_t r = 0; r < kBandRows; ++r) {
                if (!rows[r]) {
                    v[r] = _mm_setzero_si128();
                    continue;
                }
                // Sixteen rows are read side by side; fetching a little ahead keeps them coming.
                _mm_prefetch(reinterpret_cast<const char*>(rows[r] + (gathered + 64) * sampleBytes), _MM_HINT_T0);
                v[r] = LoadRowSamples(rows[r], gathered, n, channels, alphaVector);
            }
            Transpose16(v);
            for (int32_t k = 0; k < 16; ++k) Store(columns + (gathered + k) * 16, v[k]);
        }
    };
    auto gatherPixel = [&](int32_t pixel) { gatherUpTo(int64_t{pixel + 1} * layout.rowSamples); };

    LaneSums state[3];
    gatherPixel(t.init[2 * s + 1]);
    for (int32_t c = 0; c < layout.sweeps; ++c)
        state[c] = InitialSums(s, [&](int32_t k) {
            return Load(columns + (int64_t{t.init[k + s]} * layout.rowSamples + c) * 16);
        });
    uint8_t* firstRow = PlaneRow(job, band);  // the 16 slots of a band are contiguous
    for (int32_t block = 0; block < count; block += 16) {
        const int32_t blockEnd = std::min(count, block + 16);
        gatherPixel(t.enter[blockEnd - 1]);
        __m128i outs[48];
        if (blockEnd - block < 16)  // the lanes past the end go to the plane's padding
            for (__m128i& v : outs) v = _mm_setzero_si128();
        for (int32_t c = 0; c < layout.sweeps; ++c) {
            LaneSums sums = state[c];
            const uint8_t* at = columns + int64_t{c} * 16;
            const int64_t step = int64_t{layout.rowSamples} * 16;
            for (int32_t i = block; i < blockEnd; ++i) {
                outs[(i - block) * layout.planeSamples + c] = Quotients(sums, reciprocal);
                Advance(sums, Load(at + t.enter[i] * step), Load(at + t.middle[i] * step), Load(at + t.leave[i] * step));
            }
            state[c] = sums;
        }
        for (int32_t part = 0; part < layout.planeSamples; ++part) {
            Transpose16(outs + 16 * part);
            uint8_t* dst = firstRow + int64_t{block} * layout.planeSamples + 16 * part;
            for (int32_t r = 0; r < kBandRows; ++r) Store(dst + r * job.planeStride, outs[16 * part + r]);
        }
    }
    job.producedRows = band + bandRows;
}

// Sixteen grey values q0..q15 as 48 bytes blue, green, red. Seen as 16-bit words, the output
// holds only words q(k) q(k) (from unpacking the values with themselves) and the original
// pairs q(2j) q(2j + 1): each output vector is a blend of a word shuffle of each.
inline void StoreGreyTriples(uint8_t* p, __m128i values) {
    const __m128i doubledLo = _mm_unpacklo_epi8(values, values);  // words q0q0 .. q7q7
    const __m128i doubledHi = _mm_unpackhi_epi8(values, values);  // words q8q8 .. q15q15
    const __m128i doubledMid = _mm_castpd_si128(
        _mm_shuffle_pd(_mm_castsi128_pd(doubledLo), _mm_castsi128_pd(doubledHi), 1));  // q4q4 .. q11q11
    // Words 0-7 of the three output vectors; a set mask word takes the original pair.
    const __m128i pairs0 = _mm_setr_epi16(0, -1, 0, 0, -1, 0, 0, -1);
    const __m128i pairs1 = _mm_setr_epi16(0, 0, -1, 0, 0, -1, 0, 0);
    const __m128i pairs2 = _mm_setr_epi16(-1, 0, 0, -1, 0, 0, -1, 0);
    // out0: q0q0 q0q1 q1q1 q2q2 q2q3 q3q3 q4q4 q4q5
    __m128i d = _mm_shuffle_epi32(doubledLo, _MM_SHUFFLE(2, 1, 1, 0));
    d = _mm_shufflehi_epi16(_mm_shufflelo_epi16(d, _MM_SHUFFLE(2, 1, 0, 0)), _MM_SHUFFLE(2, 2, 1, 1));
    __m128i o = _mm_shuffle_epi32(values, _MM_SHUFFLE(1, 0, 0, 0));
    o = _mm_shufflehi_epi16(_mm_shufflelo_epi16(o, _MM_SHUFFLE(0, 0, 0, 0)), _MM_SHUFFLE(2, 0, 0, 1));
    Store(p, _mm_or_si128(_mm_andnot_si128(pairs0, d), _mm_and_si128(pairs0, o)));
    // out1: q5q5 q6q6 q6q7 q7q7 q8q8 q8q9 q9q9 q10q10
    d = _mm_shufflehi_epi16(_mm_shufflelo_epi16(doubledMid, _MM_SHUFFLE(3, 3, 2, 1)), _MM_SHUFFLE(2, 1, 0, 0));
    o = _mm_shuffle_epi32(values, _MM_SHUFFLE(2, 2, 1, 1));
    o = _mm_shufflehi_epi16(_mm_shufflelo_epi16(o, _MM_SHUFFLE(1, 1, 1, 1)), _MM_SHUFFLE(0, 0, 0, 0));
    Store(p + 16, _mm_or_si128(_mm_andnot_si128(pairs1, d), _mm_and_si128(pairs1, o)));
    // out2: q10q11 q11q11 q12q12 q12q13 q13q13 q14q14 q14q15 q15q15
    d = _mm_shuffle_epi32(doubledHi, _MM_SHUFFLE(3, 2, 2, 1));
    d = _mm_shufflehi_epi16(_mm_shufflelo_epi16(d, _MM_SHUFFLE(2, 2, 1, 1)), _MM_SHUFFLE(3, 3, 2, 1));
    o = _mm_shuffle_epi32(values, _MM_SHUFFLE(3, 3, 3, 2));
    o = _mm_shufflehi_epi16(_mm_shufflelo_epi16(o, _MM_SHUFFLE(2, 2, 2, 1)), _MM_SHUFFLE(1, 1, 1, 1));
    Store(p + 32, _mm_or_si128(_mm_andnot_si128(pairs2, d), _mm_and_si128(pairs2, o)));
}

// Writes 16 (or the last `count`) blurred values into a picture row.
inline void WriteChunk(uint8_t* row, int64_t firstPixel, __m128i values, int32_t count, BlurChannels channels,
                       __m128i colour, bool blackShadow) {
    const __m128i zero = _mm_setzero_si128();
    switch (channels) {
    case BlurChannels::ShadowAlpha: {
        uint8_t* p = row + 4 * firstPixel;
        if (count == 16) {
            // A' << 24 in each 32-bit lane, the colour added where A' is not 0.
            const __m128i lo = _mm_unpacklo_epi8(zero, values);
            const __m128i hi = _mm_unpackhi_epi8(zero, values);
            const __m128i p0 = _mm_unpacklo_epi16(zero, lo), p1 = _mm_unpackhi_epi16(zero, lo);
            const __m128i p2 = _mm_unpacklo_epi16(zero, hi), p3 = _mm_unpackhi_epi16(zero, hi);
            if (blackShadow) {  // the default: nothing to add
                Store(p, p0);
                Store(p + 16, p1);
                Store(p + 32, p2);
                Store(p + 48, p3);
                break;
            }
            Store(p, _mm_or_si128(p0, _mm_andnot_si128(_mm_cmpeq_epi32(p0, zero), colour)));
            Store(p + 16, _mm_or_si128(p1, _mm_andnot_si128(_mm_cmpeq_epi32(p1, zero), colour)));
            Store(p + 32, _mm_or_si128(p2, _mm_andnot_si128(_mm_cmpeq_epi32(p2, zero), colour)));
            Store(p + 48, _mm_or_si128(p3, _mm_andnot_si128(_mm_cmpeq_epi32(p3, zero), colour)));
        } else {
            alignas(16) uint8_t v[16];
            Store(v, values);
            const uint32_t rgb = static_cast<uint32_t>(_mm_cvtsi128_si32(colour));
            WritePixelsScalar(row, static_cast<int32_t>(firstPixel), v, count, channels, rgb);
        }
        break;
    }
    case BlurChannels::Grey: {
        uint8_t* p = row + 3 * firstPixel;
        if (count == 16) {
            StoreGreyTriples(p, values);
        } else {
            alignas(16) uint8_t v[16];
            Store(v, values);
            for (int32_t i = 0; i < count; ++i) p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = v[i];
        }
        break;
    }
    case BlurChannels::BlueGreenRed: {
        uint8_t* p = row + firstPixel;  // firstPixel counts bytes here
        if (count == 16) {
            Store(p, values);
        } else {
            alignas(16) uint8_t v[16];
            Store(v, values);
            std::memcpy(p, v, static_cast<size_t>(count));
        }
        break;
    }
    }
}

template <typename EnsureRows>
bool ColumnPassSse2(const PixelView& view, const Job& job, BlurChannels channels, uint32_t shadowPixel, int32_t s,
                    EnsureRows ensureRows) {
    const int64_t n = job.planeWidth;
    const int64_t chunks = RoundUp16(n) / 16;
    Scratch stateStorage, tableStorage;
    StepTables t{};
    if (!stateStorage.Allocate(static_cast<uint64_t>(chunks) * sizeof(LaneSums)) ||
        !BuildColumnTables(tableStorage, t, job, s))
        return false;
    LaneSums* state = stateStorage.As<LaneSums>();
    const __m128 reciprocal = _mm_set1_ps(1.0f / static_cast<float>((s + 1) * (s + 1)));
    const __m128i colour = _mm_set1_epi32(static_cast<int32_t>(shadowPixel & 0xFFFFFFu));
    const bool blackShadow = (shadowPixel & 0xFFFFFFu) == 0;

    ensureRows(t.init[2 * s + 1]);
    for (int64_t chunk = 0; chunk < chunks; ++chunk)
        state[chunk] = InitialSums(s, [&](int32_t k) { return Load(PlaneRow(job, t.init[k + s]) + chunk * 16); });

    // Tiles of 16 rows by blocks of 32 chunks keep the sums of a block in the first-level
    // cache while its rows go by.
    constexpr int64_t kBlockChunks = 32;
    const int64_t pixelBase = channels == BlurChannels::BlueGreenRed ? int64_t{job.target.left} * 3 : job.target.left;
    const int32_t rows = job.target.bottom - job.target.top;
    for (int32_t tile = 0; tile < rows; tile += kBandRows) {
        const int32_t tileEnd = std::min(rows, tile + kBandRows);
        ensureRows(t.enter[tileEnd - 1]);
        for (int64_t block = 0; block < chunks; block += kBlockChunks) {
            const int64_t blockEnd = std::min(chunks, block + kBlockChunks);
            for (int32_t i = tile; i < tileEnd; ++i) {
                const uint8_t* entering = PlaneRow(job, t.enter[i]);
                const uint8_t* middle = PlaneRow(job, t.middle[i]);
                const uint8_t* leaving = PlaneRow(job, t.leave[i]);
                uint8_t* row = view.MemoryRow(job.target.top + i);
                for (int64_t chunk = block; chunk < blockEnd; ++chunk) {
                    LaneSums sums = state[chunk];
                    const int64_t c = chunk * 16;
                    const int32_t count = static_cast<int32_t>(std::min<int64_t>(16, n - c));
                    WriteChunk(row, pixelBase + c, Quotients(sums, reciprocal), count, channels, colour, blackShadow);
                    Advance(sums, Load(entering + c), Load(middle + c), Load(leaving + c));
                    state[chunk] = sums;
                }
            }
        }
    }
    return true;
}
#endif  // VISTREL_STACK_BLUR_SSE2

// The row pass of one job, on whichever path the radius allows.
struct RowPass {
    bool fast = false;
    ScalarRowPass scalar;
#if VISTREL_STACK_BLUR_SSE2
    Sse2RowPass sse2;
#endif

    bool Prepare(const Job& job, const ChannelLayout& layout, int32_t s) {
#if VISTREL_STACK_BLUR_SSE2
        if (fast) return PrepareSse2RowPass(sse2, job, layout, s);
#endif
        (void)layout;
        return PrepareScalarRowPass(scalar, job, s);
    }
    void ProduceBand(const PixelView& view, Job& job, const ChannelLayout& layout, BlurChannels channels,
                     uint8_t shadowAlpha, int32_t s) {
#if VISTREL_STACK_BLUR_SSE2
        if (fast) return ProduceBandSse2(sse2, view, job, layout, channels, shadowAlpha, s);
#endif
        ProduceBandScalar(scalar, view, job, layout, channels, shadowAlpha, s);
    }
};

bool ViewIsUsable(const PixelView& view, BlurChannels channels) {
    if (view.empty() || view.stride < RowStride(view.width, view.format)) return false;
    if (channels == BlurChannels::ShadowAlpha) return view.format == SnapshotFormat::Bgra32;
    return view.format == SnapshotFormat::Bgr24;
}

// With several jobs every row pass runs before the first column pass, so that no job reads
// what another wrote. A single job streams: its column pass writes row y only after the row
// pass has read every row it will ever need up to y + s + 2, and rows below that are never
// written, so the row pass can run just ahead of the column pass and the plane stays small.
bool RunJobs(const PixelView& view, Job* jobs, size_t count, int32_t radius, BlurChannels channels,
             uint32_t shadowPixel) {
    const ChannelLayout layout = LayoutOf(channels);
    const uint8_t shadowAlpha = static_cast<uint8_t>(shadowPixel >> 24);
#if VISTREL_STACK_BLUR_SSE2
    const bool fast = radius <= kSse2RadiusLimit;
#else
    const bool fast = false;
#endif
    const bool streamed = count == 1;
    for (size_t i = 0; i < count; ++i) {
        if (!PrepareJob(jobs[i], layout, radius, streamed)) return false;
        if (streamed) break;
        RowPass pass;
        pass.fast = fast;
        if (!pass.Prepare(jobs[i], layout, radius)) return false;
        while (jobs[i].producedRows < jobs[i].planeRows) pass.ProduceBand(view, jobs[i], layout, channels, shadowAlpha, radius);
    }
    RowPass streamPass;
    streamPass.fast = fast;
    if (streamed && !streamPass.Prepare(jobs[0], layout, radius)) return false;
    for (size_t i = 0; i < count; ++i) {
        Job& job = jobs[i];
        auto ensureRows = [&](int32_t planeRow) {
            while (job.producedRows <= planeRow) streamPass.ProduceBand(view, job, layout, channels, shadowAlpha, radius);
        };
#if VISTREL_STACK_BLUR_SSE2
        if (fast) {
            if (!ColumnPassSse2(view, job, channels, shadowPixel, radius, ensureRows)) return false;
            continue;
        }
#endif
        if (!ColumnPassScalar(view, job, channels, shadowPixel, radius, ensureRows)) return false;
    }
    return true;
}

PictureRect ToMemoryRows(const PictureRect& r, int32_t height) { return {r.left, height - r.bottom, r.right, height - r.top}; }

}  // namespace

bool StackBlur(const PixelView& view, const PictureRect& rect, int32_t radius, BlurChannels channels,
               uint32_t shadowPixel) {
    if (!ViewIsUsable(view, channels) || radius > kMaxStackBlurRadius) return false;
    const PictureRect clipped = Clip(rect, view);
    if (radius <= 0 || IsEmpty(clipped)) return true;
    Job job;
    job.target = job.bounds = ToMemoryRows(clipped, view.height);
    return RunJobs(view, &job, 1, radius, channels, shadowPixel);
}

bool StackBlurParts(const PixelView& view, const PictureRect* parts, size_t partCount, int32_t radius,
                    BlurChannels channels, uint32_t shadowPixel) {
    if (!ViewIsUsable(view, channels) || radius > kMaxStackBlurRadius) return false;
    if (radius <= 0 || partCount == 0) return true;
    const PictureRect whole{0, 0, view.width, view.height};
    Scratch jobStorage;
    if (partCount > (size_t{1} << 24) || !jobStorage.Allocate(uint64_t{sizeof(Job)} * partCount)) return false;
    Job* jobs = jobStorage.As<Job>();
    size_t used = 0;
    for (size_t i = 0; i < partCount; ++i) {
        const PictureRect clipped = Clip(parts[i], view);
        if (IsEmpty(clipped)) continue;
        Job* job = new (&jobs[used++]) Job;
        job->target = ToMemoryRows(clipped, view.height);
        job->bounds = whole;
    }
    const bool ok = RunJobs(view, jobs, used, radius, channels, shadowPixel);
    for (size_t i = 0; i < used; ++i) jobs[i].~Job();
    return ok;
}
