/*
 * Checks how a template with placeholders becomes a file name that is free, valid and short
 * enough. A FileNameRequest goes to ExpandFileNameTemplate with a probe function, which is asked
 * whether a candidate path exists; the result carries the name and a status. The large case table
 * probes real temporary folders, while other tests use probes that record paths or call each one
 * taken, handing their log through the context pointer. The last test calls MakeValidFileName
 * directly, without a template.
 */
#include "output/file_name_template.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "output/image_formats.h"

namespace {

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escaped[16];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    return out;
}

const char* StatusName(FileNameStatus status) {
    switch (status) {
    case FileNameStatus::Ok: return "Ok";
    case FileNameStatus::Failed: return "Failed";
    case FileNameStatus::NameTaken: return "NameTaken";
    }
    return "?";
}

// Names use '\' between folder and file, as on Windows; natively the probe reads it as '/'.
std::filesystem::path ProbePath(const std::wstring& path) {
#ifdef _WIN32
    return std::filesystem::path(path);
#else
    // Outside Windows a backslash is an ordinary character in a file name, so without this the
    // probe would miss the files Touch created.
    std::wstring native = path;
    for (wchar_t& c : native) {
        if (c == L'\\') c = L'/';
    }
    return std::filesystem::path(native);
#endif
}

struct ProbeLog {
    int calls = 0;
};

bool RealFolderProbe(const std::wstring& path, void* context) {
    // The context may be null when a test does not count calls. A folder counts as existing just
    // like a file, so one named like the candidate blocks it; an error yields false instead of an
    // exception.
    if (context) ++static_cast<ProbeLog*>(context)->calls;
    std::error_code error;
    return std::filesystem::exists(ProbePath(path), error);
}

// A fresh folder under the system's temporary folder, removed again at the end.
class TempFolder {
public:
    // Clears what an interrupted earlier run may have left, since a leftover sshot-1.png would
    // shift the expected number. The error_code forms keep file-system trouble from throwing.
    explicit TempFolder(const std::string& name) {
        std::error_code error;
        path_ = std::filesystem::temp_directory_path(error) / ("vistrel-names-" + name);
        std::filesystem::remove_all(path_, error);
        std::filesystem::create_directories(path_, error);
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // template is expanded.
    void Touch(const std::wstring& name) const { std::ofstream(path_ / std::filesystem::path(name)).put('x'); }
    // Writes a small file and says whether a regular file of that name now holds it.
    bool WriteFile(const std::wstring& name) const {
        const std::filesystem::path path = path_ / std::filesystem::path(name);
        {
            // The inner block closes the file before its size is read; buffered text would
            // otherwise be missing from the count.
            std::ofstream out(path, std::ios::binary);
            out << "written";
            if (!out) return false;
        }
        std::error_code error;
        // Seven is the length of "written". Opening a device name could succeed without leaving a
        // regular file, which this check catches.
        return std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) == 7;
    }
    void MakeFolder(const std::wstring& name) const {
        std::error_code error;
        std::filesystem::create_directories(path_ / std::filesystem::path(name), error);
    }
    std::wstring folder() const { return path_.wstring(); }

private:
    std::filesystem::path path_;
};

// Both ends are included: the format %d-%d.png from 1 to 8 gives 1-1.png to 8-8.png. A format with
// one number ignores the second argument.
std::vector<std::wstring> Series(const wchar_t* format, int first, int last) {
    std::vector<std::wstring> names;
    for (int i = first; i <= last; ++i) {
        wchar_t name[64];
        std::swprintf(name, 64, format, i, i);  // formats may use the number twice
        names.push_back(name);
    }
    return names;
}

// Year, month, day, hour, minute, second. The single digits show the padding, as in 2009-03-07 and
// 09-05-00.
constexpr TemplateTime kMarch7 = {2009, 3, 7, 9, 5, 0};
// All zero, as the time of a pasted picture; it expands to 0-00-00 00-00-00, with the year
// unpadded.
constexpr TemplateTime kPasted = {};

// One template, the folder's content before expanding, and the name and status expected
// afterwards. The members with defaults stand last so that rows can leave them out.
struct NameCase {
    const char* label;
    const wchar_t* nameTemplate;
    int32_t format;
    std::wstring title;
    std::vector<std::wstring> existing;  // files in the folder before expanding
    std::wstring expected;
    FileNameStatus status;
    // Counts the terminating null: 1.png has five characters, fits in 6 and fails at 5. The
    // default lies above the 255-character limit on names, so that limit cuts first.
    size_t capacity = 1028;
    TemplateTime time = kMarch7;
    std::vector<std::wstring> folders = {};  // folders in the folder before expanding
};

