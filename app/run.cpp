// One start-up and one shutdown for the program and both tools, so that a
// tool's frames are made exactly as the program makes them.
#include "app/app.h"
#include "tables/tables.h"

#include <cstdio>

namespace {

// On a screen smaller than the mode the library sets it all the same, the
// picture centred with its edges, the status lines among them, off the
// screen. The run goes on; this says why it looks so.
void WarnOfSmallScreen() {
    int width, height;
    if (get_desktop_resolution(&width, &height) != 0) return;
    if (width >= SCREEN_W && height >= SCREEN_H) return;
    std::fprintf(stderr,
                 "%s: the X screen is %d x %d, smaller than %d x %d: the edges of the picture, "
                 "the status lines among them, are off the screen\n",
                 ProgramName(), width, height, SCREEN_W, SCREEN_H);
}

bool SetupFrames(Presentation* p, FrameTarget target, std::string* error) {
    return target == FrameTarget::Screen ? SetupPresentation(p, error) : SetupMemoryFrame(p, error);
}

}  // namespace

bool DescribeWorld(const char* file, World* world, std::string* error) {
    if (file == nullptr) {
        DescribeDemoWorld(world);
        return true;
    }
    return LoadWorldFile(file, world, error);
}

namespace {

bool StartRunHeld(Run* run, bool windowedOnly, FrameTarget target, std::string* error) {
    // A missing or broken texture is named before any screen opens.
    if (!CheckTextures(error)) return false;
    if (!StartScreen(windowedOnly, error)) return false;
    if (target == FrameTarget::Screen) WarnOfSmallScreen();
    AllocateTables();
    if (!LoadTextures(&run->textures, run->palette, error)) {
        FreeTables();
        return false;
    }
    if (!SetupFrames(&run->presentation, target, error)) {
        FreeTextures(&run->textures);
        FreeTables();
        return false;
    }
    SetupWorld(&run->world, &run->textures);
    PlaceViewer(&run->world);
    return true;
}

}  // namespace

bool StartRun(Run* run, bool windowedOnly, FrameTarget target, std::string* error) {
    // A signal inside the library's start or a mode set would catch it half
    // made: it waits until the start-up is through.
    HoldEndSignals();
    const bool started = StartRunHeld(run, windowedOnly, target, error);
    ReleaseEndSignals();
    return started;
}

void EndRun(Run* run) {
    ReleasePresentation(&run->presentation);
    FreeTextures(&run->textures);
    FreeTables();
}

int StartUpFailed(const char* program, const std::string& why) {
    // Back to text mode so the message is seen; without a mode (and after a
    // failed library start) there is nothing to leave, and the call would crash.
    if (gfx_driver != nullptr) set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    std::fprintf(stderr, "%s: %s\n", program, why.c_str());
    return 1;
}
