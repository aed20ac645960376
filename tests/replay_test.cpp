// portalwalk-replay, run as a separate process on scripts: its frame lines,
// its snapshots against frames composed here in-process, and its answers to
// bad scripts. Runs in the build folder, beside the textures.
#include "app/demo_world.h"
#include "app/run_frame.h"
#include "files/files.h"
#include "tables/tables.h"
#include "tests/scene.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ToolRun {
    int status;  // exit status, or -1 when the tool did not exit normally
    std::string out, err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReplayTest : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/replay_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    // Runs the tool on the script, given as a file argument, "-" or stdin.
    ToolRun Replay(const std::string& script, const std::string& how = "file",
                   const std::string& env = "") {
        std::ofstream(Path("script.txt"), std::ios::binary) << script;
        std::string command = env + " " REPLAY_TOOL;
        if (how == "file") command += " '" + Path("script.txt") + "'";
        if (how == "dash") command += " -";
        command +=
            " < '" + Path("script.txt") + "' > '" + Path("out") + "' 2> '" + Path("err") + "'";
        const int w = std::system(command.c_str());
        return ToolRun{WIFEXITED(w) ? WEXITSTATUS(w) : -1, ReadFile(Path("out")),
                       ReadFile(Path("err"))};
    }

    std::string dir_;
};

TEST_F(ReplayTest, PrintsOneLinePerFrame) {
    // Up walks 0.125 along +y; Left with Shift turns by 64 and Up then walks
    // 0.25 along heading 64; a pose keeps nothing of the walk; walking west
    // out of the start room's opening lands in sector 1; a key not named
    // is released.
    const std::string script = "frame\n"
                               "frame up\n"
                               "# a comment, then a blank line\n"
                               "\n"
                               "   frame left lshift up\n"
                               "pose -321126 0 6144 0\n"
                               "frame up\n"
                               "frame\n"
                               "pose 0 0 6144 0\n"
                               "frame\n";
    const std::string expected = "frame 1 x=0 y=0 angle=0 sector=0 sc=1\n"
                                 "frame 2 x=0 y=8192 angle=0 sector=0 sc=1\n"
                                 "frame 3 x=804 y=24556 angle=64 sector=0 sc=1\n"
                                 "frame 4 x=-329318 y=0 angle=6144 sector=1 sc=1\n"
                                 "frame 5 x=-329318 y=0 angle=6144 sector=1 sc=1\n"
                                 "frame 6 x=0 y=0 angle=6144 sector=0 sc=2\n";
    for (const char* how : {"file", "dash", "stdin"}) {
        const ToolRun run = Replay(script, how);
        EXPECT_EQ(run.status, 0) << how << ": " << run.err;
        EXPECT_EQ(run.out, expected) << how;
        EXPECT_EQ(run.err, "") << how;
    }
}

// Compares a picture the tool wrote with a frame, pixel by pixel, and its
// palette with the run's; its bytes are the program's PCX writer's for them
// (which are the library's save_pcx's: pcx_test).
void ExpectPictureIs(const std::string& file, const Frame& frame, const Palette& palette) {
    const std::vector<uint8_t> want = EncodePcx(frame, palette);
    EXPECT_TRUE(ReadFile(file) == std::string(want.begin(), want.end()))
        << file << ": not the writer's bytes";
    Frame image;
    Palette colours;
    std::string why;
    ASSERT_TRUE(ReadPcxFile(file.c_str(), &image, &colours, &why)) << file << ": " << why;
    EXPECT_EQ(image.w, frame.w);
    EXPECT_EQ(image.h, frame.h);
    int differing = 0;
    for (int y = 0; y < frame.h && y < image.h; y++)
        for (int x = 0; x < frame.w && x < image.w; x++)
            differing += image.line[y][x] != frame.line[y][x];
    FreeFrame(&image);
    EXPECT_EQ(differing, 0) << file;
    for (int i = 0; i < 256; i++) {
        EXPECT_EQ(colours.colours[i].r, palette.colours[i].r) << "palette entry " << i;
        EXPECT_EQ(colours.colours[i].g, palette.colours[i].g) << "palette entry " << i;
        EXPECT_EQ(colours.colours[i].b, palette.colours[i].b) << "palette entry " << i;
    }
}

