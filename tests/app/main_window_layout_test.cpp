/*
 * Checks the arithmetic that places the main window and its controls, using plain numbers and no
 * real window. InputFor turns an outer window size and a pane width into layout input,
 * LayoutMainWindow computes the rectangles, and ExpectLayout compares them with rows worked out by
 * hand. Separate tests cover the steps beneath that: converting template and layout units to
 * pixels, rounding, and limiting the pane as the splitter is dragged. The last tests cover which
 * stored window size and position are accepted and what replaces them. Most layout expectations
 * depend on the shared font units, frame and rebar height, so those constants and the tables must
 * change together.
 */
#include "app/main_window_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "resources/main_window_ids.h"

namespace {

std::string Describe(const LayoutRect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

// Adds both rectangles in readable form to a failure. The preprocessor splits arguments at commas
// that are not inside parentheses, so a rectangle written in braces must be wrapped, as in
// EXPECT_RECT((LayoutRect{9, 24, 455, 364}), layout.preview).
#define EXPECT_RECT(expected, actual) \
    EXPECT_EQ(expected, actual) << "expected " << Describe(expected) << ", got " << Describe(actual)

// The table's font: base units 7 x 15. Every distance below was converted by hand from these:
//   layout x units (7/6 px): 4 -> 5, 6 -> 7, 8 -> 9, 9 -> 10.5 -> 11, 10 -> 12, 16 -> 19
//   layout y units (15/8 px): 2 -> 4, 3 -> 6, 4 -> 7.5 -> 8, 5 -> 9, 6 -> 11, 8 -> 15
//   template sizes (x 7/4, y 15/8): preview left 5 -> 9, preview top 7 -> 13, New Snapshot
//   height 24 -> 45, mode button 15 -> 28, check box 10 -> 19, Save 60 x 20 -> 105 x 38,
//   Close 50 x 14 -> 88 x 26, status 8 -> 15, splitter 2 -> 4, arrow 16 x 14 -> 28 x 26,
//   size grip 11 x 11 -> 19 x 21.
constexpr DialogBaseUnits kBase{7, 15};
// The y of 39 in every row of kLayoutCases is this height plus 11, so changing it moves the
// preview, the buttons and the check boxes of the whole table.
constexpr int32_t kRebarHeight = 28;
// A sizing frame of 8 pixels and a caption of 22: the outer size minus the client size.
constexpr LayoutSize kFrame{16, 38};

// The same template is measured in two fonts, which catches a size that was fixed in pixels
// instead of scaled. Both client sizes fit a template of 372 x 226 units: 372 * 7 / 4 = 651 and
// 372 * 6 / 4 = 558, while 226 * 15 / 8 = 423.75 rounds to 424 and 226 * 13 / 8 = 367.25 to 367.
TEST(MainTemplate, SizesInPixels) {
    struct Case {
        DialogBaseUnits base;
        MainTemplateMetrics expected;
        LayoutSize client;
    };
    const Case cases[] = {
        {{7, 15}, {9, 13, 45, 28, 19, {105, 38}, {88, 26}, 15, 4, {28, 26}, {19, 21}}, {651, 424}},
        // 6 x 13 is the shell font at 96 dots per inch: 7.5 -> 8, 32.5 -> 33, 16.5 -> 17.
        {{6, 13}, {8, 11, 39, 24, 16, {90, 33}, {75, 23}, 13, 3, {24, 23}, {17, 18}}, {558, 367}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.base.width) + " x " + std::to_string(c.base.height));
        const MainTemplateMetrics m = MainTemplateInPixels(c.base);
        EXPECT_EQ(c.expected.previewLeft, m.previewLeft);
        EXPECT_EQ(c.expected.previewTop, m.previewTop);
        EXPECT_EQ(c.expected.newSnapshotHeight, m.newSnapshotHeight);
        EXPECT_EQ(c.expected.modeButtonHeight, m.modeButtonHeight);
        EXPECT_EQ(c.expected.effectBoxHeight, m.effectBoxHeight);
        EXPECT_EQ(c.expected.save, m.save);
        EXPECT_EQ(c.expected.close, m.close);
        EXPECT_EQ(c.expected.statusHeight, m.statusHeight);
        EXPECT_EQ(c.expected.splitterWidth, m.splitterWidth);
        EXPECT_EQ(c.expected.previewArrow, m.previewArrow);
        EXPECT_EQ(c.expected.sizeGrip, m.sizeGrip);
        EXPECT_EQ(c.client, MainTemplateClientSize(c.base));
    }
}

// Halves go away from zero for every combination of signs, so 10.5 gives 11 and -10.5 gives -11.
// The edge cases differ from the Win32 MulDiv, which returns -1 for a zero denominator or an
// overflow: here a zero denominator gives 0, and a result too large for 32 bits stops at the
// nearest limit.
TEST(MainLayoutUnits, RoundHalfAwayFromZeroLikeMulDiv) {
    struct Case {
        int64_t value, numerator, denominator;
        int32_t expected;
    };
    // INT32_MAX * 4 does not fit in 32 bits, so the product has to be formed in a wider type
    // before the result is limited.
    const Case cases[] = {
        {9, 7, 6, 11},     // 10.5
        {4, 15, 8, 8},     // 7.5
        {8, 7, 6, 9},      // 9.33
        {10, 7, 6, 12},    // 11.67
        {-21, 1, 2, -11},  // -10.5
        {21, -1, 2, -11},
        {21, 1, -2, -11},
        {-21, -1, 2, 11},
        {5, 3, 0, 0},      // no denominator
        {INT32_MAX, 4, 1, INT32_MAX},
        {INT32_MIN, 4, 1, INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, MulDivRounded(c.value, c.numerator, c.denominator))
            << c.value << " * " << c.numerator << " / " << c.denominator;
    }
    // The two horizontal conversions divide differently: layout units by 6, template units by 4.
    // Thus 9 units at base width 7 are 10.5 -> 11 pixels in one and 15.75 -> 16 in the other, and
    // mixing them up shifts controls. Vertically both divide by 8 and agree: 4 * 15 / 8 = 7.5 ->
    // 8.
    EXPECT_EQ(11, LayoutUnitsX(9, kBase));
    EXPECT_EQ(16, DialogUnitsToPixelsX(9, kBase));  // 15.75: the template's quarter unit
    EXPECT_EQ(8, LayoutUnitsY(4, kBase));
    EXPECT_EQ(8, DialogUnitsToPixelsY(4, kBase));
    // At base width 6 a layout unit is exactly one pixel, 128 * 6 / 6, so the default pane needs
    // no rounding.
    EXPECT_EQ(128, LayoutUnitsX(128, {6, 13}));  // the default pane width
}

// The six check boxes share a left edge and a width, so a row stores these once and only the tops
// separately. The height is not stored; ExpectLayout supplies it.
struct BoxColumn {
    int32_t x;
    int32_t width;
    int32_t tops[6];
};

// The window is the outer size, frame included, whereas the rectangles are in client coordinates.
// A 640 x 480 window therefore has its size grip at x = 640 - 16 - 19 = 605.
struct LayoutCase {
    LayoutSize window;
    int32_t paneWidth;
    LayoutRect sizeGrip, save, close, newSnapshot, modeButton;
    BoxColumn boxes;
    LayoutRect preview, previewArrow, status, splitter;
};

// Clients 464 x 302, 624 x 442 and 792 x 586. Worked out from the rules:
//   size grip (W - 19, H - 21); Save (9, H - 4y - 38) = (9, H - 46), right edge 114;
//   preview bottom = Save top - 8 = H - 54; preview top = rebar 28 + 11 = 39;
//   Close (W - 11 - 88, H - 9 - 26); New Snapshot x = W - P + 19 - 9 = W - P + 10, width P - 19;
//   mode button y = 39 + 45 + 4 = 88, bottom 116; check boxes x = W - P + 17, right W - 12,
//   block 6 * 19 + 5 * 6 = 144, room = H - 54 - 116; H 302: room 132 < 144 -> top 116;
//   H 442: (272 - 144) * 5 / 11 = 58 -> 174; H 586: (416 - 144) * 5 / 11 = 123 -> 239; pitch 25;
//   arrow x = W - P - 14 - 3; status bottom H - 15, left max(P, 114 + 5), right W - P - 5.
const LayoutCase kLayoutCases[] = {
    {{480, 340}, 100, {445, 281, 19, 21}, {9, 256, 105, 38}, {365, 267, 88, 26}, {374, 39, 81, 45},
     {374, 88, 81, 28}, {381, 71, {116, 141, 166, 191, 216, 241}}, {9, 39, 355, 209}, {347, 248, 28, 26},
     {119, 272, 240, 15}, {364, 39, 4, 209}},
    {{480, 340}, 160, {445, 281, 19, 21}, {9, 256, 105, 38}, {365, 267, 88, 26}, {314, 39, 141, 45},
     {314, 88, 141, 28}, {321, 131, {116, 141, 166, 191, 216, 241}}, {9, 39, 295, 209}, {287, 248, 28, 26},
     {160, 272, 139, 15}, {304, 39, 4, 209}},
    // The status line has no room left: it gets no width rather than a negative one.
    {{480, 340}, 232, {445, 281, 19, 21}, {9, 256, 105, 38}, {365, 267, 88, 26}, {242, 39, 213, 45},
     {242, 88, 213, 28}, {249, 203, {116, 141, 166, 191, 216, 241}}, {9, 39, 223, 209}, {215, 248, 28, 26},
     {232, 272, 0, 15}, {232, 39, 4, 209}},
    {{640, 480}, 100, {605, 421, 19, 21}, {9, 396, 105, 38}, {525, 407, 88, 26}, {534, 39, 81, 45},
     {534, 88, 81, 28}, {541, 71, {174, 199, 224, 249, 274, 299}}, {9, 39, 515, 349}, {507, 388, 28, 26},
     {119, 412, 400, 15}, {524, 39, 4, 349}},
    {{640, 480}, 160, {605, 421, 19, 21}, {9, 396, 105, 38}, {525, 407, 88, 26}, {474, 39, 141, 45},
     {474, 88, 141, 28}, {481, 131, {174, 199, 224, 249, 274, 299}}, {9, 39, 455, 349}, {447, 388, 28, 26},
     {160, 412, 299, 15}, {464, 39, 4, 349}},
    {{640, 480}, 232, {605, 421, 19, 21}, {9, 396, 105, 38}, {525, 407, 88, 26}, {402, 39, 213, 45},
     {402, 88, 213, 28}, {409, 203, {174, 199, 224, 249, 274, 299}}, {9, 39, 383, 349}, {375, 388, 28, 26},
     {232, 412, 155, 15}, {392, 39, 4, 349}},
    {{808, 624}, 100, {773, 565, 19, 21}, {9, 540, 105, 38}, {693, 551, 88, 26}, {702, 39, 81, 45},
     {702, 88, 81, 28}, {709, 71, {239, 264, 289, 314, 339, 364}}, {9, 39, 683, 493}, {675, 532, 28, 26},
     {119, 556, 568, 15}, {692, 39, 4, 493}},
    {{808, 624}, 160, {773, 565, 19, 21}, {9, 540, 105, 38}, {693, 551, 88, 26}, {642, 39, 141, 45},
     {642, 88, 141, 28}, {649, 131, {239, 264, 289, 314, 339, 364}}, {9, 39, 623, 493}, {615, 532, 28, 26},
     {160, 556, 467, 15}, {632, 39, 4, 493}},
    {{808, 624}, 232, {773, 565, 19, 21}, {9, 540, 105, 38}, {693, 551, 88, 26}, {570, 39, 213, 45},
     {570, 88, 213, 28}, {577, 203, {239, 264, 289, 314, 339, 364}}, {9, 39, 551, 493}, {543, 532, 28, 26},
     {232, 556, 323, 15}, {560, 39, 4, 493}},
};

// Builds the input for a window with a rebar in the table's font. The metrics must come from the
// same base units as input.base, since the layout combines template sizes from one with distances
// converted through the other. The pane width is passed on unlimited, which lets a test hand over
// values outside the range.
MainLayoutInput InputFor(LayoutSize window, int32_t paneWidth) {
    MainLayoutInput input;
    // The table gives outer sizes but the layout works on the client area: 480 x 340 becomes 464 x
    // 302. A window smaller than the frame gives negative numbers here.
    input.client = {window.width - kFrame.width, window.height - kFrame.height};
    input.paneWidth = paneWidth;
    input.hasRebar = true;
    input.rebarHeight = kRebarHeight;
    input.base = kBase;
    input.metrics = MainTemplateInPixels(kBase);
    return input;
}

// Compares every rectangle with non-fatal checks, so one run shows all the controls that moved and
// not just the first.
void ExpectLayout(const LayoutCase& c, const MainLayout& layout) {
    EXPECT_RECT(c.sizeGrip, layout.sizeGrip);
    EXPECT_RECT(c.save, layout.save);
    EXPECT_RECT(c.close, layout.close);
    EXPECT_RECT(c.newSnapshot, layout.newSnapshot);
    EXPECT_RECT(c.modeButton, layout.modeButton);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("check box " + std::to_string(1010 + i));
        // The height of 19 is 10 template units at base height 15, 18.75 rounded up, so this
        // helper fits only layouts made with kBase.
        EXPECT_RECT((LayoutRect{c.boxes.x, c.boxes.tops[i], c.boxes.width, 19}), layout.effectBoxes[i]);
    }
    EXPECT_RECT(c.preview, layout.preview);
    EXPECT_RECT(c.previewArrow, layout.previewArrow);
    EXPECT_RECT(c.status, layout.status);
    EXPECT_RECT(c.splitter, layout.splitter);
}

