#include "output/external_tools_win.h"

#include <shellapi.h>

#include <cwchar>
#include <vector>

#include "base/file_system_win.h"
#include "capture/current_image.h"
#include "output/command_template.h"
#include "output/file_name_template.h"
#include "output/image_formats.h"
#include "output/image_formats_win.h"
#include "output/save_win.h"
#include "output/tool_list.h"
#include "resources/save_as_ids.h"
#include "resources/string_ids.h"
#include "resources/tools_ids.h"
#include "settings/language.h"
#include "settings/message_boxes_win.h"

namespace {

// The PATH variable is read up to this many characters.
constexpr DWORD kPathVariableCapacity = 4096;

BuiltInTitles LocalisedBuiltInTitles() {
    return {GetText(StringId::ToolSaveToDesktop), GetText(StringId::ToolEditInPaint)};
}

struct SaveTarget {
    std::wstring path;
    int32_t format = ImageFormat::Png;
    uint32_t options = 0;
};

// Where a tool's save goes: without a question in the tool's folder when it says so, else
// through the save dialog started with the tool's format and options, which stay the
// current ones only for this save.
bool ChooseToolSaveTarget(HWND owner, const ExternalTool& tool, SaveTarget& target) {
    // A record with a format outside the five (a hand-edited file) saves as PNG, the
    // program's default format.
    target.format = IsImageFormat(tool.SaveFormat) ? tool.SaveFormat : ImageFormat::Png;
    target.options = tool.SaveAlpha & ~(kBuiltInToolMarks | ImageOptionsBit::StoredMark);
    if (tool.Flags & ToolFlagsBit::NoSavePrompt) {
        if (FolderExists(tool.SaveDir)) {
            if (!tool.SaveName.empty()) {
                const FileNameResult name =
                    ExpandCurrentImageName(tool.SaveName, tool.SaveDir, target.format, kFileDialogPathCapacity);
                // A name whose file exists already (the counter ran out) is never
                // overwritten without asking.
                if (name.status == FileNameStatus::Ok && !name.name.empty()) {
                    target.path = JoinFolderAndName(tool.SaveDir, name.name);
                    return true;
                }
            }
        } else {
            ShowInvalidFolderBox(owner, tool.SaveDir);
        }
    }
    int32_t& currentFormat = g_settings.SaveAsFormat;
    uint32_t& currentOptions = g_settings.SaveAsFlags;
    const int32_t previousFormat = currentFormat;
    const uint32_t previousOptions = currentOptions;
    currentFormat = target.format;
    currentOptions = target.options;
    const bool chosen = SaveAsDialog(owner, target.path, &tool.SaveDir);
    target.format = currentFormat;
    target.options = currentOptions;
    currentFormat = previousFormat;
    currentOptions = previousOptions;
    return chosen;
}

bool SaveForTool(HWND owner, const ExternalTool& tool) {
    if (CurrentImage.empty()) return false;
    SaveTarget target;
    if (!ChooseToolSaveTarget(owner, tool, target)) return false;
    if (!SaveImage(target.path, target.format, target.options, nullptr)) {
        ShowErrorBoxById(owner, StringId::ErrorSaveImageFile);
        return false;
    }
    // A tool's save makes the file current but does not start the after-save command.
    CurrentFile.path = target.path;
    CurrentFile.format = target.format;
    CurrentFile.formatFlags = target.options;
    CurrentFile.saved = true;
    return true;
}

std::wstring PathVariable() {
    std::vector<wchar_t> buffer(kPathVariableCapacity + 1, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"PATH", buffer.data(), kPathVariableCapacity + 1);
    if (length == 0) return std::wstring();
    if (length > kPathVariableCapacity) {
        // Longer than the capacity: the first part only, as far as it goes.
        std::vector<wchar_t> whole(length + 1, L'\0');
        GetEnvironmentVariableW(L"PATH", whole.data(), length + 1);
        return std::wstring(whole.data(), kPathVariableCapacity);
    }
    return std::wstring(buffer.data(), length);
}

unique_hicon FirstIcon(const std::wstring& file, bool small) {
    HICON large = nullptr;
    HICON little = nullptr;
    const UINT count = ExtractIconExW(file.c_str(), 0, small ? nullptr : &large, small ? &little : nullptr, 1);
    // ExtractIconEx answers the number of icons in the file when it could not extract.
    if (count == UINT_MAX || count == 0) return unique_hicon();
    return unique_hicon(small ? little : large);
}

}  // namespace

