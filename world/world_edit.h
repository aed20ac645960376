// A world being drawn: corners, rooms as loops of walls over those corners,
// and the start, all as a world file has them (x to the right, y up). Every
// edit is written out as world-file text and read back by the same loader as
// a file, so a draft is always a world the program can walk; an edit the
// loader refuses comes back with the loader's message and the piece it
// names, and leaves the draft as it was.
#pragma once

#include "world/plane.h"
#include "world/world.h"

#include <string>
#include <vector>

// A wall as drawn, over the draft's corners: its room lies on its left, seen
// from `from` toward `to`; leadsTo is a room index, or kSolid.
using DraftWall = WallDef;

// A room's walls in the order they are written (a loop, in any order).
struct DraftRoom {
    std::vector<DraftWall> walls;
};

struct Draft {
    std::vector<Point> corners;  // raw 16.16 values, as drawn
    std::vector<DraftRoom> rooms;
    Point start{0, 0};
    unsigned startTurns = 0;  // 1/8192 turns counter-clockwise from +x
    int startRoom = 0;        // meaningless while there are no rooms
};

// What a line of a draft's text says, so that a message naming the line can
// be shown on the plan: a corner, a room's `sector` line, a wall (index in
// its room), or the start; or two rooms, `index` and `wall` their numbers.
enum class PieceKind { None, Corner, Room, Wall, Start, Rooms };
struct Piece {
    PieceKind kind;
    int index;  // the corner or the room
    int wall;   // the wall within the room
};

struct EditFault {
    std::string message;  // the loader's "NAME:LINE: ..." or the editor's own
    Piece piece;
};

// The name a draft's text goes by in the loader's messages.
extern const char* const kDraftName;

// The draft as a world file: one line a corner, room or wall, each corner
// and room named in a comment. With `lines`, the piece each line says (the
// first entry is line 1).
std::string DraftText(const Draft& draft, std::vector<Piece>* lines = nullptr);

// Whether the draft is a world the program walks: the loader reads its text,
// and no two rooms overlap (which the loader does not look at) but rooms
// that already overlapped in `before`, whose rooms are numbered as the
// draft's. An empty draft is sound, with nothing to walk. A refusal is said
// in the plan's words: rooms, corners and walls by their numbers, the
// text's line last.
bool CheckDraft(const Draft& draft, EditFault* fault, const Draft* before = nullptr);

// A world file's text as a draft, its corners and walls in the file's order;
// false with the loader's message when it is not a sound world.
bool OpenDraft(const char* name, const std::string& text, Draft* draft, std::string* error);

// The room that holds the point strictly inside, by the loader's inside
// test; -1 when none does.
int RoomAt(const Draft& draft, Point at);

// What lies under the pointer, `reach` (16.16 units) being how near it
// must be: the nearest wall (of a wall and its twin, the one whose room is on
// the pointer's side), false when none is that near; the nearest corner, or -1.
bool WallNear(const Draft& draft, Point at, fixed reach, int* room, int* wall);
int CornerNear(const Draft& draft, Point at, fixed reach);

// The edits. Each one is made on a copy and checked with CheckDraft; on a
// fault it returns false, fills `fault` and leaves the draft unchanged.

// A convex room through the points, stored counter-clockwise whichever way
// they were given; corners already in the draft at the same point are
// shared. The first room also gets the start, at its middle, looking north.
bool AddRoom(Draft* draft, const std::vector<Point>& points, EditFault* fault);
// The wall split in two at the point on it (and its twin, for an opening).
bool SplitWall(Draft* draft, int room, int wall, Point at, EditFault* fault);
// The doorway's width unless another is asked for. The viewer keeps 0.3
// from a solid wall, and the walls beside an opening reach 0.3 into it, so
// a doorway w wide leaves w - 0.6 for the viewer's middle: 1.4 here, 0.7 to
// either side of the doorway's middle, so that a walk started 0.5 aside, or
// aimed 10 degrees aside from 3 units away (0.53), passes. A 1-unit doorway
// leaves 0.2 to either side: the same walk has to be aimed within 4 degrees.
constexpr fixed kDoorwayWidth = 2 * 65536;

// A doorway `width` wide centred at the point on the nearest solid wall,
// into the room on the other side of that wall: both rooms' walls are split
// and the two openings written. It is moved along the wall to fit within
// the part the two rooms share; it may cross several pieces of a split wall.
bool MakeDoorway(Draft* draft, Point at, fixed width, EditFault* fault);
// The same in the solid wall nearest to `pointer` (where it was clicked),
// centred at the foot of `at` (the grid point) on that wall: a click near a
// corner picks the wall it was made on, not the one through the grid point.
bool MakeDoorway(Draft* draft, Point pointer, Point at, fixed width, EditFault* fault);
// The doorway dragged along the solid wall nearest `pointer` (where the drag
// began), from the foot of `from` to the foot of `to` on that wall: refused
// when it reaches past the part of the wall the two rooms share.
bool MakeDoorwaySpan(Draft* draft, Point pointer, Point from, Point to, EditFault* fault);
// The opening and its twin made solid again, each joined with the pieces of
// wall in line with it.
bool RemoveDoorway(Draft* draft, int room, int wall, EditFault* fault);
bool MoveCorner(Draft* draft, int corner, Point to, EditFault* fault);
// Both corners of the wall moved by (dx, dy).
bool MoveWall(Draft* draft, int room, int wall, fixed dx, fixed dy, EditFault* fault);
// brick, brickd, weirdo, brick, ...; an opening has no texture to show.
// SetTexture: the skin given (0..kSkins-1) instead.
bool CycleTexture(Draft* draft, int room, int wall, EditFault* fault);
bool SetTexture(Draft* draft, int room, int wall, int skin, EditFault* fault);
// The start at the point, in the room that holds it, heading in 1/8192 turns.
bool SetStart(Draft* draft, Point at, unsigned turns, EditFault* fault);
// The room, its doorways made solid on the other side. The start, if it was
// in that room, moves to the middle of the first room left.
bool DeleteRoom(Draft* draft, int room, EditFault* fault);

// The two rooms made one, where the first of them stood: they must share a
// wall (its doorways between them go), and the room they make be convex.
// The other rooms' doorways into either lead into the one room.
bool JoinRooms(Draft* draft, int a, int b, EditFault* fault);
// A doorway in every wall two rooms share that have none between them yet:
// `width` wide at the middle of the part they share, as the Doorway tool
// makes one, so that the wall beside it still shows two rooms (a wall open
// whole is what JoinRooms is for); the whole of that part where it is
// narrower, or where the doorway's ends would not lie exactly on a slanted
// wall. `made`: how many.
bool MakeSharedDoorways(Draft* draft, fixed width, int* made, EditFault* fault);

// Undo and redo: every edit remembers the draft it changed.
struct DraftHistory {
    Draft draft;
    std::vector<Draft> undo, redo;
};
// Made after a successful edit, with the draft as it was before it.
void Remember(DraftHistory* history, const Draft& before);
bool Undo(DraftHistory* history);
bool Redo(DraftHistory* history);
