// PNG files on the real file system: the file appears complete or not at all, a failed write
// leaves neither a file nor a stray temporary one, and what SaveImage writes as PNG holds
// exactly the rendered picture (or exactly the 8-bit reduction the system bitmap would get).
#include "output/png_writer_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/snapshot_controller.h"
#include "imaging/effects.h"
#include "imaging/imaging_test_support_win.h"
#include "output/image_formats_win.h"
#include "output/png_decoder.h"
#include "settings/settings.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened and a read that comes up short both give an empty vector, so a
// comparison with real PNG bytes fails instead of working on half a file. The handle shares
// reading alone, which means the open also fails while another handle still holds the file open
// for writing.
Bytes ReadFileBytes(const std::wstring& path) {
    Bytes bytes;
    unique_handle file = FileHandle(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return bytes;
    LARGE_INTEGER size = {};
    GetFileSizeEx(file.get(), &size);
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    // ReadFile can succeed with fewer bytes than asked, so the count is compared as well. An empty
    // file skips the read, and the result is empty either way.
    if (!bytes.empty() && (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size())) {
        bytes.clear();
    }
    return bytes;
}

// CREATE_ALWAYS cuts an existing file to nothing first, so the file holds exactly the text and no
// terminating null. The handle is local and is closed on return, before WritePngFile has to
// replace the file.
void WriteFileBytes(const std::wstring& path, const std::string& text) {
    unique_handle file =
        FileHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Directories are left out, which also drops the "." and ".." entries, so a folder without files
// gives an empty list. A temporary file left beside the target would show up here under its own
// name, whatever that is.
std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    // A failed search is INVALID_HANDLE_VALUE and not null, so a plain null test would let it
    // through to FindNextFileW.
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// Cuts every wide character down to one char, which is right for ASCII names and good enough for
// the failure message that uses it.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A Snapshot with a pattern in every byte, alpha included.
std::unique_ptr<Snapshot> MakeSnapshot(int32_t width, int32_t height, SnapshotFormat format) {
    auto picture = std::make_unique<Snapshot>();
    // The callers assert on the pointer, so a picture that could not be created ends the test
    // before anything reads from it.
    if (!picture->Create(width, height, format)) return nullptr;
    const PixelView view = picture->View();
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = view.PictureRow(y);
        // Neighbouring bytes differ by 7 and neighbouring rows by 13, modulo 256, so swapped
        // channels or shifted rows change the result. Byte 3 of row 2 is 3 * 7 + 2 * 13 = 47.
        for (int32_t i = 0; i < width * BytesPerPixel(format); ++i) row[i] = static_cast<uint8_t>(i * 7 + y * 13);
    }
    return picture;
}

// The picture's rows top-down in the file's order (RGB or RGBA).
Bytes FileOrderOf(const Snapshot& picture) {
    // The snapshot keeps blue, green, red and then alpha, while PNG wants red first. The first
    // Bgra32 pixel of MakeSnapshot is 0, 7, 14, 21 and comes out as 14, 7, 0, 21. Only width *
    // channels bytes of a row are visited, so row padding does not get into the result.
    const PixelView view = picture.View();
    const int channels = BytesPerPixel(picture.format);
    Bytes rows;
    for (int32_t y = 0; y < picture.height; ++y) {
        const uint8_t* row = view.PictureRow(y);
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint8_t* p = row + x * channels;
            rows.insert(rows.end(), {p[2], p[1], p[0]});
            if (channels == 4) rows.push_back(p[3]);
        }
    }
    return rows;
}

// Checks the file in two ways: byte for byte against EncodePng in memory, and by decoding it back
// to pixels. The first shows that nothing is lost on the way to the disk, the second that the
// encoded data really is the picture.
TEST(PngFile, WritesTheEncodedBytesAndReplacesAnOldFile) {
    const test_support::TempFolder folder;
    const std::wstring path = folder.File(L"picture.png");
    WriteFileBytes(path, "an older file");
    // Both formats go to the same path, so the first round replaces the text file and the second
    // replaces the PNG of the first.
    for (const SnapshotFormat format : {SnapshotFormat::Bgr24, SnapshotFormat::Bgra32}) {
        SCOPED_TRACE(format == SnapshotFormat::Bgr24 ? "Bgr24" : "Bgra32");
        const std::unique_ptr<Snapshot> picture = MakeSnapshot(37, 29, format);
        ASSERT_TRUE(picture);
        ASSERT_TRUE(WritePngFile(PngImageOf(*picture), path));
        const Bytes file = ReadFileBytes(path);
        PngBuffer memory;
        ASSERT_EQ(static_cast<int>(PngStatus::Ok), static_cast<int>(EncodePng(PngImageOf(*picture), memory)));
        // Comparing whole files relies on the encoder giving the same bytes for the same picture
        // each time.
        EXPECT_EQ(Bytes(memory.data(), memory.data() + memory.size()), file);
        const DecodedPng decoded = DecodePng(file.data(), file.size());
        ASSERT_TRUE(decoded.ok) << decoded.error;
        // In PNG, colour type 2 is plain RGB and 6 is RGB with alpha.
        EXPECT_EQ(format == SnapshotFormat::Bgr24 ? 2 : 6, decoded.colourType);
        EXPECT_EQ(FileOrderOf(*picture), decoded.pixels);
        // One name and no other: the temporary file must be gone after a success too.
        EXPECT_EQ(std::vector<std::wstring>{L"picture.png"}, FilesIn(folder.path()));
    }
}

