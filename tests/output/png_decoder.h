// A small independent PNG reader for the tests of our writer: checks the signature, every
// chunk's CRC, the chunk order and IHDR, inflates the joined IDAT data with zlib's own inflate
// (which also checks the Adler-32), undoes all five filter types and returns the rows top-down
// in the file's byte order. Only what the writer produces is supported: 8-bit samples, colour
// types 2, 3 and 6, no interlacing.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Turns a whole PNG held in memory into raw rows, or into an error text naming the first thing
// that did not fit. DecodePng makes one pass over the chunks, gathering header fields, palette and
// IDAT bodies into a DecodedPng, and only then inflates and unfilters, since both need the final
// size and the complete stream. Each refusal goes through Fail, which hands back what was gathered
// so far, so the picture fields mean something only when ok is true.
struct DecodedPng {
    bool ok = false;
    std::string error;
    int32_t width = 0;
    int32_t height = 0;
    // Stays -1 until an IHDR has been read.
    int colourType = -1;
    // Counts chunks, not bytes, so tests can compare it with the number of strips.
    int32_t idatChunks = 0;
    std::vector<uint8_t> palette;  // red, green, blue per entry
    std::vector<uint8_t> pixels;   // rows top-down, width * channels bytes each, no filter byte
    std::vector<uint8_t> filters;  // the filter byte of every row
};

namespace png_decoder_detail {

// Each byte is widened before its shift because a plain uint8_t promotes to signed int, where a
// top byte of 0x80 or more would reach the sign bit. The bytes 00 00 01 2C give 300.
inline uint32_t BigEndian32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 | static_cast<uint32_t>(at[2]) << 8 |
           at[3];
}

// Picks whichever of left, above and upper left lies nearest to a + b - c. Ties go to a, then b,
// then c, and the encoder must break them the same way: a = 12, b = 6, c = 10 gives p = 8 with
// distances 4, 2 and 2, so b wins.
inline int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

inline DecodedPng Fail(DecodedPng result, const std::string& why) {
    result.ok = false;
    result.error = why;
    return result;
}

}  // namespace png_decoder_detail