// A counter takes the lowest number whose name is free, so files 1, 2 and 4 give 3. Its digit
// count sets the end of the search: %NUM1% stops at 9 and %NUM2% at 99, and with several counters
// the last one decides. When the final number is taken too, its name is still returned, with
// NameTaken as the status.
TEST(FileNameTemplate, CasesInARealFolder) {
    const std::wstring kTitle63 = std::wstring(62, L'e') + L"f";  // the longest title a capture keeps
    // When a name is too long, literal text gives way and the counter and extension stay whole. At
    // 255 characters, 001.tif takes 7 and leaves 248 of the 300 d's; the dash is cut with the
    // rest. Capacity 12 has room for 11 characters, so 1.png leaves abcdef; with capacity 11,
    // 1-abcd.png uses all 10. The cut name is the one probed, so an existing abcdef1.png leads to
    // abcdef2.png.
    const std::vector<NameCase> cases = {
        {"first free number", L"sshot-%NUM%", ImageFormat::Png, L"", {L"sshot-1.png", L"sshot-2.png"}, L"sshot-3.png",
         FileNameStatus::Ok},
        {"gap is taken", L"sshot-%NUM%", ImageFormat::Png, L"", {L"sshot-1.png", L"sshot-2.png", L"sshot-4.png"},
         L"sshot-3.png", FileNameStatus::Ok},
        {"other format does not count", L"sshot-%NUM%", ImageFormat::Jpeg, L"", {L"sshot-1.png"}, L"sshot-1.jpg",
         FileNameStatus::Ok},
        {"a folder counts as taken", L"sshot-%NUM%", ImageFormat::Png, L"", {}, L"sshot-2.png", FileNameStatus::Ok,
         1028, kMarch7, {L"sshot-1.png"}},
        {"two digits", L"sshot-%NUM2%", ImageFormat::Png, L"", {}, L"sshot-01.png", FileNameStatus::Ok},
        {"99 without testing", L"sshot-%NUM2%", ImageFormat::Png, L"", Series(L"sshot-%02d.png", 1, 98),
         L"sshot-99.png", FileNameStatus::Ok},
        {"99 taken as well", L"sshot-%NUM2%", ImageFormat::Png, L"", Series(L"sshot-%02d.png", 1, 99),
         L"sshot-99.png", FileNameStatus::NameTaken},
        {"one digit ends at 9", L"s%NUM1%", ImageFormat::Png, L"", Series(L"s%d.png", 1, 8), L"s9.png",
         FileNameStatus::Ok},
        {"one digit, 9 taken", L"s%NUM1%", ImageFormat::Png, L"", Series(L"s%d.png", 1, 9), L"s9.png",
         FileNameStatus::NameTaken},
        {"five digits", L"%NUM5%", ImageFormat::Bmp, L"", {}, L"00001.bmp", FileNameStatus::Ok},
        {"last counter decides the limit", L"%NUM%-%NUM1%", ImageFormat::Png, L"", Series(L"%d-%d.png", 1, 8),
         L"9-9.png", FileNameStatus::Ok},
        {"two counters share the number", L"a%NUM%b%NUM3%", ImageFormat::Png, L"", {L"a1b001.png"}, L"a2b002.png",
         FileNameStatus::Ok},
        {"title with a path", L"%TITLE% (%NUM%)", ImageFormat::Png, L"C:\\Docs\\a.txt - Editor", {},
         L"C__Docs_a.txt - Editor (1).png", FileNameStatus::Ok},
        {"jpeg kept", L"shot.jpeg", ImageFormat::Jpeg, L"", {}, L"shot.jpeg", FileNameStatus::Ok},
        {"jpeg replaced for png", L"shot.jpeg", ImageFormat::Png, L"", {}, L"shot.png", FileNameStatus::Ok},
        {"tif added", L"shot", ImageFormat::Tiff, L"", {}, L"shot.tif", FileNameStatus::Ok},
        {"format outside the five", L"shot.xyz", 0, L"", {}, L"shot.xyz", FileNameStatus::Ok},
        {"trailing percent", L"100%", ImageFormat::Png, L"", {}, L"100%.png", FileNameStatus::Ok},
        {"trailing percent with counter", L"%NUM%-100%", ImageFormat::Png, L"", {}, L"1-100%.png",
         FileNameStatus::Ok},
        {"double percent", L"a%%b%", ImageFormat::Png, L"", {}, L"a%b%.png", FileNameStatus::Ok},
        {"title percent signs literal", L"%TITLE%", ImageFormat::Png, L"50% %NUM% done", {}, L"50% %NUM% done.png",
         FileNameStatus::Ok},
        {"after a paste", L"%DATE% %TIME%", ImageFormat::Png, L"", {}, L"0-00-00 00-00-00.png", FileNameStatus::Ok,
         1028, kPasted},
        {"date and time", L"sshot-%DATE%-[%TIME%]", ImageFormat::Png, L"", {}, L"sshot-2009-03-07-[09-05-00].png",
         FileNameStatus::Ok},
        {"any case", L"%date%-%Num2%", ImageFormat::Png, L"", {}, L"2009-03-07-01.png", FileNameStatus::Ok},
        {"NUM6 is text", L"%NUM6%", ImageFormat::Png, L"", {}, L"%NUM6%.png", FileNameStatus::Ok},
        {"incomplete placeholder", L"%NUM", ImageFormat::Png, L"", {}, L"%NUM.png", FileNameStatus::Ok},
        {"no subfolder", L"a/b\\c:d*e?f\"g<h>i|j", ImageFormat::Png, L"", {}, L"a_b_c_d_e_f_g_h_i_j.png",
         FileNameStatus::Ok},
        {"class name", L"%CLASS%", ImageFormat::Png, L"", {}, L"Notepad.png", FileNameStatus::Ok},
        // A name without a counter that exists already: saving without a prompt must not
        // overwrite it.
        {"no counter, file exists", L"shot", ImageFormat::Png, L"", {L"shot.png"}, L"shot.png",
         FileNameStatus::NameTaken},
        {"counter eaten by the extension", L"shot.%NUM%", ImageFormat::Png, L"", {L"shot.png"}, L"shot.png",
         FileNameStatus::NameTaken},
        // Names Windows would take for devices, and control characters.
        {"device name", L"CON", ImageFormat::Png, L"", {}, L"CON_.png", FileNameStatus::Ok},
        {"device name any case", L"nul", ImageFormat::Png, L"", {}, L"nul_.png", FileNameStatus::Ok},
        {"device with a number from the counter", L"COM%NUM1%", ImageFormat::Png, L"", {}, L"COM1_.png",
         FileNameStatus::Ok},
        {"device from the title", L"%TITLE%", ImageFormat::Gif, L"Aux", {}, L"Aux_.gif", FileNameStatus::Ok},
        {"device before blanks", L"lpt3 ", ImageFormat::Png, L"", {}, L"lpt3_ .png", FileNameStatus::Ok},
        {"not a device", L"CONSOLE", ImageFormat::Png, L"", {}, L"CONSOLE.png", FileNameStatus::Ok},
        {"control characters", L"%TITLE%", ImageFormat::Png, L"a\tb\nc\x7f", {}, L"a_b_c_.png", FileNameStatus::Ok},
        // The console's names open the console (or nothing), and their attributes say a file
        // is there: they get the mark like the other devices.
        {"console input title", L"%TITLE%", ImageFormat::Png, L"CONIN$", {}, L"CONIN$_.png", FileNameStatus::Ok},
        {"console output, any case, with an extension", L"%TITLE%", ImageFormat::Png, L"conout$.txt", {},
         L"conout$_.png", FileNameStatus::Ok},
        {"console output keeps a foreign extension", L"%TITLE%", 0, L"conout$.txt", {}, L"conout$_.txt",
         FileNameStatus::Ok},
        {"console word followed by more of the stem", L"%TITLE% %NUM%", ImageFormat::Png, L"CONOUT$", {},
         L"CONOUT$ 1.png", FileNameStatus::Ok},
        {"console input as the template", L"Conin$ ", ImageFormat::Jpeg, L"", {}, L"Conin$_ .jpg", FileNameStatus::Ok},
        {"not the console", L"CONOUT$$", ImageFormat::Png, L"", {}, L"CONOUT$$.png", FileNameStatus::Ok},
        // Names longer than a file system takes are cut to 255 characters from the end of the
        // literal text; counter and extension stay.
        {"256-character name", L"%TITLE%-%NUM%", ImageFormat::Png, std::wstring(250, L'a'), {},
         std::wstring(250, L'a') + L"1.png", FileNameStatus::Ok},
        {"300-character name", L"%TITLE%-%NUM%", ImageFormat::Png, std::wstring(294, L'b'), {},
         std::wstring(250, L'b') + L"1.png", FileNameStatus::Ok},
        {"1000-character name", L"%TITLE%-%NUM%", ImageFormat::Png, std::wstring(994, L'c'), {},
         std::wstring(250, L'c') + L"1.png", FileNameStatus::Ok},
        {"255 characters are not cut", L"%TITLE%-%NUM%", ImageFormat::Png, std::wstring(249, L'a'), {},
         std::wstring(249, L'a') + L"-1.png", FileNameStatus::Ok},
        {"cut name probes the cut name at 255", L"%TITLE%-%NUM3%", ImageFormat::Tiff, std::wstring(300, L'd'),
         {std::wstring(248, L'd') + L"001.tif"}, std::wstring(248, L'd') + L"002.tif", FileNameStatus::Ok},
        {"five titles of 63 characters", L"%TITLE%%TITLE%%TITLE%%TITLE%%TITLE% %NUM%", ImageFormat::Png, kTitle63, {},
         (kTitle63 + kTitle63 + kTitle63 + kTitle63).substr(0, 250) + L"1.png", FileNameStatus::Ok},
        {"long name of a console title", L"%TITLE%", ImageFormat::Png, L"CONOUT$" + std::wstring(300, L' '), {},
         L"CONOUT$_" + std::wstring(243, L' ') + L".png", FileNameStatus::Ok},
        // Cutting to the buffer keeps the counter and the extension.
        {"cut keeps counter and extension", L"abcdefghijklmnop-%NUM%", ImageFormat::Png, L"", {}, L"abcdef1.png",
         FileNameStatus::Ok, 12},
        {"cut name probes the cut name", L"abcdefghijklmnop-%NUM%", ImageFormat::Png, L"", {L"abcdef1.png"},
         L"abcdef2.png", FileNameStatus::Ok, 12},
        {"cut counter in the middle", L"%NUM%-abcdefghijkl", ImageFormat::Png, L"", {}, L"1-abcd.png",
         FileNameStatus::Ok, 11},
        {"counter and extension do not fit", L"%NUM%", ImageFormat::Png, L"", {}, L"", FileNameStatus::Failed, 5},
        {"exactly fits", L"%NUM%", ImageFormat::Png, L"", {}, L"1.png", FileNameStatus::Ok, 6},
        {"empty template", L"", ImageFormat::Png, L"", {}, L"", FileNameStatus::Failed},
        {"empty title only", L"%TITLE%", ImageFormat::Png, L"", {}, L"", FileNameStatus::Failed},
    };
    int index = 0;
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new folder for each row keeps the files of one case from changing the number another
        // case finds.
        TempFolder folder(std::to_string(index++));
        for (const std::wstring& name : c.existing) folder.Touch(name);
        for (const std::wstring& name : c.folders) folder.MakeFolder(name);
        FileNameRequest request;
        request.nameTemplate = c.nameTemplate;
        request.folder = folder.folder();
        request.format = c.format;
        request.time = c.time;
        request.title = c.title;
        request.className = L"Notepad";
        request.capacity = c.capacity;
        const FileNameResult result = ExpandFileNameTemplate(request, RealFolderProbe, nullptr);
        EXPECT_EQ(Narrow(c.expected), Narrow(result.name));
        EXPECT_STREQ(StatusName(c.status), StatusName(result.status));
        // A free name is one the file system takes: a file of that name can be written there.
        if (result.status == FileNameStatus::Ok) {
            EXPECT_LE(result.name.size(), kMaxFileNameLength);
            EXPECT_TRUE(folder.WriteFile(result.name)) << "no file written as " << Narrow(result.name);
        }
    }
}

