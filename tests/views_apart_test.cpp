// The teaching views side by side: the map, its rays, the stepping line, the
// tint and its legend, and the status lines, each where it can be seen and
// none hiding another, over frozen frames of several worlds stepped visit by
// visit.
#include "app/layout.h"
#include "app/run.h"
#include "app/run_frame.h"
#include "inspect/draw.h"
#include "inspect/inspect.h"
#include "render/render.h"
#include "tests/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A world file made by make-world, removed again at the end.
struct MadeWorld {
    std::string file;
    explicit MadeWorld(const std::string& how) {
        file = testing::TempDir() + "views_apart_" + std::to_string(std::rand()) + ".world";
        const std::string command = std::string(MAKE_WORLD) + " " + how + " " + file;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
    ~MadeWorld() { std::remove(file.c_str()); }
};

// A pose in the renderer's numbers, as a replay script's pose line.
struct Pose {
    fixed x, y;
    unsigned angle;
    int sector;
};

void Place(Scene* scene, const Pose& p) {
    scene->run.playerX = p.x;
    scene->run.playerY = p.y;
    scene->run.playerAngle = p.angle;
    scene->run.playerSector = p.sector;
}

// One frame of the frame function with nothing held and these keys pressed,
// explained as the screen explains it.
void Press(Scene* scene, void (*keys)(KeysPressed*)) {
    KeysPressed pressed{};
    keys(&pressed);
    RunFrame(&scene->run, FrameInput{KeysHeld{}, pressed}, scene->frame);
    DrawExplanations(&scene->run, scene->frame);
}
void Tab(KeysPressed* k) { k->tab = true; }
void Freeze(KeysPressed* k) { k->f = true; }
void Step(KeysPressed* k) { k->space = true; }
void Tint(KeysPressed* k) { k->c = true; }
void Plus(KeysPressed* k) { k->plus = true; }

// Keys pressed one frame after another, each frame explained.
void Presses(Scene* scene, std::initializer_list<void (*)(KeysPressed*)> keys) {
    for (auto k : keys)
        Press(scene, k);
}

int CountColour(const Frame& frame, int x0, int y0, int x1, int y1, int colour) {
    int n = 0;
    for (int y = std::max(y0, 0); y <= std::min(y1, frame.h - 1); y++)
        for (int x = std::max(x0, 0); x <= std::min(x1, frame.w - 1); x++)
            n += frame.line[y][x] == colour;
    return n;
}

// The map's pixel of a point in units, as the map rounds it.
void UnitPixel(const MapScale& s, double x, double y, int* px, int* py) {
    *px = static_cast<int>(std::lround(s.left + (s.leftmostX - x) * s.pixelsPerUnit));
    *py = static_cast<int>(std::lround(s.top + (s.topmostY - y) * s.pixelsPerUnit));
}

// The pixels of a line as the map draws it, in order.
std::vector<std::pair<int, int>> LinePixels(int x1, int y1, int x2, int y2) {
    Frame scratch;
    std::vector<std::pair<int, int>> pixels;
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    const int w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
    if (!NewFrame(&scratch, w, h)) return pixels;
    ClearFrame(scratch, 0);
    DrawLine(WholeCanvas(scratch), x1 - left, y1 - top, x2 - left, y2 - top, 1);
    // Walked from the first end, one step along the longer axis at a time.
    const bool alongX = w >= h;
    for (int i = 0; i < (alongX ? w : h); i++) {
        const int t = x1 <= x2 || !alongX ? i : w - 1 - i;
        const int u = y1 <= y2 || alongX ? i : h - 1 - i;
        for (int j = 0; j < (alongX ? h : w); j++) {
            const int x = alongX ? t : j, y = alongX ? j : u;
            if (scratch.line[y][x]) pixels.push_back({x + left, y + top});
        }
    }
    FreeFrame(&scratch);
    return pixels;
}

struct RayCheck {
    int inside = 0;  // ray pixels with the latest room on both sides
    int hidden = 0;  // of those, drawn in the room's own colour
};

// Along each of the latest visit's two window rays, the pixels where the ray
// crosses the latest room: the room's colour on either side of the ray, and
// the ray itself in a colour that stands out from it.
void CheckLatestWindow(const Scene& scene, RayCheck* check) {
    const ViewState& in = scene.run.view;
    const ViewedWorld& viewed = scene.run.viewed;
    const FrozenFrame& frozen = in.frozenFrame;
    const WalkRecord& walk = scene.run.render.walk;
    const int latestVisit = frozen.steps - 1;
    const SectorVisit& latest = walk.visits[static_cast<size_t>(latestVisit)];
    const MapBox box = MapPlace(scene.run, scene.frame);
    if (latest.portal == nullptr || box.w <= 0) return;
    const MapScale s = ZoomedScale(FitMap(viewed.sectors, viewed.numSectors, box), box, in.mapZoom,
                                   walk.viewX, walk.viewY);
    int eyeX, eyeY;
    MapPixel(s, walk.viewX, walk.viewY, &eyeX, &eyeY);
    for (int column : {latest.firstColumn, latest.lastColumn}) {
        double x, y;
        WindowRayEnd(walk, latestVisit, column, &x, &y);
        int endX, endY;
        UnitPixel(s, x, y, &endX, &endY);
        const bool alongX = std::abs(endX - eyeX) >= std::abs(endY - eyeY);
        for (const auto& [px, py] : LinePixels(eyeX, eyeY, endX, endY)) {
            if (px < box.x + 1 || px >= box.x + box.w - 1 || py < box.y + 1 ||
                py >= box.y + box.h - 1)
                continue;
            const int sideA = alongX ? scene.frame.line[py - 1][px] : scene.frame.line[py][px - 1];
            const int sideB = alongX ? scene.frame.line[py + 1][px] : scene.frame.line[py][px + 1];
            if (sideA != kMapLatest || sideB != kMapLatest) continue;
            check->inside++;
            check->hidden += scene.frame.line[py][px] == kMapLatest;
        }
    }
}

TEST(ViewsApart, LatestWindowRaysStandOutFromTheLatestRoom) {
    const MadeWorld doors("doors 4");
    struct Case {
        const char* name;
        const char* world;  // null: the built-in one
        bool fromStart;
        Pose pose;
    };
    const Case cases[] = {
        {"doors 4 from its start", doors.file.c_str(), true, {}},
        {"two-openings from its start", TWO_OPENINGS_WORLD, true, {}},
        {"built-in, turned east", nullptr, false, {0, 0, 6144, 0}},
        {"built-in, the south-east corner", nullptr, false, {-229376, -196608, 7000, 0}},
    };
    int checked = 0;
    for (const Case& c : cases) {
        for (int tabs : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + (tabs == 1 ? ", corner map" : ", large map"));
            Scene scene;
            std::string error;
            ASSERT_TRUE(OpenScene(&scene, c.world, &error)) << error;
            if (!c.fromStart) Place(&scene, c.pose);
            for (int t = 0; t < tabs; t++)
                Press(&scene, Tab);
            Press(&scene, Freeze);
            const int visits = scene.run.view.frozenFrame.visits;
            for (int step = 1; step <= visits; step++) {
                Press(&scene, Step);
                RayCheck check;
                CheckLatestWindow(scene, &check);
                EXPECT_EQ(check.hidden, 0) << "step " << step << ": " << check.hidden << " of "
                                           << check.inside << " pixels of its window's rays";
                checked += check.inside > 0;
            }
            CloseScene(&scene);
        }
    }
    EXPECT_GE(checked, 6) << "steps whose window crosses the latest room on the map";
}

