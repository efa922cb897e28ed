// The whole settings dialog with the program's own eleven pages, opened over a table of
// settings records and closed without touching anything: every field must come back as it
// went in, except for the normalisations the dialog is meant to make (listed one by one in
// ExpectedAfterReadBack). The same for Apply followed by Cancel, and for a second opening
// (nothing changes any more). Then the templates: every control the pages and the Advanced
// Capture Settings dialog are made of exists, and Tab from the tree reaches every enabled
// control of the page shown and comes back.
#include "settings_ui/settings_dialog_win.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../support/process_state_win.h"
#include "base/process.h"
#include "capture/capture_templates.h"
#include "controls/custom_controls_win.h"
#include "resources/advanced_capture_ids.h"
#include "resources/general_capture_ids.h"
#include "resources/settings_dialog_ids.h"
#include "settings/language.h"
#include "settings_ui/settings_pages_win.h"

namespace {

// --- Comparing two records field by field ------------------------------------------------------

std::string Describe(uint32_t value) {
    char text[48];
    std::snprintf(text, sizeof(text), "0x%08X (%d)", static_cast<unsigned>(value), static_cast<int>(value));
    return text;
}
std::string Describe(int32_t value) { return Describe(static_cast<uint32_t>(value)); }
std::string Describe(const std::wstring& value) {
    std::string shown;
    for (wchar_t c : value.substr(0, 40)) shown += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
    return "\"" + shown + (value.size() > 40 ? "...\"" : "\"") + " (" + std::to_string(value.size()) + " chars)";
}

template <typename T>
void CompareField(const std::string& name, const T& expected, const T& actual, std::vector<std::string>& faults) {
    if (expected == actual) return;
    faults.push_back(name + ": expected " + Describe(expected) + ", got " + Describe(actual));
}

// Every field of the record, tools and save-as companions included. A field added to the
// record belongs here too, so that the dialog is held to keep it.
#define SETTINGS_FIELDS(X)                                                                                         \
    X(LangFile) X(Version) X(Flags) X(Defaults) X(Effects) X(Delay1) X(Delay2) X(ShColor) X(ShAngle) X(ShDistance) \
    X(ShSize) X(ShOpacity) X(ReflPixels) X(ReflPercent) X(ReflOffset) X(ReflOpacity) X(OutColor) X(Outline)       \
    X(BgColor) X(Rotate) X(Scale) X(ScaleFit) X(StFlags) X(StOpacity) X(StPosition1) X(StPosition2) X(Stamp)        \
    X(StText) X(StTextFont) X(StTextStyle) X(StTextColor) X(AutoFormat) X(AutoFlags) X(AutoDir) X(AutoName)        \
    X(RunOnSave) X(RcFlags) X(RcPosX) X(RcPosY) X(RcSizeX) X(RcSizeY) X(ObjFlags) X(CurModeHK) X(FullScreenHK)     \
    X(ApplicationHK) X(WindowHK) X(ObjectHK) X(RegionHK) X(PrintFlags) X(PrintMarginLeft) X(PrintMarginTop)        \
    X(PrintMarginRight) X(PrintMarginBottom) X(FlagsCap) X(FixLeft) X(FixTop) X(FixRight) X(FixBottom)             \
    X(FixDlgLeft) X(FixDlgTop) X(FixDlgRight) X(FixDlgBottom) X(FixRoundX) X(FixRoundY) X(AdvTemplate)             \
    X(ConfigPage) X(MainPosX) X(MainPosY) X(MainWidth) X(MainHeight) X(MainActions) X(PaneWidth) X(ClipboardPng)   \
    X(VersionFileUrl) X(DownloadPageUrl) X(SaveAsFormat) X(SaveAsFlags) X(SaveFolder)

#define TOOL_FIELDS(X) X(Flags) X(SaveFormat) X(SaveAlpha) X(Title) X(ExePath) X(Param) X(Icon) X(SaveDir) X(SaveName)

std::vector<std::string> Differences(const Settings& expected, const Settings& actual) {
    std::vector<std::string> faults;
#define COMPARE_SETTING(field) CompareField(#field, expected.field, actual.field, faults);
    SETTINGS_FIELDS(COMPARE_SETTING)
#undef COMPARE_SETTING
    CompareField("Tools.size()", static_cast<uint32_t>(expected.Tools.size()), static_cast<uint32_t>(actual.Tools.size()),
                 faults);
    for (size_t i = 0; i < std::min(expected.Tools.size(), actual.Tools.size()); ++i) {
        const std::string prefix = "Tools[" + std::to_string(i) + "].";
#define COMPARE_TOOL(field) CompareField(prefix + #field, expected.Tools[i].field, actual.Tools[i].field, faults);
        TOOL_FIELDS(COMPARE_TOOL)
#undef COMPARE_TOOL
    }
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

// --- What the dialog may change in a record nobody touched ---------------------------------------

// The Flags bits the pages show; every other bit is cleared and the two load marks are set.
constexpr uint32_t kFlagsShown =
    FlagsBit::StartModeMask | FlagsBit::DelayedCapture | FlagsBit::NoCountdown | FlagsBit::PromptToSave |
    FlagsBit::Autostart | FlagsBit::NoHotkeyWarning | FlagsBit::RunAfterSave | FlagsBit::TrayIcon |
    FlagsBit::MinimizeToTray | FlagsBit::AlwaysOnTop | FlagsBit::CheckForUpdates | FlagsBit::RememberWindow |
    FlagsBit::IncludeCursor | FlagsBit::PlaySound | FlagsBit::HotkeysEnabled | FlagsBit::ClearBackground |
    FlagsBit::UseCaptureSettings | FlagsBit::AutoCopy | FlagsBit::AutoSave | FlagsBit::NoSavePrompt |
    FlagsBit::StayMinimized | FlagsBit::CaptureAtStart;
constexpr uint32_t kEffectToggles = 0x13110100;  // Shadow, Contour, Resize, Rotate, Watermark, Reflection

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return std::min(std::max(value, low), high); }
uint32_t ClampHalves(uint32_t word, int32_t high) {
    const auto low16 = static_cast<uint32_t>(Clamp(static_cast<int32_t>(word & 0xFFFF), 0, high));
    const auto high16 = static_cast<uint32_t>(Clamp(static_cast<int32_t>(word >> 16), 0, high));
    return high16 << 16 | low16;
}
int32_t DialAngle(int32_t angle) { return angle < 0 ? 0 : angle % 360; }
// A hotkey field holds modifiers only together with a key; the upper half is the registration's.
uint32_t HotkeyAfterField(uint32_t hotkey) {
    const uint32_t key = hotkey & 0xFF;
    return (hotkey & 0xFFFF0000) | (key ? (hotkey & 0xFFFF) : 0);
}
// The action lists hold six fixed entries and one per tool; a code beyond them reads back as None.
uint32_t ActionAfterList(uint32_t code, size_t tools) { return code < 6 + tools ? code : 0; }
bool IsFormat(int32_t format) { return format >= 1 && format <= 5; }

// The record as OK (or Apply) must leave it when the user changed nothing; shownPage is the
// page selected at that moment. Each line is one normalisation the dialog is meant to make.
Settings ExpectedAfterReadBack(const Settings& in, int shownPage) {
    Settings out = in;
    // Flags: the bits no page shows cleared, the load marks set, a start mode above 4 is 0.
    out.Flags = (in.Flags & kFlagsShown) | FlagsBit::LoadedMarks;
    if ((out.Flags & FlagsBit::StartModeMask) > 4) out.Flags &= ~FlagsBit::StartModeMask;
    // Defaults: rebuilt from the Effects page; with "Remember the last used options" its boxes
    // show (and store) the effects that are on now.
    const bool remember = (in.Defaults & DefaultsBit::RememberEffects) != 0;
    out.Defaults = remember ? DefaultsBit::RememberEffects | (in.Effects & kEffectToggles) : in.Defaults & kEffectToggles;
    // Capture page: Delay1 held by its hidden up-down, Delay2 shown in whole seconds 1...100.
    out.Delay1 = Clamp(in.Delay1, 0, 100000);
    out.Delay2 = Clamp(in.Delay2 / 1000, 1, 100) * 1000;
    // Number fields keep their track bar's range; angles are the dial's 0...359.
    out.ShAngle = DialAngle(in.ShAngle);
    out.ShDistance = Clamp(in.ShDistance, 0, 100);
    out.ShSize = Clamp(in.ShSize, 0, 100);
    out.ShOpacity = Clamp(in.ShOpacity, 0, 100);
    out.ReflPixels = Clamp(in.ReflPixels, 0, 1000);
    out.ReflPercent = Clamp(in.ReflPercent, 0, 100);
    out.ReflOffset = Clamp(in.ReflOffset, 0, 100);
    out.ReflOpacity = Clamp(in.ReflOpacity, 0, 100);
    out.Outline = Clamp(in.Outline, 0, 100);
    out.Rotate = DialAngle(in.Rotate);
    out.Scale = Clamp(in.Scale, 0, 200);
    out.ScaleFit = ClampHalves(in.ScaleFit, 2000);
    out.StOpacity = Clamp(in.StOpacity, 0, 100);
    out.StPosition2 = ClampHalves(in.StPosition2, 100);
    // StFlags: rebuilt from the kind and the placement entry (top wins over bottom, left over right).
    const uint32_t row = (in.StFlags & StFlagsBit::RowTop) ? StFlagsBit::RowTop : in.StFlags & StFlagsBit::RowBottom;
    const uint32_t column =
        (in.StFlags & StFlagsBit::ColumnLeft) ? StFlagsBit::ColumnLeft : in.StFlags & StFlagsBit::ColumnRight;
    out.StFlags = (in.StFlags & StFlagsBit::TextStamp) | row | column;
    // Saving page: a format the list lacks reads back as 0, and a changed format carries the
    // save-as companions along.
    out.AutoFormat = IsFormat(in.AutoFormat) ? in.AutoFormat : 0;
    if (out.AutoFormat != in.AutoFormat) {
        out.SaveAsFormat = out.AutoFormat;
        out.SaveAsFlags = in.AutoFlags;
    }
    // Hotkeys page.
    out.CurModeHK = HotkeyAfterField(in.CurModeHK);
    out.FullScreenHK = HotkeyAfterField(in.FullScreenHK);
    out.ApplicationHK = HotkeyAfterField(in.ApplicationHK);
    out.WindowHK = HotkeyAfterField(in.WindowHK);
    out.ObjectHK = HotkeyAfterField(in.ObjectHK);
    out.RegionHK = HotkeyAfterField(in.RegionHK);
    // General page.
    out.MainActions = ActionAfterList(in.MainActions >> 16, in.Tools.size()) << 16 |
                      ActionAfterList(in.MainActions & 0xFFFF, in.Tools.size());
    // The frame.
    out.ConfigPage = shownPage;
    return out;
}

// --- Records ---------------------------------------------------------------------------------------

// The language file the program folder of these tests holds.
constexpr wchar_t kLanguageName[] = L"Deutsch";

std::wstring Repeated(const std::wstring& piece, size_t length) {
    std::wstring text;
    while (text.size() < length) text += piece;
    text.resize(length);
    return text;
}

ExternalTool Tool(const wchar_t* title, uint32_t saveAlpha) {
    ExternalTool tool;
    tool.Title = title;
    tool.ExePath = L"C:\\Programs\\" + std::wstring(title) + L".exe";
    tool.Param = L"\"%IMGPATH%\" /x";
    tool.SaveDir = L"C:\\Bilder\\\x00C4rger";
    tool.SaveName = L"tool-%NUM%";
    tool.SaveFormat = 2;
    tool.SaveAlpha = saveAlpha;
    tool.Flags = 0x80000003;
    return tool;
}

// The record a first run has.
Settings FirstRunRecord() {
    Settings settings;
    settings.Version = 300;
    settings.Stamp = L"C:\\Vistrel\\Watermarks\\Vistrel.png";
    settings.StText = L"www.quorvan.com";
    settings.AutoDir = L"C:\\users\\me\\My Pictures";
    settings.SaveFolder = settings.AutoDir;
    settings.Tools = {Tool(L"Edit in Paint", 0xA0000055)};
    settings.PaneWidth = 128;
    return settings;
}

// Every field away from its default, with values that show a slip: colours with three
// different bytes, hotkeys with all modifiers and a busy upper half, long and non-ASCII texts.
Settings BusyRecord() {
    Settings settings = FirstRunRecord();
    settings.LangFile = kLanguageName;
    settings.Flags = kFlagsShown & ~FlagsBit::StartModeMask;  // every bit a page owns set...
    settings.Flags |= 3 | FlagsBit::Unused;                     // ...start mode Object, and junk
    settings.Defaults = 0x03010100;  // Shadow, Contour, Rotate, Watermark at start
    settings.Effects = 0x37710707;   // all toggles and options, the three filters
    settings.Delay1 = 1234;
    settings.Delay2 = 37000;
    settings.ShColor = 0x00123456;
    settings.ShAngle = 359;
    settings.ShDistance = 17;
    settings.ShSize = 99;
    settings.ShOpacity = 1;
    settings.ReflPixels = 999;
    settings.ReflPercent = 73;
    settings.ReflOffset = 42;
    settings.ReflOpacity = 58;
    settings.OutColor = 0x00ABCDEF;
    settings.Outline = 7;
    settings.BgColor = 0x000A0B0C;
    settings.Rotate = 271;
    settings.Scale = 137;
    settings.ScaleFit = (777u << 16) | 1237u;  // not 4:3, with "Constrain proportions" on
    settings.StFlags = StFlagsBit::TextStamp | StFlagsBit::RowTop | StFlagsBit::ColumnRight;
    settings.StOpacity = 33;
    settings.StPosition1 = 0x12345678;
    settings.StPosition2 = (91u << 16) | 5u;
    settings.Stamp = L"C:\\" + Repeated(L"Wasserzeichen\\", 1040) + L".png";
    settings.StText = Repeated(L"\x00E9t\x00E9 \x4E2D\x6587 \xD83D\xDE00 \x0416 ", 1023);
    settings.StTextFont = L"Segoe UI Semibold";
    settings.StTextStyle = 0x000F0031;
    settings.StTextColor = 0x00445566;
    settings.AutoFormat = 2;
    settings.AutoFlags = 0x0300004B;
    settings.AutoDir = L"D:\\" + Repeated(L"Schnappsch\x00FCsse\\", 1030);
    settings.AutoName = L"Bild-%DATE%-\x00E4\x4E2D-%NUM%-" + Repeated(L"\x00DF%TITLE%", 1100);
    settings.RunOnSave = Repeated(L"optipng.exe -o7 \"%IMGPATH%\" && ", 2100);
    settings.RcFlags = 0xE0000002;
    settings.RcPosX = -40;
    settings.RcPosY = 30;
    settings.RcSizeX = 640;
    settings.RcSizeY = 480;
    settings.ObjFlags = 0xC0000000;
    settings.CurModeHK = 0x12340F41;     // Win + Ctrl + Alt + Shift + A
    settings.FullScreenHK = 0xFFFF0370;  // Ctrl + Alt + F1
    settings.ApplicationHK = 0x00010851;
    settings.WindowHK = 0x80000C2C;
    settings.ObjectHK = 0x7FFF0624;
    settings.RegionHK = 0x00FF01BA;
    settings.PrintFlags = 1;
    settings.PrintMarginLeft = 1;
    settings.PrintMarginTop = 2500;
    settings.PrintMarginRight = 333;
    settings.PrintMarginBottom = 0;
    settings.FlagsCap = 0x13;
    settings.FixLeft = -3;
    settings.FixTop = -2;
    settings.FixRight = -3;
    settings.FixBottom = 4;
    settings.FixDlgLeft = -2;
    settings.FixDlgTop = -1;
    settings.FixDlgRight = -2;
    settings.FixDlgBottom = 5;
    settings.FixRoundX = 13;
    settings.FixRoundY = 6;
    settings.AdvTemplate = 4;  // names a row the values do not match
    settings.ConfigPage = 7;
    settings.MainPosX = -1200;
    settings.MainPosY = 15;
    settings.MainWidth = 900;
    settings.MainHeight = 700;
    settings.Tools = {Tool(L"Edit in Paint", 0xA1000055), Tool(L"Save to Desktop", 0xC0000064),
                      Tool(L"Bildbearbeitung \x00DC", 0x82000010)};
    settings.MainActions = (8u << 16) | 7u;  // the last two tools
    settings.PaneWidth = 171;
    settings.ClipboardPng = 0;
    settings.VersionFileUrl = L"https://example.invalid/v.txt";
    settings.DownloadPageUrl = L"https://example.invalid/get/";
    settings.SaveAsFormat = 5;
    settings.SaveAsFlags = 0x01000010;
    settings.SaveFolder = L"E:\\Ablage";
    return settings;
}

struct RoundTripCase {
    std::string name;
    Settings settings;
    std::wstring language;  // what the General page must hand back as the chosen language
};

std::vector<RoundTripCase> RoundTripCases() {
    std::vector<RoundTripCase> cases;
    cases.push_back({"first run", FirstRunRecord(), L""});
    cases.push_back({"busy", BusyRecord(), kLanguageName});

    // The other state of every check box and radio button, every start mode and placement.
    {
        Settings settings = BusyRecord();
        settings.Flags = FlagsBit::Unused;  // every shown bit clear, no load marks
        settings.Defaults = DefaultsBit::RememberEffects | 0x00000001;
        settings.Effects = 0x00000000;
        settings.StFlags = 0;
        settings.LangFile = L"deutsch";  // matched regardless of case: the entry's name comes back
        settings.AutoName = L"SSHOT-%num%";  // a preset in other letters: kept as written
        settings.ConfigPage = 10;
        cases.push_back({"all clear", settings, kLanguageName});
    }
    // Every placement once, each with another start mode (the last ones above 4) and kind.
    const uint32_t modes[9] = {0, 1, 2, 3, 4, 5, 7, 15, 2};
    for (uint32_t placement = 0; placement < 9; ++placement) {
        const uint32_t mode = modes[placement];
        Settings settings = BusyRecord();
        settings.Flags = (settings.Flags & ~FlagsBit::StartModeMask) | mode;
        const uint32_t rows[] = {StFlagsBit::RowTop, 0, StFlagsBit::RowBottom};
        const uint32_t columns[] = {StFlagsBit::ColumnLeft, 0, StFlagsBit::ColumnRight};
        settings.StFlags = (placement & 1 ? StFlagsBit::TextStamp : 0) | rows[placement / 3] | columns[placement % 3];
        settings.Effects ^= EffectsBit::ResizeFit | EffectsBit::ReflectionRelative |
                            (placement & 1 ? 0 : EffectsBit::KeepProportions);
        settings.ConfigPage = static_cast<int32_t>(placement + 2);
        settings.AutoFormat = static_cast<int32_t>(1 + placement % 5);
        cases.push_back({"start mode " + std::to_string(mode) + ", placement " + std::to_string(placement), settings,
                         kLanguageName});
    }

    // The ends of every range, and beyond them.
    {
        Settings settings = FirstRunRecord();
        settings.Flags = 0xFFFFFFFF;  // start mode 15, all junk
        settings.Defaults = 0xFFFFFFFF;
        settings.Effects = 0xFFFFFFFF;
        settings.Delay1 = 100000;
        settings.Delay2 = 100000;
        settings.ShColor = 0xFFFFFF;
        settings.ShAngle = 0;
        settings.ShDistance = 100;
        settings.ShSize = 100;
        settings.ShOpacity = 100;
        settings.ReflPixels = 1000;
        settings.ReflPercent = 100;
        settings.ReflOffset = 100;
        settings.ReflOpacity = 100;
        settings.OutColor = 0;
        settings.Outline = 100;
        settings.BgColor = 0;
        settings.Rotate = 359;
        settings.Scale = 200;
        settings.ScaleFit = (2000u << 16) | 2000u;
        settings.StFlags = 0xFFFFFFFF;
        settings.StOpacity = 100;
        settings.StPosition2 = (100u << 16) | 100u;
        settings.Stamp.clear();
        settings.StText.clear();
        settings.AutoDir.clear();
        settings.AutoName.clear();
        settings.RunOnSave.clear();
        settings.AutoFormat = 5;
        settings.AutoFlags = 0xFFFFFFFF;
        settings.CurModeHK = 0xFFFFFFFF;
        settings.FullScreenHK = 0x000000FF;
        settings.ApplicationHK = 0;
        settings.WindowHK = 0xFFFF0000;
        settings.ObjectHK = 0x00000F00;  // modifiers without a key: "None"
        settings.RegionHK = 0x00000001;
        settings.FlagsCap = 0xFFFFFFFF;
        settings.FixLeft = 150;  // the Capture page passes these on as they are
        settings.FixTop = -150;
        settings.AdvTemplate = -1;
        settings.ConfigPage = 11;
        settings.Tools.clear();
        settings.MainActions = (5u << 16) | 6u;  // no tool 0 to name
        cases.push_back({"upper ends", settings, L""});
    }
    {
        Settings settings = FirstRunRecord();
        settings.LangFile = L"Missing";
        settings.Flags = 0;
        settings.Defaults = 0;
        settings.Effects = 0;
        settings.Delay1 = 0;
        settings.Delay2 = 1000;
        settings.ShAngle = 0;
        settings.ShDistance = 0;
        settings.ShSize = 0;
        settings.ShOpacity = 0;
        settings.ReflPixels = 0;
        settings.ReflPercent = 0;
        settings.ReflOffset = 0;
        settings.ReflOpacity = 0;
        settings.Outline = 0;
        settings.Rotate = 0;
        settings.Scale = 0;
        settings.ScaleFit = 0;
        settings.StOpacity = 0;
        settings.StPosition2 = 0;
        settings.AutoFormat = 1;
        settings.AutoFlags = 0;
        settings.MainActions = 0;
        settings.ConfigPage = 0;
        cases.push_back({"lower ends", settings, L""});
    }
    {
        Settings settings = BusyRecord();
        settings.Delay1 = -1;
        settings.Delay2 = 2500;
        settings.ShAngle = 720 + 45;
        settings.ShDistance = 150;
        settings.ShSize = -3;
        settings.ShOpacity = 101;
        settings.ReflPixels = 1001;
        settings.ReflPercent = -1;
        settings.ReflOffset = 0x7FFFFFFF;
        settings.ReflOpacity = static_cast<int32_t>(0x80000000);
        settings.Outline = 101;
        settings.Rotate = -30;
        settings.Scale = 201;
        settings.ScaleFit = 0xFFFFFFFF;
        settings.StOpacity = -5;
        settings.StPosition2 = (101u << 16) | 0xFFFFu;
        settings.AutoFormat = 6;
        settings.MainActions = 0x00090063;  // one beyond the last tool, and far beyond
        settings.ConfigPage = -5;
        cases.push_back({"beyond the ends", settings, kLanguageName});
    }
    {
        Settings settings = BusyRecord();
        settings.Delay1 = 100001;
        settings.Delay2 = 500;
        settings.AutoFormat = 0;
        cases.push_back({"delays beyond, no format", settings, kLanguageName});
    }
    {
        Settings settings = BusyRecord();
        settings.Delay2 = -5000;
        settings.AutoFormat = -1;
        settings.Flags |= FlagsBit::StartModeMask;
        cases.push_back({"negative delay", settings, kLanguageName});
    }
    return cases;
}

// --- Running the dialog ----------------------------------------------------------------------------

std::function<void(HWND)> g_script;
bool g_scriptRan = false;

void CALLBACK RunScript(HWND, UINT, UINT_PTR timer, DWORD) {
    if (g_scriptRan || !g_settingsWindows.dialog) return;
    g_scriptRan = true;
    KillTimer(nullptr, timer);
    g_script(g_settingsWindows.dialog);
}

void CALLBACK Watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (g_settingsWindows.dialog) EndDialog(g_settingsWindows.dialog, 99);
}

