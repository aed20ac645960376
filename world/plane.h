// Exact geometry on a world's 16.16 points, as the loader and the editor
// decide it: in integers, so a point on a line is on it and no rounding can
// make two walls that share a corner miss it.
#pragma once

#include "tables/fixed.h"
#include "world/world.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A point of a world, its coordinates as raw 16.16 values.
struct Point {
    int64_t x, y;
};
// Products of coordinate differences, with room to sum them.
using Wide = __int128;

// A world's vertex as a point; a draft's corner already is one.
inline Point AsPoint(const std::array<fixed, 2>& corner) { return {corner[0], corner[1]}; }
inline Point AsPoint(Point corner) { return corner; }
inline bool Same(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// Positive when c lies to the left of the line from a to b, 0 on it.
inline Wide Turn(Point a, Point b, Point c) {
    return Wide{b.x - a.x} * (c.y - a.y) - Wide{b.y - a.y} * (c.x - a.x);
}
// The direction from a to b dotted with the one from c to d.
inline Wide Dot(Point a, Point b, Point c, Point d) {
    return Wide{b.x - a.x} * (d.x - c.x) + Wide{b.y - a.y} * (d.y - c.y);
}

// Whether the closed segments ab and cd share a point.
bool SegmentsMeet(Point a, Point b, Point c, Point d);

// Whether p lies on the left of every one of a room's walls over the corners
// (strictly; or on a wall's line as well, when the line counts): the one
// inside test of a room, for a world's rooms and a draft's. A mirrored world
// reverses each wall too, so the answer is the same before and after it is
// stored for the renderer. `corners`: a world's vertices or a draft's corners.
template <typename Corner>
bool InsideWalls(const std::vector<Corner>& corners, const WallDef* walls, int count, Point p,
                 bool lineCounts = false) {
    for (int k = 0; k < count; k++) {
        const Wide turn = Turn(AsPoint(corners[static_cast<size_t>(walls[k].from)]),
                               AsPoint(corners[static_cast<size_t>(walls[k].to)]), p);
        if (turn < 0 || (turn == 0 && !lineCounts)) return false;
    }
    return count > 0;
}

// A raw 16.16 length or coordinate in units as messages give them: two
// places, and never "-0.00".
std::string UnitsText(double raw);
// "(x, y)" in units.
std::string Where(Point p);
