// The clipboard through the real system clipboard: what Copy puts there, what Paste takes, and
// that a block that fails the checks leaves the current image alone.
#include "output/clipboard_win.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/process.h"
#include "capture/snapshot_controller.h"
#include "imaging/imaging_test_support_win.h"
#include "capture/current_image.h"
#include "output/clipboard_png_win.h"
#include "output/dib_validation.h"
#include "output/png_decoder.h"
#include "settings/settings.h"

namespace {

using test_support::Hex;
using Bytes = std::vector<uint8_t>;

// Three different bytes, so swapped channels show up. A COLORREF keeps red in the low byte, while
// the pixel helpers return 0x00RRGGBB, so tests look for this colour as 0x123456.
constexpr COLORREF kBackground = RGB(0x12, 0x34, 0x56);

// Pixel (x, y) of a bitmap, picture coordinates, as 0x00RRGGBB.
uint32_t BitmapPixel(HBITMAP bitmap, int x, int y) {
    BITMAP info = {};
    GetObjectW(bitmap, sizeof(info), &info);
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    // The negative height asks GetDIBits for rows from the top down, so y can index the buffer
    // directly. At 32 bits a pixel the rows need no padding either.
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    WindowDc screen(nullptr);
    GetDIBits(screen.get(), bitmap, 0, info.bmHeight, pixels.data(), &header, DIB_RGB_COLORS);
    // The top byte of a 32-bit pixel carries no colour and may hold anything, so it is masked off
    // before comparing.
    return pixels[static_cast<size_t>(y) * info.bmWidth + x] & 0xFFFFFF;
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info = {};
    // A null or deleted handle makes GetObjectW return 0 and gives the size 0 by 0.
    if (!GetObjectW(bitmap, sizeof(info), &info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// The channels grow at different rates along x and y, so a flipped, shifted or channel-swapped
// picture does not match. Pixel (1, 1) is 37, 53, 22, that is 0x253516.
uint32_t PatternColor(int x, int y) { return static_cast<uint32_t>(((x * 37) & 0xFF) << 16 | ((y * 53) & 0xFF) << 8 | ((x + y) * 11 & 0xFF)); }
// The same colour in GDI's order, red in the low byte, for the bitmap builder; expected values
// stay in PatternColor's order.
COLORREF PatternColorRef(int x, int y) {
    const uint32_t c = PatternColor(x, y);
    return RGB(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF);
}

// Puts bytes on the clipboard as CF_DIB, as another program would.
bool PutDib(HWND owner, const Bytes& block) {
    if (!OpenClipboard(owner)) return false;
    // Emptying makes the window passed to OpenClipboard the clipboard owner, which
    // SetClipboardData needs in order to succeed.
    EmptyClipboard();
    // A movable block of 0 bytes has no memory behind it, so an empty input still gets one byte.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.empty() ? 1 : block.size());
    if (memory && !block.empty()) {
        std::memcpy(GlobalLock(memory), block.data(), block.size());
        GlobalUnlock(memory);
    }
    const bool ok = memory && SetClipboardData(CF_DIB, memory);
    // Once SetClipboardData succeeds the system owns the memory, so it is freed here only when the
    // call did not take it.
    if (!ok && memory) GlobalFree(memory);
    CloseClipboard();
    return ok;
}

bool PutText(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    // The size is in bytes and counts the terminating zero, which CF_UNICODETEXT requires.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    const bool ok = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return ok;
}

std::wstring ClipboardText() {
    std::wstring text;
    // An empty result means that the clipboard could not be opened, that it holds no text, or that
    // the text itself is empty.
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // The handle still belongs to the clipboard, so the text is copied out before
        // CloseClipboard and the handle is not freed.
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

Bytes ClipboardDib() {
    Bytes block;
    if (!OpenClipboard(nullptr)) return block;
    if (HANDLE data = GetClipboardData(CF_DIB)) {
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(data));
        // GlobalSize may report more than was asked for, so the copy can end in a few bytes that
        // belong to no row.
        block.assign(bytes, bytes + GlobalSize(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return block;
}

// The registered "PNG" data on the clipboard, empty when there is none.
Bytes ClipboardPng() {
    Bytes block;
    // Registering a name that is already registered returns the same number, so this finds data
    // that other code stored under that name.
    const UINT format = RegisterClipboardFormatW(L"PNG");
    if (!OpenClipboard(nullptr)) return block;
    if (HANDLE data = GetClipboardData(format)) {
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(data));
        block.assign(bytes, bytes + GlobalSize(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return block;
}

// Pixel (x, y), picture coordinates, of a 24-bit bottom-up block as 0x00RRGGBB.
uint32_t Dib24Pixel(const Bytes& block, const DibLayout& layout, int x, int y) {
    // Rows of a bottom-up block start with the lowest one: at height 30, picture row 0 is row 29
    // in memory.
    const int row = layout.height > 0 ? layout.height - 1 - y : y;
    const uint8_t* p = block.data() + layout.pixelOffset + static_cast<size_t>(row) * layout.stride + x * 3;
    // A 24-bit pixel lies in memory as blue, green, red.
    return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
}

// Builders of blocks in the forms other programs write.
void PutU16(Bytes& b, uint16_t v) {
    // Low byte first, as DIB fields are stored: 0x07E0 becomes E0 07.
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Lays out a BITMAPINFOHEADER field by field without checking the values, so callers can also
// describe impossible pictures. Masks, colour table and rows are appended by the caller.
Bytes InfoHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression = BI_RGB, uint32_t colorsUsed = 0,
                 uint32_t headerSize = 40) {
    Bytes b;
    PutU32(b, headerSize);
    PutU32(b, static_cast<uint32_t>(width));
    PutU32(b, static_cast<uint32_t>(height));
    PutU16(b, 1);
    PutU16(b, bits);
    PutU32(b, compression);
    // Image size and the two resolutions; an image size of 0 is allowed for uncompressed pictures.
    for (int i = 0; i < 3; ++i) PutU32(b, 0);
    PutU32(b, colorsUsed);
    PutU32(b, 0);
    // The fields written so far take 40 bytes, so the default size changes nothing and a larger
    // one is filled up with zeros.
    b.resize(headerSize, 0);
    return b;
}
// The old 12-byte header has 16-bit unsigned sizes, so it has no negative height and its rows run
// bottom-up.
Bytes CoreHeader(uint16_t width, uint16_t height, uint16_t bits) {
    Bytes b;
    PutU32(b, 12);
    PutU16(b, width);
    PutU16(b, height);
    PutU16(b, 1);
    PutU16(b, bits);
    return b;
}
// Fills a row up to a multiple of 4 bytes, counted from where the row began and not from the start
// of the block. After a 12-byte header and a 6-byte table a 2-byte row ends at byte 20, yet it
// still needs 2 more bytes.
void PadRow(Bytes& b, size_t rowStart) {
    while ((b.size() - rowStart) % 4) b.push_back(0);
}

// One block as it would lie on the clipboard, with the picture a paste must make of it. The
// expected rows run from the top down whatever the order in the block.
struct PasteCase {
    const char* label;
    Bytes block;
    int width;
    int height;
    std::vector<uint32_t> expected;  // picture rows top to bottom, 0x00RRGGBB
};

// An 8-bit picture with a full table: index i has colour (i, 255 - i, i * 7).
PasteCase EightBitWithFullTable() {
    // The colour count stays 0, which at 8 bits means a full table of 256 entries.
    PasteCase c{"8-bit, 256 colours", InfoHeader(4, 2, 8), 4, 2, {}};
    // Written low byte first, an entry lies in memory as blue, green, red, 0, the RGBQUAD order.
    // Index 200 gives red 200, green 55 and blue 1400 & 0xFF = 120.
    for (uint32_t i = 0; i < 256; ++i) PutU32(c.block, (i & 0xFF) << 16 | (255 - i) << 8 | ((i * 7) & 0xFF));
    const uint8_t indexes[2][4] = {{0, 1, 128, 255}, {7, 200, 3, 90}};  // bottom row first
    for (int row = 0; row < 2; ++row) {
        for (uint8_t index : indexes[row]) c.block.push_back(index);
    }
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The array holds the bottom row first, so picture row 0 is read from indexes[1]: 7,
            // 200, 3, 90.
            const uint32_t i = indexes[1 - y][x];
            c.expected.push_back(i << 16 | (255 - i) << 8 | ((i * 7) & 0xFF));
        }
    }
    return c;
}

PasteCase ThirtyTwoBitBitfields() {
    PasteCase c{"32-bit bit-fields", InfoHeader(3, 2, 32, BI_BITFIELDS), 3, 2, {}};
    // With BI_BITFIELDS the red, green and blue masks follow the 40-byte header, ahead of the
    // pixels.
    PutU32(c.block, 0x00FF0000);
    PutU32(c.block, 0x0000FF00);
    PutU32(c.block, 0x000000FF);
    for (int row = 0; row < 2; ++row) {
        // The top byte 0xFF lies outside the three masks and must not reach the colour. Row 0 in
        // memory is picture row 1.
        for (int x = 0; x < 3; ++x) PutU32(c.block, 0xFF000000 | PatternColor(x, 1 - row));
    }
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) c.expected.push_back(PatternColor(x, y));
    }
    return c;
}

// A core header with a 3-byte colour table: 1 bit, black and orange.
PasteCase CoreHeaderOneBit() {
    PasteCase c{"12-byte core header, 1 bit", CoreHeader(10, 2, 1), 10, 2, {}};
    // Core tables have no fourth byte per entry. The second entry, 00 80 FF, is the orange
    // 0xFF8000.
    for (uint8_t v : {0x00, 0x00, 0x00, 0x00, 0x80, 0xFF}) c.block.push_back(v);  // blue, green, red
    const uint8_t rows[2][2] = {{0xF0, 0x00}, {0xAA, 0xC0}};  // bottom row first
    for (int row = 0; row < 2; ++row) {
        const size_t start = c.block.size();
        c.block.push_back(rows[row][0]);
        c.block.push_back(rows[row][1]);
        PadRow(c.block, start);
    }
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The leftmost pixel is the highest bit. Pixel (9, 0) is in byte 1 of the row AA C0:
            // C0 shifted right by 6 is 3, its low bit is 1, so the pixel is orange.
            const uint8_t byte = rows[1 - y][x / 8];
            const bool set = (byte >> (7 - x % 8)) & 1;
            c.expected.push_back(set ? 0xFF8000 : 0x000000);
        }
    }
    return c;
}

PasteCase CoreHeader24Bit() {
    // Two pixels take 6 bytes and the row is padded to 8; no colour table stands between the
    // header and the rows.
    PasteCase c{"12-byte core header, 24 bit", CoreHeader(2, 2, 24), 2, 2, {}};
    for (int row = 0; row < 2; ++row) {
        const size_t start = c.block.size();
        for (int x = 0; x < 2; ++x) {
            const uint32_t color = PatternColor(x, 1 - row);
            c.block.push_back(static_cast<uint8_t>(color));
            c.block.push_back(static_cast<uint8_t>(color >> 8));
            c.block.push_back(static_cast<uint8_t>(color >> 16));
        }
        PadRow(c.block, start);
    }
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) c.expected.push_back(PatternColor(x, y));
    }
    return c;
}

PasteCase TopDown24Bit() {
    // The negative height marks rows stored from the top down, so block and expected picture are
    // filled in the same loop. Each 9-byte row is padded to 12.
    PasteCase c{"top-down 24-bit", InfoHeader(3, -3, 24), 3, 3, {}};
    for (int y = 0; y < 3; ++y) {  // first row in memory is the top row
        const size_t start = c.block.size();
        for (int x = 0; x < 3; ++x) {
            const uint32_t color = PatternColor(x, y);
            c.block.push_back(static_cast<uint8_t>(color));
            c.block.push_back(static_cast<uint8_t>(color >> 8));
            c.block.push_back(static_cast<uint8_t>(color >> 16));
            c.expected.push_back(color);
        }
        PadRow(c.block, start);
    }
    return c;
}

PasteCase SixteenBit565() {
    PasteCase c{"16-bit 5-6-5", InfoHeader(2, 1, 16, BI_BITFIELDS), 2, 1, {}};
    PutU32(c.block, 0xF800);
    PutU32(c.block, 0x07E0);
    PutU32(c.block, 0x001F);
    PutU16(c.block, 0xF800);  // red
    PutU16(c.block, 0x07E0);  // green
    // Full 5-bit and 6-bit values, 31 and 63, must widen to 255 and not stop at 248 or 252.
    c.expected = {0xFF0000, 0x00FF00};
    return c;
}

PasteCase FourBitFewColours() {
    // The count 2 shortens the table from 16 entries to 2, so the pixels start at 40 + 8 = 48. A
    // reader that assumed 16 entries would look for them past the end.
    PasteCase c{"4-bit, 2 colours used", InfoHeader(3, 1, 4, BI_RGB, 2), 3, 1, {}};
    PutU32(c.block, 0x00FFFFFF);
    PutU32(c.block, 0x000000FF);
    // The high half of a byte is the left pixel, so 0x01 is index 0 and then index 1.
    c.block.push_back(0x01);  // pixels 0, 1
    c.block.push_back(0x00);  // pixel 0
    // The row began two bytes back, so two zero bytes complete it.
    PadRow(c.block, c.block.size() - 2);
    c.expected = {0xFFFFFF, 0x0000FF, 0xFFFFFF};
    return c;
}

// Gives each test an owner window and an empty current image. The code under test works on the
// globals g_settings, CurrentImage and CurrentFile, so they are reset before and after a test and
// the settings are put back.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test_support::EnsureGdiplus());
        savedSettings_ = g_settings;
        // With no effects a copy shows the picture itself, so sizes and pixels can be compared
        // directly.
        g_settings.Effects = 0;
        g_settings.BgColor = kBackground;
        g_settings.Flags &= ~FlagsBit::IncludeCursor;
        g_process.module = GetModuleHandleW(nullptr);
        // The clipboard needs an owner window, as the main window is in the program.
        window_ = CreateWindowExW(0, L"STATIC", L"clipboard owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  g_process.module, nullptr);
        ASSERT_NE(nullptr, window_);
        CurrentImage = CurrentImageRecord();
        ClearCurrentFile();
    }
    void TearDown() override {
        DestroyWindow(window_);
        CurrentImage = CurrentImageRecord();
        ClearCurrentFile();
        g_settings = savedSettings_;
    }

