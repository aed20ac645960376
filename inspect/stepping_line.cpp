// What a frozen frame's stepping shows, in words: which visit of how many,
// the sector, the opening it was seen through and the sector that opening
// belongs to, and the columns the visit was walked in.
#include "inspect/inspect.h"

#include <algorithm>
#include <functional>

int SectorIndex(const Sector* sectors, int numSectors, const Sector* room) {
    const std::less<const Sector*> before;
    if (room == nullptr || before(room, sectors) || !before(room, sectors + numSectors)) return -1;
    return static_cast<int>(room - sectors);
}

int SectorOfWall(const Sector* sectors, int numSectors, const Wall* wall) {
    const std::less<const Wall*> before;
    for (int s = 0; s < numSectors; s++) {
        const Wall* first = sectors[s].walls;
        if (wall != nullptr && !before(wall, first) && before(wall, first + sectors[s].numWalls))
            return s;
    }
    return -1;
}

bool OpeningCorners(const World& world, const Wall* opening, int* from, int* to) {
    const int numSectors = static_cast<int>(world.sectors.size());
    const int owner = SectorOfWall(world.sectors.data(), numSectors, opening);
    const int into = SectorIndex(world.sectors.data(), numSectors, opening->neighbour);
    if (owner < 0 || into < 0) return false;
    // The sector's walls are stored sorted, so its definitions are searched:
    // the one into the same sector that leaves the same corner the same way.
    size_t def = 0;
    for (int s = 0; s < owner; s++)
        def += static_cast<size_t>(world.sectorWalls[static_cast<size_t>(s)]);
    for (int k = 0; k < world.sectorWalls[static_cast<size_t>(owner)]; k++, def++) {
        const WallDef& d = world.wallDefs[def];
        if (d.leadsTo != into) continue;
        for (int end = 0; end < 2; end++) {
            const int start = end == 0 ? d.from : d.to, other = end == 0 ? d.to : d.from;
            const auto& s = world.vertices[static_cast<size_t>(start)];
            const auto& o = world.vertices[static_cast<size_t>(other)];
            // The wall leaves its start corner toward the other one.
            const double ahead = fixtof(WrapSub(o[0], s[0])) * fixtof(opening->dx) +
                                 fixtof(WrapSub(o[1], s[1])) * fixtof(opening->dy);
            // Walls are kept as the renderer takes them, mirrored once from
            // the file's drawing, each from its line's TO to its FROM.
            if (s[0] == opening->x && s[1] == opening->y && ahead > 0) {
                *from = d.to;
                *to = d.from;
                return true;
            }
        }
    }
    return false;
}

std::string ColumnSpans(const std::vector<int>& drawnBy, int visit) {
    std::string spans;
    const int width = static_cast<int>(drawnBy.size());
    for (int x = 0; x < width; x++) {
        if (drawnBy[static_cast<size_t>(x)] != visit) continue;
        int end = x;
        while (end + 1 < width && drawnBy[static_cast<size_t>(end + 1)] == visit)
            end++;
        spans += (spans.empty() ? "" : ", ") + std::to_string(x);
        if (end > x) spans += "-" + std::to_string(end);
        x = end;
    }
    return spans.empty() ? "none" : spans;
}

std::string VisitWords(const World& world, const WalkRecord& walk, int visit,
                       const std::vector<int>& drawnBy) {
    const SectorVisit& v = walk.visits[visit];
    const int numSectors = static_cast<int>(world.sectors.size());
    std::string words = "visit " + std::to_string(visit + 1) + " of " +
                        std::to_string(VisitCount(walk)) + ": sector " +
                        std::to_string(SectorIndex(world.sectors.data(), numSectors, v.sector));
    if (v.portal == nullptr) {
        words += ", the viewer's own";
    } else {
        words += ", from sector " +
                 std::to_string(SectorOfWall(world.sectors.data(), numSectors, v.portal));
        int from, to;
        if (OpeningCorners(world, v.portal, &from, &to))
            words += " through opening " + std::to_string(from) + "-" + std::to_string(to);
    }
    return words + ", walked within " + std::to_string(v.firstColumn) + "-" +
           std::to_string(v.lastColumn) + ", drew " + ColumnSpans(drawnBy, visit);
}

SteppingLine DescribeSteps(const World& world, const WalkRecord& walk, int steps,
                           const std::vector<int>& drawnBy) {
    if (VisitCount(walk) <= 0) return {"no visit noted", "F: walk on"};
    if (steps <= 0)
        return {"visit 0 of " + std::to_string(VisitCount(walk)) + ": nothing drawn yet",
                "Space: next   F: walk on"};
    if (steps >= VisitCount(walk))
        return {VisitWords(world, walk, VisitCount(walk) - 1, drawnBy) + "; the frame is complete",
                "Backspace: back   F: walk on"};
    return {VisitWords(world, walk, steps - 1, drawnBy),
            "Space: next   Backspace: back   F: walk on"};
}
