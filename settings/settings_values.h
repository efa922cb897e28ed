// Conversions between setting values and their text in Vistrel.ini. Every value kind is read
// leniently (garbage gives what the scan yields, never a failure) and written in one form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/settings.h"

// Signed decimal: leading blanks, optional sign, digits up to the first other character;
// no digits gives 0, values beyond 32 bits give the nearest limit.
int32_t ParseIntValue(std::wstring_view text);
// Unsigned hexadecimal: leading blanks, optional "0x"/"0X", hex digits; no digits gives 0,
// values beyond 32 bits give 0xFFFFFFFF.
uint32_t ParseHexValue(std::wstring_view text);
// "rgb(r,g,b)", "argb(a,r,g,b)" or a hexadecimal COLORREF; alpha is dropped.
ColorRef ParseColorValue(std::wstring_view text);

std::wstring FormatIntValue(int32_t value);    // "%d"
std::wstring FormatHexValue(uint32_t value);   // "0x%08X"
std::wstring FormatColorValue(ColorRef color); // "rgb(%d,%d,%d)"
// The form in which a default is handed to the profile reader ("%i" / "0x%X").
std::wstring FormatIntDefault(int32_t value);
std::wstring FormatHexDefault(uint32_t value);

// The program-folder token that makes stored paths survive moving the program.
inline constexpr std::wstring_view kProgramFolderToken = L"%VISTREL%";

// A stored path whose start is the token (any case) with the token replaced by the program
// folder; programFolder is given without its trailing backslash.
std::wstring ReplaceProgramToken(std::wstring_view text, std::wstring_view programFolder);
// The inverse on writing: a path inside the program folder starts with the token.
std::wstring CollapseProgramFolder(std::wstring_view path, std::wstring_view programFolder);

// The profile functions strip blanks around a value and one pair of enclosing quotes, so a
// value that starts or ends with a blank or a quote is written inside double quotes; the
// reader's stripping then gives the value back exactly.
std::wstring EncodeProfileText(std::wstring_view value);

// "No position": outside every screen, so the region capture starts at the screen centre.
constexpr int32_t kNoFixedPosition = -2000000000;

// The region capture adds and subtracts these values from screen coordinates, so values that
// come from outside (command line, another instance, the settings file) are kept in a range
// where that arithmetic cannot overflow. The "no position" marker survives unchanged.
int32_t ClampRegionSize(int64_t value);
int32_t ClampRegionPosition(int64_t value);
