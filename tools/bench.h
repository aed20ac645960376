// The timed demo, for its two programs: portalwalk-bench, which shows
// nothing and links neither the library nor X, and portalwalk-bench-present,
// which also presents the route on the library's screen. Both replay a route
// (the tour built in, or a script file) many times over through the
// program's own frame code and set the compose time per frame against the
// least work any renderer must do for the same frames.
#pragma once

#include "app/run.h"

#include <string>

// A screen to present the route on, as the program presents it.
struct BenchScreen {
    // Opens it with the run's palette; false with a one-line reason.
    bool (*open)(const Palette& palette, std::string* error);
    void (*close)();
    Frame (*frame)();  // where the next frame is composed
    const RunPlatform* platform;
};

// The whole bench on the command line given, its messages under
// ProgramName(); with a screen, the presentation pass too. Returns the exit
// status: 0 done, 1 start-up failed, 2 bad arguments or route.
int RunBench(int argc, char** argv, const BenchScreen* screen);
