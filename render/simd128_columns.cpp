// The fast frame drawer as WebAssembly SIMD: the ceiling and floor fills and
// EndFrame's columns in one pass, byte for byte. Sixteen columns at a time,
// each is worked out sixteen rows to a vector, from the lowest visible row's
// texel position and step as DrawSlither takes them, and its texels picked
// from its 64-byte strip by byte swizzles; the sixteen column vectors of each
// sixteen-row block are then turned into sixteen row pieces and stored. Rows
// that no column of the sixteen draws a wall on are filled with their colour.
// Compiled only for WebAssembly with SIMD (-msimd128).
#include "render/render.h"

#ifdef __wasm_simd128__

#include <wasm_simd128.h>

#include <cstdint>

namespace {

constexpr int kGroup = 16;                          // columns worked out together
constexpr int kBlocks = (kScreenHeight + 15) / 16;  // sixteen-row blocks of a column
static_assert(kScreenWidth % kGroup == 0, "the screen is whole groups wide");

// A column's wall rows, first to last (none when last < first), and the
// texel position at its lowest row and its step per row up.
struct ColumnWall {
    int first, last;
    uint32_t pos, step;
};

ColumnWall WallOf(const DisplayEntry& entry) {
    const int rows = entry.height >> 16;
    // (height >> 17) is (height >> 16) >> 1
    const StripRows s = ClipStrip((kScreenHeight >> 1) - (rows >> 1), rows, kScreenHeight);
    if (s.count <= 0) return ColumnWall{0, -1, 0, 0};
    return ColumnWall{s.top, s.top + s.count - 1, s.pos, s.step};
}

// Byte k of a block is row 16 b + k: ceiling above the middle row, floor
// from it down.
v128_t BlockBackground(int b, int ceiling, int floor) {
    alignas(16) uint8_t rows[16];
    for (int k = 0; k < 16; k++)
        rows[k] = static_cast<uint8_t>(16 * b + k < (kScreenHeight >> 1) ? ceiling : floor);
    return wasm_v128_load(rows);
}

// Texels of the 64-byte strip at the indices (0..63): a swizzle gives 0 for
// an index past 15, so each quarter of the strip answers only its own.
inline v128_t Texels(const v128_t strip[4], v128_t index) {
    const v128_t sixteen = wasm_i8x16_splat(16);
    v128_t got = wasm_i8x16_swizzle(strip[0], index);
    index = wasm_i8x16_sub(index, sixteen);
    got = wasm_v128_or(got, wasm_i8x16_swizzle(strip[1], index));
    index = wasm_i8x16_sub(index, sixteen);
    got = wasm_v128_or(got, wasm_i8x16_swizzle(strip[2], index));
    index = wasm_i8x16_sub(index, sixteen);
    return wasm_v128_or(got, wasm_i8x16_swizzle(strip[3], index));
}

// One column's blocks from..to (inclusive) into out, 16 bytes a block, top
// row first.
void WorkOutColumn(const DisplayEntry& entry, const ColumnWall& w, const v128_t* background,
                   int from, int to, v128_t* out) {
    if (w.last < w.first) {
        for (int b = from; b <= to; b++)
            out[b] = background[b];
        return;
    }
    const uint8_t* src = entry.texture->pixels.line[entry.column];
    const v128_t strip[4] = {wasm_v128_load(src), wasm_v128_load(src + 16),
                             wasm_v128_load(src + 32), wasm_v128_load(src + 48)};
    // Row y reads texel (pos + (last - y) * step) >> 20, in 32-bit
    // arithmetic as DrawSlither's sum; lanes j of a block are rows y0 + j.
    const int32_t step = static_cast<int32_t>(w.step);
    const v128_t down[4] = {wasm_i32x4_make(0, step, 2 * step, 3 * step),
                            wasm_i32x4_make(4 * step, 5 * step, 6 * step, 7 * step),
                            wasm_i32x4_make(8 * step, 9 * step, 10 * step, 11 * step),
                            wasm_i32x4_make(12 * step, 13 * step, 14 * step, 15 * step)};
    const v128_t lanes = wasm_i8x16_make(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int b = from; b <= to; b++) {
        const int y0 = 16 * b;
        if (y0 + 15 < w.first || y0 > w.last) {
            out[b] = background[b];
            continue;
        }
        const uint32_t top = w.pos + static_cast<uint32_t>(w.last - y0) * w.step;
        const v128_t at = wasm_i32x4_splat(static_cast<int32_t>(top));
        v128_t t[4];
        for (int q = 0; q < 4; q++)
            t[q] = wasm_u32x4_shr(wasm_i32x4_sub(at, down[q]), 20);
        // Wall rows hold 0..63, which narrowing keeps; other rows are masked.
        const v128_t index = wasm_u8x16_narrow_i16x8(wasm_i16x8_narrow_i32x4(t[0], t[1]),
                                                     wasm_i16x8_narrow_i32x4(t[2], t[3]));
        v128_t got = Texels(strip, index);
        if (y0 < w.first || y0 + 15 > w.last) {
            // Lanes k with first <= y0 + k <= last, counted from 0..15.
            const v128_t k = lanes;
            const v128_t wall = wasm_v128_and(
                wasm_i8x16_ge(k, wasm_i8x16_splat(
                                     static_cast<int8_t>(w.first - y0 < -1 ? -1 : w.first - y0))),
                wasm_i8x16_le(
                    k, wasm_i8x16_splat(static_cast<int8_t>(w.last - y0 > 16 ? 16 : w.last - y0))));
            got = wasm_v128_bitselect(got, background[b], wall);
        }
        out[b] = got;
    }
}

// Interleaves the low (high) eight bytes of a and b.
inline v128_t Low(v128_t a, v128_t b) {
    return wasm_i8x16_shuffle(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
}
inline v128_t High(v128_t a, v128_t b) {
    return wasm_i8x16_shuffle(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
}

// Sixteen column vectors become sixteen row vectors: four rounds of
// interleaving each vector with the one eight on.
void Transpose(v128_t v[16]) {
    for (int round = 0; round < 4; round++) {
        v128_t t[16];
        for (int i = 0; i < 8; i++) {
            t[2 * i] = Low(v[i], v[i + 8]);
            t[2 * i + 1] = High(v[i], v[i + 8]);
        }
        for (int i = 0; i < 16; i++)
            v[i] = t[i];
    }
}

// The colours of a frame: each block's rows, and whole rows of each.
struct Background {
    v128_t block[kBlocks];
    v128_t ceiling, floor;
};

void DrawGroup(const DisplayEntry* const* entries, const Frame& frame, int x0,
               const Background& bg) {
    // The rows where some column of the group has a wall.
    ColumnWall walls[kGroup];
    int first = kScreenHeight, last = -1;
    for (int c = 0; c < kGroup; c++) {
        const ColumnWall& w = walls[c] = WallOf(*entries[x0 + c]);
        if (w.last < w.first) continue;
        if (w.first < first) first = w.first;
        if (w.last > last) last = w.last;
    }
    const int from = last < first ? kBlocks : first / 16;
    const int to = last < first ? kBlocks : last / 16;
    for (int y = 0; y < kScreenHeight; y++) {
        if (y == 16 * from) y = 16 * to + 16;
        if (y >= kScreenHeight) break;
        wasm_v128_store(frame.line[y] + x0, y < (kScreenHeight >> 1) ? bg.ceiling : bg.floor);
    }
    if (from == kBlocks) return;
    static v128_t columns[kGroup][kBlocks];
    for (int c = 0; c < kGroup; c++)
        WorkOutColumn(*entries[x0 + c], walls[c], bg.block, from, to, columns[c]);
    for (int b = from; b <= to; b++) {
        v128_t v[16];
        for (int c = 0; c < kGroup; c++)
            v[c] = columns[c][b];
        Transpose(v);
        const int count = 16 * b + 16 < kScreenHeight ? 16 : kScreenHeight - 16 * b;
        for (int k = 0; k < count; k++)
            wasm_v128_store(frame.line[16 * b + k] + x0, v[k]);
    }
}

}  // namespace

void DrawFrameSimd128(const DisplayEntry* const* entries, const Frame& frame, int ceiling,
                      int floor) {
    Background bg;
    for (int b = 0; b < kBlocks; b++)
        bg.block[b] = BlockBackground(b, ceiling, floor);
    bg.ceiling = wasm_i8x16_splat(static_cast<int8_t>(ceiling));
    bg.floor = wasm_i8x16_splat(static_cast<int8_t>(floor));
    for (int x0 = 0; x0 < kScreenWidth; x0 += kGroup)
        DrawGroup(entries, frame, x0, bg);
}

#endif
