// One run of the program: what it owns from start-up to shutdown, the screen
// apart, and the step that makes everything a frame shows from that frame's
// input. Every platform's loop (platform/allegro/program.cpp, the page's
// platform/web/web_platform.cpp), the bench's presentation pass and the
// tools start runs here; the loops call StepRun once a frame and add only
// what is theirs: presenting, pacing, a switch of screen mode.
#pragma once

#include "app/app.h"
#include "platform/platform.h"

// What one run owns.
struct Run {
    Palette palette;
    Textures textures;
    World world;                      // described by the caller before StartRun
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
    Inspection inspection;
    FrameRate rate;
    Recording recording = {};  // not recording unless the caller starts one
};

// The textures and their palette, bound to the renderer's skins, the world
// set up and walked from its start (WalkFromStart), the frame rate started;
// the tables must be there. On failure releases what it made and returns
// false with a one-line reason.
bool StartRun(Run* run, std::string* error);
// Releases the inspection's frame and the textures.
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
// the inspection looking at the run's world with the run's palette. The
// first start, a restart and a world opened all come this way.
void WalkFromStart(Run* run);
// A world just described, in place of the run's: set up and walked from its
// start.
void OpenWorld(Run* run, World&& world, const char* file);

// Puts the viewer at the start of the run's world.
void PlaceViewer(Run* run);
// The control step: turns and moves the run's viewer from the keys held in
// this frame.
void ControlStep(Run* run, const KeysHeld& held);
// One view into the frame from the run's viewer: ceiling and floor,
// controls, the sector walk and the column drawing.
void ComposeFrame(Run* run, const KeysHeld& held, const Frame& frame);

// Over the finished view, what explains it: while frozen the columns the
// latest step added outlined and the stepping line at the bottom; with the
// map shown the viewer's pose in the world file's terms; a notice while it
// lasts (this counts its frames down) and a reload's fault, each wrapped
// across as many rows as it needs.
void DrawExplanations(Run* run, const Frame& frame);

// Where each view stands over the frame the run shows now: boxes of pixels
// that never overlap one another (w = 0: not shown), with the rows of text
// each holds. The status lines keep the top left. The map is top right, or
// large beside a strip of the view; while a frozen frame's step is outlined,
// beside the columns that step drew (BesideColumns), and when they leave no
// room for it, below the view, which is then squeezed into the rows above
// the map, every column where it was: a step can draw every column, and
// then only a view that makes room shows both the step and the map whole.
struct ViewLayout {
    MapBox status;    // the status lines, which the platform draws last
    MapBox map;       // the map
    MapBox position;  // the viewer's position line: under the corner map, else inside its top
    MapBox stepping;  // the stepping line, at the bottom while frozen
    MapBox fault;     // a reload's fault, above the stepping line
    MapBox notice;    // a notice, above that
    MapBox inspector; // the column inspector's numbers, above that
    MapBox legend;    // the tint's legend, its swatches included
    int viewRows;     // the rows the view is drawn in: the frame's, or half of them squeezed
                      // (a third while the inspector's numbers share the map's half)
    std::vector<std::string> positionRows, steppingRows, faultRows, noticeRows, legendRows;
    std::vector<std::string> inspectorRows;
    int legendSwatches;    // the legend's first rows, each a visit's, with its swatch
    bool legendUnclaimed;  // its last row counts the columns no wall claimed, with theirs
};
ViewLayout LayOutViews(const Run& run, const Frame& frame);
// Between a visit's steps, how far the claims of the next have come, and
// the slow motion's pace while it plays; empty when stepping by visits.
std::string ClaimsLine(const Inspection& in, const WalkRecord& walk);
// The inspected column's mark over the view, around the map rather than over it.
void MarkInspectedColumn(const Inspection& in, const Frame& frame, const ViewLayout& layout);
// The legend names this many visits one by one, then says how many more.
constexpr int kLegendVisits = 8;
// Where the map is drawn over the frame: LayOutViews' map box.
MapBox MapPlace(const Run& run, const Frame& frame);

enum class ReloadResult { Failed, PoseKept, AtStart };
// Reads the world file again. On success it replaces the run's world, set
// up, and the viewer keeps its position and heading when a room of the new
// world holds it, else goes to the new start. On a fault the
// world and the viewer stay as they were, and *error is the loader's
// "FILE:LINE: ..." line. Whatever walked the old world (the walk record, a
// frozen frame) is stale after it.
ReloadResult ReloadWorld(Run* run, const char* file, std::string* error);
// After a good ReloadWorld: the inspection looks at the new world, an earlier
// read's fault gone and nothing frozen (the old world's walk and frozen frame
// point into rooms that are gone).
void LookAtReloadedWorld(Run* run);
// F5: ReloadWorld of the run's world file with its result in a notice; a
// fault instead stays on the screen until a reload succeeds, and goes to
// standard error too. The inspection then looks at the new world. A built-in
// world (no file) has nothing to read. True when the world was read again.
bool AnswerReload(Run* run);
// A world file walked in place of the run's world between two steps (the
// page's editor walks its plan so): with keepPose read again as F5 reads it,
// the viewer kept where a room still holds it and the map and tint as they
// were; else opened as any world is and walked from its start. F5 then reads
// that file. False with the loader's line, the run as it was.
bool WalkWorldFile(Run* run, const char* file, bool keepPose, std::string* error);

// The frame function: one frame into the frame as its input asks. The keys
// pressed cycle the map (hidden, corner, large), zoom it, turn the column
// tint on or off, and freeze, step, step back or walk on; then the view is
// composed from the keys held (ControlKeys) or, while frozen, the frozen
// frame as far as its steps have built it; the tint over it when on, and the
// map when shown. With nothing pressed or shown it is exactly ComposeFrame.
// True when the view was composed from the keys held (not frozen).
bool RunFrame(Run* run, const FrameInput& input, const Frame& frame);

// One frame of the run, all that it shows: F5's reload, the frame function,
// the explanations and notices over it, the frame counted and the status
// lines, the frame shown by the platform, then F12's picture of it as shown;
// the recording, when there is one, takes the frame's keys and the two
// keys' lines. Esc ends the run before the step (EscEndsRun); a request to
// quit and Alt+Enter are the platform's.
void StepRun(Run* run, const FrameInput& input, const Frame& frame, const RunPlatform& platform);

// Where the viewer stands, as a replay script's pose line.
std::string ViewerPoseLine(const Run& run);
