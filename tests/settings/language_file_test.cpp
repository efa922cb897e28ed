/*
 * Checks the language file parser against byte sequences built in memory, so no file on disk is
 * needed. Small helpers turn readable text into UTF-16LE bytes, and one shared table pairs such
 * bytes with the expected status and entries. Two tests run the whole table: the first checks the
 * results, the second feeds the same bytes at an odd address and in an exactly sized block.
 * Further tests cover the reported error offset and the rule for language names.
 */
#include "settings/language_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace {

using namespace std::string_view_literals;
using Bytes = std::vector<unsigned char>;

// The bytes of text as UTF-16LE, after the byte-order mark FF FE unless told otherwise.
Bytes Utf16(std::u16string_view text, bool byteOrderMark = true) {
    Bytes bytes;
    if (byteOrderMark) bytes = {0xFF, 0xFE};
    for (const char16_t unit : text) {
        // Low byte first: U+20AC becomes AC 20. Working on code units means that a character
        // beyond U+FFFF is written as its two surrogates, four bytes in all.
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return bytes;
}

// Keeps the first size bytes. The size counts the two bytes of the mark, so n whole code units
// need 2 + 2 * n; a larger size than the input would pad with zeros instead.
Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

Bytes Append(Bytes bytes, std::initializer_list<unsigned char> tail) {
    bytes.insert(bytes.end(), tail);
    return bytes;
}

std::u16string Repeat(std::u16string_view piece, size_t count) {
    std::u16string result;
    for (size_t i = 0; i < count; ++i) result.append(piece);
    return result;
}

// The raw text is inserted without escaping, so a case must spell out its backslashes itself, and
// a bare quote in it would end the text early.
std::u16string EntryOf(std::u16string_view id, std::u16string_view rawText) {
    return std::u16string(id) + u"=\"" + std::u16string(rawText) + u"\"";
}

std::wstring Wide(std::wstring_view text, size_t count = 1) {
    std::wstring result;
    for (size_t i = 0; i < count; ++i) result.append(text);
    return result;
}

// One parser input with its expected outcome. For a status other than Ok the table expects an
// empty list, even where complete entries come before the error.
struct ParseCase {
    const char* name;
    Bytes bytes;
    LanguageFileStatus status;
    std::vector<LanguageEntry> entries;
};

const char* StatusName(LanguageFileStatus status) {
    switch (status) {
    case LanguageFileStatus::Ok: return "Ok";
    case LanguageFileStatus::NoByteOrderMark: return "NoByteOrderMark";
    case LanguageFileStatus::SyntaxError: return "SyntaxError";
    case LanguageFileStatus::TextTooLong: return "TextTooLong";
    case LanguageFileStatus::UnexpectedEnd: return "UnexpectedEnd";
    }
    // Reached only by a value outside the enumerators above; it gives the caller a valid string to
    // build and print in a failure message.
    return "?";
}

std::string Describe(const std::vector<LanguageEntry>& entries) {
    std::string out = "{";
    for (const LanguageEntry& e : entries) {
        out += " " + std::to_string(e.id) + "=" + testing::PrintToString(e.text);
    }
    return out + " }";
}

// Order matters, because the parser has to keep the order of the file and both entries of a
// duplicate id. Comparing std::wstring objects also covers characters after an embedded zero.
bool SameEntries(const std::vector<LanguageEntry>& a, const std::vector<LanguageEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].text != b[i].text) return false;
    }
    return true;
}

// The truncation cases depend on these exact characters. The comment line takes 11 code units, so
// the 23 units that are kept end with the 0 of 350, just before its closing quote. One byte more
// leaves half of that quote, which must not close the text.
const std::u16string kMinimalFile = u"; Deutsch\r\n10001 = \"350\"\r\n22050 = \"Allgemein\"\r\n";

