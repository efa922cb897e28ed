/*
 * Renders and measures the effect chain from one set of parameters. FillCurrentImageParams gathers
 * the handles and values from the CurrentImage and g_settings globals; RenderEffects then turns
 * the source size into a geometry and the geometry into a canvas. Shadow, contour, image and
 * cursor are painted in that order while a DrawingSurface is open on the canvas, and rotation,
 * reflection and watermark follow on the closed picture. GDI, GDI+ and plain byte access share the
 * same pixels, so a flush must stand between one kind of drawing and the next. PredictOutputSize
 * stops after the geometry and draws nothing.
 */
#include "imaging/effects.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "base/regions_win.h"
#include "capture/current_image.h"
#include "imaging/drawing_library_win.h"
#include "imaging/drawing_surface_win.h"
#include "imaging/effect_steps_win.h"

using namespace Gdiplus::DllExports;

// DrawImageStep casts params.interpolation straight to the library's enum, so the plain number in
// the header has to equal the enum value.
static_assert(kHighQualityBicubic == Gdiplus::InterpolationModeHighQualityBicubic);

namespace {

// The height may be reported as negative, hence the absolute value. On false the outputs may
// already hold an unusable size such as 0.
bool SourceSize(HBITMAP source, int32_t& width, int32_t& height) {
    BITMAP info = {};
    if (!source || GetObjectW(source, sizeof(info), &info) == 0) return false;
    width = info.bmWidth;
    height = std::abs(info.bmHeight);
    return width > 0 && height > 0;
}

// The window shape (or the whole source) moved and scaled onto the canvas.
unique_hrgn ShapeOnCanvas(HRGN shape, const EffectGeometry& geometry) {
    // The region is moved in place below, so a given shape is first copied and the caller's handle
    // stays unchanged. CombineRgn needs an existing region as its target, which is why an empty
    // one is created.
    unique_hrgn source(shape ? CreateRectRgn(0, 0, 0, 0) : CreateRectRgn(0, 0, geometry.w0, geometry.h0));
    if (!source) return source;
    if (shape && CombineRgn(source.get(), shape, nullptr, RGN_COPY) == ERROR) return unique_hrgn();
    // The margins are whole numbers held as floats, so the casts lose nothing.
    const int left = static_cast<int>(geometry.padLeft);
    const int top = static_cast<int>(geometry.padTop);
    // Without scaling a whole-pixel shift is exact and needs no transform.
    if (geometry.sx == 1.0f && geometry.sy == 1.0f) {
        OffsetRgn(source.get(), left, top);
        return source;
    }
    // The same mapping as the image's matrix, so that shape and image line up: with sx 0.5 and
    // padLeft 10, source x 100 lands on canvas x 60.
    XFORM transform = {};
    transform.eM11 = geometry.sx;
    transform.eM22 = geometry.sy;
    transform.eDx = geometry.padLeft;
    transform.eDy = geometry.padTop;
    return TransformRegion(source.get(), transform);
}

// An empty result means the attributes could not be created; the image is then drawn with null
// attributes, that is without the filter.
unique_gpattributes FilterAttributes(ColorFilter filter) {
    Gdiplus::GpImageAttributes* attributes = nullptr;
    if (GdipCreateImageAttributes(&attributes) != Gdiplus::Ok) return unique_gpattributes();
    unique_gpattributes owner(attributes);
    Gdiplus::ColorMatrix matrix;
    const ColorMatrixRows& rows = ColorFilterMatrix(filter);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) matrix.m[row][column] = rows[row][column];
    }
    GdipSetImageAttributesColorMatrix(attributes, Gdiplus::ColorAdjustTypeDefault, TRUE, &matrix, nullptr,
                                      Gdiplus::ColorMatrixFlagsDefault);
    return owner;
}

// The source's pixels in the canvas format, bottom-up, at memory; false when they cannot be
// read.
bool ReadSourcePixels(HBITMAP source, const PixelView& target) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // A positive height asks GetDIBits for bottom-up rows. It pads each row to four bytes, so the
    // target's stride must do the same: 5 pixels of 24 bits take 16 bytes, not 15.
    info.bmiHeader.biWidth = target.width;
    info.bmiHeader.biHeight = target.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(BytesPerPixel(target.format) * 8);
    info.bmiHeader.biCompression = BI_RGB;
    unique_hdc dc(CreateCompatibleDC(nullptr));
    // Fewer rows than asked for count as a failure, so a partly read source is not taken for a
    // complete one.
    return dc && GetDIBits(dc.get(), source, 0, static_cast<UINT>(target.height), target.bits, &info,
                           DIB_RGB_COLORS) == target.height;
}

