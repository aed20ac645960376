// The viewer and the keyboard control step. Every movement goes through
// AttemptMotion, and the sector it returns is taken at once, so a second
// movement in the same frame starts from the right room.
#include "app/app.h"

#include "motion/motion.h"
#include "tables/tables.h"

fixed playerX, playerY;
unsigned playerAngle;
Sector* playerSector;

namespace {

bool ShiftHeld(const KeysHeld& held) { return held.lshift || held.rshift; }

void Move(fixed dx, fixed dy) {
    playerSector = AttemptMotion(playerSector, &playerX, &playerY, dx, dy);
}

}  // namespace

void PlaceViewer(World* world) {
    playerX = world->startX;
    playerY = world->startY;
    playerAngle = world->startAngle;
    playerSector = &world->sectors[world->startSector];
}

// Shifts come before negations, so backward is the exact negative of forward.
void ControlStep(const KeysHeld& held) {
    fixed c = CosineTable[playerAngle];
    fixed s = SineOf(playerAngle);
    if (held.alt || held.altgr) {
        if (held.right) Move(-(c >> 3), s >> 3);
        if (held.left) Move(c >> 3, -(s >> 3));
    } else {
        const unsigned turn = ShiftHeld(held) ? 64 : 32;
        if (held.left) playerAngle = (playerAngle + turn) & 8191;
        if (held.right) playerAngle = (playerAngle - turn) & 8191;
        c = CosineTable[playerAngle];
        s = SineOf(playerAngle);
    }
    const int shift = ShiftHeld(held) ? 2 : 3;
    if (held.up) Move(s >> shift, c >> shift);
    if (held.down) Move(-(s >> shift), -(c >> shift));
}

KeysHeld ControlKeys(const KeysHeld& held) {
    KeysHeld keys = held;
    keys.left = held.left || held.a || held.q;
    keys.right = held.right || held.d || held.e;
    keys.up = held.up || held.w;
    keys.down = held.down || held.s;
    keys.alt = held.alt || held.q || held.e;
    keys.w = keys.a = keys.s = keys.d = keys.q = keys.e = false;
    return keys;
}
