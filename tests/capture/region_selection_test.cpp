// The region selection's state machine: input sequences and what they give (state, combined
// region, capture rectangle, stored options), what each step draws and removes, and that
// what it says is shown is exactly what its inversions leave on the screen.
#include "capture/region_selection.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace {

constexpr int32_t kWidth = 1600;
constexpr int32_t kHeight = 1200;
// Rectangles are half-open: right and bottom lie one past the last pixel. The last pixel here is
// (1599, 1199), which is why the bottom-right arrow case stores that position while its rectangle
// ends at (1600, 1200).
const ScreenRect kScreen{0, 0, kWidth, kHeight};

using K = RegionEvent::Kind;

RegionEvent Move(int32_t x, int32_t y, uint32_t flags = 0) {
    RegionEvent event;
    event.kind = K::Move;
    event.point = {x, y};
    event.flags = flags;
    return event;
}
// A press carries its own point and flags just as a move does, so the modifier keys held at the
// press travel with it. Building on Move keeps the two kinds of event alike in all but their kind.
RegionEvent Left(int32_t x, int32_t y, uint32_t flags = 0) {
    RegionEvent event = Move(x, y, flags);
    event.kind = K::LeftPress;
    return event;
}
RegionEvent Middle(int32_t x, int32_t y) {
    RegionEvent event = Move(x, y);
    event.kind = K::MiddlePress;
    return event;
}
// For kinds that need neither a point nor a key. Enter, for instance, takes effect at the
// selection's last pointer: after Move(510, 520) with a 100 x 100 fixed box, it yields (411, 421,
// 511, 521) without a point of its own.
RegionEvent Simple(K kind) {
    RegionEvent event;
    event.kind = kind;
    return event;
}
// The flags set the step and what moves. A plain arrow goes 1 pixel and Ctrl makes it 10; with Alt
// the whole band moves, so Alt+Ctrl+Up takes a band's top from 100 to 90.
RegionEvent Arrow(ArrowKey key, uint32_t flags = 0) {
    RegionEvent event;
    event.kind = K::Arrow;
    event.key = key;
    event.flags = flags;
    return event;
}
RegionEvent Shape(RegionShape shape) {
    RegionEvent event;
    event.kind = K::ChooseShape;
    event.shape = shape;
    return event;
}
// On a press, Ctrl and Shift both add the shape to the combined region and let the selection go
// on, where a plain press with a band shown finishes it.
constexpr uint32_t kCtrl = RegionInputFlag::Control;
constexpr uint32_t kShift = RegionInputFlag::Shift;
constexpr uint32_t kAlt = RegionInputFlag::AltDown;

// The screen as the inversions leave it: every inverted thing counted; what is there is
// what was inverted an odd number of times. The fill is counted per version of the combined
// region, which changes with every addition and deletion.
class ScreenModel {
public:
    // closing: the step ends the dialog, after which nothing is drawn any more.
    void Apply(const RegionAction& action, bool closing) {
        using A = RegionAction::Kind;
        switch (action.kind) {
            // The description, coordinates and shape included, serves as the key. A line or band
            // therefore cancels out only when it is inverted again at the same place and in the
            // same shape; a removal with other numbers leaves both entries shown.
            case A::InvertRow:
            case A::InvertColumn:
            case A::InvertBand: Toggle(Describe(action)); break;
            // The version in the key ties a fill to the region it was drawn from. After a
            // Ctrl-press the actions "add rect", "fill" raise the version from 0 to 1 and then
            // count "fill v1" once.
            case A::InvertFill: Toggle("fill v" + std::to_string(version_)); break;
            case A::AddToCombined:
            case A::DeleteCombined:
                // Inverting a changed region would not undo the old fill, so the fill has to be
                // taken away before the region changes. A closing step is exempt, because the
                // dialog goes and takes its drawing with it.
                EXPECT_TRUE(closing || !Shows("fill v" + std::to_string(version_)))
                    << "the combined region changed while its fill was shown: " << Describe(action);
                // The version rises even after a failed expectation, so a fill left standing stays
                // listed under its old version and also shows up in the comparison with the
                // selection's record.
                ++version_;
                break;
            default: break;
        }
    }
    // The map hands its keys out in sorted order, so the list does not depend on the order of
    // drawing and can be compared directly with RecordedShown, which sorts the same way.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& [thing, count] : counts_) {
            // Two inversions of the same thing restore the screen. A crosshair row drawn, removed
            // and drawn again has a count of 3 and is listed; after one more removal it has 4 and
            // is not.
            if (count % 2) shown.push_back(thing);
        }
        return shown;
    }
    int version() const { return version_; }

