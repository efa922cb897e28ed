// The version file as the update check reads it, and the decisions made from it.
#include <gtest/gtest.h>

#include <string>

#include "update/version_file.h"

namespace {

// Checks the rules of the update check on plain values, with no disk, network, window or clock. A
// text is cut to the read limit, parsed into four numbers and compared with the program's version;
// the evaluated reply then gives an outcome, from which the manual flag selects the code to post.
// Small helpers run these steps in that order and turn versions into dotted text, so the tables
// can state expected results as literals. Further tests cover the packed form, the message
// template and the rule for periodic checks.
std::string Dotted(const VersionNumbers& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.build) + "." +
           std::to_string(v.revision);
}

// The bytes the check reads from a downloaded file: at most the read limit.
std::string FirstBytes(const std::string& file) { return file.substr(0, kVersionFileReadLimit); }

struct BoxShown {
    bool posted;
    uintptr_t wParam;
};

// What a check started by hand or by the timer reports for a file's text.
BoxShown Report(const std::string& file, bool manual) {
    const VersionReply reply = EvaluateVersionReply(true, FirstBytes(file));
    // 99 is none of the result codes, so a call that leaves the word unwritten cannot pass for a
    // real result.
    BoxShown shown{false, 99};
    shown.posted = UpdateResultWord(reply.outcome, manual, shown.wParam);
    return shown;
}

TEST(VersionFile, TextsAndWhatEachCheckReports) {
    const struct {
        // A std::string rather than a pointer, because one row carries a zero byte inside its
        // text.
        std::string text;
        const char* parsed;
        bool newer;
    } cases[] = {
        {"3.5.5.0", "3.5.5.0", false},
        {"3.5.5.1", "3.5.5.1", true},
        {"3.5.6", "3.5.6.0", true},
        {"4", "4.0.0.0", true},
        {"3.5.4.9", "3.5.4.9", false},
        {"3.4.9.9", "3.4.9.9", false},
        {"v3.5.6.0", "0.3.5.6", false},  // the first number is read at the very start
        {"  +3.5.6.0\r\n", "3.5.6.0", true},
        {"-3.9.9.9", "-3.9.9.9", false},
        {"3-5_6 version 1", "3.5.6.1", true},
        {"3.5.5.0.9", "3.5.5.0", false},
        {std::string("3.5\0" "9.9", 7), "3.5.0.0", false},  // a zero byte ends the text
        {"99999999999.1", "2147483647.1.0.0", true},
    };
    for (const auto& c : cases) {
        const std::string& text = c.text;
        SCOPED_TRACE("version file \"" + text + "\"");
        const VersionNumbers version = ParseVersionText(FirstBytes(text));
        EXPECT_EQ(c.parsed, Dotted(version));
        EXPECT_EQ(c.newer, IsNewerThanProgram(version));

        const BoxShown manual = Report(text, true);
        const BoxShown automatic = Report(text, false);
        ASSERT_TRUE(manual.posted);
        ASSERT_TRUE(automatic.posted) << "the main window records the time of every check that worked";
        if (c.newer) {
            // A newer version gives the same code whoever started the check; the manual flag
            // matters only when the program is up to date.
            EXPECT_EQ(UpdateResultCode::Newer, manual.wParam);
            EXPECT_EQ(UpdateResultCode::Newer, automatic.wParam);
        } else {
            EXPECT_EQ(UpdateResultCode::UpToDate, manual.wParam) << "manual: the up-to-date box";
            EXPECT_EQ(UpdateResultCode::UpToDateQuiet, automatic.wParam) << "automatic: nothing shown";
        }
    }
}

TEST(VersionFile, OnlyTheFirst31BytesCount) {
    // Byte 31 onwards would make it 3.5.5.10 and newer, and a revision of its own.
    const std::string file = "3.5.5.0                        1.2.3";
    ASSERT_GT(file.size(), kVersionFileReadLimit);
    // The literals below are counted for 31, so a changed limit must stop the test here.
    ASSERT_EQ(31u, kVersionFileReadLimit);
    EXPECT_EQ("3.5.5.0", Dotted(ParseVersionText(FirstBytes(file))));
    const std::string padded = std::string(30, ' ') + "4";  // the digit is byte 31: still read
    EXPECT_EQ("4.0.0.0", Dotted(ParseVersionText(FirstBytes(padded))));
    const std::string tooFar = std::string(31, ' ') + "4";  // byte 32: not read
    // The cut leaves 31 blanks and no digit, so this is a failed check and not version 0.0.0.0.
    EXPECT_FALSE(LooksLikeVersionFile(FirstBytes(tooFar)));
    EXPECT_EQ(UpdateOutcome::Failed, EvaluateVersionReply(true, FirstBytes(tooFar)).outcome);
}