    // A capture-like current image that a paste must not lose.
    void MakeUnsavedCapture() {
        // These values are what the rejection tests look for afterwards, the colour as 0x010203.
        // The size 7 by 5 matches none of the paste cases, so a correct size there must come from
        // the paste.
        CurrentImage.imageBitmap = test_support::MakeUniformBitmap(7, 5, RGB(1, 2, 3));
        CurrentImage.title = L"Unsaved capture";
        CurrentImage.captureTime.wYear = 2011;
        CurrentFile.path = L"C:\\shots\\unsaved.png";
        CurrentFile.format = 3;
        CurrentFile.saved = false;
    }

    HWND window_ = nullptr;
    Settings savedSettings_;
};

TEST_F(ClipboardTest, CopyThenPasteGivesThePictureBack) {
    // At 24 bits a row of 37 pixels takes 111 bytes and is padded to 112, so a wrong stride would
    // slant the picture.
    CurrentImage.imageBitmap = test_support::MakeSourceBitmap(37, 23, PatternColorRef);
    ASSERT_TRUE(CopyPicture(window_, nullptr));

    const Bytes block = ClipboardDib();
    DibLayout layout;
    ASSERT_EQ(DibStatus::Ok, ValidatePackedDib(block.data(), block.size(), layout));
    EXPECT_EQ(40u, layout.headerSize);
    EXPECT_EQ(24, layout.bitCount);
    EXPECT_EQ(23, layout.height);  // positive: bottom-up
    EXPECT_EQ(static_cast<uint32_t>(BI_RGB), layout.compression);
    // The rows follow the 40-byte header at once: a 24-bit block carries no table.
    EXPECT_EQ(40u, layout.pixelOffset);

    CurrentImage = CurrentImageRecord();
    // A picture of another size and colour, with a title and a path, takes the place of the copied
    // one, so what is found afterwards can only come from the clipboard.
    CurrentImage.imageBitmap = test_support::MakeUniformBitmap(3, 3, RGB(9, 9, 9));
    CurrentImage.title = L"Before the paste";
    CurrentFile.path = L"C:\\old.png";
    ASSERT_TRUE(PastePicture(window_));
    const SIZE size = BitmapSize(CurrentImage.imageBitmap.get());
    EXPECT_EQ(37, size.cx);
    EXPECT_EQ(23, size.cy);
    // BitmapPixel fetches the whole bitmap on each call, so a grid is sampled; x still reaches the
    // last column, 36.
    for (int y = 0; y < 23; y += 5) {
        for (int x = 0; x < 37; x += 6) {
            EXPECT_EQ(Hex(PatternColor(x, y)), Hex(BitmapPixel(CurrentImage.imageBitmap.get(), x, y))) << x << "," << y;
        }
    }
    // A pasted picture has no source window, time, file or outline, so the values of the picture
    // before it must be gone.
    EXPECT_TRUE(CurrentImage.title.empty());
    EXPECT_EQ(0, CurrentImage.captureTime.wYear);
    EXPECT_TRUE(CurrentFile.path.empty());
    EXPECT_FALSE(CurrentImage.shape);
}

