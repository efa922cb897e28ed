// The reflection effect as a pixel pass: below the picture, after an optional gap, a mirrored
// copy of its lower rows that fades from ReflOpacity percent to nothing. Bgr24 fades into
// BgColor; Bgra32 keeps the colours and fades the alpha only. The weights are whole numbers in
// units of 1/10000 with unsigned integer division, so every platform gives the same bytes.
// No window system here.
#pragma once

#include <cstdint>

#include "imaging/pixel_view.h"

// The settings the pass reads, named after their Settings fields.
struct ReflectionParams {
    int32_t refl = 0;             // reflection height from the size step; no reflection below 1
    int32_t ReflOffset = 0;       // gap between picture and reflection; negative means none
    int32_t ReflOpacity = 40;     // percent; above 100 acts as 100
    uint32_t BgColor = 0xFFFFFF;  // 0x00BBGGRR: gap and faded rows on Bgr24
};

// The unit of the weights: 10000 is the whole.
constexpr uint32_t kReflectionWeightOne = 10000;

// t0, the background weight of the strongest row before the fade: (100 - ReflOpacity) * 100,
// at least 0. Weights of 10000 and more all end as pure background, so t0 is held at 10000
// at most; that keeps the products inside 64 bits for any setting and changes no result.
uint32_t ReflectionBaseWeight(int32_t reflOpacity);

// L, the background weight of reflection row k (0 = next to the gap) of n mirrored rows:
// ((k + 1) * (10000 - t0) + n * t0) / n, at most 10000. The picture weight is 10000 - L.
uint32_t ReflectionBackgroundWeight(uint32_t k, uint32_t n, uint32_t t0);

// The height of the reflected picture: height + refl + max(ReflOffset, 0). False when refl is
// below 1, height is not positive, or the sum does not fit a 32-bit int.
bool ReflectedHeight(int32_t height, const ReflectionParams& params, int32_t& reflectedHeight);

// Writes source and its reflection into target, which has the source's width and format and
// ReflectedHeight rows. From the top: the source; the gap; min(refl, height) mirrored rows,
// row k made from source row height - 1 - k; the rest of the refl rows as background.
// Background is BgColor on Bgr24 and all zero on Bgra32. The views either do not overlap, or
// source is exactly the top rows of target (same stride): the picture is then already in
// place and only the rows below it are written. False, writing nothing, when the views do not
// match these sizes.
bool ReflectPixels(const PixelView& source, const PixelView& target, const ReflectionParams& params);
