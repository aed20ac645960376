// The frame function: the map and the frozen frame as the keys turn them on
// and off, around the view the controls and the walk compose.
#include "app/keys.h"
#include "app/run.h"

#include "inspect/draw.h"

#include <algorithm>
#include <cstring>

void StartInspection(Inspection* inspection, const Sector* sectors, int numSectors) {
    inspection->sectors = sectors;
    inspection->numSectors = numSectors;
    inspection->map = MapMode::Hidden;
    inspection->mapZoom = 0;
    inspection->tint = false;
    inspection->frozen = false;
    inspection->frozenFrame = FrozenFrame{};
    inspection->world = nullptr;
    inspection->tintTable = TintTable{};
    inspection->keysShown = false;
    inspection->hintFrames = 0;
    inspection->notice.clear();
    inspection->noticeFrames = 0;
    inspection->fault.clear();
    inspection->inspected = -1;
    inspection->slowMotion = 0;
}

void EndInspection(Inspection* inspection) { ReleaseFrozenFrame(&inspection->frozenFrame); }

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

void TakeMapKeys(Inspection* in, const KeysPressed& pressed) {
    if (pressed.tab) in->map = NextMapMode(in->map);
    if (pressed.plus) in->mapZoom = std::min(in->mapZoom + 1, kMapZoomIn);
    if (pressed.minus) in->mapZoom = std::max(in->mapZoom - 1, kMapZoomOut);
}

// Visits shown: all of the walk, or a frozen frame's steps so far.
int ShownVisits(const Inspection& in, const WalkRecord& walk) {
    if (!in.frozen) return VisitCount(walk);
    const FrozenFrame& frozen = in.frozenFrame;
    return frozen.steps >= frozen.visits ? frozen.visits : frozen.steps;
}

void DrawMapAsAsked(const Inspection& in, const WalkRecord& walk, const Frame& frame,
                    const MapBox& box) {
    if (box.w <= 0 || box.h <= 0) return;
    const int shown = in.frozen ? in.frozenFrame.steps : VisitCount(walk);
    DrawReadableMap(frame, box, in.sectors, in.numSectors, walk, shown, in.frozen, in.mapZoom,
                    in.world);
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
    Inspection* in = &run->inspection;
    const KeysPressed& pressed = input.pressed;
    TakeMapKeys(in, pressed);
    if (pressed.c) in->tint = !in->tint;
    if (pressed.h) in->keysShown = !in->keysShown;
    TakeColumnKeys(in, input);
    // M plays the frame in slow motion, freezing it first when it runs.
    const bool freezeNow = (pressed.f || pressed.m) && !in->frozen;
    if (pressed.f) in->frozen = false;
    const bool composed = !in->frozen;
    if (composed) ComposeFrame(run, ControlKeys(input.held), frameBuffer);
    // Frozen on the frame just composed, before anything is drawn over it.
    const WalkRecord& walk = run->render.walk;
    if (freezeNow) in->frozen = FreezeFrame(&in->frozenFrame, frameBuffer, walk);

    FrozenFrame& frozen = in->frozenFrame;
    if (in->frozen) {
        TakeStepKeys(in, input, freezeNow);
        FillCeilingAndFloor(frameBuffer);
        DrawSteps(frozen, frameBuffer);
    }
    std::vector<int> claimedBy;
    if (in->tint) {
        claimedBy = ClaimedColumns(walk);
        TintColumns(frameBuffer, walk, ShownVisits(*in, walk), in->tintTable);
    }
    const bool mapShown = in->map != MapMode::Hidden;
    const ViewLayout layout = mapShown ? LayOutViews(*run, frameBuffer) : ViewLayout{};
    if (mapShown && layout.viewRows < frameBuffer.h) SqueezeView(frameBuffer, layout.viewRows);
    if (in->tint)
        NumberTintedVisits(frameBuffer, claimedBy, ShownVisits(*in, walk),
                           (mapShown ? layout.viewRows : frameBuffer.h) / 2);
    if (mapShown) DrawMapAsAsked(*in, walk, frameBuffer, layout.map);
    if (mapShown && in->inspected >= 0) DrawInspectedRay(*in, walk, frameBuffer, layout.map);
    return composed;
}

