// The column inspector and a frozen frame's finer steps, as the keys ask:
// one column followed from its ray to its pixels, and the frame built again
// claim by claim, by hand or in slow motion.
#include "app/column_inspection.h"
#include "inspect/draw.h"

#include <algorithm>

namespace {

constexpr int kFastestSlowMotion = 64;  // claims a frame: a whole visit in a few frames
constexpr size_t kTreeLetters = 120;

bool ShiftHeld(const FrameInput& input) { return input.held.lshift || input.held.rshift; }

// The slow motion's claims for this frame; it stops at the frame's end.
void PlaySlowMotion(ViewState* in) {
    FrozenFrame& frozen = in->frozenFrame;
    for (int n = 0; n < in->slowMotion; n++)
        if (!StepClaim(&frozen)) {
            in->slowMotion = 0;
            return;
        }
}

void TakeSlowMotionKey(ViewState* in, const FrameInput& input, bool frozenNow) {
    FrozenFrame& frozen = in->frozenFrame;
    if (ShiftHeld(input)) {
        in->slowMotion = std::min(std::max(in->slowMotion * 2, 2), kFastestSlowMotion);
        return;
    }
    if (in->slowMotion > 0 && !frozenNow) {
        in->slowMotion = 0;
        return;
    }
    // Played through already: from nothing again.
    if (frozen.steps >= frozen.visits) {
        frozen.steps = 0;
        frozen.claims = 0;
    }
    in->slowMotion = 1;
}

}  // namespace

void TakeColumnKeys(ViewState* in, const FrameInput& input) {
    const KeysPressed& pressed = input.pressed;
    if (pressed.i) in->inspected = in->inspected < 0 ? kScreenWidth / 2 : -1;
    // With the inspector on, a click on the view chooses its column.
    if (input.clickedColumn >= 0 && in->inspected >= 0)
        in->inspected = std::min(input.clickedColumn, kScreenWidth - 1);
    if (!pressed.openBracket && !pressed.closeBracket) return;
    if (in->inspected < 0) {
        in->inspected = kScreenWidth / 2;
        return;
    }
    const int by = ShiftHeld(input) ? 10 : 1;
    const int move = (pressed.closeBracket ? by : 0) - (pressed.openBracket ? by : 0);
    in->inspected = std::clamp(in->inspected + move, 0, kScreenWidth - 1);
}

void TakeStepKeys(ViewState* in, const FrameInput& input, bool frozenNow) {
    FrozenFrame& frozen = in->frozenFrame;
    const KeysPressed& pressed = input.pressed;
    // A step by hand pauses the slow motion.
    if (pressed.space || pressed.backspace || pressed.period || pressed.comma) in->slowMotion = 0;
    if (pressed.space) {
        frozen.steps = std::min(frozen.steps + 1, frozen.visits);
        frozen.claims = 0;
    }
    if (pressed.backspace) {
        if (frozen.claims > 0)
            frozen.claims = 0;
        else
            frozen.steps = std::max(frozen.steps - 1, 0);
    }
    const bool byClaims = pressed.period || pressed.comma || in->slowMotion > 0 || pressed.m;
    if (pressed.period) StepClaim(&frozen);
    if (pressed.comma) StepClaimBack(&frozen);
    if (pressed.m) TakeSlowMotionKey(in, input, frozenNow);
    PlaySlowMotion(in);
    const int latest = LatestClaim(frozen);
    if (byClaims && in->inspected >= 0 && latest >= 0) in->inspected = latest;
}

std::vector<std::string> InspectorRows(const ViewState& in, const ViewedWorld& viewed,
                                       const WalkRecord& walk, int width) {
    std::vector<std::string> rows;
    if (in.inspected < 0 || viewed.world == nullptr || VisitCount(walk) == 0) return rows;
    // While held, the line of the renderer that made the step shown, and
    // the walk's tree of visits (in two rows at most: a long walk's is cut).
    std::string tree = VisitTreeWords(walk);
    if (tree.size() > kTreeLetters) tree = tree.substr(0, kTreeLetters) + " ...";
    if (in.frozen)
        for (const std::string& r :
             WrapText("step: " + CodeStepWords(StepCode(in.frozenFrame, walk), walk) +
                          "; tree of visits: " + tree,
                      width))
            rows.push_back(r);
    const ColumnReport report = InspectColumn(walk, in.inspected);
    for (const InspectorRow& row : ColumnReportRows(*viewed.world, walk, report)) {
        // The function's name, the last word of where it is worked out.
        const std::string function = row.where.substr(row.where.find_last_of(' ') + 1);
        for (const std::string& r : WrapText(row.what + "  [" + function + "]", width))
            rows.push_back(r);
    }
    return rows;
}

void DrawInspectedRay(const ViewState& in, const ViewedWorld& viewed, const WalkRecord& walk,
                      const Frame& frame, const MapBox& box) {
    if (box.w <= 0 || box.h <= 0) return;
    const MapScale scale = ZoomedScale(FitMap(viewed.sectors, viewed.numSectors, box), box,
                                       in.mapZoom, walk.viewX, walk.viewY);
    DrawColumnRay(frame, box, scale, walk, in.inspected, kMapText);
}

void MarkInspectedColumn(const ViewState& in, const Frame& frame, const ViewLayout& layout) {
    const Canvas whole = WholeCanvas(frame);
    const MapBox map = in.map != MapMode::Hidden ? layout.map : MapBox{0, 0, 0, 0};
    const int x = in.inspected;
    if (map.w <= 0 || x + 2 < map.x || x - 2 >= map.x + map.w) {
        DrawColumnMark(whole, x, layout.viewRows, kMapViewer);
        return;
    }
    // Above the map and below it, never over it.
    DrawColumnMark(ClipCanvas(whole, 0, 0, frame.w, map.y), x, layout.viewRows, kMapViewer);
    const int below = map.y + map.h;
    DrawColumnMark(ClipCanvas(whole, 0, below, frame.w, frame.h - below), x, layout.viewRows,
                   kMapViewer);
}
