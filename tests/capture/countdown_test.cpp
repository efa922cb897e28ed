// The arithmetic of a delayed capture: which numbers the display shows, how long each wait
// is, where the digits sit and how the picture's alpha is finished.
#include "capture/countdown.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::string Listed(const std::vector<int32_t>& numbers) {
    std::string text;
    for (int32_t n : numbers) text += (text.empty() ? "" : ",") + std::to_string(n);
    return text.empty() ? "none" : text;
}

TEST(Countdown, NumbersShownForADelay) {
    struct Case {
        int32_t delay2;
        bool display;
        std::vector<int32_t> numbers;
    };
    const Case cases[] = {
        {5000, true, {5, 4, 3, 2, 1}},
        {2500, true, {2, 1}},  // whole seconds, truncated
        {1000, true, {1}},
        {999, true, {}},
        {800, true, {}},
        {5000, false, {}},  // "display countdown" off
        {0, true, {}},
        {-300, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay2);
        const std::vector<int32_t> shown = CountdownNumbers(c.delay2, c.display);
        EXPECT_EQ(c.numbers, shown) << "expected " << Listed(c.numbers) << ", got " << Listed(shown);
    }
}

TEST(Countdown, StartAndTicks) {
    struct Case {
        int32_t delay2;
        bool display;
        int32_t counter;
        uint32_t interval;
        bool shown;
    };
    const Case cases[] = {
        {5000, true, 5, 1000, true},
        {2500, true, 2, 1000, true},
        {800, true, 0, 800, false},    // one wait of 800 ms, nothing shown
        {5000, false, 0, 5000, false},
        {-5, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay2);
        const CountdownStart start = StartCountdown(c.delay2, c.display);
        EXPECT_EQ(c.counter, start.counter);
        EXPECT_EQ(c.interval, start.intervalMs);
        EXPECT_EQ(c.shown, start.display);
    }
    // A tick that finds fewer than 2 seconds left ends the count.
    EXPECT_EQ(kNoCountdown, CountdownAfterTick(1));
    EXPECT_EQ(kNoCountdown, CountdownAfterTick(0));
    EXPECT_EQ(1, CountdownAfterTick(2));
    EXPECT_EQ(4, CountdownAfterTick(5));
}

TEST(Countdown, HideDelayIsHalvedUnderComposition) {
    EXPECT_EQ(500u, HideDelay(500, false));
    EXPECT_EQ(250u, HideDelay(500, true));
    EXPECT_EQ(250u, HideDelay(501, true));  // an integer shift
    EXPECT_EQ(0u, HideDelay(-20, false));
    EXPECT_EQ(0u, HideDelay(0, true));
}

TEST(Countdown, DigitsSitOnTheWorkAreaBottom40PixelsFromItsRightEdge) {
    const WorkArea area{0, 0, 1600, 1160};
    const CountdownRect rect = PlaceCountdown(97.4f, 196.6f, area);
    EXPECT_EQ(103, rect.width);   // truncate(97.4 + 2.5) + 4
    EXPECT_EQ(203, rect.height);  // truncate(196.6 + 2.5) + 4
    EXPECT_EQ(1600 - 103 - 40, rect.x);
    EXPECT_EQ(1160 - 203, rect.y);
    const CountdownRect moved = PlaceCountdown(10.0f, 10.0f, WorkArea{-1280, 100, -200, 900});
    EXPECT_EQ(-200 - 16 - 40, moved.x);
    EXPECT_EQ(900 - 16, moved.y);
}

TEST(Countdown, AlphaFixUp) {
    // alpha 0 → 255, 1 → 0, the rest as drawn; the colour bytes are left alone.
    uint8_t pixels[] = {10, 20, 30, 0, 1, 2, 3, 1, 9, 9, 9, 128, 0, 0, 0, 255, 5, 5, 5, 2};
    FixCountdownAlpha(pixels, 5);
    const uint8_t expected[] = {10, 20, 30, 255, 1, 2, 3, 0, 9, 9, 9, 128, 0, 0, 0, 255, 5, 5, 5, 2};
    for (size_t i = 0; i < sizeof(pixels); ++i) EXPECT_EQ(expected[i], pixels[i]) << "byte " << i;
}

}  // namespace
