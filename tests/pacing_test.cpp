// Double buffering's pace: WaitForNextTick against a fake timer whose ticks
// come every so many milliseconds of a fake clock that only resting advances.
#include "platform/allegro/screen.h"

#include <gtest/gtest.h>

namespace {

constexpr unsigned kTickMs = 15;  // as the program rounds a 70 Hz tick
constexpr unsigned kStopped = 0;

unsigned clockMs;   // the fake clock
unsigned periodMs;  // ticks every periodMs, or never when kStopped
unsigned rested;    // milliseconds rested in this wait

int FakeTicks() { return periodMs == kStopped ? 0 : static_cast<int>(clockMs / periodMs); }
void FakeRest(unsigned milliseconds) {
    clockMs += milliseconds;
    rested += milliseconds;
    // A stopped timer starts again after a while, so that a wait without a
    // bound fails the test instead of hanging it.
    if (rested > 1000 && periodMs == kStopped) periodMs = 1;
}

struct WaitCase {
    const char* what;
    unsigned period, clock;
    int lastTick;
    int tickAfter;         // *lastTick when the wait is over
    unsigned restedAfter;  // and the time it took
};

TEST(WaitForNextTick, WaitsForTheTickAfterTheLastFrameAndNeverLongerThanTwo) {
    const WaitCase cases[] = {
        {"early in the tick: waits for the next", 14, 3, 0, 1, 11},
        {"at the tick's start: waits a whole tick", 14, 14, 1, 2, 14},
        {"the frame ran late: the tick has come, no wait", 14, 20, 0, 1, 0},
        {"far behind: no wait, and counts from now so no burst follows", 14, 100, 0, 7, 0},
        {"the timer has stopped: gives up after two ticks", kStopped, 50, 0, 0, 2 * kTickMs},
    };
    for (const WaitCase& c : cases) {
        periodMs = c.period;
        clockMs = c.clock;
        rested = 0;
        int lastTick = c.lastTick;
        WaitForNextTick(TickSource{FakeTicks, FakeRest}, kTickMs, &lastTick);
        EXPECT_EQ(lastTick, c.tickAfter) << c.what;
        EXPECT_EQ(rested, c.restedAfter) << c.what;
    }
}

TEST(WaitForNextTick, QuickFramesGoOncePerTick) {
    periodMs = 14;
    clockMs = 5;
    int lastTick = FakeTicks();
    for (int frame = 1; frame <= 100; frame++) {
        rested = 0;
        clockMs += 1;  // composing and copying the frame
        WaitForNextTick(TickSource{FakeTicks, FakeRest}, kTickMs, &lastTick);
        ASSERT_EQ(lastTick, frame);
        ASSERT_EQ(clockMs % periodMs, 0u) << "frame " << frame << " went between ticks";
        ASSERT_LE(rested, periodMs);
    }
}

}  // namespace
