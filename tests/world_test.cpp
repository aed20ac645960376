// Walls, sectors and the built-in world.
#include "app/controls.h"
#include "app/demo_world.h"
#include "app/run.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

// Checks SetupWall's derived direction, length and angle and the fields it keeps, SetupSector's
// reordering of walls with portals first, WallCompFunc, and the world BuildDemoWorld makes: wall
// and portal counts, portals paired with a twin, closed convex counter-clockwise loops, room
// extents, skins and the viewer's start. Coordinates are fixed point with U as one unit. The demo
// tests recover each wall's end vertex from its start, length and direction, rounded to a whole
// unit. DemoWorldTest builds a fresh world for each test.
constexpr fixed U = 65536;

struct WallCase {
    int ex, ey;  // end vertex in units, from (0, 0)
    fixed dx, dy, length;
    int angle;
};

TEST(SetupWall, DerivesDirectionLengthAndAngle) {
    // Directions are length-normalised fractions of U: (3, 4) is 5 units long, 327680, with
    // direction 3/5 and 4/5 of 65536, rounded to 39322 and 52429; (1, 1) is about √2 units, 92682,
    // and 46341 each way.
    const WallCase cases[] = {
        {1, 0, 65536, 0, 65536, 0},
        {-1, 0, -65536, 0, 65536, 4095},  // a quarter-turn multiple truncates toward zero
        {0, 1, 0, 65536, 65536, -2047},
        {0, -1, 0, -65536, 65536, 2047},
        {1, 1, 46341, 46341, 92682, -1023},
        {3, 4, 39322, 52429, 327680, -1209},
        // A zero-length wall divides 0 by 0: the direction saturates.
        {0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0, -1023},
    };
    for (const WallCase& c : cases) {
        const fixed start[2] = {0, 0};
        const fixed end[2] = {c.ex * U, c.ey * U};
        Wall w;
        // Skin 0 and no neighbour make a solid wall, so IsPortal must be false in every case.
        SetupWall(&w, 0, start, end, nullptr);
        SCOPED_TRACE(testing::Message() << "to (" << c.ex << ", " << c.ey << ")");
        EXPECT_EQ(w.dx, c.dx);
        EXPECT_EQ(w.dy, c.dy);
        EXPECT_EQ(w.length, c.length);
        EXPECT_EQ(static_cast<int>(w.angle), c.angle);
        EXPECT_FALSE(IsPortal(w));
    }
    // The diagonals' angles, and the low 13 bits the renderer uses.
    const int diagonals[][3] = {{-1, -1, 3071}, {1, -1, 1023}, {-1, 1, -3071}};
    for (const auto& d : diagonals) {
        const fixed start[2] = {0, 0};
        const fixed end[2] = {d[0] * U, d[1] * U};
        Wall w;
        SetupWall(&w, 0, start, end, nullptr);
        EXPECT_EQ(static_cast<int>(w.angle), d[2]) << d[0] << ", " << d[1];
    }
    const fixed start[2] = {0, 0}, up[2] = {0, U};
    Wall w;
    SetupWall(&w, 0, start, up, nullptr);
    // Masked to 13 bits, the +y wall's -2047 becomes 8192 - 2047 = 6145.
    EXPECT_EQ(w.angle & 8191, 6145u);
}

TEST(SetupWall, KeepsStartSkinAndNeighbour) {
    // A sector with no walls is enough, as only its address is compared.
    Sector other{nullptr, 0};
    const fixed start[2] = {-5 * U, 2 * U}, end[2] = {-5 * U, -2 * U};
    Wall w;
    SetupWall(&w, static_cast<int>(Skin::Weirdo), start, end, &other);
    EXPECT_EQ(w.x, -5 * U);
    EXPECT_EQ(w.y, 2 * U);
    // Skin::Weirdo's value is 2, so the skin is stored as the number passed.
    EXPECT_EQ(w.skin, 2);
    EXPECT_EQ(w.neighbour, &other);
    EXPECT_TRUE(IsPortal(w));
}

// Walls told apart by their start x, all from one row of vertices.
std::vector<Wall> MakeWalls(const std::vector<int>& portalFlags, Sector* neighbour) {
    // Each wall is a unit segment up +y at x = i, so after sorting w.x / U gives back each wall's
    // index before the sort.
    std::vector<Wall> walls(portalFlags.size());
    for (size_t i = 0; i < walls.size(); i++) {
        const fixed start[2] = {static_cast<fixed>(i) * U, 0};
        const fixed end[2] = {static_cast<fixed>(i) * U, U};
        SetupWall(&walls[i], 0, start, end, portalFlags[i] ? neighbour : nullptr);
    }
    return walls;
}

