// The object selection's windows: the full-screen dialog 162 over the frozen copy, which
// outlines the object under the pointer and collects the chosen ones, and the information
// window 163 with the object's title, class and process.
//
// Drawing: the hover outline (a 3-pixel frame inside the object's outline) and the collected
// objects' fill are inversions of just their pixels on the window; whatever has to be
// repainted (where the information window or a menu was) is painted from the frozen copy
// plus what is shown at that moment.
#include "capture/object_selection_win.h"

// The process-name functions of psapi.dll itself, which every supported system has.
#define PSAPI_VERSION 1
#include <psapi.h>
#include <windowsx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/process.h"
#include "base/regions_win.h"
#include "base/system_helpers_win.h"
#include "capture/selection_hit_test.h"
#include "capture/window_geometry_win.h"
#include "resources/selection_ids.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/settings.h"

namespace {

// Counts the terminating null, so a text read into a buffer of this size holds at most 255
// characters and longer ones are cut.
constexpr int kNameCapacity = 256;   // pop-up and information texts
// Enough for the one comparison it serves: a class name cut at 31 characters cannot become equal
// to the seven-character name looked for.
constexpr int kSkinClassCapacity = 32;
constexpr int kOutlineWidth = 3;
// Private message that OnInitDialog posts to its own dialog, so the first hover update runs from
// the message loop and not inside WM_INITDIALOG.
constexpr UINT kFirstUpdate = WM_APP + 1;

// Holds copies of the texts and the rectangle, not a window handle, because the window is expected
// to be gone by the time the pointer rests on its picture in the frozen copy.
struct PopupObject {
    std::wstring title;
    std::wstring className;
    std::wstring processName;
    RECT rect = {};
};

// State of one selection run. It lives on CaptureObject's stack and the dialog reaches it through
// DWLP_USER, so it has to outlive the dialog. Regions are kept in selection coordinates (origin at
// the top left of the frozen copy), the hover and selection rectangles in screen coordinates; the
// two differ by the virtual screen's left and top.
struct ObjectWindow {
    HWND dialog = nullptr;
    HWND info = nullptr;
    const FrozenScreen* frozen = nullptr;
    RECT virtualScreen = {};
    int32_t width = 0;
    int32_t height = 0;
    std::vector<PopupObject> popups;
    // Parallel to popups: the index FindPopupAt returns for this list is used unchanged in the
    // other, so both must keep the same order and length.
    std::vector<ScreenRect> popupRects;

    HoverTarget hover;
    ScreenRect hoverRect;        // H, screen coordinates
    unique_hrgn hoverRegion;     // selection coordinates
    unique_hrgn hoverOutline;    // the frame drawn for it
    // Tells whether the outline's pixels are inverted on the window right now. Inverting twice
    // restores the picture, so a wrong value here would make an erase draw and a draw erase.
    bool outlineShown = false;

    // Null means nothing was collected, which is not the same as an empty region; InvertSelection,
    // AbortSelection and the final cut all branch on it.
    unique_hrgn selection;       // the collected objects, selection coordinates
    RectUnion selectionRect;     // S, screen coordinates
    bool fillShown = false;

    SelectionPoint pointer;
    ScreenRect monitor;          // cached for the information window
    // Set when the outlined object changes or the information window reappears, and cleared once
    // the texts are written. While that window is hidden it stays set, so no process is opened for
    // texts nobody sees.
    bool textsStale = true;
    bool menuOpen = false;
    SelectionKeys keys;
    PointerWarps warps;
    SelectionDrawStats stats;
};

// Null for messages that reach the dialog before OnInitDialog has stored the pointer.
ObjectWindow* WindowOf(HWND dialog) { return reinterpret_cast<ObjectWindow*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

HWND WindowFromNumber(uint64_t id) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(id)); }
uint64_t NumberOfWindow(HWND window) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(window)); }

ScreenRect AsScreenRect(const RECT& rect) { return ScreenRect{rect.left, rect.top, rect.right, rect.bottom}; }

