// The fast frame drawer: the ceiling and floor fills and EndFrame's columns
// in one pass, on processors with AVX-512 VBMI. A column's kScreenHeight bytes
// depend only on its wall height in rows, its 64-byte strip and the two
// background colours, so each 64-row slice of a column is one byte permute
// of the strip (plus the two colours) by a list of texel indices kept per
// height. Sixteen columns are then turned into sixteen-byte pieces of rows
// in registers and stored row by row. Compiled for those instructions
// through target attributes only, so the program runs on any x86-64.
#include "render/render.h"

#include <cstdint>
#include <cstring>

// Lists of texel indices are kept this long: the program's 600 rows, in
// whole 64-row slices. Taller screens take the plain path.
constexpr int kMaxRows = 640;

#if defined(__x86_64__) && defined(__GNUC__)
#define HAVE_VBMI_DRAWER 1
// GCC 12's AVX-512 intrinsics start from a deliberately undefined vector,
// which its own flow analysis then reports as maybe uninitialized.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#endif

#ifdef HAVE_VBMI_DRAWER

namespace {

#define VBMI [[gnu::target("avx512f,avx512bw,avx512vbmi")]]

constexpr int kSliceRows = 64;  // one permute reads a whole 64-texel strip
// Slices are marked in 16-bit masks.
static_assert(kMaxRows / kSliceRows <= 16, "a list has at most 16 slices");
constexpr int kGroup = 16;  // columns turned into row pieces together
// Groups drawn slice by slice: 256 columns. Rows are not whole cache lines
// apart, so in most rows a band's edge shares a line with the next band's,
// and that line is fetched again when the next band comes to it; wide bands
// make such lines few (bands of 64 columns drew the tour some 15% slower
// wherever the frame buffer's rows started off a line).
constexpr int kBand = 16;
// A slice all of one colour across a band is stored in 64-byte vectors.
static_assert(kBand * kGroup % 64 == 0, "a band is whole vectors wide");
// Lists kept, one per height, by height mod 4096: every height of walls at
// least 0.15 units away has a slot of its own.
constexpr int kSlots = 4096;
// Permute indices 0..63 pick a texel of the strip, 64 and 65 the ceiling
// and floor colours from the second table.
constexpr uint8_t kCeilingIndex = 64;
constexpr uint8_t kFloorIndex = 65;

// What is known of a list, kept apart from the lists themselves so that a
// look-up reads no cache line of a list it does not draw from.
struct ListInfo {
    uint16_t ceilingSlices;  // bit s: slice s of the list is all ceiling
    uint16_t floorSlices;    // bit s: all floor
    int tag;                 // rows + 1 of the list; 0 for none
    unsigned band;           // the last band that used it
};

// The kept lists, one slot per height mod kSlots, and after them spares for
// columns whose slot another column of the same band holds.
constexpr int kLists = kSlots + kBand * kGroup;
struct IndexCache {
    alignas(64) uint8_t index[kLists][kMaxRows];  // per screen row, top down (see MakeIndexList)
    ListInfo info[kLists];
    int sparesUsed;
    unsigned band;  // counts bands drawn
    bool taken;     // the lists' memory, taken whole at the first frame
};
IndexCache cache;

// Which texel, or which background colour, each row of a column shows when
// its wall is `rows` rows tall. The strip's placement and positions are
// DrawSlither's own arithmetic on EndFrame's arguments; the positions of the
// visible rows, pos + i * step from the lowest up, are computed sixteen rows
// at a time.
VBMI void MakeIndexList(uint8_t* list, int rows, int screenH) {
    const int middle = screenH >> 1;
    // (height >> 17) is (height >> 16) >> 1
    const StripRows strip = ClipStrip(middle - (rows >> 1), rows, screenH);
    const uint32_t pos = strip.pos, step = strip.step;
    const int first = strip.count > 0 ? strip.top : 0;  // visible wall rows, top and bottom
    const int last = strip.count > 0 ? strip.top + strip.count - 1 : -1;
    // Each 16 rows in the order Transpose takes them: the middle two fours swapped.
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15);
    for (int y0 = 0; y0 < kMaxRows; y0 += 16) {
        const __m512i y = _mm512_add_epi32(_mm512_set1_epi32(y0), lanes);
        const __m512i i = _mm512_sub_epi32(_mm512_set1_epi32(last), y);
        const __m512i texel = _mm512_srli_epi32(
            _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(pos)),
                             _mm512_mullo_epi32(i, _mm512_set1_epi32(static_cast<int>(step)))),
            20);
        const __mmask16 ceiling = _mm512_cmplt_epi32_mask(y, _mm512_set1_epi32(middle));
        const __mmask16 wall = _mm512_cmpge_epi32_mask(y, _mm512_set1_epi32(first)) &
                               _mm512_cmple_epi32_mask(y, _mm512_set1_epi32(last));
        const __m512i background = _mm512_mask_blend_epi32(ceiling, _mm512_set1_epi32(kFloorIndex),
                                                           _mm512_set1_epi32(kCeilingIndex));
        const __m512i index = _mm512_mask_blend_epi32(wall, background, texel);
        _mm_store_si128(reinterpret_cast<__m128i*>(list + y0), _mm512_cvtepi32_epi8(index));
    }
}

