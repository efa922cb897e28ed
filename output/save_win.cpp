/*
 * Writes the current picture to a file on command, through the system's save dialog, or
 * automatically. Each route ends in SaveImage and, when that succeeds, in AfterSave, which records
 * the file in CurrentFile and may start the user's command. SaveAsDialog returns only a path: the
 * format and options are edited in place in SaveAsFormat and SaveAsFlags, and callers read them
 * there afterwards. The automatic route therefore swaps its own values into those settings while
 * the dialog is open.
 */
#include "output/save_win.h"

#include <commdlg.h>
#include <shellapi.h>

#include <cwchar>

#include "base/file_system_win.h"
#include "base/process.h"
#include "base/system_helpers_win.h"
#include "base/win32_handles.h"
#include "capture/current_image.h"
#include "controls/custom_controls_win.h"
#include "output/clipboard_win.h"
#include "output/command_template.h"
#include "output/image_formats.h"
#include "output/image_formats_win.h"
#include "resources/save_as_ids.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/message_boxes_win.h"
#include "settings/settings.h"

namespace {

// The file dialogs' name boxes: the combo box of the newer explorer dialog and the edit of
// the older one; a dialog has one of them.
constexpr int kFileNameCombo = 0x047C;  // cmb13
constexpr int kFileNameEdit = 0x0480;   // edt1
constexpr int kFileTypeCombo = 0x0470;  // cmb1
// The depth button: text only, centred, with the drop-down arrow, in the flat tool-bar look.
constexpr uint32_t kDepthButtonFlags = CustomButtonFlag::NoIcon | CustomButtonFlag::CenterText |
                                       CustomButtonFlag::DrawArrow | CustomButtonFlag::DropDown |
                                       CustomButtonFlag::ToolbarLook | 16;
// Pins the combined value, so that a change to one of the flag constants stops the build here.
static_assert(kDepthButtonFlags == 0x5710);
// Longest name whose extension the type switch still fixes: room for the longest extension.
constexpr size_t kTypeSwitchNameLimit = 1019;

// Adapter to the callback that name expansion and command splitting take. It ignores the context
// pointer, which is why both callers pass null.
bool ProbeExists(const std::wstring& path, void*) { return FileOrFolderExists(path); }

void ShowSaveError(HWND owner) { ShowErrorBoxById(owner, StringId::ErrorSaveImageFile); }

// These return references into the settings, so an assignment through them changes the stored
// value at once. The dialog's hook relies on this, as it keeps no state of its own.
int32_t& CurrentFormat() { return g_settings.SaveAsFormat; }
uint32_t& CurrentOptions() { return g_settings.SaveAsFlags; }

// Each format adds its name and its pattern, both ended by a null, and one more null closes the
// list as the system dialog requires. The order matters: nFilterIndex, which counts from 1, is
// used elsewhere as the format number itself. Each number from First to Last needs an entry,
// because the lookup's result is used untested.
std::wstring SaveDialogFilter() {
    std::wstring filter;
    for (int32_t format = ImageFormat::First; format <= ImageFormat::Last; ++format) {
        const ImageFormatInfo* info = FindImageFormat(format);
        filter += info->filterName;
        filter += L'\0';
        filter += info->filterPattern;
        filter += L'\0';
    }
    filter += L'\0';
    return filter;
}

// The folder part of a chosen path, without its separator unless it is a drive's root.
std::wstring FolderOfPath(const std::wstring& path, size_t nameOffset) {
    std::wstring folder = path.substr(0, nameOffset < path.size() ? nameOffset : path.size());
    if (folder.size() > 1 && folder.back() == L'\\' && !(folder.size() == 3 && folder[1] == L':')) folder.pop_back();
    return folder;
}

// The extra row: the depth button and the transparency box follow the current format and
// options, which the dialog edits in place.
void RefreshExtraRow(HWND hook) {
    const SaveAsRowState row = SaveAsRowFor(CurrentFormat(), CurrentOptions());
    const HWND depth = GetDlgItem(hook, IDC_SAVE_AS_DEPTH);
    SetWindowTextW(depth, GetText(row.eightBit ? IDS_SAVE_AS_8BPP : IDS_SAVE_AS_24BPP).c_str());
    EnableWindow(depth, row.depthButtonEnabled);
    const HWND box = GetDlgItem(hook, IDC_SAVE_AS_TRANSPARENCY);
    EnableWindow(box, row.transparencyEnabled);
    // The tick shows the stored option even while the box is disabled. StoreTransparency then
    // reads the same bit back, and the choice survives a detour through a format without
    // transparency.
    SendMessageW(box, BM_SETCHECK, row.transparencyChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Brings the options bit in line with the box; it runs on a click, on OK and when the row is
// destroyed.
void StoreTransparency(HWND hook) {
    const HWND box = GetDlgItem(hook, IDC_SAVE_AS_TRANSPARENCY);
    // A message to a null window returns 0, which would read as unticked and clear the bit.
    if (!box) return;
    if (SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        CurrentOptions() |= ImageOptionsBit::SaveTransparency;
    } else {
        CurrentOptions() &= ~ImageOptionsBit::SaveTransparency;
    }
}

void ShowDepthMenu(HWND hook) {
    unique_hmenu menu(CreatePopupMenu());
    if (!menu) return;
    AppendMenuW(menu.get(), MF_STRING, IDM_SAVE_AS_8BPP, GetText(IDS_SAVE_AS_8BPP).c_str());
    AppendMenuW(menu.get(), MF_STRING, IDM_SAVE_AS_24BPP, GetText(IDS_SAVE_AS_24BPP).c_str());
    // The mark follows the planned depth and not the raw option bit, so the menu agrees with the
    // button's text.
    const bool eightBit = SaveAsRowFor(CurrentFormat(), CurrentOptions()).eightBit;
    CheckMenuRadioItem(menu.get(), IDM_SAVE_AS_8BPP, IDM_SAVE_AS_24BPP, eightBit ? IDM_SAVE_AS_8BPP : IDM_SAVE_AS_24BPP,
                       MF_BYCOMMAND);
    RECT button;
    GetWindowRect(GetDlgItem(hook, IDC_SAVE_AS_DEPTH), &button);
    // TPM_RETURNCMD makes the call return the chosen identifier instead of sending a command. A
    // dismissed menu gives 0, which matches neither item and leaves the options alone.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                                                         button.left, button.bottom, 0, hook, nullptr));
    if (chosen == IDM_SAVE_AS_8BPP) {
        CurrentOptions() |= ImageOptionsBit::Reduce8Bit;
    } else if (chosen == IDM_SAVE_AS_24BPP) {
        CurrentOptions() &= ~ImageOptionsBit::Reduce8Bit;
    } else {
        return;
    }
    RefreshExtraRow(hook);
}

// A new file type: the name in the dialog gets its extension and the row follows the format.
void OnTypeChange(HWND hook, const OPENFILENAMEW& dialog) {
    const int32_t format = static_cast<int32_t>(dialog.nFilterIndex);
    if (!IsImageFormat(format)) return;
    CurrentFormat() = format;
    // The hook window is a child of the real file dialog, and the CDM_ messages must go to that
    // parent.
    const HWND frame = GetParent(hook);
    wchar_t name[kFileDialogPathCapacity] = {};
    SendMessageW(frame, CDM_GETSPEC, kFileDialogPathCapacity, reinterpret_cast<LPARAM>(name));
    // The count is bounded by the buffer, so text without a terminating null cannot lead it past
    // the end.
    const size_t length = wcsnlen(name, kFileDialogPathCapacity);
    if (length >= 1 && length <= kTypeSwitchNameLimit && FixExtension(name, kFileDialogPathCapacity, format)) {
        SendMessageW(frame, CDM_SETCONTROLTEXT, kFileNameCombo, reinterpret_cast<LPARAM>(name));
        SendMessageW(frame, CDM_SETCONTROLTEXT, kFileNameEdit, reinterpret_cast<LPARAM>(name));
    }
    RefreshExtraRow(hook);
}

// The row starts under the file-type box, so it lines up with the standard controls.
void AlignExtraRow(HWND hook) {
    const HWND types = GetDlgItem(GetParent(hook), kFileTypeCombo);
    if (!types) return;
    RECT typesRect;
    GetWindowRect(types, &typesRect);
    // A RECT is passed as two points, turning screen coordinates into the hook window's client
    // coordinates, the ones SetWindowPos uses for its children.
    MapWindowPoints(nullptr, hook, reinterpret_cast<POINT*>(&typesRect), 2);
    RECT depth;
    GetWindowRect(GetDlgItem(hook, IDC_SAVE_AS_DEPTH), &depth);
    MapWindowPoints(nullptr, hook, reinterpret_cast<POINT*>(&depth), 2);
    // With the type box at 110 and the button at 12, both controls move right by 98 and keep the
    // gap between them. A second run would find an offset of 0 and move nothing, and the row is
    // never shifted left.
    const int offset = typesRect.left - depth.left;
    if (offset <= 0) return;
    for (int id : {IDC_SAVE_AS_DEPTH, IDC_SAVE_AS_TRANSPARENCY}) {
        const HWND control = GetDlgItem(hook, id);
        RECT rect;
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, hook, reinterpret_cast<POINT*>(&rect), 2);
        SetWindowPos(control, nullptr, rect.left + offset, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Serves the child dialog made from the IDD_SAVE_AS_EXTRA template, which the system places inside
// the file dialog. Returning 0 leaves a message to the default handling.
UINT_PTR CALLBACK SaveAsHookProc(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        MakeIconButton(GetDlgItem(hook, IDC_SAVE_AS_DEPTH), 0, kDepthButtonFlags);
        SetDlgItemTextW(hook, IDC_SAVE_AS_TRANSPARENCY, GetText(IDS_SAVE_AS_TRANSPARENCY).c_str());
        RefreshExtraRow(hook);
        return TRUE;
    case WM_DRAWITEM: return DrawCustomButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : 0;
    case kDropDownClicked:
        // A press on the button; the keyboard's Space still comes as a click below.
        if (wParam == IDC_SAVE_AS_DEPTH) ShowDepthMenu(hook);
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED) return 0;
        if (LOWORD(wParam) == IDC_SAVE_AS_DEPTH) {
            ShowDepthMenu(hook);
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_SAVE_AS_TRANSPARENCY) {
            StoreTransparency(hook);
            RefreshExtraRow(hook);
            return TRUE;
        }
        return 0;
    case WM_NOTIFY: {
        const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
        // The system sends this once it has finished arranging its own controls. Aligning and
        // centring wait for it, since positions taken in WM_INITDIALOG would not be final.
        if (notify->hdr.code == CDN_INITDONE) {
            const HWND frame = GetParent(hook);
            AlignExtraRow(hook);
            SetForegroundWindow(frame);
            CenterWindow(frame, GetWindow(frame, GW_OWNER));
        } else if (notify->hdr.code == CDN_TYPECHANGE) {
            // The dialog has already put the newly chosen filter into nFilterIndex when this
            // arrives.
            OnTypeChange(hook, *notify->lpOFN);
        } else if (notify->hdr.code == CDN_FILEOK) {
            // The 0 returned below accepts the name and lets the dialog close.
            StoreTransparency(hook);
        }
        return 0;
    }
    case WM_DESTROY:
        // Child windows still exist while their parent handles WM_DESTROY, so the box can be read
        // here for the last time.
        StoreTransparency(hook);
        return 0;
    default:
        return 0;
    }
}

// SaveCommand's writing part: the current file with its own format, or, when it came from a
// kind of file that cannot be written, with the current format's extension.
bool SaveToCurrentFile(HWND owner) {
    // Works on copies: CurrentFile takes a changed path or format only through AfterSave, so a
    // failed write leaves it as it was.
    std::wstring path = CurrentFile.path;
    int32_t format = CurrentFile.format;
    uint32_t options = CurrentFile.formatFlags;
    if (!IsImageFormat(format)) {
        format = CurrentFormat();
        options = CurrentOptions();
        FixExtension(path, format);
    }
    if (!SaveImage(path, format, options, nullptr)) {
        ShowSaveError(owner);
        return false;
    }
    AfterSave(owner, path, format, options);
    return true;
}

// The dialog started with the automatic format and options; what is chosen there is used for
// this save only, and the current format and options come back afterwards.
bool AskWithAutomaticFormat(HWND owner, std::wstring& path, int32_t& format, uint32_t& options) {
    const int32_t previousFormat = CurrentFormat();
    const uint32_t previousOptions = CurrentOptions();
    CurrentFormat() = g_settings.AutoFormat;
    CurrentOptions() = g_settings.AutoFlags;
    // Passing a folder also keeps SaveAsDialog from storing the chosen one in SaveFolder. The
    // caller comes here only while CurrentFile has no path, so no file's own format replaces the
    // automatic one set above.
    const bool chosen = SaveAsDialog(owner, path, &g_settings.AutoDir);
    // The choices must be copied out before the previous values go back, because the dialog
    // reports them only through the current settings.
    format = CurrentFormat();
    options = CurrentOptions();
    CurrentFormat() = previousFormat;
    CurrentOptions() = previousOptions;
    return chosen;
}

// The dialog is skipped only if NoSavePrompt is set, the automatic folder exists and the template
// yields an acceptable name. Since ask starts true and just that one path clears it, a failure at
// any of these steps falls back to asking; a missing folder is reported first.
void AutoSaveWithoutFile(HWND owner) {
    std::wstring path;
    int32_t format = g_settings.AutoFormat;
    uint32_t options = g_settings.AutoFlags;
    bool ask = true;
    if (g_settings.Flags & FlagsBit::NoSavePrompt) {
        const std::wstring& folder = g_settings.AutoDir;
        if (FolderExists(folder)) {
            const FileNameResult name = ExpandCurrentImageName(g_settings.AutoName, folder, format, kFileDialogPathCapacity);
            // A name whose file exists (the counter ran out, or there is none) is never
            // overwritten without asking.
            if (name.status == FileNameStatus::Ok) {
                path = JoinFolderAndName(folder, name.name);
                ask = false;
            }
        } else {
            ShowInvalidFolderBox(owner, folder);
        }
    }
    // The dialog replaces path, format and options together; cancelling it ends the automatic save
    // without writing.
    if (ask && !AskWithAutomaticFormat(owner, path, format, options)) return;
    if (!SaveImage(path, format, options, nullptr)) {
        ShowSaveError(owner);
        return;
    }
    AfterSave(owner, path, format, options);
}

}  // namespace

// Gives the moment of capture and not of saving, so file names and command lines built later from
// one image carry the same time.
TemplateTime CurrentImageTime() {
    const SYSTEMTIME& time = CurrentImage.captureTime;
    TemplateTime out;
    out.year = time.wYear;
    out.month = time.wMonth;
    out.day = time.wDay;
    out.hour = time.wHour;
    out.minute = time.wMinute;
    out.second = time.wSecond;
    return out;
}

FileNameResult ExpandCurrentImageName(const std::wstring& nameTemplate, const std::wstring& folder, int32_t format,
                                      size_t capacity) {
    FileNameRequest request;
    request.nameTemplate = nameTemplate.empty() ? g_settings.AutoName : nameTemplate;
    request.folder = folder;
    request.format = format == -1 ? CurrentFormat() : format;
    request.time = CurrentImageTime();
    request.title = CurrentImage.title;
    request.className = CurrentImage.className;
    request.capacity = capacity;
    request.maxPathLength = kSaveablePathLength;
    return ExpandFileNameTemplate(request, ProbeExists, nullptr);
}

// A null folder means the user's own SaveFolder, which is the starting point and is updated on OK;
// a given folder is only the starting point. On success the chosen format and options are in the
// current settings, and the caller must take them from there.
bool SaveAsDialog(HWND owner, std::wstring& path, const std::wstring* folder) {
    // The format becomes the filter index below, so a stored number outside the known formats is
    // replaced first.
    if (!IsImageFormat(CurrentFormat())) CurrentFormat() = ImageFormat::Png;
    // A named copy, because lpstrInitialDir points into its text for as long as the dialog runs.
    const std::wstring startFolder = folder ? *folder : g_settings.SaveFolder;

    std::wstring initial;
    if (!CurrentFile.path.empty()) {
        initial = CurrentFile.path;
        if (IsImageFormat(CurrentFile.format)) {
            // A file that already has a writable format brings its own format and options, so the
            // dialog opens with what the file was recorded with and not with the last Save As
            // choice.
            CurrentFormat() = CurrentFile.format;
            CurrentOptions() = CurrentFile.formatFlags;
        } else {
            FixExtension(initial, CurrentFormat());
        }
    } else {
        initial = ExpandCurrentImageName(g_settings.AutoName, startFolder, CurrentFormat(), kFileDialogPathCapacity).name;
    }
    wchar_t buffer[kFileDialogPathCapacity] = {};
    // The zeroed buffer supplies the terminating null, hence the strict comparison. A name that
    // does not fit is dropped whole, and the dialog starts with an empty name.
    if (initial.size() < kFileDialogPathCapacity) wmemcpy(buffer, initial.c_str(), initial.size());

    const std::wstring filter = SaveDialogFilter();
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.hInstance = ProgramModule();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = static_cast<DWORD>(CurrentFormat());
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = static_cast<DWORD>(kFileDialogPathCapacity);
    dialog.lpstrInitialDir = FolderExists(startFolder) ? startFolder.c_str() : nullptr;
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE |
                   OFN_ENABLESIZING;
    dialog.lpfnHook = SaveAsHookProc;
    dialog.lpTemplateName = MAKEINTRESOURCEW(IDD_SAVE_AS_EXTRA);

    ModalScope modal;
    // False means a cancelled dialog as well as one that failed to open; neither is reported.
    if (!GetSaveFileNameW(&dialog)) return false;

    if (IsImageFormat(static_cast<int32_t>(dialog.nFilterIndex))) CurrentFormat() = static_cast<int32_t>(dialog.nFilterIndex);
    path = buffer;
    FixExtension(path, CurrentFormat());
    // nFileOffset counts characters in the dialog's buffer, so the folder is cut from that text
    // and not from the path with its adjusted extension.
    if (!folder) g_settings.SaveFolder = FolderOfPath(buffer, dialog.nFileOffset);
    return true;
}

// Call this only after a successful SaveImage: with saved set, SaveCommand and AutoOutput skip
// writing the file. CurrentFile is filled in before the command runs because RunSaveCommand puts
// CurrentFile.path into the command line. The command's result is ignored, as the picture is
// already written.
void AfterSave(HWND owner, const std::wstring& path, int32_t format, uint32_t options) {
    CurrentFile.path = path;
    CurrentFile.format = format;
    CurrentFile.formatFlags = options;
    CurrentFile.saved = true;
    if (g_settings.Flags & FlagsBit::RunAfterSave) RunSaveCommand(owner);
}

bool SaveCommand(HWND owner) {
    if (CurrentImage.empty()) return false;
    if (CurrentFile.path.empty()) return SaveAsCommand(owner, nullptr);
    // An unchanged file counts as success without being written, and the command after saving does
    // not run again.
    if (CurrentFile.saved) return true;
    return SaveToCurrentFile(owner);
}

bool SaveAsCommand(HWND owner, const ThumbnailBox* thumbnail) {
    if (CurrentImage.empty()) return false;
    std::wstring path;
    if (!SaveAsDialog(owner, path, nullptr)) return false;
    if (!SaveImage(path, CurrentFormat(), CurrentOptions(), thumbnail)) {
        ShowSaveError(owner);
        return false;
    }
    AfterSave(owner, path, CurrentFormat(), CurrentOptions());
    return true;
}

void AutoOutput(HWND owner) {
    if (CurrentImage.empty()) return;
    // This copy serves the saving step only. The copying step reads the settings afresh, so a
    // switch changed while a save dialog was open counts there.
    const uint32_t flags = g_settings.Flags;
    if ((flags & FlagsBit::AutoSave) && (CurrentFile.path.empty() || !CurrentFile.saved)) {
        if (CurrentFile.path.empty()) {
            AutoSaveWithoutFile(owner);
        } else {
            SaveToCurrentFile(owner);
        }
    }
    // Copying does not depend on how the save went.
    if (g_settings.Flags & FlagsBit::AutoCopy) CopyPicture(owner, nullptr);
}

// Reads the live flags, so call it after a switch has been flipped. For an image with no file,
// AutoSaveSwitchedOn gives 10.
uint32_t AutoOutputDelayAfter(AutoOutputEvent event) {
    return AutoOutputDelay(event, g_settings.Flags, !CurrentFile.path.empty(), CurrentFile.saved);
}

// Flips the stored flag and returns its new state; it starts no output by itself.
bool ToggleAutoSave() {
    g_settings.Flags ^= FlagsBit::AutoSave;
    return (g_settings.Flags & FlagsBit::AutoSave) != 0;
}

bool ToggleAutoCopy() {
    g_settings.Flags ^= FlagsBit::AutoCopy;
    return (g_settings.Flags & FlagsBit::AutoCopy) != 0;
}

// True when the program was started or there was nothing to run, false only after the error box.
// It does not wait for the program to finish.
bool RunSaveCommand(HWND owner) {
    if (g_settings.RunOnSave.empty()) return true;
    const std::wstring line = ExpandCommandTemplate(g_settings.RunOnSave, CurrentImageTime(), CurrentFile.path);
    // The split comes after the expansion, so ProbeExists is asked about the final text and not
    // about placeholders.
    const CommandSplit split = SplitCommandLine(line, ProbeExists, nullptr);
    if (split.program.empty()) return true;
    const HINSTANCE started =
        ShellExecuteW(owner, L"open", split.program.c_str(),
                      split.parameters.empty() ? nullptr : split.parameters.c_str(), nullptr, SW_SHOWNORMAL);
    // ShellExecuteW signals success with a value above 32; smaller ones are error codes, such as 2
    // for a file that was not found.
    if (reinterpret_cast<INT_PTR>(started) > 32) return true;
    ShowErrorBox(owner,
                 GetText(IDS_RUN_COMMAND_FAILED) + L"\r\n\r\n" + split.program + L" " + split.parameters);
    return false;
}
