// Frame pacing for double buffering. On X the library only emulates the
// retrace, and vsync returns at every second tick of its 70 Hz emulation
// (about 35 frames a second): a timer of the program's own sets the pace.
#include "platform/allegro/screen.h"

std::atomic<int> frameTicks{0};

namespace {

// The rate the library emulates the retrace at, where the display reports none.
constexpr int kEmulatedRetraceRate = 70;

// Runs on the library's timer thread (an interrupt elsewhere): it must never
// wait on a lock.
static_assert(std::atomic<int>::is_always_lock_free);

void FrameTick() { frameTicks.fetch_add(1, std::memory_order_relaxed); }
END_OF_FUNCTION(FrameTick)

int ReadFrameTicks() { return frameTicks.load(std::memory_order_relaxed); }
void RestWithLibrary(unsigned milliseconds) { rest(milliseconds); }

}  // namespace

void WaitForNextTick(const TickSource& source, unsigned tickMs, int* lastTick) {
    // A late frame finds the tick already come and goes at once. The bound
    // keeps the loop alive, reading Esc and the close button, should the
    // timer stop.
    for (unsigned waited = 0; source.ticks() == *lastTick && waited < 2 * tickMs; waited++)
        source.rest(1);
    *lastTick = source.ticks();
}

bool StartFrameTimer(FrameTimer* timer) {
    const int rate = get_refresh_rate() > 0 ? get_refresh_rate() : kEmulatedRetraceRate;
    LOCK_VARIABLE(frameTicks);
    LOCK_FUNCTION(FrameTick);
    timer->tickMs = 0;
    if (install_int_ex(FrameTick, BPS_TO_TIMER(rate)) != 0) return false;
    timer->tickMs = static_cast<unsigned>((1000 + rate - 1) / rate);
    timer->lastTick = ReadFrameTicks();
    return true;
}

void WaitForFrameTick(FrameTimer* timer) {
    WaitForNextTick(TickSource{ReadFrameTicks, RestWithLibrary}, timer->tickMs, &timer->lastTick);
}

void StopFrameTimer(FrameTimer* timer) {
    if (timer->tickMs != 0) remove_int(FrameTick);
    timer->tickMs = 0;
}
