// The walk's record as text: its visits with the columns each was walked
// within and claimed, and one column's numbers, so that a frame can be
// checked by number.
#include "inspect/inspect.h"

#include <cinttypes>
#include <cstdio>

// Gives the wall's index within its owning sector's wall array, found by searching every sector's
// range.
std::string WallWords(const World& world, const Wall* wall) {
    const int numSectors = static_cast<int>(world.sectors.size());
    const int s = SectorOfWall(world.sectors.data(), numSectors, wall);
    if (s < 0) return "a wall of no sector";
    const long k = wall - world.sectors[static_cast<size_t>(s)].walls;
    return "wall " + std::to_string(k) + " of sector " + std::to_string(s);
}

namespace {

std::string VisitLine(const World& world, const WalkRecord& walk, int visit,
                      const std::vector<int>& claimedBy) {
    const SectorVisit& v = walk.visits[static_cast<size_t>(visit)];
    const int numSectors = static_cast<int>(world.sectors.size());
    std::string line = "visit " + std::to_string(visit + 1) + ": sector " +
                       std::to_string(SectorIndex(world.sectors.data(), numSectors, v.sector));
    if (v.portal == nullptr) {
        line += ", the viewer's own";
    } else {
        // parent is 0-based, so one is added to match the 1-based visit numbers.
        line += ", from visit " + std::to_string(v.parent + 1) + " through " +
                WallWords(world, v.portal);
    }
    return line + ", depth " + std::to_string(v.depth) + ", walked within " +
           std::to_string(v.firstColumn) + "-" + std::to_string(v.lastColumn) + ", claimed " +
           ColumnSpans(claimedBy, visit);
}

}  // namespace

// Builds a line for the viewer's pose, then one line per visit. A last line lists each column no
// wall claimed, followed by "as N" when FillingColumn gives a column it is drawn from. Example: "7
// as 6".
std::vector<std::string> WalkLines(const World& world, const WalkRecord& walk) {
    const std::vector<int> claimedBy = ClaimedColumns(walk);
    char eye[96];
    std::snprintf(eye, sizeof eye, "walk from x=%d y=%d angle=%u: %d visits", walk.viewX,
                  walk.viewY, walk.viewAngle, VisitCount(walk));
    std::vector<std::string> lines = {eye};
    for (int v = 0; v < VisitCount(walk); v++)
        lines.push_back(VisitLine(world, walk, v, claimedBy));
    std::string unclaimed;
    int count = 0;
    for (int x = 0; x < kScreenWidth; x++) {
        if (ClaimOf(walk, x) != nullptr) continue;
        count++;
        const int from = FillingColumn(walk, x);
        unclaimed += (unclaimed.empty() ? "" : ", ") + std::to_string(x) +
                     (from < 0 ? "" : " as " + std::to_string(from));
    }
    lines.push_back("unclaimed columns: " + std::to_string(count) +
                    (count > 0 ? " (" + unclaimed + ")" : ""));
    return lines;
}

// For an unclaimed column filled from another, the words for that other column are appended by
// calling this again on it.
std::string ColumnWords(const World& world, const WalkRecord& walk, int x) {
    const DisplayEntry* claim = ClaimOf(walk, x);
    const int from = FillingColumn(walk, x);
    std::string words = "column " + std::to_string(x) + ": ";
    if (claim == nullptr) {
        if (from < 0) return words + "claimed by no wall, and none is: nothing drawn";
        words += "claimed by no wall, drawn as column " + std::to_string(from) + "; ";
        return words + ColumnWords(world, walk, from);
    }
    // The ray's numbers are worked out again from the claiming wall and the column, not stored in
    // the claim.
    const ColumnRay ray = RayAgainstWall(walk, claim->wall, x);
    char numbers[200];
    std::snprintf(numbers, sizeof numbers,
                  "view angle entry %d, ray angle %u, hit %" PRId64
                  " from the wall's start at x=%d y=%d, distance %d, height %d, texture column %d",
                  ray.viewAngleEntry, ray.g, ray.along, ray.hitX, ray.hitY, ray.distance,
                  claim->height, claim->column);
    return words + "claimed by visit " + std::to_string(claim->visit + 1) + " for " +
           WallWords(world, claim->wall) + ", " + numbers;
}
