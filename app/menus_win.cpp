/*
 * Builds the program's menus, keeps their texts, states and icons up to date, and shows them.
 * LoadMenuIcons fills g_menuIcons, which the showing and drawing code reads, so without it the
 * menus appear without icons. A menu is loaded from its resource, gets its texts by item id and
 * its enabled and checked states from the current image, file, clipboard and settings.
 * TrackMenuWithIcons then attaches the icons, blocks while the menu is open and detaches them.
 * Where the menu cannot blend bitmaps itself, the owner's measure and draw messages are answered
 * by OnMenuIconMeasure and OnMenuIconDraw.
 */
#include "app/menus_win.h"

#include <string>
#include <vector>

#include "app/commands_win.h"
#include "app/main_window_state.h"
#include "app/menu_icon_layout.h"
#include "app/shell.h"
#include "base/process.h"
#include "base/visual_styles_win.h"
#include "base/win32_handles.h"
#include "capture/current_image.h"
#include "capture/snapshot_controller.h"
#include "controls/custom_controls_win.h"
#include "imaging/snapshot_image_win.h"
#include "output/external_tools_win.h"
#include "resources/command_ids.h"
#include "resources/icon_ids.h"
#include "resources/menu_ids.h"
#include "settings/language.h"
#include "settings/settings.h"

