/*
 * Draws one countdown number at a time into a 32-bit bitmap and hands it to a layered window.
 * CreateCountdownDisplay builds the single g_display with its font, class and window;
 * ShowCountdown then renders a number, restarts the hide timer and pushes the picture with
 * UpdateLayered. When no new number arrives in time, the window's timer reaches OnDisplayTimeOver,
 * which HideCountdown also calls directly. The window keeps a raw pointer to the CountdownDisplay,
 * so it has to be destroyed before that object.
 */
#include "capture/countdown_win.h"

#include <cstdio>
#include <memory>

#include "base/process.h"
#include "base/win32_handles.h"
#include "capture/countdown.h"
#include "imaging/drawing_library_win.h"

namespace {

using namespace Gdiplus::DllExports;

constexpr int kFontPoints = 128;
constexpr COLORREF kTopColor = RGB(0xFF, 0xB3, 0x80);
constexpr COLORREF kBottomColor = RGB(0xFF, 0x8C, 0x40);
constexpr Gdiplus::ARGB kOutlineColor = 0xCFFF7315;
constexpr Gdiplus::ARGB kShadowColor = 0x2F000000;
// The background the drawing starts from: alpha 1 marks what the text did not touch.
constexpr Gdiplus::ARGB kUntouchedBackground = 0x01000000;
// Only the high byte reaches the blend: 0xFF00 / 256 is 255, which leaves the picture's own alpha
// unscaled.
constexpr uint32_t kAlphaShown = 0xFF00;
// The outline is on, so the shadow moves 2 more pixels out.
constexpr float kTextOrigin = 2.0f;
// Added to kTextOrigin, so the shadow text starts at 4, 4.
constexpr float kShadowOffset = 2.0f;

enum class DisplayState { Hidden = 0, Shown = 2 };

struct CountdownDisplay {
    bool classRegistered = false;
    HWND window = nullptr;
    wchar_t text[128] = {};
    CountdownRect rect;
    unique_hbitmap bitmap;
    unique_hfont font;
    uint32_t alpha = 0;  // 16-bit fixed point, 0..0xFF00
    DisplayState state = DisplayState::Hidden;
};

std::unique_ptr<CountdownDisplay> g_display;

void UpdateLayered(CountdownDisplay& display) {
    WindowDc screen(nullptr);
    unique_hdc memory(CreateCompatibleDC(screen.get()));
    if (!screen || !memory) return;
    // Declared after the DC, so it is destroyed first, while the DC still exists.
    SelectGuard selected(memory.get(), display.bitmap.get());
    POINT position{display.rect.x, display.rect.y};
    SIZE size{display.rect.width, display.rect.height};
    POINT source{0, 0};
    // Both alphas apply: each pixel's own is scaled by the constant one, so a constant of 0 makes
    // the whole picture invisible.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(display.alpha / 256), AC_SRC_ALPHA};
    UpdateLayeredWindow(display.window, screen.get(), &position, &size, memory.get(), &source, 0, &blend, ULW_ALPHA);
}

RECT PrimaryWorkArea() {
    RECT area{};
    // If the query fails, the whole primary screen stands in, with the taskbar's area included.
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return area;
}

unique_gpstringformat TypographicFormat(bool measureTrailingSpaces) {
    Gdiplus::GpStringFormat* generic = nullptr;
    Gdiplus::GpStringFormat* format = nullptr;
    if (GdipStringFormatGetGenericTypographic(&generic) != Gdiplus::Ok) return unique_gpstringformat();
    // The generic format is shared inside the library, so a clone is changed and freed instead of
    // it.
    if (GdipCloneStringFormat(generic, &format) != Gdiplus::Ok) return unique_gpstringformat();
    unique_gpstringformat owner(format);
    if (measureTrailingSpaces) GdipSetStringFormatFlags(format, Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    return owner;
}

bool MeasureText(const CountdownDisplay& display, const wchar_t* text, INT length, float& width, float& height) {
    WindowDc screen(nullptr);
    if (!screen) return false;
    // GdipCreateFontFromDC builds its font from the one selected in the DC, so the selection has
    // to come first.
    SelectGuard font(screen.get(), display.font.get());
    Gdiplus::GpFont* gpFont = nullptr;
    if (GdipCreateFontFromDC(screen.get(), &gpFont) != Gdiplus::Ok) return false;
    unique_gpfont fontOwner(gpFont);
    Gdiplus::GpGraphics* graphics = nullptr;
    if (GdipCreateFromHDC(screen.get(), &graphics) != Gdiplus::Ok) return false;
    unique_gpgraphics graphicsOwner(graphics);
    unique_gpstringformat format = TypographicFormat(true);
    if (!format) return false;
    GdipSetTextRenderingHint(graphics, Gdiplus::TextRenderingHintAntiAliasGridFit);
    // A layout box of zero size sets no limit, so the text is measured without wrapping.
    const Gdiplus::RectF origin(0, 0, 0, 0);
    Gdiplus::RectF box;
    if (GdipMeasureString(graphics, text, length, gpFont, &origin, format.get(), &box, nullptr, nullptr) !=
        Gdiplus::Ok) {
        return false;
    }
    width = box.Width;
    height = box.Height;
    return true;
}

// Paints from back to front: background, shadow, outline, fill. The order matters because each
// layer partly covers the ones before it. A failure to make the shadow or outline brush only
// leaves that layer out.
void DrawDigits(CountdownDisplay& display, HDC dc, const wchar_t* text, INT length, float textHeight) {
    SelectGuard font(dc, display.font.get());
    Gdiplus::GpFont* gpFont = nullptr;
    if (GdipCreateFontFromDC(dc, &gpFont) != Gdiplus::Ok) return;
    unique_gpfont fontOwner(gpFont);
    Gdiplus::GpGraphics* graphics = nullptr;
    if (GdipCreateFromHDC(dc, &graphics) != Gdiplus::Ok) return;
    unique_gpgraphics graphicsOwner(graphics);
    unique_gpstringformat format = TypographicFormat(false);
    if (!format) return;
    // Clearing replaces pixels instead of blending, so each one starts with the alpha-1 mark that
    // FixCountdownAlpha looks for later.
    GdipGraphicsClear(graphics, kUntouchedBackground);
    GdipSetTextRenderingHint(graphics, Gdiplus::TextRenderingHintAntiAliasGridFit);

    const auto drawAt = [&](float x, float y, Gdiplus::GpBrush* brush) {
        const Gdiplus::RectF place(x, y, 0, 0);
        GdipDrawString(graphics, text, length, gpFont, &place, format.get(), brush);
    };
    Gdiplus::GpSolidFill* shadow = nullptr;
    if (GdipCreateSolidFill(kShadowColor, &shadow) == Gdiplus::Ok) {
        unique_gpbrush owner(shadow);
        drawAt(kTextOrigin + kShadowOffset, kTextOrigin + kShadowOffset, shadow);
    }
    Gdiplus::GpSolidFill* outline = nullptr;
    if (GdipCreateSolidFill(kOutlineColor, &outline) == Gdiplus::Ok) {
        unique_gpbrush owner(outline);
        // The outline is the same text drawn eight times, one pixel off in each direction, at
        // positions from 1, 1 to 3, 3. The centre is skipped because the fill is drawn there.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx != 0 || dy != 0) drawAt(kTextOrigin + static_cast<float>(dx), kTextOrigin + static_cast<float>(dy), outline);
            }
        }
    }
    if (kTopColor == kBottomColor) {
        Gdiplus::GpSolidFill* fill = nullptr;
        if (GdipCreateSolidFill(OpaqueArgb(kTopColor), &fill) != Gdiplus::Ok) return;
        unique_gpbrush owner(fill);
        drawAt(kTextOrigin, kTextOrigin, fill);
        return;
    }
    // Both points share x, so the colour changes only from top to bottom: a text height of 150
    // runs the gradient from y 2 to y 152.
    const Gdiplus::PointF top(0, kTextOrigin);
    const Gdiplus::PointF bottom(0, kTextOrigin + textHeight);
    Gdiplus::GpLineGradient* gradient = nullptr;
    if (GdipCreateLineBrush(&top, &bottom, OpaqueArgb(kTopColor), OpaqueArgb(kBottomColor), Gdiplus::WrapModeTile,
                            &gradient) != Gdiplus::Ok) {
        return;
    }
    drawAt(kTextOrigin, kTextOrigin, gradient);
    GdipDeleteBrush(gradient);
}

