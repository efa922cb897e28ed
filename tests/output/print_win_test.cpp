// Printing against the system's default printer. The test command provides one (a CUPS-PDF
// queue that Wine finds by itself); without a default printer these tests skip.
#include "output/print_win.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cwchar>
#include <functional>
#include <string>
#include <thread>

#include "base/process.h"
#include "capture/current_image.h"
#include "imaging/imaging_test_support_win.h"
#include "settings/settings.h"

namespace {

// Control ids of the system's page-setup and print dialog templates.
constexpr int kPortraitRadio = 0x420;
constexpr int kLandscapeRadio = 0x421;
constexpr int kMarginLeftEdit = 0x483;
constexpr int kMarginTopEdit = 0x484;
constexpr int kMarginRightEdit = 0x485;
constexpr int kMarginBottomEdit = 0x486;
// The same number as kLandscapeRadio, which is no clash: the one is looked up in the print dialog,
// the other in the page-setup dialog.
constexpr int kSelectionRadio = 0x421;
constexpr int kPagesRadio = 0x422;
constexpr int kCopiesEdit = 0x482;

// Runs action on the first visible window owned by owner, from a second thread, while the
// main thread sits in the modal dialog. found() says whether one appeared in time.
class OwnedWindowWatcher {
public:
    // The thread starts in the body, when the members that Watch reads are already set. It uses
    // this object and whatever the action captured by reference, so both must outlive it.
    OwnedWindowWatcher(HWND owner, std::function<void(HWND)> action, DWORD timeoutMilliseconds = 10000)
        : owner_(owner), action_(std::move(action)), timeout_(timeoutMilliseconds) {
        thread_ = std::thread([this] { Watch(); });
    }
    // Destroying a std::thread that is still joinable ends the program, so a test that returns
    // early is covered here too.
    ~OwnedWindowWatcher() { Join(); }
    OwnedWindowWatcher(const OwnedWindowWatcher&) = delete;
    OwnedWindowWatcher& operator=(const OwnedWindowWatcher&) = delete;
    // May be called again, as the destructor does after a test's own call. Tests join before they
    // read what the action stored, since until then the other thread may still be writing it.
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    // False can simply mean "not yet" while the thread runs; the answer is final after Join.
    bool found() const { return found_; }

private:
    struct Search {
        HWND owner;
        HWND window;
    };
    // Returning FALSE ends the enumeration at the first match, TRUE goes on to the next window.
    // The match asks for this very owner, so windows of other programs are passed over.
    static BOOL CALLBACK Check(HWND window, LPARAM parameter) {
        auto* search = reinterpret_cast<Search*>(parameter);
        if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == search->owner) {
            search->window = window;
            return FALSE;
        }
        return TRUE;
    }
    void Watch() {
        const DWORD start = GetTickCount();
        // Unsigned subtraction keeps the elapsed time right even when the tick count wraps to zero
        // between the two readings.
        while (GetTickCount() - start < timeout_) {
            // A fresh search in each round, looking again every 20 milliseconds until the time is
            // up. After a time-out the action has not run and found() stays false.
            Search search{owner_, nullptr};
            EnumWindows(Check, reinterpret_cast<LPARAM>(&search));
            if (search.window) {
                found_ = true;
                Sleep(200);  // the dialog finishes its initialisation
                action_(search.window);
                return;
            }
            Sleep(20);
        }
    }

    HWND owner_;
    std::function<void(HWND)> action_;
    DWORD timeout_;
    std::atomic<bool> found_{false};
    // Declared last, so the members it works with are constructed before it.
    std::thread thread_;
};

// wcstod stops at the first character that is not part of a number, so a unit after the value does
// no harm. An empty field or a missing control reads as 0.
double EditNumber(HWND dialog, int id) {
    wchar_t text[32] = {};
    GetDlgItemTextW(dialog, id, text, 32);
    return std::wcstod(text, nullptr);
}

