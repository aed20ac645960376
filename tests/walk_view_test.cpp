// The walk explained on the view: the frozen frame's stepping line against
// the walk's record, and the column tint against the columns each visit
// claimed.
#include "app/demo_world.h"
#include "app/keys.h"
#include "app/layout.h"
#include "app/messages.h"
#include "app/run_frame.h"
#include "app/textures.h"
#include "app/view_state.h"
#include "inspect/draw.h"
#include "inspect/inspect.h"
#include "render/render.h"
#include "tests/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <regex>
#include <string>

namespace {

class WalkView : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(LoadTextures(&textures, &palette, &error)) << error;
        BuildDemoWorld(&demo);
        ASSERT_TRUE(DescribeWorld(TWO_OPENINGS_WORLD, &two, &error)) << error;
        SetupWorld(&two);
        BindSkins(&TestRender, textures);
        TestRender.PortalDepthLimit = 64;
    }
    static void TearDownTestSuite() { FreeTextures(&textures); }

    // The south room of two-openings.world, seeing the north room through both openings.
    static void WalkTwoOpenings() {
        Walk(&two.sectors[static_cast<size_t>(two.startSector)], two.startAngle, two.startX,
             two.startY);
        ASSERT_EQ(VisitCount(TestRender.walk), 3);
    }

    inline static Palette palette;
    inline static Textures textures;
    inline static World demo, two;
};

// The numbers of a line, in order.
std::vector<int> Numbers(const std::string& line) {
    std::vector<int> numbers;
    const std::regex number("[0-9]+");
    for (auto m = std::sregex_iterator(line.begin(), line.end(), number);
         m != std::sregex_iterator(); ++m)
        numbers.push_back(std::stoi(m->str()));
    return numbers;
}

// Whether a line of the file, comments and spaces aside, reads exactly so.
bool FileHasLine(const char* file, const std::string& words) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::string joined;
        for (const std::string& w : SplitWords(line.substr(0, line.find('#'))))
            joined += (joined.empty() ? "" : " ") + w;
        if (joined == words) return true;
    }
    return false;
}

TEST_F(WalkView, SteppingLineGivesTheWalkRecordsNumbers) {
    WalkTwoOpenings();
    const std::vector<int> drawnBy = DrawnBy(TestRender.walk);
    EXPECT_EQ(DescribeSteps(two, TestRender.walk, 0, drawnBy).what,
              "visit 0 of 3: nothing drawn yet");
    EXPECT_EQ(DescribeSteps(two, TestRender.walk, 0, drawnBy).keys, "Space: next   F: walk on");
    // The south room's walls on either side of the two windows and between them.
    EXPECT_EQ(DescribeSteps(two, TestRender.walk, 1, drawnBy).what,
              "visit 1 of 3: sector 0, the viewer's own, walked within 0-799, drew " +
                  std::to_string(TestRender.walk.visits[2].lastColumn + 1) + "-" +
                  std::to_string(TestRender.walk.visits[1].firstColumn - 1) + "");
    EXPECT_EQ(DescribeSteps(two, TestRender.walk, 1, drawnBy).keys,
              "Space: next   Backspace: back   F: walk on");
    // The north room through each opening: the opening's corners as its
    // wall's line in the file gives them, the visit's span as the walk noted it.
    for (int step : {2, 3}) {
        const SectorVisit& v = TestRender.walk.visits[step - 1];
        const std::string line = DescribeSteps(two, TestRender.walk, step, drawnBy).what;
        SCOPED_TRACE(line);
        const std::vector<int> n = Numbers(line);
        ASSERT_EQ(n.size(), 10u);
        EXPECT_EQ(n[0], step);
        EXPECT_EQ(n[1], 3);
        EXPECT_EQ(n[2], 1) << "the north room";
        EXPECT_EQ(n[3], 0) << "seen from the south room";
        EXPECT_TRUE(FileHasLine(TWO_OPENINGS_WORLD, "wall " + std::to_string(n[4]) + " " +
                                                        std::to_string(n[5]) + " brickd 1"))
            << "the opening as its line in the file writes it";
        EXPECT_EQ(n[6], v.firstColumn);
        EXPECT_EQ(n[7], v.lastColumn);
        EXPECT_EQ(n[8], v.firstColumn) << "the north room is closed: it draws its whole window";
        EXPECT_EQ(n[9], v.lastColumn);
    }
    EXPECT_NE(Numbers(DescribeSteps(two, TestRender.walk, 2, drawnBy).what)[4],
              Numbers(DescribeSteps(two, TestRender.walk, 3, drawnBy).what)[4])
        << "two different openings";
    // The file's line "wall 3 2 brickd 1", read in that order.
    const std::string both = DescribeSteps(two, TestRender.walk, 2, drawnBy).what + "\n" +
                             DescribeSteps(two, TestRender.walk, 3, drawnBy).what;
    EXPECT_NE(both.find(" through opening 3-2, "), std::string::npos) << both;
}

