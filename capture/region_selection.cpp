/*
 * Runs the region selection as a state machine without touching a window: events go in, and a list
 * of actions to carry out in order comes back. BeginRegionSelection sets up the state, then
 * HandleRegionEvent passes each event to a handler, and most handlers end in UpdatePointer, which
 * moves the state on and redraws what changed. Drawing consists of inversions, so the shown record
 * in RegionSelection remembers exactly what is on the screen, and erasing means repeating the same
 * inversion. After a finishing press further events are ignored; the corners then give the capture
 * rectangle unless shapes were combined into a region.
 */
#include "capture/region_selection.h"

#include <algorithm>
#include <cstdlib>

#include "settings/settings.h"
#include "settings/settings_values.h"

namespace {

using Kind = RegionAction::Kind;

// Sums of coordinates are formed in 64 bits and pinned to the 32-bit range here, so extreme values
// stop at the limit instead of overflowing.
int32_t Hold(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

bool FixedSizeOn(const RegionSelection& selection) { return (selection.options.RcFlags & RcFlagsBit::FixedSize) != 0; }

RegionAction MakeAction(Kind kind) {
    RegionAction action;
    action.kind = kind;
    return action;
}

RegionAction PointAction(Kind kind, SelectionPoint point) {
    RegionAction action = MakeAction(kind);
    action.point = point;
    return action;
}

// Each inversion flips what the record says is shown, so the two can never disagree.
void InvertRow(RegionSelection& selection, const ScreenRect& row, RegionActions& actions) {
    RegionAction action = MakeAction(Kind::InvertRow);
    action.rect = row;
    actions.push_back(action);
    selection.shown.row = !selection.shown.row;
    // The drawn rectangle is kept, not recomputed on removal: after a change of monitor the row
    // would have other ends, and inverting those would leave remains.
    selection.shown.rowRect = selection.shown.row ? row : ScreenRect();
}

void InvertColumn(RegionSelection& selection, const ScreenRect& column, RegionActions& actions) {
    RegionAction action = MakeAction(Kind::InvertColumn);
    action.rect = column;
    actions.push_back(action);
    selection.shown.column = !selection.shown.column;
    selection.shown.columnRect = selection.shown.column ? column : ScreenRect();
}

void InvertBand(RegionSelection& selection, const RubberBand& band, RegionActions& actions) {
    RegionAction action = MakeAction(Kind::InvertBand);
    action.band = band;
    actions.push_back(action);
    selection.shown.band = !selection.shown.band;
    selection.shown.bandShape = selection.shown.band ? band : RubberBand();
}

void InvertFill(RegionSelection& selection, RegionActions& actions) {
    actions.push_back(MakeAction(Kind::InvertFill));
    selection.shown.fill = !selection.shown.fill;
}

// Marks something as combined even if the region is an empty rectangle, so a following plain press
// in the crosshair state finishes.
void AddToCombined(RegionSelection& selection, const ShapeRegion& region, RegionActions& actions) {
    RegionAction action = MakeAction(Kind::AddToCombined);
    action.region = region;
    actions.push_back(action);
    selection.hasCombined = true;
}

void DeleteCombined(RegionSelection& selection, RegionActions& actions) {
    // The fill is the inversion of the combined region, so it has to be taken off while that
    // region still exists.
    if (selection.shown.fill) InvertFill(selection, actions);
    actions.push_back(MakeAction(Kind::DeleteCombined));
    selection.hasCombined = false;
}

ScreenRect CrosshairRow(const RegionSelection& selection, SelectionPoint point) {
    // The row spans just the current monitor, whereas the column below runs over the full height
    // of the copy. Both are one pixel thick, hence the + 1 on the exclusive edge.
    return ScreenRect{selection.monitor.left, point.y, selection.monitor.right, point.y + 1};
}

ScreenRect CrosshairColumn(const RegionSelection& selection, SelectionPoint point) {
    return ScreenRect{point.x, 0, point.x + 1, selection.height};
}

// Works from the recorded rectangles, so lines drawn for an earlier point or monitor are erased
// where they really are.
void RemoveCrosshair(RegionSelection& selection, bool keepRow, bool keepColumn, RegionActions& actions) {
    if (selection.shown.row && !keepRow) InvertRow(selection, selection.shown.rowRect, actions);
    if (selection.shown.column && !keepColumn) InvertColumn(selection, selection.shown.columnRect, actions);
}

void RemoveBand(RegionSelection& selection, RegionActions& actions) {
    if (selection.shown.band) InvertBand(selection, selection.shown.bandShape, actions);
}

// Alt, an Alt-arrow key or the fixed size move the whole shape with the pointer.
void ApplyMoveRule(RegionSelection& selection, uint32_t flags, SelectionPoint point) {
    // Shifts the anchor by the pointer's own movement, which keeps the size. Anchor (100, 100) and
    // pointer (150, 130) moving to (160, 135) give anchor (110, 105), still 51 by 31 pixels. It
    // needs the old pointer, so it must run before UpdatePointer stores the new one.
    const bool moveShape = (flags & (RegionInputFlag::AltDown | RegionInputFlag::AltArrow)) != 0 || FixedSizeOn(selection);
    if (!moveShape) return;
    selection.anchor.x = Hold(int64_t{selection.anchor.x} + point.x - selection.pointer.x);
    selection.anchor.y = Hold(int64_t{selection.anchor.y} + point.y - selection.pointer.y);
}

void Finish(RegionSelection& selection, RegionActions& actions) {
    // Stops UpdatePointer and HandleRegionEvent from acting on anything that still arrives after
    // the close action.
    selection.state = RegionState::Finished;
    RegionAction close = MakeAction(Kind::Close);
    close.result = 1;
    actions.push_back(close);
}

bool ControlOrShift(uint32_t flags) { return (flags & (RegionInputFlag::Control | RegionInputFlag::Shift)) != 0; }

// The meaning depends on the state: in the crosshair state a press sets the first corner, with a
// rubber band it sets the second. Control or Shift adds the shape and goes on, a plain press
// finishes.
void PressLeft(RegionSelection& selection, uint32_t flags, SelectionPoint point, RegionActions& actions) {
    const bool adding = ControlOrShift(flags);
    if (selection.state == RegionState::Crosshair) {
        // Once shapes are combined, a plain press in the crosshair state means "done"; starting
        // another shape takes Control or Shift.
        if (selection.hasCombined && !adding) {
            Finish(selection, actions);
            return;
        }
        // The state lasts just until the call two lines on, which removes the crosshair, switches
        // to the rubber band and shows a box of one pixel at the press.
        selection.state = RegionState::FirstCorner;
        selection.anchor = point;
        UpdatePointer(selection, flags, point, actions);
        return;
    }
    if (selection.state != RegionState::RubberBand) {
        // Nothing to take but what was combined already.
        if (selection.hasCombined && !adding) Finish(selection, actions);
        return;
    }
    // Kept apart from the pointer because CornerCaptureRect builds the capture from the anchor and
    // this corner.
    selection.second = point;
    const RegionShape shape = RegionShapeOf(selection.options.RcFlags);
    if (adding) {
        // A region is requested even for a rectangle, since it has to be united with others. A
        // shape entirely off the copy gives an empty rectangle.
        const ShapeRegion region = MakeShapeRegion(shape, true, selection.anchor, point, selection.width, selection.height);
        // The old fill goes off before the region grows and the new one on after it. Otherwise
        // pixels shared by both would be inverted twice and look unselected.
        if (selection.shown.fill) InvertFill(selection, actions);
        AddToCombined(selection, region, actions);
        InvertFill(selection, actions);
        // The band is still shown at this point; the next UpdatePointer removes it and returns to
        // the crosshair or the fixed box.
        selection.state = RegionState::ShapeDone;
        return;
    }
    // A plain rectangle alone needs no region: the capture is the corners' rectangle.
    const ShapeRegion region =
        MakeShapeRegion(shape, selection.hasCombined, selection.anchor, point, selection.width, selection.height);
    // Without a region the combined one is left as it is and the corners alone describe the
    // capture.
    if (region.kind != ShapeRegion::Kind::None) AddToCombined(selection, region, actions);
    Finish(selection, actions);
}

// Without Alt the pointer moves, and with it the free corner of a box. With Alt the whole box
// moves, which makes sense just while a rubber band exists, so other states ignore it.
void PressArrow(RegionSelection& selection, ArrowKey key, uint32_t flags, RegionActions& actions) {
    const int32_t step = (flags & RegionInputFlag::Control) ? 10 : 1;
    if (!(flags & RegionInputFlag::AltDown)) {
        const SelectionPoint point = StepPointer(selection.pointer, key, step, selection.width, selection.height);
        actions.push_back(PointAction(Kind::MoveCursor, point));
        // The flags are 0 so that the anchor stays put, unless the fixed size moves the box
        // anyway.
        UpdatePointer(selection, 0, point, actions);
        return;
    }
    if (selection.state != RegionState::RubberBand) return;
    // The whole shape moves, as far as its edge on that side can go.
    const ScreenRect box = RubberBandFor(RegionShape::Rectangle, selection.anchor, selection.pointer).box;
    int64_t room = 0;
    switch (key) {
        case ArrowKey::Left: room = box.left; break;
        case ArrowKey::Right: room = int64_t{selection.width} - box.right; break;
        case ArrowKey::Up: room = box.top; break;
        case ArrowKey::Down: room = int64_t{selection.height} - box.bottom; break;
    }
    // Takes the smaller of the step and the free space: with a copy 1920 wide, a box ending at
    // 1915 and a step of 10, the box moves 5 pixels. A box already at or beyond that edge gives
    // zero or less and stays.
    const int32_t distance = static_cast<int32_t>(std::min<int64_t>(step, room));
    if (distance <= 0) return;
    SelectionPoint point = selection.pointer;
    switch (key) {
        case ArrowKey::Left: point.x -= distance; break;
        case ArrowKey::Right: point.x += distance; break;
        case ArrowKey::Up: point.y -= distance; break;
        case ArrowKey::Down: point.y += distance; break;
    }
    actions.push_back(PointAction(Kind::MoveCursor, point));
    // This flag makes ApplyMoveRule shift the anchor by the same distance as the pointer, so the
    // box keeps its size.
    UpdatePointer(selection, RegionInputFlag::AltArrow, point, actions);
}

void Abort(RegionSelection& selection, RegionActions& actions) {
    // Drops the combined shapes, the current box or both; with neither there is nothing to do. The
    // state is read before anything is changed, as it decides the second half.
    const bool dragging = selection.state == RegionState::RubberBand;
    if (!selection.hasCombined && !dragging) return;
    if (selection.hasCombined) DeleteCombined(selection, actions);
    if (dragging) {
        // Dropping the box also ends the fixed size for good.
        selection.options.RcFlags &= ~RcFlagsBit::FixedSize;
        // From here the update below erases the band, and with the fixed size just cleared it ends
        // in the crosshair state.
        selection.state = RegionState::ShapeDone;
    }
    UpdatePointer(selection, 0, selection.pointer, actions);
}

// In states other than the crosshair just the option flips. If a box is being drawn, its current
// size becomes the fixed one, because ApplyMoveRule then carries the anchor along with the
// pointer.
void ToggleFixedSize(RegionSelection& selection) {
    selection.options.RcFlags ^= RcFlagsBit::FixedSize;
    if (!FixedSizeOn(selection) || selection.state != RegionState::Crosshair) return;
    // The window side has put the pointer back at the stored pointer before this command,
    // so the stored pointer is where the system pointer is.
    if (selection.options.RcSizeX == 0) selection.options.RcSizeX = kDefaultFixedSize;
    if (selection.options.RcSizeY == 0) selection.options.RcSizeY = kDefaultFixedSize;
    // Places the anchor so that the box ends at the pointer, both ends included: size 100 with the
    // pointer at x = 299 gives 200, and 200 to 299 are 100 pixels.
    selection.anchor.x = Hold(int64_t{selection.pointer.x} - selection.options.RcSizeX + 1);
    selection.anchor.y = Hold(int64_t{selection.pointer.y} - selection.options.RcSizeY + 1);
    // Nothing is drawn yet; the next pointer update removes the crosshair and shows the box.
    selection.state = RegionState::FirstCorner;
}

std::string Text(const ScreenRect& rect) {
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) + ", " +
           std::to_string(rect.bottom) + ")";
}

std::string Text(SelectionPoint point) { return "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")"; }

const char* ShapeName(RegionShape shape) {
    switch (shape) {
        case RegionShape::RoundRectangle: return "round";
        case RegionShape::Ellipse: return "ellipse";
        case RegionShape::Rectangle: break;
    }
    return "rect";
}

const char* RegionKindName(ShapeRegion::Kind kind) {
    switch (kind) {
        case ShapeRegion::Kind::None: return "none";
        case ShapeRegion::Kind::Rectangle: return "rect";
        case ShapeRegion::Kind::RoundRectangle: return "round";
        case ShapeRegion::Kind::Ellipse: return "ellipse";
    }
    return "?";
}

}  // namespace

