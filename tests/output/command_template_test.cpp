/*
 * Checks how a command template and a picture path become a command line, and how such a line is
 * split into program and parameters. The tests are mostly tables of input and exact expected text,
 * run through ExpandCommandTemplate or SplitCommandLine. Splitting asks a callback whether a path
 * exists, so sets of strings stand in for the disk and no file is touched.
 */
#include "output/command_template.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Cuts each wide character down to one char so that failures print readably; this keeps the text
// intact for ASCII, which the tables hold to.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Month, day, minute and second have one digit, so missing zero padding would show: 3 must come
// out as 03.
constexpr TemplateTime kTime = {2011, 3, 1, 14, 7, 9};

TEST(CommandTemplate, Expansion) {
    const std::wstring path = L"C:\\My Shots\\sshot-1.png";
    // A placeholder counts in all capitals or all small letters. The path brings its own quotes
    // unless the template already has one on both sides. The text is read from left to right: in
    // %%% the first two signs make one and the third stays, which gives %%.
    const struct {
        const wchar_t* commandTemplate;
        const wchar_t* expected;
    } cases[] = {
        {L"/open %IMGPATH%", L"/open \"C:\\My Shots\\sshot-1.png\""},
        {L"/open \"%IMGPATH%\"", L"/open \"C:\\My Shots\\sshot-1.png\""},
        {L"%imgpath%", L"\"C:\\My Shots\\sshot-1.png\""},
        {L"%Imgpath% %ImgPath%", L"%Imgpath% %ImgPath%"},  // mixed case is plain text
        {L"\"%IMGPATH% x\"", L"\"\"C:\\My Shots\\sshot-1.png\" x\""},  // a quote on one side only
        {L"%IMGPATH%\"", L"\"C:\\My Shots\\sshot-1.png\"\""},
        {L"quietexec.exe /NOCONSOLE \"pngout.exe /q %IMGPATH%\"",
         L"quietexec.exe /NOCONSOLE \"pngout.exe /q \"C:\\My Shots\\sshot-1.png\"\""},
        {L"%DATE%_%time%", L"2011-03-01_14-07-09"},
        {L"%date% %TIME%", L"2011-03-01 14-07-09"},
        {L"%Date%", L"%Date%"},
        {L"100%% done", L"100% done"},
        {L"%x %", L"%x %"},
        {L"%%%", L"%%"},
        {L"%%IMGPATH%", L"%IMGPATH%"},  // the first two percent signs make one
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Narrow(c.expected), Narrow(ExpandCommandTemplate(c.commandTemplate, kTime, path)))
            << Narrow(c.commandTemplate);
    }
}