// Measures the number, places the window and draws the picture into a new section.
void Render(CountdownDisplay& display) {
    const INT length = static_cast<INT>(wcslen(display.text));
    float width = 0;
    float height = 0;
    // A failed measurement leaves the previous bitmap and rectangle in place.
    if (!MeasureText(display, display.text, length, width, height)) return;
    const RECT area = PrimaryWorkArea();
    display.rect = PlaceCountdown(width, height, WorkArea{area.left, area.top, area.right, area.bottom});

    display.bitmap.reset();
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = display.rect.width;
    // A positive height stores the rows bottom-up. FixCountdownAlpha treats every pixel alike, so
    // the row order does not matter to it.
    info.bmiHeader.biHeight = display.rect.height;
    info.bmiHeader.biPlanes = 1;
    // Four bytes per pixel mean rows without padding, so the section can be walked as width *
    // height consecutive pixels.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    WindowDc screen(nullptr);
    display.bitmap.reset(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!display.bitmap || !bits) return;
    unique_hdc memory(CreateCompatibleDC(screen.get()));
    if (!memory) return;
    {
        SelectGuard selected(memory.get(), display.bitmap.get());
        DrawDigits(display, memory.get(), display.text, length, height);
    }
    // GDI may still hold batched drawing, which has to reach the section's memory before the
    // pixels are changed directly.
    GdiFlush();
    // Runs once per picture, after all drawing: a second pass would find the background at alpha 0
    // and make it opaque.
    FixCountdownAlpha(static_cast<uint8_t*>(bits),
                      static_cast<size_t>(display.rect.width) * static_cast<size_t>(display.rect.height));
}

