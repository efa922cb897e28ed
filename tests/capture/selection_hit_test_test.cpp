// What the object selection outlines: recorded pop-ups first, then the topmost window whose
// true rectangle holds the pointer, down to the innermost control in "Buttons and controls"
// mode, or only the client area when the pointer is there.
#include "capture/selection_hit_test.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct FakeWindow {
    HitWindowFacts facts;
    std::vector<uint64_t> children;  // z-order, top first
};

// Both rectangles are marked as known; a case that needs something else changes the returned
// facts, as Desktop() does for the skinning frame and for window 41.
HitWindowFacts Facts(ScreenRect rect, ScreenRect client, bool visible = true) {
    HitWindowFacts facts;
    facts.visible = visible;
    facts.trueRectKnown = true;
    facts.trueRect = rect;
    facts.clientKnown = true;
    facts.clientOnScreen = client;
    return facts;
}

// Stands in for the real windows in HitTestWindow, which reaches them through ForEachTopLevel,
// ForEachDescendant and Facts. Handles are plain numbers, and 0 must stay unused because a hit
// reports it for "no window".
class FakeWindows {
public:
    std::vector<uint64_t> topLevel;
    std::map<uint64_t, FakeWindow> windows;
    // Counts the calls of Facts, which shows how far down the z-order a search went.
    int factsAsked = 0;

    template <typename Visit>
    void ForEachTopLevel(Visit visit) {
        // The order of topLevel is the z-order, top first; a visitor that returns false ends the
        // enumeration.
        for (uint64_t window : topLevel) {
            if (!visit(window)) return;
        }
    }
    // All descendants, each parent before its children, as EnumChildWindows reports them.
    template <typename Visit>
    void ForEachDescendant(uint64_t parent, Visit visit) {
        Walk(parent, visit);
    }
    HitWindowFacts Facts(uint64_t window) {
        ++factsAsked;
        // An unknown number gets a default entry here. Walk may be looping over another entry's
        // children at that moment, which is fine because a std::map does not move its elements on
        // insertion.
        return windows[window].facts;
    }

private:
    template <typename Visit>
    bool Walk(uint64_t parent, Visit& visit) {
        // Depth first, so window 1 gives 11, 13, 14, 12, 121. A false from the visitor is handed
        // up through all levels, otherwise the siblings of an outer level would still be visited.
        for (uint64_t child : windows[parent].children) {
            if (!visit(child)) return false;
            if (!Walk(child, visit)) return false;
        }
        return true;
    }
};

// A dialog with a button and a panel holding another button; an invisible window and a
// skinning product's frame above it; a large window below it.
FakeWindows Desktop() {
    FakeWindows desktop;
    desktop.topLevel = {2, 3, 1, 4};
    // The client area starts 25 pixels below the top edge, which leaves room for a title bar to
    // hit. 13 comes before 14, which has the same rectangle, so the order alone decides between
    // them.
    desktop.windows[1] = {Facts({100, 100, 500, 400}, {103, 125, 497, 397}), {11, 13, 14, 12}};
    desktop.windows[11] = {Facts({120, 150, 220, 180}, {120, 150, 220, 180}), {}};
    desktop.windows[13] = {Facts({120, 200, 220, 230}, {120, 200, 220, 230}), {}};
    desktop.windows[14] = {Facts({120, 200, 220, 230}, {120, 200, 220, 230}), {}};  // under 13
    desktop.windows[12] = {Facts({300, 150, 480, 350}, {302, 152, 478, 348}), {121}};
    desktop.windows[121] = {Facts({320, 170, 400, 200}, {320, 170, 400, 200}), {}};
    desktop.windows[2] = {Facts({0, 0, 1600, 1200}, {0, 0, 1600, 1200}, false), {}};
    HitWindowFacts frame = Facts({0, 0, 1600, 1200}, {0, 0, 1600, 1200});
    frame.skinFrame = true;
    desktop.windows[3] = {frame, {}};
    desktop.windows[4] = {Facts({0, 0, 1600, 1200}, {0, 0, 1600, 1200}), {41}};
    // Its rectangle would hold (800, 800), but it is not known to be the true one, so a hit there
    // must stay with the parent, window 4.
    HitWindowFacts unknown = Facts({700, 700, 900, 900}, {700, 700, 900, 900});
    unknown.trueRectKnown = false;
    desktop.windows[41] = {unknown, {}};
    return desktop;
}