// A failed call gives length 0 and thus an empty string, so callers need no separate error path.
std::wstring ReadClass(HWND window, int capacity) {
    std::wstring text(static_cast<size_t>(capacity), L'\0');
    const int length = GetClassNameW(window, text.data(), capacity);
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

// InternalGetWindowText, since GetWindowText would wait on a hung window.
std::wstring ReadTitle(HWND window, int capacity) {
    std::wstring text(static_cast<size_t>(capacity), L'\0');
    const int length = InternalGetWindowText(window, text.data(), capacity);
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

// The base name of the process's first module; empty when the process cannot be opened.
std::wstring ProcessNameOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // Reading the module list of another process takes both rights; a process that refuses them
    // simply has no name here.
    unique_handle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process) return std::wstring();
    HMODULE module = nullptr;
    DWORD needed = 0;
    // Room for one handle is enough, since the first module listed is the program itself; the size
    // needed for the full list is ignored.
    if (!EnumProcessModules(process.get(), &module, sizeof(module), &needed) || !module) return std::wstring();
    wchar_t name[kNameCapacity] = {};
    const DWORD length = GetModuleBaseNameW(process.get(), module, name, kNameCapacity);
    return std::wstring(name, length);
}

// Pop-ups close as soon as the selection takes the focus, so they are recorded first.
void CollectPopup(std::vector<PopupObject>& popups, HWND window) {
    // Tests the window's own style bit. IsWindowVisible would also demand that its parents are
    // visible.
    if (!(GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE)) return;
    PopupObject popup;
    popup.className = ReadClass(window, kNameCapacity);
    // The class decides first, so titles are read and processes opened just for the few windows
    // that are pop-ups.
    if (!IsPopupClass(popup.className)) return;
    popup.title = ReadTitle(window, kNameCapacity);
    popup.processName = ProcessNameOf(window);
    GetWindowRect(window, &popup.rect);
    popups.push_back(std::move(popup));
}

BOOL CALLBACK CollectDescendant(HWND window, LPARAM parameter) {
    CollectPopup(*reinterpret_cast<std::vector<PopupObject>*>(parameter), window);
    return TRUE;
}

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM parameter) {
    auto& popups = *reinterpret_cast<std::vector<PopupObject>*>(parameter);
    CollectPopup(popups, window);
    // EnumChildWindows walks the whole tree below the window, not just its direct children, so no
    // recursion is needed. A hidden top-level window is skipped together with everything in it.
    if (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) EnumChildWindows(window, CollectDescendant, parameter);
    return TRUE;
}

// Answers the hit test's questions from the system.
class SystemWindows {
public:
    SystemWindows(HWND dialog, HWND info) : dialog_(dialog), info_(info) {}

    template <typename Visit>
    void ForEachTopLevel(Visit visit) {
        // The visitor travels as the address of a local. That holds because the enumeration calls
        // back before it returns, and VisitWindow is instantiated for the same type so the cast
        // back fits.
        EnumWindows(VisitWindow<Visit>, reinterpret_cast<LPARAM>(&visit));
    }
    template <typename Visit>
    void ForEachDescendant(uint64_t window, Visit visit) {
        EnumChildWindows(WindowFromNumber(window), VisitWindow<Visit>, reinterpret_cast<LPARAM>(&visit));
    }
    // Gathers what the hit test needs to know about one window. For an invisible window the
    // remaining facts keep their defaults, which saves the calls for windows that cannot be hit.
    HitWindowFacts Facts(uint64_t id) const {
        HWND window = WindowFromNumber(id);
        HitWindowFacts facts;
        // The selection's own windows count as invisible. The dialog lies on top of the whole
        // screen, so without this it would be the hit at each point.
        facts.visible = window != dialog_ && window != info_ && IsWindowVisible(window);
        if (!facts.visible) return facts;
        RECT rect;
        facts.trueRectKnown = GetTrueWindowRect(window, rect);
        facts.trueRect = AsScreenRect(rect);
        facts.skinFrame = ReadClass(window, kSkinClassCapacity) == L"N_FRAME";
        RECT client;
        if (GetClientRect(window, &client)) {
            // The client rectangle comes with its origin at 0,0; mapping it as two points to the
            // null window turns both corners into screen coordinates.
            MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
            facts.clientKnown = true;
            facts.clientOnScreen = AsScreenRect(client);
        }
        return facts;
    }

private:
    template <typename Visit>
    static BOOL CALLBACK VisitWindow(HWND window, LPARAM parameter) {
        // The visitor's false ends the enumeration early, its true asks for the next window.
        return (*reinterpret_cast<Visit*>(parameter))(NumberOfWindow(window)) ? TRUE : FALSE;
    }

    HWND dialog_;
    HWND info_;
};

