// One run of the program: its start, its restarts, and the step every
// platform calls once a frame.
#include "app/run.h"
#include "app/controls.h"
#include "app/keys.h"
#include "app/run_frame.h"
#include "app/saved_pictures.h"
#include "app/world_reload.h"
#include "tables/tables.h"

// Textures come first because a failed load returns before anything else is made, and BindSkins
// needs them loaded. The world is set up before WalkFromStart places the viewer in it.
bool StartRun(Run* run, std::string* error) {
    if (!LoadTextures(&run->textures, &run->palette, error)) return false;
    BindSkins(&run->render, run->textures);
    SetupWorld(&run->world);
    WalkFromStart(run);
    StartFrameRate(&run->rate);
    return true;
}

void EndRun(Run* run) {
    EndViewState(&run->view);
    FreeTextures(&run->textures);
}

// The tables are allocated before StartRun because it requires them, and freed again if it fails.
bool BeginRun(Run* run, bool keysHint, std::string* error) {
    AllocateTables();
    if (!StartRun(run, error)) {
        FreeTables();
        return false;
    }
    // The hint comes after StartRun because WalkFromStart clears every message.
    if (keysHint) StartKeysHint(&run->messages);
    RecordRunStart(run);
    return true;
}

// With a run cut short, an empty last line is written; with no recording open, EndRecording
// returns true at once.
bool FinishRun(Run* run, bool completed, std::string* error) {
    EndRun(run);
    FreeTables();
    if (completed) return RecordRunEnd(run, error);
    return EndRecording(&run->recording, "", error);
}

// With no recording open, Write drops both lines.
void RecordRunStart(Run* run) {
    RecordLine(&run->recording, RecordingHeader(run->worldFile));
    RecordLine(&run->recording, ViewerPoseLine(*run));
}

bool RecordRunEnd(Run* run, std::string* error) {
    return EndRecording(
        &run->recording,
        LastFrameLine(run->playerX, run->playerY, run->playerAngle, run->playerSector), error);
}

bool EscEndsRun(const FrameInput& input) { return input.held.escape || input.pressed.escape; }

void WalkFromStart(Run* run) {
    PlaceViewer(run);
    StartViewState(&run->view);
    // The tint table is built from the run's current palette.
    run->view.tintTable = MakeTintTable(run->palette);
    run->messages = Messages{};
    run->viewed = ViewOf(run->world);
}

// worldFile is replaced as well, so a later F5 reads the new file.
void OpenWorld(Run* run, World&& world, const char* file) {
    run->world = std::move(world);
    run->worldFile = file;
    SetupWorld(&run->world);
    WalkFromStart(run);
}

std::string ViewerPoseLine(const Run& run) {
    return PoseLine(run.playerX, run.playerY, run.playerAngle, run.playerSector);
}

void StepRun(Run* run, const FrameInput& input, const Frame& frame, const RunPlatform& platform) {
    Recording* recording = &run->recording;
    // F5 is answered before RunFrame, so this frame already shows the reloaded world.
    if (input.pressed.f5) {
        // The recording says what F5 did: a failed read changes nothing.
        if (AnswerReload(run)) {
            RecordLine(recording, "# F5: the world file read again; from here on");
            RecordLine(recording, ViewerPoseLine(*run));
        } else {
            RecordLine(recording,
                       "# F5: nothing read, the world as it was: " +
                           (run->worldFile ? run->messages.fault : run->messages.notice));
        }
    }
    // A frame line is written only when RunFrame composed a frame, not while frozen, so the
    // recording holds one line per composed frame.
    if (RunFrame(run, input, frame)) RecordFrame(recording, ControlKeys(input.held));
    DrawExplanations(run, frame);
    CountFrame(&run->rate, platform.now());
    std::string status[3];
    StatusLines(run->render.sc, run->rate.fps, platform.refreshRate(), platform.pageFlipping(),
                status);
    // While frozen, the second status line is replaced whatever StatusLines put there.
    if (run->view.frozen) status[1] = kFrozenStatusLine;
    platform.show(frame, status);
    // The frame as shown, status lines and all, is still in the frame.
    std::string picture;
    // The picture is taken after platform.show, so it includes the status lines.
    if (input.pressed.f12 &&
        AnswerPicture(frame, run->palette, platform.keepPicture, &run->messages, &picture))
        RecordLine(recording,
                   "# F12: " + picture + " after frame " + std::to_string(recording->frames));
    std::string lost;
    // This is true only for the first failed write, because the told flag is set then; later
    // failures stay silent and the run goes on.
    if (RecordingFailedNow(recording, &lost)) {
        std::fprintf(stderr, "portalwalk: %s\n", lost.c_str());
        ShowNotice(&run->messages, lost);
    }
}
