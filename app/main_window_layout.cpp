/*
 * Turns a client size, a side-pane width and the dialog's base units into pixel rectangles for the
 * controls, and picks the size and position the window opens with. Template constants become
 * pixels first, LayoutMainWindow combines them with the client size, and MainLayoutPlacements
 * pairs the resulting rectangles with control ids. The splitter functions share one clamping range
 * with the layout, so a dragged bar stops where the pane will. Nothing is kept between calls:
 * results depend on the arguments and compile-time constants alone.
 */
#include "app/main_window_layout.h"

#include <algorithm>
#include <limits>

#include "resources/main_window_ids.h"

int32_t MulDivRounded(int64_t value, int64_t numerator, int64_t denominator) {
    if (denominator == 0) return 0;
    // The sign moves to the numerator so that half stays positive and the sign of the product
    // alone picks the rounding direction.
    if (denominator < 0) {
        denominator = -denominator;
        numerator = -numerator;
    }
    // The operands here are pixel counts and small unit factors, far from overflowing 64 bits.
    const int64_t product = value * numerator;
    // Half the divisor is added away from zero before the truncating division: 7 * 6 / 4 gives (42
    // + 2) / 4 = 11, and -7 * 6 / 4 gives (-42 - 2) / 4 = -11.
    const int64_t half = denominator / 2;
    const int64_t result = product >= 0 ? (product + half) / denominator : (product - half) / denominator;
    return static_cast<int32_t>(std::clamp<int64_t>(result, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t DialogUnitsToPixelsX(int32_t units, DialogBaseUnits base) { return MulDivRounded(units, base.width, 4); }
int32_t DialogUnitsToPixelsY(int32_t units, DialogBaseUnits base) { return MulDivRounded(units, base.height, 8); }
int32_t LayoutUnitsX(int32_t units, DialogBaseUnits base) { return MulDivRounded(units, base.width, 6); }
int32_t LayoutUnitsY(int32_t units, DialogBaseUnits base) { return MulDivRounded(units, base.height, 8); }

MainTemplateMetrics MainTemplateInPixels(DialogBaseUnits base) {
    const auto x = [base](int32_t units) { return DialogUnitsToPixelsX(units, base); };
    const auto y = [base](int32_t units) { return DialogUnitsToPixelsY(units, base); };
    MainTemplateMetrics metrics;
    metrics.previewLeft = x(MAIN_PREVIEW_X);
    metrics.previewTop = y(MAIN_PREVIEW_Y);
    metrics.newSnapshotHeight = y(MAIN_NEW_SNAPSHOT_CY);
    metrics.modeButtonHeight = y(MAIN_MODE_BUTTON_CY);
    metrics.effectBoxHeight = y(MAIN_EFFECT_BOX_CY);
    metrics.save = {x(MAIN_SAVE_CX), y(MAIN_SAVE_CY)};
    metrics.close = {x(MAIN_CLOSE_CX), y(MAIN_CLOSE_CY)};
    metrics.statusHeight = y(MAIN_STATUS_CY);
    metrics.splitterWidth = x(MAIN_SPLITTER_CX);
    metrics.previewArrow = {x(MAIN_PREVIEW_ARROW_CX), y(MAIN_PREVIEW_ARROW_CY)};
    metrics.sizeGrip = {x(MAIN_SIZE_GRIP_CX), y(MAIN_SIZE_GRIP_CY)};
    return metrics;
}

LayoutSize MainTemplateClientSize(DialogBaseUnits base) {
    return {DialogUnitsToPixelsX(MAIN_DIALOG_CX, base), DialogUnitsToPixelsY(MAIN_DIALOG_CY, base)};
}

namespace {

// Takes edges rather than a size. Edges that cross give a zero extent at the left or top edge.
LayoutRect Span(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

LayoutRect Sized(int32_t left, int32_t top, int32_t width, int32_t height) {
    return {left, top, std::max(0, width), std::max(0, height)};
}

}  // namespace

MainLayout LayoutMainWindow(const MainLayoutInput& input) {
    const auto ux = [&input](int32_t units) { return LayoutUnitsX(units, input.base); };
    const auto uy = [&input](int32_t units) { return LayoutUnitsY(units, input.base); };
    const MainTemplateMetrics& m = input.metrics;
    const int32_t w = input.client.width;
    const int32_t h = input.client.height;
    // Clamped here as well, so the subtractions below work with 100 to 232 whatever the caller
    // passes.
    const int32_t pane = ClampPaneWidth(input.paneWidth);
    MainLayout layout;

    layout.sizeGrip = Sized(w - m.sizeGrip.width, h - m.sizeGrip.height, m.sizeGrip.width, m.sizeGrip.height);

    const int32_t previewTop = (input.hasRebar ? input.rebarHeight : m.previewTop) + uy(6);
    layout.save = Sized(ux(8), h - uy(4) - m.save.height, m.save.width, m.save.height);
    // Save is placed first because its top edge sets where the preview, the splitter and the room
    // for the check boxes end.
    const int32_t previewBottom = layout.save.y - uy(4);
    const int32_t previewRight = w - pane;

    layout.close = Sized(w - ux(9) - m.close.width, h - uy(5) - m.close.height, m.close.width, m.close.height);

    // The side pane's buttons run from 8 units inside the pane's left edge to 8 units short of
    // the window's right edge (the two 8s round separately from the 16).
    const int32_t buttonLeft = w - pane + ux(16) - ux(8);
    // With a base width of 7, ux(16) is 19 and ux(8) is 9, so the buttons start 10 pixels inside
    // the pane and end 9 pixels short of the window's right edge.
    const int32_t buttonWidth = pane - ux(16);
    layout.newSnapshot = Sized(buttonLeft, previewTop, buttonWidth, m.newSnapshotHeight);
    layout.modeButton = Sized(buttonLeft, layout.newSnapshot.bottom() + uy(2), buttonWidth, m.modeButtonHeight);

    // The check boxes sit a little above the middle of the room between the mode button and the
    // preview's bottom; when they do not fit they start right below the mode button.
    const int32_t boxLeft = buttonLeft + ux(6);
    const int32_t boxRight = w - ux(10);
    const int32_t gap = uy(3);
    const int64_t block = 6 * static_cast<int64_t>(m.effectBoxHeight) + 5 * static_cast<int64_t>(gap);
    const int64_t room = static_cast<int64_t>(previewBottom) - layout.modeButton.bottom();
    int32_t boxTop = layout.modeButton.bottom();
    // Five elevenths of the spare room go above the boxes. With boxes 20 high and a gap of 6 the
    // block is 150; in a room of 260 the spare 110 puts 50 pixels above and 60 below.
    if (block < room) boxTop += static_cast<int32_t>((room - block) * 5 / 11);
    for (size_t i = 0; i < layout.effectBoxes.size(); ++i) {
        const int32_t top = boxTop + static_cast<int32_t>(i) * (m.effectBoxHeight + gap);
        layout.effectBoxes[i] = Span(boxLeft, top, boxRight, top + m.effectBoxHeight);
    }

    layout.preview = Span(m.previewLeft, previewTop, previewRight, previewBottom);
    // The control's centre lands 3 pixels left of the preview's right edge, so the right corner of
    // PreviewArrowTriangle, 3 pixels right of centre, meets that edge.
    layout.previewArrow = Sized(previewRight - m.previewArrow.width / 2 - 3, previewBottom, m.previewArrow.width,
                                m.previewArrow.height);

    // Centred under the whole window unless the Save button reaches into that span.
    const int32_t statusBottom = h - uy(8);
    const int32_t statusLeft = std::max(pane, layout.save.right() + ux(4));
    layout.status = Span(statusLeft, statusBottom - m.statusHeight, previewRight - ux(4), statusBottom);

    layout.splitter = Sized(previewRight, previewTop, m.splitterWidth, previewBottom - previewTop);
    return layout;
}

// The entry count must equal kMainLayoutControlCount: with fewer entries the rest of the array
// would be filled with control id 0. The effect boxes follow the order of kEffectSwitches.
std::array<ControlPlacement, kMainLayoutControlCount> MainLayoutPlacements(const MainLayout& layout) {
    return {{
        {IDC_NEW_SNAPSHOT, layout.newSnapshot},
        {IDC_MODE_BUTTON, layout.modeButton},
        {IDC_EFFECT_SHADOW, layout.effectBoxes[0]},
        {IDC_EFFECT_REFLECTION, layout.effectBoxes[1]},
        {IDC_EFFECT_CONTOUR, layout.effectBoxes[2]},
        {IDC_EFFECT_ROTATE, layout.effectBoxes[3]},
        {IDC_EFFECT_WATERMARK, layout.effectBoxes[4]},
        {IDC_EFFECT_RESIZE, layout.effectBoxes[5]},
        {IDC_PREVIEW, layout.preview},
        {IDC_SPLITTER, layout.splitter},
        {IDC_PREVIEW_ARROW, layout.previewArrow},
        {IDC_SAVE, layout.save},
        {IDC_STATUS, layout.status},
        {IDC_CLOSE, layout.close},
        {IDC_SIZE_GRIP, layout.sizeGrip},
    }};
}

std::array<LayoutPoint, 3> PreviewArrowTriangle(const LayoutRect& client) {
    const int32_t centre = client.x + client.width / 2;
    // Six pixels wide and three high, pointing down, starting 3 pixels below the top of the
    // control.
    return {{{centre - 3, client.y + 3}, {centre + 3, client.y + 3}, {centre, client.y + 6}}};
}

int32_t ClampPaneWidth(int32_t paneWidth) { return std::clamp(paneWidth, kMinPaneWidth, kMaxPaneWidth); }

int32_t PaneWidthAfterDrag(int32_t paneWidth, int32_t drag) {
    // Subtracted in 64 bits so that an extreme drag cannot overflow before the clamp. A pane of
    // 150 dragged 30 to the right becomes 120; dragged 80 it would be 70 and stops at 100.
    const int64_t wanted = static_cast<int64_t>(paneWidth) - drag;
    return static_cast<int32_t>(std::clamp<int64_t>(wanted, kMinPaneWidth, kMaxPaneWidth));
}

// Positive when the bar moves right. For a pane of 150 and a drag of 80 the pane stops at 100, so
// the bar stops at 50.
int32_t SplitterBarShift(int32_t paneWidth, int32_t drag) { return paneWidth - PaneWidthAfterDrag(paneWidth, drag); }

bool StoredMainSizeUsable(LayoutSize stored) {
    const MainWindowSizeLimits& limits = kMainWindowSizeLimits;
    return stored.width >= limits.minTrack.width && stored.width <= limits.maxTrack.width &&
           stored.height >= limits.minTrack.height && stored.height <= limits.maxTrack.height;
}

LayoutSize ChooseMainWindowSize(LayoutSize stored, LayoutSize templateSize) {
    return StoredMainSizeUsable(stored) ? stored : templateSize;
}

MainWindowPosition ChooseMainWindowPosition(const MainWindowPositionInput& input) {
    const LayoutPoint stored = input.stored;
    // Only the pair (-1, -1) means nothing is stored. A single -1, as in (-1, 50), is a real
    // coordinate, since the virtual screen can extend to negative values.
    const bool anyStored = !(stored.x == -1 && stored.y == -1);
    // 64-bit sums: the stored values come from the settings file and may be anything.
    const ScreenArea& screen = input.virtualScreen;
    // The far edges are inclusive: on a virtual screen 1920 wide starting at 0, a window 800 wide
    // fits at x = 1120 but not at 1121.
    const bool inside = static_cast<int64_t>(stored.x) >= screen.left && static_cast<int64_t>(stored.y) >= screen.top &&
                        static_cast<int64_t>(stored.x) + input.window.width <=
                            static_cast<int64_t>(screen.left) + screen.width &&
                        static_cast<int64_t>(stored.y) + input.window.height <=
                            static_cast<int64_t>(screen.top) + screen.height;
    if (input.rememberWindow && anyStored && inside) return {stored, false};
    const LayoutPoint centre{(input.primaryScreen.width - input.window.width) / 2,
                             (input.primaryScreen.height - input.window.height) / 2};
    return {centre, true};
}
