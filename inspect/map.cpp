// The overhead map: the world's walls and openings, the rooms a walk went
// through, the window through which it saw each, and the viewer with its
// field of view. Drawn in floating point: it is a picture, not the renderer;
// every ray ends where the walk's own arithmetic puts it.
#include "inspect/inspect.h"

#include "inspect/draw.h"
#include "tables/tables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kMargin = 6;
constexpr int kLegendLine = 10;  // pixels per line of the legend
constexpr int kLegendLines = 9;
constexpr int kSwatch = 14;
constexpr int kRoomShade = 2;  // a walked room in its visit's ramp, dark under the numbers

// A point of the map's plane in world units, in floating point: the map is
// a picture, where the world's own points (world/plane.h) are exact.
struct MapPoint {
    double x, y;
};

MapPoint InUnits(fixed x, fixed y) { return {fixtof(x), fixtof(y)}; }

int Round(double v) { return static_cast<int>(std::lround(v)); }

MapPoint Pixel(const MapScale& s, MapPoint p) {
    return {s.left + (s.leftmostX - p.x) * s.pixelsPerUnit,
            s.top + (s.topmostY - p.y) * s.pixelsPerUnit};
}

void Line(const Canvas& canvas, const MapScale& s, MapPoint a, MapPoint b, int colour) {
    const MapPoint pa = Pixel(s, a), pb = Pixel(s, b);
    DrawLine(canvas, Round(pa.x), Round(pa.y), Round(pb.x), Round(pb.y), colour);
}

MapPoint Direction(unsigned heading) {
    return InUnits(SineOf(heading), CosineTable[heading & 8191]);
}

MapPoint Along(MapPoint o, MapPoint d, double t) { return {o.x + d.x * t, o.y + d.y * t}; }

// A convex room's corners in turn round its middle: its walls are stored
// openings first, not in order round the loop.
std::vector<MapPoint> Corners(const Sector* room, MapPoint* middle) {
    std::vector<MapPoint> corners;
    *middle = {0, 0};
    for (int k = 0; k < room->numWalls; k++) {
        corners.push_back(InUnits(room->walls[k].x, room->walls[k].y));
        middle->x += corners.back().x / room->numWalls;
        middle->y += corners.back().y / room->numWalls;
    }
    std::sort(corners.begin(), corners.end(), [middle](MapPoint a, MapPoint b) {
        return std::atan2(a.y - middle->y, a.x - middle->x) <
               std::atan2(b.y - middle->y, b.x - middle->x);
    });
    return corners;
}

void FillRoom(const Canvas& canvas, const MapScale& s, const Sector* room, int colour) {
    MapPoint middle;
    const std::vector<MapPoint> corners = Corners(room, &middle);
    if (corners.size() < 3) return;
    std::vector<int> points;
    for (MapPoint c : corners) {
        const MapPoint p = Pixel(s, c);
        points.push_back(Round(p.x));
        points.push_back(Round(p.y));
    }
    FillPolygon(canvas, static_cast<int>(corners.size()), points.data(), colour);
}

// Which of the world's rooms this is, or -1 for one outside the array.
int RoomIndex(const Sector* sectors, int numSectors, const Sector* room) {
    const std::less<const Sector*> before;
    if (before(room, sectors) || !before(room, sectors + numSectors)) return -1;
    return static_cast<int>(room - sectors);
}

// Openings after solid walls, so the twin of an opening never hides it.
void DrawWalls(const Canvas& canvas, const MapScale& s, const Sector* sectors, int numSectors) {
    for (int pass = 0; pass < 2; pass++) {
        for (int r = 0; r < numSectors; r++) {
            for (int k = 0; k < sectors[r].numWalls; k++) {
                const Wall& w = sectors[r].walls[k];
                if (IsPortal(w) != (pass == 1)) continue;
                const MapPoint start = InUnits(w.x, w.y);
                const MapPoint end = Along(start, InUnits(w.dx, w.dy), fixtof(w.length));
                Line(canvas, s, start, end, pass == 1 ? kMapOpening : kMapWall);
            }
        }
    }
}

MapPoint RayEnd(const ColumnRay& ray) { return InUnits(ray.hitX, ray.hitY); }

// The rays of the visit's first and last column, up to where they leave its room.
void DrawWindow(const Canvas& canvas, const MapScale& s, const WalkRecord& walk, int visit,
                int colour) {
    const MapPoint eye = InUnits(walk.viewX, walk.viewY);
    const SectorVisit& v = walk.visits[static_cast<size_t>(visit)];
    for (int column : {v.firstColumn, v.lastColumn}) {
        if (column < 0 || column >= kScreenWidth) continue;
        double x, y;
        WindowRayEnd(walk, visit, column, &x, &y);
        Line(canvas, s, eye, {x, y}, colour);
    }
}

