// The renderer: textures, the per-column display table, wall projection and
// the portal walk. During a frame the walk writes only the display table and
// its own record of what it did (WalkRecord); EndFrame, or the fast drawer
// with the ceiling and floor (DrawFastFrame), then draws every screen column
// exactly once.
#pragma once

#include "frame/frame.h"
#include "tables/fixed.h"
#include "world/world.h"

#include <cstdint>
#include <vector>

// A wall texture, stored on its side: row r is texture column r, pixel 0 at
// the bottom of the wall. Only rows and pixels 0..63 are ever read.
struct TextureSt {
    Frame pixels;  // owned copy of the image
};

// What one screen column shows this frame, and who claimed it: the walk's
// record of the column, written with the entry.
struct DisplayEntry {
    const TextureSt* texture;
    fixed height;      // on-screen wall height in pixels
    int column;        // texture column 0..63
    uint8_t frame;     // UFC when last written; equal to UFC means claimed
    int visit;         // the walk's visit that claimed it
    const Wall* wall;  // the solid wall it shows
};

// Copies the image; false, with null pixels, when there is no memory for the
// copy. FreeTexture takes a texture with null pixels too.
bool SetupTexture(TextureSt* texture, const Frame& image);
void FreeTexture(TextureSt* texture);

// The part of a wall strip on the screen. Texel positions are 12.20 fixed,
// 0x04000000 all 64 texels of a strip; the lowest row drawn reads pos, and
// each row up step more.
struct StripRows {
    int top, count;  // the first row drawn and how many; none when count <= 0
    uint32_t pos, step;
};

// A strip `rows` rows tall from row `top` (above the screen when negative)
// clipped to a screen of screenH rows.
inline StripRows ClipStrip(int top, int rows, int screenH) {
    if (rows <= 0) return StripRows{0, 0, 0, 0};
    StripRows s{top, rows, 0, static_cast<uint32_t>(0x04000000 / rows)};
    if (top < 0) {
        s.count = rows + top;
        s.pos = s.step * static_cast<uint32_t>(-top);
        s.top = 0;
    }
    if (s.top + s.count > screenH) s.count = screenH - s.top;
    return s;
}

// Draws a whole frame in one pass: the ceiling colour over the rows above
// the middle row, the floor colour from it down, and each column's entry
// (entries: per column, as ChooseColumnEntries picks them), byte for byte
// what the two fills and EndFrame leave in the frame.
using FrameDrawer = void (*)(const DisplayEntry* const* entries, const Frame& frame, int ceiling,
                             int floor);
// The fast drawer this processor can run, chosen once; null where the
// processor lacks the instructions it needs.
FrameDrawer ProcessorFrameDrawer();

// One sector walk of a frame.
struct SectorVisit {
    const Sector* sector;
    const Wall* portal;           // the opening it was entered through; null for the first
    int parent;                   // the visit it was seen from; -1 for the first
    int depth;                    // openings passed on the way
    int firstColumn, lastColumn;  // the span it was walked in
};

// What the frame's walk did, written by the walk as it goes: every visit, in
// the order they began, and per column (in the display table's entries,
// which the wall projection writes) the visit and wall that claimed it.
// Each visit's claims all come before the next visit begins. Kept whole
// however long the walk: the visits grow as they must, and keep their room
// from frame to frame, so only a walk longer than any before allocates.
struct WalkRecord {
    unsigned viewAngle;
    fixed viewX, viewY;
    uint8_t stamp;  // the frame stamp the walk claimed under
    std::vector<SectorVisit> visits;
    const DisplayEntry* claims;  // the display table the walk claimed in
    // Per column, the entry it draws, as ChooseColumnEntries picked it: a
    // column nobody claimed repeats another's.
    const DisplayEntry* ColumnEntries[kScreenWidth];
};

// The renderer's whole state, owned by whoever composes frames (the run)
// and handed to every step of the frame. Field names are the design's.
struct RenderState {
    // What each column shows; entries keep their contents from frame to frame.
    DisplayEntry DisplayTable[kScreenWidth] = {};
    // The frame stamp runs 1..255; at the wrap every entry's stamp goes back
    // to 0, which no frame has, so an entry is current only in the frame that
    // wrote it.
    uint8_t UFC = 0;
    int LowLine = 0, HighLine = -1;  // columns outside [LowLine, HighLine] are claimed
    int IVLow = 0, IVHigh = -1;      // span found by the last IsVisible
    int sc = 0;                      // sectors walked this frame; BeginFrame starts it at 1
    // How deep the walk may nest (LimitWalkDepth). A ray crosses each convex
    // sector at most once, so a sound world's walk never nests as deep as its
    // sector count; the bound only stops a malformed world whose sectors see
    // each other in a loop.
    int PortalDepthLimit = 64;
    FrameDrawer drawer = ProcessorFrameDrawer();  // null: the plain path
    WalkRecord walk = {};
    int visit = -1;  // the visit walking now, which AddWall's claims name
    // The texture each wall skin shows, bound by the run: walls keep only
    // their skin's number.
    const TextureSt* skins[kSkins] = {};
};

