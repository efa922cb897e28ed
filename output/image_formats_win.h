// Writing pictures: the current image through the effect chain into BMP, JPEG, GIF or TIFF
// through the system encoders and into PNG through our own writer (png_writer_win.h), with the
// options word deciding JPEG quality, transparency and the 8-bit palette.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <cstdint>
#include <memory>
#include <string>

#include "imaging/effects.h"
#include "imaging/snapshot_image_win.h"
#include "output/image_formats.h"

// Writes the current image with the effects applied (a thumbnail when asked). False when
// there is no picture, the 8-bit reduction a GIF needs fails, the encoder is missing or the
// file cannot be written; the callers then show "Failed to save image file on disk.".
bool SaveImage(const std::wstring& path, int32_t format, uint32_t options, const ThumbnailBox* thumbnail);

// SaveImage from the rendered picture on: picture must have been rendered transparent
// exactly when PlanSave(format, options).transparent says so. The picture is consumed.
bool WriteRenderedPicture(std::unique_ptr<Snapshot> picture, const std::wstring& path, int32_t format,
                          uint32_t options);

// The installed encoder whose MIME type is exactly mimeType (case-sensitive).
bool FindEncoder(const wchar_t* mimeType, CLSID& encoder);

// What the encoder is given besides the picture: for JPEG one quality value, else nothing.
class EncoderSettings {
public:
    explicit EncoderSettings(const SavePlan& plan);
    EncoderSettings(const EncoderSettings&) = delete;
    EncoderSettings& operator=(const EncoderSettings&) = delete;
    const Gdiplus::EncoderParameters* get() const { return used_ ? &parameters_ : nullptr; }

private:
    Gdiplus::EncoderParameters parameters_ = {};
    ULONG quality_ = 0;
    bool used_ = false;
};

// Encodes picture into path with the format's encoder and the plan's parameters.
bool EncodePicture(Gdiplus::GpImage* picture, const std::wstring& path, int32_t format, const SavePlan& plan);

// GDI+ encoder parameter GUID of the JPEG quality.
extern const GUID kEncoderQuality;
