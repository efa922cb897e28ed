/*
 * Prints the current picture on one page and runs the page-setup dialog that edits the margins and
 * orientation kept in g_settings. Printing gets a printer context from a dialog or from the
 * default printer, renders the picture, works out its place in printer pixels and only then starts
 * the document. Global memory blocks pass into the common dialogs and are taken back afterwards,
 * since a dialog may free or replace them.
 */
#include "output/print_win.h"

#include <commdlg.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/process.h"
#include "base/system_helpers_win.h"
#include "capture/current_image.h"
#include "imaging/effects.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/settings.h"

namespace {

// A locked movable block, unlocked on every way out.
template <typename Block>
class LockedBlock {
public:
    // A null handle or a failed lock leaves data_ null, so test the object before using the arrow;
    // the destructor then unlocks nothing.
    explicit LockedBlock(HGLOBAL memory)
        : memory_(memory), data_(memory ? static_cast<Block*>(GlobalLock(memory)) : nullptr) {}
    // A copy would unlock the same block a second time.
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    ~LockedBlock() {
        if (data_) GlobalUnlock(memory_);
    }
    Block* get() const { return data_; }
    Block* operator->() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    HGLOBAL memory_;
    Block* data_;
};

bool LandscapeInSettings() { return (g_settings.PrintFlags & PrintFlagsBit::Landscape) != 0; }

// The page-setup dialog opens centred over the window it belongs to.
UINT_PTR CALLBACK CenterPageSetupHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return 0;
    const auto* setup = reinterpret_cast<const PAGESETUPDLGW*>(lParam);
    // With WM_INITDIALOG, lParam points to the structure given to PageSetupDlgW, which names the
    // owner; the window's own owner is the fallback.
    CenterWindow(dialog, setup ? setup->hwndOwner : GetWindow(dialog, GW_OWNER));
    // Non-zero: the dialog's own initialisation has run and keeps its focus.
    return TRUE;
}

// The dialogs may replace the blocks they are given; whatever they hand back is freed here.
struct DialogBlocks {
    unique_hglobal devMode;
    unique_hglobal devNames;
    DialogBlocks(HGLOBAL mode, HGLOBAL names) : devMode(mode), devNames(names) {}
};

unique_hdc PrinterContextFromDialog(HWND owner) {
    PrinterSetup setup = DefaultPrinterSetup(owner, LandscapeInSettings());
    PRINTDLGEXW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    // Ownership moves to the dialog structure here. The handles may differ after the call, so the
    // unique handles must let go first and the returned values are wrapped anew below.
    dialog.hDevMode = setup.devMode.release();
    dialog.hDevNames = setup.devNames.release();
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_NOCURRENTPAGE;
    dialog.nMinPage = 1;
    dialog.nMaxPage = 1;
    dialog.nCopies = 1;
    dialog.nStartPage = START_PAGE_GENERAL;
    HRESULT result;
    {
        ModalScope modal;
        result = PrintDlgExW(&dialog);
    }
    DialogBlocks blocks(dialog.hDevMode, dialog.hDevNames);
    // Wrapped before the result is checked, so a context returned without a print request is still
    // deleted. Success alone is not enough: closing the dialog by Cancel also returns S_OK, and
    // only PD_RESULT_PRINT asks for a page.
    unique_hdc printer(dialog.hDC);
    if (FAILED(result) || dialog.dwResultAction != PD_RESULT_PRINT) return unique_hdc();
    return printer;
}

unique_hdc DefaultPrinterContext(HWND owner) {
    // PD_RETURNDEFAULT requires both memory handles to be null on entry, which the zeroed
    // structure provides.
    PRINTDLGW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    // No window at all, not even the box that says there is no default printer.
    dialog.Flags = PD_RETURNDEFAULT | PD_RETURNDC | PD_NOWARNING;
    dialog.nFromPage = 1;
    dialog.nToPage = 1;
    dialog.nMinPage = 1;
    dialog.nMaxPage = 1;
    dialog.nCopies = 1;
    const BOOL ok = PrintDlgW(&dialog);
    DialogBlocks blocks(dialog.hDevMode, dialog.hDevNames);
    unique_hdc printer(dialog.hDC);
    if (!ok) return unique_hdc();
    return printer;
}

// Pixels and millimetres together scale the margins, while the dpi values scale the picture. With
// 4800 pixels over 200 mm, a margin of 1000 hundredths becomes 4800 * 1000 / 20000 = 240 pixels. A
// size or resolution of zero makes the placement fail.
PrinterPage PageOf(HDC printer) {
    PrinterPage page;
    page.widthPixels = GetDeviceCaps(printer, HORZRES);
    page.heightPixels = GetDeviceCaps(printer, VERTRES);
    page.widthMm = GetDeviceCaps(printer, HORZSIZE);
    page.heightMm = GetDeviceCaps(printer, VERTSIZE);
    page.dpiX = GetDeviceCaps(printer, LOGPIXELSX);
    page.dpiY = GetDeviceCaps(printer, LOGPIXELSY);
    return page;
}

// One page with the picture, already selected into source, stretched into placement.
bool PrintPage(HDC printer, HDC source, int sourceWidth, int sourceHeight, const PicturePlacement& placement) {
    const std::wstring name = GetText(StringId::PrintDocumentName);
    DOCINFOW document = {};
    document.cbSize = sizeof(document);
    document.lpszDocName = name.c_str();
    // No job exists when this fails, so there is nothing to abort; from here on, a failing page
    // call must abort the job.
    if (StartDocW(printer, &document) <= 0) return false;
    if (StartPage(printer) <= 0) {
        AbortDoc(printer);
        return false;
    }
    SetStretchBltMode(printer, HALFTONE);
    // Halftoning wants its brush origin set again after the mode change.
    SetBrushOrgEx(printer, 0, 0, nullptr);
    StretchBlt(printer, placement.x, placement.y, placement.width, placement.height, source, 0, 0, sourceWidth,
               sourceHeight, SRCCOPY);
    if (EndPage(printer) <= 0) {
        AbortDoc(printer);
        return false;
    }
    return EndDoc(printer) > 0;
}

}  // namespace