TEST(SetupSector, PortalsFirstInDeclarationOrder) {
    Sector other{nullptr, 0};
    const std::vector<std::vector<int>> flagSets = {
        {0, 1, 0}, {0, 0, 1, 0, 1, 1, 0}, {1, 0, 1, 0}, {0, 0, 0}, {1, 1, 1}, {}};
    for (const auto& flags : flagSets) {
        std::vector<Wall> walls = MakeWalls(flags, &other);
        Sector sector{walls.data(), static_cast<int>(walls.size())};
        // SetupSector reorders in place, and the expected list keeps declaration order within each
        // kind, so {0, 1, 0} must become 1, 0, 2.
        SetupSector(&sector);
        std::vector<int> expected;  // the start x of each wall, portals first
        for (int kind : {1, 0})
            for (size_t i = 0; i < flags.size(); i++)
                if (flags[i] == kind) expected.push_back(static_cast<int>(i));
        std::vector<int> got;
        for (const Wall& w : walls)
            got.push_back(w.x / U);
        EXPECT_EQ(got, expected);
    }
}

TEST(WallCompFunc, OrdersPortalsFirst) {
    Sector beyond{nullptr, 0};
    Wall portal{}, solid{};
    portal.neighbour = &beyond;
    // Only whether neighbour is set matters: two portals or two solid walls compare equal.
    EXPECT_EQ(WallCompFunc(&portal, &solid), -1);
    EXPECT_EQ(WallCompFunc(&solid, &portal), 1);
    EXPECT_EQ(WallCompFunc(&solid, &solid), 0);
    EXPECT_EQ(WallCompFunc(&portal, &portal), 0);
}

class DemoWorldTest : public testing::Test {
  protected:
    void SetUp() override { BuildDemoWorld(&world); }
    World world;

    // Pointer difference from the start of the sectors vector, meaningful only for sectors of this
    // world.
    int Index(const Sector* s) const { return static_cast<int>(s - world.sectors.data()); }
};

// The end vertex of a wall, rounded to the whole unit every vertex lies on.
int EndUnit(fixed start, fixed length, fixed direction) {
    // Start plus length times direction is the far end, rounded since the direction is inexact:
    // (3, 4) gives 5 × 0.600006 ≈ 3.00003, so 3.
    return static_cast<int>(std::lround(fixtof(start) + fixtof(length) * fixtof(direction)));
}

TEST_F(DemoWorldTest, WallAndPortalCounts) {
    const int walls[kDemoSectors] = {6, 5, 4, 4, 4, 4};
    const int portals[kDemoSectors] = {1, 2, 2, 2, 2, 1};
    int allPortals = 0;
    for (int s = 0; s < kDemoSectors; s++) {
        const Sector& sector = world.sectors[s];
        EXPECT_EQ(sector.numWalls, walls[s]) << "sector " << s;
        int count = 0;
        for (int k = 0; k < sector.numWalls; k++) {
            count += IsPortal(sector.walls[k]);
            // Sorted: no portal after a solid wall.
            if (k > 0) {
                // As bools false is below true, so a portal straight after a solid wall fails.
                EXPECT_LE(IsPortal(sector.walls[k]), IsPortal(sector.walls[k - 1]));
            }
        }
        EXPECT_EQ(count, portals[s]) << "sector " << s;
        allPortals += count;
    }
    // Ten portal walls are five openings, each counted once from each side.
    EXPECT_EQ(allPortals, 10);
}

TEST_F(DemoWorldTest, EveryPortalHasATwinLeadingBack) {
    for (int s = 0; s < kDemoSectors; s++) {
        const Sector& sector = world.sectors[s];
        for (int k = 0; k < sector.numWalls; k++) {
            const Wall& p = sector.walls[k];
            if (!IsPortal(p)) continue;
            const int n = Index(p.neighbour);
            // Portals only link neighbouring indices, so a portal leads to the sector one before
            // or after.
            EXPECT_EQ(std::abs(n - s), 1) << "the sectors form a chain";
            int twins = 0;
            for (int j = 0; j < p.neighbour->numWalls; j++) {
                const Wall& t = p.neighbour->walls[j];
                // A twin runs the same edge backwards: its end is this portal's start and its
                // start this portal's end, in whole units.
                const bool reversed = EndUnit(t.x, t.length, t.dx) == p.x / U &&
                                      EndUnit(t.y, t.length, t.dy) == p.y / U &&
                                      t.x / U == EndUnit(p.x, p.length, p.dx) &&
                                      t.y / U == EndUnit(p.y, p.length, p.dy);
                if (reversed && t.neighbour == &sector) twins++;
            }
            // Exactly one wall of the neighbour may match the reversed edge and lead back here.
            EXPECT_EQ(twins, 1) << "portal " << k << " of sector " << s;
        }
    }
}