// The shape is a small number within the option bits. A value other than 1 or 2 counts as a
// rectangle, so odd stored settings still give a usable shape.
RegionShape RegionShapeOf(uint32_t rcFlags) {
    switch (rcFlags & RcFlagsBit::ShapeMask) {
        case 1: return RegionShape::RoundRectangle;
        case 2: return RegionShape::Ellipse;
        default: return RegionShape::Rectangle;
    }
}

// Normalizes the corners, so the box comes out the same whichever way it was dragged. Both corner
// pixels belong to it, so right and bottom are one past the larger coordinate: corners 10 and 19
// give 10 to 20, ten pixels. It is not cut to the copy.
RubberBand RubberBandFor(RegionShape shape, SelectionPoint anchor, SelectionPoint pointer) {
    RubberBand band;
    band.shape = shape;
    band.box = ScreenRect{std::min(anchor.x, pointer.x), std::min(anchor.y, pointer.y),
                          Hold(int64_t{std::max(anchor.x, pointer.x)} + 1), Hold(int64_t{std::max(anchor.y, pointer.y)} + 1)};
    if (shape == RegionShape::RoundRectangle) {
        // A third of the shorter side, rounded up: a box of 100 by 40 gets (40 + 2) / 3 = 14.
        band.corner = Hold((std::min<int64_t>(band.box.width(), band.box.height()) + 2) / 3);
    }
    return band;
}

