// The settings dialog's arithmetic, apart from its windows: which page the tree opens on,
// where each page sits in the tree, and which bits of the three rebuilt words each page
// writes when the dialog reads the pages back.
#pragma once

#include <cstdint>

#include "settings/settings.h"

// The eleven pages, by index (the same numbering as SettingsPage in settings_pages_win.h).
constexpr int kSettingsDialogPages = 11;

// The page shown when the dialog opens: the stored one, or the first for a value that names
// no page (a hand-edited or older settings file).
int PageToOpen(int32_t configPage);

// The tree item a page's item hangs under: -1 for the top level, else the index of its
// parent page (the Effects page holds the six effect pages).
int TreeParentOf(int page);

// The bits of Flags, Defaults and StFlags that a page writes when it is read back.
struct PageOwnedBits {
    uint32_t flags = 0;
    uint32_t defaults = 0;
    uint32_t stFlags = 0;
};
PageOwnedBits BitsOwnedByPage(int page);

// Before the pages read back, the three words start again from zero: the bits of every page
// that exists (bit i of presentPages set for page i) are cleared so that the page sets
// exactly those it shows, the bits that carry nothing are cleared, and the two marks every
// load sets are set again. The bits of a page that could not be created stay as they were,
// since no page will write them again.
void ClearBitsForReadBack(Settings& settings, uint32_t presentPages);

// Every page present.
constexpr uint32_t kAllSettingsPages = (1u << kSettingsDialogPages) - 1;
