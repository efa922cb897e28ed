// The hotkey field: a single-line edit box turned into a key recorder (the recording rules
// are in controls/hotkey_field.h), and the text of a hotkey value from the string lookup.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// "Ctrl + Alt + Print Screen", "Win + A", "None" ... in the current language.
std::wstring HotkeyText(uint32_t value);

// Turns an existing edit box into a hotkey field showing "None". The edit keeps its own
// behaviour for everything the field does not handle.
bool AttachHotkeyControl(HWND edit);
// Sets the field's value and shows it.
void SetHotkeyValue(HWND field, uint32_t value);
// The field's value: modifiers * 256 + key.
uint32_t GetHotkeyValue(HWND field);
// The field that holds the keyboard hook now (null when none does).
HWND HotkeyHookOwner();
