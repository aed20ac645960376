// The checks on a world file as a whole, once every line is read: every
// rule the renderer and the motion rely on, exact, in integers on the 16.16
// coordinates the world will use, each fault named by its line. Any two
// coordinates differ by at most 2 x 10000 units, 1.31e9 raw, so products of
// two differences stay far inside 128 bits.
#include "world/plane.h"
#include "world/reading.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr fixed kStartClearance = 19661;  // 0.3 units, the motion's clearance

Point At(const World& w, int vertex) { return AsPoint(w.vertices[static_cast<size_t>(vertex)]); }
Point From(const World& w, const WallDef& d) { return At(w, d.from); }
Point To(const World& w, const WallDef& d) { return At(w, d.to); }

bool CheckWallFields(Reading* r) {
    const World& w = *r->world;
    const int vertices = static_cast<int>(w.vertices.size());
    const int sectors = static_cast<int>(w.sectorWalls.size());
    for (size_t k = 0; k < w.wallDefs.size(); k++) {
        const WallDef& d = w.wallDefs[k];
        const int line = r->wallLines[k];
        for (int v : {d.from, d.to})
            if (v >= vertices)
                return Fail(r, line,
                            "vertex " + std::to_string(v) + " does not exist (there are " +
                                std::to_string(vertices) + ")");
        if (Same(From(w, d), To(w, d))) return Fail(r, line, "a wall of zero length");
        if (d.leadsTo != kSolid && d.leadsTo >= sectors)
            return Fail(r, line,
                        "opens into sector " + std::to_string(d.leadsTo) +
                            ", which does not exist (there are " + std::to_string(sectors) + ")");
    }
    return true;
}

// Reports the second of two walls of the sector that start (or end) at the
// same point: a loop passes each of its corners once.
bool CheckCornersUnique(Reading* r, int sector, int first, int count) {
    const World& w = *r->world;
    for (int b = first; b < first + count; b++) {
        for (int a = first; a < b; a++) {
            const bool starts = Same(From(w, w.wallDefs[a]), From(w, w.wallDefs[b]));
            if (!starts && !Same(To(w, w.wallDefs[a]), To(w, w.wallDefs[b]))) continue;
            const Point p = starts ? From(w, w.wallDefs[b]) : To(w, w.wallDefs[b]);
            return Fail(r, r->wallLines[b],
                        std::string("a second wall of sector ") + std::to_string(sector) +
                            (starts ? " starting at " : " ending at ") + Where(p));
        }
    }
    return true;
}

// The sector's walls in loop order (file order need not be loop order):
// every wall is followed by the one wall starting where it ends, and
// following them from the first must pass every wall once.
bool LoopOrder(Reading* r, int sector, int first, int count, std::vector<int>* loop) {
    const World& w = *r->world;
    if (!CheckCornersUnique(r, sector, first, count)) return false;
    std::vector<int> next(count, -1);
    for (int a = 0; a < count; a++) {
        for (int b = 0; b < count; b++)
            if (Same(To(w, w.wallDefs[first + a]), From(w, w.wallDefs[first + b]))) next[a] = b;
        if (next[a] < 0)
            return Fail(r, r->wallLines[first + a],
                        "the loop of sector " + std::to_string(sector) +
                            " is not closed: no wall of it starts at " +
                            Where(To(w, w.wallDefs[first + a])) + ", where this one ends");
    }
    // With starts and ends unique, next is one to one: a cycle returning to
    // the first wall early leaves other walls in loops of their own.
    loop->assign(1, first);
    for (int k = next[0]; k != 0; k = next[k])
        loop->push_back(first + k);
    if (loop->size() == static_cast<size_t>(count)) return true;
    return Fail(r, r->sectorLines[sector],
                "the walls of sector " + std::to_string(sector) + " form more than one loop");
}

// "sector 4 runs clockwise: swap FROM and TO on ...", naming the walls to
// turn round by their lines: all of the sector's as one span of lines, else
// each run of them in the file's order.
std::string RunsClockwise(const Reading& r, int sector, std::vector<int> turned) {
    const std::string head =
        "sector " + std::to_string(sector) + " runs clockwise: swap FROM and TO";
    std::sort(turned.begin(), turned.end());
    const auto line = [&](int wall) { return std::to_string(r.wallLines[wall]); };
    if (static_cast<int>(turned.size()) == r.world->sectorWalls[sector])
        return head + " on each of its walls (lines " + line(turned.front()) + "-" +
               line(turned.back()) + ")";
    std::vector<std::string> runs;
    for (size_t k = 0; k < turned.size();) {
        size_t end = k;
        while (end + 1 < turned.size() && turned[end + 1] == turned[end] + 1)
            end++;
        runs.push_back(end == k ? line(turned[k]) : line(turned[k]) + "-" + line(turned[end]));
        k = end + 1;
    }
    std::string list = runs.front();
    for (size_t k = 1; k < runs.size(); k++)
        list += (k + 1 == runs.size() ? " and " : ", ") + runs[k];
    return head + " on the " + (turned.size() == 1 ? "wall on line " : "walls on lines ") + list;
}

