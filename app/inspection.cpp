// The frame function: the map and the frozen frame as the keys turn them on
// and off, around the view the controls and the walk compose.
#include "app/app.h"

#include <algorithm>

void StartInspection(Inspection* inspection, const Sector* sectors, int numSectors) {
    inspection->sectors = sectors;
    inspection->numSectors = numSectors;
    inspection->mapShown = false;
    inspection->frozen = false;
    inspection->frozenFrame = FrozenFrame{Frame{0, 0, nullptr}, {}, 0, 0};
}

void EndInspection(Inspection* inspection) { ReleaseFrozenFrame(&inspection->frozenFrame); }

void RunFrame(Session* session, const FrameInput& input, const Frame& frameBuffer) {
    Inspection* in = &session->inspection;
    const KeysPressed& pressed = input.pressed;
    if (pressed.tab) in->mapShown = !in->mapShown;
    const bool freezeNow = pressed.f && !in->frozen;
    if (pressed.f) in->frozen = false;
    if (!in->frozen) ComposeFrame(input.held, frameBuffer);
    // Frozen on the frame just composed, before anything is drawn over it.
    if (freezeNow) in->frozen = FreezeFrame(&in->frozenFrame, frameBuffer);

    FrozenFrame& frozen = in->frozenFrame;
    if (in->frozen) {
        if (pressed.space) frozen.steps = std::min(frozen.steps + 1, frozen.visits);
        FillCeilingAndFloor(frameBuffer);
        DrawSteps(frozen, frameBuffer);
    }
    if (in->mapShown)
        DrawMap(frameBuffer, MapCorner(frameBuffer), in->sectors, in->numSectors, LastWalk,
                in->frozen ? frozen.steps : LastWalk.count, in->frozen);
}
