// The portable part of the reduction of a picture to 256 colours: a NeuQuant palette learned
// from the picture and each pixel's nearest palette entry, written as the index rows of an
// 8-bit device-independent bitmap. Creating the bitmap itself is the platform's business.
#pragma once

#include <cstdint>

#include "imaging/pixel_view.h"
#include "output/neuquant.h"

constexpr int32_t ReducedPaletteSize = CNeuQuant::NetSize;

// Row stride of an 8-bit device-independent bitmap: the width rounded up to a multiple of 4.
constexpr int64_t IndexRowStride(int64_t width) {
    return (width + 3) / 4 * 4;
}

// Learns a 256-colour palette from `picture` (Bgr24 or Bgra32, alpha ignored: the result is
// opaque) with the sampling factor its size calls for, and writes every pixel's index of the
// nearest palette entry (see MapPixelsToPalette) to `indexBits`: one byte per pixel, rows
// bottom-up like the picture's memory rows, `indexStride` (at least the width) bytes apart,
// the bytes past the width set to 0. The palette is in network order with `reserved` 0.
// False, writing nothing, for an empty or inconsistent picture, a null buffer or a stride
// shorter than the width; false also when memory for the work tables runs out.
// The sampling factor the reduction learns with: the network's own, or 1 for tiny pictures.
int32_t ReductionSamplingFactor(int64_t width, int64_t height);

bool ReducePixelsTo8Bit(const PixelView& picture, PaletteEntry (&palette)[ReducedPaletteSize], uint8_t* indexBits,
                        int64_t indexStride);

// The mapping step alone: each pixel's index of the nearest of the `count` (1 to 256) entries
// of `palette` by squared distance in RGB, of equally near entries the first, in the layout
// described above. No dithering. False for unusable arguments or when memory for the lookup
// tables (about 3.5 MB) cannot be had.
bool MapPixelsToPalette(const PixelView& picture, const PaletteEntry* palette, int32_t count, uint8_t* indexBits,
                        int64_t indexStride);
