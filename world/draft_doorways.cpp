// Doorways: one made where the pointer is on a wall two rooms share, or
// dragged along it; one in every shared wall that has none; one made solid
// again. Both rooms' walls are cut and the two openings written.
#include "world/draft_steps.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// An opening into `into` from corner x to corner y, carved out of the solid
// walls of the room that lie along it, the same way; the parts of them
// beyond either end stay, around the opening, where the first one stood.
void Carve(const Draft& d, DraftRoom* room, int x, int y, int into) {
    const Point px = At(d, x), py = At(d, y);
    const Wide length2 = Dot(px, py, px, py);
    std::vector<DraftWall> walls;
    DraftWall before{-1, x, Skin::Brick, kSolid}, after{y, -1, Skin::Brick, kSolid};
    int first = -1;
    for (size_t k = 0; k < room->walls.size(); k++) {
        const DraftWall& w = room->walls[k];
        const Point s = At(d, w.from), e = At(d, w.to);
        const Wide ps = Dot(px, py, px, s), pe = Dot(px, py, px, e);
        const bool along = Turn(px, py, s) == 0 && Turn(px, py, e) == 0 && pe > ps;
        if (!along || ps >= length2 || pe <= 0) {
            walls.push_back(w);
            continue;
        }
        if (first < 0) first = static_cast<int>(walls.size());
        if (ps < 0) before = {w.from, x, w.skin, kSolid};
        if (pe > length2) after = {y, w.to, w.skin, kSolid};
    }
    if (first < 0) return;
    std::vector<DraftWall> pieces;
    if (before.from >= 0) pieces.push_back(before);
    pieces.push_back({x, y, Skin::Brick, into});
    if (after.to >= 0) pieces.push_back(after);
    walls.insert(walls.begin() + first, pieces.begin(), pieces.end());
    room->walls = std::move(walls);
}

// The stretches of a line covered by a room's solid walls running along it
// the given way, as distances along the line from `a` (units of 1/65536).
struct Stretch {
    double from, to;
};
std::vector<Stretch> SolidStretches(const Draft& d, const DraftRoom& room, Point a, Point b,
                                    bool sameWay) {
    const double length =
        std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
    std::vector<Stretch> found;
    for (const DraftWall& w : room.walls) {
        const Point s = At(d, w.from), e = At(d, w.to);
        if (w.leadsTo != kSolid || Turn(a, b, s) != 0 || Turn(a, b, e) != 0) continue;
        const double ts = static_cast<double>(Dot(a, b, a, s)) / length;
        const double te = static_cast<double>(Dot(a, b, a, e)) / length;
        if ((te > ts) == sameWay) found.push_back({std::min(ts, te), std::max(ts, te)});
    }
    std::sort(found.begin(), found.end(), [](Stretch p, Stretch q) { return p.from < q.from; });
    std::vector<Stretch> joined;
    for (const Stretch& s : found) {
        if (!joined.empty() && joined.back().to == s.from)
            joined.back().to = s.to;
        else
            joined.push_back(s);
    }
    return joined;
}

bool Holds(const std::vector<Stretch>& stretches, double t, Stretch* found) {
    for (const Stretch& s : stretches)
        if (s.from <= t && t <= s.to) {
            *found = s;
            return true;
        }
    return false;
}

Point Along(Point a, Point b, double t) {
    const double length =
        std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
    return {a.x + std::llround(static_cast<double>(b.x - a.x) * t / length),
            a.y + std::llround(static_cast<double>(b.y - a.y) * t / length)};
}

// The part of the line from a to b along which rooms `mine` (walls running
// a to b) and `theirs` (running back) both have solid walls, holding the
// point `t` along it; false when none has a length.
bool SharedStretch(const Draft& d, int mine, int theirs, Point a, Point b, double t,
                   Stretch* shared) {
    Stretch own{0, 0};
    if (!Holds(SolidStretches(d, d.rooms[static_cast<size_t>(mine)], a, b, true), t, &own))
        return false;
    for (const Stretch& other :
         SolidStretches(d, d.rooms[static_cast<size_t>(theirs)], a, b, false)) {
        *shared = {std::max(own.from, other.from), std::min(own.to, other.to)};
        if (shared->to > shared->from) return true;
    }
    return false;
}

