// Times our PNG writer against GDI+'s PNG encoder in the same process on the same 24-bit
// picture (a 3840 x 2160 screenshot of a busy screen from scripts/bench-png.sh), alternating
// the two, and prints both times, their ratio and both file sizes. GDI+ gets the picture the way
// SaveImage handed it over before our writer existed: imported from the section's bitmap
// handle. A Windows program; run it under Wine.
//
// Usage: png_encoder_timing_win.exe PICTURE.bmp [ROUNDS] [FOLDER]
#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/timing_support_win.h"
#include "imaging/drawing_library_win.h"
#include "imaging/gdiplus_session_win.h"
#include "imaging/snapshot_image_win.h"
#include "output/image_formats_win.h"
#include "output/png_writer_win.h"

namespace {

using timing::Now;

// A 24-bit bottom-up BMP file into a Bgr24 Snapshot (the same row layout).
bool LoadBmp(const std::wstring& path, Snapshot& picture) {
    // FileHandle turns the failure value of CreateFileW into null, which is what the test below
    // relies on.
    unique_handle file = FileHandle(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size = {};
    // 54 bytes are the two headers, 14 + 40, so the copies out of the buffer below stay inside it.
    // The upper limit keeps the size within the DWORD that ReadFile takes.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 54 || size.QuadPart > 0x7FFFFFFF) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()) {
        return false;
    }
    BITMAPFILEHEADER fileHeader;
    BITMAPINFOHEADER info;
    // The headers are copied out rather than read in place, because the second one starts at
    // offset 14, which is not aligned for its 32-bit fields.
    std::memcpy(&fileHeader, bytes.data(), sizeof fileHeader);
    std::memcpy(&info, bytes.data() + sizeof fileHeader, sizeof info);
    // Accepts only files that start with "BM" and hold uncompressed 24-bit pixels. A negative
    // height would mean rows stored top-down, which the single block copy below would turn upside
    // down.
    if (fileHeader.bfType != 0x4D42 || info.biBitCount != 24 || info.biCompression != BI_RGB || info.biHeight <= 0) {
        return false;
    }
    if (!picture.Create(info.biWidth, info.biHeight, SnapshotFormat::Bgr24)) return false;
    // Counts whole rows with their padding. At 3840 x 2160 a row is 11,520 bytes and needs no
    // padding, which makes 24,883,200 bytes.
    const size_t pixels = static_cast<size_t>(picture.Stride()) * picture.height;
    if (fileHeader.bfOffBits + pixels > bytes.size()) return false;
    // The pixels start where the file header says, which need not be directly behind the two
    // headers.
    std::memcpy(picture.pixels, bytes.data() + fileHeader.bfOffBits, pixels);
    return true;
}

// The import happens on every call, so the measured time covers it as well as the encoding and the
// file write. A failed import returns false before the encoder is reached.
bool GdiplusSave(const Snapshot& picture, const std::wstring& path, const CLSID& encoder) {
    unique_gpbitmap imported = ImportBitmapHandle(picture.section);
    return imported &&
           Gdiplus::DllExports::GdipSaveImageToFile(imported.get(), path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

// Sorts its own copy, so the caller's list keeps its order. An even count averages the middle two:
// 1, 2, 4, 9 gives 3. The list must not be empty.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long long FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4,294,967,301.
    return static_cast<long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: png_encoder_timing_win.exe PICTURE.bmp [ROUNDS] [FOLDER]\n");
        return 2;
    }
    // Text that is not a number reads as 0 and is raised to 1, so the medians and minima below
    // always have a value to work on.
    const int rounds = argc > 2 ? std::max(1, _wtoi(argv[2])) : 10;
    std::wstring folder;
    if (argc > 3) {
        folder = argv[3];
    } else {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder = temp;
    }
    // The file names are appended directly, so the folder has to end in a backslash. An empty one
    // stays empty, which puts the files in the current directory.
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';

    // Declared before the picture, so it is destroyed after it, and checked before the first GDI+
    // call.
    GdiplusSession gdiplus;
    if (!gdiplus.ok()) return 1;
    CLSID png = {};
    if (!FindEncoder(L"image/png", png)) return 1;
    Snapshot picture;
    if (!LoadBmp(argv[1], picture)) {
        std::fprintf(stderr, "cannot read the 24-bit BMP\n");
        return 1;
    }
    const std::wstring oursPath = folder + L"vistrel-bench-ours.png";
    const std::wstring gdiplusPath = folder + L"vistrel-bench-gdiplus.png";
    // One of each first, so that neither pays for loading code or warming caches.
    if (!WritePngFile(PngImageOf(picture), oursPath) || !GdiplusSave(picture, gdiplusPath, png)) return 1;

    std::vector<double> ours, system, oneThread;
    // Shared by all rounds; after the loop it holds the last encoding, whose size is printed.
    PngBuffer memory;
    PngWriteOptions single;
    single.workers = 1;
    // Each round runs all three variants in turn, so a slow spell of the machine falls on all of
    // them rather than on one.
    for (int i = 0; i < rounds; ++i) {
        double start = Now();
        if (!WritePngFile(PngImageOf(picture), oursPath)) return 1;
        ours.push_back(Now() - start);
        start = Now();
        if (!GdiplusSave(picture, gdiplusPath, png)) return 1;
        system.push_back(Now() - start);
        start = Now();
        // Encodes into memory, so unlike the other two this time contains no file access.
        if (EncodePng(PngImageOf(picture), memory, single) != PngStatus::Ok) return 1;
        oneThread.push_back(Now() - start);
    }
    const double oursMedian = Median(ours), systemMedian = Median(system);
    // Read before the files are deleted at the end; they hold the output of the last round.
    const long long oursBytes = FileSize(oursPath), systemBytes = FileSize(gdiplusPath);
    std::printf("PNG of a %dx%d 24-bit picture, %d rounds, %u processors\n", picture.width, picture.height, rounds,
                std::max(1u, static_cast<unsigned>(GetActiveProcessorCount(ALL_PROCESSOR_GROUPS))));
    std::printf("  ours (file, %d strips)      median %8.1f ms  min %8.1f ms  %10lld bytes\n", kPngStripCount, oursMedian,
                *std::min_element(ours.begin(), ours.end()), oursBytes);
    std::printf("  ours, one thread (memory)   median %8.1f ms  min %8.1f ms  %10zu bytes\n", Median(oneThread),
                *std::min_element(oneThread.begin(), oneThread.end()), memory.size());
    std::printf("  GDI+ (file)                 median %8.1f ms  min %8.1f ms  %10lld bytes\n", systemMedian,
                *std::min_element(system.begin(), system.end()), systemBytes);
    // Below 1 our writer is faster: 50 ms against 400 ms prints 0.125.
    std::printf("  time ratio ours / GDI+ (median)  %.3f   (target <= 0.2)\n", oursMedian / systemMedian);
    std::printf("  size ratio ours / GDI+           %.3f   (target <= 1.0)\n",
                static_cast<double>(oursBytes) / static_cast<double>(systemBytes));
    DeleteFileW(oursPath.c_str());
    DeleteFileW(gdiplusPath.c_str());
    return 0;
}