namespace {

// One entry per command, with the table's ranges already spread out. Owner drawing and the mode
// menu use icon, while bitmap is for menus that draw it themselves.
struct MenuIcon {
    UINT command;
    int iconId;
    HICON icon = nullptr;      // shared resource icon, not destroyed
    unique_hbitmap bitmap;     // 32-bit premultiplied, Vista level only
};

struct DisabledIcon {
    UINT command;
    int iconId;
    HICON icon = nullptr;
};

// The icon table: which command shows which icon.
struct IconOfCommand {
    UINT first;
    UINT last;
    int iconId;  // for a range: the icon of `first`, the others follow one by one
    // True: each command of the range has its own icon, and the icon ids must run in step with the
    // command ids. False: the whole range shares iconId.
    bool perCommand;
};
// Ranges include both ends. The searches return the first match, so a command named in two rows
// would show the earlier icon.
constexpr IconOfCommand kIconsOfCommands[] = {
    {StringId::ModeFullScreen, StringId::ModeRegion, IDI_MODE_FULL_SCREEN, true},
    {CommandId::CaptureFirst, CommandId::CaptureLast, IDI_MODE_FULL_SCREEN, true},
    {CommandId::TrayCaptureFirst, CommandId::TrayCaptureFirst + 4, IDI_MODE_FULL_SCREEN, true},
    {CommandId::NewSnapshot, CommandId::NewSnapshot, IDI_NEW_SNAPSHOT, false},
    {CommandId::OpenImage, CommandId::OpenImage, IDI_OPEN_IMAGE, false},
    {CommandId::Save, CommandId::Save, IDI_SAVE, false},
    {CommandId::PreviewSave, CommandId::PreviewSaveFile, IDI_SAVE, false},
    {CommandId::Print, CommandId::Print, IDI_PRINT, false},
    {CommandId::Copy, CommandId::Copy, IDI_COPY, false},
    {CommandId::PreviewCopy, CommandId::PreviewCopy, IDI_COPY, false},
    {CommandId::Paste, CommandId::Paste, IDI_PASTE, false},
    {CommandId::ClearImage, CommandId::ClearImage, IDI_CLEAR_IMAGE, false},
    {CommandId::Settings, CommandId::Settings, IDI_SETTINGS, false},
    {CommandId::TraySettings, CommandId::TraySettings, IDI_SETTINGS, false},
    {CommandId::HelpTopics, CommandId::HelpTopics, IDI_HELP, false},
    {CommandId::HomePage, CommandId::HomePage, IDI_HOME_PAGE, false},
    {CommandId::CheckForUpdates, CommandId::CheckForUpdates, IDI_CHECK_UPDATES, false},
    {CommandId::TrayHide, CommandId::TrayShow, IDI_VISTREL, false},
    {CommandId::TrayExit, CommandId::TrayExit, IDI_EXIT, false},
    {CommandId::PreviewOpenFileLocation, CommandId::PreviewOpenFileLocation, IDI_OPEN_FILE_LOCATION, false},
};

// Grey forms for disabled items under a visual style; a disabled item without one shows none.
constexpr struct {
    UINT command;
    int iconId;
} kDisabledIcons[] = {
    {CommandId::Save, IDI_SAVE_DISABLED},         {CommandId::Print, IDI_PRINT_DISABLED},
    {CommandId::Copy, IDI_COPY_DISABLED},         {CommandId::Paste, IDI_PASTE_DISABLED},
    {CommandId::ClearImage, IDI_CLEAR_IMAGE_DISABLED},
    {CommandId::PreviewOpenFileLocation, IDI_OPEN_FILE_LOCATION_DISABLED},
};

struct MenuIconTables {
    std::vector<MenuIcon> icons;
    std::vector<DisabledIcon> disabled;
};
MenuIconTables g_menuIcons;

// LR_SHARED leaves the icon with the system, which hands out the same handle on repeated loads, so
// callers must not destroy it.
HICON LoadSmallIcon(int iconId) {
    return static_cast<HICON>(LoadImageW(ProgramModule(), MAKEINTRESOURCEW(iconId), IMAGE_ICON, 16, 16, LR_SHARED));
}

// A menu item bitmap at Vista level: 32 bits per pixel, premultiplied alpha, as the menu
// blends it.
unique_hbitmap MakeMenuBitmap(HICON icon) {
    Snapshot picture;
    if (!icon || !picture.Create(16, 16, SnapshotFormat::Bgra32) || !picture.LoadIcon(icon)) return {};
    const PixelView view = picture.View();
    for (int32_t y = 0; y < view.height; ++y) {
        uint8_t* row = view.bits + static_cast<ptrdiff_t>(y) * view.stride;
        for (int32_t x = 0; x < view.width; ++x) {
            uint8_t* p = row + x * 4;
            const unsigned alpha = p[3];
            // Rounded to the nearest step: a channel of 200 at alpha 128 gives (25600 + 127) / 255
            // = 100. Alpha 255 leaves the value as it is and alpha 0 makes it 0.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * alpha + 127) / 255);
        }
    }
    GdiFlush();
    // The section passes from picture to bitmap. Clearing both members leaves it with a single
    // owner.
    unique_hbitmap bitmap(picture.section);
    picture.section = nullptr;
    picture.pixels = nullptr;
    return bitmap;
}

bool IsStyled() { return g_visualStyles.button != nullptr; }

// --- Attaching the icons while a menu shows -----------------------------------------------

void AttachIcons(HMENU menu, bool bitmaps) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        // An item that opens a sub-menu gets no icon itself; the sub-menu is filled now, before it
        // can be opened.
        if (info.hSubMenu) {
            AttachIcons(info.hSubMenu, bitmaps);
            continue;
        }
        if (info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW)) continue;
        MENUITEMINFOW set = {};
        set.cbSize = sizeof(set);
        set.fMask = MIIM_BITMAP;
        // A real bitmap is drawn by the menu. HBMMENU_CALLBACK makes the menu ask its owner
        // instead, which is what OnMenuIconMeasure and OnMenuIconDraw answer.
        set.hbmpItem = bitmaps ? MenuBitmapOf(info.wID) : HBMMENU_CALLBACK;
        if (bitmaps && !set.hbmpItem) continue;
        if (!bitmaps && !MenuIconOf(info.wID, false)) continue;
        SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &set);
    }
    if (bitmaps) {
        // Check marks and bitmaps share one column, as wide as the bitmap on Vista and 7. (Wine
        // keeps that column at the check mark's 11 pixels, so there the 16-pixel icons reach
        // into the first letters; the Windows look is the one that counts.)
        MENUINFO style = {};
        style.cbSize = sizeof(style);
        style.fMask = MIM_STYLE;
        GetMenuInfo(menu, &style);
        // The style is read first so that its other bits survive. MNS_NOCHECK has to go, as it
        // would take away the column the bitmaps use.
        style.dwStyle = (style.dwStyle & ~static_cast<DWORD>(MNS_NOCHECK)) | MNS_CHECKORBMP;
        SetMenuInfo(menu, &style);
    }
}

