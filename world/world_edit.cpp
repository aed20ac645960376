// Edits of a world being drawn. Each edit is made on a copy of the draft,
// the copy is written as a world file's text and read back by the loader,
// and only a copy the loader takes replaces the draft: the loader's rules
// are the editor's, written once. Geometry is exact, in integers on the
// 16.16 coordinates, as the loader decides it.
#include "world/draft_steps.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// Averages the `from` corner of each wall, which in a closed loop visits each corner once, and
// rounds the raw 16.16 sums with llround (halves away from zero). For corners (0,0), (4,0), (4,2)
// in raw units, the mean is (2.67, 0.67), which rounds to (3, 1). The room must have at least one
// wall, or n is zero.
Point Middle(const Draft& d, const DraftRoom& room) {
    double x = 0, y = 0;
    for (const DraftWall& w : room.walls) {
        x += At(d, w.from).x;
        y += At(d, w.from).y;
    }
    const double n = static_cast<double>(room.walls.size());
    return {std::llround(x / n), std::llround(y / n)};
}

// The bound is inclusive and is multiplied out in int64, so kLargestCoordinate * 65536 cannot
// overflow a 32-bit value.
bool WithinLimit(int64_t raw) {
    return raw >= -int64_t{kLargestCoordinate} * 65536 &&
           raw <= int64_t{kLargestCoordinate} * 65536;
}

// Whether two walls of the loop that do not meet at a corner cross or touch.
bool CrossesItself(const std::vector<Point>& loop) {
    // j starts at i + 2, so walls that share a corner are never compared, and the pair (0, n-1) is
    // skipped because those two walls meet through the wrap. For n = 4, only the pairs (0,2) and
    // (1,3) are tested.
    const size_t n = loop.size();
    for (size_t i = 0; i < n; i++)
        for (size_t j = i + 2; j < n; j++)
            if (!(i == 0 && j == n - 1) &&
                SegmentsMeet(loop[i], loop[(i + 1) % n], loop[j], loop[(j + 1) % n]))
                return true;
    return false;
}

}  // namespace

bool AddRoom(Draft* draft, const std::vector<Point>& points, EditFault* fault) {
    // Repeated consecutive points, such as a double click, collapse into one corner.
    std::vector<Point> loop;
    for (const Point& p : points)
        if (loop.empty() || !Same(loop.back(), p)) loop.push_back(p);
    // Points at the end that equal the first one are dropped, so a loop given closed, like (0,0)
    // (1,0) (1,1) (0,0), becomes three corners.
    while (loop.size() > 1 && Same(loop.front(), loop.back()))
        loop.pop_back();
    const Piece none{PieceKind::None, 0, 0};
    if (loop.size() < 3) return Refuse(fault, "a room needs at least 3 corners", none);
    if (CrossesItself(loop))
        return Refuse(
            fault, "the room's walls cross each other: give its corners in order around it", none);
    // Fan sum of Turn from loop[0]: twice the signed area, exact in Wide. It is only meaningful
    // once crossing loops have been refused above.
    Wide area = 0;
    for (size_t k = 1; k + 1 < loop.size(); k++)
        area += Turn(loop[0], loop[k], loop[k + 1]);
    if (area == 0) return Refuse(fault, "the room's corners lie in one line", none);
    // A negative sum is reversed, so every stored room has a positive sum, whichever way the
    // points were given.
    if (area < 0) std::reverse(loop.begin(), loop.end());
    Draft next = *draft;
    DraftRoom room;
    std::vector<int> corners;
    for (const Point& p : loop)
        corners.push_back(CornerAt(&next, p));
    for (size_t k = 0; k < corners.size(); k++)
        room.walls.push_back({corners[k], corners[(k + 1) % corners.size()], Skin::Brick, kSolid});
    next.rooms.push_back(std::move(room));
    if (draft->rooms.empty()) {
        const Point middle = Middle(next, next.rooms[0]);
        next.start = middle;
        // 2048 of 8192 is a quarter turn counter-clockwise from +x.
        next.startTurns = 2048;
        next.startRoom = 0;
    }
    return Commit(draft, std::move(next), fault);
}

