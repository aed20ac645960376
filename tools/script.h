// Replay scripts: one command a line, read the same way by portalwalk-replay
// and by the timed demo, so a route means the same frames to both.
//
//   pose X Y ANGLE SECTOR   put the viewer somewhere (raw 16.16 values)
//   frame [KEY ...]         one frame with exactly these keys held
//   press KEY ...           these keys pressed once in the next frame (tab f
//                           space backspace c plus minus h i [ ] period
//                           comma m f5 f12), as the program answers them
//   snapshot FILE           save the last frame as an 8-bit PCX
//   map FILE                save the last frame's overhead map as an 8-bit PCX
//   walk                    print the last frame's walk: its visits and claims
//   column X                print column X's numbers in the last frame's walk
//
// Blank lines and lines starting with '#' say nothing.
#pragma once

#include "app/demo_world.h"
#include "app/run.h"

#include <cstddef>
#include <cstdio>
#include <string>

enum class CommandKind { Nothing, Pose, Frame, Press, Click, Snapshot, Map, Walk, Column };

struct ScriptCommand {
    CommandKind kind;
    fixed x, y;           // pose
    unsigned angle;       // pose, 0..8191
    int sector;           // pose, index into the world
    KeysHeld held;        // frame: left right up down lshift rshift alt altgr
    KeysPressed pressed;  // press
    std::string file;     // snapshot, map
    int column;           // column, click: 0..kScreenWidth - 1
};

// Parses one line (without its line end). On a fault returns false with the
// reason, which names the offending word but not the line number. A pose's
// SECTOR must be below sectors, the sector count of the world played.
bool ParseScriptLine(const std::string& line, ScriptCommand* command, std::string* why,
                     int sectors = kDemoSectors);

// The longest line a script may hold, its end not counted.
constexpr size_t kLongestScriptLine = 4096;

// Reads the next line without its end into *line. Returns 1 for a line, 0 at
// the end of the input, -1 on a read error or a line longer than
// kLongestScriptLine (with the reason in *why).
int ReadScriptLine(FILE* in, std::string* line, std::string* why);

// Saves the image as an 8-bit PCX. A path that exists must be a regular file
// or a character device (a FIFO would wait for a reader forever); on failure
// returns false with "cannot write "FILE": REASON" in *why.
bool WriteSnapshot(const std::string& file, const Frame& image, const Palette& palette,
                   std::string* why);

// Whether a pose's point lies inside the sector it names, as a world file's
// start must; false with the reason in *why. A pose elsewhere would draw the
// named room from outside and let the motion walk through its walls.
bool CheckPose(const ScriptCommand& pose, const World& world, std::string* why);

// Puts the run's viewer where a pose command says. The display table and UFC carry on.
void ApplyPose(const ScriptCommand& pose, Run* run);

// The program's start-up with no screen, as the tools make their frames: the
// textures checked, the run started and a frame of the screen's size in
// memory. On failure false with the one-line reason the program would give.
bool StartTool(Run* run, Frame* frame, std::string* error);
void EndTool(Run* run, Frame* frame);
// "TOOL: WHY" on stderr; returns 1, the program's status for a failed start.
int ToolStartFailed(const char* tool, const std::string& why);
