// The command line: --help and --version are answered, and a wrong use
// refused, before the library or the display is touched.
#include "app/app.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage = "usage: portalwalk [--help | --version | WORLD]";

constexpr const char* kHelp =
    "Walks through rooms drawn one screen column at a time, 800 x 600 in 256 colours:\n"
    "the six built-in rooms, or the world in the file WORLD. Start it in the folder\n"
    "that holds weirdo.pcx, brick.pcx and brickd.pcx.\n"
    "\n"
    "Keys:\n"
    "  Up / Down                     walk forward / backward\n"
    "  Left / Right                  turn left / right\n"
    "  Alt or AltGr + Left / Right   step sideways\n"
    "  Shift                         doubles the speed of turning and walking\n"
    "  W / S, A / D                  as Up / Down, Left / Right\n"
    "  Q / E                         step sideways, as Alt + Left / Right\n"
    "  Tab                           the overhead map of the walk: in the corner, large, hidden\n"
    "  + / -                         zoom the map in / out around the viewer\n"
    "  C                             tint each column by the room visit that claimed it\n"
    "  F                             freeze the view and build it again; F walks on\n"
    "  Space                         while frozen, add the next room the walk visited\n"
    "  Backspace                     while frozen, take the last room added away again\n"
    "  F5                            read the world file again\n"
    "  F12                           save the picture shown as portalwalk-NNN.pcx, here or in "
    "Pictures\n"
    "  Alt+Enter                     switch between the full screen and a window\n"
    "  Esc, or closing the window    end the run\n"
    "\n"
    "Options:\n"
    "  --help                        print this and exit\n"
    "  --version                     print the version and exit\n"
    "  --record FILE                 write the run to FILE as a script for portalwalk-replay\n"
    "\n"
    "Exit status: 0 when the run ends, 1 when it cannot start, 2 for a wrong argument\n"
    "or a bad world file.\n";

}  // namespace

CommandLine ReadCommandLine(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s\n%s", kUsage, kHelp);
        return {false, 0, nullptr, nullptr};
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("portalwalk %s\n", PORTALWALK_VERSION);
        return {false, 0, nullptr, nullptr};
    }
    CommandLine run = {true, 0, nullptr, nullptr};
    int next = 1;
    if (next + 1 < argc && std::strcmp(argv[next], "--record") == 0) {
        run.record = argv[next + 1];
        next += 2;
    }
    if (next < argc && argv[next][0] != '-') run.world = argv[next++];
    if (next == argc) return run;
    std::fprintf(stderr, "%s\n", kUsage);
    return {false, kBadArgumentStatus, nullptr, nullptr};
}
