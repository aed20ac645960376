// A frame held still and shown as its first sector visits left it, as the
// walk's record says which visit drew each column.
#include "inspect/inspect.h"

#include <algorithm>

// Reuses the held picture when the frame's size is unchanged and makes a new one otherwise,
// returning false only when that fails. It copies every pixel and resets stepping to nothing shown
// (steps and claims 0). It also takes from the walk which visit claimed and drew each column, and
// the order claims are revealed in, so later calls read only the frozen copy.
bool FreezeFrame(FrozenFrame* frozen, const Frame& frame, const WalkRecord& walk) {
    if (frozen->picture.w != frame.w || frozen->picture.h != frame.h) FreeFrame(&frozen->picture);
    if (frozen->picture.line == nullptr && !NewFrame(&frozen->picture, frame.w, frame.h))
        return false;
    CopyPixels(frame, frozen->picture, 0, 0, 0, 0, frame.w, frame.h);
    frozen->visits = VisitCount(walk);
    frozen->steps = 0;
    frozen->claimedBy = ClaimedColumns(walk);
    frozen->drawnBy = DrawnBy(walk);
    frozen->claimOrder = ClaimOrder(walk, &frozen->visitClaims);
    frozen->claims = 0;
    return true;
}

void ReleaseFrozenFrame(FrozenFrame* frozen) { FreeFrame(&frozen->picture); }

// Columns in runs, so that each run is one copy.
void DrawSteps(const FrozenFrame& frozen, const Frame& out) {
    // Once every visit is stepped, all columns are copied, including those that no visit drew.
    const bool whole = frozen.steps >= frozen.visits;
    const int width = std::min(out.w, static_cast<int>(frozen.drawnBy.size()));
    auto shown = [&](int x) {
        const int v = frozen.drawnBy[static_cast<size_t>(x)];
        // A column is shown when the visit that drew it has been stepped past completely (v <
        // steps).
        return whole || (v >= 0 && v < frozen.steps);
    };
    // The visit now being stepped shows only its first `claims` columns, in claim order, one
    // column at a time. Example: visitClaims {0,3,5}, steps 1 and claims 1 copy claimOrder[3]
    // alone.
    if (!whole) {
        const int first = frozen.visitClaims[static_cast<size_t>(frozen.steps)];
        for (int c = first; c < first + frozen.claims; c++) {
            const int x = frozen.claimOrder[static_cast<size_t>(c)];
            if (x < width) CopyPixels(frozen.picture, out, x, 0, x, 0, 1, out.h);
        }
    }
    // Shown columns are gathered into runs so that each run takes one copy.
    for (int x = 0; x < width;) {
        if (!shown(x)) {
            x++;
            continue;
        }
        int end = x + 1;
        while (end < width && shown(end))
            end++;
        CopyPixels(frozen.picture, out, x, 0, x, 0, end - x, out.h);
        x = end;
    }
}

// Groups claimed columns by visit and sorts each group by the wall's place, with a stable sort so
// that ties keep left-to-right order. It fills visitClaims with running totals of size visits+1,
// so visit v's claims sit in order[visitClaims[v] .. visitClaims[v+1]). Example: claim counts 2
// and 3 give {0,2,5}.
std::vector<int> ClaimOrder(const WalkRecord& walk, std::vector<int>* visitClaims) {
    const int visits = VisitCount(walk);
    // Sort key per claimed column: visit, then the wall's place in the order
    // the walk offers a room's solid walls (last stored first), then column.
    std::vector<std::vector<std::pair<long, int>>> byVisit(static_cast<size_t>(visits));
    for (int x = 0; x < kScreenWidth; x++) {
        const DisplayEntry* claim = ClaimOf(walk, x);
        // Claims with no visit, or a visit number outside the record, are left out of the order.
        if (claim == nullptr || claim->visit < 0 || claim->visit >= visits) continue;
        const Sector* room = walk.visits[static_cast<size_t>(claim->visit)].sector;
        // The key is the negated wall index, so wall 5 (key -5) sorts before wall 2 (key -2).
        byVisit[static_cast<size_t>(claim->visit)].push_back({room->walls - claim->wall, x});
    }
    std::vector<int> order;
    visitClaims->assign(1, 0);
    for (auto& claims : byVisit) {
        std::stable_sort(claims.begin(), claims.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& c : claims)
            order.push_back(c.second);
        visitClaims->push_back(static_cast<int>(order.size()));
    }
    return order;
}

namespace {

// The number of claims a visit has, from the running totals; visit must be below visits.
int ClaimsOfVisit(const FrozenFrame& frozen, int visit) {
    return frozen.visitClaims[static_cast<size_t>(visit) + 1] -
           frozen.visitClaims[static_cast<size_t>(visit)];
}

}  // namespace

// Reveals one more claim; reaching the visit's count completes it. A visit with no claims
// completes on its first step, since 1 >= 0.
bool StepClaim(FrozenFrame* frozen) {
    if (frozen->steps >= frozen->visits) return false;
    if (++frozen->claims >= ClaimsOfVisit(*frozen, frozen->steps)) {
        frozen->steps++;
        frozen->claims = 0;
    }
    return true;
}

// Exact inverse of StepClaim: from (s, 0) it returns to (s-1, n-1), the state that one forward
// step turns into (s, 0). A visit with no claims goes back to 0.
bool StepClaimBack(FrozenFrame* frozen) {
    if (frozen->claims > 0) {
        frozen->claims--;
        return true;
    }
    if (frozen->steps == 0) return false;
    frozen->steps--;
    frozen->claims = std::max(ClaimsOfVisit(*frozen, frozen->steps) - 1, 0);
    return true;
}

// The column of the claim revealed last, or -1 when none of the current visit's claims is shown or
// the frame is whole.
int LatestClaim(const FrozenFrame& frozen) {
    if (frozen.claims == 0 || frozen.steps >= frozen.visits) return -1;
    return frozen.claimOrder[static_cast<size_t>(
        frozen.visitClaims[static_cast<size_t>(frozen.steps)] + frozen.claims - 1)];
}
