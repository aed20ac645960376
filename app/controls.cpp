// The run's viewer and the keyboard control step. Every movement goes
// through AttemptMotion, and the sector it returns is taken at once, so a
// second movement in the same frame starts from the right room.
#include "app/controls.h"
#include "app/keys.h"

#include "motion/motion.h"
#include "tables/tables.h"

namespace {

bool ShiftHeld(const KeysHeld& held) { return held.lshift || held.rshift; }

void Move(Run* run, fixed dx, fixed dy) {
    std::vector<Sector>& sectors = run->world.sectors;
    Sector* now = AttemptMotion(&sectors[static_cast<size_t>(run->playerSector)], &run->playerX,
                                &run->playerY, dx, dy);
    run->playerSector = SectorIndex(sectors.data(), static_cast<int>(sectors.size()), now);
}

}  // namespace

void PlaceViewer(Run* run) {
    const World& world = run->world;
    run->playerX = world.startX;
    run->playerY = world.startY;
    run->playerAngle = world.startAngle;
    run->playerSector = world.startSector;
}

// Shifts come before negations, so backward is the exact negative of forward.
void ControlStep(Run* run, const KeysHeld& held) {
    unsigned& angle = run->playerAngle;
    fixed c = CosineTable[angle];
    fixed s = SineOf(angle);
    if (held.alt || held.altgr) {
        if (held.right) Move(run, -(c >> 3), s >> 3);
        if (held.left) Move(run, c >> 3, -(s >> 3));
    } else {
        const unsigned turn = ShiftHeld(held) ? 64 : 32;
        if (held.left) angle = (angle + turn) & 8191;
        if (held.right) angle = (angle - turn) & 8191;
        c = CosineTable[angle];
        s = SineOf(angle);
    }
    const int shift = ShiftHeld(held) ? 2 : 3;
    if (held.up) Move(run, s >> shift, c >> shift);
    if (held.down) Move(run, -(s >> shift), -(c >> shift));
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