namespace {

constexpr int kNoticeFrames = 140;               // two seconds at 70 frames a second
constexpr int kSteppingRows = 2 * kTextRow + 4;  // at the bottom, clear of the status lines

// Rows of text on the map's panel colour, so they read over any picture,
// filling their box (LayOutViews).
void TextRows(const Canvas& canvas, const MapBox& box, const std::vector<std::string>& rows) {
    if (box.w <= 0) return;
    FillRect(canvas, box.x, box.y, box.x + box.w - 1, box.y + box.h - 1, kMapPanel);
    int y = box.y + 2;
    for (const std::string& r : rows) {
        DrawText(canvas, box.x + kTextMargin, y, r.c_str(), kMapText);
        y += kTextRow;
    }
}

// The columns the latest step added (those it drew, as the stepping line
// says), outlined in the latest step's colour, around the map rather than
// over it.
void OutlineLatestStep(const Inspection& in, const Frame& frame, const ViewLayout& layout) {
    const FrozenFrame& frozen = in.frozenFrame;
    if (frozen.steps < 1 || frozen.steps > frozen.visits) return;
    const int latest = frozen.steps - 1;
    const Canvas whole = WholeCanvas(frame);
    const int bottom = std::min(frame.h - kSteppingRows - 2, layout.viewRows - 1);
    std::vector<Canvas> parts = {ClipCanvas(whole, 0, 0, frame.w, bottom + 1)};
    if (in.map != MapMode::Hidden) {
        const MapBox box = layout.map;
        if (box.w > 0 && box.y <= bottom)
            parts = {ClipCanvas(whole, 0, 0, box.x - 1, bottom + 1),
                     ClipCanvas(whole, box.x + box.w + 1, 0, frame.w, bottom + 1),
                     ClipCanvas(whole, 0, box.y + box.h + 1, frame.w, bottom - box.y - box.h)};
    }
    const int width = std::min(frame.w, static_cast<int>(frozen.drawnBy.size()));
    for (int x = 0; x < width;) {
        if (frozen.drawnBy[static_cast<size_t>(x)] != latest) {
            x++;
            continue;
        }
        int end = x;
        while (end + 1 < width && frozen.drawnBy[static_cast<size_t>(end + 1)] == latest)
            end++;
        for (const Canvas& c : parts) {
            DrawRect(c, x, 0, end, bottom, kMapLatest);
            DrawRect(c, x + 1, 1, end - 1, bottom - 1, kMapLatest);
        }
        x = end + 1;
    }
}

}  // namespace

std::vector<std::string> WrapText(const std::string& text, int width) {
    std::vector<std::string> rows;
    std::string row;
    for (size_t at = 0; at < text.size();) {
        const size_t space = text.find(' ', at);
        const size_t end = space == std::string::npos ? text.size() : space;
        std::string word = text.substr(at, end - at);
        at = end + 1;
        const std::string longer = row.empty() ? word : row + " " + word;
        if (TextWidth(longer.c_str()) <= width) {
            row = longer;
            continue;
        }
        if (!row.empty()) rows.push_back(row);
        // A word wider than a row: as much as fits, and the rest on the next.
        while (TextWidth(word.c_str()) > width) {
            size_t fits = 1;
            while (fits < word.size() && TextWidth(word.substr(0, fits + 1).c_str()) <= width)
                fits++;
            rows.push_back(word.substr(0, fits));
            word.erase(0, fits);
        }
        row = word;
    }
    if (!row.empty()) rows.push_back(row);
    return rows;
}