// The columns a "drew ..." clause names.
std::vector<bool> DrewColumns(const std::string& line) {
    std::vector<bool> drew(kScreenWidth, false);
    const size_t at = line.find(", drew ");
    if (at == std::string::npos) return drew;
    const std::string spans = line.substr(at + 7, line.find(';', at) - (at + 7));
    const std::regex span("([0-9]+)(-([0-9]+))?");
    for (auto m = std::sregex_iterator(spans.begin(), spans.end(), span);
         m != std::sregex_iterator(); ++m) {
        const int first = std::stoi((*m)[1]);
        const int last = (*m)[3].matched ? std::stoi((*m)[3]) : first;
        for (int x = first; x <= last && x < kScreenWidth; x++)
            drew[static_cast<size_t>(x)] = true;
    }
    return drew;
}

// Frozen at poses in worlds with doorways, the map hidden, in the corner and
// large, then stepped through every visit: the line's "drew" columns are the
// outlined ones (the outline's top edge runs along row 0 over exactly
// those), its "walked within" span is the visit's, and the map stands beside
// those columns, never over them: they show the frozen picture in every row
// the map spans; or, where they leave no room, below the view squeezed into
// the rows above it.
TEST(SteppingLine, DrewWhatTheOutlineShowsAndTheMapLeavesIt) {
    struct Case {
        const char* world;
        fixed x, y;
        unsigned angle;
        int sector;
    };
    const Case cases[] = {
        {nullptr, 0, 0, 6144, 0},
        {nullptr, -466671, 128586, 7328, 1},
        {TWO_OPENINGS_WORLD, 0, 3 << 16, 0, 0},
        {WORLDS_DIR "/doorway.world", -131072, 131072, 6144, 0},
        {WORLDS_DIR "/l_doorways.world", -131072, 98304, 6144, 0},
        {WORLDS_DIR "/l_doorways.world", -98304, 65536, 0, 0},
    };
    int mapsBeside = 0, mapsBelow = 0;
    for (const Case& c : cases) {
        for (MapMode mode : {MapMode::Hidden, MapMode::Corner, MapMode::Large}) {
            SCOPED_TRACE(std::string(c.world ? c.world : "the built-in world") + ", map " +
                         std::to_string(static_cast<int>(mode)));
            Scene scene;
            std::string error;
            ASSERT_TRUE(OpenScene(&scene, c.world, &error)) << error;
            ViewState& in = scene.run.view;
            in.map = mode;
            scene.run.playerX = c.x;
            scene.run.playerY = c.y;
            scene.run.playerAngle = c.angle;
            scene.run.playerSector = c.sector;
            KeysPressed press{};
            press.f = true;
            RunFrame(&scene.run, FrameInput{KeysHeld{}, press}, scene.frame);
            const FrozenFrame& frozen = in.frozenFrame;
            EXPECT_GE(frozen.visits, 2);
            press = KeysPressed{};
            press.space = true;
            for (int step = 1; step <= frozen.visits; step++) {
                RunFrame(&scene.run, FrameInput{KeysHeld{}, press}, scene.frame);
                DrawExplanations(&scene.run, scene.frame);
                const std::string line =
                    DescribeSteps(scene.run.world, scene.run.render.walk, step, frozen.drawnBy)
                        .what;
                SCOPED_TRACE(line);
                const std::vector<bool> drew = DrewColumns(line);
                const ViewLayout layout = LayOutViews(scene.run, scene.frame);
                const MapBox box = layout.map;
                const bool squeezed = layout.viewRows < kScreenHeight;
                int drawn = 0;
                for (int x = 0; x < kScreenWidth; x++) {
                    const bool d = drew[static_cast<size_t>(x)];
                    drawn += d;
                    ASSERT_EQ(scene.frame.line[0][x] == kMapLatest, d) << "column " << x;
                    if (!d || mode == MapMode::Hidden || box.w <= 0) continue;
                    // The outline's two columns on either side of a run.
                    const bool edge = x < 2 || x >= kScreenWidth - 2 ||
                                      !drew[static_cast<size_t>(x - 2)] ||
                                      !drew[static_cast<size_t>(x + 2)];
                    if (squeezed) {
                        // Below the view, which keeps every second row of the picture.
                        ASSERT_GE(box.y, layout.viewRows);
                        for (int y = 2; y < layout.viewRows - 2 && !edge; y++)
                            ASSERT_EQ(scene.frame.line[y][x],
                                      frozen.picture.line[y * kScreenHeight / layout.viewRows][x])
                                << "column " << x << " row " << y;
                        continue;
                    }
                    ASSERT_TRUE(x < box.x || x >= box.x + box.w)
                        << "column " << x << " under the map";
                    // Down to the stepping line, which may take a third row.
                    const int above =
                        std::min(box.y + box.h, kScreenHeight - 3 * (kTextCell + 3) - 8);
                    for (int y = box.y; y < above && !edge; y++)
                        ASSERT_EQ(scene.frame.line[y][x], frozen.picture.line[y][x])
                            << "column " << x << " row " << y;
                }
                mapsBeside += mode != MapMode::Hidden && box.w > 0 && !squeezed;
                mapsBelow += mode != MapMode::Hidden && box.w > 0 && squeezed;
                EXPECT_GT(drawn, 0);
                const SectorVisit& v = scene.run.render.walk.visits[static_cast<size_t>(step - 1)];
                EXPECT_NE(line.find("walked within " + std::to_string(v.firstColumn) + "-" +
                                    std::to_string(v.lastColumn) + ", drew "),
                          std::string::npos);
            }
            CloseScene(&scene);
        }
    }
    EXPECT_GT(mapsBeside, 20) << "steps with a map shown beside their columns";
    EXPECT_GT(mapsBelow, 5) << "steps with a map below their squeezed view";
}

