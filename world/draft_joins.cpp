// Two rooms joined into one: the walls they share go, the rest make one
// loop, which must be a single convex room.
#include "world/draft_steps.h"

#include <algorithm>
#include <cstddef>

namespace {

// A piece of a room's wall that a join keeps, and the room it came from.
struct Kept {
    DraftWall wall;
    bool first;  // of the first room joined
};

// The parts of `mine`'s walls along which no wall of `theirs` runs back:
// each wall cut at the ends of the other room's walls that lie over it.
// `shared`: set when some part of a wall was covered.
void Uncovered(const Draft& d, const DraftRoom& mine, const DraftRoom& theirs, bool first,
               std::vector<Kept>* kept, bool* shared) {
    for (const DraftWall& w : mine.walls) {
        const Point s = At(d, w.from), e = At(d, w.to);
        const Wide length = Dot(s, e, s, e);
        struct Cover {
            Wide from, to;
            int fromCorner, toCorner;
        };
        std::vector<Cover> covers;
        for (const DraftWall& t : theirs.walls) {
            const Point ts = At(d, t.to), te = At(d, t.from);  // run back, so seen from s
            if (Turn(s, e, ts) != 0 || Turn(s, e, te) != 0 || Dot(s, e, ts, te) <= 0) continue;
            Cover c{Dot(s, e, s, ts), Dot(s, e, s, te), t.to, t.from};
            if (c.from <= 0) c = {0, c.to, w.from, c.toCorner};
            if (c.to >= length) c = {c.from, length, c.fromCorner, w.to};
            if (c.to > c.from) covers.push_back(c);
        }
        std::sort(covers.begin(), covers.end(),
                  [](const Cover& p, const Cover& q) { return p.from < q.from; });
        Wide at = 0;
        int corner = w.from;
        for (const Cover& c : covers) {
            if (c.from > at) kept->push_back({{corner, c.fromCorner, w.skin, w.leadsTo}, first});
            if (c.to > at) {
                at = c.to;
                corner = c.toCorner;
            }
            *shared = true;
        }
        if (at < length) kept->push_back({{corner, w.to, w.skin, w.leadsTo}, first});
    }
}

// The kept pieces as one loop, starting from the first; false when they do
// not make one.
bool AsLoop(const std::vector<Kept>& pieces, std::vector<Kept>* loop) {
    if (pieces.empty()) return false;
    loop->assign(1, pieces[0]);
    while (loop->size() < pieces.size()) {
        const int corner = loop->back().wall.to;
        auto next = std::find_if(pieces.begin(), pieces.end(),
                                 [&](const Kept& k) { return k.wall.from == corner; });
        if (next == pieces.end() || next->wall.from == pieces[0].wall.from) return false;
        loop->push_back(*next);
    }
    return loop->back().wall.to == pieces[0].wall.from;
}

// Solid pieces in line where one room's meets the other's, with the same
// skin, made one wall.
void JoinInLine(const Draft& d, std::vector<Kept>* loop) {
    for (size_t k = 0; loop->size() > 3 && k < loop->size();) {
        const size_t n = (k + 1) % loop->size();
        Kept& p = (*loop)[k];
        const Kept& q = (*loop)[n];
        const Point a = At(d, p.wall.from), b = At(d, p.wall.to), c = At(d, q.wall.to);
        if (p.first == q.first || p.wall.leadsTo != kSolid || q.wall.leadsTo != kSolid ||
            p.wall.skin != q.wall.skin || Turn(a, b, c) != 0 || Dot(a, b, b, c) <= 0) {
            k++;
            continue;
        }
        p.wall.to = q.wall.to;
        p.first = q.first;  // its far end is the other room's now
        loop->erase(loop->begin() + static_cast<std::ptrdiff_t>(n));
        if (n == 0) k--;
    }
}

// The corner where the loop turns right, or -1.
int TurnsInward(const Draft& d, const std::vector<Kept>& loop) {
    for (size_t k = 0; k < loop.size(); k++) {
        const DraftWall& p = loop[k].wall;
        const DraftWall& q = loop[(k + 1) % loop.size()].wall;
        if (Turn(At(d, p.from), At(d, p.to), At(d, q.to)) < 0) return p.to;
    }
    return -1;
}

// Room `gone` taken away: doorways into it lead into `into` instead, the
// rooms after it numbered one less, and the start's room as well.
void RoomTakenInto(Draft* d, int gone, int into) {
    d->rooms.erase(d->rooms.begin() + gone);
    auto renumbered = [&](int room) { return room == gone ? into : room > gone ? room - 1 : room; };
    for (DraftRoom& room : d->rooms)
        for (DraftWall& w : room.walls)
            if (w.leadsTo != kSolid) w.leadsTo = renumbered(w.leadsTo);
    d->startRoom = renumbered(d->startRoom);
}

}  // namespace

bool JoinRooms(Draft* draft, int a, int b, EditFault* fault) {
    const int rooms = static_cast<int>(draft->rooms.size());
    if (a < 0 || b < 0 || a >= rooms || b >= rooms)
        return Refuse(fault, "no such room", {PieceKind::None, 0, 0});
    if (a == b)
        return Refuse(fault, "a room joins another room, not itself", {PieceKind::Room, a, 0});
    const int first = std::min(a, b), second = std::max(a, b);
    const Piece both{PieceKind::Rooms, first, second};
    const std::string named = "rooms " + std::to_string(first) + " and " + std::to_string(second);
    const DraftRoom& one = draft->rooms[static_cast<size_t>(first)];
    const DraftRoom& other = draft->rooms[static_cast<size_t>(second)];
    std::vector<Kept> pieces, loop;
    bool shared = false;
    Uncovered(*draft, one, other, true, &pieces, &shared);
    Uncovered(*draft, other, one, false, &pieces, &shared);
    if (!shared)
        return Refuse(fault, named + " share no wall: join rooms that lie against each other",
                      both);
    if (!AsLoop(pieces, &loop)) return Refuse(fault, named + " together are no single room", both);
    const int inward = TurnsInward(*draft, loop);
    if (inward >= 0)
        return Refuse(fault,
                      named + " together would not be convex: their walls turn inward at corner " +
                          std::to_string(inward) + " " + Where(At(*draft, inward)),
                      both);
    JoinInLine(*draft, &loop);
    Draft next = *draft;
    next.rooms[static_cast<size_t>(first)].walls.clear();
    for (const Kept& k : loop)
        next.rooms[static_cast<size_t>(first)].walls.push_back(k.wall);
    RoomTakenInto(&next, second, first);
    DropUnusedCorners(&next);
    // The rooms left, numbered as in next, as they lay before.
    Draft before = *draft;
    before.rooms.erase(before.rooms.begin() + second);
    return Commit(draft, std::move(next), fault, &before);
}
