// Until the custom controls are merged: plain drawing behind their interface so the main
// window links and runs. Goes away with the merge.
#include <windows.h>
#include "controls/custom_controls_win.h"
bool MakeIconButton(HWND button, int, uint32_t) {
    SetWindowLongPtrW(button, GWL_STYLE, (GetWindowLongPtrW(button, GWL_STYLE) & ~0xF) | BS_OWNERDRAW);
    return true;
}
void SetButtonIcon(HWND, int) {}
bool DrawCustomButton(const DRAWITEMSTRUCT& item) {
    RECT r = item.rcItem;
    DrawFrameControl(item.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
    wchar_t text[256] = {};
    GetWindowTextW(item.hwndItem, text, 256);
    SetBkMode(item.hDC, TRANSPARENT);
    DrawTextW(item.hDC, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return true;
}
UINT TrackModeMenu(HMENU menu, POINT p, HWND owner, const RECT*, int, MenuIconLookup) {
    return static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY, p.x, p.y, owner, nullptr));
}
