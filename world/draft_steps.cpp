// The steps the editor's edits are made of: a draft's corners found or
// added, corners no wall uses dropped, a wall's twin, solid walls in line
// mended into one, and a changed copy checked before it replaces the draft.
#include "world/draft_steps.h"

#include <algorithm>
#include <utility>

namespace {

// Gives the index of the wall that runs exactly from `from` to `to`. Direction counts, so the
// reversed wall does not match. Returns -1 when the room has no such wall.
int FindWall(const DraftRoom& room, int from, int to) {
    for (size_t k = 0; k < room.walls.size(); k++)
        if (room.walls[k].from == from && room.walls[k].to == to) return static_cast<int>(k);
    return -1;
}

}  // namespace

// `corner` must be an index into the draft's corners.
Point At(const Draft& d, int corner) { return d.corners[static_cast<size_t>(corner)]; }

bool Refuse(EditFault* fault, const std::string& why, Piece piece) {
    fault->message = why;
    fault->piece = piece;
    return false;
}

// CheckDraft judges `next` against `before` when one is given, and against the current draft
// otherwise. The draft is replaced only if the check passes; on a refusal it stays as it was.
bool Commit(Draft* draft, Draft next, EditFault* fault, const Draft* before) {
    if (!CheckDraft(next, fault, before != nullptr ? before : draft)) return false;
    *draft = std::move(next);
    return true;
}

bool HasWall(const Draft& d, int room, int wall) {
    return room >= 0 && static_cast<size_t>(room) < d.rooms.size() && wall >= 0 &&
           static_cast<size_t>(wall) < d.rooms[static_cast<size_t>(room)].walls.size();
}

// The first corner that Same matches is reused. Otherwise the point is appended, and its index is
// the new last one.
int CornerAt(Draft* d, Point p) {
    for (size_t k = 0; k < d->corners.size(); k++)
        if (Same(At(*d, static_cast<int>(k)), p)) return static_cast<int>(k);
    d->corners.push_back(p);
    return static_cast<int>(d->corners.size()) - 1;
}

// Each corner starts at -1, and any corner a wall uses is marked 0. The compaction can write in
// place because `kept` never passes `k`. Example: four corners with corner 1 unused give the new
// numbers {0, -1, 1, 2}, and the list is cut to three.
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

// The twin runs the other way and must open into `other`, so a solid wall with the same ends does
// not count.
int TwinOf(const DraftRoom& room, const DraftWall& w, int other) {
    for (size_t k = 0; k < room.walls.size(); k++) {
        const DraftWall& t = room.walls[k];
        if (t.from == w.to && t.to == w.from && t.leadsTo == other) return static_cast<int>(k);
    }
    return -1;
}

// A solid piece joins the run when both its ends lie on the line through `from` and `to` and it
// meets the run's current end.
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
    // Each step backward takes that piece's skin, so the joined wall ends up with the skin of the
    // farthest piece back. The `j != k` test stops the search when the run comes round to the
    // starting wall.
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
    // The joined wall goes in place of the lowest-indexed piece of the run. The other pieces of
    // the run are dropped, and the remaining walls keep their order.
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