void Click(HWND window, int id) { SendMessageW(GetDlgItem(window, id), BM_CLICK, 0, 0); }

int g_applyRuns = 0;
void CountApply(void*) { ++g_applyRuns; }

HWND Tree(HWND dialog) { return GetDlgItem(dialog, IDC_SETTINGS_TREE); }

HTREEITEM NextItem(HWND tree, UINT relation, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

HTREEITEM FindItem(HWND tree, int page, HTREEITEM from = nullptr) {
    for (HTREEITEM item = from ? from : NextItem(tree, TVGN_ROOT, nullptr); item; item = NextItem(tree, TVGN_NEXT, item)) {
        TVITEMW data = {};
        data.mask = TVIF_PARAM;
        data.hItem = item;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
        if (data.lParam == page) return item;
        if (HTREEITEM child = NextItem(tree, TVGN_CHILD, item)) {
            if (HTREEITEM found = FindItem(tree, page, child)) return found;
        }
    }
    return nullptr;
}

void SelectPage(HWND dialog, int page) {
    SendMessageW(Tree(dialog), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FindItem(Tree(dialog), page)));
}

void WriteFile(const std::wstring& path, const std::wstring& body) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    const std::wstring text = L"\xFEFF" + body;
    DWORD written = 0;
    ::WriteFile(file, text.c_str(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
}

class SettingsRoundTrip : public ::testing::Test {
protected:
    // One visible owner and one program folder (with one language file) for the whole suite: a
    // window shown and hidden again costs about two seconds on a screen without a window manager.
    static void SetUpTestSuite() {
        test_support::ResetProcessRecord();
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = g_process.module;
        windowClass.lpszClassName = L"SettingsRoundTripOwner";
        RegisterClassW(&windowClass);
        owner_ = CreateWindowExW(0, L"SettingsRoundTripOwner", L"owner", WS_POPUP | WS_VISIBLE, 200, 150, 800, 600,
                                 nullptr, nullptr, g_process.module, nullptr);
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"vistrel-round-trip\\";
        CreateDirectoryW(folder_.c_str(), nullptr);
        CreateDirectoryW((folder_ + L"lang").c_str(), nullptr);
        WriteFile(folder_ + L"lang\\" + kLanguageName + L".lng", L"10001=\"300\"\r\n");
    }
    static void TearDownTestSuite() {
        if (owner_) DestroyWindow(owner_);
        owner_ = nullptr;
        DeleteFileW((folder_ + L"lang\\" + kLanguageName + L".lng").c_str());
        RemoveDirectoryW((folder_ + L"lang").c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    void SetUp() override {
        ASSERT_TRUE(owner_);
        saved_ = g_process;
        g_process.programDirectory = folder_;
        ASSERT_TRUE(LoadLanguage(L"", nullptr));
        g_applyRuns = 0;
    }
    void TearDown() override { g_process = saved_; }

    // Runs the real dialog on settings; script runs inside its message loop and must close it.
    int Run(Settings& settings, std::wstring& language, const std::function<void(HWND)>& script) {
        g_script = script;
        g_scriptRan = false;
        SetTimer(nullptr, 0, 10, RunScript);
        const UINT_PTR watchdog = SetTimer(nullptr, 0, 20000, Watchdog);
        const int result = RunSettingsDialog(owner_, settings, language, {CountApply, nullptr});
        KillTimer(nullptr, watchdog);
        EXPECT_TRUE(g_scriptRan) << "the dialog never came up";
        return result;
    }

    static HWND owner_;
    static std::wstring folder_;
    ProcessRecord saved_;
};
HWND SettingsRoundTrip::owner_ = nullptr;
std::wstring SettingsRoundTrip::folder_;

// The page the dialog opens on for a stored ConfigPage.
int OpenedPage(int32_t configPage) { return configPage >= 0 && configPage <= 10 ? configPage : 0; }

TEST_F(SettingsRoundTrip, OkWithoutTouchingChangesOnlyWhatTheDialogNormalises) {
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        Settings settings = c.settings;
        std::wstring language = L"before";
        const int result = Run(settings, language, [](HWND dialog) { Click(dialog, IDC_SETTINGS_OK); });
        EXPECT_EQ(1, result);
        const Settings expected = ExpectedAfterReadBack(c.settings, OpenedPage(c.settings.ConfigPage));
        const std::vector<std::string> faults = Differences(expected, settings);
        EXPECT_TRUE(faults.empty()) << Joined(faults);
        EXPECT_TRUE(language == c.language) << "chosen language " << Describe(language);
    }
}

TEST_F(SettingsRoundTrip, ApplyThenCancelLeavesWhatOkWould) {
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        Settings settings = c.settings;
        std::wstring language = L"before";
        const int result = Run(settings, language, [](HWND dialog) {
            // Apply is offered once a page reports a change; nothing is changed here.
            EnableSettingsApply(g_settingsWindows.pages[SettingsPage::Contour]);
            Click(dialog, IDC_SETTINGS_APPLY);
            SelectPage(dialog, SettingsPage::Resize);  // read back by nobody: Cancel follows
            Click(dialog, IDC_SETTINGS_CANCEL);
        });
        EXPECT_EQ(0, result);
        EXPECT_EQ(1, g_applyRuns);
        g_applyRuns = 0;
        const Settings expected = ExpectedAfterReadBack(c.settings, OpenedPage(c.settings.ConfigPage));
        const std::vector<std::string> faults = Differences(expected, settings);
        EXPECT_TRUE(faults.empty()) << Joined(faults);
        EXPECT_TRUE(language == c.language) << "chosen language " << Describe(language);
    }
}

// Apply runs the language change, which has every page fetch its texts again and rebuild its
// lists; what the lists had selected must survive that, up to the OK that follows.
void ReloadAllTexts(void*) {
    ++g_applyRuns;
    SendReloadTextsToSettingsWindows();
}

TEST_F(SettingsRoundTrip, TextsReloadedByApplyLoseNothing) {
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        Settings settings = c.settings;
        std::wstring language = L"before";
        g_script = [](HWND dialog) {
            EnableSettingsApply(g_settingsWindows.pages[SettingsPage::Contour]);
            Click(dialog, IDC_SETTINGS_APPLY);
            Click(dialog, IDC_SETTINGS_OK);
        };
        g_scriptRan = false;
        SetTimer(nullptr, 0, 10, RunScript);
        const UINT_PTR watchdog = SetTimer(nullptr, 0, 20000, Watchdog);
        const int result = RunSettingsDialog(owner_, settings, language, {ReloadAllTexts, nullptr});
        KillTimer(nullptr, watchdog);
        EXPECT_EQ(1, result);
        EXPECT_EQ(1, g_applyRuns);
        g_applyRuns = 0;
        const std::vector<std::string> faults =
            Differences(ExpectedAfterReadBack(c.settings, OpenedPage(c.settings.ConfigPage)), settings);
        EXPECT_TRUE(faults.empty()) << Joined(faults);
    }
}

