// Seeing inside the renderer: an overhead map of a frame's sector walk, and a
// frame held still and rebuilt one sector visit at a time.
#pragma once

#include "render/render.h"
#include "world/world.h"

#include <vector>

// Palette entries the texture tool keeps for the map; no texture uses them.
constexpr int kMapPanel = 240;    // the map's background
constexpr int kMapWall = 241;     // a solid wall
constexpr int kMapOpening = 242;  // a portal
constexpr int kMapWalked = 243;   // a room walked this frame
constexpr int kMapLatest = 244;   // the room and window of the latest step
constexpr int kMapWindow = 245;   // the two rays bounding a walk through an opening
constexpr int kMapViewer = 246;   // the viewer, its heading and field of view
constexpr int kMapText = 247;
constexpr int kMapFirstColour = kMapPanel;
constexpr int kMapColours = 8;

// A rectangle of a frame, in pixels.
struct MapBox {
    int x, y, w, h;
};

// How world units fall on the map: +y up, one scale both ways, and +x to
// the left. The view shows the world that way round (turning left raises the
// heading, toward +x), so what the view shows on its left the map shows on
// the viewer's left.
struct MapScale {
    double pixelsPerUnit;
    double left, top;            // the pixel where the world's leftmost x and topmost y fall
    double leftmostX, topmostY;  // those, in units: the largest x and y of any corner
};

// The map's place over a frame: the top right corner, clear of the status
// lines at the top left.
MapBox MapCorner(const Frame& frame);

// The scale at which every sector fits in the box above the legend, centred.
MapScale FitMap(const Sector* sectors, int numSectors, const MapBox& box);

// The map pixel of a world point.
void MapPixel(const MapScale& scale, fixed x, fixed y, int* px, int* py);

// The world direction of screen column i's ray from a viewer with heading
// viewAngle, read from the column ray table.
unsigned ColumnHeading(unsigned viewAngle, int column);

// Draws the map of a walk into box: the walls and openings, the rooms of its
// first shownVisits visits shaded (with how often each was walked, when more
// than once), each of their windows, the viewer with its field of view, and
// a legend. With highlightLatest the last shown visit stands out.
void DrawMap(const Frame& frame, const MapBox& box, const Sector* sectors, int numSectors,
             const WalkRecord& walk, int shownVisits, bool highlightLatest);

// A frame held still: its picture and which visit of its walk claimed each
// column, so that it can be shown as its first visits left it.
struct FrozenFrame {
    Frame picture;               // the frame as composed, before anything drawn over it
    std::vector<int> claimedBy;  // per column: the visit that claimed it, or -1
    int visits;                  // visits noted in the frame's walk
    int steps;                   // visits shown so far, 0..visits
};

// Keeps a copy of the frame just composed from LastWalk, and replays that
// walk's visits to learn which one claimed each column (this leaves the
// display table as the walk left it, under a new stamp). Starts at 0 steps.
// False when no copy could be made.
bool FreezeFrame(FrozenFrame* frozen, const Frame& frame);
void ReleaseFrozenFrame(FrozenFrame* frozen);

// Over a background already drawn in out: the columns claimed by the first
// `steps` visits; after the last step every column, so the whole frame.
void DrawSteps(const FrozenFrame& frozen, const Frame& out);
