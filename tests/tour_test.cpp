// The tour, frame by frame, against the record kept in tests/golden/tour.txt:
// the viewer's pose, the sector count and a hash of every frame's pixels.
// Any change to the renderer, the motion or the controls that alters a single
// pixel or position of the default run shows here, with the first frame that
// differs. PORTALWALK_WRITE_GOLDEN=1 writes the record anew instead.
#include "tests/scene.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The tour through the built-in world, or through the world file given.
std::vector<std::string> WalkTheTour(const char* worldFile) {
    Scene scene;
    std::string error;
    std::vector<std::string> lines;
    if (!OpenScene(&scene, worldFile, &error)) {
        ADD_FAILURE() << error;
        return lines;
    }
    const bool played = PlayRoute(
        &scene, TOUR_ROUTE,
        [&](int) {
            char text[160];
            std::snprintf(text, sizeof text, "x=%d y=%d angle=%u sector=%d sc=%d hash=%016" PRIx64,
                          scene.run.playerX, scene.run.playerY, scene.run.playerAngle,
                          scene.run.playerSector, scene.run.render.sc, FrameHash(scene.frame));
            lines.push_back(text);
        },
        &error);
    EXPECT_TRUE(played) << error;
    CloseScene(&scene);
    return lines;
}

std::vector<std::string> Golden() {
    std::ifstream in(TOUR_GOLDEN);
    std::vector<std::string> want;
    for (std::string l; std::getline(in, l);)
        want.push_back(l);
    return want;
}

// The built-in world, and worlds/demo.world, which describes it: the same
// poses, counts and pixels.
TEST(Tour, EveryFrameAsRecorded) {
    const std::vector<std::string> want = Golden();
    for (const char* world : {static_cast<const char*>(nullptr), DEMO_WORLD}) {
        SCOPED_TRACE(world ? world : "the built-in world");
        const std::vector<std::string> got = WalkTheTour(world);
        ASSERT_EQ(got.size(), 1444u);
        if (world == nullptr && std::getenv("PORTALWALK_WRITE_GOLDEN")) {
            std::ofstream out(TOUR_GOLDEN);
            for (const std::string& l : got)
                out << l << "\n";
            GTEST_SKIP() << "wrote " << TOUR_GOLDEN;
        }
        ASSERT_EQ(want.size(), got.size()) << TOUR_GOLDEN;
        for (size_t f = 0; f < got.size(); f++)
            ASSERT_EQ(got[f], want[f]) << "first difference at frame " << f + 1;
    }
}

}  // namespace
