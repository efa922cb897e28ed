/*
 * Puts up the program's error messages. The two variants only build their text from looked-up
 * strings and pass it to ShowErrorBox, which alone sets caption and style.
 */
#include "settings/message_boxes_win.h"

#include "base/system_helpers_win.h"
#include "resources/string_ids.h"
#include "settings/language.h"

void ShowErrorBox(HWND owner, const std::wstring& text) {
    ShowMessageBox(owner, text, GetText(StringId::ErrorCaption), MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

void ShowErrorBoxById(HWND owner, unsigned stringId) { ShowErrorBox(owner, GetText(stringId)); }

void ShowInvalidFolderBox(HWND owner, const std::wstring& folder) {
    ShowErrorBox(owner, GetText(StringId::ErrorInvalidDirectory) + L"\r\n\r\n" + folder);
}