private:
    void Toggle(const std::string& thing) { ++counts_[thing]; }
    // Looks the key up without inserting it, so asking about a fill that was never drawn answers
    // false and adds no entry.
    bool Shows(const std::string& thing) const {
        const auto found = counts_.find(thing);
        return found != counts_.end() && found->second % 2;
    }
    std::map<std::string, int> counts_;
    int version_ = 0;
};

// What the record says is shown, in the model's words.
std::vector<std::string> RecordedShown(const RegionSelection& selection, int version) {
    // A map rather than a vector, to get the same sorted order as ScreenModel::Shown; the two
    // lists are compared element by element.
    std::map<std::string, int> shown;
    RegionAction action;
    if (selection.shown.row) {
        action.kind = RegionAction::Kind::InvertRow;
        action.rect = selection.shown.rowRect;
        shown[Describe(action)] = 1;
    }
    if (selection.shown.column) {
        action.kind = RegionAction::Kind::InvertColumn;
        action.rect = selection.shown.columnRect;
        shown[Describe(action)] = 1;
    }
    if (selection.shown.band) {
        action.kind = RegionAction::Kind::InvertBand;
        action.band = selection.shown.bandShape;
        shown[Describe(action)] = 1;
    }
    // The selection records only that a fill is shown, not which region it belongs to, so the
    // caller passes in the model's current version. A fill left from an earlier version then no
    // longer matches.
    if (selection.shown.fill) shown["fill v" + std::to_string(version)] = 1;
    std::vector<std::string> list;
    for (const auto& entry : shown) list.push_back(entry.first);
    return list;
}

// What each state must show (the fill aside).
void ExpectShownMatchesState(const RegionSelection& selection) {
    const RegionShown& shown = selection.shown;
    switch (selection.state) {
        case RegionState::Start:
        case RegionState::FixedBoxPending:
            // Holds after BeginRegionSelection too: a press or Enter before the first move, as in
            // the FixedBoxPending sequence, must leave the screen untouched.
            EXPECT_FALSE(shown.row || shown.column || shown.band) << "nothing drawn before the first update";
            break;
        case RegionState::Crosshair:
            EXPECT_TRUE(shown.row && shown.column && !shown.band) << "the crosshair alone";
            EXPECT_EQ(selection.pointer.y, shown.rowRect.top);
            EXPECT_EQ(selection.pointer.x, shown.columnRect.left);
            EXPECT_EQ(selection.monitor.left, shown.rowRect.left);
            EXPECT_EQ(selection.monitor.right, shown.rowRect.right);
            EXPECT_EQ(0, shown.columnRect.top);
            EXPECT_EQ(selection.height, shown.columnRect.bottom);
            break;
        case RegionState::RubberBand:
            // The expected band is computed afresh from the anchor and pointer, but with the flags
            // in force at the last drawing, since that is the shape the inversion on the screen
            // has.
            EXPECT_TRUE(shown.band && !shown.row && !shown.column) << "the rubber band alone";
            EXPECT_EQ(RubberBandFor(RegionShapeOf(selection.drawnFlags), selection.anchor, selection.pointer),
                      shown.bandShape);
            break;
        // States not named above get no check of lines or band here, only the check of the fill
        // that follows.
        default: break;
    }
    // While the selection runs, a combined region and its fill go together: neither may exist
    // without the other. Once finished, the dialog is closing and the fill need not be kept in
    // step.
    if (selection.state != RegionState::Finished) {
        EXPECT_EQ(selection.hasCombined, shown.fill);
    }
}

// Everything one sequence produced: the selection as the last event left it, the actions of the
// start and of each event, and extracts from those actions that the cases compare.
struct SelectionRun {
    RegionSelection selection;
    RegionActions begin;
    std::vector<RegionActions> steps;
    std::vector<std::string> combined;  // the AddToCombined / DeleteCombined actions in order
    std::vector<int> closes;
    std::vector<SelectionPoint> cursorMoves;
};

