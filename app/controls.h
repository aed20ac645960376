// The run's viewer: where a world's start puts it, and the control step
// that turns and moves it from the keys.
#pragma once

#include "app/run.h"

// Puts the viewer at the start of the run's world.
void PlaceViewer(Run* run);
// The control step: turns and moves the run's viewer from the keys held in
// this frame.
void ControlStep(Run* run, const KeysHeld& held);