// The pane widths 100 and 232 are the two limits and 160 lies between them. For 640 x 480 with
// pane 160, the client is 624 x 442: the preview ends at 624 - 160 = 464, where the splitter
// starts, and the status line runs from 160 to 464 - 5 = 459, a width of 299.
TEST(MainLayout, EveryControlForWindowSizesAndPaneWidths) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE("window " + std::to_string(c.window.width) + " x " + std::to_string(c.window.height) +
                     ", pane " + std::to_string(c.paneWidth));
        ExpectLayout(c, LayoutMainWindow(InputFor(c.window, c.paneWidth)));
    }
}

// Rows 3 and 5 are the 640 x 480 window with panes 100 and 232, so 40 and 5000 must give exactly
// those layouts. The rows are picked by index: inserting or reordering rows above them means
// changing these numbers.
TEST(MainLayout, PaneWidthOutsideItsLimitsIsLaidOutClamped) {
    ExpectLayout(kLayoutCases[3], LayoutMainWindow(InputFor({640, 480}, 40)));
    ExpectLayout(kLayoutCases[5], LayoutMainWindow(InputFor({640, 480}, 5000)));
}

// Without a rebar the top comes from the template. The bottom edge stays at 388, so the preview
// and the splitter grow to 388 - 24 = 364, and the pane's controls move up by the same 15 pixels.
TEST(MainLayout, WithoutRebarThePreviewStartsBelowItsTemplateTop) {
    MainLayoutInput input = InputFor({640, 480}, 160);
    input.hasRebar = false;
    input.rebarHeight = 28;  // ignored
    const MainLayout layout = LayoutMainWindow(input);
    // Template top 13 + 6 y units (11).
    EXPECT_RECT((LayoutRect{9, 24, 455, 364}), layout.preview);
    EXPECT_RECT((LayoutRect{474, 24, 141, 45}), layout.newSnapshot);
    EXPECT_RECT((LayoutRect{474, 73, 141, 28}), layout.modeButton);
    EXPECT_RECT((LayoutRect{464, 24, 4, 364}), layout.splitter);
    // Room 388 - 101 = 287, (287 - 144) * 5 / 11 = 65.
    EXPECT_EQ(166, layout.effectBoxes[0].y);
}