// Negative settings pass through unchanged: the placement counts them as zero, and
// PageSetupCommand clamps them itself.
PrintMargins MarginsFromSettings() {
    return PrintMargins{g_settings.PrintMarginLeft, g_settings.PrintMarginTop, g_settings.PrintMarginRight,
                        g_settings.PrintMarginBottom};
}

bool DevModeIsLandscape(HGLOBAL devMode) {
    LockedBlock<DEVMODEW> mode(devMode);
    // dmOrientation means something only when its bit in dmFields is set. Without a block or that
    // bit the answer is false, which callers treat as portrait.
    return mode && (mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE;
}

PrinterSetup DefaultPrinterSetup(HWND owner, bool landscape) {
    PAGESETUPDLGW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    // PSD_RETURNDEFAULT fills in the default printer's blocks without showing a dialog, and needs
    // both handles null on entry.
    dialog.Flags = PSD_RETURNDEFAULT | PSD_NOWARNING;
    const BOOL ok = PageSetupDlgW(&dialog);
    PrinterSetup setup;
    // Owned before the check, so whatever came back is freed on the failure paths too.
    setup.devMode.reset(dialog.hDevMode);
    setup.devNames.reset(dialog.hDevNames);
    if (!ok || !setup) return PrinterSetup();
    // The lock keeps its own copy of the handle, so it still unlocks the right block after setup
    // has moved to the caller. Being declared later, it also ends before setup could free the
    // memory.
    LockedBlock<DEVMODEW> mode(setup.devMode.get());
    if (!mode) return PrinterSetup();
    // The driver reads dmOrientation only if this bit says the field is set.
    mode->dmFields |= DM_ORIENTATION;
    mode->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    return setup;
}

bool PageSetupCommand(HWND owner) {
    PrinterSetup setup = DefaultPrinterSetup(owner, LandscapeInSettings());
    PAGESETUPDLGW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.hDevMode = setup.devMode.release();
    dialog.hDevNames = setup.devNames.release();
    // PSD_MARGINS opens the dialog with rtMargin instead of default margins, and the hundredths
    // flag matches the unit of the settings, so values go both ways without conversion.
    dialog.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS | PSD_ENABLEPAGESETUPHOOK;
    const PrintMargins margins = MarginsFromSettings();
    // A stored -50 is shown as 0, and 0 is what gets saved if the user confirms.
    dialog.rtMargin = {std::max(margins.left, 0), std::max(margins.top, 0), std::max(margins.right, 0),
                       std::max(margins.bottom, 0)};
    dialog.lpfnPageSetupHook = CenterPageSetupHook;
    BOOL ok;
    {
        ModalScope modal;
        ok = PageSetupDlgW(&dialog);
    }
    DialogBlocks blocks(dialog.hDevMode, dialog.hDevNames);
    // Cancel and errors both end here, with the blocks already owned and the settings untouched.
    if (!ok) return false;
    g_settings.PrintMarginLeft = dialog.rtMargin.left;
    g_settings.PrintMarginTop = dialog.rtMargin.top;
    g_settings.PrintMarginRight = dialog.rtMargin.right;
    g_settings.PrintMarginBottom = dialog.rtMargin.bottom;
    // Only the Landscape bit changes; other bits in PrintFlags survive.
    if (DevModeIsLandscape(blocks.devMode.get())) {
        g_settings.PrintFlags |= PrintFlagsBit::Landscape;
    } else {
        g_settings.PrintFlags &= ~PrintFlagsBit::Landscape;
    }
    return true;
}

unique_hdc PrinterContext(HWND owner, bool withDialog) {
    return withDialog ? PrinterContextFromDialog(owner) : DefaultPrinterContext(owner);
}

bool PrintCommand(HWND owner, bool withDialog) {
    if (CurrentImage.empty()) return false;
    // Asked for before rendering, so cancelling the dialog costs no render.
    const unique_hdc printer = PrinterContext(owner, withDialog);
    if (!printer) return false;
    // What a saved file shows: the full-size, opaque render with every effect.
    EffectParams params;
    if (!FillCurrentImageParams(nullptr, false, params)) return false;
    const std::unique_ptr<Snapshot> picture = RenderEffects(params);
    if (!picture || picture->empty()) return false;
    const unique_hdc source(CreateCompatibleDC(nullptr));
    if (!source) return false;
    // Declared after picture and source, so it is destroyed before them: GDI cannot delete a
    // bitmap that is still selected into a context.
    const SelectGuard selected(source.get(), picture->section);
    if (!selected.ok()) return false;
    // Placed before the document starts, so a page without room prints no empty sheet.
    PicturePlacement placement;
    // The memory context is compatible with the screen and so supplies the screen's dpi. A picture
    // 384 pixels wide at 96 dpi is 4 inches, or 2400 pixels at 600 dpi. In an area 4320 wide with
    // a left margin of 240, x is max((4320 - 2400) / 2, 240) = 960.
    if (!PlacePictureOnPage(picture->width, picture->height, GetDeviceCaps(source.get(), LOGPIXELSX),
                            GetDeviceCaps(source.get(), LOGPIXELSY), PageOf(printer.get()), MarginsFromSettings(),
                            placement)) {
        return false;
    }
    return PrintPage(printer.get(), source.get(), picture->width, picture->height, placement);
}
