#include "controls/hotkey_field_win.h"

#include <commctrl.h>

#include "base/process.h"
#include "base/win32_handles.h"
#include "controls/hotkey_field.h"
#include "resources/string_ids.h"
#include "settings/language.h"

namespace {

// What the hook posts to the field that owns it: wParam the key, lParam the kind.
constexpr UINT kHotkeyNotice = WM_USER + 0x1F0;
constexpr LPARAM kNoticePress = 0;
constexpr LPARAM kNoticeRelease = 1;
constexpr LPARAM kNoticeClear = 2;

constexpr UINT_PTR kSubclassId = 0x4B37;
// Menu command ids: a key, a modifier bit or "None".
constexpr UINT kMenuKeyBase = 0x1000;
constexpr UINT kMenuModifierBase = 0x2000;
constexpr UINT kMenuNone = 0x3000;
// Menu texts above the modifier base: the three sub-menus, then Win, Ctrl, Alt, Shift.
constexpr unsigned kMenuTextMultimedia = 20;
constexpr unsigned kMenuTextStandard = 21;
constexpr unsigned kMenuTextFunctionality = 22;
constexpr unsigned kMenuTextWin = 23;

struct FieldRecord {
    uint32_t state = 0;
};

// At most one field records through the hook: the one with the focus.
struct HookRecord {
    unique_hhook hook;
    HWND owner = nullptr;
};
HookRecord g_hook;

std::wstring LookUpText(unsigned id) { return GetText(id); }

// The record is found from outside the subclass procedure through a window property.
constexpr wchar_t kRecordProperty[] = L"Vistrel.HotkeyField";

FieldRecord* RecordOf(HWND field) { return static_cast<FieldRecord*>(GetPropW(field, kRecordProperty)); }

bool IsDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code != HC_ACTION || !g_hook.owner) return CallNextHookEx(nullptr, code, wParam, lParam);
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    const bool release = wParam == WM_KEYUP || wParam == WM_SYSKEYUP;
    ModifiersDown down;
    down.alt = IsDown(VK_MENU);
    down.ctrl = IsDown(VK_CONTROL);
    down.shift = IsDown(VK_SHIFT);
    down.win = IsDown(VK_LWIN) || IsDown(VK_RWIN);
    switch (ClassifyHookEvent(event->vkCode, release, down)) {
        case HookAction::PassOn: break;
        case HookAction::ClearAndPassOn: PostMessageW(g_hook.owner, kHotkeyNotice, 0, kNoticeClear); break;
        case HookAction::NotifyAndPassOn:
            PostMessageW(g_hook.owner, kHotkeyNotice, event->vkCode, release ? kNoticeRelease : kNoticePress);
            break;
        case HookAction::NotifyAndSwallow:
            PostMessageW(g_hook.owner, kHotkeyNotice, event->vkCode, kNoticePress);
            return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void RemoveHook(HWND field) {
    if (g_hook.owner != field) return;
    g_hook.hook.reset();
    g_hook.owner = nullptr;
}

void InstallHook(HWND field) {
    g_hook.hook.reset();
    g_hook.owner = field;
    g_hook.hook.reset(SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHookProc, ProgramModule(), 0));
    if (!g_hook.hook) g_hook.owner = nullptr;
}

void Show(HWND field, const FieldRecord& record) {
    SetWindowTextW(field, HotkeyText(HotkeyValueOf(UnpackState(record.state))).c_str());
}

void OnNotice(HWND field, FieldRecord& record, WPARAM key, LPARAM kind) {
    HotkeyFieldState state = UnpackState(record.state);
    const bool show = kind == kNoticeClear ? ApplyClearNotice(state)
                                           : ApplyKeyNotice(state, static_cast<uint32_t>(key), kind == kNoticeRelease);
    record.state = PackState(state);
    if (show) Show(field, record);
}

void AppendKey(HMENU menu, UINT key) {
    AppendMenuW(menu, MF_STRING, kMenuKeyBase + key, GetText(StringId::KeyNameBase + key).c_str());
}

