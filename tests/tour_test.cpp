// The tour, frame by frame, against the record kept in tests/golden/tour.txt:
// the viewer's pose, the sector count and a hash of every frame's pixels.
// Any change to the renderer, the motion or the controls that alters a single
// pixel or position of the default run shows here, with the first frame that
// differs. PORTALWALK_WRITE_GOLDEN=1 writes the record anew instead.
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

// FNV-1a over the frame's rows, top to bottom.
uint64_t FrameHash(const Frame& frame) {
    uint64_t h = 14695981039346656037ull;
    for (int y = 0; y < frame.h; y++)
        for (int x = 0; x < frame.w; x++)
            h = (h ^ frame.line[y][x]) * 1099511628211ull;
    return h;
}

// The tour through the built-in world, or through the world file given.
std::vector<std::string> WalkTheTour(const char* worldFile = nullptr) {
    PALETTE palette;
    Textures textures;
    std::string error;
    EXPECT_TRUE(LoadTextures(&textures, palette, &error)) << error;
    World world;
    EXPECT_TRUE(DescribeWorld(worldFile, &world, &error)) << error;
    SetupWorld(&world, &textures);
    PlaceViewer(&world);
    Frame frame;
    EXPECT_TRUE(NewFrame(&frame, kScreenWidth, kScreenHeight));

    std::vector<std::string> lines;
    FILE* in = std::fopen(TOUR_ROUTE, "r");
    EXPECT_NE(in, nullptr) << TOUR_ROUTE;
    std::string line, why;
    ScriptCommand command;
    while (in && ReadScriptLine(in, &line, &why) == 1) {
        EXPECT_TRUE(ParseScriptLine(line, &command, &why)) << why;
        if (command.kind == CommandKind::Pose) ApplyPose(command, &world);
        if (command.kind != CommandKind::Frame) continue;
        HoldKeys(command.held);
        ComposeFrame(frame);
        char text[160];
        std::snprintf(text, sizeof text, "x=%d y=%d angle=%u sector=%d sc=%d hash=%016" PRIx64,
                      playerX, playerY, playerAngle,
                      static_cast<int>(playerSector - world.sectors.data()), sc, FrameHash(frame));
        lines.push_back(text);
    }
    if (in) std::fclose(in);
    const bool noKeys[kScriptKeys] = {};
    HoldKeys(noKeys);
    FreeFrame(&frame);
    FreeTextures(&textures);
    return lines;
}

std::vector<std::string> Golden() {
    std::ifstream in(TOUR_GOLDEN);
    std::vector<std::string> want;
    for (std::string l; std::getline(in, l);)
        want.push_back(l);
    return want;
}

TEST(Tour, EveryFrameAsRecorded) {
    const std::vector<std::string> got = WalkTheTour();
    ASSERT_EQ(got.size(), 1444u);
    if (std::getenv("PORTALWALK_WRITE_GOLDEN")) {
        std::ofstream out(TOUR_GOLDEN);
        for (const std::string& l : got)
            out << l << "\n";
        GTEST_SKIP() << "wrote " << TOUR_GOLDEN;
    }
    const std::vector<std::string> want = Golden();
    ASSERT_EQ(want.size(), got.size()) << TOUR_GOLDEN;
    for (size_t f = 0; f < got.size(); f++)
        ASSERT_EQ(got[f], want[f]) << "first difference at frame " << f + 1;
}

// worlds/demo.world is the built-in world: the same poses, counts and pixels.
TEST(Tour, TheDemoWorldFileGivesEveryFrameAsRecorded) {
    const std::vector<std::string> got = WalkTheTour(DEMO_WORLD);
    const std::vector<std::string> want = Golden();
    ASSERT_EQ(want.size(), got.size()) << TOUR_GOLDEN;
    for (size_t f = 0; f < got.size(); f++)
        ASSERT_EQ(got[f], want[f]) << "first difference at frame " << f + 1;
}

}  // namespace
