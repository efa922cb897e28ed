// Where the picture goes on a printed page: the printable area inside the margins, the size the
// picture has on paper at the physical size it has on screen, shrunk to that area when it does
// not fit, and its place. Everything in printer pixels with integer arithmetic, from what the
// printer's drawing context reports.
#pragma once

#include <cstdint>

// Distances from the paper's edges in hundredths of a millimetre (the PrintMargin* settings).
struct PrintMargins {
    int32_t left = 1000;
    int32_t top = 1000;
    int32_t right = 1000;
    int32_t bottom = 1000;
};

// The printer's page as its drawing context describes it.
struct PrinterPage {
    int32_t widthPixels = 0;   // HORZRES
    int32_t heightPixels = 0;  // VERTRES
    int32_t widthMm = 0;       // HORZSIZE
    int32_t heightMm = 0;      // VERTSIZE
    int32_t dpiX = 0;          // LOGPIXELSX
    int32_t dpiY = 0;          // LOGPIXELSY
};

// The part of the page inside the margins: left and top are the margins in pixels, width and
// height what is left between them.
struct PrintableArea {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const PrintableArea&) const = default;
};

struct PicturePlacement {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const PicturePlacement&) const = default;
};

struct PictureSize {
    int32_t width = 0;
    int32_t height = 0;
};

// False when the page reports no size or the margins leave no room between them. Negative
// margins count as none.
bool PrintableAreaOf(const PrinterPage& page, const PrintMargins& margins, PrintableArea& area);

// The picture's size on paper before fitting: as large as it is on a screen of screenDpiX x
// screenDpiY. False when a resolution is not positive.
bool SizeOnPaper(int32_t pictureWidth, int32_t pictureHeight, int32_t screenDpiX, int32_t screenDpiY,
                 const PrinterPage& page, PictureSize& size);

// Shrinks size into the area, proportions kept: first to its width, then to its height.
PictureSize FitIntoArea(PictureSize size, const PrintableArea& area);

// The whole rule: size on paper, fitted, placed at the top margin and centred in the free
// width (x = max((width of the area - picture width) / 2, left margin), so measured from the
// paper's edge, never nearer to it than the left margin). False when the picture cannot be
// placed (no page, no room, no picture).
bool PlacePictureOnPage(int32_t pictureWidth, int32_t pictureHeight, int32_t screenDpiX, int32_t screenDpiY,
                        const PrinterPage& page, const PrintMargins& margins, PicturePlacement& placement);