bool SelectControls() { return (g_settings.ObjFlags & ObjFlagsBit::SelectControls) != 0; }
bool InfoHidden() { return (g_settings.ObjFlags & ObjFlagsBit::InfoHidden) != 0; }

// Measures the region's bounding box, not its exact area. The outline of a 100 by 50 rectangle
// counts as 5000 pixels, although the 3-pixel frame itself has 5000 - 94 * 44 = 864.
uint64_t RegionPixels(HRGN region) {
    RECT box;
    if (!region || GetRgnBox(region, &box) == ERROR) return 0;
    return static_cast<uint64_t>(std::max(0L, box.right - box.left)) * static_cast<uint64_t>(std::max(0L, box.bottom - box.top));
}

// The band of the given width just inside the region's outline, as FrameRgn draws it.
unique_hrgn OutlineOf(HRGN region) {
    // Shrinks the region by intersecting it with copies of itself shifted 3 pixels each way, then
    // takes the difference. A rectangle (0, 0, 100, 50) leaves an inner part of (3, 3, 97, 47), so
    // the band is 3 pixels wide on each side. An object 6 pixels wide or less has no inner part
    // left and its outline is the whole object.
    if (!region) return unique_hrgn();
    unique_hrgn inner(CreateRectRgn(0, 0, 0, 0));
    if (!inner || CombineRgn(inner.get(), region, nullptr, RGN_COPY) == ERROR) return unique_hrgn();
    const POINT shifts[] = {{kOutlineWidth, 0}, {-kOutlineWidth, 0}, {0, kOutlineWidth}, {0, -kOutlineWidth}};
    for (const POINT& shift : shifts) {
        unique_hrgn moved = MoveRegion(region, shift.x, shift.y);
        // Without a shifted copy this side is just not shrunk, and the outline has no band there.
        if (moved) CombineRgn(inner.get(), inner.get(), moved.get(), RGN_AND);
    }
    unique_hrgn outline(CreateRectRgn(0, 0, 0, 0));
    if (!outline || CombineRgn(outline.get(), region, inner.get(), RGN_DIFF) == ERROR) return unique_hrgn();
    return outline;
}

// Draws the outline or removes it, depending on what is shown, since both are the same inversion.
// To remove it, this must run while hoverOutline still holds the region that was drawn.
void InvertOutline(ObjectWindow& window, HDC dc) {
    if (window.hoverOutline) InvertRgn(dc, window.hoverOutline.get());
    // GDI queues drawing calls per thread; flushing brings the inversion to the screen now and not
    // with some later batch.
    GdiFlush();
    window.outlineShown = !window.outlineShown;
    window.stats.invertedPixels += RegionPixels(window.hoverOutline.get());
}

// The counterpart for the collected objects, with the same condition: the fill has to be inverted
// off before the selection region changes, or the pixels that differ would stay inverted.
void InvertFill(ObjectWindow& window, HDC dc) {
    if (window.selection) InvertRgn(dc, window.selection.get());
    GdiFlush();
    window.fillShown = !window.fillShown;
    window.stats.invertedPixels += RegionPixels(window.selection.get());
}

// Rebuilds an area as copy plus current inversions, so the next InvertOutline or InvertFill there
// still toggles the right pixels.
void PaintObjectWindow(ObjectWindow& window, HDC dc, const RECT& area) {
    SavedDc saved(dc);
    // The inversions below cover whole regions. Without the clip they would flip pixels outside
    // the area that are already inverted and so wipe them out.
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, window.frozen->dc(), area.left,
           area.top, SRCCOPY);
    if (window.outlineShown && window.hoverOutline) InvertRgn(dc, window.hoverOutline.get());
    if (window.fillShown && window.selection) InvertRgn(dc, window.selection.get());
    window.stats.repaintedPixels += static_cast<uint64_t>(area.right - area.left) * static_cast<uint64_t>(area.bottom - area.top);
}

// Returns the monitor in selection coordinates. With a virtual screen starting at x = -1920, a
// monitor whose left edge is 0 on the screen gets 1920. If the monitor cannot be read, the whole
// virtual screen stands in for it.
ScreenRect MonitorNear(const ObjectWindow& window, SelectionPoint point) {
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    HMONITOR monitor = MonitorFromPoint(ToScreen(window.virtualScreen, point), MONITOR_DEFAULTTONEAREST);
    RECT rect = window.virtualScreen;
    if (monitor && GetMonitorInfoW(monitor, &info)) rect = info.rcMonitor;
    return MoveRect(AsScreenRect(rect), -window.virtualScreen.left, -window.virtualScreen.top);
}

