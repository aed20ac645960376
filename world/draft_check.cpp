// Whether a draft is a world the program walks: its text read by the
// loader, and then no two rooms overlapping, which the loader does not
// look at.
#include "world/draft_steps.h"

const char* const kDraftName = "draft.world";

namespace {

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
