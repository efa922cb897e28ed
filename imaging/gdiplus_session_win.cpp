/*
 * Keeps the GDI+ token in token_, where 0 marks a failed start and makes the destructor skip the
 * shutdown.
 */
#include "imaging/gdiplus_session_win.h"

#include <gdiplus.h>

GdiplusSession::GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;  // version 1, background thread not suppressed
    if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
}

GdiplusSession::~GdiplusSession() {
    if (token_) Gdiplus::GdiplusShutdown(token_);
}
