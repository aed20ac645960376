// The map's rays against the view: the ray the map draws for a column ends on
// the solid wall that column shows, in worlds whose walls are split into
// wall, doorway, wall, and in the repository's own.
#include "inspect/inspect.h"
#include "render/render.h"
#include "world/world.h"

#include "tests/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Per column, the solid wall whose entry the column draws, found apart from
// the walk's record of claims: the walk's visits replayed wall by wall in
// the walk's own order (each sector's solid walls last first) in a renderer
// of their own, so each claim is known by its wall. A column no wall claimed
// draws the nearest claimed column to its left (column 0: to its right).
// The replayed entries must be the walk's own, or the replay proves nothing.
std::vector<const Wall*> ReplayedWalls(const RenderState& walked) {
    const WalkRecord& walk = walked.walk;
    static RenderState replay;
    std::vector<const Wall*> shown(kScreenWidth, nullptr);
    BeginFrame(&replay);
    for (int x = 0; x < kScreenWidth; x++)
        replay.DisplayTable[x].frame = static_cast<uint8_t>(replay.UFC - 1);
    for (const SectorVisit& visit : walk.visits) {
        for (int k = visit.sector->numWalls - 1; k >= 0 && !IsPortal(visit.sector->walls[k]); k--) {
            const Wall* wall = &visit.sector->walls[k];
            AddWall(&replay, wall, walk.viewAngle, walk.viewX, walk.viewY, visit.firstColumn,
                    visit.lastColumn);
            for (int x = 0; x < kScreenWidth; x++)
                if (shown[x] == nullptr && replay.DisplayTable[x].frame == replay.UFC)
                    shown[x] = wall;
        }
    }
    for (int x = 0; x < kScreenWidth; x++) {
        const DisplayEntry& e = walked.DisplayTable[x];
        EXPECT_EQ(e.frame == walked.UFC, shown[x] != nullptr) << "column " << x;
        if (shown[x] == nullptr) continue;
        EXPECT_EQ(replay.DisplayTable[x].height, e.height) << "column " << x;
        EXPECT_EQ(replay.DisplayTable[x].column, e.column) << "column " << x;
    }
    std::vector<const Wall*> drawn = shown;
    for (int x = 0; x < kScreenWidth; x++) {
        for (int from = x; drawn[x] == nullptr && from >= 0; from--)
            drawn[x] = shown[from];
        for (int from = x; drawn[x] == nullptr && from < kScreenWidth; from++)
            drawn[x] = shown[from];
    }
    return drawn;
}

// How far the point lies from the wall, the piece between its two corners.
double FromPiece(const Wall* wall, double x, double y) {
    const double sx = fixtof(wall->x), sy = fixtof(wall->y);
    const double ax = fixtof(wall->dx), ay = fixtof(wall->dy), length = fixtof(wall->length);
    const double along = std::clamp((x - sx) * ax + (y - sy) * ay, 0.0, length);
    return std::hypot(x - (sx + along * ax), y - (sy + along * ay));
}

// How far the point lies from the nearest opening of the room.
double FromOpening(const Sector* room, double x, double y) {
    double nearest = HUGE_VAL;
    for (int k = 0; k < room->numWalls; k++)
        if (IsPortal(room->walls[k])) nearest = std::min(nearest, FromPiece(&room->walls[k], x, y));
    return nearest;
}

// Rays checked at every pose of a world, and the first that ends off its wall.
struct Rays {
    int poses = 0, rays = 0, off = 0;
    double worst = 0;
    std::string firstOff, worstAt;

    void Check(double off, const std::string& which) {
        rays++;
        if (off > worst) worstAt = which;
        worst = std::max(worst, off);
        if (off <= kOnWall) return;
        if (this->off++ == 0) firstOff = which + ": " + std::to_string(off) + " units off";
    }
    // The renderer's fixed-point ray against the map's floating-point one, at
    // the edge of a doorway: the two may part there by this much.
    static constexpr double kOnWall = 0.02;
};

