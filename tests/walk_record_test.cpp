// The walk's record against the frame it drew and against every view that
// reads it: in several worlds and many poses, each column's pixels redrawn
// from the record's numbers alone equal the composed frame's; the visits
// hang together as a walk; the claims, the walls shown, the map's rays, the
// tint, the stepping line's columns and the legend's count all say what the
// record says. Also the two faults the record mends: a walk longer than 256
// visits recorded whole, and a column no wall claimed shown alike by the
// tint and by the stepping outline.
#include "app/run_frame.h"
#include "inspect/inspect.h"
#include "render/render.h"
#include "tests/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A world made by make-world into the test's temporary folder.
std::string MadeWorld(const std::string& kind, int size) {
    const std::string file =
        testing::TempDir() + "walk_record_" + kind + std::to_string(size) + ".world";
    EXPECT_TRUE(MakeWorld(MAKE_WORLD, kind, size, file)) << kind << " " << size;
    return file;
}

// How far the point lies from the wall, the piece between its two corners.
double FromPiece(const Wall* wall, double x, double y) {
    const double sx = fixtof(wall->x), sy = fixtof(wall->y);
    const double ax = fixtof(wall->dx), ay = fixtof(wall->dy), length = fixtof(wall->length);
    const double along = std::clamp((x - sx) * ax + (y - sy) * ay, 0.0, length);
    return std::hypot(x - (sx + along * ax), y - (sy + along * ay));
}

// The frame drawn again from the record alone: for each column, the column
// whose entry it draws and that column's claim; the height and texture
// column from the ray's numbers against the claiming wall, the texture its
// skin is bound to. Returns the first column whose pixels differ from the
// frame.
int FirstColumnNotRedrawn(const RenderState& render, const Frame& composed, Frame* redrawn) {
    const WalkRecord& walk = render.walk;
    const int middle = kScreenHeight >> 1;
    for (int y = 0; y < kScreenHeight; y++)
        std::memset(redrawn->line[y], y < middle ? kCeilingColour : kFloorColour, kScreenWidth);
    for (int x = 0; x < kScreenWidth; x++) {
        const int from = FillingColumn(walk, x);
        if (from < 0) continue;
        const DisplayEntry* claim = ClaimOf(walk, from);
        if (claim == nullptr) return x;
        const ColumnRay ray = RayAgainstWall(walk, claim->wall, from);
        if (!ray.meets) return x;
        DrawSlither(*redrawn, render.skins[claim->wall->skin], x, middle - (ray.height >> 17),
                    ray.height >> 16, ray.column);
    }
    for (int x = 0; x < kScreenWidth; x++)
        for (int y = 0; y < kScreenHeight; y++)
            if (redrawn->line[y][x] != composed.line[y][x]) return x;
    return -1;
}

// Counts of what was held against what, for the summary line.
struct Checked {
    int poses = 0, visits = 0, columns = 0, unclaimed = 0, rays = 0;
};