TEST_F(SettingsRoundTrip, ASecondOkChangesNothingMore) {
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        Settings settings = c.settings;
        std::wstring language;
        Run(settings, language, [](HWND dialog) { Click(dialog, IDC_SETTINGS_OK); });
        const Settings once = settings;
        const std::wstring languageOnce = language;
        Run(settings, language, [](HWND dialog) { Click(dialog, IDC_SETTINGS_OK); });
        const std::vector<std::string> faults = Differences(once, settings);
        EXPECT_TRUE(faults.empty()) << Joined(faults);
        EXPECT_TRUE(language == languageOnce);
    }
}

// The record as a real user meets it: the dialog on the screen, the focus moved to the tree,
// every page shown once (which is when a page's controls first get painted and focused).
TEST_F(SettingsRoundTrip, VisitingEveryPageChangesNothing) {
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        Settings settings = c.settings;
        std::wstring language;
        int focused = 0;
        const int result = Run(settings, language, [&focused](HWND dialog) {
            for (int page = 0; page < 11; ++page) {
                SelectPage(dialog, page);
                // Tab through the page: every control takes the focus once and gives it up again.
                HWND control = Tree(dialog);
                for (int step = 0; step < 80; ++step) {
                    control = GetNextDlgTabItem(dialog, control, FALSE);
                    if (!control || control == Tree(dialog)) break;
                    SetFocus(control);
                    if (GetFocus() == control) ++focused;
                }
            }
            SelectPage(dialog, SettingsPage::Watermark);
            Click(dialog, IDC_SETTINGS_OK);
        });
        EXPECT_EQ(1, result);
        EXPECT_GT(focused, 60) << "the controls did not take the focus";
        const std::vector<std::string> faults =
            Differences(ExpectedAfterReadBack(c.settings, SettingsPage::Watermark), settings);
        EXPECT_TRUE(faults.empty()) << Joined(faults);
    }
}

