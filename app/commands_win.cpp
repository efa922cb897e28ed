#include "app/commands_win.h"

#include <shellapi.h>

#include <string>

#include "app/about_box_win.h"
#include "app/apply_settings_win.h"
#include "app/capture_sequence_win.h"
#include "app/command_table.h"
#include "app/main_window_state.h"
#include "app/preview_worker_win.h"
#include "app/shell.h"
#include "base/process.h"
#include "base/system_helpers_win.h"
#include "capture/capture_templates_win.h"
#include "capture/current_image.h"
#include "capture/snapshot_controller.h"
#include "output/clipboard_win.h"
#include "output/external_tools_win.h"
#include "output/open_image_win.h"
#include "output/print_win.h"
#include "output/save_win.h"
#include "output/tool_list.h"
#include "resources/command_ids.h"
#include "resources/menu_ids.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/settings.h"
#include "settings/settings_store_win.h"
#include "settings/vendor_addresses.h"
#include "settings_ui/settings_dialog_win.h"
#include "settings_ui/settings_pages_win.h"
#include "update/update_check_win.h"

namespace {

// The command state of the main thread: the accelerators with their hook, and the digit key
// of the double press.
struct CommandState {
    HACCEL accelerators = nullptr;
    HHOOK hook = nullptr;
    HWND target = nullptr;
    uint32_t lastDigitKey = 0;
};
CommandState g_commands;

// The longest parameter text handed to the explorer.
constexpr size_t kExplorerParameterLength = 511;

void RequestPreview() { RequestPreviewRender(PreviewThumbnailBox()); }

// The current image changed under the window: the preview and the status line follow.
void ShowNewImage(bool changed) {
    if (!changed) return;
    RequestPreview();
    UpdateStatusLine(false);
}

// A file that was just opened is what is on the disk: it shows without the changed mark.
void ShowOpenedImage(bool changed) {
    if (!changed) return;
    RequestPreview();
    UpdateStatusLine(true);
}

// A save that wrote the file shows it as the current, saved file.
void ShowSaveOutcome(bool saved) {
    if (saved) UpdateStatusLine(true);
}

// An effect or an option that changes the output: a new preview, and the file no longer
// matches the picture.
void OnOutputChanged() {
    if (!CurrentImage.empty()) RequestPreview();
    UpdateStatusLine(false);
}

void StorePositionIfVisible(HWND window) {
    if (!IsWindowVisible(window) || IsIconic(window)) return;
    RECT rect;
    GetWindowRect(window, &rect);
    g_settings.MainPosX = rect.left;
    g_settings.MainPosY = rect.top;
}

void ShowCommandWindow(HWND window) {
    ShowMainWindow(true, (g_settings.Flags & FlagsBit::TrayIcon) != 0);
    ForceForeground(window, true);
}

// --- The handlers ---------------------------------------------------------------------------

void RunNewSnapshot(HWND window, UINT) { StartCapture(window, -1); }

// Esc: away with the window; the icon stays only when it is always shown.
void RunHide(HWND window, UINT) {
    if (IsWindowVisible(window)) ShowMainWindow(false, (g_settings.Flags & FlagsBit::TrayIcon) != 0);
}

void RunOpenImage(HWND window, UINT) { ShowOpenedImage(OpenImageCommand(window)); }
void RunSave(HWND window, UINT) { ShowSaveOutcome(SaveCommand(window)); }
void RunSaveAs(HWND window, UINT) { ShowSaveOutcome(SaveAsCommand(window, nullptr)); }
void RunSaveThumbnailAs(HWND window, UINT) {
    const ThumbnailBox thumbnail = PreviewThumbnailBox();
    ShowSaveOutcome(SaveAsCommand(window, &thumbnail));
}
void RunPrint(HWND window, UINT) { PrintCommand(window, true); }
void RunPrintNow(HWND window, UINT) { PrintCommand(window, false); }
void RunPageSetup(HWND window, UINT) { PageSetupCommand(window); }

// Close and Exit: Close may only hide; both may ask to save an unsaved file first.
void CloseOrExit(HWND window, bool isExit) {
    CloseInput input;
    input.isExit = isExit;
    input.flags = g_settings.Flags;
    input.hasPath = !CurrentFile.path.empty();
    input.saved = CurrentFile.saved;
    const CloseStep step = FirstCloseStep(input);
    if (step == CloseStep::HideToTray) {
        ShowMainWindow(false, true);
        return;
    }
    if (step == CloseStep::AskToSave) {
        std::wstring question = GetFormatText(StringId::SaveChangesQuestion);
        const size_t at = question.find(L"%s");
        if (at != std::wstring::npos) question.replace(at, 2, std::wstring(FileNamePart(CurrentFile.path)));
        const int answer = ShowMessageBox(window, question, L"Vistrel", MB_YESNOCANCEL | MB_ICONWARNING);
        SaveAnswer saveAnswer = answer == IDYES ? SaveAnswer::Yes : answer == IDNO ? SaveAnswer::No : SaveAnswer::Cancel;
        if (saveAnswer == SaveAnswer::Yes) RunSave(window, CommandId::Save);
        const bool savedNow = !CurrentFile.path.empty() && CurrentFile.saved;
        if (!EndsAfterAnswer(saveAnswer, savedNow)) return;
    }
    StorePositionIfVisible(window);
    DestroyWindow(window);
}
void RunClose(HWND window, UINT) { CloseOrExit(window, false); }
void RunExit(HWND window, UINT) { CloseOrExit(window, true); }

void RunOpenFileLocation(HWND window, UINT) {
    std::wstring parameters = L"/select,\"" + CurrentFile.path + L"\"";
    if (parameters.size() > kExplorerParameterLength) parameters.resize(kExplorerParameterLength);
    ShellExecuteW(window, L"open", L"explorer.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

void RunCopy(HWND window, UINT) { CopyPicture(window, nullptr); }
void RunCopyThumbnail(HWND window, UINT) {
    const ThumbnailBox thumbnail = PreviewThumbnailBox();
    CopyPicture(window, &thumbnail);
}
void RunCopyFullPath(HWND window, UINT) { CopyPath(window); }
void RunPaste(HWND window, UINT) { ShowNewImage(PastePicture(window)); }

void RunClearImage(HWND, UINT) {
    DiscardCurrentImage();
    RefreshPreviewNow();
    UpdateStatusLine(false);
}

void RunAutoSave(HWND, UINT) { OnAutoSaveCommand(); }
void RunAutoCopy(HWND, UINT) { OnAutoCopyCommand(); }

// What the running program does after the settings dialog wrote the record, on Apply and
// on OK: a skinning tool may have come or gone, the effects may have changed, and the rest
// (hotkeys, icon, language...) follows the record.
struct SettingsChangeTarget {
    HWND mainWindow = nullptr;
    const std::wstring* chosenLanguage = nullptr;
};

void FollowSettingsChange(void* context) {
    const auto* target = static_cast<const SettingsChangeTarget*>(context);
    SelectCaptureTemplate();
    RequestPreview();
    ApplySettings(target->mainWindow, target->chosenLanguage);
}

void RunSettings(HWND window, UINT) {
    // One dialog at a time: asked again (from the notification icon, say), the open one comes
    // to the front instead of a second one editing the same record.
    if (g_settingsWindows.dialog) {
        ForceForeground(g_settingsWindows.dialog, true);
        return;
    }
    StorePositionIfVisible(window);
    std::wstring chosenLanguage = g_settings.LangFile;
    SettingsChangeTarget target{window, &chosenLanguage};
    const SettingsApplyStep apply{FollowSettingsChange, &target};
    if (RunSettingsDialog(window, g_settings, chosenLanguage, apply) == 1) {
        FollowSettingsChange(&target);
        SaveSettings();
    }
    EnableWindow(window, TRUE);
    ArmAutoOutput(AutoOutputEvent::SettingsClosed);
}

struct OptionCommand {
    UINT menuCommand;
    UINT button;
    uint32_t flagsBit;
};
constexpr OptionCommand kOptionCommands[] = {
    {CommandId::IncludeCursor, CommandId::IncludeCursorButton, FlagsBit::IncludeCursor},
    {CommandId::ClearBackground, CommandId::ClearBackgroundButton, FlagsBit::ClearBackground},
    {CommandId::DelayedCapture, CommandId::DelayedCaptureButton, FlagsBit::DelayedCapture},
};

// The three capture options from the Options menu: flip the bit, the tool bar follows.
void RunToggleOption(HWND, UINT id) {
    for (const OptionCommand& option : kOptionCommands) {
        if (option.menuCommand != id) continue;
        g_settings.Flags ^= option.flagsBit;
        SetOptionButtonChecked(option.button, (g_settings.Flags & option.flagsBit) != 0);
        if (option.flagsBit == FlagsBit::IncludeCursor) OnOutputChanged();
    }
}

// The same options from the tool bar: the bit follows the button.
void RunOptionButton(HWND, UINT id) {
    for (const OptionCommand& option : kOptionCommands) {
        if (option.button != id) continue;
        if (OptionButtonChecked(id)) {
            g_settings.Flags |= option.flagsBit;
        } else {
            g_settings.Flags &= ~option.flagsBit;
        }
        if (option.flagsBit == FlagsBit::IncludeCursor) OnOutputChanged();
    }
}

void RunSelectMode(HWND window, UINT id) {
    const uint32_t current = static_cast<uint32_t>(ModeNumber(LastCaptureMode()));
    const DigitKeyOutcome outcome = OnDigitKey(id, current, g_commands.lastDigitKey);
    if (outcome.selectMode) {
        SetLastCaptureMode(CaptureModeOf(static_cast<int32_t>(outcome.mode)));
        UpdateModeButton(window);
    }
    if (outcome.capture) ExecuteCommand(window, CommandId::CaptureFirst + outcome.mode, 0);
}

void RunCapture(HWND window, UINT id) {
    SetLastCaptureMode(CaptureModeOf(static_cast<int32_t>(id - CommandId::CaptureFirst)));
    UpdateModeButton(window);
    // A capture asked for from the task bar or the notification icon first gives the
    // foreground back to the application that had it.
    if (g_shell.launch.flags & LaunchBit::TaskbarSwitch) {
        g_shell.launch.flags &= ~LaunchBit::TaskbarSwitch;
        FocusTopmostApplicationWindow(window);
    }
    StartCapture(window, -1);
}

void OpenAddress(HWND window, const wchar_t* address) {
    ShellExecuteW(window, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
}
void RunHelpTopics(HWND window, UINT) { OpenAddress(window, kVendorHelpPage); }
void RunHomePage(HWND window, UINT) { OpenAddress(window, kVendorHomePage); }
void RunSupportForums(HWND window, UINT) { OpenAddress(window, kVendorForumAddress); }
void RunCheckForUpdates(HWND window, UINT) { CheckForUpdatesNow(window); }
void RunAbout(HWND window, UINT) { ShowAboutBox(window); }
void RunCustomizeTools(HWND window, UINT) {
    ShowCustomizeToolsDialog(window);
    RebuildMainMenus();
}
// Tool n of the list; a number beyond the list does nothing. A tool's save shows as the
// current file, and a tool may ask for the main window to get out of its way.
void RunToolCommand(HWND window, UINT id) {
    const ToolRunResult run = RunTool(window, ToolIndexOfCommand(id));
    if (CurrentFile.saved) UpdateStatusLine(true);
    if (run.minimizeMain && IsWindowVisible(window)) PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void RunEffectSwitch(HWND window, UINT id) {
    for (const EffectSwitch& s : kEffectSwitches) {
        if (s.controlId != static_cast<int32_t>(id)) continue;
        if (IsDlgButtonChecked(window, static_cast<int>(id)) == BST_CHECKED) {
            g_settings.Effects |= s.effectsBit;
        } else {
            g_settings.Effects &= ~s.effectsBit;
        }
    }
    OnOutputChanged();
    ArmAutoOutput(AutoOutputEvent::EffectsChanged);
}

void RunTrayHide(HWND, UINT) { ShowMainWindow(false, true); }
void RunTrayShow(HWND window, UINT) { ShowCommandWindow(window); }
void RunTraySettings(HWND window, UINT) { ExecuteCommand(window, CommandId::Settings, 0); }
void RunTrayExit(HWND window, UINT) { ExecuteCommand(window, CommandId::Exit, 0); }
void RunTrayCapture(HWND window, UINT id) {
    g_shell.launch.flags |= LaunchBit::TaskbarSwitch;
    ExecuteCommand(window, CommandId::CaptureFirst + (id - CommandId::TrayCaptureFirst), 0);
}

using CommandHandler = void (*)(HWND window, UINT id);
struct HandlerEntry {
    UINT first;
    UINT last;
    CommandHandler run;
};

constexpr HandlerEntry kHandlers[] = {
    {IDOK, IDOK, RunNewSnapshot},
    {IDCANCEL, IDCANCEL, RunHide},
    {CommandId::NewSnapshotButton, CommandId::NewSnapshotButton, RunNewSnapshot},
    {CommandId::NewSnapshot, CommandId::NewSnapshot, RunNewSnapshot},
    {CommandId::OpenImage, CommandId::OpenImage, RunOpenImage},
    {CommandId::Save, CommandId::Save, RunSave},
    {CommandId::SaveAsButton, CommandId::SaveAsButton, RunSaveAs},
    {CommandId::SaveAs, CommandId::SaveAs, RunSaveAs},
    {CommandId::SaveThumbnailAs, CommandId::SaveThumbnailAs, RunSaveThumbnailAs},
    {CommandId::Print, CommandId::Print, RunPrint},
    {CommandId::PrintNow, CommandId::PrintNow, RunPrintNow},
    {CommandId::PageSetup, CommandId::PageSetup, RunPageSetup},
    {CommandId::CloseButton, CommandId::CloseButton, RunClose},
    {CommandId::Exit, CommandId::Exit, RunExit},
    {CommandId::OpenFileLocation, CommandId::OpenFileLocation, RunOpenFileLocation},
    {CommandId::Copy, CommandId::Copy, RunCopy},
    {CommandId::CopyThumbnail, CommandId::CopyThumbnail, RunCopyThumbnail},
    {CommandId::CopyFullPath, CommandId::CopyFullPath, RunCopyFullPath},
    {CommandId::Paste, CommandId::Paste, RunPaste},
    {CommandId::ClearImage, CommandId::ClearImage, RunClearImage},
    {CommandId::AutoSave, CommandId::AutoSave, RunAutoSave},
    {CommandId::AutoCopy, CommandId::AutoCopy, RunAutoCopy},
    {CommandId::Settings, CommandId::Settings, RunSettings},
    {CommandId::IncludeCursor, CommandId::DelayedCapture, RunToggleOption},
    {CommandId::IncludeCursorButton, CommandId::DelayedCaptureButton, RunOptionButton},
    {CommandId::SelectModeFirst, CommandId::SelectModeFirst + 4, RunSelectMode},
    {CommandId::CaptureFirst, CommandId::CaptureLast, RunCapture},
    {CommandId::HelpTopics, CommandId::HelpTopics, RunHelpTopics},
    {CommandId::HomePage, CommandId::HomePage, RunHomePage},
    {CommandId::SupportForums, CommandId::SupportForums, RunSupportForums},
    {CommandId::CheckForUpdates, CommandId::CheckForUpdates, RunCheckForUpdates},
    {CommandId::About, CommandId::About, RunAbout},
    {CommandId::CustomizeTools, CommandId::CustomizeTools, RunCustomizeTools},
    {CommandId::FirstTool, CommandId::FirstTool + 10, RunToolCommand},
    {CommandId::EffectFirst, CommandId::EffectLast, RunEffectSwitch},
    {CommandId::TrayHide, CommandId::TrayHide, RunTrayHide},
    {CommandId::TrayShow, CommandId::TrayShow, RunTrayShow},
    {CommandId::TraySettings, CommandId::TraySettings, RunTraySettings},
    {CommandId::TrayExit, CommandId::TrayExit, RunTrayExit},
    {CommandId::TrayCaptureFirst, CommandId::TrayCaptureFirst + 4, RunTrayCapture},
};

const HandlerEntry* FindHandler(UINT id) {
    for (const HandlerEntry& entry : kHandlers) {
        if (id >= entry.first && id <= entry.last) return &entry;
    }
    return nullptr;
}

bool IsKeyboardMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// Every keyboard message taken from the queue goes through the accelerators first; one they
// turn into a command becomes a null message, so that nothing else sees the key.
LRESULT CALLBACK AcceleratorHook(int code, WPARAM removal, LPARAM lParam) {
    if (code == HC_ACTION && removal == PM_REMOVE) {
        MSG* message = reinterpret_cast<MSG*>(lParam);
        if (message && IsKeyboardMessage(message->message) && g_process.modalDepth == 0 && g_commands.accelerators &&
            g_commands.target && IsWindow(g_commands.target) &&
            TranslateAcceleratorW(g_commands.target, g_commands.accelerators, message)) {
            message->message = WM_NULL;
            message->wParam = 0;
            message->lParam = 0;
        }
    }
    return CallNextHookEx(nullptr, code, removal, lParam);
}

}  // namespace

void ExecuteCommand(HWND window, UINT id, UINT code) {
    if (code > 1) return;
    const CommandRule* rule = FindCommandRule(id);
    if (!rule) return;
    CommandContext context;
    context.hasImage = !CurrentImage.empty();
    context.hasPath = !CurrentFile.path.empty();
    // Paste looks at the clipboard itself when it opens it.
    context.clipboardHasDib = true;
    if (!CommandAvailable(rule->need, context)) return;
    if (const HandlerEntry* handler = FindHandler(id)) handler->run(window, id);
}

bool HasCommandHandler(UINT id) { return FindHandler(id) != nullptr; }

UINT PreviewMenuCommand(UINT menuItem) {
    switch (menuItem) {
        case CommandId::PreviewSave:
        case CommandId::PreviewSaveFile: return CommandId::Save;
        case CommandId::PreviewCopy: return CommandId::Copy;
        case CommandId::PreviewCopyFullPath: return CommandId::CopyFullPath;
        case CommandId::PreviewOpenFileLocation: return CommandId::OpenFileLocation;
        default: return 0;
    }
}

void InstallAccelerators(HWND mainWindow) {
    RemoveAccelerators();
    g_commands.target = mainWindow;
    g_commands.accelerators = LoadAcceleratorsW(ProgramModule(), MAKEINTRESOURCEW(IDR_MAIN_ACCELERATORS));
    g_commands.hook = SetWindowsHookExW(WH_GETMESSAGE, AcceleratorHook, nullptr, GetCurrentThreadId());
}

void RemoveAccelerators() {
    if (g_commands.hook) UnhookWindowsHookEx(g_commands.hook);
    if (g_commands.accelerators) DestroyAcceleratorTable(g_commands.accelerators);
    g_commands = CommandState();
}

UINT LastDigitKey() { return g_commands.lastDigitKey; }
