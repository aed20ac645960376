// One run of the program: what it owns from start-up to shutdown, the screen
// apart; its start and end as every platform and tool makes them, and the
// step that makes everything a frame shows from that frame's input. Every
// platform's loop (platform/allegro/program.cpp, the page's
// platform/web/web_platform.cpp), the bench's presentation pass and the
// tools call StepRun once a frame and add only what is theirs: presenting,
// pacing, a switch of screen mode.
#pragma once

#include "app/messages.h"
#include "app/recording.h"
#include "app/status_lines.h"
#include "app/textures.h"
#include "app/view_state.h"
#include "platform/platform.h"
#include "render/render.h"
#include "world/world.h"

#include <string>

// What one run owns.
struct Run {
    Palette palette;
    Textures textures;
    World world;                      // described by the caller before BeginRun
    const char* worldFile = nullptr;  // the file it was read from, for F5; null: built-in
    // The viewer: its position in world units, its heading (0..8191; heading
    // 0 looks along +y) and the number of the world's sector that holds it,
    // which every move replaces.
    fixed playerX = 0, playerY = 0;
    unsigned playerAngle = 0;
    int playerSector = 0;
    // The renderer's state, the display table and the walk's record among
    // it: the frame function hands it to every step of a frame.
    RenderState render;
    ViewState view;      // what the keys have asked to see
    Messages messages;   // the notice, F5's fault and the start's hint
    ViewedWorld viewed;  // the world those views look at: the run's
    FrameRate rate;
    Recording recording = {};  // not recording unless the caller starts one
};

// The textures and their palette, bound to the renderer's skins, the world
// set up and walked from its start (WalkFromStart), the frame rate started;
// the tables must be there. On failure releases what it made and returns
// false with a one-line reason.
bool StartRun(Run* run, std::string* error);
// Releases the frozen frame and the textures.
void EndRun(Run* run);

// The start of a run as every platform and tool makes it, its world already
// described: the tables, then StartRun; with keysHint the hint naming H (the
// program and the page show it, the tools do not); and when a recording is
// open, its first lines. On failure the tables are released again and false
// comes with the one-line reason.
bool BeginRun(Run* run, bool keysHint, std::string* error);
// The end of a run that BeginRun started: EndRun and the tables released,
// then the recording, when there is one, ended and closed: on the viewer's
// last pose when the run came to its end, cut short when it could not go on.
// False with why when the recording lost lines.
bool FinishRun(Run* run, bool completed, std::string* error);
// A recording's first lines (what it plays back in and the viewer's pose),
// and its last (the viewer's last pose) with the file closed; false with why
// when any line was lost.
void RecordRunStart(Run* run);
bool RecordRunEnd(Run* run, std::string* error);
// Esc held, or tapped since the last frame: the run ends before this frame.
bool EscEndsRun(const FrameInput& input);

// The viewer at the world's start, the map hidden, nothing tinted or frozen,
// no notice or fault, the views looking at the run's world with the run's
// palette. The first start, a restart and a world opened all come this way.
void WalkFromStart(Run* run);
// A world just described, in place of the run's: set up and walked from its
// start.
void OpenWorld(Run* run, World&& world, const char* file);
// A world file walked in place of the run's world between two steps (the
// page's editor walks its plan so): with keepPose read again as F5 reads it,
// the viewer kept where a room still holds it and the map and tint as they
// were; else opened as any world is and walked from its start. F5 then reads
// that file. False with the loader's line, the run as it was.
bool WalkWorldFile(Run* run, const char* file, bool keepPose, std::string* error);

// One frame of the run, all that it shows: F5's reload, the frame function,
// the explanations and notices over it, the frame counted and the status
// lines, the frame shown by the platform, then F12's picture of it as shown;
// the recording, when there is one, takes the frame's keys and the two
// keys' lines. Esc ends the run before the step (EscEndsRun); a request to
// quit and Alt+Enter are the platform's.
void StepRun(Run* run, const FrameInput& input, const Frame& frame, const RunPlatform& platform);

// Where the viewer stands, as a replay script's pose line.
std::string ViewerPoseLine(const Run& run);