// Cuts the corners to the copy first and shapes the result afterwards, so an ellipse dragged past
// the edge becomes a full ellipse in the remaining box. Corners (-5, 10) and (20, 30) on a large
// copy give left 0, top 10, right 21, bottom 31. When needRect is false, a rectangle is reported
// as no region at all.
ShapeRegion MakeShapeRegion(RegionShape shape, bool needRect, SelectionPoint first, SelectionPoint second,
                            int32_t width, int32_t height) {
    const int32_t left = std::max(0, std::min(first.x, second.x));
    const int32_t top = std::max(0, std::min(first.y, second.y));
    const int32_t right = Hold(std::min<int64_t>(width, int64_t{std::max(first.x, second.x)} + 1));
    const int32_t bottom = Hold(std::min<int64_t>(height, int64_t{std::max(first.y, second.y)} + 1));
    ShapeRegion region;
    if (right <= left || bottom <= top) {
        // Nothing of it on the frozen copy. The region calls would swap reversed corners and
        // make something out of nothing, so it is an empty rectangle (or none at all).
        if (needRect) region.kind = ShapeRegion::Kind::Rectangle;
        return region;
    }
    switch (shape) {
        case RegionShape::RoundRectangle:
            region.kind = ShapeRegion::Kind::RoundRectangle;
            // One more on the right and bottom: the corners' pixels belong to the shape.
            region.box = ScreenRect{left, top, right + 1, bottom + 1};
            // Based on the cut size without the extra pixel added to the box, so a shape lying
            // fully on the copy gets the same rounding as its rubber band.
            region.corner = (std::min(right - left, bottom - top) + 2) / 3;
            break;
        case RegionShape::Ellipse:
            region.kind = ShapeRegion::Kind::Ellipse;
            region.box = ScreenRect{left, top, right + 1, bottom + 1};
            break;
        case RegionShape::Rectangle:
            if (needRect) {
                region.kind = ShapeRegion::Kind::Rectangle;
                region.box = ScreenRect{left, top, right, bottom};
            }
            break;
    }
    return region;
}

