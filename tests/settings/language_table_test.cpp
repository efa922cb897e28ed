/*
 * Checks how texts are looked up in a loaded translation, with a fall back to built-in texts
 * supplied through a function pointer. Fake providers stand in for the resource loader, so the
 * results depend only on the small tables below. The tests go from plain lookups and buffer limits
 * through searching, duplicates and the version rule to loading from bytes, and end with the
 * comparison of format specifiers. Many buffers carry a guard character just past the stated
 * capacity to reveal a write beyond it.
 */
#include "settings/language_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

// The built-in side of the lookups. Ids 3 and 10001 are left out on purpose of the cases that use
// them: 3 is missing everywhere, and a version text that falls back finds nothing.
struct BuiltIn { uint32_t id; const wchar_t* text; };
const BuiltIn kBuiltIns[] = {
    {1, L"One"},
    {2, L"Two"},
    {5, L"Five"},
    {7, L"Seven"},
    {32, L"Thirty-two"},
    {40, L"Forty"},
    {510, L"Long"},
    {21001, L"&Capture"},
    {31905, L"Saved %d of %d files."},
    {32501, L"Cannot open \"%s\"."},
    {40000, L"A built-in text longer than a small buffer"},
};

// Shared by all tests that pass FakeBuiltIn, so a test that checks it has to reset it first.
int g_builtInCalls = 0;

// Behaves like the resource loader: cuts to the buffer and always terminates.
size_t FakeBuiltIn(uint32_t id, wchar_t* buffer, size_t capacity) {
    ++g_builtInCalls;
    const wchar_t* text = L"";
    for (const BuiltIn& b : kBuiltIns) {
        if (b.id == id) text = b.text;
    }
    // The capacity must be at least 1, since 0 - 1 would wrap to a huge size_t and lift the limit.
    // With capacity 8, the long text of id 40000 is cut to the 7 characters "A built" plus the
    // terminator.
    const size_t length = std::min(std::wcslen(text), capacity - 1);
    std::copy(text, text + length, buffer);
    buffer[length] = 0;
    return length;
}

// Claims more than it may write; the lookup must still stay inside the buffer.
size_t OverclaimingBuiltIn(uint32_t, wchar_t* buffer, size_t capacity) {
    // Fills the whole buffer and leaves no terminator, so the caller has to cut the claimed length
    // and terminate the text itself.
    std::fill(buffer, buffer + capacity, L'z');
    return capacity + 10;
}

LanguageTable TableOf(std::vector<LanguageEntry> entries) {
    LanguageTable table;
    table.Load(std::move(entries));
    return table;
}

// The entries are deliberately out of id order, as they may be in a file. Ids 31, 32, 40 and 510
// equal the lengths of their texts, which makes the capacity cases easy to follow. Id 5 has an
// empty translation, and id 2 has none.
const LanguageTable& Translation() {
    static const LanguageTable table = TableOf({
        {40, std::wstring(40, L'x')},
        {31, std::wstring(31, L'e')},  // capacity - 1 of a 32-character buffer
        {32, std::wstring(32, L'f')},  // exactly the capacity
        {1, L"Eins"},
        {5, L""},
        {7, L"S"},
        {21001, L"&Aufnahme"},
        {510, std::wstring(510, L'q')},  // 255 kept escapes
        {0xFFFFFFFF, L"last"},
        {0, L"zero"},
    });
    return table;
}

// A null expected text stands for the 510 letters q, which would be unwieldy as a literal.
struct LookUpCase {
    const char* name;
    uint32_t id;
    size_t capacity;
    const wchar_t* expected;
};

