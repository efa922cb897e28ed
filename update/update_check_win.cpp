/*
 * Runs the update check on a worker thread and deals with its result on the main thread.
 * StartUpdateCheck hands a heap-allocated request to CheckThread, whose RunUpdateCheck downloads
 * to a temporary file, has the first bytes judged by EvaluateVersionReply and posts the verdict as
 * plain numbers. HandleUpdateResult receives that message, stores the time and shows a box if one
 * is due. The stored time is what RunPeriodicUpdateCheck compares with the clock on its next tick.
 * The worker works from its own request and does not touch g_settings or g_checkThread.
 */
#include "update/update_check_win.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <urlmon.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/process.h"
#include "base/system_helpers_win.h"
#include "base/win32_handles.h"
#include "resources/string_ids.h"
#include "settings/language.h"
#include "settings/settings.h"
#include "settings/settings_store_win.h"
#include "settings/settings_values.h"

namespace {

constexpr wchar_t kLastUpdateSection[] = L"LastUpdate";

// The last started check thread (main thread only).
unique_handle g_checkThread;

// Watches the download for its HTTP status, since the download itself reports success for an
// error page, and asks for a fresh copy instead of one from the cache: a cached version file
// would hide a new release for as long as the cache keeps it.
class DownloadWatcher final : public IBindStatusCallback, public IHttpNegotiate {
public:
    DWORD responseCode() const { return responseCode_; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        // Both base interfaces derive from IUnknown, so one of them has to stand for it. Answering
        // with the IBindStatusCallback pointer every time keeps the object's COM identity stable.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IBindStatusCallback)) {
            *object = static_cast<IBindStatusCallback*>(this);
        } else if (IsEqualIID(iid, IID_IHttpNegotiate)) {
            *object = static_cast<IHttpNegotiate*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // The pointer handed out counts as a reference of its own, which the caller gives back
        // through Release.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IBindStatusCallback
    HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnProgress(ULONG, ULONG, ULONG, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* flags, BINDINFO* info) override {
        // The flags are added with OR so that bits already set by the caller stay in place.
        if (flags) *flags |= BINDF_GETNEWESTVERSION | BINDF_NOWRITECACHE | BINDF_PRAGMA_NO_CACHE;
        (void)info;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }

    // IHttpNegotiate
    HRESULT STDMETHODCALLTYPE BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* extraHeaders) override {
        // Null means no extra headers. The out pointer must be set, or the caller could take a
        // leftover value for a string.
        if (extraHeaders) *extraHeaders = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnResponse(DWORD code, LPCWSTR, LPCWSTR, LPWSTR* extraHeaders) override {
        responseCode_ = code;
        if (extraHeaders) *extraHeaders = nullptr;
        return S_OK;
    }

private:
    // Private, so the object can't live on the stack or be deleted directly; the last Release is
    // the way it ends.
    ~DownloadWatcher() = default;
    // Starts at 1 for the creator: Download gives that reference back with its own Release.
    LONG references_ = 1;
    DWORD responseCode_ = 0;  // 0: not an HTTP address, or the system did not say
};

// A temporary file that is deleted when the check ends, whichever way.
struct TemporaryFile {
    std::wstring path;
    ~TemporaryFile() {
        if (!path.empty()) DeleteFileW(path.c_str());
    }
};

// Fills file.path only on success, so after a failure the destructor has nothing to delete.
bool MakeTemporaryFile(TemporaryFile& file) {
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    // Zero is a failure; a value above MAX_PATH can be the size a larger buffer would need, in
    // which case folder holds no usable path.
    if (length == 0 || length > MAX_PATH) return false;
    wchar_t name[MAX_PATH] = {};
    // With 0 as the number the system picks a unique name and also creates the empty file, which
    // reserves the name until the download replaces its content.
    if (GetTempFileNameW(folder, L"ver", 0, name) == 0) return false;
    file.path = name;
    return true;
}

// The first bytes of the file; false when it cannot be opened or read in full.
bool ReadFirstBytes(const std::wstring& path, std::string& bytes) {
    // The handle closes when this function returns, before the caller's TemporaryFile deletes the
    // file. It does not share delete access, so a handle still open would make that deletion fail.
    unique_handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        // INVALID_HANDLE_VALUE is not a handle to close, so the wrapper lets go of it first.
        file.release();
        return false;
    }
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return false;
    // Taking the minimum in 64 bits before the cast keeps huge files right: a 5 GB file gives 31,
    // a 7-byte file gives 7.
    const DWORD count = static_cast<DWORD>(std::min<LONGLONG>(size.QuadPart, kVersionFileReadLimit));
    bytes.assign(count, '\0');
    DWORD read = 0;
    // An empty file skips the read and succeeds with empty bytes, which LooksLikeVersionFile then
    // turns down.
    if (count > 0 && !ReadFile(file.get(), bytes.data(), count, &read, nullptr)) return false;
    return read == count;
}

// Downloads url into path; httpOk tells whether an HTTP server answered with success.
bool Download(const std::wstring& url, const std::wstring& path, bool& httpOk) {
    DownloadWatcher* watcher = new DownloadWatcher();
    // Blocks until the download has ended, so the status code is final when it is read below.
    const HRESULT result = URLDownloadToFileW(nullptr, url.c_str(), path.c_str(), 0, watcher);
    // Must come before Release, which may delete the watcher.
    const DWORD code = watcher->responseCode();
    watcher->Release();
    // A 404 whose error page was saved gives httpOk false although the function returns true, so
    // the caller has to look at both.
    httpOk = code == 0 || (code >= 200 && code < 300);
    return SUCCEEDED(result);
}

struct CheckRequest {
    HWND target;
    bool manual;
    std::wstring url;
};

DWORD WINAPI CheckThread(void* parameter) {
    // Takes over the request from StartUpdateCheck and frees it when the thread ends.
    const std::unique_ptr<CheckRequest> request(static_cast<CheckRequest*>(parameter));
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    RunUpdateCheck(request->target, kUpdateResultMessage, request->url, request->manual);
    // Only a successful CoInitializeEx may be balanced, and only after the check, since the
    // download uses COM.
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}

// The about box (or any other window the main window has open in front of it) while it is
// open, else the main window.
HWND BoxOwner(HWND mainWindow) {
    const HWND popup = GetLastActivePopup(mainWindow);
    if (popup && popup != mainWindow && IsWindowVisible(popup)) return popup;
    return mainWindow;
}

}  // namespace