// Gives an action a fixed text form; the corner size is left out when it is 0.
std::string Describe(const RegionAction& action) {
    switch (action.kind) {
        case Kind::InvertRow: return "row " + Text(action.rect);
        case Kind::InvertColumn: return "column " + Text(action.rect);
        case Kind::InvertBand:
            return std::string("band ") + ShapeName(action.band.shape) + " " + Text(action.band.box) +
                   (action.band.corner ? " corner " + std::to_string(action.band.corner) : "");
        case Kind::InvertFill: return "fill";
        case Kind::AddToCombined:
            return std::string("add ") + RegionKindName(action.region.kind) + " " + Text(action.region.box) +
                   (action.region.corner ? " corner " + std::to_string(action.region.corner) : "");
        case Kind::DeleteCombined: return "delete";
        case Kind::MoveHint: return "hint to " + Text(action.point);
        case Kind::PlaceHint: return "place hint " + Text(action.point);
        case Kind::UpdateHint: return "update hint " + Text(action.point);
        case Kind::MoveCursor: return "cursor " + Text(action.point);
        case Kind::Close: return "close " + std::to_string(action.result);
    }
    return "?";
}

std::string Describe(const RegionActions& actions) {
    std::string text;
    for (const RegionAction& action : actions) text += Describe(action) + "\n";
    return text;
}