// Repeats the layout with other base units, so a distance that is right only for 7 x 15 shows up.
// Horizontally, for example, New Snapshot starts at 558 - 128 + 16 - 8 = 438 and is 128 - 16 = 112
// wide.
TEST(MainLayout, ShellFontAtDefaultPane) {
    // 6 x 13 base units, the template's own client size and the default pane of 128 pixels.
    MainLayoutInput input;
    input.client = {558, 367};
    input.paneWidth = 128;
    input.hasRebar = true;
    input.rebarHeight = 26;
    input.base = {6, 13};
    input.metrics = MainTemplateInPixels(input.base);
    const MainLayout layout = LayoutMainWindow(input);
    // y units: 2 -> 3, 3 -> 5, 4 -> 7, 5 -> 8, 6 -> 10, 8 -> 13; x units are pixels.
    EXPECT_RECT((LayoutRect{8, 327, 90, 33}), layout.save);
    EXPECT_RECT((LayoutRect{8, 36, 422, 284}), layout.preview);
    EXPECT_RECT((LayoutRect{474, 336, 75, 23}), layout.close);
    EXPECT_RECT((LayoutRect{438, 36, 112, 39}), layout.newSnapshot);
    EXPECT_RECT((LayoutRect{438, 78, 112, 24}), layout.modeButton);
    // Block 6 * 16 + 5 * 5 = 121, room 320 - 102 = 218, (218 - 121) * 5 / 11 = 44.
    EXPECT_RECT((LayoutRect{444, 146, 104, 16}), layout.effectBoxes[0]);
    // The pitch is the box height 16 plus a gap of 5, so the sixth box sits 5 * 21 = 105 below the
    // first, at 146 + 105 = 251.
    EXPECT_RECT((LayoutRect{444, 251, 104, 16}), layout.effectBoxes[5]);
    EXPECT_RECT((LayoutRect{415, 320, 24, 23}), layout.previewArrow);
    EXPECT_RECT((LayoutRect{128, 341, 298, 13}), layout.status);
    EXPECT_RECT((LayoutRect{430, 36, 3, 284}), layout.splitter);
    EXPECT_RECT((LayoutRect{541, 349, 17, 18}), layout.sizeGrip);
}