// Every corner turns left or runs straight on; none turns back or right.
bool CheckCorners(Reading* r, int sector, const std::vector<int>& loop) {
    const World& w = *r->world;
    int rightTurns = 0, leftTurns = 0, firstRight = -1;
    for (size_t k = 0; k < loop.size(); k++) {
        const WallDef& in = w.wallDefs[loop[k]];
        const WallDef& out = w.wallDefs[loop[(k + 1) % loop.size()]];
        const Point a = From(w, in), b = To(w, in), c = To(w, out);
        const Wide turn = Turn(a, b, c);
        const int64_t onward = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
        if (turn == 0 && onward < 0)
            return Fail(r, r->wallLines[loop[(k + 1) % loop.size()]],
                        "the loop of sector " + std::to_string(sector) +
                            " turns back on itself at " + Where(b));
        if (turn > 0) leftTurns++;
        if (turn < 0 && rightTurns++ == 0) firstRight = loop[(k + 1) % loop.size()];
    }
    if (rightTurns == 0) return true;
    if (leftTurns == 0) return Fail(r, r->sectorLines[sector], RunsClockwise(*r, sector, loop));
    return Fail(r, r->wallLines[firstRight],
                "sector " + std::to_string(sector) + " is not convex: its loop turns right at " +
                    Where(From(w, w.wallDefs[firstRight])));
}

// Walls that are not neighbours in the loop must not meet: with every corner
// convex, that is what keeps a loop from winding round twice.
bool CheckCrossings(Reading* r, int sector, const std::vector<int>& loop) {
    const World& w = *r->world;
    const size_t n = loop.size();
    for (size_t i = 0; i < n; i++) {
        for (size_t j = i + 2; j < n; j++) {
            if (i == 0 && j == n - 1) continue;
            const WallDef& a = w.wallDefs[loop[i]];
            const WallDef& b = w.wallDefs[loop[j]];
            if (!SegmentsMeet(From(w, a), To(w, a), From(w, b), To(w, b))) continue;
            const int later = std::max(r->wallLines[loop[i]], r->wallLines[loop[j]]);
            const int earlier = std::min(r->wallLines[loop[i]], r->wallLines[loop[j]]);
            return Fail(r, later,
                        "this wall of sector " + std::to_string(sector) +
                            " crosses the one on line " + std::to_string(earlier));
        }
    }
    return true;
}

bool CheckSectors(Reading* r) {
    const World& w = *r->world;
    std::vector<int> loop;
    int first = 0;
    for (int s = 0; s < static_cast<int>(w.sectorWalls.size()); s++) {
        const int count = w.sectorWalls[s];
        if (count < 3)
            return Fail(r, r->sectorLines[s],
                        "sector " + std::to_string(s) + " has " + std::to_string(count) +
                            " walls; a sector needs at least 3");
        if (!LoopOrder(r, s, first, count, &loop) || !CheckCorners(r, s, loop) ||
            !CheckCrossings(r, s, loop))
            return false;
        first += count;
    }
    return true;
}

std::vector<int> FirstWalls(const World& w) {
    std::vector<int> first(w.sectorWalls.size() + 1, 0);
    for (size_t s = 0; s < w.sectorWalls.size(); s++)
        first[s + 1] = first[s] + w.sectorWalls[s];
    return first;
}

// The sector's walls that have the middle of its corners on their right: in
// a convex room drawn clockwise, all of them. Exact: the middle is scaled by
// twice the wall count rather than divided.
std::vector<int> WallsTurnedRound(const World& w, int first, int count) {
    int64_t sumX = 0, sumY = 0;
    for (int k = first; k < first + count; k++) {
        sumX += From(w, w.wallDefs[k]).x + To(w, w.wallDefs[k]).x;
        sumY += From(w, w.wallDefs[k]).y + To(w, w.wallDefs[k]).y;
    }
    const int64_t scale = 2 * int64_t{count};
    std::vector<int> turned;
    for (int k = first; k < first + count; k++) {
        const Point a = From(w, w.wallDefs[k]), b = To(w, w.wallDefs[k]);
        const Wide across =
            Wide{b.x - a.x} * (sumY - scale * a.y) - Wide{b.y - a.y} * (sumX - scale * a.x);
        if (across < 0) turned.push_back(k);
    }
    return turned;
}

