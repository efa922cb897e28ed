/*
 * Runs command lines and Windows version numbers through two table-driven tests. Each launch row
 * is given a program path in front, parsed by ParseLaunchArguments, and compared with the flags
 * word and the four position and size fields. The version rows go through ComputeOsLevel, which
 * reports whether a system is supported and which level bits it has. Both tests add a trace naming
 * the row, so a failure can be tied to its input.
 */
#include "app/launch_request.h"

#include <gtest/gtest.h>

#include "base/os_level.h"

namespace {

// The row lists fields in the order the aggregate initialisers use, so a new field belongs at the
// end or in every row. Flags is compared as a whole word: an unexpected extra bit fails as surely
// as a missing one.
struct LaunchCase {
    std::vector<std::wstring> arguments;  // without the program path
    uint32_t flags;
    int32_t posX, posY, width, height;
};

// A number is read from the front of its argument: " +640" gives 640 and "480px" gives 480, while
// "abc" gives 0. The two arguments after /fixed-pos are taken as numbers whatever they hold, so in
// "/fixed-pos 10 /region" the last word becomes y = 0 and mode 5 is absent from flags.
const LaunchCase kLaunchCases[] = {
    {{}, 0, 0, 0, 0, 0},
    {{L"/Region"}, 5, 0, 0, 0, 0},
    {{L"-region"}, 5, 0, 0, 0, 0},
    {{L"region"}, 0, 0, 0, 0, 0},  // not an option without slash or dash
    {{L"/nosuchoption", L"/"}, 0, 0, 0, 0, 0},
    {{L"/window", L"/application"}, 3, 0, 0, 0, 0},
    {{L"/fullscreen", L"/object"}, 5, 0, 0, 0, 0},
    {{L"/DESKTOP"}, 1, 0, 0, 0, 0},
    {{L"/m"}, LaunchBit::StartMinimized, 0, 0, 0, 0},
    {{L"/startup", L"-minimized"}, LaunchBit::StartMinimized, 0, 0, 0, 0},
    {{L"/x", L"/w"}, LaunchBit::ExitRequest | LaunchBit::WaitForInstance, 0, 0, 0, 0},
    {{L"/exit", L"/wait", L"/nocheckver", L"/nocheckrun", L"/delay", L"/tbswitch"},
     LaunchBit::ExitRequest | LaunchBit::WaitForInstance | LaunchBit::SkipVersionCheck |
         LaunchBit::SkipInstanceCheck | LaunchBit::StartDelay | LaunchBit::TaskbarSwitch,
     0, 0, 0, 0},
    {{L"/hostCleanUp"}, 0, 0, 0, 0, 0},
    {{L"/fixed-pos", L"10", L"20"}, LaunchBit::FixedPos, 10, 20, 0, 0},
    // A single number after fixed-pos is not a position: both become "no position".
    {{L"/fixed-pos", L"10"}, LaunchBit::FixedPos, kNoFixedPosition, kNoFixedPosition, 0, 0},
    {{L"/fixed-pos", L"10", L"/region"}, LaunchBit::FixedPos, 10, 0, 0, 0},
    {{L"/fixed-size"}, LaunchBit::FixedSize, 0, 0, 0, 0},
    {{L"/fixed-size", L" +640", L"480px", L"/window"}, LaunchBit::FixedSize | 3, 0, 0, 640, 480},
    {{L"/fixed-size", L"abc", L"-5"}, LaunchBit::FixedSize, 0, 0, 0, 0},
    // Hostile sizes and positions stay inside a range the region arithmetic can take.
    {{L"/fixed-size", L"2147483647", L"2147483647"}, LaunchBit::FixedSize, 0, 0, 65535, 65535},
    {{L"/fixed-size", L"99999999999999999999", L"1"}, LaunchBit::FixedSize, 0, 0, 65535, 1},
    {{L"/fixed-pos", L"-2147483648", L"2147483647"}, LaunchBit::FixedPos, -2000000000, 2000000000, 0, 0},
    {{L"/no-fixed-pos", L"/no-fixed-size"}, LaunchBit::NoFixedPos | LaunchBit::NoFixedSize, 0, 0, 0, 0},
};

TEST(LaunchRequest, OptionTable) {
    for (const LaunchCase& c : kLaunchCases) {
        // The parser skips element 0, so without this path the first option of each row would be
        // lost.
        std::vector<std::wstring> arguments{L"C:\\Vistrel\\Vistrel.exe"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const LaunchRequest request = ParseLaunchArguments(arguments);
        std::wstring joined;
        for (const auto& a : c.arguments) joined += a + L" ";
        // Narrowing character by character is enough here because the options in the table are
        // plain ASCII.
        SCOPED_TRACE(std::string(joined.begin(), joined.end()));
        EXPECT_EQ(c.flags, request.flags);
        EXPECT_EQ(c.posX, request.fixedPosX);
        EXPECT_EQ(c.posY, request.fixedPosY);
        EXPECT_EQ(c.width, request.fixedWidth);
        EXPECT_EQ(c.height, request.fixedHeight);
    }
}

// The same text in second place gives 5 in the option table; in first place it has to leave flags
// at 0.
TEST(LaunchRequest, ProgramPathIsNeverAnOption) {
    EXPECT_EQ(0u, ParseLaunchArguments({L"/region"}).flags);
}

struct OsCase {
    uint32_t platform, major, minor;
    bool supported;
    uint32_t level;
};

// Support starts at 5.0, whose level is 0, so level alone cannot tell it from an unsupported
// system. The Vista and Win7 bits belong to major version 6: 6.3 has both, but 7.0 and 10.0 carry
// just Xp.
const OsCase kOsCases[] = {
    {1, 5, 1, false, 0},  // not NT
    {2, 4, 0, false, 0},
    {2, 3, 51, false, 0},
    {2, 5, 0, true, 0},
    {2, 5, 1, true, OsLevelBit::Xp},
    {2, 5, 2, true, OsLevelBit::Xp},
    {2, 6, 0, true, OsLevelBit::Xp | OsLevelBit::Vista},
    {2, 6, 1, true, OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7},
    {2, 6, 3, true, OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7},
    {2, 7, 0, true, OsLevelBit::Xp},
    {2, 10, 0, true, OsLevelBit::Xp},
};

TEST(OsLevel, VersionTable) {
    for (const OsCase& c : kOsCases) {
        const OsLevelResult result = ComputeOsLevel({c.platform, c.major, c.minor});
        SCOPED_TRACE(testing::Message() << c.platform << " " << c.major << "." << c.minor);
        EXPECT_EQ(c.supported, result.supported);
        EXPECT_EQ(c.level, result.level);
    }
}

}  // namespace