// The walk may nest as deep as the world has sectors.
void LimitWalkDepth(RenderState* r, int numSectors);
// The fast drawer when usable (plain false and the processor has one), else
// the plain path.
void ChooseFrameDrawer(RenderState* r, bool plain);
const char* FrameDrawerName(const RenderState& r);  // "avx512vbmi", "simd128" or "plain"
// True when the state's drawer is a fast one and can draw into the frame:
// one at least the screen's size.
bool FastFrameDrawerFits(const RenderState& r, const Frame& frame);

// Which entry each column draws this frame, one pass over the table: a
// claimed column its own; an unclaimed one the nearest column to its left
// claimed this frame (the first claimed one to its right when none is), so
// the gaps where openings meet take the wall beside them and no entry of an
// earlier frame is drawn; with no column claimed, the background. The
// drawers call it first; ColumnEntry then reads what it chose.
void ChooseColumnEntries(RenderState* r);
inline const DisplayEntry& ColumnEntry(const RenderState& r, int x) {
    return *r.walk.ColumnEntries[x];
}

// Starts a frame: a new stamp (stamps cleared when it wraps), every column
// of the screen open, and sc at 1 for the viewer's own sector.
void BeginFrame(RenderState* r);
// The frame drawn into is at least the screen's size (see Frame for its rows).
void DrawSlither(const Frame& frame, const TextureSt* texture, int x, int top, int rows,
                 int column);
void EndFrame(RenderState* r, const Frame& frame);
// The whole frame, ceiling and floor with the columns, by the state's fast
// drawer; only where FastFrameDrawerFits.
void DrawFastFrame(RenderState* r, const Frame& frame, int ceiling, int floor);

// Claims every open column in [firstColumn, lastColumn] whose ray meets the
// solid wall's front face, and keeps LowLine and HighLine tight.
void AddWall(RenderState* r, const Wall* wall, unsigned viewAngle, fixed viewX, fixed viewY,
             int firstColumn, int lastColumn);

// 1 when the portal's front is seen in some open column of the span, which is
// then left in IVLow and IVHigh.
int IsVisible(RenderState* r, const Wall* wall, unsigned viewAngle, fixed viewX, fixed viewY,
              int firstColumn, int lastColumn);

// Walks the sector and, through its visible portals, every sector behind it,
// writing the walk down in r->walk as it goes.
void DrawSector(RenderState* r, const Sector* sector, unsigned viewAngle, fixed viewX, fixed viewY,
                int firstColumn, int lastColumn);

// Reading the walk's record.
inline int VisitCount(const WalkRecord& walk) { return static_cast<int>(walk.visits.size()); }
// The entry that claimed column x in the walk's frame (its visit and wall
// say who), or null when none did.
inline const DisplayEntry* ClaimOf(const WalkRecord& walk, int x) {
    if (walk.claims == nullptr) return nullptr;
    const DisplayEntry& e = walk.claims[x];
    return e.frame == walk.stamp ? &e : nullptr;
}

// The column whose entry column x draws, as ChooseColumnEntries picked it:
// x itself when claimed, -1 when no column is.
int FillingColumn(const WalkRecord& walk, int x);

// A ray's numbers, as the wall projection works them out for a column and a
// wall, from the walk's eye point.
struct ColumnRay {
    int viewAngleEntry;  // ViewAngleTable[column]
    unsigned g;          // the ray's angle against the wall, 0..8191
    fixed normal;        // N: the eye's offset from the wall's line, <= 0 in front
    bool crosses;        // the angle lets the ray cross the line ahead (else s is 0)
    int64_t along;       // s: where the ray crosses the line, from the start vertex
    bool meets;          // crosses, and 0 <= s <= the wall's length
    fixed hitX, hitY;    // that point (s clamped onto the wall)
    fixed distance;      // fixmul(N, AntiDistortionTable[column]): the divisor of the height
    fixed height;        // on-screen height in pixels, as the entry holds it
    int column;          // texture column 0..63
};
// The numbers of column x's ray against the wall; for the wall that claimed
// the column, those its display entry was written with.
ColumnRay RayAgainstWall(const WalkRecord& walk, const Wall* wall, int x);
