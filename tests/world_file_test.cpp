// World files: every kind of bad file refused at its line, the demo world's
// file against the built-in world, a small hand-made world walked and drawn,
// and a long chain drawn end to end.
#include "app/app.h"
#include "motion/motion.h"
#include "tables/tables.h"
#include "world/world.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class WorldFile : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/world_file_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes the text as a world file and loads it.
    bool Load(const std::string& text, World* world, std::string* error) {
        const std::string path = dir_ + "/test.world";
        std::ofstream(path, std::ios::binary) << text;
        return LoadWorldFile(path.c_str(), world, error);
    }

    std::string dir_;
};

// A 4 x 4 room, with two more vertices for a room east of it.
const std::string kSquare = "vertex 0 0\nvertex 4 0\nvertex 4 4\nvertex 0 4\n"
                            "vertex 8 0\nvertex 8 4\n";  // lines 1 to 6
const std::string kRoom = "sector\nwall 0 1 brick\nwall 1 2 brick\nwall 2 3 brick\n"
                          "wall 3 0 brick\n";  // lines 7 to 11
const std::string kStart = "start 2 2 0 0\n";

std::string Lines(int count, const std::string& line) {
    std::string text;
    for (int k = 0; k < count; k++)
        text += line;
    return text;
}

struct BadFile {
    const char* what;
    std::string text;
    int line;
    const char* word;  // a word the message must hold
};

