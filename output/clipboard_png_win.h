// The picture as a PNG beside the clipboard's bitmap: programs that read the registered format
// "PNG" get the transparent render, so window outlines, region shapes, shadows and rotated
// corners stay transparent there, while CF_DIB keeps the opaque picture on BgColor.
#pragma once

#include <windows.h>

#include "base/win32_handles.h"
#include "imaging/effects.h"

// The registered clipboard format "PNG"; 0 when it cannot be registered.
UINT PngClipboardFormat();

// Whether a transparent render of params can show any transparency at all: a shape, or an
// effect that adds room around the picture or turns it. Without one the render is opaque.
bool RenderMayBeTransparent(const EffectParams& params);

// The current image rendered with transparency and encoded as PNG in movable memory for the
// clipboard. Null when ClipboardPng is 0, when the picture has no transparent pixel, or when
// anything fails: the bitmap alone then goes to the clipboard, as it always does.
unique_hglobal TransparentPngOfCurrentImage(const ThumbnailBox* thumbnail);
