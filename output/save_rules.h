// Rules of saving that need no window: when the automatic output runs, and what the Save As
// dialog's extra row shows for a format and options word.
#pragma once

#include <cstdint>

// What happened that may arm the single-shot automatic-output timer.
enum class AutoOutputEvent {
    Captured,            // a capture succeeded
    AutoSaveSwitchedOn,  // "Auto &Save" went from off to on
    AutoCopySwitchedOn,  // "Auto &Copy" went from off to on
    EffectsChanged,      // an effect check box changed
    SettingsClosed,      // the settings dialog closed, whatever its result
};

// Milliseconds until the automatic output runs, or 0 when the event does not arm it. flags
// is the Flags word after the event; hasFile and saved describe the current file.
uint32_t AutoOutputDelay(AutoOutputEvent event, uint32_t flags, bool hasFile, bool saved);

// The extra row of the Save As dialog for a format and options word.
struct SaveAsRowState {
    bool eightBit = false;             // the button shows "8 bpp", else "24 bpp"
    bool depthButtonEnabled = false;   // not for JPEG and GIF
    bool transparencyEnabled = false;  // PNG and TIFF when not reducing to 8 bits
    bool transparencyChecked = false;  // the options' transparency bit
};
SaveAsRowState SaveAsRowFor(int32_t format, uint32_t options);