// Starts a selection, feeds it the events one at a time and replays each returned action on a
// ScreenModel. After each step it checks the selection's record against the model and its state
// against the record, so every test that prepares a selection with this function gets those checks
// as well.
SelectionRun RunEvents(const RegionOptions& options, SelectionPoint cursor, const std::vector<RegionEvent>& events,
              const ScreenRect& primary = kScreen, MonitorLookup monitors = nullptr) {
    SelectionRun run;
    // Without a lookup, each point counts as lying on one monitor that fills the screen, so a
    // crosshair row runs from 0 to 1600 wherever the pointer is.
    if (!monitors) monitors = [](SelectionPoint) { return kScreen; };
    run.begin = BeginRegionSelection(run.selection, options, kWidth, kHeight, primary, cursor, monitors);
    ScreenModel model;
    const auto take = [&](const RegionActions& actions) {
        bool closing = false;
        // A separate first pass, because Apply needs to know whether the step closes before it
        // handles the first action, and an addition can stand ahead of the Close in the same list.
        for (const RegionAction& action : actions) closing |= action.kind == RegionAction::Kind::Close;
        for (const RegionAction& action : actions) {
            model.Apply(action, closing);
            if (action.kind == RegionAction::Kind::AddToCombined || action.kind == RegionAction::Kind::DeleteCombined) {
                run.combined.push_back(Describe(action));
            }
            if (action.kind == RegionAction::Kind::Close) run.closes.push_back(action.result);
            if (action.kind == RegionAction::Kind::MoveCursor) run.cursorMoves.push_back(action.point);
        }
    };
    // The start's actions go through the model as well, so anything drawn there would be counted
    // before the first event is compared.
    take(run.begin);
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE("after event " + std::to_string(i));
        run.steps.push_back(HandleRegionEvent(run.selection, events[i]));
        take(run.steps.back());
        // After a Close nothing more is drawn or removed, so the record and the model may rightly
        // differ. Later events would still be handled, but without these checks.
        if (run.closes.empty()) {
            EXPECT_EQ(RecordedShown(run.selection, model.version()), model.Shown()) << Describe(run.steps.back());
            ExpectShownMatchesState(run.selection);
        }
    }
    return run;
}

// One row of the table below: a start, the events, and what must hold after the last of them.
struct SequenceCase {
    const char* name;
    RegionOptions options;
    SelectionPoint cursor;
    std::vector<RegionEvent> events;
    // The state reached, whether or not the dialog closed. Cancel closes without moving to
    // Finished, so the Esc case expects RubberBand.
    RegionState state;
    std::vector<std::string> combined;
    ScreenRect corners;  // CornerCaptureRect when nothing was combined
    // The results of the Close actions in order: 1 when the selection is accepted, 0 when it is
    // cancelled, empty while the dialog stays open. Being compared as a whole list, it also
    // catches a second Close.
    std::vector<int> closes;
    RegionOptions stored;  // after StoreRegionOptions
};

// The two low bits of the flags hold the shape: 0 rectangle, 1 round rectangle, 2 ellipse. They
// can be combined with kFixed and kStore, as in kFixed | kStore | 2 for a fixed ellipse with a
// stored position.
RegionOptions Options(uint32_t flags, int32_t posX = 0, int32_t posY = 0, int32_t sizeX = 0, int32_t sizeY = 0) {
    RegionOptions options;
    options.RcFlags = flags;
    options.RcPosX = posX;
    options.RcPosY = posY;
    options.RcSizeX = sizeX;
    options.RcSizeY = sizeY;
    return options;
}

constexpr uint32_t kFixed = RcFlagsBit::FixedSize;
constexpr uint32_t kStore = RcFlagsBit::StorePosition;