INT_PTR CALLBACK InfoDialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        // FALSE keeps the dialog manager from giving this window the focus, which belongs to the
        // selection dialog.
        case WM_INITDIALOG: return FALSE;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC: return HelperWindowColors(message, wParam);
        default: return FALSE;
    }
}

void CreateInfo(ObjectWindow& window) {
    // Made on first need by PlaceInfoWindow. If creation fails the handle stays null, the
    // selection goes on without the window, and the next pointer update tries again.
    window.info = CreateDialogParamW(ProgramModule(), MAKEINTRESOURCEW(IDD_OBJECT_INFO), window.dialog, InfoDialogProc, 0);
    if (!window.info) return;
    static const int kLabels[] = {IDC_INFO_TEXT, IDC_INFO_TITLE_LABEL, IDC_INFO_CLASS_LABEL, IDC_INFO_PROCESS_LABEL};
    SetHelperTexts(window.info, kLabels, sizeof(kLabels) / sizeof(kLabels[0]));
    ThinSeparator(window.info, IDC_INFO_SEPARATOR);
    MoveHelper(window.info, SelectionPoint{kHelperMargin, kHelperMargin});
}

// Shows, hides and moves the information window so it stays out of the pointer's way and on
// the pointer's monitor.
void PlaceInfoWindow(ObjectWindow& window, SelectionPoint point) {
    if (!window.info || !IsWindowVisible(window.info)) {
        if (InfoHidden()) return;
        if (!window.info) CreateInfo(window);
        if (!window.info) return;
        // Shown without activation, so that key presses keep going to the selection dialog.
        ShowWindow(window.info, SW_SHOWNA);
        window.textsStale = true;
    } else if (InfoHidden()) {
        ShowWindow(window.info, SW_HIDE);
        return;
    }
    const ScreenRect monitor = MonitorNear(window, point);
    // On a new monitor the window first goes to its home place there; the rectangle is read again
    // afterwards, because the step that dodges the pointer starts from where the window is now.
    if (!(monitor == window.monitor)) {
        window.monitor = monitor;
        MoveHelper(window.info, HelperHomeOn(monitor));
    }
    const ScreenRect now = HelperRect(window.info);
    const ScreenRect placed = PlaceHelperWindow(now, window.monitor, point);
    if (!(placed == now)) MoveHelper(window.info, SelectionPoint{placed.left, placed.top});
}

// Recorded pop-ups are answered from the list, other objects are asked at this moment. With
// nothing outlined the three texts are empty, which clears those of the previous object.
void FillInfoTexts(ObjectWindow& window) {
    std::wstring title, className, process;
    if (window.hover.popupIndex >= 0) {
        const PopupObject& popup = window.popups[static_cast<size_t>(window.hover.popupIndex)];
        title = popup.title;
        className = popup.className;
        process = popup.processName;
    } else if (window.hover.window) {
        HWND hovered = WindowFromNumber(window.hover.window);
        title = ReadTitle(hovered, kNameCapacity);
        className = ReadClass(hovered, kNameCapacity);
        process = ProcessNameOf(hovered);
    }
    SetDlgItemTextW(window.info, IDC_INFO_TITLE, title.c_str());
    SetDlgItemTextW(window.info, IDC_INFO_CLASS, className.c_str());
    SetDlgItemTextW(window.info, IDC_INFO_PROCESS, process.c_str());
}

// The outline of a window object in selection coordinates: its rectangle on the frozen copy,
// and for a whole window also its shape.
unique_hrgn WindowHoverRegion(const ObjectWindow& window, const WindowHit& hit, const ScreenRect& rect) {
    const ScreenRect onCopy =
        CutRect(MoveRect(rect, -window.virtualScreen.left, -window.virtualScreen.top), ScreenRect{0, 0, window.width, window.height});
    // The max calls turn a rectangle that lies off the copy into an empty region. CreateRectRgn
    // would accept reversed corners and make a real area of them.
    unique_hrgn region(CreateRectRgn(onCopy.left, onCopy.top, std::max(onCopy.left, onCopy.right),
                                     std::max(onCopy.top, onCopy.bottom)));
    // An object inside a client area is taken as a plain rectangle; the shape lookup below applies
    // to the window as a whole.
    if (!region || hit.insideClient) return region;
    HWND hovered = WindowFromNumber(hit.window);
    RECT reported;
    if (!GetWindowRect(hovered, &reported)) return region;
    // The shape relates to the rectangle the system reports, which can differ from the true
    // rectangle used for the hover, so size and offset are worked out from both before the two
    // regions are intersected.
    const ShapeBox box = ShapeBoxInCapture(AsScreenRect(reported), rect, AsScreenRect(window.virtualScreen));
    unique_hrgn shape = GetWindowShape(hovered, box.width, box.height, box.dx, box.dy);
    if (shape) CombineRgn(region.get(), region.get(), shape.get(), RGN_AND);
    return region;
}

