/*
 * Connects text lookup and language loading to Windows: string resources supply the built-in
 * texts, and the language file is mapped into memory for the parser. Lookups read the global table
 * that LoadLanguage refills. LoadLanguage first empties both the table and the stored language
 * name, so any later failure leaves the built-in texts in use. The name is stored again only after
 * the file has parsed and its version is accepted.
 */
#include "settings/language.h"

#include <windows.h>
#include <shellapi.h>

#include "base/process.h"
#include "base/system_helpers_win.h"
#include "base/win32_handles.h"
#include "resources/string_ids.h"
#include "settings/language_table.h"
#include "settings/settings.h"
#include "settings/vendor_addresses.h"

namespace {

constexpr size_t kTextCapacity = 256;

size_t BuiltInText(uint32_t id, wchar_t* buffer, size_t capacity) {
    // With a size of 0 LoadStringW would store a pointer in the buffer instead of copying text, so
    // that case ends here.
    if (!buffer || capacity == 0) return 0;
    const int length = LoadStringW(ProgramModule(), id, buffer, static_cast<int>(capacity > 0x7FFFFFFF ? 0x7FFFFFFF : capacity));
    if (length <= 0) {
        buffer[0] = 0;
        return 0;
    }
    return static_cast<size_t>(length);
}

void AskAboutOldLanguageFile(const std::wstring& name, HWND owner) {
    const std::wstring text = L"The language file (" + name + L".lng) does not support Vistrel v3.x!" +
                              L"\r\n\r\nPlease visit Quorvan Forums (" + kVendorForumAddress +
                              L") to download the updated language file.\r\n\r\nWould you like to visit Quorvan Forums now?";
    if (ShowMessageBox(owner, text, L"Vistrel", MB_YESNO | MB_ICONWARNING) == IDYES) {
        ShellExecuteW(owner, L"open", kVendorForumAddress, nullptr, nullptr, SW_SHOWNORMAL);
    }
}

// Maps the file whole, read-only, and parses the view; the view never outlives this call.
LanguageLoadResult LoadLanguageFile(const std::wstring& path) {
    LanguageLoadResult failed;
    // Stands for every failure before parsing. LoadLanguage tests only for Ok, so a missing file
    // and a missing mark end alike.
    failed.status = LanguageFileStatus::NoByteOrderMark;
    unique_handle file = FileHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return failed;
    LARGE_INTEGER size = {};
    // An empty file cannot be mapped. The upper limit of 2^30 bytes also keeps the cast to size_t
    // below lossless in a 32-bit build.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.QuadPart > (1LL << 30)) return failed;
    unique_handle mapping(CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping) return failed;
    unique_view view(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
    if (!view) return failed;
    return LoadLanguageFromBytes(g_languageTable, view.get(), static_cast<size_t>(size.QuadPart), BuiltInText);
}

}  // namespace

size_t GetText(unsigned id, wchar_t* buffer, size_t capacity) {
    return LookUpText(g_languageTable, id, buffer, capacity, BuiltInText);
}

std::wstring GetText(unsigned id) {
    // Holds 255 characters and the terminator. A translation that unknown escapes have made longer
    // gives way to the built-in text.
    wchar_t buffer[kTextCapacity];
    const size_t length = GetText(id, buffer, kTextCapacity);
    return std::wstring(buffer, length);
}

std::wstring GetFormatText(unsigned id) {
    wchar_t buffer[kTextCapacity];
    const size_t length = LookUpFormat(g_languageTable, id, buffer, kTextCapacity, BuiltInText);
    return std::wstring(buffer, length);
}

bool LoadLanguage(const std::wstring& name, HWND owner) {
    g_languageTable.Clear();
    g_settings.LangFile.clear();
    if (name.empty()) return true;
    // Must come before the path is built, because the name is joined into it unchanged.
    if (!IsValidLanguageName(name)) return false;
    const LanguageLoadResult result = LoadLanguageFile(g_process.programDirectory + L"lang\\" + name + L".lng");
    if (result.status != LanguageFileStatus::Ok) {
        g_languageTable.Clear();
        return false;
    }
    if (!result.versionAccepted) {
        g_languageTable.Clear();
        AskAboutOldLanguageFile(name, owner);
        // Counts as success although the built-in texts are in use; LangFile stays empty.
        return true;
    }
    g_settings.LangFile = name;
    return true;
}