TEST_F(DemoWorldTest, LoopsAreClosedCounterClockwiseAndConvex) {
    for (int s = 0; s < kDemoSectors; s++) {
        const Sector& sector = world.sectors[s];
        SCOPED_TRACE(testing::Message() << "sector " << s);
        // Multisets, so a vertex shared by several walls must appear as often among starts as
        // among ends.
        std::multiset<std::pair<int, int>> starts, ends;
        for (int k = 0; k < sector.numWalls; k++) {
            const Wall& w = sector.walls[k];
            starts.insert({w.x / U, w.y / U});
            ends.insert({EndUnit(w.x, w.length, w.dx), EndUnit(w.y, w.length, w.dy)});
        }
        EXPECT_EQ(starts, ends) << "every wall ends where another starts";
        // Counter-clockwise and convex: every vertex of the sector lies to
        // the left of each wall or on its line (exact, in whole units).
        for (int k = 0; k < sector.numWalls; k++) {
            const Wall& w = sector.walls[k];
            const long sx = w.x / U, sy = w.y / U;
            const long ex = EndUnit(w.x, w.length, w.dx), ey = EndUnit(w.y, w.length, w.dy);
            for (const auto& v : starts) {
                // The cross product of the wall's direction with the vector to v; positive means v
                // is on the left. Wall (4, -4) to (4, 4) and v (0, 0): 0 × 4 - 8 × (-4) = 32.
                const long cross = (ex - sx) * (v.second - sy) - (ey - sy) * (v.first - sx);
                const bool onWall =
                    (v.first == sx && v.second == sy) || (v.first == ex && v.second == ey);
                EXPECT_TRUE(onWall ? cross == 0 : cross > 0) << "wall " << k;
            }
        }
    }
}

// Each room's extent on the map, from its walls' start vertices: the two
// corridors one unit wide, the long one 38 units long, and the world within
// x -11..30, y -50..23.
TEST_F(DemoWorldTest, RoomsLieWhereTheMapPutsThem) {
    struct Box {
        int minX, maxX, minY, maxY;
    };
    const Box boxes[kDemoSectors] = {
        {-5, 4, -4, 4},   {-8, -5, -10, 10}, {-8, -7, 10, 20},
        {-8, 10, 19, 23}, {9, 10, -15, 23},  {-11, 30, -50, -15},
    };
    for (int s = 0; s < kDemoSectors; s++) {
        const Sector& sector = world.sectors[s];
        // An inverted box that the first vertex replaces on every side.
        Box box{1000, -1000, 1000, -1000};
        for (int k = 0; k < sector.numWalls; k++) {
            const int x = sector.walls[k].x / U, y = sector.walls[k].y / U;
            box = {std::min(box.minX, x), std::max(box.maxX, x), std::min(box.minY, y),
                   std::max(box.maxY, y)};
        }
        const Box& want = boxes[s];
        EXPECT_EQ(box.minX, want.minX) << "sector " << s;
        EXPECT_EQ(box.maxX, want.maxX) << "sector " << s;
        EXPECT_EQ(box.minY, want.minY) << "sector " << s;
        EXPECT_EQ(box.maxY, want.maxY) << "sector " << s;
    }
}

TEST_F(DemoWorldTest, WeirdoOnlyInTheHall) {
    for (int w = 0; w < kDemoWalls; w++) {
        const Wall& wall = world.walls[w];
        // Address order splits the hall from the rest, which holds only if sector 5's walls come
        // last in world.walls.
        const bool hall = &wall >= world.sectors[5].walls;
        const bool weirdo = wall.skin == static_cast<int>(Skin::Weirdo);
        // Every solid hall wall is Weirdo and no other wall is, not even the hall's portal.
        EXPECT_EQ(weirdo, hall && !IsPortal(wall)) << "wall " << w;
    }
}

TEST_F(DemoWorldTest, ViewerStartsFacingTheFarWall) {
    ::Run run{};  // ::, as Test has a Run of its own
    BuildDemoWorld(&run.world);
    // PlaceViewer takes the built world's start, expected here to be the origin facing angle 0 in
    // sector 0.
    PlaceViewer(&run);
    EXPECT_EQ(run.playerX, 0);
    EXPECT_EQ(run.playerY, 0);
    EXPECT_EQ(run.playerAngle, 0u);
    EXPECT_EQ(run.playerSector, 0);
    // The wall 4 units ahead along +y, (4, 4) to (-4, 4).
    const Wall& far = run.world.sectors[0].walls[1];
    EXPECT_EQ(far.x, 4 * U);
    EXPECT_EQ(far.y, 4 * U);
    // The origin lies inside sector 0 and its offset from this wall is -4 units; a point inside
    // gets the negative sign.
    EXPECT_EQ(NormalOffset(&far, 0, 0), -4 * U);
}

}  // namespace
