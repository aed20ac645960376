// The sector walk: solid walls first, then the sectors seen through portals,
// each within the span its portal leaves open.
#include "render/column_ray.h"
#include "render/render.h"

#include <algorithm>

int IVLow, IVHigh;
int sc;
int PortalDepthLimit = 64;
WalkRecord LastWalk;

namespace {

// One store per sector walk, outside every column loop.
inline void NoteVisit(const Sector* sector, const Wall* portal, int firstColumn, int lastColumn,
                      int depth) {
    if (LastWalk.count < kMaxNotedVisits)
        LastWalk.visits[LastWalk.count++] = {sector, portal, firstColumn, lastColumn, depth};
}

// Projects the sector's solid walls, stored after its portals, last first.
// Returns the index of its last portal, or -1.
inline int AddSolidWalls(const Sector* sector, unsigned viewAngle, fixed viewX, fixed viewY,
                         int firstColumn, int lastColumn) {
    int k = sector->numWalls - 1;
    for (; k >= 0 && !sector->walls[k].isPortal; k--)
        AddWall(&sector->walls[k], viewAngle, viewX, viewY, firstColumn, lastColumn);
    return k;
}

void WalkSector(const Sector* sector, unsigned viewAngle, fixed viewX, fixed viewY, int firstColumn,
                int lastColumn, int depth) {
    const int k = AddSolidWalls(sector, viewAngle, viewX, viewY, firstColumn, lastColumn);
    if (depth >= PortalDepthLimit) return;
    for (int j = k; j >= 0; j--) {
        const Wall* portal = &sector->walls[j];
        // Walls are sorted portals first; these guards only matter for a world
        // that breaks that order or leaves a portal without a neighbour.
        if (!portal->isPortal || portal->neighbour == nullptr) continue;
        if (!IsVisible(portal, viewAngle, viewX, viewY, firstColumn, lastColumn)) continue;
        NoteVisit(portal->neighbour, portal, IVLow, IVHigh, depth + 1);
        WalkSector(portal->neighbour, viewAngle, viewX, viewY, IVLow, IVHigh, depth + 1);
        sc++;
    }
}

}  // namespace

int IsVisible(const Wall* wall, unsigned viewAngle, fixed viewX, fixed viewY, int firstColumn,
              int lastColumn) {
    const WallView view = ViewWall(wall, viewAngle, viewX, viewY);
    if (view.normal > 0) return 0;  // the twin of the portal just passed faces away
    const int start = std::max(firstColumn, LowLine);
    const int end = std::min(lastColumn, HighLine);
    IVHigh = -1;
    IVLow = start;
    for (int i = start; i <= end; i++) {
        if (DisplayTable[i].frame == UFC) continue;
        unsigned g;
        int64_t hit;
        if (!RayMeetsWall(wall, view, i, &g, &hit)) continue;
        if (IVHigh < 0) IVLow = i;
        IVHigh = i;
    }
    return IVHigh >= 0 ? 1 : 0;
}

void DrawSector(const Sector* sector, unsigned viewAngle, fixed viewX, fixed viewY, int firstColumn,
                int lastColumn) {
    LastWalk.viewAngle = viewAngle;
    LastWalk.viewX = viewX;
    LastWalk.viewY = viewY;
    LastWalk.count = 0;
    NoteVisit(sector, nullptr, firstColumn, lastColumn, 0);
    WalkSector(sector, viewAngle, viewX, viewY, firstColumn, lastColumn, 0);
}

void ReplayVisit(const SectorVisit& visit) {
    AddSolidWalls(visit.sector, LastWalk.viewAngle, LastWalk.viewX, LastWalk.viewY,
                  visit.firstColumn, visit.lastColumn);
}
