// The arithmetic of a delayed capture and of the countdown display, apart from the window:
// how long the program waits, which numbers the display shows, where the digits sit and how
// their picture's alpha is finished.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The counter of a running countdown; kNoCountdown when none runs, 0 while a delay runs
// without a display.
constexpr int32_t kNoCountdown = -1;

// The wait between hiding the program and the capture, so that the screen has settled:
// Delay1 milliseconds (negative counts as 0), half of it when the desktop is composed.
uint32_t HideDelay(int32_t delay1, bool composition);

// How a delayed capture starts: the counter, the first interval of the countdown timer and
// whether the display shows the counter.
struct CountdownStart {
    int32_t counter = 0;
    uint32_t intervalMs = 0;
    bool display = false;
};
// delay2 is Delay2 in milliseconds; displayWanted is "display countdown". Below one second
// the delay runs in one step without a display; otherwise the counter is the whole seconds.
CountdownStart StartCountdown(int32_t delay2, bool displayWanted);

// One tick of the countdown timer: the counter after it, kNoCountdown when the count ran out
// (the display closes and the capture follows one hide delay later).
int32_t CountdownAfterTick(int32_t counter);

// The numbers a display shows for a delay, in order (empty when it shows none).
std::vector<int32_t> CountdownNumbers(int32_t delay2, bool displayWanted);

// Placement of the digits: the window's size from the text's measured size, and its
// position at the bottom of the work area, 40 pixels from its right edge.
struct CountdownRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};
struct WorkArea {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
constexpr int32_t kCountdownRightMargin = 40;
CountdownRect PlaceCountdown(float textWidth, float textHeight, const WorkArea& area);

// The finished picture's alpha (BGRA pixels): the untouched background, cleared to alpha 1,
// becomes transparent; pixels whose alpha the drawing library left at 0 become opaque.
void FixCountdownAlpha(uint8_t* bgra, size_t pixelCount);