void OnDisplayTimeOver(CountdownDisplay& display) {
    // A timer set with SetTimer repeats, so it would fire again every two seconds if it were not
    // stopped.
    KillTimer(display.window, kCountdownDisplayTimer);
    // The state becomes Hidden below, which is what makes the next ShowCountdown raise alpha to
    // full again.
    display.alpha = 0;
    UpdateLayered(display);
    // An empty layered picture, so that nothing of the last number is shown again later.
    UpdateLayeredWindow(display.window, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0);
    ShowWindow(display.window, SW_HIDE);
    display.state = DisplayState::Hidden;
}

LRESULT CALLBACK CountdownWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            // The pointer is the last argument of CreateWindowExW. Messages that arrive before
            // WM_CREATE go to the default handler and do not need it.
            auto* display = static_cast<CountdownDisplay*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(display));
            return 0;
        }
        case WM_DESTROY: KillTimer(window, kCountdownDisplayTimer); return 0;
        case WM_TIMER: {
            auto* display = reinterpret_cast<CountdownDisplay*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            if (display && wParam == kCountdownDisplayTimer) OnDisplayTimeOver(*display);
            return 0;
        }
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

bool CreateCountdownDisplay() {
    // The class name has to be free again, since registering it twice in one module fails.
    DestroyCountdownDisplay();
    auto display = std::make_unique<CountdownDisplay>();
    LOGFONTW logFont = {};
    {
        WindowDc screen(nullptr);
        // Converts points to pixels: at 96 dpi, 128 * 96 / 72 is 170.67, rounded to 171. The minus
        // sign asks for that character height without the internal leading.
        logFont.lfHeight = -MulDiv(kFontPoints, screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96, 72);
    }
    logFont.lfWeight = FW_BOLD;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = ANTIALIASED_QUALITY;
    wcscpy_s(logFont.lfFaceName, L"Arial");
    display->font.reset(CreateFontIndirectW(&logFont));
    if (!display->font) return false;

    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = CountdownWindowProc;
    windowClass.hInstance = ProgramModule();
    windowClass.lpszClassName = kCountdownWindowClass;
    if (!RegisterClassExW(&windowClass)) return false;
    display->classRegistered = true;
    // Stored before the window is made, so that DestroyCountdownDisplay can undo the class
    // registration if that fails. The earlier returns have no class to undo, and the local display
    // frees its own font.
    g_display = std::move(display);
    // The window starts with no size; UpdateLayered gives it position, size and picture in one
    // call. WS_EX_TOOLWINDOW keeps it off the taskbar, and WS_EX_TRANSPARENT together with
    // WS_EX_LAYERED lets clicks through.
    g_display->window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST,
                                        kCountdownWindowClass, L"OSD", WS_POPUP, 0, 0, 0, 0, GetDesktopWindow(),
                                        nullptr, ProgramModule(), g_display.get());
    if (!g_display->window) {
        DestroyCountdownDisplay();
        return false;
    }
    return true;
}

void DestroyCountdownDisplay() {
    if (!g_display) return;
    // The window goes first: a class cannot be unregistered while a window of it exists, and the
    // window procedure still reads the object that g_display owns.
    if (g_display->window) DestroyWindow(g_display->window);
    g_display->bitmap.reset();
    g_display->font.reset();
    if (g_display->classRegistered) UnregisterClassW(kCountdownWindowClass, ProgramModule());
    g_display.reset();
}

void ShowCountdown(int seconds) {
    if (!g_display || !g_display->window) return;
    CountdownDisplay& display = *g_display;
    swprintf(display.text, std::size(display.text), L"%d", seconds);
    KillTimer(display.window, kCountdownDisplayTimer);
    if (display.state == DisplayState::Hidden) display.alpha = kAlphaShown;
    // Showing the window before rendering brings back no old number, because OnDisplayTimeOver
    // pushed alpha 0 before hiding it. SW_SHOWNA leaves the active window as it is.
    ShowWindow(display.window, SW_SHOWNA);
    Render(display);
    display.state = DisplayState::Shown;
    SetTimer(display.window, kCountdownDisplayTimer, kCountdownDisplayTimeMs, nullptr);
    UpdateLayered(display);
}

void HideCountdown() {
    // A display already hidden by its timer is left alone, so repeated calls do nothing.
    if (!g_display || g_display->state != DisplayState::Shown) return;
    KillTimer(g_display->window, kCountdownDisplayTimer);
    OnDisplayTimeOver(*g_display);
}

HWND CountdownWindow() { return g_display ? g_display->window : nullptr; }

bool IsCountdownShown() { return g_display && g_display->state == DisplayState::Shown; }
