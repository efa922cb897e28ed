// Link label sizes and clicks, capture-mode menu item sizes and the derived font heights.
#include "controls/control_metrics.h"

#include <gtest/gtest.h>

namespace {

// The cases pin two rules. Of the flags tried here only Focusable changes the size, by two pixels
// in each direction: 57 x 13 becomes 59 x 15, and an empty text of 0 x 13 still gets 2 x 15. The
// alignment case leaves out SizeToText and still expects the plain text size.
TEST(LinkLabel, SizeFollowsTheTextWithRoomForTheFocusRectangle) {
    const struct {
        const char* name;
        ControlSize text;
        uint32_t flags;
        ControlSize expected;
    } cases[] = {
        {"size to text", {57, 13}, LinkLabelFlag::SizeToText, {57, 13}},
        {"focusable", {57, 13}, LinkLabelFlag::SizeToText | LinkLabelFlag::Focusable, {59, 15}},
        {"alignment does not matter", {10, 8}, LinkLabelFlag::RightAligned | LinkLabelFlag::BottomAligned, {10, 8}},
        {"empty text, focusable", {0, 13}, LinkLabelFlag::Focusable, {2, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ControlSize size = LinkLabelSize(c.text, c.flags);
        EXPECT_EQ(c.expected, size) << size.width << " x " << size.height;
    }
}

TEST(LinkLabel, AClickMustStartAndEndOnTheLabel) {
    struct Step {
        enum { Down, UpInside, UpOutside, CaptureLost } action;
        // Read only for UpInside and UpOutside. For Down and CaptureLost the value is ignored, so
        // it stays false in the tables.
        bool click;  // for the ups
    };
    const struct {
        const char* name;
        std::initializer_list<Step> steps;
    } cases[] = {
        {"down and up on the label", {{Step::Down, false}, {Step::UpInside, true}}},
        {"down on the label, up outside", {{Step::Down, false}, {Step::UpOutside, false}}},
        {"up without a down", {{Step::UpInside, false}}},
        {"a second up after a click", {{Step::Down, false}, {Step::UpInside, true}, {Step::UpInside, false}}},
        {"capture lost in between", {{Step::Down, false}, {Step::CaptureLost, false}, {Step::UpInside, false}}},
        {"out, then a fresh click", {{Step::Down, false}, {Step::UpOutside, false}, {Step::Down, false},
                                    {Step::UpInside, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case, so a press left over from one script cannot turn the next
        // one's first release into a click.
        LinkPress press;
        int index = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE("step " + std::to_string(index++));
            switch (step.action) {
            case Step::Down: press.ButtonDown(); EXPECT_TRUE(press.pressed()); break;
            case Step::UpInside: EXPECT_EQ(step.click, press.ButtonUp(true)); break;
            case Step::UpOutside: EXPECT_EQ(step.click, press.ButtonUp(false)); break;
            case Step::CaptureLost: press.Cancel(); break;
            }
        }
        // Whichever way a script ends, by a click, a release outside or a lost capture, no press
        // may stay pending, or the next release over the label would count as a click.
        EXPECT_FALSE(press.pressed());
    }
}

// The width is the larger of text + 27 and minimum - menu button width: with 80, 90 and 19 that is
// max(107, 71) = 107, with 40, 120 and 19 it is max(67, 101) = 101. The height is the larger of
// the text height and 16, plus 6, so texts of 13 and 16 both give 22 and a text of 17 gives 23.
TEST(ModeMenu, ItemSize) {
    const struct {
        const char* name;
        ControlSize text;
        int minimumWidth;
        int menuButtonWidth;
        ControlSize expected;
    } cases[] = {
        {"text wider than the minimum", {80, 13}, 90, 19, {107, 22}},
        {"minimum wins", {40, 13}, 120, 19, {101, 22}},
        {"no minimum", {40, 13}, 0, 19, {67, 22}},
        {"text as tall as the icon", {40, 16}, 0, 19, {67, 22}},
        {"taller text", {40, 17}, 0, 19, {67, 23}},
        {"large font", {120, 30}, 100, 19, {147, 36}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ControlSize size = ModeMenuItemSize(c.text, c.minimumWidth, c.menuButtonWidth);
        EXPECT_EQ(c.expected, size) << size.width << " x " << size.height;
    }
}

// In a LOGFONT a negative height is a character height and a positive one a cell height, so the
// sign has to survive. The pixels move the value away from zero: -11 and 6 give -17, 13 and 6 give
// 19.
TEST(DerivedFonts, EnlargingKeepsTheSignOfTheHeight) {
    const struct {
        int height;
        int pixels;
        int expected;
    } cases[] = {{-11, 6, -17}, {-11, 1, -12}, {13, 6, 19}, {13, 1, 14}, {-1, 1, -2}, {1, 6, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, EnlargedFontHeight(c.height, c.pixels)) << c.height << " + " << c.pixels;
    }
}

}  // namespace
