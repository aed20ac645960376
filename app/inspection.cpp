// The frame function: the map and the frozen frame as the keys turn them on
// and off, around the view the controls and the walk compose.
#include "app/keys.h"
#include "app/run.h"

#include "inspect/draw.h"

#include <algorithm>

void StartInspection(Inspection* inspection, const Sector* sectors, int numSectors) {
    inspection->sectors = sectors;
    inspection->numSectors = numSectors;
    inspection->map = MapMode::Hidden;
    inspection->mapZoom = 0;
    inspection->tint = false;
    inspection->frozen = false;
    inspection->frozenFrame = FrozenFrame{Frame{0, 0, nullptr}, {}, {}, 0, 0};
    inspection->world = nullptr;
    inspection->tintTable = TintTable{};
    inspection->keysShown = false;
    inspection->hintFrames = 0;
    inspection->notice.clear();
    inspection->noticeFrames = 0;
    inspection->fault.clear();
}

void EndInspection(Inspection* inspection) { ReleaseFrozenFrame(&inspection->frozenFrame); }

MapBox MapPlace(const Inspection& in, const Frame& frame) {
    const MapBox usual = in.map == MapMode::Large ? LargeMap(frame.w, frame.h) : MapCorner(frame);
    const FrozenFrame& frozen = in.frozenFrame;
    if (!in.frozen || frozen.steps < 1 || frozen.steps > frozen.visits) return usual;
    return BesideColumns(usual, frozen.drawnBy, frozen.steps - 1);
}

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
int ShownVisits(const Inspection& in) {
    if (!in.frozen) return LastWalk.count;
    const FrozenFrame& frozen = in.frozenFrame;
    return frozen.steps >= frozen.visits ? frozen.visits : frozen.steps;
}

void DrawMapAsAsked(const Inspection& in, const Frame& frame) {
    const MapBox box = MapPlace(in, frame);
    if (box.w <= 0) return;
    const int shown = in.frozen ? in.frozenFrame.steps : LastWalk.count;
    DrawReadableMap(frame, box, in.sectors, in.numSectors, LastWalk, shown, in.frozen, in.mapZoom,
                    in.world);
}

}  // namespace

bool RunFrame(Run* run, const FrameInput& input, const Frame& frameBuffer) {
    Inspection* in = &run->inspection;
    const KeysPressed& pressed = input.pressed;
    TakeMapKeys(in, pressed);
    if (pressed.c) in->tint = !in->tint;
    if (pressed.h) in->keysShown = !in->keysShown;
    const bool freezeNow = pressed.f && !in->frozen;
    if (pressed.f) in->frozen = false;
    const bool composed = !in->frozen;
    if (composed) ComposeFrame(run, ControlKeys(input.held), frameBuffer);
    // Frozen on the frame just composed, before anything is drawn over it.
    if (freezeNow) in->frozen = FreezeFrame(&in->frozenFrame, frameBuffer);

    FrozenFrame& frozen = in->frozenFrame;
    if (in->frozen) {
        if (pressed.space) frozen.steps = std::min(frozen.steps + 1, frozen.visits);
        if (pressed.backspace) frozen.steps = std::max(frozen.steps - 1, 0);
        FillCeilingAndFloor(frameBuffer);
        DrawSteps(frozen, frameBuffer);
    }
    if (in->tint)
        TintColumns(frameBuffer, in->frozen ? frozen.claimedBy : ClaimedColumns(), ShownVisits(*in),
                    in->tintTable);
    if (in->map != MapMode::Hidden) DrawMapAsAsked(*in, frameBuffer);
    return composed;
}