// Corners are inclusive, so a drag from 10 to 109 is 109 - 10 + 1 = 100 pixels wide. A fixed box
// ends at the pointer: size 100 at x 501 starts at 501 - 99 = 402. In the Alt-arrow case the band
// spans x 2 to 30; two steps left bring it to 0 to 28, the third is stopped by the edge, and
// Alt+Ctrl+Up shifts y from 100..130 to 90..120, giving (0, 90, 29, 121).
const SequenceCase kSequences[] = {
    {"plain drag gives 100 x 50 and no shape",
     Options(0), {10, 10}, {Move(10, 10), Left(10, 10), Move(109, 59), Left(109, 59)},
     RegionState::Finished, {}, {10, 10, 110, 60}, {1}, Options(0)},
    {"the same drag with the ellipse",
     Options(2), {10, 10}, {Move(10, 10), Left(10, 10), Move(109, 59), Left(109, 59)},
     RegionState::Finished, {"add ellipse (10, 10, 111, 61)"}, {10, 10, 110, 60}, {1}, Options(2)},
    {"the same drag with the round rectangle",
     Options(1), {10, 10}, {Move(10, 10), Left(10, 10), Move(109, 59), Left(109, 59)},
     RegionState::Finished, {"add round (10, 10, 111, 61) corner 17"}, {10, 10, 110, 60}, {1}, Options(1)},
    {"a drag up and to the left includes both corners",
     Options(0), {109, 59}, {Move(109, 59), Left(109, 59), Move(10, 10), Left(10, 10)},
     RegionState::Finished, {}, {10, 10, 110, 60}, {1}, Options(0)},
    // With something combined a plain press finishes, so the ellipse starts with Ctrl too.
    {"Ctrl adds a rectangle, an ellipse elsewhere finishes: one union",
     Options(0), {10, 10},
     {Move(10, 10), Left(10, 10), Move(109, 59), Left(109, 59, kCtrl), Move(300, 200), Shape(RegionShape::Ellipse),
      Left(300, 200, kCtrl), Move(399, 299), Left(399, 299)},
     RegionState::Finished, {"add rect (10, 10, 110, 60)", "add ellipse (300, 200, 401, 301)"}, {300, 200, 400, 300},
     {1}, Options(2)},
    {"Shift adds too; a press in the crosshair then finishes with what was combined",
     Options(0), {10, 10}, {Move(10, 10), Left(10, 10), Move(19, 19), Left(19, 19, kShift), Move(50, 50), Left(50, 50)},
     RegionState::Finished, {"add rect (10, 10, 20, 20)"}, {10, 10, 20, 20}, {1}, Options(0)},
    {"fixed size 0 is a 100 x 100 box ending at the pointer",
     Options(kFixed), {500, 400}, {Move(501, 400), Left(501, 400)},
     RegionState::Finished, {}, {402, 301, 502, 401}, {1}, Options(kFixed, 0, 0, 100, 100)},
    {"the fixed box follows the pointer and keeps its size",
     Options(kFixed, 0, 0, 40, 30), {500, 400}, {Move(500, 400), Move(600, 450), Move(620, 470), Left(620, 470)},
     RegionState::Finished, {}, {581, 441, 621, 471}, {1}, Options(kFixed, 0, 0, 40, 30)},
    {"Esc gives nothing",
     Options(0), {10, 10}, {Move(10, 10), Left(10, 10), Move(60, 60), Simple(K::Cancel)},
     RegionState::RubberBand, {}, {}, {0}, Options(0)},
    {"arrow keys stop at the top-left edge",
     Options(kStore, 3, 3), {700, 700},
     {Move(3, 3), Simple(K::Enter), Arrow(ArrowKey::Left), Arrow(ArrowKey::Left), Arrow(ArrowKey::Left),
      Arrow(ArrowKey::Left), Arrow(ArrowKey::Left), Arrow(ArrowKey::Up, kCtrl), Simple(K::Enter)},
     RegionState::Finished, {}, {0, 0, 4, 4}, {1}, Options(kStore, 0, 0)},
    {"arrow keys stop at the bottom-right edge",
     Options(kStore, 1595, 1195), {5, 5},
     {Move(1595, 1195), Simple(K::Enter), Arrow(ArrowKey::Right, kCtrl), Arrow(ArrowKey::Down, kCtrl),
      Arrow(ArrowKey::Right), Simple(K::Enter)},
     RegionState::Finished, {}, {1595, 1195, 1600, 1200}, {1}, Options(kStore, 1599, 1199)},
    {"Backspace while dragging turns the fixed size off for good",
     Options(kFixed), {500, 400}, {Move(500, 400), Simple(K::Abort), Move(510, 410)},
     RegionState::Crosshair, {}, {}, {}, Options(0, 0, 0, 100, 100)},
    {"a press is ignored while no band is shown and nothing is combined",
     Options(kFixed), {500, 400}, {Left(500, 400), Simple(K::Enter)},
     RegionState::FixedBoxPending, {}, {}, {}, Options(kFixed, 0, 0, 100, 100)},
    {"the middle button drops the band and goes back to the crosshair",
     Options(0), {10, 10}, {Move(10, 10), Left(10, 10), Move(60, 60), Middle(60, 60), Move(70, 70)},
     RegionState::Crosshair, {}, {}, {}, Options(0)},
    {"Backspace removes what was combined",
     Options(0), {10, 10},
     {Move(10, 10), Left(10, 10), Move(50, 50), Left(50, 50, kCtrl), Simple(K::Abort), Move(80, 80)},
     RegionState::Crosshair, {"add rect (10, 10, 51, 51)", "delete"}, {}, {}, Options(0)},
    {"Alt moves the whole shape",
     Options(0), {100, 100}, {Move(100, 100), Left(100, 100), Move(150, 150), Move(160, 170, kAlt), Left(160, 170)},
     RegionState::Finished, {}, {110, 120, 161, 171}, {1}, Options(0)},
    {"Alt-arrows move the shape but not past the screen edge",
     Options(0), {2, 100},
     {Move(2, 100), Left(2, 100), Move(30, 130), Arrow(ArrowKey::Left, kAlt), Arrow(ArrowKey::Left, kAlt),
      Arrow(ArrowKey::Left, kAlt), Arrow(ArrowKey::Up, kAlt | kCtrl), Simple(K::Enter)},
     RegionState::Finished, {}, {0, 90, 29, 121}, {1}, Options(0)},
    {"fixed size switched on over the crosshair: the box ends at the pointer",
     Options(0), {500, 500}, {Move(500, 500), Simple(K::ToggleFixedSize), Move(500, 500), Move(510, 520), Simple(K::Enter)},
     RegionState::Finished, {}, {411, 421, 511, 521}, {1}, Options(kFixed, 0, 0, 100, 100)},
    {"fixed size switched on while dragging keeps the band's size",
     Options(0), {100, 100},
     {Move(100, 100), Left(100, 100), Move(129, 119), Simple(K::ToggleFixedSize), Move(229, 219), Simple(K::Enter)},
     RegionState::Finished, {}, {200, 200, 230, 220}, {1}, Options(kFixed, 0, 0, 30, 20)},
    {"a fixed box dragged to the left of its anchor stores its own size",
     Options(0), {300, 300},
     {Move(300, 300), Left(300, 300), Move(250, 280), Simple(K::ToggleFixedSize), Simple(K::Enter)},
     RegionState::Finished, {}, {250, 280, 301, 301}, {1}, Options(kFixed, 0, 0, 51, 21)},
    {"a stored position outside the screen starts at the primary screen's centre",
     Options(kStore, -2000000000, -2000000000), {5, 5}, {Move(800, 600), Simple(K::Cancel)},
     RegionState::Crosshair, {}, {}, {0}, Options(kStore, 800, 600)},
    {"the largest fixed size and farthest positions stay in range",
     Options(kFixed | kStore, 2000000000, -2000000000, 65535, 65535), {5, 5}, {Move(801, 600), Simple(K::Enter)},
     RegionState::Finished, {}, {0, 0, 802, 601}, {1}, Options(kFixed | kStore, 801, 600, 65535, 65535)},
    {"the same as an ellipse: the region is cut to the screen",
     Options(kFixed | kStore | 2, 2000000000, 2000000000, 65535, 65535), {5, 5}, {Move(801, 600), Simple(K::Enter)},
     RegionState::Finished, {"add ellipse (0, 0, 803, 602)"}, {0, 0, 802, 601}, {1},
     Options(kFixed | kStore | 2, 801, 600, 65535, 65535)},
    {"values beyond the settings' range are held there too",
     Options(kFixed | kStore, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX), {5, 5}, {Move(800, 600), Simple(K::Enter)},
     RegionState::Finished, {}, {0, 0, 801, 601}, {1}, Options(kFixed | kStore, 800, 600, 65535, 65535)},
};

