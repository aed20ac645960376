// World files: every kind of bad file refused at its line, the demo world's
// file against the built-in world, a small hand-made world walked and drawn,
// and a long chain drawn end to end.
#include "app/demo_world.h"
#include "app/textures.h"
#include "inspect/inspect.h"
#include "motion/motion.h"
#include "tables/tables.h"
#include "world/world.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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

// The example of docs/world-format.md: room 0, 4 x 4, and room 1 east of it
// through a doorway in x = 4 from y = 1 to 3 (line 12, its twin line 21).
const std::string kVertices = "vertex 0 0\nvertex 4 0\nvertex 4 1\nvertex 4 3\nvertex 4 4\n"
                              "vertex 0 4\nvertex 8 0\nvertex 8 4\n";  // lines 1 to 8
const std::string kRoom0 = "sector\nwall 0 1 brick\nwall 1 2 brickd\nwall 2 3 brick 1\n"
                           "wall 3 4 brickd\nwall 4 5 brick\nwall 5 0 weirdo\n";  // 9 to 15
std::string Room1(const std::string& twin) {  // lines 16 to 22, the twin on 21
    return "sector\nwall 1 6 brick\nwall 6 7 brickd\nwall 7 4 brick\nwall 4 3 brickd\n" + twin +
           "\nwall 2 1 brickd\n";
}
std::string Example(const std::string& start, const std::string& twin = "wall 3 2 brick 0") {
    return kVertices + kRoom0 + Room1(twin) + start + "\n";  // the start on line 23
}

// The example's rooms drawn clockwise: every wall from its end to its start.
const std::string kRoom0Clockwise = "sector\nwall 1 0 brick\nwall 2 1 brickd\nwall 3 2 brick 1\n"
                                    "wall 4 3 brickd\nwall 5 4 brick\nwall 0 5 weirdo\n";
std::string Room1Clockwise(const std::string& opening) {  // lines 16 to 22, the opening on 21
    return "sector\nwall 6 1 brick\nwall 7 6 brickd\nwall 4 7 brick\nwall 3 4 brickd\n" + opening +
           "\nwall 1 2 brickd\n";
}

std::string Lines(int count, const std::string& line) {
    std::string text;
    for (int k = 0; k < count; k++)
        text += line;
    return text;
}

// The renderer's state these walks go through.
RenderState R;

