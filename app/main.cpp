// portalwalk [WORLD]: walk through rooms drawn one screen column at a time;
// the six built-in rooms, or the world in the file given.
#include "app/app.h"

#include <cstdio>
#include <ctime>

namespace {

// The run in the world file named (the built-in world when null); returns
// the exit status.
int Walk(const char* worldFile) {
    Run run;
    std::string error;
    // A world file is checked whole before any screen opens.
    if (!DescribeWorld(worldFile, &run.world, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kBadArgumentStatus;
    }
    if (!StartRun(&run, false, FrameTarget::Screen, &error))
        return StartUpFailed("portalwalk", error);

    Presentation* presentation = &run.presentation;
    Inspection inspection;
    StartInspection(&inspection, run.world.sectors.data(),
                    static_cast<int>(run.world.sectors.size()));
    FrameRate rate;
    StartFrameRate(&rate);
    while (!key[KEY_ESC] && !quit) {
        const KeyPresses pressed = ReadKeyPresses();
        if (pressed.escape) break;  // tapped and let go since the last test
        if (pressed.altEnter && !SwitchScreenMode(presentation, run.palette, &error)) {
            EndInspection(&inspection);
            EndRun(&run);
            return StartUpFailed("portalwalk", error);
        }
        ComposeView(&inspection, pressed, FrameOf(presentation->frameBuffer));
        CountFrame(&rate, std::time(nullptr));
        DrawStatus(presentation->frameBuffer, rate.fps);
        Present(presentation);
    }

    EndInspection(&inspection);
    EndRun(&run);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    PrepareProcess("portalwalk");
    const CommandLine commandLine = ReadCommandLine(argc, argv);
    return FinishProcess(commandLine.run ? Walk(commandLine.world) : commandLine.status);
}
END_OF_MAIN()
