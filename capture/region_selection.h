// The region selection on the frozen screen as a state machine: a crosshair follows the
// pointer, a press sets the first corner, a rubber band (rectangle, rounded rectangle or
// ellipse) follows until a second press captures; Ctrl or Shift add the shape to a combined
// region and go on, Alt or the fixed size move the whole shape, the keyboard moves the pointer
// pixel by pixel.
//
// Every input gives a list of actions for the window side to carry out in order: pixel
// inversions (drawing a thing twice removes it, so only what changed is touched), changes of
// the combined region, the hint window's placement and texts, pointer moves and the end of
// the dialog. The record also keeps what the screen shows at each moment, so a repaint of any
// part of the window draws exactly that.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "capture/selection_geometry.h"

enum class RegionState : int32_t {
    Start = 0,            // nothing shown yet
    Crosshair = 1,
    FirstCorner = 2,      // pressed; the next movement shows the rubber band
    FixedBoxPending = 3,  // the fixed-size box appears with the next movement
    RubberBand = 4,
    ShapeDone = 5,        // added or dropped; the next movement goes back to 1 or 3
    Finished = 6,
};

enum class RegionShape : int32_t { Rectangle = 0, RoundRectangle = 1, Ellipse = 2 };
// The low byte of RcFlags; values the menu does not offer act as Rectangle.
RegionShape RegionShapeOf(uint32_t rcFlags);

// The settings the selection reads at its start and changes while it runs.
struct RegionOptions {
    uint32_t RcFlags = 0;
    int32_t RcPosX = 0;
    int32_t RcPosY = 0;
    int32_t RcSizeX = 0;
    int32_t RcSizeY = 0;
    friend bool operator==(const RegionOptions&, const RegionOptions&) = default;
};

// A fixed size of 0 means this.
constexpr int32_t kDefaultFixedSize = 100;

// Input flags: the mouse-message key bits the selection reads, and two of its own.
namespace RegionInputFlag {
constexpr uint32_t Shift = 0x4;         // MK_SHIFT
constexpr uint32_t Control = 0x8;       // MK_CONTROL
constexpr uint32_t AltArrow = 0x10000;  // the update comes from an Alt-arrow key
constexpr uint32_t AltDown = 0x20000;   // the Alt key is held at this moment
}  // namespace RegionInputFlag

// The drawn outline: Rectangle, RoundRect (corner x corner ellipse) or Ellipse over box.
struct RubberBand {
    RegionShape shape = RegionShape::Rectangle;
    ScreenRect box;
    int32_t corner = 0;
    friend bool operator==(const RubberBand&, const RubberBand&) = default;
};
// The box includes both corners' pixels.
RubberBand RubberBandFor(RegionShape shape, SelectionPoint anchor, SelectionPoint pointer);

// A region as the call that makes it: CreateRectRgn, CreateRoundRectRgn (corner x corner)
// or CreateEllipticRgn over box.
struct ShapeRegion {
    enum class Kind { None, Rectangle, RoundRectangle, Ellipse };
    Kind kind = Kind::None;
    ScreenRect box;
    int32_t corner = 0;
    friend bool operator==(const ShapeRegion&, const ShapeRegion&) = default;
};
// The shape between the two corners, cut to the frozen copy (width x height). A plain
// rectangle is only made into a region when needRect says so.
ShapeRegion MakeShapeRegion(RegionShape shape, bool needRect, SelectionPoint first, SelectionPoint second,
                            int32_t width, int32_t height);

struct RegionAction {
    enum class Kind {
        InvertRow,       // rect: a row of pixels (the crosshair's horizontal line)
        InvertColumn,    // rect: a column of pixels (its vertical line)
        InvertBand,      // band
        InvertFill,      // the combined region as it is now
        AddToCombined,   // region joins the combined region (or becomes it)
        DeleteCombined,
        MoveHint,        // point: the hint window's new top-left
        PlaceHint,       // point: keep the hint window out of this pointer's way
        UpdateHint,      // point: texts and magnifier for this pointer
        MoveCursor,      // point: put the system pointer here
        Close,           // result: 1 a region was chosen, 0 cancelled
    };
    Kind kind = Kind::Close;
    ScreenRect rect;
    RubberBand band;
    ShapeRegion region;
    SelectionPoint point;
    int32_t result = 0;
};
using RegionActions = std::vector<RegionAction>;
// One line per action, for test messages and tables.
std::string Describe(const RegionAction& action);
std::string Describe(const RegionActions& actions);

// The monitor under a point, in selection coordinates; the window side answers.
using MonitorLookup = std::function<ScreenRect(SelectionPoint)>;

// What the screen shows over the frozen copy.
struct RegionShown {
    bool row = false;
    ScreenRect rowRect;
    bool column = false;
    ScreenRect columnRect;
    bool band = false;
    RubberBand bandShape;
    bool fill = false;
    friend bool operator==(const RegionShown&, const RegionShown&) = default;
};

struct RegionSelection {
    RegionState state = RegionState::Start;
    SelectionPoint anchor;
    SelectionPoint second;
    SelectionPoint pointer;
    bool hasCombined = false;
    // RcFlags as they were at the last drawing; a difference redraws everything.
    uint32_t drawnFlags = 0;
    // The monitor last seen under the pointer.
    ScreenRect monitor;
    int32_t width = 0;   // the frozen copy's size
    int32_t height = 0;
    RegionOptions options;
    MonitorLookup monitorAt;
    RegionShown shown;
};

// One input of the selection window.
struct RegionEvent {
    enum class Kind {
        Move,          // point, flags
        LeftPress,     // point, flags
        MiddlePress,   // point
        Enter,         // Enter or Space: a left press at the pointer without modifiers
        Arrow,         // key; flags Control for 10 pixels, AltDown to move the whole shape
        Abort,         // Backspace, Delete, "Abort selection"
        ToggleHint,    // F1
        Cancel,        // Esc, "Cancel capture"
        ChooseShape,   // shape
        ToggleFixedSize,
        ToggleStorePosition,
    };
    Kind kind = Kind::Move;
    SelectionPoint point;
    uint32_t flags = 0;
    ArrowKey key = ArrowKey::Left;
    RegionShape shape = RegionShape::Rectangle;
};

// Starts a selection over a frozen copy of width x height; primary is the primary screen
// and cursor the system pointer, both in selection coordinates. Stored position and fixed
// size are applied here; the actions place the pointer and the hint window. Nothing is drawn
// until the first update.
RegionActions BeginRegionSelection(RegionSelection& selection, const RegionOptions& options, int32_t width,
                                   int32_t height, const ScreenRect& primary, SelectionPoint cursor,
                                   MonitorLookup monitorAt);
// The step run on every pointer movement and after the commands.
void UpdatePointer(RegionSelection& selection, uint32_t flags, SelectionPoint point, RegionActions& actions);
RegionActions HandleRegionEvent(RegionSelection& selection, const RegionEvent& event);

// After the dialog, when no combined region was made: the rectangle between the two corners
// (both included), cut to the frozen copy; empty when nothing of it lies there.
ScreenRect CornerCaptureRect(const RegionSelection& selection);
// Whatever the dialog returned: the fixed size becomes the last box's size, the stored
// position the last pointer, when their options are on.
void StoreRegionOptions(RegionSelection& selection);

// The hint window's texts for a pointer: position counted from 1, size "-" while the
// crosshair shows.
struct RegionHintTexts {
    std::wstring x, y, width, height;
    friend bool operator==(const RegionHintTexts&, const RegionHintTexts&) = default;
};
RegionHintTexts HintTextsFor(const RegionSelection& selection, SelectionPoint point);
