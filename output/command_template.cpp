/*
 * Fills in a command template and cuts the resulting line into program and parameters. Expansion
 * is a single pass from left to right: inserted text goes straight to the output and is not
 * scanned again, so a percent sign in the image path stays as it is.
 */
#include "output/command_template.h"

#include <cwchar>

namespace {

bool StartsWithAt(const std::wstring& text, size_t at, const wchar_t* word) {
    const size_t length = std::wcslen(word);
    // The comparison is cut off at the end of the text, so a placeholder missing its last
    // characters does not match. The position must not lie beyond the end.
    return text.compare(at, length, word) == 0;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

size_t SkipBlanks(const std::wstring& text, size_t at) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

}  // namespace

std::wstring ExpandCommandTemplate(const std::wstring& commandTemplate, const TemplateTime& time,
                                   const std::wstring& imagePath) {
    std::wstring out;
    const std::wstring& text = commandTemplate;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != L'%') {
            out += text[i++];
            continue;
        }
        if (StartsWithAt(text, i, L"%DATE%") || StartsWithAt(text, i, L"%date%")) {
            out += TemplateDateText(time);
            i += 6;
        } else if (StartsWithAt(text, i, L"%TIME%") || StartsWithAt(text, i, L"%time%")) {
            out += TemplateTimeText(time);
            i += 6;
        } else if (StartsWithAt(text, i, L"%IMGPATH%") || StartsWithAt(text, i, L"%imgpath%")) {
            const size_t end = i + 9;
            // Both neighbours must be quotes: "%IMGPATH%" in quotes gets the bare path, while a
            // quote on one side only still adds a full pair.
            const bool quoted = i > 0 && text[i - 1] == L'"' && end < text.size() && text[end] == L'"';
            out += quoted ? imagePath : L'"' + imagePath + L'"';
            i = end;
        } else {
            out += L'%';
            // A doubled sign is consumed whole, so %%DATE%% comes out as the literal %DATE%.
            i += (i + 1 < text.size() && text[i + 1] == L'%') ? 2 : 1;
        }
    }
    return out;
}

CommandSplit SplitCommandLine(const std::wstring& commandLine, PathExistsProbe exists, void* context) {
    CommandSplit split;
    const size_t start = SkipBlanks(commandLine, 0);
    if (start >= commandLine.size()) return split;
    size_t rest = commandLine.size();
    if (commandLine[start] == L'"') {
        const size_t close = commandLine.find(L'"', start + 1);
        if (close == std::wstring::npos) {
            // Without a closing quote the rest stays at the end of the line, which leaves the
            // parameters empty.
            split.program = commandLine.substr(start + 1);
        } else {
            split.program = commandLine.substr(start + 1, close - start - 1);
            rest = close + 1;
        }
    } else {
        const std::wstring whole = commandLine.substr(start);
        // Tried before cutting at a blank, so an unquoted path with spaces in it can be the
        // program.
        if (exists && exists(whole, context)) {
            split.program = whole;
        } else {
            size_t blank = start;
            while (blank < commandLine.size() && !IsBlank(commandLine[blank])) ++blank;
            split.program = commandLine.substr(start, blank - start);
            rest = blank < commandLine.size() ? blank + 1 : blank;
        }
    }
    rest = SkipBlanks(commandLine, rest);
    if (rest < commandLine.size()) split.parameters = commandLine.substr(rest);
    return split;
}
