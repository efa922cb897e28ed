/*
 * Turns a picture in memory into a PNG on disk by describing its pixels to the encoder without
 * copying them, then letting the encoder push bytes through a callback into a temporary file. That
 * file is closed and renamed over the target, in that order, once encoding has succeeded. An 8-bit
 * request first tries a palette reduction whose buffers must live until the write returns.
 */
#include "output/png_writer_win.h"

#include <cwchar>
#include <memory>
#include <new>

#include "base/win32_handles.h"
#include "output/reduce_to_8bit.h"

namespace {

// The callback's context. The handle is borrowed: WritePngFile opens and closes it. The counter
// moves only under FailWrite, where three calls pass and the fourth fails, leaving a partly
// written file to clean up.
struct FileOutput {
    HANDLE file = INVALID_HANDLE_VALUE;
    PngFileFault fault = PngFileFault::None;
    int writes = 0;
};

bool WriteToFile(void* context, const uint8_t* bytes, size_t size) {
    auto* output = static_cast<FileOutput*>(context);
    if (output->fault == PngFileFault::FailWrite && ++output->writes > 3) return false;
    while (size > 0) {
        // WriteFile takes a 32-bit count, so larger blocks go out in pieces of at most 1 GiB: 2.5
        // GiB becomes 1, 1 and 0.5. A short write counts as failure.
        const DWORD part = static_cast<DWORD>(size < 0x40000000 ? size : 0x40000000);
        DWORD written = 0;
        if (!WriteFile(output->file, bytes, part, &written, nullptr) || written != part) return false;
        bytes += part;
        size -= part;
    }
    return true;
}

// A new file in path's folder, under a short name no other save uses ("~vpng" + process and
// counter + ".tmp"): short, because the picture's own name may already be as long as the
// file system allows, and a longer name beside it could not be created.
unique_handle CreateFileBeside(const std::wstring& path, std::wstring& created) {
    static LONG counter = 0;
    const size_t separator = path.find_last_of(L"\\/");
    // Without a separator the folder stays empty and the file lands in the current directory, as
    // path itself would. Sharing path's folder keeps the later rename on one volume.
    const std::wstring folder = separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
    for (int attempt = 0; attempt < 16; ++attempt) {
        wchar_t name[48];
        std::swprintf(name, 48, L"~vpng%lx-%lx.tmp", GetCurrentProcessId(),
                      static_cast<unsigned long>(InterlockedIncrement(&counter)));
        created = folder + name;
        unique_handle file = FileHandle(CreateFileW(created.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        // Only a name already taken is worth another number; other errors, such as a missing
        // folder, would repeat and end the search at once.
        if (file || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return unique_handle();
}

}  // namespace

PngImage PngImageOf(const Snapshot& picture) {
    PngImage image;
    if (picture.empty()) return image;
    image.bits = picture.pixels;
    image.width = picture.width;
    image.height = picture.height;
    image.stride = picture.Stride();
    image.bottomUp = true;
    image.layout = picture.format == SnapshotFormat::Bgra32 ? PngPixelLayout::Bgra32 : PngPixelLayout::Bgr24;
    return image;
}

bool WritePngFile(const PngImage& image, const std::wstring& path, PngFileFault fault) {
    if (path.empty()) return false;
    std::wstring temporary;
    unique_handle file = CreateFileBeside(path, temporary);
    if (!file) return false;
    // Set up only once the file exists, so every later return deletes it; dismissed after the
    // rename, when the temporary name is gone.
    ScopeExit removeTemporary([&] { DeleteFileW(temporary.c_str()); });

    FileOutput output;
    output.file = file.get();
    output.fault = fault;
    const PngStatus status = WritePng(image, PngOutput{&output, WriteToFile});
    // Closed before the rename (and before the delete on failure): an open file cannot move.
    const bool closed = CloseHandle(file.release()) != FALSE;
    if (status != PngStatus::Ok || !closed || fault == PngFileFault::BeforeRename) return false;
    if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
    removeTemporary.dismiss();
    return true;
}

bool WritePngPicture(const Snapshot& picture, bool eightBit, const std::wstring& path) {
    if (picture.empty()) return false;
    // A Bgra32 picture skips the reduction and keeps its alpha even when eightBit is set.
    if (eightBit && picture.format == SnapshotFormat::Bgr24) {
        const int64_t stride = IndexRowStride(picture.width);
        std::unique_ptr<uint8_t[]> indexes(new (std::nothrow) uint8_t[static_cast<size_t>(stride * picture.height)]);
        PaletteEntry palette[ReducedPaletteSize];
        if (indexes && ReducePixelsTo8Bit(picture.View(), palette, indexes.get(), stride)) {
            PngImage image;
            image.bits = indexes.get();
            image.width = picture.width;
            image.height = picture.height;
            image.stride = stride;
            image.bottomUp = true;  // the reduction keeps the picture's row order
            image.layout = PngPixelLayout::Indexed8;
            image.palette = palette;
            image.paletteSize = ReducedPaletteSize;
            return WritePngFile(image, path);
        }
    }
    return WritePngFile(PngImageOf(picture), path);
}
