// Templates and window titles are the user's and other programs' text: expand arbitrary ones
// with small and large buffers and path limits and check that what comes out is always a name
// a file can have, that fits the buffer, a file name and the path, and that keeps the format's
// extension.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "output/command_template.h"
#include "output/file_name_template.h"
#include "output/image_formats.h"

namespace {

// Says the first `taken` numbers' files exist, so counters run, but not for long.
struct Probe {
    int calls = 0;
    int taken = 0;
};

bool Exists(const std::wstring&, void* context) {
    auto* probe = static_cast<Probe*>(context);
    return probe->calls++ < probe->taken;
}

std::wstring WideFrom(const uint8_t*& data, size_t& size, size_t length) {
    std::wstring text;
    while (length-- > 0 && size >= 2) {
        // Mostly template characters, sometimes anything at all.
        static const wchar_t kAlphabet[] = L"%NUMDATETIMTLCLASnum12345.:\\/ \"*?<>|conCOMlpt\tCONIN$conout$";
        const uint16_t value = static_cast<uint16_t>(data[0] | data[1] << 8);
        text += (value & 0x8000) ? static_cast<wchar_t>(value & 0x7FFF)
                                 : kAlphabet[value % (sizeof(kAlphabet) / sizeof(kAlphabet[0]) - 1)];
        data += 2;
        size -= 2;
    }
    return text;
}

bool IsForbidden(wchar_t c) {
    return c < 0x20 || c == 0x7F || c == L'"' || c == L'*' || c == L'/' || c == L':' || c == L'<' || c == L'>' ||
           c == L'?' || c == L'\\' || c == L'|';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    FileNameRequest request;
    request.format = static_cast<int32_t>(data[0] % 7);  // 0 and 6 leave the extension alone
    request.capacity = data[1] % 2 ? 1028 : data[1] / 2;
    Probe probe;
    probe.taken = data[2] % 40;
    // No path limit, the save's, or one that leaves the folder ("C:\shots", 8) little or no room.
    const size_t pathLimits[] = {0, 259, 0, 8, 9, 14, 20};
    request.maxPathLength = pathLimits[data[2] / 40];
    const size_t templateLength = data[3] % 64;
    data += 4;
    size -= 4;
    request.nameTemplate = WideFrom(data, size, templateLength);
    request.title = WideFrom(data, size, size / 4);
    request.className = WideFrom(data, size, size / 2);
    request.folder = L"C:\\shots";
    request.time = {65535, 12, 31, 23, 59, 59};

    const FileNameResult result = ExpandFileNameTemplate(request, Exists, &probe);
    if (result.status == FileNameStatus::Failed) {
        if (!result.name.empty()) std::abort();
    } else {
        const std::wstring& name = result.name;
        if (name.empty() || name.size() + 1 > request.capacity || name.size() > kMaxFileNameLength) std::abort();
        if (request.maxPathLength != 0 && JoinFolderAndName(request.folder, name).size() > request.maxPathLength) {
            std::abort();
        }
        for (wchar_t c : name) {
            if (IsForbidden(c)) std::abort();
        }
        if (IsReservedDeviceName(name)) std::abort();
        std::wstring fixed = name;
        if (IsImageFormat(request.format) && FixExtension(fixed, request.format)) std::abort();
    }

    const std::wstring command = ExpandCommandTemplate(request.nameTemplate, request.time, request.title);
    const CommandSplit split = SplitCommandLine(command, Exists, &probe);
    if (split.program.size() + split.parameters.size() > command.size()) std::abort();
    return 0;
}