// A slip made both ways (red and blue swapped when filling and again when reading back, a
// list entry one off in both directions) would survive the round trip; what the pages show
// of the busy record tells it.
std::wstring ControlText(HWND page, int id) {
    const HWND control = GetDlgItem(page, id);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}
int Selection(HWND page, int id) { return static_cast<int>(SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0)); }

TEST_F(SettingsRoundTrip, TheBusyRecordShowsAsStored) {
    Settings settings = BusyRecord();
    std::wstring language;
    struct Shown {
        std::string what;
        std::wstring expected;
        std::wstring actual;
    };
    std::vector<Shown> shown;
    std::vector<COLORREF> swatches;
    Run(settings, language, [&](HWND dialog) {
        HWND* pages = g_settingsWindows.pages;
        const auto text = [&](const char* what, int page, int id, const std::wstring& expected) {
            shown.push_back({what, expected, ControlText(pages[page], id)});
        };
        const auto number = [&](const char* what, int page, int id, int expected) {
            shown.push_back({what, std::to_wstring(expected), std::to_wstring(Selection(pages[page], id))});
        };
        text("BgColor as RRGGBB", SettingsPage::Effects, 2248, L"0C0B0A");
        text("ShColor as RRGGBB", SettingsPage::Shadow, 2290, L"563412");
        text("OutColor as RRGGBB", SettingsPage::Contour, 2396, L"EFCDAB");
        text("ShAngle", SettingsPage::Shadow, 2298, L"359");
        text("ShDistance", SettingsPage::Shadow, 2296, L"17");
        text("ReflPixels", SettingsPage::Reflection, 2346, L"999");
        text("Rotate", SettingsPage::Rotate, 2448, L"271");
        text("ScaleFit width", SettingsPage::Resize, 2546, L"1237");
        text("ScaleFit height", SettingsPage::Resize, 2544, L"777");
        text("StPosition2 x", SettingsPage::Watermark, 2493, L"5");
        text("StPosition2 y", SettingsPage::Watermark, 2491, L"91");
        text("Delay2 in seconds", SettingsPage::Capture, IDC_CAPTURE_DELAY_EDIT, L"37");
        text("Delay1", SettingsPage::Capture, IDC_CAPTURE_HIDE_DELAY_EDIT, L"1234");
        text("AutoName", SettingsPage::Saving, 2598, BusyRecord().AutoName);
        text("CurModeHK", SettingsPage::Hotkeys, 2649, L"Win + Ctrl + Alt + Shift + A");
        text("FullScreenHK", SettingsPage::Hotkeys, 2648, L"Ctrl + Alt + F1");
        number("placement top right", SettingsPage::Watermark, 2495, 2);
        number("start mode Object", SettingsPage::Capture, 2199, 3);
        number("format JPEG", SettingsPage::Saving, 2597, 1);
        number("left click: tool 3", SettingsPage::General, 2147, 8);
        number("double click: tool 2", SettingsPage::General, 2148, 7);
        number("language Deutsch", SettingsPage::General, 2149, 1);
        for (auto [page, id] : {std::pair{SettingsPage::Effects, 2249}, {SettingsPage::Shadow, 2291}, {SettingsPage::Contour, 2397}}) {
            swatches.push_back(SwatchColor(GetDlgItem(pages[page], id)));
        }
        Click(dialog, IDC_SETTINGS_CANCEL);
    });
    for (const Shown& s : shown) EXPECT_EQ(Describe(s.expected), Describe(s.actual)) << s.what;
    EXPECT_EQ(std::vector<COLORREF>({0x000A0B0C, 0x00123456, 0x00ABCDEF}), swatches) << "the swatches hold COLORREFs";
}

