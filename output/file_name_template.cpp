#include "output/file_name_template.h"

#include <cwchar>
#include <vector>

#include "output/image_formats.h"

namespace {

// The name text between expansion and the counter: literal runs and counter slots.
struct NamePiece {
    std::wstring text;  // literal text (already made safe)
    int slotWidth = -1; // -1: literal; 0: %NUM%; 1 to 5: %NUM1% to %NUM5%
};

struct Placeholder {
    const wchar_t* text;
    int slotWidth;  // -1 for the non-counter placeholders
};

enum PlaceholderIndex { kDate, kTime, kTitle, kClass };

// Tried in this order; a placeholder matches only when complete.
constexpr Placeholder kPlaceholders[] = {
    {L"%DATE%", -1}, {L"%TIME%", -1}, {L"%TITLE%", -1}, {L"%CLASS%", -1}, {L"%NUM%", 0},
    {L"%NUM1%", 1},  {L"%NUM2%", 2},  {L"%NUM3%", 3},   {L"%NUM4%", 4},   {L"%NUM5%", 5},
};

// Highest number tried for each counter width; the next one is used without testing.
constexpr uint32_t kHighestTried[] = {999998, 8, 98, 998, 9998, 99998};

wchar_t UpperAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool MatchesAt(const std::wstring& text, size_t at, const wchar_t* placeholder) {
    for (size_t i = 0; placeholder[i] != 0; ++i) {
        if (at + i >= text.size() || UpperAscii(text[at + i]) != placeholder[i]) return false;
    }
    return true;
}

bool IsForbiddenInName(wchar_t c) {
    switch (c) {
    case L'"': case L'*': case L'/': case L':': case L'<': case L'>': case L'?': case L'\\': case L'|':
        return true;
    default:
        // Control characters make the system refuse the name while the save still reports
        // success in some paths; they never belong in a file name.
        return c < 0x20 || c == 0x7F;
    }
}

void ReplaceForbidden(std::wstring& text) {
    for (wchar_t& c : text) {
        if (IsForbiddenInName(c)) c = L'_';
    }
}

void AppendLiteral(std::vector<NamePiece>& pieces, const std::wstring& text) {
    if (text.empty()) return;
    if (pieces.empty() || pieces.back().slotWidth >= 0) pieces.push_back(NamePiece());
    pieces.back().text += text;
}

// Placeholders replaced, counters left as slots, unsafe characters replaced.
std::vector<NamePiece> ExpandPlaceholders(const FileNameRequest& request) {
    std::vector<NamePiece> pieces;
    const std::wstring& text = request.nameTemplate;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != L'%') {
            AppendLiteral(pieces, std::wstring(1, text[i]));
            ++i;
            continue;
        }
        bool matched = false;
        for (size_t p = 0; p < sizeof(kPlaceholders) / sizeof(kPlaceholders[0]) && !matched; ++p) {
            const Placeholder& placeholder = kPlaceholders[p];
            if (!MatchesAt(text, i, placeholder.text)) continue;
            matched = true;
            i += std::wcslen(placeholder.text);
            if (placeholder.slotWidth >= 0) {
                NamePiece slot;
                slot.slotWidth = placeholder.slotWidth;
                pieces.push_back(slot);
            } else if (p == kDate) {
                AppendLiteral(pieces, TemplateDateText(request.time));
            } else if (p == kTime) {
                AppendLiteral(pieces, TemplateTimeText(request.time));
            } else if (p == kTitle) {
                AppendLiteral(pieces, request.title);
            } else if (p == kClass) {
                AppendLiteral(pieces, request.className);
            }
        }
        if (matched) continue;
        // "%%" is one percent sign; so is any other lone '%'.
        AppendLiteral(pieces, L"%");
        i += (i + 1 < text.size() && text[i + 1] == L'%') ? 2 : 1;
    }
    for (NamePiece& piece : pieces) ReplaceForbidden(piece.text);
    return pieces;
}