// The visit's number between the far ends of its window's two rays, where
// colours alone no longer tell the windows apart.
void NumberWindow(const Canvas& canvas, const MapScale& s, const WalkRecord& walk, int visit) {
    const SectorVisit& v = walk.visits[static_cast<size_t>(visit)];
    double x1, y1, x2, y2;
    WindowRayEnd(walk, visit, v.firstColumn, &x1, &y1);
    WindowRayEnd(walk, visit, v.lastColumn, &x2, &y2);
    const MapPoint p = Pixel(s, {(x1 + x2) / 2, (y1 + y2) / 2});
    const std::string number = std::to_string(visit + 1);
    DrawText(canvas, Round(p.x) - TextWidth(number.c_str()) / 2, Round(p.y) - kTextCell / 2,
             number.c_str(), kMapVisits);
}

// The field of view: the rays of the first visit's outer columns, each to
// the wall the view shows in its column.
void DrawViewer(const Canvas& canvas, const MapScale& s, const WalkRecord& walk) {
    const MapPoint eye = InUnits(walk.viewX, walk.viewY);
    const SectorVisit& first = walk.visits[0];
    for (int column : {first.firstColumn, first.lastColumn}) {
        if (column < 0 || column >= kScreenWidth) continue;
        double x, y;
        FieldRayEnd(walk, column, &x, &y);
        Line(canvas, s, eye, {x, y}, kMapViewer);
    }
    const MapPoint p = Pixel(s, eye);
    const MapPoint ahead = Direction(walk.viewAngle);
    DrawLine(canvas, Round(p.x), Round(p.y), Round(p.x - 9 * ahead.x), Round(p.y - 9 * ahead.y),
             kMapViewer);
    FillCircle(canvas, Round(p.x), Round(p.y), 2, kMapViewer);
}

// The legend: what each colour and each kind of number stands for, on a
// panel of its own, as the map zoomed runs under it. The numbers are drawn
// as the map draws them, in their own colours.
void DrawLegend(const Canvas& canvas, const MapBox& box, bool withLatest) {
    struct Entry {
        int colour;
        bool filled;
        const char* sample;  // a number as the map shows it, in place of a swatch
        int sampleColour;
        const char* text;
    };
    const Entry entries[kLegendLines] = {
        {kMapWall, false, nullptr, 0, "wall"},
        {kMapOpening, false, nullptr, 0, "opening"},
        {TintColour(0, kRoomShade), true, nullptr, 0, "room: its first visit's colour"},
        {0, false, "S1", kMapText, "sector, as the file has it"},
        {0, false, "2,3", kMapVisits, "visits, in walk order"},
        {0, false, "7", kMapWall, "corner, as in the file (+)"},
        {TintColour(1, kTintShades - 1), false, nullptr, 0, "window: a visit's columns"},
        {kMapViewer, false, nullptr, 0, "viewer, field of view"},
        {kMapLatest, true, nullptr, 0, "latest step, its window"},
    };
    const int lines = withLatest ? kLegendLines : kLegendLines - 1;
    int y = box.y + box.h - kMargin - lines * kLegendLine;
    // The fitted map's lowest row is the panel's top with all lines: the
    // panel starts below it, or the world's southmost wall would be blanked.
    const int mapBottom = box.y + box.h - 2 * kMargin - kLegendLines * kLegendLine;
    FillRect(canvas, box.x + 1, std::max(y - kMargin, mapBottom + 1), box.x + box.w - 2,
             box.y + box.h - 2, kMapPanel);
    for (int i = 0; i < lines; i++, y += kLegendLine) {
        const Entry& e = entries[i];
        const int x = box.x + kMargin;
        if (e.sample)
            DrawText(canvas, x, y, e.sample, e.sampleColour);
        else if (e.filled)
            FillRect(canvas, x, y, x + kSwatch - 1, y + 6, e.colour);
        else
            FillRect(canvas, x, y + 2, x + kSwatch - 1, y + 4, e.colour);
        if (e.colour == kMapLatest)  // the latest window's ray across its room
            DrawLine(canvas, x, y + 5, x + kSwatch - 1, y + 1, kMapLatestWindow);
        DrawText(canvas, x + kSwatch + 14, y, e.text, kMapText);
    }
}

}  // namespace

MapBox MapCorner(const Frame& frame) {
    constexpr int kWidth = 264, kHeight = 480, kGap = 8;
    return MapBox{frame.w - kWidth - kGap, kGap, kWidth, kHeight};
}

