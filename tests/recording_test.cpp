// Recordings: every line the recorder writes is one the replay reads back to
// the same pose and keys, and a recording that could not be written whole
// says so.
#include "app/keys.h"
#include "app/recording.h"
#include "app/saved_pictures.h"
#include "files/files.h"
#include "tools/script.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(Recording, EveryLineReadsBackAsTheReplayTakesIt) {
    ScriptCommand command;
    std::string why;
    for (const char* world : {static_cast<const char*>(nullptr), "../worlds/demo.world"}) {
        std::istringstream header(RecordingHeader(world));
        int lines = 0;
        for (std::string line; std::getline(header, line); lines++) {
            ASSERT_TRUE(ParseScriptLine(line, &command, &why)) << line << ": " << why;
            EXPECT_EQ(command.kind, CommandKind::Nothing) << line;
        }
        EXPECT_EQ(lines, 2);
        if (world) {
            EXPECT_NE(RecordingHeader(world).find(std::string("--world ") + world),
                      std::string::npos);
        }
    }

    const fixed x = -466671, y = 128586;
    ASSERT_TRUE(ParseScriptLine(PoseLine(x, y, 8191, 5), &command, &why)) << why;
    EXPECT_EQ(command.kind, CommandKind::Pose);
    EXPECT_EQ(command.x, x);
    EXPECT_EQ(command.y, y);
    EXPECT_EQ(command.angle, 8191u);
    EXPECT_EQ(command.sector, 5);

    // Keys in the replay's order: left right up down lshift rshift alt altgr.
    auto keys = [](bool l, bool r, bool u, bool d, bool ls, bool rs, bool a, bool ag) {
        KeysHeld held = {};
        held.left = l, held.right = r, held.up = u, held.down = d;
        held.lshift = ls, held.rshift = rs, held.alt = a, held.altgr = ag;
        return held;
    };
    const KeysHeld keySets[] = {
        keys(0, 0, 0, 0, 0, 0, 0, 0), keys(0, 0, 1, 0, 0, 0, 0, 0), keys(1, 0, 1, 0, 1, 0, 0, 0),
        keys(1, 1, 0, 1, 0, 1, 1, 0), keys(1, 1, 1, 1, 1, 1, 1, 1),
    };
    for (const KeysHeld& held : keySets) {
        const std::string line = FrameLine(held);
        ASSERT_TRUE(ParseScriptLine(line, &command, &why)) << line << ": " << why;
        EXPECT_EQ(command.kind, CommandKind::Frame);
        const KeysHeld& got = command.held;
        EXPECT_TRUE(got.left == held.left && got.right == held.right && got.up == held.up &&
                    got.down == held.down && got.lshift == held.lshift &&
                    got.rshift == held.rshift && got.alt == held.alt && got.altgr == held.altgr)
            << line;
    }

    // The replay's words, then the numbers the map's position line gives
    // (PositionWords reads "x 0.00  y 0.00  heading 90.0" for the second).
    const struct {
        fixed x, y;
        unsigned angle;
        const char* line;
    } lastLines[] = {
        {x, y, 7328,
         "# last frame: x=-466671 y=128586 angle=7328 sector=1 (in the world file: "
         "x=7.12 y=1.96 heading=52.0)"},
        {-1, 1, 0,
         "# last frame: x=-1 y=1 angle=0 sector=1 (in the world file: x=0.00 y=0.00 "
         "heading=90.0)"},
    };
    for (const auto& c : lastLines) {
        const std::string last = LastFrameLine(c.x, c.y, c.angle, 1);
        EXPECT_EQ(last, c.line);
        ASSERT_TRUE(ParseScriptLine(last, &command, &why));
        EXPECT_EQ(command.kind, CommandKind::Nothing);
    }
}

TEST(Recording, ALostRecordingIsAnError) {
    Recording r;
    std::string error;
    EXPECT_FALSE(StartRecording(&r, "/nonexistent-folder/walk.txt", &error));
    EXPECT_EQ(error, "cannot write the recording \"/nonexistent-folder/walk.txt\": No such file "
                     "or directory");

    // A full disk: the first line fails at once, and is told once, while the
    // run goes on; the end says so again.
    ASSERT_TRUE(StartRecording(&r, "/dev/full", &error)) << error;
    EXPECT_FALSE(RecordingFailedNow(&r, &error));
    RecordLine(&r, RecordingHeader(nullptr));
    EXPECT_TRUE(RecordingFailedNow(&r, &error));
    EXPECT_EQ(error, "cannot write the recording \"/dev/full\": No space left on device; the run "
                     "goes on unrecorded");
    for (int i = 0; i < 10; i++)
        RecordFrame(&r, KeysHeld{});
    EXPECT_FALSE(RecordingFailedNow(&r, &error));
    EXPECT_EQ(r.frames, 10);
    EXPECT_FALSE(EndRecording(&r, LastFrameLine(0, 0, 0, 0), &error));
    EXPECT_EQ(error, "cannot write the recording \"/dev/full\": No space left on device");
}

