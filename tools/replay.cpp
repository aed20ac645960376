// portalwalk-replay [--help | --version | [--world FILE] [SCRIPT]]: plays a
// script of poses, frames and snapshots through the program's own start-up
// and frame function, printing one line per frame, so the view can be seen
// and checked without holding keys. It shows nothing and needs no display.
//
// Exit status: 0 done, 1 start-up failed (as the program) or standard output
// lost, 2 bad script, arguments or world file; ended by a signal, 128 + its number.
#include "app/demo_world.h"
#include "app/run.h"
#include "app/saved_pictures.h"
#include "process/process.h"
#include "tools/script.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr int kBadScript = 2;
// The map is drawn on a frame of its own, as tall as the view.
constexpr int kMapWidth = 400, kMapHeight = 600;

struct Replay {
    Run run;
    Frame frame;          // the view, in memory: nothing is shown
    int frames;           // frames composed so far
    KeysPressed pressed;  // for the next frame
    int clickedColumn;    // for the next frame, or -1
};

// The replay's platform: no screen, so nothing shown and no status lines
// drawn; F12's pictures kept in the working folder.
void ShowNothing(const Frame&, const std::string[3]) {}
time_t Now() { return std::time(nullptr); }
int NoRefreshRate() { return 0; }
bool NoPageFlipping() { return false; }
const RunPlatform kNoScreen = {ShowNothing, Now, NoRefreshRate, NoPageFlipping, SavePictureHere};

struct Arguments {
    const char* world = nullptr;   // null: the built-in world
    const char* script = nullptr;  // null or "-": standard input
};

constexpr const char* kUsage =
    "usage: portalwalk-replay [--help | --version | [--world FILE] [SCRIPT]]   (no SCRIPT or - "
    "reads stdin)\n";

constexpr const char* kHelp =
    "\n"
    "Plays a script through portalwalk's own start-up and frame function, in the\n"
    "built-in world or the world in FILE, and prints one line per frame. It shows\n"
    "nothing and needs no display. A script's lines (docs/replay.md tells more):\n"
    "  pose X Y ANGLE SECTOR   the viewer at raw 16.16 X, Y, heading 0..8191\n"
    "  press KEY ...           keys pressed once in the next frame:\n"
    "                          tab f space backspace c plus minus h\n"
    "                          i [ ] period comma m f5 f12\n"
    "  click X                 a click on column X of the view in the next frame\n"
    "  frame [KEY ...]         one frame with these keys held:\n"
    "                          left right up down lshift rshift alt altgr\n"
    "  snapshot FILE           the last frame as an 8-bit PCX\n"
    "  map FILE                the last frame's overhead map as an 8-bit PCX\n"
    "  walk                    prints the last frame's walk: visits, spans, claims\n"
    "  column X                prints column X's numbers in the last frame's walk\n"
    "  # ...                   nothing\n"
    "\n"
    "Options:\n"
    "  --help                  print this and exit\n"
    "  --version               print the version and exit\n"
    "  --world FILE            walk the world in FILE\n"
    "\n"
    "Exit status: 0 when the script is played, 1 when it cannot start, 2 for a bad\n"
    "script, argument or world file.\n";

// Returns false, having printed the usage line, when the arguments are not sound.
bool ParseArguments(int argc, char** argv, Arguments* a) {
    const bool world = argc > 2 && std::strcmp(argv[1], "--world") == 0;
    const int next = world ? 3 : 1;  // the SCRIPT, if any
    if (world) a->world = argv[2];
    // A script's name never starts with "-", but for "-" itself, standard input.
    const bool option = argc == next + 1 && argv[next][0] == '-' && argv[next][1] != '\0';
    if (argc > next + 1 || option) {
        std::fprintf(stderr, "%s", kUsage);
        return false;
    }
    if (argc == next + 1) a->script = argv[next];
    return true;
}

int BadLine(int lineNumber, const std::string& why) {
    std::fprintf(stderr, "portalwalk-replay: line %d: %s\n", lineNumber, why.c_str());
    return kBadScript;
}

// The program's step with the command's keys held and those of the press
// line before it pressed: F5's reading, the frame function and what the
// screen draws over the view (a frozen frame's outline and stepping line,
// the position line, a notice), then F12's picture. Returns false when the
// frame's line could not be written.
bool PlayFrame(Replay* r, const ScriptCommand& command) {
    StepRun(&r->run, FrameInput{command.held, r->pressed, r->clickedColumn}, r->frame, kNoScreen);
    r->pressed = KeysPressed{};
    r->clickedColumn = -1;
    r->frames++;
    const Run& run = r->run;
    std::printf("frame %d x=%d y=%d angle=%u sector=%d sc=%d\n", r->frames, run.playerX,
                run.playerY, run.playerAngle, run.playerSector, run.render.sc);
    return FlushStandardOutput();  // printed frames survive a later bad line
}

