// A world's two axes. A world is drawn as on paper: x to the right, y up,
// each room's loop counter-clockwise, headings counted from +x. The renderer
// sees it with +x on the viewer's left (heading 0 looks along +y, 2048 along
// +x, and the Left key raises the heading), so a drawing is stored mirrored:
// x negated, and each wall from its end to its start, which puts its room on
// its left again. Every turn between the two is made here.
#pragma once

#include "world/world.h"

// A coordinate across: negated either way.
inline fixed StoredX(fixed drawnX) { return -drawnX; }
inline fixed DrawnX(fixed storedX) { return -storedX; }
// Headings: drawn, 1/8192 turns counter-clockwise from +x (east); stored,
// the renderer's, from +y. East is the renderer's -x, heading 6144.
inline unsigned StoredHeading(unsigned drawnTurns) { return (drawnTurns + 6144) & 8191; }
inline unsigned DrawnTurns(unsigned heading) { return (heading + 2048) & 8191; }
// A wall reversed, which the mirror needs both ways.
inline WallDef Reversed(const WallDef& wall) { return {wall.to, wall.from, wall.skin, wall.leadsTo}; }

// A world read as drawn, its start's heading in drawn turns, turned once
// into the renderer's axes.
void StoreForTheRenderer(World* world, unsigned drawnTurns);

// A pose in a world file's terms, as drawn: x to the right and y up, in
// units, and the heading in degrees counter-clockwise from +x (0 looks east,
// 90 north), 0 up to 360.
struct DrawnPose {
    double x, y, heading;
};
DrawnPose PoseAsDrawn(fixed x, fixed y, unsigned angle);
