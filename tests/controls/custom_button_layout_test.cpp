// The owner-drawn buttons' arithmetic: dial angles, the look for each state, where text,
// icon and arrow go, and the cutting of long texts.
#include "controls/custom_button_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Turns each wide character into one char, so that a failed comparison prints readable text. That
// loses nothing here because the texts in these tests are plain ASCII.
std::string Narrow(std::wstring_view text) { return std::string(text.begin(), text.end()); }

// Every character the same width: the arithmetic is easy to follow by hand.
int MonospaceWidth(std::wstring_view text) { return 6 * static_cast<int>(text.size()); }

// Narrow letters and wide dots, so that "..." is wider than the three letters it replaces.
int WideDotsWidth(std::wstring_view text) {
    int width = 0;
    // Three letters "i" take 6 pixels and "..." takes 15, so replacing the last three letters that
    // fit can make a text too wide again. A cutter that only swaps the last three characters for
    // dots fails with this measure.
    for (wchar_t c : text) width += c == L'i' ? 2 : c == L'.' ? 5 : 6;
    return width;
}

// Angles grow counter-clockwise from the right, while y grows downwards. The expected values drop
// the fraction of the angle to the horizontal axis before the half-turn is added: (0, 21) lies
// 2.86 degrees below the left, giving 180 + 2 = 182, and (19, 18) lies 63.43 degrees above it,
// giving 180 - 63 = 117. A pointer on the centre has no direction and gives 0.
TEST(DialAngle, FromPointerRelativeToTheCentre) {
    struct Case {
        const char* name;
        ControlPoint pointer;
        int expected;
    };
    const ControlPoint centre = {20, 20};
    const Case cases[] = {
        {"straight right", {39, 20}, 0},
        {"far along the horizontal line to the right", {5000, 20}, 0},
        {"straight up", {20, 0}, 90},
        {"straight left", {0, 20}, 180},
        {"straight down", {20, 39}, 270},
        {"up and right", {30, 10}, 45},
        {"up and left", {10, 10}, 135},
        {"down and left", {10, 30}, 225},
        {"down and right", {30, 30}, 315},
        {"just above the right", {39, 19}, 3},
        {"just below the right", {39, 21}, 357},
        {"a hair below the far right", {1000, 21}, 0},
        {"steep up and right", {21, 18}, 63},
        {"steep up and left", {19, 18}, 117},
        {"just below the left", {0, 21}, 182},
        {"outside the dial, up and left", {-80, -80}, 135},
        {"the centre itself", {20, 20}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, DialAngleFromPointer(centre, c.pointer));
    }
}

// Angles of 360 and more wrap, so 725 gives 725 - 720 = 5, but negative ones do not: -1 gives 0
// and not 359. The result stays within 0 to 359.
TEST(DialAngle, StoredAnglesAreNormalised) {
    const struct {
        int angle;
        int expected;
    } cases[] = {{-1, 0}, {-720, 0}, {0, 0}, {1, 1}, {359, 359}, {360, 0}, {361, 1}, {725, 5}, {3599, 359}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, NormalizeDialAngle(c.angle)) << "angle " << c.angle;
    }
}

// The longer side gives up the difference in equal halves, rounded down. A rectangle of 60 x 40 at
// x 10 becomes 40 x 40 at 10 + 20 / 2 = 20; one 61 high loses 21 / 2 = 10 at the top and 11 at the
// bottom. With no width the square is empty but still centred, at y 5 + 4 / 2 = 7.
TEST(DialAngle, SquareIsTheSmallerSideCentred) {
    const struct {
        ControlRect rect;
        ControlRect expected;
    } cases[] = {
        {{10, 10, 70, 50}, {20, 10, 60, 50}},
        {{0, 0, 40, 61}, {0, 10, 40, 50}},
        {{5, 5, 37, 37}, {5, 5, 37, 37}},
        {{5, 5, 5, 9}, {5, 7, 5, 7}},
    };
    for (const auto& c : cases) {
        const ControlRect square = SquareDialRect(c.rect);
        EXPECT_EQ(c.expected, square) << "from " << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                      << c.rect.bottom << " got " << square.left << "," << square.top << ","
                                      << square.right << "," << square.bottom;
    }
}

