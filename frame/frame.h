// The 8-bit pictures the core draws into and reads from, the palette they
// are shown with and the screen's size. The core owns its pixels: a platform
// shows a frame, it does not lend the core a surface of its own type.
#pragma once

#include <cstdint>

// The screen the core draws for. The column tables and the display table have
// one entry per column, and every frame is this size.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// An 8-bit picture: w x h palette indices, row y starting at line[y]. The
// column drawers step down a column by line[1] - line[0], so the rows of a
// frame they draw into must lie that same distance apart (a frame may be a
// window into a larger picture). A platform may wrap pixels it already has
// (the rows of a library bitmap) without copying them.
struct Frame {
    int w, h;
    unsigned char** line;  // h row pointers
};

// A frame with pixels of its own: one block, the row pointers then the rows,
// w bytes apart. False, with line null, when there is no memory for it.
// A frame made here is released with FreeFrame; FreeFrame takes one whose
// line is null too.
bool NewFrame(Frame* frame, int w, int h);
void FreeFrame(Frame* frame);

// Every pixel to one colour.
void ClearFrame(const Frame& frame, int colour);
// A copy of the w x h pixels at (sx, sy) of from at (dx, dy) of to; the
// caller keeps both rectangles inside their frames.
void CopyPixels(const Frame& from, const Frame& to, int sx, int sy, int dx, int dy, int w, int h);

// A palette entry as an 8-bit screen takes it: each channel 0..63.
struct Colour {
    uint8_t r, g, b;
};
// The 256 colours every frame of a run is shown with.
struct Palette {
    Colour colours[256];
};
