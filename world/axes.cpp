// The mirror between a world as drawn and as the renderer stores it.
#include "world/axes.h"

void StoreForTheRenderer(World* world, unsigned drawnTurns) {
    for (std::array<fixed, 2>& v : world->vertices)
        v[0] = StoredX(v[0]);
    for (WallDef& d : world->wallDefs)
        d = Reversed(d);
    world->startX = StoredX(world->startX);
    world->startAngle = StoredHeading(drawnTurns);
}

DrawnPose PoseAsDrawn(fixed x, fixed y, unsigned angle) {
    return {-fixtof(x), fixtof(y), DrawnTurns(angle) * 360.0 / 8192};
}
