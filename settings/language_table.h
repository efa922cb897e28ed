// The loaded translation and the text lookup every window uses: the language file's text when
// it exists and fits the caller's buffer, the built-in text otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "settings/language_file.h"

// Writes the built-in text of id into buffer, cut to capacity characters including the
// terminator, and returns the number of characters written without the terminator (0 and an
// empty string when there is no such text). Never called with capacity 0, so LoadStringW's
// read-only-pointer mode cannot be reached through it.
using BuiltInTextFn = size_t (*)(uint32_t id, wchar_t* buffer, size_t capacity);

// Entries sorted by id, so that each lookup is a binary search without allocation.
class LanguageTable {
public:
    // Replaces the table with entries, sorted by id; of duplicate ids one text wins, which one
    // is not defined.
    void Load(std::vector<LanguageEntry> entries);
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }
    const std::vector<LanguageEntry>& Entries() const { return entries_; }
    // The entry of id, or null.
    const LanguageEntry* Find(uint32_t id) const;

private:
    std::vector<LanguageEntry> entries_;
};

// The table of the running program (user-interface thread only); empty while the built-in
// English is in use.
extern LanguageTable g_languageTable;

// Copies the text of id into buffer (capacity counts characters including the terminator) and
// returns its length. A translation is used only when it has at least 1 and fewer than capacity
// characters; a longer one gives the built-in text instead of a cut translation. Capacity 0 (or
// a null buffer) writes nothing and returns 0. builtIn may be null: no built-in texts.
size_t LookUpText(const LanguageTable& table, uint32_t id, wchar_t* buffer, size_t capacity, BuiltInTextFn builtIn);

// True when both texts hold the same sequence of printf conversion specifiers, each compared
// whole (flags, width, precision, length modifier, conversion); "%%" is text, not a specifier.
// A '%' that the text ends in before its conversion counts as a specifier of its own, so it
// matches only the same unfinished specifier. Null counts as the empty text.
bool FormatSpecifiersMatch(const wchar_t* translated, const wchar_t* builtIn);

// LookUpText for texts used as format strings: a translation whose specifiers differ from the
// built-in text's would read the arguments wrongly, so it gives way to the built-in text. The
// comparison is with the built-in text as it arrives in the same buffer.
size_t LookUpFormat(const LanguageTable& table, uint32_t id, wchar_t* buffer, size_t capacity,
                    BuiltInTextFn builtIn);

// Id 10001 holds the format version of a language file; older files are turned down.
inline constexpr uint32_t kLanguageVersionId = 10001;
inline constexpr int32_t kMinimumLanguageVersion = 300;
inline constexpr size_t kLanguageVersionCapacity = 32;

// The version text, read through the lookup into a 32-character buffer and read as a signed
// decimal number, is at least 300.
bool LanguageVersionAccepted(const LanguageTable& table, BuiltInTextFn builtIn);

// Dialog controls take their texts from id = control id + 20000.
inline constexpr uint32_t kControlTextIdBase = 20000;
constexpr uint32_t ControlTextId(uint32_t controlId) { return kControlTextIdBase + controlId; }

struct LanguageLoadResult {
    LanguageFileStatus status = LanguageFileStatus::Ok;
    bool versionAccepted = false;  // meaningful when status is Ok
};

// Everything of loading a language but the file itself: empties the table, parses the mapped
// bytes, and fills the table when they parse and their version is accepted. The table stays
// empty on any other outcome, so the caller only reports: status other than Ok is a failed
// load; Ok without versionAccepted is the old-version question, English in use.
LanguageLoadResult LoadLanguageFromBytes(LanguageTable& table, const void* bytes, size_t size,
                                         BuiltInTextFn builtIn);
