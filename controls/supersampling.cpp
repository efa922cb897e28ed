/*
 * Averages each factor by factor block of the large picture into one colour and coverage, then
 * blends that over the matching target pixel, all in one pass.
 */
#include "controls/supersampling.h"

#include <cstddef>

void ComposeSupersampled(const uint32_t* large, int factor, uint32_t* target, int width, int height) {
    if (!large || !target || factor < 1 || width < 1 || height < 1) return;
    const int largeWidth = width * factor;
    // The alpha sum of a fully opaque block, used as the common divisor: 255 * 4 * 4 = 4080 for
    // factor 4.
    const uint64_t full = 255u * static_cast<uint64_t>(factor) * static_cast<uint64_t>(factor);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Sums of the premultiplied colours and of the alphas over the block.
            uint64_t red = 0;
            uint64_t green = 0;
            uint64_t blue = 0;
            uint64_t alpha = 0;
            for (int dy = 0; dy < factor; ++dy) {
                const uint32_t* row = large + static_cast<size_t>(y * factor + dy) * static_cast<size_t>(largeWidth) +
                                      static_cast<size_t>(x * factor);
                for (int dx = 0; dx < factor; ++dx) {
                    const uint32_t pixel = row[dx];
                    const uint64_t a = pixel >> 24;
                    red += (pixel >> 16 & 0xFF) * a;
                    green += (pixel >> 8 & 0xFF) * a;
                    blue += (pixel & 0xFF) * a;
                    alpha += a;
                }
            }
            uint32_t& out = target[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            const uint64_t uncovered = full - alpha;  // what the block leaves of the pixel, times 255
            auto mix = [&](uint64_t sum, int shift) {
                const uint64_t below = out >> shift & 0xFF;
                // Factor 2 with two opaque white and two empty pixels over black: sum is 130050
                // and full 1020, so (130050 + 0 + 510) / 1020 = 128. The weights add up to full,
                // so the result stays within 255 and cannot spill into the next channel.
                return static_cast<uint32_t>((sum + below * uncovered + full / 2) / full) << shift;
            };
            out = (out & 0xFF000000u) | mix(red, 16) | mix(green, 8) | mix(blue, 0);
        }
    }
}