// The number with at least width digits, zero-padded, appended to out.
void AppendCounter(std::wstring& out, uint32_t number, int width) {
    wchar_t digits[16];
    int count = 0;
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (count < width) digits[count++] = L'0';
    while (count > 0) out += digits[--count];
}

// One candidate name with its characters marked: counter digits, the extension and the
// device-name mark are kept when the name is cut to the buffer. Reused from number to number,
// since with %NUM% a folder can make the probe run a million times.
struct Candidate {
    std::wstring name;
    std::vector<bool> kept;
    bool hasCounter = false;
};

void FillCandidate(const std::vector<NamePiece>& pieces, uint32_t number, Candidate& candidate) {
    candidate.name.clear();
    candidate.kept.clear();
    candidate.hasCounter = false;
    for (const NamePiece& piece : pieces) {
        if (piece.slotWidth < 0) {
            candidate.name += piece.text;
        } else {
            AppendCounter(candidate.name, number, piece.slotWidth);
        }
        candidate.kept.resize(candidate.name.size(), piece.slotWidth >= 0);
    }
}

void FixCandidateExtension(Candidate& candidate, int32_t format) {
    std::wstring& name = candidate.name;
    const size_t dot = FindExtension(name.c_str(), name.size());
    // Only the part from the dot on changes (or is added at the end).
    const size_t unchanged = dot == std::wstring::npos ? name.size() : dot;
    size_t counterEnd = name.size();
    if (IsImageFormat(format)) {
        FixExtension(name, format);
        candidate.kept.resize(unchanged);
        candidate.kept.resize(name.size(), true);
        counterEnd = unchanged;
    }
    for (size_t i = 0; i < counterEnd && !candidate.hasCounter; ++i) candidate.hasCounter = candidate.kept[i];
}

bool StemIs(const std::wstring& name, size_t stem, const wchar_t* word) {
    return std::wcslen(word) == stem && MatchesAt(name, 0, word);
}

// Length of the device word a name starts with when Windows would take the name for that
// device (the stem before the first dot, trailing blanks ignored), else 0.
size_t DeviceWordLength(const std::wstring& name) {
    size_t stem = name.find(L'.');
    if (stem == std::wstring::npos) stem = name.size();
    while (stem > 0 && name[stem - 1] == L' ') --stem;
    // The console's own names: such a path opens the console (or nothing) instead of a file,
    // and asking for its attributes says a file is there.
    if (StemIs(name, stem, L"CONIN$") || StemIs(name, stem, L"CONOUT$")) return stem;
    if (stem != 3 && stem != 4) return 0;
    const std::wstring word = {UpperAscii(name[0]), UpperAscii(name[1]), UpperAscii(name[2])};
    if (stem == 3) return (word == L"CON" || word == L"PRN" || word == L"AUX" || word == L"NUL") ? 3 : 0;
    const wchar_t digit = name[3];
    const bool deviceDigit = (digit >= L'0' && digit <= L'9') || digit == 0x00B9 || digit == 0x00B2 || digit == 0x00B3;
    return ((word == L"COM" || word == L"LPT") && deviceDigit) ? 4 : 0;
}

// Cuts unkept characters from the end until the name fits, then marks a device name; false
// when the kept characters alone are too long.
bool FitCandidate(Candidate& candidate, size_t maxLength) {
    for (int round = 0; round < 2; ++round) {
        while (candidate.name.size() > maxLength) {
            size_t cut = candidate.name.size();
            while (cut > 0 && candidate.kept[cut - 1]) --cut;
            if (cut == 0) return false;
            candidate.name.erase(cut - 1, 1);
            candidate.kept.erase(candidate.kept.begin() + static_cast<std::ptrdiff_t>(cut - 1));
        }
        const size_t device = DeviceWordLength(candidate.name);
        if (device == 0) return true;
        // The mark makes the stem longer, so the cut is repeated once; a stem holding '_' is
        // never a device name again.
        candidate.name.insert(device, 1, L'_');
        candidate.kept.insert(candidate.kept.begin() + static_cast<std::ptrdiff_t>(device), true);
    }
    return candidate.name.size() <= maxLength && !candidate.name.empty();
}

