/*
 * Checks the rules behind the main window as plain functions: which capture mode the flag bits
 * give and how the wheel moves it, which effects are on at start, which command a mouse action
 * runs and what the status line says. The inputs are numbers, strings and a facts struct, so no
 * window is created. Tables pair inputs with expected results and use EXPECT, so one failing row
 * does not stop the rows after it.
 */
#include "app/main_window_state.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Cuts wide characters down to char, which keeps ASCII text readable; it only feeds the failure
// message, never a comparison.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(MainWindowMode, FromFlags) {
    // Bits above the lowest hex digit must not matter: 0x347D1003 gives 3 and 0xFFFFFFF4 gives 4.
    // A low digit past 4, as in 0x5 and 0xF, falls back to 0.
    const struct {
        uint32_t flags, mode;
    } cases[] = {{0x0, 0}, {0x2, 2}, {0x4, 4}, {0x5, 0}, {0xF, 0}, {0x347D1003, 3}, {0xFFFFFFF4, 4}};
    for (const auto& c : cases) EXPECT_EQ(c.mode, CaptureModeFromFlags(c.flags)) << std::hex << c.flags;
}

TEST(MainWindowMode, WheelStepsThroughTheFiveModes) {
    const struct {
        uint32_t mode;
        int32_t delta;
        uint32_t expected;
    } cases[] = {
        {0, -120, 1}, {1, -120, 2}, {3, -120, 4}, {4, -120, 4},  // towards the user
        {0, 0, 1},                                               // no delta counts as towards
        {4, 120, 3},  {1, 120, 0},  {0, 120, 0},  {2, 480, 1},   // away: one mode per message
        {7, -120, 4}, {7, 120, 4},  {5, 120, 4},                 // out of range: Region
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, CaptureModeAfterWheel(c.mode, c.delta)) << "mode " << c.mode << ", delta " << c.delta;
    }
    // Five notches towards the user from FullScreen reach Region and stay there.
    uint32_t mode = 0;
    // The mode runs 1, 2, 3, 4 and then stays at 4, so the last passes test the stop at the end.
    for (int i = 0; i < 6; ++i) mode = CaptureModeAfterWheel(mode, -120);
    EXPECT_EQ(4u, mode);
}

TEST(MainWindowMode, ButtonTextAndIcon) {
    EXPECT_EQ(20221u, CaptureModeNameStringId(0));
    EXPECT_EQ(20225u, CaptureModeNameStringId(4));
    EXPECT_EQ(0u, CaptureModeNameStringId(5));
    EXPECT_EQ(201u, CaptureModeIconId(0));
    EXPECT_EQ(205u, CaptureModeIconId(4));
    EXPECT_EQ(0u, CaptureModeIconId(5));
}

TEST(MainWindowEffects, SwitchesAndTheirBits) {
    const struct {
        int32_t id;
        uint32_t bit;
    } expected[] = {{1010, 0x100}, {1011, 0x10000000}, {1012, 0x10000},
                    {1013, 0x1000000}, {1014, 0x2000000}, {1015, 0x100000}};
    // Must be an ASSERT: the loop indexes both arrays with i, and a shorter table would be read
    // past its end.
    ASSERT_EQ(std::size(expected), kEffectSwitches.size());
    for (size_t i = 0; i < kEffectSwitches.size(); ++i) {
        EXPECT_EQ(expected[i].id, kEffectSwitches[i].controlId);
        EXPECT_EQ(expected[i].bit, kEffectSwitches[i].effectsBit) << expected[i].id;
    }
}

TEST(MainWindowEffects, AtStart) {
    // The top bit of Defaults decides. Without it the six switch bits, together 0x13110100, are
    // replaced: 0x33110107 loses them and becomes 0x20000007, then 0x100 from Defaults gives
    // 0x20000107.
    const struct {
        uint32_t effects, defaults, expected;
    } cases[] = {
        // Remembering: Effects as stored.
        {0x13110100, 0x80000000, 0x13110100},
        {0x00000001, 0x93110100, 0x00000001},
        // Not remembering: only the six switches come from Defaults; other bits stay.
        {0x33110107, 0x00000100, 0x20000107},
        {0x00000400, 0x13110100, 0x13110500},
        {0xFFFFFFFF, 0x00000000, 0xECEEFEFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, EffectsAtStart(c.effects, c.defaults))
            << std::hex << "effects " << c.effects << ", defaults " << c.defaults;
    }
}

TEST(MainWindowActions, Codes) {
    // The high word holds the click action and the low word the double-click action, so 0x00050001
    // splits into 5 and 1.
    EXPECT_EQ(5u, LeftClickAction(0x00050001));
    EXPECT_EQ(1u, DoubleClickAction(0x00050001));
    EXPECT_EQ(0u, LeftClickAction(0));
    EXPECT_EQ(0u, DoubleClickAction(0));
    // Codes 6, 15 and 16 map to code + 20596, for example 6 to 20602; 17 is past the end and gives
    // 0, no command.
    const struct {
        uint32_t code, command;
    } cases[] = {{0, 0},      {1, 20303},  {2, 20304},  {3, 20351}, {4, 20320},      {5, 20403},
                 {6, 20602},  {15, 20611}, {16, 20612}, {17, 0},    {0xFFFF, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.command, MainActionCommand(c.code)) << "code " << c.code;
}

TEST(MainWindowStatusLine, Text) {
    const struct {
        const char* what;
        // In these rows the third value, when false, adds the star to a file name, and the fourth
        // says whether width and height may be shown.
        StatusLineFacts facts;
        const wchar_t* expected;
    } cases[] = {
        {"no image", {false, L"", false, false, 0, 0}, L""},
        {"no image, a stale path", {false, L"C:\\shots\\pic.png", true, false, 0, 0}, L""},
        {"opened", {true, L"C:\\shots\\pic.png", true, true, 640, 480}, L"pic.png (640 x 480)"},
        {"an effect changed", {true, L"C:\\shots\\pic.png", false, true, 660, 500}, L"pic.png* (660 x 500)"},
        {"captured, never saved", {true, L"", false, true, 1600, 1200}, L"1600 x 1200"},
        {"size unknown", {true, L"C:\\shots\\pic.png", false, false, 0, 0}, L"pic.png*"},
        {"forward slashes", {true, L"C:/shots/pic.png", true, true, 1, 2}, L"pic.png (1 x 2)"},
        {"drive only", {true, L"C:pic.png", true, false, 0, 0}, L"pic.png"},
        {"a folder path has no name and no star", {true, L"C:\\shots\\", false, true, 3, 4}, L"3 x 4"},
        {"no folder", {true, L"pic.png", true, false, 0, 0}, L"pic.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring text = StatusLineText(c.facts);
        EXPECT_EQ(std::wstring(c.expected), text) << "got \"" << Narrow(text) << "\"";
    }
}

}  // namespace