// Brings the outline, the information window and its texts in line with one pointer position. The
// old outline is erased while its region still exists, then the information window is placed, then
// the new outline is built and drawn. If the target is the same as before, the outline is left
// alone and does not flicker.
void UpdateHover(ObjectWindow& window, SelectionPoint point) {
    const RECT& v = window.virtualScreen;
    const SelectionPoint screenPoint{point.x + v.left, point.y + v.top};
    // Recorded pop-ups come before live windows: they are visible in the copy but may no longer
    // exist, so the system would report what lay beneath them.
    const int popupIndex = FindPopupAt(window.popupRects, screenPoint);
    WindowHit hit;
    if (popupIndex < 0) {
        SystemWindows windows(window.dialog, window.info);
        hit = HitTestWindow(windows, screenPoint, SelectControls());
    }
    const HoverTarget candidate = HoverTargetOf(popupIndex, hit);
    const bool changed = !(candidate == window.hover);
    WindowDc dc(window.dialog);
    if (changed) {
        if (window.outlineShown) InvertOutline(window, dc.get());
        window.hoverRegion.reset();
        window.hoverOutline.reset();
        window.hover = HoverTarget();
        window.hoverRect = ScreenRect();
    }
    // Runs for an unchanged target too, since the pointer can approach the information window
    // while staying on one object.
    PlaceInfoWindow(window, point);
    if (changed) {
        window.hover = candidate;
        window.textsStale = true;
        if (popupIndex >= 0) {
            window.hoverRect = AsScreenRect(window.popups[static_cast<size_t>(popupIndex)].rect);
            const ScreenRect onCopy = MoveRect(window.hoverRect, -v.left, -v.top);
            window.hoverRegion.reset(CreateRectRgn(onCopy.left, onCopy.top, onCopy.right, onCopy.bottom));
        } else if (hit.window) {
            window.hoverRect = HoverRectOf(hit);
            window.hoverRegion = WindowHoverRegion(window, hit, window.hoverRect);
        }
        window.hoverOutline = OutlineOf(window.hoverRegion.get());
        // The flag is false at this point, because a shown outline was erased above, so this
        // inversion draws.
        if (window.hoverOutline) InvertOutline(window, dc.get());
    }
    // Needs a visible window; otherwise the texts remain marked stale and are filled when it is
    // shown again.
    if (window.textsStale && window.info && IsWindowVisible(window.info)) {
        FillInfoTexts(window);
        window.textsStale = false;
    }
    window.pointer = point;
}

// S = S united with H, the selection region with the hover region.
void AddHoverToSelection(ObjectWindow& window) {
    if (window.hover.any() && !window.hoverRect.empty()) window.selectionRect.Add(window.hoverRect);
    if (!window.hoverRegion) return;
    // The region is created just when there is something to add, which keeps null meaning "nothing
    // collected".
    if (!window.selection) {
        window.selection.reset(CreateRectRgn(0, 0, 0, 0));
        if (!window.selection) return;
    }
    CombineRgn(window.selection.get(), window.selection.get(), window.hoverRegion.get(), RGN_OR);
}

// The object under the pointer belongs to the result even if others were collected before. With
// nothing outlined and nothing collected the dialog still ends with 1, and CaptureObject then
// finds no selection rectangle and returns false.
void Finish(ObjectWindow& window) {
    AddHoverToSelection(window);
    EndDialog(window.dialog, 1);
}

// Takes the old fill off, unites the regions and inverts the result once. Inverting just the new
// object would flip any overlap with an earlier one back to normal. Collecting the same object
// twice changes nothing.
void Collect(ObjectWindow& window) {
    WindowDc dc(window.dialog);
    if (window.fillShown) InvertFill(window, dc.get());
    AddHoverToSelection(window);
    if (window.selection) InvertFill(window, dc.get());
    UpdateHover(window, window.pointer);
}