// Clears the item bitmaps after a showing, so that a menu that is kept does not hold handles from
// the icon tables and the next showing can choose between bitmaps and callbacks afresh.
void DetachIcons(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_SUBMENU | MIIM_FTYPE;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        if (info.hSubMenu) DetachIcons(info.hSubMenu);
        if (info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW)) continue;
        MENUITEMINFOW set = {};
        set.cbSize = sizeof(set);
        set.fMask = MIIM_BITMAP;
        set.hbmpItem = nullptr;
        SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &set);
    }
}

// Finds the item by id, in sub-menus too. The menu copies the string; the cast is needed because
// the same structure also serves for reading texts.
void SetItemText(HMENU menu, UINT id, const std::wstring& text) {
    MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(text.c_str());
    SetMenuItemInfoW(menu, id, FALSE, &info);
}

void SetTextsFromLookup(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        if (info.hSubMenu) SetTextsFromLookup(info.hSubMenu);
        // A drop-down's own item has the id of its text too (the menu bar's resource names it).
        if (!(info.fType & MFT_SEPARATOR) && info.wID != 0) {
            const std::wstring text = GetText(info.wID);
            MENUITEMINFOW set = {};
        set.cbSize = sizeof(set);
            set.fMask = MIIM_STRING;
            set.dwTypeData = const_cast<wchar_t*>(text.c_str());
            SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &set);
        }
    }
}

// A pop-up menu of a window in the background closes properly only when that window is in
// front and gets a message after the menu ends.
UINT TrackInFront(HMENU menu, UINT flags, POINT position, HWND owner) {
    SetForegroundWindow(owner);
    const UINT chosen = TrackMenuWithIcons(menu, flags, position, owner);
    PostMessageW(owner, WM_NULL, 0, 0);
    return chosen;
}

// 0 means that the menu was dismissed. The command is sent, not posted, so its handler has
// finished when this returns.
void RunChosen(HWND window, UINT command) {
    if (command != 0) SendMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

HICON ModeMenuIcon(UINT commandId, bool disabled) { return MenuIconOf(commandId, disabled); }

}  // namespace

void LoadMenuIcons() {
    // A second call starts from empty tables instead of doubling the entries.
    FreeMenuIcons();
    const bool bitmaps = IsVistaLevel();
    for (const IconOfCommand& entry : kIconsOfCommands) {
        for (UINT command = entry.first; command <= entry.last; ++command) {
            MenuIcon icon;
            icon.command = command;
            // With perCommand the third command of a range gets iconId + 2, since command -
            // entry.first is 2 there.
            icon.iconId = entry.perCommand ? entry.iconId + static_cast<int>(command - entry.first) : entry.iconId;
            icon.icon = LoadSmallIcon(icon.iconId);
            if (bitmaps) icon.bitmap = MakeMenuBitmap(icon.icon);
            g_menuIcons.icons.push_back(std::move(icon));
        }
    }
    for (const auto& entry : kDisabledIcons) {
        g_menuIcons.disabled.push_back({entry.command, entry.iconId, LoadSmallIcon(entry.iconId)});
    }
}

// The bitmaps are freed with their entries, while the shared icons stay with the system. Handles
// from MenuBitmapOf end here, so no open menu may still be using one.
void FreeMenuIcons() {
    g_menuIcons.icons.clear();
    g_menuIcons.disabled.clear();
}