// OK in the Advanced Capture Settings dialog without touching it: the values come back held
// within the dialog's ranges, the shape field as its list reads it, and the template index
// only when the values still are that row.
HWND g_advancedDialogSeen = nullptr;
void CALLBACK PressAdvancedOk(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND advanced = FindWindowW(L"#32770", GetText(IDS_ADVANCED_TITLE).c_str());
    if (!advanced || advanced == g_settingsWindows.dialog) return;
    KillTimer(nullptr, timer);
    g_advancedDialogSeen = advanced;
    SendMessageW(advanced, WM_COMMAND, MAKEWPARAM(IDC_ADVANCED_OK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(advanced, IDC_ADVANCED_OK)));
}

TEST_F(SettingsRoundTrip, AdvancedSettingsOkWithoutTouching) {
    struct AdvancedCase {
        std::string name;
        int32_t advTemplate;
        CaptureTemplate values;
        int32_t expectedTemplate;
        CaptureTemplate expected;
    };
    const CaptureTemplate diamond = g_builtInTemplates[3].values;
    CaptureTemplate diamondExtraBits = diamond;
    diamondExtraBits.FlagsCap |= 0x100;  // a bit beyond the dialog's: kept, and still the row
    CaptureTemplate custom = {0x13, -3, -2, -3, 4, -2, -1, -2, 5, 13, 6};
    CaptureTemplate wild = {0x7FFFFF0C, 150, -150, 100, -100, 101, -101, 0, 1, 200, -200};
    // The shape field 0x04 without 0x02 reads as auto-detect; 0x08 is no bit of the dialog's.
    CaptureTemplate wildHeld = {0x7FFFFF08, 100, -100, 100, -100, 100, -100, 0, 1, 100, -100};
    const AdvancedCase cases[] = {
        {"Diamond (Vista), still the row", 3, diamond, 3, diamond},
        {"Default, still the row", 0, g_builtInTemplates[0].values, 0, g_builtInTemplates[0].values},
        {"Diamond with a bit no control shows", 3, diamondExtraBits, 3, diamondExtraBits},
        {"a row's index over other values", 4, custom, -1, custom},
        {"an XP row on Windows 7", 2, g_builtInTemplates[2].values, -1, g_builtInTemplates[2].values},
        {"values beyond the ranges", 0, wild, -1, wildHeld},
    };
    for (const AdvancedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings original = BusyRecord();
        original.Flags |= FlagsBit::UseCaptureSettings;
        original.AdvTemplate = c.advTemplate;
        original.FlagsCap = static_cast<uint32_t>(c.values.FlagsCap);
        original.FixLeft = c.values.FixLeft;
        original.FixTop = c.values.FixTop;
        original.FixRight = c.values.FixRight;
        original.FixBottom = c.values.FixBottom;
        original.FixDlgLeft = c.values.FixDlgLeft;
        original.FixDlgTop = c.values.FixDlgTop;
        original.FixDlgRight = c.values.FixDlgRight;
        original.FixDlgBottom = c.values.FixDlgBottom;
        original.FixRoundX = c.values.FixRoundX;
        original.FixRoundY = c.values.FixRoundY;
        original.ConfigPage = SettingsPage::Capture;
        Settings settings = original;
        std::wstring language;
        g_advancedDialogSeen = nullptr;
        const int result = Run(settings, language, [](HWND dialog) {
            SetTimer(nullptr, 0, 10, PressAdvancedOk);
            Click(g_settingsWindows.pages[SettingsPage::Capture], IDC_CAPTURE_ADVANCED);
            Click(dialog, IDC_SETTINGS_OK);
        });
        EXPECT_EQ(1, result);
        EXPECT_NE(nullptr, g_advancedDialogSeen) << "the advanced dialog never came up";
        Settings expected = ExpectedAfterReadBack(original, SettingsPage::Capture);
        expected.AdvTemplate = c.expectedTemplate;
        expected.FlagsCap = static_cast<uint32_t>(c.expected.FlagsCap);
        expected.FixLeft = c.expected.FixLeft;
        expected.FixTop = c.expected.FixTop;
        expected.FixRight = c.expected.FixRight;
        expected.FixBottom = c.expected.FixBottom;
        expected.FixDlgLeft = c.expected.FixDlgLeft;
        expected.FixDlgTop = c.expected.FixDlgTop;
        expected.FixDlgRight = c.expected.FixDlgRight;
        expected.FixDlgBottom = c.expected.FixDlgBottom;
        expected.FixRoundX = c.expected.FixRoundX;
        expected.FixRoundY = c.expected.FixRoundY;
        const std::vector<std::string> faults = Differences(expected, settings);
        EXPECT_TRUE(faults.empty()) << Joined(faults);
    }
}

