/*
 * Turns the raw bytes of a language file into id and text entries, and separately judges whether a
 * name may become part of a file path. One reader is passed by reference from the entry loop down
 * to the text parser, so its position is the whole parsing state and, when a step fails, also the
 * error offset. The first status other than Ok ends the parse and drops the entries gathered so
 * far. The name check shares no state with the parser and opens no file.
 */
#include "settings/language_file.h"

namespace {

constexpr uint32_t kByteOrderMark = 0xFEFF;

// Reads code units straight from the bytes: the mapped view need not be aligned, and wchar_t
// is 32-bit on some platforms, so the view is never taken as an array of wchar_t.
class CodeUnitReader {
public:
    // Halving the size drops an odd last byte: 7 bytes give 3 code units, so the second byte Peek
    // reads still lies inside the view.
    CodeUnitReader(const unsigned char* bytes, size_t size) : bytes_(bytes), count_(size / 2) {}

    bool AtEnd() const { return position_ >= count_; }
    size_t Position() const { return position_; }
    // Low byte first, so the bytes FF FE give 0xFEFF. There is no bounds check here; callers must
    // test AtEnd before each Peek.
    uint32_t Peek() const { return bytes_[2 * position_] | (static_cast<uint32_t>(bytes_[2 * position_ + 1]) << 8); }
    void Advance() { ++position_; }

private:
    const unsigned char* bytes_;
    size_t count_;
    size_t position_ = 0;
};

// Zero counts as filler, so zero padding between entries or after the last one is skipped instead
// of being a syntax error.
bool IsFillerCharacter(uint32_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0; }
bool IsDigit(uint32_t c) { return c >= L'0' && c <= L'9'; }

// Skips blanks and comments; a comment runs from ';' up to the next line feed.
void SkipFiller(CodeUnitReader& reader) {
    while (!reader.AtEnd()) {
        const uint32_t c = reader.Peek();
        // The line feed itself is left for the next round, which skips it as filler. A comment
        // that ends the file without one simply stops at the end.
        if (c == L';') {
            while (!reader.AtEnd() && reader.Peek() != L'\n') reader.Advance();
        } else if (IsFillerCharacter(c)) {
            reader.Advance();
        } else {
            return;
        }
    }
}

// 0 means "not a known escape"; it can serve as the marker because no known escape yields 0.
wchar_t Unescaped(uint32_t c) {
    switch (c) {
    case L'"': return L'"';
    case L'\\': return L'\\';
    case L'n': return L'\n';
    case L'r': return L'\r';
    case L't': return L'\t';
    default: return 0;
    }
}

// Reads the text after its opening quote, up to and including the closing quote.
LanguageFileStatus ParseText(CodeUnitReader& reader, std::wstring& text) {
    // Counts elements of the source, not characters stored. A known escape is one element and
    // stores one character, an unknown one stores two, so 255 elements can give up to 510
    // characters.
    size_t elements = 0;
    for (;;) {
        if (reader.AtEnd()) return LanguageFileStatus::UnexpectedEnd;
        const uint32_t c = reader.Peek();
        if (c == L'"') {
            reader.Advance();
            return LanguageFileStatus::Ok;
        }
        // Tested after the closing quote, so a text of exactly 255 elements still passes. The
        // reader stays on the 256th element, which becomes the error offset.
        if (elements == kMaxLanguageTextElements) return LanguageFileStatus::TextTooLong;
        ++elements;
        reader.Advance();
        if (c != L'\\') {
            text.push_back(static_cast<wchar_t>(c));
            continue;
        }
        if (reader.AtEnd()) return LanguageFileStatus::UnexpectedEnd;
        // The character after a backslash is consumed here, so an escaped quote never reaches the
        // closing-quote test above.
        const uint32_t next = reader.Peek();
        reader.Advance();
        if (const wchar_t unescaped = Unescaped(next); unescaped != 0) {
            text.push_back(unescaped);
        } else {  // an unknown escape stays as written
            text.push_back(L'\\');
            text.push_back(static_cast<wchar_t>(next));
        }
    }
}

// Reads one entry starting at its first character (a digit or '=').
LanguageFileStatus ParseEntry(CodeUnitReader& reader, LanguageEntry& entry) {
    uint64_t id = 0;
    // An entry that starts with '=' has no digits, and its id stays 0.
    size_t digits = 0;
    while (!reader.AtEnd() && IsDigit(reader.Peek())) {
        if (digits == kMaxLanguageIdDigits) return LanguageFileStatus::SyntaxError;
        id = id * 10 + (reader.Peek() - L'0');  // 11 digits stay far below 2^64
        ++digits;
        reader.Advance();
    }
    // Keeps the low 32 bits: 4294967297 becomes id 1.
    entry.id = static_cast<uint32_t>(id);

    SkipFiller(reader);
    if (reader.AtEnd()) return LanguageFileStatus::UnexpectedEnd;
    if (reader.Peek() != L'=') return LanguageFileStatus::SyntaxError;
    reader.Advance();

    SkipFiller(reader);
    if (reader.AtEnd()) return LanguageFileStatus::UnexpectedEnd;
    if (reader.Peek() != L'"') return LanguageFileStatus::SyntaxError;
    reader.Advance();

    return ParseText(reader, entry.text);
}

wchar_t UpperAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    }
    return true;
}

