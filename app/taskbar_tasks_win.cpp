/*
 * Publishes the task descriptions as a jump list through the shell's COM interfaces.
 * RebuildTaskbarTasks deletes the old list and then has BuildTaskbarTasks open a new one, fill a
 * collection with links from CreateTaskLink and commit it. Nothing shows until that commit. ComPtr
 * releases the interfaces on the early returns, so COM must stay initialised on the thread
 * throughout.
 */
#include "app/taskbar_tasks_win.h"

#include <windows.h>
#include <objbase.h>
#include <propidl.h>
#include <propsys.h>
#include <shobjidl.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/process.h"
#include "settings/language.h"

namespace {

// The shell's title property (PKEY_Title), named here so that no property-system library
// is needed.
const PROPERTYKEY kTitleKey = {{0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}}, 2};

// Releases a COM interface on every way out.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (p_) p_->Release();
    }
    Interface* get() const { return p_; }
    Interface* operator->() const { return p_; }
    // For an empty pointer: an interface already held would be overwritten without being released.
    Interface** out() { return &p_; }
    void** outVoid() { return reinterpret_cast<void**>(&p_); }
    // Gives the reference to the caller, so the destructor no longer releases it.
    Interface* detach() {
        Interface* p = p_;
        p_ = nullptr;
        return p;
    }

private:
    Interface* p_ = nullptr;
};

std::wstring ExecutablePath() {
    std::vector<wchar_t> buffer(1024);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // A path that does not fit returns the full buffer size, 1024, and counts as a failure; 1023
    // characters still fit with the terminator.
    return length && length < buffer.size() ? std::wstring(buffer.data(), length) : std::wstring();
}

std::wstring LookUpText(unsigned id) { return GetText(id); }

HRESULT CreateDestinationList(ComPtr<ICustomDestinationList>& list) {
    return CoCreateInstance(CLSID_DestinationList, nullptr, CLSCTX_INPROC_SERVER, IID_ICustomDestinationList,
                            list.outVoid());
}

// A link has no method for its title, so this goes through its property store, where the value
// needs a Commit to take effect.
HRESULT SetTitle(IShellLinkW* link, const std::wstring& title) {
    ComPtr<IPropertyStore> store;
    HRESULT result = link->QueryInterface(IID_IPropertyStore, store.outVoid());
    if (FAILED(result)) return result;
    PROPVARIANT value;
    PropVariantInit(&value);
    const size_t bytes = (title.size() + 1) * sizeof(wchar_t);
    // Must come from the COM task allocator, because PropVariantClear frees it with that
    // allocator. A title of 6 characters takes 7 * 2 = 14 bytes with its terminator.
    wchar_t* copy = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
    if (!copy) return E_OUTOFMEMORY;
    std::memcpy(copy, title.c_str(), bytes);
    value.vt = VT_LPWSTR;
    value.pwszVal = copy;
    result = store->SetValue(kTitleKey, value);
    PropVariantClear(&value);
    if (FAILED(result)) return result;
    return store->Commit();
}

}  // namespace

// The caller's pointer stays null unless all steps succeed; a half-made link is released here.
HRESULT CreateTaskLink(const TaskLink& task, IShellLinkW** out) {
    *out = nullptr;
    ComPtr<IShellLinkW> link;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.outVoid());
    if (FAILED(result)) return result;
    if (FAILED(result = link->SetPath(task.path.c_str()))) return result;
    if (FAILED(result = link->SetArguments(task.arguments.c_str()))) return result;
    if (FAILED(result = link->SetIconLocation(task.iconPath.c_str(), task.iconIndex))) return result;
    if (FAILED(result = SetTitle(link.get(), task.title))) return result;
    *out = link.detach();
    return S_OK;
}

HRESULT ClearTaskbarTasks() {
    ComPtr<ICustomDestinationList> list;
    const HRESULT result = CreateDestinationList(list);
    if (FAILED(result)) return result;
    // A null id means the application's default identity, the same one BuildTaskbarTasks uses by
    // setting none.
    return list->DeleteList(nullptr);
}

HRESULT BuildTaskbarTasks() {
    ComPtr<ICustomDestinationList> list;
    HRESULT result = CreateDestinationList(list);
    if (FAILED(result)) return result;
    UINT minSlots = 0;
    ComPtr<IObjectArray> removed;
    if (FAILED(result = list->BeginList(&minSlots, IID_IObjectArray, removed.outVoid()))) return result;
    // From here on an early return leaves the list uncommitted, which drops what was added.
    ComPtr<IObjectCollection> collection;
    result = CoCreateInstance(CLSID_EnumerableObjectCollection, nullptr, CLSCTX_INPROC_SERVER, IID_IObjectCollection,
                              collection.outVoid());
    if (FAILED(result)) return result;
    for (const TaskLink& task : DescribeTaskbarTasks(ExecutablePath(), LookUpText)) {
        ComPtr<IShellLinkW> link;
        if (FAILED(result = CreateTaskLink(task, link.out()))) return result;
        // The collection takes its own reference, so the link may be released at the end of this
        // pass.
        if (FAILED(result = collection->AddObject(link.get()))) return result;
    }
    ComPtr<IObjectArray> tasks;
    if (FAILED(result = collection->QueryInterface(IID_IObjectArray, tasks.outVoid()))) return result;
    if (FAILED(result = list->AddUserTasks(tasks.get()))) return result;
    return list->CommitList();
}

void RebuildTaskbarTasks() {
    if (!IsWin7Level()) return;
    // The result is ignored, so the new list is built even when the deletion fails.
    ClearTaskbarTasks();
    BuildTaskbarTasks();
}
