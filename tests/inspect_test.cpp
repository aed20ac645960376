// Seeing inside the renderer: the walk's record, the overhead map of a known
// pose, the map shown and hidden over a frame, and a frozen frame built one
// sector visit at a time.
#include "app/demo_world.h"
#include "app/layout.h"
#include "app/run_frame.h"
#include "inspect/inspect.h"
#include "render/render.h"
#include "tables/tables.h"
#include "tests/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The pixel's colour, or -1 outside the frame.
int PixelAt(const Frame& frame, int x, int y) {
    if (x < 0 || y < 0 || x >= frame.w || y >= frame.h) return -1;
    return frame.line[y][x];
}

// Whether colour is at the pixel or one of its eight neighbours.
bool Near(const Frame& frame, int px, int py, int colour) {
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (PixelAt(frame, px + dx, py + dy) == colour) return true;
    return false;
}

int At(const Frame& frame, const MapScale& s, double x, double y) {
    int px, py;
    MapPixel(s, ftofix(x), ftofix(y), &px, &py);
    return PixelAt(frame, px, py);
}

bool NearAt(const Frame& frame, const MapScale& s, double x, double y, int colour) {
    int px, py;
    MapPixel(s, ftofix(x), ftofix(y), &px, &py);
    return Near(frame, px, py, colour);
}

// The world point d units along column i's ray from the viewer at the origin.
void AlongColumn(unsigned heading, int column, double d, double* x, double* y) {
    const unsigned h = ColumnHeading(heading, column);
    *x = d * fixtof(SineOf(h));
    *y = d * fixtof(CosineTable[h]);
}

int CountColour(const Frame& frame, int x0, int y0, int x1, int y1, int colour) {
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            n += PixelAt(frame, x, y) == colour;
    return n;
}

class Inspect : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(OpenScene(&scene, nullptr, &error)) << error;
    }
    static void TearDownTestSuite() { CloseScene(&scene); }
    void SetUp() override {
        ASSERT_TRUE(NewFrame(&map, 400, 600));
        ASSERT_TRUE(NewFrame(&frame, kScreenWidth, kScreenHeight));
    }
    void TearDown() override {
        FreeFrame(&map);
        FreeFrame(&frame);
    }

    MapScale DrawWholeMap() {
        const MapBox box{0, 0, map.w, map.h};
        DrawMap(map, box, world.sectors.data(), kDemoSectors, TestRender.walk,
                VisitCount(TestRender.walk), false);
        return FitMap(world.sectors.data(), kDemoSectors, box);
    }

    inline static Scene scene;
    inline static World& world = scene.run.world;
    Frame map{};
    Frame frame{};
};

// ---------------------------------------------------------------------------
// The walk's record

TEST_F(Inspect, RecordHoldsEveryVisitInWalkOrder) {
    // From the start room through the opening west: the room, then the side room.
    const unsigned west = 6144;
    Walk(&world.sectors[0], west, 0, 0);
    ASSERT_EQ(TestRender.sc, 2);
    ASSERT_EQ(VisitCount(TestRender.walk), TestRender.sc);
    EXPECT_EQ(TestRender.walk.viewAngle, west);
    const SectorVisit& first = TestRender.walk.visits[0];
    EXPECT_EQ(first.sector, &world.sectors[0]);
    EXPECT_EQ(first.portal, nullptr);
    EXPECT_EQ(first.firstColumn, 0);
    EXPECT_EQ(first.lastColumn, kScreenWidth - 1);
    EXPECT_EQ(first.depth, 0);
    const SectorVisit& side = TestRender.walk.visits[1];
    EXPECT_EQ(side.sector, &world.sectors[1]);
    ASSERT_NE(side.portal, nullptr);
    EXPECT_EQ(side.portal->neighbour, &world.sectors[1]);
    EXPECT_EQ(side.depth, 1);
    EXPECT_NEAR(side.firstColumn + side.lastColumn, kScreenWidth - 1, 2);  // centred
    EXPECT_EQ(TestRender.DisplayTable[400].height, ftofix(75))
        << "the side room's far wall, x = -8";

    // A room seen through two openings side by side is noted once for each,
    // and its map numbers it with both visits, under its sector number.
    World two;
    std::string error;
    ASSERT_TRUE(DescribeWorld(TWO_OPENINGS_WORLD, &two, &error)) << error;
    SetupWorld(&two);
    Walk(&two.sectors[0], two.startAngle, two.startX, two.startY);
    ASSERT_EQ(TestRender.sc, 3);
    ASSERT_EQ(VisitCount(TestRender.walk), 3);
    EXPECT_EQ(TestRender.walk.visits[1].sector, &two.sectors[1]);
    EXPECT_EQ(TestRender.walk.visits[2].sector, &two.sectors[1]);
    EXPECT_NE(TestRender.walk.visits[1].portal, TestRender.walk.visits[2].portal);
    EXPECT_TRUE(TestRender.walk.visits[1].lastColumn < TestRender.walk.visits[2].firstColumn ||
                TestRender.walk.visits[2].lastColumn < TestRender.walk.visits[1].firstColumn);

    const MapBox box{0, 0, map.w, map.h};
    DrawMap(map, box, two.sectors.data(), 2, TestRender.walk, VisitCount(TestRender.walk), false);
    const MapScale s = FitMap(two.sectors.data(), 2, box);
    int px, py;
    // The mean of each room's corners: "S1" over "2,3", "S0" over "1".
    MapPixel(s, 0, ftofix(40.0 / 3), &px, &py);
    EXPECT_GT(CountColour(map, px - 12, py - 10, px + 12, py - 1, kMapText), 10);
    const int twoVisits = CountColour(map, px - 16, py, px + 16, py + 9, kMapVisits);
    MapPixel(s, 0, ftofix(20.0 / 3), &px, &py);
    EXPECT_GT(CountColour(map, px - 12, py - 10, px + 12, py - 1, kMapText), 10);
    const int oneVisit = CountColour(map, px - 16, py, px + 16, py + 9, kMapVisits);
    EXPECT_GT(oneVisit, 3);
    EXPECT_GT(twoVisits, 2 * oneVisit) << "two numbers and a comma against one";
}