TEST_F(ClipboardTest, CopyIsOpaqueOnTheBackgroundColour) {
    g_settings.AutoFlags = 0x01000055;  // transparency wanted for saving: copying ignores it
    CurrentImage.imageBitmap = test_support::MakeUniformBitmap(40, 30, RGB(200, 0, 0));
    // The ellipse leaves the corners out: (0, 0) must show the background colour and the centre
    // (20, 15) the red 200, which is 0xC8.
    CurrentImage.shape.reset(CreateEllipticRgn(0, 0, 40, 30));
    ASSERT_TRUE(CopyPicture(window_, nullptr));
    const Bytes block = ClipboardDib();
    DibLayout layout;
    ASSERT_EQ(DibStatus::Ok, ValidatePackedDib(block.data(), block.size(), layout));
    EXPECT_EQ(24, layout.bitCount);
    EXPECT_EQ(Hex(0x123456), Hex(Dib24Pixel(block, layout, 0, 0)));  // outside the ellipse
    EXPECT_EQ(Hex(0xC80000), Hex(Dib24Pixel(block, layout, 20, 15)));
}

TEST_F(ClipboardTest, NoPictureLeavesTheClipboardAlone) {
    // The text goes in first, so a copy that emptied the clipboard before it had a picture would
    // be noticed.
    ASSERT_TRUE(PutText(window_, L"keep me"));
    EXPECT_FALSE(CopyPicture(window_, nullptr));  // no current image
    EXPECT_EQ(L"keep me", ClipboardText());

    // A current image the chain cannot read renders nothing.
    const HBITMAP gone = CreateBitmap(2, 2, 1, 32, nullptr);
    // The deleted handle is not null, so a null check lets it through and the failure comes from
    // reading it.
    DeleteObject(gone);
    CurrentImage.imageBitmap.reset(gone);
    EXPECT_FALSE(CopyPicture(window_, nullptr));
    CurrentImage.imageBitmap.release();  // the handle is not ours to delete again
    EXPECT_EQ(L"keep me", ClipboardText());
}

