// The settings dialog driven as a user drives it, on Wine's virtual desktop with real key and
// pointer input: F2 opens it on the stored page (General for a page that does not exist), a
// click in the tree switches pages and OK stores the choice at once; values changed on several
// pages, applied and then cancelled, stay and reach Vistrel.ini at the exit; a language chosen
// on the General page switches the dialog (Apply) and the main window (OK); a changed hotkey
// captures with the new key and no longer with the old one; a changed shadow colour shows in
// the preview right after OK. Pictures of the dialog in English and in the test language, in
// the styled and the classic look.
//
// The tests that edit a page need that page in the build; without it they are skipped with a
// note naming the page.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "wine_session.h"
#include "xdnd_source.h"

namespace {

constexpr char kDialogTitle[] = "Vistrel Settings";
constexpr int kTreeId = 2099;
constexpr int kOkId = 2001;
constexpr int kCancelId = 2002;
constexpr int kApplyId = 2003;
constexpr int kNewSnapshotId = 1000;
constexpr int kStatusId = 1098;
constexpr int kPreviewId = 1099;
// The pages carry their template numbers as control ids.
constexpr int kGeneralPage = 140;
constexpr int kShadowPage = 143;
constexpr int kSavingPage = 149;
constexpr int kHotkeysPage = 150;
// Controls of the pages.
constexpr int kLanguageList = 2149;
constexpr int kPromptToSaveBox = 2108;
constexpr int kShadowDistanceEdit = 2296;
constexpr int kShadowColorEdit = 2290;
constexpr int kFileNameBox = 2598;
constexpr int kNewSnapshotHotkey = 2649;
constexpr unsigned kTreeRowHeight = 22;
constexpr unsigned long kWsDisabled = 0x08000000;
constexpr unsigned kPromptToSave = 0x80;

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int centerX() const { return (left + right) / 2; }
    int centerY() const { return (top + bottom) / 2; }
    bool valid() const { return right > left && bottom > top; }
};

ScreenRect ParseRect(const std::string& text) {
    std::istringstream in(text);
    ScreenRect rect;
    in >> rect.left >> rect.top >> rect.right >> rect.bottom;
    return rect;
}

std::string Xdotool(const std::string& arguments) { return ShellOutput("xdotool " + arguments + " 2>&1"); }

void ClickAt(int x, int y) { Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"); }

std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:";
    for (char c : unixPath) path += c == '/' ? '\\' : c;
    return path;
}

std::string ShotsFolder() {
    const std::string shots = TempRoot() + "/../shots";
    MakeDirectories(shots);
    return shots;
}

// Pure red pixels in a PNG (ImageMagick counts them).
int RedPixels(const std::string& png) {
    const std::string count = ShellOutput("/usr/bin/convert '" + png +
                                          "' -alpha off -fuzz 15% -fill black +opaque '#FF0000' -fill white -opaque '#FF0000'"
                                          " -format '%[fx:round(mean*w*h)]' info: 2>/dev/null");
    return count.empty() ? -1 : std::atoi(count.c_str());
}

// One Vistrel on a virtual desktop of its own, its main window up, with a way to open the
// settings dialog and reach its tree, pages and buttons.
class SettingsSession {
public:
    explicit SettingsSession(const std::string& name) : vistrel_(name) {}
    // Stopping twice would wait for a desktop that is gone.
    ~SettingsSession() {
        if (!stopped_) vistrel_.Stop();
    }
    int Stop() {
        stopped_ = true;
        return vistrel_.Stop();
    }

    VistrelInstance& vistrel() { return vistrel_; }
    const std::string& window() const { return window_; }
    const std::string& dialog() const { return dialog_; }

    ::testing::AssertionResult Start(const std::string& ini) {
        vistrel_.WriteIni(ini);
        if (!vistrel_.Start({}, true)) return ::testing::AssertionFailure() << "Vistrel did not start";
        window_ = vistrel_.MainWindow();
        if (window_.empty()) return ::testing::AssertionFailure() << "no main window";
        if (!WaitUntil([&] { return vistrel_.Tool({"info", window_}).output.rfind("1 0", 0) == 0; }, 10000)) {
            return ::testing::AssertionFailure() << "the main window was not shown";
        }
        return ::testing::AssertionSuccess();
    }