// Windows decides whether a name is a device on the part before the first dot, without its
// trailing blanks, so "nul.lng" and "COM1 .x.lng" both open devices.
bool IsDeviceName(std::wstring_view name) {
    // Without a dot, find returns npos and substr takes the whole name. "COM1 .x" gives "COM1 "
    // here and "COM1" once the blank is removed.
    std::wstring_view base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
        if (EqualsIgnoringAsciiCase(base, device)) return true;
    }
    // The device names left to test are three letters and one digit, so "COM10" is not taken for a
    // device.
    if (base.size() != 4) return false;
    if (!EqualsIgnoringAsciiCase(base.substr(0, 3), L"COM") && !EqualsIgnoringAsciiCase(base.substr(0, 3), L"LPT")) {
        return false;
    }
    const wchar_t digit = base[3];
    return (digit >= L'0' && digit <= L'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

}  // namespace

LanguageFileStatus ParseLanguageFile(const void* bytes, size_t size, std::vector<LanguageEntry>& entries,
                                     size_t* errorOffset) {
    entries.clear();
    // Null input is handled as an empty file and ends in NoByteOrderMark without a read.
    if (bytes == nullptr) size = 0;
    CodeUnitReader reader(static_cast<const unsigned char*>(bytes), size);
    const auto fail = [&](LanguageFileStatus status) {
        entries.clear();
        if (errorOffset != nullptr) *errorOffset = reader.Position();
        return status;
    };
    if (reader.AtEnd() || reader.Peek() != kByteOrderMark) return fail(LanguageFileStatus::NoByteOrderMark);
    reader.Advance();

    for (;;) {
        SkipFiller(reader);
        // The end of the input is a success only here, between entries. A file holding just the
        // byte-order mark gives Ok and no entries.
        if (reader.AtEnd()) return LanguageFileStatus::Ok;
        const uint32_t c = reader.Peek();
        if (!IsDigit(c) && c != L'=') return fail(LanguageFileStatus::SyntaxError);
        LanguageEntry entry;
        const LanguageFileStatus status = ParseEntry(reader, entry);
        if (status != LanguageFileStatus::Ok) return fail(status);
        entries.push_back(std::move(entry));
    }
}

bool IsValidLanguageName(std::wstring_view name) {
    if (name.empty()) return true;
    bool onlyBlanks = true;
    for (const wchar_t c : name) {
        if (c < 0x20 || c == 0x7F) return false;
        switch (c) {
        case L'\\': case L'/': case L':': case L'<': case L'>': case L'"': case L'|': case L'?': case L'*':
            return false;
        default:
            break;
        }
        if (c != L' ') onlyBlanks = false;
    }
    if (onlyBlanks) return false;
    // Refused anywhere in the name, so "a..b" is turned down as well.
    if (name.find(L"..") != std::wstring_view::npos) return false;
    return !IsDeviceName(name);
}
