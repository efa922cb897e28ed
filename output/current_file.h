// The file the current image was last saved to or opened from.
#pragma once

#include <cstdint>
#include <string>

struct CurrentFileRecord {
    std::wstring path;        // empty: none
    int32_t format = 0;       // 0 none, 1 BMP, 2 JPEG, 3 PNG, 4 GIF, 5 TIFF
    uint32_t formatFlags = 0; // the AutoFlags layout
    bool saved = false;
};

extern CurrentFileRecord CurrentFile;

inline void ClearCurrentFile() { CurrentFile = CurrentFileRecord(); }