// A translation is used whole or not at all: it needs its length plus one for the terminator. The
// 32 characters of id 32 therefore fit a capacity of 33 but not 32, where the built-in text takes
// over. Built-in texts may be cut, so id 7 with capacity 1 gives an empty string: "S" needs two
// characters, and "Seven" is cut to nothing. ControlTextId(1001) has to yield 21001 to find its
// entry.
const LookUpCase kLookUpCases[] = {
    {"translated", 1, 256, L"Eins"},
    {"missing id falls back", 2, 256, L"Two"},
    {"missing everywhere", 3, 256, L""},
    {"40 characters into 32 give the built-in text", 40, 32, L"Forty"},
    {"capacity - 1 characters fit", 31, 32, L"eeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"},
    {"capacity characters do not", 32, 32, L"Thirty-two"},
    {"32 characters fit 33", 32, 33, L"ffffffffffffffffffffffffffffffff"},
    {"empty translation falls back", 5, 256, L"Five"},
    {"one character needs two", 7, 2, L"S"},
    {"one character into one is the cut built-in text", 7, 1, L""},
    {"built-in text cut to the buffer", 40000, 8, L"A built"},
    {"control text id", ControlTextId(1001), 64, L"&Aufnahme"},
    {"510 characters into 256 fall back", 510, 256, L"Long"},
    {"510 characters into 511 fit", 510, 511, nullptr},
    {"highest id", 0xFFFFFFFF, 16, L"last"},
    {"id 0", 0, 16, L"zero"},
};

TEST(LanguageTable, LookUpText) {
    for (const LookUpCase& c : kLookUpCases) {
        std::vector<wchar_t> buffer(c.capacity + 1, L'#');  // one guard element past the capacity
        const size_t length = LookUpText(Translation(), c.id, buffer.data(), c.capacity, FakeBuiltIn);
        const std::wstring expected = c.expected != nullptr ? c.expected : std::wstring(510, L'q');
        EXPECT_EQ(expected, std::wstring(buffer.data())) << c.name;
        // The returned length must be that of the text actually stored, not the length of a
        // translation that was too long.
        EXPECT_EQ(expected.size(), length) << c.name;
        EXPECT_EQ(L'#', buffer[c.capacity]) << c.name << ": wrote past the capacity";
    }
}

TEST(LanguageTable, LookUpWithoutTableOrBuiltInTexts) {
    wchar_t buffer[16];
    EXPECT_EQ(3u, LookUpText(LanguageTable(), 2, buffer, 16, FakeBuiltIn));
    EXPECT_EQ(std::wstring(L"Two"), buffer);
    // With neither a translation nor a provider, the lookup still has to terminate the buffer,
    // which holds "Two" from the call before.
    EXPECT_EQ(0u, LookUpText(LanguageTable(), 2, buffer, 16, nullptr));
    EXPECT_EQ(std::wstring(), buffer);
    EXPECT_EQ(4u, LookUpText(Translation(), 1, buffer, 16, nullptr));

    std::vector<wchar_t> small(5, L'#');
    // Four characters are filled and 14 are claimed; the lookup has to report 3 and put the
    // terminator at index 3.
    EXPECT_EQ(3u, LookUpText(LanguageTable(), 1, small.data(), 4, OverclaimingBuiltIn));
    EXPECT_EQ(L'\0', small[3]);
    EXPECT_EQ(L'#', small[4]);
}

// LoadStringW with capacity 0 stores a pointer into the buffer instead of copying.
TEST(LanguageTable, CapacityZeroWritesNothing) {
    // The three ids cover the different routes: 1 is translated, 2 has a built-in text only, and 3
    // has neither.
    for (const uint32_t id : {1u, 2u, 3u}) {
        wchar_t buffer[2] = {L'#', L'#'};
        g_builtInCalls = 0;
        EXPECT_EQ(0u, LookUpText(Translation(), id, buffer, 0, FakeBuiltIn)) << id;
        EXPECT_EQ(0u, LookUpFormat(Translation(), id, buffer, 0, FakeBuiltIn)) << id;
        EXPECT_EQ(L'#', buffer[0]) << id;
        // The provider must not be called at all, as a capacity of 0 gives it no room even for a
        // terminator.
        EXPECT_EQ(0, g_builtInCalls) << id;
    }
    // A null buffer counts as no room too, even when the stated capacity is 16.
    EXPECT_EQ(0u, LookUpText(Translation(), 1, nullptr, 16, FakeBuiltIn));
}