struct PathLog {
    std::vector<std::wstring> paths;
};

// Reports each path as free, so the first candidate is accepted and a successful expansion leaves
// one path in the log. The context has to point to a PathLog.
bool RecordPath(const std::wstring& path, void* context) {
    static_cast<PathLog*>(context)->paths.push_back(path);
    return false;
}

// The save opens folder + name as one path: the name gets only the room the folder leaves.
TEST(FileNameTemplate, PathLimitCutsTheNameToTheFolderRoom) {
    // Longer than the room in any row, so the expected length shows exactly where the cut falls.
    const std::wstring longTitle(300, L't');
    // The room is the limit minus folder and separator: C:\shots takes 8 + 1 and leaves 250, of
    // which 1.png uses 5 and the title 245. A folder of 239 characters leaves 259 - 240 = 19, so
    // 14 for the title, whether or not it brings its own separator. At 253 characters the
    // remaining 5 hold 1.png alone; one more and the expansion fails with an empty name. A limit
    // of 0 switches the rule off and leaves the 255-character limit on names.
    const struct {
        const char* label;
        std::wstring folder;
        size_t maxPathLength;
        std::wstring expected;
    } cases[] = {
        {"short folder", L"C:\\shots", 259, std::wstring(245, L't') + L"1.png"},
        {"short folder, limit beyond the name limit", L"C:\\shots", 1000, std::wstring(250, L't') + L"1.png"},
        {"no path limit", L"C:\\shots", 0, std::wstring(250, L't') + L"1.png"},
        {"long folder", L"C:\\" + std::wstring(236, L'f'), 259, std::wstring(14, L't') + L"1.png"},
        {"folder with its separator", L"C:\\" + std::wstring(236, L'f') + L"\\", 259, std::wstring(14, L't') + L"1.png"},
        {"room for counter and extension only", L"C:\\" + std::wstring(250, L'f'), 259, L"1.png"},
        {"no room for counter and extension", L"C:\\" + std::wstring(251, L'f'), 259, L""},
        {"folder as long as the limit", L"C:\\" + std::wstring(256, L'f'), 259, L""},
        {"folder beyond the limit", L"C:\\" + std::wstring(600, L'f'), 259, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FileNameRequest request;
        request.nameTemplate = L"%TITLE%-%NUM%";
        request.title = longTitle;
        request.folder = c.folder;
        request.format = ImageFormat::Png;
        request.capacity = 1028;
        request.maxPathLength = c.maxPathLength;
        PathLog log;
        const FileNameResult result = ExpandFileNameTemplate(request, RecordPath, &log);
        EXPECT_EQ(Narrow(c.expected), Narrow(result.name));
        EXPECT_STREQ(StatusName(c.expected.empty() ? FileNameStatus::Failed : FileNameStatus::Ok),
                     StatusName(result.status));
        // Holds for failed expansions too: a name that finds no room must not be probed with a
        // path beyond the limit.
        for (const std::wstring& path : log.paths) {
            if (c.maxPathLength != 0) {
                EXPECT_LE(path.size(), c.maxPathLength) << "probed " << Narrow(path);
            }
        }
        if (!result.name.empty()) {
            EXPECT_EQ(1u, log.paths.size());
            if (c.maxPathLength != 0) {
                // Measures folder, separator and name together, since the file is opened by the
                // joined path.
                EXPECT_LE(JoinFolderAndName(c.folder, result.name).size(), c.maxPathLength);
            }
        }
    }
}

// In a folder that does not exist no name can be taken, so number 1 is accepted after a single
// probe.
TEST(FileNameTemplate, MissingFolderMakesOneFree) {
    FileNameRequest request;
    request.nameTemplate = L"sshot-%NUM%";
    request.folder = L"/no/such/folder/vistrel";
    request.format = ImageFormat::Png;
    request.capacity = 256;
    ProbeLog log;
    const FileNameResult result = ExpandFileNameTemplate(request, RealFolderProbe, &log);
    EXPECT_EQ("sshot-1.png", Narrow(result.name));
    EXPECT_EQ(1, log.calls);
}

// Calls each name taken, which drives the search to its end, and counts how often it is asked.
bool EverythingExists(const std::wstring&, void* context) {
    ++static_cast<ProbeLog*>(context)->calls;
    return true;
}

TEST(FileNameTemplate, ProbesOncePerNumberUpToTheLimit) {
    // With a counter that reaches the name, the calls equal the highest number, 999999 for a plain
    // %NUM%, so one probe is spent on each. In s.%NUM% the extension replaces the counter and each
    // number would give s.png; one probe settles it, as for a template without a counter.
    const struct {
        const wchar_t* nameTemplate;
        int calls;
        const wchar_t* name;
    } cases[] = {
        {L"s%NUM1%", 9, L"s9.png"},        // 1 to 8 tested, 9 taken and checked
        {L"s%NUM3%", 999, L"s999.png"},
        {L"s%NUM%", 999999, L"s999999.png"},
        {L"s.%NUM%", 1, L"s.png"},         // every number names the same file
        {L"s", 1, L"s.png"},
    };
    for (const auto& c : cases) {
        FileNameRequest request;
        request.nameTemplate = c.nameTemplate;
        request.folder = L"C:\\shots\\";
        request.format = ImageFormat::Png;
        request.capacity = 1028;
        ProbeLog log;
        const FileNameResult result = ExpandFileNameTemplate(request, EverythingExists, &log);
        EXPECT_EQ(c.calls, log.calls) << Narrow(c.nameTemplate);
        EXPECT_EQ(Narrow(c.name), Narrow(result.name)) << Narrow(c.nameTemplate);
        // The last candidate comes back marked as taken, so a caller that saves without asking can
        // tell that it would overwrite a file.
        EXPECT_EQ(FileNameStatus::NameTaken, result.status) << Narrow(c.nameTemplate);
    }
}

// The separator is added when the folder lacks one, is not doubled when it is there, and is left
// out for an empty folder.
TEST(FileNameTemplate, ProbedPathJoinsFolderAndName) {
    const struct {
        const wchar_t* folder;
        const wchar_t* path;
    } cases[] = {
        {L"C:\\shots", L"C:\\shots\\a1.png"},
        {L"C:\\shots\\", L"C:\\shots\\a1.png"},
        {L"", L"a1.png"},
    };
    for (const auto& c : cases) {
        FileNameRequest request;
        request.nameTemplate = L"a%NUM%";
        request.folder = c.folder;
        request.format = ImageFormat::Png;
        request.capacity = 256;
        PathLog log;
        ExpandFileNameTemplate(request, RecordPath, &log);
        ASSERT_EQ(1u, log.paths.size()) << Narrow(c.folder);
        EXPECT_EQ(Narrow(c.path), Narrow(log.paths[0]));
    }
}

TEST(MakeValidFileName, DeviceNamesAndControlCharacters) {
    // The underscore goes directly after the device word, before blanks or the first dot:
    // Com1.tar.gz becomes Com1_.tar.gz. COM takes one digit, with 0 and the superscript one
    // included, so COM10 is an ordinary name, as are xNUL and CONIN without its dollar sign. The
    // literal with \x01 is split in two because the b would otherwise be read as part of the hex
    // number.
    const struct {
        const wchar_t* name;
        const wchar_t* expected;
    } cases[] = {
        {L"CON", L"CON_"},
        {L"con.txt", L"con_.txt"},
        {L"Com1.tar.gz", L"Com1_.tar.gz"},
        {L"LPT9.png", L"LPT9_.png"},
        {L"COM0", L"COM0_"},
        {L"COM\u00b9.png", L"COM\u00b9_.png"},
        {L"PRN  .png", L"PRN_  .png"},
        {L"COM10.png", L"COM10.png"},
        {L"CONSOLE.png", L"CONSOLE.png"},
        {L"CONIN$", L"CONIN$_"},
        {L"conout$.txt", L"conout$_.txt"},
        {L"CoNoUt$  .png", L"CoNoUt$_  .png"},
        {L"CONIN", L"CONIN"},
        {L"CONOUT$1.png", L"CONOUT$1.png"},
        {L"xCONIN$.png", L"xCONIN$.png"},
        {L"xNUL.png", L"xNUL.png"},
        {L".png", L".png"},
        {L"a\x01" L"b", L"a_b"},
        {L"a:b", L"a_b"},
        {L"plain name.png", L"plain name.png"},
    };
    for (const auto& c : cases) {
        std::wstring name = c.name;
        const bool changed = MakeValidFileName(name);
        EXPECT_EQ(Narrow(c.expected), Narrow(name)) << Narrow(c.name);
        // The return value must say whether the name was altered, so a name that needs no change
        // reports false.
        EXPECT_EQ(std::wstring(c.name) != c.expected, changed) << Narrow(c.name);
        // Whatever the input was, the resulting name must itself pass the device check.
        EXPECT_FALSE(IsReservedDeviceName(name)) << Narrow(c.name);
    }
}

}  // namespace