// Only widths and heights are checked; with no room at all, positions may still fall outside the
// client.
TEST(MainLayout, TinyClientGivesNoNegativeSizes) {
    MainLayoutInput input = InputFor({0, 0}, 232);
    // InputFor has subtracted the frame and left -16 x -38, so the client is set again to test a
    // size of exactly zero.
    input.client = {0, 0};
    const MainLayout layout = LayoutMainWindow(input);
    for (const ControlPlacement& placement : MainLayoutPlacements(layout)) {
        SCOPED_TRACE(placement.controlId);
        EXPECT_GE(placement.rect.width, 0);
        EXPECT_GE(placement.rect.height, 0);
    }
}

// Ties the computed rectangles to the control ids of the template. The ids are compared as sets,
// so the order of the placements does not matter, but a control added to the template needs its id
// here as well.
TEST(MainLayout, PlacementsNameEveryTemplateControlOnce) {
    const MainLayout layout = LayoutMainWindow(InputFor({640, 480}, 160));
    const int expectedIds[] = {IDC_NEW_SNAPSHOT, IDC_MODE_BUTTON,    IDC_EFFECT_SHADOW, IDC_EFFECT_REFLECTION,
                               IDC_EFFECT_CONTOUR, IDC_EFFECT_ROTATE, IDC_EFFECT_WATERMARK, IDC_EFFECT_RESIZE,
                               IDC_PREVIEW,      IDC_SPLITTER,       IDC_PREVIEW_ARROW, IDC_SAVE,
                               IDC_STATUS,       IDC_CLOSE,          IDC_SIZE_GRIP};
    std::set<int32_t> seen;
    for (const ControlPlacement& placement : MainLayoutPlacements(layout)) seen.insert(placement.controlId);
    EXPECT_EQ(std::set<int32_t>(std::begin(expectedIds), std::end(expectedIds)), seen);
    // Samples three controls to see that an id is paired with its own rectangle; the sixth check
    // box shows that the effect ids follow the order of the effectBoxes array.
    for (const ControlPlacement& placement : MainLayoutPlacements(layout)) {
        if (placement.controlId == IDC_STATUS) {
            EXPECT_RECT(layout.status, placement.rect);
        } else if (placement.controlId == IDC_EFFECT_RESIZE) {
            EXPECT_RECT(layout.effectBoxes[5], placement.rect);
        } else if (placement.controlId == IDC_SIZE_GRIP) {
            EXPECT_RECT(layout.sizeGrip, placement.rect);
        }
    }
}