TEST_F(ClipboardTest, CopyPath) {
    ASSERT_TRUE(PutText(window_, L"untouched"));
    // SetUp left the path empty: there is nothing to copy, and the text already there must
    // survive.
    EXPECT_FALSE(CopyPath(window_));
    EXPECT_EQ(L"untouched", ClipboardText());
    CurrentFile.path = L"C:\\My Pictures\\sshot-1.png";
    EXPECT_TRUE(CopyPath(window_));
    EXPECT_EQ(L"C:\\My Pictures\\sshot-1.png", ClipboardText());
}

TEST_F(ClipboardTest, PastesTheFormsOtherProgramsWrite) {
    const PasteCase cases[] = {EightBitWithFullTable(), ThirtyTwoBitBitfields(), CoreHeaderOneBit(), CoreHeader24Bit(),
                               TopDown24Bit(),          SixteenBit565(),         FourBitFewColours()};
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Set up again for each case, so that the empty path below is the work of this paste and
        // not of the one before.
        MakeUnsavedCapture();
        ASSERT_TRUE(PutDib(window_, c.block));
        ASSERT_TRUE(PastePicture(window_));
        const HBITMAP pasted = CurrentImage.imageBitmap.get();
        BITMAP info = {};
        ASSERT_TRUE(GetObjectW(pasted, sizeof(info), &info));
        EXPECT_EQ(c.width, info.bmWidth);
        EXPECT_EQ(c.height, info.bmHeight);
        // The pasted bitmap has 24 bits whatever depth the block had, from 1 to 32.
        EXPECT_EQ(24, info.bmBitsPixel);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                EXPECT_EQ(Hex(c.expected[static_cast<size_t>(y) * c.width + x]), Hex(BitmapPixel(pasted, x, y)))
                    << "pixel " << x << "," << y;
            }
        }
        EXPECT_TRUE(CurrentFile.path.empty());
    }
}

