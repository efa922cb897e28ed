// Every effect at once (shadow, contour, resize, rotation, reflection, text watermark) on a
// known picture, saved as PNG with transparency the way saving does it, and read back: the
// file has the predicted size and real transparency. With VISTREL_EFFECTS_PNG_DIR set the
// file is kept in that folder (as every-effect.png) for a look at it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "imaging/drawing_library_win.h"
#include "imaging/effects.h"
#include "imaging/imaging_test_support_win.h"
#include "output/image_formats.h"
#include "output/image_formats_win.h"
#include "settings/settings.h"

namespace {

using namespace Gdiplus::DllExports;
using test_support::Hex;

// A window-like capture: a blue title bar, a light body with a dark text block and a coloured
// panel, so that the turn, the fade and the mark can be told apart by eye.
COLORREF WindowPicture(int32_t x, int32_t y) {
    if (y < 40) return RGB(30 + x / 8, 80 + x / 16, 200);
    if (x >= 40 && x < 360 && y >= 80 && y < 300 && (y / 12) % 2 == 0) return RGB(40, 40, 40);
    if (x >= 420 && x < 600 && y >= 80 && y < 360) return RGB(240, 150 - (y - 80) / 4, 40);
    return RGB(236, 236, 232);
}

std::wstring KeepFolder() {
    wchar_t folder[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"VISTREL_EFFECTS_PNG_DIR", folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    return folder;
}

TEST(EveryEffect, SavedAsTransparentPngWithThePredictedSize) {
    ASSERT_TRUE(test_support::EnsureGdiplus());
    unique_hbitmap source = test_support::MakeSourceBitmap(640, 400, WindowPicture);
    unique_hrgn shape(CreateRoundRectRgn(0, 0, 641, 401, 24, 24));
    ASSERT_TRUE(source);
    ASSERT_TRUE(shape);

    // The program's defaults for every value, with every effect switched on.
    EffectParams params;
    EffectValuesFromSettings(Settings(), params);
    params.source = source.get();
    params.shape = shape.get();
    params.opaque = false;
    params.Effects = EffectsBit::ShadowOn | EffectsBit::ContourOn | EffectsBit::ResizeOn | EffectsBit::RotateOn |
                     EffectsBit::ReflectionOn | EffectsBit::ReflectionRelative | EffectsBit::WatermarkOn;
    params.ReflOffset = 6;
    params.StFlags |= StFlagsBit::TextStamp;
    params.StOpacity = 80;
    params.StText = L"Vistrel";
    params.StTextColor = 0x00A03010;

    int width = 0;
    int height = 0;
    ASSERT_TRUE(PredictOutputSize(params, width, height));
    std::unique_ptr<Snapshot> picture = RenderEffects(params);
    ASSERT_TRUE(picture);
    ASSERT_EQ(SnapshotFormat::Bgra32, picture->format);
    EXPECT_EQ(width, picture->width);
    EXPECT_EQ(height, picture->height);

    test_support::TempFolder temporary;
    const std::wstring keep = KeepFolder();
    const std::wstring path =
        keep.empty() ? temporary.File(L"every-effect.png") : keep + L"\\every-effect.png";
    const uint32_t options = ImageOptionsBit::SaveTransparency;
    ASSERT_TRUE(PlanSave(ImageFormat::Png, options).transparent);
    ASSERT_TRUE(WriteRenderedPicture(std::move(picture), path, ImageFormat::Png, options));

    Gdiplus::GpImage* loaded = nullptr;
    ASSERT_EQ(Gdiplus::Ok, GdipLoadImageFromFile(path.c_str(), &loaded));
    unique_gpimage image(loaded);
    UINT fileWidth = 0;
    UINT fileHeight = 0;
    GdipGetImageWidth(loaded, &fileWidth);
    GdipGetImageHeight(loaded, &fileHeight);
    EXPECT_EQ(static_cast<UINT>(width), fileWidth);
    EXPECT_EQ(static_cast<UINT>(height), fileHeight);
    Gdiplus::PixelFormat format = 0;
    GdipGetImagePixelFormat(loaded, &format);
    EXPECT_TRUE(format & PixelFormatAlpha) << "pixel format " << Hex(format);

    // The opened-up corner is transparent, the middle of the turned content opaque, and the
    // reflection at the bottom fades: partly transparent near the picture, gone at the end.
    auto* bitmap = reinterpret_cast<Gdiplus::GpBitmap*>(loaded);
    Gdiplus::ARGB corner = 1;
    Gdiplus::ARGB middle = 0;
    GdipBitmapGetPixel(bitmap, 0, 0, &corner);
    GdipBitmapGetPixel(bitmap, width / 2, (height - 6) * 10 / 13 / 2, &middle);
    EXPECT_EQ(0u, corner >> 24) << Hex(corner);
    EXPECT_EQ(255u, middle >> 24) << Hex(middle);
    Gdiplus::ARGB last = 1;
    GdipBitmapGetPixel(bitmap, width / 2, height - 1, &last);
    EXPECT_EQ(0u, last >> 24) << Hex(last);

    if (!keep.empty()) std::printf("every effect: %ls, %d x %d\n", path.c_str(), width, height);
}

}  // namespace