TEST_F(WorldFile, BadFilesAreRefusedAtTheirLine) {
    const BadFile cases[] = {
        {"unknown keyword", "room 1 2\n", 1, "unknown keyword \"room\""},
        {"missing field", "vertex 1\n", 1, "needs X Y"},
        {"extra field", "vertex 1 2 3\n", 1, "takes only"},
        {"malformed number", "vertex 0 0\nvertex 1.5.2 0\n", 2, "not a number"},
        {"exponent", "vertex 1e3 0\n", 1, "not a number"},
        {"bare point", "vertex 1. 0\n", 1, "not a number"},
        {"sign alone", "vertex - 0\n", 1, "not a number"},
        {"negative index", kSquare + "sector\nwall -1 1 brick\n", 8, "FROM"},
        {"coordinate too large", "vertex 10000 -10000.5\n", 1, "limit"},
        {"not text", "vertex 0 0\nvertex 1\x01 0\n", 2, "not a text file"},
        {"NUL byte", std::string("# a\0b\n", 6), 1, "not a text file"},
        {"line too long", "# " + std::string(300, 'x') + "\n", 1, "longer than 256"},
        {"unknown texture", kSquare + "sector\nwall 0 1 marble\n", 8, "unknown texture"},
        {"wall before sector", kSquare + "wall 0 1 brick\n", 7, "before the first sector"},
        {"heading out of range", kSquare + kRoom + "start 2 2 8192 0\n", 12, "HEADING"},
        {"second start", kSquare + kRoom + kStart + kStart, 13, "second start"},
        {"no sectors", kSquare + "\n# nothing else\n", 8, "no sectors"},
        {"no start", kSquare + kRoom, 11, "no start"},
        {"too many sectors", Lines(4097, "sector\n"), 4097, "more than 4096 sectors"},
        {"too many walls in a sector", kSquare + "sector\n" + Lines(257, "wall 0 1 brick\n"), 264,
         "more than 256 walls"},
        {"vertex out of range", kSquare + "sector\nwall 0 1 brick\nwall 1 9 brick\n", 9,
         "vertex 9 does not exist"},
        {"zero length", kSquare + "sector\nwall 0 1 brick\nwall 2 2 brick\n", 9, "zero length"},
        {"two walls", kSquare + "sector\nwall 0 1 brick\nwall 1 0 brick\n" + kStart, 7,
         "at least 3"},
        {"loop not closed", kSquare + "sector\nwall 0 1 brick\nwall 1 2 brick\nwall 2 3 brick\n",
         10, "not closed"},
        {"two walls from one corner",
         kSquare + "sector\nwall 0 1 brick\nwall 1 2 brick\nwall 1 3 brick\nwall 3 0 brick\n", 10,
         "second wall"},
        {"two loops",
         "vertex 0 0\nvertex 1 0\nvertex 0 1\nvertex 5 0\nvertex 6 0\nvertex 5 1\n"
         "sector\nwall 0 1 brick\nwall 1 2 brick\nwall 2 0 brick\n"
         "wall 3 4 brick\nwall 4 5 brick\nwall 5 3 brick\n",
         7, "more than one loop"},
        {"clockwise",
         kSquare + "sector\nwall 0 3 brick\nwall 3 2 brick\nwall 2 1 brick\n"
                   "wall 1 0 brick\n",
         7, "clockwise"},
        {"not convex",
         "vertex 0 0\nvertex 4 0\nvertex 2 1\nvertex 4 4\nvertex 0 4\n"
         "sector\nwall 0 1 brick\nwall 1 2 brick\nwall 2 3 brick\nwall 3 4 brick\n"
         "wall 4 0 brick\n",
         9, "not convex"},
        {"turns back",
         "vertex 0 0\nvertex 4 0\nvertex 2 0\n"
         "sector\nwall 0 1 brick\nwall 1 2 brick\nwall 2 0 brick\n",
         6, "turns back"},
        // A five-pointed star: every corner turns left, and the loop winds twice.
        {"walls crossing",
         "vertex 0 10\nvertex -6 -8\nvertex 9.5 3\nvertex -9.5 3\n"
         "vertex 6 -8\nsector\nwall 0 1 brick\nwall 1 2 brick\n"
         "wall 2 3 brick\nwall 3 4 brick\nwall 4 0 brick\n",
         9, "crosses the one on line"},
        {"opening into its own sector",
         kSquare + "sector\nwall 0 1 brick\nwall 1 2 brick 0\nwall 2 3 brick\nwall 3 0 brick\n", 9,
         "own sector"},
        {"opening into no sector",
         kSquare + "sector\nwall 0 1 brick\nwall 1 2 brick 7\nwall 2 3 brick\nwall 3 0 brick\n", 9,
         "sector 7, which does not exist"},
        {"opening without twin",
         kSquare + "sector\nwall 0 1 brick\nwall 1 2 brick 1\nwall 2 3 brick\nwall 3 0 brick\n"
                   "sector\nwall 1 4 brick\nwall 4 5 brick\nwall 5 2 brick\nwall 2 1 brick\n",
         9, "no twin"},
        {"start outside", kSquare + kRoom + "start 5 2 0 0\n", 12, "outside sector 0"},
        {"start on a wall's line", kSquare + kRoom + "start 4 2 0 0\n", 12, "outside"},
        {"start near a wall", kSquare + kRoom + "start 2 3.71 0 0\n", 12, "closer than 0.3"},
        {"start sector missing", kSquare + kRoom + "start 2 2 0 1\n", 12, "start sector 1"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        std::string error;
        ASSERT_FALSE(Load(c.text, &world, &error));
        const std::string where = dir_ + "/test.world:" + std::to_string(c.line) + ": ";
        EXPECT_EQ(error.rfind(where, 0), 0u) << error;
        EXPECT_NE(error.find(c.word), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(WorldFile, UnreadableFilesAreNamed) {
    World world;
    std::string error;
    EXPECT_FALSE(LoadWorldFile((dir_ + "/missing.world").c_str(), &world, &error));
    EXPECT_EQ(error, dir_ + "/missing.world: cannot read it: No such file or directory");
    EXPECT_FALSE(LoadWorldFile(dir_.c_str(), &world, &error));
    EXPECT_EQ(error, dir_ + ": is a directory, not a world file");
    EXPECT_FALSE(LoadWorldFile("/dev/null", &world, &error));
    EXPECT_EQ(error, "/dev/null: not a regular file");
}

TEST_F(WorldFile, SoundSmallWorldLoads) {
    World world;
    std::string error;
    // Comments anywhere, blank lines, decimals, tabs and CRLF line ends.
    ASSERT_TRUE(Load("# a room\r\n\r\nvertex\t0 0 # corner\r\nvertex 4 0\nvertex 4 4.5\n"
                     "vertex -0.25 4\nsector\nwall 0 1 brick\nwall 1 2 brickd\nwall 2 3 weirdo\n"
                     "wall 3 0 brick\nstart 2 2 8191 0\n",
                     &world, &error))
        << error;
    EXPECT_EQ(world.vertices[2][1], 4 * 65536 + 32768);
    EXPECT_EQ(world.vertices[3][0], -16384);
    EXPECT_EQ(world.wallDefs[2].skin, Skin::Weirdo);
    EXPECT_EQ(world.startAngle, 8191u);
}

// The two-room world in which a step across the line of the openings never
// ended, before the twin rule.
TEST_F(WorldFile, CollinearOpeningsWithoutTwinsAreRefused) {
    World world;
    std::string error;
    const std::string file = WORLDS_DIR "/collinear_openings.world";
    ASSERT_FALSE(LoadWorldFile(file.c_str(), &world, &error));
    EXPECT_EQ(error.rfind(file + ":17: this opening has no twin", 0), 0u) << error;
}

// The file in worlds/ is the built-in world, wall for wall after set-up.
TEST(DemoWorldFile, GivesTheBuiltInWorld) {
    Textures textures{};
    World built, loaded;
    std::string error;
    BuildDemoWorld(&built, &textures);
    ASSERT_TRUE(LoadWorldFile(DEMO_WORLD, &loaded, &error)) << error;
    SetupWorld(&loaded, &textures);
    ASSERT_EQ(loaded.sectors.size(), built.sectors.size());
    ASSERT_EQ(loaded.walls.size(), built.walls.size());
    for (size_t s = 0; s < built.sectors.size(); s++)
        EXPECT_EQ(loaded.sectors[s].numWalls, built.sectors[s].numWalls);
    for (size_t w = 0; w < built.walls.size(); w++) {
        SCOPED_TRACE(testing::Message() << "wall " << w);
        const Wall& a = built.walls[w];
        const Wall& b = loaded.walls[w];
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.dx, b.dx);
        EXPECT_EQ(a.dy, b.dy);
        EXPECT_EQ(a.angle, b.angle);
        EXPECT_EQ(a.length, b.length);
        EXPECT_EQ(a.isPortal, b.isPortal);
        EXPECT_EQ(a.texture, b.texture);
        EXPECT_EQ(a.neighbour ? a.neighbour - built.sectors.data() : -1,
                  b.neighbour ? b.neighbour - loaded.sectors.data() : -1);
    }
    EXPECT_EQ(loaded.startX, built.startX);
    EXPECT_EQ(loaded.startY, built.startY);
    EXPECT_EQ(loaded.startAngle, built.startAngle);
    EXPECT_EQ(loaded.startSector, built.startSector);
}

void WalkFromStart(World* world) {
    PlaceViewer(world);
    sc = 1;
    BeginFrame();
    DrawSector(playerSector, playerAngle, playerX, playerY, 0, SCREEN_W - 1);
}

class ThreeRooms : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadWorldFile(WORLDS_DIR "/three_rooms.world", &world, &error)) << error;
        SetupWorld(&world, &textures);
    }
    Sector* Room(int n) { return &world.sectors[n]; }

    Textures textures{};
    World world;
};