// SendMessageW returns after the dialog's own thread has handled the click, so steps in an action
// take effect in the order they are written.
void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// Types into an edit as a user would: the text changes, then the focus leaves.
void Type(HWND dialog, int id, const wchar_t* text) {
    SetDlgItemTextW(dialog, id, text);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// In screen coordinates, with halves cut off, which is why the comparison of two centres allows a
// small difference.
POINT CenterOf(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Each test starts with no image, no current file and a hidden owner window, and gets the settings
// put back afterwards. The settings, the image and the process record are globals, so without this
// one test would change the next.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_process.module = GetModuleHandleW(nullptr);
        // Saved before anything can leave SetUp early, because TearDown writes this copy back even
        // after a skip.
        savedSettings_ = g_settings;
        CurrentImage = CurrentImageRecord();
        ClearCurrentFile();
        owner_.reset(CreateWindowExW(0, L"STATIC", L"print owner", WS_POPUP, 300, 200, 640, 480, nullptr,
                                     nullptr, g_process.module, nullptr));
        ASSERT_TRUE(owner_);
        // A skip here keeps the test body from running; TearDown still runs and destroys the
        // owner.
        if (!DefaultPrinterSetup(owner_.get(), false)) GTEST_SKIP() << "no default printer here";
    }
    void TearDown() override {
        owner_.reset();
        CurrentImage = CurrentImageRecord();
        g_settings = savedSettings_;
    }
    HWND owner() const { return owner_.get(); }

    // The page-setup dialog on the settings, driven by drive; its result.
    bool RunPageSetup(const std::function<void(HWND)>& drive) {
        // The depth is read before, during and after the dialog: it must rise by one while the
        // dialog is open and return to its old value. The -1 below stays if the watcher does not
        // find the dialog.
        const int depthBefore = g_process.modalDepth;
        int depthInside = -1;
        OwnedWindowWatcher watcher(owner(), [&](HWND dialog) {
            depthInside = g_process.modalDepth;
            drive(dialog);
        });
        const bool ok = PageSetupCommand(owner());
        // The action writes to locals of this function and of the caller, so the thread has to be
        // finished before they are checked.
        watcher.Join();
        EXPECT_TRUE(watcher.found()) << "no page-setup dialog";
        EXPECT_EQ(depthBefore + 1, depthInside) << "the dialog counts as modal";
        EXPECT_EQ(depthBefore, g_process.modalDepth);
        return ok;
    }

    Settings savedSettings_;
    unique_hwnd owner_;
};

TEST_F(PrintTest, DefaultSetupCarriesTheOrientation) {
    for (bool landscape : {false, true}) {
        const PrinterSetup setup = DefaultPrinterSetup(owner(), landscape);
        ASSERT_TRUE(setup) << "landscape " << landscape;
        const auto* mode = static_cast<const DEVMODEW*>(GlobalLock(setup.devMode.get()));
        ASSERT_NE(nullptr, mode);
        // A DEVMODE member counts only when its bit is set in dmFields, so the orientation value
        // by itself would prove little.
        EXPECT_TRUE(mode->dmFields & DM_ORIENTATION) << "the orientation is marked as set";
        EXPECT_EQ(landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT, mode->dmOrientation);
        // Balances the GlobalLock above before the handle is passed on.
        GlobalUnlock(setup.devMode.get());
        EXPECT_EQ(landscape, DevModeIsLandscape(setup.devMode.get()));
    }
}