TEST(ColumnSpans, RunsOfAVisitsColumns) {
    const std::vector<int> drawnBy = {0, 0, 1, 1, 1, 0, 2, 0, 0};
    EXPECT_EQ(ColumnSpans(drawnBy, 0), "0-1, 5, 7-8");
    EXPECT_EQ(ColumnSpans(drawnBy, 1), "2-4");
    EXPECT_EQ(ColumnSpans(drawnBy, 3), "none");
}

// A column nobody claimed is drawn by the visit whose column it repeats:
// its left neighbour's; column 0 its right one's; none when nothing is claimed.
TEST(DrawnBy, UnclaimedColumnsTakeTheVisitOfTheColumnTheyRepeat) {
    RenderState r;
    BeginFrame(&r);
    r.walk.stamp = r.UFC;
    r.walk.claims = r.DisplayTable;
    ChooseColumnEntries(&r);
    EXPECT_EQ(DrawnBy(r.walk), std::vector<int>(kScreenWidth, -1));
    const int claimedBy[] = {-1, 2, -1, 1, -1, -1, 0};
    for (int x = 0; x < 7; x++) {
        if (claimedBy[x] < 0) continue;
        r.DisplayTable[x].frame = r.UFC;
        r.DisplayTable[x].visit = claimedBy[x];
    }
    ChooseColumnEntries(&r);
    const std::vector<int> drawnBy = DrawnBy(r.walk);
    EXPECT_EQ(std::vector<int>(drawnBy.begin(), drawnBy.begin() + 7),
              (std::vector<int>{2, 2, 2, 1, 1, 1, 0}));
    EXPECT_EQ(drawnBy.back(), 0);
    EXPECT_EQ(ClaimedColumns(r.walk)[2], -1);
}

