// Where each view stands over the frame: the map and its position line, the
// stepping line, a fault and a notice, the tint's legend, and the status
// lines the platform draws last, each in a box no other overlaps.
#include "app/layout.h"
#include "app/column_inspection.h"

#include <algorithm>

namespace {

constexpr int kGap = 8;                          // between a box and its neighbour
constexpr int kSteppingRows = 2 * kTextRow + 4;  // its usual two rows, at the bottom
constexpr int kSwatchWidth = 16;                 // the legend's swatches, left of its panel
// The status lines are three rows of 8-pixel letters at the top left. While
// frozen the second is kFrozenStatusLine, the widest they show; running, the
// frame rate's line stays within 34 letters ("FPS: 999.99 with refresh rate
// 99hz"), the strip the large map leaves them.
constexpr int kRunningStatusLetters = 34;

bool Overlap(const MapBox& a, const MapBox& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
           a.y < b.y + b.h && b.y < a.y + a.h;
}

bool SideBySide(const MapBox& a, const MapBox& b) {
    return a.w > 0 && b.w > 0 && a.x < b.x + b.w && b.x < a.x + a.w;
}

MapBox Around(const MapBox& a, const MapBox& b) {
    if (a.w <= 0) return b;
    if (b.w <= 0) return a;
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return MapBox{x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

int Widest(const std::vector<std::string>& rows) {
    int width = 0;
    for (const std::string& r : rows)
        width = std::max(width, TextWidth(r.c_str()));
    return width;
}

// The panel of rows whose first letter is at (x, y).
MapBox TextBox(int x, int y, const std::vector<std::string>& rows) {
    return MapBox{x - kTextMargin, y - 2, Widest(rows) + 2 * kTextMargin,
                  static_cast<int>(rows.size()) * kTextRow + 3};
}

// The position words broken between their parts, as many rows as the map's
// width needs.
std::vector<std::string> PositionRows(const std::string& words, int width) {
    std::vector<std::string> rows = {""};
    for (size_t at = 0; at < words.size();) {
        const size_t end = std::min(words.find("  ", at), words.size());
        const std::string part = words.substr(at, end - at);
        const std::string joined = rows.back().empty() ? part : rows.back() + "  " + part;
        if (rows.back().empty() || TextWidth(joined.c_str()) + 2 * kTextMargin <= width)
            rows.back() = joined;
        else
            rows.push_back(part);
        at = end + 2;
    }
    return rows;
}

// The position line at the map's top right: under the corner map, inside the
// top of a large one, which reaches the stepping line.
void PlacePosition(ViewLayout* l, bool under) {
    const int width = Widest(l->positionRows);
    const int x = l->map.x + l->map.w - kTextMargin - width;
    const int y = under ? l->map.y + l->map.h + 4 : l->map.y + 4;
    l->position = TextBox(x, y, l->positionRows);
}

std::string PositionOf(const Run& run) {
    return PositionWords(run.playerX, run.playerY, run.playerAngle, run.playerSector);
}

// The visits shown, and after them how many columns they drew that no wall
// claimed, when there are any.
void LegendRows(ViewLayout* l, const ViewState& in, const ViewedWorld& viewed,
                const WalkRecord& walk) {
    const int count = VisitCount(walk);
    const int visits = in.frozen ? std::min(in.frozenFrame.steps, count) : count;
    std::vector<std::string>& rows = l->legendRows;
    for (int v = 0; v < std::min(visits, kLegendVisits); v++)
        rows.push_back("visit " + std::to_string(v + 1) + ": sector " +
                       std::to_string(SectorIndex(viewed.sectors, viewed.numSectors,
                                                  walk.visits[static_cast<size_t>(v)].sector)));
    l->legendSwatches = static_cast<int>(rows.size());
    if (visits > kLegendVisits)
        rows.push_back("and " + std::to_string(visits - kLegendVisits) + " more");
    const int unclaimed = UnclaimedColumns(walk, visits);
    l->legendUnclaimed = unclaimed > 0;
    if (unclaimed > 0) rows.push_back("unclaimed columns: " + std::to_string(unclaimed));
}

// The legend with its right edge at right and its bottom at bottom.
MapBox LegendAt(const std::vector<std::string>& rows, int right, int bottom) {
    const int width = Widest(rows);
    const int x = right - kTextMargin - width;
    const int y = bottom - static_cast<int>(rows.size()) * kTextRow - 4;
    MapBox box = TextBox(x, y, rows);
    box.x -= kSwatchWidth;
    box.w += kSwatchWidth;
    return box;
}

// Between a visit's steps, how far the claims of the next have come, and
// the slow motion's pace while it plays; empty when stepping by visits.
// The stepping line, a fault above it and a notice above that, from the
// bottom up. Returns the lowest row the legend may reach: just clear of the
// highest of them, or the frame's foot when none shows.
int PlaceBottomRows(ViewLayout* l, const Run& run, const Frame& frame) {
    const ViewState& in = run.view;
    const Messages& messages = run.messages;
    const ViewedWorld& viewed = run.viewed;
    const WalkRecord& walk = run.render.walk;
    int top = frame.h - kTextRow - 1;
    if (in.frozen && viewed.world) {
        const SteppingLine line =
            DescribeSteps(*viewed.world, walk, in.frozenFrame.steps, in.frozenFrame.drawnBy);
        // A visit that drew many runs of columns says them on more rows.
        l->steppingRows = WrapText(line.what, frame.w - 2 * kTextMargin);
        const std::string claims = ClaimsLine(in, walk);
        if (!claims.empty()) l->steppingRows.push_back(claims);
        l->steppingRows.push_back(line.keys);
        top =
            frame.h - kSteppingRows + 3 - (static_cast<int>(l->steppingRows.size()) - 2) * kTextRow;
        l->stepping = TextBox(kTextMargin, top, l->steppingRows);
    }
    const int width = frame.w - 2 * kTextMargin;
    if (!messages.fault.empty()) {
        l->faultRows = WrapText(messages.fault, width);
        top -= static_cast<int>(l->faultRows.size()) * kTextRow + 4;
        l->fault = TextBox(kTextMargin, top, l->faultRows);
    }
    if (messages.noticeFrames > 0 && !messages.notice.empty()) {
        l->noticeRows = WrapText(messages.notice, width);
        top -= static_cast<int>(l->noticeRows.size()) * kTextRow + 4;
        l->notice = TextBox(kTextMargin, top, l->noticeRows);
    }
    l->inspectorRows = InspectorRows(in, viewed, walk, width);
    if (!l->inspectorRows.empty()) {
        top -= static_cast<int>(l->inspectorRows.size()) * kTextRow + 4;
        l->inspector = TextBox(kTextMargin, top, l->inspectorRows);
    }
    const bool any = l->stepping.w > 0 || l->fault.w > 0 || l->notice.w > 0 || l->inspector.w > 0;
    return any ? top - 3 : frame.h;
}

// The map's usual box, or beside the latest step's columns, or below the
// squeezed view; then clear of the status lines and of the rows at the
// bottom it would reach.
void PlaceMap(ViewLayout* l, const Run& run, const Frame& frame) {
    const ViewState& in = run.view;
    const bool corner = in.map == MapMode::Corner;
    MapBox box = corner ? MapCorner(frame) : LargeMap(frame.w, frame.h);
    const FrozenFrame& frozen = in.frozenFrame;
    // The latest step's visit, or the one whose claims are coming in.
    const int latest = frozen.claims > 0 ? frozen.steps : frozen.steps - 1;
    if (in.frozen && latest >= 0 && latest < frozen.visits) {
        const MapBox beside = BesideColumns(box, frozen.drawnBy, latest);
        if (beside.w > 0) {
            box = beside;
        } else {
            // The inspector's numbers take rows of the map's half: a third
            // of the rows then, so the map keeps its height.
            l->viewRows = in.inspected >= 0 ? frame.h / 3 : frame.h / 2;
            box = MapBox{kGap, l->viewRows + kGap, frame.w - 2 * kGap,
                         frame.h - l->viewRows - 2 * kGap};
        }
    }
    if (Overlap(box, l->status)) {
        const int top = l->status.y + l->status.h + kGap;
        box.h -= top - box.y;
        box.y = top;
    }
    const bool under = corner && l->viewRows == frame.h;
    l->positionRows = PositionRows(PositionOf(run), box.w);
    const int positionRows = static_cast<int>(l->positionRows.size());
    const int below = under ? 4 + positionRows * kTextRow + 3 : 0;
    for (const MapBox& rows : {l->stepping, l->fault, l->notice, l->inspector})
        if (SideBySide(rows, box)) box.h = std::min(box.h, rows.y - kGap - below - box.y);
    l->map = box;
    PlacePosition(l, under);
}

// The legend at the bottom right, above the rows at the bottom; else left of
// the map; else the map gives way, narrower or shorter.
void PlaceLegend(ViewLayout* l, const Run& run, const Frame& frame, int bottom) {
    LegendRows(l, run.view, run.viewed, run.render.walk);
    if (l->legendRows.empty()) return;
    const MapBox right = LegendAt(l->legendRows, frame.w, bottom);
    const MapBox map = Around(l->map, l->position);
    if (!Overlap(right, map)) {
        l->legend = right;
        return;
    }
    const MapBox left = LegendAt(l->legendRows, map.x - kGap, bottom);
    if (left.x >= 0 && !Overlap(left, map) && !Overlap(left, l->status)) {
        l->legend = left;
        return;
    }
    l->legend = right;
    const bool under = l->position.y >= l->map.y + l->map.h;
    if (right.x - kGap - l->map.x >= kMapLeastWidth) {
        l->map.w = right.x - kGap - l->map.x;
        l->positionRows = PositionRows(PositionOf(run), l->map.w);
    } else {
        const int below = under ? 4 + static_cast<int>(l->positionRows.size()) * kTextRow + 3 : 0;
        l->map.h = right.y - kGap - below - l->map.y;
    }
    PlacePosition(l, under);
}

}  // namespace

std::string ClaimsLine(const ViewState& in, const WalkRecord& walk) {
    const FrozenFrame& frozen = in.frozenFrame;
    std::string line;
    if (frozen.claims > 0 && frozen.steps < frozen.visits) {
        const int claims = frozen.visitClaims[static_cast<size_t>(frozen.steps) + 1] -
                           frozen.visitClaims[static_cast<size_t>(frozen.steps)];
        line = "visit " + std::to_string(frozen.steps + 1) + " in progress: claim " +
               std::to_string(frozen.claims) + " of " + std::to_string(claims) + ", column " +
               std::to_string(LatestClaim(frozen)) + " (AddWall, render/wall_projection.cpp; " +
               VisitPath(walk, frozen.steps) + ")";
    }
    if (in.slowMotion > 0)
        line += std::string(line.empty() ? "" : "; ") + "slow motion, " +
                std::to_string(in.slowMotion) + " a frame (M pauses, Shift+M faster)";
    return line;
}

ViewLayout LayOutViews(const Run& run, const Frame& frame) {
    const ViewState& in = run.view;
    ViewLayout l{};
    l.viewRows = frame.h;
    const int statusWidth =
        in.frozen ? TextWidth(kFrozenStatusLine) : kRunningStatusLetters * kTextCell;
    l.status = MapBox{0, 0, statusWidth, 3 * kTextCell};
    const int legendBottom = PlaceBottomRows(&l, run, frame);
    if (in.map != MapMode::Hidden) PlaceMap(&l, run, frame);
    if (in.tint && !in.keysShown) PlaceLegend(&l, run, frame, legendBottom);
    return l;
}

MapBox MapPlace(const Run& run, const Frame& frame) { return LayOutViews(run, frame).map; }