// Drawing the source without scaling and filter is a copy: the source's pixels under the shape, exactly
// what drawing it through the library gives, at a fraction of the cost on large captures.
// False when the source cannot be read this way; the library then draws it.
bool CopyImageStep(const EffectParams& params, const EffectGeometry& geometry, Snapshot& canvas, HRGN canvasShape) {
    const PixelView canvasView = canvas.View();
    // The canvas can be read into directly only when it is exactly the source rectangle. Zero left
    // and top padding is not enough: margins on the right or bottom still make the canvas larger,
    // so its size is compared too.
    const bool wholeCanvas = !params.shape && geometry.padLeft == 0.0f && geometry.padTop == 0.0f &&
                             canvas.width == geometry.w0 && canvas.height == geometry.h0;
    if (wholeCanvas) {
        if (!ReadSourcePixels(params.source, canvasView)) return false;
        // GDI bitmaps carry no dependable alpha, so the fourth byte read into a 32-bit canvas
        // cannot be kept as it came.
        MakeOpaque(canvasView);
        return true;
    }
    PixelView sourceView;
    sourceView.width = geometry.w0;
    sourceView.height = geometry.h0;
    sourceView.format = canvas.format;
    // The stride must match the row padding of GetDIBits. The byte count below is multiplied as
    // size_t because a 30000 x 30000 picture at 4 bytes a pixel exceeds the 32-bit signed range.
    sourceView.stride = static_cast<int32_t>(RowStride(geometry.w0, canvas.format));
    // A source too large for a second copy in memory is drawn by the library instead.
    std::unique_ptr<uint8_t[]> sourcePixels(
        new (std::nothrow) uint8_t[static_cast<size_t>(sourceView.stride) * static_cast<size_t>(geometry.h0)]);
    if (!sourcePixels) return false;
    sourceView.bits = sourcePixels.get();
    if (!ReadSourcePixels(params.source, sourceView)) return false;
    // The rectangles are in canvas pixels; the padding passed with them places the source's top
    // left corner on the canvas.
    const std::vector<PictureRect> rects = RegionRects(canvasShape);
    return CopySourceIntoRects(canvasView, sourceView, rects.data(), rects.size(),
                               static_cast<int32_t>(geometry.padLeft), static_cast<int32_t>(geometry.padTop));
}

