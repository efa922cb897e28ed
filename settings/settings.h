// The process-wide record of every persistent option. Each field carries the name of its
// key in Vistrel.ini; the flag words are named bit by bit below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using ColorRef = uint32_t;  // 0x00BBGGRR, red in the low byte, as GDI has it

namespace FlagsBit {
constexpr uint32_t StartModeMask = 0xF;
constexpr uint32_t DelayedCapture = 0x10;
constexpr uint32_t NoCountdown = 0x20;
constexpr uint32_t PromptToSave = 0x80;
constexpr uint32_t Autostart = 0x200;
constexpr uint32_t NoHotkeyWarning = 0x400;
constexpr uint32_t RunAfterSave = 0x800;
constexpr uint32_t TrayIcon = 0x1000;
constexpr uint32_t MinimizeToTray = 0x8000;
constexpr uint32_t AlwaysOnTop = 0x10000;
constexpr uint32_t CheckForUpdates = 0x20000;
constexpr uint32_t RememberWindow = 0x40000;
constexpr uint32_t IncludeCursor = 0x80000;
constexpr uint32_t PlaySound = 0x100000;
constexpr uint32_t HotkeysEnabled = 0x200000;
constexpr uint32_t ClearBackground = 0x400000;
constexpr uint32_t UseCaptureSettings = 0x800000;
constexpr uint32_t AutoCopy = 0x1000000;
constexpr uint32_t AutoSave = 0x2000000;
constexpr uint32_t NoSavePrompt = 0x4000000;
constexpr uint32_t StayMinimized = 0x8000000;
constexpr uint32_t LoadedMarks = 0x30000000;  // set after every load; nothing reads them
constexpr uint32_t CaptureAtStart = 0x40000000;
// Bits that carry nothing; confirming the settings dialog clears them.
constexpr uint32_t Unused = 0x40 | 0x100 | 0x2000 | 0x4000 | 0x80000000;
}  // namespace FlagsBit

namespace DefaultsBit {
constexpr uint32_t RememberEffects = 0x80000000;
constexpr uint32_t EffectToggleMask = 0x13110100;
}  // namespace DefaultsBit

namespace EffectsBit {
constexpr uint32_t Greyscale = 0x1;
constexpr uint32_t Negative = 0x2;
constexpr uint32_t Sepia = 0x4;
constexpr uint32_t ShadowOn = 0x100;
constexpr uint32_t ShadowTurned180 = 0x200;
constexpr uint32_t ShadowAllSides = 0x400;
constexpr uint32_t ContourOn = 0x10000;
constexpr uint32_t ResizeOn = 0x100000;
constexpr uint32_t ResizeFit = 0x200000;
constexpr uint32_t KeepProportions = 0x400000;
constexpr uint32_t RotateOn = 0x1000000;
constexpr uint32_t WatermarkOn = 0x2000000;
constexpr uint32_t ReflectionOn = 0x10000000;
constexpr uint32_t ReflectionRelative = 0x20000000;
}  // namespace EffectsBit

namespace StFlagsBit {
constexpr uint32_t TextStamp = 0x4;
constexpr uint32_t RowTop = 0x400;
constexpr uint32_t RowBottom = 0x800;
constexpr uint32_t ColumnLeft = 0x1000;
constexpr uint32_t ColumnRight = 0x2000;
}  // namespace StFlagsBit

namespace ImageOptionsBit {  // the AutoFlags layout, also each tool's SaveAlpha word
constexpr uint32_t JpegQualityMask = 0xFF;
constexpr uint32_t SaveTransparency = 0x1000000;
constexpr uint32_t Reduce8Bit = 0x2000000;
constexpr uint32_t EditInPaintMark = 0x20000000;
constexpr uint32_t SaveToDesktopMark = 0x40000000;
constexpr uint32_t StoredMark = 0x80000000;  // written with every tool's options word
}  // namespace ImageOptionsBit

namespace RcFlagsBit {
constexpr uint32_t ShapeMask = 0xFF;
constexpr uint32_t StorePosition = 0x20000000;
constexpr uint32_t FixedSize = 0x40000000;
constexpr uint32_t HintHidden = 0x80000000;
}  // namespace RcFlagsBit

namespace ObjFlagsBit {
constexpr uint32_t SelectControls = 0x40000000;
constexpr uint32_t InfoHidden = 0x80000000;
}  // namespace ObjFlagsBit

namespace PrintFlagsBit {
constexpr uint32_t Landscape = 0x1;  // clear: portrait
}  // namespace PrintFlagsBit

