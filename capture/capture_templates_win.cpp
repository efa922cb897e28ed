// Choosing the capture template on the running system: the settings, and the detection of
// the WindowBlinds skinning product through its frame window and its registry values.
#include <windows.h>

#include <cstdint>
#include <string>

#include "base/process.h"
#include "base/win32_handles.h"
#include "capture/capture_templates.h"
#include "capture/capture_templates_win.h"
#include "settings/settings.h"

namespace {

constexpr wchar_t kSkinFrameClass[] = L"N_FRAME";
constexpr wchar_t kSkinSettingsKey[] = L"Software\\Stardock\\WindowBlinds\\WB5.ini\\WBLiteFX";
constexpr DWORD kSkinValueCapacity = 128;  // bytes; longer values do not count

bool g_templateSelected = false;

// The stored data need not end in a terminator, nor be text at all: only the bytes the
// registry returned are read, and only from a text value.
bool ReadSkinValue(HKEY key, const wchar_t* name, std::wstring& text) {
    uint8_t buffer[kSkinValueCapacity] = {};
    DWORD type = 0;
    DWORD size = sizeof(buffer);
    if (RegQueryValueExW(key, name, nullptr, &type, buffer, &size) != ERROR_SUCCESS) return false;
    return RegistryValueText(type, buffer, size, text);
}

SkinningProbe ProbeWindowBlinds() {
    SkinningProbe probe;
    probe.frameWindowFound = FindWindowW(kSkinFrameClass, nullptr) != nullptr;
    if (!probe.frameWindowFound) return probe;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSkinSettingsKey, 0, KEY_READ, &opened) != ERROR_SUCCESS) return probe;
    unique_hkey key(opened);
    probe.keyOpened = true;
    probe.wbOnRead = ReadSkinValue(key.get(), L"WBOn", probe.wbOn);
    if (probe.wbOnRead && !probe.wbOn.empty() && probe.wbOn[0] == L'1') {
        probe.skinSetRead = ReadSkinValue(key.get(), L"SkinSet2", probe.skinSet);
    }
    return probe;
}

}  // namespace

void SelectCaptureTemplate() {
    g_templateSelected = true;
    SkinningProbe probe;
    if (!(g_settings.Flags & FlagsBit::UseCaptureSettings)) probe = ProbeWindowBlinds();
    g_captureTemplate = ChooseCaptureTemplate(g_settings, probe, g_process.osLevel);
}

void EnsureCaptureTemplateSelected() {
    if (!g_templateSelected) SelectCaptureTemplate();
}
