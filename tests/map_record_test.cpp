// The overhead map, picture by picture, against the record kept in
// tests/golden/map.txt: the map alone (as the replay tool saves it) and the
// view with the map over it, at poses along the tour and round the start of
// the two-openings world, and a frozen frame stepped through all its visits.
// Any change to the map's drawing that alters a pixel shows here.
// PORTALWALK_WRITE_GOLDEN=1 writes the record anew instead.
#include "app/app.h"
#include "platform/allegro/library.h"
#include "tools/script.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// FNV-1a over the picture's rows, top to bottom.
uint64_t PictureHash(const Frame& picture) {
    uint64_t h = 14695981039346656037ull;
    for (int y = 0; y < picture.h; y++)
        for (int x = 0; x < picture.w; x++)
            h = (h ^ picture.line[y][x]) * 1099511628211ull;
    return h;
}

struct Recorder {
    World* world;
    Frame map;    // 400 x 600, as the replay tool's
    Frame frame;  // the view
    std::vector<std::string> lines;

    void Note(const std::string& what, const Frame& picture) {
        char text[200];
        std::snprintf(text, sizeof text, "%s x=%d y=%d angle=%u hash=%016" PRIx64, what.c_str(),
                      playerX, playerY, playerAngle, PictureHash(picture));
        lines.push_back(text);
    }

    // The map of the last frame's walk alone, then the view with the map shown.
    void MapAndView(const std::string& where) {
        ClearFrame(map, 0);
        DrawMap(map, MapBox{0, 0, map.w, map.h}, world->sectors.data(),
                static_cast<int>(world->sectors.size()), LastWalk, LastWalk.count, false);
        Note(where + " map", map);
        Inspection inspection;
        StartInspection(&inspection, world->sectors.data(),
                        static_cast<int>(world->sectors.size()));
        ComposeView(&inspection, KeyPresses{false, false, true, false, false}, frame);
        Note(where + " view", frame);
        EndInspection(&inspection);
    }

    // Frozen where the viewer stands, the map shown, then every visit added in turn.
    void Steps(const std::string& where) {
        Inspection inspection;
        StartInspection(&inspection, world->sectors.data(),
                        static_cast<int>(world->sectors.size()));
        ComposeView(&inspection, KeyPresses{false, false, true, true, false}, frame);
        Note(where + " frozen", frame);
        for (int s = 1; s <= inspection.frozenFrame.visits; s++) {
            ComposeView(&inspection, KeyPresses{false, false, false, false, true}, frame);
            Note(where + " step " + std::to_string(s), frame);
        }
        EndInspection(&inspection);
    }
};

// Every 40th frame of the tour through the built-in world, and a frozen
// frame at three of them.
void RecordTour(Recorder* r) {
    FILE* in = std::fopen(TOUR_ROUTE, "r");
    ASSERT_NE(in, nullptr) << TOUR_ROUTE;
    std::string line, why;
    ScriptCommand command;
    int frames = 0;
    while (ReadScriptLine(in, &line, &why) == 1) {
        ASSERT_TRUE(ParseScriptLine(line, &command, &why)) << why;
        if (command.kind == CommandKind::Pose) ApplyPose(command, r->world);
        if (command.kind != CommandKind::Frame) continue;
        HoldKeys(command.held);
        ComposeFrame(r->frame);
        frames++;
        if (frames % 40 != 0) continue;
        const bool none[kScriptKeys] = {};
        HoldKeys(none);
        const std::string where = "tour " + std::to_string(frames);
        r->MapAndView(where);
        if (frames % 400 == 0) r->Steps(where);
    }
    std::fclose(in);
}

// A whole turn at the start of the two-openings world, a map every 16
// frames; frozen looking north, where the walk enters the far room twice.
void RecordTwoOpenings(Recorder* r) {
    bool left[kScriptKeys] = {};
    left[0] = true;
    const bool none[kScriptKeys] = {};
    for (int f = 1; f <= 8192 / 32; f++) {
        HoldKeys(left);
        ComposeFrame(r->frame);
        if (f % 16 != 0) continue;
        HoldKeys(none);
        r->MapAndView("two-openings " + std::to_string(f));
    }
    HoldKeys(none);
    r->Steps("two-openings north");
}

std::vector<std::string> RecordAll() {
    PALETTE palette;
    Textures textures;
    std::string error;
    EXPECT_TRUE(LoadTextures(&textures, palette, &error)) << error;
    Recorder r;
    EXPECT_TRUE(NewFrame(&r.map, 400, 600));
    EXPECT_TRUE(NewFrame(&r.frame, kScreenWidth, kScreenHeight));

    World demo;
    BuildDemoWorld(&demo, &textures);
    PlaceViewer(&demo);
    r.world = &demo;
    RecordTour(&r);

    World two;
    EXPECT_TRUE(DescribeWorld(TWO_OPENINGS_WORLD, &two, &error)) << error;
    SetupWorld(&two, &textures);
    PlaceViewer(&two);
    r.world = &two;
    RecordTwoOpenings(&r);

    FreeFrame(&r.map);
    FreeFrame(&r.frame);
    FreeTextures(&textures);
    return r.lines;
}

TEST(MapRecord, EveryPictureAsRecorded) {
    const std::vector<std::string> got = RecordAll();
    if (std::getenv("PORTALWALK_WRITE_GOLDEN")) {
        std::ofstream out(MAP_GOLDEN);
        for (const std::string& l : got)
            out << l << "\n";
        GTEST_SKIP() << "wrote " << MAP_GOLDEN;
    }
    std::ifstream in(MAP_GOLDEN);
    std::vector<std::string> want;
    for (std::string l; std::getline(in, l);)
        want.push_back(l);
    ASSERT_EQ(want.size(), got.size()) << MAP_GOLDEN;
    for (size_t i = 0; i < got.size(); i++)
        ASSERT_EQ(got[i], want[i]) << "first difference at line " << i + 1;
}

}  // namespace
