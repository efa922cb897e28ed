// The icons and the cursor as the program loads them: every icon holds an image drawn for each
// size it is asked for (not a stretched neighbour), with real alpha, the right way up; the
// executable's icon groups are in the order the task-bar tasks count on; the picker cursor
// has its hot spot on the pipette's tip.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/win32_handles.h"
#include "resources/icon_ids.h"

namespace {

struct IconCase {
    int id;
    std::vector<int> sizes;  // the sizes the program asks for, and the larger ones shells use
};

const std::vector<int> kMenuSizes{16, 24, 32};
const std::vector<int> kLargeSizes{16, 24, 32, 48};

const IconCase kIcons[] = {
    {IDI_VISTREL, kLargeSizes},
    {IDI_MODE_FULL_SCREEN, kLargeSizes},
    {IDI_MODE_APPLICATION, kLargeSizes},
    {IDI_MODE_WINDOW, kLargeSizes},
    {IDI_MODE_OBJECT, kLargeSizes},
    {IDI_MODE_REGION, kLargeSizes},
    {IDI_SETTINGS, kMenuSizes},
    {IDI_EXIT, kMenuSizes},
    {IDI_COLOR_PICKER, kMenuSizes},
    {IDI_TOOL, kMenuSizes},
    {IDI_SAVE_BUTTON, kLargeSizes},
    {IDI_NEW_SNAPSHOT_BUTTON, kLargeSizes},
    {IDI_NEW_SNAPSHOT, kMenuSizes},
    {IDI_CLEAR_IMAGE, kMenuSizes},
    {IDI_COPY, kMenuSizes},
    {IDI_HELP, kMenuSizes},
    {IDI_OPEN_IMAGE, kMenuSizes},
    {IDI_PASTE, kMenuSizes},
    {IDI_PRINT, kMenuSizes},
    {IDI_SAVE, kMenuSizes},
    {IDI_HOME_PAGE, kMenuSizes},
    {IDI_CHECK_UPDATES, kMenuSizes},
    {IDI_OPEN_FILE_LOCATION, kMenuSizes},
    {IDI_INCLUDE_CURSOR, kMenuSizes},
    {IDI_CLEAR_BACKGROUND, kMenuSizes},
    {IDI_DELAYED_CAPTURE, kMenuSizes},
    {IDI_CLEAR_IMAGE_DISABLED, kMenuSizes},
    {IDI_COPY_DISABLED, kMenuSizes},
    {IDI_PASTE_DISABLED, kMenuSizes},
    {IDI_PRINT_DISABLED, kMenuSizes},
    {IDI_SAVE_DISABLED, kMenuSizes},
    {IDI_OPEN_FILE_LOCATION_DISABLED, kMenuSizes},
};

// The width of the image the group's directory picks for a size: the image itself, not what
// LoadImage would stretch it to.
int StoredWidthFor(int id, int size, bool cursor = false) {
    const HMODULE module = GetModuleHandleW(nullptr);
    HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(id), cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
    if (!group) return 0;
    auto* directory = static_cast<BYTE*>(LockResource(LoadResource(module, group)));
    const int imageId = LookupIconIdFromDirectoryEx(directory, !cursor, size, size, LR_DEFAULTCOLOR);
    HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(imageId), cursor ? RT_CURSOR : RT_ICON);
    if (!image) return 0;
    const BYTE* bits = static_cast<const BYTE*>(LockResource(LoadResource(module, image)));
    if (cursor) bits += 4;  // a cursor image starts with its hot spot
    return reinterpret_cast<const BITMAPINFOHEADER*>(bits)->biWidth;
}

// The icon's colour image, top row first, as 0xAARRGGBB.
std::vector<uint32_t> IconPixels(HICON icon, int size) {
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return {};
    const unique_hbitmap colour(info.hbmColor);
    const unique_hbitmap mask(info.hbmMask);
    BITMAPINFO bitmapInfo{};
    bitmapInfo.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const unique_hdc dc(CreateCompatibleDC(nullptr));
    if (!colour || GetDIBits(dc.get(), colour.get(), 0, size, pixels.data(), &bitmapInfo, DIB_RGB_COLORS) != size) {
        return {};
    }
    return pixels;
}

