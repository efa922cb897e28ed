/*
 * Keeps the six hotkey entries of g_settings in step with what the system has granted, and reports
 * the refused ones in a modal dialog. Each entry carries its key and modifiers in the low 16 bits
 * and its registration result in the two top bits. RegisterHotkeys first releases everything, then
 * tries each entry and writes those bits. The dialog builds its list from the same bits, so it has
 * to open after the loop has finished. When a hotkey later fires, AcceptHotkeyMessage turns its id
 * back into an entry index and, for entries 1 to 5, a capture mode.
 */
#include "app/hotkeys_win.h"

#include <commctrl.h>

#include <string>

#include "base/process.h"
#include "base/system_helpers_win.h"
#include "base/window_messages.h"
#include "base/visual_styles_win.h"
#include "capture/snapshot_controller.h"
#include "controls/hotkey_field_win.h"
#include "resources/hotkey_conflict_ids.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/mnemonic_text.h"

namespace {

// The order is shared: the position here is also the offset from kFirstHotkeyId, the offset of the
// label's string id and, less one, the argument of CaptureModeOf. Moving one field alone would
// pair a key with the wrong label or mode.
constexpr uint32_t Settings::*kHotkeyFields[kHotkeyCount] = {
    &Settings::CurModeHK, &Settings::FullScreenHK, &Settings::ApplicationHK,
    &Settings::WindowHK,  &Settings::ObjectHK,     &Settings::RegionHK,
};
constexpr uint32_t kStatusBits = kHotkeyRegistered | kHotkeyFailed;
constexpr int kDescriptionColumnWidth = 140;
// The conflict dialog answers the program's text-reload message like every window.

void SetConflictTexts(HWND dialog) {
    SetWindowTextW(dialog, GetText(StringId::HotkeyConflictTitle).c_str());
    SetDlgItemTextW(dialog, IDC_HOTKEY_CONFLICT_OK, GetText(StringId::HotkeyConflictOk).c_str());
    SetDlgItemTextW(dialog, IDC_HOTKEY_CONFLICT_TEXT, GetText(StringId::HotkeyConflictText).c_str());
    SetDlgItemTextW(dialog, IDC_HOTKEY_CONFLICT_DONT_SHOW, GetText(StringId::HotkeyConflictDontShowAgain).c_str());
}

// The list view copies the heading during the send, so the local string may die on return; it is
// non-const only because pszText is a mutable pointer.
void AddColumn(HWND list, int index, unsigned textId, int width) {
    std::wstring text = GetText(textId);
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = text.data();
    column.cx = width;
    column.iSubItem = index;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

void AddFailedRows(HWND list) {
    // Counts the rows added, not the entries: if entries 1 and 4 failed, they go to rows 0 and 1.
    int row = 0;
    for (int i = 0; i < kHotkeyCount; ++i) {
        const uint32_t entry = HotkeyEntry(i);
        if (!(entry & kHotkeyFailed)) continue;
        // The labels are the Hotkeys page's, with their mnemonic marks.
        std::wstring label = WithoutMnemonic(GetText(HotkeyLabelId(i)));
        // The mask drops the status bits, leaving the key and modifiers.
        std::wstring keys = HotkeyText(entry & 0xFFFF);
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = label.data();
        const int inserted = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        if (inserted < 0) continue;
        // The second column is set at the index the list returned, which is where the row really
        // went.
        item.iItem = inserted;
        item.iSubItem = 1;
        item.pszText = keys.data();
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(inserted), reinterpret_cast<LPARAM>(&item));
        ++row;
    }
}

INT_PTR OnConflictInit(HWND dialog) {
    EnableTabPageTexture(dialog);
    SendDlgItemMessageW(dialog, IDC_HOTKEY_CONFLICT_ICON, STM_SETICON,
                        reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_WARNING)), 0);
    const HWND list = GetDlgItem(dialog, IDC_HOTKEY_CONFLICT_LIST);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_DOUBLEBUFFER);
    // The first column has a fixed width and the second takes the rest: a client width of 300
    // gives 140 and 160.
    RECT client = {};
    GetClientRect(list, &client);
    AddColumn(list, 0, StringId::HotkeyConflictColumnDescription, kDescriptionColumnWidth);
    AddColumn(list, 1, StringId::HotkeyConflictColumnHotkey, client.right - kDescriptionColumnWidth);
    AddFailedRows(list);
    SetWindowSubAppTheme(list, L"Explorer");
    SetConflictTexts(dialog);
    GetClientRect(list, &client);  // the rows may have brought a scroll bar
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, client.right - kDescriptionColumnWidth);
    CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
    return TRUE;
}