// Resets everything and returns the first actions: the pointer's move if a position is stored,
// then the hint's home and place. No crosshair or box is among them; those are drawn from the
// first UpdatePointer on.
RegionActions BeginRegionSelection(RegionSelection& selection, const RegionOptions& options, int32_t width,
                                   int32_t height, const ScreenRect& primary, SelectionPoint cursor,
                                   MonitorLookup monitorAt) {
    selection = RegionSelection();
    selection.options = options;
    // The settings keep these in range already; the arithmetic below relies on it.
    selection.options.RcSizeX = ClampRegionSize(options.RcSizeX);
    selection.options.RcSizeY = ClampRegionSize(options.RcSizeY);
    selection.options.RcPosX = ClampRegionPosition(options.RcPosX);
    selection.options.RcPosY = ClampRegionPosition(options.RcPosY);
    selection.width = width;
    selection.height = height;
    selection.monitor = primary;
    selection.monitorAt = std::move(monitorAt);
    selection.pointer = cursor;

    RegionActions actions;
    RegionOptions& stored = selection.options;
    if (stored.RcFlags & RcFlagsBit::StorePosition) {
        // A stored position may lie outside the present copy, for instance after a change of
        // screens. The middle of the primary monitor is used then, (960, 540) for one of 1920 by
        // 1080 at the origin.
        const bool onScreen = stored.RcPosX >= 0 && stored.RcPosX < width && stored.RcPosY >= 0 && stored.RcPosY < height;
        selection.pointer = onScreen ? SelectionPoint{stored.RcPosX, stored.RcPosY}
                                     : SelectionPoint{primary.left + primary.width() / 2, primary.top + primary.height() / 2};
        actions.push_back(PointAction(Kind::MoveCursor, selection.pointer));
    }
    if (stored.RcFlags & RcFlagsBit::FixedSize) {
        if (stored.RcSizeX == 0) stored.RcSizeX = kDefaultFixedSize;
        if (stored.RcSizeY == 0) stored.RcSizeY = kDefaultFixedSize;
        // The box ends at the pointer.
        selection.anchor = SelectionPoint{Hold(int64_t{selection.pointer.x} - stored.RcSizeX + 1),
                                          Hold(int64_t{selection.pointer.y} - stored.RcSizeY + 1)};
        // This state applies the move rule on the first update, so the box follows if the pointer
        // has moved since this point was read.
        selection.state = RegionState::FixedBoxPending;
    }
    // Records the options as already drawn, so the first update does not take them for a change.
    selection.drawnFlags = stored.RcFlags;
    // Looked up for the final pointer, after a stored position may have replaced the cursor.
    // Without a lookup the primary monitor stays in use.
    if (selection.monitorAt) selection.monitor = selection.monitorAt(selection.pointer);
    actions.push_back(PointAction(Kind::MoveHint, HelperHomeOn(selection.monitor)));
    actions.push_back(PointAction(Kind::PlaceHint, selection.pointer));
    return actions;
}

