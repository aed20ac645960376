// The column inspector and a frozen frame's finer steps, as the keys ask.
#pragma once

#include "app/layout.h"
#include "app/view_state.h"
#include "inspect/inspect.h"
#include "platform/platform.h"

#include <string>
#include <vector>

// The column inspector's keys: I shows or hides it, [ and ] move it a
// column, ten with Shift.
void TakeColumnKeys(ViewState* view, const FrameInput& input);
// A frozen frame's steps: Space and Backspace a visit, . and , a column's
// claim, M plays or pauses the slow motion (started now: frozen by this
// very press), Shift+M plays it faster; then the slow motion's claims for
// this frame. The inspector follows the claims stepped.
void TakeStepKeys(ViewState* view, const FrameInput& input, bool frozenNow);
// The inspector's rows: who claimed its column and the numbers, with the
// function that works each out; none when it is off or no world's words
// are shown.
std::vector<std::string> InspectorRows(const ViewState& view, const ViewedWorld& viewed,
                                       const WalkRecord& walk, int width);
// The inspected column's ray over the map drawn in box.
void DrawInspectedRay(const ViewState& view, const ViewedWorld& viewed, const WalkRecord& walk,
                      const Frame& frame, const MapBox& box);
// The inspected column's mark over the view, around the map rather than over it.
void MarkInspectedColumn(const ViewState& view, const Frame& frame, const ViewLayout& layout);
