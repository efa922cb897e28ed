#include "output/clipboard_win.h"

#include <cstring>
#include <vector>

#include "capture/current_image.h"
#include "imaging/effects.h"
#include "output/clipboard_png_win.h"
#include "output/dib_validation.h"

namespace {

// The clipboard stays open for the lifetime of the object.
class ClipboardSession {
public:
    explicit ClipboardSession(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~ClipboardSession() {
        if (open_) CloseClipboard();
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_;
};

// A locked global memory block, unlocked on every way out.
class GlobalLockGuard {
public:
    explicit GlobalLockGuard(HGLOBAL memory) : memory_(memory), data_(memory ? GlobalLock(memory) : nullptr) {}
    ~GlobalLockGuard() {
        if (data_) GlobalUnlock(memory_);
    }
    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
    uint8_t* data() const { return static_cast<uint8_t*>(data_); }

private:
    HGLOBAL memory_;
    void* data_;
};

// Hands memory to the clipboard, which owns it from then on.
bool GiveToClipboard(HWND owner, UINT format, unique_hglobal memory) {
    ClipboardSession clipboard(owner);
    if (!clipboard || !EmptyClipboard()) return false;
    if (!SetClipboardData(format, memory.get())) return false;
    memory.release();
    return true;
}

// The picture's bitmap, and beside it its PNG when there is one; true when the bitmap is
// there. A PNG the clipboard refuses leaves the bitmap alone.
bool GivePictureToClipboard(HWND owner, unique_hglobal dib, unique_hglobal png) {
    ClipboardSession clipboard(owner);
    if (!clipboard || !EmptyClipboard()) return false;
    if (!SetClipboardData(CF_DIB, dib.get())) return false;
    dib.release();
    const UINT pngFormat = png ? PngClipboardFormat() : 0;
    if (pngFormat && SetClipboardData(pngFormat, png.get())) png.release();
    return true;
}

// The header GDI is given for a checked block: always 40 bytes, followed by exactly the masks
// or colours that were checked, so nothing beyond the block is ever read. Core headers, their
// 3-byte colours and the larger headers all come out in this one form.
std::vector<uint8_t> NormalizedInfo(const DibLayout& layout, const uint8_t* data) {
    const bool bitfields = layout.compression == BI_BITFIELDS;
    const uint32_t colors = layout.bitCount <= 8 ? layout.colorCount : 0;
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + (bitfields ? 3 * sizeof(DWORD) : colors * sizeof(RGBQUAD)));
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = layout.width;
    header.biHeight = layout.height;
    header.biPlanes = 1;
    header.biBitCount = layout.bitCount;
    header.biCompression = layout.compression;
    header.biClrUsed = colors;
    std::memcpy(info.data(), &header, sizeof(header));
    uint8_t* tail = info.data() + sizeof(header);
    if (bitfields) {
        std::memcpy(tail, layout.masks, 3 * sizeof(DWORD));
    } else {
        for (uint32_t i = 0; i < colors; ++i) {
            const uint32_t entry = DibColorEntry(layout, data, i);
            std::memcpy(tail + i * sizeof(RGBQUAD), &entry, sizeof(RGBQUAD));
        }
    }
    return info;
}

}  // namespace

unique_hbitmap BitmapFromPackedDib(const uint8_t* data, size_t size) {
    DibLayout layout;
    if (ValidatePackedDib(data, size, layout) != DibStatus::Ok) return unique_hbitmap();
    const std::vector<uint8_t> info = NormalizedInfo(layout, data);
    const int32_t width = layout.width;
    const int32_t rows = layout.height < 0 ? -layout.height : layout.height;

    BITMAPINFO target = {};
    target.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    target.bmiHeader.biWidth = width;
    target.bmiHeader.biHeight = rows;  // bottom-up, like every section of the program
    target.bmiHeader.biPlanes = 1;
    target.bmiHeader.biBitCount = 24;
    target.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    unique_hbitmap section(CreateDIBSection(nullptr, &target, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!section || !bits) return unique_hbitmap();
    unique_hdc dc(CreateCompatibleDC(nullptr));
    if (!dc) return unique_hbitmap();
    SelectGuard select(dc.get(), section.get());
    if (!select.ok()) return unique_hbitmap();
    // Drawn straight into the 24-bit section: no screen-compatible bitmap in between, which
    // would lose colours on a screen of fewer than 24 bits.
    const int copied = StretchDIBits(dc.get(), 0, 0, width, rows, 0, 0, width, rows, data + layout.pixelOffset,
                                     reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
    if (copied <= 0) return unique_hbitmap();  // 0 or GDI_ERROR
    GdiFlush();
    return section;
}

unique_hglobal PackDib(HBITMAP bitmap) {
    BITMAP source = {};
    if (!bitmap || !GetObjectW(bitmap, sizeof(source), &source)) return unique_hglobal();
    PackedDibPlan plan;
    if (!PlanPackedDib(source.bmWidth, source.bmHeight, source.bmPlanes, source.bmBitsPixel, plan)) {
        return unique_hglobal();
    }
    WindowDc screen(nullptr);
    if (!screen) return unique_hglobal();
    const HPALETTE previous = SelectPalette(screen.get(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    RealizePalette(screen.get());
    ScopeExit restorePalette([&] {
        if (previous) SelectPalette(screen.get(), previous, FALSE);
    });

    unique_hglobal memory(GlobalAlloc(GHND, plan.headerBytes));
    uint32_t reported = 0;
    {
        GlobalLockGuard lock(memory.get());
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(lock.data());
        if (!header) return unique_hglobal();
        header->biSize = sizeof(BITMAPINFOHEADER);
        header->biWidth = source.bmWidth;
        header->biHeight = source.bmHeight;
        header->biPlanes = 1;
        header->biBitCount = plan.bitCount;
        header->biCompression = BI_RGB;
        if (!GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(source.bmHeight), nullptr,
                       reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS)) {
            return unique_hglobal();
        }
        reported = header->biSizeImage;
    }
    // The rows get what they need even if the reported size is smaller.
    if (!CompletePackedDibPlan(plan, source.bmWidth, source.bmHeight, reported)) return unique_hglobal();
    HGLOBAL grown = GlobalReAlloc(memory.get(), plan.totalBytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown) return unique_hglobal();
    memory.release();
    memory.reset(grown);

    GlobalLockGuard lock(memory.get());
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(lock.data());
    if (!header) return unique_hglobal();
    // What the first call may have filled in must describe exactly the block we made.
    header->biBitCount = plan.bitCount;
    header->biCompression = BI_RGB;
    header->biClrUsed = 0;
    header->biClrImportant = 0;
    header->biSizeImage = plan.imageBytes;
    const int rows = GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(source.bmHeight), lock.data() + plan.headerBytes,
                               reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS);
    if (rows != source.bmHeight) return unique_hglobal();
    header->biSizeImage = plan.imageBytes;
    header->biClrUsed = 0;
    return memory;
}

bool CopyPicture(HWND owner, const ThumbnailBox* thumbnail) {
    if (CurrentImage.empty()) return false;
    // Rendered first: a failed render must not cost the user what the clipboard held.
    std::unique_ptr<Snapshot> picture = RenderCurrentImage(thumbnail, false);
    if (!picture || picture->empty()) return false;
    unique_hglobal packed = PackDib(picture->section);
    picture.reset();
    if (!packed) return false;
    return GivePictureToClipboard(owner, std::move(packed), TransparentPngOfCurrentImage(thumbnail));
}

bool CopyPath(HWND owner) {
    const std::wstring& path = CurrentFile.path;
    if (path.empty()) return false;
    const size_t bytes = (path.size() + 1) * sizeof(wchar_t);
    unique_hglobal memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    {
        GlobalLockGuard lock(memory.get());
        if (!lock.data()) return false;
        std::memcpy(lock.data(), path.c_str(), bytes);
    }
    return GiveToClipboard(owner, CF_UNICODETEXT, std::move(memory));
}

bool PastePicture(HWND owner) {
    if (!IsClipboardFormatAvailable(CF_DIB)) return false;
    unique_hbitmap bitmap;
    {
        ClipboardSession clipboard(owner);
        if (!clipboard) return false;
        const HANDLE data = GetClipboardData(CF_DIB);
        if (!data) return false;
        GlobalLockGuard lock(static_cast<HGLOBAL>(data));
        if (!lock.data()) return false;
        bitmap = BitmapFromPackedDib(lock.data(), GlobalSize(static_cast<HGLOBAL>(data)));
    }
    // Only a picture that made it through replaces the current image.
    if (!bitmap) return false;
    DiscardCurrentImage();
    CurrentImage.imageBitmap = std::move(bitmap);
    return true;
}
