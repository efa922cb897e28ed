// A deterministic picture that looks like a desktop screenshot to a colour quantiser: a
// photographic wallpaper, windows with gradient title bars, flat tool bars and panels, lines of
// anti-aliased text in a few colours, an embedded photo and a task bar. Bgr24, rows bottom-up
// with the bitmap row stride.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "imaging/pixel_view.h"

// MakeScreenshotPicture allocates a zeroed buffer, lays a view over it and paints through a Canvas
// from back to front: wallpaper, task bar, then overlapping windows, each with its title, tool
// bar, side panel and body. Coordinates count from the top left, with right and bottom edges
// exclusive; the view maps them to stored rows. One Random with a fixed seed is passed by
// reference through the photo and text steps, so equal sizes give equal bytes. Adding, removing or
// reordering a step that draws numbers changes everything random after it.
struct ScreenshotPicture {
    std::vector<uint8_t> bytes;
    // Points into bytes, so resizing that vector leaves it dangling. A move keeps the buffer and
    // the pointer valid, but a copied struct's view still refers to the source's bytes.
    PixelView view;
};

namespace screenshot_detail {

struct Random {
    uint32_t state;
    // The state wraps modulo 2^32 by unsigned arithmetic. The low eight bits are dropped because
    // they repeat in short cycles; the lowest one merely alternates.
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // Gives 0 to limit - 1. The limit must be positive, since zero would divide by zero; callers
    // with computed widths raise theirs to at least 1.
    int Below(int limit) { return static_cast<int>(Next() % static_cast<uint32_t>(limit)); }
};

struct Colour {
    int red, green, blue;
};

// Needed because wave and grain can leave the byte range: red in Photo can reach 40 + 170 + 63 + 6
// = 279, which would wrap to 23 without this.
inline uint8_t Clamp(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Holds a view and no pixels, so the buffer must outlive it.
class Canvas {
public:
    explicit Canvas(const PixelView& view) : view_(view) {}

    void Put(int x, int y, Colour c) {
        if (x < 0 || y < 0 || x >= view_.width || y >= view_.height) return;
        uint8_t* p = view_.PictureRow(y) + x * 3;
        p[0] = Clamp(c.blue);
        p[1] = Clamp(c.green);
        p[2] = Clamp(c.red);
    }
    // Unlike Put, this has no bounds check; the caller must stay inside the picture.
    Colour Get(int x, int y) const {
        const uint8_t* p = view_.PictureRow(y) + x * 3;
        return {p[2], p[1], p[0]};
    }
    void Fill(int left, int top, int right, int bottom, Colour c) {
        for (int y = std::max(top, 0); y < std::min(bottom, view_.height); ++y)
            for (int x = std::max(left, 0); x < std::min(right, view_.width); ++x) Put(x, y, c);
    }
    // Smooth colourful pattern with grain, like a photograph.
    void Photo(int left, int top, int right, int bottom, Random& random) {
        for (int y = std::max(top, 0); y < std::min(bottom, view_.height); ++y) {
            for (int x = std::max(left, 0); x < std::min(right, view_.width); ++x) {
                // u and v run from 0 to 1023 whatever the rectangle's size, so the pattern
                // stretches with it. They are measured from the unclipped edges, so clipping
                // doesn't shift the pattern.
                const int u = (x - left) * 1024 / std::max(right - left, 1);
                const int v = (y - top) * 1024 / std::max(bottom - top, 1);
                // A triangle wave with period 512, so there is no jump in colour: a sum of 200
                // gives 200, and 300 gives 255 - 44 = 211.
                const int wave =
                    ((u * 3 + v * 2) % 512) < 256 ? ((u * 3 + v * 2) % 256) : 255 - ((u * 3 + v * 2) % 256);
                // One value from -6 to 6 shared by the three channels, so the grain changes
                // brightness rather than hue.
                const int grain = random.Below(13) - 6;
                Put(x, y, {40 + u / 6 + wave / 4 + grain, 60 + v / 5 + grain, 150 - u / 10 + wave / 3 + grain});
            }
        }
    }
    void HorizontalGradient(int left, int top, int right, int bottom, Colour from, Colour to) {
        for (int x = std::max(left, 0); x < std::min(right, view_.width); ++x) {
            const int t = (x - left) * 256 / std::max(right - left, 1);
            const Colour c{from.red + (to.red - from.red) * t / 256, from.green + (to.green - from.green) * t / 256,
                           from.blue + (to.blue - from.blue) * t / 256};
            for (int y = std::max(top, 0); y < std::min(bottom, view_.height); ++y) Put(x, y, c);
        }
    }
    void VerticalGradient(int left, int top, int right, int bottom, Colour from, Colour to) {
        for (int y = std::max(top, 0); y < std::min(bottom, view_.height); ++y) {
            // t stays below 256, so the end colour is approached but not reached: in an 80-row bar
            // the last row has t = 252, and red going from 30 to 10 ends at 11.
            const int t = (y - top) * 256 / std::max(bottom - top, 1);
            const Colour c{from.red + (to.red - from.red) * t / 256, from.green + (to.green - from.green) * t / 256,
                           from.blue + (to.blue - from.blue) * t / 256};
            for (int x = std::max(left, 0); x < std::min(right, view_.width); ++x) Put(x, y, c);
        }
    }
    // Lines of glyph-like ink blobs with anti-aliased edges blended onto the background.
    void Text(int left, int top, int right, int bottom, Colour ink, Random& random) {
        const int lineHeight = 18;
        for (int line = top + 4; line + 12 < bottom; line += lineHeight) {
            // A random end for each line gives a ragged right margin. Cells advance by 7 pixels
            // with ink in 6, leaving a one-pixel gap.
            const int lineEnd = left + 8 + random.Below(std::max(right - left - 16, 1));
            for (int cell = left + 8; cell + 7 < std::min(lineEnd, right); cell += 7) {
                if (random.Below(6) == 0) continue;  // a space
                for (int gy = 0; gy < 11; ++gy) {
                    for (int gx = 0; gx < 6; ++gx) {
                        const int r = random.Below(8);
                        if (r < 4) continue;
                        const int coverage = r == 7 ? 256 : r * 48;  // a few anti-aliasing levels
                        const Colour back = Get(cell + gx, line + gy);
                        Put(cell + gx, line + gy,
                            {back.red + (ink.red - back.red) * coverage / 256,
                             back.green + (ink.green - back.green) * coverage / 256,
                             back.blue + (ink.blue - back.blue) * coverage / 256});
                    }
                }
            }
        }
    }

private:
    PixelView view_;
};

}  // namespace screenshot_detail

inline ScreenshotPicture MakeScreenshotPicture(int32_t width, int32_t height) {
    using namespace screenshot_detail;
    ScreenshotPicture picture;
    // Kept in 64 bits so that the product with the height isn't computed in 32.
    const int64_t stride = RowStride(width, SnapshotFormat::Bgr24);
    picture.bytes.assign(static_cast<size_t>(stride * height), 0);
    picture.view = {picture.bytes.data(), width, height, static_cast<int32_t>(stride), SnapshotFormat::Bgr24};
    Canvas canvas(picture.view);
    Random random{20240601u};

    canvas.Photo(0, 0, width, height, random);  // wallpaper
    const int taskbar = std::max(height / 27, 8);
    canvas.VerticalGradient(0, height - taskbar, width, height, {30, 60, 110}, {10, 25, 60});
    for (int i = 0; i < 12; ++i) {
        const int x = 10 + i * (taskbar + 12);
        // Squares with sides of taskbar - 8: at height 2160 the bar is 80 high, and the icons are
        // 72 wide at a pitch of 92. At the minimum bar height of 8 they are empty.
        canvas.Fill(x, height - taskbar + 4, x + taskbar - 8, height - 4, {200 - i * 12, 120 + i * 9, 40 + i * 15});
    }

    struct Window {
        int left, top, right, bottom;
        Colour title;
    };
    // Listed back to front. At 3840 x 2160 the second spans x 1728 to 3648 and covers part of the
    // first, which ends at 2112.
    const Window windows[] = {
        {width / 20, height / 20, width * 11 / 20, height * 12 / 20, {0, 84, 166}},
        {width * 9 / 20, height / 8, width * 19 / 20, height * 15 / 20, {120, 40, 140}},
        {width / 10, height * 11 / 20, width * 7 / 10, height * 24 / 27, {30, 120, 60}},
    };
    int index = 0;
    for (const Window& w : windows) {
        const int titleHeight = std::max(height / 72, 4);
        // Fills the whole window one pixel larger on each side; the parts painted next cover all
        // but that border.
        canvas.Fill(w.left - 1, w.top - 1, w.right + 1, w.bottom + 1, {90, 90, 90});  // frame
        canvas.HorizontalGradient(w.left, w.top, w.right, w.top + titleHeight, w.title, {220, 230, 245});
        // Stops at the window's middle, since white ink would fade into the gradient's light right
        // end.
        canvas.Text(w.left, w.top, w.right / 2 + w.left / 2, w.top + titleHeight, {255, 255, 255}, random);
        const int toolbarTop = w.top + titleHeight;
        const int toolbarBottom = toolbarTop + titleHeight;
        canvas.VerticalGradient(w.left, toolbarTop, w.right, toolbarBottom, {245, 245, 245}, {215, 218, 224});
        // Stops before a button slot would cross the right edge. With a title height of 30,
        // buttons are 24 pixels square at a pitch of 36.
        for (int b = 0; w.left + 8 + b * (titleHeight + 6) + titleHeight < w.right; ++b) {
            const int x = w.left + 8 + b * (titleHeight + 6);
            canvas.Fill(x, toolbarTop + 3, x + titleHeight - 6, toolbarBottom - 3,
                        {(b * 67 + index * 40) % 200 + 30, (b * 31) % 180 + 50, (b * 97) % 200 + 40});
        }
        // Side panel, body with text, and in the second window a photo.
        const int panel = w.left + (w.right - w.left) / 5;
        canvas.Fill(w.left, toolbarBottom, panel, w.bottom, {236, 240, 247});
        canvas.Text(w.left, toolbarBottom, panel, w.bottom, {40, 60, 120}, random);
        canvas.Fill(panel, toolbarBottom, w.right, w.bottom, {255, 255, 255});
        // The photo takes the upper half of the body, inset by 20 pixels, and the text starts
        // below it.
        if (index == 1) {
            const int photoBottom = toolbarBottom + (w.bottom - toolbarBottom) / 2;
            canvas.Photo(panel + 20, toolbarBottom + 20, w.right - 20, photoBottom, random);
            canvas.Text(panel, photoBottom, w.right, w.bottom, {20, 20, 20}, random);
        } else {
            canvas.Text(panel, toolbarBottom, w.right, w.bottom, index == 0 ? Colour{0, 0, 0} : Colour{170, 30, 30},
                        random);
        }
        ++index;
    }
    return picture;
}
