/*
 * Stamps one mark, a line of text or an image file, onto a finished picture through the flat GDI+
 * functions. DrawWatermark gathers the layout, opens a drawing surface on the picture and hands
 * both to the text or the image routine. Each routine first obtains its resources and the size of
 * the mark, then asks for a position, and only then scales the world transform and draws. The
 * failure returns all come before the drawing call, so a mark that cannot be prepared leaves the
 * pixels alone.
 */
#include "imaging/watermark_win.h"

#include "imaging/drawing_library_win.h"
#include "imaging/drawing_surface_win.h"
#include "imaging/watermark_geometry.h"
#include "settings/settings.h"

using namespace Gdiplus::DllExports;

namespace {

// A copy of the generic typographic format (the library owns the original). Measuring counts
// trailing spaces so that "text " is as wide as it is drawn.
unique_gpstringformat TypographicFormat(bool countTrailingSpaces) {
    Gdiplus::GpStringFormat* generic = nullptr;
    Gdiplus::GpStringFormat* copy = nullptr;
    if (GdipStringFormatGetGenericTypographic(&generic) != Gdiplus::Ok ||
        GdipCloneStringFormat(generic, &copy) != Gdiplus::Ok) {
        return unique_gpstringformat();
    }
    // Ownership starts here, once the clone has succeeded; the generic format itself must not be
    // deleted.
    unique_gpstringformat format(copy);
    if (countTrailingSpaces) {
        INT flags = 0;
        GdipGetStringFormatFlags(copy, &flags);
        // The new flag is added to the ones just read, so the typographic flags that came with the
        // clone stay set.
        GdipSetStringFormatFlags(copy, flags | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    }
    return format;
}

// A size of 0 points is refused here as Windows refuses it; Wine would make a font of some
// default size instead.
unique_gpfont FontOfFamily(Gdiplus::GpFontFamily* family, float points, INT style) {
    Gdiplus::GpFont* font = nullptr;
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!family || !(points > 0.0f) ||
        GdipCreateFont(family, points, style, Gdiplus::UnitPoint, &font) != Gdiplus::Ok) {
        return unique_gpfont();
    }
    return unique_gpfont(font);
}

// The named family, or the generic sans-serif family when that name exists nowhere or cannot
// give a font of this size and style.
unique_gpfont WatermarkFont(const std::wstring& familyName, uint32_t stTextStyle) {
    // Size and style are both unpacked from the one stTextStyle value, and the fallback family is
    // tried with the same pair.
    const float points = WatermarkFontPoints(stTextStyle);
    const INT style = WatermarkFontStyle(stTextStyle);
    Gdiplus::GpFontFamily* family = nullptr;
    if (GdipCreateFontFamilyFromName(familyName.c_str(), nullptr, &family) == Gdiplus::Ok) {
        unique_gpfontfamily named(family);
        // An existing family may still lack this style; control then falls through to the generic
        // family instead of failing.
        if (unique_gpfont font = FontOfFamily(named.get(), points, style)) return font;
    }
    family = nullptr;
    if (GdipGetGenericFontFamilySansSerif(&family) != Gdiplus::Ok) return unique_gpfont();
    unique_gpfontfamily generic(family);
    return FontOfFamily(generic.get(), points, style);
}

// Joins the mark's flags, the sizes and padding from the geometry and the size of the picture as
// it is now into the one input that placement and scaling share.
WatermarkLayout LayoutOf(const Snapshot& picture, const EffectParams& params, const EffectGeometry& geometry) {
    WatermarkLayout layout;
    layout.StFlags = params.StFlags;
    layout.StPosition2 = params.StPosition2;
    layout.rotateOn = (params.Effects & EffectsBit::RotateOn) != 0;
    layout.w0 = geometry.w0;
    layout.h0 = geometry.h0;
    layout.w = geometry.w;
    layout.h = geometry.h;
    layout.padLeft = geometry.padLeft;
    layout.padTop = geometry.padTop;
    layout.pictureWidth = picture.width;
    layout.pictureHeight = picture.height;
    return layout;
}

// The mark is placed in source pixels: the world transform applies the resize factor.
void ScaleToContent(Gdiplus::GpGraphics* graphics, const WatermarkLayout& layout, const EffectParams& params) {
    // Prepended, so the scale acts on the mark's coordinates before any transform already set:
    // with a factor of 0.5 a mark placed at (100, 40) lands at (50, 20).
    GdipScaleWorldTransform(graphics, WatermarkScaleX(layout), WatermarkScaleY(layout), Gdiplus::MatrixOrderPrepend);
    // At an unchanged size nothing is resampled, and the surface keeps the modes it came with.
    if (layout.w != layout.w0 || layout.h != layout.h0) {
        GdipSetCompositingMode(graphics, Gdiplus::CompositingModeSourceOver);
        GdipSetInterpolationMode(graphics, static_cast<Gdiplus::InterpolationMode>(params.interpolation));
    }
}

bool DrawTextMark(DrawingSurface& surface, const WatermarkLayout& layout, const EffectParams& params) {
    Gdiplus::GpGraphics* graphics = surface.graphics();
    unique_gpfont font = WatermarkFont(params.StTextFont, params.StTextStyle);
    unique_gpstringformat measureFormat = TypographicFormat(true);
    unique_gpstringformat drawFormat = TypographicFormat(false);
    if (!font || !measureFormat || !drawFormat) return false;
    // Set before measuring, because the hint affects glyph widths and the measured box has to
    // match the drawn text.
    GdipSetTextRenderingHint(graphics, Gdiplus::TextRenderingHintAntiAliasGridFit);
    const INT length = static_cast<INT>(params.StText.size());
    // An empty layout rectangle sets no limit, so the text is neither wrapped nor clipped while it
    // is measured.
    const Gdiplus::RectF origin(0, 0, 0, 0);
    Gdiplus::RectF box;
    if (GdipMeasureString(graphics, params.StText.c_str(), length, font.get(), &origin, measureFormat.get(), &box,
                          nullptr, nullptr) != Gdiplus::Ok) {
        return false;
    }
    // The text was measured before ScaleToContent changes the transform, so box and position are
    // both in source pixels.
    const WatermarkPoint at =
        PlaceWatermark(layout, WatermarkMeasuredSide(box.Width), WatermarkMeasuredSide(box.Height));
    // The opacity replaces the top byte of the colour: alpha 0x80 with the colour bytes FF0000
    // gives 0x80FF0000.
    const Gdiplus::ARGB colour = static_cast<Gdiplus::ARGB>(WatermarkTextAlpha(params.StOpacity)) << 24 |
                                 (OpaqueArgb(params.StTextColor) & 0x00FFFFFFu);
    Gdiplus::GpSolidFill* brush = nullptr;
    if (GdipCreateSolidFill(colour, &brush) != Gdiplus::Ok) return false;
    unique_gpbrush brushOwner(brush);
    ScaleToContent(graphics, layout, params);
    const Gdiplus::RectF place(static_cast<float>(at.x), static_cast<float>(at.y), 0, 0);
    GdipDrawString(graphics, params.StText.c_str(), length, font.get(), &place, drawFormat.get(), brush);
    return true;
}

bool DrawImageMark(DrawingSurface& surface, const WatermarkLayout& layout, const EffectParams& params) {
    Gdiplus::GpGraphics* graphics = surface.graphics();
    Gdiplus::GpImage* loaded = nullptr;
    if (params.Stamp.empty() || GdipLoadImageFromFile(params.Stamp.c_str(), &loaded) != Gdiplus::Ok) return false;
    unique_gpimage image(loaded);
    UINT width = 0;
    UINT height = 0;
    // PlaceWatermark takes signed 32-bit sides, so larger values are refused before the casts
    // below; an empty image has nothing to place.
    if (GdipGetImageWidth(loaded, &width) != Gdiplus::Ok || GdipGetImageHeight(loaded, &height) != Gdiplus::Ok ||
        width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) {
        return false;
    }
    Gdiplus::GpImageAttributes* attributes = nullptr;
    if (GdipCreateImageAttributes(&attributes) != Gdiplus::Ok) return false;
    unique_gpattributes attributesOwner(attributes);
    Gdiplus::ColorMatrix matrix = {};
    // The identity matrix leaves the colours as they are; only the alpha entry then changes. A
    // scale of 0.5 turns a pixel's alpha of 200 into 100 and keeps a transparent pixel
    // transparent.
    for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
    matrix.m[3][3] = WatermarkImageAlphaScale(params.StOpacity);
    GdipSetImageAttributesColorMatrix(attributes, Gdiplus::ColorAdjustTypeDefault, TRUE, &matrix, nullptr,
                                      Gdiplus::ColorMatrixFlagsDefault);
    const WatermarkPoint at = PlaceWatermark(layout, static_cast<int32_t>(width), static_cast<int32_t>(height));
    ScaleToContent(graphics, layout, params);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Source and target rectangles have the same size in pixels, so the resolution stored in the
    // image file has no influence and the world transform alone does the resizing.
    GdipDrawImageRectRect(graphics, loaded, static_cast<float>(at.x), static_cast<float>(at.y), w, h, 0, 0, w, h,
                          Gdiplus::UnitPixel, attributes, nullptr, nullptr);
    return true;
}

}  // namespace

bool DrawWatermark(Snapshot& picture, const EffectParams& params, const EffectGeometry& geometry) {
    const bool text = (params.StFlags & StFlagsBit::TextStamp) != 0;
    // Empty text is turned away before a surface is opened; an empty image path is caught in
    // DrawImageMark.
    if (picture.empty() || (text && params.StText.empty())) return false;
    const WatermarkLayout layout = LayoutOf(picture, params, geometry);
    DrawingSurface surface(picture);
    if (!surface.ok()) return false;
    const bool drawn = text ? DrawTextMark(surface, layout, params) : DrawImageMark(surface, layout, params);
    // Runs whether or not a mark was drawn, while the surface still exists.
    surface.Flush();
    return drawn;
}