TEST_F(PrintTest, PageSetupShowsTheSettingsAndStoresWhatOkReturns) {
    // Four different values, so that two margins mixed up would be noticed. They are hundredths of
    // a millimetre: 1500 must appear as 15.
    g_settings.PrintMarginLeft = 1500;
    g_settings.PrintMarginTop = 1000;
    g_settings.PrintMarginRight = 2000;
    g_settings.PrintMarginBottom = 2500;
    g_settings.PrintFlags = 0x100;  // portrait; the other bits are not the dialog's
    // Hiding windows is slow on a display without a window manager: only this test shows the
    // owner, to see the dialog centred over it.
    ShowWindow(owner(), SW_SHOWNA);
    double left = 0, top = 0, right = 0, bottom = 0;
    bool portrait = false;
    POINT dialogCenter = {};
    const bool ok = RunPageSetup([&](HWND dialog) {
        // The fields are read before Type changes one of them, so these are the values the dialog
        // opened with.
        left = EditNumber(dialog, kMarginLeftEdit);
        top = EditNumber(dialog, kMarginTopEdit);
        right = EditNumber(dialog, kMarginRightEdit);
        bottom = EditNumber(dialog, kMarginBottomEdit);
        portrait = IsDlgButtonChecked(dialog, kPortraitRadio) == BST_CHECKED;
        dialogCenter = CenterOf(dialog);
        Type(dialog, kMarginLeftEdit, L"12");
        Click(dialog, IDOK);
    });
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(15, left) << "millimetres";
    EXPECT_DOUBLE_EQ(10, top);
    EXPECT_DOUBLE_EQ(20, right);
    EXPECT_DOUBLE_EQ(25, bottom);
    EXPECT_TRUE(portrait);
    const POINT ownerCenter = CenterOf(owner());
    EXPECT_NEAR(ownerCenter.x, dialogCenter.x, 2) << "centred over its owner";
    EXPECT_NEAR(ownerCenter.y, dialogCenter.y, 2);
    // The typed 12 millimetres come back as 1200; the three margins left alone must return
    // unchanged from the trip to millimetres and back.
    EXPECT_EQ(1200, g_settings.PrintMarginLeft);
    EXPECT_EQ(1000, g_settings.PrintMarginTop);
    EXPECT_EQ(2000, g_settings.PrintMarginRight);
    EXPECT_EQ(2500, g_settings.PrintMarginBottom);
    EXPECT_EQ(0x100u, g_settings.PrintFlags);

    // Landscape chosen sets the bit (the dialog turns the margins with the paper).
    EXPECT_TRUE(RunPageSetup([&](HWND dialog) {
        Click(dialog, kLandscapeRadio);
        Click(dialog, IDOK);
    }));
    // Bit 0 is the landscape bit. The 0x100 set at the start has to survive each change of it.
    EXPECT_EQ(0x101u, g_settings.PrintFlags);

    // Opened again, it starts in landscape; portrait chosen clears the bit.
    bool landscape = false;
    EXPECT_TRUE(RunPageSetup([&](HWND dialog) {
        landscape = IsDlgButtonChecked(dialog, kLandscapeRadio) == BST_CHECKED;
        Click(dialog, kPortraitRadio);
        Click(dialog, IDOK);
    }));
    EXPECT_TRUE(landscape);
    EXPECT_EQ(0x100u, g_settings.PrintFlags);
}

// Changes a margin and the orientation before cancelling, so the settings would differ if the
// dialog wrote to them along the way.
TEST_F(PrintTest, PageSetupCancelledChangesNothing) {
    g_settings.PrintMarginLeft = 700;
    g_settings.PrintFlags = 0;
    EXPECT_FALSE(RunPageSetup([](HWND dialog) {
        Type(dialog, kMarginLeftEdit, L"30");
        Click(dialog, kLandscapeRadio);
        Click(dialog, IDCANCEL);
    }));
    EXPECT_EQ(700, g_settings.PrintMarginLeft);
    EXPECT_EQ(0u, g_settings.PrintFlags);
}

