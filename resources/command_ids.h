// Command ids of the menus, accelerators and buttons. A menu item's id is the id of its text,
// so the commands are named here once, from the string ids. Plain constants only.
#pragma once

#include "resources/main_window_ids.h"
#include "resources/string_ids.h"

namespace CommandId {
constexpr unsigned NewSnapshot = StringId::MenuNewSnapshot;
constexpr unsigned OpenImage = StringId::MenuOpenImage;
constexpr unsigned Save = StringId::MenuSave;
constexpr unsigned SaveAs = StringId::MenuSaveAs;
constexpr unsigned SaveThumbnailAs = StringId::MenuSaveThumbnailAs;
constexpr unsigned Print = StringId::MenuPrint;
constexpr unsigned PageSetup = StringId::MenuPageSetup;
// Ctrl+Shift+P: print on the default printer without the dialog; no menu item.
constexpr unsigned PrintNow = 20309;
constexpr unsigned Exit = StringId::MenuExit;
constexpr unsigned Copy = StringId::MenuCopy;
constexpr unsigned CopyThumbnail = StringId::MenuCopyThumbnail;
constexpr unsigned Paste = StringId::MenuPaste;
constexpr unsigned ClearImage = StringId::MenuClearImage;
constexpr unsigned CopyFullPath = 20370;
constexpr unsigned AutoSave = StringId::MenuAutoSave;
constexpr unsigned AutoCopy = StringId::MenuAutoCopy;
constexpr unsigned Settings = StringId::MenuSettings;
constexpr unsigned IncludeCursor = StringId::MenuIncludeCursor;
constexpr unsigned ClearBackground = StringId::MenuClearBackground;
constexpr unsigned DelayedCapture = StringId::MenuDelayedCapture;
constexpr unsigned CheckForUpdates = StringId::MenuCheckForUpdates;
constexpr unsigned About = StringId::MenuAbout;
constexpr unsigned HelpTopics = StringId::MenuHelpTopics;
constexpr unsigned HomePage = StringId::MenuHomePage;
constexpr unsigned SupportForums = StringId::MenuSupportForums;
// Ctrl+E and the preview menu's "Open File Location".
constexpr unsigned OpenFileLocation = 20320;
// The buttons of the main window send their control ids.
constexpr unsigned NewSnapshotButton = IDC_NEW_SNAPSHOT;
constexpr unsigned SaveAsButton = IDC_SAVE;
constexpr unsigned CloseButton = IDC_CLOSE;
// The options tool bar's buttons, which mirror IncludeCursor, ClearBackground, DelayedCapture.
constexpr unsigned IncludeCursorButton = 20701;
constexpr unsigned ClearBackgroundButton = 20702;
constexpr unsigned DelayedCaptureButton = 20703;
// The plain digit keys 1 to 5: SelectModeFirst + CaptureMode.
constexpr unsigned SelectModeFirst = 20511;
// The six effect check boxes, Shadow to Resize.
constexpr unsigned EffectFirst = IDC_EFFECT_SHADOW;
constexpr unsigned EffectLast = IDC_EFFECT_RESIZE;
constexpr unsigned CustomizeTools = StringId::MenuCustomizeTools;
// External tools 0 to 10 (Alt+1 … Alt+9, Alt+0 for the first ten).
constexpr unsigned FirstTool = 20602;
// The notification icon's menu.
constexpr unsigned TrayHide = StringId::TrayHideVistrel;
constexpr unsigned TrayShow = StringId::TrayShowVistrel;
constexpr unsigned TraySettings = StringId::TraySettings;
constexpr unsigned TrayExit = StringId::TrayExit;
constexpr unsigned TrayCaptureFirst = StringId::TrayCaptureFullScreen;
// The preview menu's items; each runs Save, Copy, Copy Full Path or Open File Location.
constexpr unsigned PreviewSave = StringId::PreviewMenuSave;
constexpr unsigned PreviewSaveFile = StringId::PreviewMenuSaveFile;
constexpr unsigned PreviewCopy = StringId::PreviewMenuCopy;
constexpr unsigned PreviewCopyFullPath = StringId::PreviewMenuCopyFullPath;
constexpr unsigned PreviewOpenFileLocation = StringId::PreviewMenuOpenFileLocation;
// The five capture commands, CaptureFirst + CaptureMode.
constexpr unsigned CaptureFirst = StringId::MenuCaptureFullScreen;
constexpr unsigned CaptureLast = StringId::MenuCaptureRegion;
}  // namespace CommandId