// The source drawn through the matrix, clipped to the shape, with the colour filter.
void DrawImageStep(const EffectParams& params, const EffectGeometry& geometry, DrawingSurface& surface,
                   Snapshot& canvas, HRGN canvasShape) {
    const bool unscaled = geometry.w == geometry.w0 && geometry.h == geometry.h0 && geometry.sx == 1.0f &&
                          geometry.sy == 1.0f;
    // The copy takes its rectangles from the canvas shape, so without a region the library draws
    // the image.
    if (unscaled && SelectColorFilter(params.Effects) == ColorFilter::None && canvasShape) {
        // The copy writes the canvas bytes itself; drawing still queued, such as the clear, could
        // otherwise land on top of it.
        surface.Flush();
        if (CopyImageStep(params, geometry, canvas, canvasShape)) return;
    }
    Gdiplus::GpGraphics* graphics = surface.graphics();
    unique_gpbitmap picture =
        params.sourceIsBottomUpSection ? PictureOverBottomUpSection(params.source) : unique_gpbitmap();
    // Covers both a source not declared as a bottom-up section and a section that could not be
    // wrapped.
    if (!picture) picture = ImportBitmapHandle(params.source);
    // The canvas keeps its background, shadow and contour, and the chain goes on without the
    // image.
    if (!picture) return;
    const float w0 = static_cast<float>(geometry.w0);
    const float h0 = static_cast<float>(geometry.h0);
    // The region is already in canvas pixels, so it is set before the scaling matrix.
    if (canvasShape) GdipSetClipHrgn(graphics, canvasShape, Gdiplus::CombineModeReplace);
    Gdiplus::GpMatrix* matrix = nullptr;
    // From here on, destination rectangles are given in source pixels and the matrix does the
    // scaling: a width of 1000 with sx 0.5 and padLeft 10 covers canvas x 10 to 510. The graphics
    // keeps its own copy of the matrix, so the owner may free it at the end of the block.
    if (GdipCreateMatrix2(geometry.sx, 0, 0, geometry.sy, geometry.padLeft, geometry.padTop, &matrix) == Gdiplus::Ok) {
        unique_gpmatrix owner(matrix);
        GdipSetWorldTransform(graphics, matrix);
    }
    const bool resized = geometry.w != geometry.w0 || geometry.h != geometry.h0;
    if (resized) GdipSetInterpolationMode(graphics, static_cast<Gdiplus::InterpolationMode>(params.interpolation));

    const ColorFilter filter = SelectColorFilter(params.Effects);
    if (filter == ColorFilter::None) {
        GdipDrawImageRectRect(graphics, picture.get(), 0, 0, w0, h0, 0, 0, w0, h0, Gdiplus::UnitPixel, nullptr,
                              nullptr, nullptr);
        return;
    }
    unique_gpattributes attributes = FilterAttributes(filter);
    // Reducing 3000 x 1500 to 600 x 300 qualifies, since 1800 < 3000 and 900 < 1500. The source is
    // first drawn at 1200 x 600, and the filter is applied in the remaining halving.
    if (NeedsFilterIntermediate(geometry.w, geometry.h, geometry.w0, geometry.h0)) {
        const int32_t width = 2 * geometry.w;
        const int32_t height = 2 * geometry.h;
        unique_gpbitmap intermediate = CreatePicture(width, height, PixelFormat24bppRGB);
        unique_gpgraphics intermediateGraphics = GraphicsOnPicture(intermediate.get());
        if (intermediateGraphics) {
            GdipSetInterpolationMode(intermediateGraphics.get(), Gdiplus::InterpolationModeHighQualityBicubic);
            GdipDrawImageRectRect(intermediateGraphics.get(), picture.get(), 0, 0, static_cast<float>(width),
                                  static_cast<float>(height), 0, 0, w0, h0, Gdiplus::UnitPixel, nullptr, nullptr,
                                  nullptr);
            // Releasing the graphics finishes the drawing into the intermediate before it is read
            // as a source.
            intermediateGraphics.reset();
            // The destination is still the source size because the matrix applies here too; only
            // the rectangle read from has the intermediate's size.
            GdipDrawImageRectRect(graphics, intermediate.get(), 0, 0, w0, h0, 0, 0, static_cast<float>(width),
                                  static_cast<float>(height), Gdiplus::UnitPixel, attributes.get(), nullptr, nullptr);
            return;
        }
        // Without room for the intermediate the filter still applies, at the lower quality.
    }
    GdipDrawImageRectRect(graphics, picture.get(), 0, 0, w0, h0, 0, 0, w0, h0, Gdiplus::UnitPixel, attributes.get(),
                          nullptr, nullptr);
}

// The cursor changes colours but never the transparency of the canvas.
void DrawCursorStep(const EffectParams& params, const EffectGeometry& geometry, Snapshot& canvas,
                    DrawingSurface& surface) {
    ICONINFO info = {};
    if (!GetIconInfo(params.cursor, &info)) return;
    // GetIconInfo hands out new bitmaps that the caller must delete. Just the hot spot is needed
    // here, and a monochrome cursor has no colour bitmap.
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    const PictureRect rect =
        CursorRectOnCanvas(params.cursorX, params.cursorY, static_cast<int32_t>(info.xHotspot),
                           static_cast<int32_t>(info.yHotspot), GetSystemMetrics(SM_CXCURSOR),
                           GetSystemMetrics(SM_CYCURSOR), geometry);
    // A strong reduction can round the cursor to nothing. DrawIconEx takes a size of 0 as the
    // icon's own size, so without this test the cursor would appear unscaled.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    surface.Flush();
    // This format has no alpha to preserve, and the device context clips what falls outside the
    // canvas.
    if (canvas.format == SnapshotFormat::Bgr24) {
        DrawIconEx(surface.dc(), rect.left, rect.top, params.cursor, rect.right - rect.left, rect.bottom - rect.top, 0,
                   nullptr, DI_NORMAL);
        GdiFlush();
        return;
    }
    // Only the part on the canvas can change, so only that part's alpha is kept.
    const PictureRect inside = ClipToPicture(rect, canvas.width, canvas.height);
    if (inside.right <= inside.left || inside.bottom <= inside.top) return;
    const RECT kept = {inside.left, inside.top, inside.right, inside.bottom};
    // One alpha byte for each pixel of the clipped rectangle.
    std::vector<uint8_t> alpha(static_cast<size_t>(inside.right - inside.left) *
                               static_cast<size_t>(inside.bottom - inside.top));
    canvas.SaveAlpha(kept, alpha.data());
    // Drawn with the full rectangle, not the clipped one, so a cursor across the edge is cut off
    // rather than squeezed.
    DrawIconEx(surface.dc(), rect.left, rect.top, params.cursor, rect.right - rect.left, rect.bottom - rect.top, 0,
               nullptr, DI_NORMAL);
    // GDI may batch the icon drawing; it must have reached the bytes before the saved alpha goes
    // back, or it could overwrite it afterwards.
    GdiFlush();
    canvas.RestoreAlpha(kept, alpha.data());
}

}  // namespace