// Marks the slices of the list that show one background colour only. Rows
// past the screen's last are floor in every list, so the last slice is
// judged whole too.
VBMI void MarkPlainSlices(const uint8_t* list, int screenH, uint16_t* ceiling, uint16_t* floor) {
    *ceiling = *floor = 0;
    for (int s = 0; s * kSliceRows < screenH; s++) {
        const __m512i slice = _mm512_load_si512(list + s * kSliceRows);
        if (_mm512_cmpeq_epi8_mask(slice, _mm512_set1_epi8(kCeilingIndex)) == ~0ull)
            *ceiling |= static_cast<uint16_t>(1u << s);
        if (_mm512_cmpeq_epi8_mask(slice, _mm512_set1_epi8(kFloorIndex)) == ~0ull)
            *floor |= static_cast<uint16_t>(1u << s);
    }
}

// The number of the list for walls `rows` rows tall. A slot is taken over
// by another height only when no column of the band being drawn uses it.
VBMI int FindIndexList(int rows) {
    if (rows < 0) rows = 0;  // draws nothing, as 0 does
    int list = rows & (kSlots - 1);
    ListInfo* info = &cache.info[list];
    if (info->tag != rows + 1) {
        if (info->band == cache.band) {
            list = kSlots + cache.sparesUsed++;
            info = &cache.info[list];
        }
        MakeIndexList(cache.index[list], rows, kScreenHeight);
        MarkPlainSlices(cache.index[list], kScreenHeight, &info->ceilingSlices, &info->floorSlices);
        info->tag = rows + 1;
    }
    info->band = cache.band;
    return list;
}

// Starts a band: its columns may take over any slot.
void StartBand() {
    if (!cache.taken) {
        // All the lists' memory is taken at the first frame: taken as heights
        // are first met, the program's size would creep up for a long while.
        std::memset(static_cast<void*>(&cache), 0, sizeof cache);
        cache.taken = true;
    }
    cache.band++;
    cache.sparesUsed = 0;
}

// Sixteen columns ready to draw.
struct Group {
    __m512i strips[kGroup];        // zero where nothing is drawn
    const uint8_t* lists[kGroup];  // texel indices per row
    unsigned ceilingSlices;        // bit s: slice s is all ceiling in all sixteen
    unsigned floorSlices;          // all floor
};

VBMI void PrepareGroup(const DisplayEntry* const* entries, int x, Group* g) {
    g->ceilingSlices = g->floorSlices = ~0u;
    for (int c = 0; c < kGroup; c++) {
        const DisplayEntry& entry = *entries[x + c];
        const int rows = entry.height >> 16;
        const int list = FindIndexList(rows);
        g->lists[c] = cache.index[list];
        g->ceilingSlices &= cache.info[list].ceilingSlices;
        g->floorSlices &= cache.info[list].floorSlices;
        // A strip that draws nothing is not read, as in DrawSlither.
        g->strips[c] = rows > 0 ? _mm512_loadu_si512(entry.texture->pixels.line[entry.column])
                                : _mm512_setzero_si512();
    }
}

