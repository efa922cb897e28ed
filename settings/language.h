// The string lookup every window uses, and loading or changing the language file.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// Copies the text of id into buffer (capacity in characters, terminator included): the
// language file's text when it fits, else the built-in one. Returns the length.
size_t GetText(unsigned id, wchar_t* buffer, size_t capacity);
// The same through a 256-character buffer, the size every window uses.
std::wstring GetText(unsigned id);
// For texts used as format strings: a translation whose conversion specifiers differ from
// the built-in text's is not used.
std::wstring GetFormatText(unsigned id);

// Loads "lang\" + name + ".lng" of the program folder; true also for the empty name and for
// a file turned down for its version (after asking the user in a box over owner); false when
// the file cannot be read or does not parse.
bool LoadLanguage(const std::wstring& name, HWND owner);
