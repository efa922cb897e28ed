// The capture template: the corrections that tell the window geometry how to treat framed
// windows (edge fixes for windows and dialogs, the shape, the corner ellipse), the built-in
// templates for the WindowBlinds skinning product, and the choice of the active one from the
// settings and from what the detection of that product found. No window system here; the
// detection itself reads the registry in capture_templates_win.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Settings;

// Single bits of FlagsCap as the geometry tests them (the settings name the shape values).
namespace CaptureTemplateBits {
constexpr int32_t FixSize = 0x1;
constexpr int32_t ShapeByTemplate = 0x2;  // set for every shape but auto-detect
constexpr int32_t Rounded = 0x4;
constexpr int32_t RoundedTopOnly = 0x10;
}  // namespace CaptureTemplateBits

// Eleven values in the order of their settings keys.
struct CaptureTemplate {
    int32_t FlagsCap = 0;
    int32_t FixLeft = 0;
    int32_t FixTop = 0;
    int32_t FixRight = 0;
    int32_t FixBottom = 0;
    int32_t FixDlgLeft = 0;
    int32_t FixDlgTop = 0;
    int32_t FixDlgRight = 0;
    int32_t FixDlgBottom = 0;
    int32_t FixRoundX = 8;
    int32_t FixRoundY = 9;

    friend bool operator==(const CaptureTemplate&, const CaptureTemplate&) = default;
};

// Which systems a built-in row is meant for (the OsLevel bits); 0 = never listed, reached
// only by detection.
namespace TemplateOsKind {
constexpr uint32_t None = 0;
constexpr uint32_t Xp = 0x10000000;
constexpr uint32_t Vista = 0x20000000;
constexpr uint32_t Both = 0x30000000;
}  // namespace TemplateOsKind

struct CaptureTemplateRow {
    const wchar_t* displayName;
    const wchar_t* skinName;  // null: not tied to a skin set
    uint32_t osKind;
    CaptureTemplate values;
};

constexpr size_t kBuiltInTemplateCount = 10;
constexpr size_t kDefaultTemplateRow = 0;
constexpr size_t kUnknownSkinTemplateRow = 1;

// The built-in rows; row 0's ellipse becomes 11 x 11 at Windows 7 level once a template has
// been selected there, and the Advanced Capture Settings dialog copies rows as they stand.
extern CaptureTemplateRow g_builtInTemplates[kBuiltInTemplateCount];

// The template the geometry operations read (main thread only).
extern CaptureTemplate g_captureTemplate;

// Whether a row of this kind is listed and matched on the running system: Vista rows at Vista
// level, XP rows at XP level below Vista.
bool TemplateFitsSystem(uint32_t osKind, uint32_t osLevel);

// What the detection of WindowBlinds found. The values are the registry texts up to their
// first terminator, read only when the product's frame window exists.
struct SkinningProbe {
    bool frameWindowFound = false;
    bool keyOpened = false;
    bool wbOnRead = false;
    std::wstring wbOn;
    bool skinSetRead = false;
    std::wstring skinSet;
};

// Row 0 unless the product is running and switched on; then the first row of the skin set
// that fits the system, or row 1 when no row names it.
size_t ChooseTemplateRow(const SkinningProbe& probe, uint32_t osLevel);

// Sets row 0's ellipse for the running system (11 x 11 at Windows 7 level).
void PrepareBuiltInTemplates(uint32_t osLevel);

// The eleven stored values FlagsCap … FixRoundY.
CaptureTemplate TemplateFromSettings(const Settings& settings);

// The whole choice: the stored values when the user chose them (UseCaptureSettings), else the
// detected row. Prepares row 0 first.
CaptureTemplate ChooseCaptureTemplate(const Settings& settings, const SkinningProbe& probe, uint32_t osLevel);

// Registry value types that hold text.
namespace RegistryType {
constexpr uint32_t String = 1;        // REG_SZ
constexpr uint32_t ExpandString = 2;  // REG_EXPAND_SZ
}  // namespace RegistryType

// A registry value as text: the UTF-16 data up to its first terminator or its end, since
// stored data need not carry a terminator. False for a value type that is not text.
bool RegistryValueText(uint32_t type, const uint8_t* data, size_t byteCount, std::wstring& text);
