// The control step, driven through the input record of the keys held:
// turning, walking, side-steps and portal crossings, and a long random walk
// through the demo world that must never get into a wall or out of its room.
#include "app/controls.h"
#include "app/demo_world.h"
#include "app/run.h"
#include "motion/motion.h"
#include "tables/tables.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

namespace {

// A key of the input record, and the record with just these held.
using Key = bool KeysHeld::*;
const Key kLeft = &KeysHeld::left, kRight = &KeysHeld::right, kUp = &KeysHeld::up,
          kDown = &KeysHeld::down, kLShift = &KeysHeld::lshift, kRShift = &KeysHeld::rshift,
          kAlt = &KeysHeld::alt, kAltGr = &KeysHeld::altgr;

KeysHeld Held(std::initializer_list<Key> keys) {
    KeysHeld held{};
    for (Key k : keys)
        held.*k = true;
    return held;
}

class Controls : public testing::Test {
  protected:
    void SetUp() override {
        run.world.sectors.assign(1, Sector{nullptr, 0});
        Place(kOpen, 0, 0, 0);
    }

    void Place(int s, fixed x, fixed y, unsigned angle) {
        run.playerSector = s;
        run.playerX = x;
        run.playerY = y;
        run.playerAngle = angle;
    }

    // One frame with exactly these keys held.
    void Step(std::initializer_list<Key> keys) { ControlStep(&run, Held(keys)); }