// Whether the sector, with these walls turned round, is a sound room.
bool SoundWhenTurned(Reading* r, int sector, int first, const std::vector<int>& turned) {
    World& w = *r->world;
    for (int k : turned)
        std::swap(w.wallDefs[k].from, w.wallDefs[k].to);
    std::string* error = r->error;
    std::string ignored;
    r->error = &ignored;
    std::vector<int> loop;
    const bool sound = LoopOrder(r, sector, first, w.sectorWalls[sector], &loop) &&
                       CheckCorners(r, sector, loop) && CheckCrossings(r, sector, loop);
    r->error = error;
    for (int k : turned)
        std::swap(w.wallDefs[k].from, w.wallDefs[k].to);
    return sound;
}

// A room drawn clockwise, wholly or but for an opening already turned to
// suit its neighbour, is named as such before the twin check, which would
// otherwise blame the neighbour's correct line: when most of its walls have
// its middle on their right and turning those round makes a sound room.
bool CheckNoneClockwise(Reading* r) {
    const World& w = *r->world;
    const std::vector<int> firstWall = FirstWalls(w);
    for (int s = 0; s < static_cast<int>(w.sectorWalls.size()); s++) {
        const int count = w.sectorWalls[s];
        if (count < 3) continue;
        const std::vector<int> turned = WallsTurnedRound(w, firstWall[s], count);
        if (2 * static_cast<int>(turned.size()) > count &&
            SoundWhenTurned(r, s, firstWall[s], turned))
            return Fail(r, r->sectorLines[s], RunsClockwise(*r, s, turned));
    }
    return true;
}

// What stands in sector `into` between an opening's two ends, when it is not
// the twin: the same edge the same way, or the reverse edge but solid or
// opening elsewhere. Empty when nothing lies there.
std::string NotTheTwin(const Reading* r, const std::vector<int>& firstWall, int opening, int into) {
    const World& w = *r->world;
    const WallDef& d = w.wallDefs[opening];
    for (int t = firstWall[into]; t < firstWall[into + 1]; t++) {
        const WallDef& e = w.wallDefs[t];
        const std::string there = "; the wall on line " + std::to_string(r->wallLines[t]);
        if (Same(From(w, e), From(w, d)) && Same(To(w, e), To(w, d)))
            return there + " runs the same way as this one: a twin runs the other way";
        if (!Same(From(w, e), To(w, d)) || !Same(To(w, e), From(w, d))) continue;
        if (e.leadsTo == kSolid) return there + " is solid";
        return there + " opens into sector " + std::to_string(e.leadsTo);
    }
    return "";
}

// An opening from P to Q into B needs B's wall from Q to P opening back: the
// two sectors then share that edge exactly, on opposite sides.
bool CheckOpenings(Reading* r) {
    const World& w = *r->world;
    const std::vector<int> firstWall = FirstWalls(w);
    for (size_t s = 0; s < w.sectorWalls.size(); s++) {
        for (int k = firstWall[s]; k < firstWall[s + 1]; k++) {
            const WallDef& d = w.wallDefs[k];
            if (d.leadsTo == kSolid) continue;
            if (d.leadsTo == static_cast<int>(s))
                return Fail(r, r->wallLines[k], "opens into its own sector " + std::to_string(s));
            bool twin = false;
            for (int t = firstWall[d.leadsTo]; t < firstWall[d.leadsTo + 1] && !twin; t++) {
                const WallDef& e = w.wallDefs[t];
                twin = e.leadsTo == static_cast<int>(s) && Same(From(w, e), To(w, d)) &&
                       Same(To(w, e), From(w, d));
            }
            if (!twin)
                return Fail(r, r->wallLines[k],
                            "this opening has no twin: sector " + std::to_string(d.leadsTo) +
                                " needs \"wall " + std::to_string(d.to) + " " +
                                std::to_string(d.from) + " - " + std::to_string(s) + "\", from " +
                                Where(To(w, d)) + " to " + Where(From(w, d)) + " opening back" +
                                NotTheTwin(r, firstWall, k, d.leadsTo));
        }
    }
    return true;
}