// The length cases count elements, where a plain code unit or a whole escape is one element and
// 255 is the limit. An unknown escape such as \q is one element but keeps both characters, so 255
// of them yield 510. Ids may have up to 11 digits and wrap at 2^32: 99999999999 becomes
// 1215752191. Literals with zero characters need the sv suffix, since a plain literal would end at
// the first zero.
const std::vector<ParseCase>& ParseCases() {
    using S = LanguageFileStatus;
    // Built once on first use and then shared by both tests that walk the table, so neither may
    // change it.
    static const std::vector<ParseCase> cases = {
        {"only the version", Utf16(u"10001=\"300\""), S::Ok, {{10001, L"300"}}},
        {"minimal file", Utf16(kMinimalFile), S::Ok, {{10001, L"350"}, {22050, L"Allgemein"}}},
        {"byte-order mark only", Utf16(u""), S::Ok, {}},
        {"filler only", Utf16(u" \t\r\n;x\n; no line feed at the end"), S::Ok, {}},
        {"zero characters are filler", Utf16(u"\0" u"1\0=\0\"a\"\0"sv), S::Ok, {{1, L"a"}}},
        {"entries need no filler between them", Utf16(u"1=\"a\"2=\"b\""), S::Ok, {{1, L"a"}, {2, L"b"}}},
        {"file order kept", Utf16(u"9=\"a\" 3=\"b\""), S::Ok, {{9, L"a"}, {3, L"b"}}},
        {"duplicate ids both kept", Utf16(u"7=\"a\"\n7=\"b\""), S::Ok, {{7, L"a"}, {7, L"b"}}},
        {"empty text", Utf16(u"1=\"\""), S::Ok, {{1, L""}}},

        {"UTF-8 with its mark", Bytes{0xEF, 0xBB, 0xBF, '1', '=', '"', 'a', '"'}, S::NoByteOrderMark, {}},
        {"UTF-16 without a mark", Utf16(u"1=\"a\"", false), S::NoByteOrderMark, {}},
        {"big-endian mark", Bytes{0xFE, 0xFF, 0, '1', 0, '=', 0, '"', 0, 'a', 0, '"'}, S::NoByteOrderMark, {}},
        {"empty file", Bytes{}, S::NoByteOrderMark, {}},
        {"one byte", Bytes{0xFF}, S::NoByteOrderMark, {}},
        {"mark and an odd byte", Bytes{0xFF, 0xFE, '1'}, S::Ok, {}},
        {"odd last byte ignored", Append(Utf16(u"1=\"a\""), {'2'}), S::Ok, {{1, L"a"}}},
        {"odd byte cannot close a text", Append(Utf16(u"1=\"a"), {'"'}), S::UnexpectedEnd, {}},
        {"truncated inside the text", Cut(Utf16(kMinimalFile), 2 + 2 * 23), S::UnexpectedEnd, {}},
        {"truncated inside a code unit", Cut(Utf16(kMinimalFile), 2 + 2 * 23 + 1), S::UnexpectedEnd, {}},

        {"255 elements", Utf16(EntryOf(u"1", Repeat(u"x", 255))), S::Ok, {{1, Wide(L"x", 255)}}},
        {"256 elements", Utf16(EntryOf(u"1", Repeat(u"x", 256))), S::TextTooLong, {}},
        {"255 escapes", Utf16(EntryOf(u"1", Repeat(u"\\n", 255))), S::Ok, {{1, Wide(L"\n", 255)}}},
        {"256 escapes", Utf16(EntryOf(u"1", Repeat(u"\\\"", 256))), S::TextTooLong, {}},
        {"255 kept escapes give 510 characters", Utf16(EntryOf(u"1", Repeat(u"\\q", 255))), S::Ok,
         {{1, Wide(L"\\q", 255)}}},
        {"surrogates count as two elements", Utf16(EntryOf(u"1", Repeat(u"\U0001F600", 128))), S::TextTooLong, {}},

        {"escapes", Utf16(EntryOf(u"1", u"\\\"q\\\" \\\\ a\\nb\\rc\\td")), S::Ok, {{1, L"\"q\" \\ a\nb\rc\td"}}},
        {"backslash q kept", Utf16(EntryOf(u"1", u"a\\qb")), S::Ok, {{1, L"a\\qb"}}},
        {"escapes are lower case", Utf16(EntryOf(u"1", u"\\N\\T")), S::Ok, {{1, L"\\N\\T"}}},
        {"backslash before a line break kept", Utf16(EntryOf(u"1", u"a\\\nb")), S::Ok, {{1, L"a\\\nb"}}},
        {"line breaks in the text", Utf16(EntryOf(u"1", u"one\r\ntwo\nthree")), S::Ok, {{1, L"one\r\ntwo\nthree"}}},
        {"semicolon inside a text", Utf16(EntryOf(u"1", u"a;b")), S::Ok, {{1, L"a;b"}}},
        {"zero character inside a text", Utf16(u"1=\"a\0b\""sv), S::Ok, {{1, std::wstring(L"a\0b", 3)}}},
        {"code units kept as they are", Utf16(u"1=\"Gr\u00F6\u00DFe \u20AC\U0001F600\""), S::Ok,
         {{1, std::wstring{L'G', L'r', wchar_t(0xF6), wchar_t(0xDF), L'e', L' ', wchar_t(0x20AC), wchar_t(0xD83D),
                           wchar_t(0xDE00)}}}},

        {"comment between id and equals", Utf16(u"1 ; \"=\" note\r\n= \"a\""), S::Ok, {{1, L"a"}}},
        {"comment between equals and quote", Utf16(u"1 =; note\n\t\"a\""), S::Ok, {{1, L"a"}}},
        {"comment runs only to the line feed", Utf16(u"; 1=\"a\"\r2=\"b\"\n3=\"c\""), S::Ok, {{3, L"c"}}},

        {"11 digits modulo 2^32", Utf16(EntryOf(u"99999999999", u"a")), S::Ok,
         {{static_cast<uint32_t>(99999999999ull), L"a"}}},
        {"2^32 wraps to 0", Utf16(EntryOf(u"4294967296", u"a")), S::Ok, {{0, L"a"}}},
        {"leading zeros count as digits", Utf16(EntryOf(u"00000000042", u"a")), S::Ok, {{42, L"a"}}},
        {"12 digits", Utf16(EntryOf(u"123456789012", u"a")), S::SyntaxError, {}},
        {"12 digits of zeros", Utf16(EntryOf(u"000000000042", u"a")), S::SyntaxError, {}},
        {"no digits give id 0", Utf16(u"=\"zero\""), S::Ok, {{0, L"zero"}}},

        {"letter where the id stands", Utf16(EntryOf(u"a1", u"x")), S::SyntaxError, {}},
        {"sign before the id", Utf16(EntryOf(u"+1", u"x")), S::SyntaxError, {}},
        {"letter after the id", Utf16(EntryOf(u"1a", u"x")), S::SyntaxError, {}},
        {"second number before equals", Utf16(EntryOf(u"1 2", u"x")), S::SyntaxError, {}},
        {"quote where equals stands", Utf16(u"1\"a\""), S::SyntaxError, {}},
        {"text without quotes", Utf16(u"1=a"), S::SyntaxError, {}},
        {"single quotes", Utf16(u"1='a'"), S::SyntaxError, {}},
        {"junk after an entry", Utf16(u"1=\"a\"x"), S::SyntaxError, {}},
        {"vertical tab is no filler", Utf16(u"1=\"a\"\v"), S::SyntaxError, {}},
        {"second mark is no filler", Utf16(u"\uFEFF1=\"a\""), S::SyntaxError, {}},

        {"end after the id", Utf16(u"1"), S::UnexpectedEnd, {}},
        {"end in a comment after the id", Utf16(u"1 ; note"), S::UnexpectedEnd, {}},
        {"end after equals", Utf16(u"1 = "), S::UnexpectedEnd, {}},
        {"unterminated text", Utf16(u"1=\"abc"), S::UnexpectedEnd, {}},
        {"end after a backslash", Utf16(u"1=\"ab\\"), S::UnexpectedEnd, {}},
        {"escaped closing quote", Utf16(u"1=\"ab\\\""), S::UnexpectedEnd, {}},
        {"earlier entries dropped on failure", Utf16(u"1=\"a\" 2=\"b"), S::UnexpectedEnd, {}},
    };
    return cases;
}

