// The Resize page: scale by a percentage, or fit into a box whose width and height can be
// kept at 4 : 3 while either is typed.
#include <windows.h>

#include "base/window_messages.h"
#include "resources/settings_effect_pages_ids.h"
#include "settings_ui/page_field_rules.h"
#include "settings_ui/page_fields_win.h"
#include "settings_ui/settings_page_helpers_win.h"
#include "settings_ui/settings_pages_win.h"

namespace {

constexpr NumberField kScale = {IDC_RESIZE_SCALE_TRACK, IDC_RESIZE_SCALE_EDIT, 200, 3, IDC_RESIZE_SCALE_LABEL,
                                IDC_RESIZE_SCALE_UNIT};
// ReadBack packs width and height into 16 bits each, so kResizeMaximum must not exceed 65535; five
// characters are enough for that.
constexpr NumberField kWidth = {IDC_RESIZE_WIDTH_TRACK, IDC_RESIZE_WIDTH_EDIT, kResizeMaximum, 5,
                                IDC_RESIZE_WIDTH_LABEL, IDC_RESIZE_WIDTH_UNIT};
constexpr NumberField kHeight = {IDC_RESIZE_HEIGHT_TRACK, IDC_RESIZE_HEIGHT_EDIT, kResizeMaximum, 5,
                                 IDC_RESIZE_HEIGHT_LABEL, IDC_RESIZE_HEIGHT_UNIT};
constexpr NumberField kNumbers[] = {kScale, kWidth, kHeight};

// One per page window: created in OnInitDialog, kept in DWLP_USER and deleted in OnDestroy.
struct ResizePageState {
    // The size handed to the coupling rules along with a newly typed side; Fill and
    // OnConstrainClicked set it anew.
    ResizeMemory last;
    // Set while the page itself writes one side from the other: that write is no typing and
    // must not couple back (801 typed would otherwise come back as 800).
    bool coupling = false;
};

// Null until WM_INITDIALOG has run and again after OnDestroy.
ResizePageState* StateOf(HWND page) { return reinterpret_cast<ResizePageState*>(GetWindowLongPtrW(page, DWLP_USER)); }

void SetTexts(HWND page) {
    SetControlTexts(page, {IDC_RESIZE_GROUP, IDC_RESIZE_SCALE, IDC_RESIZE_FIT, IDC_RESIZE_SCALE_LABEL,
                           IDC_RESIZE_SCALE_UNIT, IDC_RESIZE_WIDTH_LABEL, IDC_RESIZE_WIDTH_UNIT,
                           IDC_RESIZE_HEIGHT_LABEL, IDC_RESIZE_HEIGHT_UNIT, IDC_RESIZE_CONSTRAIN});
}

void SelectKind(HWND page, int radio) {
    SelectRadio(page, IDC_RESIZE_SCALE, IDC_RESIZE_FIT, radio);
    const bool fit = radio == IDC_RESIZE_FIT;
    EnableNumberField(page, kScale, !fit);
    EnableNumberField(page, kWidth, fit);
    EnableNumberField(page, kHeight, fit);
    // Keeping proportions concerns the box alone, so its check box is enabled only with the fit.
    EnableWindow(GetDlgItem(page, IDC_RESIZE_CONSTRAIN), fit);
}

// Writes one side as the page's own doing.
void WriteCoupled(HWND page, ResizePageState& state, const NumberField& field, int32_t value) {
    state.coupling = true;
    // The edit sends its EN_CHANGE before this call returns, so OnSideChanged sees the flag still
    // set. A posted notification would arrive too late for it.
    SetNumberField(page, field, value);
    state.coupling = false;
}

void Fill(HWND page, ResizePageState& state, const Settings& settings) {
    SelectKind(page, (settings.Effects & EffectsBit::ResizeFit) ? IDC_RESIZE_FIT : IDC_RESIZE_SCALE);
    CheckDlgButton(page, IDC_RESIZE_CONSTRAIN,
                   (settings.Effects & EffectsBit::KeepProportions) ? BST_CHECKED : BST_UNCHECKED);
    // The scale needs no guard, since OnCommand never couples it to another field.
    SetNumberField(page, kScale, settings.Scale);
    // The low 16 bits are the width, the high 16 the height: 0x02580320 is 800 by 600.
    state.last = {static_cast<int32_t>(settings.ScaleFit & 0xFFFF), static_cast<int32_t>(settings.ScaleFit >> 16)};
    // Filling shows the stored box as it is, coupled or not.
    WriteCoupled(page, state, kWidth, state.last.width);
    WriteCoupled(page, state, kHeight, state.last.height);
}

void ReadBack(HWND page, Settings& settings) {
    const auto width = static_cast<uint32_t>(NumberFieldValue(page, kWidth));
    const auto height = static_cast<uint32_t>(NumberFieldValue(page, kHeight));
    settings.Scale = NumberFieldValue(page, kScale);
    // The reverse of the unpacking in Fill. The sides are unsigned so that a large height can be
    // shifted into the top bit.
    settings.ScaleFit = (height << 16) | width;
    const uint32_t own = EffectsBit::ResizeFit | EffectsBit::KeepProportions;
    // Both of the page's bits are cleared first, so an unchecked control ends up as a clear bit
    // and other pages' bits stay.
    settings.Effects &= ~own;
    if (IsChecked(page, IDC_RESIZE_FIT)) settings.Effects |= EffectsBit::ResizeFit;
    if (IsChecked(page, IDC_RESIZE_CONSTRAIN)) settings.Effects |= EffectsBit::KeepProportions;
}

// A width or height arrived in its edit (typed, or written by its track bar).
void OnSideChanged(HWND page, ResizePageState& state, const NumberField& side) {
    if (state.coupling) return;
    const bool constrain = IsChecked(page, IDC_RESIZE_CONSTRAIN);
    // The track bar already holds the new number, because OnNumberFieldCommand moved it before
    // OnCommand called this.
    const int32_t value = NumberFieldValue(page, side);
    if (side.edit == kWidth.edit) {
        // An empty result leaves the other side as it is.
        if (auto height = OnWidthTyped(state.last, value, constrain)) WriteCoupled(page, state, kHeight, *height);
    } else {
        if (auto width = OnHeightTyped(state.last, value, constrain)) WriteCoupled(page, state, kWidth, *width);
    }
}

void OnConstrainClicked(HWND page, ResizePageState& state) {
    EnableSettingsApply(page);
    // Unchecking frees the sides but changes neither; only checking adjusts the box.
    if (!IsChecked(page, IDC_RESIZE_CONSTRAIN)) return;
    const ConstrainedSize size = OnConstrainChecked(NumberFieldValue(page, kWidth), NumberFieldValue(page, kHeight));
    // The remembered size is replaced together with both sides, so the next typed side starts from
    // the adjusted box.
    state.last = {size.width, size.height};
    WriteCoupled(page, state, kWidth, size.width);
    WriteCoupled(page, state, kHeight, size.height);
}

void OnCommand(HWND page, ResizePageState& state, int id, int code) {
    if (code == BN_CLICKED && (id == IDC_RESIZE_SCALE || id == IDC_RESIZE_FIT)) {
        SelectKind(page, id);
        EnableSettingsApply(page);
        return;
    }
    if (code == BN_CLICKED && id == IDC_RESIZE_CONSTRAIN) {
        OnConstrainClicked(page, state);
        return;
    }
    for (const NumberField& field : kNumbers) {
        if (!OnNumberFieldCommand(page, field, id, code)) continue;
        // Only EN_CHANGE couples. When leaving an edit rewrites its text, that write sends an
        // EN_CHANGE of its own and comes through here again.
        if (code == EN_CHANGE && field.edit != kScale.edit) OnSideChanged(page, state, field);
        return;
    }
}

void OnScroll(HWND page, HWND control) {
    // The edit follows the track bar, and its change notification does the coupling.
    for (const NumberField& field : kNumbers) {
        if (OnNumberFieldScroll(page, field, control)) return;
    }
}

INT_PTR OnInitDialog(HWND page) {
    // The state comes first: until it is stored, ResizePageProc turns away every message but
    // WM_INITDIALOG, including those the setup below causes.
    SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<LONG_PTR>(new ResizePageState));
    RegisterPage(page, SettingsPage::Resize);
    for (const NumberField& field : kNumbers) InitNumberField(page, field);
    SetTexts(page);
    return FALSE;
}