    ::Run run{};                     // ::, as Test has a Run of its own
    static constexpr int kOpen = 0;  // a room with no walls: every motion applies unchanged
};

struct TurnCase {
    unsigned from;
    std::initializer_list<Key> keys;
    unsigned to;
};

TEST_F(Controls, TurnsWrapWithinATurn) {
    const TurnCase cases[] = {
        {8176, {kLeft}, 16},
        {0, {kRight}, 8160},
        {8160, {kLeft, kLShift}, 32},
        {32, {kRight, kRShift}, 8160},
        {100, {kLeft, kRight}, 100},  // added, then taken away
        {0, {kLeft, kRight, kLShift}, 0},
    };
    for (const TurnCase& c : cases) {
        Place(kOpen, 0, 0, c.from);
        Step(c.keys);
        EXPECT_EQ(run.playerAngle, c.to) << "from " << c.from;
        EXPECT_EQ(run.playerX, 0) << "from " << c.from;
        EXPECT_EQ(run.playerY, 0) << "from " << c.from;
    }
}

struct MoveCase {
    const char* what;
    unsigned heading;
    std::initializer_list<Key> keys;
    fixed dx, dy;
};

TEST_F(Controls, MoveVectors) {
    const MoveCase cases[] = {
        {"up", 0, {kUp}, 0, 8192},
        {"up, left shift", 0, {kUp, kLShift}, 0, 16384},
        {"up, right shift", 0, {kUp, kRShift}, 0, 16384},
        {"up along +x", 2048, {kUp}, 8192, 0},
        {"down", 0, {kDown}, 0, -8192},
        {"down along +x, shift", 2048, {kDown, kLShift}, -16384, 0},
        {"alt right", 0, {kAlt, kRight}, -8192, 0},
        {"altgr left", 0, {kAltGr, kLeft}, 8192, 0},
        {"alt right along +x", 2048, {kAlt, kRight}, 0, 8192},
        {"shift does not speed side-steps", 0, {kAlt, kRight, kLShift}, -8192, 0},
        {"alt: no turn, up still walks", 0, {kAlt, kLeft, kUp}, 8192, 8192},
        {"turn first, then walk the new heading", 2016, {kLeft, kUp}, 8192, 0},
    };
    for (const MoveCase& c : cases) {
        Place(kOpen, 0, 0, c.heading);
        Step(c.keys);
        EXPECT_EQ(run.playerX, c.dx) << c.what;
        EXPECT_EQ(run.playerY, c.dy) << c.what;
        EXPECT_EQ(run.playerSector, kOpen) << c.what;
    }
    Place(kOpen, 0, 0, 0);
    Step({kAlt, kLeft, kRight, kLShift});
    EXPECT_EQ(run.playerAngle, 0u) << "alt: no turn";
}

// Shifting rounds toward minus infinity, so the backward move must negate
// the shifted forward one, not shift the negated entry.
TEST_F(Controls, NegativeEntryShiftsThenNegates) {
    // The negative cosine of smallest magnitude that a shift by 3 rounds.
    unsigned h = 8192;
    for (unsigned n = 0; n < 8192; n++) {
        const fixed e = CosineTable[n];
        if (e < 0 && e % 8 != 0 && (h == 8192 || e > CosineTable[h])) h = n;
    }
    ASSERT_LT(h, 8192u);
    const fixed e = CosineTable[h];
    const fixed forward = -((-e + 7) / 8);  // floor(e / 8)
    Place(kOpen, 0, 0, h);
    Step({kUp});
    EXPECT_EQ(run.playerY, forward) << "heading " << h << ", entry " << e;
    Place(kOpen, 0, 0, h);
    Step({kDown});
    EXPECT_EQ(run.playerY, -forward) << "heading " << h << ", entry " << e;
}

// Headings whose entries are not multiples of 8: opposite moves cancel
// exactly only if each is the other's exact negative.
TEST_F(Controls, OppositeMovesCancelInOpenSpace) {
    for (unsigned h : {1000u, 3333u, 5000u, 7777u}) {
        for (std::initializer_list<Key> keys :
             {std::initializer_list<Key>{kUp, kDown},
              std::initializer_list<Key>{kUp, kDown, kRShift},
              std::initializer_list<Key>{kAlt, kLeft, kRight},
              std::initializer_list<Key>{kAltGr, kLeft, kRight, kUp, kDown}}) {
            Place(kOpen, 12345, -6789, h);
            Step(keys);
            EXPECT_EQ(run.playerX, 12345) << "heading " << h;
            EXPECT_EQ(run.playerY, -6789) << "heading " << h;
            EXPECT_EQ(run.playerAngle, h);
        }
    }
}

class DemoWorldControls : public Controls {
  protected:
    void SetUp() override {
        Controls::SetUp();
        BuildDemoWorld(&run.world);
        PlaceViewer(&run);
    }
    Sector* Room(int n) { return &run.world.sectors[n]; }
};

// Inside the clearance of the start room's east wall (x = 4): the right
// side-step moves away freely, the left one then stops on the hit line. Two
// moves, not their sum, which would be no move at all.
TEST_F(DemoWorldControls, OppositeSideStepsAtAWallDoNotCancel) {
    Place(0, 249037, 0, 0);
    Step({kAlt, kLeft, kRight});
    EXPECT_EQ(run.playerX, 242483);
    EXPECT_EQ(run.playerY, 0);
    EXPECT_EQ(run.playerSector, 0);
}

TEST_F(DemoWorldControls, StartsAtTheOriginInTheFirstRoom) {
    EXPECT_EQ(run.playerX, 0);
    EXPECT_EQ(run.playerY, 0);
    EXPECT_EQ(run.playerAngle, 0u);
    EXPECT_EQ(run.playerSector, 0);
}

// Just inside the 4-unit opening at x = -5, looking along -x.
TEST_F(DemoWorldControls, WalkingThroughAnOpeningChangesRoomInTheSameFrame) {
    const fixed x = ftofix(-4.9);
    Place(0, x, 0, 6144);
    Step({kUp});
    EXPECT_EQ(run.playerSector, 1);
    EXPECT_NEAR(run.playerX, x - 8192, 2);
    EXPECT_EQ(run.playerY, 0);

    // Forward into the side room, then back from there into the start room.
    Place(0, x, 0, 6144);
    Step({kUp, kDown});
    EXPECT_EQ(run.playerSector, 0);
    EXPECT_NEAR(run.playerX, x, 4);
    EXPECT_EQ(run.playerY, 0);
}

// Near the top of the opening, a side-step carries the viewer from the start
// room into the side room, and the walk that follows runs into the side
// room's slanted wall. Judged against the start room's walls it would go on
// unhindered, so the walk has to start from the room the side-step returned.
TEST_F(DemoWorldControls, SecondMoveStartsFromTheNewRoom) {
    const unsigned h = 256;
    fixed x = ftofix(-4.91);
    fixed y = ftofix(1.5);
    Place(0, x, y, h);
    Step({kAlt, kRight, kUp, kLShift});

    const fixed c = CosineTable[h];
    const fixed s = SineOf(h);
    Sector* room = AttemptMotion(Room(0), &x, &y, -(c >> 3), s >> 3);
    ASSERT_EQ(room, Room(1));
    fixed staleX = x;
    fixed staleY = y;
    room = AttemptMotion(room, &x, &y, s >> 2, c >> 2);
    AttemptMotion(Room(0), &staleX, &staleY, s >> 2, c >> 2);
    ASSERT_GT(std::abs(staleX - x) + std::abs(staleY - y), 1000)
        << "the case no longer tells the two rooms apart";
    EXPECT_EQ(Room(run.playerSector), room);
    EXPECT_EQ(run.playerX, x);
    EXPECT_EQ(run.playerY, y);
}

// Small xorshift, so every run walks the same path.
struct Random {
    uint32_t state;
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    bool Chance(uint32_t percent) { return Next() % 100 < percent; }
    uint32_t Below(uint32_t n) { return Next() % n; }
};

// Midpoint of the portal of sector s that leads to sector n.
bool OpeningToward(const Sector* s, const Sector* n, double* x, double* y) {
    for (int k = 0; k < s->numWalls; k++) {
        const Wall& w = s->walls[k];
        if (w.neighbour != n) continue;
        *x = fixtof(w.x) + fixtof(w.dx) * fixtof(w.length) / 2;
        *y = fixtof(w.y) + fixtof(w.dy) * fixtof(w.length) / 2;
        return true;
    }
    return false;
}

// Keys that turn toward (tx, ty) or, once facing it, walk there.
KeysHeld SteerToward(const Run& run, double tx, double ty, bool fast) {
    KeysHeld held{};
    const double toward =
        std::atan2(tx - fixtof(run.playerX), ty - fixtof(run.playerY)) * 8192 / (2 * M_PI);
    const int goal = static_cast<int>(std::lround(toward)) & 8191;
    const int off = (goal - static_cast<int>(run.playerAngle)) & 8191;  // left of us when < 4096
    held.lshift = fast;
    if (off > 64 && off < 4096)
        held.left = true;
    else if (off >= 4096 && off < 8192 - 64)
        held.right = true;
    else
        held.up = true;
    return held;
}

// Any key combination the controls know, each key on its own chance.
KeysHeld RandomKeys(Random* r) {
    const Key keys[] = {kUp, kDown, kLeft, kRight, kLShift, kRShift, kAlt, kAltGr};
    const uint32_t chance[] = {45, 25, 30, 30, 25, 10, 20, 10};
    KeysHeld held{};
    for (int k = 0; k < 8; k++)
        if (r->Chance(chance[k])) held.*keys[k] = true;
    return held;
}

struct WalkStats {
    double minClearance = 1e9;  // nearest approach to a solid wall, within its extent
    double maxOutside = -1e9;   // farthest beyond any wall of the sector said to hold us
};

// The viewer's position judged against the walls of the sector said to hold it.
void Measure(const Run& run, WalkStats* stats, int frame) {
    const double px = fixtof(run.playerX);
    const double py = fixtof(run.playerY);
    const Sector& here = run.world.sectors[static_cast<size_t>(run.playerSector)];
    for (int k = 0; k < here.numWalls; k++) {
        const Wall& w = here.walls[k];
        const double offset = fixtof(NormalOffset(&w, run.playerX, run.playerY));
        if (offset > stats->maxOutside) stats->maxOutside = offset;
        ASSERT_LE(offset, 0.1) << "frame " << frame << " at " << px << ", " << py;
        if (IsPortal(w)) continue;
        const double along = (px - fixtof(w.x)) * fixtof(w.dx) + (py - fixtof(w.y)) * fixtof(w.dy);
        if (along < 0 || along > fixtof(w.length)) continue;
        if (-offset < stats->minClearance) stats->minClearance = -offset;
        ASSERT_LE(offset, -0.05) << "frame " << frame << " at " << px << ", " << py;
    }
}

// Stretches of random key combinations alternate with stretches of steering
// toward the next opening, so the walk goes down the chain to the hall and
// back again while trying every kind of move on the way.
TEST_F(DemoWorldControls, LongRandomWalkKeepsClearOfWallsAndInsideRooms) {
    constexpr int kFrames = 2000000;
    Random r{0x2545F491u};
    WalkStats stats;
    bool visited[kDemoSectors] = {};
    int hallVisits = 0;
    int direction = 1;  // toward the hall, or back toward the start room
    int stretch = 0;
    bool steering = false;
    int hold = 0;
    uint32_t combination = 1;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; frame++) {
        if (stretch-- <= 0) {
            steering = r.Chance(50);
            stretch = static_cast<int>(steering ? 200 + r.Below(2000) : 1 + r.Below(300));
        }
        const int here = run.playerSector;
        KeysHeld held{};
        if (steering) {
            if (here == kDemoSectors - 1) direction = -1;
            if (here == 0) direction = 1;
            double tx, ty;
            ASSERT_TRUE(OpeningToward(Room(here), Room(here + direction), &tx, &ty));
            held = SteerToward(run, tx, ty, r.Chance(50));
        } else {
            // Keep one combination for a few frames so the walk gets somewhere.
            if (hold-- <= 0) {
                combination = r.Next() | 1;
                hold = static_cast<int>(r.Below(20));
            }
            Random pick{combination};
            held = RandomKeys(&pick);
        }
        ControlStep(&run, held);
        const int now = run.playerSector;
        ASSERT_TRUE(now >= 0 && now < kDemoSectors) << "frame " << frame;
        if (now == kDemoSectors - 1 && here != now) hallVisits++;
        visited[now] = true;
        Measure(run, &stats, frame);
        if (HasFatalFailure()) return;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("random walk: %d frames in %.2f s, %d entries into the hall; nearest solid wall "
                "%.4f units, farthest outside the room %.4f units\n",
                kFrames, seconds, hallVisits, stats.minClearance, stats.maxOutside);
    for (int n = 0; n < kDemoSectors; n++)
        EXPECT_TRUE(visited[n]) << "sector " << n;
}

}  // namespace
