// Drawing on a frame for the map: points, lines, rectangles, filled convex
// polygons and circles, and text in a small font of the program's own. Every
// primitive stays inside the canvas's clip rectangle, pixel by pixel.
#pragma once

#include "frame/frame.h"

// A frame and the rectangle, corners included, that drawing may touch.
struct Canvas {
    Frame frame;
    int left, top, right, bottom;
};

// The whole frame.
Canvas WholeCanvas(const Frame& frame);
// The part of the canvas inside the rectangle (x, y, w, h).
Canvas ClipCanvas(const Canvas& canvas, int x, int y, int w, int h);

void PutPixel(const Canvas& canvas, int x, int y, int colour);
// From (x1, y1) to (x2, y2), both ends drawn: one pixel a step along the
// longer axis, the other axis stepping when the error reaches half a pixel.
void DrawLine(const Canvas& canvas, int x1, int y1, int x2, int y2, int colour);
// The rectangle between two corners, filled or its outline only.
void FillRect(const Canvas& canvas, int x1, int y1, int x2, int y2, int colour);
void DrawRect(const Canvas& canvas, int x1, int y1, int x2, int y2, int colour);
// A disc: each row from the midpoint circle of that radius across.
void FillCircle(const Canvas& canvas, int x, int y, int radius, int colour);
// A convex polygon of n corners, xy holding x and y of each in turn: every
// pixel whose centre lies inside it or on its edges.
void FillPolygon(const Canvas& canvas, int n, const int* xy, int colour);

// Text in cells kTextCell pixels square, its top left corner at (x, y); only
// the letters' pixels are drawn.
constexpr int kTextCell = 8;
void DrawText(const Canvas& canvas, int x, int y, const char* text, int colour);
int TextWidth(const char* text);
