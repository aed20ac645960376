// What lies under the pointer on the plan: the room, the nearest wall, the
// nearest corner.
#include "world/draft_steps.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The distance from the point to the wall between its ends, in raw units.
double DistanceToWall(const Draft& d, const DraftWall& w, Point p) {
    const Point a = At(d, w.from), b = At(d, w.to);
    const double ex = static_cast<double>(b.x - a.x), ey = static_cast<double>(b.y - a.y);
    const double along =
        std::clamp(static_cast<double>(Dot(a, b, a, p)) / (ex * ex + ey * ey), 0.0, 1.0);
    return std::hypot(static_cast<double>(p.x - a.x) - along * ex,
                      static_cast<double>(p.y - a.y) - along * ey);
}

}  // namespace

bool NearestSolidWall(const Draft& d, Point p, int* room, int* wall) {
    *room = *wall = -1;
    double nearest = HUGE_VAL;
    for (size_t r = 0; r < d.rooms.size(); r++) {
        for (size_t k = 0; k < d.rooms[r].walls.size(); k++) {
            const DraftWall& w = d.rooms[r].walls[k];
            if (w.leadsTo != kSolid) continue;
            const double distance = DistanceToWall(d, w, p);
            if (distance < nearest) {
                nearest = distance;
                *room = static_cast<int>(r);
                *wall = static_cast<int>(k);
            }
        }
    }
    return nearest < HUGE_VAL;
}

int RoomAt(const Draft& draft, Point at) {
    for (size_t r = 0; r < draft.rooms.size(); r++) {
        const std::vector<DraftWall>& walls = draft.rooms[r].walls;
        if (InsideWalls(draft.corners, walls.data(), static_cast<int>(walls.size()), at))
            return static_cast<int>(r);
    }
    return -1;
}

bool WallNear(const Draft& draft, Point at, fixed reach, int* room, int* wall) {
    *room = *wall = -1;
    // Rounded to the raw unit, a wall and its twin are equally near; of the
    // two, the one with the point on its room's side (its left) comes first.
    std::pair<long long, bool> best{static_cast<long long>(reach) + 1, false};
    for (size_t r = 0; r < draft.rooms.size(); r++)
        for (size_t k = 0; k < draft.rooms[r].walls.size(); k++) {
            const DraftWall& w = draft.rooms[r].walls[k];
            const std::pair<long long, bool> here{std::llround(DistanceToWall(draft, w, at)),
                                                  Turn(At(draft, w.from), At(draft, w.to), at) < 0};
            if (here < best) {
                best = here;
                *room = static_cast<int>(r);
                *wall = static_cast<int>(k);
            }
        }
    return *room >= 0;
}

int CornerNear(const Draft& draft, Point at, fixed reach) {
    int nearest = -1;
    double distance = static_cast<double>(reach);
    for (size_t k = 0; k < draft.corners.size(); k++) {
        const Point c = At(draft, static_cast<int>(k));
        const double here =
            std::hypot(static_cast<double>(c.x - at.x), static_cast<double>(c.y - at.y));
        if (here <= distance) {
            distance = here;
            nearest = static_cast<int>(k);
        }
    }
    return nearest;
}
