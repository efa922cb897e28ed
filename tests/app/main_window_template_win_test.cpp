// Dialog 100 as the dialog manager builds it: every control the layout moves exists with the
// class and style it needs, its size is what the portable conversion of the template says for
// the dialog's real base units, and the layout's rectangles are accepted as they are.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/main_window_layout.h"
#include "base/win32_handles.h"
#include "resources/main_window_ids.h"

namespace {

// Returning FALSE for everything but WM_INITDIALOG leaves the messages to the dialog manager, so
// the tests see the template without any change made by application code.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

unique_hwnd CreateMainTemplate() {
    // The template is looked up in the running executable, so the test program itself has to
    // contain dialog 100. The returned handle owns the dialog and destroys it at the end of the
    // test.
    return unique_hwnd(
        CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_MAIN), nullptr, QuietDialogProc, 0));
}

DialogBaseUnits BaseUnitsOf(HWND dialog) {
    // One base unit is 4 horizontal or 8 vertical dialog units, so mapping a 4 x 8 rectangle gives
    // the base units in pixels with no division or rounding left to do.
    RECT rect{0, 0, 4, 8};
    MapDialogRect(dialog, &rect);
    return {rect.right, rect.bottom};
}

LayoutRect ChildRect(HWND dialog, int id) {
    const HWND child = GetDlgItem(dialog, id);
    RECT rect{};
    GetWindowRect(child, &rect);
    // Screen coordinates become client coordinates of the dialog, the system the layout uses. The
    // count of 2 makes the call treat the RECT as its two corner points.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, 64);
    return name;
}