// --- The templates -----------------------------------------------------------------------------

struct PageControls {
    int page;  // -1: the frame itself
    std::vector<int> ids;
};

// Every control each page is made of (the labels and units without a name of their own
// included, where the pages have them).
const PageControls kControls[] = {
    {-1, {2001, 2002, 2003, 2098, 2099}},
    {SettingsPage::General, {2100, 2149, 2101, 2102, 2103, 2104, 2105, 2106, 2107, 2108, 2110, 2147, 2111, 2148}},
    {SettingsPage::Capture,
     {2155, 2151, 2152, 2199, 2153, 2154, 2164, 2165, 2195, 2194, 2166, 2160, 2161, 2162, 2163, IDC_CAPTURE_HIDE_DELAY_EDIT,
      IDC_CAPTURE_HIDE_DELAY_SPIN}},
    {SettingsPage::Effects, {2200, 2201, 2202, 2203, 2204, 2205, 2206, 2207, 2208, 2210, 2211, 2249, 2248, 2247}},
    {SettingsPage::Shadow, {2250, 2299, 2298, 2297, 2296, 2295, 2294, 2293, 2292, 2291, 2290, 2289}},
    {SettingsPage::Reflection, {2300, 2301, 2349, 2348, 2302, 2347, 2346, 2345, 2344, 2343, 2342}},
    {SettingsPage::Contour, {2350, 2399, 2398, 2397, 2396, 2395}},
    {SettingsPage::Rotate, {2400, 2449, 2448}},
    {SettingsPage::Watermark, {2450, 2451, 2499, 2453, 2452, 2498, 2454, 2497, 2496, 2495, 2494, 2493, 2492, 2491}},
    {SettingsPage::Resize, {2500, 2501, 2549, 2548, 2502, 2547, 2546, 2545, 2544, 2509}},
    {SettingsPage::Saving, {2550, 2551, 2552, 2553, 2560, 2561, 2599, 2562, 2563, 2598, 2564, 2597, 2565, 2566, 2596}},
    {SettingsPage::Hotkeys,
     {2600, 2601, 2649, 2602, 2648, 2603, 2647, 2604, 2646, 2605, 2645, 2606, 2644, 2611, 2612}},
};

