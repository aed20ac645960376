// F5's reload: a good edit taken with the viewer kept where it stands, a bad
// edit refused with the old world kept, and a viewer no longer inside any
// room sent to the new start.
#include "app/controls.h"
#include "app/run.h"
#include "app/run_frame.h"
#include "app/world_reload.h"
#include "inspect/draw.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Writes a copy of the world file that TWO_OPENINGS_WORLD names into a fresh temporary directory,
// loads it into a Run, then rewrites that file and calls ReloadWorld or AnswerReload to see what a
// reload returns and what it leaves in the Run. Helpers build edited texts by replacing one line,
// find a line's number for the expected message prefix, and stand the viewer at a sector's corner
// mean. SetUp must load, set up the world and place the viewer before a test touches the file;
// TearDown removes the whole directory. A last test checks WrapText against widths counted in
// character cells.
std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text with one line replaced, which must be there.
std::string Edited(std::string text, const std::string& line, const std::string& with) {
    // Only the first occurrence is replaced; when the line is missing the test is marked failed
    // and the text comes back unchanged, so the checks after it still run.
    const size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    return at == std::string::npos ? text : text.replace(at, line.size(), with);
}

// The number of the line that holds the words.
std::string LineOf(const std::string& text, const std::string& words) {
    const size_t at = text.find(words);
    EXPECT_NE(at, std::string::npos) << words;
    // Lines count from 1: the newlines before the match plus one, so a match with two newlines
    // before it gives "3".
    return std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// The start line with its X changed to 1.
std::string StartMoved(const std::string& text) {
    // The +1 steps past the newline onto "start", and at + 5 is just past that word, so the first
    // non-blank after it begins the X field.
    const size_t at = text.find("\nstart ") + 1;
    const size_t x = text.find_first_not_of(" \t", at + 5);
    // X ends at the next blank or tab, and the whole field, however many digits, is replaced by
    // "1".
    const size_t end = text.find_first_of(" \t", x);
    return std::string(text).replace(x, end - x, "1");
}

// The mean of a sector's corners, in the world's own units.
void Middle(const World& world, int sector, fixed* x, fixed* y) {
    // Summed in double so adding corners cannot overflow fixed; each wall's start is one corner. A
    // sector with no walls gives 0, 0.
    const Sector& s = world.sectors[static_cast<size_t>(sector)];
    double mx = 0, my = 0;
    for (int k = 0; k < s.numWalls; k++) {
        mx += s.walls[k].x / static_cast<double>(s.numWalls);
        my += s.walls[k].y / static_cast<double>(s.numWalls);
    }
    *x = static_cast<fixed>(mx);
    *y = static_cast<fixed>(my);
}

class WorldReload : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the six X's in place, so pattern then holds the created directory's
        // name.
        char pattern[] = "/tmp/world_reload_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/edited.world";
        // The unedited text is kept so each test can write it back or derive edits from it.
        original_ = ReadText(TWO_OPENINGS_WORLD);
        Write(original_);
        std::string error;
        // The world is loaded from the temporary copy, so path_ is the file every later reload
        // reads.
        ASSERT_TRUE(LoadWorldFile(path_.c_str(), &world_, &error)) << error;
        SetupWorld(&world_);
        PlaceViewer(&run_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    void Stand(int sector) {
        Middle(world_, sector, &run_.playerX, &run_.playerY);
        // The angle 1000 is checked after a kept-pose reload to show the angle was carried over
        // rather than reset.
        run_.playerAngle = 1000;
        run_.playerSector = sector;
    }
    int Room() const { return run_.playerSector; }

    std::string dir_, path_, original_;
    ::Run run_{};  // ::, as Test has a Run of its own
    // A reference into run_, so the world a reload replaces is the one world_ sees; it can bind
    // because run_ is declared, and so built, first.
    World& world_ = run_.world;
};

// The north room (sector 1) made deeper or shallower by moving its two far corners.
std::string NorthRoomTo(const std::string& text, const char* y) {
    return Edited(Edited(text, "vertex 8 20", std::string("vertex 8 ") + y), "vertex -8 20",
                  std::string("vertex -8 ") + y);
}

TEST_F(WorldReload, AGoodEditKeepsTheViewerWhereItStands) {
    // Each room starts from a fresh reload of the unedited text, so the last pass's deeper room is
    // undone.
    for (int room : {0, 1}) {
        Write(original_);
        std::string error;
        // Any result but Failed will do here; only the reload after the edit is checked.
        ASSERT_NE(ReloadWorld(&run_, path_.c_str(), &error), ReloadResult::Failed);
        Stand(room);
        const fixed x = run_.playerX, y = run_.playerY;
        // vertices[6] is a vertex whose y the edit changes, so comparing it shows which world was
        // loaded.
        const fixed farWall = world_.vertices[6][1];
        // Deepening the room to y 24 leaves both standing points inside their rooms, so the pose
        // must be kept.
        Write(NorthRoomTo(original_, "24"));
        ASSERT_EQ(ReloadWorld(&run_, path_.c_str(), &error), ReloadResult::PoseKept) << error;
        EXPECT_NE(world_.vertices[6][1], farWall) << "the new world is the one walked";
        EXPECT_EQ(run_.playerX, x);
        EXPECT_EQ(run_.playerY, y);
        EXPECT_EQ(run_.playerAngle, 1000u);
        EXPECT_EQ(Room(), room);
        // The position is looked up again in the new geometry rather than trusting the stored
        // sector.
        EXPECT_EQ(SectorHolding(world_, run_.playerX, run_.playerY, -1), room);
    }
}

TEST_F(WorldReload, ABadEditKeepsTheOldWorld) {
    struct Case {
        const char* what;
        std::string text;  // empty: the file is removed
        std::string line;  // where the message must point: "FILE:LINE:" or "FILE:"
    };
    // Each edit changes a line in place, so line numbers taken from the unedited text still hold
    // in the edited one.
    const Case cases[] = {
        {"a wall into a room that does not exist",
         Edited(original_, "wall 3 2 brickd 1", "wall 3 2 brickd 9"),
         path_ + ":" + LineOf(original_, "wall 3 2 brickd 1") + ":"},
        {"a word where a number belongs", Edited(original_, "vertex 8 20", "vertex 8 twenty"),
         path_ + ":" + LineOf(original_, "vertex 8 20") + ":"},
        {"the file gone", "", path_ + ":"},
    };
    Stand(1);
    const fixed x = run_.playerX, y = run_.playerY;
    // The storage address, not the contents: a failed reload must leave this very vector in place,
    // not an equal rebuilt copy.
    const Sector* sectors = world_.sectors.data();
    const int room = run_.playerSector;
    const fixed farWall = world_.vertices[6][1];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text.empty())
            std::filesystem::remove(path_);
        else
            Write(c.text);
        std::string error;
        EXPECT_EQ(ReloadWorld(&run_, path_.c_str(), &error), ReloadResult::Failed);
        // rfind with position 0 matches only at the start, so it returns 0 exactly when the
        // message begins with the expected prefix.
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << error;
        EXPECT_EQ(world_.sectors.data(), sectors) << "the old world, untouched";
        EXPECT_EQ(world_.vertices[6][1], farWall);
        EXPECT_EQ(run_.playerSector, room);
        EXPECT_EQ(run_.playerX, x);
        EXPECT_EQ(run_.playerY, y);
    }
}