// The first two corners form a flat top edge from 11 to 17 and the third lies 3 pixels lower at x
// = 14, half the width of 28, so the arrow points down.
TEST(MainLayout, PreviewArrowTriangle) {
    const auto corners = PreviewArrowTriangle({0, 0, 28, 26});
    EXPECT_EQ((LayoutPoint{11, 3}), corners[0]);
    EXPECT_EQ((LayoutPoint{17, 3}), corners[1]);
    EXPECT_EQ((LayoutPoint{14, 6}), corners[2]);
}

// The pane lies to the right of the splitter, so a drag to the right, a positive number, narrows
// it. The shift is how far the bar really moves once the pane is limited: old pane minus new pane.
// From 160, a drag of -1000 stops at 232 and moves the bar by 160 - 232 = -72.
TEST(MainSplitter, PaneStaysWithinItsLimits) {
    struct Case {
        int32_t pane, drag, expectedPane, expectedShift;
    };
    // In every row the expected pane and the expected shift add up to the starting pane. For
    // INT32_MIN, a plain 160 - drag would overflow 32 bits, so the result must be limited without
    // relying on that subtraction.
    const Case cases[] = {
        {160, 0, 160, 0},        // ends where it started: no change
        {160, -30, 190, -30},    // to the left: wider pane
        {160, 30, 130, 30},
        {160, -1000, 232, -72},  // far left stops at 232
        {160, 1000, 100, 60},    // far right stops at 100
        {100, 1, 100, 0},
        {232, -1, 232, 0},
        {160, INT32_MIN, 232, -72},
        {160, INT32_MAX, 100, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pane " + std::to_string(c.pane) + ", drag " + std::to_string(c.drag));
        EXPECT_EQ(c.expectedPane, PaneWidthAfterDrag(c.pane, c.drag));
        EXPECT_EQ(c.expectedShift, SplitterBarShift(c.pane, c.drag));
    }
    EXPECT_EQ(100, ClampPaneWidth(0));
    EXPECT_EQ(100, ClampPaneWidth(-5));
    EXPECT_EQ(128, ClampPaneWidth(128));
    EXPECT_EQ(232, ClampPaneWidth(233));
}

// A stored size is taken whole or not at all. With 600 x 339 the width is acceptable, yet both
// numbers are replaced by the template's size; nothing is pulled to the nearest limit. The limits
// themselves count as valid, as 480 x 340 and 808 x 624 show.
TEST(MainWindowSize, LimitsAndStoredSizes) {
    EXPECT_EQ((LayoutSize{480, 340}), kMainWindowSizeLimits.minTrack);
    EXPECT_EQ((LayoutSize{808, 624}), kMainWindowSizeLimits.maxTrack);
    EXPECT_EQ((LayoutSize{808, 624}), kMainWindowSizeLimits.maxSize);
    // Equals the 558 x 367 client of the 6 x 13 font plus the 16 x 38 frame.
    const LayoutSize templateSize{574, 405};
    struct Case {
        LayoutSize stored;
        LayoutSize expected;
    };
    const Case cases[] = {
        {{900, 500}, templateSize},  // too wide: the template's size
        {{0, 0}, templateSize},      // nothing stored
        {{480, 340}, {480, 340}},
        {{808, 624}, {808, 624}},
        {{640, 480}, {640, 480}},
        {{479, 400}, templateSize},
        {{600, 339}, templateSize},
        {{809, 400}, templateSize},
        {{600, 625}, templateSize},
        {{-640, -480}, templateSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored.width) + " x " + std::to_string(c.stored.height));
        EXPECT_EQ(c.expected, ChooseMainWindowSize(c.stored, templateSize));
    }
}