// ---------------------------------------------------------------------------
// The overhead map

TEST_F(Inspect, MapOfAKnownPose) {
    // At the start room's middle looking west: the side room through the opening.
    const unsigned west = 6144;
    Walk(&world.sectors[0], west, 0, 0);
    const MapScale s = DrawWholeMap();

    // The whole world fits, the legend below it; +y up, +x to the left.
    EXPECT_NEAR(s.pixelsPerUnit, (600 - 3 * 6 - 90) / 73.0, 1e-9);
    int px, py;
    MapPixel(s, 0, 0, &px, &py);
    EXPECT_EQ(PixelAt(map, px, py), kMapViewer) << "the viewer's dot";
    int northX, northY, eastX, eastY;
    MapPixel(s, 0, ftofix(10), &northX, &northY);
    MapPixel(s, ftofix(10), 0, &eastX, &eastY);
    EXPECT_EQ(northX, px);
    EXPECT_NEAR(py - northY, 10 * s.pixelsPerUnit, 1);
    EXPECT_NEAR(px - eastX, 10 * s.pixelsPerUnit, 1);

    // The field of view: columns 0 and 799 look 36.87 degrees either side of
    // west and end on the corner walls, (-4 4)-(-5 2) and (-5 -2)-(-4 -4), at
    // x = -48/11; a step further is outside every room.
    for (double side : {1.0, -1.0}) {
        EXPECT_TRUE(NearAt(map, s, -48.0 / 11, side * 36.0 / 11, kMapViewer)) << side;
        EXPECT_EQ(At(map, s, -5.2, side * 3.9), kMapPanel) << side;
    }

    // Walked rooms in their visit's colour, as the tint shows them, the
    // others not: points clear of every ray and number.
    const double inside[kDemoSectors][2] = {{2, -3}, {-7, -6}, {-7.5, 15},
                                            {1, 21}, {9.5, 0}, {10, -40}};
    for (int r = 0; r < kDemoSectors; r++) {
        int visit = -1;
        for (int v = VisitCount(TestRender.walk) - 1; v >= 0; v--)
            if (TestRender.walk.visits[v].sector == &world.sectors[r]) visit = v;
        EXPECT_EQ(visit >= 0, r < TestRender.sc) << "room " << r;
        const int colour = At(map, s, inside[r][0], inside[r][1]);
        if (visit < 0) {
            EXPECT_EQ(colour, kMapPanel) << "room " << r;
        } else {
            EXPECT_GE(colour, TintColour(visit, 0)) << "room " << r;
            EXPECT_LE(colour, TintColour(visit, kTintShades - 1)) << "room " << r;
        }
    }

    // The window into the side room: along the rays of its first and last
    // column, not along those of columns some 5 degrees outside them.
    const SectorVisit& side = TestRender.walk.visits[1];
    for (int column : {side.firstColumn, side.lastColumn}) {
        const int outside = column == side.firstColumn ? column - 50 : column + 50;
        double x, y;
        AlongColumn(west, column, 7, &x, &y);
        const int window = TintColour(1, kTintShades - 1);  // the visit's colour
        EXPECT_TRUE(NearAt(map, s, x, y, window)) << "column " << column;
        AlongColumn(west, outside, 7, &x, &y);
        EXPECT_FALSE(NearAt(map, s, x, y, window)) << "column " << outside;
    }
}

