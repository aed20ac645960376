// The frame function: the map and the frozen frame as the keys turn them on
// and off, around the view the controls and the walk compose.
#include "app/run_frame.h"
#include "app/column_inspection.h"
#include "app/keys.h"
#include "app/layout.h"

#include "inspect/draw.h"

#include <algorithm>
#include <cstring>

namespace {

MapMode NextMapMode(MapMode mode) {
    switch (mode) {
    case MapMode::Hidden:
        return MapMode::Corner;
    case MapMode::Corner:
        return MapMode::Large;
    case MapMode::Large:
        break;
    }
    return MapMode::Hidden;
}

void TakeMapKeys(ViewState* view, const KeysPressed& pressed) {
    if (pressed.tab) view->map = NextMapMode(view->map);
    if (pressed.plus) view->mapZoom = std::min(view->mapZoom + 1, kMapZoomIn);
    if (pressed.minus) view->mapZoom = std::max(view->mapZoom - 1, kMapZoomOut);
}

// Visits shown: all of the walk, or a frozen frame's steps so far.
int ShownVisits(const ViewState& in, const WalkRecord& walk) {
    if (!in.frozen) return VisitCount(walk);
    const FrozenFrame& frozen = in.frozenFrame;
    return frozen.steps >= frozen.visits ? frozen.visits : frozen.steps;
}

void DrawMapAsAsked(const ViewState& in, const ViewedWorld& viewed, const WalkRecord& walk,
                    const Frame& frame, const MapBox& box) {
    if (box.w <= 0 || box.h <= 0) return;
    const int shown = in.frozen ? in.frozenFrame.steps : VisitCount(walk);
    DrawReadableMap(frame, box, viewed.sectors, viewed.numSectors, walk, shown, in.frozen,
                    in.mapZoom, viewed.world);
}

// The view in its first rows, every second row of it, each column where it
// was; the rows below it the map's panel.
void SqueezeView(const Frame& frame, int rows) {
    for (int y = 0; y < rows; y++)
        std::memmove(frame.line[y], frame.line[y * frame.h / rows], static_cast<size_t>(frame.w));
    for (int y = rows; y < frame.h; y++)
        std::memset(frame.line[y], kMapPanel, static_cast<size_t>(frame.w));
}

}  // namespace

bool RunFrame(Run* run, const FrameInput& input, const Frame& frameBuffer) {
    ViewState* view = &run->view;
    const KeysPressed& pressed = input.pressed;
    TakeMapKeys(view, pressed);
    if (pressed.c) view->tint = !view->tint;
    if (pressed.h) view->keysShown = !view->keysShown;
    TakeColumnKeys(view, input);
    // M plays the frame in slow motion, freezing it first when it runs.
    const bool freezeNow = (pressed.f || pressed.m) && !view->frozen;
    if (pressed.f) view->frozen = false;
    const bool composed = !view->frozen;
    if (composed) ComposeFrame(run, ControlKeys(input.held), frameBuffer);
    // Frozen on the frame just composed, before anything is drawn over it.
    const WalkRecord& walk = run->render.walk;
    if (freezeNow) view->frozen = FreezeFrame(&view->frozenFrame, frameBuffer, walk);

    FrozenFrame& frozen = view->frozenFrame;
    if (view->frozen) {
        TakeStepKeys(view, input, freezeNow);
        FillCeilingAndFloor(frameBuffer);
        DrawSteps(frozen, frameBuffer);
    }
    std::vector<int> claimedBy;
    if (view->tint) {
        claimedBy = ClaimedColumns(walk);
        TintColumns(frameBuffer, walk, ShownVisits(*view, walk), view->tintTable);
    }
    const bool mapShown = view->map != MapMode::Hidden;
    const ViewLayout layout = mapShown ? LayOutViews(*run, frameBuffer) : ViewLayout{};
    if (mapShown && layout.viewRows < frameBuffer.h) SqueezeView(frameBuffer, layout.viewRows);
    if (view->tint)
        NumberTintedVisits(frameBuffer, claimedBy, ShownVisits(*view, walk),
                           (mapShown ? layout.viewRows : frameBuffer.h) / 2);
    if (mapShown) DrawMapAsAsked(*view, run->viewed, walk, frameBuffer, layout.map);
    if (mapShown && view->inspected >= 0)
        DrawInspectedRay(*view, run->viewed, walk, frameBuffer, layout.map);
    return composed;
}