TEST_F(ThreeRooms, TheStartViewWalksAllThreeRooms) {
    // East through the doorway into B, and through B's open north side into C.
    WalkFromStart(&world);
    EXPECT_EQ(sc, 3);
    // Straight ahead, B's east wall 6 units away; to the left, C's far walls.
    EXPECT_EQ(DisplayTable[SCREEN_W / 2].texture, &textures.brickd);
    EXPECT_NEAR(fixtof(DisplayTable[SCREEN_W / 2].height), 100.0, 0.5);
    int inC = 0;
    for (int i = 0; i < SCREEN_W; i++)
        inC += DisplayTable[i].frame == UFC && DisplayTable[i].texture == &textures.weirdo;
    EXPECT_GT(inC, 20);
}

TEST_F(ThreeRooms, ADoorwayIsCrossedAndItsSidesStop) {
    fixed x = ftofix(3.9), y = ftofix(2.0);
    EXPECT_EQ(AttemptMotion(Room(0), &x, &y, ftofix(0.25), 0), Room(1));
    EXPECT_EQ(x, ftofix(3.9) + ftofix(0.25));
    // Beside the doorway the same step stops the clearance short of x = 4.
    x = ftofix(3.6);
    y = ftofix(0.5);
    EXPECT_EQ(AttemptMotion(Room(0), &x, &y, ftofix(0.25), 0), Room(0));
    EXPECT_NEAR(fixtof(x), 3.7, 0.001);
    // Across B's open side into C, and on into C's far wall.
    x = ftofix(6.0);
    y = ftofix(3.9);
    EXPECT_EQ(AttemptMotion(Room(1), &x, &y, 0, ftofix(4.0)), Room(2));
    EXPECT_NEAR(fixtof(y), 7.7, 0.001);
}

// A chain of 200 rooms seen from one end must be walked 200 rooms deep.
// The rooms widen faster than the view (their side walls run at 45 degrees,
// the view's edges at 37), so every column looks through all 199 openings
// at the far end wall; a straight corridor would be seen along its side
// walls, where a column at a grazing angle may miss both a wall and the
// opening beside it.
TEST_F(WorldFile, ChainOf200RoomsIsDrawnWhole) {
    const int rooms = 200;
    std::string text;
    for (int k = 0; k <= rooms; k++) {
        const std::string y = " " + std::to_string(4 * k);
        text += "vertex -" + std::to_string(2 + 4 * k) + y + "\nvertex " +
                std::to_string(2 + 4 * k) + y + "\n";
    }
    for (int k = 0; k < rooms; k++) {
        const std::string sw = std::to_string(2 * k), se = std::to_string(2 * k + 1);
        const std::string ne = std::to_string(2 * k + 3), nw = std::to_string(2 * k + 2);
        text += "sector\nwall " + sw + " " + se + " brick" +
                (k > 0 ? " " + std::to_string(k - 1) : "") + "\n";
        text += "wall " + se + " " + ne + " brickd\n";
        text += "wall " + ne + " " + nw + " weirdo" +
                (k + 1 < rooms ? " " + std::to_string(k + 1) : "") + "\n";
        text += "wall " + nw + " " + sw + " brickd\n";
    }
    text += "start 0 0.5 0 0\n";
    World world;
    Textures textures{};
    std::string error;
    ASSERT_TRUE(Load(text, &world, &error)) << error;
    SetupWorld(&world, &textures);
    EXPECT_EQ(PortalDepthLimit, rooms);
    WalkFromStart(&world);
    EXPECT_EQ(sc, rooms);
    for (int i = 0; i < SCREEN_W; i++) {
        ASSERT_EQ(DisplayTable[i].frame, UFC) << "column " << i;
        ASSERT_EQ(DisplayTable[i].texture, &textures.weirdo) << "column " << i;
    }
}

}  // namespace