TEST_F(WorldReload, AViewerLeftOutsideEveryRoomGoesToTheNewStart) {
    Stand(1);
    run_.playerY =
        (run_.playerY + 3 * world_.vertices[6][1]) / 4;  // near its far wall, 18 units north
    // Moving the far wall in to y 14 leaves the viewer's point beyond it, and moving the start X
    // to 1 lets the test tell the new start from the old.
    Write(StartMoved(NorthRoomTo(original_, "14")));
    std::string error;
    ASSERT_EQ(ReloadWorld(&run_, path_.c_str(), &error), ReloadResult::AtStart) << error;
    EXPECT_EQ(run_.playerX, world_.startX);
    EXPECT_EQ(run_.playerY, world_.startY);
    EXPECT_EQ(run_.playerAngle, world_.startAngle);
    EXPECT_EQ(run_.playerSector, world_.startSector);
    EXPECT_NE(world_.startX, 0) << "the new start, not the old";
}

// Rows of the frame holding any pixel but colour 0.
int RowsDrawn(const Frame& frame) {
    // Each row counts once however many of its pixels are lit.
    int rows = 0;
    for (int y = 0; y < frame.h; y++)
        rows += std::any_of(frame.line[y], frame.line[y] + frame.w, [](uint8_t c) { return c; });
    return rows;
}