// Runs over table sizes 0 to 9, so that the search meets empty, odd and even ranges. Probing ids 0
// to 100 covers values below, between and above the stored ones as well as each stored id.
TEST(LanguageTable, FindsEveryIdAndNothingElse) {
    for (size_t count = 0; count <= 9; ++count) {
        std::vector<LanguageEntry> entries;
        // Adds the ids in descending order, so the search cannot succeed by relying on the order
        // in which the entries were passed in.
        for (size_t i = count; i-- > 0;) entries.push_back({static_cast<uint32_t>(10 * i + 5), L"t"});
        const LanguageTable table = TableOf(entries);
        for (uint32_t id = 0; id <= 100; ++id) {
            // The stored ids are 5, 15, 25 and so on. For count 3, id 25 is present, while 35 ends
            // in 5 but is not below 30.
            const bool present = id % 10 == 5 && id < 10 * count;
            const LanguageEntry* entry = table.Find(id);
            EXPECT_EQ(present, entry != nullptr) << "count " << count << ", id " << id;
            if (entry != nullptr) {
                EXPECT_EQ(id, entry->id);
            }
        }
    }
}

// Leaves open which of the three texts is found, so the sort need not be stable. What must hold is
// that the neighbours 3 and 9 are still found and that the entries are in id order.
TEST(LanguageTable, DuplicateIdsYieldOneOfTheirTexts) {
    const LanguageTable table = TableOf({{7, L"a"}, {3, L"x"}, {7, L"b"}, {9, L"y"}, {7, L"c"}});
    wchar_t buffer[8];
    ASSERT_EQ(1u, LookUpText(table, 7, buffer, 8, FakeBuiltIn));
    const std::wstring text = buffer;
    EXPECT_TRUE(text == L"a" || text == L"b" || text == L"c") << testing::PrintToString(text);
    // The comma expression does the lookup first and then yields the buffer, so the comparison
    // sees the new text.
    EXPECT_EQ(std::wstring(L"x"), (LookUpText(table, 3, buffer, 8, FakeBuiltIn), buffer));
    EXPECT_EQ(std::wstring(L"y"), (LookUpText(table, 9, buffer, 8, FakeBuiltIn), buffer));
    EXPECT_TRUE(std::is_sorted(table.Entries().begin(), table.Entries().end(),
                               [](const LanguageEntry& a, const LanguageEntry& b) { return a.id < b.id; }));
}

struct VersionCase { const char* name; std::vector<LanguageEntry> entries; bool accepted; };

// The text of entry 10001 is read as a number from its start, and 300 is the lowest accepted
// value. Leading blanks, a plus sign and trailing text do no harm, while v3.5 has no leading
// number. The last two cases mark the length limit: 28 zeros plus 300 make 31 characters and fit,
// but one zero more causes a fall back to the built-in texts, which have no entry 10001, so the
// version is rejected.
TEST(LanguageTable, VersionRule) {
    const VersionCase cases[] = {
        {"300", {{10001, L"300"}}, true},
        {"350", {{10001, L"350"}, {22050, L"Allgemein"}}, true},
        {"299", {{10001, L"299"}}, false},
        {"blanks and sign", {{10001, L" \t+300"}}, true},
        {"trailing text", {{10001, L"300 (v3)"}}, true},
        {"not a number", {{10001, L"v3.5"}}, false},
        {"negative", {{10001, L"-300"}}, false},
        {"beyond 32 bits", {{10001, L"99999999999"}}, true},
        {"missing", {{22050, L"Allgemein"}}, false},
        {"empty", {{10001, L""}}, false},
        {"31 characters fit", {{10001, std::wstring(28, L'0') + L"300"}}, true},
        {"32 characters fall back", {{10001, std::wstring(29, L'0') + L"300"}}, false},
    };
    for (const VersionCase& c : cases) {
        EXPECT_EQ(c.accepted, LanguageVersionAccepted(TableOf(c.entries), FakeBuiltIn)) << c.name;
    }
}

std::vector<unsigned char> Utf16File(std::u16string_view text) {
    std::vector<unsigned char> bytes = {0xFF, 0xFE};
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return bytes;
}

