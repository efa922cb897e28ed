// The capture-mode pop-up menu: large owner-drawn items with a 16 x 16 icon and the mode's
// text, in the menu style where one is active (Vista level) and in the classic menu colours
// otherwise. The owner window's measuring and drawing messages for the items are answered
// here while the menu is open, so callers need nothing else.
#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <memory>
#include <string>
#include <vector>

#include "base/process.h"
#include "base/visual_styles_win.h"
#include "base/win32_handles.h"
#include "controls/control_metrics.h"
#include "controls/custom_controls_win.h"
#include "settings/language.h"

namespace {

// TrackModeMenu runs the whole sequence: it subclasses the owner window, publishes a session
// through g_session, turns the menu's plain command items into owner-drawn ones, tracks the menu
// and then undoes it all in reverse. Each converted menu item carries the address of its
// ModeMenuItem as item data. While the menu is open, the system sends that address back to the
// owner in measure and draw messages. ModeMenuOwnerProc answers those whose address the session
// recognises and hands other messages to the owner's earlier procedure.
constexpr size_t kItemTextCapacity = 64;  // 63 characters and the terminator
// The earlier procedure is kept as a property on the window itself, because the window callback
// receives nothing but the window handle to find it by.
constexpr wchar_t kPreviousProcProperty[] = L"Vistrel.ModeMenu.OwnerProc";

// The menu holds this object's address as item data, so it must stay at one place in memory until
// RestoreItems has run. That is why the session keeps items behind unique_ptr: a growing vector
// then moves the pointers, not the objects.
struct ModeMenuItem {
    UINT id = 0;
    UINT position = 0;
    wchar_t text[kItemTextCapacity] = {};
    unique_hicon icon;
    // How the item was before, to put back afterwards.
    UINT originalType = 0;
    // Kept at full length for restoring, whereas the drawn text is limited to 63 characters.
    std::wstring originalText;
    bool isDefault = false;  // the current mode, shown in bold
};

struct ModeMenuSession {
    std::vector<std::unique_ptr<ModeMenuItem>> items;
    int minimumWidth = 0;

