// What the object selection outlines under the pointer: a pop-up collected before the screen
// was frozen (an open menu, a drop-down list) wins over windows; otherwise the topmost window
// whose true rectangle holds the pointer, and in "Buttons and controls" mode the innermost
// control inside it, or only its client area when the pointer is there. The window system
// answers the questions (Win32 side: capture/object_selection_win.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "capture/selection_geometry.h"

// Class names of pop-ups that close when another window takes the focus, so they are
// recorded before the freeze: menus, drop-down lists and their look-alikes in other toolkits.
bool IsPopupClass(const std::wstring& className);

// The first recorded pop-up rectangle (screen coordinates, enumeration order) holding the
// point, or -1.
int FindPopupAt(const std::vector<ScreenRect>& popups, SelectionPoint screenPoint);

// A window as the hit test needs it.
struct HitWindowFacts {
    bool visible = false;      // shown, and not one of the selection's own windows
    bool trueRectKnown = false;
    ScreenRect trueRect;       // screen coordinates
    bool skinFrame = false;    // a skinning product's frame ("N_FRAME"), never an object
    bool clientKnown = false;
    ScreenRect clientOnScreen;
};

// The window object under the pointer; window 0 when there is none.
struct WindowHit {
    uint64_t window = 0;
    ScreenRect trueRect;
    ScreenRect clientRect;  // cut to the true rectangle; the true rectangle itself for top-level-only selection
    bool insideClient = false;
    friend bool operator==(const WindowHit&, const WindowHit&) = default;
};

bool WindowPasses(const HitWindowFacts& facts, SelectionPoint screenPoint);
WindowHit HitFor(uint64_t window, const HitWindowFacts& facts, SelectionPoint screenPoint, bool controls);

// The hit test over `windows`, which answers:
//   template <typename Visit> void ForEachTopLevel(Visit)         z-order from the top
//   template <typename Visit> void ForEachDescendant(uint64_t, Visit)  EnumChildWindows order
//   HitWindowFacts Facts(uint64_t)
// where Visit(uint64_t) returns false to stop the walk. controls: "Buttons and controls".
template <typename Windows>
WindowHit HitTestWindow(Windows& windows, SelectionPoint screenPoint, bool controls) {
    WindowHit hit;
    windows.ForEachTopLevel([&](uint64_t window) {
        const HitWindowFacts facts = windows.Facts(window);
        if (!WindowPasses(facts, screenPoint)) return true;
        hit = HitFor(window, facts, screenPoint, controls);
        // Down through the controls: the first descendant that passes, then its own.
        while (controls) {
            uint64_t found = 0;
            HitWindowFacts foundFacts;
            windows.ForEachDescendant(hit.window, [&](uint64_t child) {
                const HitWindowFacts childFacts = windows.Facts(child);
                if (!WindowPasses(childFacts, screenPoint)) return true;
                found = child;
                foundFacts = childFacts;
                return false;
            });
            if (found == 0) break;
            hit = HitFor(found, foundFacts, screenPoint, controls);
        }
        return false;
    });
    return hit;
}

// The object under the pointer as the hover state compares it: a recorded pop-up by index,
// else a window with or without only its client area.
struct HoverTarget {
    int popupIndex = -1;
    uint64_t window = 0;
    bool insideClient = false;
    bool any() const { return popupIndex >= 0 || window != 0; }
    friend bool operator==(const HoverTarget&, const HoverTarget&) = default;
};
HoverTarget HoverTargetOf(int popupIndex, const WindowHit& hit);
// The outlined rectangle of a window object, screen coordinates.
ScreenRect HoverRectOf(const WindowHit& hit);

// The part of the selection rectangle (screen coordinates) that lies on the frozen copy of
// the virtual screen, in frozen-copy coordinates; empty when nothing does.
ScreenRect SelectionCaptureRect(const ScreenRect& selection, const ScreenRect& virtualScreen);
