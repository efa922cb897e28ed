/*
 * Turns the command line into one word of flags plus up to four numbers, and translates these into
 * the overrides the settings store takes. Options start with a slash or a hyphen and match
 * regardless of case; other arguments and unknown words are passed over silently. The two options
 * that take numbers are handled in the loop itself, the rest through a table of words and bits.
 * Flags only accumulate, so repeating an option changes nothing, while repeated numbers overwrite
 * the earlier ones.
 */
#include "app/launch_request.h"

#include <cwctype>

#include "settings/settings_values.h"

namespace {

struct OptionWord {
    const wchar_t* word;
    uint32_t bits;
};

// Several words may share the same bits as synonyms. The capture words carry small numbers for the
// mode byte rather than a bit each. A word with 0 is known but sets nothing.
constexpr OptionWord kOptions[] = {
    {L"nocheckver", LaunchBit::SkipVersionCheck},
    {L"nocheckrun", LaunchBit::SkipInstanceCheck},
    {L"startup", LaunchBit::StartMinimized},
    {L"minimized", LaunchBit::StartMinimized},
    {L"m", LaunchBit::StartMinimized},
    {L"exit", LaunchBit::ExitRequest},
    {L"x", LaunchBit::ExitRequest},
    {L"wait", LaunchBit::WaitForInstance},
    {L"w", LaunchBit::WaitForInstance},
    {L"delay", LaunchBit::StartDelay},
    {L"fullscreen", 1},
    {L"desktop", 1},
    {L"application", 2},
    {L"window", 3},
    {L"object", 4},
    {L"region", 5},
    {L"tbswitch", LaunchBit::TaskbarSwitch},
    {L"no-fixed-pos", LaunchBit::NoFixedPos},
    {L"no-fixed-size", LaunchBit::NoFixedSize},
    {L"hostCleanUp", 0},
};

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
    }
    return true;
}

}  // namespace

LaunchRequest ParseLaunchArguments(const std::vector<std::wstring>& arguments) {
    LaunchRequest request;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        if (argument.empty() || (argument[0] != L'/' && argument[0] != L'-')) continue;
        // Just one prefix character is removed, so "--wait" leaves "-wait" and matches nothing.
        const std::wstring_view word = std::wstring_view(argument).substr(1);

        if (EqualsIgnoringCase(word, L"fixed-pos")) {
            request.flags |= LaunchBit::FixedPos;
            // Both numbers must be there: with "/fixed-pos 10 20" as arguments 1 to 3, i + 2 is 3
            // and the size is 4. With fewer, the flag stays set but both coordinates take the
            // no-position value.
            if (i + 2 < arguments.size()) {
                request.fixedPosX = ClampRegionPosition(ParseIntValue(arguments[i + 1]));
                request.fixedPosY = ClampRegionPosition(ParseIntValue(arguments[i + 2]));
                // Steps over the numbers, so a negative one such as "-5" is not read as an option.
                i += 2;
            } else {
                request.fixedPosX = kNoFixedPosition;
                request.fixedPosY = kNoFixedPosition;
            }
            continue;
        }
        if (EqualsIgnoringCase(word, L"fixed-size")) {
            request.flags |= LaunchBit::FixedSize;
            if (i + 2 < arguments.size()) {
                request.fixedWidth = ClampRegionSize(ParseIntValue(arguments[i + 1]));
                request.fixedHeight = ClampRegionSize(ParseIntValue(arguments[i + 2]));
                i += 2;
            } else {
                // Zero stands in for both sizes when the pair is incomplete.
                request.fixedWidth = 0;
                request.fixedHeight = 0;
            }
            continue;
        }
        for (const OptionWord& option : kOptions) {
            if (EqualsIgnoringCase(word, option.word)) {
                request.flags |= option.bits;
                break;
            }
        }
    }
    return request;
}

// Opposite flags such as FixedPos and NoFixedPos can both be set; they are passed on as given,
// without choosing between them.
RegionOverrides RegionOverridesOf(const LaunchRequest& request) {
    RegionOverrides region;
    region.fixedPos = (request.flags & LaunchBit::FixedPos) != 0;
    region.noFixedPos = (request.flags & LaunchBit::NoFixedPos) != 0;
    region.fixedSize = (request.flags & LaunchBit::FixedSize) != 0;
    region.noFixedSize = (request.flags & LaunchBit::NoFixedSize) != 0;
    region.posX = request.fixedPosX;
    region.posY = request.fixedPosY;
    region.width = request.fixedWidth;
    region.height = request.fixedHeight;
    return region;
}
