// Derives each wall's direction, length and angle, and orders a sector's walls.
#include "world/world.h"

#include "tables/tables.h"

#include <algorithm>
#include <cmath>

const char* const kSkinNames[kSkins] = {"brick", "brickd", "weirdo"};

void SetupWall(Wall* wall, int skin, const fixed* start, const fixed* end, Sector* neighbour) {
    wall->x = start[0];
    wall->y = start[1];
    wall->skin = skin;
    const fixed dx = WrapSub(end[0], start[0]);
    const fixed dy = WrapSub(end[1], start[1]);
    const double fx = fixtof(dx);
    const double fy = fixtof(dy);
    wall->length = ftofix(std::sqrt(fx * fx + fy * fy));
    // A zero-length wall divides 0 by 0 here and saturates; it is never drawn.
    wall->dx = fixdiv(dx, wall->length);
    wall->dy = fixdiv(dy, wall->length);
    // The single-precision 2*pi is a little large, so quarter turns truncate
    // one unit toward zero (a wall toward -x gets 4095).
    // The y component is negated as an integer: a negated double 0.0 would
    // be -0.0 and send a wall toward -x to -4095 instead of 4095.
    const double turns =
        std::atan2(static_cast<double>(WrapSub(0, wall->dy)), static_cast<double>(wall->dx)) *
        8192.0 / static_cast<double>(6.2831855f);
    wall->angle = static_cast<unsigned>(static_cast<int>(turns));
    wall->neighbour = neighbour;
}

int WallCompFunc(const void* a, const void* b) {
    const bool pa = IsPortal(*static_cast<const Wall*>(a));
    const bool pb = IsPortal(*static_cast<const Wall*>(b));
    if (pa == pb) return 0;
    return pa ? -1 : 1;
}

// Stable, so walls of one kind keep the world's declaration order: motion
// breaks exact ties by array position, and that must not vary by platform.
void SetupSector(Sector* sector) {
    std::stable_sort(sector->walls, sector->walls + sector->numWalls,
                     [](const Wall& a, const Wall& b) { return WallCompFunc(&a, &b) < 0; });
}

void SetupWorld(World* world) {
    world->walls.assign(world->wallDefs.size(), Wall{});
    world->sectors.assign(world->sectorWalls.size(), Sector{});
    // Every sector record is complete before the first wall, since portals
    // point ahead to sectors whose walls come later.
    size_t first = 0;
    for (size_t s = 0; s < world->sectors.size(); s++) {
        world->sectors[s].walls = &world->walls[first];
        world->sectors[s].numWalls = world->sectorWalls[s];
        first += static_cast<size_t>(world->sectorWalls[s]);
    }
    size_t w = 0;
    for (Sector& sector : world->sectors) {
        for (int k = 0; k < sector.numWalls; k++, w++) {
            const WallDef& def = world->wallDefs[w];
            Sector* neighbour = def.leadsTo == kSolid ? nullptr : &world->sectors[def.leadsTo];
            SetupWall(&world->walls[w], static_cast<int>(def.skin),
                      world->vertices[def.from].data(), world->vertices[def.to].data(), neighbour);
        }
        SetupSector(&sector);
    }
}