// One pose: the frame just composed by the run, its record, and every view.
void CheckPose(Scene* scene, const TintTable& tint, Frame* redrawn, Checked* checked) {
    const RenderState& render = scene->run.render;
    const WalkRecord& walk = render.walk;
    const int visits = VisitCount(walk);
    checked->poses++;
    checked->visits += visits;
    ASSERT_EQ(visits, render.sc) << "the status line's count is the record's";
    ASSERT_GE(visits, 1);

    // The visits hang together as a walk: each seen from an earlier one,
    // through an opening of that one's room into its own, one deeper,
    // within the window it was seen through.
    for (int v = 0; v < visits; v++) {
        const SectorVisit& visit = walk.visits[static_cast<size_t>(v)];
        if (v == 0) {
            ASSERT_EQ(visit.parent, -1);
            ASSERT_EQ(visit.portal, nullptr);
            ASSERT_EQ(visit.sector,
                      &scene->run.world.sectors[static_cast<size_t>(scene->run.playerSector)]);
            continue;
        }
        ASSERT_GE(visit.parent, 0);
        ASSERT_LT(visit.parent, v);
        const SectorVisit& parent = walk.visits[static_cast<size_t>(visit.parent)];
        ASSERT_EQ(visit.depth, parent.depth + 1);
        ASSERT_EQ(visit.portal->neighbour, visit.sector);
        ASSERT_TRUE(visit.portal >= parent.sector->walls &&
                    visit.portal < parent.sector->walls + parent.sector->numWalls);
        ASSERT_GE(visit.firstColumn, parent.firstColumn);
        ASSERT_LE(visit.lastColumn, parent.lastColumn);
    }

    // Every claim within its visit's window, made for a solid wall of its
    // room, as the display table holds it.
    const std::vector<int> claimedBy = ClaimedColumns(walk);
    const std::vector<int> drawnBy = DrawnBy(walk);
    const std::vector<const Wall*> shown = ShownWalls(walk);
    int unclaimed = 0;
    for (int x = 0; x < kScreenWidth; x++) {
        const DisplayEntry* claim = ClaimOf(walk, x);
        ASSERT_EQ(claim != nullptr, render.DisplayTable[x].frame == render.UFC) << "column " << x;
        const int from = FillingColumn(walk, x);
        if (claim == nullptr) {
            ASSERT_EQ(claimedBy[static_cast<size_t>(x)], -1);
            unclaimed += from >= 0;
        } else {
            checked->columns++;
            ASSERT_EQ(from, x);
            ASSERT_EQ(claimedBy[static_cast<size_t>(x)], claim->visit);
            const SectorVisit& visit = walk.visits[static_cast<size_t>(claim->visit)];
            ASSERT_TRUE(x >= visit.firstColumn && x <= visit.lastColumn) << "column " << x;
            ASSERT_TRUE(claim->wall >= visit.sector->walls &&
                        claim->wall < visit.sector->walls + visit.sector->numWalls);
            ASSERT_FALSE(IsPortal(*claim->wall));
            // The ray's numbers are those the entry was written with.
            const ColumnRay ray = RayAgainstWall(walk, claim->wall, x);
            ASSERT_TRUE(ray.meets) << "column " << x;
            ASSERT_EQ(ray.height, claim->height) << "column " << x;
            ASSERT_EQ(ray.column, claim->column) << "column " << x;
            ASSERT_EQ(ray.viewAngleEntry, ViewAngleTable[x]);
        }
        const DisplayEntry* drawer = from < 0 ? nullptr : ClaimOf(walk, from);
        ASSERT_EQ(drawnBy[static_cast<size_t>(x)], drawer ? drawer->visit : -1) << "column " << x;
        ASSERT_EQ(shown[static_cast<size_t>(x)], drawer ? drawer->wall : nullptr) << "column " << x;
    }
    checked->unclaimed += unclaimed;
    ASSERT_EQ(UnclaimedColumns(walk, visits), unclaimed) << "the legend's count";

    // The record draws the frame: each column from its numbers alone.
    ASSERT_EQ(FirstColumnNotRedrawn(scene->run.render, scene->frame, redrawn), -1)
        << "the first column the record does not redraw";

    // The map's field-of-view rays end on the wall their column shows.
    for (int x = 0; x < kScreenWidth; x += 7) {
        if (shown[static_cast<size_t>(x)] == nullptr) continue;
        double hx, hy;
        FieldRayEnd(walk, x, &hx, &hy);
        checked->rays++;
        ASSERT_LT(FromPiece(shown[static_cast<size_t>(x)], hx, hy), 0.02) << "column " << x;
    }

    // The stepping line's "drew" columns are the record's.
    for (int v = 0; v < visits; v++) {
        std::string spans;
        for (int x = 0; x < kScreenWidth; x++) {
            if (drawnBy[static_cast<size_t>(x)] != v) continue;
            int end = x;
            while (end + 1 < kScreenWidth && drawnBy[static_cast<size_t>(end + 1)] == v)
                end++;
            spans += (spans.empty() ? "" : ", ") + std::to_string(x) +
                     (end > x ? "-" + std::to_string(end) : "");
            x = end;
        }
        ASSERT_EQ(ColumnSpans(drawnBy, v), spans.empty() ? "none" : spans);
    }

    // The tint: each column drawn by a visit shown in its ramp, or in the
    // unclaimed colour when no wall claimed it; the rest untouched.
    Frame tinted;
    ASSERT_TRUE(NewFrame(&tinted, kScreenWidth, kScreenHeight));
    const int shownVisits = std::max(1, visits / 2);
    CopyPixels(scene->frame, tinted, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    TintColumns(tinted, walk, shownVisits, tint);
    for (int x = 0; x < kScreenWidth; x++) {
        const int v = drawnBy[static_cast<size_t>(x)];
        bool edge = false;  // the window edges are drawn over the tint
        for (int e = 1; e < shownVisits; e++)
            edge = edge || x == walk.visits[static_cast<size_t>(e)].firstColumn ||
                   x == walk.visits[static_cast<size_t>(e)].lastColumn;
        if (edge) continue;
        for (int y = 0; y < kScreenHeight; y += 13) {
            const int was = scene->frame.line[y][x], is = tinted.line[y][x];
            int want = TintColour(v, tint.shade[was]);
            if (v < 0 || v >= shownVisits)
                want = was;
            else if (claimedBy[static_cast<size_t>(x)] < 0)
                want = kTintUnclaimed;
            ASSERT_EQ(is, want) << "column " << x << " row " << y;
        }
    }
    FreeFrame(&tinted);
}

struct WorldCase {
    std::string file;  // empty: the built-in world
    int headings;      // per room, evenly round the turn
};

TEST(WalkRecord, EveryViewAndTheFrameAgreeWithTheRecord) {
    const WorldCase worlds[] = {
        {"", 64},
        {TWO_OPENINGS_WORLD, 64},
        {WORLDS_DIR "/l_doorways.world", 64},
        {WORLDS_DIR "/three_rooms.world", 64},
        {MadeWorld("doors", 8), 16},
        {MadeWorld("grid", 12), 4},
    };
    Frame redrawn;
    ASSERT_TRUE(NewFrame(&redrawn, kScreenWidth, kScreenHeight));
    for (const WorldCase& w : worlds) {
        SCOPED_TRACE(w.file.empty() ? "the built-in world" : w.file);
        Scene scene;
        std::string error;
        ASSERT_TRUE(OpenScene(&scene, w.file.empty() ? nullptr : w.file.c_str(), &error)) << error;
        const TintTable tint = MakeTintTable(scene.run.palette);
        Checked checked;
        const std::vector<Sector>& sectors = scene.run.world.sectors;
        for (size_t s = 0; s < sectors.size(); s++) {
            fixed x, y;
            MiddleOf(sectors[s], &x, &y);
            for (int h = 0; h < w.headings; h++) {
                const unsigned angle = static_cast<unsigned>(h * 8192 / w.headings + 37) & 8191;
                PlaceAt(&scene.run, x, y, angle, static_cast<int>(s));
                ComposeFrame(&scene.run, KeysHeld{}, scene.frame);
                SCOPED_TRACE("pose " + std::to_string(x) + " " + std::to_string(y) + " " +
                             std::to_string(angle) + " " + std::to_string(s));
                CheckPose(&scene, tint, &redrawn, &checked);
                if (HasFatalFailure()) break;
            }
            if (HasFatalFailure()) break;
        }
        std::printf("%s: %d poses, %d visits, %d claimed and %d unclaimed columns, %d map rays\n",
                    w.file.empty() ? "built-in" : w.file.c_str(), checked.poses, checked.visits,
                    checked.columns, checked.unclaimed, checked.rays);
        EXPECT_GT(checked.visits, checked.poses) << "some poses see through openings";
        CloseScene(&scene);
        if (HasFatalFailure()) break;
    }
    FreeFrame(&redrawn);
}

// A grid of 144 rooms seen along its diagonal is walked 571 times in one
// frame: the record keeps every visit, the status line's count and the
// stepping line's agree, the last step completes the frame, and every
// claimed column is tinted.
TEST(WalkRecord, AWalkOfMoreThan256VisitsIsRecordedWhole) {
    const std::string grid = MadeWorld("grid", 12);
    Scene scene;
    std::string error;
    ASSERT_TRUE(OpenScene(&scene, grid.c_str(), &error)) << error;
    PlaceAt(&scene.run, 131072, 131072, 1024, 0);
    KeysPressed freeze{};
    freeze.f = true;
    RunFrame(&scene.run, FrameInput{KeysHeld{}, freeze}, scene.frame);
    const WalkRecord& walk = scene.run.render.walk;
    ASSERT_GT(scene.run.render.sc, 256);
    EXPECT_EQ(VisitCount(walk), scene.run.render.sc);
    const FrozenFrame& frozen = scene.run.view.frozenFrame;
    EXPECT_EQ(frozen.visits, scene.run.render.sc);
    const std::string total = " of " + std::to_string(scene.run.render.sc) + ": ";
    const SteppingLine last = DescribeSteps(scene.run.world, walk, frozen.visits, frozen.drawnBy);
    EXPECT_NE(last.what.find("visit " + std::to_string(scene.run.render.sc) + total),
              std::string::npos)
        << last.what;
    EXPECT_NE(last.what.find("the frame is complete"), std::string::npos) << last.what;
    const SteppingLine before = DescribeSteps(scene.run.world, walk, 256, frozen.drawnBy);
    EXPECT_EQ(before.what.find("complete"), std::string::npos) << before.what;

    Frame tinted;
    ASSERT_TRUE(NewFrame(&tinted, kScreenWidth, kScreenHeight));
    CopyPixels(scene.frame, tinted, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    TintColumns(tinted, walk, VisitCount(walk), MakeTintTable(scene.run.palette));
    int plain = 0;
    for (int x = 0; x < kScreenWidth; x++) {
        bool same = true;
        for (int y = 0; y < kScreenHeight && same; y++)
            same = tinted.line[y][x] == scene.frame.line[y][x];
        plain += same;
    }
    EXPECT_EQ(plain, 0) << "columns the tint left plain";
    FreeFrame(&tinted);
    CloseScene(&scene);
}

// Frozen and stepped through every visit, at poses whose walks leave a
// column that no wall claims (the hall's corner, a doorway's edge): every
// column the stepping outline draws round the latest step is changed by the
// tint, the unclaimed one in a colour of its own, and the legend counts it.
TEST(WalkRecord, AColumnNoWallClaimedIsShownByTheTintAsByTheOutline) {
    struct Case {
        std::string world;
        fixed x, y;
        unsigned angle;
        int sector;
    };
    const Case cases[] = {
        {"", 327680, -1966080, 380, 5}, {MadeWorld("doors", 4), 0, 0, 0, -1},  // the world's start
    };
    int unclaimedSeen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world.empty() ? "the built-in world" : c.world);
        Scene scene;
        std::string error;
        ASSERT_TRUE(OpenScene(&scene, c.world.empty() ? nullptr : c.world.c_str(), &error))
            << error;
        if (c.sector >= 0) PlaceAt(&scene.run, c.x, c.y, c.angle, c.sector);
        KeysPressed press{};
        press.f = true;
        press.c = true;
        RunFrame(&scene.run, FrameInput{KeysHeld{}, press}, scene.frame);
        const WalkRecord& walk = scene.run.render.walk;
        const FrozenFrame& frozen = scene.run.view.frozenFrame;
        Frame plain;
        ASSERT_TRUE(NewFrame(&plain, kScreenWidth, kScreenHeight));
        press = KeysPressed{};
        press.space = true;
        for (int step = 1; step <= frozen.visits; step++) {
            RunFrame(&scene.run, FrameInput{KeysHeld{}, press}, scene.frame);
            // The same step untinted, for comparison.
            FillCeilingAndFloor(plain);
            DrawSteps(frozen, plain);
            for (int x = 0; x < kScreenWidth; x++) {
                if (frozen.drawnBy[static_cast<size_t>(x)] != step - 1) continue;
                const bool unclaimed = ClaimOf(walk, x) == nullptr;
                unclaimedSeen += unclaimed;
                int changed = 0;
                for (int y = 0; y < kScreenHeight; y++)
                    changed += scene.frame.line[y][x] != plain.line[y][x];
                EXPECT_GT(changed, kScreenHeight / 2)
                    << "step " << step << ", column " << x << (unclaimed ? ", unclaimed" : "")
                    << ": outlined but not tinted";
                if (unclaimed) {
                    EXPECT_EQ(scene.frame.line[kScreenHeight / 2][x], kTintUnclaimed);
                }
            }
        }
        FreeFrame(&plain);
        CloseScene(&scene);
    }
    EXPECT_GT(unclaimedSeen, 0) << "the poses leave a column no wall claims";
}

}  // namespace
