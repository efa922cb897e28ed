// Detecting the WindowBlinds skinning product through its frame window class and its registry
// values, as they are set in this prefix for the test and removed afterwards.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "base/os_level.h"
#include "base/process.h"
#include "capture/capture_templates.h"
#include "capture/capture_templates_win.h"
#include "settings/settings.h"

namespace {

constexpr uint32_t kXpLevel = OsLevelBit::Xp;
constexpr uint32_t kWin7Level = OsLevelBit::Xp | OsLevelBit::Vista | OsLevelBit::Win7;
// Ordered from the outermost key to the innermost. SetUp creates the last one, which brings the
// missing parents with it, and TearDown walks the list backwards.
const wchar_t* const kKeyPath[] = {L"Software\\Stardock", L"Software\\Stardock\\WindowBlinds",
                                   L"Software\\Stardock\\WindowBlinds\\WB5.ini",
                                   L"Software\\Stardock\\WindowBlinds\\WB5.ini\\WBLiteFX"};
constexpr size_t kKeyDepth = sizeof(kKeyPath) / sizeof(kKeyPath[0]);

// The row the active template came from; -1 when it is none of them.
int ActiveRow() {
    // Compares values, not a stored index, so of two rows with equal numbers the first would be
    // reported. Row 0 is still recognised at Windows 7 level because the new ellipse is written
    // into the table as well as into the active template.
    for (size_t row = 0; row < kBuiltInTemplateCount; ++row) {
        if (g_builtInTemplates[row].values == g_captureTemplate) return static_cast<int>(row);
    }
    return -1;
}

bool KeyExists(const wchar_t* path) {
    HKEY key = nullptr;
    // Any failure to open counts as absent, not just a missing key.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// A registry value as the test writes it: any type, any bytes, terminated or not.
struct StoredValue {
    bool present = true;
    DWORD type = REG_SZ;
    std::vector<BYTE> data;
};

// Builds the exact bytes to store. Leo takes 8 bytes with its terminator and 6 without. Reading
// one character past size() is valid because c_str() ends with a null.
StoredValue Text(const std::wstring& text, bool terminated = true) {
    StoredValue value;
    const size_t characters = text.size() + (terminated ? 1 : 0);
    const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
    value.data.assign(bytes, bytes + characters * sizeof(wchar_t));
    return value;
}
// Makes Store delete the value, so a case does not see what the one before it wrote.
StoredValue Missing() {
    StoredValue value;
    value.present = false;
    return value;
}

// Sets up what SelectCaptureTemplate looks at, namely the frame window, the registry key, the OS
// level and the settings. The tests then read the outcome from g_captureTemplate.
class SkinDetectionTest : public testing::Test {
protected:
    void SetUp() override {
        g_process.module = GetModuleHandleW(nullptr);
        g_settings = Settings();
        // Has to run before the key is created, because RegCreateKeyExW also creates missing
        // parents, and afterwards they could not be told from keys that were there before.
        for (size_t i = 0; i < kKeyDepth; ++i) existed_[i] = KeyExists(kKeyPath[i]);
        // A failure here leaves SetUp before anything is created. TearDown still runs, but key_ is
        // null and the existing keys are marked as such, so they are kept.
        ASSERT_FALSE(existed_[kKeyDepth - 1]) << "this prefix already holds WindowBlinds settings; not touching them";
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kKeyPath[kKeyDepth - 1], 0, nullptr, 0,
                                                 KEY_READ | KEY_WRITE, nullptr, &key, nullptr));
        key_ = key;

        WNDCLASSW frameClass = {};
        frameClass.lpfnWndProc = DefWindowProcW;
        frameClass.hInstance = g_process.module;
        frameClass.lpszClassName = L"N_FRAME";
        // The class stays registered for the life of the process, so a second test in the same run
        // finds it already there. The result is not checked here; OpenFrame asserts that the
        // window could be created.
        RegisterClassW(&frameClass);
    }
    // The frame goes first, so the final SelectCaptureTemplate finds no window of this test and
    // default settings, and no skin's template stays active for later tests.
    void TearDown() override {
        CloseFrame();
        if (key_) RegCloseKey(key_);
        // Only what this test created goes, deepest first.
        for (size_t i = kKeyDepth; i-- > 0;) {
            // RegDeleteKeyW refuses a key that still has subkeys, hence the order from index 3
            // down to 0. A key that a test has already deleted just makes the call fail, which
            // does no harm.
            if (!existed_[i]) RegDeleteKeyW(HKEY_CURRENT_USER, kKeyPath[i]);
        }
        g_settings = Settings();
        SelectCaptureTemplate();
    }
    void OpenFrame() {
        // Reuses an open window, so consecutive cases can ask for it again. The window is not
        // shown; detection has to find it without that.
        if (!frame_) frame_ = CreateWindowExW(0, L"N_FRAME", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, g_process.module, nullptr);
        ASSERT_NE(nullptr, frame_);
    }
    void CloseFrame() {
        if (frame_) DestroyWindow(frame_);
        frame_ = nullptr;
    }
    void Store(const wchar_t* name, const StoredValue& value) {
        // The result of the delete is ignored because the value may not exist yet.
        if (!value.present) {
            RegDeleteValueW(key_, name);
            return;
        }
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key_, name, 0, value.type, value.data.data(),
                                                static_cast<DWORD>(value.data.size())));
    }

    bool existed_[kKeyDepth] = {};
    HKEY key_ = nullptr;
    HWND frame_ = nullptr;
};