// Sixteen column slices, one per register, become sixteen row registers:
// afterwards v[k] holds, in its 128-bit lane L, row 16 L + k of the slice
// across the sixteen columns. Within each lane this transposes a 16 x 16
// matrix of bytes in four rounds, each swapping blocks of 1, 2, 4 and 8
// bytes between registers 1, 2, 4 and 8 apart. The first two rounds shift
// and blend, which leaves the shuffle unit to the lookups and the last two
// rounds; those unpack, which takes the middle two dwords of each lane in
// swapped order: the index lists hold their rows that way.
VBMI void Transpose(__m512i v[kGroup]) {
    const __mmask64 oddBytes = 0xAAAAAAAAAAAAAAAAull;
    const __mmask64 oddWords = 0xCCCCCCCCCCCCCCCCull;
#pragma GCC unroll 8
    for (int p = 0; p < kGroup; p += 2) {
        const __m512i a = v[p], b = v[p + 1];
        v[p] = _mm512_mask_blend_epi8(oddBytes, a, _mm512_slli_epi16(b, 8));
        v[p + 1] = _mm512_mask_blend_epi8(oddBytes, _mm512_srli_epi16(a, 8), b);
    }
#pragma GCC unroll 16
    for (int p = 0; p < kGroup; p++) {
        if (p & 2) continue;
        const __m512i a = v[p], b = v[p + 2];
        v[p] = _mm512_mask_blend_epi8(oddWords, a, _mm512_slli_epi32(b, 16));
        v[p + 2] = _mm512_mask_blend_epi8(oddWords, _mm512_srli_epi32(a, 16), b);
    }
#pragma GCC unroll 16
    for (int p = 0; p < kGroup; p++) {
        if (p & 4) continue;
        const __m512i a = v[p], b = v[p + 4];
        v[p] = _mm512_unpacklo_epi32(a, b);
        v[p + 4] = _mm512_unpackhi_epi32(a, b);
    }
#pragma GCC unroll 8
    for (int p = 0; p < 8; p++) {
        const __m512i a = v[p], b = v[p + 8];
        v[p] = _mm512_unpacklo_epi64(a, b);
        v[p + 8] = _mm512_unpackhi_epi64(a, b);
    }
}

// count rows from lines[0] on, at column x, from the transposed slice.
VBMI void StoreRows(unsigned char* const* lines, int x, int count, const __m512i v[kGroup]) {
    if (count == kSliceRows) {
#pragma GCC unroll 16
        for (int k = 0; k < kGroup; k++) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(lines[k] + x),
                             _mm512_castsi512_si128(v[k]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(lines[16 + k] + x),
                             _mm512_extracti32x4_epi32(v[k], 1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(lines[32 + k] + x),
                             _mm512_extracti32x4_epi32(v[k], 2));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(lines[48 + k] + x),
                             _mm512_extracti32x4_epi32(v[k], 3));
        }
        return;
    }
    alignas(64) uint8_t rows[kSliceRows][kGroup];
    for (int k = 0; k < kGroup; k++) {
        _mm_store_si128(reinterpret_cast<__m128i*>(rows[k]), _mm512_castsi512_si128(v[k]));
        _mm_store_si128(reinterpret_cast<__m128i*>(rows[16 + k]),
                        _mm512_extracti32x4_epi32(v[k], 1));
        _mm_store_si128(reinterpret_cast<__m128i*>(rows[32 + k]),
                        _mm512_extracti32x4_epi32(v[k], 2));
        _mm_store_si128(reinterpret_cast<__m128i*>(rows[48 + k]),
                        _mm512_extracti32x4_epi32(v[k], 3));
    }
    for (int r = 0; r < count; r++)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lines[r] + x),
                         _mm_load_si128(reinterpret_cast<const __m128i*>(rows[r])));
}

VBMI void FillRows(unsigned char* const* lines, int x, int count, __m128i colour) {
    for (int r = 0; r < count; r++)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lines[r] + x), colour);
}