bool SplitWall(Draft* draft, int room, int wall, Point at, EditFault* fault) {
    if (!HasWall(*draft, room, wall)) return Refuse(fault, "no such wall", {PieceKind::None, 0, 0});
    const DraftWall w = draft->rooms[static_cast<size_t>(room)].walls[static_cast<size_t>(wall)];
    const Point a = At(*draft, w.from), b = At(*draft, w.to), p = at;
    // along is (b-a)·(p-a). Together with Turn == 0, it keeps p strictly inside the wall. With
    // a=(0,0) and b=(4,0), p=(2,0) gives 8 < 16 and is taken, while p=(4,0) gives 16 and is
    // refused.
    const Wide along = Dot(a, b, a, p);
    if (Turn(a, b, p) != 0 || along <= 0 || along >= Dot(a, b, a, b))
        return Refuse(fault, "the point is not on the wall between its ends",
                      {PieceKind::Wall, room, wall});
    Draft next = *draft;
    const int middle = CornerAt(&next, p);
    // Shortens piece k to end at the new corner and inserts the rest right after it, keeping skin
    // and leadsTo. Every later wall index in that room shifts up by one.
    auto split = [&](int r, int k) {
        std::vector<DraftWall>& walls = next.rooms[static_cast<size_t>(r)].walls;
        const DraftWall whole = walls[static_cast<size_t>(k)];
        walls[static_cast<size_t>(k)].to = middle;
        walls.insert(walls.begin() + k + 1, {middle, whole.to, whole.skin, whole.leadsTo});
    };
    // An opening's twin in the other room is split at the same corner, so both sides keep matching
    // pieces. TwinOf gives a negative value when it finds none.
    if (w.leadsTo != kSolid) {
        const int twin = TwinOf(next.rooms[static_cast<size_t>(w.leadsTo)], w, room);
        if (twin >= 0) split(w.leadsTo, twin);
    }
    split(room, wall);
    return Commit(draft, std::move(next), fault);
}

bool MoveCorner(Draft* draft, int corner, Point to, EditFault* fault) {
    if (corner < 0 || static_cast<size_t>(corner) >= draft->corners.size())
        return Refuse(fault, "no such corner", {PieceKind::None, 0, 0});
    Draft next = *draft;
    // Every wall over this corner, in any room, moves with it. The bounds are left to Commit.
    next.corners[static_cast<size_t>(corner)] = to;
    return Commit(draft, std::move(next), fault);
}

bool MoveWall(Draft* draft, int room, int wall, fixed dx, fixed dy, EditFault* fault) {
    if (!HasWall(*draft, room, wall)) return Refuse(fault, "no such wall", {PieceKind::None, 0, 0});
    const DraftWall w = draft->rooms[static_cast<size_t>(room)].walls[static_cast<size_t>(wall)];
    Draft next = *draft;
    // Both ends are read from *draft, not from next, so each is moved exactly once from where it
    // was.
    for (int c : {w.from, w.to}) {
        // Summed wide: a corner moved past the limit is refused, never wrapped.
        const Point moved{At(*draft, c).x + dx, At(*draft, c).y + dy};
        for (const auto& [axis, value] : {std::pair{"x", moved.x}, std::pair{"y", moved.y}})
            if (!WithinLimit(value))
                return Refuse(fault,
                              std::string("the wall would move to ") + axis + " " +
                                  UnitsText(static_cast<double>(value)) +
                                  ", beyond the limit of +-" + std::to_string(kLargestCoordinate) +
                                  " units",
                              {PieceKind::Wall, room, wall});
        // When the second corner is refused, the first one is already moved in next, but next is
        // then dropped.
        next.corners[static_cast<size_t>(c)] = moved;
    }
    return Commit(draft, std::move(next), fault);
}

