// The built-in English texts as the resource loader hands them out: samples of every kind of
// text (accelerator tabs, double quotes, line breaks, computed key and modifier names), and
// every id the program names present and short enough for its 256-character buffers.
#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "resources/string_ids.h"
#include "settings/language_table.h"

namespace {

// The whole resource text of id (empty when there is none): with a zero capacity LoadStringW
// returns a pointer into the resource and the full length, so no buffer can cut the text.
std::wstring BuiltInText(unsigned id) {
    const wchar_t* text = nullptr;
    int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
    if (length <= 0 || text == nullptr) return std::wstring();
    return std::wstring(text, static_cast<size_t>(length));
}

struct Sample {
    unsigned id;
    const wchar_t* text;
};

const Sample kSamples[] = {
    {StringId::NewSnapshot, L"New Snapshot"},
    {StringId::MenuNewSnapshot, L"&New Snapshot\tCtrl+N"},
    {StringId::MenuCaptureObject, L"&Object\tCtrl+4"},
    {StringId::TrayCaptureRegion, L"&Region"},
    {StringId::PageGeneral, L"General"},
    {StringId::RegionMenuCancelCapture, L"Cancel capture\tEsc"},
    {StringId::WatermarkPlacementBottomRight, L"Bottom - Right"},
    {StringId::HotkeyConflictDontShowAgain, L"Don't show this message again"},
    {StringId::PreviewMenuSaveFile, L"Save \"%s\""},
    {StringId::SaveChangesQuestion, L"Do you want to save changes to \"%s\"?"},
    {StringId::ErrorLoadImageFile,
     L"Failed to load image file.\r\nThis is not a valid image file, or its format is not currently supported."},
    {StringId::UpdateAvailable,
     L"A new version of Vistrel (%d.%d.%d) is available online.\r\nWould you like to download and install it now?"},
    {StringId::ModifierTextBase, L"None"},
    {StringId::ModifierTextBase + 2, L"Ctrl + "},
    {StringId::ModifierTextBase + 26, L"Shift"},
    {StringId::KeyNameBase + 0x00, L"Unused (0x00)"},
    {StringId::KeyNameBase + 0x07, L"Unknown (0x07)"},
    {StringId::KeyNameBase + 0xFF, L"Unknown (0xFF)"},
    {StringId::KeyNameBase + 0x92, L"OEM (0x92)"},
    {StringId::KeyNameBase + 0xF5, L"OEM (0xF5)"},
    {StringId::KeyNameBase + 0x2C, L"Print Screen"},
    {StringId::KeyNameBase + 0x41, L"A"},
    {StringId::KeyNameBase + 0x87, L"F24"},
    {StringId::KeyNameBase + 0xDE, L"\""},
    {StringId::KeyNameBase + 0xE2, L"\\"},
};

TEST(StringTable, SamplesHaveTheirTexts) {
    for (const Sample& sample : kSamples) {
        EXPECT_EQ(std::wstring(sample.text), BuiltInText(sample.id)) << "string id " << sample.id;
    }
}

constexpr bool StrictlyAscending() {
    for (size_t i = 1; i < std::size(StringId::All); ++i) {
        if (StringId::All[i - 1] >= StringId::All[i]) return false;
    }
    return true;
}
static_assert(StrictlyAscending(), "StringId::All must list each id once, in id order");

// Texts are copied into 256-character buffers, and language files allow at most 255 elements.
TEST(StringTable, EveryNamedIdHasAText) {
    for (unsigned id : StringId::All) {
        const size_t length = BuiltInText(id).size();
        EXPECT_GE(length, 1u) << "string id " << id;
        EXPECT_LE(length, 255u) << "string id " << id;
    }
}

TEST(StringTable, EveryKeyCodeAndModifierHasAName) {
    for (unsigned code = 0; code < 256; ++code) {
        EXPECT_FALSE(BuiltInText(StringId::KeyNameBase + code).empty()) << "key code " << code;
    }
    for (unsigned offset : {0u, 1u, 2u, 3u, 4u, 20u, 21u, 22u, 23u, 24u, 25u, 26u}) {
        EXPECT_FALSE(BuiltInText(StringId::ModifierTextBase + offset).empty())
            << "string id " << StringId::ModifierTextBase + offset;
    }
}

// The version check reads its id through the fallback lookup, so a built-in text there would
// let a language file without a version pass as current.
TEST(StringTable, LanguageVersionIdHasNoBuiltInText) {
    EXPECT_TRUE(BuiltInText(kLanguageVersionId).empty());
}

}  // namespace
