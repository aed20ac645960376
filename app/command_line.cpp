// The command line: --help and --version are answered, and a wrong use
// refused, before the library or the display is touched.
#include "app/command_line.h"
#include "app/keys.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage = "usage: portalwalk [--help | --version | [--record FILE] [WORLD]]";

constexpr const char* kAbout =
    "Walks through rooms drawn one screen column at a time, 800 x 600 in 256 colours:\n"
    "the six built-in rooms, or the world in the file WORLD. The wall textures\n"
    "weirdo.pcx, brick.pcx and brickd.pcx are read from the working folder, else\n"
    "from the program's own folder or the installed data folder beside it.\n"
    "\n"
    "Keys:\n";

constexpr const char* kOptions =
    "\n"
    "Options:\n"
    "  --help                        print this and exit\n"
    "  --version                     print the version and exit\n"
    "  --record FILE                 write the run to FILE as a script for portalwalk-replay\n"
    "\n"
    "Exit status: 0 when the run ends, 1 when it cannot start, 2 for a wrong argument\n"
    "or a bad world file.\n";

// The keys that work on the desktop, from the table of keys.
void PrintHelp() {
    std::printf("%s\n%s", kUsage, kAbout);
    for (int i = 0; i < kKeyUseCount; i++)
        if (kKeyUses[i].where & kOnDesktop)
            std::printf("  %-30s%s\n", kKeyUses[i].keys, kKeyUses[i].does);
    std::printf("%s", kOptions);
}

}  // namespace

CommandLine ReadCommandLine(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        PrintHelp();
        return {false, 0, nullptr, nullptr};
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("portalwalk %s\n", PORTALWALK_VERSION);
        return {false, 0, nullptr, nullptr};
    }
    // --record FILE and the world in either order, each at most once.
    CommandLine run = {true, 0, nullptr, nullptr};
    for (int next = 1; next < argc; next++) {
        const char* arg = argv[next];
        if (std::strcmp(arg, "--record") == 0 && next + 1 < argc && run.record == nullptr) {
            run.record = argv[++next];
        } else if (arg[0] != '-' && run.world == nullptr) {
            run.world = arg;
        } else {
            std::fprintf(stderr, "%s\n", kUsage);
            return {false, kBadArgumentStatus, nullptr, nullptr};
        }
    }
    return run;
}