// The one place that moves the selection to a point: it erases what no longer fits and advances
// the state, follows a change of monitor, then draws the crosshair or band for the new state.
// Calling it with the stored pointer is how handlers ask for a redraw after changing state or
// options.
void UpdatePointer(RegionSelection& selection, uint32_t flags, SelectionPoint point, RegionActions& actions) {
    if (selection.state == RegionState::Finished) return;
    // Parts whose place does not change stay as they are, unless the pointer left the
    // monitor or the options changed since the last drawing.
    const bool keep = ContainsPoint(selection.monitor, point) && selection.options.RcFlags == selection.drawnFlags;
    switch (selection.state) {
        case RegionState::Start: selection.state = RegionState::Crosshair; break;
        case RegionState::Crosshair:
            // A horizontal move leaves the row where it is and a vertical one the column, so just
            // the other line is redrawn.
            RemoveCrosshair(selection, keep && selection.shown.rowRect.top == point.y,
                            keep && selection.shown.columnRect.left == point.x, actions);
            break;
        case RegionState::FirstCorner:
            RemoveCrosshair(selection, false, false, actions);
            selection.state = RegionState::RubberBand;
            break;
        case RegionState::FixedBoxPending:
            selection.state = RegionState::RubberBand;
            ApplyMoveRule(selection, flags, point);
            break;
        case RegionState::RubberBand:
            // The band stays only when point, monitor and options are unchanged; otherwise it is
            // erased with its recorded shape before the anchor moves.
            if (!(keep && point == selection.pointer)) RemoveBand(selection, actions);
            ApplyMoveRule(selection, flags, point);
            break;
        case RegionState::ShapeDone:
            RemoveBand(selection, actions);
            // With the fixed size on, the state is now waiting and neither branch below draws; the
            // box appears with the next update.
            selection.state = FixedSizeOn(selection) ? RegionState::FixedBoxPending : RegionState::Crosshair;
            break;
        case RegionState::Finished: return;
    }

    // The lookup is asked just when the pointer has left the known monitor, and the hint moves
    // only if the answer is a different one.
    if (!ContainsPoint(selection.monitor, point) && selection.monitorAt) {
        const ScreenRect monitor = selection.monitorAt(point);
        if (!(monitor == selection.monitor)) {
            selection.monitor = monitor;
            actions.push_back(PointAction(Kind::MoveHint, HelperHomeOn(monitor)));
        }
    }
    actions.push_back(PointAction(Kind::PlaceHint, point));
    selection.drawnFlags = selection.options.RcFlags;

    if (selection.state == RegionState::Crosshair) {
        // A line still shown where it belongs stays; anything else was removed above.
        const ScreenRect row = CrosshairRow(selection, point);
        const ScreenRect column = CrosshairColumn(selection, point);
        if (selection.shown.row && !(selection.shown.rowRect == row)) InvertRow(selection, selection.shown.rowRect, actions);
        if (selection.shown.column && !(selection.shown.columnRect == column)) {
            InvertColumn(selection, selection.shown.columnRect, actions);
        }
        if (!selection.shown.row) InvertRow(selection, row, actions);
        if (!selection.shown.column) InvertColumn(selection, column, actions);
    } else if (selection.state == RegionState::RubberBand) {
        const RubberBand band = RubberBandFor(RegionShapeOf(selection.options.RcFlags), selection.anchor, point);
        // Catches a band that was kept above but no longer matches, so two bands are never shown
        // together.
        if (selection.shown.band && !(selection.shown.bandShape == band)) RemoveBand(selection, actions);
        if (!selection.shown.band) InvertBand(selection, band, actions);
    }

    if (!(selection.options.RcFlags & RcFlagsBit::HintHidden)) actions.push_back(PointAction(Kind::UpdateHint, point));
    // Stored last, because ApplyMoveRule and the comparisons above need the previous position.
    selection.pointer = point;
}

