// Drops files onto an X window the way a file manager does, through the XDND protocol: Wine's
// X11 driver receives the drop in the target program's process and hands it to the window
// under the point as WM_DROPFILES (or to its registered drop target), so the program sees a
// real drop and not a message another process forged.
#pragma once

#include <string>
#include <vector>

struct XdndDropResult {
    bool accepted = false;  // the target answered the position with "accept"
    bool finished = false;  // the target reported the drop as done
    std::string error;      // what went wrong, for the failure message
};

// Drops unixPaths at the root-window point (x, y) of the display named by DISPLAY: finds the
// drop-aware window there, runs enter, position, drop and answers the target's requests for
// the "text/uri-list" data until it reports the drop finished or timeoutMs has passed.
XdndDropResult DropFilesAt(int x, int y, const std::vector<std::string>& unixPaths, int timeoutMs = 10000);
