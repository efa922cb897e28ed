#include "imaging/shadow_geometry.h"

#include <algorithm>
#include <cmath>

#include "imaging/contour.h"

namespace {

constexpr float kPi = 3.1415927f;

// Truncation toward zero, refused where the value leaves the int range (the conversion would
// be undefined there).
bool TruncateToInt(float value, int32_t& out) {
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Rounding half away from zero, the side chosen by the sign of the direction.
bool RoundAway(float length, float direction, int32_t& out) {
    return TruncateToInt(direction < 0 ? length - 0.5f : length + 0.5f, out);
}

// A whole number held in a float, as a 64-bit int; absurd values are held far out.
int64_t WholeNumber(float value) {
    if (!(value > -1073741824.0f)) return -1073741824;
    if (!(value < 1073741824.0f)) return 1073741824;
    return static_cast<int64_t>(value);
}

bool IsLargerThanTwice(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t s) {
    return right - left > 2 * s && bottom - top > 2 * s;
}

PictureRect Rect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return PictureRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                       static_cast<int32_t>(bottom)};
}

}  // namespace

bool ComputeCanvasMargins(bool shadowOn, const ShadowParams& shadow, bool contourOn, int32_t outline,
                          CanvasMargins& margins) {
    margins = CanvasMargins();
    if (!shadowOn) return contourOn ? ComputeContourMargins(outline, margins) : true;

    int32_t angle = shadow.angle;
    if (shadow.turned180) angle = angle <= 180 ? angle + 180 : angle - 180;
    const float theta = static_cast<float>(angle) * kPi / 180.0f;
    float cs = std::cos(theta);
    float sn = std::sin(theta);
    if (shadow.allSides) {
        cs = std::fabs(cs);
        sn = -std::fabs(sn);
    }
    const float d = static_cast<float>(shadow.distance);
    int32_t dx = 0, dy = 0;
    if (!RoundAway(d * cs, cs, dx) || !RoundAway(d * sn, sn, dy)) return false;
    const float tx = static_cast<float>(-static_cast<int64_t>(dx));
    const float ty = static_cast<float>(dy);
    const float s = static_cast<float>(shadow.size);
    const float o = static_cast<float>(outline);
    float padLeft = std::max(0.0f, s - tx);
    float padTop = std::max(0.0f, s - ty);
    int32_t extraW = 0, extraH = 0;

    if (shadow.allSides) {
        if (contourOn) {
            padLeft = std::max(padLeft, o);
            padTop = std::max(padTop, o);
        }
        if (!TruncateToInt(2 * padLeft, extraW) || !TruncateToInt(2 * padTop, extraH)) return false;
    } else {
        // The far side keeps exactly the blur size: with a negative offset the near margin
        // already holds the offset.
        auto axis = [&](float t, float& pad, int32_t& extra) {
            float sum;
            if (t < 0)
                sum = contourOn ? std::max(pad + t, o) + std::max(pad, o) : 2 * pad + t;
            else
                sum = contourOn ? std::max(t + s, o) + std::max(pad, o) : pad + t + s;
            if (contourOn) pad = std::max(pad, o);
            return TruncateToInt(sum, extra);
        };
        if (!axis(tx, padLeft, extraW) || !axis(ty, padTop, extraH)) return false;
    }
    margins.Tx = tx;
    margins.Ty = ty;
    margins.padLeft = padLeft;
    margins.padTop = padTop;
    margins.extraW = extraW;
    margins.extraH = extraH;
    return true;
}

