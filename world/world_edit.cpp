// Edits of a world being drawn. Each edit is made on a copy of the draft,
// the copy is written as a world file's text and read back by the loader,
// and only a copy the loader takes replaces the draft: the loader's rules
// are the editor's, written once. Geometry is exact, in integers on the
// 16.16 coordinates, as the loader decides it.
#include "world/plane.h"
#include "world/world_edit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

const char* const kDraftName = "draft.world";

namespace {

Point At(const Draft& d, int corner) {
    return {d.corners[static_cast<size_t>(corner)][0], d.corners[static_cast<size_t>(corner)][1]};
}

// The piece a loader's "NAME:LINE: ..." names, by the draft's lines.
Piece PieceOfMessage(const std::string& message, const std::vector<Piece>& lines) {
    const std::string prefix = std::string(kDraftName) + ":";
    if (message.compare(0, prefix.size(), prefix) != 0) return {PieceKind::None, 0, 0};
    const long line = std::strtol(message.c_str() + prefix.size(), nullptr, 10);
    if (line < 1 || static_cast<size_t>(line) > lines.size()) return {PieceKind::None, 0, 0};
    return lines[static_cast<size_t>(line) - 1];
}

bool Refuse(EditFault* fault, const std::string& why, Piece piece) {
    fault->message = why;
    fault->piece = piece;
    return false;
}

// Convex rooms overlap unless a wall of one has all the other's corners on
// its outer side or its line: walls that merely touch do not overlap.
bool Separated(const Draft& d, const DraftRoom& a, const DraftRoom& b) {
    for (const DraftWall& e : a.walls) {
        bool allOut = true;
        for (const DraftWall& f : b.walls)
            allOut = allOut && Turn(At(d, e.from), At(d, e.to), At(d, f.from)) <= 0;
        if (allOut) return true;
    }
    return false;
}

bool Overlap(const Draft& d, size_t a, size_t b) {
    return !Separated(d, d.rooms[a], d.rooms[b]) && !Separated(d, d.rooms[b], d.rooms[a]);
}

// Rooms b over a, unless they lay over each other before the edit too (the
// same rooms by number): the loader walks such a world, and an edit is
// refused only for what it breaks itself.
bool CheckOverlaps(const Draft& d, const Draft* before, EditFault* fault) {
    const size_t kept = before != nullptr ? before->rooms.size() : 0;
    for (size_t b = 1; b < d.rooms.size(); b++)
        for (size_t a = 0; a < b; a++)
            if (Overlap(d, a, b) && !(b < kept && Overlap(*before, a, b)))
                return Refuse(fault,
                              "room " + std::to_string(b) + " overlaps room " + std::to_string(a),
                              {PieceKind::Room, static_cast<int>(b), 0});
    return true;
}

// `before` numbers its rooms as `next` does: the draft itself, but for an
// edit that takes a room away.
bool Commit(Draft* draft, Draft next, EditFault* fault, const Draft* before = nullptr) {
    if (!CheckDraft(next, fault, before != nullptr ? before : draft)) return false;
    *draft = std::move(next);
    return true;
}

// The corner at a point a message shows as "(x, y)", or -1.
int CornerShownAs(const Draft& d, const std::string& where) {
    for (size_t k = 0; k < d.corners.size(); k++)
        if (Where(AsPoint(d.corners[k])) == where) return static_cast<int>(k);
    return -1;
}

// Each "(x, y)" of a message that is a corner named as the plan numbers it.
std::string NameCorners(const Draft& d, const std::string& message) {
    std::string named;
    size_t at = 0;
    for (size_t open; (open = message.find('(', at)) != std::string::npos;) {
        const size_t close = message.find(')', open);
        if (close == std::string::npos) break;
        const int corner = CornerShownAs(d, message.substr(open, close + 1 - open));
        named += message.substr(at, open - at);
        if (corner >= 0) named += "corner " + std::to_string(corner) + " ";
        named += message.substr(open, close + 1 - open);
        at = close + 1;
    }
    return named + message.substr(at);
}

// "the wall on line 14" as the plan names that wall: "wall 3 of room 0".
std::string NameWalls(const std::string& message, const std::vector<Piece>& lines) {
    std::string named = message;
    for (const char* said : {"the wall on line ", "the opening on line ", "the one on line "}) {
        for (size_t at; (at = named.find(said)) != std::string::npos;) {
            const size_t digits = at + std::string(said).size();
            const long line = std::strtol(named.c_str() + digits, nullptr, 10);
            const size_t end = named.find_first_not_of("0123456789", digits);
            const Piece piece = line >= 1 && static_cast<size_t>(line) <= lines.size()
                                    ? lines[static_cast<size_t>(line) - 1]
                                    : Piece{PieceKind::None, 0, 0};
            const std::string wall = piece.kind == PieceKind::Wall
                                         ? "wall " + std::to_string(piece.wall) + " of room " +
                                               std::to_string(piece.index)
                                         : "line " + std::to_string(line);
            named.replace(at, (end == std::string::npos ? named.size() : end) - at, wall);
        }
    }
    return named;
}

// The loader's "draft.world:LINE: ..." in the plan's words: rooms, corners
// and walls as the plan numbers them, the text's line only as a detail.
std::string InPlanWords(const Draft& d, const std::string& message,
                        const std::vector<Piece>& lines) {
    const std::string prefix = std::string(kDraftName) + ":";
    if (message.compare(0, prefix.size(), prefix) != 0) return message;
    const size_t colon = message.find(": ", prefix.size());
    if (colon == std::string::npos) return message;
    const std::string line = message.substr(prefix.size(), colon - prefix.size());
    std::string words = NameCorners(d, NameWalls(message.substr(colon + 2), lines));
    for (size_t at; (at = words.find("sector")) != std::string::npos;)
        words.replace(at, 6, "room");
    return words + " (line " + line + " of the world's text)";
}

bool HasWall(const Draft& d, int room, int wall) {
    return room >= 0 && static_cast<size_t>(room) < d.rooms.size() && wall >= 0 &&
           static_cast<size_t>(wall) < d.rooms[static_cast<size_t>(room)].walls.size();
}

// The corner at the point, added when the draft has none there: rooms drawn
// against each other share their corners.
int CornerAt(Draft* d, Point p) {
    for (size_t k = 0; k < d->corners.size(); k++)
        if (Same(At(*d, static_cast<int>(k)), p)) return static_cast<int>(k);
    d->corners.push_back({static_cast<fixed>(p.x), static_cast<fixed>(p.y)});
    return static_cast<int>(d->corners.size()) - 1;
}

// Corners no wall uses any more go; the others keep their order.
void DropUnusedCorners(Draft* d) {
    std::vector<int> renumbered(d->corners.size(), -1);
    for (const DraftRoom& room : d->rooms)
        for (const DraftWall& w : room.walls)
            renumbered[w.from] = renumbered[w.to] = 0;
    int kept = 0;
    for (size_t k = 0; k < d->corners.size(); k++) {
        if (renumbered[k] < 0) continue;
        renumbered[k] = kept;
        d->corners[static_cast<size_t>(kept++)] = d->corners[k];
    }
    d->corners.resize(static_cast<size_t>(kept));
    for (DraftRoom& room : d->rooms)
        for (DraftWall& w : room.walls) {
            w.from = renumbered[w.from];
            w.to = renumbered[w.to];
        }
}

Point Middle(const Draft& d, const DraftRoom& room) {
    double x = 0, y = 0;
    for (const DraftWall& w : room.walls) {
        x += At(d, w.from).x;
        y += At(d, w.from).y;
    }
    const double n = static_cast<double>(room.walls.size());
    return {std::llround(x / n), std::llround(y / n)};
}

// The wall of `room` from `to` back to `from` opening into `other`.
int TwinOf(const DraftRoom& room, const DraftWall& w, int other) {
    for (size_t k = 0; k < room.walls.size(); k++) {
        const DraftWall& t = room.walls[k];
        if (t.from == w.to && t.to == w.from && t.leadsTo == other) return static_cast<int>(k);
    }
    return -1;
}

int FindWall(const DraftRoom& room, int from, int to) {
    for (size_t k = 0; k < room.walls.size(); k++)
        if (room.walls[k].from == from && room.walls[k].to == to) return static_cast<int>(k);
    return -1;
}

// The solid wall from `from` to `to` joined with the solid walls in line
// with it on either side, into one wall where the first of them stood,
// with the texture of the piece before it (after it, if none is before).
void Mend(const Draft& d, DraftRoom* room, int from, int to) {
    const int k = FindWall(*room, from, to);
    if (k < 0) return;
    const Point a = At(d, from), b = At(d, to);
    auto piece = [&](bool ending, int corner) {
        for (size_t j = 0; j < room->walls.size(); j++) {
            const DraftWall& w = room->walls[j];
            if (w.leadsTo == kSolid && (ending ? w.to : w.from) == corner &&
                Turn(a, b, At(d, w.from)) == 0 && Turn(a, b, At(d, w.to)) == 0)
                return static_cast<int>(j);
        }
        return -1;
    };
    std::vector<int> run{k};
    DraftWall joined = room->walls[static_cast<size_t>(k)];
    bool skinned = false;
    for (int j; (j = piece(true, joined.from)) >= 0 && j != k;) {
        run.push_back(j);
        joined.from = room->walls[static_cast<size_t>(j)].from;
        joined.skin = room->walls[static_cast<size_t>(j)].skin;
        skinned = true;
    }
    for (int j; (j = piece(false, joined.to)) >= 0 && j != k;) {
        run.push_back(j);
        joined.to = room->walls[static_cast<size_t>(j)].to;
        if (!skinned) joined.skin = room->walls[static_cast<size_t>(j)].skin;
        skinned = true;
    }
    const int place = *std::min_element(run.begin(), run.end());
    std::vector<DraftWall> walls;
    for (size_t j = 0; j < room->walls.size(); j++) {
        if (static_cast<int>(j) == place)
            walls.push_back(joined);
        else if (std::find(run.begin(), run.end(), static_cast<int>(j)) == run.end())
            walls.push_back(room->walls[j]);
    }
    room->walls = std::move(walls);
}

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

// The distance from the point to the wall between its ends, in raw units.
double DistanceToWall(const Draft& d, const DraftWall& w, Point p) {
    const Point a = At(d, w.from), b = At(d, w.to);
    const double ex = static_cast<double>(b.x - a.x), ey = static_cast<double>(b.y - a.y);
    const double along =
        std::clamp(static_cast<double>(Dot(a, b, a, p)) / (ex * ex + ey * ey), 0.0, 1.0);
    return std::hypot(static_cast<double>(p.x - a.x) - along * ex,
                      static_cast<double>(p.y - a.y) - along * ey);
}

// The nearest solid wall to the point: its room and index, or false.
bool NearestSolidWall(const Draft& d, Point p, int* room, int* wall) {
    *room = *wall = -1;
    double nearest = HUGE_VAL;
    for (size_t r = 0; r < d.rooms.size(); r++) {
        for (size_t k = 0; k < d.rooms[r].walls.size(); k++) {
            const DraftWall& w = d.rooms[r].walls[k];
            if (w.leadsTo != kSolid) continue;
            const double distance = DistanceToWall(d, w, p);
            if (distance < nearest) {
                nearest = distance;
                *room = static_cast<int>(r);
                *wall = static_cast<int>(k);
            }
        }
    }
    return nearest < HUGE_VAL;
}

bool WithinLimit(int64_t raw) {
    return raw >= -int64_t{kLargestCoordinate} * 65536 &&
           raw <= int64_t{kLargestCoordinate} * 65536;
}

// Whether two walls of the loop that do not meet at a corner cross or touch.
bool CrossesItself(const std::vector<Point>& loop) {
    const size_t n = loop.size();
    for (size_t i = 0; i < n; i++)
        for (size_t j = i + 2; j < n; j++)
            if (!(i == 0 && j == n - 1) &&
                SegmentsMeet(loop[i], loop[(i + 1) % n], loop[j], loop[(j + 1) % n]))
                return true;
    return false;
}

Point Along(Point a, Point b, double t) {
    const double length =
        std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
    return {a.x + std::llround(static_cast<double>(b.x - a.x) * t / length),
            a.y + std::llround(static_cast<double>(b.y - a.y) * t / length)};
}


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
        std::sort(covers.begin(), covers.end(), [](const Cover& p, const Cover& q) { return p.from < q.from; });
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

// The part of the line from a to b along which rooms `mine` (walls running
// a to b) and `theirs` (running back) both have solid walls, holding the
// point `t` along it; false when none has a length.
bool SharedStretch(const Draft& d, int mine, int theirs, Point a, Point b, double t, Stretch* shared) {
    Stretch own{0, 0};
    if (!Holds(SolidStretches(d, d.rooms[static_cast<size_t>(mine)], a, b, true), t, &own)) return false;
    for (const Stretch& other : SolidStretches(d, d.rooms[static_cast<size_t>(theirs)], a, b, false)) {
        *shared = {std::max(own.from, other.from), std::min(own.to, other.to)};
        if (shared->to > shared->from) return true;
    }
    return false;
}

// The corner of the draft on the line from a to b at `t` along it, as
// SolidStretches measures, or -1.
int CornerAlong(const Draft& d, Point a, Point b, double t) {
    const double length = std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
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
        const double length = std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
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
double Foot(Point a, Point b, double length, DraftPoint at) {
    return static_cast<double>(Dot(a, b, a, AsPoint(at))) / length;
}

// A doorway in the solid wall nearest `pointer`, where `place` puts it on
// that wall (given the wall's ends and length), into the room on the other
// side: both rooms' walls are cut and the two openings written.
bool DoorwayNear(Draft* draft, DraftPoint pointer, EditFault* fault,
                 const std::function<DoorwayPlace(Point, Point, double)>& place) {
    int room = -1, wall = -1;
    if (!NearestSolidWall(*draft, AsPoint(pointer), &room, &wall))
        return Refuse(fault, "no wall to make a doorway in", {PieceKind::None, 0, 0});
    const Piece here{PieceKind::Wall, room, wall};
    const DraftWall& w = draft->rooms[static_cast<size_t>(room)].walls[static_cast<size_t>(wall)];
    const Point a = At(*draft, w.from), b = At(*draft, w.to);
    const double length =
        std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
    const DoorwayPlace at = place(a, b, length);
    Stretch mine{0, 0}, theirs{0, 0};
    Holds(SolidStretches(*draft, draft->rooms[static_cast<size_t>(room)], a, b, true), at.middle,
          &mine);
    int other = -1;
    for (size_t r = 0; r < draft->rooms.size() && other < 0; r++)
        if (static_cast<int>(r) != room &&
            Holds(SolidStretches(*draft, draft->rooms[r], a, b, false), at.middle, &theirs))
            other = static_cast<int>(r);
    if (other < 0)
        return Refuse(
            fault, "no room lies against this wall: a doorway joins two rooms that share it", here);
    const double from = std::max(mine.from, theirs.from), to = std::min(mine.to, theirs.to);
    const double wide = at.wide;
    if (wide <= 0) return Refuse(fault, "a doorway needs a width", here);
    const std::string rooms = "rooms " + std::to_string(room) + " and " + std::to_string(other);
    if (to - from < wide)
        return Refuse(fault,
                      rooms + " share " + UnitsText(to - from) + " units of this wall, less than the " +
                          UnitsText(wide) + " of the doorway",
                      here);
    if (!at.movable && (at.middle - wide / 2 < from || at.middle + wide / 2 > to))
        return Refuse(fault, "the doorway reaches past the part of this wall " + rooms + " share", here);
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

bool CheckDraft(const Draft& draft, EditFault* fault, const Draft* before) {
    if (draft.rooms.empty()) return true;
    std::vector<Piece> lines;
    const std::string text = DraftText(draft, &lines);
    World world;
    std::string error;
    if (!LoadWorldText(kDraftName, text, &world, &error))
        return Refuse(fault, InPlanWords(draft, error, lines), PieceOfMessage(error, lines));
    return CheckOverlaps(draft, before, fault);
}

bool AddRoom(Draft* draft, const std::vector<DraftPoint>& points, EditFault* fault) {
    std::vector<Point> loop;
    for (const DraftPoint& p : points)
        if (loop.empty() || !Same(loop.back(), AsPoint(p))) loop.push_back(AsPoint(p));
    while (loop.size() > 1 && Same(loop.front(), loop.back()))
        loop.pop_back();
    const Piece none{PieceKind::None, 0, 0};
    if (loop.size() < 3) return Refuse(fault, "a room needs at least 3 corners", none);
    if (CrossesItself(loop))
        return Refuse(fault, "the room's walls cross each other: give its corners in order around it",
                      none);
    Wide area = 0;
    for (size_t k = 1; k + 1 < loop.size(); k++)
        area += Turn(loop[0], loop[k], loop[k + 1]);
    if (area == 0) return Refuse(fault, "the room's corners lie in one line", none);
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
        next.start = {static_cast<fixed>(middle.x), static_cast<fixed>(middle.y)};
        next.startTurns = 2048;
        next.startRoom = 0;
    }
    return Commit(draft, std::move(next), fault);
}

bool SplitWall(Draft* draft, int room, int wall, DraftPoint at, EditFault* fault) {
    if (!HasWall(*draft, room, wall)) return Refuse(fault, "no such wall", {PieceKind::None, 0, 0});
    const DraftWall w = draft->rooms[static_cast<size_t>(room)].walls[static_cast<size_t>(wall)];
    const Point a = At(*draft, w.from), b = At(*draft, w.to), p = AsPoint(at);
    const Wide along = Dot(a, b, a, p);
    if (Turn(a, b, p) != 0 || along <= 0 || along >= Dot(a, b, a, b))
        return Refuse(fault, "the point is not on the wall between its ends",
                      {PieceKind::Wall, room, wall});
    Draft next = *draft;
    const int middle = CornerAt(&next, p);
    auto split = [&](int r, int k) {
        std::vector<DraftWall>& walls = next.rooms[static_cast<size_t>(r)].walls;
        const DraftWall whole = walls[static_cast<size_t>(k)];
        walls[static_cast<size_t>(k)].to = middle;
        walls.insert(walls.begin() + k + 1, {middle, whole.to, whole.skin, whole.leadsTo});
    };
    if (w.leadsTo != kSolid) {
        const int twin = TwinOf(next.rooms[static_cast<size_t>(w.leadsTo)], w, room);
        if (twin >= 0) split(w.leadsTo, twin);
    }
    split(room, wall);
    return Commit(draft, std::move(next), fault);
}

int RoomAt(const Draft& draft, DraftPoint at) {
    for (size_t r = 0; r < draft.rooms.size(); r++) {
        const std::vector<DraftWall>& walls = draft.rooms[r].walls;
        if (InsideWalls(draft.corners, walls.data(), static_cast<int>(walls.size()), AsPoint(at)))
            return static_cast<int>(r);
    }
    return -1;
}

bool WallNear(const Draft& draft, DraftPoint at, fixed reach, int* room, int* wall) {
    const Point p = AsPoint(at);
    *room = *wall = -1;
    // Rounded to the raw unit, a wall and its twin are equally near; of the
    // two, the one with the point on its room's side (its left) comes first.
    std::pair<long long, bool> best{static_cast<long long>(reach) + 1, false};
    for (size_t r = 0; r < draft.rooms.size(); r++)
        for (size_t k = 0; k < draft.rooms[r].walls.size(); k++) {
            const DraftWall& w = draft.rooms[r].walls[k];
            const std::pair<long long, bool> here{std::llround(DistanceToWall(draft, w, p)),
                                                  Turn(At(draft, w.from), At(draft, w.to), p) < 0};
            if (here < best) {
                best = here;
                *room = static_cast<int>(r);
                *wall = static_cast<int>(k);
            }
        }
    return *room >= 0;
}

int CornerNear(const Draft& draft, DraftPoint at, fixed reach) {
    int nearest = -1;
    double distance = static_cast<double>(reach);
    for (size_t k = 0; k < draft.corners.size(); k++) {
        const Point c = At(draft, static_cast<int>(k));
        const double here = std::hypot(static_cast<double>(c.x - at[0]), static_cast<double>(c.y - at[1]));
        if (here <= distance) {
            distance = here;
            nearest = static_cast<int>(k);
        }
    }
    return nearest;
}

bool MakeDoorway(Draft* draft, DraftPoint at, fixed width, EditFault* fault) {
    return MakeDoorway(draft, at, at, width, fault);
}

bool MakeDoorway(Draft* draft, DraftPoint pointer, DraftPoint at, fixed width, EditFault* fault) {
    return DoorwayNear(draft, pointer, fault, [&](Point a, Point b, double length) {
        return DoorwayPlace{std::clamp(Foot(a, b, length, at), 0.0, length), static_cast<double>(width),
                            true};
    });
}

bool MakeDoorwaySpan(Draft* draft, DraftPoint pointer, DraftPoint from, DraftPoint to, EditFault* fault) {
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

bool MoveCorner(Draft* draft, int corner, DraftPoint to, EditFault* fault) {
    if (corner < 0 || static_cast<size_t>(corner) >= draft->corners.size())
        return Refuse(fault, "no such corner", {PieceKind::None, 0, 0});
    Draft next = *draft;
    next.corners[static_cast<size_t>(corner)] = to;
    return Commit(draft, std::move(next), fault);
}

bool MoveWall(Draft* draft, int room, int wall, fixed dx, fixed dy, EditFault* fault) {
    if (!HasWall(*draft, room, wall)) return Refuse(fault, "no such wall", {PieceKind::None, 0, 0});
    const DraftWall w = draft->rooms[static_cast<size_t>(room)].walls[static_cast<size_t>(wall)];
    Draft next = *draft;
    for (int c : {w.from, w.to}) {
        // Summed wide: a corner moved past the limit is refused, never wrapped.
        const Point moved{At(*draft, c).x + dx, At(*draft, c).y + dy};
        for (const auto& [axis, value] : {std::pair{"x", moved.x}, std::pair{"y", moved.y}})
            if (!WithinLimit(value))
                return Refuse(fault,
                              std::string("the wall would move to ") + axis + " " +
                                  UnitsText(static_cast<double>(value)) + ", beyond the limit of +-" +
                                  std::to_string(kLargestCoordinate) + " units",
                              {PieceKind::Wall, room, wall});
        next.corners[static_cast<size_t>(c)] = {static_cast<fixed>(moved.x),
                                                static_cast<fixed>(moved.y)};
    }
    return Commit(draft, std::move(next), fault);
}

bool SetTexture(Draft* draft, int room, int wall, int skin, EditFault* fault) {
    if (!HasWall(*draft, room, wall)) return Refuse(fault, "no such wall", {PieceKind::None, 0, 0});
    if (skin < 0 || skin >= kSkins) return Refuse(fault, "no such texture", {PieceKind::Wall, room, wall});
    Draft next = *draft;
    DraftWall& w = next.rooms[static_cast<size_t>(room)].walls[static_cast<size_t>(wall)];
    if (w.leadsTo != kSolid)
        return Refuse(fault, "a doorway shows no texture", {PieceKind::Wall, room, wall});
    w.skin = static_cast<Skin>(skin);
    return Commit(draft, std::move(next), fault);
}

bool CycleTexture(Draft* draft, int room, int wall, EditFault* fault) {
    if (!HasWall(*draft, room, wall)) return Refuse(fault, "no such wall", {PieceKind::None, 0, 0});
    const Skin skin = draft->rooms[static_cast<size_t>(room)].walls[static_cast<size_t>(wall)].skin;
    return SetTexture(draft, room, wall, (static_cast<int>(skin) + 1) % kSkins, fault);
}

bool SetStart(Draft* draft, DraftPoint at, unsigned turns, EditFault* fault) {
    const Point p = AsPoint(at);
    auto inside = [&](const DraftRoom& room) {
        return InsideWalls(draft->corners, room.walls.data(), static_cast<int>(room.walls.size()), p);
    };
    int holder = -1;
    if (static_cast<size_t>(draft->startRoom) < draft->rooms.size() &&
        inside(draft->rooms[static_cast<size_t>(draft->startRoom)]))
        holder = draft->startRoom;
    for (size_t r = 0; r < draft->rooms.size() && holder < 0; r++)
        if (inside(draft->rooms[r])) holder = static_cast<int>(r);
    if (holder < 0)
        return Refuse(fault,
                      "the start (" + UnitsText(static_cast<double>(p.x)) + ", " +
                          UnitsText(static_cast<double>(p.y)) + ") lies in no room",
                      {PieceKind::Start, 0, 0});
    Draft next = *draft;
    next.start = at;
    next.startTurns = turns & 8191;
    next.startRoom = holder;
    return Commit(draft, std::move(next), fault);
}

bool DeleteRoom(Draft* draft, int room, EditFault* fault) {
    if (room < 0 || static_cast<size_t>(room) >= draft->rooms.size())
        return Refuse(fault, "no such room", {PieceKind::None, 0, 0});
    Draft next = *draft;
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
        for (const std::array<int, 2>& ends : closed)
            Mend(next, &other, ends[0], ends[1]);
    }
    if (next.startRoom == room) {
        next.startRoom = 0;
        if (!next.rooms.empty()) {
            const Point middle = Middle(next, next.rooms[0]);
            next.start = {static_cast<fixed>(middle.x), static_cast<fixed>(middle.y)};
        }
    } else if (next.startRoom > room) {
        next.startRoom--;
    }
    DropUnusedCorners(&next);
    // The rooms left, numbered as in next, as they lay before.
    Draft before = *draft;
    before.rooms.erase(before.rooms.begin() + room);
    return Commit(draft, std::move(next), fault, &before);
}

bool JoinRooms(Draft* draft, int a, int b, EditFault* fault) {
    const int rooms = static_cast<int>(draft->rooms.size());
    if (a < 0 || b < 0 || a >= rooms || b >= rooms)
        return Refuse(fault, "no such room", {PieceKind::None, 0, 0});
    if (a == b) return Refuse(fault, "a room joins another room, not itself", {PieceKind::Room, a, 0});
    const int first = std::min(a, b), second = std::max(a, b);
    const Piece both{PieceKind::Rooms, first, second};
    const std::string named = "rooms " + std::to_string(first) + " and " + std::to_string(second);
    const DraftRoom& one = draft->rooms[static_cast<size_t>(first)];
    const DraftRoom& other = draft->rooms[static_cast<size_t>(second)];
    std::vector<Kept> pieces, loop;
    bool shared = false;
    Uncovered(*draft, one, other, true, &pieces, &shared);
    Uncovered(*draft, other, one, false, &pieces, &shared);
    if (!shared) return Refuse(fault, named + " share no wall: join rooms that lie against each other", both);
    if (!AsLoop(pieces, &loop))
        return Refuse(fault, named + " together are no single room", both);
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

bool MakeSharedDoorways(Draft* draft, fixed width, int* made, EditFault* fault) {
    *made = 0;
    if (width <= 0) return Refuse(fault, "a doorway needs a width", {PieceKind::None, 0, 0});
    Draft next = *draft;
    for (size_t a = 0; a < next.rooms.size(); a++)
        for (size_t b = a + 1; b < next.rooms.size(); b++)
            if (OpenBetween(&next, static_cast<int>(a), static_cast<int>(b), static_cast<double>(width))) {
                DropUnusedCorners(&next);
                ++*made;
            }
    if (*made == 0)
        return Refuse(fault, "no two rooms share a wall without a doorway between them already",
                      {PieceKind::None, 0, 0});
    return Commit(draft, std::move(next), fault);
}