// As the frame function walks: as deep as the world has sectors.
void WalkFromStart(World* world) {
    LimitWalkDepth(&R, static_cast<int>(world->sectors.size()));
    BeginFrame(&R);
    DrawSector(&R, &world->sectors[static_cast<size_t>(world->startSector)], world->startAngle,
               world->startX, world->startY, 0, kScreenWidth - 1);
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
        {"257 bytes before CR LF", "# " + std::string(255, 'x') + "\r\n", 1, "longer than 256"},
        {"lone CR inside a line", "vertex 0\r0\n", 1, "control byte \"\\x0D\""},
        {"index of many digits", kSquare + "sector\nwall 0 12345678901 brick\n", 8, "too large"},
        {"unknown texture", kSquare + "sector\nwall 0 1 marble\n", 8, "unknown texture"},
        {"no texture on a solid wall", kSquare + "sector\nwall 0 1 -\n", 8,
         "unknown texture \"-\""},
        {"wall before sector", kSquare + "wall 0 1 brick\n", 7, "before the first sector"},
        {"heading of a whole turn", kSquare + kRoom + "start 2 2 360 0\n", 12, "not below 360"},
        {"heading in 1/8192 turns", kSquare + kRoom + "start 2 2 2048 0\n", 12, "not below 360"},
        {"negative heading", kSquare + kRoom + "start 2 2 -90 0\n", 12, "HEADING \"-90\""},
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
        // Named before the twin check, which would blame room 1's correct twin.
        {"clockwise with an opening", kVertices + kRoom0Clockwise + Room1("wall 3 2 - 0") + kStart,
         9, "sector 0 runs clockwise: swap FROM and TO on each of its walls (lines 10-15)"},
        {"clockwise, its opening turned to suit the twin",
         kVertices + kRoom0 + Room1Clockwise("wall 3 2 - 0") + kStart, 16,
         "sector 1 runs clockwise: swap FROM and TO on the walls on lines 17-20 and 22"},
        {"clockwise, its opening still clockwise",
         kVertices + kRoom0 + Room1Clockwise("wall 2 3 - 0") + kStart, 16,
         "sector 1 runs clockwise: swap FROM and TO on each of its walls (lines 17-22)"},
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
        {"twin the wrong way", Example("start 2 2 0 0", "wall 2 3 brick 0"), 12,
         "sector 1 needs \"wall 3 2 - 0\", from (4.00, 3.00) to (4.00, 1.00) opening back; the "
         "wall on line 21 runs the same way as this one"},
        {"twin solid", Example("start 2 2 0 0", "wall 3 2 brick"), 12,
         "needs \"wall 3 2 - 0\", from (4.00, 3.00) to (4.00, 1.00) opening back; the wall on "
         "line 21 is solid"},
        {"start outside", kSquare + kRoom + "start 5 2 0 0\n", 12,
         "the start (5.00, 2.00) lies outside sector 0, beyond the wall on line 9"},
        {"start beyond a doorway", Example("start 5 2 0 0"), 23,
         "outside sector 0, beyond the opening on line 12"},
        {"start on a doorway's line", Example("start 4 2 0 0"), 23,
         "lies on the line of the opening on line 12, not inside sector 0"},
        {"start on a wall's line", Example("start 4 0.5 0 0"), 23,
         "on the line of the wall on line 11"},
        {"start near a wall", kSquare + kRoom + "start 2 3.71 0 0\n", 12,
         "the start (2.00, 3.71) is within the motion's 0.3-unit clearance of the wall on line 10 "
         "(0.29 units from its line)"},
        {"start near a wall's end", Example("start 3.8 1.25 0 0"), 23,
         "clearance of the wall on line 11 (0.20 units"},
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
    const std::string huge = dir_ + "/huge.world";
    std::ofstream(huge).close();
    std::filesystem::resize_file(huge, kLargestWorldFile + 1);
    EXPECT_FALSE(LoadWorldFile(huge.c_str(), &world, &error));
    EXPECT_EQ(error, huge + ": too large for a world file (over 4 MiB)");
    EXPECT_FALSE(LoadWorldFile((huge + "/inside.world").c_str(), &world, &error));
    EXPECT_EQ(error, huge + "/inside.world: cannot read it: Not a directory");
    if (geteuid() == 0) return;  // root reads it all the same
    const std::string locked = dir_ + "/locked.world";
    std::ofstream(locked) << "VERTEX 0 0\n";
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    EXPECT_FALSE(LoadWorldFile(locked.c_str(), &world, &error));
    EXPECT_EQ(error, locked + ": cannot read it: Permission denied");
}

TEST_F(WorldFile, SoundFilesLoad) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"comments, blank lines, tabs and CR LF line ends",
         "# a room\r\n\r\nvertex\t0 0 # corner\r\nvertex 4 0\nvertex 4 4.5\n"
         "vertex -0.25 4\nsector\nwall 0 1 brick\nwall 1 2 brickd\nwall 2 3 weirdo\n"
         "wall 3 0 brick\nstart 2 2 90 0\n"},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + kSquare + kRoom + kStart},
        {"256 bytes before CR LF",
         "# " + std::string(254, 'x') + "\r\n" + kSquare + kRoom + kStart},
        {"a start 0.2 from a doorway's line", Example("start 3.8 2 0 0")},
        {"a start off a wall's end, by more than the clearance", Example("start 3.8 1.35 0 0")},
        {"openings with no texture",
         kVertices +
             "sector\nwall 0 1 brick\nwall 1 2 brickd\nwall 2 3 - 1\nwall 3 4 brickd\n"
             "wall 4 5 brick\nwall 5 0 weirdo\n" +
             Room1("wall 3 2 - 0") + "start 2 2 0 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        std::string error;
        EXPECT_TRUE(Load(c.text, &world, &error)) << error;
    }
}

