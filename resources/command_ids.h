// Command ids of the menus, accelerators and buttons. A menu item's id is the id of its text,
// so the commands are named here once, from the string ids. Plain constants only.
#pragma once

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
// The five capture commands, CaptureFirst + CaptureMode.
constexpr unsigned CaptureFirst = StringId::MenuCaptureFullScreen;
constexpr unsigned CaptureLast = StringId::MenuCaptureRegion;
}  // namespace CommandId