// The corner of the draft on the line from a to b at `t` along it, as
// SolidStretches measures, or -1.
int CornerAlong(const Draft& d, Point a, Point b, double t) {
    const double length =
        std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
    for (size_t k = 0; k < d.corners.size(); k++) {
        const Point c = At(d, static_cast<int>(k));
        if (Turn(a, b, c) == 0 && static_cast<double>(Dot(a, b, a, c)) / length == t)
            return static_cast<int>(k);
    }
    return -1;
}

// A doorway between rooms `mine` and `theirs` in the part of the line a to
// b (along `mine`'s wall) they share: `width` wide at its middle, or the
// whole of it. False, the draft unchanged, when an end of that part is no
// corner.
bool OpenShared(Draft* d, int mine, int theirs, Point a, Point b, Stretch shared, double width) {
    const double middle = (shared.from + shared.to) / 2;
    const Point p = Along(a, b, middle - width / 2), q = Along(a, b, middle + width / 2);
    int pi, qi;
    if (shared.to - shared.from > width && Turn(a, b, p) == 0 && Turn(a, b, q) == 0) {
        pi = CornerAt(d, p);
        qi = CornerAt(d, q);
    } else {
        pi = CornerAlong(*d, a, b, shared.from);
        qi = CornerAlong(*d, a, b, shared.to);
        if (pi < 0 || qi < 0) return false;
    }
    Carve(*d, &d->rooms[static_cast<size_t>(mine)], pi, qi, theirs);
    Carve(*d, &d->rooms[static_cast<size_t>(theirs)], qi, pi, mine);
    return true;
}

// A doorway between the two rooms where they share a wall and have no
// doorway yet; false when they have one or share no wall.
bool OpenBetween(Draft* d, int mine, int theirs, double width) {
    for (const DraftWall& w : d->rooms[static_cast<size_t>(mine)].walls)
        if (w.leadsTo == theirs) return false;
    for (const DraftWall& w : d->rooms[static_cast<size_t>(mine)].walls) {
        if (w.leadsTo != kSolid) continue;
        const Point a = At(*d, w.from), b = At(*d, w.to);
        const double length =
            std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
        Stretch shared{0, 0};
        if (SharedStretch(*d, mine, theirs, a, b, length / 2, &shared))
            return OpenShared(d, mine, theirs, a, b, shared, width);
    }
    return false;
}

// Where a doorway goes on a wall: its middle and width, as distances along
// the wall; `movable`: moved along the wall to fit within the part the two
// rooms share, else refused when it reaches past it.
struct DoorwayPlace {
    double middle, wide;
    bool movable;
};

// How far along the wall from a to b the foot of the point is.
double Foot(Point a, Point b, double length, Point at) {
    return static_cast<double>(Dot(a, b, a, at)) / length;
}

// The first room other than `room` with a solid wall running back along
// the line from a to b at `t` along it, and the part of the line the two
// rooms' walls there share; -1 when there is none.
int RoomAgainst(const Draft& d, int room, Point a, Point b, double t, Stretch* shared) {
    Stretch mine{0, 0}, theirs{0, 0};
    Holds(SolidStretches(d, d.rooms[static_cast<size_t>(room)], a, b, true), t, &mine);
    for (size_t r = 0; r < d.rooms.size(); r++)
        if (static_cast<int>(r) != room &&
            Holds(SolidStretches(d, d.rooms[r], a, b, false), t, &theirs)) {
            *shared = {std::max(mine.from, theirs.from), std::min(mine.to, theirs.to)};
            return static_cast<int>(r);
        }
    return -1;
}

