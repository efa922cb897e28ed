// The window geometry arithmetic: framed windows, the true rectangle step by step on a
// window described by a record, the shape choice and its boxes, the backdrop's rectangles.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "capture/window_geometry.h"
#include "settings/settings.h"

// Checks the window arithmetic without opening a window. FakeWindow answers the questions
// ComputeTrueWindowRect asks from preset fields and records some of them, so a test can judge both
// the resulting rectangle and the path taken to it. The remaining tests hand literal rectangles,
// styles and templates straight to the shape, box, fix-size and backdrop helpers. The templates
// near the top are shared by several tests, so changing one of their values shifts expected
// numbers in more than one table. Rectangles are left, top, right, bottom with right and bottom
// exclusive: {100, 100, 400, 300} is 300 by 200.
std::ostream& operator<<(std::ostream& out, const ScreenRect& rect) {
    // gtest finds this operator through the argument's namespace, which is why it stands outside
    // the unnamed one; a failed comparison then prints the four edges instead of raw bytes.
    return out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

namespace {

using namespace WindowStyleBits;
using namespace WindowExStyleBits;

constexpr uint32_t kOverlapped = Caption | SizingBorder | Visible;  // a resizable framed window
constexpr uint32_t kDialog = Caption | Visible;                    // framed, fixed size
constexpr uint32_t kPopup = 0x80000000 | Visible;                  // WS_POPUP, no frame

// All fields are zero, so neither the fix-size bit nor the shape bit is set: rectangle and outline
// come from the window itself.
const CaptureTemplate kAutoDetect = {};
// Row 3 of the built-in table: fix sizes, rounded corners, negative values.
const CaptureTemplate kShrinking = {0x7, -7, -2, -7, -12, -7, -2, -7, -12, 8, 9};
// Row 2: different values for windows and dialogs.
const CaptureTemplate kGrowing = {0x7, 3, 0, 3, 3, 4, 1, 4, 4, 8, 9};
// Bit 0x2 without 0x1: the template decides the shape but applies no edge fixes, so its zero
// values are not even consulted by FixSizeApplies.
const CaptureTemplate kRectangular = {0x2, 0, 0, 0, 0, 0, 0, 0, 0, 8, 9};

// A window as the true-rectangle computation sees it; it notes which questions were asked.
struct FakeWindow {
    // False plays a window that no longer exists: WindowRect then reports failure, whatever rect
    // holds.
    bool rectKnown = true;
    // The default window is 300 by 200 at (100, 100); most expected values below are offsets from
    // these edges.
    ScreenRect rect = {100, 100, 400, 300};
    uint32_t style = kOverlapped;
    uint32_t exStyle = 0;
    bool hasRegion = false;
    // Relative to the window's own corner, not the screen: a box starting at x = 10 means screen x
    // = 110 for the default window.
    ScreenRect regionBox;
    bool hasFrameBounds = false;
    // In screen coordinates, unlike regionBox.
    ScreenRect frameBounds;
    // Nearest parent first; NextAncestor hands them out in this order.
    std::vector<AncestorFacts> ancestors;
    bool endlessAncestors = false;
    bool hasWorkArea = true;
    ScreenRect workArea = {0, 0, 1600, 1160};

    // Mutable because the query methods are const yet have to leave a trace of having been called.
    mutable bool askedRegion = false;
    mutable bool askedFrame = false;
    // Counts the ancestors handed out and doubles as the index of the next one, so a copied window
    // resumes the walk where the original stopped unless this is reset.
    size_t ancestorsVisited = 0;

    bool WindowRect(ScreenRect& out) const {
        out = rect;
        return rectKnown;
    }
    uint32_t Style() const { return style; }
    uint32_t ExStyle() const { return exStyle; }
    // Writes the box even when it returns false, so code that ignored the result would pick up the
    // default box and fail its case.
    bool RegionBox(ScreenRect& out) const {
        askedRegion = true;
        out = regionBox;
        return hasRegion;
    }
    bool FrameBounds(ScreenRect& out) const {
        askedFrame = true;
        out = frameBounds;
        return hasFrameBounds;
    }
    bool NextAncestor(AncestorFacts& out) {
        // An endless chain of ancestors whose client area is far larger than the window, so no cut
        // changes the rectangle and only the walk's own limit can end it.
        if (endlessAncestors) {
            ++ancestorsVisited;
            out = AncestorFacts{true, false, true, {-10000, -10000, 10000, 10000}, true};
            return true;
        }
        // False means the chain is exhausted; the counter then stays put and does not include the
        // failed request.
        if (ancestorsVisited >= ancestors.size()) return false;
        out = ancestors[ancestorsVisited++];
        return true;
    }
    bool WorkArea(ScreenRect& out) const {
        out = workArea;
        return hasWorkArea;
    }
};

// The fields are visible, iconic, whether the client box is known, that box, and whether the
// ancestor is itself a child. The last one is true here, so the walk goes on past it.
AncestorFacts ChildAncestor(ScreenRect client) { return AncestorFacts{true, false, true, client, true}; }
// The last field is false: the walk still cuts to this ancestor's client area and then stops.
AncestorFacts TopLevelAncestor(ScreenRect client) { return AncestorFacts{true, false, true, client, false}; }

// Caption consists of two bits, Border and DialogFrame. Either one alone makes no frame, while a
// sizing border is enough without them, as the SizingBorder row shows.
TEST(IsFramedWindow, NeedsBothCaptionBitsOrASizingBorder) {
    struct Case {
        uint32_t style;
        bool framed;
        bool sizing;
    };
    const Case cases[] = {
        {Caption, true, false},           {Border, false, false},    {DialogFrame, false, false},
        {SizingBorder, true, true},       {kOverlapped, true, true}, {kPopup, false, false},
        {Border | SizingBorder, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.framed, IsFramedWindow(c.style)) << std::hex << "style 0x" << c.style;
        EXPECT_EQ(c.sizing, HasSizingBorder(c.style)) << std::hex << "style 0x" << c.style;
    }
}

// One row of the table below: the window, the template, the two system switches, and the screen
// rectangle that must come out.
struct TrueRectCase {
    const char* name;
    FakeWindow window;
    CaptureTemplate capture;
    bool composition;
    bool vista;
    ScreenRect expected;
};

// Takes the window by value and returns the changed copy, so calls can be nested and the shared
// plain window stays as it was.
FakeWindow WithRegion(FakeWindow window, ScreenRect box) {
    window.hasRegion = true;
    window.regionBox = box;
    return window;
}
FakeWindow WithFrame(FakeWindow window, ScreenRect bounds) {
    window.hasFrameBounds = true;
    window.frameBounds = bounds;
    return window;
}
FakeWindow WithStyle(FakeWindow window, uint32_t style, uint32_t exStyle = 0) {
    window.style = style;
    window.exStyle = exStyle;
    return window;
}

TEST(ComputeTrueWindowRect, AppliesEachCorrectionInTurn) {
    const FakeWindow plain;
    // A maximised window hangs over the screen: here by 8 pixels on every side of a 1600 by 1160
    // work area, and the result must lose that overhang.
    FakeWindow maximised = WithStyle(plain, kOverlapped | Maximized);
    maximised.rect = {-8, -8, 1608, 1168};
    // The rows follow the order of the corrections. A region replaces the window rectangle: {10,
    // 0, 290, 200} at (100, 100) gives {110, 100, 390, 300}. Frame bounds count only with
    // composition and the Vista level together, and only if no region decided. Fixes come on top
    // of that: frame bounds {110, 110, 390, 290} with 3, 0, 3, 3 become {107, 110, 393, 293}.
    const std::vector<TrueRectCase> cases = {
        {"plain framed window", plain, kAutoDetect, false, false, {100, 100, 400, 300}},
        {"window region gives its bounding box", WithRegion(plain, {10, 0, 290, 200}), kAutoDetect, false, false,
         {110, 100, 390, 300}},
        {"frame bounds under composition", WithFrame(plain, {107, 100, 393, 293}), kAutoDetect, true, true,
         {107, 100, 393, 293}},
        {"no frame bounds below Vista level", WithFrame(plain, {107, 100, 393, 293}), kAutoDetect, true, false,
         {100, 100, 400, 300}},
        {"no frame bounds without composition", WithFrame(plain, {107, 100, 393, 293}), kAutoDetect, false, true,
         {100, 100, 400, 300}},
        {"frame bounds unavailable", plain, kAutoDetect, true, true, {100, 100, 400, 300}},
        {"region wins over frame bounds", WithFrame(WithRegion(plain, {0, 0, 300, 150}), {1, 1, 2, 2}), kAutoDetect,
         true, true, {100, 100, 400, 250}},
        {"fix size shrinks a resizable window", plain, kShrinking, false, false, {107, 102, 393, 288}},
        {"fix size ignores the region of a framed window", WithRegion(plain, {0, 0, 10, 10}), kShrinking, false,
         false, {107, 102, 393, 288}},
        {"template shape ignores the region of a framed window", WithRegion(plain, {0, 0, 10, 10}), kRectangular,
         false, false, {100, 100, 400, 300}},
        {"an unframed window keeps its region under any template", WithRegion(WithStyle(plain, kPopup), {0, 0, 10, 10}),
         kShrinking, false, false, {100, 100, 110, 110}},
        {"a resizable window grows by the window values", plain, kGrowing, false, false, {97, 100, 403, 303}},
        {"a dialog grows by the dialog values", WithStyle(plain, kDialog), kGrowing, false, false, {96, 99, 404, 304}},
        {"tool windows are never enlarged", WithStyle(plain, kOverlapped, ToolWindow), kGrowing, false, false,
         {100, 100, 400, 300}},
        {"unframed windows are never enlarged", WithStyle(plain, kPopup), kGrowing, false, false, {100, 100, 400, 300}},
        {"fix size applies to frame bounds", WithFrame(plain, {110, 110, 390, 290}), kGrowing, true, true,
         {107, 110, 393, 293}},
        {"maximised: the work area, no fixes", maximised, kGrowing, false, false, {0, 0, 1600, 1160}},
        {"maximised under composition", WithFrame(maximised, {0, 0, 1600, 1168}), kAutoDetect, true, true,
         {0, 0, 1600, 1160}},
    };
    for (const TrueRectCase& c : cases) {
        // The computation takes the window by reference and may advance its ancestor walk, so it
        // gets a copy of the constant row.
        FakeWindow window = c.window;
        ScreenRect rect;
        EXPECT_TRUE(ComputeTrueWindowRect(window, c.capture, c.composition, c.vista, rect)) << c.name;
        EXPECT_EQ(c.expected, rect) << c.name;
    }
}

TEST(ComputeTrueWindowRect, AsksOnlyWhatTheStepNeeds) {
    // Both a region and frame bounds are on offer, and composition and Vista level are on, so only
    // the order of the steps can keep the frame question from being asked.
    FakeWindow withRegion = WithFrame(WithRegion(FakeWindow(), {0, 0, 50, 50}), {1, 1, 2, 2});
    ScreenRect rect;
    ComputeTrueWindowRect(withRegion, kAutoDetect, true, true, rect);
    EXPECT_TRUE(withRegion.askedRegion);
    EXPECT_FALSE(withRegion.askedFrame) << "the region decides the rectangle";

    FakeWindow fixed;
    ComputeTrueWindowRect(fixed, kShrinking, false, false, rect);
    EXPECT_FALSE(fixed.askedRegion) << "a fix-size template never looks at the region of a framed window";
}

TEST(ComputeTrueWindowRect, FailsWithAnEmptyRectangleWhenTheWindowIsGone) {
    FakeWindow gone;
    gone.rectKnown = false;
    // Filled with junk so that a failure which leaves the output untouched is caught; callers must
    // get a zeroed rectangle.
    ScreenRect rect = {1, 2, 3, 4};
    EXPECT_FALSE(ComputeTrueWindowRect(gone, kGrowing, true, true, rect));
    EXPECT_EQ(ScreenRect(), rect);
}

TEST(ComputeTrueWindowRect, ChildIsCutToItsParentsUpToTheTopLevelOne) {
    // A button in a scrolled panel in a dialog: the panel's client area hides its left part,
    // the dialog's its bottom; the walk ends at the dialog.
    FakeWindow button = WithStyle(FakeWindow(), Child | Visible);
    button.rect = {80, 150, 240, 230};
    // The panel cuts {80, 150, 240, 230} to left 100, then the dialog cuts the bottom to 210. The
    // third entry lies behind the top-level one and would leave nothing of the button if it were
    // reached.
    button.ancestors = {ChildAncestor({100, 120, 300, 260}), TopLevelAncestor({60, 100, 500, 210}),
                        ChildAncestor({0, 0, 1, 1})};
    ScreenRect rect;
    ASSERT_TRUE(ComputeTrueWindowRect(button, kGrowing, false, false, rect));
    EXPECT_EQ((ScreenRect{100, 150, 240, 210}), rect);
    // Two were handed out: the panel and the dialog.
    EXPECT_EQ(2u, button.ancestorsVisited);

    // An invisible or minimised ancestor ends the walk before its own cut.
    for (AncestorFacts stopper : {AncestorFacts{false, false, true, {0, 0, 1, 1}, true},
                                  AncestorFacts{true, true, true, {0, 0, 1, 1}, true},
                                  AncestorFacts{true, false, false, {0, 0, 1, 1}, true}}) {
        // The copy also carries the counter left by the walk above, so it is reset before the new
        // chain is set.
        FakeWindow child = button;
        child.ancestorsVisited = 0;
        child.ancestors = {ChildAncestor({100, 120, 300, 260}), stopper, TopLevelAncestor({0, 0, 2, 2})};
        ASSERT_TRUE(ComputeTrueWindowRect(child, kAutoDetect, false, false, rect));
        EXPECT_EQ((ScreenRect{100, 150, 240, 230}), rect) << "visible " << stopper.visible << " iconic " << stopper.iconic;
        // The stopper itself is read, which makes two, but its tiny client box is not applied and
        // the one after it is never requested.
        EXPECT_EQ(2u, child.ancestorsVisited);
    }
}

TEST(ComputeTrueWindowRect, TopLevelWindowIsNotCutToItsOwner) {
    FakeWindow dialog = WithStyle(FakeWindow(), kDialog);
    // Cutting to this box would give {100, 100, 150, 150}. The style lacks the Child bit, so the
    // ancestor must not even be requested.
    dialog.ancestors = {TopLevelAncestor({0, 0, 150, 150})};
    ScreenRect rect;
    ASSERT_TRUE(ComputeTrueWindowRect(dialog, kAutoDetect, false, false, rect));
    EXPECT_EQ((ScreenRect{100, 100, 400, 300}), rect);
    EXPECT_EQ(0u, dialog.ancestorsVisited);
}

// The limit guards against a chain that does not end. Hitting it is no failure: the call still
// returns true with what it has.
TEST(ComputeTrueWindowRect, WalksAtMostOneHundredAncestors) {
    FakeWindow deep = WithStyle(FakeWindow(), Child | Visible);
    deep.endlessAncestors = true;
    ScreenRect rect;
    ASSERT_TRUE(ComputeTrueWindowRect(deep, kAutoDetect, false, false, rect));
    EXPECT_EQ(static_cast<size_t>(kMaxAncestors), deep.ancestorsVisited);
}

TEST(ChooseWindowShape, FollowsTheTemplateForFramedWindowsOnly) {
    // Bit 0x2 makes the template decide the shape, 0x4 adds rounding of all corners and 0x10
    // rounding of the top ones; 0x1 alone concerns sizes and leaves the shape to auto-detection.
    const CaptureTemplate rounded = {0x6, 0, 0, 0, 0, 0, 0, 0, 0, 8, 9};
    const CaptureTemplate roundedTop = {0x12, 0, 0, 0, 0, 0, 0, 0, 0, 8, 9};
    const CaptureTemplate fixOnly = {0x1, 0, 0, 0, 0, 0, 0, 0, 0, 8, 9};
    struct Case {
        const char* name;
        CaptureTemplate capture;
        uint32_t style;
        uint32_t exStyle;
        bool composition;
        bool hasRegion;
        WindowShapeKind expected;
    };
    // An unframed window ignores the template and falls back to its own region or a plain
    // rectangle. Maximised and tool windows lose rounding, whether it came from the template or
    // from composition, but a composed frame never overrides an own region.
    const Case cases[] = {
        {"auto-detect, plain", kAutoDetect, kOverlapped, 0, false, false, WindowShapeKind::Rectangle},
        {"auto-detect, own region", kAutoDetect, kOverlapped, 0, false, true, WindowShapeKind::OwnRegion},
        {"auto-detect, composed frame", kAutoDetect, kOverlapped, 0, true, false, WindowShapeKind::RoundedRectangle},
        {"composed frame, own region wins", kAutoDetect, kOverlapped, 0, true, true, WindowShapeKind::OwnRegion},
        {"composed, maximised", kAutoDetect, kOverlapped | Maximized, 0, true, false, WindowShapeKind::Rectangle},
        {"composed, tool window", kAutoDetect, kOverlapped, ToolWindow, true, false, WindowShapeKind::Rectangle},
        {"composed, unframed", kAutoDetect, kPopup, 0, true, false, WindowShapeKind::Rectangle},
        {"fix-size template keeps auto-detect shape", fixOnly, kOverlapped, 0, false, true, WindowShapeKind::OwnRegion},
        {"rectangular ignores the region", kRectangular, kOverlapped, 0, true, true, WindowShapeKind::Rectangle},
        {"rounded", rounded, kDialog, 0, false, true, WindowShapeKind::RoundedRectangle},
        {"rounded on top", roundedTop, kOverlapped, 0, false, false, WindowShapeKind::RoundedTop},
        {"rounded, maximised", rounded, kOverlapped | Maximized, 0, false, false, WindowShapeKind::Rectangle},
        {"rounded on top, tool window", roundedTop, kOverlapped, ToolWindow, false, false, WindowShapeKind::Rectangle},
        {"rounded, unframed keeps its region", rounded, kPopup, 0, false, true, WindowShapeKind::OwnRegion},
        {"rounded, unframed without region", rounded, kPopup, 0, false, false, WindowShapeKind::Rectangle},
    };
    for (const Case& c : cases) {
        // Cast to int so that a failure prints readable numbers for the scoped enum.
        EXPECT_EQ(static_cast<int>(c.expected),
                  static_cast<int>(ChooseWindowShape(c.capture, c.style, c.exStyle, c.composition, c.hasRegion)))
            << c.name;
    }
    EXPECT_TRUE(TemplateDecidesShape(rounded, kDialog));
    EXPECT_FALSE(TemplateDecidesShape(rounded, kPopup));
    EXPECT_FALSE(TemplateDecidesShape(fixOnly, kDialog));
}

TEST(RoundedTopBand, SquaresTheBottomCorners) {
    // The band starts at 200 - 9 = 191 and runs the full width to the bottom edge; united with a
    // fully rounded shape it fills the lower corners.
    EXPECT_EQ((ScreenRect{0, 191, 300, 200}), RoundedTopBand(300, 200, 9));
    // 5 - 9 would be -4, so the start is held at 0.
    EXPECT_EQ((ScreenRect{0, 0, 30, 5}), RoundedTopBand(30, 5, 9)) << "never above the top";
}

// The box is width, height, then offset from the capture's corner. It spans the union of reported
// and true rectangle: with the region row that is {100, 100, 400, 300}, 300 by 200, and 100 - 110
// gives the offset -10. A negative offset is normal and keeps the outline aligned when part of the
// window lies outside the capture.
TEST(ShapeBoxInCapture, CoversReportedAndTrueRectangles) {
    struct Case {
        const char* name;
        ScreenRect reported;
        ScreenRect trueRect;
        ScreenRect capture;
        ShapeBox expected;
    };
    const Case cases[] = {
        {"same rectangles", {100, 100, 400, 300}, {100, 100, 400, 300}, {100, 100, 400, 300}, {300, 200, 0, 0}},
        {"region inside the window", {100, 100, 400, 300}, {110, 100, 390, 300}, {110, 100, 390, 300},
         {300, 200, -10, 0}},
        {"grown by fixes", {100, 100, 400, 300}, {97, 100, 403, 303}, {97, 100, 403, 303}, {306, 203, 0, 0}},
        {"application capture elsewhere", {500, 400, 700, 500}, {500, 400, 700, 500}, {100, 100, 800, 600},
         {200, 100, 400, 300}},
        {"cut by the screen edge", {-50, 20, 250, 220}, {-50, 20, 250, 220}, {0, 20, 250, 220}, {300, 200, -50, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, ShapeBoxInCapture(c.reported, c.trueRect, c.capture)) << c.name;
}

TEST(RectArithmetic, CutTouchUnion) {
    EXPECT_EQ((ScreenRect{0, 20, 250, 220}), CutRect({-50, 20, 250, 220}, {0, 0, 1600, 1200}));
    // Rectangles with no common part must come out as empty, not inverted into something that
    // looks valid.
    EXPECT_TRUE(CutRect({10, 10, 20, 20}, {30, 30, 40, 40}).empty());
    EXPECT_TRUE(RectsTouch({0, 0, 10, 10}, {10, 10, 20, 20})) << "meeting edges touch";
    // A gap of a single pixel is enough not to touch.
    EXPECT_FALSE(RectsTouch({0, 0, 10, 10}, {11, 0, 20, 10}));
    EXPECT_FALSE(RectsTouch({0, 0, 10, 10}, {0, 11, 10, 20}));
    EXPECT_FALSE(RectsTouch({-20, 0, -1, 10}, {0, 0, 10, 10}));
    // The any flag tells an unused union from a real box. Without it the first Add would merge
    // with the zero default and drag left and top to 0.
    RectUnion all;
    EXPECT_FALSE(all.any);
    all.Add({100, 100, 200, 200});
    all.Add({400, 50, 500, 150});
    // Lies inside the box gathered so far and must not change it.
    all.Add({150, 120, 160, 130});
    EXPECT_TRUE(all.any);
    EXPECT_EQ((ScreenRect{100, 50, 500, 200}), all.box);
}

TEST(ApplyFixSize, NegativeValuesTakePixelsAway) {
    // Row 3 takes 12 pixels off the bottom.
    EXPECT_EQ((ScreenRect{107, 102, 393, 288}), ApplyFixSize({100, 100, 400, 300}, kShrinking, kOverlapped));
    EXPECT_TRUE(FixSizeApplies(kShrinking, kDialog, 0));
    // Fixes need the fix-size bit, a frame and no tool window; each of these three checks removes
    // one condition.
    EXPECT_FALSE(FixSizeApplies(kShrinking, kDialog, ToolWindow));
    EXPECT_FALSE(FixSizeApplies(kShrinking, kPopup, 0));
    EXPECT_FALSE(FixSizeApplies(kRectangular, kDialog, 0));
}

// The arguments are the settings flags, composition, and whether the desktop is being captured;
// each false case changes one of them from the case that is accepted.
TEST(Backdrop, UsedOnlyForClearGlassUnderComposition) {
    const uint32_t on = FlagsBit::ClearBackground;
    EXPECT_TRUE(UseBackdrop(on, true, false));
    EXPECT_FALSE(UseBackdrop(on, false, false)) << "no composition";
    EXPECT_FALSE(UseBackdrop(0, true, false)) << "setting off";
    EXPECT_FALSE(UseBackdrop(on, true, true)) << "capturing the desktop";
}

TEST(Backdrop, PlacementAndRegionPieces) {
    const ScreenRect capture = {100, 100, 700, 500};  // W 600, H 400
    // The backdrop reaches 5 pixels beyond the capture on every side, 610 by 410 here.
    EXPECT_EQ((ScreenRect{95, 95, 705, 505}), BackdropPlacement(capture));
    struct Case {
        const char* name;
        ScreenRect window;
        bool touches;
        ScreenRect piece;
    };
    // Pieces are in backdrop coordinates, whose origin is (95, 95), and each window is widened by
    // 5. For the first row left is 200 - 5 - 95 = 100 and right is 400 + 5 - 95 = 310. Results are
    // cut to 610 by 410. A window starting at 700 meets the capture's edge and still counts; one
    // at 701 does not.
    const Case cases[] = {
        {"inside", {200, 150, 400, 300}, true, {100, 50, 310, 210}},
        {"at the top-left corner", {100, 100, 300, 200}, true, {0, 0, 210, 110}},
        {"the whole capture", {100, 100, 700, 500}, true, {0, 0, 610, 410}},
        {"beyond every side", {50, 20, 900, 800}, true, {0, 0, 610, 410}},
        {"edge on the capture's edge", {700, 200, 800, 300}, true, {600, 100, 610, 210}},
        {"outside", {701, 200, 800, 300}, false, {}},
    };
    for (const Case& c : cases) {
        ScreenRect piece;
        EXPECT_EQ(c.touches, BackdropPiece(c.window, capture, piece)) << c.name;
        // Without contact only the return value is checked; the content of piece is left open.
        if (c.touches) {
            EXPECT_EQ(c.piece, piece) << c.name;
        }
    }
}

}  // namespace
