// The world model: walls, sectors and their set-up.
#pragma once

#include "tables/tables.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Sector;

// A directed edge from its start vertex; the sector lies toward (-dy, dx).
struct Wall {
    fixed x, y;         // start vertex
    fixed dx, dy;       // unit direction toward the end vertex
    unsigned angle;     // direction in 1/8192 turns; only the low 13 bits matter
    fixed length;       // start to end
    int skin;           // the skin it shows, 0..kSkins-1; never drawn on a portal
    Sector* neighbour;  // the sector beyond a portal, else null
};

// A wall is a portal exactly when a sector lies beyond it.
inline bool IsPortal(const Wall& wall) { return wall.neighbour != nullptr; }

// A convex room; after SetupSector its portals come before its solid walls.
struct Sector {
    Wall* walls;
    int numWalls;
};

// The three wall skins a world may name, in the order a skin table lists them.
enum class Skin { Brick, Brickd, Weirdo };
constexpr int kSkins = 3;
constexpr int kSolid = -1;  // a wall that opens into no sector
// The skins' names as world files write them, in Skin's order.
extern const char* const kSkinNames[kSkins];

// A wall as a world gives it, before set-up.
struct WallDef {
    int from, to;  // vertex indices
    Skin skin;
    int leadsTo;  // sector index, or kSolid
};

// A whole world. The first part is what the built-in constants or a world
// file give; SetupWorld then makes the walls and sectors, which the owner
// keeps for the whole run. Walls point at sectors, so neither vector is
// resized after set-up.
struct World {
    std::vector<std::array<fixed, 2>> vertices;
    std::vector<int> sectorWalls;   // walls of each sector, stored one sector after another
    std::vector<WallDef> wallDefs;  // sector by sector, in that order
    fixed startX, startY;
    unsigned startAngle;  // 0..8191
    int startSector;

    std::vector<Wall> walls;
    std::vector<Sector> sectors;
};

// The largest world a file may describe.
constexpr size_t kMaxWorldSectors = 4096;
constexpr size_t kMaxWorldWalls = 65536;
constexpr int kMaxSectorWalls = 256;
constexpr size_t kMaxWorldVertices = 65536;
// Every coordinate within +-this many units, so that any two points of a
// world differ by less than 16.16 holds (docs/world-format.md, Limits).
constexpr int kLargestCoordinate = 10000;
constexpr int64_t kLargestWorldFile = int64_t{4} << 20;  // bytes

// Words of a line of text, as world files and replay scripts are read: the
// runs of characters between blanks (space, tab, CR, VT, FF).
std::vector<std::string> SplitWords(const std::string& line);
// A word as a message shows it, in double quotes: bytes that are not
// printable as \xNN, so a stray NUL or control byte cannot cut or garble the
// line; at most 40 bytes of it, a longer word ending in "...".
std::string QuotedWord(const std::string& word);

// Reads a world file (its format: docs/world-format.md) and checks it whole:
// on success the world is described and sound, ready for SetupWorld. On the
// first fault returns false with one line "FILE:LINE: what is wrong" (just
// "FILE: ..." when the file cannot be read at all). Needs no screen.
bool LoadWorldFile(const char* file, World* world, std::string* error);
// The same for a world file's text already in memory, its messages naming
// the file as `name` ("NAME:LINE: ...").
bool LoadWorldText(const char* name, const std::string& text, World* world, std::string* error);

// Numbers as a world file writes them: a coordinate as the shortest decimal
// that reads back as the same 16.16 value, a heading in 1/8192 turns as the
// shortest number of degrees that rounds back to it.
std::string CoordinateText(fixed raw);
std::string HeadingText(unsigned turns);

// Whether the point lies inside the sector, off the line of every wall:
// the test a world file's start line passes. Exact, in integers, and
// the same on a world's walls before and after they are stored for the
// renderer (the mirror reverses each wall as well).
// With lineCounts, a point on a wall's line is inside too: on an opening's
// line it is then in both rooms.
bool InsideSector(const World& world, int sector, fixed x, fixed y, bool lineCounts = false);

// SetupWall for every wall and SetupSector for every sector, sector by
// sector. Walls keep their skin's number; the renderer binds the textures.
void SetupWorld(World* world);

// A vertex is two consecutive fixed values, x then y.
void SetupWall(Wall* wall, int skin, const fixed* start, const fixed* end, Sector* neighbour);
void SetupSector(Sector* sector);

// Orders portals first; walls of the same kind compare equal.
int WallCompFunc(const void* a, const void* b);

// Signed distance of point (px, py) from the wall's line, negative on the side
// of the wall's own sector. Renderer and motion measure sides with this one
// formula, so they always agree which side the viewer is on.
inline fixed NormalOffset(const Wall* wall, fixed px, fixed py) {
    return WrapSub(fixmul(WrapSub(wall->y, py), wall->dx), fixmul(WrapSub(wall->x, px), wall->dy));
}
