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
    "  Tab                           show or hide the overhead map of the walk\n"
    "  F                             freeze the view and build it again; F walks on\n"
    "  Space                         while frozen, add the next room the walk visited\n"
    "  Alt+Enter                     switch between the full screen and a window\n"
    "  Esc, or closing the window    end the run\n"
    "\n"
    "Options:\n"
    "  --help                        print this and exit\n"
    "  --version                     print the version and exit\n"
    "\n"
    "Exit status: 0 when the run ends, 1 when it cannot start, 2 for a wrong argument\n"
    "or a bad world file.\n";

}  // namespace

CommandLine ReadCommandLine(int argc, char* argv[]) {
    if (argc == 1) return {true, 0, nullptr};
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s\n%s", kUsage, kHelp);
        return {false, 0, nullptr};
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("portalwalk %s\n", PORTALWALK_VERSION);
        return {false, 0, nullptr};
    }
    if (argc == 2 && argv[1][0] != '-') return {true, 0, argv[1]};
    std::fprintf(stderr, "%s\n", kUsage);
    return {false, kBadArgumentStatus, nullptr};
}
