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
    AllocateDisplayTable();
    if (!StartSession(session, error)) {
        FreeDisplayTable();
        FreeTables();
        return false;
    }
    SetPalette(session->palette);
    return true;
}

void EndRun(Session* session) {
    EndSession(session);
    FreeDisplayTable();
    FreeTables();
}

// Where the viewer stands, as a replay script's pose line.
std::string ViewerPoseLine(const World& world) {
    return PoseLine(playerX, playerY, playerAngle,
                    static_cast<int>(playerSector - world.sectors.data()));
}

}  // namespace

int StartUpFailed(const char* program, const std::string& why) {
    CloseScreen();
    std::fprintf(stderr, "%s: %s\n", program, why.c_str());
    return 1;
}

int RunProgram(const char* program, const char* worldFile, const char* record) {
    Session session;
    std::string error;
    // A world file is checked whole before any screen opens.
    if (!DescribeWorld(worldFile, &session.world, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kBadArgumentStatus;
    }
    Recording recording = {};
    if (record != nullptr && !StartRecording(&recording, record, &error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return kBadArgumentStatus;
    }
    if (!StartRun(&session, &error)) {
        EndRecording(&recording, "", &error);
        return StartUpFailed(program, error);
    }
    RecordLine(&recording, RecordingHeader(worldFile));
    RecordLine(&recording, ViewerPoseLine(session.world));

    FrameRate rate;
    StartFrameRate(&rate);
    for (;;) {
        const FrameInput input = ReadInput();
        if (input.held.escape || QuitRequested()) break;
        if (input.pressed.escape) break;  // tapped and let go since the last test
        if (input.pressed.altEnter && !SwitchScreenMode(&error)) {
            EndRecording(&recording, "", &error);
            EndRun(&session);
            return StartUpFailed(program, error);
        }
        if (input.pressed.f5) {
            AnswerReload(worldFile, &session.textures, &session.world, &session.inspection);
            RecordLine(&recording, "# F5: the world file read again; from here on");
            RecordLine(&recording, ViewerPoseLine(session.world));
        }
        const Frame frame = ScreenFrame();
        if (RunFrame(&session, input, frame)) RecordFrame(&recording, ControlKeys(input.held));
        DrawExplanations(&session.inspection, frame);
        CountFrame(&rate, std::time(nullptr));
        std::string status[3];
        StatusLines(sc, rate.fps, RefreshRate(), PageFlipping(), status);
        if (session.inspection.frozen) status[1] = kFrozenStatusLine;
        PresentFrame(status);
        // The frame as shown, status lines and all, is still in the frame.
        std::string picture;
        if (input.pressed.f12 &&
            AnswerPicture(frame, session.palette, &session.inspection, &picture))
            RecordLine(&recording,
                       "# F12: " + picture + " after frame " + std::to_string(recording.frames));
    }

    EndRun(&session);
    CloseScreen();
    const int sector = static_cast<int>(playerSector - session.world.sectors.data());
    if (!EndRecording(&recording, LastFrameLine(playerX, playerY, playerAngle, sector), &error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 1;
    }
    return 0;
}
