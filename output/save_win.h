// How the current image becomes a file: "&Save", "Save &As..." with its dialog, the
// automatic output after a capture (saving and copying, on the main window's timer 654) and
// the command that runs after every save.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/file_system_win.h"
#include "imaging/effects.h"
#include "output/file_name_template.h"
#include "output/save_rules.h"

// The longest path a save can open: the encoder opens the path as it is, without the prefix
// that lifts the classic limit, so a longer templated path would fail every time.
constexpr size_t kSaveablePathLength = MAX_PATH - 1;

// Every dialog and box of saving is owned by owner, the window the command came from. The
// commands change CurrentFile; the caller shows the outcome.

// "&Save": writes to the current file without asking (its format fixed for the current one
// when it was opened from another kind of file), or asks through Save As when there is none.
// True when the image is now saved; a failed write shows the save error box.
bool SaveCommand(HWND owner);
// "Save &As..." and, with a thumbnail box, "Save &Thumbnail As...". True when a file was
// written.
bool SaveAsCommand(HWND owner, const ThumbnailBox* thumbnail);

// The save dialog, explorer style with the bit-depth button and the transparency box below
// the standard controls. folder is where it starts (null: the last folder, which the dialog
// then updates). It edits the current format and options (g_settings.SaveAsFormat,
// SaveAsFlags), also when cancelled. On OK path is the chosen file with the extension of the
// chosen format and the result is true.
bool SaveAsDialog(HWND owner, std::wstring& path, const std::wstring* folder);

// After a successful write: the file becomes the current file, saved, and the after-save
// command runs when it is enabled.
void AfterSave(HWND owner, const std::wstring& path, int32_t format, uint32_t options);

// Saves (AutoSave) and copies (AutoCopy) the current image as the settings say.
void AutoOutput(HWND owner);
// Milliseconds until the automatic output should run after event, given the settings and
// the current file; 0 when the event does not call for it.
uint32_t AutoOutputDelayAfter(AutoOutputEvent event);
// "Auto &Save" and "Auto &Copy": flip the Flags bit; true when it is now on.
bool ToggleAutoSave();
bool ToggleAutoCopy();

// Starts the RunOnSave command with the current file filled in. False when the shell could
// not start it (after the error box); true when it started or there was nothing to start.
bool RunSaveCommand(HWND owner);

// Template expansion with the current image's time, title and class, probing the real disk;
// the name is cut so that folder and name stay within kSaveablePathLength. An empty template
// means AutoName; format -1 the current format.
FileNameResult ExpandCurrentImageName(const std::wstring& nameTemplate, const std::wstring& folder, int32_t format,
                                      size_t capacity);

// The capture time of the current image in the templates' form.
TemplateTime CurrentImageTime();
