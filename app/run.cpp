// One start-up and one shutdown for the program and both tools, so that a
// tool's frames are made exactly as the program makes them.
#include "app/app.h"
#include "tables/tables.h"

#include <cstdio>

namespace {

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

bool StartRun(Run* run, bool windowedOnly, FrameTarget target, std::string* error) {
    if (!StartScreen(windowedOnly, error)) return false;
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