namespace {

constexpr int kNoticeFrames = 140;  // two seconds at 70 frames a second
constexpr int kTextMargin = 6;
constexpr int kTextRow = kTextCell + 3;
constexpr int kSteppingRows = 2 * kTextRow + 4;  // at the bottom, clear of the status lines

// Rows of text on the map's panel colour, so they read over any picture.
void TextRows(const Canvas& canvas, int x, int y, const std::vector<std::string>& rows) {
    int width = 0;
    for (const std::string& r : rows)
        width = std::max(width, TextWidth(r.c_str()));
    FillRect(canvas, x - kTextMargin, y - 2, x + width + kTextMargin - 1,
             y + static_cast<int>(rows.size()) * kTextRow, kMapPanel);
    for (const std::string& r : rows) {
        DrawText(canvas, x, y, r.c_str(), kMapText);
        y += kTextRow;
    }
}

// The columns the latest step added (those it drew, as the stepping line
// says), outlined in the latest step's colour, around the map rather than
// over it.
void OutlineLatestStep(const Inspection& in, const Frame& frame) {
    const FrozenFrame& frozen = in.frozenFrame;
    if (frozen.steps < 1 || frozen.steps > frozen.visits) return;
    const int latest = frozen.steps - 1;
    const Canvas whole = WholeCanvas(frame);
    const int bottom = frame.h - kSteppingRows - 2;
    std::vector<Canvas> parts = {ClipCanvas(whole, 0, 0, frame.w, bottom + 1)};
    if (in.map != MapMode::Hidden) {
        const MapBox box = MapPlace(in, frame);
        if (box.w > 0)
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

void DrawPosition(const Run& run, const Frame& frame) {
    const Inspection& in = run.inspection;
    const MapBox box = MapPlace(in, frame);
    if (box.w <= 0) return;
    const int sector = SectorIndex(in.sectors, in.numSectors, run.playerSector);
    const std::string words = PositionWords(run.playerX, run.playerY, run.playerAngle, sector);
    // A map moved beside a step may be narrower than the line: as many rows
    // as it takes then, broken between its parts, within the map's columns.
    std::vector<std::string> rows = {""};
    for (size_t at = 0; at < words.size();) {
        const size_t end = std::min(words.find("  ", at), words.size());
        const std::string part = words.substr(at, end - at);
        const std::string joined = rows.back().empty() ? part : rows.back() + "  " + part;
        if (rows.back().empty() || TextWidth(joined.c_str()) + 2 * kTextMargin <= box.w)
            rows.back() = joined;
        else
            rows.push_back(part);
        at = end + 2;
    }
    int width = 0;
    for (const std::string& r : rows)
        width = std::max(width, TextWidth(r.c_str()));
    const int x = box.x + box.w - kTextMargin - width;
    // Under the corner map; inside the top of the large one, which reaches the stepping line.
    const int y = in.map == MapMode::Corner ? box.y + box.h + 4 : box.y + 4;
    TextRows(WholeCanvas(frame), x, y, rows);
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

// While the tint is on: each visit's colour and what it walked, at the
// bottom right, above the stepping line.
void DrawTintLegend(const Inspection& in, const Frame& frame, int bottom) {
    constexpr int kMostRows = 8;
    const int visits = in.frozen ? std::min(in.frozenFrame.steps, LastWalk.count) : LastWalk.count;
    std::vector<std::string> rows;
    for (int v = 0; v < std::min(visits, kMostRows); v++)
        rows.push_back(
            "visit " + std::to_string(v + 1) + ": sector " +
            std::to_string(SectorIndex(in.sectors, in.numSectors, LastWalk.visits[v].sector)));
    if (visits > kMostRows) rows.push_back("and " + std::to_string(visits - kMostRows) + " more");
    if (rows.empty()) return;
    int width = 0;
    for (const std::string& r : rows)
        width = std::max(width, TextWidth(r.c_str()));
    const int x = frame.w - kTextMargin - width;
    const int y = bottom - static_cast<int>(rows.size()) * kTextRow - 4;
    const Canvas canvas = WholeCanvas(frame);
    TextRows(canvas, x, y, rows);
    for (int v = 0; v < std::min(visits, kMostRows); v++)
        FillRect(canvas, x - 4 - 12, y + v * kTextRow, x - 6, y + v * kTextRow + kTextCell - 1,
                 TintColour(v, kTintShades - 2));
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
    int textTop = frame.h - kTextRow - 1;
    if (in->frozen) {
        OutlineLatestStep(*in, frame);
        if (in->world) {
            const SteppingLine line =
                DescribeSteps(*in->world, LastWalk, in->frozenFrame.steps, in->frozenFrame.drawnBy);
            // A visit that drew many runs of columns says them on more rows.
            std::vector<std::string> rows = WrapText(line.what, frame.w - 2 * kTextMargin);
            rows.push_back(line.keys);
            textTop = frame.h - kSteppingRows + 3 - (static_cast<int>(rows.size()) - 2) * kTextRow;
            TextRows(canvas, kTextMargin, textTop, rows);
        }
    }
    if (in->map != MapMode::Hidden) DrawPosition(*run, frame);
    // The fault nearest the bottom, a notice above it; each row within the frame.
    const int width = frame.w - 2 * kTextMargin;
    for (const std::string* text : {&in->fault, in->noticeFrames > 0 ? &in->notice : nullptr}) {
        if (text == nullptr || text->empty()) continue;
        const std::vector<std::string> rows = WrapText(*text, width);
        textTop -= static_cast<int>(rows.size()) * kTextRow + 4;
        TextRows(canvas, kTextMargin, textTop, rows);
    }
    if (in->noticeFrames > 0) in->noticeFrames--;
    if (in->tint && !in->keysShown)
        DrawTintLegend(*in, frame, in->frozen ? frame.h - kSteppingRows : frame.h);
    if (in->keysShown) {
        DrawKeys(frame);
        in->hintFrames = 0;  // found: no need to say where
    } else if (in->hintFrames > 0) {
        DrawKeysHint(in, frame);
    }
}