// Slice s (rows from lines[0] on, count of them) of the group's columns from x.
VBMI void DrawSlice(unsigned char* const* lines, int x, int s, int count, const Group& g,
                    __m512i background) {
    if (g.ceilingSlices >> s & 1) {
        FillRows(
            lines, x, count,
            _mm512_castsi512_si128(_mm512_permutexvar_epi8(_mm512_setzero_si512(), background)));
        return;
    }
    if (g.floorSlices >> s & 1) {
        FillRows(lines, x, count,
                 _mm512_castsi512_si128(_mm512_permutexvar_epi8(_mm512_set1_epi8(1), background)));
        return;
    }
    __m512i v[kGroup];
#pragma GCC unroll 16
    for (int c = 0; c < kGroup; c++)
        v[c] = _mm512_permutex2var_epi8(g.strips[c], _mm512_load_si512(g.lists[c] + s * kSliceRows),
                                        background);
    Transpose(v);
    StoreRows(lines, x, count, v);
}

VBMI void DrawFrameVbmi(const DisplayEntry* const* entries, const Frame& frame, int ceiling,
                        int floor) {
    const __m512i background = _mm512_set1_epi16(static_cast<short>((floor << 8) | ceiling));
    Group band[kBand];
    for (int x0 = 0; x0 < kScreenWidth; x0 += kBand * kGroup) {
        const int groups =
            (kScreenWidth - x0) / kGroup < kBand ? (kScreenWidth - x0) / kGroup : kBand;
        StartBand();
        for (int j = 0; j < groups; j++)
            PrepareGroup(entries, x0 + j * kGroup, &band[j]);
        unsigned ceilingBand = groups == kBand ? ~0u : 0, floorBand = ceilingBand;
        for (int j = 0; j < groups; j++) {
            ceilingBand &= band[j].ceilingSlices;
            floorBand &= band[j].floorSlices;
        }
        for (int s = 0; s * kSliceRows < kScreenHeight; s++) {
            const int left = kScreenHeight - s * kSliceRows;
            const int count = left < kSliceRows ? left : kSliceRows;
            if ((ceilingBand | floorBand) >> s & 1) {
                const __m512i colour = _mm512_permutexvar_epi8(
                    _mm512_set1_epi8(ceilingBand >> s & 1 ? 0 : 1), background);
                for (int r = 0; r < count; r++)
                    for (int k = 0; k < kBand * kGroup; k += 64)
                        _mm512_storeu_si512(frame.line[s * kSliceRows + r] + x0 + k, colour);
                continue;
            }
            for (int j = 0; j < groups; j++)
                DrawSlice(frame.line + s * kSliceRows, x0 + j * kGroup, s, count, band[j],
                          background);
        }
    }
}

FrameDrawer FindFrameDrawer() {
    __builtin_cpu_init();  // runs before main: the feature flags are not yet read
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi"))
        return DrawFrameVbmi;
    return nullptr;
}

}  // namespace

#elif defined(__wasm_simd128__)

void DrawFrameSimd128(const DisplayEntry* const* entries, const Frame& frame, int ceiling,
                      int floor);  // simd128_columns.cpp

namespace {
// A browser without the vector instructions does not load the program at all.
FrameDrawer FindFrameDrawer() { return DrawFrameSimd128; }
}  // namespace

#else

namespace {
FrameDrawer FindFrameDrawer() { return nullptr; }
}  // namespace

#endif

FrameDrawer ProcessorFrameDrawer() {
    static const FrameDrawer found = FindFrameDrawer();  // asked once
    return found;
}

void ChooseFrameDrawer(RenderState* r, bool plain) {
    r->drawer = plain ? nullptr : ProcessorFrameDrawer();
}

#ifdef __wasm_simd128__
const char* FrameDrawerName(const RenderState& r) { return r.drawer ? "simd128" : "plain"; }
#else
const char* FrameDrawerName(const RenderState& r) { return r.drawer ? "avx512vbmi" : "plain"; }
#endif

// Groups of sixteen columns cover the screen, and its rows fit the lists.
static_assert(kScreenWidth % 16 == 0 && kScreenHeight <= kMaxRows, "the screen suits the drawer");

// The frames the fast drawer takes: every byte it writes is one the two
// fills and EndFrame write, and nothing they write is left out.
bool FastFrameDrawerFits(const RenderState& r, const Frame& frame) {
    return r.drawer != nullptr && frame.w >= kScreenWidth && frame.h >= kScreenHeight;
}
