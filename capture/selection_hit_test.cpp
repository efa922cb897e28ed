/*
 * Supplies the decisions behind the hover outline, while the walk over the windows is the template
 * in the header. That walk filters candidates with WindowPasses and turns the accepted one into a
 * WindowHit through HitFor. HoverTargetOf then reduces the hit to what identifies the object, and
 * HoverRectOf gives the rectangle to outline.
 */
#include "capture/selection_hit_test.h"

namespace {

constexpr const wchar_t* kPopupClasses[] = {
    L"#32768",         L"MsoCommandBarPopup", L"NetUIHWND",       L"DV2ControlHost",
    L"BaseBar",        L"TbsSkinPopupWindow", L"TPUtilWindow",    L"TTBXPopupWindowS",
    L"MozillaDropShadowWindowClass",          L"TdxBarSubMenuControl", L"ComboLBox",
    L"QPopup",         L"ViewControlClass",
};

}  // namespace

bool IsPopupClass(const std::wstring& className) {
    // The whole name must match, including its case.
    for (const wchar_t* popup : kPopupClasses) {
        if (className == popup) return true;
    }
    return false;
}

int FindPopupAt(const std::vector<ScreenRect>& popups, SelectionPoint screenPoint) {
    for (size_t i = 0; i < popups.size(); ++i) {
        if (ContainsPoint(popups[i], screenPoint)) return static_cast<int>(i);
    }
    return -1;
}

bool WindowPasses(const HitWindowFacts& facts, SelectionPoint screenPoint) {
    return facts.visible && facts.trueRectKnown && ContainsPoint(facts.trueRect, screenPoint) && !facts.skinFrame;
}

WindowHit HitFor(uint64_t window, const HitWindowFacts& facts, SelectionPoint screenPoint, bool controls) {
    WindowHit hit;
    hit.window = window;
    hit.trueRect = facts.trueRect;
    hit.clientRect = facts.trueRect;
    if (controls && facts.clientKnown) {
        hit.clientRect = CutRect(facts.clientOnScreen, facts.trueRect);
        // A client area filling the whole true rectangle does not count as inside, since outlining
        // it would look no different from outlining the window.
        hit.insideClient = !(hit.clientRect == facts.trueRect) && ContainsPoint(hit.clientRect, screenPoint);
    }
    return hit;
}

HoverTarget HoverTargetOf(int popupIndex, const WindowHit& hit) {
    HoverTarget target;
    if (popupIndex >= 0) {
        // The window fields stay at their defaults, so the target compares equal whatever window
        // lies beneath the pop-up.
        target.popupIndex = popupIndex;
        return target;
    }
    target.window = hit.window;
    target.insideClient = hit.window != 0 && hit.insideClient;
    return target;
}

ScreenRect HoverRectOf(const WindowHit& hit) { return hit.insideClient ? hit.clientRect : hit.trueRect; }

ScreenRect SelectionCaptureRect(const ScreenRect& selection, const ScreenRect& virtualScreen) {
    const ScreenRect cut = CutRect(selection, virtualScreen);
    // A cut without overlap can have its right below its left; callers get the all-zero rectangle
    // instead.
    if (cut.empty()) return ScreenRect();
    // The virtual screen's origin can be negative: with its left at -1920, a selection starting at
    // -100 starts at column 1820 of the copy.
    return MoveRect(cut, -virtualScreen.left, -virtualScreen.top);
}