// Everything but what was collected (or, with nothing collected, but the outlined object).
void InvertSelection(ObjectWindow& window) {
    WindowDc dc(window.dialog);
    if (!window.selection) {
        window.selection.reset(CreateRectRgn(0, 0, 0, 0));
        if (!window.selection) return;
        // With nothing outlined either, the region stays empty and its inverse is the whole copy.
        if (window.hoverRegion) CombineRgn(window.selection.get(), window.hoverRegion.get(), nullptr, RGN_COPY);
    } else if (window.fillShown) {
        InvertFill(window, dc.get());
    }
    unique_hrgn all(CreateRectRgn(0, 0, window.width, window.height));
    // XOR with the full copy swaps inside and outside. On a 1920 by 1080 copy a collected strip
    // (0, 0, 1920, 40) becomes the area (0, 40, 1920, 1080).
    if (all) CombineRgn(window.selection.get(), window.selection.get(), all.get(), RGN_XOR);
    RECT box = {};
    // The rectangle is a running union and cannot shrink, so it is rebuilt from the new region's
    // box. If the objects covered the whole copy nothing is left, and finishing without an
    // outlined object then yields no capture.
    window.selectionRect = RectUnion();
    if (GetRgnBox(window.selection.get(), &box) != NULLREGION && box.right > box.left && box.bottom > box.top) {
        window.selectionRect.Add(MoveRect(AsScreenRect(box), window.virtualScreen.left, window.virtualScreen.top));
    }
    InvertFill(window, dc.get());
    UpdateHover(window, window.pointer);
}

void AbortSelection(ObjectWindow& window) {
    // With nothing collected this does nothing and the dialog stays open.
    if (!window.selection) return;
    WindowDc dc(window.dialog);
    // The fill must go before the region is released, because the inversion that removes it needs
    // that region.
    if (window.fillShown) InvertFill(window, dc.get());
    window.selection.reset();
    window.selectionRect = RectUnion();
    UpdateHover(window, window.pointer);
}

void MovePointer(ObjectWindow& window, ArrowKey key, int32_t step) {
    const SelectionPoint point = StepPointer(window.pointer, key, step, window.width, window.height);
    // The hover follows at once from the computed point and does not wait for a mouse message;
    // WM_MOUSEMOVE asks the same warp record which moves to ignore.
    window.warps.Move(window.virtualScreen, point);
    UpdateHover(window, point);
}

void SetSelectControls(ObjectWindow& window, bool controls) {
    if (SelectControls() == controls) return;
    // Flipping the bit sets the wanted value, as the line above has ruled out that it already has
    // it. The hover is then worked out anew, since the same point can now mean another object.
    g_settings.ObjFlags ^= ObjFlagsBit::SelectControls;
    UpdateHover(window, window.pointer);
}

void OnContextMenu(ObjectWindow& window, LPARAM lParam) {
    // Owns the submenu used below as well, so it has to live until tracking has ended.
    unique_hmenu menu = LoadSelectionMenu(IDM_OBJECT_MENU);
    HMENU popup = menu ? GetSubMenu(menu.get(), 0) : nullptr;
    if (!popup) return;
    CheckMenuRadioItem(popup, StringId::ObjectMenuButtonsAndControls, StringId::ObjectMenuApplicationWindows,
                       SelectControls() ? StringId::ObjectMenuButtonsAndControls : StringId::ObjectMenuApplicationWindows,
                       MF_BYCOMMAND);
    POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window.dialog, &at);
    // While the menu is up, WM_SETCURSOR is left to the default handling, so the hand does not
    // replace the menu's cursor.
    window.menuOpen = true;
    const UINT chosen = TrackSelectionMenu(window.dialog, popup, at);
    window.menuOpen = false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    // Picking an entry moved the pointer away. It goes back to the stored position, so that the
    // command acts on the object that was outlined when the menu opened.
    window.warps.Move(window.virtualScreen, window.pointer);
    switch (chosen) {
        case StringId::ObjectMenuSelectObject: Collect(window); break;
        case StringId::ObjectMenuInvertSelection: InvertSelection(window); break;
        case StringId::ObjectMenuAbortSelection: AbortSelection(window); break;
        case StringId::ObjectMenuButtonsAndControls: SetSelectControls(window, true); break;
        case StringId::ObjectMenuApplicationWindows: SetSelectControls(window, false); break;
        case StringId::ObjectMenuCancelCapture: EndDialog(window.dialog, 0); break;
        default: break;  // "Dismiss this menu" or nothing chosen
    }
}