// Every way of closing comes through here, so a ticked box counts even when the dialog is
// cancelled. The flag is only ever set here, never cleared.
void CloseConflictDialog(HWND dialog) {
    if (IsDlgButtonChecked(dialog, IDC_HOTKEY_CONFLICT_DONT_SHOW) == BST_CHECKED) {
        g_settings.Flags |= FlagsBit::NoHotkeyWarning;
    }
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK ConflictDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: return OnConflictInit(dialog);
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                case IDCANCEL:
                case IDC_HOTKEY_CONFLICT_OK: CloseConflictDialog(dialog); return TRUE;
                default: return FALSE;
            }
        case kReloadTexts: SetConflictTexts(dialog); return TRUE;
        default: return FALSE;
    }
}

}  // namespace

// Returns a reference into g_settings, so callers change the status bits in place. The index is
// not checked and must be 0 to kHotkeyCount - 1.
uint32_t& HotkeyEntry(int index) { return g_settings.*kHotkeyFields[index]; }

unsigned HotkeyLabelId(int index) { return StringId::HotkeyNewSnapshot + static_cast<unsigned>(index); }

void UnregisterAllHotkeys(HWND mainWindow) {
    for (int i = 0; i < kHotkeyCount; ++i) {
        uint32_t& entry = HotkeyEntry(i);
        if (entry & kStatusBits) UnregisterHotKey(mainWindow, kFirstHotkeyId + i);
        // Only the status bits go; the key and modifiers stay for the next registration.
        entry &= ~kStatusBits;
    }
}

int RegisterHotkeys(HWND mainWindow) {
    // Clears the old marks too, so an entry without a key, skipped below, cannot keep an outdated
    // result.
    UnregisterAllHotkeys(mainWindow);
    int failed = 0;
    for (int i = 0; i < kHotkeyCount; ++i) {
        uint32_t& entry = HotkeyEntry(i);
        const UINT key = entry & 0xFF;
        if (key == 0) continue;
        // The low byte is the virtual key, the next one the modifiers: 0x022C is key 0x2C with
        // modifier 2, Ctrl+Print Screen, and becomes 0x4000022C once registered.
        const UINT modifiers = (entry >> 8) & 0xFF;
        if (RegisterHotKey(mainWindow, kFirstHotkeyId + i, modifiers, key)) {
            entry |= kHotkeyRegistered;
        } else {
            entry |= kHotkeyFailed;
            ++failed;
        }
    }
    // With the warning off, failures are still marked and counted.
    if (failed > 0 && !(g_settings.Flags & FlagsBit::NoHotkeyWarning)) ShowHotkeyConflictDialog(mainWindow);
    return failed;
}

void ShowHotkeyConflictDialog(HWND owner) {
    ModalScope modal;
    DialogBoxParamW(ProgramModule(), MAKEINTRESOURCEW(IDD_HOTKEY_CONFLICT), owner, ConflictDialogProc, 0);
}

bool AcceptHotkeyMessage(WPARAM id) {
    if (g_process.modalDepth > 0) return false;
    // Compared as unsigned before the cast, so the negative ids the system uses for its own
    // hotkeys turn into huge values and are refused.
    if (id < static_cast<WPARAM>(kFirstHotkeyId) || id >= static_cast<WPARAM>(kFirstHotkeyId + kHotkeyCount)) {
        return false;
    }
    const int index = static_cast<int>(id) - kFirstHotkeyId;
    // Entry 0 leaves the last mode as it is. Id 198 is index 2 and selects CaptureModeOf(1).
    if (index > 0) SetLastCaptureMode(CaptureModeOf(index - 1));
    return true;
}