    // F2 in the main window, as the menu shows it. With an empty title the dialog is the first
    // dialog window above the main window (its owner), whatever it is called.
    ::testing::AssertionResult OpenWithF2(const std::string& title = kDialogTitle) {
        if (!WaitUntil([&] { return vistrel_.Tool({"foreground"}).output == window_; }, 5000)) {
            const ScreenRect status = Rect(window_, kStatusId);
            ClickAt(status.left + 3, status.centerY());
        }
        Xdotool("key F2");
        if (title.empty()) {
            WaitUntil([&] {
                const ProcessResult top = vistrel_.Tool({"dialog", "-", "1000"});
                dialog_ = top.exitCode == 0 && top.output != window_ ? top.output : "";
                return !dialog_.empty();
            }, 10000);
            if (dialog_.empty()) return ::testing::AssertionFailure() << "F2 opened no dialog";
        } else {
            const ProcessResult found = vistrel_.Tool({"dialog", title, "10000"}, 15000);
            if (found.exitCode != 0) return ::testing::AssertionFailure() << "F2 opened no settings dialog";
            dialog_ = found.output;
        }
        tree_ = vistrel_.Tool({"item", dialog_, std::to_string(kTreeId)}).output;
        // The tree takes the keyboard focus a moment after the dialog opens.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return ::testing::AssertionSuccess();
    }

    bool DialogGone(int timeoutMs = 10000) {
        return vistrel_.Tool({"gone", dialog_, std::to_string(timeoutMs)}, timeoutMs + 5000).exitCode == 0;
    }

    ScreenRect Rect(const std::string& parent, int id) {
        return ParseRect(vistrel_.Tool({"rect", parent, std::to_string(id)}).output);
    }
    std::string Text(const std::string& parent, int id) {
        return vistrel_.Tool({"text", parent, std::to_string(id)}).output;
    }
    // The page with that template number, "" when the build has no such page.
    std::string Page(int templateId) {
        const ProcessResult page = vistrel_.Tool({"item", dialog_, std::to_string(templateId)});
        return page.exitCode == 0 ? page.output : "";
    }
    bool Disabled(const std::string& parent, int id) {
        const std::string control = vistrel_.Tool({"item", parent, std::to_string(id)}).output;
        const std::string style = vistrel_.Tool({"style", control}).output;
        return (std::strtoul(style.c_str(), nullptr, 16) & kWsDisabled) != 0;
    }

    // The row of the selected item among the visible ones (with Effects expanded, the row is
    // the page index); -1 when nothing is selected.
    int SelectedRow() { return std::atoi(vistrel_.Tool({"tree-row", tree_}).output.c_str()); }
    bool SelectedParentExpanded() {
        const std::string answer = vistrel_.Tool({"tree-row", tree_}).output;
        return answer.size() > 2 && answer.substr(answer.size() - 2) == " 1";
    }
    // A click on a row of the tree, as the pointer does it.
    void ClickTreeRow(int row) {
        const ScreenRect client = ParseRect(vistrel_.Tool({"client", tree_}).output);
        ClickAt(client.left + 45, client.top + static_cast<int>(kTreeRowHeight) * row + kTreeRowHeight / 2);
    }
    void ClickControl(const std::string& parent, int id) {
        const ScreenRect rect = Rect(parent, id);
        ClickAt(rect.centerX(), rect.centerY());
    }
    // Replaces an edit's text from the keyboard, as a user selects it and types over it.
    void TypeInto(const std::string& parent, int id, const std::string& text, int clickOffsetX = -1) {
        const ScreenRect rect = Rect(parent, id);
        ClickAt(clickOffsetX < 0 ? rect.centerX() : rect.left + clickOffsetX, rect.centerY());
        Xdotool("key End shift+Home");
        Xdotool("type --delay 30 '" + text + "'");
    }