namespace FlagsCapBit {
constexpr uint32_t FixWindowSize = 0x1;
constexpr uint32_t ShapeMask = 0x16;
constexpr uint32_t ShapeRectangular = 0x2;
constexpr uint32_t ShapeRounded = 0x6;
constexpr uint32_t ShapeRoundedTop = 0x12;
}  // namespace FlagsCapBit

// Only the low 16 bits of a hotkey word are stored; the high half belongs to the hotkey
// registration of the running program.
constexpr uint32_t kHotkeyStoredMask = 0xFFFF;

constexpr size_t kMaxTools = 20;

struct ExternalTool {
    uint32_t Flags = 0;
    int32_t SaveFormat = 0;
    uint32_t SaveAlpha = 0;
    std::wstring Title;
    std::wstring ExePath;
    std::wstring Param;
    std::wstring Icon;
    std::wstring SaveDir;
    std::wstring SaveName;
};

struct Settings {
    std::wstring LangFile;
    int32_t Version = 0;
    uint32_t Flags = 0x747D1000;
    uint32_t Defaults = 0x80000000;
    uint32_t Effects = 0x20600100;
    int32_t Delay1 = 500;
    int32_t Delay2 = 5000;
    ColorRef ShColor = 0x000000;
    int32_t ShAngle = 135;
    int32_t ShDistance = 4;
    int32_t ShSize = 12;
    int32_t ShOpacity = 60;
    int32_t ReflPixels = 80;
    int32_t ReflPercent = 30;
    int32_t ReflOffset = 0;
    int32_t ReflOpacity = 40;
    ColorRef OutColor = 0x0000FF;
    int32_t Outline = 2;
    ColorRef BgColor = 0xFFFFFF;
    int32_t Rotate = 8;
    int32_t Scale = 50;
    uint32_t ScaleFit = 0x00F00140;
    uint32_t StFlags = 0x00002800;
    int32_t StOpacity = 100;
    uint32_t StPosition1 = 0x000A0008;
    uint32_t StPosition2 = 0x000C000C;
    std::wstring Stamp;
    std::wstring StText;
    std::wstring StTextFont = L"Arial";
    uint32_t StTextStyle = 0x0001001C;
    uint32_t StTextColor = 0x00C0C0C0;
    int32_t AutoFormat = 3;
    uint32_t AutoFlags = 0x00000055;
    std::wstring AutoDir;
    std::wstring AutoName = L"sshot-%NUM%";
    std::wstring RunOnSave = L"quietexec.exe /NOCONSOLE \"pngout.exe /q %IMGPATH%\"";
    uint32_t RcFlags = 0;
    int32_t RcPosX = 0;
    int32_t RcPosY = 0;
    int32_t RcSizeX = 0;
    int32_t RcSizeY = 0;
    uint32_t ObjFlags = 0x40000000;
    uint32_t CurModeHK = 0x002C;
    uint32_t FullScreenHK = 0x042C;
    uint32_t ApplicationHK = 0x022C;
    uint32_t WindowHK = 0x012C;
    uint32_t ObjectHK = 0x062C;
    uint32_t RegionHK = 0x032C;
    uint32_t PrintFlags = 0;
    int32_t PrintMarginLeft = 1000;
    int32_t PrintMarginTop = 1000;
    int32_t PrintMarginRight = 1000;
    int32_t PrintMarginBottom = 1000;
    uint32_t FlagsCap = 0;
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
    int32_t AdvTemplate = 0;
    int32_t ConfigPage = 0;
    int32_t MainPosX = -1;
    int32_t MainPosY = -1;
    int32_t MainWidth = 0;
    int32_t MainHeight = 0;
    uint32_t MainActions = 0x00050001;
    int32_t PaneWidth = 0;
    // Not 0: Copy and automatic copy also offer the picture as a PNG (registered format "PNG")
    // with its transparency, whenever it has any; CF_DIB is offered either way.
    int32_t ClipboardPng = 1;
    // Where the update check finds the vendor's version file, and the page it offers to open
    // when that file names a newer version.
    std::wstring VersionFileUrl = L"https://www.quorvan.com/vistrel/version.txt";
    std::wstring DownloadPageUrl = L"https://www.quorvan.com/vistrel/download/";

    std::vector<ExternalTool> Tools;

    // Companions in memory, refreshed after every load: the save-as format and options and
    // the folder the next Save As starts in.
    int32_t SaveAsFormat = 3;
    uint32_t SaveAsFlags = 0x00000055;
    std::wstring SaveFolder;
};

// The one record of the running program (main thread only).
extern Settings g_settings;

// Start mode from Flags; values above 4 are shown and used as FullScreen.
inline uint32_t StartModeOf(uint32_t flags) {
    const uint32_t mode = flags & FlagsBit::StartModeMask;
    return mode > 4 ? 0 : mode;
}