// At one pose, every column's field-of-view ray and both rays of every
// window: a field ray ends on the solid wall its column shows; a window's ray
// ends on the wall its column shows when the visit claimed the column, else
// on an opening of the visit's room, through which the walk goes on.
void CheckPose(Rays* r, const std::string& pose) {
    const WalkRecord& walk = TestRender.walk;
    const std::vector<const Wall*> shown = ReplayedWalls(TestRender);
    ASSERT_EQ(ShownWalls(walk), shown) << pose;
    const std::vector<int> claimedBy = ClaimedColumns(walk);
    r->poses++;
    for (int x = 0; x < kScreenWidth; x++) {
        if (shown[x] == nullptr) continue;
        double hx, hy;
        FieldRayEnd(walk, x, &hx, &hy);
        r->Check(FromPiece(shown[x], hx, hy), pose + " column " + std::to_string(x));
    }
    for (int v = 1; v < VisitCount(walk); v++) {
        const SectorVisit& visit = walk.visits[static_cast<size_t>(v)];
        for (int x : {visit.firstColumn, visit.lastColumn}) {
            double hx, hy;
            WindowRayEnd(walk, v, x, &hx, &hy);
            // A column nobody claimed lies at a corner, which its ray passes.
            const double onWall = FromPiece(shown[x], hx, hy);
            const double off = claimedBy[x] == v ? onWall
                               : claimedBy[x] < 0
                                   ? std::min(onWall, FromOpening(visit.sector, hx, hy))
                                   : FromOpening(visit.sector, hx, hy);
            r->Check(off, pose + " visit " + std::to_string(v + 1) + "'s window at column " +
                              std::to_string(x));
        }
    }
}

// From the middle of each room and from points most of the way toward four
// of its corners, in 64 headings.
Rays CheckWorld(const World& world) {
    Rays r;
    for (const Sector& room : world.sectors) {
        double mx = 0, my = 0;
        for (int k = 0; k < room.numWalls; k++) {
            mx += fixtof(room.walls[k].x) / room.numWalls;
            my += fixtof(room.walls[k].y) / room.numWalls;
        }
        std::vector<std::pair<double, double>> eyes = {{mx, my}};
        for (int q = 0; q < 4; q++) {
            const Wall& corner = room.walls[q * room.numWalls / 4];
            eyes.push_back(
                {mx + 0.7 * (fixtof(corner.x) - mx), my + 0.7 * (fixtof(corner.y) - my)});
        }
        for (const auto& [ex, ey] : eyes) {
            for (unsigned heading = 0; heading < 8192; heading += 128) {
                Walk(&room, heading, ftofix(ex), ftofix(ey));
                CheckPose(&r, "pose " + std::to_string(ftofix(ex)) + " " +
                                  std::to_string(ftofix(ey)) + " " + std::to_string(heading));
            }
        }
    }
    return r;
}

TEST(MapRays, EachRayEndsOnTheWallItsColumnShows) {
    const std::string doors = testing::TempDir() + "map_rays_doors.world";
    ASSERT_EQ(std::system((std::string(MAKE_WORLD) + " doors 4 " + doors).c_str()), 0);
    const std::string files[] = {WORLDS_DIR "/doorway.world", WORLDS_DIR "/l_doorways.world", doors,
                                 DEMO_WORLD, TWO_OPENINGS_WORLD};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        World world;
        std::string error;
        ASSERT_TRUE(LoadWorldFile(file.c_str(), &world, &error)) << error;
        SetupWorld(&world);
        const Rays r = CheckWorld(world);
        EXPECT_GT(r.rays, r.poses * kScreenWidth / 2);
        EXPECT_EQ(r.off, 0) << r.off << " of " << r.rays << " rays end off their wall, the worst "
                            << r.worst << " units off at " << r.worstAt << "; the first at "
                            << r.firstOff;
    }
    std::remove(doors.c_str());
}

}  // namespace
