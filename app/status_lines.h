// The frame rate and the three status lines the platform shows over a frame.
#pragma once

#include <ctime>
#include <string>

// The frame rate, measured once per clock second.
struct FrameRate {
    int frameCount;   // frames since the last measurement, this one included
    time_t lastTime;  // the second of the last measurement
    float fps;        // 0 until the first measurement
};
void StartFrameRate(FrameRate* rate);
// Counts a composed frame, the clock reading now (whole seconds); when the
// second has changed, fps becomes the frames over the seconds since the last
// measurement.
void CountFrame(FrameRate* rate, time_t now);

// The three status lines: the sectors drawn, the frame rate with the
// display's refresh rate, and how frames are presented.
void StatusLines(int sectors, float fps, int refreshHz, bool pageFlipping, std::string lines[3]);
// The second status line while the view is frozen, in place of a frame rate.
constexpr const char* kFrozenStatusLine = "FPS: none, the view is frozen (F walks on)";