void OnDestroy(HWND page) {
    UnregisterPage(page, SettingsPage::Resize);
    delete StateOf(page);
    // Messages still follow WM_DESTROY; the cleared pointer makes ResizePageProc ignore them
    // instead of using the deleted state.
    SetWindowLongPtrW(page, DWLP_USER, 0);
}

}  // namespace

INT_PTR CALLBACK ResizePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled before the lookup, since this message creates the state.
    if (message == WM_INITDIALOG) return OnInitDialog(page);
    ResizePageState* state = StateOf(page);
    // A dialog also gets messages before WM_INITDIALOG, such as WM_SETFONT.
    if (!state) return FALSE;
    switch (message) {
    // OnDestroy deletes the state, so nothing may use it after this call.
    case WM_DESTROY: OnDestroy(page); return FALSE;
    case kFillPage:
        if (const Settings* settings = PageSettings(lParam)) Fill(page, *state, *settings);
        return TRUE;
    case kReadBackPage:
        if (Settings* settings = PageSettings(lParam)) ReadBack(page, *settings);
        return TRUE;
    case kReloadTexts: SetTexts(page); return TRUE;
    case WM_COMMAND: OnCommand(page, *state, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_HSCROLL: OnScroll(page, reinterpret_cast<HWND>(lParam)); return TRUE;
    default: return FALSE;
    }
}