    // The picture of a window as the screen shows it.
    bool Screenshot(const std::string& window, const std::string& path) {
        std::istringstream in(vistrel_.Tool({"info", window}).output);
        int visible = 0, iconic = 0;
        ScreenRect r;
        in >> visible >> iconic >> r.left >> r.top >> r.right >> r.bottom;
        if (!r.valid()) return false;
        const std::string crop = std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "+" +
                                 std::to_string(r.left) + "+" + std::to_string(r.top);
        const std::string xwd = path + ".xwd";
        ShellOutput("rm -f '" + path + "'; xwd -root -silent > '" + xwd + "' && /usr/bin/convert '" + xwd + "' -crop " +
                    crop + " +repage '" + path + "'; rm -f '" + xwd + "'");
        return WaitForFile(path, 5000);
    }
    bool ScreenshotOfControl(const std::string& parent, int id, const std::string& path) {
        const ScreenRect r = Rect(parent, id);
        if (!r.valid()) return false;
        const std::string crop = std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "+" +
                                 std::to_string(r.left) + "+" + std::to_string(r.top);
        const std::string xwd = path + ".xwd";
        ShellOutput("rm -f '" + path + "'; xwd -root -silent > '" + xwd + "' && /usr/bin/convert '" + xwd + "' -crop " +
                    crop + " +repage '" + path + "'; rm -f '" + xwd + "'");
        return WaitForFile(path, 5000);
    }

private:
    VistrelInstance vistrel_;
    std::string window_;
    std::string dialog_;
    std::string tree_;
    bool stopped_ = false;
};

// Hotkeys off (several desktops may run at once), no capture at start, the icon shown.
const std::string kBaseIni = "[General]\nVersion=300\nFlags=0x345D1000\nEffects=0\nDefaults=0x80000000\n";

std::string IniWith(const std::string& extra) { return kBaseIni + extra; }

TEST(SettingsDialog, F2OpensItOnTheStoredPageAndOkStoresThePageClicked) {
    SettingsSession session("settings-f2");
    ASSERT_TRUE(session.Start(IniWith("ConfigPage=2\n")));
    ASSERT_TRUE(session.OpenWithF2());
    EXPECT_EQ(2, session.SelectedRow()) << "opens on Effects";
    EXPECT_TRUE(session.Disabled(session.dialog(), kApplyId)) << "nothing changed yet";
    // Asked again from the notification icon's menu, the program keeps the one dialog.
    ASSERT_EQ(0, session.vistrel().Tool({"post", session.window(), "0x111", "20903", "0"}).exitCode);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ("1", session.vistrel().Tool({"count", "#32770", kDialogTitle}).output);
    EXPECT_EQ(session.dialog(), session.vistrel().Tool({"foreground"}).output);

    session.ClickTreeRow(6);  // Rotate, under Effects
    EXPECT_TRUE(WaitUntil([&] { return session.SelectedRow() == 6; }, 5000)) << "row " << session.SelectedRow();
    Xdotool("key Return");
    ASSERT_TRUE(session.DialogGone()) << "Enter did not close the dialog";
    // OK saves the file at once.
    EXPECT_TRUE(WaitUntil([&] { return IniValue(session.vistrel().ReadIni(), "General", "ConfigPage") == "6"; }, 5000))
        << session.vistrel().ReadIni();

    // The main window takes keys again, and the dialog opens where it was left.
    ASSERT_TRUE(session.OpenWithF2());
    EXPECT_EQ(6, session.SelectedRow());
    EXPECT_TRUE(session.SelectedParentExpanded()) << "the Effects branch is open";
    session.ClickTreeRow(9);  // Saving
    EXPECT_TRUE(WaitUntil([&] { return session.SelectedRow() == 9; }, 5000));
    Xdotool("key Escape");
    ASSERT_TRUE(session.DialogGone()) << "Esc did not close the dialog";
    ASSERT_EQ(0, session.Stop());
    EXPECT_EQ("6", IniValue(session.vistrel().ReadIni(), "General", "ConfigPage")) << "Esc read nothing back";
}