TEST_F(Inspect, LegendLeavesTheSouthmostWallDrawn) {
    // The hall's south wall, 41 units from (-30 -50) to (11 -50), is the
    // map's lowest line; the legend's panel under it is one line taller while
    // a frame is frozen.
    Walk(&world.sectors[0], 0, 0, 0);
    const MapBox box = LargeMap(kScreenWidth, kScreenHeight);
    const MapScale s = FitMap(world.sectors.data(), kDemoSectors, box);
    int x, y;
    MapPixel(s, 0, ftofix(-50), &x, &y);
    int wallPixels[2];
    for (bool frozen : {false, true}) {
        DrawReadableMap(frame, box, world.sectors.data(), kDemoSectors, TestRender.walk,
                        VisitCount(TestRender.walk), frozen, 0);
        wallPixels[frozen] = CountColour(frame, box.x, y - 1, box.x + box.w - 1, y + 1, kMapWall);
    }
    EXPECT_GE(wallPixels[0], static_cast<int>(41 * s.pixelsPerUnit)) << "the whole wall";
    EXPECT_EQ(wallPixels[1], wallPixels[0]) << "frozen as when walking on";
}

// ---------------------------------------------------------------------------
// The map and the frozen frame over the frame loop's frame

class InspectView : public Inspect {
  protected:
    void SetUp() override {
        Inspect::SetUp();
        scene.run.playerX = scene.run.playerY = 0;
        scene.run.playerAngle = 6144;  // west, through the opening
        scene.run.playerSector = 0;
        StartViewState(&scene.run.view);
        scene.run.messages = Messages{};
        scene.run.viewed = ViewedWorld{world.sectors.data(), kDemoSectors, nullptr};
        ASSERT_TRUE(NewFrame(&plain, kScreenWidth, kScreenHeight));
        ComposeFrame(&scene.run, KeysHeld{}, plain);
    }
    void TearDown() override {
        EndViewState(&scene.run.view);
        FreeFrame(&plain);
        Inspect::TearDown();
    }

    // Pixels of the view that differ from the plain frame, within a rectangle.
    int Differing(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                n += frame.line[y][x] != plain.line[y][x];
        return n;
    }
    int Differing() const { return Differing(0, 0, kScreenWidth - 1, kScreenHeight - 1); }

    // One frame with the keys in held down and these pressed.
    void Press(bool tab, bool f, bool space, bool backspace = false) {
        KeysPressed pressed{};
        pressed.tab = tab;
        pressed.f = f;
        pressed.space = space;
        pressed.backspace = backspace;
        RunFrame(&scene.run, FrameInput{held, pressed}, frame);
    }

    KeysHeld held{};
    Frame plain{};  // the frame as the loop composes it without the new keys
};

TEST_F(InspectView, MapInTheCornerThenLargeThenHiddenGivesBackTheFrame) {
    Press(0, 0, 0);
    EXPECT_EQ(Differing(), 0) << "nothing pressed: exactly the frame";

    Press(1, 0, 0);
    const MapBox box = MapCorner(frame);
    EXPECT_GE(box.x, 400);
    EXPECT_EQ(box.x + box.w, kScreenWidth - 8);
    EXPECT_GT(CountColour(frame, box.x, box.y, box.x + box.w - 1, box.y + box.h - 1, kMapPanel),
              box.w * box.h / 2);
    EXPECT_EQ(Differing(0, 0, box.x - 1, kScreenHeight - 1), 0) << "left of the map";
    EXPECT_EQ(Differing(box.x, box.y + box.h, kScreenWidth - 1, kScreenHeight - 1), 0)
        << "below it";
    Press(0, 0, 0);
    EXPECT_GT(Differing(), box.w * box.h / 2) << "the map stays until Tab again";

    // Tab again: the large map beside a strip of the view, then hidden.
    Press(1, 0, 0);
    const MapBox large = LargeMap(kScreenWidth, kScreenHeight);
    EXPECT_GT(large.w * large.h, kScreenWidth * kScreenHeight / 2);
    EXPECT_GT(CountColour(frame, large.x, large.y, large.x + large.w - 1, large.y + large.h - 1,
                          kMapPanel),
              large.w * large.h / 2);
    EXPECT_EQ(Differing(0, 0, large.x - 1, kScreenHeight - 1), 0) << "the view's strip at the left";
    Press(1, 0, 0);
    EXPECT_EQ(Differing(), 0);
}