// The tool playing a script fed line by line from its standard input, in
// the test's folder, so that the test can change files between its frames.
class LiveReplay {
  public:
    LiveReplay(const std::string& dir, const std::string& world) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const std::string err = dir + "/err";
            if (!freopen(err.c_str(), "w", stderr) || chdir(dir.c_str()) != 0) _exit(127);
            close(in[1]);
            close(out[0]);
            execl(REPLAY_TOOL, REPLAY_TOOL, "--world", world.c_str(), "-", nullptr);
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    // Sends the lines and reads the frame line the last of them printed.
    std::string Play(const std::string& lines) {
        std::fputs(lines.c_str(), to_);
        std::fflush(to_);
        char line[256] = "";
        if (std::fgets(line, sizeof line, from_) == nullptr) return "(no line)";
        return line;
    }
    // Ends the script; the tool's exit status.
    int Finish() {
        std::fclose(to_);
        std::fclose(from_);
        int w = 0;
        waitpid(pid_, &w, 0);
        return WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    }

  private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

// F5 in a script reads the world file again as the program does: a room
// that no longer holds the viewer sends it to the new start, a file that
// does not read leaves the world as it was and says why. F12 keeps the
// frame as shown in the working folder, the picture a snapshot then takes.
TEST_F(ReplayTest, F5ReadsTheWorldAgainAndF12KeepsThePicture) {
    const std::string room = "vertex 0 0\nvertex 4 0\nvertex 4 4\nvertex 0 4\nsector\n"
                             "wall 0 1 brick\nwall 1 2 weirdo\nwall 2 3 brick\nwall 3 0 brick\n";
    const std::string moved = "vertex 10 0\nvertex 14 0\nvertex 14 4\nvertex 10 4\nsector\n"
                              "wall 0 1 brick\nwall 1 2 weirdo\nwall 2 3 brick\nwall 3 0 brick\n"
                              "start 12 2 90 0\n";
    std::ofstream(Path("w.world"), std::ios::binary) << room << "start 0.5 0.5 45 0\n";
    World next;
    std::string error;
    std::ofstream(Path("next.world"), std::ios::binary) << moved;
    ASSERT_TRUE(LoadWorldFile(Path("next.world").c_str(), &next, &error)) << error;
    const std::string atNewStart = " x=" + std::to_string(next.startX) +
                                   " y=" + std::to_string(next.startY) +
                                   " angle=" + std::to_string(next.startAngle) + " sector=0 sc=1\n";

    LiveReplay tool(dir_, "w.world");
    const std::string first = tool.Play("frame\n");
    ASSERT_EQ(first.rfind("frame 1 ", 0), 0u) << first;
    std::ofstream(Path("w.world"), std::ios::binary) << moved;
    EXPECT_EQ(tool.Play("press f5\nframe\n"), "frame 2" + atNewStart);
    std::ofstream(Path("w.world"), std::ios::binary) << room << "start 0.5 0.5 45 1\n";
    EXPECT_EQ(tool.Play("press f5\nframe\n"), "frame 3" + atNewStart) << "the world as it was";
    EXPECT_EQ(tool.Play("press f12\nframe\nsnapshot shown.pcx\n"), "frame 4" + atNewStart);
    EXPECT_EQ(tool.Finish(), 0) << ReadFile(Path("err"));
    EXPECT_EQ(ReadFile(Path("err")), "w.world:10: start sector 1 does not exist (there are 1)\n");

    Frame kept, shown;
    Palette palette;
    ASSERT_TRUE(ReadPcxFile(Path("portalwalk-001.pcx").c_str(), &kept, &palette, &error)) << error;
    ASSERT_TRUE(ReadPcxFile(Path("shown.pcx").c_str(), &shown, &palette, &error)) << error;
    EXPECT_EQ(FrameHash(kept), FrameHash(shown));
    FreeFrame(&kept);
    FreeFrame(&shown);
}

TEST_F(ReplayTest, SnapshotIsTheFrameComposedInProcess) {
    // Looking from the start room through the opening into the side room,
    // after a turn and a side-step: three frames with portals drawn.
    const ToolRun run = Replay("pose 0 0 6000 0\n"
                               "frame left\n"
                               "frame alt right up\n"
                               "frame\n"
                               "snapshot " +
                               Path("view.pcx") + "\n");
    ASSERT_EQ(run.status, 0) << run.err;

    // The same frames here, from a fresh display table as the tool has it.
    Scene scene;
    std::string error;
    ASSERT_TRUE(OpenScene(&scene, nullptr, &error)) << error;
    scene.run.playerAngle = 6000;
    KeysHeld left{}, stepRightWalk{};
    left.left = true;
    stepRightWalk.alt = stepRightWalk.right = stepRightWalk.up = true;
    for (const KeysHeld& held : {left, stepRightWalk, KeysHeld{}})
        RunFrame(&scene.run, FrameInput{held, KeysPressed{}}, scene.frame);
    EXPECT_GT(scene.run.render.sc, 1) << "the view should reach through the opening";
    ExpectPictureIs(Path("view.pcx"), scene.frame, scene.run.palette);
    CloseScene(&scene);
}

// Keys pressed in a script go through the frame function as the program's
// presses do, and the frame is explained as on the screen: the large map, a
// frozen frame's first step with its outline and stepping line.
TEST_F(ReplayTest, PressesStepAFrozenFrameAsTheProgramDoes) {
    const ToolRun run = Replay("pose -131072 -65536 6400 0\nframe\npress tab\nframe\n"
                               "press tab\nframe\npress f\nframe\npress space\nframe\n"
                               "snapshot " +
                               Path("step.pcx") + "\n");
    ASSERT_EQ(run.status, 0) << run.err;

    FreeTables();
    AllocateTables();
    Scene scene;
    std::string error;
    ASSERT_TRUE(OpenScene(&scene, nullptr, &error)) << error;
    scene.run.playerX = -131072, scene.run.playerY = -65536, scene.run.playerAngle = 6400;
    KeysPressed tab{}, f{}, space{};
    tab.tab = f.f = space.space = true;
    RunFrame(&scene.run, FrameInput{KeysHeld{}, KeysPressed{}}, scene.frame);
    for (const KeysPressed& pressed : {tab, tab, f, space}) {
        RunFrame(&scene.run, FrameInput{KeysHeld{}, pressed}, scene.frame);
        DrawExplanations(&scene.run, scene.frame);
    }
    EXPECT_TRUE(scene.run.view.frozen);
    EXPECT_EQ(scene.run.view.map, MapMode::Large);
    ExpectPictureIs(Path("step.pcx"), scene.frame, scene.run.palette);
    CloseScene(&scene);
}

TEST_F(ReplayTest, MapIsTheLastWalkDrawnInProcess) {
    const ToolRun run = Replay("pose 0 0 6144 0\n"
                               "frame\n"
                               "map " +
                               Path("map.pcx") + "\n");
    ASSERT_EQ(run.status, 0) << run.err;

    Scene scene;
    std::string error;
    ASSERT_TRUE(OpenScene(&scene, nullptr, &error)) << error;
    scene.run.playerAngle = 6144;
    RunFrame(&scene.run, FrameInput{}, scene.frame);
    ASSERT_EQ(scene.run.render.sc, 2);
    Frame map;
    ASSERT_TRUE(NewFrame(&map, 400, 600));
    const WalkRecord& walk = scene.run.render.walk;
    DrawMap(map, MapBox{0, 0, 400, 600}, scene.run.world.sectors.data(), kDemoSectors, walk,
            VisitCount(walk), false);
    ExpectPictureIs(Path("map.pcx"), map, scene.run.palette);
    FreeFrame(&map);
    CloseScene(&scene);
}

TEST_F(ReplayTest, PoseThenFrameReproducesTheStartView) {
    const ToolRun run = Replay("frame\n"
                               "snapshot " +
                               Path("start.pcx") +
                               "\n"
                               "frame up left\nframe up left\nframe alt left\nframe down rshift\n"
                               "pose 0 0 0 0\n"
                               "frame\n"
                               "snapshot " +
                               Path("again.pcx") + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("frame 6 x=0 y=0 angle=0 sector=0 sc=1\n"), std::string::npos)
        << run.out;
    const std::string start = ReadFile(Path("start.pcx"));
    EXPECT_GT(start.size(), 128u);
    EXPECT_TRUE(start == ReadFile(Path("again.pcx")));
}

struct BadScript {
    const char* script;
    int line;
    const char* fault;  // part of the message
    int framesBefore;   // frame lines printed before the fault
};

TEST_F(ReplayTest, BadScriptsStopWithTheLineAndStatus2) {
    const BadScript cases[] = {
        {"frame\nfly\n", 2, "unknown command \"fly\"", 1},
        {"frame up jump\n", 1, "unknown key \"jump\"", 0},
        {"frame\npress\n", 2, "press needs a KEY", 1},
        {"press tab up\n", 1, "unknown key \"up\" to press", 0},
        {"frame\nframe\n\n# x\npose 1 2 3\n", 5, "pose needs", 2},
        {"pose 1 2 3 4 5\n", 1, "pose takes only", 0},
        {"pose 1x 0 0 0\n", 1, "X \"1x\" is not a whole number", 0},
        {"pose 0 - 0 0\n", 1, "Y \"-\" is not a whole number", 0},
        {"pose 2147483648 0 0 0\n", 1, "out of range", 0},
        {"pose 0 0 8192 0\n", 1, "ANGLE 8192 is out of range", 0},
        {"pose 0 0 -1 0\n", 1, "ANGLE -1 is out of range", 0},
        {"pose 0 0 0 6\n", 1, "SECTOR 6 is out of range", 0},
        // A point of another room given as room 0, and one on the line of
        // room 0's opening, which neither room holds inside its walls.
        {"frame\npose 0 -2621440 7800 0\nframe up\n", 2,
         "the point 0 -2621440 is not inside sector 0 (it is inside sector 5)", 1},
        {"pose -327680 0 0 0\n", 1,
         "the point -327680 0 is not inside sector 0 (no sector holds it inside its walls)", 0},
        {"frame\nsnapshot\n", 2, "snapshot needs a FILE", 1},
        {"frame\nsnapshot a.pcx b.pcx\n", 2, "snapshot takes only one FILE", 1},
        {"pose 0 0 0 0\nsnapshot x.pcx\n", 2, "snapshot before any frame", 0},
        {"frame\nsnapshot /nonexistent/dir/x.pcx\n", 2, "cannot write", 1},
        {"frame\nmap\n", 2, "map needs a FILE", 1},
        {"frame\nmap a.pcx b.pcx\n", 2, "map takes only one FILE", 1},
        {"map x.pcx\nframe\n", 1, "map before any frame", 0},
        {"frame\nmap /nonexistent/dir/x.pcx\n", 2, "cannot write", 1},
    };
    for (const BadScript& c : cases) {
        const ToolRun run = Replay(c.script);
        EXPECT_EQ(run.status, 2) << c.script;
        const std::string where = "portalwalk-replay: line " + std::to_string(c.line) + ": ";
        EXPECT_EQ(run.err.rfind(where, 0), 0u) << c.script << "\n" << run.err;
        EXPECT_NE(run.err.find(c.fault), std::string::npos) << c.script << "\n" << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        int printed = 0;
        for (size_t at = run.out.find("frame "); at != std::string::npos;
             at = run.out.find("frame ", at + 1))
            printed++;
        EXPECT_EQ(printed, c.framesBefore) << c.script;
    }
}

// A line may hold 4096 bytes; one more is a fault at its own line, and a long
// bad word is quoted by its first 40 bytes only.
// The walk as text, by the record of the frame just made: looking west
// from the start, the start room and the side room through its opening,
// each visit's span and claims as the walk noted them; column 400 shows the
// side room's far wall, 8 units away: 600 rows over 8 units, 75 rows.
TEST_F(ReplayTest, WalkAndColumnPrintTheRecordOfTheLastFrame) {
    const ToolRun run = Replay("pose 0 0 6144 0\nframe\nwalk\ncolumn 400\ncolumn 0\n");
    ASSERT_EQ(run.status, 0) << run.err;

    Scene scene;
    std::string error;
    ASSERT_TRUE(OpenScene(&scene, nullptr, &error)) << error;
    scene.run.playerAngle = 6144;
    RunFrame(&scene.run, FrameInput{}, scene.frame);
    const WalkRecord& walk = scene.run.render.walk;
    ASSERT_EQ(VisitCount(walk), 2);
    const SectorVisit& side = walk.visits[1];
    const std::string span =
        std::to_string(side.firstColumn) + "-" + std::to_string(side.lastColumn);
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "frame 1 x=0 y=0 angle=6144 sector=0 sc=2");
    std::getline(lines, line);
    EXPECT_EQ(line, "walk from x=0 y=0 angle=6144: 2 visits");
    std::getline(lines, line);
    EXPECT_EQ(line,
              "visit 1: sector 0, the viewer's own, depth 0, walked within 0-799, claimed 0-" +
                  std::to_string(side.firstColumn - 1) + ", " +
                  std::to_string(side.lastColumn + 1) + "-799");
    std::getline(lines, line);
    EXPECT_EQ(line, "visit 2: sector 1, from visit 1 through wall 0 of sector 0, depth 1, walked "
                    "within " +
                        span + ", claimed " + span);
    std::getline(lines, line);
    EXPECT_EQ(line, "unclaimed columns: 0");
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("column 400: claimed by visit 2 for wall ", 0), 0u) << line;
    EXPECT_NE(line.find(" of sector 1, view angle entry 4096, "), std::string::npos) << line;
    EXPECT_NE(line.find(", height " + std::to_string(75 << 16) + ", texture column "),
              std::string::npos)
        << line;
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("column 0: claimed by visit 1 for wall ", 0), 0u) << line;
    EXPECT_FALSE(std::getline(lines, line)) << "nothing more: " << line;
    CloseScene(&scene);

    // Asked before any frame, or for a column off the screen: a bad line.
    ToolRun bad = Replay("walk\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "portalwalk-replay: line 1: walk before any frame\n");
    for (const char* column : {"column 800", "column -1", "column", "column 4x", "column 1 2"}) {
        bad = Replay(std::string("frame\n") + column + "\n");
        EXPECT_EQ(bad.status, 2) << column;
        EXPECT_EQ(bad.err, "portalwalk-replay: line 2: column needs one X from 0 to 799\n")
            << column;
    }
    bad = Replay("frame\nwalk 3\n");
    EXPECT_EQ(bad.err, "portalwalk-replay: line 2: walk takes nothing more\n");
}