TEST(LanguageFile, Parse) {
    for (const ParseCase& c : ParseCases()) {
        // The stale entry shows that the parser replaces the caller's list rather than appending
        // to it, and that it clears the list on failure too.
        std::vector<LanguageEntry> entries = {{99, L"stale"}};
        const LanguageFileStatus status = ParseLanguageFile(c.bytes.data(), c.bytes.size(), entries);
        // Comparing names makes a failure print words instead of raw enum values. One side has to
        // be a std::string, or the two pointers would be compared rather than the characters.
        EXPECT_EQ(StatusName(c.status), std::string(StatusName(status))) << c.name;
        EXPECT_TRUE(SameEntries(c.entries, entries))
            << c.name << ": expected " << Describe(c.entries) << ", got " << Describe(entries);
    }
}

// A mapped view needs no alignment, and a view that ends exactly at a page would let any read
// past its end fault; an exactly sized heap copy at an odd address makes ASan catch both.
TEST(LanguageFile, ReadsOnlyInsideAnUnalignedView) {
    for (const ParseCase& c : ParseCases()) {
        // An empty input has no bytes to shift or to size exactly; the null pointer calls after
        // the loop cover that end of the range.
        if (c.bytes.empty()) continue;
        // The spare byte in front moves the data to an odd address, because the vector's own
        // storage starts at an aligned one.
        std::vector<unsigned char> padded(c.bytes.size() + 1);
        std::copy(c.bytes.begin(), c.bytes.end(), padded.begin() + 1);
        // A plain array has no spare capacity behind it, whereas a vector may reserve more than
        // its size and so hide a read past the end.
        const std::unique_ptr<unsigned char[]> exact(new unsigned char[c.bytes.size()]);
        std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
        std::vector<LanguageEntry> shifted;
        std::vector<LanguageEntry> sized;
        const LanguageFileStatus shiftedStatus = ParseLanguageFile(padded.data() + 1, c.bytes.size(), shifted);
        const LanguageFileStatus sizedStatus = ParseLanguageFile(exact.get(), c.bytes.size(), sized);
        EXPECT_EQ(StatusName(c.status), std::string(StatusName(shiftedStatus))) << c.name;
        EXPECT_EQ(StatusName(c.status), std::string(StatusName(sizedStatus))) << c.name;
        EXPECT_TRUE(SameEntries(c.entries, shifted)) << c.name;
    }
    std::vector<LanguageEntry> entries;
    EXPECT_EQ(LanguageFileStatus::NoByteOrderMark, ParseLanguageFile(nullptr, 0, entries));
    // The length claims 100 bytes behind a null pointer, so the parser has to test the pointer
    // before it looks for the mark.
    EXPECT_EQ(LanguageFileStatus::NoByteOrderMark, ParseLanguageFile(nullptr, 100, entries));
}

