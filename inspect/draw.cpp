// The map's drawing primitives, on plain frames.
#include "inspect/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The clip rectangle includes its corners, so a 320 by 200 frame gives left 0, top 0, right 319,
// bottom 199.
Canvas WholeCanvas(const Frame& frame) { return Canvas{frame, 0, 0, frame.w - 1, frame.h - 1}; }

Canvas ClipCanvas(const Canvas& canvas, int x, int y, int w, int h) {
    Canvas c = canvas;
    // The result is the overlap with the existing clip, so clipping never widens it. A rectangle
    // wholly outside leaves left greater than right, and every primitive then draws nothing.
    c.left = std::max(c.left, x);
    c.top = std::max(c.top, y);
    c.right = std::min(c.right, x + w - 1);
    c.bottom = std::min(c.bottom, y + h - 1);
    return c;
}

void PutPixel(const Canvas& c, int x, int y, int colour) {
    // Pixels outside the clip are dropped silently. Inside, `frame.line[y]` is the row's start,
    // indexed by x.
    if (x < c.left || x > c.right || y < c.top || y > c.bottom) return;
    c.frame.line[y][x] = static_cast<unsigned char>(colour);
}

namespace {

// One row from x1 to x2, clipped.
void Span(const Canvas& c, int x1, int x2, int y, int colour) {
    if (y < c.top || y > c.bottom) return;
    x1 = std::max(x1, c.left);
    x2 = std::min(x2, c.right);
    // Only colour's low byte is written. A row lying wholly left or right of the clip ends with x1
    // > x2 and writes nothing.
    if (x1 <= x2) std::memset(c.frame.line[y] + x1, colour, static_cast<size_t>(x2 - x1 + 1));
}

}  // namespace

void DrawLine(const Canvas& c, int x1, int y1, int x2, int y2, int colour) {
    // Bresenham's line, with the error doubled so it stays integer. Tracing (0,0) to (4,2) plots
    // (0,0), (1,1), (2,1), (3,2), (4,2).
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
    if (dx >= dy) {
        for (int x = x1, y = y1, error = 2 * dy - dx;; x += sx, error += 2 * dy) {
            PutPixel(c, x, y, colour);
            // The test comes after plotting, so the end pixel is drawn, and a line from a point to
            // itself draws one pixel.
            if (x == x2) break;
            if (error >= 0) {
                y += sy;
                error -= 2 * dx;
            }
        }
    } else {
        // This is the steep case: the same steps with the axes swapped.
        for (int x = x1, y = y1, error = 2 * dx - dy;; y += sy, error += 2 * dx) {
            PutPixel(c, x, y, colour);
            if (y == y2) break;
            if (error >= 0) {
                x += sx;
                error -= 2 * dy;
            }
        }
    }
}

void FillRect(const Canvas& c, int x1, int y1, int x2, int y2, int colour) {
    // Corners may come in either order.
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    for (int y = y1; y <= y2; y++)
        Span(c, x1, x2, y, colour);
}

void DrawRect(const Canvas& c, int x1, int y1, int x2, int y2, int colour) {
    DrawLine(c, x1, y1, x2, y1, colour);
    DrawLine(c, x1, y2, x2, y2, colour);
    DrawLine(c, x1, y1, x1, y2, colour);
    DrawLine(c, x2, y1, x2, y2, colour);
}

// The midpoint circle, one octant: each of its points gives the rows at
// four heights their width.
void FillCircle(const Canvas& c, int x, int y, int radius, int colour) {
    // A radius of 0 draws one pixel: after one pass cx becomes 1, which exceeds cy = 0, and the
    // loop ends.
    int cx = 0, cy = radius;
    int decision = 1 - radius, east = 3, southEast = 5 - 2 * radius;
    do {
        Span(c, x - cy, x + cy, y - cx, colour);
        Span(c, x - cy, x + cy, y + cx, colour);
        Span(c, x - cx, x + cx, y - cy, colour);
        Span(c, x - cx, x + cx, y + cy, colour);
        // A negative decision keeps the point on the same row. east and southEast are the
        // increments for the next step, each growing by a constant.
        if (decision < 0) {
            decision += east;
            southEast += 2;
        } else {
            decision += southEast;
            southEast += 4;
            cy--;
        }
        east += 2;
        cx++;
    } while (cx <= cy);
}

// Row by row: the row meets the convex polygon's edges in one stretch, from
// the leftmost crossing to the rightmost; pixels whose centres lie in it.
void FillPolygon(const Canvas& c, int n, const int* xy, int colour) {
    // xy must hold 2n values.
    if (n < 1) return;
    int top = xy[1], bottom = xy[1];
    for (int i = 1; i < n; i++) {
        top = std::min(top, xy[2 * i + 1]);
        bottom = std::max(bottom, xy[2 * i + 1]);
    }
    for (int y = top; y <= bottom; y++) {
        double from = HUGE_VAL, to = -HUGE_VAL;
        for (int i = 0; i < n; i++) {
            const int j = (i + 1) % n;
            const int xa = xy[2 * i], ya = xy[2 * i + 1], xb = xy[2 * j], yb = xy[2 * j + 1];
            // This skips edges that miss the row. A horizontal edge adds both its ends instead,
            // which also keeps the division below off a zero height.
            if (y < std::min(ya, yb) || y > std::max(ya, yb)) continue;
            if (ya == yb) {
                from = std::min(from, static_cast<double>(std::min(xa, xb)));
                to = std::max(to, static_cast<double>(std::max(xa, xb)));
                continue;
            }
            const double x = xa + static_cast<double>(xb - xa) * (y - ya) / (yb - ya);
            from = std::min(from, x);
            to = std::max(to, x);
        }
        // The 1e-9 slack keeps a crossing that lands on a whole pixel, such as 2.0000000001, from
        // losing that pixel to rounding.
        if (from <= to)
            Span(c, static_cast<int>(std::ceil(from - 1e-9)),
                 static_cast<int>(std::floor(to + 1e-9)), y, colour);
    }
}
