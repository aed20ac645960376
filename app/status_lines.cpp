// The frame rate, measured once a clock second, and the status lines' words.
#include "app/status_lines.h"

#include <cstdio>

void StartFrameRate(FrameRate* rate) {
    rate->frameCount = 0;
    rate->lastTime = std::time(nullptr);
    rate->fps = 0.0f;
}

void CountFrame(FrameRate* rate, time_t now) {
    rate->frameCount++;
    // Within the same second the frame is only counted, so fps keeps the last measurement and the
    // division below never has a zero divisor.
    if (now == rate->lastTime) return;
    // Frames over whole seconds elapsed: 120 frames counted when the clock is two seconds past
    // lastTime gives 60.
    rate->fps = static_cast<float>(rate->frameCount) / static_cast<float>(now - rate->lastTime);
    rate->frameCount = 0;
    rate->lastTime = now;
}

void StatusLines(int sectors, float fps, int refreshHz, bool pageFlipping, std::string lines[3]) {
    // snprintf cuts any line longer than the buffer rather than overrunning it.
    char text[96];
    std::snprintf(text, sizeof text, "Sectors in display: %d", sectors);
    lines[0] = text;
    std::snprintf(text, sizeof text, "FPS: %0.2f with refresh rate %dhz", static_cast<double>(fps),
                  refreshHz);
    lines[1] = text;
    lines[2] = pageFlipping ? "Using page flipping" : "Using double buffering";
}