unique_hicon LoadOwnIcon(int id, int size) {
    return unique_hicon(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

TEST(IconResources, EverySizeIsDrawnWithAlpha) {
    for (const IconCase& c : kIcons) {
        for (int size : c.sizes) {
            SCOPED_TRACE("icon " + std::to_string(c.id) + " at " + std::to_string(size));
            EXPECT_EQ(size, StoredWidthFor(c.id, size));
            const unique_hicon icon = LoadOwnIcon(c.id, size);
            ASSERT_TRUE(icon);
            const std::vector<uint32_t> pixels = IconPixels(icon.get(), size);
            ASSERT_EQ(static_cast<size_t>(size) * size, pixels.size());
            size_t clear = 0, solid = 0;
            std::set<uint32_t> colours;
            for (uint32_t p : pixels) {
                if ((p >> 24) == 0) ++clear;
                if ((p >> 24) >= 0x80) ++solid;
                if ((p >> 24) != 0) colours.insert(p & 0xFFFFFF);
            }
            // Pictures, not blocks: a share of each, and shading.
            EXPECT_GT(solid, pixels.size() / 8) << "solid pixels";
            EXPECT_GE(colours.size(), 4u) << "colours";
            if (c.id != IDI_CLEAR_BACKGROUND) {  // a backdrop that fills the square
                EXPECT_GT(clear, 0u) << "transparent pixels";
            }
        }
    }
}

TEST(IconResources, PicturesAreTheRightWayUp) {
    // The pointer's tip is at the upper left; its lower right corner is empty.
    const unique_hicon pointer = LoadOwnIcon(IDI_INCLUDE_CURSOR, 16);
    const std::vector<uint32_t> pixels = IconPixels(pointer.get(), 16);
    ASSERT_EQ(256u, pixels.size());
    EXPECT_GT(pixels[1 * 16 + 4] >> 24, 0x80u) << std::hex << pixels[1 * 16 + 4];
    EXPECT_EQ(0u, pixels[15 * 16 + 15] >> 24) << std::hex << pixels[15 * 16 + 15];
    // The monitor's stand is at the bottom, the screen's top edge above it.
    const unique_hicon monitor = LoadOwnIcon(IDI_MODE_FULL_SCREEN, 16);
    const std::vector<uint32_t> screen = IconPixels(monitor.get(), 16);
    ASSERT_EQ(256u, screen.size());
    EXPECT_EQ(0u, screen[15 * 16 + 1] >> 24) << "bottom left beside the stand";
    EXPECT_EQ(0xFFu, screen[2 * 16 + 1] >> 24) << "top left of the monitor";
}

TEST(IconResources, GroupIndexNIsIcon200PlusN) {
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    for (int index = 0; index <= 5; ++index) {
        SCOPED_TRACE("index " + std::to_string(index));
        HICON extracted = nullptr;
        ASSERT_EQ(1u, ExtractIconExW(path, index, &extracted, nullptr, 1));
        const unique_hicon large(extracted);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(large.get(), &info));
        const unique_hbitmap colour(info.hbmColor);
        const unique_hbitmap mask(info.hbmMask);
        BITMAP bitmap{};
        GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
        const int size = bitmap.bmWidth;
        const unique_hicon loaded = LoadOwnIcon(IDI_VISTREL + index, size);
        EXPECT_EQ(IconPixels(loaded.get(), size), IconPixels(large.get(), size));
    }
}

TEST(IconResources, PickerCursorPointsWithTheTip) {
    EXPECT_EQ(32, StoredWidthFor(IDCUR_COLOR_PICKER, 32, true));
    const unique_hcursor cursor(static_cast<HCURSOR>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDCUR_COLOR_PICKER), IMAGE_CURSOR, 32, 32, 0)));
    ASSERT_TRUE(cursor);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor.get(), &info));
    const unique_hbitmap colour(info.hbmColor);
    const unique_hbitmap mask(info.hbmMask);
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(2u, info.xHotspot);
    EXPECT_EQ(29u, info.yHotspot);
    const std::vector<uint32_t> pixels = IconPixels(cursor.get(), 32);
    ASSERT_EQ(1024u, pixels.size());
    EXPECT_EQ(0xFFu, pixels[29 * 32 + 2] >> 24) << "the hot spot is on the tip";
    EXPECT_EQ(0u, pixels[31 * 32 + 31] >> 24);
}

}  // namespace
