// A modeless dialog made from a template in memory, in the dialog font the program's own
// templates use, to host custom controls in a test or in the gallery; and child controls
// created in it with that font.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace test_support {

// A template without controls: the dialog frame, a caption and "MS Shell Dlg" 8 points.
inline std::vector<uint16_t> EmptyDialogTemplate(int16_t widthUnits, int16_t heightUnits, const wchar_t* caption,
                                                 DWORD style) {
    std::vector<uint16_t> words(sizeof(DLGTEMPLATE) / sizeof(uint16_t));
    DLGTEMPLATE header = {};
    header.style = style | DS_SETFONT;
    header.cdit = 0;
    header.cx = widthUnits;
    header.cy = heightUnits;
    std::memcpy(words.data(), &header, sizeof(header));
    words.push_back(0);  // no menu
    words.push_back(0);  // the standard dialog class
    for (const wchar_t* c = caption; *c; ++c) words.push_back(static_cast<uint16_t>(*c));
    words.push_back(0);
    words.push_back(8);  // points
    for (const wchar_t* c = L"MS Shell Dlg"; *c; ++c) words.push_back(static_cast<uint16_t>(*c));
    words.push_back(0);
    return words;
}

inline HWND CreateHostDialog(int16_t widthUnits, int16_t heightUnits, const wchar_t* caption, DLGPROC procedure,
                             LPARAM parameter, DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU) {
    const std::vector<uint16_t> words = EmptyDialogTemplate(widthUnits, heightUnits, caption, style);
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()),
                                      nullptr, procedure, parameter);
}

// A child control of the dialog at pixel coordinates, in the dialog's font.
inline HWND AddControl(HWND dialog, const wchar_t* className, const wchar_t* text, DWORD style, int id, RECT rect) {
    HWND control = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (control) SendMessageW(control, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
    return control;
}

}  // namespace test_support