// The poses, as the learner reached them.
constexpr Pose kEast = {0, 0, 6144, 0};                // the start, turned east
constexpr Pose kCorner = {-245760, -180224, 7000, 0};  // near the side room's opening
constexpr int kStatusRows = 3 * kTextCell;             // the status lines' band

// Turned east with the large map, frozen and stepped once: the map moves
// beside the start room's columns, to the left of its usual place, where the
// status lines are drawn over the frame ("FPS: none, the view is frozen (F
// walks on)" as the second). Their band must show only the view, outlined.
TEST(ViewsApart, MapBesideAStepKeepsClearOfTheStatusLines) {
    Scene scene;
    std::string error;
    ASSERT_TRUE(OpenScene(&scene, nullptr, &error)) << error;
    Place(&scene, kEast);
    Presses(&scene, {Tab, Tab, Freeze, Step});
    const Frame& picture = scene.run.view.frozenFrame.picture;
    const int band = TextWidth(kFrozenStatusLine);
    int covered = 0;
    for (int y = 0; y < kStatusRows; y++)
        for (int x = 0; x < band; x++)
            covered += scene.frame.line[y][x] != picture.line[y][x] &&
                       scene.frame.line[y][x] != kMapLatest;
    EXPECT_EQ(covered, 0) << "pixels of the status lines' band that are not the view";
    EXPECT_GT(CountColour(scene.frame, 0, 0, scene.frame.w - 1, scene.frame.h - 40, kMapPanel),
              100 * 100)
        << "the map is shown";
    CloseScene(&scene);
}

