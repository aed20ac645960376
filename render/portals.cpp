// The sector walk: solid walls first, then the sectors seen through portals,
// each within the span its portal leaves open.
#include "render/column_ray.h"
#include "render/render.h"

#include <algorithm>

void LimitWalkDepth(RenderState* r, int numSectors) { r->PortalDepthLimit = numSectors; }

namespace {

constexpr size_t kVisitsReserved = 1024;

// One record per sector walk, outside every column loop; the visit's claims
// then name it.
inline void NoteVisit(RenderState* r, const Sector* sector, const Wall* portal, int parent,
                      int firstColumn, int lastColumn, int depth) {
    r->visit = static_cast<int>(r->walk.visits.size());
    r->walk.visits.push_back({sector, portal, parent, depth, firstColumn, lastColumn});
}

// Projects the sector's solid walls, stored after its portals, last first.
// Returns the index of its last portal, or -1.
inline int AddSolidWalls(RenderState* r, const Sector* sector, unsigned viewAngle, fixed viewX,
                         fixed viewY, int firstColumn, int lastColumn) {
    int k = sector->numWalls - 1;
    for (; k >= 0 && !IsPortal(sector->walls[k]); k--)
        AddWall(r, &sector->walls[k], viewAngle, viewX, viewY, firstColumn, lastColumn);
    return k;
}

void WalkSector(RenderState* r, const Sector* sector, unsigned viewAngle, fixed viewX, fixed viewY,
                int firstColumn, int lastColumn, int depth) {
    const int visit = r->visit;
    const int k = AddSolidWalls(r, sector, viewAngle, viewX, viewY, firstColumn, lastColumn);
    if (depth >= r->PortalDepthLimit) return;
    for (int j = k; j >= 0; j--) {
        const Wall* portal = &sector->walls[j];
        // Walls are sorted portals first; this guard only matters for a
        // sector whose walls break that order.
        if (!IsPortal(*portal)) continue;
        if (!IsVisible(r, portal, viewAngle, viewX, viewY, firstColumn, lastColumn)) continue;
        const int low = r->IVLow, high = r->IVHigh;
        NoteVisit(r, portal->neighbour, portal, visit, low, high, depth + 1);
        WalkSector(r, portal->neighbour, viewAngle, viewX, viewY, low, high, depth + 1);
        r->sc++;
    }
}

}  // namespace

int IsVisible(RenderState* r, const Wall* wall, unsigned viewAngle, fixed viewX, fixed viewY,
              int firstColumn, int lastColumn) {
    const WallView view = ViewWall(wall, viewAngle, viewX, viewY);
    if (view.normal > 0) return 0;  // the twin of the portal just passed faces away
    const int start = std::max(firstColumn, r->LowLine);
    const int end = std::min(lastColumn, r->HighLine);
    // The span is kept in locals while the loop runs, then left in the state.
    const DisplayEntry* const table = r->DisplayTable;
    const uint8_t stamp = r->UFC;
    int low = start, high = -1;
    for (int i = start; i <= end; i++) {
        if (table[i].frame == stamp) continue;
        unsigned g;
        int64_t hit;
        if (!RayMeetsWall(wall, view, i, &g, &hit)) continue;
        if (high < 0) low = i;
        high = i;
    }
    r->IVLow = low;
    r->IVHigh = high;
    return r->IVHigh >= 0 ? 1 : 0;
}

void DrawSector(RenderState* r, const Sector* sector, unsigned viewAngle, fixed viewX, fixed viewY,
                int firstColumn, int lastColumn) {
    WalkRecord& walk = r->walk;
    walk.viewAngle = viewAngle;
    walk.viewX = viewX;
    walk.viewY = viewY;
    walk.stamp = r->UFC;
    walk.claims = r->DisplayTable;
    // Room for many more visits than a sound world's frame makes, taken at
    // the first walk and kept: a frame allocates only when its walk is
    // longer than every walk before it.
    if (walk.visits.capacity() == 0) walk.visits.reserve(kVisitsReserved);
    walk.visits.clear();
    NoteVisit(r, sector, nullptr, -1, firstColumn, lastColumn, 0);
    WalkSector(r, sector, viewAngle, viewX, viewY, firstColumn, lastColumn, 0);
}