bool Snapshot(Replay* r, const ScriptCommand& command, std::string* why) {
    if (r->frames == 0) {
        *why = "snapshot before any frame";
        return false;
    }
    return WriteSnapshot(command.file, r->frame, r->run.palette, why);
}

// The last frame's walk, drawn as the program's map draws it.
bool Map(Replay* r, const ScriptCommand& command, std::string* why) {
    if (r->frames == 0) {
        *why = "map before any frame";
        return false;
    }
    Frame map;
    if (!NewFrame(&map, kMapWidth, kMapHeight)) {
        *why = "cannot create the map's frame";
        return false;
    }
    const std::vector<Sector>& sectors = r->run.world.sectors;
    DrawMap(map, MapBox{0, 0, kMapWidth, kMapHeight}, sectors.data(),
            static_cast<int>(sectors.size()), r->run.render.walk, VisitCount(r->run.render.walk),
            false);
    const bool saved = WriteSnapshot(command.file, map, r->run.palette, why);
    FreeFrame(&map);
    return saved;
}

// The last frame's walk as text, or one column's numbers. False when
// standard output is lost.
bool PrintWalk(Replay* r, const ScriptCommand& command, std::string* why) {
    if (r->frames == 0) {
        *why = std::string(command.kind == CommandKind::Walk ? "walk" : "column") +
               " before any frame";
        return false;
    }
    const WalkRecord& walk = r->run.render.walk;
    if (command.kind == CommandKind::Walk) {
        for (const std::string& line : WalkLines(r->run.world, walk))
            std::printf("%s\n", line.c_str());
    } else {
        std::printf("%s\n", ColumnWords(r->run.world, walk, command.column).c_str());
    }
    return true;
}

// Runs the script line by line; returns the exit status.
int RunScript(Replay* r, FILE* in) {
    std::string line, why;
    ScriptCommand command;
    for (int lineNumber = 1;; lineNumber++) {
        const int got = ReadScriptLine(in, &line, &why);
        // A signal ends the script where it stands, even inside a line.
        if (quit) return 0;
        if (got < 0) return BadLine(lineNumber, why);
        if (got == 0) return 0;
        if (!ParseScriptLine(line, &command, &why, static_cast<int>(r->run.world.sectors.size())))
            return BadLine(lineNumber, why);
        switch (command.kind) {
        case CommandKind::Pose:
            if (!CheckPose(command, r->run.world, &why)) return BadLine(lineNumber, why);
            ApplyPose(command, &r->run);
            break;
        case CommandKind::Frame:
            if (!PlayFrame(r, command)) return 1;
            break;
        case CommandKind::Press:
            r->pressed = command.pressed;
            break;
        case CommandKind::Click:
            r->clickedColumn = command.column;
            break;
        case CommandKind::Snapshot:
            if (!Snapshot(r, command, &why)) return BadLine(lineNumber, why);
            break;
        case CommandKind::Map:
            if (!Map(r, command, &why)) return BadLine(lineNumber, why);
            break;
        case CommandKind::Walk:
        case CommandKind::Column:
            if (!PrintWalk(r, command, &why)) return BadLine(lineNumber, why);
            if (!FlushStandardOutput()) return 1;
            break;
        case CommandKind::Nothing:
            break;
        }
    }
}

// The whole replay; returns the exit status.
int Play(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s%s", kUsage, kHelp);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("portalwalk-replay %s\n", PORTALWALK_VERSION);
        return 0;
    }
    Arguments arguments;
    if (!ParseArguments(argc, argv, &arguments)) return kBadScript;
    Replay replay;
    replay.frames = 0;
    replay.pressed = KeysPressed{};
    replay.clickedColumn = -1;
    replay.run.worldFile = arguments.world;  // F5 reads it again
    std::string error;
    if (!DescribeWorld(arguments.world, &replay.run.world, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kBadScript;
    }
    const char* script = arguments.script;
    const bool fromStdin = script == nullptr || std::strcmp(script, "-") == 0;
    FILE* in = fromStdin ? stdin : std::fopen(script, "r");
    if (in == nullptr)
        return BadLine(1, "cannot read the script \"" + std::string(script) +
                              "\": " + std::strerror(errno));

    // The program's start-up, with no screen, and its start state.
    TakeOverSignals();
    EndInputOnSignal(fileno(in));
    const bool started = StartTool(&replay.run, &replay.frame, &error);
    const int status = started ? RunScript(&replay, in) : 0;
    if (started) EndTool(&replay.run, &replay.frame);
    EndInputOnSignal(-1);
    if (!fromStdin) std::fclose(in);
    return started ? status : ToolStartFailed("portalwalk-replay", error);
}

}  // namespace

int main(int argc, char** argv) {
    PrepareProcess("portalwalk-replay");
    return FinishProcess(Play(argc, argv));
}