// Zoomed, frozen and stepped to a visit whose line wraps to three rows, then
// tinted: the tint's legend must leave the stepping line as it was without it.
TEST(ViewsApart, LegendLeavesTheSteppingLineWhole) {
    Scene scene;
    std::string error;
    ASSERT_TRUE(OpenScene(&scene, nullptr, &error)) << error;
    Place(&scene, kCorner);
    Presses(&scene, {Tab, Tab, Plus, Plus, Freeze, Step, Step, Step});
    Frame plain;
    ASSERT_TRUE(NewFrame(&plain, scene.frame.w, scene.frame.h));
    CopyPixels(scene.frame, plain, 0, 0, 0, 0, scene.frame.w, scene.frame.h);
    Press(&scene, Tint);
    // The stepping line's panel: the bottom rows whose left margin is the panel.
    int top = scene.frame.h - 1;
    while (top > 0 && plain.line[top - 1][0] == kMapPanel && plain.line[top - 1][2] == kMapPanel)
        top--;
    EXPECT_LE(top, scene.frame.h - 3 * (kTextCell + 3)) << "three rows of stepping line";
    int right = 0;
    while (right < plain.w && plain.line[scene.frame.h - 1][right] == kMapPanel)
        right++;
    int changed = 0;
    for (int y = top; y < scene.frame.h; y++)
        for (int x = 0; x < right; x++)
            changed += scene.frame.line[y][x] != plain.line[y][x];
    EXPECT_EQ(changed, 0) << "pixels of the stepping line that the legend covers";
    EXPECT_GT(CountColour(scene.frame, 0, 0, scene.frame.w - 1, top - 1, TintColour(0, 6)), 50)
        << "the legend's swatches are shown";
    FreeFrame(&plain);
    CloseScene(&scene);
}

// From the start, the start room's walls draw all 800 columns: no run of
// columns is free for the map beside them, and the map must still be shown,
// and nowhere over the columns the step drew.
TEST(ViewsApart, MapStaysInSightWhenAStepDrawsEveryColumn) {
    for (int tabs : {1, 2}) {
        SCOPED_TRACE(tabs == 1 ? "corner map" : "large map");
        Scene scene;
        std::string error;
        ASSERT_TRUE(OpenScene(&scene, nullptr, &error)) << error;
        Press(&scene, Tab);
        if (tabs == 2) Press(&scene, Tab);
        Presses(&scene, {Freeze, Step});
        ASSERT_EQ(scene.run.view.frozenFrame.visits, 1);
        const int stepping = scene.frame.h - 3 * (kTextCell + 3);
        EXPECT_GT(CountColour(scene.frame, 0, 0, scene.frame.w - 1, stepping, kMapPanel), 100 * 100)
            << "the map's panel";
        EXPECT_GT(CountColour(scene.frame, 0, 0, scene.frame.w - 1, stepping, kMapWall), 100)
            << "the map's walls";
        CloseScene(&scene);
    }
}

// A walk of more visits than the tint has colours (grid 4 from its start,
// 27 visits): two visits of one colour must be told apart by number, on the
// view over each one's widest run of columns and on the map at its window.
TEST(ViewsApart, VisitsOfOneColourAreNumbered) {
    const MadeWorld grid("grid 4");
    Scene scene;
    std::string error;
    ASSERT_TRUE(OpenScene(&scene, grid.file.c_str(), &error)) << error;
    Press(&scene, Tint);
    const WalkRecord& walk = scene.run.render.walk;
    const int visits = VisitCount(walk);
    ASSERT_GT(visits, kTintHues);
    const std::vector<int> claimedBy = ClaimedColumns(walk);
    const int middle = scene.frame.h / 2;
    int numbered = 0;
    for (int v = 0; v < visits; v++) {
        // Its widest run of columns, if wide enough for two digits and a margin.
        int best = 0, first = 0;
        for (int x = 0, run = 0; x < scene.frame.w; x++) {
            run = claimedBy[static_cast<size_t>(x)] == v ? run + 1 : 0;
            if (run > best) {
                best = run;
                first = x - run + 1;
            }
        }
        if (best < 24) continue;
        EXPECT_GT(
            CountColour(scene.frame, first, middle - 8, first + best - 1, middle + 8, kMapVisits),
            4)
            << "visit " << v + 1 << " of " << visits << ", columns " << first << "-"
            << first + best - 1 << ": no number";
        numbered++;
    }
    EXPECT_GE(numbered, 5);

    // The map alone, as the replay saves it: each window's number between the
    // far ends of its two rays.
    Frame map;
    ASSERT_TRUE(NewFrame(&map, 400, 600));
    ClearFrame(map, 0);
    const MapBox box = {0, 0, map.w, map.h};
    const World& world = scene.run.world;
    DrawMap(map, box, world.sectors.data(), static_cast<int>(world.sectors.size()), walk, visits,
            false);
    const MapScale s = FitMap(world.sectors.data(), static_cast<int>(world.sectors.size()), box);
    int windows = 0;
    for (int v = 1; v < visits; v++) {
        const SectorVisit& visit = walk.visits[static_cast<size_t>(v)];
        double x1, y1, x2, y2;
        WindowRayEnd(walk, v, visit.firstColumn, &x1, &y1);
        WindowRayEnd(walk, v, visit.lastColumn, &x2, &y2);
        int px, py;
        UnitPixel(s, (x1 + x2) / 2, (y1 + y2) / 2, &px, &py);
        EXPECT_GT(CountColour(map, px - 8, py - 5, px + 8, py + 5, kMapVisits), 4)
            << "visit " << v + 1 << "'s window";
        windows++;
    }
    EXPECT_EQ(windows, visits - 1);
    FreeFrame(&map);
    CloseScene(&scene);
}

