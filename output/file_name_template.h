// File names from templates such as "sshot-%NUM%" or "sshot-%DATE%-[%TIME%]": the capture's
// date, time, window title and class, and a counter that takes the first number whose file
// does not exist yet. The result is always a name a file can have: the characters a name
// cannot hold become '_', a device name ("CON", "LPT1" ...) gets a '_', and the extension is
// the image format's. Whether a file exists is asked through the caller's probe, so this unit
// knows no file system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The capture's local time; all zero for images that were opened or pasted.
struct TemplateTime {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
};

// "2009-03-07" and "09-05-00": the texts of %DATE% and %TIME%, shared with the command template.
std::wstring TemplateDateText(const TemplateTime& time);
std::wstring TemplateTimeText(const TemplateTime& time);

// True when path names an existing file or folder.
using PathExistsProbe = bool (*)(const std::wstring& path, void* context);

struct FileNameRequest {
    std::wstring nameTemplate;  // the caller resolves an absent template to AutoName
    std::wstring folder;        // where the counter probes; '\' is added when missing
    int32_t format = 0;         // 1 to 5 fixes the extension; other values leave it alone
    TemplateTime time;
    std::wstring title;
    std::wstring className;
    size_t capacity = 0;        // the caller's buffer in characters, terminator included
    // The longest path (folder, separator and name) the caller's save can open; 0: no limit.
    size_t maxPathLength = 0;
};

// The longest file name the file systems take, whatever the buffer.
constexpr size_t kMaxFileNameLength = 255;

enum class FileNameStatus {
    Ok,
    // The template gave nothing, or the counters and the extension alone do not fit the
    // buffer, a file name or the path: the caller asks for a name instead.
    Failed,
    // The name is there but its file exists already: every counter value was taken, or the
    // template has no counter. Saving without a prompt must not overwrite it.
    NameTaken,
};

struct FileNameResult {
    FileNameStatus status = FileNameStatus::Failed;
    std::wstring name;  // the name only, no folder; empty on Failed
};

// Expands the template. A name longer than the buffer, kMaxFileNameLength or the room the
// folder leaves in maxPathLength loses characters from the end of its literal text; the
// counter digits, the extension and a device mark stay. The probe is called with folder +
// name for each counter value tried (and once for a template without counter).
FileNameResult ExpandFileNameTemplate(const FileNameRequest& request, PathExistsProbe exists, void* context);

// The folder followed by name, with a '\' between them unless the folder ends in one; an
// empty folder gives the name alone.
std::wstring JoinFolderAndName(const std::wstring& folder, const std::wstring& name);

// Turns name into one a file can have: control characters and the characters '"' '*' '/'
// ':' '<' '>' '?' '\' '|' become '_', and a stem that Windows takes for a device (CON, PRN,
// AUX, NUL, COM0-9, LPT0-9; also before an extension, in any case, with trailing blanks)
// gets a '_' after the device word; so do CONIN$ and CONOUT$. True when it changed.
bool MakeValidFileName(std::wstring& name);
bool IsReservedDeviceName(const std::wstring& name);