TEST(SettingsDialog, AStoredPageOutsideTheTreeOpensGeneral) {
    SettingsSession session("settings-page11");
    ASSERT_TRUE(session.Start(IniWith("ConfigPage=11\n")));
    ASSERT_TRUE(session.OpenWithF2());
    EXPECT_EQ(0, session.SelectedRow());
    // The close box at the caption's right end ends it as Cancel does: nothing is read back.
    std::istringstream in(session.vistrel().Tool({"info", session.dialog()}).output);
    int visible = 0, iconic = 0;
    ScreenRect frame;
    in >> visible >> iconic >> frame.left >> frame.top >> frame.right >> frame.bottom;
    ClickAt(frame.right - 13, frame.top + 12);
    ASSERT_TRUE(session.DialogGone()) << "the close box did not close the dialog";
    ASSERT_EQ(0, session.Stop());
    EXPECT_EQ("11", IniValue(session.vistrel().ReadIni(), "General", "ConfigPage"));
}

// Values from three pages, with the keyboard and the pointer; Apply puts them into effect
// without saving, Cancel keeps them, and the exit saves them.
TEST(SettingsDialog, ValuesAppliedOnSeveralPagesStayAfterCancel) {
    SettingsSession session("settings-apply");
    ASSERT_TRUE(session.Start(IniWith("ConfigPage=0\nShDistance=5\nAutoName=sshot-%NUM%\n")));
    ASSERT_TRUE(session.OpenWithF2());
    const std::string general = session.Page(kGeneralPage);
    const std::string shadow = session.Page(kShadowPage);
    const std::string saving = session.Page(kSavingPage);
    if (general.empty() || shadow.empty() || saving.empty()) {
        GTEST_SKIP() << "needs the General, Shadow and Saving pages, which this build does not have yet";
    }

    session.ClickTreeRow(3);  // Shadow
    ASSERT_TRUE(WaitUntil([&] { return session.SelectedRow() == 3; }, 5000));
    session.TypeInto(shadow, kShadowDistanceEdit, "17");
    EXPECT_FALSE(session.Disabled(session.dialog(), kApplyId)) << "typing enables Apply";

    session.ClickTreeRow(0);  // General
    ASSERT_TRUE(WaitUntil([&] { return session.SelectedRow() == 0; }, 5000));
    session.ClickControl(general, kPromptToSaveBox);

    session.ClickTreeRow(9);  // Saving
    ASSERT_TRUE(WaitUntil([&] { return session.SelectedRow() == 9; }, 5000));
    session.TypeInto(saving, kFileNameBox, "frame-%NUM%", 20);

    session.ClickControl(session.dialog(), kApplyId);
    EXPECT_TRUE(WaitUntil([&] { return session.Disabled(session.dialog(), kApplyId); }, 5000))
        << "Apply stays enabled after applying";
    EXPECT_EQ("5", IniValue(session.vistrel().ReadIni(), "General", "ShDistance")) << "Apply does not save";
    session.ClickTreeRow(3);
    ASSERT_TRUE(WaitUntil([&] { return session.SelectedRow() == 3; }, 5000));
    session.ClickControl(session.dialog(), kCancelId);
    ASSERT_TRUE(session.DialogGone());

    ASSERT_EQ(0, session.Stop());
    const std::string ini = session.vistrel().ReadIni();
    EXPECT_EQ("17", IniValue(ini, "General", "ShDistance")) << ini;
    EXPECT_EQ("frame-%NUM%", IniValue(ini, "General", "AutoName"));
    const unsigned flags = static_cast<unsigned>(std::strtoul(IniValue(ini, "General", "Flags").c_str(), nullptr, 16));
    EXPECT_EQ(kPromptToSave, flags & kPromptToSave) << Hex(flags);
    EXPECT_EQ("9", IniValue(ini, "General", "ConfigPage")) << "the page of the Apply, not the one Cancel left";
}

