/*
 * Turns the current image into a PNG in global memory, giving up at the first step that shows it
 * to be unneeded or impossible. The tests of the setting and the parameters come before the costly
 * render, the pixel scan follows it, and encoding comes last.
 */
#include "output/clipboard_png_win.h"

#include <cstring>
#include <memory>

#include "imaging/alpha_passes.h"
#include "output/png_writer_win.h"
#include "settings/settings.h"

UINT PngClipboardFormat() { return RegisterClipboardFormatW(L"PNG"); }

bool RenderMayBeTransparent(const EffectParams& params) {
    constexpr uint32_t kTransparentEffects =
        EffectsBit::ShadowOn | EffectsBit::ContourOn | EffectsBit::RotateOn | EffectsBit::ReflectionOn;
    return params.shape != nullptr || (params.Effects & kTransparentEffects) != 0;
}

unique_hglobal TransparentPngOfCurrentImage(const ThumbnailBox* thumbnail) {
    if (g_settings.ClipboardPng == 0) return unique_hglobal();
    EffectParams params;
    if (!FillCurrentImageParams(thumbnail, true, params) || !RenderMayBeTransparent(params)) return unique_hglobal();
    std::unique_ptr<Snapshot> picture = RenderEffects(params);
    if (!picture || picture->empty() || !AnyPixelTransparent(picture->View())) return unique_hglobal();

    PngBuffer png;
    if (EncodePng(PngImageOf(*picture), png) != PngStatus::Ok) return unique_hglobal();
    // The encoded bytes no longer need the pixels, so these are freed before the PNG is copied
    // into a second block.
    picture.reset();
    unique_hglobal memory(GlobalAlloc(GMEM_MOVEABLE, png.size()));
    if (!memory) return memory;
    void* data = GlobalLock(memory.get());
    if (!data) return unique_hglobal();
    std::memcpy(data, png.data(), png.size());
    GlobalUnlock(memory.get());
    return memory;
}