// A doorway in the solid wall nearest `pointer`, where `place` puts it on
// that wall (given the wall's ends and length), into the room on the other
// side: both rooms' walls are cut and the two openings written.
bool DoorwayNear(Draft* draft, Point pointer, EditFault* fault,
                 const std::function<DoorwayPlace(Point, Point, double)>& place) {
    int room = -1, wall = -1;
    if (!NearestSolidWall(*draft, pointer, &room, &wall))
        return Refuse(fault, "no wall to make a doorway in", {PieceKind::None, 0, 0});
    const Piece here{PieceKind::Wall, room, wall};
    const DraftWall& w = draft->rooms[static_cast<size_t>(room)].walls[static_cast<size_t>(wall)];
    const Point a = At(*draft, w.from), b = At(*draft, w.to);
    const double length =
        std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
    const DoorwayPlace at = place(a, b, length);
    Stretch shared{0, 0};
    const int other = RoomAgainst(*draft, room, a, b, at.middle, &shared);
    if (other < 0)
        return Refuse(
            fault, "no room lies against this wall: a doorway joins two rooms that share it", here);
    const double from = shared.from, to = shared.to;
    const double wide = at.wide;
    if (wide <= 0) return Refuse(fault, "a doorway needs a width", here);
    const std::string rooms = "rooms " + std::to_string(room) + " and " + std::to_string(other);
    if (to - from < wide)
        return Refuse(fault,
                      rooms + " share " + UnitsText(to - from) +
                          " units of this wall, less than the " + UnitsText(wide) +
                          " of the doorway",
                      here);
    if (!at.movable && (at.middle - wide / 2 < from || at.middle + wide / 2 > to))
        return Refuse(fault, "the doorway reaches past the part of this wall " + rooms + " share",
                      here);
    const double middle = std::clamp(at.middle, from + wide / 2, to - wide / 2);
    const Point p = Along(a, b, middle - wide / 2), q = Along(a, b, middle + wide / 2);
    if (Turn(a, b, p) != 0 || Turn(a, b, q) != 0)
        return Refuse(fault,
                      "the doorway's ends do not lie exactly on this slanted wall; "
                      "make doorways in walls along the grid",
                      here);
    Draft next = *draft;
    const int pi = CornerAt(&next, p), qi = CornerAt(&next, q);
    Carve(next, &next.rooms[static_cast<size_t>(room)], pi, qi, other);
    Carve(next, &next.rooms[static_cast<size_t>(other)], qi, pi, room);
    DropUnusedCorners(&next);
    return Commit(draft, std::move(next), fault);
}

}  // namespace

bool MakeDoorway(Draft* draft, Point at, fixed width, EditFault* fault) {
    return MakeDoorway(draft, at, at, width, fault);
}

bool MakeDoorway(Draft* draft, Point pointer, Point at, fixed width, EditFault* fault) {
    return DoorwayNear(draft, pointer, fault, [&](Point a, Point b, double length) {
        return DoorwayPlace{std::clamp(Foot(a, b, length, at), 0.0, length),
                            static_cast<double>(width), true};
    });
}

bool MakeDoorwaySpan(Draft* draft, Point pointer, Point from, Point to, EditFault* fault) {
    return DoorwayNear(draft, pointer, fault, [&](Point a, Point b, double length) {
        const double start = std::clamp(Foot(a, b, length, from), 0.0, length);
        const double end = std::clamp(Foot(a, b, length, to), 0.0, length);
        return DoorwayPlace{(start + end) / 2, std::fabs(end - start), false};
    });
}

bool RemoveDoorway(Draft* draft, int room, int wall, EditFault* fault) {
    if (!HasWall(*draft, room, wall)) return Refuse(fault, "no such wall", {PieceKind::None, 0, 0});
    const DraftWall w = draft->rooms[static_cast<size_t>(room)].walls[static_cast<size_t>(wall)];
    if (w.leadsTo == kSolid)
        return Refuse(fault, "this wall is not a doorway", {PieceKind::Wall, room, wall});
    Draft next = *draft;
    DraftRoom& mine = next.rooms[static_cast<size_t>(room)];
    DraftRoom& theirs = next.rooms[static_cast<size_t>(w.leadsTo)];
    const int twin = TwinOf(theirs, w, room);
    mine.walls[static_cast<size_t>(wall)].leadsTo = kSolid;
    Mend(next, &mine, w.from, w.to);
    if (twin >= 0) {
        theirs.walls[static_cast<size_t>(twin)].leadsTo = kSolid;
        Mend(next, &theirs, w.to, w.from);
    }
    DropUnusedCorners(&next);
    return Commit(draft, std::move(next), fault);
}

bool MakeSharedDoorways(Draft* draft, fixed width, int* made, EditFault* fault) {
    *made = 0;
    if (width <= 0) return Refuse(fault, "a doorway needs a width", {PieceKind::None, 0, 0});
    Draft next = *draft;
    for (size_t a = 0; a < next.rooms.size(); a++)
        for (size_t b = a + 1; b < next.rooms.size(); b++)
            if (OpenBetween(&next, static_cast<int>(a), static_cast<int>(b),
                            static_cast<double>(width))) {
                DropUnusedCorners(&next);
                ++*made;
            }
    if (*made == 0)
        return Refuse(fault, "no two rooms share a wall without a doorway between them already",
                      {PieceKind::None, 0, 0});
    return Commit(draft, std::move(next), fault);
}