HICON MenuIconOf(UINT command, bool disabled) {
    // A missing disabled form is not replaced by the normal icon: null tells OnMenuIconDraw to
    // leave the place empty.
    if (disabled) {
        for (const DisabledIcon& icon : g_menuIcons.disabled) {
            if (icon.command == command) return icon.icon;
        }
        return nullptr;
    }
    for (const MenuIcon& icon : g_menuIcons.icons) {
        if (icon.command == command) return icon.icon;
    }
    return nullptr;
}

HBITMAP MenuBitmapOf(UINT command) {
    for (const MenuIcon& icon : g_menuIcons.icons) {
        if (icon.command == command) return icon.bitmap.get();
    }
    return nullptr;
}

// Describes the moment of the call. Another program can change the clipboard at any time, so the
// context is made anew for each menu and not kept.
CommandContext CurrentCommandContext() {
    CommandContext context;
    context.hasImage = !CurrentImage.empty();
    context.hasPath = !CurrentFile.path.empty();
    context.clipboardHasDib = IsClipboardFormatAvailable(CF_DIB) != FALSE;
    return context;
}

void ApplyMenuState(HMENU menu, const CommandContext& context) {
    struct Check {
        UINT command;
        uint32_t bit;
    };
    static constexpr Check kChecks[] = {
        {CommandId::AutoSave, FlagsBit::AutoSave},
        {CommandId::AutoCopy, FlagsBit::AutoCopy},
        {CommandId::IncludeCursor, FlagsBit::IncludeCursor},
        {CommandId::ClearBackground, FlagsBit::ClearBackground},
        {CommandId::DelayedCapture, FlagsBit::DelayedCapture},
    };
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        // An item that opens a sub-menu keeps its own state; what lies below it is set by the
        // recursion.
        if (info.hSubMenu) {
            ApplyMenuState(info.hSubMenu, context);
            continue;
        }
        if (info.fType & MFT_SEPARATOR) continue;
        // An item without a rule keeps the enabled state it had.
        if (const CommandRule* rule = FindCommandRule(info.wID)) {
            const bool enabled = CommandAvailable(rule->need, context);
            EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
        }
        for (const Check& check : kChecks) {
            if (check.command != info.wID) continue;
            const bool on = (g_settings.Flags & check.bit) != 0;
            CheckMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (on ? MF_CHECKED : MF_UNCHECKED));
        }
    }
}

void OnMenuInit(HMENU dropDown) {
    if (dropDown && IsMenu(dropDown)) ApplyMenuState(dropDown, CurrentCommandContext());
}

UINT TrackMenuWithIcons(HMENU menu, UINT flags, POINT position, HWND owner) {
    return TrackMenuWithIcons(menu, flags, position, owner, nullptr, false);
}

UINT TrackMenuWithIcons(HMENU menu, UINT flags, POINT position, HWND owner, const RECT* exclude, bool notify) {
    // Bitmaps with alpha are used when both Vista level and a visual style are present; otherwise
    // the icons go through the owner.
    const bool bitmaps = IsVistaLevel() && IsStyled();
    AttachIcons(menu, bitmaps);
    TPMPARAMS params = {};
    params.cbSize = sizeof(params);
    if (exclude) params.rcExclude = *exclude;
    // TPM_RETURNCMD hands the choice back instead of sending WM_COMMAND, with 0 for a dismissed
    // menu. TPM_NONOTIFY keeps selection messages from the owner; the menu bar asks for them,
    // because OnMenuSelection depends on them.
    const UINT all = flags | TPM_RETURNCMD | (notify ? 0u : static_cast<UINT>(TPM_NONOTIFY));
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenuEx(menu, all, position.x, position.y, owner, exclude ? &params : nullptr));
    DetachIcons(menu);
    return chosen;
}

bool OnMenuIconMeasure(MEASUREITEMSTRUCT& measure) {
    if (measure.CtlType != ODT_MENU || !MenuIconOf(measure.itemID, false)) return false;
    uint32_t width = measure.itemWidth;
    uint32_t height = measure.itemHeight;
    MeasureMenuIconRoom(width, height);
    measure.itemWidth = width;
    measure.itemHeight = height;
    return true;
}

