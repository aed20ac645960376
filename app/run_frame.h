// The frame function and what it puts together: the view composed from the
// viewer, the views the keys ask for around it, and what explains them over
// the finished frame.
#pragma once

#include "app/run.h"

// The ceiling and floor colours of every frame.
constexpr int kCeilingColour = 36;
constexpr int kFloorColour = 2;
// The upper half ceiling, the lower half floor.
void FillCeilingAndFloor(const Frame& frame);

// One view into the frame from the run's viewer: ceiling and floor,
// controls, the sector walk and the column drawing.
void ComposeFrame(Run* run, const KeysHeld& held, const Frame& frame);

// The frame function: one frame into the frame as its input asks. The keys
// pressed cycle the map (hidden, corner, large), zoom it, turn the column
// tint on or off, and freeze, step, step back or walk on; then the view is
// composed from the keys held (ControlKeys) or, while frozen, the frozen
// frame as far as its steps have built it; the tint over it when on, and the
// map when shown. With nothing pressed or shown it is exactly ComposeFrame.
// True when the view was composed from the keys held (not frozen).
bool RunFrame(Run* run, const FrameInput& input, const Frame& frame);

// Over the finished view, what explains it: while frozen the columns the
// latest step added outlined and the stepping line at the bottom; with the
// map shown the viewer's pose in the world file's terms; a notice while it
// lasts (this counts its frames down) and a reload's fault, each wrapped
// across as many rows as it needs; every key, or the start's hint naming H.
void DrawExplanations(Run* run, const Frame& frame);
