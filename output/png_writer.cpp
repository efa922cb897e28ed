#include "output/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

// Threads come from pthreads where the platform has them: a thread that cannot be started is
// then an error code, never an exception the program (built without exceptions) cannot catch.
#if __has_include(<pthread.h>)
#include <pthread.h>
#define VISTREL_PNG_PTHREADS 1
#endif

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Deflate looks back at most 32 KiB; each strip starts with that much of the stream before it.
constexpr size_t kDictionaryBytes = 32 * 1024;
// Rows are filtered in batches of about this size before deflate sees them.
constexpr size_t kBatchBytes = 128 * 1024;
constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;

constexpr uint8_t kFilterUp = 2;

void PutBigEndian32(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

// Every allocation of an encoding goes through here, so that a test can make any of them fail.
class Allocator {
public:
    explicit Allocator(int64_t budget) : limited_(budget > 0), budget_(budget) {}

    void* Allocate(size_t bytes) {
        if (limited_ && budget_.fetch_sub(static_cast<int64_t>(bytes)) < static_cast<int64_t>(bytes)) return nullptr;
        return std::malloc(bytes);
    }
    static void Free(void* block) { std::free(block); }

    static voidpf ZlibAllocate(voidpf opaque, uInt items, uInt size) {
        return static_cast<Allocator*>(opaque)->Allocate(static_cast<size_t>(items) * size);
    }
    static void ZlibFree(voidpf, voidpf block) { Free(block); }

private:
    bool limited_;
    std::atomic<int64_t> budget_;
};

// A block from the allocator, freed on every way out.
class Block {
public:
    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() { Allocator::Free(data_); }
    bool Allocate(Allocator& allocator, size_t bytes) {
        Allocator::Free(data_);
        data_ = static_cast<uint8_t*>(allocator.Allocate(bytes));
        return data_ != nullptr;
    }
    uint8_t* get() const { return data_; }

private:
    uint8_t* data_ = nullptr;
};

struct Geometry {
    int64_t rowBytes = 0;       // without the filter byte
    int64_t filteredRow = 0;    // with it
};

Geometry GeometryOf(const PngImage& image) {
    Geometry geometry;
    geometry.rowBytes = PngRowBytes(image.width, image.layout);
    geometry.filteredRow = geometry.rowBytes + 1;
    return geometry;
}

bool IsUsable(const PngImage& image) {
    if (!image.bits || image.width <= 0 || image.height <= 0) return false;
    if (image.layout != PngPixelLayout::Bgr24 && image.layout != PngPixelLayout::Bgra32 &&
        image.layout != PngPixelLayout::Indexed8) {
        return false;
    }
    const int64_t sourceRow = image.layout == PngPixelLayout::Indexed8 ? image.width : PngRowBytes(image.width, image.layout);
    if (image.stride < sourceRow) return false;
    if (image.layout == PngPixelLayout::Indexed8 &&
        (!image.palette || image.paletteSize < 1 || image.paletteSize > 256)) {
        return false;
    }
    // zlib counts a strip's bytes in 32 bits (on Windows, long is 32 bits too): pictures of
    // 2 GiB of rows or more, which no Snapshot holds, are refused rather than split further.
    return (PngRowBytes(image.width, image.layout) + 1) * image.height < (int64_t{1} << 31);
}

// Picture row y (0 = top) in the file's byte order: red, green, blue (, alpha), or the indices.
// False when an index lies beyond the palette.
bool ConvertRow(const PngImage& image, int32_t y, uint8_t* out) {
    const int32_t memoryRow = image.bottomUp ? image.height - 1 - y : y;
    const uint8_t* source = image.bits + static_cast<ptrdiff_t>(memoryRow) * image.stride;
    const int32_t width = image.width;
    switch (image.layout) {
        case PngPixelLayout::Bgr24:
            for (int32_t x = 0; x < width; ++x, source += 3, out += 3) {
                out[0] = source[2];
                out[1] = source[1];
                out[2] = source[0];
            }
            return true;
        case PngPixelLayout::Bgra32:
            for (int32_t x = 0; x < width; ++x, source += 4, out += 4) {
                out[0] = source[2];
                out[1] = source[1];
                out[2] = source[0];
                out[3] = source[3];
            }
            return true;
        case PngPixelLayout::Indexed8: {
            std::memcpy(out, source, static_cast<size_t>(width));
            if (image.paletteSize >= 256) return true;
            uint8_t largest = 0;
            for (int32_t x = 0; x < width; ++x) largest = std::max(largest, source[x]);
            return largest < image.paletteSize;
        }
    }
    return false;
}

// The filtered form of one row: filter Up (each byte minus the byte above it), which on
// screen pictures compresses better than the other single filters at level 2 and as well as
// a per-row choice that costs a fifth more time. above is the converted row before it (zeros
// for the top row).
void FilterRow(const uint8_t* row, const uint8_t* above, int64_t count, uint8_t* out) {
    out[0] = kFilterUp;
    ++out;
    for (int64_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
}

// Filters rows [first, first + count) into out (count * filteredRow bytes). rows holds two
// converted rows. False for a palette index beyond the palette.
bool FilterRows(const PngImage& image, const Geometry& geometry, int32_t first, int32_t count, uint8_t* rows,
                uint8_t* out) {
    uint8_t* above = rows;
    uint8_t* current = rows + geometry.rowBytes;
    if (first == 0) {
        std::memset(above, 0, static_cast<size_t>(geometry.rowBytes));
    } else if (!ConvertRow(image, first - 1, above)) {
        return false;
    }
    for (int32_t y = first; y < first + count; ++y) {
        if (!ConvertRow(image, y, current)) return false;
        FilterRow(current, above, geometry.rowBytes, out);
        out += geometry.filteredRow;
        std::swap(above, current);
    }
    return true;
}

struct Strip {
    int32_t firstRow = 0;
    int32_t rowCount = 0;
    bool first = false;
    bool last = false;
    // The IDAT chunk as it will be written: length, type, data, and (except for the last
    // strip, whose stream still needs the Adler-32 of everything) the CRC.
    uint8_t* chunk = nullptr;
    size_t capacity = 0;
    size_t used = 0;
    uint32_t adler = 1;    // of this strip's filtered bytes alone
    uLong crc = 0;         // of type and data so far
    uint64_t filteredBytes = 0;
    PngStatus status = PngStatus::CompressionFailed;
};

struct Encoding {
    const PngImage* image = nullptr;
    Geometry geometry;
    Allocator* allocator = nullptr;
    Strip* strips = nullptr;
    int32_t stripCount = 0;
    std::atomic<int32_t> nextStrip{0};
};

// The zlib stream header for our level: deflate, 32 KiB window, the level's class, no
// dictionary, and the check bits that make it a multiple of 31.
void ZlibHeader(uint8_t* out) {
    const int levelClass = kPngCompressionLevel < 2 ? 0 : kPngCompressionLevel < 6 ? 1 : kPngCompressionLevel == 6 ? 2 : 3;
    const unsigned cmf = 0x78;
    unsigned flg = static_cast<unsigned>(levelClass) << 6;
    flg += 31 - (cmf * 256 + flg) % 31;
    out[0] = static_cast<uint8_t>(cmf);
    out[1] = static_cast<uint8_t>(flg);
}

// One strip: its rows filtered in batches and deflated as raw deflate data that the next
// strip's data continues (a sync flush at the end, the final block only in the last strip).
// The deflater starts with the 32 KiB of filtered stream before the strip as its dictionary,
// so the strips compress almost as well as one stream would.
PngStatus CompressStrip(const Encoding& encoding, Strip& strip) {
    const PngImage& image = *encoding.image;
    const Geometry& geometry = encoding.geometry;
    Allocator& allocator = *encoding.allocator;
    const size_t filteredRow = static_cast<size_t>(geometry.filteredRow);
    const size_t batchRows = std::max<size_t>(1, kBatchBytes / filteredRow);
    const size_t dictionaryRows = (kDictionaryBytes + filteredRow - 1) / filteredRow + 1;

    Block rows, batch;
    if (!rows.Allocate(allocator, static_cast<size_t>(geometry.rowBytes) * 2) ||
        !batch.Allocate(allocator, std::max(batchRows, dictionaryRows) * filteredRow)) {
        return PngStatus::OutOfMemory;
    }

    z_stream stream = {};
    stream.zalloc = Allocator::ZlibAllocate;
    stream.zfree = Allocator::ZlibFree;
    stream.opaque = &allocator;
    const int init = deflateInit2(&stream, kPngCompressionLevel, Z_DEFLATED, -kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY);
    if (init != Z_OK) return init == Z_MEM_ERROR ? PngStatus::OutOfMemory : PngStatus::CompressionFailed;
    struct StreamEnd {
        z_stream& stream;
        ~StreamEnd() { deflateEnd(&stream); }
    } streamEnd{stream};

    if (!strip.first) {
        const uint64_t start = static_cast<uint64_t>(strip.firstRow) * filteredRow;
        const uint64_t from = start > kDictionaryBytes ? start - kDictionaryBytes : 0;
        const int32_t fromRow = static_cast<int32_t>(from / filteredRow);
        const int32_t count = strip.firstRow - fromRow;
        if (!FilterRows(image, geometry, fromRow, count, rows.get(), batch.get())) return PngStatus::BadImage;
        const size_t skip = static_cast<size_t>(from - static_cast<uint64_t>(fromRow) * filteredRow);
        const size_t length = static_cast<size_t>(start - from);
        if (deflateSetDictionary(&stream, batch.get() + skip, static_cast<uInt>(length)) != Z_OK) {
            return PngStatus::CompressionFailed;
        }
    }

    const uint64_t stripBytes = static_cast<uint64_t>(strip.rowCount) * filteredRow;
    // Room for the worst case: the bound, the flush marker, the zlib header and trailer and
    // the chunk's own twelve bytes.
    strip.capacity = deflateBound(&stream, static_cast<uLong>(stripBytes)) + 64;
    strip.chunk = static_cast<uint8_t*>(allocator.Allocate(strip.capacity));
    if (!strip.chunk) return PngStatus::OutOfMemory;
    size_t at = 8;  // length and type are filled in at the end
    std::memcpy(strip.chunk + 4, "IDAT", 4);
    if (strip.first) {
        ZlibHeader(strip.chunk + at);
        at += 2;
    }
    const size_t trailerRoom = 4 + 4;  // Adler-32 of the last strip, CRC

    uLong adler = adler32(0, nullptr, 0);
    for (int32_t y = strip.firstRow; y < strip.firstRow + strip.rowCount;) {
        const int32_t count = static_cast<int32_t>(
            std::min<int64_t>(static_cast<int64_t>(batchRows), strip.firstRow + strip.rowCount - y));
        if (!FilterRows(image, geometry, y, count, rows.get(), batch.get())) return PngStatus::BadImage;
        y += count;
        const bool end = y == strip.firstRow + strip.rowCount;
        const uInt length = static_cast<uInt>(static_cast<size_t>(count) * filteredRow);
        adler = adler32(adler, batch.get(), length);
        stream.next_in = batch.get();
        stream.avail_in = length;
        const int flush = !end ? Z_NO_FLUSH : strip.last ? Z_FINISH : Z_SYNC_FLUSH;
        stream.next_out = strip.chunk + at;
        stream.avail_out = static_cast<uInt>(strip.capacity - at - trailerRoom);
        const int result = deflate(&stream, flush);
        at = static_cast<size_t>(stream.next_out - strip.chunk);
        const bool done = flush == Z_FINISH ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0;
        // With the buffer sized by the bound, deflate never runs out of room; if it did, the
        // strip would be incomplete.
        if (!done || (flush == Z_SYNC_FLUSH && stream.avail_out == 0)) return PngStatus::CompressionFailed;
    }
    strip.used = at;
    strip.adler = static_cast<uint32_t>(adler);
    strip.filteredBytes = stripBytes;
    strip.crc = crc32(crc32(0, nullptr, 0), strip.chunk + 4, static_cast<uInt>(at - 4));
    return PngStatus::Ok;
}

void RunWorker(Encoding& encoding) {
    for (;;) {
        const int32_t index = encoding.nextStrip.fetch_add(1);
        if (index >= encoding.stripCount) return;
        Strip& strip = encoding.strips[index];
        strip.status = CompressStrip(encoding, strip);
    }
}

#if defined(VISTREL_PNG_PTHREADS)
void* WorkerEntry(void* encoding) {
    RunWorker(*static_cast<Encoding*>(encoding));
    return nullptr;
}

class WorkerThread {
public:
    bool Start(Encoding& encoding) {
        started_ = pthread_create(&thread_, nullptr, WorkerEntry, &encoding) == 0;
        return started_;
    }
    void Join() {
        if (started_) pthread_join(thread_, nullptr);
        started_ = false;
    }

private:
    pthread_t thread_ = {};
    bool started_ = false;
};
#else
class WorkerThread {
public:
    bool Start(Encoding& encoding) {
        thread_ = std::thread([&encoding] { RunWorker(encoding); });
        return true;
    }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};
#endif

int32_t StripCountFor(const PngImage& image, const Geometry& geometry) {
    const int64_t bytes = geometry.filteredRow * image.height;
    const int64_t bySize = std::max<int64_t>(1, bytes / kPngMinStripBytes);
    return static_cast<int32_t>(std::min<int64_t>({kPngStripCount, image.height, bySize}));
}

// Roughly how much work deflate gets from a band of rows: every byte costs, and a byte that
// differs from the one above it (what the Up filter leaves non-zero: photos, noise, the edges
// of text) costs about four times what a zero of a flat or repeated area does. Sampled: one
// byte per cache line of the band's first row.
int64_t BandCost(const PngImage& image, int32_t y, int64_t rowBytes) {
    constexpr int64_t kStep = 64;
    const auto memoryRow = [&image](int32_t row) {
        return image.bits + static_cast<ptrdiff_t>(image.bottomUp ? image.height - 1 - row : row) * image.stride;
    };
    const uint8_t* row = memoryRow(y);
    const uint8_t* above = y > 0 ? memoryRow(y - 1) : nullptr;
    int64_t cost = 0;
    for (int64_t i = 0; i < rowBytes; i += kStep) cost += (above ? row[i] != above[i] : row[i] != 0) ? 4 : 1;
    return cost;
}

// Cuts the picture into count strips of about equal work, so that no thread is left with
// all the photos while the others finish their flat areas early. The cut depends on the pixels
// alone. Bands of four rows on larger pictures, single rows on small ones.
void PlaceStrips(const PngImage& image, int32_t count, int32_t* firstRows) {
    const int64_t sourceRow = image.layout == PngPixelLayout::Indexed8 ? image.width : PngRowBytes(image.width, image.layout);
    const int32_t band = image.height >= 64 * count ? 4 : 1;
    int64_t total = 0;
    for (int32_t y = 0; y < image.height; y += band) total += BandCost(image, y, sourceRow) * std::min(band, image.height - y);
    firstRows[0] = 0;
    int32_t strip = 1;
    int64_t sum = 0;
    for (int32_t y = 0; y < image.height && strip < count; y += band) {
        sum += BandCost(image, y, sourceRow) * std::min(band, image.height - y);
        const int32_t next = std::min(y + band, image.height);
        while (strip < count && sum * count >= total * strip) {
            // At least one row per strip, and room left for the strips after it.
            firstRows[strip] = std::clamp(next, firstRows[strip - 1] + 1, image.height - (count - strip));
            ++strip;
        }
    }
    for (; strip < count; ++strip) firstRows[strip] = std::max(firstRows[strip - 1] + 1, image.height - (count - strip));
}

int32_t WorkerCount(const PngWriteOptions& options, int32_t strips) {
    int32_t workers = options.workers;
    if (workers <= 0) workers = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(workers, 1, strips);
}

class Writer {
public:
    explicit Writer(const PngOutput& output) : output_(output) {}
    bool Bytes(const uint8_t* bytes, size_t size) {
        if (ok_ && size > 0) ok_ = output_.write(output_.context, bytes, size);
        return ok_;
    }
    // A whole chunk from its type and data.
    bool Chunk(const char* type, const uint8_t* data, uint32_t length) {
        uint8_t head[8];
        PutBigEndian32(head, length);
        std::memcpy(head + 4, type, 4);
        uLong crc = crc32(crc32(0, nullptr, 0), head + 4, 4);
        if (length > 0) crc = crc32(crc, data, length);
        uint8_t tail[4];
        PutBigEndian32(tail, static_cast<uint32_t>(crc));
        return Bytes(head, 8) && Bytes(data, length) && Bytes(tail, 4);
    }
    bool ok() const { return ok_; }

private:
    const PngOutput& output_;
    bool ok_ = true;
};

uint8_t ColourType(PngPixelLayout layout) {
    return layout == PngPixelLayout::Bgr24 ? 2 : layout == PngPixelLayout::Bgra32 ? 6 : 3;
}

}  // namespace

int32_t PlanPngStrips(const PngImage& image, int32_t (&firstRows)[kPngStripCount]) {
    if (!IsUsable(image)) return 0;
    const int32_t count = StripCountFor(image, GeometryOf(image));
    PlaceStrips(image, count, firstRows);
    return count;
}

PngStatus WritePng(const PngImage& image, const PngOutput& output, const PngWriteOptions& options) {
    if (!output.write || !IsUsable(image)) return PngStatus::BadImage;
    Allocator allocator(options.allocationBudget);
    Encoding encoding;
    encoding.image = &image;
    encoding.geometry = GeometryOf(image);
    encoding.allocator = &allocator;

    Strip strips[kPngStripCount];
    int32_t firstRows[kPngStripCount];
    const int32_t stripCount = PlanPngStrips(image, firstRows);
    for (int32_t i = 0; i < stripCount; ++i) {
        Strip& strip = strips[i];
        strip.firstRow = firstRows[i];
        strip.rowCount = (i + 1 < stripCount ? firstRows[i + 1] : image.height) - firstRows[i];
        strip.first = i == 0;
        strip.last = i + 1 == stripCount;
    }
    encoding.stripCount = stripCount;
    encoding.strips = strips;
    struct FreeChunks {
        Strip* strips;
        ~FreeChunks() {
            for (int32_t i = 0; i < kPngStripCount; ++i) Allocator::Free(strips[i].chunk);
        }
    } freeChunks{strips};

    WorkerThread threads[kPngStripCount];
    const int32_t helpers = WorkerCount(options, stripCount) - 1;
    for (int32_t i = 0; i < helpers; ++i) {
        if (options.threadStarts >= 0 && i >= options.threadStarts) break;
        if (!threads[i].Start(encoding)) break;
    }
    RunWorker(encoding);
    for (WorkerThread& thread : threads) thread.Join();

    uLong adler = adler32(0, nullptr, 0);
    for (int32_t i = 0; i < stripCount; ++i) {
        if (strips[i].status != PngStatus::Ok) return strips[i].status;
        adler = adler32_combine(adler, strips[i].adler, static_cast<z_off_t>(strips[i].filteredBytes));
    }
    Strip& last = strips[stripCount - 1];
    PutBigEndian32(last.chunk + last.used, static_cast<uint32_t>(adler));
    last.crc = crc32(last.crc, last.chunk + last.used, 4);
    last.used += 4;

    Writer writer(output);
    writer.Bytes(kSignature, sizeof kSignature);
    uint8_t header[13];
    PutBigEndian32(header, static_cast<uint32_t>(image.width));
    PutBigEndian32(header + 4, static_cast<uint32_t>(image.height));
    header[8] = 8;  // bits per sample or index
    header[9] = ColourType(image.layout);
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering
    header[12] = 0;  // not interlaced
    writer.Chunk("IHDR", header, sizeof header);
    if (image.layout == PngPixelLayout::Indexed8) {
        uint8_t palette[256 * 3];
        for (int32_t i = 0; i < image.paletteSize; ++i) {
            palette[i * 3] = image.palette[i].red;
            palette[i * 3 + 1] = image.palette[i].green;
            palette[i * 3 + 2] = image.palette[i].blue;
        }
        writer.Chunk("PLTE", palette, static_cast<uint32_t>(image.paletteSize * 3));
    }
    for (int32_t i = 0; i < stripCount; ++i) {
        Strip& strip = strips[i];
        PutBigEndian32(strip.chunk, static_cast<uint32_t>(strip.used - 8));
        PutBigEndian32(strip.chunk + strip.used, static_cast<uint32_t>(strip.crc));
        writer.Bytes(strip.chunk, strip.used + 4);
    }
    writer.Chunk("IEND", nullptr, 0);
    return writer.ok() ? PngStatus::Ok : PngStatus::WriteFailed;
}

PngBuffer::~PngBuffer() { std::free(data_); }

PngOutput PngBuffer::Output() {
    PngOutput output;
    output.context = this;
    output.write = Append;
    return output;
}

bool PngBuffer::Append(void* context, const uint8_t* bytes, size_t size) {
    auto* buffer = static_cast<PngBuffer*>(context);
    if (size > buffer->capacity_ - buffer->size_) {
        size_t capacity = std::max<size_t>(buffer->capacity_ * 2, 64 * 1024);
        while (capacity - buffer->size_ < size) capacity *= 2;
        auto* grown = static_cast<uint8_t*>(std::realloc(buffer->data_, capacity));
        if (!grown) return false;
        buffer->data_ = grown;
        buffer->capacity_ = capacity;
    }
    std::memcpy(buffer->data_ + buffer->size_, bytes, size);
    buffer->size_ += size;
    return true;
}