inline DecodedPng DecodePng(const uint8_t* data, size_t size) {
    using namespace png_decoder_detail;
    DecodedPng result;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return Fail(result, "no PNG signature");
    std::vector<uint8_t> compressed;
    bool header = false, end = false, idatSeen = false, idatEnded = false;
    for (size_t at = 8; at < size;) {
        // Twelve bytes are the least a chunk takes: length, type and CRC, four each. The loop
        // condition keeps the subtraction from wrapping.
        if (size - at < 12) return Fail(result, "truncated chunk at " + std::to_string(at));
        const uint32_t length = BigEndian32(data + at);
        // Compared by subtracting from what is left rather than adding to length, so a huge length
        // cannot wrap; the check above keeps the right side from going below zero.
        if (length > size - at - 12) return Fail(result, "chunk longer than the file at " + std::to_string(at));
        const std::string type(reinterpret_cast<const char*>(data + at + 4), 4);
        const uint8_t* body = data + at + 8;
        const uint32_t stored = BigEndian32(body + length);
        // The CRC covers the type and the body but not the length field, hence the start at + 4
        // and length + 4 bytes.
        const uint32_t computed = static_cast<uint32_t>(crc32(0, data + at + 4, length + 4));
        if (stored != computed) return Fail(result, "bad CRC in " + type);
        if (end) return Fail(result, "chunk after IEND");
        if (!header && type != "IHDR") return Fail(result, "first chunk is " + type);
        if (type == "IHDR") {
            // The length must be checked before the fixed offsets up to body[12] are read.
            if (header || length != 13) return Fail(result, "bad IHDR");
            header = true;
            result.width = static_cast<int32_t>(BigEndian32(body));
            result.height = static_cast<int32_t>(BigEndian32(body + 4));
            result.colourType = body[9];
            if (body[8] != 8 || body[10] != 0 || body[11] != 0 || body[12] != 0) return Fail(result, "unsupported IHDR");
            if (result.colourType != 2 && result.colourType != 3 && result.colourType != 6)
                return Fail(result, "unsupported colour type");
            // A stored dimension of 2^31 or more turns negative in the cast and is refused here
            // along with zero.
            if (result.width <= 0 || result.height <= 0) return Fail(result, "empty picture");
        } else if (type == "PLTE") {
            // 768 is 256 entries of three bytes; the palette must come before the first IDAT.
            if (idatSeen || length % 3 != 0 || length == 0 || length > 768) return Fail(result, "bad PLTE");
            result.palette.assign(body, body + length);
        } else if (type == "IDAT") {
            if (idatEnded) return Fail(result, "IDAT chunks not consecutive");
            idatSeen = true;
            ++result.idatChunks;
            compressed.insert(compressed.end(), body, body + length);
        } else if (type == "IEND") {
            end = true;
        } else if (type[0] >= 'A' && type[0] <= 'Z') {
            // An upper-case first letter marks a chunk a reader must understand. Other unknown
            // chunks are skipped, though their CRC has been checked.
            return Fail(result, "unknown critical chunk " + type);
        }
        // Even a skipped chunk ends the run, so an IDAT after it is refused.
        if (idatSeen && type != "IDAT") idatEnded = true;
        at += 12 + static_cast<size_t>(length);
    }
    if (!end) return Fail(result, "no IEND");
    if (!idatSeen) return Fail(result, "no IDAT");
    if (result.colourType == 3 && result.palette.empty()) return Fail(result, "palette picture without PLTE");

    const int channels = result.colourType == 2 ? 3 : result.colourType == 6 ? 4 : 1;
    const size_t rowBytes = static_cast<size_t>(result.width) * channels;
    // Each row carries one filter byte in front: 3 x 5 RGB has 9 bytes a row, so (9 + 1) * 5 = 50.
    const size_t expected = (rowBytes + 1) * static_cast<size_t>(result.height);
    if (expected > (size_t{1} << 31)) return Fail(result, "picture too large for the test decoder");
    // The spare byte lets a stream that is one byte too long finish and show up as a wrong count;
    // a longer one runs out of room and fails the status check.
    std::vector<uint8_t> filtered(expected + 1);
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK) return Fail(result, "inflateInit");
    stream.next_in = compressed.data();
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = filtered.data();
    stream.avail_out = static_cast<uInt>(filtered.size());
    // All input and the full output space are there, so one call must reach the end of the stream.
    const int status = inflate(&stream, Z_FINISH);
    const size_t produced = filtered.size() - stream.avail_out;
    const size_t unused = stream.avail_in;
    // Released before the checks below, so their early returns leak nothing.
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return Fail(result, "inflate returned " + std::to_string(status));
    if (produced != expected) {
        return Fail(result, "inflated " + std::to_string(produced) + " bytes, expected " + std::to_string(expected));
    }
    if (unused != 0) return Fail(result, std::to_string(unused) + " bytes after the zlib stream");

    // Filters work on bytes and look back one whole pixel, to the same channel of the left
    // neighbour.
    const size_t bpp = static_cast<size_t>(channels);
    result.pixels.assign(rowBytes * result.height, 0);
    result.filters.resize(result.height);
    std::vector<uint8_t> zero(rowBytes, 0);
    for (int32_t y = 0; y < result.height; ++y) {
        const uint8_t* in = filtered.data() + y * (rowBytes + 1);
        uint8_t* out = result.pixels.data() + y * rowBytes;
        // The first row has nothing above it, and the filters count that as zeros.
        const uint8_t* above = y > 0 ? out - rowBytes : zero.data();
        result.filters[y] = in[0];
        ++in;
        for (size_t i = 0; i < rowBytes; ++i) {
            // The neighbours come from out, not in: prediction uses restored bytes, so rows must
            // go top-down and bytes left to right.
            const int a = i >= bpp ? out[i - bpp] : 0;
            const int b = above[i];
            const int c = i >= bpp ? above[i - bpp] : 0;
            int predictor = 0;
            switch (result.filters[y]) {
                case 0: predictor = 0; break;
                case 1: predictor = a; break;
                case 2: predictor = b; break;
                // The sum is taken in int so it keeps its ninth bit: 200 and 100 average to 150.
                case 3: predictor = (a + b) / 2; break;
                case 4: predictor = Paeth(a, b, c); break;
                default: return Fail(result, "bad filter type in row " + std::to_string(y));
            }
            // The addition is modulo 256, undoing the encoder's wrapped subtraction: 250 + 10
            // gives 4.
            out[i] = static_cast<uint8_t>(in[i] + predictor);
        }
    }
    if (result.colourType == 3) {
        // With 48 palette bytes there are 16 entries, so index 15 passes and 16 fails.
        const size_t entries = result.palette.size() / 3;
        for (uint8_t index : result.pixels) {
            if (index >= entries) return Fail(result, "palette index beyond PLTE");
        }
    }
    result.ok = true;
    return result;
}