// Of the walls whose line the start is beyond (or, if none, on), the one
// whose piece of that line is nearest: walls may share a line, a doorway
// between two solid pieces.
int WallStartIsPast(const World& w, int first, int count, Point p, bool* beyond) {
    int found = -1;
    double nearest = HUGE_VAL;
    *beyond = false;
    for (int k = first; k < first + count; k++) {
        const Point a = From(w, w.wallDefs[k]), b = To(w, w.wallDefs[k]);
        const Wide turn = Turn(a, b, p);
        if (turn > 0 || (*beyond && turn == 0)) continue;
        const double ex = static_cast<double>(b.x - a.x), ey = static_cast<double>(b.y - a.y);
        const double along =
            std::clamp((static_cast<double>(p.x - a.x) * ex + static_cast<double>(p.y - a.y) * ey) /
                           (ex * ex + ey * ey),
                       0.0, 1.0);
        const double distance = std::hypot(static_cast<double>(p.x - a.x) - along * ex,
                                           static_cast<double>(p.y - a.y) - along * ey);
        if (turn < 0 && !*beyond) nearest = HUGE_VAL;  // beyond any line outranks on one
        if (distance < nearest) {
            nearest = distance;
            found = k;
        }
        *beyond = *beyond || turn < 0;
    }
    return found;
}

// Whether p, inside the wall's line, lies where the motion keeps the viewer
// out: less than the clearance from the line, along the wall or within the
// clearance past either end. Exact: the length is a square root, so each
// comparison with a multiple of it is made between squares, in 128 bits.
bool WithinClearance(Point a, Point b, Point p) {
    const int64_t ex = b.x - a.x, ey = b.y - a.y;
    const Wide lengthSquared = Wide{ex} * ex + Wide{ey} * ey;
    const Wide limit = Wide{kStartClearance} * kStartClearance * lengthSquared;
    const Wide across = Turn(a, b, p);  // the distance from the line times the length
    const Wide along = Wide{p.x - a.x} * ex + Wide{p.y - a.y} * ey;  // times the length
    const Wide past = along - lengthSquared;                         // past the end, likewise
    return across * across < limit && (along >= 0 || along * along < limit) &&
           (past <= 0 || past * past < limit);
}

// The start lies inside its sector and out of every solid wall's clearance as
// the motion keeps it, so the first step behaves as in any other place.
bool CheckStart(Reading* r) {
    const World& w = *r->world;
    if (r->startLine == 0) return Fail(r, r->lastLine, "no start line");
    const int sectors = static_cast<int>(w.sectorWalls.size());
    if (w.startSector >= sectors)
        return Fail(r, r->startLine,
                    "start sector " + std::to_string(w.startSector) +
                        " does not exist (there are " + std::to_string(sectors) + ")");
    const int first = FirstWalls(w)[w.startSector], count = w.sectorWalls[w.startSector];
    const Point p{w.startX, w.startY};
    const std::string start = "the start " + Where(p);
    bool beyond;
    const int past = WallStartIsPast(w, first, count, p, &beyond);
    if (past >= 0) {
        const std::string wall = w.wallDefs[past].leadsTo == kSolid ? "wall" : "opening";
        const std::string line = std::to_string(r->wallLines[past]);
        return Fail(r, r->startLine,
                    beyond ? start + " lies outside sector " + std::to_string(w.startSector) +
                                 ", beyond the " + wall + " on line " + line
                           : start + " lies on the line of the " + wall + " on line " + line +
                                 ", not inside sector " + std::to_string(w.startSector));
    }
    for (int k = first; k < first + count; k++) {
        const Point a = From(w, w.wallDefs[k]), b = To(w, w.wallDefs[k]);
        if (w.wallDefs[k].leadsTo != kSolid || !WithinClearance(a, b, p)) continue;
        const double across =
            static_cast<double>(Turn(a, b, p)) /
            std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
        return Fail(r, r->startLine,
                    start + " is within the motion's 0.3-unit clearance of the wall on line " +
                        std::to_string(r->wallLines[k]) + " (" + UnitsText(static_cast<double>(std::llround(across))) +
                        " units from its line)");
    }
    return true;
}

}  // namespace

bool CheckWorld(Reading* r) {
    // A clockwise room first, as every twin of it looks wrong; then twins
    // before loops: a twin written the wrong way round also breaks its own
    // sector's loop, and the opening's line says more about the fault.
    return CheckWallFields(r) && CheckNoneClockwise(r) && CheckOpenings(r) && CheckSectors(r) &&
           CheckStart(r);
}

bool InsideSector(const World& world, int sector, fixed x, fixed y, bool lineCounts) {
    if (sector < 0 || static_cast<size_t>(sector) >= world.sectorWalls.size()) return false;
    const int first = FirstWalls(world)[static_cast<size_t>(sector)];
    return InsideWalls(world.vertices, &world.wallDefs[static_cast<size_t>(first)],
                       world.sectorWalls[static_cast<size_t>(sector)], Point{x, y}, lineCounts);
}