TEST_F(ReplayTest, LinesAreBoundedAndLongWordsQuotedShort) {
    const std::string longest = "#" + std::string(4095, 'x');
    ToolRun run = Replay(longest + "\nframe\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "frame 1 x=0 y=0 angle=0 sector=0 sc=1\n");

    run = Replay("frame\n" + longest + "x\nframe\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "portalwalk-replay: line 2: longer than 4096 bytes\n");

    const std::string word(1000, 'y'), digits(1000, '9');
    run = Replay(word + "\n");
    EXPECT_EQ(run.err, "portalwalk-replay: line 1: unknown command \"" + word.substr(0, 40) +
                           "\"... (commands: pose frame press click snapshot map walk column)\n");
    run = Replay("pose " + digits + " 0 0 0\n");
    EXPECT_EQ(run.err, "portalwalk-replay: line 1: X " + digits.substr(0, 40) +
                           "... is out of range -2147483648..2147483647\n");
}

TEST_F(ReplayTest, UnreadableScriptsNoDisplayAndStartUpFailures) {
    // A script that is missing or a folder: status 2, at line 1.
    for (const std::string& path : {Path("missing.txt"), dir_}) {
        const std::string command =
            std::string(REPLAY_TOOL) + " '" + path + "' 2> '" + Path("err") + "'";
        const int w = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(w));
        EXPECT_EQ(WEXITSTATUS(w), 2) << path;
        const std::string err = ReadFile(Path("err"));
        EXPECT_EQ(err.rfind("portalwalk-replay: line 1: cannot read", 0), 0u) << err;
    }
    // No display is needed: the tool shows nothing.
    ToolRun run = Replay("frame\n", "file", "env -u DISPLAY");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "frame 1 x=0 y=0 angle=0 sector=0 sc=1\n");
    // No textures where it starts, beside it, or in the data folder beside
    // that: the program's start-up failure, status 1, naming every folder.
    const std::string games = Path("games");
    std::filesystem::create_directory(games);
    std::filesystem::copy_file(REPLAY_TOOL, games + "/portalwalk-replay");
    std::ofstream(Path("script.txt")) << "frame\n";
    const int w = std::system(
        ("cd '" + dir_ + "' && games/portalwalk-replay script.txt > out 2> err").c_str());
    ASSERT_TRUE(WIFEXITED(w));
    EXPECT_EQ(WEXITSTATUS(w), 1);
    EXPECT_EQ(ReadFile(Path("err")),
              "portalwalk-replay: cannot load \"weirdo.pcx\": file not found "
              "(looked in " +
                  dir_ + ", " + games + " and " + dir_ + "/share/portalwalk)\n");
    EXPECT_EQ(ReadFile(Path("out")), "");
}