void OnCommand(ObjectWindow& window, UINT id) {
    switch (id) {
        case IDOK: Finish(window); break;
        case IDCANCEL: EndDialog(window.dialog, 0); break;
        case IDK_SPACE: Collect(window); break;
        case IDK_TAB: InvertSelection(window); break;
        case IDK_BACKSPACE:
        case IDK_DELETE: AbortSelection(window); break;
        case IDK_LEFT: MovePointer(window, ArrowKey::Left, 1); break;
        case IDK_RIGHT: MovePointer(window, ArrowKey::Right, 1); break;
        case IDK_UP: MovePointer(window, ArrowKey::Up, 1); break;
        case IDK_DOWN: MovePointer(window, ArrowKey::Down, 1); break;
        case IDK_CTRL_LEFT: MovePointer(window, ArrowKey::Left, 10); break;
        case IDK_CTRL_RIGHT: MovePointer(window, ArrowKey::Right, 10); break;
        case IDK_CTRL_UP: MovePointer(window, ArrowKey::Up, 10); break;
        case IDK_CTRL_DOWN: MovePointer(window, ArrowKey::Down, 10); break;
        case IDK_F1:
            // Just the flag changes here; PlaceInfoWindow, reached through the hover update, does
            // the showing or hiding.
            g_settings.ObjFlags ^= ObjFlagsBit::InfoHidden;
            UpdateHover(window, window.pointer);
            break;
        default: break;
    }
}

void OnLeftButton(ObjectWindow& window, WPARAM wParam, LPARAM lParam) {
    // The click's own position counts, not that of the last move handled, so the object taken is
    // the one under the click.
    UpdateHover(window, SelectionPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (wParam & (MK_CONTROL | MK_SHIFT)) {
        Collect(window);
    } else {
        Finish(window);
    }
}

INT_PTR OnInitDialog(HWND dialog, ObjectWindow* window) {
    // Stored before anything else, because the calls below send messages to this dialog and its
    // procedure needs the state to answer them.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(window));
    window->dialog = dialog;
    SetActiveSelectionWindow(dialog);
    SetWindowTextW(dialog, GetText(StringId::ModeObject).c_str());
    // Drawing on the dialog then leaves out child windows, so inversions do not run across them.
    SetWindowLongPtrW(dialog, GWL_STYLE, GetWindowLongPtrW(dialog, GWL_STYLE) | WS_CLIPCHILDREN);
    window->keys.Install(dialog);
    const RECT& v = window->virtualScreen;
    // The dialog covers the virtual screen, which is why mouse positions in its client area are
    // used directly as selection coordinates.
    SetWindowPos(dialog, HWND_TOPMOST, v.left, v.top, v.right - v.left, v.bottom - v.top, SWP_SHOWWINDOW);
    TakeSelectionInput(dialog);
    // The pointer may not move before the first input; it shows the mode's cursor at once.
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    PostMessageW(dialog, kFirstUpdate, 0, 0);
    // FALSE tells the dialog manager not to set the focus itself.
    return FALSE;
}

void OnDestroy(ObjectWindow& window) {
    window.keys.Remove();
    // Cleared just while it still names this dialog, so another window registered since then keeps
    // its place.
    if (ActiveSelectionWindow() == window.dialog) SetActiveSelectionWindow(nullptr);
    if (window.info) DestroyWindow(window.info);
    window.info = nullptr;
}

INT_PTR CALLBACK ObjectDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog(dialog, reinterpret_cast<ObjectWindow*>(lParam));
    ObjectWindow* window = WindowOf(dialog);
    if (!window) return FALSE;
    switch (message) {
        case kFirstUpdate: {
            POINT cursor = {};
            GetCursorPos(&cursor);
            UpdateHover(*window, ToSelection(window->virtualScreen, cursor));
            return TRUE;
        }
        case WM_MOUSEMOVE: {
            const SelectionPoint point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // A move can still be queued from before the pointer was put somewhere else; acting on
            // it would throw the hover back to the old place.
            if (!window->warps.Stale(point)) UpdateHover(*window, point);
            return TRUE;
        }
        case WM_LBUTTONDOWN: OnLeftButton(*window, wParam, lParam); return TRUE;
        case WM_MBUTTONDOWN:
            UpdateHover(*window, SelectionPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            Collect(*window);
            return TRUE;
        case WM_RBUTTONUP: OnContextMenu(*window, lParam); return TRUE;
        case WM_COMMAND: OnCommand(*window, LOWORD(wParam)); return TRUE;
        case WM_SETCURSOR:
            if (window->menuOpen) return FALSE;
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            // A dialog procedure's TRUE only says that the message was handled; the value the
            // system reads is passed through DWLP_MSGRESULT.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        // Claims the background as erased without drawing. Painting covers the whole area from the
        // copy, and a background fill before it would flash.
        case WM_ERASEBKGND:
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        case WM_PAINT:
        case WM_PRINTCLIENT:
            HandlePaintMessage(dialog, message, wParam,
                               [window](HDC dc, const RECT& area) { PaintObjectWindow(*window, dc, area); });
            return TRUE;
        case WM_DESTROY: OnDestroy(*window); return TRUE;
        default: return FALSE;
    }
}

}  // namespace

