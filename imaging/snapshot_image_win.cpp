/*
 * Manages the memory behind a Snapshot: it allocates a bottom-up DIB section, lends its bytes out
 * as a PixelView, and moves icons, alpha values and GDI+ pictures in or out of it. Create must
 * succeed before LoadIcon or ToArgbPicture can do anything, since both refuse an empty record. The
 * section handle alone marks a record as filled, so Create sets the fields together at its end and
 * Release resets the handle with the pointer and size.
 */
#include "imaging/snapshot_image_win.h"

#include <cstring>
#include <vector>

#include "imaging/alpha_passes.h"

namespace {

PictureRect ToPictureRect(const RECT& rect) { return PictureRect{rect.left, rect.top, rect.right, rect.bottom}; }

// The icon's mask read as 32-bit pixels at the record's size, bottom-up like the record.
bool ReadMaskPixels(HBITMAP mask, int32_t width, int32_t height, std::vector<uint8_t>& pixels) {
    // GetDIBits needs a device context only as a reference; the mask must not be selected into one
    // during the call.
    unique_hdc dc(CreateCompatibleDC(nullptr));
    if (!dc) return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // The result is the number of rows copied, so a partial read counts as failure. A 16 x 16
    // record needs 16 rows, 1024 bytes.
    return GetDIBits(dc.get(), mask, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS) ==
           height;
}

}  // namespace

// The view borrows the section's memory: it dangles after Release, another Create or the
// destructor.
PixelView Snapshot::View() const {
    PixelView view;
    if (empty()) return view;
    view.bits = pixels;
    view.width = width;
    view.height = height;
    view.stride = Stride();
    view.format = format;
    return view;
}

bool Snapshot::Create(int32_t newWidth, int32_t newHeight, SnapshotFormat newFormat) {
    Release();
    if (newWidth <= 0 || newHeight <= 0) return false;
    // A DIB section's size is a 32-bit byte count; beyond that the request cannot be honest.
    if (RowStride(newWidth, newFormat) * newHeight > 0x7FFFFFFF) return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = newWidth;
    info.bmiHeader.biHeight = newHeight;  // positive: bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = newFormat == SnapshotFormat::Bgr24 ? 24 : 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP created = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Nothing has been stored in the record yet, so a failure here leaves it empty as Release made
    // it.
    if (!created || !bits) {
        if (created) DeleteObject(created);
        return false;
    }
    section = created;
    pixels = static_cast<uint8_t*>(bits);
    format = newFormat;
    width = newWidth;
    height = newHeight;
    return true;
}

void Snapshot::Release() {
    if (section) DeleteObject(section);
    section = nullptr;
    pixels = nullptr;
    width = 0;
    height = 0;
}

bool Snapshot::LoadIcon(HICON icon) {
    if (empty() || format != SnapshotFormat::Bgra32 || !icon) return false;
    const PixelView view = View();
    ClearPixels(view);
    bool drawn = false;
    {
        // Declared before the guard, so the guard is destroyed first, while the context still
        // exists.
        unique_hdc dc(CreateCompatibleDC(nullptr));
        if (dc) {
            SelectGuard select(dc.get(), section);
            drawn = select.ok() && DrawIconEx(dc.get(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
        }
        // GDI may batch drawing calls; without the flush the byte reads below could miss the icon.
        GdiFlush();
    }
    if (!drawn) {
        Release();
        return false;
    }
    if (AnyPixelNotEmpty(view)) return true;

    ICONINFO iconInfo = {};
    // From here on every outcome is true: the icon was drawn, and the mask is only an attempt to
    // improve it.
    if (!GetIconInfo(icon, &iconInfo)) return true;
    // GetIconInfo hands over copies of both bitmaps, which the caller must delete, even the unused
    // colour one.
    unique_hbitmap mask(iconInfo.hbmMask);
    unique_hbitmap colour(iconInfo.hbmColor);
    BITMAP maskInfo = {};
    // Only a 16 x 16 mask is a mask of the picture; a monochrome icon's 16 x 32 mask (image
    // and mask stacked) and masks of other sizes are left alone.
    if (mask && GetObjectW(mask.get(), sizeof(maskInfo), &maskInfo) == sizeof(maskInfo) && maskInfo.bmWidth == 16 &&
        maskInfo.bmHeight == 16) {
        std::vector<uint8_t> maskPixels;
        if (ReadMaskPixels(mask.get(), width, height, maskPixels)) {
            PixelView maskView;
            maskView.bits = maskPixels.data();
            maskView.width = width;
            maskView.height = height;
            // Rows of 32-bit pixels are already multiples of four bytes, so no padding is added.
            maskView.stride = width * 4;
            maskView.format = SnapshotFormat::Bgra32;
            ApplyIconMask(view, maskView);
        }
    }
    return true;
}

// The leading :: is needed, as the member would otherwise hide the free function of the same name.
void Snapshot::SaveAlpha(const RECT& rect, uint8_t* buffer) const { ::SaveAlpha(View(), ToPictureRect(rect), buffer); }

void Snapshot::RestoreAlpha(const RECT& rect, const uint8_t* buffer) {
    ::RestoreAlpha(View(), ToPictureRect(rect), buffer);
}

unique_gpbitmap Snapshot::ToArgbPicture() const {
    if (empty() || format != SnapshotFormat::Bgra32) return unique_gpbitmap();
    unique_gpbitmap picture = CreatePicture(width, height, PixelFormat32bppARGB);
    if (!picture) return picture;
    Gdiplus::GpRect whole(0, 0, width, height);
    Gdiplus::BitmapData data = {};
    if (Gdiplus::DllExports::GdipBitmapLockBits(picture.get(), &whole, Gdiplus::ImageLockModeWrite,
                                                PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
        return unique_gpbitmap();
    }
    // GDI+ chooses the stride of the locked buffer, so it is passed on rather than computed from
    // the width.
    const bool copied = CopyRowsTopDown(View(), static_cast<uint8_t*>(data.Scan0), data.Stride);
    // Unlocked before the copy's result is checked, so both outcomes release the lock.
    Gdiplus::DllExports::GdipBitmapUnlockBits(picture.get(), &data);
    if (!copied) return unique_gpbitmap();
    return picture;
}
