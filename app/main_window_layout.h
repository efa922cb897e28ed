// The main window's geometry without the window system: where every control of dialog 100
// goes for a client size and side-pane width, the size limits, where the window opens from the
// stored size and position, and how far a splitter drag moves the pane. The Win32 side reads the
// dialog base units (MapDialogRect of a 4 x 8 rectangle), the client size and the rebar height,
// and moves the controls to the rectangles returned here in one deferred batch.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct LayoutSize {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const LayoutSize&, const LayoutSize&) = default;
};

struct LayoutPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const LayoutPoint&, const LayoutPoint&) = default;
};

// A control's place in its parent's client area: what DeferWindowPos takes.
struct LayoutRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    int32_t right() const { return x + width; }
    int32_t bottom() const { return y + height; }
    friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

// The dialog's base units in pixels: the average character width and the height of its font.
struct DialogBaseUnits {
    int32_t width = 0;
    int32_t height = 0;
};

// value * numerator / denominator rounded half away from zero, as the system's MulDiv; 0 for
// a zero denominator. Results outside the int32 range are cut to it.
int32_t MulDivRounded(int64_t value, int64_t numerator, int64_t denominator);

// Template coordinates to pixels as the dialog manager converts each value: a quarter of the
// base width horizontally, an eighth of the base height vertically.
int32_t DialogUnitsToPixelsX(int32_t units, DialogBaseUnits base);
int32_t DialogUnitsToPixelsY(int32_t units, DialogBaseUnits base);
// The layout's distances: horizontally a finer unit, a sixth of the base width; vertically
// the dialog's eighth. Each distance is converted on its own, so sums round per term.
int32_t LayoutUnitsX(int32_t units, DialogBaseUnits base);
int32_t LayoutUnitsY(int32_t units, DialogBaseUnits base);

// What the layout keeps from the template, in pixels: the preview's left edge and its top
// (used when there is no rebar), and the sizes of the controls it only moves.
struct MainTemplateMetrics {
    int32_t previewLeft = 0;
    int32_t previewTop = 0;
    int32_t newSnapshotHeight = 0;
    int32_t modeButtonHeight = 0;
    int32_t effectBoxHeight = 0;  // all six check boxes
    LayoutSize save;
    LayoutSize close;
    int32_t statusHeight = 0;
    int32_t splitterWidth = 0;
    LayoutSize previewArrow;
    LayoutSize sizeGrip;
};

// Dialog 100's control sizes (resources/main_window_ids.h) converted for the base units.
MainTemplateMetrics MainTemplateInPixels(DialogBaseUnits base);
// The template's client size in pixels.
LayoutSize MainTemplateClientSize(DialogBaseUnits base);

struct MainLayoutInput {
    LayoutSize client;
    int32_t paneWidth = 0;  // clamped into the pane limits first
    bool hasRebar = false;
    int32_t rebarHeight = 0;
    DialogBaseUnits base;
    MainTemplateMetrics metrics;
};

struct MainLayout {
    LayoutRect sizeGrip;       // 1097
    LayoutRect preview;        // 1099
    LayoutRect save;           // 1001
    LayoutRect close;          // 1002
    LayoutRect newSnapshot;    // 1000
    LayoutRect modeButton;     // 1096
    std::array<LayoutRect, 6> effectBoxes;  // 1010..1015
    LayoutRect previewArrow;   // 1095
    LayoutRect status;         // 1098
    LayoutRect splitter;       // 1094
};

// Widths and heights never come out negative: a window too small for its font gives
// zero-sized controls rather than inverted ones.
MainLayout LayoutMainWindow(const MainLayoutInput& input);

struct ControlPlacement {
    int32_t controlId = 0;
    LayoutRect rect;
};
constexpr std::size_t kMainLayoutControlCount = 15;
// Every control of the layout with its id, for one deferred move.
std::array<ControlPlacement, kMainLayoutControlCount> MainLayoutPlacements(const MainLayout& layout);

// The three corners of the filled triangle drawn in the preview's drop-down arrow, for the
// arrow control's client rectangle.
std::array<LayoutPoint, 3> PreviewArrowTriangle(const LayoutRect& client);

// The side pane.
constexpr int32_t kMinPaneWidth = 100;
constexpr int32_t kMaxPaneWidth = 232;
int32_t ClampPaneWidth(int32_t paneWidth);
// The pane width a splitter drag gives: the pane grows as the splitter moves left. drag is the
// pointer's horizontal distance from where the button went down (positive = to the right).
int32_t PaneWidthAfterDrag(int32_t paneWidth, int32_t drag);
// How far the inverted drag bar has moved from the splitter (the clamped drag).
int32_t SplitterBarShift(int32_t paneWidth, int32_t drag);

// Outer window size limits: minimum and maximum tracking size, and the maximised size.
struct MainWindowSizeLimits {
    LayoutSize minTrack;
    LayoutSize maxTrack;
    LayoutSize maxSize;
};
constexpr MainWindowSizeLimits kMainWindowSizeLimits{{480, 340}, {808, 624}, {808, 624}};

// The stored outer size is used only within the tracking limits; otherwise the window keeps
// the size the template gave it.
bool StoredMainSizeUsable(LayoutSize stored);
LayoutSize ChooseMainWindowSize(LayoutSize stored, LayoutSize templateSize);

// A screen area as the system metrics give it: origin and extent.
struct ScreenArea {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct MainWindowPositionInput {
    bool rememberWindow = false;  // Flags RememberWindow
    LayoutPoint stored;           // MainPosX, MainPosY; (-1, -1) = none
    LayoutSize window;            // the outer size chosen above
    ScreenArea virtualScreen;
    LayoutSize primaryScreen;
};

struct MainWindowPosition {
    LayoutPoint position;
    bool centred = false;  // the caller stores a centred position as MainPosX, MainPosY
};

// The stored position when remembering is on, one is stored and the whole window lies inside
// the virtual screen there; otherwise centred on the primary screen.
MainWindowPosition ChooseMainWindowPosition(const MainWindowPositionInput& input);