TEST_F(PrintTest, PrintDialogStartsInTheOrientationOfTheSettings) {
    for (uint32_t flags : {0u, PrintFlagsBit::Landscape}) {
        g_settings.PrintFlags = flags;
        std::wstring copies;
        bool pagesEnabled = true, selectionEnabled = true;
        const int depthBefore = g_process.modalDepth;
        int depthInside = -1;
        OwnedWindowWatcher watcher(owner(), [&](HWND dialog) {
            depthInside = g_process.modalDepth;
            wchar_t text[16] = {};
            GetDlgItemTextW(dialog, kCopiesEdit, text, 16);
            copies = text;
            // Where the dialog has the classic range buttons, only "All" can be chosen.
            if (HWND pages = GetDlgItem(dialog, kPagesRadio)) pagesEnabled = IsWindowEnabled(pages);
            if (HWND selection = GetDlgItem(dialog, kSelectionRadio)) selectionEnabled = IsWindowEnabled(selection);
            Click(dialog, IDOK);
        });
        const unique_hdc printer = PrinterContext(owner(), true);
        // From here on the captured values are complete and can be compared.
        watcher.Join();
        ASSERT_TRUE(watcher.found()) << "no print dialog";
        ASSERT_TRUE(printer) << "Print gives a drawing context";
        EXPECT_EQ(depthBefore + 1, depthInside);
        EXPECT_EQ(depthBefore, g_process.modalDepth);
        EXPECT_TRUE(copies == L"1");
        EXPECT_FALSE(pagesEnabled);
        EXPECT_FALSE(selectionEnabled);
        // The size in device pixels shows whether the orientation reached the printer's context
        // and not merely the dialog: landscape has to be wider than high.
        const int width = GetDeviceCaps(printer.get(), HORZRES);
        const int height = GetDeviceCaps(printer.get(), VERTRES);
        if (flags & PrintFlagsBit::Landscape) {
            EXPECT_GT(width, height) << "landscape";
        } else {
            EXPECT_LT(width, height) << "portrait";
        }
    }
}

TEST_F(PrintTest, PrintDialogCancelledGivesNoContext) {
    OwnedWindowWatcher watcher(owner(), [](HWND dialog) { Click(dialog, IDCANCEL); });
    const unique_hdc printer = PrinterContext(owner(), true);
    watcher.Join();
    EXPECT_TRUE(watcher.found());
    EXPECT_FALSE(printer);
}

TEST_F(PrintTest, WithoutTheDialogNothingIsShown) {
    // No window is expected, so Join waits out the whole 1.5 seconds; the default of ten would
    // only make the test slower. Should a dialog appear after all, WM_CLOSE dismisses it so that
    // the call below can return.
    OwnedWindowWatcher watcher(owner(), [](HWND dialog) { PostMessageW(dialog, WM_CLOSE, 0, 0); }, 1500);
    const unique_hdc printer = PrinterContext(owner(), false);
    watcher.Join();
    EXPECT_FALSE(watcher.found()) << "a window appeared";
    ASSERT_TRUE(printer);
    // A context for a real device reports a width and a resolution; a non-null handle alone would
    // not show that.
    EXPECT_GT(GetDeviceCaps(printer.get(), HORZRES), 0);
    EXPECT_GT(GetDeviceCaps(printer.get(), LOGPIXELSX), 0);
}

TEST_F(PrintTest, PrintWithoutAnImageDoesNothing) {
    // One watcher covers both calls, with the dialog asked for and without it.
    OwnedWindowWatcher watcher(owner(), [](HWND dialog) { PostMessageW(dialog, WM_CLOSE, 0, 0); }, 1500);
    EXPECT_FALSE(PrintCommand(owner(), true));
    EXPECT_FALSE(PrintCommand(owner(), false));
    watcher.Join();
    EXPECT_FALSE(watcher.found()) << "a dialog opened without an image";
}

TEST_F(PrintTest, PrintWithoutTheDialogFinishesTheJob) {
    ASSERT_TRUE(test_support::EnsureGdiplus());
    CurrentImage.imageBitmap = test_support::MakeUniformBitmap(320, 240, RGB(0x33, 0x66, 0xCC));
    // True has to mean that the job went through on the default printer, so this test really
    // prints a page.
    EXPECT_TRUE(PrintCommand(owner(), false));
}

TEST_F(PrintTest, MarginsWithoutRoomPrintNothing) {
    ASSERT_TRUE(test_support::EnsureGdiplus());
    CurrentImage.imageBitmap = test_support::MakeUniformBitmap(320, 240, RGB(0x33, 0x66, 0xCC));
    // Together 300 millimetres, more than either side of an A4 sheet, so no width is left in
    // portrait or landscape. The image is valid, which leaves the margins as the reason for the
    // refusal.
    g_settings.PrintMarginLeft = 15000;
    g_settings.PrintMarginRight = 15000;
    EXPECT_FALSE(PrintCommand(owner(), false));
}

}  // namespace
