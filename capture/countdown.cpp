/*
 * Plain arithmetic without a window or timer, so each result depends on the arguments alone.
 * StartCountdown picks the first counter, CountdownAfterTick steps it down, and CountdownNumbers
 * runs the two together to list what a display would show.
 */
#include "capture/countdown.h"

uint32_t HideDelay(int32_t delay1, bool composition) {
    const uint32_t delay = delay1 > 0 ? static_cast<uint32_t>(delay1) : 0;
    return composition ? delay >> 1 : delay;
}

CountdownStart StartCountdown(int32_t delay2, bool displayWanted) {
    CountdownStart start;
    const uint32_t delay = delay2 > 0 ? static_cast<uint32_t>(delay2) : 0;
    if (!displayWanted || delay < 1000) {
        start.counter = 0;
        start.intervalMs = delay;
        start.display = false;
        return start;
    }
    // The part below a full second is dropped: 2500 ms gives counter 2 and two ticks of 1000 ms, a
    // wait of 2000 ms.
    start.counter = static_cast<int32_t>(delay / 1000);
    start.intervalMs = 1000;
    start.display = true;
    return start;
}

// Never returns 0: both 1 and the 0 of a delay without a display go straight to kNoCountdown.
int32_t CountdownAfterTick(int32_t counter) { return counter < 2 ? kNoCountdown : counter - 1; }

std::vector<int32_t> CountdownNumbers(int32_t delay2, bool displayWanted) {
    std::vector<int32_t> shown;
    const CountdownStart start = StartCountdown(delay2, displayWanted);
    if (!start.display) return shown;
    for (int32_t counter = start.counter; counter != kNoCountdown; counter = CountdownAfterTick(counter)) {
        shown.push_back(counter);
    }
    return shown;
}

CountdownRect PlaceCountdown(float textWidth, float textHeight, const WorkArea& area) {
    CountdownRect rect;
    // The outline and the shadow reach past the measured text on every side.
    rect.width = static_cast<int32_t>(textWidth + 2.5f) + 4;
    // A measured height of 150.2 gives 152 + 4 = 156.
    rect.height = static_cast<int32_t>(textHeight + 2.5f) + 4;
    rect.x = area.right - rect.width - kCountdownRightMargin;
    rect.y = area.bottom - rect.height;
    return rect;
}

void FixCountdownAlpha(uint8_t* bgra, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i) {
        uint8_t& alpha = bgra[i * 4 + 3];
        if (alpha == 0) {
            alpha = 255;
        } else if (alpha == 1) {
            alpha = 0;
        }
    }
}
