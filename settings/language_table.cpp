/*
 * Keeps the loaded translation as one sorted vector and answers text lookups from it or from a
 * built-in source the caller supplies. Loading parses, sorts and then checks the version; that
 * check goes through the ordinary lookup, so the table must be filled before it and is emptied
 * again on refusal. Format lookups also compare the conversion specifiers of both texts before a
 * translation is used. Lookups write only to the caller's buffer and leave the table unchanged.
 */
#include "settings/language_table.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "settings/settings_values.h"

LanguageTable g_languageTable;

namespace {

// The built-in text, always terminated inside the buffer even when builtIn claims more.
size_t BuiltInText(uint32_t id, wchar_t* buffer, size_t capacity, BuiltInTextFn builtIn) {
    size_t length = builtIn != nullptr ? builtIn(id, buffer, capacity) : 0;
    // Needs a capacity of at least 1, which the lookups check before calling; with 0 the
    // subtraction would wrap around.
    if (length >= capacity) length = capacity - 1;
    buffer[length] = 0;
    return length;
}

// The translation of id when it fits a buffer of capacity characters, or null.
const std::wstring* FittingTranslation(const LanguageTable& table, uint32_t id, size_t capacity) {
    if (table.Empty()) return nullptr;
    const LanguageEntry* entry = table.Find(id);
    // The size excludes the terminator: with capacity 256 a text of 255 characters fits and one of
    // 256 does not. An empty translation counts as missing.
    if (entry == nullptr || entry->text.empty() || entry->text.size() >= capacity) return nullptr;
    return &entry->text;
}

// Writes size + 1 characters without a check, so the text must have come through
// FittingTranslation with this buffer's capacity.
size_t CopyText(const std::wstring& text, wchar_t* buffer) {
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return text.size();
}

bool IsSpecifierPrefix(wchar_t c) {  // flags, width, precision, argument positions
    return (c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'\'' ||
           c == L'*' || c == L'.' || c == L'$';
}

bool IsLengthModifier(wchar_t c) {
    return c == L'h' || c == L'l' || c == L'L' || c == L'j' || c == L'z' || c == L't' || c == L'w' || c == L'q';
}

// The next conversion specifier at or after text, moving text past it; empty at the end.
// Everything printf could take as part of the specifier goes into it, so that comparing two
// specifiers as text catches every difference in what they read.
std::wstring_view NextSpecifier(const wchar_t*& text) {
    while (*text != 0) {
        if (*text != L'%') {
            ++text;
            continue;
        }
        // Both characters are skipped together, so "100%% %d" yields only "%d".
        if (text[1] == L'%') {
            text += 2;
            continue;
        }
        const wchar_t* start = text++;
        while (*text != 0 && IsSpecifierPrefix(*text)) ++text;
        // Takes modifiers in any number: in "%I64d" the 'I' and then "64" are passed, and 'd' is
        // left as the conversion.
        for (;;) {
            if (*text != 0 && IsLengthModifier(*text)) {
                ++text;
            } else if (*text == L'I') {  // I, I32, I64
                ++text;
                if ((text[0] == L'3' && text[1] == L'2') || (text[0] == L'6' && text[1] == L'4')) text += 2;
            } else {
                break;
            }
        }
        // The terminator is never stepped over. For a text ending in '%' the result is "%", which
        // is not empty, and the next call returns the empty view.
        if (*text != 0) ++text;  // the conversion, whatever character it is
        return std::wstring_view(start, static_cast<size_t>(text - start));
    }
    return std::wstring_view();
}

}  // namespace

void LanguageTable::Load(std::vector<LanguageEntry> entries) {
    entries_ = std::move(entries);
    // Find's binary search depends on this order.
    std::sort(entries_.begin(), entries_.end(),
              [](const LanguageEntry& a, const LanguageEntry& b) { return a.id < b.id; });
}

const LanguageEntry* LanguageTable::Find(uint32_t id) const {
    // The id, if present, lies in [low, high). With ids 5, 9, 12 and a search for 12, middle is 1,
    // low becomes 2, and middle 2 hits.
    size_t low = 0;
    size_t high = entries_.size();
    while (low < high) {
        const size_t middle = (low + high) / 2;
        const LanguageEntry& entry = entries_[middle];
        if (entry.id == id) return &entry;
        if (entry.id < id) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return nullptr;
}

size_t LookUpText(const LanguageTable& table, uint32_t id, wchar_t* buffer, size_t capacity, BuiltInTextFn builtIn) {
    if (buffer == nullptr || capacity == 0) return 0;
    if (const std::wstring* text = FittingTranslation(table, id, capacity)) return CopyText(*text, buffer);
    return BuiltInText(id, buffer, capacity, builtIn);
}

bool FormatSpecifiersMatch(const wchar_t* translated, const wchar_t* builtIn) {
    const wchar_t* a = translated != nullptr ? translated : L"";
    const wchar_t* b = builtIn != nullptr ? builtIn : L"";
    for (;;) {
        const std::wstring_view left = NextSpecifier(a);
        const std::wstring_view right = NextSpecifier(b);
        // Order counts: "%s of %d" against "%d of %s" fails at the first pair. A text with one
        // specifier more fails too, because that one meets an empty view.
        if (left != right) return false;
        if (left.empty()) return true;
    }
}

size_t LookUpFormat(const LanguageTable& table, uint32_t id, wchar_t* buffer, size_t capacity,
                    BuiltInTextFn builtIn) {
    if (buffer == nullptr || capacity == 0) return 0;
    // The built-in text goes into the buffer first. It is the reference for the comparison and
    // already the answer if the translation is refused, so the copy must come after the match.
    const size_t builtInLength = BuiltInText(id, buffer, capacity, builtIn);
    const std::wstring* text = FittingTranslation(table, id, capacity);
    if (text != nullptr && FormatSpecifiersMatch(text->c_str(), buffer)) return CopyText(*text, buffer);
    return builtInLength;
}

bool LanguageVersionAccepted(const LanguageTable& table, BuiltInTextFn builtIn) {
    wchar_t text[kLanguageVersionCapacity];
    // A file without this id is judged by the built-in text of the same id, since the lookup falls
    // back to it.
    const size_t length = LookUpText(table, kLanguageVersionId, text, kLanguageVersionCapacity, builtIn);
    return ParseIntValue(std::wstring_view(text, length)) >= kMinimumLanguageVersion;
}

LanguageLoadResult LoadLanguageFromBytes(LanguageTable& table, const void* bytes, size_t size,
                                         BuiltInTextFn builtIn) {
    // Emptied before parsing, so a failed load cannot leave the previous language in use.
    table.Clear();
    std::vector<LanguageEntry> entries;
    LanguageLoadResult result;
    result.status = ParseLanguageFile(bytes, size, entries);
    if (result.status != LanguageFileStatus::Ok) return result;
    table.Load(std::move(entries));
    result.versionAccepted = LanguageVersionAccepted(table, builtIn);
    if (!result.versionAccepted) table.Clear();
    return result;
}
