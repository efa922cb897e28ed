/*
 * Checks how a settings record is built from defaults, a profile and the environment, and how it
 * is written back as text. A load test fills a FakeProfile with section and key texts, passes its
 * Io() to LoadSettingsFrom and compares the record. A write test passes the record to
 * WriteSettingsTo, then looks at the stored texts or loads them again. Stored keys count only when
 * Version is accepted, as 300 is and 299 is not, so tests that need their keys read also set
 * Version to 300. The later tests compare the expected entries with a profile, and check temporary
 * file names and the autostart command.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include "base/os_level.h"
#include "settings/fake_profile.h"

namespace {

// Fixed folders let the tests spell out expected paths as literals. The program folder ends in a
// backslash, and the default level has the bits for Xp, Vista and Win7 set together.
SettingsEnvironment TestEnvironment(uint32_t osLevel = OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7) {
    SettingsEnvironment environment;
    environment.programFolder = L"C:\\Tools\\Vistrel\\";
    environment.myPictures = L"C:\\Users\\me\\Pictures";
    environment.osLevel = osLevel;
    environment.paneWidthDefault = 128;
    return environment;
}

TEST(SettingsStore, NoFileGivesFirstRunDefaults) {
    FakeProfile file;
    Settings settings;
    LoadSettingsFrom(settings, file.Io(), TestEnvironment());
    // Version stays 0 when there is no file, so a first run can be told from a loaded file.
    EXPECT_EQ(0, settings.Version);
    EXPECT_EQ(0x747D1000u | FlagsBit::LoadedMarks, settings.Flags);
    EXPECT_EQ(L"C:\\Users\\me\\Pictures", settings.AutoDir);
    EXPECT_EQ(L"C:\\Tools\\Vistrel\\Watermarks\\Vistrel.png", settings.Stamp);
    ASSERT_EQ(1u, settings.Tools.size());
    EXPECT_EQ(L"Edit in Paint", settings.Tools[0].Title);
    EXPECT_EQ(L"mspaint.exe", settings.Tools[0].ExePath);
    EXPECT_EQ(L"%IMGPATH%", settings.Tools[0].Param);
    EXPECT_EQ(L"C:\\Users\\me\\Pictures", settings.Tools[0].SaveDir);
    // The value is 0x55 plus the mark 0x20000000, which a tool gets for having the title "Edit in
    // Paint".
    EXPECT_EQ(0x20000055u, settings.Tools[0].SaveAlpha);
    EXPECT_EQ(0x80000000u, settings.Tools[0].Flags);
    EXPECT_EQ(3, settings.SaveAsFormat);
    EXPECT_EQ(settings.AutoDir, settings.SaveFolder);
}

struct LevelCase { uint32_t level; int32_t distance, size, opacity, roundX, roundY; };
// The Vista bit raises distance, size and opacity from 4, 12 and 60 to 5, 14 and 65. The Win7 bit
// changes only the rounding, from 8 and 9 to 11 and 11. A level with no bits gives the same values
// as Xp.
const LevelCase kLevelCases[] = {
    {0, 4, 12, 60, 8, 9},
    {OsLevelBit::Xp, 4, 12, 60, 8, 9},
    {OsLevelBit::Xp | OsLevelBit::Vista, 5, 14, 65, 8, 9},
    {OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7, 5, 14, 65, 11, 11},
};

TEST(SettingsStore, DefaultsFollowTheSystemLevel) {
    for (const LevelCase& c : kLevelCases) {
        FakeProfile file;
        Settings settings;
        LoadSettingsFrom(settings, file.Io(), TestEnvironment(c.level));
        SCOPED_TRACE(testing::Message() << std::hex << c.level);
        EXPECT_EQ(c.distance, settings.ShDistance);
        EXPECT_EQ(c.size, settings.ShSize);
        EXPECT_EQ(c.opacity, settings.ShOpacity);
        EXPECT_EQ(c.roundX, settings.FixRoundX);
        EXPECT_EQ(c.roundY, settings.FixRoundY);
    }
}

TEST(SettingsStore, OldVersionIsIgnoredAsAWhole) {
    FakeProfile file;
    // 299 is one below the accepted version. ShSize must therefore be 14, the default for this
    // level, and not the 40 in the file.
    file.Set(L"General", L"Version", L"299");
    file.Set(L"General", L"ShSize", L"40");
    file.Set(L"General", L"Flags", L"0x747D1200");
    Settings settings;
    SettingsEnvironment environment = TestEnvironment();
    // The Run value is present and the file's Flags have the autostart bit, so nothing but the
    // rejected version can explain a cleared bit.
    environment.autostartValuePresent = true;
    LoadSettingsFrom(settings, file.Io(), environment);
    EXPECT_EQ(14, settings.ShSize);
    EXPECT_EQ(0u, settings.Flags & FlagsBit::Autostart);
}

TEST(SettingsStore, AutostartBitNeedsTheRunValue) {
    struct Case { const wchar_t* flags; bool valuePresent; bool expected; };
    // The two texts differ only in 0x200, the autostart bit. It survives a load only when the file
    // has it and the Run value exists; either one alone gives false.
    const Case cases[] = {
        {L"0x747D1000", true, false},   // the bit comes from the file, not from the entry
        {L"0x747D1200", false, false},  // entry missing: bit cleared
        {L"0x747D1200", true, true},
    };
    for (const Case& c : cases) {
        FakeProfile file;
        file.Set(L"General", L"Version", L"300");
        file.Set(L"General", L"Flags", c.flags);
        SettingsEnvironment environment = TestEnvironment();
        environment.autostartValuePresent = c.valuePresent;
        Settings settings;
        LoadSettingsFrom(settings, file.Io(), environment);
        EXPECT_EQ(c.expected, (settings.Flags & FlagsBit::Autostart) != 0) << c.valuePresent;
    }
}

TEST(SettingsStore, ToolCountLimits) {
    struct Case { const wchar_t* count; size_t tools; };
    // 25 is cut to the limit of 20, and -1 ends at the limit too instead of giving no tools. Text
    // that is not a number counts as 0. A missing Count also gives 0 once Version is 300, unlike a
    // missing file, which gives one default tool.
    const Case cases[] = {{nullptr, 0}, {L"0", 0}, {L"3", 3}, {L"25", 20}, {L"-1", 20}, {L"junk", 0}};
    for (const Case& c : cases) {
        FakeProfile file;
        file.Set(L"General", L"Version", L"300");
        if (c.count) file.Set(L"Tools", L"Count", c.count);
        file.Set(L"Tools", L"Title0", L"First");
        file.Set(L"Tools", L"Title1", L"Second");
        Settings settings;
        LoadSettingsFrom(settings, file.Io(), TestEnvironment());
        ASSERT_EQ(c.tools, settings.Tools.size()) << (c.count ? "count" : "no count");
        if (c.tools == 3) {
            EXPECT_EQ(L"Second", settings.Tools[1].Title);
            EXPECT_EQ(L"", settings.Tools[2].Title);  // keys missing: the tool still exists
        }
        if (c.tools == 20) {
            FakeProfile out;
            WriteSettingsTo(settings, out.Io(), TestEnvironment());
            // The count written is the number of tools held, not the 25 or -1 that stood in the
            // file.
            EXPECT_EQ(L"20", *out.Raw(L"Tools", L"Count"));
        }
    }
}

TEST(SettingsStore, ToolOptionsConversionAndMarks) {
    struct Case { const wchar_t* title; const wchar_t* stored; uint32_t loaded; const wchar_t* written; };
    // Values without the 0x80000000 bit are in an older form and are converted: 1 becomes
    // 0x01000055 and 0 becomes 0x55. With the bit set, the top three bits are dropped and the rest
    // is kept, so 0xE0000055 loads as 0x55. The marks 0x20000000 and 0x40000000 then come from the
    // title, matched with case, so "edit in paint" gets none.
    const Case cases[] = {
        {L"Mine", L"1", 0x01000055, L"0x81000055"},
        {L"Mine", L"0", 0x55, L"0x80000055"},
        {L"Mine", L"0x80000063", 0x63, L"0x80000063"},
        {L"Mine", L"0xE0000055", 0x55, L"0x80000055"},  // stale marks are recomputed
        {L"Edit in Paint", L"0x80000055", 0x20000055, L"0xA0000055"},
        {L"Save to Desktop", L"0x80000055", 0x40000055, L"0xC0000055"},
        {L"edit in paint", L"0x80000055", 0x55, L"0x80000055"},
    };
    for (const Case& c : cases) {
        FakeProfile file;
        file.Set(L"General", L"Version", L"300");
        file.Set(L"Tools", L"Count", L"1");
        file.Set(L"Tools", L"Title0", c.title);
        file.Set(L"Tools", L"SaveAlpha0", c.stored);
        Settings settings;
        LoadSettingsFrom(settings, file.Io(), TestEnvironment());
        ASSERT_EQ(1u, settings.Tools.size());
        EXPECT_EQ(c.loaded, settings.Tools[0].SaveAlpha) << c.stored;
        FakeProfile out;
        WriteSettingsTo(settings, out.Io(), TestEnvironment());
        // Each row is written with 0x80000000 set again, so a converted value is stored in the
        // newer form.
        EXPECT_EQ(c.written, *out.Raw(L"Tools", L"SaveAlpha0"));
    }
}

TEST(SettingsStore, StartModeAboveFourActsAsFullScreen) {
    // The low digit 7 is above 4 and gives mode 0, while 4 itself is still returned unchanged.
    EXPECT_EQ(0u, StartModeOf(0x747D1007));
    EXPECT_EQ(4u, StartModeOf(0x747D1004));
}

TEST(SettingsStore, CommandLineRegionOptionsWin) {
    FakeProfile file;
    file.Set(L"General", L"Version", L"300");
    file.Set(L"General", L"RcFlags", L"0x00000001");
    file.Set(L"General", L"RcPosX", L"11");
    file.Set(L"General", L"RcPosY", L"12");
    file.Set(L"General", L"RcSizeX", L"2147483647");  // hand-edited: kept in a safe range
    file.Set(L"General", L"RcSizeY", L"14");

    SettingsEnvironment environment = TestEnvironment();
    // Only the position is overridden. The size must still come from the file, with RcSizeX
    // limited from 2147483647 to 65535.
    environment.region = RegionOverrides{.fixedPos = true, .posX = 100, .posY = 200};
    Settings settings;
    LoadSettingsFrom(settings, file.Io(), environment);
    // fixedPos adds 0x20000000 to the 0x00000001 from the file; the file's own bits are kept.
    EXPECT_EQ(0x20000001u, settings.RcFlags);
    EXPECT_EQ(100, settings.RcPosX);
    EXPECT_EQ(200, settings.RcPosY);
    EXPECT_EQ(65535, settings.RcSizeX);
    EXPECT_EQ(14, settings.RcSizeY);

    // The file now has both 0x20000000 and 0x40000000 set. noFixedPos clears the first and
    // fixedSize keeps the second, which leaves 0x40000000.
    file.Set(L"General", L"RcFlags", L"0x60000000");
    environment.region = RegionOverrides{.noFixedPos = true, .fixedSize = true};
    LoadSettingsFrom(settings, file.Io(), environment);
    EXPECT_EQ(0x40000000u, settings.RcFlags);
    // The same record is loaded again, so the 100 from the first override must give way to the
    // file's 11.
    EXPECT_EQ(11, settings.RcPosX);
    // fixedSize was given without a size, so the override's own 0 is used and not the value in the
    // file.
    EXPECT_EQ(0, settings.RcSizeX);
}

TEST(SettingsStore, MainWindowPlacementOnlyWhenRemembered) {
    FakeProfile file;
    file.Set(L"General", L"Version", L"300");
    file.Set(L"General", L"Flags", L"0x74381000");  // RememberWindow clear
    file.Set(L"General", L"MainPosX", L"33");
    Settings settings;
    LoadSettingsFrom(settings, file.Io(), TestEnvironment());
    // MainPosX is in the file, but without the RememberWindow bit it is passed over and the field
    // holds -1.
    EXPECT_EQ(-1, settings.MainPosX);
    file.Set(L"General", L"Flags", L"0x747D1000");
    LoadSettingsFrom(settings, file.Io(), TestEnvironment());
    EXPECT_EQ(33, settings.MainPosX);
}

// The PNG beside the clipboard's bitmap is on unless the file turns it off.
TEST(SettingsStore, ClipboardPngIsOnUnlessTheFileSaysOtherwise) {
    // A number other than 0 and 1 is kept as it stands, as 7 shows. In the last row the 0 is
    // ignored because version 200 is not accepted, so the default 1 applies.
    const struct {
        const wchar_t* version;
        const wchar_t* value;  // null: key missing
        int32_t expected;
    } cases[] = {
        {L"300", nullptr, 1}, {L"300", L"0", 0}, {L"300", L"1", 1}, {L"300", L"7", 7}, {L"200", L"0", 1},
    };
    for (const auto& c : cases) {
        FakeProfile file;
        file.Set(L"General", L"Version", c.version);
        if (c.value) file.Set(L"General", L"ClipboardPng", c.value);
        Settings settings;
        // A value that no case expects is planted first. It would show through if the load left
        // the field alone when the key is missing.
        settings.ClipboardPng = -5;
        LoadSettingsFrom(settings, file.Io(), TestEnvironment());
        EXPECT_EQ(c.expected, settings.ClipboardPng) << "version " << c.version << ", value " << (c.value ? c.value : L"none");
    }
}

// The update check's two addresses: the vendor's unless the file names others.
TEST(SettingsStore, UpdateAddressesDefaultToTheVendorsAndCanBePointedElsewhere) {
    const Settings defaults;
    // find returns 0 only when the text starts with the prefix. The record was never loaded, so
    // these addresses are set when a Settings is constructed.
    EXPECT_EQ(0u, defaults.VersionFileUrl.find(L"https://www.quorvan.com/"));
    EXPECT_EQ(0u, defaults.DownloadPageUrl.find(L"https://www.quorvan.com/"));
    FakeProfile file;
    file.Set(L"General", L"Version", L"300");
    Settings settings;
    LoadSettingsFrom(settings, file.Io(), TestEnvironment());
    EXPECT_EQ(defaults.VersionFileUrl, settings.VersionFileUrl);
    EXPECT_EQ(defaults.DownloadPageUrl, settings.DownloadPageUrl);

    file.Set(L"General", L"VersionFileUrl", L"http://127.0.0.1:8123/version.txt");
    // A plain program path is accepted here as well, and must pass through load and write
    // unchanged.
    file.Set(L"General", L"DownloadPageUrl", L"C:\\tools\\record.exe");
    LoadSettingsFrom(settings, file.Io(), TestEnvironment());
    EXPECT_EQ(L"http://127.0.0.1:8123/version.txt", settings.VersionFileUrl);
    EXPECT_EQ(L"C:\\tools\\record.exe", settings.DownloadPageUrl);

    FakeProfile written;
    ASSERT_TRUE(WriteSettingsTo(settings, written.Io(), TestEnvironment()));
    EXPECT_EQ(L"http://127.0.0.1:8123/version.txt", *written.Raw(L"General", L"VersionFileUrl"));
    EXPECT_EQ(L"C:\\tools\\record.exe", *written.Raw(L"General", L"DownloadPageUrl"));
}

TEST(SettingsStore, PathsExpandTokenAndEnvironment) {
    FakeProfile file;
    file.Set(L"General", L"Version", L"300");
    // The token is matched without regard to case: the writer puts %VISTREL%, this text has
    // %Vistrel%. It is replaced first, by the program folder without its closing backslash, giving
    // C:\Tools\Vistrel\%SHOTS%. The environment step then turns %SHOTS% into Shots.
    file.Set(L"General", L"AutoDir", L"%Vistrel%\\%SHOTS%");
    SettingsEnvironment environment = TestEnvironment();
    environment.expandEnvironment = [](const std::wstring& text, std::wstring& expanded) {
        expanded = text;
        const size_t at = expanded.find(L"%SHOTS%");
        // Seven is the length of "%SHOTS%". A text without it is returned unchanged.
        if (at != std::wstring::npos) expanded.replace(at, 7, L"Shots");
        return true;
    };
    Settings settings;
    LoadSettingsFrom(settings, file.Io(), environment);
    EXPECT_EQ(L"C:\\Tools\\Vistrel\\Shots", settings.AutoDir);
    // Stamp is not in the file, so the default below the program folder must be filled in even
    // when a file was read.
    EXPECT_EQ(L"C:\\Tools\\Vistrel\\Watermarks\\Vistrel.png", settings.Stamp);

    // An expansion longer than the buffer keeps the text as it was after the token step.
    environment.expandEnvironment = [](const std::wstring&, std::wstring& expanded) {
        expanded.assign(2000, L'x');
        return true;
    };
    LoadSettingsFrom(settings, file.Io(), environment);
    // Only the second step is given up: the program folder is in place while %SHOTS% stays as
    // written.
    EXPECT_EQ(L"C:\\Tools\\Vistrel\\%SHOTS%", settings.AutoDir);
}

TEST(SettingsStore, WritesEveryKeyInOrderAndReadsItBack) {
    Settings settings;
    SettingsEnvironment environment = TestEnvironment();
    FakeProfile none;
    LoadSettingsFrom(settings, none.Io(), environment);
    // Loading without a file adds LoadedMarks to Flags. The plain value is put back so that the
    // text expected below does not depend on how the writer treats those marks.
    settings.Flags = 0x747D1000;  // as the record starts in memory
    settings.AutoDir = L"C:\\Tools\\Vistrel\\shots";
    settings.RunOnSave = L"\"C:\\Program Files\\Opt\\opt.exe\" \"%IMGPATH%\"";
    settings.StText = L"  spaced  ";
    settings.StTextFont = L"Ünïcødé 字体";
    // The red part is in the low byte, so 0x0000FF must be written as rgb(255,0,0).
    settings.BgColor = 0x0000FF;
    // Only the low half is stored: 0xABCD002C is written as 0x0000002C and loads as 0x2C.
    settings.CurModeHK = 0xABCD002C;  // the high half belongs to the registration

    FakeProfile file;
    ASSERT_TRUE(WriteSettingsTo(settings, file.Io(), environment));
    ASSERT_EQ(2u, file.sectionOrder.size());
    EXPECT_EQ(L"General", file.sectionOrder[0]);
    EXPECT_EQ(L"Tools", file.sectionOrder[1]);
    const auto& general = file.sections[L"General"];
    // The checks below index the first three entries and the last two, which needs at least this
    // many.
    ASSERT_GE(general.size(), 3u);
    EXPECT_EQ(L"LangFile", general[0].first);
    EXPECT_EQ(L"Version", general[1].first);
    // The record was loaded without a file and holds Version 0, so the writer must put its own
    // version here and not the field.
    EXPECT_EQ(L"300", general[1].second);
    EXPECT_EQ(L"Flags", general[2].first);
    EXPECT_EQ(L"0x747D1000", general[2].second);
    // PaneWidth and ClipboardPng must close the section in this order. A key added to the end of
    // General changes both of these checks.
    EXPECT_EQ(L"PaneWidth", general[general.size() - 2].first);
    EXPECT_EQ(L"ClipboardPng", general.back().first);
    EXPECT_EQ(L"1", general.back().second);
    EXPECT_EQ(L"rgb(255,0,0)", *file.Raw(L"General", L"BgColor"));
    // AutoDir lies below the program folder, so that part is written as the token and the settings
    // can move with the folder.
    EXPECT_EQ(L"%VISTREL%\\shots", *file.Raw(L"General", L"AutoDir"));
    EXPECT_EQ(L"%VISTREL%\\Watermarks\\Vistrel.png", *file.Raw(L"General", L"Stamp"));
    EXPECT_EQ(L"0x0000002C", *file.Raw(L"General", L"CurModeHK"));

    Settings loaded;
    LoadSettingsFrom(loaded, file.Io(), environment);
    EXPECT_EQ(300, loaded.Version);
    EXPECT_EQ(settings.RunOnSave, loaded.RunOnSave);
    EXPECT_EQ(settings.StText, loaded.StText);
    EXPECT_EQ(settings.StTextFont, loaded.StTextFont);
    EXPECT_EQ(settings.AutoDir, loaded.AutoDir);
    EXPECT_EQ(0x002Cu, loaded.CurModeHK);
    EXPECT_EQ(settings.BgColor, loaded.BgColor);
    EXPECT_EQ(settings.Tools.size(), loaded.Tools.size());
    EXPECT_EQ(settings.PaneWidth, loaded.PaneWidth);
}

// The record of the write-and-read-back tests: a tool, quoted and spaced texts, a path.
Settings RecordWithEveryKind(const SettingsEnvironment& environment) {
    Settings settings;
    FakeProfile none;
    // An empty profile gives the one default tool. Without a tool the entries could not end with
    // Flags0, as the read-back test expects.
    LoadSettingsFrom(settings, none.Io(), environment);
    settings.AutoDir = L"C:\\Tools\\Vistrel\\shots";
    settings.StText = L"  spaced  ";
    // The profile functions strip one pair of quotes around a value, so a text with quotes of its
    // own shows whether the guarding works.
    settings.StTextFont = L"'Quoted'";
    settings.RunOnSave = L"\"C:\\Program Files\\Opt\\opt.exe\" \"%IMGPATH%\"";
    return settings;
}

TEST(SettingsStore, ReadBackFindsEveryCutOfTheFile) {
    const SettingsEnvironment environment = TestEnvironment();
    Settings settings = RecordWithEveryKind(environment);
    // The expected entries come from the record alone and not from a profile, so they can be held
    // against any copy of the file.
    const std::vector<SettingsEntry> entries = SettingsEntries(settings, environment);
    ASSERT_FALSE(entries.empty());
    EXPECT_STREQ(L"Tools", entries.back().section);
    EXPECT_EQ(L"Flags0", entries.back().key);

    FakeProfile complete;
    ASSERT_TRUE(WriteSettingsTo(settings, complete.Io(), environment));
    // The number of writes in a full save sets the range of cuts tried below.
    const int total = complete.writes;
    EXPECT_EQ(static_cast<int>(entries.size()), total) << "one write per entry";
    EXPECT_TRUE(ProfileHoldsEntries(entries, complete.Io())) << "a complete file reads back as written";

    // The file ends after any of the writes while every write reported success.
    for (int stored = 0; stored < total; ++stored) {
        FakeProfile cut;
        cut.storedWrites = stored;
        ASSERT_TRUE(WriteSettingsTo(settings, cut.Io(), environment)) << "the writer reports success";
        EXPECT_FALSE(ProfileHoldsEntries(entries, cut.Io())) << "the file ends after write " << stored << " of " << total;
    }
}

TEST(SettingsStore, ReadBackFindsAValueCutOrMissing) {
    const SettingsEnvironment environment = TestEnvironment();
    Settings settings = RecordWithEveryKind(environment);
    const std::vector<SettingsEntry> entries = SettingsEntries(settings, environment);
    FakeProfile file;
    ASSERT_TRUE(WriteSettingsTo(settings, file.Io(), environment));
    // The cut "0x8000000" is one digit short of 0x80000000 and still reads as a number, so the
    // texts themselves have to be compared. StText without its quotes must count as changed, and
    // an empty LangFile that is missing must not pass for one that is present and empty.
    const struct {
        const char* label;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;  // null: the key is removed
    } cases[] = {
        {"last value cut", L"Tools", L"Flags0", L"0x8000000"},
        {"hex value cut in General", L"General", L"Flags", L"0x747D"},
        {"guarded text lost its quotes", L"General", L"StText", L"  spaced  "},
        {"empty value missing", L"General", L"LangFile", nullptr},
        {"count missing", L"Tools", L"Count", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case changes its own copy, so one damaged entry cannot hide behind that of an
        // earlier case.
        FakeProfile changed = file;
        auto& keys = changed.sections[c.section];
        for (auto it = keys.begin(); it != keys.end(); ++it) {
            if (it->first != c.key) continue;
            if (c.value) {
                it->second = c.value;
            } else {
                keys.erase(it);
            }
            // Erasing makes the iterator invalid, so the loop has to end here. A key name that
            // matched nothing would leave the copy whole, and the check below would then fail.
            break;
        }
        EXPECT_FALSE(ProfileHoldsEntries(entries, changed.Io()));
    }
}

TEST(SettingsStore, TemporaryFileNamesOfTheSave) {
    // A name is accepted when it is "vst", one to four hexadecimal digits and ".tmp", with case
    // ignored throughout. "vst0000.tmp" passes although its number is zero. The empty name and
    // names shorter than the fixed parts must be refused as well.
    const struct {
        const wchar_t* name;
        bool ours;
    } cases[] = {
        {L"vst1.tmp", true},      {L"vstA2F.tmp", true},    {L"VSTbeef.TMP", true},  {L"vst0000.tmp", true},
        {L"vstffff.Tmp", true},   {L"vst.tmp", false},      {L"vst12345.tmp", false}, {L"vstxyz.tmp", false},
        {L"vst1.tmp.bak", false}, {L"avst1.tmp", false},    {L"vst1.tmpx", false},    {L"vst-1.tmp", false},
        {L"tmp1.tmp", false},     {L"vst1 .tmp", false},    {L"vst1.txt", false},     {L"vst1tmp", false},
        {L"Vistrel.ini", false},  {L"", false},             {L"vst", false},          {L".tmp", false},
    };
    for (const auto& c : cases) {
        std::string name;
        // The names in the table are plain ASCII, so cutting each character to a char loses
        // nothing in the message.
        for (const wchar_t* p = c.name; *p; ++p) name += static_cast<char>(*p);
        EXPECT_EQ(c.ours, IsSettingsTemporaryName(c.name)) << name;
    }
}

TEST(SettingsStore, AutostartCommandQuotesThePath) {
    // The quotes keep the space in "Program Files" from ending the path. The /startup argument has
    // to stand outside them, or it would become part of the file name.
    EXPECT_EQ(L"\"C:\\Program Files\\Vistrel\\Vistrel.exe\" /startup",
              AutostartCommand(L"C:\\Program Files\\Vistrel\\Vistrel.exe"));
}

}  // namespace