RegionActions HandleRegionEvent(RegionSelection& selection, const RegionEvent& event) {
    RegionActions actions;
    if (selection.state == RegionState::Finished) return actions;
    switch (event.kind) {
        case RegionEvent::Kind::Move: UpdatePointer(selection, event.flags, event.point, actions); break;
        case RegionEvent::Kind::LeftPress: PressLeft(selection, event.flags, event.point, actions); break;
        case RegionEvent::Kind::MiddlePress:
            // Drops the current box without adding it: the update erases the band and starts over.
            // Shapes combined earlier remain, unlike with Abort.
            if (selection.state == RegionState::RubberBand) {
                selection.state = RegionState::ShapeDone;
                UpdatePointer(selection, event.flags, event.point, actions);
            }
            break;
        // Acts as a plain left press at the stored pointer, so it sets a corner or finishes
        // depending on the state.
        case RegionEvent::Kind::Enter: PressLeft(selection, 0, selection.pointer, actions); break;
        case RegionEvent::Kind::Arrow: PressArrow(selection, event.key, event.flags, actions); break;
        case RegionEvent::Kind::Abort: Abort(selection, actions); break;
        case RegionEvent::Kind::ToggleHint:
            // The changed options differ from drawnFlags, so the update redraws the lines or band
            // even though the pointer has not moved.
            selection.options.RcFlags ^= RcFlagsBit::HintHidden;
            UpdatePointer(selection, 0, selection.pointer, actions);
            break;
        case RegionEvent::Kind::Cancel: {
            // Asks for closing with result 0. The state is not set to Finished here.
            RegionAction close = MakeAction(Kind::Close);
            close.result = 0;
            actions.push_back(close);
            break;
        }
        case RegionEvent::Kind::ChooseShape:
            // The shape's number goes straight into the masked bits, so its values must match the
            // ones RegionShapeOf reads.
            selection.options.RcFlags =
                (selection.options.RcFlags & ~RcFlagsBit::ShapeMask) | static_cast<uint32_t>(event.shape);
            UpdatePointer(selection, 0, selection.pointer, actions);
            break;
        case RegionEvent::Kind::ToggleFixedSize: ToggleFixedSize(selection); break;
        case RegionEvent::Kind::ToggleStorePosition: selection.options.RcFlags ^= RcFlagsBit::StorePosition; break;
    }
    return actions;
}

// Meaningful after a plain press has ended a rubber band, as that sets the second corner. Anchor
// (10, 10) and second corner (19, 29) give (10, 10, 20, 30). A box off the copy comes back as the
// default rectangle, not as one with reversed edges.
ScreenRect CornerCaptureRect(const RegionSelection& selection) {
    const ScreenRect box = RubberBandFor(RegionShape::Rectangle, selection.anchor, selection.second).box;
    const ScreenRect cut = CutRect(box, ScreenRect{0, 0, selection.width, selection.height});
    return cut.empty() ? ScreenRect() : cut;
}

// Writes the box and pointer back into the options, each only if its option is on, so switched-off
// values keep what was stored.
void StoreRegionOptions(RegionSelection& selection) {
    RegionOptions& options = selection.options;
    if (options.RcFlags & RcFlagsBit::FixedSize) {
        // The box's own size, also when it was dragged up or to the left of its anchor.
        options.RcSizeX = ClampRegionSize(std::abs(int64_t{selection.pointer.x} - selection.anchor.x) + 1);
        options.RcSizeY = ClampRegionSize(std::abs(int64_t{selection.pointer.y} - selection.anchor.y) + 1);
    }
    if (options.RcFlags & RcFlagsBit::StorePosition) {
        // The last pointer position, in coordinates of the copy, which is how BeginRegionSelection
        // reads it back.
        options.RcPosX = selection.pointer.x;
        options.RcPosY = selection.pointer.y;
    }
}

// Positions are shown counting from 1, so the copy's first pixel reads 1, 1. In the crosshair
// state there is no box and dashes stand for its size; otherwise the size counts both end pixels,
// and a box of one pixel reads 1 by 1.
RegionHintTexts HintTextsFor(const RegionSelection& selection, SelectionPoint point) {
    RegionHintTexts texts;
    texts.x = std::to_wstring(int64_t{point.x} + 1);
    texts.y = std::to_wstring(int64_t{point.y} + 1);
    if (selection.state == RegionState::Crosshair) {
        texts.width = L"-";
        texts.height = L"-";
    } else {
        texts.width = std::to_wstring(std::abs(int64_t{point.x} - selection.anchor.x) + 1);
        texts.height = std::to_wstring(std::abs(int64_t{point.y} - selection.anchor.y) + 1);
    }
    return texts;
}