// A language picked on the General page: Apply switches the dialog and the main window, OK
// switches back to the built-in English and saves the choice.
TEST(SettingsDialog, ALanguageChosenOnGeneralSwitchesTheTexts) {
    SettingsSession session("settings-language");
    MakeDirectories(session.vistrel().programDir() + "/lang");
    WriteBytes(session.vistrel().programDir() + "/lang/Test.lng",
               Utf8ToUtf16Le("; Test language\n10001=\"350\"\n20140=\"Neue Aufnahme\"\n22000=\"Einstellungen\"\n", true));
    ASSERT_TRUE(session.Start(IniWith("ConfigPage=0\n")));
    ASSERT_TRUE(session.OpenWithF2());
    const std::string general = session.Page(kGeneralPage);
    if (general.empty()) GTEST_SKIP() << "needs the General page, which this build does not have yet";

    // "English (default)" first, then the files: Down picks Test.
    session.ClickControl(general, kLanguageList);
    Xdotool("key Down Return");
    session.ClickControl(session.dialog(), kApplyId);
    EXPECT_TRUE(WaitUntil([&] { return session.vistrel().Tool({"text", session.dialog()}).output == "Einstellungen"; }, 5000))
        << "the dialog's title: " << session.vistrel().Tool({"text", session.dialog()}).output;
    EXPECT_TRUE(WaitUntil([&] { return session.Text(session.window(), kNewSnapshotId) == "Neue Aufnahme"; }, 5000));

    session.ClickControl(general, kLanguageList);
    Xdotool("key Up Return");
    session.ClickControl(session.dialog(), kOkId);
    ASSERT_TRUE(session.DialogGone());
    EXPECT_TRUE(WaitUntil([&] { return session.Text(session.window(), kNewSnapshotId) == "New Snapshot"; }, 5000))
        << session.Text(session.window(), kNewSnapshotId);
    EXPECT_TRUE(WaitUntil([&] { return IniValue(session.vistrel().ReadIni(), "General", "LangFile") == ""; }, 5000));
}

// A hotkey changed on the Hotkeys page is registered at OK; the old key then does nothing.
TEST(SettingsDialog, AChangedHotkeyCapturesWithTheNewKeyOnly) {
    SettingsSession session("settings-hotkey");
    const std::string shots = session.vistrel().programDir() + "/../shots";
    MakeDirectories(shots);
    // Hotkeys on, automatic saving without a prompt into shots.
    ASSERT_TRUE(session.Start("[General]\nVersion=300\nFlags=0x367D1400\nEffects=0\nConfigPage=10\nAutoFormat=3\n"
                              "AutoName=sshot-%NUM%\nAutoDir=" +
                              WindowsPath(shots) + "\n"));
    ASSERT_TRUE(session.OpenWithF2());
    const std::string hotkeys = session.Page(kHotkeysPage);
    if (hotkeys.empty()) GTEST_SKIP() << "needs the Hotkeys page, which this build does not have yet";

    session.ClickControl(hotkeys, kNewSnapshotHotkey);
    Xdotool("key F9");
    EXPECT_TRUE(WaitUntil([&] { return session.Text(hotkeys, kNewSnapshotHotkey) == "F9"; }, 5000))
        << "the field shows " << session.Text(hotkeys, kNewSnapshotHotkey);
    session.ClickControl(session.dialog(), kOkId);
    ASSERT_TRUE(session.DialogGone());
    EXPECT_TRUE(WaitUntil([&] { return IniValue(session.vistrel().ReadIni(), "General", "CurModeHK") == "0x00000078"; }, 5000))
        << IniValue(session.vistrel().ReadIni(), "General", "CurModeHK");

    Xdotool("key F9");
    ASSERT_TRUE(WaitForFile(shots + "/sshot-1.png", 20000)) << "the new key did not capture";
    ASSERT_TRUE(WaitUntil([&] { return session.vistrel().Tool({"info", session.window()}).output.rfind("1 0", 0) == 0; },
                          10000));
    Xdotool("key Print");
    EXPECT_FALSE(WaitForFile(shots + "/sshot-2.png", 3000)) << "Print Screen still captures";
}

