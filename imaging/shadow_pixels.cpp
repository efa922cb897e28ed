#include "imaging/shadow_pixels.h"

#include <algorithm>
#include <cstring>

#include "imaging/stack_blur.h"

namespace {

bool IsEmpty(const PictureRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Source-over with straight alpha: out alpha = a + b (1 - a), out colour the coverage-weighted
// mix; rounded to the nearest byte.
uint32_t ComposeOver(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    const uint32_t b = dst >> 24;
    if (b == 0 || a == 255) return src;
    const uint32_t under = b * (255 - a);     // destination weight, in 1/255^2
    const uint32_t total = a * 255 + under;   // output alpha, in 1/255^2
    uint32_t out = (total + 127) / 255 << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t c = src >> shift & 0xFF;
        const uint32_t d = dst >> shift & 0xFF;
        out |= (c * a * 255 + d * under + total / 2) / total << shift;
    }
    return out;
}

// Whole 16-pixel groups copied from a pattern, then the rest.
void StoreRect(const PixelView& canvas, const PictureRect& r, uint32_t pixel) {
    const int32_t bpp = BytesPerPixel(canvas.format);
    uint8_t pattern[64];
    for (int i = 0; i < 16; ++i) std::memcpy(pattern + bpp * i, &pixel, static_cast<size_t>(bpp));  // B, G, R (, A)
    const int64_t width = int64_t{r.right} - r.left;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint8_t* p = canvas.PictureRow(y) + bpp * int64_t{r.left};
        int64_t left = width;
        for (; left >= 16; left -= 16, p += 16 * bpp) std::memcpy(p, pattern, 16 * static_cast<size_t>(bpp));
        std::memcpy(p, pattern, static_cast<size_t>(left * bpp));
    }
}

void FillRect(const PixelView& canvas, const PictureRect& r, uint32_t pixel, FillMode mode) {
    const uint32_t alpha = pixel >> 24;
    // Source-over of nothing; a transparent pixel stays four zero bytes.
    if (canvas.format == SnapshotFormat::Bgra32 && alpha == 0) return;
    if (canvas.format == SnapshotFormat::Bgr24 || mode == FillMode::Replace || alpha == 255) {
        StoreRect(canvas, r, pixel);
        return;
    }
    const int64_t width = int64_t{r.right} - r.left;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint8_t* p = canvas.PictureRow(y) + 4 * int64_t{r.left};
        for (int64_t x = 0; x < width; ++x, p += 4) {
            uint32_t dst;
            std::memcpy(&dst, p, 4);
            const uint32_t out = ComposeOver(pixel, dst);
            std::memcpy(p, &out, 4);
        }
    }
}

// Keeps whole numbers that went through a float within reach of int arithmetic.
int64_t WholeNumber(float value) {
    if (!(value > -1073741824.0f)) return -1073741824;
    if (!(value < 1073741824.0f)) return 1073741824;
    return static_cast<int64_t>(value);
}

}  // namespace

void FillShapeRects(const PixelView& canvas, const PictureRect* rects, size_t count, int64_t dx, int64_t dy,
                    uint32_t pixel, const PictureRect& excluded, FillMode mode) {
    if (canvas.empty() || canvas.stride < RowStride(canvas.width, canvas.format)) return;
    for (size_t i = 0; i < count; ++i) {
        const PictureRect& shape = rects[i];
        if (IsEmpty(shape)) continue;
        const PictureRect r{static_cast<int32_t>(std::clamp<int64_t>(shape.left + dx, 0, canvas.width)),
                            static_cast<int32_t>(std::clamp<int64_t>(shape.top + dy, 0, canvas.height)),
                            static_cast<int32_t>(std::clamp<int64_t>(shape.right + dx, 0, canvas.width)),
                            static_cast<int32_t>(std::clamp<int64_t>(shape.bottom + dy, 0, canvas.height))};
        if (IsEmpty(r)) continue;
        const PictureRect cut{std::max(r.left, excluded.left), std::max(r.top, excluded.top),
                              std::min(r.right, excluded.right), std::min(r.bottom, excluded.bottom)};
        if (IsEmpty(cut)) {
            FillRect(canvas, r, pixel, mode);
            continue;
        }
        // The rectangle around the cut-out: above, below, left and right of it.
        const PictureRect pieces[4] = {{r.left, r.top, r.right, cut.top},
                                       {r.left, cut.bottom, r.right, r.bottom},
                                       {r.left, cut.top, cut.left, cut.bottom},
                                       {cut.right, cut.top, r.right, cut.bottom}};
        for (const PictureRect& piece : pieces)
            if (!IsEmpty(piece)) FillRect(canvas, piece, pixel, mode);
    }
}

bool DrawShadow(const PixelView& canvas, const PictureRect* shapeRects, size_t count, const CanvasMargins& margins,
                const ShadowParams& shadow, uint32_t bgColor, ShadowBlurPath path) {
    if (canvas.empty() || canvas.stride < RowStride(canvas.width, canvas.format)) return false;
    const ShadowFill fill = ComputeShadowFill(canvas.format, shadow, bgColor);
    const ShadowBlurPlan plan = path == ShadowBlurPath::Auto
                                    ? PlanShadowBlur(shapeRects, count, margins, shadow, canvas.width, canvas.height)
                                    : ShadowBlurPlan{};
    const PictureRect excluded = plan.stripMode ? plan.unfilled : PictureRect{};
    const int64_t tx = WholeNumber(margins.Tx);
    const int64_t ty = WholeNumber(margins.Ty);
    // On the cleared canvas the first copy composed source-over is the plain colour; the
    // rectangles of a region do not overlap.
    if (shadow.allSides) {
        const int64_t ax = tx < 0 ? -tx : tx;
        const int64_t ay = ty < 0 ? -ty : ty;
        const int64_t copies[4][2] = {{-ax, -ay}, {ax, -ay}, {ax, ay}, {-ax, ay}};
        for (int i = 0; i < 4; ++i)
            FillShapeRects(canvas, shapeRects, count, copies[i][0], copies[i][1], fill.pixel, excluded,
                           i == 0 ? FillMode::Replace : FillMode::SourceOver);
    } else {
        FillShapeRects(canvas, shapeRects, count, tx, ty, fill.pixel, excluded, FillMode::Replace);
    }
    if (shadow.size <= 0) return true;  // a hard shadow
    if (plan.stripMode) {
        const PictureRect strips[4] = {plan.strips.top, plan.strips.left, plan.strips.right, plan.strips.bottom};
        if (shadow.allSides) {
            // The four copies can put edges beside the largest rectangle, inside its rows; a
            // strip blurred on its own would then cut them off at its border. Blurred as parts
            // of the whole canvas instead, the strips see them.
            return StackBlurParts(canvas, strips, 4, shadow.size, fill.channels, fill.pixel);
        }
        // A single fill has no edge inside the rows of the largest rectangle (the region's
        // bands split at every edge), so each strip blurred as a picture of its own gives what
        // the whole canvas gives, with less work.
        bool ok = true;
        for (const PictureRect& strip : strips) ok = StackBlur(canvas, strip, shadow.size, fill.channels, fill.pixel) && ok;
        return ok;
    }
    return StackBlur(canvas, PictureRect{0, 0, canvas.width, canvas.height}, shadow.size, fill.channels, fill.pixel);
}