// However a write fails, the target keeps what it had (or stays absent) and the temporary
// file is gone.
TEST(PngFile, AFailedWriteLeavesNoFile) {
    const std::unique_ptr<Snapshot> picture = MakeSnapshot(300, 200, SnapshotFormat::Bgr24);
    ASSERT_TRUE(picture);
    // Each way of failing runs once without and once with a file already at the target. The empty
    // image uses no injected fault, so there the failure has to come from the encoding itself.
    const struct {
        const char* name;
        PngFileFault fault;
        bool emptyImage;
        bool oldFile;
    } cases[] = {
        {"write fails", PngFileFault::FailWrite, false, false},
        {"write fails over an old file", PngFileFault::FailWrite, false, true},
        {"fails before the rename", PngFileFault::BeforeRename, false, false},
        {"fails before the rename over an old file", PngFileFault::BeforeRename, false, true},
        {"nothing to encode", PngFileFault::None, true, false},
        {"nothing to encode over an old file", PngFileFault::None, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the leftovers of one from being counted in the next.
        const test_support::TempFolder folder;
        const std::wstring path = folder.File(L"shot.png");
        if (c.oldFile) WriteFileBytes(path, "the old picture");
        const PngImage image = c.emptyImage ? PngImage() : PngImageOf(*picture);
        EXPECT_FALSE(WritePngFile(image, path, c.fault));
        const std::vector<std::wstring> left = FilesIn(folder.path());
        if (c.oldFile) {
            EXPECT_EQ(std::vector<std::wstring>{L"shot.png"}, left);
            const Bytes old = ReadFileBytes(path);
            EXPECT_EQ("the old picture", std::string(old.begin(), old.end()));
        } else {
            EXPECT_TRUE(left.empty()) << left.size() << " files left, the first " << (left.empty() ? "" : Narrow(left[0]));
        }
    }
    // Here the target itself is unusable: its folder does not exist, or the path is empty. Both
    // calls must report failure and leave the existing folder empty.
    const test_support::TempFolder folder;
    EXPECT_FALSE(WritePngFile(PngImageOf(*picture), folder.File(L"no\\such\\folder\\shot.png")));
    EXPECT_FALSE(WritePngFile(PngImageOf(*picture), L""));
    EXPECT_TRUE(FilesIn(folder.path()).empty());
}

// The 8-bit PNG holds exactly what the system bitmap of ReduceTo8Bit holds: the same 256
// colours in the same order and the same index for every pixel.
TEST(PngFile, EightBitPictureIsTheReductionWithItsPalette) {
    ASSERT_TRUE(test_support::EnsureGdiplus());
    const std::unique_ptr<Snapshot> picture = MakeSnapshot(61, 43, SnapshotFormat::Bgr24);
    ASSERT_TRUE(picture);
    const test_support::TempFolder folder;
    const std::wstring path = folder.File(L"eight.png");
    ASSERT_TRUE(WritePngPicture(*picture, true, path));
    const Bytes file = ReadFileBytes(path);
    const DecodedPng decoded = DecodePng(file.data(), file.size());
    ASSERT_TRUE(decoded.ok) << decoded.error;
    ASSERT_EQ(3, decoded.colourType);
    // Three bytes for each of the 256 entries, 768 in all. The loop below indexes up to byte 767
    // and depends on this check.
    ASSERT_EQ(256u * 3, decoded.palette.size());

    unique_hbitmap reduced = picture->ReduceTo8Bit();
    ASSERT_TRUE(reduced);
    DIBSECTION section = {};
    // GetObjectW fills a whole DIBSECTION only for a bitmap made as one; for another kind it
    // returns a smaller size. The check therefore also guards the use of bmBits below.
    ASSERT_EQ(static_cast<int>(sizeof(section)), GetObjectW(reduced.get(), sizeof(section), &section));
    unique_hdc dc(CreateCompatibleDC(nullptr));
    // GetDIBColorTable reads the table of the bitmap selected into the context, so the selection
    // has to come first.
    SelectGuard select(dc.get(), reduced.get());
    RGBQUAD colours[256] = {};
    ASSERT_EQ(256u, GetDIBColorTable(dc.get(), 0, 256, colours));
    for (int i = 0; i < 256; ++i) {
        // RGBQUAD names its channels, while the PNG palette is a flat run of red, green, blue:
        // entry 2 sits at bytes 6, 7 and 8.
        EXPECT_EQ(colours[i].rgbRed, decoded.palette[i * 3]) << "entry " << i;
        EXPECT_EQ(colours[i].rgbGreen, decoded.palette[i * 3 + 1]) << "entry " << i;
        EXPECT_EQ(colours[i].rgbBlue, decoded.palette[i * 3 + 2]) << "entry " << i;
    }
    const auto* indexes = static_cast<const uint8_t*>(section.dsBm.bmBits);
    for (int32_t y = 0; y < picture->height; ++y) {
        // The bitmap is stored bottom-up with rows padded to four bytes. For 61 x 43 a row takes
        // 64 bytes, and picture row 0 starts at 42 * 64 = 2688. The decoded pixels are top-down
        // without padding, so row 1 there is bytes 61 to 121.
        const uint8_t* row = indexes + (picture->height - 1 - y) * section.dsBm.bmWidthBytes;
        EXPECT_EQ(Bytes(row, row + picture->width), Bytes(decoded.pixels.begin() + y * picture->width,
                                                           decoded.pixels.begin() + (y + 1) * picture->width))
            << "row " << y;
    }
    // The transparent picture cannot be reduced: it is written as it is.
    const std::unique_ptr<Snapshot> alpha = MakeSnapshot(9, 4, SnapshotFormat::Bgra32);
    ASSERT_TRUE(WritePngPicture(*alpha, true, path));
    const Bytes alphaFile = ReadFileBytes(path);
    EXPECT_EQ(6, DecodePng(alphaFile.data(), alphaFile.size()).colourType);
}

// SaveImage as PNG through the effect chain: the file holds exactly the rendered picture, on
// BgColor or with its transparency.
TEST(PngFile, SaveImageWritesExactlyTheRenderedPicture) {
    ASSERT_TRUE(test_support::EnsureGdiplus());
    const Settings saved = g_settings;
    // The shadow is the one effect left on, and the cursor is switched off below.
    g_settings.Effects = EffectsBit::ShadowOn;
    g_settings.BgColor = RGB(0x99, 0x66, 0x33);
    g_settings.Flags &= ~FlagsBit::IncludeCursor;
    CurrentImage = CurrentImageRecord();
    CurrentImage.imageBitmap = test_support::MakeSourceBitmap(
        71, 45, [](int32_t x, int32_t y) { return RGB((x * 9) & 0xFF, (y * 5) & 0xFF, (x * y) & 0xFF); });
    // The ellipse leaves the corners of the bitmap outside the shape, which gives the transparent
    // picture something to be transparent in.
    CurrentImage.shape.reset(CreateEllipticRgn(0, 0, 71, 45));
    const test_support::TempFolder folder;
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "with transparency" : "opaque");
        const std::wstring path = folder.File(L"saved.png");
        // The two values differ in bit 24 alone, and the rendering below has to be asked for the
        // same transparency to match.
        ASSERT_TRUE(SaveImage(path, ImageFormat::Png, transparent ? 0x01000055 : 0x55, nullptr));
        const std::unique_ptr<Snapshot> rendered = RenderCurrentImage(nullptr, transparent);
        ASSERT_TRUE(rendered);
        const Bytes file = ReadFileBytes(path);
        const DecodedPng decoded = DecodePng(file.data(), file.size());
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(rendered->width, decoded.width);
        EXPECT_EQ(rendered->height, decoded.height);
        EXPECT_EQ(transparent ? 6 : 2, decoded.colourType);
        // Compared inside EXPECT_TRUE, so a mismatch does not print both pixel arrays.
        EXPECT_TRUE(FileOrderOf(*rendered) == decoded.pixels);
        if (transparent) {
            // Byte 3 of the RGBA data is the alpha of the top left pixel.
            EXPECT_EQ(0, decoded.pixels[3]) << "alpha of the corner";
        }
    }
    CurrentImage = CurrentImageRecord();
    g_settings = saved;
}

}  // namespace
