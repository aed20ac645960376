// Where each view stands over the frame the run shows now.
#pragma once

#include "app/run.h"
#include "inspect/inspect.h"

#include <string>
#include <vector>

// Boxes of pixels that never overlap one another (w = 0: not shown), with
// the rows of text each holds. The status lines keep the top left. The map
// is top right, or large beside a strip of the view; while a frozen frame's
// step is outlined, beside the columns that step drew (BesideColumns), and
// when they leave no room for it, below the view, which is then squeezed
// into the rows above the map, every column where it was: a step can draw
// every column, and then only a view that makes room shows both the step and
// the map whole.
struct ViewLayout {
    MapBox status;     // the status lines, which the platform draws last
    MapBox map;        // the map
    MapBox position;   // the viewer's position line: under the corner map, else inside its top
    MapBox stepping;   // the stepping line, at the bottom while frozen
    MapBox fault;      // a reload's fault, above the stepping line
    MapBox notice;     // a notice, above that
    MapBox inspector;  // the column inspector's numbers, above that
    MapBox legend;     // the tint's legend, its swatches included
    int viewRows;      // the rows the view is drawn in: the frame's, or half of them squeezed
                       // (a third while the inspector's numbers share the map's half)
    std::vector<std::string> positionRows, steppingRows, faultRows, noticeRows, legendRows;
    std::vector<std::string> inspectorRows;
    int legendSwatches;    // the legend's first rows, each a visit's, with its swatch
    bool legendUnclaimed;  // its last row counts the columns no wall claimed, with theirs
};
ViewLayout LayOutViews(const Run& run, const Frame& frame);
// Between a visit's steps, how far the claims of the next have come, and
// the slow motion's pace while it plays; empty when stepping by visits.
std::string ClaimsLine(const ViewState& view, const WalkRecord& walk);
// The legend names this many visits one by one, then says how many more.
constexpr int kLegendVisits = 8;
// Where the map is drawn over the frame: LayOutViews' map box.
MapBox MapPlace(const Run& run, const Frame& frame);