TEST_F(ClipboardTest, HostileBlocksAreRejectedAndTheCaptureKept) {
    // The header announces bit-fields, but the block ends after 40 bytes, before the 12 bytes of
    // masks.
    Bytes masksMissing = InfoHeader(1, 1, 32, BI_BITFIELDS);
    Bytes rowsMissing = InfoHeader(64, 64, 24);
    // A row takes 64 * 3 = 192 bytes, so 64 rows need 12288; the block is one byte short.
    rowsMissing.resize(rowsMissing.size() + 64 * 192 - 1);
    // A row would take about 8.6 billion bytes, past 32 bits, and the whole picture nearly 2^64,
    // past a signed 64-bit number. The sizes must be refused before a wrapped product could seem
    // to fit.
    Bytes overflow = InfoHeader(0x7FFFFFFF, 0x7FFFFFFF, 32);
    overflow.resize(overflow.size() + 64);
    Bytes hugeTable = InfoHeader(1, 1, 8, BI_RGB, 0xFFFFFFFF);
    Bytes zeroWidth = InfoHeader(0, 4, 24);
    // The spare bytes here and below would hold a 4 by 4 picture of 48 bytes, so the refusal has
    // to come from the width or height and not from a short block.
    zeroWidth.resize(zeroWidth.size() + 64);
    Bytes negativeWidth = InfoHeader(-4, 4, 24);
    negativeWidth.resize(negativeWidth.size() + 64);
    Bytes zeroHeight = InfoHeader(4, 0, 24);
    zeroHeight.resize(zeroHeight.size() + 64);
    // INT32_MIN has no positive counterpart in 32 bits, so the height cannot simply be negated to
    // count the rows.
    Bytes minHeight = InfoHeader(4, INT32_MIN, 24);
    minHeight.resize(minHeight.size() + 64);
    // 0x40000000 entries of 4 bytes make 2^32, which is 0 in 32-bit arithmetic, so a wrapped table
    // size would look like no table.
    Bytes headerOnlyTable = InfoHeader(1, 1, 24, BI_RGB, 0x40000000);
    Bytes badHeader = InfoHeader(1, 1, 24, BI_RGB, 0, 40);
    // Only the low byte of the size field changes, from 40 to 41. The rest stays a valid 1 by 1
    // picture with enough bytes for its row.
    badHeader[0] = 41;
    badHeader.resize(badHeader.size() + 8);
    const struct {
        const char* label;
        Bytes block;
    } cases[] = {
        {"1 byte", Bytes{40}},
        {"2 bytes", Bytes{40, 0}},
        {"3 bytes", Bytes{40, 0, 0}},
        {"header only with a huge colour count", hugeTable},
        {"24-bit header with a huge colour table", headerOnlyTable},
        {"rows missing", rowsMissing},
        {"masks missing", masksMissing},
        {"zero width", zeroWidth},
        {"negative width", negativeWidth},
        {"zero height", zeroHeight},
        {"INT_MIN height", minHeight},
        {"product overflows", overflow},
        {"unknown header size", badHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MakeUnsavedCapture();
        const HBITMAP before = CurrentImage.imageBitmap.get();
        ASSERT_TRUE(PutDib(window_, c.block));
        EXPECT_FALSE(PastePicture(window_));
        // The same handle shows that the bitmap was not replaced; the pixel read below shows that
        // it was not deleted either.
        EXPECT_EQ(before, CurrentImage.imageBitmap.get());
        EXPECT_EQ(L"Unsaved capture", CurrentImage.title);
        EXPECT_EQ(2011, CurrentImage.captureTime.wYear);
        EXPECT_EQ(L"C:\\shots\\unsaved.png", CurrentFile.path);
        EXPECT_EQ(Hex(0x010203), Hex(BitmapPixel(CurrentImage.imageBitmap.get(), 0, 0)));
    }
}

TEST_F(ClipboardTest, PasteWithoutAPictureDoesNothing) {
    MakeUnsavedCapture();
    ASSERT_TRUE(PutText(window_, L"text only"));
    // With text alone on the clipboard there is no CF_DIB to take, so the paste fails and the
    // capture stays.
    EXPECT_FALSE(PastePicture(window_));
    EXPECT_EQ(L"Unsaved capture", CurrentImage.title);
}

// A section of the given depth filled with a pattern (and for 8 bits or fewer a grey ramp).
unique_hbitmap MakeSection(int width, int height, int bits) {
    // BITMAPINFO has room for one colour only, while CreateDIBSection reads up to 256 behind the
    // header, so the table is laid out here.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bits);
    for (int i = 0; i < 256; ++i) {
        // A ramp of i would make the two colours of a 1-bit section nearly equal, so there entry 1
        // becomes 255.
        info.colors[i].rgbRed = info.colors[i].rgbGreen = info.colors[i].rgbBlue = static_cast<BYTE>(bits == 1 ? i * 255 : i);
    }
    void* pixels = nullptr;
    unique_hbitmap section(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (section && pixels) {
        BITMAP described = {};
        GetObjectW(section.get(), sizeof(described), &described);
        auto* bytes = static_cast<uint8_t*>(pixels);
        // bmWidthBytes includes the row padding, so the fill covers the whole memory. That memory
        // belongs to the section and goes with it.
        for (int i = 0; i < described.bmWidthBytes * height; ++i) bytes[i] = static_cast<uint8_t>(i * 13);
    }
    return section;
}

TEST(PackDib, HeaderTableAndRowsPerDepth) {
    const struct {
        int bits;
        uint16_t bitCount;
        size_t tableBytes;
    } cases[] = {{32, 24, 0}, {24, 24, 0}, {16, 24, 0}, {8, 8, 1024}, {4, 4, 64}, {1, 1, 8}};
    // Depths above 8 bits are packed as 24 bits without a table. The others keep their depth and
    // get 4 bytes for each colour: 16 colours make 64 bytes, so the pixels start at 104.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        // A width of 13 needs row padding at each packed depth: 39 bytes become 40, 13 become 16,
        // 7 become 8 and 2 become 4.
        unique_hbitmap section = MakeSection(13, 7, c.bits);
        ASSERT_TRUE(section);
        unique_hglobal packed = PackDib(section.get());
        ASSERT_TRUE(packed);
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(packed.get()));
        const size_t size = GlobalSize(packed.get());
        DibLayout layout;
        ASSERT_EQ(DibStatus::Ok, ValidatePackedDib(bytes, size, layout));
        EXPECT_EQ(c.bitCount, layout.bitCount);
        EXPECT_EQ(40 + c.tableBytes, layout.pixelOffset);
        EXPECT_EQ(7, layout.height);
        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes);
        EXPECT_EQ(layout.imageBytes, header->biSizeImage);
        // What was packed draws back as the section did.
        unique_hbitmap back = BitmapFromPackedDib(bytes, size);
        // The layout, header and rebuilt bitmap are read through the locked pointer, so the unlock
        // comes after the last of them.
        GlobalUnlock(packed.get());
        ASSERT_TRUE(back);
        // The steps reach the first and last row (0, 3, 6) and the first and last column (0, 4, 8,
        // 12).
        for (int y = 0; y < 7; y += 3) {
            for (int x = 0; x < 13; x += 4) {
                EXPECT_EQ(Hex(BitmapPixel(section.get(), x, y)), Hex(BitmapPixel(back.get(), x, y))) << x << "," << y;
            }
        }
    }
    EXPECT_FALSE(PackDib(nullptr));
}

}  // namespace

