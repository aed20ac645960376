// The editor's edits: the text each one gives, every text read by the loader
// and opened again unchanged; refused edits with the loader's message and
// the piece it names, the draft left as it was.
#include "world/world_edit.h"

#include "motion/motion.h"
#include "tables/fixed.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

Point P(double x, double y) { return {ftofix(x), ftofix(y)}; }

std::vector<Point> Box(double x0, double y0, double x1, double y1) {
    return {P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)};
}

// The draft's text, which the loader must take and which opens as the
// same draft again.
std::string Sound(const Draft& draft) {
    const std::string text = DraftText(draft);
    World world;
    std::string error;
    EXPECT_TRUE(LoadWorldText(kDraftName, text, &world, &error)) << error << "\n" << text;
    Draft again;
    EXPECT_TRUE(OpenDraft(kDraftName, text, &again, &error)) << error;
    EXPECT_EQ(DraftText(again), text);
    return text;
}

// The text's commands without its comments and blank lines, one a line.
std::string Commands(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        line = line.substr(0, line.find_last_not_of(' ') + 1);
        if (!line.empty()) out += line + "\n";
    }
    return out;
}

const std::string kOneRoom =
    "vertex 0 0\nvertex 4 0\nvertex 4 4\nvertex 0 4\n"
    "sector\nwall 0 1 brick\nwall 1 2 brick\nwall 2 3 brick\nwall 3 0 brick\n"
    "start 2 2 90 0\n";

TEST(WorldEdit, EachEditGivesItsText) {
    using Edit = std::function<bool(Draft*, EditFault*)>;
    struct Case {
        const char* what;
        Edit edit;
        std::string commands;
    };
    const std::string twoRooms = "vertex 0 0\nvertex 4 0\nvertex 4 4\nvertex 0 4\nvertex 8 0\n"
                                 "vertex 8 4\n"
                                 "sector\nwall 0 1 brick\nwall 1 2 brick\nwall 2 3 brick\n"
                                 "wall 3 0 brick\n"
                                 "sector\nwall 1 4 brick\nwall 4 5 brick\nwall 5 2 brick\n"
                                 "wall 2 1 brick\n"
                                 "start 2 2 90 0\n";
    const std::string doorway = "vertex 0 0\nvertex 4 0\nvertex 4 4\nvertex 0 4\nvertex 8 0\n"
                                "vertex 8 4\nvertex 4 1\nvertex 4 3\n"
                                "sector\nwall 0 1 brick\nwall 1 6 brick\nwall 6 7 - 1\n"
                                "wall 7 2 brick\nwall 2 3 brick\nwall 3 0 brick\n"
                                "sector\nwall 1 4 brick\nwall 4 5 brick\nwall 5 2 brick\n"
                                "wall 2 7 brick\nwall 7 6 - 0\nwall 6 1 brick\n"
                                "start 2 2 90 0\n";
    std::string moved = doorway;
    moved.replace(moved.find("vertex 8 4"), 10, "vertex 9 5");
    std::string textured = moved;
    textured.replace(textured.find("wall 4 5 brick"), 14, "wall 4 5 brickd");
    std::string started = textured;
    started.replace(started.find("start 2 2 90 0"), 14, "start 6.5 2.25 180 1");
    const Case cases[] = {
        {"a room", [](Draft* d, EditFault* f) { return AddRoom(d, Box(0, 0, 4, 4), f); }, kOneRoom},
        {"a room east of it, sharing two corners",
         [](Draft* d, EditFault* f) { return AddRoom(d, Box(4, 0, 8, 4), f); }, twoRooms},
        {"a doorway 2 wide clicked near the middle of the shared wall",
         [](Draft* d, EditFault* f) { return MakeDoorway(d, P(4.1, 2), 2 * 65536, f); }, doorway},
        {"a corner of the east room moved, both rooms still convex",
         [](Draft* d, EditFault* f) { return MoveCorner(d, 5, P(9, 5), f); }, moved},
        {"a texture cycled", [](Draft* d, EditFault* f) { return CycleTexture(d, 1, 1, f); },
         textured},
        {"the start in the east room, looking west",
         [](Draft* d, EditFault* f) { return SetStart(d, P(6.5, 2.25), 4096, f); }, started},
        {"the doorway removed, its walls whole again",
         [](Draft* d, EditFault* f) { return RemoveDoorway(d, 0, 2, f); },
         [&] {
             std::string s = twoRooms;
             s.replace(s.find("vertex 8 4"), 10, "vertex 9 5");
             s.replace(s.find("wall 4 5 brick"), 14, "wall 4 5 brickd");
             s.replace(s.find("start 2 2 90 0"), 14, "start 6.5 2.25 180 1");
             return s;
         }()},
    };
    DraftHistory history;
    std::vector<std::string> texts{DraftText(history.draft)};
    for (const Case& c : cases) {
        Draft next = history.draft;
        EditFault fault;
        ASSERT_TRUE(c.edit(&next, &fault)) << c.what << ": " << fault.message;
        Remember(&history, history.draft);
        history.draft = next;
        texts.push_back(Sound(history.draft));
        EXPECT_EQ(Commands(texts.back()), c.commands) << c.what;
    }
    // Undo goes back through every text to the empty plan, redo forward again.
    for (size_t k = texts.size() - 1; k-- > 0;) {
        ASSERT_TRUE(Undo(&history));
        EXPECT_EQ(DraftText(history.draft), texts[k]) << "undone to " << k;
    }
    EXPECT_FALSE(Undo(&history));
    for (size_t k = 1; k < texts.size(); k++) {
        ASSERT_TRUE(Redo(&history));
        EXPECT_EQ(DraftText(history.draft), texts[k]) << "redone to " << k;
    }
    EXPECT_FALSE(Redo(&history));
}

