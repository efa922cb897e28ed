// The vendor's version file and what the update check makes of it: reading the four numbers,
// packing them into the message word, comparing them with the program's own version, telling
// a version file from an error page, the once-a-day rule and the text of the "newer" box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct VersionNumbers {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;
    int32_t revision = 0;
};

// The version this program is.
inline constexpr VersionNumbers kProgramVersion = {3, 5, 5, 0};

// Only the start of the file is looked at; a version number never needs more.
inline constexpr size_t kVersionFileReadLimit = 31;

// The four numbers of a version text (already cut to the read limit; it ends at a zero
// byte if one comes first). The first number is read at the very start (leading blanks and a
// sign allowed), each further one after skipping to the next digit; a missing one is 0 and a
// number too large for 32 bits reads as the nearest limit.
VersionNumbers ParseVersionText(std::string_view text);

// major in bits 24-31, minor 16-23, build 8-15, revision 0-7, each cut to its low 8 bits.
uint32_t PackVersion(const VersionNumbers& version);
VersionNumbers UnpackVersion(uint32_t packed);

// Lexicographic comparison of the full numbers (before any cutting) with kProgramVersion.
bool IsNewerThanProgram(const VersionNumbers& version);

// Whether the bytes a download gave are a version file at all. A web server that cannot find
// the file answers with an error page, and a proxy or captive portal with a page of its own;
// taking such a page for "version 0" would tell the user that everything is up to date. A
// version file has at least one digit in its first bytes and does not start with markup.
bool LooksLikeVersionFile(std::string_view firstBytes);

// What a finished download means. Failed: nothing is shown and the time of the last check
// stays as it was, so the next periodic check tries again.
enum class UpdateOutcome { Failed, Newer, UpToDate };

struct VersionReply {
    UpdateOutcome outcome = UpdateOutcome::Failed;
    uint32_t packed = 0;  // the version of the file when the outcome is not Failed
};

// httpOk: the server answered with a success status (or the address is not HTTP at all).
VersionReply EvaluateVersionReply(bool httpOk, std::string_view firstBytes);

// The UpdateResult message's wParam: 1 a newer version exists, 0 up to date (a manual check
// shows the box), 2 up to date found by the periodic check (nothing is shown; the main window
// only records the time of the check).
namespace UpdateResultCode {
constexpr uintptr_t UpToDate = 0;
constexpr uintptr_t Newer = 1;
constexpr uintptr_t UpToDateQuiet = 2;
}  // namespace UpdateResultCode

// The message word for an outcome; false when nothing is posted (a failed check).
bool UpdateResultWord(UpdateOutcome outcome, bool manual, uintptr_t& wParam);

// FILETIME units (100 ns) in one day.
inline constexpr uint64_t kOneDayInFileTimeUnits = 864000000000ULL;

// The periodic check runs when no check was recorded (0) or the last one lies more than a
// day before now. A recorded time in the future (the clock was set back) holds the check
// back until a day after that time.
bool IsPeriodicCheckDue(uint64_t lastCheck, uint64_t now);

// The "newer version" text: each "%d" of the template, in order, gets major, minor and build
// of the packed version (so cut to 8 bits); "%%" is a percent sign; anything else after a
// percent sign stays as it is. The template comes from a language file, so it is never
// handed to a printf-style function.
std::wstring FillVersionTemplate(std::wstring_view textTemplate, uint32_t packed);

// The two halves of a FILETIME as the LastUpdate section keeps them.
inline uint32_t HighPart(uint64_t time) { return static_cast<uint32_t>(time >> 32); }
inline uint32_t LowPart(uint64_t time) { return static_cast<uint32_t>(time); }
inline uint64_t JoinParts(uint32_t high, uint32_t low) { return (static_cast<uint64_t>(high) << 32) | low; }
