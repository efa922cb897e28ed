/*
 * Checks that WithoutMnemonic drops an ampersand that marks a shortcut letter and keeps one for
 * each doubled pair.
 */
#include "settings/mnemonic_text.h"

#include <gtest/gtest.h>

namespace {

struct MnemonicCase {
    const wchar_t* text;
    const wchar_t* plain;
};

TEST(MnemonicText, MarksGoAndDoubledAmpersandsStay) {
    // In "&&&Tools" the first two ampersands leave one and the third is dropped, giving "&Tools".
    const MnemonicCase cases[] = {
        {L"", L""},
        {L"Region:", L"Region:"},
        {L"&New Snapshot:", L"New Snapshot:"},
        {L"Ob&ject:", L"Object:"},
        {L"Save && Close", L"Save & Close"},
        {L"&&&Tools", L"&Tools"},
        {L"end&", L"end"},
        {L"&", L""},
        {L"&\u00c4nderung", L"\u00c4nderung"},
    };
    for (const MnemonicCase& c : cases) {
        EXPECT_EQ(std::wstring(c.plain), WithoutMnemonic(c.text)) << "text: " << testing::PrintToString(std::wstring(c.text));
    }
}

}  // namespace