// What Tab reaches on each page for the first-run record, in order, from the tree: the
// controls that are enabled there (the checked radio button of each group) and nothing else.
const PageControls kTabStops[] = {
    {SettingsPage::General, {2149, 2101, 2102, 2103, 2104, 2105, 2106, 2107, 2108, 2147, 2148}},
    {SettingsPage::Capture, {2155, 2151, 2199, 2153, 2154, 2164, 2195, 2166, 2161}},
    {SettingsPage::Effects, {2202, 2249, 2248, 2247}},
    // The angle dials (2299, 2449) answer the mouse only; the edit beside each is their keyboard
    // way, so they are left out of the tab order on purpose.
    {SettingsPage::Shadow, {2298, 2297, 2296, 2295, 2294, 2293, 2292, 2291, 2290, 2289}},
    {SettingsPage::Reflection, {2301, 2349, 2348, 2345, 2344, 2343, 2342}},
    {SettingsPage::Contour, {2399, 2398, 2397, 2396, 2395}},
    {SettingsPage::Rotate, {2448}},
    {SettingsPage::Watermark, {2451, 2499, 2453, 2497, 2496, 2495, 2494, 2493, 2492, 2491}},
    {SettingsPage::Resize, {2502, 2547, 2546, 2545, 2544, 2509}},
    {SettingsPage::Saving, {2550, 2551, 2552, 2553, 2599, 2562, 2598, 2597, 2565, 2566}},
    {SettingsPage::Hotkeys, {2649, 2648, 2647, 2646, 2645, 2644, 2611, 2612}},
};

