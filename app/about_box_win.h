// The about box (dialog 180): the program icon, the version line, links to the vendor's web
// site and support address, and a "Check for Updates" link.
#pragma once

#include <windows.h>

// Shows the about box modally, centred over owner, counted as modal while open. Its "Check
// for Updates" link sends owner the Check for Updates command, which starts a manual check.
void ShowAboutBox(HWND owner);

// The about box while it is open, else null: update results are shown over it then.
HWND OpenAboutBox();