// The recording never writes over what the run reads, under any name, nor
// waits on a FIFO before the window opens. The tests run in the folder that
// holds the textures.
TEST(Recording, NeverOverTheWorldATextureOrAFifo) {
    char pattern[] = "/tmp/recording_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string world = dir + "/w.world", other = dir + "/also.world";
    std::ofstream(world) << "# a world\n";
    ASSERT_EQ(link(world.c_str(), other.c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    std::ofstream(dir + "/old.txt") << "an old recording\n";
    struct Case {
        std::string path;
        const char* world;
        const char* fault;  // null: taken
    };
    const Case cases[] = {
        {world, world.c_str(), "it is the world file"},
        {other, world.c_str(), "it is the world file"},
        {dir + "/../" + dir.substr(dir.rfind('/') + 1) + "/w.world", world.c_str(),
         "it is the world file"},
        {world, nullptr, nullptr},  // the built-in world: an ordinary file
        {"brick.pcx", nullptr, "it is the texture brick.pcx"},
        {"./brickd.pcx", world.c_str(), "it is the texture brickd.pcx"},
        {dir + "/fifo", nullptr, "not a regular file"},
        {dir, nullptr, "Is a directory"},
        {dir + "/old.txt", world.c_str(), nullptr},
        {dir + "/new.txt", world.c_str(), nullptr},
        {"/dev/null", world.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        std::string error;
        const bool taken = CheckRecordingPath(c.path.c_str(), c.world, &error);
        EXPECT_EQ(taken, c.fault == nullptr) << c.path << ": " << error;
        if (c.fault) {
            EXPECT_EQ(error.rfind("cannot write the recording \"" + c.path + "\": ", 0), 0u)
                << error;
            EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        }
    }
    std::ifstream in(world);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "# a world\n");
    std::filesystem::remove_all(dir);
}

// Sets environment variables for one test and puts them back after it.
class Environment {
  public:
    explicit Environment(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& n : names_) {
            const char* v = std::getenv(n.c_str());
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~Environment() {
        for (size_t k = 0; k < names_.size(); k++)
            Set(names_[k].c_str(), saved_[k] ? saved_[k]->c_str() : nullptr);
    }
    static void Set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

  private:
    std::vector<std::string> names_;
    std::vector<std::optional<std::string>> saved_;
};

// F12's pictures: numbered from 001, never over an existing one, and a
// picture that cannot be written leaves nothing behind.
TEST(SavedPictures, EachTakesTheNextFreeNumber) {
    char pattern[] = "/tmp/saved_pictures_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);

    Frame picture;
    ASSERT_TRUE(NewFrame(&picture, 64, 64));
    ClearFrame(picture, 7);
    const Palette palette = {};
    std::string name, why;
    std::fclose(std::fopen("portalwalk-002.pcx", "w"));  // one left by an earlier run
    for (const char* expected : {"portalwalk-001.pcx", "portalwalk-003.pcx"}) {
        ASSERT_TRUE(SavePicture(picture, palette, &name, &why)) << why;
        EXPECT_EQ(name, expected);
        Frame image{};
        Palette read;
        ASSERT_TRUE(ReadPcxFile(name.c_str(), &image, &read, &why)) << why;
        EXPECT_TRUE(image.w == 64 && image.h == 64 && image.line[63][63] == 7 &&
                    image.line[0][0] == 7);
        FreeFrame(&image);
    }
    EXPECT_EQ(PictureName(12), "portalwalk-012.pcx");

    // A folder that cannot be written, and no other to try: the reason, and no file.
    const Environment restore({"HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"});
    Environment::Set("HOME", nullptr);
    Environment::Set("XDG_PICTURES_DIR", nullptr);
    Environment::Set("XDG_CONFIG_HOME", nullptr);
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    if (access(dir.c_str(), W_OK) != 0) {  // root may write anyway
        EXPECT_FALSE(SavePicture(picture, palette, &name, &why));
        EXPECT_EQ(why, "cannot write \"portalwalk-004.pcx\": Permission denied");
    }
    chmod(dir.c_str(), 0755);
    FreeFrame(&picture);
    ASSERT_EQ(chdir(here), 0);
    std::filesystem::remove_all(dir);
}

// Started from a desktop menu the working folder may take no file ("/"): the
// picture goes to the user's pictures folder, else home, its path named.
TEST(SavedPictures, ElsewhereWhenTheWorkingFolderTakesNone) {
    const Environment restore({"HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"});
    char pattern[] = "/tmp/saved_pictures_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    for (const char* sub : {"/gone", "/home", "/home/Bilder", "/pics", "/abs", "/config"})
        ASSERT_EQ(mkdir((dir + sub).c_str(), 0755), 0);
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    // A working folder removed under the run: no file can be made in it, even by root.
    ASSERT_EQ(chdir((dir + "/gone").c_str()), 0);
    ASSERT_EQ(rmdir((dir + "/gone").c_str()), 0);
    Environment::Set("HOME", (dir + "/home").c_str());
    Environment::Set("XDG_CONFIG_HOME", (dir + "/config").c_str());

    Frame picture;
    ASSERT_TRUE(NewFrame(&picture, 8, 8));
    ClearFrame(picture, 3);
    const Palette palette = {};
    const struct {
        const char* what;
        const char* variable;  // XDG_PICTURES_DIR, under the test's folder; null: unset
        const char* userDirs;  // the line of user-dirs.dirs
        const char* saved;     // under the test's folder
    } cases[] = {
        {"the variable", "/pics", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/pics"},
        {"user-dirs.dirs, under home", nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"",
         "/home/Bilder"},
        {"user-dirs.dirs, a whole path", nullptr, "XDG_PICTURES_DIR=\"ABS\"", "/abs"},
        {"a pictures folder that is missing", "/missing", "", "/home"},
        {"no pictures folder", nullptr, "XDG_DESKTOP_DIR=\"$HOME/Desktop\"", "/home"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Environment::Set("XDG_PICTURES_DIR", c.variable ? (dir + c.variable).c_str() : nullptr);
        std::string line = c.userDirs;
        const size_t abs = line.find("ABS");
        if (abs != std::string::npos) line.replace(abs, 3, dir + "/abs");
        std::ofstream(dir + "/config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                      << line << "\n";
        std::string name, why;
        ASSERT_TRUE(SavePicture(picture, palette, &name, &why)) << why;
        EXPECT_EQ(name, dir + c.saved + "/portalwalk-001.pcx");
        EXPECT_EQ(unlink(name.c_str()), 0);
    }

    // Nowhere to save: each folder's reason.
    Environment::Set("HOME", nullptr);
    Environment::Set("XDG_PICTURES_DIR", (dir + "/missing").c_str());
    std::string name, why;
    EXPECT_FALSE(SavePicture(picture, palette, &name, &why));
    EXPECT_EQ(why,
              "cannot write \"portalwalk-001.pcx\": No such file or directory; cannot write \"" +
                  dir + "/missing/portalwalk-001.pcx\": No such file or directory");
    FreeFrame(&picture);
    ASSERT_EQ(chdir(here), 0);
    std::filesystem::remove_all(dir);
}

// The familiar keys fold into the replay's eight, so a recording of a run
// that used them replays on any version of the replay.
TEST(Recording, FamiliarKeysAreRecordedAsTheArrowsTheyStandFor) {
    struct Case {
        const char* held;  // of w a s d q e
        const char* line;
    };
    const Case cases[] = {
        {"w", "frame up"},
        {"s", "frame down"},
        {"a", "frame left"},
        {"d", "frame right"},
        {"q", "frame left alt"},
        {"e", "frame right alt"},
        {"wq", "frame left up alt"},
        {"qe", "frame left right alt"},
        {"", "frame"},
    };
    for (const Case& c : cases) {
        KeysHeld held = {};
        for (const char* k = c.held; *k; k++) {
            held.w |= *k == 'w', held.a |= *k == 'a', held.s |= *k == 's';
            held.d |= *k == 'd', held.q |= *k == 'q', held.e |= *k == 'e';
        }
        EXPECT_EQ(FrameLine(ControlKeys(held)), c.line) << c.held;
    }
}

}  // namespace
