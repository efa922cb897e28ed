// Times SaveImage writing a 3840 x 2160 screenshot-like capture as PNG against a bare GDI+
// save of the same bitmap in the same process, alternating the two, so that the cost the
// effect chain and the conversions add shows as a ratio. A Windows program (run it under
// Wine); Google Benchmark exists only natively.
//
// Usage: save_image_timing_win.exe [ROUNDS] [FOLDER]
#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/timing_support_win.h"
#include "capture/snapshot_controller.h"
#include "imaging/drawing_library_win.h"
#include "imaging/gdiplus_session_win.h"
#include "output/image_formats_win.h"
#include "settings/settings.h"

namespace {

using timing::kHeight;
using timing::kWidth;
using timing::MakeCapture;
using timing::Now;

bool BareSave(HBITMAP bitmap, const std::wstring& path, const CLSID& encoder) {
    unique_gpbitmap picture = ImportBitmapHandle(bitmap);
    return picture &&
           Gdiplus::DllExports::GdipSaveImageToFile(picture.get(), path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 10;
    std::wstring folder;
    if (argc > 2) {
        folder = argv[2];
    } else {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder = temp;
    }
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';

    GdiplusSession gdiplus;
    if (!gdiplus.ok()) return 1;
    CLSID png = {};
    if (!FindEncoder(L"image/png", png)) return 1;
    g_settings.Effects = 0;
    g_settings.Flags &= ~FlagsBit::IncludeCursor;
    CurrentImage.imageBitmap = MakeCapture();
    if (!CurrentImage.imageBitmap) return 1;

    const std::wstring chainPath = folder + L"vistrel-bench-saveimage.png";
    const std::wstring barePath = folder + L"vistrel-bench-bare.png";
    // One of each first, so that neither pays for loading the encoder.
    if (!SaveImage(chainPath, 3, 0x55, nullptr) || !BareSave(CurrentImage.imageBitmap.get(), barePath, png)) return 1;

    std::vector<double> chain, bare;
    for (int i = 0; i < rounds; ++i) {
        double start = Now();
        if (!SaveImage(chainPath, 3, 0x55, nullptr)) return 1;
        chain.push_back(Now() - start);
        start = Now();
        if (!BareSave(CurrentImage.imageBitmap.get(), barePath, png)) return 1;
        bare.push_back(Now() - start);
    }
    const double chainMedian = Median(chain);
    const double bareMedian = Median(bare);
    std::printf("SaveImage PNG %dx%d, %d rounds\n", kWidth, kHeight, rounds);
    std::printf("  SaveImage   median %8.1f ms  min %8.1f ms\n", chainMedian, *std::min_element(chain.begin(), chain.end()));
    std::printf("  bare GDI+   median %8.1f ms  min %8.1f ms\n", bareMedian, *std::min_element(bare.begin(), bare.end()));
    std::printf("  ratio (median) %.3f\n", chainMedian / bareMedian);
    DeleteFileW(chainPath.c_str());
    DeleteFileW(barePath.c_str());
    return 0;
}