// Records the pop-ups, freezes the screen, runs the dialog over the copy and cuts the result out
// of the copy, so changes on the live desktop during the selection do not reach the picture.
bool CaptureObject(CaptureResult& result) {
    FrozenScreen frozen;
    ObjectWindow window;
    {
        DesktopUpdateLock lock;
        window.virtualScreen = ReadVirtualScreen();
        // Until the pointer is seen, the information window counts on the primary screen.
        window.monitor = MoveRect(ScreenRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                                  -window.virtualScreen.left, -window.virtualScreen.top);
        g_dwmComposition = IsCompositionEnabled();
        frozen.ReadCursor();
        // Has to precede the dialog, whose activation closes the pop-ups; the handle-less call
        // enumerates the current desktop.
        EnumDesktopWindows(nullptr, CollectTopLevel, reinterpret_cast<LPARAM>(&window.popups));
        for (const PopupObject& popup : window.popups) window.popupRects.push_back(AsScreenRect(popup.rect));
        if (!frozen.Freeze()) return false;
        if (g_settings.Flags & FlagsBit::IncludeCursor) frozen.DrawCursor();
    }
    window.frozen = &frozen;
    // From here on coordinates relate to the copy as it was taken, not to the measurements read
    // before it.
    window.virtualScreen = frozen.virtualScreen();
    window.width = frozen.width();
    window.height = frozen.height();
    const INT_PTR chosen = DialogBoxParamW(ProgramModule(), MAKEINTRESOURCEW(IDD_OBJECT_SELECTION), nullptr,
                                           ObjectDialogProc, reinterpret_cast<LPARAM>(&window));
    // Finish is the one place that ends the dialog with 1. Cancelling gives 0 and a dialog that
    // could not be created gives -1.
    if (chosen != 1 || !window.selectionRect.any) return false;

    frozen.RestoreUnderCursor();
    const ScreenRect capture = SelectionCaptureRect(window.selectionRect.box, AsScreenRect(window.virtualScreen));
    if (capture.empty()) return false;
    unique_hrgn shape;
    // Moves the region to the bitmap's origin: a shape starting at (300, 200) with the capture's
    // corner there begins at (0, 0) afterwards. Without a region the whole rectangle is cut.
    if (window.selection) shape = MoveRegion(window.selection.get(), -capture.left, -capture.top);
    const RECT rect = {capture.left, capture.top, capture.right, capture.bottom};
    unique_hbitmap bitmap = frozen.Cut(rect, shape.get(), result.fillColor);
    if (!bitmap) return false;

    result.imageBitmap = std::move(bitmap);
    result.shape = std::move(shape);
    const RECT& v = frozen.virtualScreen();
    FillResultCursor(result, frozen, POINT{v.left + capture.left, v.top + capture.top});
    // Named after what was outlined when the selection finished.
    if (window.hover.popupIndex >= 0) {
        const PopupObject& popup = window.popups[static_cast<size_t>(window.hover.popupIndex)];
        result.title = popup.title;
        result.className = popup.className;
    } else if (window.hover.window && IsWindow(WindowFromNumber(window.hover.window))) {
        HWND hovered = WindowFromNumber(window.hover.window);
        result.title = ReadTitle(hovered, kCaptureNameCapacity);
        result.className = ReadClass(hovered, kCaptureNameCapacity);
    }
    return true;
}