// The path goes in whole: its own blanks, '&', '%' and '!' are copied into the quotes, and a
// placeholder-looking part of it is never expanded again.
TEST(CommandTemplate, PathIsOneQuotedArgumentWhateverItHolds) {
    const struct {
        const wchar_t* path;
        const wchar_t* commandTemplate;
        const wchar_t* expected;
    } cases[] = {
        {L"C:\\My Shots\\a b.png", L"%IMGPATH%", L"\"C:\\My Shots\\a b.png\""},
        {L"C:\\S\\Tom & Jerry.png", L"/open %IMGPATH%", L"/open \"C:\\S\\Tom & Jerry.png\""},
        {L"C:\\S\\50% off.png", L"%IMGPATH% -q", L"\"C:\\S\\50% off.png\" -q"},
        {L"C:\\S\\%DATE%%TIME%.png", L"%IMGPATH%", L"\"C:\\S\\%DATE%%TIME%.png\""},
        {L"C:\\S\\%IMGPATH%.png", L"x %IMGPATH% y", L"x \"C:\\S\\%IMGPATH%.png\" y"},
        {L"C:\\S\\hi!^there!.png", L"\"%IMGPATH%\"", L"\"C:\\S\\hi!^there!.png\""},
        {L"C:\\S\\a b & c %d% !e!.png", L"-i \"%IMGPATH%\" -o %imgpath%",
         L"-i \"C:\\S\\a b & c %d% !e!.png\" -o \"C:\\S\\a b & c %d% !e!.png\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Narrow(c.expected), Narrow(ExpandCommandTemplate(c.commandTemplate, kTime, c.path)))
            << Narrow(c.commandTemplate) << " with " << Narrow(c.path);
    }
}

TEST(CommandTemplate, PastedImageHasZeroDate) {
    // The year is not padded, so a zeroed time gives 0-00-00, while the other fields keep their
    // two digits.
    EXPECT_EQ("0-00-00 00-00-00", Narrow(ExpandCommandTemplate(L"%DATE% %TIME%", TemplateTime(), L"")));
}

// The existence callback: the context is the set of paths that count as files, matched exactly.
bool InSet(const std::wstring& path, void* context) {
    return static_cast<const std::set<std::wstring>*>(context)->count(path) != 0;
}

TEST(SplitCommandLine, ProgramAndParameters) {
    const std::set<std::wstring> existing = {L"C:\\Program Files\\opt.exe", L"C:\\Tools\\my tool.exe"};
    // A leading quote takes the program up to the next quote. Otherwise the whole line is the
    // program if it exists as a file, and failing that the first blank ends it. Blanks before the
    // parameters are dropped and those after them stay, so the result can be "a  b ".
    const struct {
        const wchar_t* line;
        const wchar_t* program;
        const wchar_t* parameters;
    } cases[] = {
        {L"\"C:\\Tools\\opt.exe\" -x", L"C:\\Tools\\opt.exe", L"-x"},
        {L"C:\\Program Files\\opt.exe -x", L"C:\\Program", L"Files\\opt.exe -x"},  // not a file as a whole
        {L"C:\\Program Files\\opt.exe", L"C:\\Program Files\\opt.exe", L""},       // a file as a whole
        {L"C:\\Tools\\my tool.exe", L"C:\\Tools\\my tool.exe", L""},
        {L"  \t notepad.exe \t  a  b ", L"notepad.exe", L"a  b "},
        {L"notepad.exe", L"notepad.exe", L""},
        {L"notepad.exe   ", L"notepad.exe", L""},
        {L"\"C:\\a b\\c.exe\"x y", L"C:\\a b\\c.exe", L"x y"},
        {L"\"C:\\a b\\c.exe", L"C:\\a b\\c.exe", L""},  // no closing quote: the rest
        {L"\"\" -x", L"", L"-x"},
        {L"quietexec.exe /NOCONSOLE \"pngout.exe /q \"C:\\S\\s 1.png\"\"", L"quietexec.exe",
         L"/NOCONSOLE \"pngout.exe /q \"C:\\S\\s 1.png\"\""},
        {L"", L"", L""},
        {L" \t ", L"", L""},
    };
    for (const auto& c : cases) {
        // The context is a plain void pointer, hence the cast; InSet only reads the set.
        const CommandSplit split = SplitCommandLine(c.line, InSet, const_cast<std::set<std::wstring>*>(&existing));
        EXPECT_EQ(Narrow(c.program), Narrow(split.program)) << Narrow(c.line);
        EXPECT_EQ(Narrow(c.parameters), Narrow(split.parameters)) << Narrow(c.line);
    }
}

TEST(SplitCommandLine, WholeTextIsProbedWithoutLeadingBlanks) {
    std::set<std::wstring> probed;
    // Notes each path it is asked about and says that none exists. It captures nothing, so it can
    // be passed as a plain function, and the set travels through the context.
    const auto record = [](const std::wstring& path, void* context) {
        static_cast<std::set<std::wstring>*>(context)->insert(path);
        return false;
    };
    SplitCommandLine(L"   C:\\x y.exe -q", record, &probed);
    EXPECT_EQ(1u, probed.count(L"C:\\x y.exe -q"));
    // Without this the path from the first call would still be in the set and the last check would
    // fail.
    probed.clear();
    SplitCommandLine(L"\"C:\\x y.exe\" -q", record, &probed);
    EXPECT_TRUE(probed.empty());  // a quoted program is never probed
}

}  // namespace