TEST_F(WalkView, SteppingLineSaysWhenTheFrameIsComplete) {
    struct Pose {
        const World* world;
        fixed x, y;
        unsigned angle;
        int sector;
        int visits;
    };
    const Pose poses[] = {
        {&demo, 0, 0, 0, 0, 1},                    // the start room alone
        {&demo, 0, 0, 6144, 0, 2},                 // into the side room
        {&demo, -466671, 128586, 7328, 1, 3},      // two openings deep
        {&two, 0, 3 << 16, two.startAngle, 0, 3},  // one room twice
    };
    for (const Pose& p : poses) {
        Walk(&p.world->sectors[static_cast<size_t>(p.sector)], p.angle, p.x, p.y);
        ASSERT_EQ(VisitCount(TestRender.walk), p.visits);
        const std::string total = " of " + std::to_string(p.visits);
        for (int steps : {p.visits, p.visits + 1}) {
            const SteppingLine line =
                DescribeSteps(*p.world, TestRender.walk, steps, DrawnBy(TestRender.walk));
            SCOPED_TRACE(line.what);
            EXPECT_EQ(line.what.rfind("visit " + std::to_string(p.visits) + total + ": ", 0), 0u);
            EXPECT_NE(line.what.find("; the frame is complete"), std::string::npos);
            EXPECT_EQ(line.keys, "Backspace: back   F: walk on") << "no next step to offer";
        }
        if (p.visits > 1) {
            EXPECT_EQ(
                DescribeSteps(*p.world, TestRender.walk, p.visits - 1, DrawnBy(TestRender.walk))
                    .what.find("complete"),
                std::string::npos);
        }
    }
}

