// What the object and region selections share on the Windows side: the frozen copy of the
// virtual screen (with the cursor drawn into it when the user wants it captured), the lock
// that keeps the desktop still while it is made, the keyboard route through accelerator
// table 501, the context menus, the helper windows' colours and placement, and the result
// cut from the frozen copy.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/win32_handles.h"
#include "capture/selection_geometry.h"
#include "capture/snapshot_controller.h"

// The virtual screen in screen coordinates.
RECT ReadVirtualScreen();

// Nothing on the desktop repaints while the lock is held; released on every way out.
class DesktopUpdateLock {
public:
    DesktopUpdateLock() : locked_(LockWindowUpdate(GetDesktopWindow()) != FALSE) {}
    DesktopUpdateLock(const DesktopUpdateLock&) = delete;
    DesktopUpdateLock& operator=(const DesktopUpdateLock&) = delete;
    ~DesktopUpdateLock() { Release(); }
    void Release() {
        if (locked_) LockWindowUpdate(nullptr);
        locked_ = false;
    }

private:
    bool locked_;
};

// A copy of the virtual screen in a screen-compatible bitmap, selected into a memory DC.
// Selection coordinates (screen minus the virtual screen's top-left) are its pixels.
class FrozenScreen {
public:
    FrozenScreen() = default;
    FrozenScreen(const FrozenScreen&) = delete;
    FrozenScreen& operator=(const FrozenScreen&) = delete;
    ~FrozenScreen();

    // The cursor as it is now; read before anything else changes it.
    void ReadCursor();
    // Copies the virtual screen (layered windows included); false when the copy cannot be made.
    bool Freeze();
    // Draws the cursor into the copy where it was, keeping the pixels under it.
    void DrawCursor();
    // Puts back the pixels the cursor covered.
    void RestoreUnderCursor();

    HDC dc() const { return dc_.get(); }
    const RECT& virtualScreen() const { return virtualScreen_; }
    int32_t width() const { return virtualScreen_.right - virtualScreen_.left; }
    int32_t height() const { return virtualScreen_.bottom - virtualScreen_.top; }
    bool cursorShowing() const { return cursorShowing_; }
    const CURSORINFO& cursor() const { return cursor_; }

    // A screen-compatible bitmap of rect (frozen-copy coordinates) filled with fillColor,
    // the copy's pixels put in through shape (rect coordinates; null: all of it).
    unique_hbitmap Cut(const RECT& rect, HRGN shape, COLORREF fillColor) const;

private:
    RECT virtualScreen_ = {};
    unique_hdc dc_;
    unique_hbitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    CURSORINFO cursor_ = {};
    bool cursorShowing_ = false;
    unique_hbitmap underCursor_;
    RECT cursorBox_ = {};
};

// The copied cursor and its hot spot relative to the capture rectangle's top-left (screen
// coordinates), when the user wants the cursor and it was showing.
void FillResultCursor(CaptureResult& result, const FrozenScreen& frozen, POINT captureTopLeft);

// While installed, every key message of this thread goes through accelerator table 501 to
// dialog first; a translated key goes no further.
class SelectionKeys {
public:
    SelectionKeys() = default;
    SelectionKeys(const SelectionKeys&) = delete;
    SelectionKeys& operator=(const SelectionKeys&) = delete;
    ~SelectionKeys() { Remove(); }
    bool Install(HWND dialog);
    void Remove();
};

// The selection window takes the foreground and the keyboard.
void TakeSelectionInput(HWND dialog);

// A context menu of the selections (menu resource id) with its texts from the string lookup.
unique_hmenu LoadSelectionMenu(int menuId);
// Shows popup at screen point over dialog and returns the chosen item's id (0: none).
UINT TrackSelectionMenu(HWND dialog, HMENU popup, POINT screenPoint);

// The helper windows draw in the tooltip colours; answers their colour messages.
INT_PTR HelperWindowColors(UINT message, WPARAM wParam);
// The texts of a helper window's labels (string = control id + 20000).
void SetHelperTexts(HWND helper, const int* ids, size_t count);
// Makes a separator control one pixel high.
void ThinSeparator(HWND helper, int id);
// The helper window's rectangle in its parent's client (selection) coordinates.
ScreenRect HelperRect(HWND helper);
void MoveHelper(HWND helper, SelectionPoint topLeft);

// Selection coordinates of a point given in screen coordinates.
SelectionPoint ToSelection(const RECT& virtualScreen, POINT screen);
POINT ToScreen(const RECT& virtualScreen, SelectionPoint point);

// Puts the pointer somewhere for the selection (an arrow key, the end of a menu, the stored
// position). The system may still report moves to where the pointer was before (Wine in its
// virtual desktop does, sometimes without ever reporting the new place), which would pull
// the selection back: such moves are not taken until a move to a third place arrives. Moves
// sent by the program itself (tests, the timing program) always count.
class PointerWarps {
public:
    void Move(const RECT& virtualScreen, SelectionPoint target);
    bool Stale(SelectionPoint point);

private:
    SelectionPoint before_;
    SelectionPoint target_;
    bool armed_ = false;
};

// The window that shows the running selection (either mode), or null.
HWND ActiveSelectionWindow();
void SetActiveSelectionWindow(HWND window);

// The pixels a selection window touched: inversions while the pointer moved, and repaints.
struct SelectionDrawStats {
    uint64_t invertedPixels = 0;
    uint64_t repaintedPixels = 0;
};