TEST_F(InspectView, FrozenFrameIsBuiltVisitByVisit) {
    const SectorVisit side = scene.run.render.walk.visits[1];
    ASSERT_EQ(VisitCount(scene.run.render.walk), 2);
    const int middle = kScreenHeight / 2;
    auto background = [&](int x) {
        for (int y = 0; y < kScreenHeight; y++)
            if (frame.line[y][x] != (y < middle ? 36 : 2)) return false;
        return true;
    };
    auto asPlain = [&](int x) { return Differing(x, 0, x, kScreenHeight - 1) == 0; };

    Press(0, 1, 0);  // freezes: nothing claimed yet, only ceiling and floor
    for (int x = 0; x < kScreenWidth; x++)
        ASSERT_TRUE(background(x)) << "column " << x;

    // Arrows do nothing while frozen.
    held.left = held.up = true;
    Press(0, 0, 1);  // the start room's own walls: every column outside the opening
    held = KeysHeld{};
    for (int x = 0; x < kScreenWidth; x++) {
        if (x > side.firstColumn && x < side.lastColumn) {
            ASSERT_TRUE(background(x)) << "column " << x << " belongs to the side room";
        } else if (x < side.firstColumn - 1 || x > side.lastColumn + 1) {
            ASSERT_TRUE(asPlain(x)) << "column " << x;
        }
    }

    Press(0, 0, 1);  // the side room: the whole frame
    EXPECT_EQ(Differing(), 0);
    Press(0, 0, 1);  // no more visits
    EXPECT_EQ(Differing(), 0);
    EXPECT_EQ(scene.run.playerAngle, 6144u);
    EXPECT_EQ(scene.run.playerX, 0);

    // With the map, beside the columns the latest visit drew: its room and
    // window stand out.
    Press(1, 0, 0);
    const MapBox box = MapPlace(scene.run, frame);
    EXPECT_TRUE(box.x > side.lastColumn || box.x + box.w <= side.firstColumn) << box.x;
    EXPECT_GE(box.w, kMapLeastWidth);
    const MapScale s = FitMap(world.sectors.data(), kDemoSectors, box);
    EXPECT_EQ(At(frame, s, -7, -6), kMapLatest);
    EXPECT_GE(At(frame, s, 2, -3), TintColour(0, 0)) << "the start room in its visit's colour";
    EXPECT_LE(At(frame, s, 2, -3), TintColour(0, kTintShades - 1));
    Press(1, 0, 0);  // large
    Press(1, 0, 0);  // hidden

    // F walks on: the arrows turn the view again.
    held.left = true;
    Press(0, 1, 0);
    held = KeysHeld{};
    EXPECT_EQ(scene.run.playerAngle, 6144u + 32);
    EXPECT_GT(Differing(), kScreenWidth * kScreenHeight / 10);
}

TEST_F(InspectView, StepsForwardThenBackGiveTheFirstStateAgain) {
    Frame first;
    ASSERT_TRUE(NewFrame(&first, kScreenWidth, kScreenHeight));
    for (bool map : {false, true}) {
        if (map) Press(1, 0, 0);
        Press(0, 1, 0);  // frozen, nothing drawn yet
        CopyPixels(frame, first, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
        const int visits = scene.run.view.frozenFrame.visits;
        ASSERT_EQ(visits, 2);
        for (int k = 1; k <= visits + 1; k++) {
            for (int i = 0; i < k; i++)
                Press(0, 0, 1);
            EXPECT_EQ(scene.run.view.frozenFrame.steps, std::min(k, visits));
            for (int i = 0; i < k; i++)
                Press(0, 0, 0, 1);
            EXPECT_EQ(scene.run.view.frozenFrame.steps, 0);
            int differing = 0;
            for (int y = 0; y < kScreenHeight; y++)
                for (int x = 0; x < kScreenWidth; x++)
                    differing += frame.line[y][x] != first.line[y][x];
            EXPECT_EQ(differing, 0) << k << " steps forward and back, map " << map;
        }
        Press(0, 0, 0, 1);  // no step to take back
        EXPECT_EQ(scene.run.view.frozenFrame.steps, 0);
        Press(0, 1, 0);  // walks on
    }
    FreeFrame(&first);
}

}  // namespace
