// The language file: a UTF-16LE text of entries `id = "text"` that replaces built-in texts by
// id. The parser works on the bytes of the whole mapped file, so the Windows side only maps the
// file and hands the view over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct LanguageEntry {
    uint32_t id = 0;
    std::wstring text;  // unescaped; one wchar_t per UTF-16 code unit, whatever the width of wchar_t
};

enum class LanguageFileStatus {
    Ok,
    NoByteOrderMark,  // shorter than one code unit, or the first code unit is not 0xFEFF
    SyntaxError,      // a character where an id, '=' or the opening quote should stand (a 12th id digit too)
    TextTooLong,      // a text with a 256th element
    UnexpectedEnd,    // the file ends inside an entry
};

// At most this many elements (plain code units or escape sequences) per text.
inline constexpr size_t kMaxLanguageTextElements = 255;
// At most this many decimal digits per id; the value is taken modulo 2^32.
inline constexpr size_t kMaxLanguageIdDigits = 11;

// Parses size bytes at bytes into entries, in file order. Only whole code units are read (an
// odd last byte is ignored) and no read leaves the view. On any status but Ok, entries is
// empty; errorOffset (optional) then receives the index of the offending code unit, counting
// the byte-order mark as 0.
LanguageFileStatus ParseLanguageFile(const void* bytes, size_t size, std::vector<LanguageEntry>& entries,
                                     size_t* errorOffset = nullptr);

// Whether name may stand for N in "lang\N.lng". The name comes from the settings file, which
// anyone can edit, and must not reach outside the lang folder or open a device. The empty name
// (built-in English) is valid. Rejected: path separators, drive or stream colons, "..", control
// characters, the characters Windows forbids in file names (< > " | ? *), names made only of
// blanks, and the DOS device names (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9, LPT0-9 and the
// superscript-digit forms) in any case, which Windows opens as devices even with an extension.
bool IsValidLanguageName(std::wstring_view name);
