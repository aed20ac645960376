// The program's frame loop on the platform: start-up, one pass a frame
// until Esc or a request to quit, shutdown.
#include "app/app.h"
#include "tables/tables.h"

#include <cstdio>
#include <ctime>

namespace {

// Start-up in this order: the textures checked, the screen, the tables, the
// textures and their palette, the world's set-up and the viewer.
bool StartRun(Session* session, std::string* error) {
    // A missing or broken texture is named before any screen opens.
    if (!CheckTextures(error)) return false;
    if (!OpenScreen(false, error)) return false;
    AllocateTables();
    if (!StartSession(session, error)) {
        FreeTables();
        return false;
    }
    SetPalette(session->palette);
    return true;
}

void EndRun(Session* session) {
    EndSession(session);
    FreeTables();
}

}  // namespace

int StartUpFailed(const char* program, const std::string& why) {
    CloseScreen();
    std::fprintf(stderr, "%s: %s\n", program, why.c_str());
    return 1;
}

int RunProgram(const char* program, const char* worldFile) {
    Session session;
    std::string error;
    // A world file is checked whole before any screen opens.
    if (!DescribeWorld(worldFile, &session.world, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kBadArgumentStatus;
    }
    if (!StartRun(&session, &error)) return StartUpFailed(program, error);

    FrameRate rate;
    StartFrameRate(&rate);
    for (;;) {
        const FrameInput input = ReadInput();
        if (input.held.escape || QuitRequested()) break;
        if (input.pressed.escape) break;  // tapped and let go since the last test
        if (input.pressed.altEnter && !SwitchScreenMode(&error)) {
            EndRun(&session);
            return StartUpFailed(program, error);
        }
        RunFrame(&session, input, ScreenFrame());
        CountFrame(&rate, std::time(nullptr));
        std::string status[3];
        StatusLines(sc, rate.fps, RefreshRate(), PageFlipping(), status);
        PresentFrame(status);
    }

    EndRun(&session);
    CloseScreen();
    return 0;
}