TEST(RegionSelection, InputSequences) {
    for (const SequenceCase& c : kSequences) {
        SCOPED_TRACE(c.name);
        SelectionRun run = RunEvents(c.options, c.cursor, c.events);
        // Cast to int so that a failure prints the state as a number.
        EXPECT_EQ(static_cast<int>(c.state), static_cast<int>(run.selection.state));
        EXPECT_EQ(c.combined, run.combined);
        EXPECT_EQ(c.closes, run.closes);
        // The corner rectangle is the result only for an accepted selection with nothing combined.
        // In the other rows the corners are not compared; the combined list says what was taken.
        // The test for an empty list has to come before closes[0] is read.
        if (run.combined.empty() && !c.closes.empty() && c.closes[0] == 1) {
            EXPECT_EQ(c.corners, CornerCaptureRect(run.selection));
        }
        // Writes the outcome back into the selection's own options, so it has to run before the
        // comparisons below. It is called for cancelled and still open selections too: turning the
        // fixed size off with Backspace must show up here without any Close.
        StoreRegionOptions(run.selection);
        EXPECT_EQ(c.stored.RcFlags, run.selection.options.RcFlags);
        EXPECT_EQ(c.stored.RcSizeX, run.selection.options.RcSizeX);
        EXPECT_EQ(c.stored.RcSizeY, run.selection.options.RcSizeY);
        // Positions count only when the expected flags say they are stored; without kStore the
        // numbers in the row are mere fillers.
        if (c.stored.RcFlags & kStore) {
            EXPECT_EQ(c.stored.RcPosX, run.selection.options.RcPosX);
            EXPECT_EQ(c.stored.RcPosY, run.selection.options.RcPosY);
        }
    }
}