    // Compares addresses without dereferencing data, so a value from a foreign owner-drawn item
    // can be tested before anyone casts it to ModeMenuItem.
    bool Owns(ULONG_PTR data) const {
        for (const auto& item : items) {
            if (reinterpret_cast<ULONG_PTR>(item.get()) == data) return true;
        }
        return false;
    }
};

// A menu is modal: one session at a time.
ModeMenuSession* g_session = nullptr;

HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The default item (the current mode) in bold, as menus show it.
unique_hfont BoldMenuFont() {
    LOGFONTW description = {};
    // An empty result is allowed: DrawItem then falls back to the normal menu font.
    if (!GetObjectW(MenuFont(), sizeof(description), &description)) return unique_hfont();
    description.lfWeight = FW_BOLD;
    return unique_hfont(CreateFontIndirectW(&description));
}

void MeasureItem(MEASUREITEMSTRUCT& measure, const ModeMenuItem& item, int minimumWidth) {
    WindowDc screen(nullptr);
    RECT box = {};
    // Without a screen DC the text box stays 0 x 0, and the item still gets a size from
    // ModeMenuItemSize.
    if (screen) {
        SelectGuard selectFont(screen.get(), MenuFont());
        DrawTextW(screen.get(), item.text, -1, &box, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    }
    const ControlSize size = ModeMenuItemSize({box.right - box.left, box.bottom - box.top}, minimumWidth,
                                              GetSystemMetrics(SM_CXMENUSIZE));
    measure.itemWidth = static_cast<UINT>(size.width);
    measure.itemHeight = static_cast<UINT>(size.height);
}

void DrawItemIcon(HDC dc, const RECT& rect, const ModeMenuItem& item) {
    if (!item.icon) return;
    // Centres the icon vertically. With a 16-pixel icon, a row from 60 to 90 gives 60 + (30 - 16)
    // / 2 = 67.
    const int top = rect.top + (rect.bottom - rect.top - kModeMenuIconSize) / 2;
    DrawIconEx(dc, rect.left + kModeMenuIconLeft, top, item.icon.get(), kModeMenuIconSize, kModeMenuIconSize, 0,
               nullptr, DI_NORMAL);
}

// Disabled is tested before hot, so a greyed item under the selection gets the disabled-hot look
// and not the normal highlight.
int StyledItemState(UINT itemState) {
    const bool hot = (itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
    if (itemState & (ODS_GRAYED | ODS_DISABLED)) return hot ? MPI_DISABLEDHOT : MPI_DISABLED;
    return hot ? MPI_HOT : MPI_NORMAL;
}

void DrawStyledItem(const DRAWITEMSTRUCT& draw, const ModeMenuItem& item, HTHEME theme) {
    HDC dc = draw.hDC;
    RECT rect = draw.rcItem;
    // The three layers go from back to front: popup background, icon gutter, then the item state
    // across the full row. In another order the background would cover the gutter or the
    // highlight.
    g_visualStyles.DrawThemeBackground(theme, dc, MENU_POPUPBACKGROUND, 0, &rect, nullptr);
    RECT gutter = {rect.left, rect.top, rect.left + kModeMenuGutterWidth, rect.bottom};
    g_visualStyles.DrawThemeBackground(theme, dc, MENU_POPUPGUTTER, 0, &gutter, nullptr);
    const int state = StyledItemState(draw.itemState);
    g_visualStyles.DrawThemeBackground(theme, dc, MENU_POPUPITEM, state, &rect, nullptr);
    DrawItemIcon(dc, rect, item);
    RECT textArea = {rect.left + kModeMenuStyledTextLeft, rect.top, rect.right, rect.bottom};
    // ODS_NOACCEL means keyboard cues are hidden; DT_HIDEPREFIX then drops the underline but still
    // treats the ampersand as a prefix.
    const DWORD format =
        DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_EXPANDTABS | ((draw.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0);
    g_visualStyles.DrawThemeText(theme, dc, MENU_POPUPITEM, state, item.text, -1, format, 0, &textArea);
}

void DrawClassicItem(const DRAWITEMSTRUCT& draw, const ModeMenuItem& item) {
    HDC dc = draw.hDC;
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    const bool grey = (draw.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    FillRect(dc, &draw.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    DrawItemIcon(dc, draw.rcItem, item);
    SetBkMode(dc, TRANSPARENT);
    // Grey wins over selected, so a disabled item under the selection has grey text on the
    // highlight colour.
    SetTextColor(dc, GetSysColor(grey ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    RECT textArea = draw.rcItem;
    textArea.left += kModeMenuClassicTextLeft;
    const UINT format =
        DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_EXPANDTABS | ((draw.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0);
    DrawTextW(dc, item.text, -1, &textArea, format);
}

void DrawItem(const DRAWITEMSTRUCT& draw, const ModeMenuItem& item) {
    // The DC belongs to the menu, and the drawing below changes its font, text colour and
    // background mode, so its state is saved first.
    SavedDc saved(draw.hDC);
    unique_hfont bold;
    // Not every system says ODS_DEFAULT to owner-drawn menus; the item's own state does.
    if ((draw.itemState & ODS_DEFAULT) || item.isDefault) bold = BoldMenuFont();
    // Declared after bold, so it is destroyed first: the font is deselected before it is deleted.
    SelectGuard selectFont(draw.hDC, bold ? bold.get() : MenuFont());
    // A null theme, whether from an older system or from inactive styles, leads to the classic
    // drawing.
    const HTHEME theme = IsVistaLevel() ? g_visualStyles.menu : nullptr;
    if (theme) {
        DrawStyledItem(draw, item, theme);
    } else {
        DrawClassicItem(draw, item);
    }
}

WNDPROC PreviousOwnerProc(HWND owner) { return reinterpret_cast<WNDPROC>(GetPropW(owner, kPreviousProcProperty)); }

// Stands in for the owner's procedure while the subclass is installed. With no session set, just
// before items are prepared and after they are restored, it passes everything on.
LRESULT CALLBACK ModeMenuOwnerProc(HWND owner, UINT message, WPARAM wParam, LPARAM lParam) {
    const ModeMenuSession* session = g_session;
    if (session && message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Control type and address are both checked before the cast, since the owner may have
        // owner-drawn controls or other menu items of its own.
        if (measure && measure->CtlType == ODT_MENU && session->Owns(measure->itemData)) {
            MeasureItem(*measure, *reinterpret_cast<const ModeMenuItem*>(measure->itemData), session->minimumWidth);
            return TRUE;
        }
    }
    if (session && message == WM_DRAWITEM) {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw && draw->CtlType == ODT_MENU && session->Owns(draw->itemData)) {
            DrawItem(*draw, *reinterpret_cast<const ModeMenuItem*>(draw->itemData));
            return TRUE;
        }
    }
    const WNDPROC previous = PreviousOwnerProc(owner);
    return previous ? CallWindowProcW(previous, owner, message, wParam, lParam)
                    : DefWindowProcW(owner, message, wParam, lParam);
}

// The owner answers our items' messages while the guard lives.
class OwnerSubclass {
public:
    explicit OwnerSubclass(HWND owner) : owner_(owner) {
        const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(owner, GWLP_WNDPROC));
        // The property is stored before the procedure is swapped, so the first message to reach
        // ModeMenuOwnerProc already finds where to pass it. If storing fails, the window is left
        // untouched and active() stays false.
        if (!previous || !SetPropW(owner, kPreviousProcProperty, reinterpret_cast<HANDLE>(previous))) return;
        SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ModeMenuOwnerProc));
        active_ = true;
    }
    OwnerSubclass(const OwnerSubclass&) = delete;
    OwnerSubclass& operator=(const OwnerSubclass&) = delete;
    ~OwnerSubclass() {
        // The owner can be destroyed while the menu is open, in which case there is nothing to put
        // back.
        if (!active_ || !IsWindow(owner_)) return;
        // Someone who subclassed the owner meanwhile still calls us: then the property stays
        // so that we pass everything on.
        if (GetWindowLongPtrW(owner_, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(ModeMenuOwnerProc)) return;
        // The property is read here and removed afterwards; the other way round, the earlier
        // procedure would be lost.
        SetWindowLongPtrW(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviousOwnerProc(owner_)));
        RemovePropW(owner_, kPreviousProcProperty);
    }
    bool active() const { return active_; }

private:
    HWND owner_;
    bool active_ = false;
};

std::wstring MenuItemText(HMENU menu, UINT position) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    // The first call has no buffer and just reports the length. For a 6-character text, the buffer
    // gets 7 for the terminator, and the second call sets cch back to 6, to which the string is
    // cut.
    if (!GetMenuItemInfoW(menu, position, TRUE, &info) || info.cch == 0) return std::wstring();
    std::wstring text(info.cch + 1, L'\0');
    info.dwTypeData = text.data();
    info.cch = static_cast<UINT>(text.size());
    if (!GetMenuItemInfoW(menu, position, TRUE, &info)) return std::wstring();
    text.resize(info.cch);
    return text;
}

// Turns every command item into an owner-drawn one with its text and icon.
void PrepareItems(HMENU menu, ModeMenuSession& session, MenuIconLookup iconFor) {
    // On failure the count is -1 and the loop does not run.
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) continue;
        // Separators, bitmap items, submenus and items already owner-drawn keep their own look and
        // are not recorded for restoring.
        if ((info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP)) || info.hSubMenu) continue;
        auto item = std::make_unique<ModeMenuItem>();
        item->id = info.wID;
        item->position = static_cast<UINT>(position);
        item->originalType = info.fType;
        item->originalText = MenuItemText(menu, static_cast<UINT>(position));
        if (GetText(item->id, item->text, kItemTextCapacity) == 0) {
            // No text of its own: the item keeps the one it came with.
            lstrcpynW(item->text, item->originalText.c_str(), static_cast<int>(kItemTextCapacity));
        }
        const bool grey = (info.fState & MFS_DISABLED) != 0;
        item->isDefault = (info.fState & MFS_DEFAULT) != 0;
        if (HICON icon = iconFor ? iconFor(item->id, grey) : nullptr) {
            // The item owns a scaled copy, so freeing it never touches the icon that iconFor
            // returned.
            item->icon.reset(static_cast<HICON>(
                CopyImage(icon, IMAGE_ICON, kModeMenuIconSize, kModeMenuIconSize, 0)));
        }
        MENUITEMINFOW ownerDrawn = {};
        ownerDrawn.cbSize = sizeof(ownerDrawn);
        ownerDrawn.fMask = MIIM_FTYPE | MIIM_DATA;
        // Other type bits are kept, and the mask leaves id and state alone, so disabled and
        // default items remain so.
        ownerDrawn.fType = info.fType | MFT_OWNERDRAW;
        ownerDrawn.dwItemData = reinterpret_cast<ULONG_PTR>(item.get());
        // Ownership passes to the session once the menu has accepted the address. If the call
        // fails, the item is freed here and the menu entry stays as it was.
        if (SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &ownerDrawn)) {
            session.items.push_back(std::move(item));
        }
    }
}