// Separates two kinds of failure. A file can parse with status Ok and still be refused for its
// version, as with 250; either way the table has to end up empty. In an accepted file the version
// entry counts towards the size, so the file with nothing else has one entry.
TEST(LanguageTable, LoadFromBytes) {
    struct LoadCase {
        const char* name;
        std::vector<unsigned char> bytes;
        LanguageFileStatus status;
        bool accepted;
        size_t entries;
    };
    const LoadCase cases[] = {
        {"only the version", Utf16File(u"10001=\"300\""), LanguageFileStatus::Ok, true, 1},
        {"minimal", Utf16File(u";x\n10001=\"350\"\n22050=\"Allgemein\""), LanguageFileStatus::Ok, true, 2},
        {"old version", Utf16File(u"10001=\"250\"\n22050=\"Allgemein\""), LanguageFileStatus::Ok, false, 0},
        {"no version", Utf16File(u"22050=\"Allgemein\""), LanguageFileStatus::Ok, false, 0},
        {"no mark", {'1', '=', '"', 'a', '"'}, LanguageFileStatus::NoByteOrderMark, false, 0},
        {"syntax error", Utf16File(u"10001=\"350\" x"), LanguageFileStatus::SyntaxError, false, 0},
        {"too long", Utf16File(u"10001=\"350\" 1=\"" + std::u16string(256, u'a') + u"\""),
         LanguageFileStatus::TextTooLong, false, 0},
    };
    for (const LoadCase& c : cases) {
        // Starts with an entry from an earlier load, so a size of 0 proves that a failed load
        // removes the old language instead of keeping it.
        LanguageTable table = TableOf({{1, L"previous language"}});
        const LanguageLoadResult result = LoadLanguageFromBytes(table, c.bytes.data(), c.bytes.size(), FakeBuiltIn);
        EXPECT_EQ(static_cast<int>(c.status), static_cast<int>(result.status)) << c.name;
        EXPECT_EQ(c.accepted, result.versionAccepted) << c.name;
        EXPECT_EQ(c.entries, table.Size()) << c.name;
    }
}

// Follows texts from file bytes through loading to the lookup, including a control text found by
// its control id and an id absent from the file that falls back to "Two".
TEST(LanguageTable, LoadedTextsReachTheLookUp) {
    const auto bytes = Utf16File(u"; Deutsch\r\n10001 = \"350\"\r\n22050 = \"Allgemein\"\r\n21001=\"&Aufnahme\"");
    LanguageTable table;
    ASSERT_TRUE(LoadLanguageFromBytes(table, bytes.data(), bytes.size(), FakeBuiltIn).versionAccepted);
    wchar_t buffer[64];
    EXPECT_EQ(std::wstring(L"Allgemein"), (LookUpText(table, 22050, buffer, 64, FakeBuiltIn), buffer));
    EXPECT_EQ(std::wstring(L"&Aufnahme"), (LookUpText(table, ControlTextId(1001), buffer, 64, FakeBuiltIn), buffer));
    EXPECT_EQ(std::wstring(L"Two"), (LookUpText(table, 2, buffer, 64, FakeBuiltIn), buffer));
}

// 255 elements of "\q" stay within the element limit but make 510 characters, more than the
// 256-character buffers the program copies texts into.
TEST(LanguageTable, ExpandedEscapesLongerThanTheBufferFallBack) {
    std::u16string file = u"10001=\"300\"\n7=\"";
    for (int i = 0; i < 255; ++i) file += u"\\q";
    file += u"\"";
    const auto bytes = Utf16File(file);
    LanguageTable table;
    ASSERT_TRUE(LoadLanguageFromBytes(table, bytes.data(), bytes.size(), FakeBuiltIn).versionAccepted);
    // Confirms that the long text really was loaded, so that the fall back below comes from the
    // buffer size and not from a missing entry.
    ASSERT_EQ(510u, table.Find(7)->text.size());
    std::vector<wchar_t> buffer(257, L'#');
    EXPECT_EQ(5u, LookUpText(table, 7, buffer.data(), 256, FakeBuiltIn));
    EXPECT_EQ(std::wstring(L"Seven"), buffer.data());
    EXPECT_EQ(L'#', buffer[256]);
}

