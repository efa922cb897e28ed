/*
 * Turns the first bytes of a download into a verdict, a packed version and finally box text,
 * without touching files, windows or shared state. EvaluateVersionReply rejects what is no version
 * file, then parses, compares and packs; UpdateResultWord maps the outcome to the message code. On
 * the receiving side FillVersionTemplate unpacks the number again. The comparison uses the full
 * numbers, because packing keeps just 8 bits of each.
 */
#include "update/version_file.h"

#include <cstdint>
#include <limits>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view UpToZero(std::string_view text) {
    const size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

// Digits from position at on, saturating at the 32-bit limits; at moves past them.
int32_t ReadDigits(std::string_view text, size_t& at, bool negative) {
    int64_t value = 0;
    // The negative limit is one larger: 2147483648 against 2147483647.
    const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                   : std::numeric_limits<int32_t>::max();
    while (at < text.size() && IsDigit(text[at])) {
        value = value * 10 + (text[at] - '0');
        // Clamping after each digit keeps the next multiplication far inside 64 bits, however many
        // digits follow. "99999999999" ends as 2147483647.
        if (value > limit) value = limit;
        ++at;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// The usual decimal conversion at the start: blanks, a sign, digits. Without digits nothing
// is consumed, so the next number is searched from the very start.
int32_t ReadFirstNumber(std::string_view text, size_t& at) {
    size_t p = 0;
    while (p < text.size() && IsBlank(text[p])) ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    if (p >= text.size() || !IsDigit(text[p])) {
        // Undoes the skipped blanks and sign too. For "v3.5" major is 0, and the next search then
        // finds 3 as minor.
        at = 0;
        return 0;
    }
    at = p;
    return ReadDigits(text, at, negative);
}

int32_t ReadNextNumber(std::string_view text, size_t& at) {
    while (at < text.size() && !IsDigit(text[at])) ++at;
    // at stays at the end, so later calls return 0 as well: "3.6" reads as 3, 6, 0, 0.
    if (at >= text.size()) return 0;
    // Signs count as separators here, so "3-5" gives a minor of 5, not -5.
    return ReadDigits(text, at, false);
}

}  // namespace

VersionNumbers ParseVersionText(std::string_view text) {
    text = UpToZero(text);
    VersionNumbers version;
    size_t at = 0;
    // The four calls share at and must run in this order, each going on where the last one
    // stopped.
    version.major = ReadFirstNumber(text, at);
    version.minor = ReadNextNumber(text, at);
    version.build = ReadNextNumber(text, at);
    version.revision = ReadNextNumber(text, at);
    return version;
}

uint32_t PackVersion(const VersionNumbers& version) {
    const auto low8 = [](int32_t n) { return static_cast<uint32_t>(n) & 0xFFu; };
    return (low8(version.major) << 24) | (low8(version.minor) << 16) | (low8(version.build) << 8) |
           low8(version.revision);
}

VersionNumbers UnpackVersion(uint32_t packed) {
    return {static_cast<int32_t>(packed >> 24), static_cast<int32_t>((packed >> 16) & 0xFF),
            static_cast<int32_t>((packed >> 8) & 0xFF), static_cast<int32_t>(packed & 0xFF)};
}

bool IsNewerThanProgram(const VersionNumbers& v) {
    const VersionNumbers& p = kProgramVersion;
    if (v.major != p.major) return v.major > p.major;
    if (v.minor != p.minor) return v.minor > p.minor;
    if (v.build != p.build) return v.build > p.build;
    return v.revision > p.revision;
}

bool LooksLikeVersionFile(std::string_view firstBytes) {
    const std::string_view text = UpToZero(firstBytes);
    size_t p = 0;
    while (p < text.size() && IsBlank(text[p])) ++p;
    // Empty or all-blank text is refused here, as is markup after leading blanks.
    if (p >= text.size() || text[p] == '<') return false;
    for (const char c : text) {
        if (IsDigit(c)) return true;
    }
    return false;
}

VersionReply EvaluateVersionReply(bool httpOk, std::string_view firstBytes) {
    VersionReply reply;
    // The untouched reply carries Failed and a packed value of 0.
    if (!httpOk || !LooksLikeVersionFile(firstBytes)) return reply;
    const VersionNumbers version = ParseVersionText(firstBytes);
    reply.packed = PackVersion(version);
    reply.outcome = IsNewerThanProgram(version) ? UpdateOutcome::Newer : UpdateOutcome::UpToDate;
    return reply;
}

bool UpdateResultWord(UpdateOutcome outcome, bool manual, uintptr_t& wParam) {
    switch (outcome) {
        case UpdateOutcome::Newer: wParam = UpdateResultCode::Newer; return true;
        case UpdateOutcome::UpToDate:
            wParam = manual ? UpdateResultCode::UpToDate : UpdateResultCode::UpToDateQuiet;
            return true;
        case UpdateOutcome::Failed: break;
    }
    // wParam is left as it was when nothing is to be posted.
    return false;
}

bool IsPeriodicCheckDue(uint64_t lastCheck, uint64_t now) {
    if (lastCheck == 0) return true;
    // The first test keeps the unsigned subtraction from wrapping to a huge value when lastCheck
    // is later than now. A gap of exactly one day is not yet due.
    return now > lastCheck && now - lastCheck > kOneDayInFileTimeUnits;
}

std::wstring FillVersionTemplate(std::wstring_view textTemplate, uint32_t packed) {
    const VersionNumbers v = UnpackVersion(packed);
    const int32_t numbers[] = {v.major, v.minor, v.build};
    size_t used = 0;
    std::wstring out;
    for (size_t i = 0; i < textTemplate.size(); ++i) {
        const wchar_t c = textTemplate[i];
        // A percent sign at the very end has no next character and is copied as it is.
        if (c == L'%' && i + 1 < textTemplate.size()) {
            const wchar_t next = textTemplate[i + 1];
            if (next == L'%') {
                out.push_back(L'%');
                // Together with the loop's own step this passes both characters, so "%%d" comes
                // out as "%d" and uses up no number.
                ++i;
                continue;
            }
            if (next == L'd') {
                // A fourth or later "%d" gets 0 instead of reading past the array. With
                // 0x03060000, "%d.%d.%d" becomes "3.6.0".
                out += std::to_wstring(used < 3 ? numbers[used] : 0);
                ++used;
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}
