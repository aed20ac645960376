// portalwalk [WORLD]: walk through rooms drawn one screen column at a time;
// the six built-in rooms, or the world in the file given.
#include "app/app.h"

#include <cstdio>
#include <ctime>

namespace {

constexpr int kBadUse = 2;

// What the command line asks for.
struct Arguments {
    const char* world = nullptr;  // null: the built-in world
};

// Returns 0 when the arguments are sound, else prints the usage line and
// returns the exit status. Nothing here may need the screen.
int ParseArguments(int argc, char** argv, Arguments* a) {
    if (argc == 1) return 0;
    if (argc == 2 && argv[1][0] != '-') {
        a->world = argv[1];
        return 0;
    }
    std::fprintf(stderr, "usage: portalwalk [WORLD]\n");
    return kBadUse;
}

}  // namespace

int main(int argc, char** argv) {
    PrepareProcess("portalwalk");
    Arguments arguments;
    if (const int status = ParseArguments(argc, argv, &arguments)) return status;
    Run run;
    std::string error;
    // A world file is checked whole before any screen opens.
    if (!DescribeWorld(arguments.world, &run.world, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kBadUse;
    }
    if (!StartRun(&run, false, FrameTarget::Screen, &error))
        return StartUpFailed("portalwalk", error);

    Presentation* presentation = &run.presentation;
    FrameRate rate;
    StartFrameRate(&rate);
    while (!key[KEY_ESC] && !quit) {
        if (ReadKeyPresses().escape) break;  // tapped and let go since the last test
        ComposeFrame(presentation->frameBuffer);
        CountFrame(&rate, std::time(nullptr));
        DrawStatus(presentation->frameBuffer, rate.fps);
        Present(presentation);
    }

    EndRun(&run);
    return 0;
}
END_OF_MAIN()
