// The number a page's number edit holds, for when its up-down finds no valid position there
// (a number typed beyond the range, or no number at all).
#pragma once

#include <cstdint>

// An optional sign followed by decimal digits, blanks around them allowed; large magnitudes
// are capped at one million, which lies beyond every range of the pages. False for anything
// else (the empty text included).
bool NumberFromText(const wchar_t* text, int32_t& value);
