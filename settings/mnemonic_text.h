// Control texts carry "&" before their mnemonic letter. Where the same text is shown as plain
// text (a list row, a message), the marks must go.
#pragma once

#include <string>
#include <string_view>

// The text as the user sees it: "&x" becomes "x", "&&" a single "&", a lone "&" at the end goes.
std::wstring WithoutMnemonic(std::wstring_view text);
