// Stands in for a program the after-save command starts: writes the command line it was
// given and then each argument on a line of its own, UTF-8, into the file named by the
// environment variable VISTREL_RECORD_ARGUMENTS, or into arguments.txt beside itself. The
// file is written under another name and renamed, so a reader never sees half of it.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) return std::string();
    std::string out(static_cast<size_t>(bytes - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::wstring OutputPath() {
    wchar_t named[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"VISTREL_RECORD_ARGUMENTS", named, MAX_PATH) > 0) return named;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    const size_t slash = path.find_last_of(L'\\');
    return (slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1)) + L"arguments.txt";
}

}  // namespace

int wmain() {
    const wchar_t* line = GetCommandLineW();
    std::string text = Utf8(line) + "\n";
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(line, &count);
    for (int i = 1; arguments && i < count; ++i) text += Utf8(arguments[i]) + "\n";
    if (arguments) LocalFree(arguments);

    const std::wstring path = OutputPath();
    const std::wstring partial = path + L".part";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || !MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return 1;
    return 0;
}
