// Language files come from anyone: parse arbitrary bytes, load them, and look texts up into
// small buffers with guard elements around them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <vector>

#include "settings/language_file.h"
#include "settings/language_table.h"

namespace {

// Plays the program's built-in texts, which include an empty one and ones with format specifiers.
// The capacity must be at least 1, since capacity - 1 would wrap at 0. A long text is cut to fit:
// id 1 with capacity 3 stores "%d" and the terminator and returns 2.
size_t FuzzBuiltIn(uint32_t id, wchar_t* buffer, size_t capacity) {
    static const wchar_t* const kTexts[] = {L"", L"%d of %d", L"Cannot open \"%s\".", L"Built-in text"};
    const wchar_t* text = kTexts[id % 4];
    const size_t length = std::min(std::wcslen(text), capacity - 1);
    std::copy(text, text + length, buffer);
    buffer[length] = 0;
    return length;
}

// Not zero, so that even a stray terminator written over a guard shows.
constexpr wchar_t kGuard = 0x5A5A;

// With capacity 3 the buffer has five elements: guards at 0 and 4, and the usable part at 1 to 3.
// With capacity 0 only the two guards remain, so nothing at all may be written.
void CheckLookUp(const LanguageTable& table, uint32_t id, size_t capacity, bool format) {
    std::vector<wchar_t> buffer(capacity + 2, kGuard);
    wchar_t* inside = buffer.data() + 1;
    const size_t length = format ? LookUpFormat(table, id, inside, capacity, FuzzBuiltIn)
                                 : LookUpText(table, id, inside, capacity, FuzzBuiltIn);
    if (buffer.front() != kGuard || buffer.back() != kGuard) std::abort();
    if (capacity == 0) {
        if (length != 0 || buffer[1] != kGuard) std::abort();
        return;
    }
    // The length excludes the terminator, so it is at most capacity - 1.
    if (length >= capacity || inside[length] != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<LanguageEntry> entries;
    size_t errorOffset = 0;
    const LanguageFileStatus status = ParseLanguageFile(data, size, entries, &errorOffset);
    // A failed parse must leave no entries behind, and its error offset may be at most half the
    // byte count: 5 for 10 bytes.
    if (status != LanguageFileStatus::Ok && (!entries.empty() || errorOffset > size / 2)) std::abort();
    for (const LanguageEntry& entry : entries) {
        if (entry.text.size() > 2 * kMaxLanguageTextElements) std::abort();
    }

    LanguageTable table;
    table.Load(entries);
    // Compares ids only, so with duplicate ids it does not matter which entry the table returns.
    for (const LanguageEntry& entry : entries) {
        const LanguageEntry* found = table.Find(entry.id);
        if (found == nullptr || found->id != entry.id) std::abort();
    }

    // Ids 0 to 3 reach each built-in text when the file does not define them; the file's first
    // eight ids are added to them.
    std::vector<uint32_t> ids = {0, 1, 2, 3, kLanguageVersionId, 0xFFFFFFFF};
    for (size_t i = 0; i < entries.size() && i < 8; ++i) ids.push_back(entries[i].id);
    for (const uint32_t id : ids) {
        for (const size_t capacity : {0, 1, 2, 3, 8, 32, 256}) {
            CheckLookUp(table, id, capacity, false);
            CheckLookUp(table, id, capacity, true);
        }
    }
    LanguageVersionAccepted(table, FuzzBuiltIn);

    // Matching must give the same answer in both directions, and every text must match itself.
    // Writing i + 1 < size avoids a wrap when there are no entries.
    for (size_t i = 0; i + 1 < entries.size() && i < 16; ++i) {
        const bool forward = FormatSpecifiersMatch(entries[i].text.c_str(), entries[i + 1].text.c_str());
        const bool backward = FormatSpecifiersMatch(entries[i + 1].text.c_str(), entries[i].text.c_str());
        if (forward != backward) std::abort();
        if (!FormatSpecifiersMatch(entries[i].text.c_str(), entries[i].text.c_str())) std::abort();
    }

    // A fresh table takes the raw bytes through the combined loading call, apart from the one
    // filled step by step above.
    LanguageTable loaded;
    LoadLanguageFromBytes(loaded, data, size, FuzzBuiltIn);

    // The same bytes as a language name: must not crash, whatever it decides.
    std::wstring name;
    // Two bytes make one character, low byte first: 41 00 gives "A". At most 32 characters are
    // built, and an odd last byte is dropped.
    for (size_t i = 0; i + 1 < size && i < 64; i += 2) name.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    IsValidLanguageName(name);
    return 0;
}