UpdateOutcome RunUpdateCheck(HWND target, UINT message, const std::wstring& url, bool manual) {
    // Declared first so that its destructor deletes the file on each return below.
    TemporaryFile file;
    if (!MakeTemporaryFile(file)) return UpdateOutcome::Failed;
    bool httpOk = false;
    if (!Download(url, file.path, httpOk)) return UpdateOutcome::Failed;
    std::string bytes;
    if (!ReadFirstBytes(file.path, bytes)) return UpdateOutcome::Failed;
    const VersionReply reply = EvaluateVersionReply(httpOk, bytes);
    uintptr_t wParam = 0;
    if (UpdateResultWord(reply.outcome, manual, wParam)) {
        // Posting does not wait for the main thread, and the version travels by value, so no
        // memory has to outlive the worker.
        PostMessageW(target, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(reply.packed));
    }
    return reply.outcome;
}

bool IsUpdateCheckRunning(DWORD timeoutMs) {
    // A timeout means the thread has not ended. Without a handle the answer is false at once, with
    // no wait.
    return g_checkThread && WaitForSingleObject(g_checkThread.get(), timeoutMs) == WAIT_TIMEOUT;
}

void StartUpdateCheck(HWND mainWindow, bool manual) {
    if (IsUpdateCheckRunning()) return;
    // The previous thread has ended by now; this closes its handle.
    g_checkThread.reset();
    // The address is copied here on the main thread, so a later change of the settings can't
    // disturb a running check.
    auto request = std::make_unique<CheckRequest>(CheckRequest{mainWindow, manual, g_settings.VersionFileUrl});
    // Created suspended so that ownership, handle and priority are settled before its first
    // instruction. If creation fails, the unique_ptr still frees the request.
    HANDLE thread = CreateThread(nullptr, 0, CheckThread, request.get(), CREATE_SUSPENDED, nullptr);
    if (!thread) return;
    request.release();  // the thread owns it now
    g_checkThread.reset(thread);
    SetThreadPriority(thread, THREAD_PRIORITY_IDLE);
    ResumeThread(thread);
}

