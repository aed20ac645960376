// The teaching views side by side: the map, its rays, the stepping line, the
// tint and its legend, and the status lines, each where it can be seen and
// none hiding another, over frozen frames of several worlds stepped visit by
// visit.
#include "app/app.h"
#include "app/run.h"
#include "inspect/draw.h"
#include "inspect/inspect.h"
#include "render/render.h"
#include "tests/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
    scene->run.playerSector = &scene->run.world.sectors[static_cast<size_t>(p.sector)];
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
    const Inspection& in = scene.run.inspection;
    const FrozenFrame& frozen = in.frozenFrame;
    const SectorVisit& latest = LastWalk.visits[frozen.steps - 1];
    const MapBox box = MapPlace(in, scene.frame);
    if (latest.portal == nullptr || box.w <= 0) return;
    const MapScale s = ZoomedScale(FitMap(in.sectors, in.numSectors, box), box, in.mapZoom,
                                   LastWalk.viewX, LastWalk.viewY);
    const std::vector<const Wall*> shown = ShownWalls(LastWalk);
    int eyeX, eyeY;
    MapPixel(s, LastWalk.viewX, LastWalk.viewY, &eyeX, &eyeY);
    for (int column : {latest.firstColumn, latest.lastColumn}) {
        double x, y;
        WindowRayEnd(LastWalk, shown, latest, column, &x, &y);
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
            const int visits = scene.run.inspection.frozenFrame.visits;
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

}  // namespace