namespace {

constexpr int kHintFrames = 280;      // four seconds at 70 frames a second
constexpr int kHintFadeFrames = 105;  // the last one and a half of them fading

// Every key over the middle of the view, on the map's panel.
void DrawKeys(const Frame& frame) {
    int keys = 0, does = 0;
    for (int k = 0; k < kKeyUseCount; k++) {
        keys = std::max(keys, TextWidth(kKeyUses[k].keys));
        does = std::max(does, TextWidth(kKeyUses[k].does));
    }
    const int keysColumn = keys + 2 * kTextCell;
    const int width = std::min(frame.w, keysColumn + does + 2 * kTextMargin);
    const int height = (kKeyUseCount + 2) * kTextRow + 2 * kTextMargin;
    const int left = (frame.w - width) / 2, top = std::max(32, (frame.h - height) / 2);
    const Canvas canvas = WholeCanvas(frame);
    FillRect(canvas, left, top, left + width - 1, top + height - 1, kMapPanel);
    DrawRect(canvas, left, top, left + width - 1, top + height - 1, kMapText);
    int y = top + kTextMargin;
    DrawText(canvas, left + kTextMargin, y, "Keys (H hides them)", kMapVisits);
    y += 2 * kTextRow;
    for (int k = 0; k < kKeyUseCount; k++, y += kTextRow) {
        DrawText(canvas, left + kTextMargin, y, kKeyUses[k].keys, kMapVisits);
        DrawText(canvas, left + kTextMargin + keysColumn, y, kKeyUses[k].does, kMapText);
    }
}

// The start's hint, in the band of the status lines, right of the longest
// of them: the status lines are the presented picture's, not the view's, and
// so is this. It fades: first its panel goes, then its letters darken.
void DrawKeysHint(Inspection* in, const Frame& frame) {
    const int frames = in->hintFrames--;
    const int x = 27 * kTextCell, y = 0;
    const Canvas canvas = WholeCanvas(frame);
    if (frames > kHintFadeFrames)
        FillRect(canvas, x - 4, y, x + TextWidth(kKeysHint) + 3, y + kTextCell + 1, kMapPanel);
    const int colour = frames > kHintFadeFrames / 2 ? kMapText : kMapWall;
    if (frames > kHintFadeFrames / 4) DrawText(canvas, x, y + 1, kKeysHint, colour);
}

// While the tint is on: each visit's colour and what it walked, its
// swatches left of its panel.
void DrawTintLegend(const Frame& frame, const ViewLayout& layout) {
    constexpr int kSwatches = 16;
    MapBox panel = layout.legend;
    panel.x += kSwatches;
    panel.w -= kSwatches;
    const Canvas canvas = WholeCanvas(frame);
    TextRows(canvas, panel, layout.legendRows);
    const int x = panel.x + kTextMargin, y = panel.y + 2;
    // A row past kLegendVisits says how many more there are: no swatch for it.
    for (int v = 0; v < layout.legendSwatches; v++)
        FillRect(canvas, x - 4 - 12, y + v * kTextRow, x - 6, y + v * kTextRow + kTextCell - 1,
                 TintColour(v, kTintShades - 2));
    if (layout.legendUnclaimed) {
        const int row = static_cast<int>(layout.legendRows.size()) - 1;
        FillRect(canvas, x - 4 - 12, y + row * kTextRow, x - 6, y + row * kTextRow + kTextCell - 1,
                 kTintUnclaimed);
    }
}

}  // namespace

void StartKeysHint(Inspection* in) { in->hintFrames = kHintFrames; }

void ShowNotice(Inspection* in, const std::string& text) {
    in->notice = text;
    in->noticeFrames = kNoticeFrames;
}

void DrawExplanations(Run* run, const Frame& frame) {
    Inspection* in = &run->inspection;
    const Canvas canvas = WholeCanvas(frame);
    const ViewLayout layout = LayOutViews(*run, frame);
    if (in->frozen) OutlineLatestStep(*in, frame, layout);
    if (in->inspected >= 0) MarkInspectedColumn(*in, frame, layout);
    TextRows(canvas, layout.inspector, layout.inspectorRows);
    TextRows(canvas, layout.stepping, layout.steppingRows);
    if (in->map != MapMode::Hidden && layout.map.w > 0)
        TextRows(canvas, layout.position, layout.positionRows);
    TextRows(canvas, layout.fault, layout.faultRows);
    TextRows(canvas, layout.notice, layout.noticeRows);
    if (in->noticeFrames > 0) in->noticeFrames--;
    if (layout.legend.w > 0) DrawTintLegend(frame, layout);
    if (in->keysShown) {
        DrawKeys(frame);
        in->hintFrames = 0;  // found: no need to say where
    } else if (in->hintFrames > 0) {
        DrawKeysHint(in, frame);
    }
}
