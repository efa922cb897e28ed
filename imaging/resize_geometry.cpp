/*
 * Works out content size, reflection height and draw scale along one of two paths. With a box, the
 * reflection and its gap come off the box height first, the rest is shrunk for the turn, the
 * margins are taken off, and what remains limits the source. Without a box, the scale sizes the
 * content and the reflection is derived from that result.
 */
#include "imaging/resize_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

bool FitsInt(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Truncation toward zero; refused outside the int range, where it would be undefined.
bool TruncateToInt(float value, int64_t& out) {
    // Negated so that NaN, which fails both comparisons, is refused too.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return false;
    out = static_cast<int64_t>(static_cast<int32_t>(value));
    return true;
}

// The height of the canvas the reflection will mirror: turned when RotateOn is set.
bool MirroredHeight(int64_t contentW, int64_t contentH, const CanvasMargins& m, float cAbs, float sAbs, bool rotateOn,
                    int64_t& height) {
    const int64_t canvasW = contentW + m.extraW;
    const int64_t canvasH = contentH + m.extraH;
    if (!rotateOn) {
        height = canvasH;
        return true;
    }
    // Height of the turned bounding box: 200 x 100 at a quarter turn gives 100 * 0 + 200 * 1 =
    // 200.
    return TruncateToInt(static_cast<float>(canvasH) * cAbs + static_cast<float>(canvasW) * sAbs, height);
}

// A reflection height below 0 (only from negative settings) draws nothing; it must not give
// the content room that the box does not have either.
int64_t AtLeastZero(int64_t v) { return v > 0 ? v : 0; }

}  // namespace

bool ComputeContentSize(int32_t w0, int32_t h0, const CanvasMargins& margins, float cosR, float sinR,
                        int32_t boxWidth, int32_t boxHeight, const ResizeParams& params, ContentSize& size) {
    size = ContentSize();
    if (w0 < 1 || h0 < 1) return false;
    const float sAbs = std::fabs(sinR);
    const float cAbs = std::fabs(cosR);
    const int64_t gap = params.reflOffset > 0 ? params.reflOffset : 0;
    int64_t w = w0, h = h0, refl = 0;

    if (boxWidth >= 1 && boxHeight >= 1) {
        int64_t bw = boxWidth, bh = boxHeight;
        if (params.reflectionOn) {
            int64_t h1 = 0;
            if (!MirroredHeight(w0, h0, margins, cAbs, sAbs, params.rotateOn, h1)) return false;
            h1 = std::min(h1, bh);
            const int64_t percent = params.reflPercent;
            // The percentage refers to the picture, not to the shared height: at 30 percent with
            // h1 = 130, 30 * 130 / 130 = 30 rows go to the reflection and 100 remain. A height in
            // pixels gets at most half of h1.
            if (params.reflectionRelative)
                refl = percent + 100 > 0 ? AtLeastZero(percent * h1 / (percent + 100)) : 0;
            else
                refl = AtLeastZero(std::min<int64_t>(params.reflPixels, h1 / 2));
            // The gap is reserved as it will be drawn: never negative.
            bh -= gap + refl;
            if (bh < 1) return false;
        }
        if (params.rotateOn) {
            // The largest unturned box whose turned bounding box fits, for content with the
            // source's proportions.
            const float p1 = static_cast<float>(int64_t{h0} * margins.extraW);
            const float p2 = static_cast<float>(int64_t{w0} * margins.extraH);
            const float fw0 = static_cast<float>(w0), fh0 = static_cast<float>(h0);
            // Solves newW * cAbs + H * sAbs = bw with H = (newW - extraW) * h0 / w0 + extraH; the
            // margins stay outside the proportion because they do not scale with the content.
            const float newW = ((p1 / fw0 - static_cast<float>(margins.extraH)) * sAbs + static_cast<float>(bw)) /
                               (sAbs * fh0 / fw0 + cAbs);
            const float newH = ((p2 / fh0 - static_cast<float>(margins.extraW)) * sAbs + static_cast<float>(bh)) /
                               (sAbs * fw0 / fh0 + cAbs);
            if (!TruncateToInt(newW, bw) || !TruncateToInt(newH, bh)) return false;
        }
        w = bw - margins.extraW;
        h = bh - margins.extraH;
        if (w < 1 || h < 1) return false;
        w = std::min<int64_t>(w, w0);  // never enlarge
        h = std::min<int64_t>(h, h0);
        if (params.resizeFit) {
            // Cross-multiplied to compare proportions without fractions: 400 x 200 into 100 x 100
            // gives 40000 > 20000, so width is the tighter side and h = 200 * 100 / 400 = 50.
            if (int64_t{w0} * h > int64_t{h0} * w)
                h = int64_t{h0} * w / w0;
            else
                w = int64_t{w0} * h / h0;
        }
        size.sx = static_cast<float>(w) / static_cast<float>(w0);
        size.sy = static_cast<float>(h) / static_cast<float>(h0);
    } else {
        if (params.resizeOn) {
            const int64_t s = params.scale;
            // The extra pixel offsets the truncation below: 101 at 50 percent becomes 50 * 102 /
            // 100 = 51, not 50.
            if (s < 100) {
                ++w;
                ++h;
            }
            w = s * w / 100;
            h = s * h / 100;
            size.sx = size.sy = static_cast<float>(s) / 100.0f;
            if (!FitsInt(w) || !FitsInt(h)) return false;
        }
        // Nothing has to fit here, so the percentage applies to the full mirrored height (30
        // percent of 200 is 60) and a pixel height is capped at h1, not at half.
        if (params.reflectionOn) {
            int64_t h1 = 0;
            if (!MirroredHeight(w, h, margins, cAbs, sAbs, params.rotateOn, h1)) return false;
            refl = AtLeastZero(params.reflectionRelative ? int64_t{params.reflPercent} * h1 / 100
                                                         : std::min<int64_t>(params.reflPixels, h1));
        }
    }
    // Also catches a side that truncated to 0 above; size may already hold a scale then, so use it
    // only on true.
    if (w < 1 || h < 1 || !FitsInt(refl)) return false;
    size.w = static_cast<int32_t>(w);
    size.h = static_cast<int32_t>(h);
    size.refl = static_cast<int32_t>(refl);
    return true;
}
