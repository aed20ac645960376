// The program's frame loop on the desktop: start-up, the run's step once a
// frame until Esc or a request to quit, shutdown. What is the desktop's own
// here: the screen, its palette, the mode switch and the recording's file.
#include "app/command_line.h"
#include "app/demo_world.h"
#include "app/run.h"
#include "app/saved_pictures.h"
#include "platform/allegro/desktop.h"

#include <cstdio>
#include <ctime>

namespace {

void ShowOnScreen(const Frame&, const std::string status[3]) { PresentFrame(status); }
time_t Now() { return std::time(nullptr); }

// Start-up in this order: the textures checked, the screen, then the run
// (the tables, the textures and their palette, the world and the viewer, the
// recording's first lines), then the palette set.
bool StartOnScreen(Run* run, std::string* error) {
    // A missing or broken texture is named before any screen opens.
    if (!CheckTextures(error)) return false;
    if (!OpenScreen(false, error)) return false;
    if (!BeginRun(run, true, error)) return false;
    SetPalette(run->palette);
    return true;
}

}  // namespace

const RunPlatform kDesktop = {ShowOnScreen, Now, RefreshRate, PageFlipping, SavePicture};

int StartUpFailed(const char* program, const std::string& why) {
    CloseScreen();
    std::fprintf(stderr, "%s: %s\n", program, why.c_str());
    return 1;
}

int RunProgram(const char* program, const char* worldFile, const char* record) {
    Run run;
    run.worldFile = worldFile;
    std::string error;
    // A world file is checked whole before any screen opens.
    if (!DescribeWorld(worldFile, &run.world, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kBadArgumentStatus;
    }
    if (record != nullptr && (!CheckRecordingPath(record, worldFile, &error) ||
                              !StartRecording(&run.recording, record, &error))) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return kBadArgumentStatus;
    }
    if (!StartOnScreen(&run, &error)) {
        EndRecording(&run.recording, "", &error);
        return StartUpFailed(program, error);
    }

    StartFrameRate(&run.rate);  // from the first frame on, the screen set up
    for (;;) {
        const FrameInput input = ReadInput();
        if (EscEndsRun(input) || QuitRequested()) break;
        if (input.pressed.altEnter && !SwitchScreenMode(&error)) {
            FinishRun(&run, false, &error);
            return StartUpFailed(program, error);
        }
        StepRun(&run, input, ScreenFrame(), kDesktop);
    }

    const bool recorded = FinishRun(&run, true, &error);
    CloseScreen();
    if (!recorded) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 1;
    }
    return 0;
}
