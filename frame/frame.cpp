// Frames with pixels of their own, and the plain copies between frames.
#include "frame/frame.h"

#include <cstddef>
#include <cstring>
#include <new>

bool NewFrame(Frame* frame, int w, int h) {
    frame->w = w;
    frame->h = h;
    frame->line = nullptr;
    if (w <= 0 || h <= 0) return false;
    // Pointers and pixels share one allocation. The size_t casts keep w x h from overflowing int:
    // 4096 x 4096 is 16 MiB of pixels plus 4096 row pointers.
    const size_t pointers = static_cast<size_t>(h) * sizeof(unsigned char*);
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    unsigned char* block = new (std::nothrow) unsigned char[pointers + pixels];
    if (block == nullptr) return false;
    frame->line = reinterpret_cast<unsigned char**>(block);
    for (int y = 0; y < h; y++)
        frame->line[y] = block + pointers + static_cast<size_t>(y) * static_cast<size_t>(w);
    return true;
}

void FreeFrame(Frame* frame) {
    // line points at the block's start, so deleting it as bytes frees the pointers and pixels
    // together; a null line deletes nothing.
    delete[] reinterpret_cast<unsigned char*>(frame->line);
    frame->line = nullptr;
}

void ClearFrame(const Frame& frame, int colour) {
    for (int y = 0; y < frame.h; y++)
        std::memset(frame.line[y], colour, static_cast<size_t>(frame.w));
}

void CopyPixels(const Frame& from, const Frame& to, int sx, int sy, int dx, int dy, int w, int h) {
    if (w <= 0) return;
    // memmove copies each row correctly even when the two rectangles overlap within a row of the
    // same frame.
    for (int y = 0; y < h; y++)
        std::memmove(to.line[dy + y] + dx, from.line[sy + y] + sx, static_cast<size_t>(w));
}
