/*
 * Turns the current image into a file on disk. SaveImage plans the save, has the picture rendered
 * with or without transparency to match, and hands it to WriteRenderedPicture, which works out the
 * same plan again from the same format and options. From there a PNG goes to its own writer, while
 * the other formats are reduced to 8 bits if planned, made into a GDI+ bitmap and passed to
 * EncodePicture. That looks up the encoder by MIME type and supplies the JPEG quality through
 * EncoderSettings.
 */
#include "output/image_formats_win.h"

#include <cwchar>
#include <vector>

#include "base/win32_handles.h"
#include "imaging/drawing_library_win.h"
#include "imaging/effects.h"
#include "output/png_writer_win.h"
#include "output/reduce_to_8bit.h"

using namespace Gdiplus::DllExports;

// {1d5be4b5-fa4a-452d-9cdd-5db35105e7eb}
const GUID kEncoderQuality = {0x1d5be4b5, 0xfa4a, 0x452d, {0x9c, 0xdd, 0x5d, 0xb3, 0x51, 0x05, 0xe7, 0xeb}};

unique_hbitmap Snapshot::ReduceTo8Bit() const {
    if (empty() || format != SnapshotFormat::Bgr24) return unique_hbitmap();
    // BITMAPINFO itself has room for one colour only, so the header is followed here by the full
    // table and cast when the section is created.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[ReducedPaletteSize];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;  // bottom-up, like the picture
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = ReducedPaletteSize;
    void* bits = nullptr;
    // The section starts with an all-black colour table, because the palette is known only after
    // ReducePixelsTo8Bit has filled the bits.
    unique_hbitmap reduced(
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!reduced || !bits) return unique_hbitmap();

    PaletteEntry palette[ReducedPaletteSize];
    if (!ReducePixelsTo8Bit(View(), palette, static_cast<uint8_t*>(bits), IndexRowStride(width))) {
        return unique_hbitmap();
    }
    for (int i = 0; i < ReducedPaletteSize; ++i) {
        info.colors[i].rgbBlue = palette[i].blue;
        info.colors[i].rgbGreen = palette[i].green;
        info.colors[i].rgbRed = palette[i].red;
        info.colors[i].rgbReserved = 0;
    }
    unique_hdc dc(CreateCompatibleDC(nullptr));
    if (!dc) return unique_hbitmap();
    // SetDIBColorTable works on the section selected into the DC. The guard is declared after dc
    // and so is destroyed before it.
    SelectGuard select(dc.get(), reduced.get());
    if (!select.ok() || SetDIBColorTable(dc.get(), 0, ReducedPaletteSize, info.colors) != ReducedPaletteSize) {
        return unique_hbitmap();
    }
    return reduced;
}

bool FindEncoder(const wchar_t* mimeType, CLSID& encoder) {
    UINT count = 0;
    UINT bytes = 0;
    if (!mimeType || GdipGetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || count == 0 || bytes == 0) return false;
    // GDI+ puts the strings that the entries point to in this same buffer, behind the array, so
    // storage must outlive the comparisons.
    std::vector<uint8_t> storage(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
    if (GdipGetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, mimeType) == 0) {
            encoder = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

EncoderSettings::EncoderSettings(const SavePlan& plan) {
    if (!plan.jpegQualityParameter) return;
    quality_ = plan.jpegQuality;
    parameters_.Count = 1;
    parameters_.Parameter[0].Guid = kEncoderQuality;
    parameters_.Parameter[0].NumberOfValues = 1;
    parameters_.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    // Points into this object, which is why copying is deleted and why the settings must stay
    // alive until the save call returns.
    parameters_.Parameter[0].Value = &quality_;
    used_ = true;
}

bool EncodePicture(Gdiplus::GpImage* picture, const std::wstring& path, int32_t format, const SavePlan& plan) {
    const ImageFormatInfo* info = FindImageFormat(format);
    CLSID encoder = {};
    if (!picture || !info || !FindEncoder(info->mimeType, encoder)) return false;
    const EncoderSettings settings(plan);
    return GdipSaveImageToFile(picture, path.c_str(), &encoder, settings.get()) == Gdiplus::Ok;
}

bool WriteRenderedPicture(std::unique_ptr<Snapshot> picture, const std::wstring& path, int32_t format,
                          uint32_t options) {
    if (!picture || picture->empty() || !IsImageFormat(format)) return false;
    const SavePlan plan = PlanSave(format, options);
    // PNG goes through our own writer, straight from the picture's memory; the other formats
    // through the system encoders.
    if (format == ImageFormat::Png) return WritePngPicture(*picture, plan.eightBit, path);
    if (plan.eightBit) {
        unique_hbitmap reduced = picture->ReduceTo8Bit();  // Bgr24 pictures only
        if (reduced) {
            // The reduced section has its own pixels, so the full-colour picture can be released
            // before encoding. reduced itself stays alive until EncodePicture is done.
            picture.reset();
            unique_gpbitmap imported = ImportBitmapHandle(reduced.get());
            return imported && EncodePicture(imported.get(), path, format, plan);
        }
        // A GIF has no 24-bit form: writing one anyway gives a broken file on some systems, so
        // a failed reduction fails the save. The other formats keep their full-colour picture.
        if (format == ImageFormat::Gif) return false;
    }
    // Also reached by a 32-bit picture whose reduction was refused above. ToArgbPicture has to run
    // before picture is released.
    if (picture->format == SnapshotFormat::Bgra32) {
        unique_gpbitmap argb = picture->ToArgbPicture();
        picture.reset();
        return argb && EncodePicture(argb.get(), path, format, plan);
    }
    // No reset here: the imported bitmap comes from the picture's section, so picture is kept
    // until the encoder has finished.
    unique_gpbitmap imported = ImportBitmapHandle(picture->section);
    return imported && EncodePicture(imported.get(), path, format, plan);
}

bool SaveImage(const std::wstring& path, int32_t format, uint32_t options, const ThumbnailBox* thumbnail) {
    if (!IsImageFormat(format)) return false;
    const SavePlan plan = PlanSave(format, options);
    return WriteRenderedPicture(RenderCurrentImage(thumbnail, plan.transparent), path, format, options);
}