bool OnMenuIconDraw(const DRAWITEMSTRUCT& draw) {
    if (draw.CtlType != ODT_MENU) return false;
    const HICON normal = MenuIconOf(draw.itemID, false);
    if (!normal) return false;
    const bool grey = (draw.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const MenuIconSpot spot = MenuIconPosition(draw.rcItem.left, draw.rcItem.top, draw.rcItem.bottom);
    const int x = spot.x;
    const int y = spot.y;
    if (!grey) {
        DrawIconEx(draw.hDC, x, y, normal, kMenuIconSize, kMenuIconSize, 0, nullptr, DI_NORMAL);
    } else if (IsStyled()) {
        // A disabled item without a grey form gets no icon, yet still counts as handled.
        if (const HICON disabled = MenuIconOf(draw.itemID, true)) {
            DrawIconEx(draw.hDC, x, y, disabled, kMenuIconSize, kMenuIconSize, 0, nullptr, DI_NORMAL);
        }
    } else {
        // The classic look needs no second icon: DrawStateW derives the disabled form from the
        // normal one.
        DrawStateW(draw.hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(normal), 0, x, y, kMenuIconSize,
                   kMenuIconSize, DST_ICON | DSS_DISABLED);
    }
    return true;
}

namespace {

// The Tools drop-down is made from the tool list each time the menus are built: the tools,
// then a separator when there are any, then "&Customize...".
void RebuildToolsMenu(HMENU bar) {
    const int count = GetMenuItemCount(bar);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(bar, static_cast<UINT>(position), TRUE, &item) || !item.hSubMenu) continue;
        // The drop-down is found by its id and not by its position, so the order of the titles may
        // change.
        if (item.wID != StringId::MenuTools) continue;
        while (GetMenuItemCount(item.hSubMenu) > 0) DeleteMenu(item.hSubMenu, 0, MF_BYPOSITION);
        AppendToolsMenuItems(item.hSubMenu);
        return;
    }
}

}  // namespace

unique_hmenu BuildMainMenu() {
    unique_hmenu menu(LoadMenuW(ProgramModule(), MAKEINTRESOURCEW(IDM_MAIN_MENU)));
    if (!menu) return menu;
    // Texts go in before the tools: the lookup overwrites the text of each item that has an id,
    // which would include the names of the tools.
    SetTextsFromLookup(menu.get());
    RebuildToolsMenu(menu.get());
    return menu;
}

// The resource wraps the pop-up as the first drop-down of a bar. popup_ belongs to bar_ and is
// null when the resource could not be loaded.
PopupMenu::PopupMenu(int resourceId) {
    bar_ = LoadMenuW(ProgramModule(), MAKEINTRESOURCEW(resourceId));
    popup_ = bar_ ? GetSubMenu(bar_, 0) : nullptr;
    if (popup_) SetTextsFromLookup(popup_);
}

PopupMenu::~PopupMenu() {
    // Destroying the bar destroys its sub-menus, so popup_ must not be destroyed separately.
    if (bar_) DestroyMenu(bar_);
}