// --help and --version answered as the program answers them, and an option
// it does not know refused with the usage line rather than read as a script.
TEST_F(ReplayTest, HelpVersionAndUnknownOptions) {
    struct Case {
        const char* arguments;
        int status;
        const char* out;  // what stdout starts with
        const char* err;  // what stderr starts with
    };
    const Case cases[] = {
        {"--help", 0, "usage: portalwalk-replay [--help | --version | [--world FILE] [SCRIPT]]",
         ""},
        {"--version", 0, "portalwalk-replay ", ""},
        {"--bogus", 2, "", "usage: portalwalk-replay "},
        {"--help --version", 2, "", "usage: portalwalk-replay "},
        {"--world", 2, "", "usage: portalwalk-replay "},
    };
    for (const Case& c : cases) {
        const std::string command = std::string("env -u DISPLAY " REPLAY_TOOL " ") + c.arguments +
                                    " < /dev/null > '" + Path("out") + "' 2> '" + Path("err") + "'";
        const int w = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(w)) << c.arguments;
        EXPECT_EQ(WEXITSTATUS(w), c.status) << c.arguments;
        const std::string out = ReadFile(Path("out")), err = ReadFile(Path("err"));
        EXPECT_EQ(out.rfind(c.out, 0), 0u) << c.arguments << ": " << out;
        EXPECT_EQ(err.rfind(c.err, 0), 0u) << c.arguments << ": " << err;
        if (*c.err == '\0') {
            EXPECT_EQ(err, "") << c.arguments;
        }
        if (*c.out == '\0') {
            EXPECT_EQ(out, "") << c.arguments;
        }
    }
    // Every line a script may hold is named in the help.
    std::system((std::string(REPLAY_TOOL " --help > '") + Path("out") + "'").c_str());
    const std::string help = ReadFile(Path("out"));
    for (const char* line : {"\n  pose ", "\n  press ", "\n  frame ", "\n  snapshot ", "\n  map ",
                             "\n  walk ", "\n  column X ", "\n  --world FILE"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
}

}  // namespace