// ---------------------------------------------------------------------------
// Every view's box over many frozen frames

bool Overlap(const MapBox& a, const MapBox& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
           a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Inside(const MapBox& box, const MapBox& frame) {
    return box.w <= 0 || (box.x >= frame.x && box.y >= frame.y &&
                          box.x + box.w <= frame.x + frame.w && box.y + box.h <= frame.y + frame.h);
}

std::string Describe(const MapBox& b) {
    return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" +
           std::to_string(b.h);
}

// A point inside each sector: the middle of its corners, a quarter of the way
// toward the first one, so that it is off every wall's line.
std::vector<Pose> PosesIn(const World& world, int headings) {
    std::vector<Pose> poses;
    for (size_t r = 0; r < world.sectors.size(); r++) {
        const Sector& room = world.sectors[r];
        double x = 0, y = 0;
        for (int k = 0; k < room.numWalls; k++) {
            x += fixtof(room.walls[k].x) / room.numWalls;
            y += fixtof(room.walls[k].y) / room.numWalls;
        }
        x += (fixtof(room.walls[0].x) - x) / 4;
        y += (fixtof(room.walls[0].y) - y) / 4;
        for (int h = 0; h < headings; h++)
            poses.push_back(Pose{ftofix(x), ftofix(y), static_cast<unsigned>(h * 8192 / headings),
                                 static_cast<int>(r)});
    }
    return poses;
}

// What the layout promises at one step: every box inside the frame, none
// over another, the map shown and clear of the columns the step drew.
void CheckLayout(const Scene& scene, const ViewLayout& l, int* squeezed) {
    const MapBox frame = {0, 0, scene.frame.w, scene.frame.h};
    const struct {
        const char* name;
        MapBox box;
    } boxes[] = {{"status", l.status},     {"map", l.map},     {"position", l.position},
                 {"stepping", l.stepping}, {"fault", l.fault}, {"notice", l.notice},
                 {"legend", l.legend}, {"inspector", l.inspector}};
    for (const auto& a : boxes) {
        EXPECT_TRUE(Inside(a.box, frame)) << a.name << " " << Describe(a.box);
        for (const auto& b : boxes) {
            if (&a >= &b) continue;
            // The large map's position line is part of its top.
            const bool ownLine = std::string(a.name) == "map" && std::string(b.name) == "position";
            if (!ownLine) {
                EXPECT_FALSE(Overlap(a.box, b.box)) << a.name << " " << Describe(a.box) << " over "
                                                    << b.name << " " << Describe(b.box);
            }
        }
    }
    const FrozenFrame& frozen = scene.run.view.frozenFrame;
    EXPECT_GE(l.map.w, kMapLeastWidth);
    EXPECT_GE(l.map.h, 160);
    const int latest = frozen.steps - 1;
    for (int x = 0; x < scene.frame.w; x++)
        if (frozen.drawnBy[static_cast<size_t>(x)] == latest) {
            ASSERT_FALSE(Overlap(l.map, MapBox{x, 0, 1, l.viewRows})) << "column " << x;
        }
    *squeezed += l.viewRows < scene.frame.h;
}

// Every pixel the explanations draw over the composed frame lies in one of
// their boxes, or is the outline of the latest step's columns.
void CheckDrawnInBoxes(Scene* scene, const ViewLayout& l) {
    Frame before;
    ASSERT_TRUE(NewFrame(&before, scene->frame.w, scene->frame.h));
    CopyPixels(scene->frame, before, 0, 0, 0, 0, scene->frame.w, scene->frame.h);
    DrawExplanations(&scene->run, scene->frame);
    const FrozenFrame& frozen = scene->run.view.frozenFrame;
    int stray = 0;
    std::string first;
    for (int y = 0; y < scene->frame.h; y++)
        for (int x = 0; x < scene->frame.w; x++) {
            if (scene->frame.line[y][x] == before.line[y][x]) continue;
            const MapBox at = {x, y, 1, 1};
            // The outline of a run one column wide is drawn over its neighbours too.
            bool placed = false;
            for (int n = std::max(x - 1, 0); n <= std::min(x + 1, scene->frame.w - 1); n++)
                placed = placed || (scene->frame.line[y][x] == kMapLatest &&
                                    frozen.drawnBy[static_cast<size_t>(n)] == frozen.steps - 1);
            // The inspector's mark, two columns either side of its column.
            const int inspected = scene->run.view.inspected;
            placed = placed || (inspected >= 0 && std::abs(x - inspected) == 2 &&
                                scene->frame.line[y][x] == kMapViewer && !Overlap(at, l.map));
            for (const MapBox& b :
                 {l.position, l.stepping, l.fault, l.notice, l.legend, l.inspector})
                placed = placed || Overlap(at, b);
            if (!placed && stray++ == 0)
                first = std::to_string(x) + "," + std::to_string(y) + " colour " +
                        std::to_string(scene->frame.line[y][x]) + " by " +
                        std::to_string(frozen.drawnBy[static_cast<size_t>(x)]) + " of step " +
                        std::to_string(frozen.steps) + " map " + Describe(l.map) + " position " +
                        Describe(l.position);
        }
    EXPECT_EQ(stray, 0) << "pixels drawn outside every box, the first at " << first;
    FreeFrame(&before);
}

TEST(ViewsApart, EveryStepOfManyPosesKeepsEveryViewInItsOwnBox) {
    const MadeWorld doors("doors 4");
    struct Case {
        const char* name;
        const char* world;
    } cases[] = {{"built-in", nullptr},
                 {"two-openings", TWO_OPENINGS_WORLD},
                 {"doors 4", doors.file.c_str()}};
    int steps = 0, squeezed = 0, drawnChecked = 0;
    for (const Case& c : cases) {
        Scene scene;
        std::string error;
        ASSERT_TRUE(OpenScene(&scene, c.world, &error)) << error;
        const std::vector<Pose> poses = PosesIn(scene.run.world, 6);
        for (size_t p = 0; p < poses.size(); p++) {
            for (int layout = 0; layout < 4; layout++) {
                const bool large = layout & 1, tint = layout & 2;
                SCOPED_TRACE(std::string(c.name) + " pose " + std::to_string(poses[p].x) + " " +
                             std::to_string(poses[p].y) + " " + std::to_string(poses[p].angle) +
                             (large ? ", large map" : ", corner map") + (tint ? ", tinted" : ""));
                ViewState& in = scene.run.view;
                StartViewState(&in);
                in.tintTable = MakeTintTable(scene.run.palette);
                scene.run.messages = Messages{};
                scene.run.viewed = ViewOf(scene.run.world);
                // Now and then a fault from F5, as long as such lines get.
                if (p % 5 == 0)
                    scene.run.messages.fault =
                        "worlds/my-own-world.world:12: wall 7 runs from corner 3 to corner "
                        "3: a wall needs two different corners";
                // Every other pose with a column inspected, its numbers
                // above the lines at the bottom.
                if (p % 2 == 1) in.inspected = static_cast<int>(p * 97 % kScreenWidth);
                Place(&scene, poses[p]);
                Press(&scene, Tab);
                if (large) Press(&scene, Tab);
                if (tint) Press(&scene, Tint);
                Press(&scene, Freeze);
                for (int s = 1; s <= in.frozenFrame.visits; s++) {
                    KeysPressed space{};
                    space.space = true;
                    RunFrame(&scene.run, FrameInput{KeysHeld{}, space}, scene.frame);
                    const ViewLayout l = LayOutViews(scene.run, scene.frame);
                    CheckLayout(scene, l, &squeezed);
                    if (steps++ % 9 == 0) {
                        CheckDrawnInBoxes(&scene, l);
                        drawnChecked++;
                    }
                    if (testing::Test::HasFailure()) return;
                }
            }
        }
        CloseScene(&scene);
    }
    std::printf("%d steps, %d with the view squeezed, %d drawn and checked\n", steps, squeezed,
                drawnChecked);
    EXPECT_GT(steps, 500);
    EXPECT_GT(squeezed, 50) << "steps that drew too much for the map beside them";
    EXPECT_GT(drawnChecked, 50);
}

}  // namespace
