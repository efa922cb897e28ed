// Questions about paths on the real disk that several layers ask.
#pragma once

#include <cstddef>
#include <string>

// Capacity, in characters, of the path buffers of the open and save dialogs and of the names
// expanded for them.
constexpr size_t kFileDialogPathCapacity = 1028;

// Whether path names an existing file or folder; whether it names a folder.
bool FileOrFolderExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);