TEST(MainTemplate, ControlsHaveTheSizesTheLayoutKeeps) {
    const unique_hwnd dialog = CreateMainTemplate();
    ASSERT_TRUE(dialog) << "dialog 100 not created, error " << GetLastError();
    const DialogBaseUnits base = BaseUnitsOf(dialog.get());
    // A base unit of 0 would turn the expected sizes into 0 as well, and the comparisons below
    // would say nothing.
    ASSERT_GT(base.width, 0);
    ASSERT_GT(base.height, 0);
    const MainTemplateMetrics m = MainTemplateInPixels(base);

    // -1: the layout sets that extent, the template's value does not matter.
    const struct {
        int id;
        const char* className;
        int32_t width, height;
    } controls[] = {
        {IDC_NEW_SNAPSHOT, "Button", -1, m.newSnapshotHeight},
        {IDC_MODE_BUTTON, "Button", -1, m.modeButtonHeight},
        {IDC_EFFECT_SHADOW, "Button", -1, m.effectBoxHeight},
        {IDC_EFFECT_REFLECTION, "Button", -1, m.effectBoxHeight},
        {IDC_EFFECT_CONTOUR, "Button", -1, m.effectBoxHeight},
        {IDC_EFFECT_ROTATE, "Button", -1, m.effectBoxHeight},
        {IDC_EFFECT_WATERMARK, "Button", -1, m.effectBoxHeight},
        {IDC_EFFECT_RESIZE, "Button", -1, m.effectBoxHeight},
        {IDC_PREVIEW, "Static", -1, -1},
        {IDC_SPLITTER, "Static", m.splitterWidth, -1},
        {IDC_PREVIEW_ARROW, "Static", m.previewArrow.width, m.previewArrow.height},
        {IDC_SAVE, "Button", m.save.width, m.save.height},
        {IDC_STATUS, "Static", -1, m.statusHeight},
        {IDC_CLOSE, "Button", m.close.width, m.close.height},
        {IDC_SIZE_GRIP, "Static", m.sizeGrip.width, m.sizeGrip.height},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE("control " + std::to_string(c.id));
        const HWND child = GetDlgItem(dialog.get(), c.id);
        // Stops at a missing control, since the class and rectangle read from a null handle would
        // only add misleading failures.
        ASSERT_TRUE(child);
        EXPECT_EQ(c.className, ClassOf(child));
        const LayoutRect rect = ChildRect(dialog.get(), c.id);
        if (c.width >= 0) {
            EXPECT_EQ(c.width, rect.width);
        }
        if (c.height >= 0) {
            EXPECT_EQ(c.height, rect.height);
        }
    }
    // The preview's size belongs to the layout, but its top left corner is taken from the
    // template, so the position is compared here instead of the size.
    EXPECT_EQ(m.previewLeft, ChildRect(dialog.get(), IDC_PREVIEW).x);
    EXPECT_EQ(m.previewTop, ChildRect(dialog.get(), IDC_PREVIEW).y);

    RECT client{};
    GetClientRect(dialog.get(), &client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    EXPECT_EQ(MainTemplateClientSize(base), (LayoutSize{client.right, client.bottom}));
}

TEST(MainTemplate, StylesTheWindowRelyOn) {
    const unique_hwnd dialog = CreateMainTemplate();
    ASSERT_TRUE(dialog);
    const auto style = [&](int id) { return static_cast<DWORD>(GetWindowLongPtrW(GetDlgItem(dialog.get(), id), GWL_STYLE)); };
    // Button types are numbers in the low bits, not separate flags: BS_DEFPUSHBUTTON is 1 and
    // BS_AUTOCHECKBOX is 3. The type has to be masked out and compared whole, as a test of single
    // bits would confuse the two.
    EXPECT_EQ(static_cast<DWORD>(BS_DEFPUSHBUTTON), style(IDC_NEW_SNAPSHOT) & BS_TYPEMASK);
    // Relies on the six effect ids following one another without a gap, from Shadow to Resize.
    for (int id = IDC_EFFECT_SHADOW; id <= IDC_EFFECT_RESIZE; ++id) {
        EXPECT_EQ(static_cast<DWORD>(BS_AUTOCHECKBOX), style(id) & BS_TYPEMASK) << id;
    }
    EXPECT_EQ(static_cast<DWORD>(SS_OWNERDRAW), style(IDC_PREVIEW) & SS_TYPEMASK);
    EXPECT_EQ(static_cast<DWORD>(SS_OWNERDRAW), style(IDC_PREVIEW_ARROW) & SS_TYPEMASK);
    EXPECT_EQ(static_cast<DWORD>(SS_OWNERDRAW), style(IDC_SIZE_GRIP) & SS_TYPEMASK);
    // A static control without SS_NOTIFY is transparent to the mouse, and clicks on it would go to
    // the dialog instead of the control.
    for (int id : {IDC_PREVIEW, IDC_SPLITTER, IDC_PREVIEW_ARROW}) EXPECT_TRUE(style(id) & SS_NOTIFY) << id;
    // Mouse input over a disabled child goes to its parent, so the grip does not take it away from
    // the dialog.
    EXPECT_TRUE(style(IDC_SIZE_GRIP) & WS_DISABLED);
    // With SS_NOPREFIX an ampersand in a file name is drawn as it is instead of underlining the
    // next character.
    EXPECT_TRUE(style(IDC_STATUS) & SS_NOPREFIX);
    EXPECT_TRUE(style(IDC_STATUS) & SS_ENDELLIPSIS);

    const LONG_PTR windowStyle = GetWindowLongPtrW(dialog.get(), GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(dialog.get(), GWL_EXSTYLE);
    EXPECT_TRUE(windowStyle & WS_THICKFRAME);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    // WS_EX_CONTROLPARENT lets Tab navigation go into the child windows of the dialog.
    EXPECT_TRUE(exStyle & WS_EX_CONTROLPARENT);
    wchar_t caption[64] = {};
    GetWindowTextW(dialog.get(), caption, 64);
    EXPECT_STREQ(L"Vistrel Screenshot Studio v3.5", caption);
}

TEST(MainTemplate, LayoutMovesEveryControlWhereItSays) {
    const unique_hwnd dialog = CreateMainTemplate();
    ASSERT_TRUE(dialog);
    MainLayoutInput input;
    input.base = BaseUnitsOf(dialog.get());
    input.metrics = MainTemplateInPixels(input.base);
    // Plain numbers for the layout: the test neither resizes the dialog to 600 x 420 nor creates a
    // rebar of 27 pixels.
    input.client = {600, 420};
    input.paneWidth = 150;
    input.hasRebar = true;
    input.rebarHeight = 27;
    const auto placements = MainLayoutPlacements(LayoutMainWindow(input));
    HDWP batch = BeginDeferWindowPos(static_cast<int>(placements.size()));
    for (const ControlPlacement& p : placements) {
        // The batch handle may change with each call, so the returned one must be used from then
        // on. After a null result the batch is lost and must not be passed to EndDeferWindowPos,
        // hence the ASSERT in the loop. SWP_NOZORDER makes the null insert-after handle
        // irrelevant.
        batch = DeferWindowPos(batch, GetDlgItem(dialog.get(), p.controlId), nullptr, p.rect.x, p.rect.y, p.rect.width,
                               p.rect.height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        ASSERT_TRUE(batch) << "control " << p.controlId;
    }
    ASSERT_TRUE(EndDeferWindowPos(batch));
    // A second pass is needed because the windows move only when EndDeferWindowPos runs.
    for (const ControlPlacement& p : placements) {
        const LayoutRect actual = ChildRect(dialog.get(), p.controlId);
        EXPECT_EQ(p.rect, actual) << "control " << p.controlId << ": expected (" << p.rect.x << ", " << p.rect.y
                                  << ", " << p.rect.width << " x " << p.rect.height << "), got (" << actual.x << ", "
                                  << actual.y << ", " << actual.width << " x " << actual.height << ")";
    }
}

}  // namespace
