// The display table, the frame stamp and the drawing of columns.
#include "render/render.h"

#include <cstddef>

void BeginFrame(RenderState* r) {
    // An 8-bit stamp alone would make an unclaimed column's own entry current
    // again 256 frames after it was written.
    if (++r->UFC == 0) {
        r->UFC = 1;
        for (int x = 0; x < kScreenWidth; x++)
            r->DisplayTable[x].frame = 0;
    }
    r->LowLine = 0;
    r->HighLine = kScreenWidth - 1;
    r->sc = 1;
}

namespace {

// Each strip loop is some 26 bytes. Starting its function on a cache line
// keeps the loop inside one 64-byte fetch block wherever the linker places
// this file; a loop split across two drew the frame about 40% slower here.
#define STRIP_LOOP [[gnu::noinline, gnu::aligned(64)]]

// Bottom row first: texel position pos there, growing by step per row up.
STRIP_LOOP void StripUp(unsigned char* dst, ptrdiff_t pitch, int count, const unsigned char* src,
                        uint32_t pos, uint32_t step) {
    for (int i = 0; i < count; i++, dst -= pitch, pos += step)
        *dst = src[pos >> 20];
}

// Top row first: texel position pos there, shrinking by step per row down.
STRIP_LOOP void StripDown(unsigned char* dst, ptrdiff_t pitch, int count, const unsigned char* src,
                          uint32_t pos, uint32_t step) {
    for (int i = 0; i < count; i++, dst += pitch, pos -= step)
        *dst = src[pos >> 20];
}

}  // namespace

void DrawSlither(const Frame& frame, const TextureSt* texture, int x, int top, int rows,
                 int column) {
    const StripRows s = ClipStrip(top, rows, kScreenHeight);
    if (s.count <= 0) return;
    const unsigned char* src = texture->pixels.line[column];
    const int bottom = s.top + s.count - 1;
    // Rows are a fixed pitch apart in every frame drawn into. Odd columns are drawn upward, even
    // ones downward with the same texel at each row: a column spans more cache lines than the
    // first-level cache holds, so each starts in the rows its right neighbour
    // (drawn just before) left there.
    const ptrdiff_t pitch = s.count > 1 ? frame.line[s.top + 1] - frame.line[s.top] : 0;
    if (x & 1) {
        StripUp(frame.line[bottom] + x, pitch, s.count, src, s.pos, s.step);
    } else {
        StripDown(frame.line[s.top] + x, pitch, s.count, src, s.pos + s.step * (s.count - 1),
                  s.step);
    }
}

// Draws nothing: the background stays.
static const DisplayEntry kNoWall{nullptr, 0, 0, 0, -1, nullptr};

void ChooseColumnEntries(RenderState* r) {
    const DisplayEntry* left = nullptr;  // the last claimed column so far
    int firstClaimed = kScreenWidth;
    for (int x = 0; x < kScreenWidth; x++) {
        if (r->DisplayTable[x].frame == r->UFC) {
            left = &r->DisplayTable[x];
            if (firstClaimed == kScreenWidth) firstClaimed = x;
        }
        r->walk.ColumnEntries[x] = left;
    }
    const DisplayEntry* edge =
        firstClaimed < kScreenWidth ? &r->DisplayTable[firstClaimed] : &kNoWall;
    for (int x = 0; x < firstClaimed; x++)
        r->walk.ColumnEntries[x] = edge;
}

int FillingColumn(const WalkRecord& walk, int x) {
    const DisplayEntry* entry = walk.ColumnEntries[x];
    if (entry == nullptr || entry == &kNoWall || walk.claims == nullptr) return -1;
    return static_cast<int>(entry - walk.claims);
}

// Each column draws the entry ChooseColumnEntries picks for it.
void EndFrame(RenderState* r, const Frame& frame) {
    ChooseColumnEntries(r);
    const int middle = kScreenHeight >> 1;
    for (int x = kScreenWidth - 1; x >= 0; x--) {
        const DisplayEntry& entry = ColumnEntry(*r, x);
        DrawSlither(frame, entry.texture, x, middle - (entry.height >> 17), entry.height >> 16,
                    entry.column);
    }
}

void DrawFastFrame(RenderState* r, const Frame& frame, int ceiling, int floor) {
    ChooseColumnEntries(r);
    r->drawer(r->walk.ColumnEntries, frame, ceiling, floor);
}
