// What the preview pane shows and where, worked out without the window system: the place of
// the finished preview, the colour of the pane's texts, and the choice between the picture,
// a text and the bare background.
#pragma once

#include <cstdint>

struct PaneRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
};

// The pane's item rectangle less its 1-pixel frame: the area filled with the background.
PaneRect PreviewInnerRect(const PaneRect& item);

// The preview keeps 8 pixels to every side of the inner rectangle. A width x height preview
// that fits goes in the middle of what is left (left, top set); one that does not fit is not
// drawn at all (false), since a cut preview would look like a different picture.
bool PlacePreview(const PaneRect& inner, int32_t width, int32_t height, int32_t& left, int32_t& top);

// The colour of the "empty" and "generating" texts: the background mixed with the shadow
// colour by the shadow opacity in per cent, so the text looks like the shadow the effects
// would draw. Opacity is taken into 0..100; each channel is (bg * (100 - p) + sh * p) / 100.
uint32_t PreviewTextColor(uint32_t bgColor, uint32_t shColor, int32_t shOpacity);

enum class PreviewPaint : int32_t {
    BackgroundOnly,  // the worker is rendering, or the preview does not fit
    Picture,
    GeneratingText,  // the pane is being resized; the new preview comes after the pause
    EmptyText,       // no preview: no image, or the chain gave nothing
};

// lockTaken: the render lock was free at once (painting never waits for a render).
PreviewPaint ChoosePreviewPaint(bool lockTaken, bool resizePending, bool hasPreview, bool fits);