TEST_F(WalkView, EachColumnIsTintedByTheVisitThatClaimedIt) {
    WalkTwoOpenings();
    std::vector<bool> claimedInWalk(kScreenWidth);
    for (int x = 0; x < kScreenWidth; x++)
        claimedInWalk[static_cast<size_t>(x)] = TestRender.DisplayTable[x].frame == TestRender.UFC;
    const std::vector<int> claimedBy = ClaimedColumns(TestRender.walk);
    // The north room is closed, so each window's columns are all the
    // visit's through it; the south room's walls claim the rest.
    for (int x = 0; x < kScreenWidth; x++) {
        int expected = 0;
        for (int v : {1, 2})
            if (x >= TestRender.walk.visits[v].firstColumn &&
                x <= TestRender.walk.visits[v].lastColumn)
                expected = v;
        if (!claimedInWalk[static_cast<size_t>(x)]) expected = -1;
        ASSERT_EQ(claimedBy[static_cast<size_t>(x)], expected) << "column " << x;
    }

    const TintTable table = MakeTintTable(palette);
    auto visitOf = [](int colour) {
        for (int v = 0; v < kTintHues; v++)
            if (colour >= TintColour(v, 0) && colour <= TintColour(v, kTintShades - 1)) return v;
        return -1;
    };
    Frame plain, tinted;
    ASSERT_TRUE(NewFrame(&plain, kScreenWidth, kScreenHeight));
    ASSERT_TRUE(NewFrame(&tinted, kScreenWidth, kScreenHeight));
    Walk(&two.sectors[0], two.startAngle, two.startX, two.startY);
    ClearFrame(plain, 36);
    EndFrame(&TestRender, plain);
    const std::vector<int> drawnBy = DrawnBy(TestRender.walk);
    for (int shown : {3, 1}) {
        CopyPixels(plain, tinted, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
        TintColumns(tinted, TestRender.walk, shown, table);
        for (int x = 0; x < kScreenWidth; x++) {
            const int v = claimedBy[static_cast<size_t>(x)];
            const int drawer = drawnBy[static_cast<size_t>(x)];
            for (int y = 0; y < kScreenHeight; y += 7) {
                const int was = plain.line[y][x], is = tinted.line[y][x];
                if (v < 0 && drawer >= 0 && drawer < shown) {
                    ASSERT_EQ(is, kTintUnclaimed) << "column " << x << " is claimed by no wall";
                } else if (v < 0 || v >= shown) {
                    ASSERT_EQ(is, was) << "column " << x << " is not shown yet";
                } else {
                    ASSERT_EQ(visitOf(is), v) << "column " << x << " row " << y;
                    const bool edge = v > 0 && (x == TestRender.walk.visits[v].firstColumn ||
                                                x == TestRender.walk.visits[v].lastColumn);
                    if (!edge) {
                        ASSERT_EQ(is, TintColour(v, table.shade[was])) << "its own shade";
                    }
                }
            }
        }
    }
    // Light and dark texels stay apart: the texture shows through.
    EXPECT_LT(table.shade[TintColour(0, 0)], table.shade[255]);
    FreeFrame(&plain);
    FreeFrame(&tinted);
}

TEST_F(WalkView, MapNumbersEachRoomWithItsVisits) {
    WalkTwoOpenings();
    using Numbers = std::vector<std::string>;
    EXPECT_EQ(VisitNumbers(two.sectors.data(), 2, TestRender.walk, 3), (Numbers{"1", "2,3"}));
    EXPECT_EQ(VisitNumbers(two.sectors.data(), 2, TestRender.walk, 2), (Numbers{"1", "2"}));
    EXPECT_EQ(VisitNumbers(two.sectors.data(), 2, TestRender.walk, 0), (Numbers{"", ""}));

    // Zoomed, the viewer sits in the middle of the box wherever it stands.
    const MapBox box = LargeMap(kScreenWidth, kScreenHeight);
    const MapScale fitted = FitMap(two.sectors.data(), 2, box);
    for (int zoom : {kMapZoomOut, 1, kMapZoomIn}) {
        const MapScale s = ZoomedScale(fitted, box, zoom, two.startX, two.startY);
        int px, py;
        MapPixel(s, two.startX, two.startY, &px, &py);
        EXPECT_EQ(px, box.x + box.w / 2) << "zoom " << zoom;
        EXPECT_EQ(py, box.y + box.h / 2) << "zoom " << zoom;
        EXPECT_DOUBLE_EQ(s.pixelsPerUnit, fitted.pixelsPerUnit * std::pow(kMapZoomStep, zoom));
    }
}

TEST(PositionLine, GivesThePoseAsTheWorldFileWritesIt) {
    struct Case {
        fixed x, y;
        unsigned angle;
        int sector;
        const char* words;
    };
    // The file's x is the renderer's negated; heading 0 (+y) is 90 degrees.
    const Case cases[] = {
        {0, 0, 0, 0, "x 0.00  y 0.00  heading 90.0  sector 0"},
        {-1, 1, 0, 0, "x 0.00  y 0.00  heading 90.0  sector 0"},
        {-(13 << 14), -(3 << 15), 2048, 2, "x 3.25  y -1.50  heading 180.0  sector 2"},
        {1 << 16, 20 << 16, 6144, 5, "x -1.00  y 20.00  heading 0.0  sector 5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PositionWords(c.x, c.y, c.angle, c.sector), c.words);
}

}  // namespace

namespace {

// Pixels that differ between two frames, and the box that holds them.
struct Change {
    int count = 0, left = kScreenWidth, top = kScreenHeight, right = -1, bottom = -1;
};
Change Changed(const Frame& a, const Frame& b) {
    Change c;
    for (int y = 0; y < kScreenHeight; y++)
        for (int x = 0; x < kScreenWidth; x++)
            if (a.line[y][x] != b.line[y][x]) {
                c.count++;
                c.left = std::min(c.left, x);
                c.right = std::max(c.right, x);
                c.top = std::min(c.top, y);
                c.bottom = std::max(c.bottom, y);
            }
    return c;
}

// The hint a run starts with stays in the status lines' band, clear of the
// lines themselves (the longest, "FPS: 70.00 with refresh rate 100hz", ends
// at 35 cells on row 8, the others before 24 cells), fades and then is gone;
// H shows every key over the view and hides them again; the tint's legend
// names each visit in its colour. None of it touches the composed frame.
TEST(KeysOverlay, HintFadesKeysShowAndHideTintIsNamed) {
    Scene scene;
    std::string error;
    ASSERT_TRUE(OpenScene(&scene, TWO_OPENINGS_WORLD, &error)) << error;
    Frame plain;
    ASSERT_TRUE(NewFrame(&plain, kScreenWidth, kScreenHeight));
    auto frameWith = [&](KeysPressed pressed) {
        RunFrame(&scene.run, FrameInput{KeysHeld{}, pressed}, scene.frame);
        CopyPixels(scene.frame, plain, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
        DrawExplanations(&scene.run, scene.frame);
        return Changed(plain, scene.frame);
    };

    StartKeysHint(&scene.run.messages);
    int shown = 0, panelled = 0;
    for (int f = 0; f < 400; f++) {
        const Change c = frameWith(KeysPressed{});
        if (c.count == 0) continue;
        shown++;
        EXPECT_GE(c.left, 27 * kTextCell - 4);
        EXPECT_LE(c.right, 40 * kTextCell) << "within the band the page and screen tests leave";
        EXPECT_LE(c.bottom, 23);
        panelled += c.count > 600;  // its panel, not its letters alone
    }
    EXPECT_GT(shown, 140) << "two seconds at least";
    EXPECT_LT(shown, 350) << "gone after five";
    EXPECT_LT(panelled, shown) << "it fades";

    KeysPressed h{};
    h.h = true;
    const Change keys = frameWith(h);
    EXPECT_GT(keys.count, 20000) << "the keys' panel";
    EXPECT_EQ(keys.bottom - keys.top + 1, (kKeyUseCount + 2) * (kTextCell + 3) + 12)
        << "a row for each key";
    EXPECT_GT(keys.top, 23) << "the status lines stay readable";
    EXPECT_GT(frameWith(KeysPressed{}).count, 20000) << "they stay";
    EXPECT_EQ(frameWith(h).count, 0) << "H again hides them";

    KeysPressed c{};
    c.c = true;
    frameWith(c);
    const int visits = VisitCount(scene.run.render.walk);
    std::vector<int> swatches(static_cast<size_t>(visits), 0);
    for (int y = kScreenHeight / 2; y < kScreenHeight; y++)
        for (int x = kScreenWidth - 200; x < kScreenWidth; x++)
            for (int v = 0; v < visits; v++)
                swatches[static_cast<size_t>(v)] +=
                    scene.frame.line[y][x] == TintColour(v, kTintShades - 2) &&
                    plain.line[y][x] != scene.frame.line[y][x];
    for (int v = 0; v < visits; v++)
        EXPECT_GE(swatches[static_cast<size_t>(v)], 80) << "visit " << v + 1 << "'s swatch";
    FreeFrame(&plain);
    CloseScene(&scene);
}

}  // namespace