TEST(SelectionHitTest, WindowsUnderThePointer) {
    struct HitCase {
        const char* name;
        SelectionPoint point;
        bool controls;
        uint64_t window;
        bool insideClient;
        ScreenRect outlined;
    };
    // A point is followed down as far as a window holds it: (330, 180) lies in 1, 12 and 121,
    // while (310, 160) misses 121, which starts at (320, 170), and stays in the client area of 12.
    // Where the client area equals the whole rectangle, as for the buttons and window 4,
    // insideClient is expected to be false.
    const HitCase cases[] = {
        {"a button: only the button", {150, 160}, true, 11, false, {120, 150, 220, 180}},
        {"the dialog's empty client area: the client rectangle", {110, 300}, true, 1, true, {103, 125, 497, 397}},
        {"the title bar: the whole window", {110, 110}, true, 1, false, {100, 100, 500, 400}},
        {"a button in a panel: the innermost control", {330, 180}, true, 121, false, {320, 170, 400, 200}},
        {"the panel's client area", {310, 160}, true, 12, true, {302, 152, 478, 348}},
        {"the panel's border: the whole panel", {301, 151}, true, 12, false, {300, 150, 480, 350}},
        {"two controls on the same spot: the first in z-order", {150, 210}, true, 13, false, {120, 200, 220, 230}},
        {"application windows only: the dialog for a button", {150, 160}, false, 1, false, {100, 100, 500, 400}},
        {"application windows only: no client area either", {110, 300}, false, 1, false, {100, 100, 500, 400}},
        {"invisible windows and skinning frames are passed over", {800, 800}, true, 4, false, {0, 0, 1600, 1200}},
        {"right and bottom edges are outside", {500, 400}, true, 4, false, {0, 0, 1600, 1200}},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindows desktop = Desktop();
        const WindowHit hit = HitTestWindow(desktop, c.point, c.controls);
        EXPECT_EQ(c.window, hit.window);
        EXPECT_EQ(c.insideClient, hit.insideClient);
        EXPECT_EQ(c.outlined, HoverRectOf(hit));
    }
}

TEST(SelectionHitTest, StopsAtTheFirstTopLevelWindowThatHolds) {
    FakeWindows desktop = Desktop();
    HitTestWindow(desktop, {150, 160}, false);
    // The invisible window 2, the frame 3 and the dialog 1 are asked once each; with controls off,
    // the dialog's children are not asked either.
    EXPECT_EQ(3, desktop.factsAsked) << "the windows below the dialog are not asked";
    FakeWindows empty;
    EXPECT_EQ(0u, HitTestWindow(empty, {5, 5}, true).window);
}

TEST(SelectionHitTest, PopupsAndHoverTargets) {
    // The two overlap from 30 to 50. (50, 50) belongs to the second alone, since right and bottom
    // edges are outside.
    const std::vector<ScreenRect> popups = {{10, 10, 50, 50}, {30, 30, 80, 80}};
    EXPECT_EQ(0, FindPopupAt(popups, {40, 40})) << "the first in enumeration order wins";
    EXPECT_EQ(1, FindPopupAt(popups, {50, 50}));
    EXPECT_EQ(-1, FindPopupAt(popups, {5, 5}));
    EXPECT_EQ(-1, FindPopupAt({}, {5, 5}));

    for (const wchar_t* name : {L"#32768", L"ComboLBox", L"MozillaDropShadowWindowClass", L"ViewControlClass", L"QPopup"}) {
        EXPECT_TRUE(IsPopupClass(name));
    }
    // Only the whole class name counts: "#327680" merely begins with the menu class "#32768".
    for (const wchar_t* name : {L"#32770", L"Button", L"", L"#327680"}) EXPECT_FALSE(IsPopupClass(name));

    WindowHit hit;
    hit.window = 5;
    hit.insideClient = true;
    // With a pop-up index of 0 or more, the window and its client flag are dropped, so targets on
    // the same pop-up compare equal whatever window lies beneath.
    EXPECT_EQ((HoverTarget{2, 0, false}), HoverTargetOf(2, hit)) << "a pop-up takes precedence";
    EXPECT_EQ((HoverTarget{-1, 5, true}), HoverTargetOf(-1, hit));
    EXPECT_FALSE(HoverTargetOf(-1, WindowHit()).any());
}

TEST(SelectionHitTest, CaptureRectangleIsTheSelectionOnTheFrozenCopy) {
    // The selection is clipped to the virtual screen, then moved so that the screen's corner
    // becomes (0, 0). In the second case the left edge is clipped from -1300 to -1280 and becomes
    // 0, and the right edge becomes -1200 + 1280 = 80.
    EXPECT_EQ((ScreenRect{0, 0, 100, 100}), SelectionCaptureRect({-10, -10, 100, 100}, {0, 0, 1600, 1200}));
    EXPECT_EQ((ScreenRect{0, 10, 80, 50}), SelectionCaptureRect({-1300, 10, -1200, 50}, {-1280, 0, 1600, 1200}));
    EXPECT_TRUE(SelectionCaptureRect({1700, 10, 1800, 50}, {0, 0, 1600, 1200}).empty());
}

}  // namespace