// Offsets count code units from the start of the file with the mark as unit 0, so the first
// character of the text is unit 1. In the first case 1="a" fills units 1 to 5, the line feed is
// unit 6 and the stray x is unit 7. For a text that is too long, the offset is that of the 256th
// element: three units come before it, giving 3 + 256. At an unexpected end, it is the position
// just past the last unit.
TEST(LanguageFile, ErrorOffsetNamesTheOffendingCodeUnit) {
    struct OffsetCase { std::u16string text; size_t offset; };
    const OffsetCase cases[] = {
        {u"1=\"a\"\nx", 7},            // the mark is code unit 0
        {u"123456789012=\"a\"", 12},    // the twelfth digit
        {u"1 ; c\n = 'a'", 10},
        {u"1=\"" + Repeat(u"y", 256) + u"\"", 3 + 256},
        {u"1=\"abc", 7},                // the end of the file
    };
    for (const OffsetCase& c : cases) {
        const Bytes bytes = Utf16(c.text);
        std::vector<LanguageEntry> entries;
        size_t offset = 0;
        EXPECT_NE(LanguageFileStatus::Ok, ParseLanguageFile(bytes.data(), bytes.size(), entries, &offset));
        // Only the first 20 units are printed, which keeps the case with 256 repeated letters
        // readable.
        EXPECT_EQ(c.offset, offset) << testing::PrintToString(std::u16string_view(c.text).substr(0, 20));
    }
}

struct NameCase { const wchar_t* name; bool valid; };
// The first group holds names that look risky but are accepted, including the empty name, a
// leading blank and a trailing dot. The second holds path separators, two dots in a row anywhere,
// control characters, wildcards and names made of blanks alone. The third holds device names,
// which are matched without regard to case and also with an extension or trailing blanks, as in
// Nul.x and PRN .x. COM and LPT need exactly one digit after them, superscripts included, so COM10
// passes.
const NameCase kNameCases[] = {
    {L"", true}, {L"Deutsch", true}, {L"Fran\u00E7ais", true}, {L"Portuguese (Brazil)", true}, {L"en-US", true},
    {L"Chinese Simplified", true}, {L"de.old", true}, {L"de.", true}, {L" Deutsch", true}, {L"Console", true},
    {L"COM10", true}, {L"NULL", true}, {L"LPT", true}, {L"CONIN", true}, {L"$CON", true},

    {L"..\\evil", false}, {L"../evil", false}, {L"sub\\de", false}, {L"sub/de", false}, {L"C:de", false},
    {L"de:stream", false}, {L"..", false}, {L"a..b", false}, {L"de\n", false},
    {L"de\tx", false}, {L"\x01", false}, {L"de\x7F", false}, {L"a<b", false}, {L"a>b", false},
    {L"a\"b", false}, {L"a|b", false}, {L"a?", false}, {L"*", false}, {L" ", false}, {L"   ", false},

    {L"CON", false}, {L"con", false}, {L"Nul.x", false}, {L"PRN .x", false}, {L"AUX ", false},
    {L"COM1", false}, {L"com0", false}, {L"lpt9", false}, {L"COM\u00B9", false}, {L"LPT\u00B3", false},
    {L"CONIN$", false}, {L"conout$", false},
};

TEST(LanguageFile, LanguageNames) {
    for (const NameCase& c : kNameCases) {
        // Wrapping the name in a std::wstring prints its characters, with control characters
        // escaped, rather than a pointer.
        EXPECT_EQ(c.valid, IsValidLanguageName(c.name)) << "name: " << testing::PrintToString(std::wstring(c.name));
    }
    // The explicit length keeps the zero character inside the view. Passed as a plain literal, the
    // name would end at de and be valid.
    EXPECT_FALSE(IsValidLanguageName(std::wstring_view(L"de\0x", 4)));
}

}  // namespace
