// The watermark's drawing: an image file or a line of text stamped onto the finished picture
// (after rotation and reflection) at one of nine placements, through the resize factor and
// with an opacity. Placement and sizes come from watermark_geometry.h.
#pragma once

#include <windows.h>

#include "imaging/effect_geometry.h"
#include "imaging/effects.h"
#include "imaging/snapshot_image_win.h"

// Draws the mark params describe (StFlags TextStamp: StText in StTextFont, else the image file
// at Stamp) onto picture. False when the step is abandoned: empty text, no drawing surface, no
// font even in the generic sans-serif family, a failed measurement or an unreadable image
// file; the picture is then exactly as it was.
bool DrawWatermark(Snapshot& picture, const EffectParams& params, const EffectGeometry& geometry);