// --- Looks ---------------------------------------------------------------------------------

const char* StateName(StyledState state) {
    // The looks are compared by name so that a failure prints a word instead of a number. A value
    // outside the enumeration falls through to "?", which matches none of the expected names.
    switch (state) {
    case StyledState::Normal: return "normal";
    case StyledState::Hot: return "hot";
    case StyledState::Pressed: return "pressed";
    case StyledState::Disabled: return "disabled";
    case StyledState::Defaulted: return "defaulted";
    }
    return "?";
}

const char* FrameName(ClassicFrame frame) {
    switch (frame) {
    case ClassicFrame::None: return "none";
    case ClassicFrame::SunkenEdge: return "sunken edge";
    case ClassicFrame::RaisedEdge: return "raised edge";
    case ClassicFrame::ShadowFrame: return "shadow frame";
    case ClassicFrame::PushFrame: return "push frame";
    case ClassicFrame::PushFrameHot: return "hot push frame";
    }
    return "?";
}

TEST(IconButtonLook, StateFromFlagsAndItemState) {
    using namespace ButtonLayoutFlag;
    // These constants are filled by position, in the order disabled, selected, focused, focus
    // rectangle hidden. A change in the order of the fields would still compile, as they are all
    // flags, but the cases would then test other states.
    constexpr ButtonItemState rest{};
    constexpr ButtonItemState disabled{true, false, false, false};
    constexpr ButtonItemState selected{false, true, false, false};
    constexpr ButtonItemState focused{false, false, true, false};
    constexpr ButtonItemState focusHidden{false, false, true, true};
    struct Case {
        const char* name;
        uint32_t flags;
        ButtonItemState item;
        StyledState styled;
        ClassicFrame classic;
        bool blackFocusFrame;  // classic look
        int classicOffset;
        int styledFocusInset;
        int classicFocusInset;
    };
    // The order of precedence shows in the mixed cases. Pressed or open wins over disabled, so an
    // open drop-down looks pressed even while disabled; disabled wins over hot in the styled
    // state, but the classic frame stays the hot one. Focus gives a push button the default state
    // only when nothing stronger applies. Hiding focus rectangles clears the insets and leaves the
    // black frame.
    const Case cases[] = {
        {"push, at rest", 0, rest, StyledState::Normal, ClassicFrame::PushFrame, false, 0, 0, 0},
        {"push, hot", Hot, rest, StyledState::Hot, ClassicFrame::PushFrameHot, false, 0, 0, 0},
        {"push, held down", Hot, selected, StyledState::Pressed, ClassicFrame::ShadowFrame, false, 1, 0, 0},
        {"push, drawn pressed", Pressed, rest, StyledState::Pressed, ClassicFrame::ShadowFrame, false, 1, 0, 0},
        {"push, focused", 0, focused, StyledState::Defaulted, ClassicFrame::PushFrame, true, 0, 3, 4},
        {"push, focused, rectangles hidden", 0, focusHidden, StyledState::Defaulted, ClassicFrame::PushFrame, true, 0, 0,
         0},
        {"push, disabled", 0, disabled, StyledState::Disabled, ClassicFrame::PushFrame, false, 0, 0, 0},
        {"push, disabled and hot", Hot, disabled, StyledState::Disabled, ClassicFrame::PushFrameHot, false, 0, 0, 0},
        {"push drop-down, open while disabled", DropDown | DropDownOpen, disabled, StyledState::Pressed,
         ClassicFrame::ShadowFrame, false, 1, 0, 0},
        {"push drop-down, open and focused", DropDown | DropDownOpen | Pressed, focused, StyledState::Pressed,
         ClassicFrame::ShadowFrame, true, 1, 3, 4},
        {"tool bar, at rest", ToolbarLook, rest, StyledState::Normal, ClassicFrame::None, false, 0, 0, 0},
        {"tool bar, hot", ToolbarLook | Hot, rest, StyledState::Hot, ClassicFrame::RaisedEdge, false, 0, 0, 0},
        {"tool bar, held down", ToolbarLook | Hot, selected, StyledState::Pressed, ClassicFrame::SunkenEdge, false, 1, 0,
         0},
        {"tool bar, open", ToolbarLook | DropDown | DropDownOpen, rest, StyledState::Pressed, ClassicFrame::SunkenEdge,
         false, 1, 0, 0},
        {"tool bar, focused: no default state, no focus rectangle", ToolbarLook, focused, StyledState::Normal,
         ClassicFrame::None, false, 0, 0, 0},
        {"tool bar, disabled", ToolbarLook, disabled, StyledState::Disabled, ClassicFrame::None, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is worked out twice from the same flags and item state, and only the last
        // argument differs. The fields that belong to one look are then checked on that result:
        // the frame, the black focus frame and the content offset on the classic one, the state on
        // the styled one.
        const IconButtonLook styled = ChooseIconButtonLook(c.flags, c.item, true);
        const IconButtonLook classic = ChooseIconButtonLook(c.flags, c.item, false);
        EXPECT_EQ((c.flags & ToolbarLook) != 0, styled.toolbarPart);
        EXPECT_STREQ(StateName(c.styled), StateName(styled.styledState));
        EXPECT_STREQ(FrameName(c.classic), FrameName(classic.classicFrame));
        EXPECT_EQ(c.blackFocusFrame, classic.blackFocusFrame);
        EXPECT_FALSE(styled.blackFocusFrame);
        EXPECT_EQ(c.classicOffset, classic.contentOffset);
        EXPECT_EQ(0, styled.contentOffset) << "the style draws the pressed look itself";
        EXPECT_EQ(c.styledFocusInset, styled.focusInset);
        EXPECT_EQ(c.classicFocusInset, classic.focusInset);
    }
}

// With the last argument left out, a focused push button gets insets of 3 and 4, as in the table
// above. Passing false for it has to bring both down to 0 although the item has the focus and its
// rectangles are not hidden.
TEST(IconButtonLook, ColourPickerHasNoFocusRectangleOfThePushLook) {
    const ButtonItemState focused{false, false, true, false};
    EXPECT_EQ(0, ChooseIconButtonLook(0x2010, focused, true, false).focusInset);
    EXPECT_EQ(0, ChooseIconButtonLook(0x2010, focused, false, false).focusInset);
}

// --- Arrow and icon ------------------------------------------------------------------------

TEST(DropDownArrow, AreaAndTriangle) {
    struct Case {
        const char* name;
        uint32_t flags;
        ControlRect button;
        int offset;
        bool hasArrow;
        ControlRect area;
        ArrowTriangle triangle;
    };
    // The area is the rightmost 18 pixels, 120 - 18 = 102, and its left edge stops at the
    // button's: a button 10 wide is all area. The triangle sits around the middle of the area,
    // three pixels to each side, with its base one pixel above the middle and its tip two below:
    // the middle (111, 15) gives (108, 14), (114, 14) and (111, 17). The offset moves the three
    // corners right and down together.
    const Case cases[] = {
        {"mode selector", 0x4710, {0, 0, 120, 30}, 0, true, {102, 0, 120, 30}, {{{108, 14}, {114, 14}, {111, 17}}}},
        {"mode selector, pressed classic", 0x4710, {0, 0, 120, 30}, 1, true, {102, 0, 120, 30},
         {{{109, 15}, {115, 15}, {112, 18}}}},
        {"depth button, moved", 0x5710, {40, 10, 120, 24}, 0, true, {102, 10, 120, 24},
         {{{108, 16}, {114, 16}, {111, 19}}}},
        {"text-only, arrow is the whole button", 0x3600, {0, 0, 21, 21}, 0, true, {0, 0, 21, 21},
         {{{7, 9}, {13, 9}, {10, 12}}}},
        {"whole-button bit without no-icon", 0x2600, {0, 0, 60, 20}, 0, true, {42, 0, 60, 20},
         {{{48, 9}, {54, 9}, {51, 12}}}},
        {"drop-down without arrow", 0x0200, {0, 0, 60, 20}, 0, false, {42, 0, 60, 20}, {{{48, 9}, {54, 9}, {51, 12}}}},
        {"arrow bit on a plain button", 0x0400, {0, 0, 60, 20}, 0, false, {42, 0, 60, 20},
         {{{48, 9}, {54, 9}, {51, 12}}}},
        {"narrower than the area", 0x0600, {0, 0, 10, 20}, 0, true, {0, 0, 10, 20}, {{{2, 9}, {8, 9}, {5, 12}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.hasArrow, HasDropDownArrow(c.flags));
        // The area is computed whether or not an arrow is shown, so the cases without one have an
        // area and a triangle to check too. Callers have to ask HasDropDownArrow separately.
        const ControlRect area = ArrowArea(c.button, c.flags);
        EXPECT_EQ(c.area, area) << area.left << "," << area.top << "," << area.right << "," << area.bottom;
        const ArrowTriangle triangle = ArrowTriangleIn(area, c.offset);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.triangle.corners[i], triangle.corners[i])
                << "corner " << i << ": " << triangle.corners[i].x << "," << triangle.corners[i].y;
        }
    }
}

// Beside a text the icon starts one base width, here 6, from the left edge; alone it is centred,
// (100 - 24) / 2 = 38. Vertically it sits one pixel below the centre in either case: a 16-pixel
// icon in a height of 31 starts at (31 - 16) / 2 + 1 = 8.
TEST(IconOrigin, AfterTheBaseWidthWithTextElseCentred) {
    const struct {
        const char* name;
        ControlRect button;
        int size;
        bool hasText;
        ControlPoint expected;
    } cases[] = {
        {"with text", {0, 0, 100, 24}, 24, true, {6, 1}},
        {"without text", {0, 0, 100, 24}, 24, false, {38, 1}},
        {"picker", {10, 20, 40, 50}, 16, false, {17, 28}},
        {"odd height", {0, 0, 30, 31}, 16, true, {6, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ControlPoint origin = IconOrigin(c.button, c.size, c.hasText, 6);
        EXPECT_EQ(c.expected, origin) << origin.x << "," << origin.y;
    }
}

// --- Text ----------------------------------------------------------------------------------

TEST(ButtonText, PositionAndCutting) {
    struct Case {
        const char* name;
        ControlRect button;
        uint32_t flags;
        const wchar_t* text;
        int (*measure)(std::wstring_view);
        bool draw;
        const wchar_t* shown;
        int x;
        int width;
    };
    // A text that fits keeps its own width, and the spare room decides how far it moves right:
    // nine characters take 54 of 58, so x = 30 + 4 / 4 + 6 = 37. A cut text takes the whole room
    // as its width, so "123456..." reports 58 although it measures 54, and x is 30 + 0 + 6 = 36.
    const Case cases[] = {
        // text left 30, room 100 - 30 - 12 = 58, x = 30 + (58 - 24) / 4 + 6
        {"push button with a 24-pixel icon", {0, 0, 100, 24}, 0x18, L"Save", MonospaceWidth, true, L"Save", 44, 24},
        // text left 22, room 120 - 22 - 30 = 68, x = max(28, 60 - 18)
        {"mode selector", {0, 0, 120, 30}, 0x4710, L"Window", MonospaceWidth, true, L"Window", 42, 36},
        // 19 characters (114) do not fit 68: 11 fit, the last three become dots
        {"mode selector, long text", {0, 0, 120, 30}, 0x4710, L"Full Screen Capture", MonospaceWidth, true,
         L"Full Scr...", 28, 68},
        // no icon: text left 0, room 80 - 30 = 50, x = (50 - 36) / 2 + 6
        {"depth button", {0, 0, 80, 14}, 0x5710, L"24-bit", MonospaceWidth, true, L"24-bit", 13, 36},
        {"depth button, moved", {100, 0, 180, 14}, 0x5710, L"24-bit", MonospaceWidth, true, L"24-bit", 113, 36},
        // no icon, not centred: x = 0 + (88 - 24) / 4 + 6
        {"text only, left", {0, 0, 100, 20}, 0x1000, L"Text", MonospaceWidth, true, L"Text", 22, 24},
        {"no room left of the arrow", {0, 0, 40, 20}, 0x4710, L"Window", MonospaceWidth, false, L"", 0, 0},
        {"one pixel of room is too little for a letter", {0, 0, 53, 20}, 0x4710, L"W", MonospaceWidth, false, L"", 0, 0},
        {"no text", {0, 0, 120, 30}, 0x4710, L"", MonospaceWidth, false, L"", 0, 0},
        {"text that just fits", {0, 0, 100, 24}, 0x18, L"123456789", MonospaceWidth, true, L"123456789", 37, 54},
        {"one character too many", {0, 0, 100, 24}, 0x18, L"1234567890", MonospaceWidth, true, L"123456...", 36, 58},
        // 29 narrow letters fit 58; 26 of them and wide dots do not: 21 do (42 + 15)
        {"dots wider than the letters they replace", {0, 0, 100, 24}, 0x18, L"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii",
         WideDotsWidth, true, L"iiiiiiiiiiiiiiiiiiiii...", 36, 58},
        // room 1: not even one dot fits
        {"room for nothing", {0, 0, 13, 24}, 0x1000, L"Text", MonospaceWidth, false, L"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ButtonTextLayout layout = LayoutButtonText(c.text, c.button, c.flags, 6, c.measure);
        EXPECT_EQ(c.draw, layout.draw);
        // With nothing to draw the other fields carry no meaning, so the text, x and width in such
        // cases are only placeholders and are not compared.
        if (!layout.draw) continue;
        EXPECT_EQ(Narrow(c.shown), Narrow(layout.text));
        EXPECT_EQ(c.x, layout.x);
        EXPECT_EQ(c.width, layout.width);
    }
}

// For every width from too narrow to generous and texts of every length, with and without
// an icon, centred or not: a shown text is the whole text or a cut one ending in "...", it
// fits its box, and its box stays inside the button and left of the arrow area (also for
// small dialog fonts, whose base width leaves a small icon little room).
TEST(ButtonText, NeverReachesIntoTheArrowArea) {
    // The loops try 2 measures, 3 base widths, 8 flag sets, 251 button widths and 12 text lengths,
    // 144,576 layouts together. Only rules that hold for every drawn text are checked here; exact
    // positions are left to the table above.
    const uint32_t flagSets[] = {0x4710, 0x5710, 0x0610, 0x1600, 0x4618, 0x0718, 0x4600, 0x4604};
    const std::wstring longText = L"Capture the foreground window with its shadow";
    for (int (*measure)(std::wstring_view) : {MonospaceWidth, WideDotsWidth}) {
        for (const int baseWidth : {3, 6, 9}) {
            for (const uint32_t flags : flagSets) {
                for (int width = 10; width <= 260; ++width) {
                    for (size_t length = 1; length <= longText.size(); length += 4) {
                        const std::wstring text = longText.substr(0, length);
                        // The button does not start at the origin, so a layout that forgets to add
                        // the left edge would break the lower bound checked below.
                        const ControlRect button = {7, 3, 7 + width, 27};
                        const ButtonTextLayout layout = LayoutButtonText(text, button, flags, baseWidth, measure);
                        if (!layout.draw) continue;
                        SCOPED_TRACE("flags " + std::to_string(flags) + ", base width " + std::to_string(baseWidth) +
                                     ", width " + std::to_string(width) + ", text \"" + Narrow(text) +
                                     "\" shown as \"" + Narrow(layout.text) + "\"");
                        const bool whole = layout.text == text;
                        // The last alternative covers very narrow rooms, where only one or two
                        // dots may fit and the text cannot end in three of them.
                        EXPECT_TRUE(whole || (layout.text.size() >= 3 && layout.text.ends_with(L"...")) ||
                                    layout.text.find_first_not_of(L'.') == std::wstring::npos);
                        // Not an equality, because a cut text reports the whole room as its width
                        // and may measure less than that.
                        EXPECT_LE(measure(layout.text), layout.width);
                        EXPECT_GE(layout.x, button.left);
                        EXPECT_LE(layout.x + layout.width, ArrowArea(button, flags).left);
                    }
                }
            }
        }
    }
}

}  // namespace
