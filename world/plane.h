// Exact geometry on a world's 16.16 points, as the loader and the editor
// decide it: in integers, so a point on a line is on it and no rounding can
// make two walls that share a corner miss it.
#pragma once

#include "tables/fixed.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct WallDef;

// A point of a world, its coordinates as raw 16.16 values.
struct Point {
    int64_t x, y;
};
// Products of coordinate differences, with room to sum them.
using Wide = __int128;

inline Point AsPoint(const std::array<fixed, 2>& corner) { return {corner[0], corner[1]}; }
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
// stored for the renderer.
bool InsideWalls(const std::vector<std::array<fixed, 2>>& corners, const WallDef* walls, int count,
                 Point p, bool lineCounts = false);

// A raw 16.16 length or coordinate in units as messages give them: two
// places, and never "-0.00".
std::string UnitsText(double raw);
// "(x, y)" in units.
std::string Where(Point p);