void ShowPreviewMenu(HWND window, POINT screen, bool leftButtonOnly) {
    PopupMenu menu(IDM_PREVIEW_MENU);
    if (!menu.get()) return;
    const bool hasPath = !CurrentFile.path.empty();
    if (hasPath) {
        std::wstring save = GetFormatText(CommandId::PreviewSaveFile);
        // A plain replacement, so a percent sign in a file name has no effect and a text without
        // %s stays whole. If the file name is a.png, "Save %s" becomes "Save a.png".
        const size_t at = save.find(L"%s");
        if (at != std::wstring::npos) save.replace(at, 2, std::wstring(FileNamePart(CurrentFile.path)));
        SetItemText(menu.get(), CommandId::PreviewSave, save);
        MENUITEMINFOW id = {};
        id.cbSize = sizeof(id);
        id.fMask = MIIM_ID;
        // The id changes last, because the text above is set through the old one. TrackInFront
        // then returns PreviewSaveFile for this item.
        id.wID = CommandId::PreviewSaveFile;
        SetMenuItemInfoW(menu.get(), CommandId::PreviewSave, FALSE, &id);
    }
    const UINT greyWithoutPath = hasPath ? MF_ENABLED : MF_GRAYED;
    EnableMenuItem(menu.get(), CommandId::PreviewCopyFullPath, MF_BYCOMMAND | greyWithoutPath);
    EnableMenuItem(menu.get(), CommandId::PreviewOpenFileLocation, MF_BYCOMMAND | greyWithoutPath);
    // TPM_RIGHTBUTTON accepts either mouse button for choosing an item, TPM_LEFTBUTTON just the
    // left one.
    const UINT buttons = leftButtonOnly ? TPM_LEFTBUTTON : TPM_RIGHTBUTTON;
    const UINT chosen = TrackInFront(menu.get(), buttons, screen, window);
    RunChosen(window, PreviewMenuCommand(chosen));
}

void ShowPreviewMenuAtCursor(HWND window) {
    POINT cursor{};
    GetCursorPos(&cursor);
    ShowPreviewMenu(window, cursor, false);
}

void ShowModeMenu(HWND window) {
    const HWND button = GetDlgItem(window, IDC_MODE_BUTTON);
    PopupMenu menu(IDM_MODE_MENU);
    if (!menu.get()) return;
    // The item ids follow the mode numbers, so mode number 2 marks the item ModeFullScreen + 2.
    // The choice is turned back into a mode by the matching subtraction below.
    SetMenuDefaultItem(menu.get(), StringId::ModeFullScreen + static_cast<UINT>(ModeNumber(LastCaptureMode())), FALSE);
    RECT rect{};
    GetWindowRect(button, &rect);
    // TrackModeMenu is called directly here, so the foreground call and the WM_NULL around it
    // repeat what TrackInFront does for the other pop-ups.
    SetForegroundWindow(window);
    const UINT chosen = TrackModeMenu(menu.get(), POINT{rect.left, rect.bottom}, window, &rect,
                                      rect.right - rect.left, ModeMenuIcon);
    PostMessageW(window, WM_NULL, 0, 0);
    if (chosen >= StringId::ModeFullScreen && chosen <= StringId::ModeRegion) {
        SetLastCaptureMode(CaptureModeOf(static_cast<int32_t>(chosen - StringId::ModeFullScreen)));
        UpdateModeButton(window);
    }
}

void ShowTrayMenu(HWND window) {
    PopupMenu menu(IDM_TRAY_MENU);
    if (!menu.get()) return;
    // The resource holds the hide item. For a hidden window it becomes the show item, with id and
    // text changed together in one call.
    if (!IsWindowVisible(window)) {
        MENUITEMINFOW show = {};
        show.cbSize = sizeof(show);
        const std::wstring text = GetText(CommandId::TrayShow);
        show.fMask = MIIM_ID | MIIM_STRING;
        show.wID = CommandId::TrayShow;
        show.dwTypeData = const_cast<wchar_t*>(text.c_str());
        SetMenuItemInfoW(menu.get(), CommandId::TrayHide, FALSE, &show);
    }
    // TRUE makes the 0 a position and not an id, so the first item becomes the default.
    SetMenuDefaultItem(menu.get(), 0, TRUE);
    // TrackInFront shows the menu without notifying the owner, so the states have to be set
    // beforehand.
    ApplyMenuState(menu.get(), CurrentCommandContext());
    POINT cursor{};
    GetCursorPos(&cursor);
    RunChosen(window, TrackInFront(menu.get(), TPM_RIGHTALIGN | TPM_RIGHTBUTTON, cursor, window));
}
