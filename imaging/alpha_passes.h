// Byte-level passes over a Snapshot's pixel memory that need no window system: the empty
// test, clearing, saving and restoring the alpha bytes under a rectangle, turning an icon's
// mask into alpha, and the top-down row copy behind the ARGB picture.
#pragma once

#include <cstdint>

#include "imaging/pixel_view.h"

// A rectangle in picture coordinates (y down, 0 = top row), right and bottom exclusive.
struct PictureRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A Bgra32 pixel read as a little-endian 32-bit value: alpha<<24 | red<<16 | green<<8 | blue.
inline uint32_t ReadPixel32(const uint8_t* pixel) {
    return static_cast<uint32_t>(pixel[0]) | static_cast<uint32_t>(pixel[1]) << 8 |
           static_cast<uint32_t>(pixel[2]) << 16 | static_cast<uint32_t>(pixel[3]) << 24;
}

inline void WritePixel32(uint8_t* pixel, uint32_t value) {
    pixel[0] = static_cast<uint8_t>(value);
    pixel[1] = static_cast<uint8_t>(value >> 8);
    pixel[2] = static_cast<uint8_t>(value >> 16);
    pixel[3] = static_cast<uint8_t>(value >> 24);
}

// Settings colours are 0x00BBGGRR; a pixel holds red in its third byte, so red and blue swap.
constexpr uint32_t PixelFromColorRef(uint32_t colorRef, uint8_t alpha) {
    return static_cast<uint32_t>(alpha) << 24 | (colorRef & 0xFF) << 16 | (colorRef & 0xFF00) |
           (colorRef >> 16 & 0xFF);
}

// Only the alpha byte decides: white with alpha 0 is still empty.
constexpr bool IsPixelNotEmpty(uint32_t value) { return value > 0x00FFFFFF; }

// True when some pixel of a Bgra32 view has a non-zero alpha byte; false for other formats.
bool AnyPixelNotEmpty(const PixelView& view);

// True when some pixel of a Bgra32 view is not fully opaque (alpha below 255): the picture
// has transparency worth keeping. False for other formats.
bool AnyPixelTransparent(const PixelView& view);

// Every byte of every row, fill bytes included, set to zero.
void ClearPixels(const PixelView& view);

// Every pixel set to value (alpha<<24 | red<<16 | green<<8 | blue); Bgr24 takes the colour
// bytes only. Row fill bytes are left alone.
void FillPixels(const PixelView& view, uint32_t value);

// The part of rect inside the picture; empty (right <= left or bottom <= top) when none.
PictureRect ClipToPicture(const PictureRect& rect, int32_t width, int32_t height);

// Copies the alpha byte of each pixel of rect, clipped to the picture, into buffer at
// (y - rect.top) * (rect.right - rect.left) + (x - rect.left): the unclipped rectangle's
// layout, so that restoring with the same rectangle puts every byte back where it came from.
// Only Bgra32 views take part. The buffer holds at least the unclipped rectangle's area.
void SaveAlpha(const PixelView& view, const PictureRect& rect, uint8_t* buffer);
void RestoreAlpha(const PixelView& view, const PictureRect& rect, const uint8_t* buffer);

// An icon drawn without alpha gets it from its mask: where the mask pixel (a Bgra32 view of
// the same size and row order) is non-zero the picture pixel becomes all zero, elsewhere its
// alpha becomes 255 and its colour stays. False, changing nothing, when the sizes differ.
bool ApplyIconMask(const PixelView& picture, const PixelView& mask);

// Writes the picture's rows top-down into destination, destinationStride bytes apart, each a
// byte copy of width * bytes-per-pixel bytes of memory row height - 1 - y. False for an empty
// view, a null destination or a stride shorter than a row.
bool CopyRowsTopDown(const PixelView& view, uint8_t* destination, int64_t destinationStride);

// Every alpha byte of a Bgra32 view set to 255; other formats are left alone.
void MakeOpaque(const PixelView& view);

// The unscaled image step: copies the pixels of source under each rectangle (canvas
// coordinates) into canvas, canvas pixel (x, y) taking source pixel (x - offsetX, y - offsetY).
// Both views have the same format; rectangles are cut to the canvas and to the placed
// source. The source is opaque, so on Bgra32 every pixel written gets alpha 255. False,
// copying nothing, when the formats differ or a view is empty.
bool CopySourceIntoRects(const PixelView& canvas, const PixelView& source, const PictureRect* rects, size_t count,
                         int32_t offsetX, int32_t offsetY);