// A drawing's x is stored negated and each wall from its end to its start,
// so that the renderer, whose +x lies on the viewer's left, shows the world
// as drawn; numbers of any length round exactly, halves away from zero.
TEST_F(WorldFile, DrawingsAreStoredForTheRenderer) {
    World world;
    std::string error;
    ASSERT_TRUE(Load("vertex 0 0\nvertex 4 0\nvertex 4 4.5\nvertex -0.25 4\nsector\n"
                     "wall 0 1 brick\nwall 1 2 brickd\nwall 2 3 weirdo\nwall 3 0 brick\n"
                     "start 1 2 90 0\n",
                     &world, &error))
        << error;
    EXPECT_EQ(world.vertices[1][0], -4 * 65536);
    EXPECT_EQ(world.vertices[2][1], 4 * 65536 + 32768);
    EXPECT_EQ(world.vertices[3][0], 16384);
    EXPECT_EQ(world.wallDefs[2].from, 3);
    EXPECT_EQ(world.wallDefs[2].to, 2);
    EXPECT_EQ(world.wallDefs[2].skin, Skin::Weirdo);
    EXPECT_EQ(world.startX, -65536);
    EXPECT_EQ(world.startAngle, 0u);  // north, the renderer's heading 0

    const struct {
        const char* x;
        const char* heading;
        fixed storedX;
        unsigned angle;
    } cases[] = {
        {"2.1234567890", "0", -139163, 6144},  // east is the renderer's -x
        {"0.00000762939453125", "180", -1, 2048},
        {"-0.00000762939453125", "270", 1, 4096},
        {"1.00000762939453124999999", "45", -65536, 7168},
        {"-3.99999999999999999999999", "0.0439453125", 262144, 6145},  // 1/8192 turn
        {"7.5", "0.02197265625", -491520, 6145},                       // half of it: up
        {"0", "0.02197265624999", 0, 6144},
        {"0", "359.99", 0, 6144},  // rounds to a whole turn
        {"0", "89.99999999999999999999999999", 0, 0},
        {"0", "12.3456789012345", 0, 6425},
    };
    const std::string room = "vertex -8 -8\nvertex 8 -8\nvertex 8 8\nvertex -8 8\nsector\n"
                             "wall 0 1 brick\nwall 1 2 brick\nwall 2 3 brick\nwall 3 0 brick\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " " + c.heading);
        ASSERT_TRUE(Load(room + "start " + c.x + " 0 " + c.heading + " 0\n", &world, &error))
            << error;
        EXPECT_EQ(world.startX, c.storedX);
        EXPECT_EQ(world.startAngle, c.angle);
    }
}