struct FormatCase { const wchar_t* translated; const wchar_t* builtIn; bool match; };
// Only the sequence of specifiers is compared; the text around them may differ. Flags, width,
// precision, size prefix and type must all be the same and in the same order, as a mismatch would
// make the formatting read its arguments wrongly. A doubled percent sign takes no argument and is
// skipped, so %%%d equals %d. An incomplete or unknown specifier still counts, which is why %d%
// differs from %d. A null pointer acts like a text without specifiers.
const FormatCase kFormatCases[] = {
    {L"%d Dateien", L"%d files", true},
    {L"Gespeichert: %s", L"Saved %s.", true},
    {L"Keine Zahlen", L"No numbers", true},
    {L"", L"", true},
    {L"%d", L"%s", false},
    {L"%s %d", L"%d %s", false},
    {L"%d", L"%d %d", false},
    {L"%d %d", L"%d", false},
    {L"Keine", L"%d", false},
    {L"%5d", L"%d", false},
    {L"%-5d", L"%5d", false},
    {L"% d", L"%d", false},
    {L"%#x", L"%x", false},
    {L"%05d", L"%5d", false},
    {L"%.2f", L"%.3f", false},
    {L"%.2f", L"%.2f", true},
    {L"%ld", L"%d", false},
    {L"%ld", L"%lu", false},
    {L"%lld", L"%ld", false},
    {L"%hs", L"%ls", false},
    {L"%I64d", L"%I64d", true},
    {L"%I64d", L"%I32d", false},
    {L"%Iu", L"%u", false},
    {L"%s", L"%S", false},
    {L"100%% %d", L"%d (100 %%)", true},
    {L"%%", L"", true},
    {L"%%d", L"%d", false},
    {L"%%%d", L"%d", true},
    {L"%*d", L"%d", false},
    {L"%*d", L"%*d", true},
    {L"%.*s", L"%s", false},
    {L"%*.*f", L"%*.f", false},
    {L"%1$s", L"%s", false},
    {L"%d%", L"%d", false},
    {L"%d%", L"%d%", true},
    {L"%", L"", false},
    {L"50 %", L"50%", true},
    {L"%5", L"%5d", false},
    {L"%l", L"%ld", false},
    {L"%q", L"%q", true},
    {L"%y", L"", false},
    {nullptr, L"", true},
    {nullptr, L"%d", false},
    {L"%s", nullptr, false},
};

TEST(LanguageTable, FormatSpecifiers) {
    for (const FormatCase& c : kFormatCases) {
        EXPECT_EQ(c.match, FormatSpecifiersMatch(c.translated, c.builtIn))
            << testing::PrintToString(std::wstring(c.translated ? c.translated : L"(null)")) << " against "
            << testing::PrintToString(std::wstring(c.builtIn ? c.builtIn : L"(null)"));
    }
}

// A translation has to pass two tests, fitting the buffer and matching the specifiers of the
// built-in text. With capacity 16, the translation of 31905 is too long, so the built-in text is
// cut to 15 characters and ends with a blank. For 40000 the translation fits into 8, but its %s
// has no partner in the built-in text.
TEST(LanguageTable, LookUpFormat) {
    const LanguageTable table = TableOf({
        {31905, L"%d von %d Dateien gespeichert."},
        {32501, L"\"%d\" kann nicht ge\u00F6ffnet werden."},
        {40000, L"Ein %s"},
        {1, L"Eins"},
    });
    struct Case { uint32_t id; size_t capacity; const wchar_t* expected; };
    const Case cases[] = {
        {31905, 256, L"%d von %d Dateien gespeichert."},
        {32501, 256, L"Cannot open \"%s\"."},        // %d where %s belongs
        {31905, 16, L"Saved %d of %d "},             // too long: the cut built-in text
        {2, 256, L"Two"},
        {1, 256, L"Eins"},
        {40000, 8, L"A built"},                      // compared with the built-in text as it fits
    };
    for (const Case& c : cases) {
        std::vector<wchar_t> buffer(c.capacity + 1, L'#');
        const size_t length = LookUpFormat(table, c.id, buffer.data(), c.capacity, FakeBuiltIn);
        EXPECT_EQ(std::wstring(c.expected), buffer.data()) << c.id << " into " << c.capacity;
        // The length has to describe the text finally chosen, also when a translation was rejected
        // for its specifiers.
        EXPECT_EQ(std::wcslen(c.expected), length) << c.id << " into " << c.capacity;
        EXPECT_EQ(L'#', buffer[c.capacity]) << c.id;
    }
}

}  // namespace