// Rendering, prediction and the shadow step all build their geometry input here. A new setting
// that affects sizes has to be copied here, or the arithmetic works with the default of
// EffectGeometryInput.
EffectGeometryInput GeometryInputOf(const EffectParams& params, int32_t sourceWidth, int32_t sourceHeight) {
    EffectGeometryInput input;
    input.sourceWidth = sourceWidth;
    input.sourceHeight = sourceHeight;
    input.boxWidth = params.boxWidth;
    input.boxHeight = params.boxHeight;
    input.Effects = params.Effects;
    input.ShDistance = params.ShDistance;
    input.ShSize = params.ShSize;
    input.ShAngle = params.ShAngle;
    input.Outline = params.Outline;
    input.Rotate = params.Rotate;
    input.Scale = params.Scale;
    input.ReflPixels = params.ReflPixels;
    input.ReflPercent = params.ReflPercent;
    input.ReflOffset = params.ReflOffset;
    return input;
}

std::unique_ptr<Snapshot> RenderEffects(const EffectParams& params) {
    int32_t w0 = 0;
    int32_t h0 = 0;
    if (!SourceSize(params.source, w0, h0)) return nullptr;
    EffectGeometry geometry;
    if (!ComputeEffectGeometry(GeometryInputOf(params, w0, h0), geometry)) return nullptr;

    auto picture = std::make_unique<Snapshot>();
    if (!picture->Create(geometry.canvasWidth, geometry.canvasHeight,
                         params.opaque ? SnapshotFormat::Bgr24 : SnapshotFormat::Bgra32)) {
        return nullptr;
    }
    {
        // The surface lives in its own block because the later steps may replace the picture,
        // which must not happen while a surface still refers to it.
        DrawingSurface surface(*picture);
        if (!surface.ok()) return nullptr;
        surface.Clear(params.opaque, params.BgColor);
        unique_hrgn canvasShape = ShapeOnCanvas(params.shape, geometry);
        CanvasStep step{*picture, surface, canvasShape.get()};
        // Later steps paint over earlier ones: the contour lies over the shadow, the image over
        // both and the cursor on top.
        if (params.Effects & EffectsBit::ShadowOn) ApplyShadowStep(params, geometry, step);
        if (params.Effects & EffectsBit::ContourOn) ApplyContourStep(params, geometry, step);
        DrawImageStep(params, geometry, surface, *picture, canvasShape.get());
        if (params.cursor) DrawCursorStep(params, geometry, *picture, surface);
        surface.Flush();
    }
    if (params.Effects & EffectsBit::RotateOn) {
        // The rotation step takes the picture over, so on failure there is no unrotated one left
        // to return.
        if (!ApplyRotationStep(params, geometry, picture) || !picture) return nullptr;
    }
    // Must come directly after the rotation, which may already have added empty rows for the
    // reflection to fill. Both steps require the same bit and a height of at least 1.
    if ((params.Effects & EffectsBit::ReflectionOn) && geometry.refl > 0) ApplyReflectionStep(params, geometry, picture);
    // Coming last, the watermark is neither turned nor mirrored.
    if (picture && (params.Effects & EffectsBit::WatermarkOn)) ApplyWatermarkStep(params, geometry, *picture);
    return picture;
}