bool BuildCandidate(const std::vector<NamePiece>& pieces, uint32_t number, const FileNameRequest& request,
                    size_t maxLength, Candidate& candidate) {
    FillCandidate(pieces, number, candidate);
    FixCandidateExtension(candidate, request.format);
    return !candidate.name.empty() && FitCandidate(candidate, maxLength);
}

// The longest name that fits the caller's buffer, the file system and, with the folder in
// front of it, the path the save can open; 0 when nothing fits.
size_t LongestName(const FileNameRequest& request, size_t prefixLength) {
    size_t longest = request.capacity - 1;
    if (longest > kMaxFileNameLength) longest = kMaxFileNameLength;
    if (request.maxPathLength != 0) {
        if (request.maxPathLength <= prefixLength) return 0;
        if (longest > request.maxPathLength - prefixLength) longest = request.maxPathLength - prefixLength;
    }
    return longest;
}

}  // namespace

std::wstring TemplateDateText(const TemplateTime& time) {
    wchar_t text[32];
    std::swprintf(text, 32, L"%d-%02d-%02d", time.year, time.month, time.day);
    return text;
}

std::wstring TemplateTimeText(const TemplateTime& time) {
    wchar_t text[32];
    std::swprintf(text, 32, L"%02d-%02d-%02d", time.hour, time.minute, time.second);
    return text;
}

std::wstring JoinFolderAndName(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty()) return name;
    return folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

bool IsReservedDeviceName(const std::wstring& name) { return DeviceWordLength(name) != 0; }

bool MakeValidFileName(std::wstring& name) {
    const std::wstring before = name;
    ReplaceForbidden(name);
    const size_t device = DeviceWordLength(name);
    if (device != 0) name.insert(device, 1, L'_');
    return name != before;
}

FileNameResult ExpandFileNameTemplate(const FileNameRequest& request, PathExistsProbe exists, void* context) {
    FileNameResult result;
    if (request.capacity < 2) return result;
    const std::vector<NamePiece> pieces = ExpandPlaceholders(request);
    // An empty template (or one whose placeholders all came out empty) names nothing; the
    // extension alone is not a name.
    if (pieces.empty()) return result;

    int lastWidth = -1;
    for (const NamePiece& piece : pieces) {
        if (piece.slotWidth >= 0) lastWidth = piece.slotWidth;
    }
    const std::wstring prefix = JoinFolderAndName(request.folder, L"");
    const size_t maxLength = LongestName(request, prefix.size());
    if (maxLength == 0) return result;
    std::wstring path;
    const auto taken = [&](const Candidate& candidate) {
        if (!exists) return false;
        path.assign(prefix).append(candidate.name);
        return exists(path, context);
    };

    Candidate candidate;
    if (lastWidth < 0) {
        if (!BuildCandidate(pieces, 0, request, maxLength, candidate)) return result;
        result.name = candidate.name;
        result.status = taken(candidate) ? FileNameStatus::NameTaken : FileNameStatus::Ok;
        return result;
    }
    const uint32_t highest = kHighestTried[lastWidth];
    for (uint32_t number = 1; number <= highest + 1; ++number) {
        if (!BuildCandidate(pieces, number, request, maxLength, candidate)) return result;
        const bool isTaken = taken(candidate);
        // A counter that the extension swallowed ("shot.%NUM%" as PNG) names the same file
        // for every number: one test says all there is to say.
        if (!isTaken || number == highest + 1 || !candidate.hasCounter) {
            result.name = candidate.name;
            result.status = isTaken ? FileNameStatus::NameTaken : FileNameStatus::Ok;
            return result;
        }
    }
    return result;
}