ShadowFill ComputeShadowFill(SnapshotFormat format, const ShadowParams& shadow, uint32_t bgColor) {
    // Outside 0..100 an opacity would overflow the colour bytes; the settings page never
    // stores such values, a hand-edited file may.
    const uint32_t op = static_cast<uint32_t>(std::clamp(shadow.opacity, 0, 100));
    ShadowFill fill;
    if (format == SnapshotFormat::Bgra32) {
        fill.pixel = PixelFromColorRef(shadow.color, static_cast<uint8_t>(op * 255 / 100));
        fill.channels = BlurChannels::ShadowAlpha;
        return fill;
    }
    uint32_t mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t bg = bgColor >> shift & 0xFF;
        const uint32_t sh = shadow.color >> shift & 0xFF;
        mixed |= (bg * (100 - op) + sh * op) / 100 << shift;
    }
    fill.pixel = PixelFromColorRef(mixed, 255);
    auto isGrey = [](uint32_t c) { return (c & 0xFF) == (c >> 8 & 0xFF) && (c & 0xFF) == (c >> 16 & 0xFF); };
    fill.channels = isGrey(bgColor) && isGrey(mixed) ? BlurChannels::Grey : BlurChannels::BlueGreenRed;
    return fill;
}

bool FindLargestRect(const PictureRect* rects, size_t count, PictureRect& largest) {
    int64_t largestArea = 0;
    for (size_t i = 0; i < count; ++i) {
        const PictureRect& r = rects[i];
        const int64_t area = r.right > r.left && r.bottom > r.top
                                 ? (static_cast<int64_t>(r.right) - r.left) * (static_cast<int64_t>(r.bottom) - r.top)
                                 : 0;
        if (area > largestArea) {
            largestArea = area;
            largest = r;
        }
    }
    return largestArea > 0;
}

ShadowBlurPlan PlanShadowBlur(const PictureRect* shapeRects, size_t count, const CanvasMargins& margins,
                              const ShadowParams& shadow, int32_t canvasWidth, int32_t canvasHeight) {
    ShadowBlurPlan plan;
    const int64_t s = shadow.size;
    PictureRect r;
    if (s <= 0 || !FindLargestRect(shapeRects, count, r) || !IsLargerThanTwice(r.left, r.top, r.right, r.bottom, s))
        return plan;
    const int64_t tx = WholeNumber(margins.Tx);
    const int64_t ty = WholeNumber(margins.Ty);
    int64_t l, t, rt, b;
    if (shadow.allSides) {
        const int64_t ax = tx < 0 ? -tx : tx;
        const int64_t ay = ty < 0 ? -ty : ty;
        if (ax > s || ay > s) return plan;
        l = r.left - ax, t = r.top - ay, rt = r.right + ax, b = r.bottom + ay;
    } else {
        l = r.left + tx, t = r.top + ty, rt = r.right + tx, b = r.bottom + ty;
    }
    l = std::max<int64_t>(l, 0);
    t = std::max<int64_t>(t, 0);
    rt = std::min<int64_t>(rt, canvasWidth);
    b = std::min<int64_t>(b, canvasHeight);
    // Cut down by the canvas, the strips would overlap: blur the whole canvas instead.
    if (!IsLargerThanTwice(l, t, rt, b, s)) return plan;

    plan.stripMode = true;
    plan.strips.top = Rect(0, 0, canvasWidth, t + s);
    plan.strips.left = Rect(0, t + s, l + s, b - s);
    plan.strips.right = Rect(rt - s, t + s, canvasWidth, b - s);
    plan.strips.bottom = Rect(0, b - s, canvasWidth, canvasHeight);
    // A strip pixel depends on the pixels up to s away from it, so nothing more than 2s inside
    // the moved rectangle is read. Two pixels inside R keep clear of a softened image edge.
    const PictureRect unread = Rect(l + 2 * s, t + 2 * s, rt - 2 * s, b - 2 * s);
    const PictureRect covered = Rect(int64_t{r.left} + 2, int64_t{r.top} + 2, int64_t{r.right} - 2, int64_t{r.bottom} - 2);
    plan.unfilled = PictureRect{std::max(unread.left, covered.left), std::max(unread.top, covered.top),
                                std::min(unread.right, covered.right), std::min(unread.bottom, covered.bottom)};
    if (plan.unfilled.right <= plan.unfilled.left || plan.unfilled.bottom <= plan.unfilled.top) plan.unfilled = PictureRect{};
    return plan;
}