std::wstring ProgramDescription(const std::wstring& file) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return std::wstring();
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return std::wstring();
    void* translation = nullptr;
    UINT translationSize = 0;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &translation, &translationSize) ||
        translationSize < 4) {
        return std::wstring();
    }
    const auto* words = static_cast<const WORD*>(translation);
    wchar_t key[64] = {};
    swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\FileDescription", words[0], words[1]);
    void* value = nullptr;
    UINT valueLength = 0;
    if (!VerQueryValueW(data.data(), key, &value, &valueLength) || valueLength == 0) return std::wstring();
    std::wstring description(static_cast<const wchar_t*>(value), valueLength);
    while (!description.empty() && description.back() == L'\0') description.pop_back();
    return description;
}

unique_hicon ToolIcon(const std::wstring& program, bool small) {
    if (program.empty()) return unique_hicon();
    const std::vector<std::wstring> candidates = ToolIconCandidates(program, PathVariable());
    for (const std::wstring& file : candidates) {
        unique_hicon icon = FirstIcon(file, small);
        if (icon) return icon;
    }
    return unique_hicon();
}

ToolRunResult RunTool(HWND owner, int index) {
    ToolRunResult result;
    if (index < 0 || static_cast<size_t>(index) >= g_settings.Tools.size()) return result;
    // A copy: the dialogs of saving run message loops, during which the list may change.
    const ExternalTool tool = g_settings.Tools[static_cast<size_t>(index)];

    if (ToolRunNeedsSave(tool, !CurrentFile.path.empty()) && !SaveForTool(owner, tool)) return result;
    if (tool.ExePath.empty()) {
        result.succeeded = true;
        return result;
    }

    const std::wstring parameters = ExpandCommandTemplate(tool.Param, CurrentImageTime(), CurrentFile.path);
    // The picture's name comes from outside text (window titles); a script would see it
    // rewritten by the command interpreter, quotes or not, so it is not started with it.
    if (IsCommandInterpreterScript(tool.ExePath) && HasCommandInterpreterSpecials(CurrentFile.path)) {
        ShowErrorBox(owner, GetText(IDS_TOOL_SCRIPT_PATH_REFUSED) + L"\r\n\r\n" + tool.ExePath + L"\r\n" +
                                CurrentFile.path);
        return result;
    }
    // The open verb returns once the program is started; nothing waits for it.
    const HINSTANCE started = ShellExecuteW(owner, L"open", tool.ExePath.c_str(),
                                            parameters.empty() ? nullptr : parameters.c_str(), nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(started) <= 32) {
        ShowErrorBox(owner, GetText(IDS_RUN_COMMAND_FAILED) + L"\r\n\r\n" + tool.ExePath + L" " + parameters);
        return result;
    }
    result.succeeded = true;
    result.minimizeMain = (tool.Flags & ToolFlagsBit::MinimizeAfterRun) != 0;
    return result;
}

size_t AppendToolsMenuItems(HMENU menu) {
    const BuiltInTitles titles = LocalisedBuiltInTitles();
    const std::vector<ExternalTool>& tools = g_settings.Tools;
    for (size_t i = 0; i < tools.size(); ++i) {
        AppendMenuW(menu, MF_STRING, kFirstToolCommand + i, ToolMenuText(tools[i], i, titles).c_str());
    }
    if (!tools.empty()) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kCustomizeToolsCommand, GetText(StringId::MenuCustomizeTools).c_str());
    return tools.size();
}
