/*
 * Reads an edit's whole text as one signed number, leaving value untouched when it returns false.
 */
#include "settings_ui/number_text.h"

#include <algorithm>

namespace {

constexpr int64_t kMagnitudeCap = 1000000;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

bool NumberFromText(const wchar_t* text, int32_t& value) {
    if (!text) return false;
    const wchar_t* p = text;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == L'-' || *p == L'+') negative = *p++ == L'-';
    if (*p < L'0' || *p > L'9') return false;
    int64_t magnitude = 0;
    // Capping after each digit prevents overflow however long the text is: "12345678" stays at
    // 1000000 from its seventh digit.
    for (; *p >= L'0' && *p <= L'9'; ++p) magnitude = std::min<int64_t>(magnitude * 10 + (*p - L'0'), kMagnitudeCap);
    while (IsBlank(*p)) ++p;
    if (*p) return false;
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}
