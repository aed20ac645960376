// Projects solid walls onto screen columns. The first wall to claim a column
// is the one seen there: the walk offers nearer sectors first.
#include "render/column_ray.h"
#include "render/render.h"

#include <algorithm>

void AddWall(RenderState* r, const Wall* wall, unsigned viewAngle, fixed viewX, fixed viewY,
             int firstColumn, int lastColumn) {
    const int start = std::max(firstColumn, r->LowLine);
    const int end = std::min(lastColumn, r->HighLine);
    const WallView view = ViewWall(wall, viewAngle, viewX, viewY);
    if (view.normal > 0) return;  // seen from behind
    // Kept in locals for the loop: its stores could otherwise be taken to
    // change them.
    DisplayEntry* const table = r->DisplayTable;
    const uint8_t stamp = r->UFC;
    const int visit = r->visit;
    const TextureSt* const texture = r->skins[wall->skin];  // bound once a wall
    int lowLine = r->LowLine;
    for (int i = start; i <= end; i++) {
        DisplayEntry& entry = table[i];
        if (entry.frame == stamp) continue;
        unsigned g;
        int64_t hit;
        if (!RayMeetsWall(wall, view, i, &g, &hit)) continue;
        entry.height = ColumnHeight(view, g, i);
        entry.texture = texture;
        entry.column = TextureColumn(hit);
        entry.frame = stamp;
        entry.visit = visit;  // the walk's record of who claimed it
        entry.wall = wall;
        if (i == lowLine) lowLine = i + 1;
    }
    r->LowLine = lowLine;
    int highLine = r->HighLine;
    while (highLine >= 0 && table[highLine].frame == stamp)
        highLine--;
    r->HighLine = highLine;
}

ColumnRay RayAgainstWall(const WalkRecord& walk, const Wall* wall, int x) {
    const WallView view = ViewWall(wall, walk.viewAngle, walk.viewX, walk.viewY);
    ColumnRay ray{};
    ray.viewAngleEntry = ViewAngleTable[x];
    ray.normal = view.normal;
    unsigned g;
    int64_t hit;
    ray.meets = view.normal <= 0 && RayMeetsWall(wall, view, x, &g, &hit);
    // Past the angle test's window the tangent is not read: the ray then
    // runs along the wall's line, and the nearer end stands for the crossing.
    const unsigned G = view.angle + static_cast<unsigned>(ViewAngleTable[x]);
    ray.g = G & 8191;
    ray.crosses = ((ray.g + 2047) & 8191) <= 4093;
    ray.along =
        ray.crosses ? static_cast<int64_t>(fixmul(view.normal, TanTable[G & 4095])) - view.foot : 0;
    const fixed s = static_cast<fixed>(std::clamp<int64_t>(ray.along, 0, wall->length));
    ray.hitX = WrapAdd(wall->x, fixmul(s, wall->dx));
    ray.hitY = WrapAdd(wall->y, fixmul(s, wall->dy));
    ray.distance = fixmul(view.normal, AntiDistortionTable[x]);
    ray.height = ColumnHeight(view, ray.g, x);
    ray.column = TextureColumn(s);
    return ray;
}