// Each number must be cut before it is shifted into place, or it would spill into its neighbours.
// 257, 258, 511 and 1024 leave 01, 02, FF and 00, and -1 leaves FF without touching the other
// bytes.
TEST(VersionFile, PackingCutsEachNumberToEightBits) {
    const struct {
        VersionNumbers version;
        uint32_t packed;
    } cases[] = {
        {{3, 5, 5, 0}, 0x03050500u},
        {{3, 5, 6, 0}, 0x03050600u},
        {{255, 255, 255, 255}, 0xFFFFFFFFu},
        {{256, 1, 2, 3}, 0x00010203u},
        {{257, 258, 511, 1024}, 0x0102FF00u},
        {{-1, 0, 0, 0}, 0xFF000000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Dotted(c.version));
        EXPECT_EQ(c.packed, PackVersion(c.version)) << std::hex << "expected 0x" << c.packed << ", got 0x"
                                                    << PackVersion(c.version);
    }
    // Four different bytes, so any swapped order shows.
    const VersionNumbers back = UnpackVersion(0x04030201u);
    EXPECT_EQ("4.3.2.1", Dotted(back));
}

TEST(VersionFile, TheNewerTextShowsNumbersCutToEightBits) {
    const std::wstring text =
        L"A new version of Vistrel (%d.%d.%d) is available online.\r\nWould you like to download and install it now?";
    // Packed as 0x00010203, so the three places in the text get 0, 1 and 2; the revision 3 is not
    // shown.
    const VersionReply big = EvaluateVersionReply(true, "256.1.2.3");
    ASSERT_EQ(UpdateOutcome::Newer, big.outcome) << "256 is compared in full";
    EXPECT_EQ(L"A new version of Vistrel (0.1.2) is available online.\r\nWould you like to download and install it now?",
              FillVersionTemplate(text, big.packed));
    // The places are filled in the order major, minor, build, and the revision 7 is left out.
    EXPECT_EQ(L"Neu: 3.5.6", FillVersionTemplate(L"Neu: %d.%d.%d", PackVersion({3, 5, 6, 7})));
    // A translation's text is data: other conversions stay as written, a fourth %d gets 0.
    EXPECT_EQ(L"%s 100% 3.5.6 0 %x", FillVersionTemplate(L"%s 100%% %d.%d.%d %d %x", PackVersion({3, 5, 6, 7})));
    // A percent sign as the last character has nothing after it to form a conversion and is kept.
    EXPECT_EQ(L"end %", FillVersionTemplate(L"end %", 0));
}

TEST(VersionFile, RepliesThatAreNotVersionFilesAreFailedChecks) {
    const struct {
        const char* what;
        bool httpOk;
        // Built with an explicit length where a zero byte comes first, since a plain literal would
        // end there. The literal is split so that the 3 does not become part of the octal escape.
        std::string bytes;
    } cases[] = {
        {"HTTP error with a version-like body", false, "9.9.9.9"},
        {"HTML error page", true, "<!DOCTYPE HTML>\n<html lang=\"en\">\n<head>"},
        {"HTML page with digits", true, "<html><body>404 Not Found</body>"},
        {"markup after blanks", true, "  \r\n<p>3.6.0.0</p>"},
        {"empty body", true, ""},
        {"only blanks", true, " \r\n\t"},
        {"no digit", true, "version unknown"},
        {"zero byte first", true, std::string("\0" "3.6.0.0", 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const VersionReply reply = EvaluateVersionReply(c.httpOk, FirstBytes(c.bytes));
        EXPECT_EQ(UpdateOutcome::Failed, reply.outcome);
        // A refused outcome must leave the caller's word alone, which the 77 proves.
        uintptr_t wParam = 77;
        EXPECT_FALSE(UpdateResultWord(reply.outcome, true, wParam)) << "a manual check shows nothing either";
        EXPECT_EQ(77u, wParam);
    }
}

TEST(VersionFile, OnceADayRule) {
    // The time is passed in, so the edges can be tested to a single unit. A check is due only when
    // more than a day has passed; exactly one day is not enough.
    const uint64_t now = 0x01DB000000000000ULL;
    const uint64_t hour = kOneDayInFileTimeUnits / 24;
    const struct {
        const char* what;
        uint64_t last;
        bool due;
    } cases[] = {
        {"never checked", 0, true},
        {"one hour ago", now - hour, false},
        {"exactly one day ago", now - kOneDayInFileTimeUnits, false},
        {"a day and a unit ago", now - kOneDayInFileTimeUnits - 1, true},
        {"two days ago", now - 2 * kOneDayInFileTimeUnits, true},
        {"one hour in the future", now + hour, false},
        {"two days in the future", now + 2 * kOneDayInFileTimeUnits, false},
        {"now", now, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.due, IsPeriodicCheckDue(c.last, now));
    }
    // A future time holds the check back until a day after it.
    const uint64_t future = now + hour;
    EXPECT_FALSE(IsPeriodicCheckDue(future, future + kOneDayInFileTimeUnits));
    EXPECT_TRUE(IsPeriodicCheckDue(future, future + kOneDayInFileTimeUnits + 1));
}

TEST(VersionFile, TimeHalvesJoinBack) {
    // The low half has its top bit set, so widening it as a signed number would overwrite the high
    // half with ones.
    const uint64_t time = 0x01DB123489ABCDEFULL;
    EXPECT_EQ(0x01DB1234u, HighPart(time));
    EXPECT_EQ(0x89ABCDEFu, LowPart(time));
    EXPECT_EQ(time, JoinParts(HighPart(time), LowPart(time)));
}

}  // namespace