// Checks the actions of BeginRegionSelection by themselves, before any event: whether the cursor
// is moved, where the hint goes, and which state and anchor the selection starts with.
TEST(RegionSelection, StartPlacesThePointerAndTheHint) {
    struct StartCase {
        const char* name;
        RegionOptions options;
        ScreenRect primary;
        std::string actions;
        RegionState state;
        SelectionPoint anchor;
    };
    // The virtual screen is 2880 wide here, so x 2879 is the last valid position and 2880 falls
    // back to the centre of the primary screen: for one from 1280 to 2880 that is x 2080. In the
    // fixed-size row, width 0 becomes 100 and height 7 stays, so with the cursor at (40, 50) the
    // anchor is (40 - 99, 50 - 6) = (-59, 44).
    const StartCase cases[] = {
        {"nothing stored", Options(0), kScreen, "hint to (20, 20)\nplace hint (40, 50)\n", RegionState::Start, {0, 0}},
        {"stored position on the screen", Options(kStore, 30, 40), kScreen,
         "cursor (30, 40)\nhint to (20, 20)\nplace hint (30, 40)\n", RegionState::Start, {0, 0}},
        {"stored position just past the screen", Options(kStore, 2880, 40), kScreen,
         "cursor (800, 600)\nhint to (20, 20)\nplace hint (800, 600)\n", RegionState::Start, {0, 0}},
        // A monitor left of the primary one: the primary screen starts at 1280 here.
        {"centre of a primary screen that is not leftmost", Options(kStore, -1, 0), ScreenRect{1280, 0, 2880, 1200},
         "cursor (2080, 600)\nhint to (20, 20)\nplace hint (2080, 600)\n", RegionState::Start, {0, 0}},
        {"fixed size", Options(kFixed, 0, 0, 0, 7), kScreen, "hint to (20, 20)\nplace hint (40, 50)\n",
         RegionState::FixedBoxPending, {-59, 44}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        RegionSelection selection;
        const RegionActions actions =
            BeginRegionSelection(selection, c.options, 2880, 1200, c.primary, {40, 50}, [](SelectionPoint) { return kScreen; });
        EXPECT_EQ(c.actions, Describe(actions));
        EXPECT_EQ(static_cast<int>(c.state), static_cast<int>(selection.state));
        EXPECT_EQ(c.anchor, selection.anchor);
    }
}

// Only what changed is touched: a horizontal move of the crosshair redraws its vertical line
// only, a vertical move its horizontal line, a move within the band only the band.
TEST(RegionSelection, UpdatesTouchOnlyWhatChanged) {
    struct StepCase {
        const char* name;
        std::vector<RegionEvent> before;
        RegionEvent step;
        std::string actions;
    };
    // The texts fix the order within a step: old drawing removed, hint placed, new drawing made,
    // hint updated. A line listed twice with the same numbers is thus a removal followed by a
    // redraw. Lines absent from a text must stay untouched, as the row does when only x changes.
    const StepCase cases[] = {
        {"first movement draws the crosshair", {}, Move(10, 20),
         "place hint (10, 20)\nrow (0, 20, 1600, 21)\ncolumn (10, 0, 11, 1200)\nupdate hint (10, 20)\n"},
        {"a move to the right keeps the horizontal line", {Move(10, 20)}, Move(15, 20),
         "column (10, 0, 11, 1200)\nplace hint (15, 20)\ncolumn (15, 0, 16, 1200)\nupdate hint (15, 20)\n"},
        {"a move down keeps the vertical line", {Move(10, 20)}, Move(10, 25),
         "row (0, 20, 1600, 21)\nplace hint (10, 25)\nrow (0, 25, 1600, 26)\nupdate hint (10, 25)\n"},
        {"no move, nothing drawn", {Move(10, 20)}, Move(10, 20), "place hint (10, 20)\nupdate hint (10, 20)\n"},
        {"a changed option redraws everything", {Move(10, 20), Simple(K::ToggleStorePosition)}, Move(10, 20),
         "row (0, 20, 1600, 21)\ncolumn (10, 0, 11, 1200)\nplace hint (10, 20)\nrow (0, 20, 1600, 21)\n"
         "column (10, 0, 11, 1200)\nupdate hint (10, 20)\n"},
        {"the press turns the crosshair into a band", {Move(10, 20)}, Left(10, 20),
         "row (0, 20, 1600, 21)\ncolumn (10, 0, 11, 1200)\nplace hint (10, 20)\nband rect (10, 20, 11, 21)\n"
         "update hint (10, 20)\n"},
        {"the band grows", {Move(10, 20), Left(10, 20)}, Move(30, 40),
         "band rect (10, 20, 11, 21)\nplace hint (30, 40)\nband rect (10, 20, 31, 41)\nupdate hint (30, 40)\n"},
        {"a new shape removes the band in the shape it was drawn in", {Move(10, 20), Left(10, 20), Move(30, 40)},
         Shape(RegionShape::Ellipse),
         "band rect (10, 20, 31, 41)\nplace hint (30, 40)\nband ellipse (10, 20, 31, 41)\nupdate hint (30, 40)\n"},
        {"a hidden hint gets no updates", {Move(10, 20)}, Simple(K::ToggleHint),
         "row (0, 20, 1600, 21)\ncolumn (10, 0, 11, 1200)\nplace hint (10, 20)\nrow (0, 20, 1600, 21)\n"
         "column (10, 0, 11, 1200)\n"},
        {"Ctrl-press fills the shape and leaves the band until the next move", {Move(10, 20), Left(10, 20), Move(30, 40)},
         Left(30, 40, kCtrl), "add rect (10, 20, 31, 41)\nfill\n"},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The preparing events run with all checks of RunEvents, but their actions are not part of
        // the comparison. The step itself is handled directly, so the text holds its actions
        // alone.
        SelectionRun run = RunEvents(Options(0), {10, 20}, c.before);
        EXPECT_EQ(c.actions, Describe(HandleRegionEvent(run.selection, c.step)));
    }
}

// The horizontal line spans the monitor under the pointer, the vertical one the whole
// virtual screen; crossing to another monitor redraws both and brings the hint along.
TEST(RegionSelection, CrosshairSpansTheMonitorAcrossAndTheVirtualScreenDown) {
    // Monitors of different heights side by side: 1280 + 1600 makes the virtual screen 2880 wide,
    // and the taller one makes it 1200 high. The column therefore runs to 1200 even on the left
    // monitor, which ends at 1024.
    const ScreenRect left{0, 0, 1280, 1024};
    const ScreenRect right{1280, 0, 2880, 1200};
    // Refers to the two rectangles above by reference, so they have to stay alive as long as the
    // selection can ask for a monitor.
    const MonitorLookup monitors = [&](SelectionPoint point) { return point.x < 1280 ? left : right; };
    RegionSelection selection;
    BeginRegionSelection(selection, Options(0), 2880, 1200, right, {1500, 100}, monitors);
    RegionActions actions;
    // Both updates append to one list, so the expected text shows the crossing as a continuation
    // of the first drawing. Since y stays at 100, the row is redrawn only because its monitor
    // changed, from 1280..2880 to 0..1280.
    UpdatePointer(selection, 0, {1500, 100}, actions);
    UpdatePointer(selection, 0, {1000, 100}, actions);
    EXPECT_EQ("place hint (1500, 100)\nrow (1280, 100, 2880, 101)\ncolumn (1500, 0, 1501, 1200)\nupdate hint (1500, 100)\n"
              "row (1280, 100, 2880, 101)\ncolumn (1500, 0, 1501, 1200)\nhint to (20, 20)\nplace hint (1000, 100)\n"
              "row (0, 100, 1280, 101)\ncolumn (1000, 0, 1001, 1200)\nupdate hint (1000, 100)\n",
              Describe(actions));
}

TEST(RegionSelection, ShapeRegionsAreCutToTheFrozenCopy) {
    // Two corner points, what a region is asked for, and the kind, box and round corner expected
    // from MakeShapeRegion.
    struct ShapeCase {
        const char* name;
        RegionShape shape;
        bool needRect;
        SelectionPoint first, second;
        ShapeRegion::Kind kind;
        ScreenRect box;
        int32_t corner;
    };
    using R = ShapeRegion::Kind;
    // Corners are cut to the copy first; ellipses and round rectangles then get one more pixel
    // right and down. From (-50, -60) to (9, 19) the cut box is (0, 0, 10, 20) and the ellipse (0,
    // 0, 11, 21), so a full-size shape may reach 1601 x 1201. The round corner matches a third of
    // the shorter cut side, rounded up: 10 gives 4, 1200 gives 400. The INT32_MAX corner matters
    // because adding 1 to it in 32 bits would overflow.
    const ShapeCase cases[] = {
        {"plain rectangle needs no region", RegionShape::Rectangle, false, {10, 10}, {109, 59}, R::None, {}, 0},
        {"rectangle as a region", RegionShape::Rectangle, true, {109, 59}, {10, 10}, R::Rectangle, {10, 10, 110, 60}, 0},
        {"ellipse one pixel larger", RegionShape::Ellipse, false, {10, 10}, {109, 59}, R::Ellipse, {10, 10, 111, 61}, 0},
        {"round rectangle's corner from the shorter side", RegionShape::RoundRectangle, false, {0, 0}, {299, 9},
         R::RoundRectangle, {0, 0, 301, 11}, 4},
        {"cut at the top-left", RegionShape::Ellipse, false, {-50, -60}, {9, 19}, R::Ellipse, {0, 0, 11, 21}, 0},
        {"cut at the bottom-right", RegionShape::Rectangle, true, {1590, 1190}, {1700, 1300}, R::Rectangle,
         {1590, 1190, 1600, 1200}, 0},
        {"wholly off the copy: an empty rectangle", RegionShape::Ellipse, true, {-50, -60}, {-10, -10}, R::Rectangle, {}, 0},
        {"wholly off the copy and not needed: none", RegionShape::Ellipse, false, {1700, 10}, {1800, 20}, R::None, {}, 0},
        {"extreme corners", RegionShape::RoundRectangle, false, {-65534, -65534}, {INT32_MAX, INT32_MAX},
         R::RoundRectangle, {0, 0, 1601, 1201}, 400},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // needRect decides what a plain rectangle, or a shape wholly off the copy, turns into: a
        // rectangle region, empty in the second case, or no region at all. The corners may come in
        // either order.
        const ShapeRegion region = MakeShapeRegion(c.shape, c.needRect, c.first, c.second, kWidth, kHeight);
        EXPECT_EQ(static_cast<int>(c.kind), static_cast<int>(region.kind));
        EXPECT_EQ(c.box, region.box);
        EXPECT_EQ(c.corner, region.corner);
    }
}

// Unlike the region of a shape, the band is neither cut to the screen nor enlarged for ellipses. A
// 65535-pixel box ending at x 800 starts at 800 - 65534 = -64734 and has its right edge at 801.
TEST(RegionSelection, RubberBandIncludesBothCorners) {
    EXPECT_EQ((RubberBand{RegionShape::Rectangle, {10, 10, 110, 60}, 0}),
              RubberBandFor(RegionShape::Rectangle, {109, 59}, {10, 10}));
    EXPECT_EQ((RubberBand{RegionShape::RoundRectangle, {10, 10, 110, 60}, 17}),
              RubberBandFor(RegionShape::RoundRectangle, {10, 10}, {109, 59}));
    EXPECT_EQ((RubberBand{RegionShape::Ellipse, {-64734, -64934, 801, 601}, 0}),
              RubberBandFor(RegionShape::Ellipse, {-64734, -64934}, {800, 600}));
    // Only the two low bits choose the shape. The value 3 stands for no shape and falls back to
    // the rectangle, and a high bit set beside 2 does not keep it from being an ellipse.
    EXPECT_EQ(RegionShape::Rectangle, RegionShapeOf(3));
    EXPECT_EQ(RegionShape::Ellipse, RegionShapeOf(0x40000002));
}

TEST(RegionSelection, HintTexts) {
    SelectionRun crosshair = RunEvents(Options(0), {10, 10}, {Move(10, 10)});
    // Positions are shown counted from 1, so pixel 10 reads 11, and the sizes stay dashes until
    // there is a band.
    EXPECT_EQ((RegionHintTexts{L"11", L"11", L"-", L"-"}), HintTextsFor(crosshair.selection, {10, 10}));
    SelectionRun band = RunEvents(Options(0), {10, 10}, {Move(10, 10), Left(10, 10), Move(5, 59)});
    // Sizes include both corners and do not depend on the direction of the drag: from (10, 10) to
    // (5, 59) the width is 10 - 5 + 1 = 6 and the height 59 - 10 + 1 = 50.
    EXPECT_EQ((RegionHintTexts{L"6", L"60", L"6", L"50"}), HintTextsFor(band.selection, {5, 59}));
}

}  // namespace