// Finds items by position, so none may be inserted or removed between PrepareItems and this call.
void RestoreItems(HMENU menu, ModeMenuSession& session) {
    for (const auto& item : session.items) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING;
        info.fType = item->originalType;
        info.dwItemData = 0;
        info.dwTypeData = item->originalText.data();
        SetMenuItemInfoW(menu, item->position, TRUE, &info);
    }
    // Freed after the loop, because until then the menu entries still carry these addresses.
    session.items.clear();
}

}  // namespace

// Returns the chosen command id, or 0 when the menu is dismissed, an argument is unusable, another
// session is open or the owner cannot be subclassed.
UINT TrackModeMenu(HMENU menu, POINT position, HWND owner, const RECT* exclude, int minimumWidth,
                   MenuIconLookup iconFor) {
    if (!menu || !IsWindow(owner) || g_session) return 0;
    ModeMenuSession session;
    session.minimumWidth = minimumWidth;
    OwnerSubclass subclass(owner);
    if (!subclass.active()) return 0;
    g_session = &session;
    // Locals are destroyed in reverse order: items are restored and g_session cleared first, then
    // the owner's procedure returns, and the session itself goes last.
    ScopeExit endSession([&] {
        RestoreItems(menu, session);
        g_session = nullptr;
    });
    PrepareItems(menu, session, iconFor);

    TPMPARAMS params = {};
    params.cbSize = sizeof(params);
    if (exclude) params.rcExclude = *exclude;
    // TPM_RETURNCMD makes the call return the chosen id, and TPM_VERTICAL favours the requested
    // vertical position when the menu must avoid the excluded rectangle.
    const UINT flags = TPM_VERTICAL | TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON;
    return static_cast<UINT>(
        TrackPopupMenuEx(menu, flags, position.x, position.y, owner, exclude ? &params : nullptr));
}