// The preview follows a shadow colour typed on the Shadow page as soon as OK is pressed.
TEST(SettingsDialog, AChangedShadowColourShowsInThePreviewAfterOk) {
    SettingsSession session("settings-shadow");
    // The shadow alone, large, sharp and opaque, so that the preview shows a wide band of it.
    ASSERT_TRUE(session.Start("[General]\nVersion=300\nFlags=0x345D1000\nEffects=0x00000100\nDefaults=0x80000000\n"
                              "ConfigPage=3\nShColor=rgb(0,0,0)\nShDistance=60\nShSize=0\nShOpacity=100\n"
                              "BgColor=rgb(255,255,255)\n"));
    const std::string picture = session.vistrel().programDir() + "/../picture.png";
    ShellOutput("/usr/bin/convert -size 320x240 xc:'#3060C0' '" + picture + "'");
    const ScreenRect preview = session.Rect(session.window(), kPreviewId);
    ASSERT_TRUE(preview.valid());
    Xdotool("mousemove " + std::to_string(preview.centerX()) + " " + std::to_string(preview.centerY()));
    const XdndDropResult drop = DropFilesAt(preview.centerX(), preview.centerY(), {picture});
    ASSERT_TRUE(drop.finished) << drop.error;
    ASSERT_TRUE(WaitUntil([&] { return session.Text(session.window(), kStatusId).rfind("picture.png", 0) == 0; }, 10000))
        << session.Text(session.window(), kStatusId);
    const std::string shots = ShotsFolder();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(session.ScreenshotOfControl(session.window(), kPreviewId, shots + "/settings-shadow-before.png"));
    EXPECT_LT(RedPixels(shots + "/settings-shadow-before.png"), 50) << "a red shadow before the change";

    ASSERT_TRUE(session.OpenWithF2());
    const std::string shadow = session.Page(kShadowPage);
    if (shadow.empty()) GTEST_SKIP() << "needs the Shadow page, which this build does not have yet";
    session.TypeInto(shadow, kShadowColorEdit, "FF0000");
    session.ClickControl(session.dialog(), kOkId);
    ASSERT_TRUE(session.DialogGone());
    const std::string after = shots + "/settings-shadow-after.png";
    EXPECT_TRUE(WaitUntil(
        [&] { return session.ScreenshotOfControl(session.window(), kPreviewId, after) && RedPixels(after) > 2000; }, 10000))
        << "red pixels in the preview: " << RedPixels(after);
    EXPECT_EQ("rgb(255,0,0)", IniValue(session.vistrel().ReadIni(), "General", "ShColor"));
}

// Pictures of the frame in one look, English and the test language, on its first page and on
// an effect page.
void TakeScreenshots(const std::string& look) {
    const std::string shots = ShotsFolder();
    for (const bool pseudo : {false, true}) {
        SettingsSession session("settings-shot-" + look + (pseudo ? "-pseudo" : ""));
        std::string ini = IniWith("ConfigPage=6\n");
        std::string title = kDialogTitle;
        if (pseudo) {
            MakeDirectories(session.vistrel().programDir() + "/lang");
            const std::string lng = session.vistrel().programDir() + "/lang/Pseudo.lng";
            ShellOutput(std::string("python3 '") + VISTREL_SOURCE_DIR + "/tests/tools/make_pseudo_language.py' '" + lng +
                        "' '" + VISTREL_SOURCE_DIR + "/resources'");
            ASSERT_TRUE(WaitForFile(lng, 5000)) << "no test language";
            ini = "[General]\nLangFile=Pseudo\n" + ini.substr(std::string("[General]\n").size());
            title.clear();
        }
        ASSERT_TRUE(session.Start(ini));
        ASSERT_TRUE(session.OpenWithF2(title));
        const std::string name = shots + "/settings-frame-" + look + (pseudo ? "-pseudo" : "-english");
        EXPECT_TRUE(session.Screenshot(session.dialog(), name + "-rotate.png"));
        session.ClickTreeRow(0);
        EXPECT_TRUE(WaitUntil([&] { return session.SelectedRow() == 0; }, 5000));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(session.Screenshot(session.dialog(), name + "-general.png"));
        Xdotool("key Escape");
        EXPECT_TRUE(session.DialogGone());
    }
}

TEST(SettingsDialog, ScreenshotsStyled) { TakeScreenshots("styled"); }

const char kThemeKey[] = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager";

// Wine draws the classic look when no theme is active; the setting is put back on every way out.
struct ClassicLook {
    ClassicLook() { ok = RunWine({"reg", "add", kThemeKey, "/v", "ThemeActive", "/d", "0", "/f"}).exitCode == 0; }
    ~ClassicLook() { RunWine({"reg", "add", kThemeKey, "/v", "ThemeActive", "/d", "1", "/f"}); }
    bool ok = false;
};

TEST(SettingsDialog, ScreenshotsClassic) {
    const ClassicLook classic;
    ASSERT_TRUE(classic.ok);
    TakeScreenshots("classic");
}

}  // namespace
