/*
 * Turns setting values into ini text and back, and keeps region values in a range that is fit for
 * arithmetic. The parsers share small scanners that stop at the first character they cannot use
 * and saturate instead of wrapping, so each text yields some value. The formatters write one fixed
 * form per kind that the matching parser reads back. Nothing here keeps state, so the functions
 * can be called in any order.
 */
#include "settings/settings_values.h"

#include <cwchar>
#include <cwctype>

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f'; }

size_t SkipBlanks(std::wstring_view text, size_t i) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i;
}

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Compares one character with one character, so a match always covers exactly prefix.size()
// characters of text; callers cut the prefix off by that length.
bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(text[i])) != std::towlower(static_cast<wint_t>(prefix[i]))) return false;
    }
    return true;
}

// Reads a signed decimal number at text[i...], moving i past it. Saturates instead of
// overflowing so that hostile values cannot wrap.
int64_t ScanDecimal(std::wstring_view text, size_t& i) {
    i = SkipBlanks(text, i);
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    int64_t magnitude = 0;
    // Digits are added only while the magnitude is below 2^40, so it ends below about 1.1e13, far
    // from the 64-bit limit. That is still well beyond 32 bits, so Saturate32 sees the overflow.
    // Further digits are skipped, which leaves i behind the whole number.
    constexpr int64_t kCap = int64_t{1} << 40;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
        if (magnitude < kCap) magnitude = magnitude * 10 + (text[i] - L'0');
        ++i;
    }
    return negative ? -magnitude : magnitude;
}

int32_t Saturate32(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

std::wstring Printf(const wchar_t* format, unsigned long long a, unsigned long long b = 0, unsigned long long c = 0) {
    wchar_t buffer[64];
    // A failed conversion returns a negative length and gives an empty string. The formats need
    // the ll size because all arguments are passed as unsigned long long.
    const int length = std::swprintf(buffer, 64, format, a, b, c);
    return std::wstring(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

}  // namespace

int32_t ParseIntValue(std::wstring_view text) {
    size_t i = 0;
    return Saturate32(ScanDecimal(text, i));
}

uint32_t ParseHexValue(std::wstring_view text) {
    size_t i = SkipBlanks(text, 0);
    // The prefix is skipped only when a hex digit follows it; a bare "0x" is read as the digit 0
    // and ends at the x.
    if (i + 1 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X') &&
        i + 2 < text.size() && HexDigit(text[i + 2]) >= 0) {
        i += 2;
    }
    uint64_t value = 0;
    while (i < text.size() && HexDigit(text[i]) >= 0) {
        value = value * 16 + static_cast<uint64_t>(HexDigit(text[i]));
        // Pinning the value just above the limit keeps the next multiplication by 16 small,
        // however many digits follow: "1FFFFFFFF" ends as 0xFFFFFFFF.
        if (value > 0xFFFFFFFFull) value = 0x100000000ull;  // stays beyond 32 bits
        ++i;
    }
    return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

// Red ends in the low byte: "rgb(255,128,0)" gives 0x0080FF, and "argb(255,16,32,48)" skips the
// 255 and gives 0x302010. Components missing from the text stay 0.
ColorRef ParseColorValue(std::wstring_view text) {
    int components = 0;
    size_t i = 0;
    if (StartsWithIgnoringCase(text, L"argb(")) {
        components = 4;
        i = 5;
    } else if (StartsWithIgnoringCase(text, L"rgb(")) {
        components = 3;
        i = 4;
    } else {
        return ParseHexValue(text) & 0x00FFFFFF;
    }
    uint32_t values[4] = {0, 0, 0, 0};
    for (int n = 0; n < components && i <= text.size(); ++n) {
        // Only the low byte is kept, so a component out of range wraps: 256 becomes 0 and -1
        // becomes 255.
        values[n] = static_cast<uint32_t>(ScanDecimal(text, i)) & 0xFF;
        while (i < text.size() && text[i] != L',') ++i;  // anything up to the next comma
        if (i >= text.size()) break;
        ++i;
    }
    const uint32_t* rgb = components == 4 ? values + 1 : values;
    return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
}

std::wstring FormatIntValue(int32_t value) {
    wchar_t buffer[16];
    const int length = std::swprintf(buffer, 16, L"%d", value);
    return std::wstring(buffer, static_cast<size_t>(length));
}

std::wstring FormatIntDefault(int32_t value) { return FormatIntValue(value); }

// Padded to eight digits, unlike the default form: 255 is written as 0x000000FF here and as 0xFF
// there.
std::wstring FormatHexValue(uint32_t value) { return Printf(L"0x%08llX", value); }

std::wstring FormatHexDefault(uint32_t value) { return Printf(L"0x%llX", value); }

std::wstring FormatColorValue(ColorRef color) {
    return Printf(L"rgb(%llu,%llu,%llu)", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// With the folder "C:\Tools", "%vistrel%\shots" becomes "C:\Tools\shots"; the backslash comes from
// the stored text.
std::wstring ReplaceProgramToken(std::wstring_view text, std::wstring_view programFolder) {
    if (!StartsWithIgnoringCase(text, kProgramFolderToken)) return std::wstring(text);
    std::wstring result(programFolder);
    result.append(text.substr(kProgramFolderToken.size()));
    return result;
}

std::wstring CollapseProgramFolder(std::wstring_view path, std::wstring_view programFolder) {
    // An empty folder would count as the start of every path, so it is ruled out first.
    if (path.empty() || programFolder.empty() || !StartsWithIgnoringCase(path, programFolder)) {
        return std::wstring(path);
    }
    std::wstring result(kProgramFolderToken);
    result.append(path.substr(programFolder.size()));
    return result;
}

std::wstring EncodeProfileText(std::wstring_view value) {
    if (value.empty()) return std::wstring();
    // Only the two ends matter, as quotes and blanks inside a value are not stripped. A value that
    // is itself quoted gets a second pair, and the reader takes off just that one.
    const auto needsGuard = [](wchar_t c) { return IsBlank(c) || c == L'"' || c == L'\''; };
    if (!needsGuard(value.front()) && !needsGuard(value.back())) return std::wstring(value);
    std::wstring result;
    result.reserve(value.size() + 2);
    result.push_back(L'"');
    result.append(value);
    result.push_back(L'"');
    return result;
}

int32_t ClampRegionSize(int64_t value) {
    // Far beyond any screen GDI can address, yet small enough for pointer - size + 1.
    constexpr int64_t kMaxRegionSize = 65535;
    if (value < 0) return 0;
    return static_cast<int32_t>(value > kMaxRegionSize ? kMaxRegionSize : value);
}

int32_t ClampRegionPosition(int64_t value) {
    // The lower limit equals kNoFixedPosition, so the marker passes unchanged and anything below
    // it becomes the marker. Up to the 32-bit limit there is room for about 147 million more, far
    // above the largest region size.
    constexpr int64_t kLimit = 2000000000;
    if (value < -kLimit) return static_cast<int32_t>(-kLimit);
    if (value > kLimit) return static_cast<int32_t>(kLimit);
    return static_cast<int32_t>(value);
}