TEST_F(SkinDetectionTest, PicksTheRowOfTheSkinSetInTheRegistry) {
    StoredValue dword;
    dword.type = REG_DWORD;
    dword.data = {'1', 0, 0, 0};  // reads as "1" if taken for text
    // Holds the same bytes as the text "1", so the registry type alone must cause the refusal.
    StoredValue binary = Text(L"1");
    binary.type = REG_BINARY;
    struct Case {
        const char* name;
        bool frame;
        uint32_t osLevel;
        StoredValue wbOn;
        StoredValue skinSet;
        int row;
    };
    // The long skin set is 64 characters plus terminator, 130 bytes, so reading fails and gives
    // row 0, not the unknown skin's row 1. The unterminated Leo follows a longer WBOn on purpose:
    // if that earlier text were still behind it, the name would read "Leond then some" and give
    // row 1 instead of 7.
    const std::vector<Case> cases = {
        {"no frame window", false, kWin7Level, Text(L"1"), Text(L"Leo"), 0},
        {"Leo on Windows 7", true, kWin7Level, Text(L"1"), Text(L"Leo"), 7},
        {"Leo on XP", true, kXpLevel, Text(L"1"), Text(L"Leo"), 6},
        {"Molten, other case", true, kWin7Level, Text(L"1"), Text(L"MOLTEN"), 9},
        {"switched off", true, kWin7Level, Text(L"0"), Text(L"Leo"), 0},
        {"WBOn missing", true, kWin7Level, Missing(), Text(L"Leo"), 0},
        {"skin set missing", true, kWin7Level, Text(L"1"), Missing(), 0},
        {"unknown skin set", true, kWin7Level, Text(L"1"), Text(L"Lemon"), 1},
        {"skin set longer than 128 bytes", true, kWin7Level, Text(L"1"), Text(std::wstring(64, L'L')), 0},
        {"skin set without terminator after a longer WBOn", true, kWin7Level, Text(L"1 and then some"),
         Text(L"Leo", false), 7},
        {"WBOn without terminator", true, kXpLevel, Text(L"1", false), Text(L"Diamond"), 2},
        {"WBOn stored as a number", true, kWin7Level, dword, Text(L"Leo"), 0},
        {"WBOn stored as bytes", true, kWin7Level, binary, Text(L"Leo"), 0},
        {"skin set stored as bytes", true, kWin7Level, Text(L"1"), [] {
             StoredValue value = Text(L"Leo");
             value.type = REG_BINARY;
             return value;
         }(), 0},
    };
    for (const Case& c : cases) {
        if (c.frame) {
            OpenFrame();
        } else {
            CloseFrame();
        }
        // Both values, the frame and the level are set for each case before selecting, so the
        // order of the cases does not matter.
        Store(L"WBOn", c.wbOn);
        Store(L"SkinSet2", c.skinSet);
        g_process.osLevel = c.osLevel;
        SelectCaptureTemplate();
        EXPECT_EQ(c.row, ActiveRow()) << c.name;
    }
    EXPECT_STREQ(L"WB6 - Unknown", g_builtInTemplates[1].displayName);
}

TEST_F(SkinDetectionTest, StoredValuesWinAndAMissingKeyMeansNoSkin) {
    OpenFrame();
    Store(L"WBOn", Text(L"1"));
    Store(L"SkinSet2", Text(L"Leo"));
    g_process.osLevel = kWin7Level;
    // The frame and the Leo values are in place, so detection alone would give row 7. The flag has
    // to override it.
    g_settings.Flags |= FlagsBit::UseCaptureSettings;
    g_settings.FlagsCap = 0x6;
    g_settings.FixLeft = 5;
    g_settings.FixRoundX = 21;
    SelectCaptureTemplate();
    // Fields not set above are 0 by default. FixRoundY is taken from the settings, so the test
    // does not depend on its default.
    EXPECT_EQ((CaptureTemplate{0x6, 5, 0, 0, 0, 0, 0, 0, 0, 21, g_settings.FixRoundY}), g_captureTemplate);

    g_settings.Flags &= ~FlagsBit::UseCaptureSettings;
    RegCloseKey(key_);
    // Cleared so that TearDown does not close the same handle again.
    key_ = nullptr;
    // The frame window is still open, so the missing key alone has to lead to row 0.
    RegDeleteKeyW(HKEY_CURRENT_USER, kKeyPath[kKeyDepth - 1]);
    SelectCaptureTemplate();
    EXPECT_EQ(0, ActiveRow());
    EXPECT_EQ(11, g_captureTemplate.FixRoundX) << "Windows 7 ellipse";
    EXPECT_EQ(11, g_captureTemplate.FixRoundY);
}

}  // namespace