// The same for the busy record, where other radio buttons are chosen and the fields they
// open are enabled: the pages whose tab order differs from the first run's.
const PageControls kTabStopsBusy[] = {
    {SettingsPage::Capture, {2155, 2151, 2199, 2153, 2154, 2164, 2195, 2166, 2162, 2163}},
    {SettingsPage::Effects, {2201, 2203, 2204, 2205, 2206, 2207, 2208, 2249, 2248, 2247}},
    {SettingsPage::Watermark, {2452, 2498, 2454, 2497, 2496, 2495, 2494, 2493, 2492, 2491}},
    {SettingsPage::Saving, {2550, 2551, 2552, 2553, 2599, 2562, 2598, 2597, 2565, 2566, 2596}},
};

std::string IdList(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) text += (text.empty() ? "" : " ") + std::to_string(id);
    return text;
}

struct TabWalk {
    std::vector<int> onPage;  // the page's controls reached, in order
    std::vector<int> after;   // the frame's controls reached before coming back
    bool cameBack = false;
};

// Tab from the tree until the focus would come back to it, on the page shown.
TabWalk WalkTabOrder(HWND dialog, int page) {
    TabWalk walk;
    SelectPage(dialog, page);
    const HWND tree = Tree(dialog);
    const HWND shown = g_settingsWindows.pages[page];
    HWND control = tree;
    for (int step = 0; step < 80; ++step) {
        control = GetNextDlgTabItem(dialog, control, FALSE);
        if (!control || control == tree) break;
        (GetParent(control) == shown ? walk.onPage : walk.after).push_back(GetDlgCtrlID(control));
    }
    walk.cameBack = control == tree;
    return walk;
}

TEST_F(SettingsRoundTrip, EveryControlExistsAndTabReachesEachEnabledOne) {
    const struct {
        const char* name;
        Settings settings;
        std::vector<PageControls> stops;
    } records[] = {
        {"first run", FirstRunRecord(), std::vector<PageControls>(std::begin(kTabStops), std::end(kTabStops))},
        {"busy", BusyRecord(), std::vector<PageControls>(std::begin(kTabStopsBusy), std::end(kTabStopsBusy))},
    };
    for (const auto& record : records) {
        SCOPED_TRACE(record.name);
        Settings settings = record.settings;
        std::wstring language;
        std::vector<std::string> missing;
        std::vector<TabWalk> walks;
        Run(settings, language, [&](HWND dialog) {
            for (const PageControls& page : kControls) {
                const HWND window = page.page < 0 ? dialog : g_settingsWindows.pages[page.page];
                for (int id : page.ids) {
                    if (!window || !GetDlgItem(window, id)) {
                        missing.push_back("page " + std::to_string(page.page) + " control " + std::to_string(id));
                    }
                }
            }
            for (const PageControls& page : record.stops) walks.push_back(WalkTabOrder(dialog, page.page));
            Click(dialog, IDC_SETTINGS_CANCEL);
        });
        EXPECT_TRUE(missing.empty()) << Joined(missing);
        ASSERT_EQ(record.stops.size(), walks.size());
        for (size_t i = 0; i < walks.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(record.stops[i].page));
            EXPECT_EQ(IdList(record.stops[i].ids), IdList(walks[i].onPage));
            EXPECT_TRUE(walks[i].cameBack) << "Tab did not come back to the tree";
            // After the page: OK and Cancel (Apply is disabled while nothing changed).
            EXPECT_EQ(IdList({IDC_SETTINGS_OK, IDC_SETTINGS_CANCEL}), IdList(walks[i].after));
        }
    }
}

INT_PTR CALLBACK BareDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(SettingsRoundTrip, TheAdvancedDialogHasEveryControl) {
    const HWND dialog = CreateDialogParamW(ProgramModule(), MAKEINTRESOURCEW(IDD_ADVANCED_CAPTURE), owner_, BareDialogProc, 0);
    ASSERT_NE(nullptr, dialog);
    std::vector<int> ids = {3201, 3202, 3203};
    for (int id = 3210; id <= 3222; ++id) ids.push_back(id);
    for (int id = 3230; id <= 3233; ++id) ids.push_back(id);
    for (int id = 3250; id <= 3271; ++id) ids.push_back(id);
    std::vector<int> missing;
    for (int id : ids) {
        if (!GetDlgItem(dialog, id)) missing.push_back(id);
    }
    DestroyWindow(dialog);
    EXPECT_EQ("", IdList(missing));
}

}  // namespace
