// Seeing inside the renderer: an overhead map of a frame's sector walk, and a
// frame held still and rebuilt one sector visit at a time.
#pragma once

#include "inspect/draw.h"
#include "render/render.h"
#include "world/world.h"

#include <cstdint>
#include <string>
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
constexpr int kMapVisits = kMapWindow;  // a room's visit numbers
// The latest step's window: its room is kMapLatest, so its rays must differ.
constexpr int kMapLatestWindow = kMapWindow;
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

// The map's box moved beside the columns one visit drew (drawnBy: from
// DrawnBy), so that it never hides what a step adds: into the widest run of
// columns the visit left, as near the usual place as the run allows and no
// wider than usual, its rows kept; w = 0 when no run is kMapLeastWidth wide.
constexpr int kMapLeastWidth = 160;
MapBox BesideColumns(const MapBox& usual, const std::vector<int>& drawnBy, int visit);

// The scale at which every sector fits in the box above the legend, centred.
MapScale FitMap(const Sector* sectors, int numSectors, const MapBox& box);

// The map pixel of a world point.
void MapPixel(const MapScale& scale, fixed x, fixed y, int* px, int* py);

// The world direction of screen column i's ray from a viewer with heading
// viewAngle, read from the column ray table.
unsigned ColumnHeading(unsigned viewAngle, int column);

// Per column, the solid wall whose entry it draws, as the walk recorded its
// claims; a column nobody claimed shows the column its entry repeats; null
// when no column was claimed.
std::vector<const Wall*> ShownWalls(const WalkRecord& walk);
// Where the map's rays end, in world units, at the points the walk's
// arithmetic gives. A field-of-view ray ends on the wall its column shows;
// a window's ray where it leaves the visit's room: on the wall of the room
// that claimed its column, else on the opening through which a later visit
// claimed it, else (a column no wall claimed) on the wall of the room that
// the ray comes nearest to meeting.
void FieldRayEnd(const WalkRecord& walk, int column, double* x, double* y);
void WindowRayEnd(const WalkRecord& walk, int visit, int column, double* x, double* y);

// Draws the map of a walk into box at the fitted scale, as
// DrawReadableMap at zoom 0.
void DrawMap(const Frame& frame, const MapBox& box, const Sector* sectors, int numSectors,
             const WalkRecord& walk, int shownVisits, bool highlightLatest,
             const World* world = nullptr);

// A frame held still: its picture and which visit of its walk claimed each
// column, so that it can be shown as its first visits left it.
struct FrozenFrame {
    Frame picture;               // the frame as composed, before anything drawn over it
    std::vector<int> claimedBy;  // per column: the visit that claimed it, or -1
    std::vector<int> drawnBy;    // per column: the visit whose wall it shows (DrawnBy)
    int visits;                  // visits noted in the frame's walk
    int steps;                   // visits shown so far, 0..visits
    // Finer than a visit: the columns in the order the walk claimed them
    // (ClaimOrder), where each visit's claims begin in it (visits + 1
    // entries), and how many claims of the visit after the steps are shown.
    std::vector<int> claimOrder;
    std::vector<int> visitClaims;
    int claims = 0;
};

// Keeps a copy of the frame just composed and, from the walk that composed
// it, which visit claimed and which drew each column. Starts at 0 steps.
// False when no copy could be made.
bool FreezeFrame(FrozenFrame* frozen, const Frame& frame, const WalkRecord& walk);
void ReleaseFrozenFrame(FrozenFrame* frozen);

// Per column, the visit whose wall the column shows: the one that claimed
// it, or for a column nobody claimed (a corner's single column) the visit
// that claimed the column whose entry it repeats; -1 when no column was
// claimed.
std::vector<int> DrawnBy(const WalkRecord& walk);

// Over a background already drawn in out: the columns drawn by the first
// `steps` visits and the first `claims` columns the next one claimed; after
// the last step every column, so the whole frame.
void DrawSteps(const FrozenFrame& frozen, const Frame& out);

// The columns claimed in the walk's frame in the order the walk claimed
// them: visit by visit; within a visit wall by wall as the walk offers them
// (solid walls from the last stored), each wall's columns left to right. In
// *visitClaims where each visit's claims begin, and the end.
std::vector<int> ClaimOrder(const WalkRecord& walk, std::vector<int>* visitClaims);
// One claim on (the visit in progress completes with its last claim, and a
// visit that claims nothing with the step that reaches it) or back; false
// when there was none to add or take away.
bool StepClaim(FrozenFrame* frozen);
bool StepClaimBack(FrozenFrame* frozen);
// The column the latest claim shown added, or -1 when none of the visit in
// progress is shown.
int LatestClaim(const FrozenFrame& frozen);