namespace {

// A shaped picture also goes to the clipboard as a PNG with its transparency; the bitmap beside
// it is exactly the one a copy without the PNG gives.
TEST_F(ClipboardTest, ShapedPictureAlsoGoesAsPngWithItsOutline) {
    CurrentImage.imageBitmap = test_support::MakeUniformBitmap(40, 30, RGB(200, 0, 0));
    CurrentImage.shape.reset(CreateEllipticRgn(0, 0, 40, 30));
    // The first copy, with the PNG switched off, gives the block that the second copy must match
    // byte for byte.
    g_settings.ClipboardPng = 0;
    ASSERT_TRUE(CopyPicture(window_, nullptr));
    const Bytes dibAlone = ClipboardDib();
    EXPECT_TRUE(ClipboardPng().empty());

    g_settings.ClipboardPng = 1;
    ASSERT_TRUE(CopyPicture(window_, nullptr));
    EXPECT_EQ(dibAlone, ClipboardDib()) << "CF_DIB must not change";
    const Bytes png = ClipboardPng();
    const DecodedPng decoded = DecodePng(png.data(), png.size());
    ASSERT_TRUE(decoded.ok) << decoded.error;
    // Colour type 6 is red, green, blue and alpha, which the 4-byte steps below rely on.
    ASSERT_EQ(6, decoded.colourType);
    ASSERT_EQ(40, decoded.width);
    ASSERT_EQ(30, decoded.height);
    // Turns the decoder's red, green, blue, alpha bytes into 0xAARRGGBB, so one comparison covers
    // colour and opacity.
    const auto pixel = [&decoded](int x, int y) {
        const uint8_t* p = decoded.pixels.data() + (static_cast<size_t>(y) * decoded.width + x) * 4;
        return static_cast<uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
    };
    EXPECT_EQ(Hex(0x00000000), Hex(pixel(0, 0)));   // outside the ellipse: transparent
    EXPECT_EQ(Hex(0x00000000), Hex(pixel(39, 29)));
    EXPECT_EQ(Hex(0xFFC80000), Hex(pixel(20, 15)));  // inside: the picture, opaque
}

TEST_F(ClipboardTest, ThumbnailPngHasTheThumbnailSize) {
    CurrentImage.imageBitmap = test_support::MakeUniformBitmap(400, 300, RGB(0, 120, 0));
    CurrentImage.shape.reset(CreateRoundRectRgn(0, 0, 400, 300, 40, 40));
    const ThumbnailBox thumbnail = {200, 100};  // a preview pane's box
    ASSERT_TRUE(CopyPicture(window_, &thumbnail));
    const Bytes dib = ClipboardDib();
    DibLayout layout;
    ASSERT_EQ(DibStatus::Ok, ValidatePackedDib(dib.data(), dib.size(), layout));
    const Bytes png = ClipboardPng();
    const DecodedPng decoded = DecodePng(png.data(), png.size());
    ASSERT_TRUE(decoded.ok) << decoded.error;
    // The size is compared with that of the bitmap beside it, so both formats must have been
    // rendered for the same box.
    EXPECT_EQ(layout.width, decoded.width);
    EXPECT_EQ(layout.height, decoded.height);
    // Byte 3 is the alpha of pixel (0, 0), which the rounded rectangle leaves out.
    EXPECT_EQ(0, decoded.pixels[3]) << "the rounded corner is transparent";
}

// Without anything transparent there is no PNG: programs take the bitmap as before.
TEST_F(ClipboardTest, OpaquePictureGoesAsTheBitmapAlone) {
    CurrentImage.imageBitmap = test_support::MakeUniformBitmap(40, 30, RGB(200, 0, 0));
    ASSERT_TRUE(CopyPicture(window_, nullptr));
    EXPECT_FALSE(ClipboardDib().empty());
    EXPECT_TRUE(ClipboardPng().empty());
    // A shape that covers the whole picture renders opaque too.
    CurrentImage.shape.reset(CreateRectRgn(0, 0, 40, 30));
    ASSERT_TRUE(CopyPicture(window_, nullptr));
    // The rule tested below says that a shape may be transparent, yet no PNG appears here, so the
    // rendered picture has the last word.
    EXPECT_TRUE(ClipboardPng().empty());
}

TEST(ClipboardPngRule, OnlyShapesAndEffectsAroundThePictureCanBeTransparent) {
    const unique_hrgn shape(CreateRectRgn(0, 0, 4, 4));
    const struct {
        bool shape;
        uint32_t effects;
        bool mayBeTransparent;
    } cases[] = {
        {false, 0, false},
        {true, 0, true},
        {false, EffectsBit::ShadowOn, true},
        {false, EffectsBit::ContourOn, true},
        {false, EffectsBit::RotateOn, true},
        {false, EffectsBit::ReflectionOn, true},
        {false, EffectsBit::ResizeOn | EffectsBit::WatermarkOn | EffectsBit::Greyscale, false},
    };
    for (const auto& c : cases) {
        EffectParams params;
        // The parameters take the bare handle, so the region must outlive the loop that uses it.
        params.shape = c.shape ? shape.get() : nullptr;
        params.Effects = c.effects;
        EXPECT_EQ(c.mayBeTransparent, RenderMayBeTransparent(params)) << c.shape << " " << Hex(c.effects);
    }
}

}  // namespace
