// The renderer: textures, the per-column display table, wall projection and
// the portal walk. During a frame only the display table is written; EndFrame
// then draws every screen column exactly once.
#pragma once

#include "frame/frame.h"
#include "tables/fixed.h"

#include <cstdint>

struct Wall;
struct Sector;

// A wall texture, stored on its side: row r is texture column r, pixel 0 at
// the bottom of the wall. Only rows and pixels 0..63 are ever read.
struct TextureSt {
    Frame pixels;  // owned copy of the image
};

// What one screen column shows this frame.
struct DisplayEntry {
    TextureSt* texture;
    fixed height;   // on-screen wall height in pixels
    int column;     // texture column 0..63
    uint8_t frame;  // UFC when last written; equal to UFC means claimed
};

extern DisplayEntry* DisplayTable;  // kScreenWidth entries, by AllocateDisplayTable
// The frame stamp runs 1..255; at the wrap every entry's stamp goes back to
// 0, which no frame has, so an entry is current only in the frame that wrote it.
extern uint8_t UFC;
extern int LowLine, HighLine;  // columns outside [LowLine, HighLine] are claimed
extern int IVLow, IVHigh;      // span found by the last IsVisible
extern int sc;                 // sectors walked this frame; the loop starts it at 1

// How deep the walk may nest: the number of sectors of the world drawn, set
// with the world. A ray crosses each convex sector at most once, so a sound
// world's walk never nests that deep; the bound only stops a malformed world
// whose sectors see each other in a loop. 64 until a world is set up.
extern int PortalDepthLimit;

// Copies the image; false, with null pixels, when there is no memory for the
// copy. FreeTexture takes a texture with null pixels too.
bool SetupTexture(TextureSt* texture, const Frame& image);
void FreeTexture(TextureSt* texture);

// Which entry each column draws this frame, one pass over the table: a
// claimed column its own; an unclaimed one the nearest column to its left
// claimed this frame (the first claimed one to its right when none is), so
// the gaps where openings meet take the wall beside them and no entry of an
// earlier frame is drawn; with no column claimed, the background. The
// drawers call it first; ColumnEntry then reads what it chose.
void ChooseColumnEntries();
extern const DisplayEntry* ColumnEntries[kScreenWidth];
inline const DisplayEntry& ColumnEntry(int x) { return *ColumnEntries[x]; }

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

// The display table, once for a run: every entry unclaimed, with no texture
// and height 0, so a column never written draws nothing. Freeing sets the
// pointer to null.
void AllocateDisplayTable();
void FreeDisplayTable();

// Starts a frame: a new stamp (stamps cleared when it wraps), and every
// column of the screen open.
void BeginFrame();
// The frame drawn into is at least the screen's size (see Frame for its rows).
void DrawSlither(const Frame& frame, TextureSt* texture, int x, int top, int rows, int column);
void EndFrame(const Frame& frame);

// Draws a whole frame in one pass: the ceiling colour over the rows above
// the middle row, the floor colour from it down, and EndFrame's columns,
// byte for byte what the two fills and EndFrame leave in the frame.
using FrameDrawer = void (*)(const Frame& frame, int ceiling, int floor);
// The fast drawer for this processor, chosen once before main; null where
// the processor lacks the instructions it needs. Tests and the bench may
// clear it to use the plain path.
extern FrameDrawer FastFrameDrawer;
const char* FrameDrawerName();  // "avx512vbmi", "simd128" as WebAssembly, or "plain" when null
// True when FastFrameDrawer is set and can draw into the frame: one at least
// the screen's size.
bool FastFrameDrawerFits(const Frame& frame);

// Claims every open column in [firstColumn, lastColumn] whose ray meets the
// solid wall's front face, and keeps LowLine and HighLine tight.
void AddWall(const Wall* wall, unsigned viewAngle, fixed viewX, fixed viewY, int firstColumn,
             int lastColumn);

// 1 when the portal's front is seen in some open column of the span, which is
// then left in IVLow and IVHigh.
int IsVisible(const Wall* wall, unsigned viewAngle, fixed viewX, fixed viewY, int firstColumn,
              int lastColumn);

// Walks the sector and, through its visible portals, every sector behind it,
// noting each sector walk in LastWalk.
void DrawSector(const Sector* sector, unsigned viewAngle, fixed viewX, fixed viewY, int firstColumn,
                int lastColumn);

// One sector walk of a frame.
struct SectorVisit {
    const Sector* sector;
    const Wall* portal;           // the opening it was entered through; null for the first
    int firstColumn, lastColumn;  // the span it was walked in
    int depth;                    // openings passed on the way
};

// A sound world is walked a few times a frame (the built-in one at most
// three); visits past this many are walked but not noted.
constexpr int kMaxNotedVisits = 256;

// What the last DrawSector did, visits in the order they began. Each visit's
// claims all come before the next visit begins, so replaying the visits in
// order rebuilds the display table one visit at a time.
struct WalkRecord {
    unsigned viewAngle;
    fixed viewX, viewY;
    int count;  // visits noted; equals sc unless the walk outgrew the record
    SectorVisit visits[kMaxNotedVisits];
};
extern WalkRecord LastWalk;

// Claims again what one visit of LastWalk claimed: its sector's solid walls
// within its span, from the walk's eye point. After BeginFrame, replaying
// visits 0..k-1 leaves the claims of the first k visits.
void ReplayVisit(const SectorVisit& visit);