TEST(WorldEdit, AClockwiseRoomIsStoredCounterClockwise) {
    const std::vector<Point> clockwise = {P(0, 0), P(0, 3), P(2, 4), P(5, 3), P(5, 0)};
    Draft draft;
    EditFault fault;
    ASSERT_TRUE(AddRoom(&draft, clockwise, &fault)) << fault.message;
    EXPECT_EQ(Commands(Sound(draft)), "vertex 5 0\nvertex 5 3\nvertex 2 4\nvertex 0 3\n"
                                      "vertex 0 0\nsector\nwall 0 1 brick\nwall 1 2 brick\n"
                                      "wall 2 3 brick\nwall 3 4 brick\nwall 4 0 brick\n"
                                      "start 2.4 2 90 0\n");
}

TEST(WorldEdit, ADoorwayAcrossASplitWall) {
    // The west room's east wall split at (4, 2); the doorway from (4, 1) to
    // (4, 3) takes both pieces' middle, and the split corner goes.
    Draft draft;
    EditFault fault;
    ASSERT_TRUE(AddRoom(&draft, Box(0, 0, 4, 4), &fault));
    ASSERT_TRUE(AddRoom(&draft, Box(4, 0, 8, 4), &fault));
    ASSERT_TRUE(SplitWall(&draft, 0, 1, P(4, 2), &fault)) << fault.message;
    ASSERT_TRUE(CycleTexture(&draft, 0, 2, &fault));  // the upper piece brickd
    EXPECT_NE(Commands(Sound(draft)).find("wall 1 6 brick\nwall 6 2 brickd\n"), std::string::npos);
    ASSERT_TRUE(MakeDoorway(&draft, P(4, 2), 2 * 65536, &fault)) << fault.message;
    const std::string text = Commands(Sound(draft));
    EXPECT_NE(text.find("sector\nwall 0 1 brick\nwall 1 6 brick\nwall 6 7 - 1\nwall 7 2 brickd\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("wall 2 7 brick\nwall 7 6 - 0\nwall 6 1 brick\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("vertex 4 2"), std::string::npos) << text;
}

// The room under a point, by the loader's test: a point on a wall or a
// corner is in no room.
TEST(WorldEdit, TheRoomAtAPoint) {
    Draft draft;
    EditFault fault;
    ASSERT_TRUE(AddRoom(&draft, Box(0, 0, 2, 3), &fault));
    ASSERT_TRUE(AddRoom(&draft, {P(2, 0), P(4, 0), P(3, 3)}, &fault));
    const struct {
        double x, y;
        int room;
    } cases[] = {{1, 1, 0},  {0.001, 2.999, 0}, {3, 1, 1},   {3.9, 0.1, 1}, {2, 1, -1},
                 {0, 0, -1}, {3.9, 2, -1},      {-1, 1, -1}, {5, 5, -1}};
    for (const auto& c : cases) EXPECT_EQ(RoomAt(draft, P(c.x, c.y)), c.room) << c.x << ", " << c.y;
}

// What lies under the pointer: of a wall and its twin, the one of the room
// on the pointer's side; an opening as well as a solid wall; nothing beyond
// the reach.
TEST(WorldEdit, TheWallAndCornerNearAPoint) {
    Draft draft;
    EditFault fault;
    ASSERT_TRUE(AddRoom(&draft, Box(0, 0, 4, 4), &fault));
    ASSERT_TRUE(AddRoom(&draft, Box(4, 0, 8, 4), &fault));
    ASSERT_TRUE(MakeDoorway(&draft, P(4, 2), 2 * 65536, &fault)) << fault.message;
    const fixed reach = 65536 / 4;
    const struct {
        double x, y;
        int room, wall;  // -1: no wall near
    } walls[] = {{3.9, 0.5, 0, 1}, {4.1, 0.5, 1, 5}, {3.9, 2, 0, 2},  {4.1, 2, 1, 4},
                 {4, 2, 0, 2},     {2, -0.2, 0, 0},  {2, 0.3, -1, -1}, {9, 9, -1, -1}};
    for (const auto& c : walls) {
        int room = 0, wall = 0;
        EXPECT_EQ(WallNear(draft, P(c.x, c.y), reach, &room, &wall), c.room >= 0) << c.x << ", " << c.y;
        EXPECT_EQ(room, c.room) << c.x << ", " << c.y;
        EXPECT_EQ(wall, c.wall) << c.x << ", " << c.y;
    }
    EXPECT_EQ(CornerNear(draft, P(4.1, 0.9), reach), 6);  // the doorway's lower corner, (4, 1)
    EXPECT_EQ(CornerNear(draft, P(8.2, 4.1), reach), 5);
    EXPECT_EQ(CornerNear(draft, P(2, 2), reach), -1);
}

// A click on the wall two rooms share, near the corner where it meets an
// outer wall, snaps to that corner: the doorway goes in the wall clicked on.
TEST(WorldEdit, ADoorwayGoesInTheWallClickedNotTheOneThroughTheGridPoint) {
    Draft draft;
    EditFault fault;
    ASSERT_TRUE(AddRoom(&draft, Box(0, 0, 2, 3), &fault));
    ASSERT_TRUE(AddRoom(&draft, Box(2, 0, 4, 3), &fault));
    ASSERT_TRUE(MakeDoorway(&draft, P(2, 0.48), P(2, 0), 65536, &fault)) << fault.message;
    const std::string text = Commands(Sound(draft));
    EXPECT_NE(text.find("vertex 2 1\n"), std::string::npos) << text;  // the doorway from (2, 0) to (2, 1)
    EXPECT_NE(text.find(" - 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" - 0\n"), std::string::npos) << text;
}

// A doorway dragged along a wall goes from where the drag began to where it
// ended, either way along, no further than the wall's ends; one reaching
// past what the rooms share is refused, not moved.
TEST(WorldEdit, ADoorwayDraggedAlongAWall) {
    const struct {
        Point from, to;
        Point a, b;  // the opening of room 0, or no opening
        std::string refused;
    } cases[] = {
        {P(4, 1), P(4, 2.5), P(4, 1), P(4, 2.5), ""},
        {P(4, 3), P(4, 0), P(4, 0), P(4, 3), ""},
        {P(4.2, 0.5), P(3.8, 1.5), P(4, 0.5), P(4, 1.5), ""},
        {P(4, 1), P(4, 5), {}, {}, "the doorway reaches past the part of this wall rooms 0 and 1 share"},
        {P(4, 2), P(4, 1), P(4, 1), P(4, 2), ""},
        {P(4, 2), P(4, 2), {}, {}, "a doorway needs a width"},
    };
    for (const auto& c : cases) {
        Draft draft;
        EditFault fault;
        ASSERT_TRUE(AddRoom(&draft, Box(0, 0, 4, 4), &fault));
        ASSERT_TRUE(AddRoom(&draft, Box(4, 0, 8, 3), &fault));  // 3 units of the wall shared
        const std::string before = DraftText(draft);
        const bool made = MakeDoorwaySpan(&draft, c.from, c.from, c.to, &fault);
        EXPECT_EQ(made, c.refused.empty()) << fault.message;
        if (!made) {
            EXPECT_EQ(fault.message, c.refused);
            EXPECT_EQ(DraftText(draft), before);
            continue;
        }
        Sound(draft);
        Point a{}, b{};
        for (const DraftWall& w : draft.rooms[0].walls)
            if (w.leadsTo == 1) {
                a = draft.corners[static_cast<size_t>(w.from)];
                b = draft.corners[static_cast<size_t>(w.to)];
            }
        EXPECT_TRUE(Same(a, c.a)) << a.y / 65536.0;
        EXPECT_TRUE(Same(b, c.b)) << b.y / 65536.0;
    }
}

// Two 4 x 4 rooms side by side, the default doorway in the middle of the
// wall they share, and the viewer walking at it from 3 units away, started
// aside or aimed aside; the walk is the control step's, one eighth of a unit
// a frame, through AttemptMotion.
TEST(WorldEdit, TheDefaultDoorwayIsWalkedThroughFromAsideOfItsMiddle) {
    const double kPi = 3.14159265358979;
    const struct {
        double y;        // the start, 3 units west of the doorway
        double degrees;  // counter-clockwise from east
    } cases[] = {{2, 0}, {1.5, 0}, {2.5, 0}, {2, 10}, {2, -10}, {1.7, 5}, {2.3, -5}};
    for (const auto& c : cases) {
        Draft draft;
        EditFault fault;
        ASSERT_TRUE(AddRoom(&draft, Box(0, 0, 4, 4), &fault));
        ASSERT_TRUE(AddRoom(&draft, Box(4, 0, 8, 4), &fault));
        ASSERT_TRUE(MakeDoorway(&draft, P(4, 2), kDoorwayWidth, &fault)) << fault.message;
        const unsigned turns = static_cast<unsigned>(std::lround(c.degrees / 360 * 8192)) & 8191;
        ASSERT_TRUE(SetStart(&draft, P(1, c.y), turns, &fault)) << fault.message;
        World world;
        std::string error;
        ASSERT_TRUE(LoadWorldText(kDraftName, DraftText(draft), &world, &error)) << error;
        SetupWorld(&world);
        // A heading h walks along (sin h, cos h), as the control step does.
        const double h = world.startAngle * 2 * kPi / 8192;
        const fixed mx = static_cast<fixed>(std::lround(std::sin(h) * 8192));
        const fixed my = static_cast<fixed>(std::lround(std::cos(h) * 8192));
        fixed x = world.startX, y = world.startY;
        Sector* in = &world.sectors[world.startSector];
        for (int step = 0; step < 48 && in == &world.sectors[0]; step++) in = AttemptMotion(in, &x, &y, mx, my);
        EXPECT_EQ(in, &world.sectors[1]) << "from (1, " << c.y << ") at " << c.degrees << " degrees";
    }
}

TEST(WorldEdit, RefusedEditsLeaveTheDraftAsItWas) {
    Draft draft;
    EditFault fault;
    ASSERT_TRUE(AddRoom(&draft, Box(0, 0, 4, 4), &fault));
    ASSERT_TRUE(AddRoom(&draft, Box(4, 0, 8, 4), &fault));
    const std::string before = DraftText(draft);
    struct Case {
        const char* what;
        std::function<bool(Draft*, EditFault*)> edit;
        std::string message;
        Piece piece;
    };
    const Case cases[] = {
        // The loader's fault in the plan's words: corner 0 pulled in makes
        // room 0 turn right there.
        {"a corner moved to make a room concave",
         [](Draft* d, EditFault* f) { return MoveCorner(d, 0, P(3, 3), f); },
         "room 0 is not convex: its loop turns right at corner 0 (3.00, 3.00) (line 11 of the "
         "world's text)",
         {PieceKind::Wall, 0, 0}},
        {"a wall moved past the start",
         [](Draft* d, EditFault* f) { return MoveWall(d, 0, 3, 3 * 65536, 0, f); },
         "the start (2.00, 2.00) lies outside room 0, beyond wall 3 of room 0 (line 24 of the "
         "world's text)",
         {PieceKind::Start, 0, 0}},
        // Far past the limit, where a 32-bit sum would wrap around.
        {"a wall moved 32767 units east",
         [](Draft* d, EditFault* f) { return MoveWall(d, 1, 1, 32767 * 65536, 0, f); },
         "the wall would move to x 32775.00, beyond the limit of +-10000 units",
         {PieceKind::Wall, 1, 1}},
        {"a wall moved 32768 units south",
         [](Draft* d, EditFault* f) { return MoveWall(d, 0, 0, 0, INT32_MIN, f); },
         "the wall would move to y -32768.00, beyond the limit of +-10000 units",
         {PieceKind::Wall, 0, 0}},
        {"a room over another",
         [](Draft* d, EditFault* f) { return AddRoom(d, Box(2, 2, 6, 6), f); },
         "room 2 overlaps room 0",
         {PieceKind::Room, 2, 0}},
        {"a doorway where no room is behind the wall",
         [](Draft* d, EditFault* f) { return MakeDoorway(d, P(0, 2), 65536, f); },
         "no room lies against this wall: a doorway joins two rooms that share it",
         {PieceKind::Wall, 0, 3}},
        {"a doorway wider than the wall",
         [](Draft* d, EditFault* f) { return MakeDoorway(d, P(4, 2), 5 * 65536, f); },
         "rooms 0 and 1 share 4.00 units of this wall, less than the 5.00 of the doorway",
         {PieceKind::Wall, 0, 1}},
        {"the start outside every room",
         [](Draft* d, EditFault* f) { return SetStart(d, P(9, 9), 0, f); },
         "the start (9.00, 9.00) lies in no room",
         {PieceKind::Start, 0, 0}},
        // Its area adds up to nothing, but its corners do not lie in one line.
        {"a room whose walls cross",
         [](Draft* d, EditFault* f) {
             return AddRoom(d, {P(10, 0), P(13, 3), P(13, 0), P(10, 3)}, f);
         },
         "the room's walls cross each other: give its corners in order around it",
         {PieceKind::None, 0, 0}},
        {"a room of two corners",
         [](Draft* d, EditFault* f) {
             return AddRoom(d, {P(0, 9), P(1, 9), P(0, 9)}, f);
         },
         "a room needs at least 3 corners",
         {PieceKind::None, 0, 0}},
    };
    for (const Case& c : cases) {
        Draft next = draft;
        EditFault f;
        EXPECT_FALSE(c.edit(&next, &f)) << c.what;
        EXPECT_EQ(f.message, c.message) << c.what;
        EXPECT_EQ(f.piece.kind, c.piece.kind) << c.what;
        EXPECT_EQ(f.piece.index, c.piece.index) << c.what;
        EXPECT_EQ(f.piece.wall, c.piece.wall) << c.what;
        EXPECT_EQ(DraftText(next), before) << c.what;
    }
}

// The loader walks rooms that lie over each other; the editor refuses only
// an overlap an edit makes, so such a world opens and every other edit of it
// goes through.
TEST(WorldEdit, RoomsThatAlreadyOverlapBlockNoOtherEdit) {
    const std::string overlapping =
        "vertex 0 0\nvertex 4 0\nvertex 4 4\nvertex 0 4\nvertex 2 2\nvertex 6 2\n"
        "vertex 6 6\nvertex 2 6\n"
        "sector\nwall 0 1 brick\nwall 1 2 brick\nwall 2 3 brick\nwall 3 0 brick\n"
        "sector\nwall 4 5 brick\nwall 5 6 brick\nwall 6 7 brick\nwall 7 4 brick\n"
        "start 1 1 90 0\n";
    Draft draft;
    std::string error;
    ASSERT_TRUE(OpenDraft("two.world", overlapping, &draft, &error)) << error;
    EditFault fault;
    EXPECT_TRUE(CycleTexture(&draft, 1, 0, &fault)) << fault.message;
    EXPECT_TRUE(MoveWall(&draft, 1, 1, 65536, 0, &fault)) << fault.message;
    EXPECT_TRUE(AddRoom(&draft, Box(20, 0, 24, 4), &fault)) << fault.message;
    // A new room over either of them is still refused.
    Draft before = draft;
    EXPECT_FALSE(AddRoom(&draft, Box(1, 1, 3, 3), &fault));
    EXPECT_EQ(fault.message, "room 3 overlaps room 0");
    EXPECT_EQ(DraftText(draft), DraftText(before));
    // Nor may an edit lay the far room over them.
    EXPECT_FALSE(MoveWall(&draft, 2, 3, -19 * 65536, 0, &fault));
    EXPECT_EQ(fault.message, "room 2 overlaps room 0");
    EXPECT_TRUE(DeleteRoom(&draft, 0, &fault)) << fault.message;
    EXPECT_TRUE(DeleteRoom(&draft, 1, &fault)) << fault.message;
    EXPECT_EQ(draft.rooms.size(), 1u);
}

TEST(WorldEdit, DeletingARoomTakesItsDoorwaysAndMovesTheStart) {
    Draft draft;
    EditFault fault;
    ASSERT_TRUE(AddRoom(&draft, Box(0, 0, 4, 4), &fault));
    const std::string alone = DraftText(draft);
    ASSERT_TRUE(AddRoom(&draft, Box(4, 0, 8, 4), &fault));
    ASSERT_TRUE(MakeDoorway(&draft, P(4, 2), 65536, &fault));
    Draft east = draft;
    ASSERT_TRUE(DeleteRoom(&draft, 1, &fault)) << fault.message;
    EXPECT_EQ(DraftText(draft), alone);
    ASSERT_TRUE(DeleteRoom(&east, 0, &fault)) << fault.message;
    // Room 1 becomes room 0, its corners in the order they had.
    EXPECT_EQ(Commands(Sound(east)), "vertex 4 0\nvertex 4 4\nvertex 8 0\nvertex 8 4\n"
                                     "sector\nwall 0 2 brick\nwall 2 3 brick\nwall 3 1 brick\n"
                                     "wall 1 0 brick\nstart 6 2 90 0\n");
    ASSERT_TRUE(DeleteRoom(&east, 0, &fault));
    EXPECT_TRUE(east.rooms.empty() && east.corners.empty());
}

// The corners of the draft's first opening from room `from` into room `into`.
std::pair<Point, Point> OpeningOf(const Draft& d, int from, int into) {
    for (const DraftWall& w : d.rooms[static_cast<size_t>(from)].walls)
        if (w.leadsTo == into)
            return {d.corners[static_cast<size_t>(w.from)], d.corners[static_cast<size_t>(w.to)]};
    return {P(-1, -1), P(-1, -1)};
}

// Two rooms made one: the wall they shared and its doorway gone, the walls
// in line on either side of it one wall again, a third room's doorway into
// the second leading into the one room, the start's room renumbered.
TEST(WorldEdit, TwoRoomsJoined) {
    Draft draft;
    EditFault fault;
    for (double x : {0, 4, 8}) ASSERT_TRUE(AddRoom(&draft, Box(x, 0, x + 4, 4), &fault));
    ASSERT_TRUE(MakeDoorway(&draft, P(4, 2), 2 * 65536, &fault)) << fault.message;
    ASSERT_TRUE(MakeDoorway(&draft, P(8, 2), 2 * 65536, &fault)) << fault.message;
    ASSERT_TRUE(SetStart(&draft, P(10, 2), 0, &fault)) << fault.message;
    ASSERT_TRUE(JoinRooms(&draft, 1, 0, &fault)) << fault.message;
    EXPECT_EQ(Commands(Sound(draft)),
              "vertex 0 0\nvertex 0 4\nvertex 8 0\nvertex 8 4\nvertex 12 0\nvertex 12 4\n"
              "vertex 8 1\nvertex 8 3\n"
              "sector\nwall 0 2 brick\nwall 2 6 brick\nwall 6 7 - 1\nwall 7 3 brick\n"
              "wall 3 1 brick\nwall 1 0 brick\n"
              "sector\nwall 2 4 brick\nwall 4 5 brick\nwall 5 3 brick\nwall 3 7 brick\n"
              "wall 7 6 - 0\nwall 6 2 brick\n"
              "start 10 2 0 1\n");
}

// A join refused says why in the plan's words, marks both rooms and leaves
// the draft as it was.
TEST(WorldEdit, AJoinThatIsNoConvexRoomIsRefused) {
    const struct {
        const char* what;
        std::vector<Point> second;
        std::string message;
    } cases[] = {
        {"an L", Box(4, 0, 8, 2),
         "rooms 0 and 1 together would not be convex: their walls turn inward at corner 6 "
         "(4.00, 2.00)"},
        {"rooms apart", Box(6, 0, 8, 4),
         "rooms 0 and 1 share no wall: join rooms that lie against each other"},
        {"rooms meeting at a corner", Box(4, 4, 8, 8),
         "rooms 0 and 1 share no wall: join rooms that lie against each other"},
    };
    for (const auto& c : cases) {
        Draft draft;
        EditFault fault;
        ASSERT_TRUE(AddRoom(&draft, Box(0, 0, 4, 4), &fault));
        ASSERT_TRUE(AddRoom(&draft, c.second, &fault)) << c.what << ": " << fault.message;
        const std::string before = DraftText(draft);
        EXPECT_FALSE(JoinRooms(&draft, 0, 1, &fault)) << c.what;
        EXPECT_EQ(fault.message, c.message) << c.what;
        EXPECT_EQ(fault.piece.kind, PieceKind::Rooms) << c.what;
        EXPECT_EQ(fault.piece.index, 0) << c.what;
        EXPECT_EQ(fault.piece.wall, 1) << c.what;
        EXPECT_EQ(DraftText(draft), before) << c.what;
    }
}

// Every shared wall a doorway in one edit: the default width at the middle
// of what two rooms share; all of it where that is narrower, or where the
// wall is slanted; rooms meeting at a corner, or already joined by a
// doorway, get none.
TEST(WorldEdit, DoorwaysInEverySharedWall) {
    Draft draft;
    EditFault fault;
    ASSERT_TRUE(AddRoom(&draft, Box(0, 0, 4, 4), &fault));
    ASSERT_TRUE(AddRoom(&draft, Box(4, 0, 8, 4), &fault));
    ASSERT_TRUE(AddRoom(&draft, Box(0, 4, 4, 8), &fault));
    ASSERT_TRUE(AddRoom(&draft, Box(-2, 3, 0, 5), &fault));              // shares 1 unit with each of 0, 2
    ASSERT_TRUE(AddRoom(&draft, {P(8, 0), P(11, 0), P(8, 4)}, &fault));  // east of room 1
    ASSERT_TRUE(AddRoom(&draft, {P(11, 0), P(11, 4), P(8, 4)}, &fault));  // a slanted wall with it
    ASSERT_TRUE(MakeDoorway(&draft, P(8, 2), 65536, &fault)) << fault.message;
    int made = 0;
    ASSERT_TRUE(MakeSharedDoorways(&draft, kDoorwayWidth, &made, &fault)) << fault.message;
    Sound(draft);
    EXPECT_EQ(made, 5);
    const struct {
        int from, into;
        Point a, b;
    } openings[] = {
        {0, 1, P(4, 1), P(4, 3)},  {0, 2, P(3, 4), P(1, 4)},   {0, 3, P(0, 4), P(0, 3)},
        {2, 3, P(0, 5), P(0, 4)},  {1, 4, P(8, 1.5), P(8, 2.5)}, {4, 5, P(11, 0), P(8, 4)},
    };
    for (const auto& o : openings) {
        const auto [a, b] = OpeningOf(draft, o.from, o.into);
        EXPECT_TRUE(Same(a, o.a)) << o.from << " into " << o.into << ": " << a.x / 65536.0 << ", " << a.y / 65536.0;
        EXPECT_TRUE(Same(b, o.b)) << o.from << " into " << o.into << ": " << b.x / 65536.0 << ", " << b.y / 65536.0;
    }
    EXPECT_FALSE(MakeSharedDoorways(&draft, kDoorwayWidth, &made, &fault));
    EXPECT_EQ(fault.message, "no two rooms share a wall without a doorway between them already");
}

// A world file opened into the editor keeps its corners and walls in the
// file's order (the built-in world's sector 2 is out of loop order), and
// its text loads as the same world.
TEST(WorldEdit, AFileOpensWithItsOrderKept) {
    std::ifstream in(DEMO_WORLD);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Draft draft;
    std::string error;
    ASSERT_TRUE(OpenDraft("demo.world", text, &draft, &error)) << error;
    World file, drawn;
    ASSERT_TRUE(LoadWorldText("demo.world", text, &file, &error));
    ASSERT_TRUE(LoadWorldText(kDraftName, Sound(draft), &drawn, &error)) << error;
    EXPECT_EQ(drawn.vertices, file.vertices);
    ASSERT_EQ(drawn.wallDefs.size(), file.wallDefs.size());
    for (size_t k = 0; k < file.wallDefs.size(); k++) {
        EXPECT_EQ(drawn.wallDefs[k].from, file.wallDefs[k].from) << k;
        EXPECT_EQ(drawn.wallDefs[k].to, file.wallDefs[k].to) << k;
        EXPECT_EQ(drawn.wallDefs[k].leadsTo, file.wallDefs[k].leadsTo) << k;
        if (file.wallDefs[k].leadsTo == kSolid) {
            EXPECT_EQ(drawn.wallDefs[k].skin, file.wallDefs[k].skin) << k;
        }
    }
    EXPECT_EQ(drawn.sectorWalls, file.sectorWalls);
    EXPECT_EQ(drawn.startX, file.startX);
    EXPECT_EQ(drawn.startY, file.startY);
    EXPECT_EQ(drawn.startAngle, file.startAngle);
    EXPECT_EQ(drawn.startSector, file.startSector);
}

}  // namespace
