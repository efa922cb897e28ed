#include "settings/mnemonic_text.h"

std::wstring WithoutMnemonic(std::wstring_view text) {
    std::wstring plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') {
            plain.push_back(text[i]);
            continue;
        }
        // The character after a mark is kept as it is, also a second "&".
        if (i + 1 < text.size()) plain.push_back(text[++i]);
    }
    return plain;
}
