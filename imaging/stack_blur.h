// Stack blur: a triangle-weighted blur of a PixelView whose cost per pixel does not depend on
// the radius. Each pass computes, per channel,
//     out(x) = floor( sum over k = -s..s of (s + 1 - |k|) * p(clamp(x + k)) / (s + 1)^2 )
// first along the rows into a byte plane, then along the columns back into the picture; the
// index is clamped to the rectangle being blurred, so edge pixels repeat. The result is exact
// to that formula for every radius, whatever the implementation does to be fast.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/alpha_passes.h"  // PictureRect
#include "imaging/pixel_view.h"

// Which bytes of a pixel the blur reads and writes.
enum class BlurChannels : int32_t {
    // Bgra32 only. Coverage: every alpha byte is first taken as the alpha of `shadowPixel`
    // when non-zero (0 otherwise); the alpha alone is blurred and each pixel becomes
    // A' << 24 | (shadowPixel & 0xFFFFFF), or all zero when A' is 0.
    ShadowAlpha = 0,
    // Bgr24 only, for pictures whose pixels are all grey: blue is blurred and written to blue,
    // green and red. Equals BlueGreenRed on such pictures at a third of the work.
    Grey = 1,
    // Bgr24 only: blue, green and red blurred independently.
    BlueGreenRed = 2,
};

// Above this the sums would leave 64 bits; such a radius is refused.
constexpr int32_t kMaxStackBlurRadius = 65535;

// Blurs `rect` (clipped to the picture) as a picture of its own. A radius of 0 or less changes
// nothing. False when the view is unusable, the channels do not suit its format, the radius is
// above kMaxStackBlurRadius or memory runs out; the picture is then unchanged.
bool StackBlur(const PixelView& view, const PictureRect& rect, int32_t radius, BlurChannels channels,
               uint32_t shadowPixel = 0);

// Blurs the whole picture but computes and writes only the pixels inside `parts`: every pixel
// written equals what StackBlur of the whole picture would give there, and every pixel outside
// the parts is left alone. No pixel is read after a blurred value has been written over it, so
// parts may touch or overlap. Same failures as StackBlur.
bool StackBlurParts(const PixelView& view, const PictureRect* parts, size_t partCount, int32_t radius,
                    BlurChannels channels, uint32_t shadowPixel = 0);