// Which of the world's sectors this is, or -1 for one outside the array.
int SectorIndex(const Sector* sectors, int numSectors, const Sector* room);
// The sector whose walls hold this wall, or -1.
int SectorOfWall(const Sector* sectors, int numSectors, const Wall* wall);
// The world's corner numbers (as its file numbers them) of an opening's two
// ends, in the order its wall's line gives them (FROM, TO); false when the
// world does not describe it.
bool OpeningCorners(const World& world, const Wall* opening, int* from, int* to);

// Column spans in words: "0-340, 460-799", "12", or "none".
std::string ColumnSpans(const std::vector<int>& drawnBy, int visit);
// One visit of a walk in words, with the columns it was walked within and
// those it drew (drawnBy: from DrawnBy): "visit 2 of 3: sector 1, from
// sector 0 through opening 3-2, walked within 212-588, drew 212-588".
std::string VisitWords(const World& world, const WalkRecord& walk, int visit,
                       const std::vector<int>& drawnBy);
// What is shown over a frozen frame whose first `steps` visits are drawn:
// the latest of them in words, or that nothing is drawn yet, or that the
// frame is complete; and the keys that step on. Two rows of text, as a
// visit's words and the keys do not fit one row of the view.
struct SteppingLine {
    std::string what, keys;
};
SteppingLine DescribeSteps(const World& world, const WalkRecord& walk, int steps,
                           const std::vector<int>& drawnBy);

// "wall 4 of sector 1", as the sector stores its walls (openings first).
std::string WallWords(const World& world, const Wall* wall);
// The walk's record as text: a line with the eye point and the number of
// visits; a line per visit, "visit 2: sector 1, from visit 1 through wall 0
// of sector 0, depth 1, walked within 212-588, claimed 212-588"; and the
// columns no wall claimed, each with the column whose entry it draws.
std::vector<std::string> WalkLines(const World& world, const WalkRecord& walk);
// One column's numbers in words: who claimed it and the ray's numbers the
// projection used (from RayAgainstWall, the entry's own height and texture
// column); for a column no wall claimed, the column it is drawn as, then
// that one's.
std::string ColumnWords(const World& world, const WalkRecord& walk, int x);

// Per column: the visit of the walk that claimed it, or -1.
std::vector<int> ClaimedColumns(const WalkRecord& walk);
// How many columns no wall claimed among those the first shownVisits visits
// drew (each repeats another column's entry).
int UnclaimedColumns(const WalkRecord& walk, int shownVisits);

// The column tint's colours: kTintHues ramps of kTintShades, dark to light,
// in palette entries no texture uses, one ramp per visit (cycling).
constexpr int kTintHues = 6;
constexpr int kTintShades = 8;
constexpr int kTintFirstBlock = 4;    // the first three ramps: 4..27
constexpr int kTintSecondBlock = 40;  // the other three: 40..63
// A column no wall claimed, over its whole height.
constexpr int kTintUnclaimed = kMapText;
// The palette entry of a visit's colour at a shade, 0 dark .. kTintShades - 1.
int TintColour(int visit, int shade);

// Where the tint's colours repeat (more visits shown than hues), each
// visit's number in kMapVisits on the view, on the given row, over the widest
// run of columns it claimed, where that run is wide enough to hold it.
bool TintColoursRepeat(int shownVisits);
void NumberTintedVisits(const Frame& frame, const std::vector<int>& claimedBy, int shownVisits,
                        int row);

// How light each palette entry is, as a tint shade.
struct TintTable {
    uint8_t shade[256];
};
TintTable MakeTintTable(const Palette& palette);
// Recolours every column claimed by one of the first shownVisits visits of
// the walk in that visit's ramp, each pixel at its own shade, a column those
// visits drew that no wall claimed in kTintUnclaimed, and draws the edges of
// those visits' windows.
void TintColumns(const Frame& frame, const WalkRecord& walk, int shownVisits,
                 const TintTable& table);