// A room 4 x 4 whose east wall alone is weirdo, seen from near its south-west
// corner: the east wall lies on the side of the view that the drawing says
// (looking north-east, the north wall is on the left and the east wall on
// the right), and on the map it is drawn right of the viewer.
TEST_F(WorldFile, AWorldLooksAsDrawn) {
    enum Side { Left, Right, Both, Unseen };
    const struct {
        const char* heading;
        Side east;
    } cases[] = {{"45", Right}, {"330", Left}, {"0", Both}, {"180", Unseen}, {"112.5", Unseen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("heading ") + c.heading);
        World world;
        Textures textures{};
        std::string error;
        ASSERT_TRUE(Load("vertex 0 0\nvertex 4 0\nvertex 4 4\nvertex 0 4\nsector\n"
                         "wall 0 1 brick\nwall 1 2 weirdo\nwall 2 3 brick\nwall 3 0 brick\n"
                         "start 0.5 0.5 " +
                             std::string(c.heading) + " 0\n",
                         &world, &error))
            << error;
        SetupWorld(&world);
        BindSkins(&R, textures);
        WalkFromStart(&world);
        int left = 0, right = 0;
        for (int i = 0; i < kScreenWidth; i++)
            (i < kScreenWidth / 2 ? left : right) += R.DisplayTable[i].texture == &textures.weirdo;
        EXPECT_EQ(left > 0, c.east == Left || c.east == Both) << left;
        EXPECT_EQ(right > 0, c.east == Right || c.east == Both) << right;

        const MapBox box{0, 0, 264, 480};
        const MapScale scale = FitMap(world.sectors.data(), 1, box);
        int viewerX, viewerY, eastX, eastY;
        MapPixel(scale, world.startX, world.startY, &viewerX, &viewerY);
        const Wall& east =
            *std::find_if(world.walls.begin(), world.walls.end(),
                          [&](const Wall& w) { return w.skin == static_cast<int>(Skin::Weirdo); });
        MapPixel(scale, east.x, east.y, &eastX, &eastY);
        EXPECT_GT(eastX, viewerX + 3 * scale.pixelsPerUnit);
    }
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

// The file in worlds/ is the built-in world, wall for wall after set-up: the
// program carries the text the build was configured with.
TEST(DemoWorldFile, GivesTheBuiltInWorld) {
    World built, loaded;
    std::string error;
    ASSERT_TRUE(BuildDemoWorld(&built));
    EXPECT_EQ(built.vertices.size(), static_cast<size_t>(kDemoVertices));
    EXPECT_EQ(built.wallDefs.size(), static_cast<size_t>(kDemoWalls));
    EXPECT_EQ(built.sectorWalls.size(), static_cast<size_t>(kDemoSectors));
    ASSERT_TRUE(LoadWorldFile(DEMO_WORLD, &loaded, &error)) << error;
    SetupWorld(&loaded);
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
        EXPECT_EQ(IsPortal(a), IsPortal(b));
        EXPECT_EQ(a.skin, b.skin);
        EXPECT_EQ(a.neighbour ? a.neighbour - built.sectors.data() : -1,
                  b.neighbour ? b.neighbour - loaded.sectors.data() : -1);
    }
    EXPECT_EQ(loaded.startX, built.startX);
    EXPECT_EQ(loaded.startY, built.startY);
    EXPECT_EQ(loaded.startAngle, built.startAngle);
    EXPECT_EQ(loaded.startSector, built.startSector);
}

class ThreeRooms : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadWorldFile(WORLDS_DIR "/three_rooms.world", &world, &error)) << error;
        SetupWorld(&world);
        BindSkins(&R, textures);
    }
    Sector* Room(int n) { return &world.sectors[n]; }

    Textures textures{};
    World world;
};

TEST_F(ThreeRooms, TheStartViewWalksAllThreeRooms) {
    // East through the doorway into B, and through B's open north side into C.
    WalkFromStart(&world);
    EXPECT_EQ(R.sc, 3);
    // Straight ahead, B's east wall 6 units away; to the left, C's far walls.
    EXPECT_EQ(R.DisplayTable[kScreenWidth / 2].texture, &textures.brickd);
    EXPECT_NEAR(fixtof(R.DisplayTable[kScreenWidth / 2].height), 100.0, 0.5);
    int inC = 0;
    for (int i = 0; i < kScreenWidth; i++)
        inC += R.DisplayTable[i].frame == R.UFC && R.DisplayTable[i].texture == &textures.weirdo;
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
    text += "start 0 0.5 90 0\n";
    World world;
    Textures textures{};
    std::string error;
    ASSERT_TRUE(Load(text, &world, &error)) << error;
    SetupWorld(&world);
    BindSkins(&R, textures);
    WalkFromStart(&world);
    EXPECT_EQ(R.PortalDepthLimit, rooms);
    EXPECT_EQ(R.sc, rooms);
    for (int i = 0; i < kScreenWidth; i++) {
        ASSERT_EQ(R.DisplayTable[i].frame, R.UFC) << "column " << i;
        ASSERT_EQ(R.DisplayTable[i].texture, &textures.weirdo) << "column " << i;
    }
}

}  // namespace