void OnContextMenu(HWND field, FieldRecord& record, LPARAM lParam) {
    HotkeyFieldState state = UnpackState(record.state);
    unique_hmenu menu(CreatePopupMenu());
    if (!menu) return;
    HMENU multimedia = CreatePopupMenu();
    HMENU standard = CreatePopupMenu();
    HMENU functionality = CreatePopupMenu();
    for (UINT key = 166; key <= 183; ++key) AppendKey(multimedia, key);
    for (UINT key : {13u, 27u, 9u, 20u, 8u, 45u, 46u}) AppendKey(standard, key);
    for (UINT key = 32; key <= 40; ++key) AppendKey(standard, key);
    for (UINT key = 112; key <= 135; ++key) AppendKey(functionality, key);
    // The menu owns its sub-menus once they are appended.
    const auto appendSub = [&](HMENU sub, unsigned textOffset) {
        if (!sub) return;
        if (!AppendMenuW(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                         GetText(StringId::ModifierTextBase + textOffset).c_str())) {
            DestroyMenu(sub);
        }
    };
    appendSub(multimedia, kMenuTextMultimedia);
    appendSub(standard, kMenuTextStandard);
    appendSub(functionality, kMenuTextFunctionality);
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    const uint8_t bits[] = {HotkeyModifier::Win, HotkeyModifier::Ctrl, HotkeyModifier::Alt, HotkeyModifier::Shift};
    for (unsigned i = 0; i < 4; ++i) {
        const UINT checked = (state.modifiers & bits[i]) ? MF_CHECKED : MF_UNCHECKED;
        AppendMenuW(menu.get(), MF_STRING | checked, kMenuModifierBase + bits[i],
                    GetText(StringId::ModifierTextBase + kMenuTextWin + i).c_str());
    }
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu.get(), MF_STRING | (state.key == 0 ? MF_CHECKED : MF_UNCHECKED), kMenuNone,
                GetText(StringId::ModifierTextBase).c_str());

    POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (lParam == -1) {
        // From the keyboard's menu key: below the field's left end.
        RECT rect = {};
        GetWindowRect(field, &rect);
        at = {rect.left, rect.bottom};
    }
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenuEx(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, field, nullptr));
    if (chosen == 0) return;
    if (chosen == kMenuNone) {
        ChooseNone(state);
    } else if (chosen >= kMenuModifierBase) {
        ChooseModifier(state, static_cast<uint8_t>(chosen - kMenuModifierBase));
    } else {
        ChooseKey(state, static_cast<uint8_t>(chosen - kMenuKeyBase));
    }
    record.state = PackState(state);
    Show(field, record);
    SetFocus(field);
}

LRESULT CALLBACK HotkeyFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    FieldRecord& record = *reinterpret_cast<FieldRecord*>(data);
    switch (message) {
        case WM_SETFOCUS: InstallHook(field); break;
        case WM_KILLFOCUS: {
            RemoveHook(field);
            HotkeyFieldState state = UnpackState(record.state);
            ApplyFocusLost(state);
            record.state = PackState(state);
            Show(field, record);
            break;
        }
        case kHotkeyNotice: OnNotice(field, record, wParam, lParam); return 0;
        // The text is the recorder's: typing, pasting and cutting do not change it.
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
            if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE) break;
            if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) break;  // the menu keys of the dialog
            return 0;
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR:
        case WM_UNDO: return 0;
        case WM_CONTEXTMENU: OnContextMenu(field, record, lParam); return 0;
        case WM_LBUTTONDBLCLK:
            record.state = 0;
            Show(field, record);
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) != HTCLIENT) break;
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
            return TRUE;
        case WM_NCDESTROY: {
            RemoveHook(field);
            RemoveWindowSubclass(field, HotkeyFieldProc, kSubclassId);
            RemovePropW(field, kRecordProperty);
            const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
            delete &record;
            return result;
        }
        default: break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

}  // namespace

std::wstring HotkeyText(uint32_t value) { return HotkeyText(value, LookUpText); }

bool AttachHotkeyControl(HWND edit) {
    if (!edit || RecordOf(edit)) return false;
    auto* record = new FieldRecord;
    if (!SetPropW(edit, kRecordProperty, record)) {
        delete record;
        return false;
    }
    if (!SetWindowSubclass(edit, HotkeyFieldProc, kSubclassId, reinterpret_cast<DWORD_PTR>(record))) {
        RemovePropW(edit, kRecordProperty);
        delete record;
        return false;
    }
    Show(edit, *record);
    return true;
}

void SetHotkeyValue(HWND field, uint32_t value) {
    FieldRecord* record = RecordOf(field);
    if (!record) return;
    record->state = PackState(StateFromHotkeyValue(value));
    Show(field, *record);
}

uint32_t GetHotkeyValue(HWND field) {
    const FieldRecord* record = RecordOf(field);
    return record ? HotkeyValueOf(UnpackState(record->state)) : 0;
}

HWND HotkeyHookOwner() { return g_hook.owner; }
