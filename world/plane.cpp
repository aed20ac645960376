// Exact geometry on a world's points, shared by the loader's checks and the
// editor's edits.
#include "world/plane.h"

#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

bool Between(int64_t v, int64_t a, int64_t b) { return std::min(a, b) <= v && v <= std::max(a, b); }

int Sign(Wide v) { return (v > 0) - (v < 0); }

// Whether s, on the line through p and q, lies between them.
bool OnSegment(Point p, Point q, Point s, Wide turn) {
    return turn == 0 && Between(s.x, p.x, q.x) && Between(s.y, p.y, q.y);
}

}  // namespace

bool SegmentsMeet(Point a, Point b, Point c, Point d) {
    const Wide abc = Turn(a, b, c), abd = Turn(a, b, d);
    const Wide cda = Turn(c, d, a), cdb = Turn(c, d, b);
    if (Sign(abc) * Sign(abd) < 0 && Sign(cda) * Sign(cdb) < 0) return true;
    return OnSegment(a, b, c, abc) || OnSegment(a, b, d, abd) || OnSegment(c, d, a, cda) ||
           OnSegment(c, d, b, cdb);
}

std::string UnitsText(double raw) {
    char text[32];
    const double units = raw / 65536;
    std::snprintf(text, sizeof text, "%.2f", std::fabs(units) < 0.005 ? 0.0 : units);
    return text;
}

std::string Where(Point p) {
    return "(" + UnitsText(static_cast<double>(p.x)) + ", " + UnitsText(static_cast<double>(p.y)) +
           ")";
}