MapScale FitMap(const Sector* sectors, int numSectors, const MapBox& box) {
    double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
    for (int r = 0; r < numSectors; r++) {
        for (int k = 0; k < sectors[r].numWalls; k++) {
            const MapPoint p = InUnits(sectors[r].walls[k].x, sectors[r].walls[k].y);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    if (minX > maxX) minX = maxX = minY = maxY = 0;  // no walls at all
    const double width = box.w - 2 * kMargin;
    const double height = box.h - 3 * kMargin - kLegendLines * kLegendLine;
    const double unit =
        std::min(width / std::max(maxX - minX, 1.0), height / std::max(maxY - minY, 1.0));
    MapScale s;
    s.pixelsPerUnit = unit;
    s.leftmostX = maxX;
    s.topmostY = maxY;
    s.left = box.x + kMargin + (width - (maxX - minX) * unit) / 2;
    s.top = box.y + kMargin;
    return s;
}

void MapPixel(const MapScale& scale, fixed x, fixed y, int* px, int* py) {
    const MapPoint p = Pixel(scale, InUnits(x, y));
    *px = Round(p.x);
    *py = Round(p.y);
}

unsigned ColumnHeading(unsigned viewAngle, int column) {
    // The table holds each column's angle from the view direction plus a half turn.
    return (viewAngle + static_cast<unsigned>(ViewAngleTable[column]) - 4096) & 8191;
}

void FieldRayEnd(const WalkRecord& walk, int column, double* x, double* y) {
    const int from = FillingColumn(walk, column);
    const DisplayEntry* claim = from < 0 ? nullptr : ClaimOf(walk, from);
    const MapPoint end =
        claim ? RayEnd(RayAgainstWall(walk, claim->wall, column)) : InUnits(walk.viewX, walk.viewY);
    *x = end.x;
    *y = end.y;
}

namespace {

// The visit's child through which a later visit was reached, or -1 when
// that visit is not one of those seen through the given one.
int ChildOnTheWay(const WalkRecord& walk, int visit, int later) {
    while (later > visit) {
        const int parent = walk.visits[static_cast<size_t>(later)].parent;
        if (parent == visit) return later;
        later = parent;
    }
    return -1;
}

// A ray that no wall of the room claimed slipped past a corner between two
// of its walls: the wall whose end it passes nearest, at that end.
ColumnRay NearestWallOfRoom(const WalkRecord& walk, const Sector* room, int column) {
    ColumnRay best{};
    int64_t bestMiss = INT64_MAX;
    for (int k = 0; k < room->numWalls; k++) {
        const ColumnRay ray = RayAgainstWall(walk, &room->walls[k], column);
        if (ray.normal > 0 || !ray.crosses) continue;
        if (ray.meets) return ray;
        const int64_t miss = ray.along < 0 ? -ray.along : ray.along - room->walls[k].length;
        if (miss < bestMiss) {
            bestMiss = miss;
            best = ray;
        }
    }
    return best;
}

}  // namespace

void WindowRayEnd(const WalkRecord& walk, int visit, int column, double* x, double* y) {
    const SectorVisit& v = walk.visits[static_cast<size_t>(visit)];
    const DisplayEntry* claim = ClaimOf(walk, column);
    ColumnRay ray;
    const int child = claim ? ChildOnTheWay(walk, visit, claim->visit) : -1;
    if (claim && claim->visit == visit)
        ray = RayAgainstWall(walk, claim->wall, column);
    else if (child >= 0)
        ray = RayAgainstWall(walk, walk.visits[static_cast<size_t>(child)].portal, column);
    else
        ray = NearestWallOfRoom(walk, v.sector, column);
    const MapPoint end = RayEnd(ray);
    *x = end.x;
    *y = end.y;
}

void DrawMap(const Frame& frame, const MapBox& box, const Sector* sectors, int numSectors,
             const WalkRecord& walk, int shownVisits, bool highlightLatest, const World* world) {
    DrawReadableMap(frame, box, sectors, numSectors, walk, shownVisits, highlightLatest, 0, world);
}

namespace {

// Text centred on a point.
void CentredText(const Canvas& canvas, MapPoint p, int row, const std::string& text, int colour) {
    DrawText(canvas, Round(p.x) - TextWidth(text.c_str()) / 2,
             Round(p.y) - kTextCell / 2 + row * (kTextCell + 1), text.c_str(), colour);
}

// Every room's sector number, and under it the visits that walked it; where
// a room is too small on the map for them, they wait for a nearer zoom.
void DrawRoomNumbers(const Canvas& canvas, const MapScale& s, const Sector* sectors, int numSectors,
                     const std::vector<std::string>& visits) {
    for (int r = 0; r < numSectors; r++) {
        MapPoint middle;
        const std::vector<MapPoint> corners = Corners(&sectors[r], &middle);
        double left = HUGE_VAL, right = -HUGE_VAL, top = HUGE_VAL, bottom = -HUGE_VAL;
        for (MapPoint c : corners) {
            const MapPoint p = Pixel(s, c);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        const std::string sector = "S" + std::to_string(r);
        const std::string& walked = visits[static_cast<size_t>(r)];
        const int rows = walked.empty() ? 1 : 2;
        const int wide = std::max(TextWidth(sector.c_str()), TextWidth(walked.c_str()));
        if (right - left < wide + 2 || bottom - top < rows * (kTextCell + 1) + 2) continue;
        const MapPoint p = Pixel(s, middle);
        const MapPoint at = {p.x, p.y - (rows - 1) * (kTextCell + 1) / 2.0};
        CentredText(canvas, at, 0, sector, kMapText);
        if (!walked.empty()) CentredText(canvas, at, 1, walked, kMapVisits);
    }
}

// Each corner's number as the world file numbers it, beside the corner.
void DrawCornerNumbers(const Canvas& canvas, const MapScale& s, const World& world) {
    for (size_t v = 0; v < world.vertices.size(); v++) {
        const MapPoint p = Pixel(s, InUnits(world.vertices[v][0], world.vertices[v][1]));
        FillRect(canvas, Round(p.x) - 1, Round(p.y) - 1, Round(p.x) + 1, Round(p.y) + 1, kMapWall);
        DrawText(canvas, Round(p.x) + 3, Round(p.y) + 2, std::to_string(v).c_str(), kMapWall);
    }
}

// Each walked room in the colour of its first visit; each window in its
// visit's colour, as the column tint shows them; the numbers the stepping
// line names.
void DrawVisits(const Canvas& canvas, const MapScale& s, const Sector* sectors, int numSectors,
                const WalkRecord& walk, int shownVisits, const SectorVisit* latest) {
    std::vector<int> first(static_cast<size_t>(numSectors), -1);
    for (int v = 0; v < shownVisits; v++) {
        const int r = RoomIndex(sectors, numSectors, walk.visits[v].sector);
        if (r >= 0 && first[static_cast<size_t>(r)] < 0) first[static_cast<size_t>(r)] = v;
    }
    for (int r = 0; r < numSectors; r++)
        if (first[static_cast<size_t>(r)] >= 0)
            FillRoom(canvas, s, &sectors[r], TintColour(first[static_cast<size_t>(r)], kRoomShade));
    if (latest) FillRoom(canvas, s, latest->sector, kMapLatest);
    DrawWalls(canvas, s, sectors, numSectors);
    for (int v = 0; v < shownVisits; v++)
        if (walk.visits[static_cast<size_t>(v)].portal &&
            &walk.visits[static_cast<size_t>(v)] != latest)
            DrawWindow(canvas, s, walk, v, TintColour(v, kTintShades - 1));
    if (latest && latest->portal)
        DrawWindow(canvas, s, walk, static_cast<int>(latest - walk.visits.data()),
                   kMapLatestWindow);
    if (TintColoursRepeat(shownVisits))
        for (int v = 0; v < shownVisits; v++)
            if (walk.visits[static_cast<size_t>(v)].portal) NumberWindow(canvas, s, walk, v);
    if (VisitCount(walk) > 0) DrawViewer(canvas, s, walk);
    DrawRoomNumbers(canvas, s, sectors, numSectors,
                    VisitNumbers(sectors, numSectors, walk, shownVisits));
}

}  // namespace

void DrawReadableMap(const Frame& frame, const MapBox& box, const Sector* sectors, int numSectors,
                     const WalkRecord& walk, int shownVisits, bool highlightLatest, int zoom,
                     const World* world) {
    shownVisits = std::clamp(shownVisits, 0, VisitCount(walk));
    const MapScale s =
        ZoomedScale(FitMap(sectors, numSectors, box), box, zoom, walk.viewX, walk.viewY);
    const Canvas canvas = ClipCanvas(WholeCanvas(frame), box.x, box.y, box.w, box.h);
    FillRect(canvas, box.x, box.y, box.x + box.w - 1, box.y + box.h - 1, kMapPanel);
    const SectorVisit* latest =
        highlightLatest && shownVisits > 0 ? &walk.visits[shownVisits - 1] : nullptr;
    DrawVisits(canvas, s, sectors, numSectors, walk, shownVisits, latest);
    if (world != nullptr && zoom > 0) DrawCornerNumbers(canvas, s, *world);
    DrawLegend(canvas, box, highlightLatest);
    DrawRect(canvas, box.x, box.y, box.x + box.w - 1, box.y + box.h - 1, kMapText);
}