void CheckForUpdatesNow(HWND mainWindow) { StartUpdateCheck(mainWindow, true); }

void RunPeriodicUpdateCheck(HWND mainWindow) {
    if (IsPeriodicCheckDue(ReadLastUpdateTime(SettingsFileOfProgram()), CurrentFileTime())) {
        StartUpdateCheck(mainWindow, false);
    }
}

void HandleUpdateResult(HWND mainWindow, WPARAM wParam, LPARAM lParam) {
    // Message parameters are plain numbers, so an unknown code is dropped before it can change the
    // recorded time.
    if (wParam != UpdateResultCode::Newer && wParam != UpdateResultCode::UpToDate &&
        wParam != UpdateResultCode::UpToDateQuiet) {
        return;
    }
    // Written here on the main thread, which is also the only one that saves the settings, so
    // the two never meet in the file.
    WriteLastUpdateTime(SettingsFileOfProgram(), CurrentFileTime());
    if (wParam == UpdateResultCode::UpToDateQuiet) return;
    const HWND owner = BoxOwner(mainWindow);
    const std::wstring caption = GetText(StringId::UpdateCaption);
    constexpr UINT kBoxStyle = MB_ICONINFORMATION | MB_SETFOREGROUND;
    if (wParam == UpdateResultCode::UpToDate) {
        ShowMessageBox(owner, GetText(StringId::UpdateUpToDate), caption, MB_OK | kBoxStyle);
        return;
    }
    // The cast recovers the packed version even where a 32-bit LPARAM made it negative, as with a
    // major number of 128 or more.
    const std::wstring text = FillVersionTemplate(GetText(StringId::UpdateAvailable), static_cast<uint32_t>(lParam));
    if (ShowMessageBox(owner, text, caption, MB_YESNO | kBoxStyle) == IDYES) {
        ShellExecuteW(owner, L"open", g_settings.DownloadPageUrl.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
}

uint64_t ReadLastUpdateTime(const std::wstring& iniPath) {
    const auto read = [&](const wchar_t* key) {
        wchar_t text[64] = {};
        // A missing file, section or key yields "0"; with both halves missing the time is 0, which
        // IsPeriodicCheckDue takes as never checked.
        GetPrivateProfileStringW(kLastUpdateSection, key, L"0", text, 64, iniPath.c_str());
        return ParseHexValue(text);
    };
    return JoinParts(read(L"HighDateTime"), read(L"LowDateTime"));
}

bool WriteLastUpdateTime(const std::wstring& iniPath, uint64_t time) {
    // Each half is written in its own statement, so a failure of the first does not skip the
    // second.
    const bool high = WritePrivateProfileStringW(kLastUpdateSection, L"HighDateTime", FormatHexValue(HighPart(time)).c_str(),
                                                 iniPath.c_str()) != FALSE;
    const bool low = WritePrivateProfileStringW(kLastUpdateSection, L"LowDateTime", FormatHexValue(LowPart(time)).c_str(),
                                                iniPath.c_str()) != FALSE;
    return high && low;
}

std::wstring SettingsFileOfProgram() { return g_process.programDirectory + kSettingsFileName; }

uint64_t CurrentFileTime() {
    FILETIME now = {};
    GetSystemTimeAsFileTime(&now);
    // The halves are joined by value into one 64-bit number, which can be compared and subtracted
    // directly.
    return JoinParts(now.dwHighDateTime, now.dwLowDateTime);
}