// A remembered position is used only if all four window edges lie within the virtual screen, whose
// origin can be negative. Otherwise the window is centred on the primary screen, even when there
// are two monitors, and the centred flag reports that choice.
TEST(MainWindowPosition, StoredOnlyWhenTheWholeWindowIsOnScreen) {
    const ScreenArea single{0, 0, 1600, 1200};
    // The area runs from -1280 to 1600 and from -200 to 1200, so its right and bottom edges are
    // the same as those of the single screen.
    const ScreenArea twoMonitors{-1280, -200, 2880, 1400};  // a monitor left of the primary one
    const LayoutSize window{574, 405};
    const LayoutPoint centre{513, 397};  // (1600 - 574) / 2, (1200 - 405) / 2
    struct Case {
        const char* what;
        bool remember;
        LayoutPoint stored;
        ScreenArea screen;
        LayoutPoint expected;
        bool centred;
    };
    // The pair -1, -1 means that nothing is stored, while a single -1 is an ordinary coordinate.
    // The far edges are inclusive: 1026 + 574 = 1600 and 795 + 405 = 1200 still fit. Near
    // INT32_MAX, adding the window size would overflow 32 bits, so the edge test needs wider
    // arithmetic to reject the position.
    const Case cases[] = {
        {"inside", true, {100, 120}, single, {100, 120}, false},
        {"touching the far edges", true, {1026, 795}, single, {1026, 795}, false},
        {"remembering off", false, {100, 120}, single, centre, true},
        {"none stored", true, {-1, -1}, single, centre, true},
        {"none stored, even where it would fit", true, {-1, -1}, twoMonitors, centre, true},
        {"one coordinate -1 is a position", true, {-1, 5}, twoMonitors, {-1, 5}, false},
        {"partly right of the screen", true, {1200, 100}, single, centre, true},
        {"one pixel below", true, {1026, 796}, single, centre, true},
        {"partly left of the screen", true, {-1, 5}, single, centre, true},
        {"on the left monitor", true, {-1000, -150}, twoMonitors, {-1000, -150}, false},
        {"above the left monitor", true, {-1000, -201}, twoMonitors, centre, true},
        {"far away", true, {INT32_MAX - 10, INT32_MAX - 10}, single, centre, true},
        {"far away the other way", true, {INT32_MIN, INT32_MIN}, single, centre, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindowPositionInput input;
        input.rememberWindow = c.remember;
        input.stored = c.stored;
        input.window = window;
        input.virtualScreen = c.screen;
        input.primaryScreen = {1600, 1200};
        const MainWindowPosition position = ChooseMainWindowPosition(input);
        EXPECT_EQ(c.expected, position.position)
            << "expected (" << c.expected.x << ", " << c.expected.y << "), got (" << position.position.x << ", "
            << position.position.y << ")";
        EXPECT_EQ(c.centred, position.centred);
    }
}

// The centred position is not pulled back to 0, so an oversized window overhangs both sides: (800
// - 808) / 2 = -4 and (600 - 624) / 2 = -12.
TEST(MainWindowPosition, WindowLargerThanThePrimaryScreenIsCentredOverIt) {
    MainWindowPositionInput input;
    input.window = {808, 624};
    input.primaryScreen = {800, 600};
    input.virtualScreen = {0, 0, 800, 600};
    EXPECT_EQ((LayoutPoint{-4, -12}), ChooseMainWindowPosition(input).position);
    // Rounding down would give -4 here; the expected -3 fixes the direction for odd negative
    // differences.
    input.primaryScreen = {801, 600};  // -7 / 2 truncates towards zero
    EXPECT_EQ((LayoutPoint{-3, -12}), ChooseMainWindowPosition(input).position);
}

}  // namespace