bool SetTexture(Draft* draft, int room, int wall, int skin, EditFault* fault) {
    if (!HasWall(*draft, room, wall)) return Refuse(fault, "no such wall", {PieceKind::None, 0, 0});
    if (skin < 0 || skin >= kSkins)
        return Refuse(fault, "no such texture", {PieceKind::Wall, room, wall});
    Draft next = *draft;
    DraftWall& w = next.rooms[static_cast<size_t>(room)].walls[static_cast<size_t>(wall)];
    // Checked after the range so a bad skin is reported first. A doorway is refused even when the
    // skin is valid.
    if (w.leadsTo != kSolid)
        return Refuse(fault, "a doorway shows no texture", {PieceKind::Wall, room, wall});
    w.skin = static_cast<Skin>(skin);
    return Commit(draft, std::move(next), fault);
}

bool CycleTexture(Draft* draft, int room, int wall, EditFault* fault) {
    if (!HasWall(*draft, room, wall)) return Refuse(fault, "no such wall", {PieceKind::None, 0, 0});
    const Skin skin = draft->rooms[static_cast<size_t>(room)].walls[static_cast<size_t>(wall)].skin;
    // Steps to the next skin; the last wraps to 0. A doorway is refused by SetTexture.
    return SetTexture(draft, room, wall, (static_cast<int>(skin) + 1) % kSkins, fault);
}

bool SetStart(Draft* draft, Point at, unsigned turns, EditFault* fault) {
    auto inside = [&](const DraftRoom& room) {
        return InsideWalls(draft->corners, room.walls.data(), static_cast<int>(room.walls.size()),
                           at);
    };
    int holder = -1;
    // A negative startRoom becomes a huge size_t and fails this test. The current room is tried
    // first, so a point on a wall it shares with another room keeps its room.
    if (static_cast<size_t>(draft->startRoom) < draft->rooms.size() &&
        inside(draft->rooms[static_cast<size_t>(draft->startRoom)]))
        holder = draft->startRoom;
    for (size_t r = 0; r < draft->rooms.size() && holder < 0; r++)
        if (inside(draft->rooms[r])) holder = static_cast<int>(r);
    if (holder < 0)
        return Refuse(fault,
                      "the start (" + UnitsText(static_cast<double>(at.x)) + ", " +
                          UnitsText(static_cast<double>(at.y)) + ") lies in no room",
                      {PieceKind::Start, 0, 0});
    Draft next = *draft;
    next.start = at;
    // Keeps the heading within one turn: 8192 becomes 0 and 8200 becomes 8.
    next.startTurns = turns & 8191;
    next.startRoom = holder;
    return Commit(draft, std::move(next), fault);
}

bool DeleteRoom(Draft* draft, int room, EditFault* fault) {
    if (room < 0 || static_cast<size_t>(room) >= draft->rooms.size())
        return Refuse(fault, "no such room", {PieceKind::None, 0, 0});
    Draft next = *draft;
    // Rooms after the erased one move down one index, hence the decrement of leadsTo below.
    next.rooms.erase(next.rooms.begin() + room);
    for (DraftRoom& other : next.rooms) {
        std::vector<std::array<int, 2>> closed;
        for (DraftWall& w : other.walls) {
            if (w.leadsTo == room) {
                w.leadsTo = kSolid;
                closed.push_back({w.from, w.to});
            } else if (w.leadsTo > room) {
                w.leadsTo--;
            }
        }
        // Mend takes the room whose walls were just iterated, so the closed walls are gathered
        // first and mended only after that loop.
        for (const std::array<int, 2>& ends : closed)
            Mend(next, &other, ends[0], ends[1]);
    }
    // With no rooms left, start stays where it was and startRoom 0 means nothing.
    if (next.startRoom == room) {
        next.startRoom = 0;
        if (!next.rooms.empty()) {
            const Point middle = Middle(next, next.rooms[0]);
            next.start = middle;
        }
    } else if (next.startRoom > room) {
        next.startRoom--;
    }
    DropUnusedCorners(&next);
    // The rooms left, numbered as in next, as they lay before.
    Draft before = *draft;
    before.rooms.erase(before.rooms.begin() + room);
    // Passing before lets the check let through overlaps that were already there, blaming only new
    // ones.
    return Commit(draft, std::move(next), fault, &before);
}