// The large map: most of the view, beside a strip of it at the left that
// keeps the status lines.
MapBox LargeMap(int frameWidth, int frameHeight);
// Each zoom step brings the map this much nearer.
constexpr double kMapZoomStep = 1.5;
constexpr int kMapZoomIn = 8;    // the nearest zoom
constexpr int kMapZoomOut = -3;  // the farthest
// The fitted scale at zoom 0 (the whole world in the box); at any other zoom
// kMapZoomStep^zoom times nearer, with the viewer in the middle of the box.
MapScale ZoomedScale(const MapScale& fitted, const MapBox& box, int zoom, fixed viewX, fixed viewY);
// The map, in the corner or large and at any zoom: at zoom 0 the whole
// world fitted into the box above the legend, else zoomed around the walk's
// eye. Walls and openings; each walked room in its first visit's tint
// colour; every room labelled with its sector number ("S1") and, walked,
// its visits in walk order ("2,3"), where the room is large enough on the
// map for them; zoomed in, with world given, each corner's number as the
// file numbers it; each window in its visit's colour, the viewer with its
// field of view; with highlightLatest the latest of the first shownVisits
// visits stands out; the legend says which is which.
void DrawReadableMap(const Frame& frame, const MapBox& box, const Sector* sectors, int numSectors,
                     const WalkRecord& walk, int shownVisits, bool highlightLatest, int zoom,
                     const World* world = nullptr);
// Per sector: the numbers (from 1, in walk order) of the first shownVisits
// visits that walked it, "2,3"; empty for a room not walked.
std::vector<std::string> VisitNumbers(const Sector* sectors, int numSectors, const WalkRecord& walk,
                                      int shownVisits);
// The viewer's pose in a world file's terms: "x 3.25  y -1.50  heading 90.0
// sector 2", x to the right and y up in units, the heading in degrees
// counter-clockwise from +x, as a start line takes them.
std::string PositionWords(fixed x, fixed y, unsigned angle, int sector);

// One column followed from its ray to its pixels, as the frame's walk left
// it: the column whose entry it draws (itself when a wall claimed it, its
// neighbour's when none did), who claimed that, the ray's numbers against
// the claiming wall (RayAgainstWall) and the strip EndFrame draws from them.
struct ColumnReport {
    int column;
    int drawnAs;             // the column whose entry it draws; -1: none is claimed
    int visit;               // the visit that claimed drawnAs, or -1
    const Wall* wall;        // the wall drawn, or null
    const TextureSt* texture;
    ColumnRay ray;           // drawnAs's ray against that wall
    fixed height;            // the entry's: on-screen rows in 16.16
    int textureColumn;       // the entry's: 0..63
    int top, rows;           // the strip centred on the middle row, before clipping
    StripRows strip;         // the rows drawn, clipped to the screen
};
ColumnReport InspectColumn(const WalkRecord& walk, int x);
// The texel row y of the column shows (the strip's rows only): texture row
// textureColumn, pixel TexelOfRow.
int TexelOfRow(const ColumnReport& report, int y);
// The report in words, a row per number: what it is as the code names it,
// raw and in units, and where in the code it is worked out.
struct InspectorRow {
    std::string what;   // "height = 9830400: 150.00 rows = 600 x 0.8000 / 3.200"
    std::string where;  // "render/column_ray.h ColumnHeight"
};
std::vector<InspectorRow> ColumnReportRows(const World& world, const WalkRecord& walk,
                                           const ColumnReport& report);
// The inspected column marked in the view: dashes either side of it, over
// its top `rows` rows, where the canvas lets them be drawn.
void DrawColumnMark(const Canvas& canvas, int x, int rows, int colour);
// Its ray on a map drawn at this scale into box: from the eye to where the
// column's ray ends (FieldRayEnd), with a dot there.
void DrawColumnRay(const Frame& frame, const MapBox& box, const MapScale& scale,
                   const WalkRecord& walk, int x, int colour);

// Where in the renderer's own source a held frame's latest step was made:
// the file, the function and the line's text as the file has it, and the
// visit the step belongs to (-1: none) at its depth in the walk. Nothing
// shown yet is BeginFrame's new stamp; a visit is noted where the walk
// enters its room (DrawSector for the first, WalkSector through a portal
// for the others); a claim is AddWall's; the whole frame, EndFrame's columns.
struct CodeStep {
    const char* file;
    const char* function;
    const char* line;
    int visit;
    int depth;
};
CodeStep StepCode(const FrozenFrame& frozen, const WalkRecord& walk);
// Every line StepCode names, once each.
std::vector<CodeStep> AllCodeSteps();
// The visits from the first down to this one, each seen from the one
// before: "visits 1 > 2 > 4".
std::string VisitPath(const WalkRecord& walk, int visit);
// "AddWall, render/wall_projection.cpp: entry.visit = visit;  (depth 1,
// visits 1 > 2)".
std::string CodeStepWords(const CodeStep& step, const WalkRecord& walk);
// The walk's visits as a tree, each visit's children in brackets after it,
// in walk order: "1 (2 (4), 3)".
std::string VisitTreeWords(const WalkRecord& walk);
// A held frame shown as it stood when this visit was whole: it and every
// visit before it, none of the next one's claims.
void StepToVisit(FrozenFrame* frozen, int visit);
