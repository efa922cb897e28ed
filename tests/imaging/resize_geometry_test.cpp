/*
 * Checks the sizes ComputeContentSize gives for a scale percentage, a box, a reflection and a
 * rotation. The small builders make margins and parameters, and WithReflection adds a reflection
 * to the result of another builder. Exact expectations cover the unturned picture and one turned
 * example. A grid of turned cases instead rebuilds the final size from the returned content size
 * and compares it with the box. Trig supplies the cosine and sine for the turned cases, and Turned
 * gives the extent of the turned canvas.
 */
#include "imaging/resize_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "imaging/shadow_geometry.h"

namespace {

// The pads are half of the totals in whole pixels, so 28 gives 14 and an odd 33 would give 16. The
// shadow offset is not set here, because these tests vary only the room around the content.
CanvasMargins Margins(int32_t extraW, int32_t extraH) {
    CanvasMargins m;
    m.extraW = extraW;
    m.extraH = extraH;
    m.padLeft = static_cast<float>(extraW / 2);
    m.padTop = static_cast<float>(extraH / 2);
    return m;
}

ResizeParams Scale(int32_t percent) {
    ResizeParams p;
    p.resizeOn = true;
    p.scale = percent;
    return p;
}

ResizeParams Fit() {
    ResizeParams p;
    p.resizeOn = true;
    p.resizeFit = true;
    return p;
}

// Takes the parameters by value, so it can wrap Fit() or Scale(50) directly. Both sizes are passed
// each time and `relative` selects the one that counts: with 30 and 80, true means 30 percent and
// false means 80 pixels.
ResizeParams WithReflection(ResizeParams p, bool relative, int32_t percent, int32_t pixels, int32_t offset = 0) {
    p.reflectionOn = true;
    p.reflectionRelative = relative;
    p.reflPercent = percent;
    p.reflPixels = pixels;
    p.reflOffset = offset;
    return p;
}

// One row of inputs and expected results. A box side of -1 or 0 means no box, in which case the
// scale percentage applies. The fields after `ok` are compared only when a size is expected.
struct SizeCase {
    const char* what;
    int32_t w0, h0;
    CanvasMargins margins;
    int32_t boxWidth, boxHeight;
    ResizeParams params;
    bool ok;
    int32_t w, h, refl;
    float sx, sy;
};

TEST(ContentSize, Table) {
    // Some rows traced: 50 percent of 101 x 51 is 102 * 50 / 100 = 51 and 52 * 50 / 100 = 26,
    // while 1 percent of 10 is 11 / 100 = 0 and fails. Margins of 28 leave 292 x 212 of a 320 x
    // 240 box, and 212 * 1280 / 1024 = 265. A relative reflection in a box is a share of picture
    // plus reflection, 100 * 30 / 130 = 23, and 97 + 23 fills the height of 120. Without a box it
    // is a share of the canvas, 128 * 30 / 100 = 38.
    const SizeCase cases[] = {
        {"no effect", 640, 480, Margins(28, 28), -1, -1, ResizeParams(), true, 640, 480, 0, 1, 1},
        {"scale 50 on 101 x 51: +1 first", 101, 51, Margins(0, 0), -1, -1, Scale(50), true, 51, 26, 0, 0.5f, 0.5f},
        {"scale 50 on 100 x 50", 100, 50, Margins(0, 0), -1, -1, Scale(50), true, 50, 25, 0, 0.5f, 0.5f},
        {"scale 200: no +1", 100, 50, Margins(0, 0), -1, -1, Scale(200), true, 200, 100, 0, 2, 2},
        {"scale 100", 333, 77, Margins(0, 0), -1, -1, Scale(100), true, 333, 77, 0, 1, 1},
        {"scale 0: nothing", 100, 50, Margins(0, 0), -1, -1, Scale(0), false, 0, 0, 0, 1, 1},
        {"scale 1 of a 10 x 10 source: nothing", 10, 10, Margins(0, 0), -1, -1, Scale(1), false, 0, 0, 0, 1, 1},
        {"scale without ResizeOn", 100, 50, Margins(0, 0), -1, -1, [] { auto p = Scale(50); p.resizeOn = false; return p; }(),
         true, 100, 50, 0, 1, 1},
        {"box 320 x 240 on 1280 x 1024", 1280, 1024, Margins(0, 0), 320, 240, Fit(), true, 300, 240, 0, 300.0f / 1280,
         240.0f / 1024},
        {"box without proportions", 1280, 1024, Margins(0, 0), 320, 240, ResizeParams(), true, 320, 240, 0, 0.25f,
         240.0f / 1024},
        {"box with the default shadow's margins", 1280, 1024, Margins(28, 28), 320, 240, Fit(), true, 265, 212, 0,
         265.0f / 1280, 212.0f / 1024},
        {"box larger than the source: no enlargement", 200, 100, Margins(28, 28), 1000, 1000, Fit(), true, 200, 100, 0,
         1, 1},
        {"box narrower than the margins", 200, 100, Margins(28, 28), 28, 500, Fit(), false, 0, 0, 0, 1, 1},
        {"box of width 0 is no box", 200, 100, Margins(0, 0), 0, 500, Scale(50), true, 100, 50, 0, 0.5f, 0.5f},
        {"box, relative reflection 30 percent", 100, 100, Margins(0, 0), 1000, 1000,
         WithReflection(Fit(), true, 30, 80), true, 100, 100, 23, 1, 1},
        {"box, the reflection takes room from the height", 100, 100, Margins(0, 0), 1000, 120,
         WithReflection(Fit(), true, 30, 80), true, 97, 97, 23, 0.97f, 0.97f},
        {"box, fixed reflection at most half the height", 100, 100, Margins(0, 0), 1000, 1000,
         WithReflection(Fit(), false, 30, 80), true, 100, 100, 50, 1, 1},
        {"box, reflection and gap leave no room", 100, 100, Margins(0, 0), 1000, 40,
         WithReflection(Fit(), false, 30, 80, 20), false, 0, 0, 0, 1, 1},
        {"no box, fixed reflection at most the height", 60, 60, Margins(0, 0), -1, -1,
         WithReflection(ResizeParams(), false, 30, 80), true, 60, 60, 60, 1, 1},
        {"no box, relative reflection of the canvas height", 100, 100, Margins(28, 28), -1, -1,
         WithReflection(ResizeParams(), true, 30, 80), true, 100, 100, 38, 1, 1},
        {"no box, reflection after scaling", 100, 100, Margins(0, 0), -1, -1,
         WithReflection(Scale(50), true, 30, 80), true, 50, 50, 15, 0.5f, 0.5f},
        {"reflection percent -100 divides by nothing", 100, 100, Margins(0, 0), 1000, 1000,
         WithReflection(Fit(), true, -100, 80), true, 100, 100, 0, 1, 1},
        {"negative reflection size gives no reflection and no extra room", 100, 100, Margins(0, 0), 1000, 80,
         WithReflection(Fit(), false, 30, -50), true, 80, 80, 0, 0.8f, 0.8f},
        {"scale beyond the int range", 100000, 100, Margins(0, 0), -1, -1, Scale(INT32_MAX), false, 0, 0, 0, 1, 1},
        {"no source", 0, 100, Margins(0, 0), -1, -1, ResizeParams(), false, 0, 0, 0, 1, 1},
    };
    for (const SizeCase& c : cases) {
        ContentSize size;
        // Cosine 1 and sine 0 stand for the unturned picture, so these rows depend on scale, box,
        // margins and reflection alone.
        const bool ok = ComputeContentSize(c.w0, c.h0, c.margins, 1.0f, 0.0f, c.boxWidth, c.boxHeight, c.params, size);
        EXPECT_EQ(c.ok, ok) << c.what;
        // After a failure there is no size to compare, and a wrong `ok` has already been reported
        // above.
        if (!ok || !c.ok) continue;
        // The factors are compared exactly. With a box they are the final size over the source
        // size, such as 300 / 1280, but with a percentage they are the percentage itself: 101 wide
        // at 50 percent expects 0.5, not 51 / 101.
        EXPECT_TRUE(size.w == c.w && size.h == c.h && size.refl == c.refl && size.sx == c.sx && size.sy == c.sy)
            << c.what << ": expected " << c.w << " x " << c.h << " refl " << c.refl << " scale " << c.sx << ", "
            << c.sy << "; actual " << size.w << " x " << size.h << " refl " << size.refl << " scale " << size.sx
            << ", " << size.sy;
    }
}

// cosR and sinR as the chain computes them.
void Trig(int32_t degrees, float& cosR, float& sinR) {
    // Stays in single precision and in this order of operations, because the extents derived from
    // it are truncated and a tiny difference can cost a pixel. At 90 degrees the cosine is
    // therefore not exactly 0 but a very small negative number, one reason why callers take
    // absolute values.
    const float theta = static_cast<float>(degrees) * 3.1415927f / 180.0f;
    cosR = std::cos(theta);
    sinR = std::sin(theta);
}

// One side of the turned bounding box is the sum of the projections of both canvas sides. The
// fraction is dropped after the addition, not in each term.
int32_t Turned(float a, float b) { return static_cast<int32_t>(a + b); }

TEST(ContentSize, RotationReducesTheBoxSoThatTheTurnedCanvasFits) {
    // Rotate 8 (the default) into the default box, with the default shadow's margins:
    // the unturned box that fits is trunc(((1024 * 28 / 1280 - 28) * sin 8 + 320) /
    // (sin 8 * 1024 / 1280 + cos 8)) = 289 wide, trunc(((1280 * 28 / 1024 - 28) * sin 8 + 240) /
    // (sin 8 * 1280 / 1024 + cos 8)) = 206 high, less the margins 261 x 178; proportions then
    // give 222 x 178 (worked out by hand in single precision).
    float cosR, sinR;
    Trig(8, cosR, sinR);
    ResizeParams params = Fit();
    params.rotateOn = true;
    ContentSize size;
    ASSERT_TRUE(ComputeContentSize(1280, 1024, Margins(28, 28), cosR, sinR, 320, 240, params, size));
    EXPECT_EQ(222, size.w);
    EXPECT_EQ(178, size.h);
    // The margins turn with the content, so the canvas is 250 x 206. The width is 206 * sin 8 +
    // 250 * cos 8 = 276 and the height 206 * cos 8 + 250 * sin 8 = 238, so here the height is what
    // limits the picture.
    const int32_t turnedW = Turned(std::fabs(sinR) * (size.h + 28), std::fabs(cosR) * (size.w + 28));
    const int32_t turnedH = Turned(std::fabs(cosR) * (size.h + 28), std::fabs(sinR) * (size.w + 28));
    EXPECT_LE(turnedW, 320);
    EXPECT_LE(turnedH, 240);
}

TEST(ContentSize, TheFinalPictureFitsItsBox) {
    // Over a grid of sources, margins, angles and reflections, the turned canvas plus the
    // reflection and its gap stays inside the box that was asked for.
    const int32_t sources[][2] = {{1280, 1024}, {640, 1400}, {300, 300}, {1920, 200}, {97, 61}};
    const int32_t marginSets[][2] = {{0, 0}, {28, 28}, {32, 28}, {36, 36}, {4, 4}};
    const int32_t angles[] = {0, 8, 30, 45, 90, 135, 200, 330, -30};
    const int32_t boxes[][2] = {{320, 240}, {1000, 1000}, {150, 400}};
    int32_t checked = 0;
    for (const auto& source : sources)
        for (const auto& margin : marginSets)
            for (int32_t angle : angles)
                for (const auto& box : boxes)
                    for (int32_t reflection = 0; reflection < 4; ++reflection) {
                        float cosR, sinR;
                        Trig(angle, cosR, sinR);
                        ResizeParams params = Fit();
                        params.rotateOn = angle != 0;
                        if (!params.rotateOn) cosR = 1, sinR = 0;
                        // 0 is no reflection, 1 a relative one with a gap of 12, 2 a fixed one of
                        // 80 pixels with the same gap, and 3 a relative one with a negative gap.
                        if (reflection > 0)
                            params = WithReflection(params, reflection != 2, 30, 80, reflection == 3 ? -10 : 12);
                        ContentSize size;
                        // Some combinations leave no room for a picture, for example a small box
                        // with a large reflection. They are skipped here, and the count at the end
                        // makes sure that not too many are.
                        if (!ComputeContentSize(source[0], source[1], Margins(margin[0], margin[1]), cosR, sinR, box[0],
                                                box[1], params, size))
                            continue;
                        const float canvasW = static_cast<float>(size.w + margin[0]);
                        const float canvasH = static_cast<float>(size.h + margin[1]);
                        const int32_t outW = Turned(std::fabs(sinR) * canvasH, std::fabs(cosR) * canvasW);
                        int32_t outH = Turned(std::fabs(cosR) * canvasH, std::fabs(sinR) * canvasW);
                        // The reflection is added after the turn because it lies below the turned
                        // picture and is not turned itself. A negative gap counts as 0, and
                        // without a reflection there is no gap either.
                        if (params.reflectionOn && size.refl > 0) outH += size.refl + std::max(params.reflOffset, 0);
                        ++checked;
                        EXPECT_LE(outW, box[0]) << source[0] << " x " << source[1] << " angle " << angle << " margins "
                                                << margin[0] << " reflection " << reflection;
                        EXPECT_LE(outH, box[1]) << source[0] << " x " << source[1] << " angle " << angle << " margins "
                                                << margin[0] << " reflection " << reflection;
                    }
    // The grid has 5 * 5 * 9 * 3 * 4 = 2700 combinations. Without this bound the test would also
    // pass if ComputeContentSize refused them all.
    EXPECT_GT(checked, 1500);
}

TEST(ContentSize, RotationWithoutRotateOnIsIgnored) {
    // The reflection reserve uses the turned height only with RotateOn.
    ContentSize size;
    // Passes a quarter turn without setting rotateOn. At 100 percent the reflection is as high as
    // the picture, so it gets half of the 100 rows: 100 * 100 / 200 = 50. The box of 1000 has room
    // for both, and the picture keeps its full height.
    ASSERT_TRUE(ComputeContentSize(100, 100, Margins(0, 0), 0.0f, 1.0f, 1000, 1000,
                                   WithReflection(Fit(), true, 100, 0), size));
    EXPECT_EQ(50, size.refl);
    EXPECT_EQ(100, size.h);
}

}  // namespace