// A fault stays in sight while the file is mended, in as many rows as it
// needs, and goes with the first good reload.
TEST_F(WorldReload, AFaultStaysOnScreenUntilAGoodReload) {
    StartViewState(&run_.view);
    run_.viewed =
        ViewedWorld{world_.sectors.data(), static_cast<int>(world_.sectors.size()), nullptr};
    const Messages& in = run_.messages;
    Frame frame;
    ASSERT_TRUE(NewFrame(&frame, kScreenWidth, kScreenHeight));
    // A 60-character directory makes the path, and so the fault message that begins with it, wider
    // than the screen, forcing it to wrap.
    const std::string deep = dir_ + "/" + std::string(60, 'd');
    std::filesystem::create_directory(deep);
    path_ = deep + "/edited.world";
    // worldFile points into path_'s buffer, so path_ must not be reassigned while AnswerReload may
    // read it.
    run_.worldFile = path_.c_str();
    Write(Edited(original_, "vertex 8 20", "vertex 8 twenty"));
    EXPECT_FALSE(AnswerReload(&run_));
    EXPECT_EQ(in.fault.rfind(path_ + ":", 0), 0u) << in.fault;
    // Rows counted at the screen width less 12 pixels; the drawn check then needs each to take at
    // least kTextCell + 3 pixel rows.
    const size_t rows = WrapText(in.fault, kScreenWidth - 12).size();
    EXPECT_GE(rows, 2u) << "a fault wider than the frame";
    // A thousand frames pass before the check, so a notice shown only for a while would be gone;
    // the fault must still be drawn.
    for (int f = 0; f < 1000; f++) {
        ClearFrame(frame, 0);
        DrawExplanations(&run_, frame);
    }
    EXPECT_GE(RowsDrawn(frame), static_cast<int>(rows) * (kTextCell + 3));

    Write(original_);
    EXPECT_TRUE(AnswerReload(&run_));
    EXPECT_EQ(in.fault, "");
    for (int f = 0; f < 1000; f++) {
        ClearFrame(frame, 0);
        DrawExplanations(&run_, frame);
    }
    // The same thousand frames after the good reload must leave every row blank.
    EXPECT_EQ(RowsDrawn(frame), 0) << "the notice of the good reload has gone too";
    FreeFrame(&frame);
    EndViewState(&run_.view);
}

TEST(WrapText, RowsFitTheWidthAndKeepEveryWord) {
    // Widths are pixel multiples of one "x" cell, so the expected rows take every character to be
    // this wide.
    const int cell = TextWidth("x");
    const struct {
        std::string text;
        int cells;  // the width, in characters
        std::vector<std::string> rows;
    } cases[] = {
        {"", 10, {}},
        {"fits in one", 11, {"fits in one"}},
        {"aaaa bbbb cccc", 9, {"aaaa bbbb", "cccc"}},
        {"see /a/long/path/x.world: bad", 8, {"see", "/a/long/", "path/x.w", "orld:", "bad"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A word longer than a row is cut at the width: "/a/long/path/x.world:" at 8 cells goes
        // into 8, 8 and 5 characters, and empty text gives no rows.
        const std::vector<std::string> rows = WrapText(c.text, c.cells * cell);
        EXPECT_EQ(rows, c.rows);
        for (const std::string& r : rows)
            EXPECT_LE(TextWidth(r.c_str()), c.cells * cell) << r;
    }
}

}  // namespace