// The texts are copied into params' own strings. The Effects word is a copy as well, so
// FillCurrentImageParams can change it for a thumbnail without altering the settings.
void EffectValuesFromSettings(const Settings& settings, EffectParams& params) {
    params.BgColor = settings.BgColor;
    params.Effects = settings.Effects;
    params.ShColor = settings.ShColor;
    params.ShDistance = settings.ShDistance;
    params.ShSize = settings.ShSize;
    params.ShAngle = settings.ShAngle;
    params.ShOpacity = settings.ShOpacity;
    params.OutColor = settings.OutColor;
    params.Outline = settings.Outline;
    params.Rotate = settings.Rotate;
    params.Scale = settings.Scale;
    params.ReflPixels = settings.ReflPixels;
    params.ReflPercent = settings.ReflPercent;
    params.ReflOffset = settings.ReflOffset;
    params.ReflOpacity = settings.ReflOpacity;
    params.Stamp = settings.Stamp;
    params.StFlags = settings.StFlags;
    params.StOpacity = settings.StOpacity;
    params.StPosition1 = settings.StPosition1;
    params.StPosition2 = settings.StPosition2;
    params.StText = settings.StText;
    params.StTextFont = settings.StTextFont;
    params.StTextStyle = settings.StTextStyle;
    params.StTextColor = settings.StTextColor;
}

// The bitmap, shape and cursor handles are borrowed from CurrentImage, so params must not be used
// after that image is replaced. On false, params is left untouched.
bool FillCurrentImageParams(const ThumbnailBox* thumbnail, bool transparent, EffectParams& params) {
    if (CurrentImage.empty()) return false;
    const Settings& settings = g_settings;
    // Clears values from an earlier use, such as a cursor or sourceIsBottomUpSection, which the
    // code below does not always set.
    params = EffectParams();
    params.source = CurrentImage.imageBitmap.get();
    params.shape = CurrentImage.shape.get();
    EffectValuesFromSettings(settings, params);
    if (settings.Flags & FlagsBit::IncludeCursor) {
        params.cursor = CurrentImage.cursor.get();
        params.cursorX = CurrentImage.cursorX;
        params.cursorY = CurrentImage.cursorY;
    }
    params.interpolation = kHighQualityBicubic;
    params.opaque = !transparent;
    params.boxWidth = params.boxHeight = -1;

    const bool fitBox = (params.Effects & EffectsBit::ResizeOn) && (params.Effects & EffectsBit::ResizeFit);
    // The box is packed into one value, width in the low 16 bits and height in the high 16:
    // 0x02580320 gives 800 x 600.
    const int32_t fitWidth = static_cast<int32_t>(settings.ScaleFit & 0xFFFF);
    const int32_t fitHeight = static_cast<int32_t>(settings.ScaleFit >> 16);
    if (thumbnail) {
        params.boxWidth = thumbnail->width;
        params.boxHeight = thumbnail->height;
        if (fitBox) {
            // Each side takes the tighter limit: a 300 x 200 pane with a fit of 800 x 150 gives a
            // box of 300 x 150.
            params.boxWidth = std::min(params.boxWidth, fitWidth);
            params.boxHeight = std::min(params.boxHeight, fitHeight);
        } else {
            // A thumbnail only shrinks to fit, keeping proportions; it never applies Scale.
            params.Effects |= EffectsBit::ResizeFit;
        }
    } else if (fitBox) {
        params.boxWidth = fitWidth;
        params.boxHeight = fitHeight;
    }
    return true;
}

std::unique_ptr<Snapshot> RenderCurrentImage(const ThumbnailBox* thumbnail, bool transparent) {
    EffectParams params;
    if (!FillCurrentImageParams(thumbnail, transparent, params)) return nullptr;
    return RenderEffects(params);
}

// Takes the same first steps as RenderEffects, so the sizes agree. True does not promise a
// picture, since allocating the canvas can still fail. On false, width and height are left
// untouched.
bool PredictOutputSize(const EffectParams& params, int& width, int& height) {
    int32_t w0 = 0;
    int32_t h0 = 0;
    if (!SourceSize(params.source, w0, h0)) return false;
    EffectGeometry geometry;
    if (!ComputeEffectGeometry(GeometryInputOf(params, w0, h0), geometry)) return false;
    width = geometry.outputWidth;
    height = geometry.outputHeight;
    return true;
}
